/*
 * Runs a private PostgreSQL server for the tests. The first call to Shared finds the installed
 * programs, creates a cluster in a temporary folder and starts it on a free loopback port; a step
 * that fails leaves a reason and keeps the cluster marked unavailable. FreshDatabase needs the
 * running server and gives each caller a new database in it. The server is stopped and its folder
 * deleted at process exit.
 */
#include "tests/server/PostgresCluster.h"

#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace {
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, which getsockname reads back. The socket is closed
  // again so that the server can bind it.
  a.sin_port = 0;
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);
  return ntohs(a.sin_port);
}

std::string FindBin() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Newest version first; a folder counts only if it holds both programs.
  for (int v = 20; v >= 11; --v) {
    const std::string dir = "/usr/lib/postgresql/" + std::to_string(v) + "/bin";
    if (fs::exists(dir + "/initdb", ec) && fs::exists(dir + "/pg_ctl", ec)) return dir;
  }
  return {};
}

int Run(const std::string& user, const std::string& command) {
  const std::string line = user.empty() ? command : "runuser -u " + user + " -- " + command;
  return std::system((line + " >/dev/null 2>&1").c_str());
}
}  // namespace

PostgresCluster& PostgresCluster::Shared() {
  static PostgresCluster cluster;
  return cluster;
}

PostgresCluster::PostgresCluster() {
  bin_ = FindBin();
  if (bin_.empty()) {
    reason_ = "PostgreSQL is not installed (apt-get install postgresql); skipping the PostgreSQL tests";
    return;
  }
  // initdb refuses to run as root, so root hands the work to the postgres user, who must then own
  // the folder.
  if (geteuid() == 0) {
    if (!getpwnam("postgres")) {
      reason_ = "running as root and there is no postgres system user to run the cluster as";
      return;
    }
    user_ = "postgres";
  }
  char tmpl[] = "/tmp/sb-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    reason_ = "cannot make a temporary folder";
    return;
  }
  dir_ = tmpl;
  if (!user_.empty()) Run("", "chown postgres " + dir_);
  port_ = FreePort();
  if (Run(user_, bin_ + "/initdb -D " + dir_ + "/data -A trust -U postgres -E UTF8 --no-sync") != 0) {
    reason_ = "initdb failed";
    return;
  }
  const std::string opts = "-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) + " -k " + dir_ +
                           " -c fsync=off -c max_connections=200";
  // With -w, pg_ctl returns once the server is ready, so available_ is not set too early.
  if (Run(user_, bin_ + "/pg_ctl -D " + dir_ + "/data -l " + dir_ + "/log -w -o \"" + opts + "\" start") != 0) {
    reason_ = "pg_ctl start failed (see " + dir_ + "/log)";
    return;
  }
  available_ = true;
}

PostgresCluster::~PostgresCluster() {
  // An immediate stop skips the orderly shutdown, as the data is deleted next.
  if (available_) Run(user_, bin_ + "/pg_ctl -D " + dir_ + "/data -m immediate -w stop");
  if (!dir_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
}

std::string PostgresCluster::FreshDatabase() {
  const std::string base = "postgresql://postgres@127.0.0.1:" + std::to_string(port_);
  const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(++databases_);
  PGconn* c = PQconnectdb((base + "/postgres").c_str());
  PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
  PQfinish(c);
  return base + "/" + name;
}
