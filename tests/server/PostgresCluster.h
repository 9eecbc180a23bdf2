#pragma once
// A throw-away PostgreSQL cluster for tests: initdb in a temporary folder, started with
// pg_ctl on a free loopback port, run as the "postgres" system user when the test runs as
// root (as itself otherwise), stopped and removed at the end. Unavailable (with a reason)
// when the server package is not installed.
#include <string>

class PostgresCluster {
 public:
  // The process-wide cluster, started on first use.
  static PostgresCluster& Shared();
  ~PostgresCluster();

  bool available() const { return available_; }
  const std::string& reason() const { return reason_; }
  // A connection URL to a new, empty database.
  std::string FreshDatabase();

 private:
  PostgresCluster();
  bool available_ = false;
  std::string reason_, dir_, bin_, user_;
  int port_ = 0;
  int databases_ = 0;
};
