/*
 * Serves HTTP/1.1 from nonblocking sockets with two groups of threads. Start binds the port,
 * builds the event loops and starts the threads; Accept deals a new connection to one loop, and
 * from then on only that loop's thread touches it. Progress moves the connection from reading
 * through busy and writing to idle, with Parse cutting requests out of its input buffer. A whole
 * request goes to Work through the shared job queue, unless runInline picks it for the event
 * thread, and the answer bytes come back through the loop's done queue and its eventfd. Stop joins
 * the request threads before the event threads.
 */
#include "server/HttpFront.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "server/RateLimiter.h"

int64_t SteadyMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

namespace {

const char* Reason(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 411:
      return "Length Required";
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 503:
      return "Service Unavailable";
    default:
      return "Unknown";
  }
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

// The text is the key of perAddress and of the connection rate, so one client must give one
// spelling. A family other than IPv4 and IPv6 gives an empty string.
std::string PeerAddress(const sockaddr_storage& addr) {
  char text[INET6_ADDRSTRLEN] = {0};
  if (addr.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(&addr)->sin_addr, text, sizeof text);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a6 = reinterpret_cast<const sockaddr_in6*>(&addr);
    // An IPv4 client on a dual-stack socket is known by its IPv4 address.
    if (IN6_IS_ADDR_V4MAPPED(&a6->sin6_addr))
      inet_ntop(AF_INET, &a6->sin6_addr.s6_addr[12], text, sizeof text);
    else
      inet_ntop(AF_INET6, &a6->sin6_addr, text, sizeof text);
  }
  return text;
}

// status and reason count only with kBad, consumed and the body only with kComplete. With
// kNeedMore, headerEnd tells two waits apart: 0 while the headers are incomplete, above 0 when
// only the body is short.
struct Parsed {
  enum State { kNeedMore, kComplete, kBad } state = kNeedMore;
  int status = 0;  // for kBad
  std::string reason;
  size_t consumed = 0;
  bool keepAlive = true;
  bool expectContinue = false;
  size_t headerEnd = 0;  // once the headers are in
  HttpIncoming request;
};

// Parses the request at the front of `in`. `headerEnd` carries what an earlier call found.
Parsed Parse(const std::string& in, const HttpFrontOptions& o) {
  Parsed p;
  const size_t end = in.find("\r\n\r\n");
  if (end == std::string::npos) {
    if (in.size() > o.maxHeaderBytes) p.state = Parsed::kBad, p.status = 431, p.reason = "headers too large";
    return p;
  }
  // The limit includes the blank line: with 8192, a closing mark found at offset 8188 just fits.
  if (end + 4 > o.maxHeaderBytes) {
    p.state = Parsed::kBad, p.status = 431, p.reason = "headers too large";
    return p;
  }
  const auto bad = [&p](int status, const char* reason) {
    p.state = Parsed::kBad, p.status = status, p.reason = reason;
    return p;
  };
  size_t lineEnd = in.find("\r\n");
  const std::string line = in.substr(0, lineEnd);
  // In "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which leaves the six characters "/a?x=1"
  // as target and "/a" as path; the query is not kept. A line with a single space is refused.
  const size_t sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string::npos || sp2 == sp1) return bad(400, "bad request line");
  p.request.method = line.substr(0, sp1);
  std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string version = line.substr(sp2 + 1);
  if (version != "HTTP/1.1" && version != "HTTP/1.0") return bad(400, "bad request line");
  if (target.empty() || target[0] != '/') return bad(400, "bad request line");
  const size_t query = target.find('?');
  p.request.path = query == std::string::npos ? target : target.substr(0, query);
  p.keepAlive = version == "HTTP/1.1";

  bool haveLength = false;
  uint64_t length = 0;
  size_t at = lineEnd + 2;
  // The last header line ends at the CRLF found at end, so the search succeeds for each line and
  // the loop stops just past end. With no headers at all, lineEnd equals end and the loop is not
  // entered.
  while (at < end) {
    const size_t next = in.find("\r\n", at);
    const std::string h = in.substr(at, next - at);
    at = next + 2;
    const size_t colon = h.find(':');
    if (colon == std::string::npos || colon == 0) return bad(400, "bad header");
    const std::string name = Lower(h.substr(0, colon));
    const std::string value = Trim(h.substr(colon + 1));
    if (name == "content-length") {
      // At most 18 digits keep the value below 2^63, so stoull cannot throw for range. The digit
      // test also turns away signs and trailing text, which stoull would let through.
      if (value.empty() || value.size() > 18 || !std::all_of(value.begin(), value.end(), ::isdigit))
        return bad(400, "bad Content-Length");
      const uint64_t n = std::stoull(value);
      // Two different lengths would leave it open where this request ends and the next begins; a
      // repeat of the same length is accepted.
      if (haveLength && n != length) return bad(400, "bad Content-Length");
      haveLength = true;
      length = n;
    } else if (name == "transfer-encoding") {
      return bad(411, "Content-Length required");
    } else if (name == "connection") {
      const std::string v = Lower(value);
      if (v.find("close") != std::string::npos) p.keepAlive = false;
      if (v.find("keep-alive") != std::string::npos) p.keepAlive = true;
    } else if (name == "expect") {
      if (Lower(value) != "100-continue") return bad(400, "bad Expect");
      p.expectContinue = true;
    }
    auto [it, fresh] = p.request.headers.emplace(name, value);
    if (!fresh) it->second += ", " + value;
  }
  // Tested before the body is waited for, so a too large upload is refused on its headers alone.
  if (length > o.maxBodyBytes) return bad(413, "body too large");
  p.headerEnd = end + 4;
  if (in.size() < p.headerEnd + length) return p;
  p.request.body = in.substr(p.headerEnd, size_t(length));
  p.consumed = p.headerEnd + size_t(length);
  p.state = Parsed::kComplete;
  return p;
}

// Content-Length is written from the body itself, because on a kept connection it tells the client
// where the answer ends. The handler's own headers are copied as they are, so they must not
// include Content-Length or Connection again.
std::string Serialize(const HttpOutgoing& a, bool keepAlive) {
  std::string out = "HTTP/1.1 " + std::to_string(a.status) + " " + Reason(a.status) + "\r\n";
  for (const auto& [k, v] : a.headers) out += k + ": " + v + "\r\n";
  if (!a.contentType.empty()) out += "Content-Type: " + a.contentType + "\r\n";
  out += "Content-Length: " + std::to_string(a.body.size()) + "\r\n";
  if (!keepAlive) out += "Connection: close\r\n";
  out += "\r\n";
  out += a.body;
  return out;
}

}  // namespace

struct HttpFront::Impl {
  HttpFrontOptions o;
  Handler handler;
  Refusal refusal;
  std::function<bool(const HttpIncoming&)> runInline;
  HttpFrontStats stats;
  int listenFd = -1;
  int port = 0;
  SSL_CTX* tls = nullptr;
  std::atomic<bool> stopping{false};

  // Per-address connection counts and the connection rate, shared by the event threads.
  std::mutex addressMutex;
  // Holds only addresses with an open connection; Close erases an entry when its count reaches
  // zero.
  std::unordered_map<std::string, int> perAddress;
  std::unique_ptr<RateLimiter> connectLimiter;

  struct Loop;
  // One client connection. Only its loop's thread touches it, so it has no lock; other threads
  // name it by id, never by pointer.
  struct Conn {
    int fd = -1;
    uint64_t id = 0;
    SSL* ssl = nullptr;
    std::string client;
    // The order is kReading, kBusy, kWriting, kIdle and back to kReading; Refuse jumps straight to
    // kWriting. Nothing is read in kBusy, so a connection has at most one request in hand and
    // pipelined answers keep their order.
    enum State { kReading, kBusy, kWriting, kIdle } state = kReading;
    std::string in, out;
    size_t outAt = 0;
    int64_t deadline = 0;  // micros; 0 while busy
    int64_t started = 0;   // the current request's first byte
    bool closeAfter = false;
    bool peerGone = false;
    bool wantWrite = false;  // TLS: a read needs the socket writable
    bool overRate = false;   // opened over the connection rate: its request is answered 429
  };

  // The queue has no cap of its own, but holds at most one job per open connection.
  struct Job {
    Loop* loop;
    uint64_t connId;
    HttpIncoming request;
    bool keepAlive;
  };
  struct Done {
    uint64_t connId;
    std::string bytes;
    bool keepAlive;
  };

  // The socket is already counted in perAddress and openConnections, so it must reach Adopt and
  // later Close, or its slot stays taken.
  struct Incoming {
    int fd;
    std::string client;
    bool overRate;
  };
  // doneMutex guards done and incoming, the two queues that other threads fill before they write
  // to wake. conns, byFd and nextId belong to the loop's own thread.
  struct Loop {
    Impl* impl;
    int epfd = -1, wake = -1;
    std::thread thread;
    std::unordered_map<uint64_t, std::unique_ptr<Conn>> conns;  // by id
    std::unordered_map<int, uint64_t> byFd;
    std::mutex doneMutex;
    std::vector<Done> done;
    std::vector<Incoming> incoming;  // connections accepted by another event thread
    // Ids are not reused within a loop, unlike descriptors, so a late answer cannot land on a
    // newer connection that got the same fd.
    uint64_t nextId = 1;
    int index = 0;
  };
  std::vector<std::unique_ptr<Loop>> loops;

  std::mutex jobMutex;
  std::condition_variable jobReady;
  std::deque<Job> jobs;
  std::vector<std::thread> workers;

  void RunLoop(Loop& l);
  void Accept(Loop& l);
  void Adopt(Loop& l, int fd, const std::string& client, bool overRate);
  std::atomic<uint64_t> nextLoop{0};
  void Progress(Loop& l, Conn& c);
  void Close(Loop& l, Conn& c);
  void Refuse(Conn& c, int status, const std::string& reason);
  void Expire(Loop& l, int64_t now);
  void Work();
  // Reads into c.in; >0 bytes read, 0 would block, -1 closed or failed.
  long ReadSome(Conn& c);
  // Writes from c.out; true once all is written; false when it would block; sets peerGone on failure.
  bool WriteOut(Conn& c);
};

// Makes one successful read of up to 16384 bytes. Progress calls it until it returns 0, because
// the sockets are edge-triggered and bytes left behind would raise no new event.
long HttpFront::Impl::ReadSome(Conn& c) {
  char buf[16384];
  if (c.ssl) {
    // SSL_get_error also looks at the thread's error queue, where an entry left by another
    // connection could make a plain would-block look like a failure.
    ERR_clear_error();
    const int n = SSL_read(c.ssl, buf, sizeof buf);
    if (n > 0) {
      c.in.append(buf, size_t(n));
      return n;
    }
    const int e = SSL_get_error(c.ssl, n);
    c.wantWrite = e == SSL_ERROR_WANT_WRITE;
    if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return 0;
    return -1;
  }
  for (;;) {
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n > 0) {
      c.in.append(buf, size_t(n));
      return long(n);
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    return -1;
  }
}

bool HttpFront::Impl::WriteOut(Conn& c) {
  while (c.outAt < c.out.size()) {
    if (c.ssl) {
      ERR_clear_error();
      // A partial write moves outAt on and the rest is tried at once. After a would-block c.out
      // must stay unchanged, because OpenSSL expects the retry to offer the same data.
      const int n = SSL_write(c.ssl, c.out.data() + c.outAt, int(c.out.size() - c.outAt));
      if (n > 0) {
        c.outAt += size_t(n);
        continue;
      }
      const int e = SSL_get_error(c.ssl, n);
      if (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) return false;
      c.peerGone = true;
      return false;
    }
    const ssize_t n = ::send(c.fd, c.out.data() + c.outAt, c.out.size() - c.outAt, MSG_NOSIGNAL);
    if (n > 0) {
      c.outAt += size_t(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    c.peerGone = true;
    return false;
  }
  c.out.clear();
  c.outAt = 0;
  return true;
}

// Only sets the answer up; the caller sends it, through Progress or WriteOut. The connection ends
// afterwards, since a malformed or partial request leaves no known start for the next one in c.in.
void HttpFront::Impl::Refuse(Conn& c, int status, const std::string& reason) {
  c.out = Serialize(refusal(status, reason, c.client), false);
  c.outAt = 0;
  c.closeAfter = true;
  c.state = Conn::kWriting;
  c.deadline = SteadyMicros() + int64_t(o.writeSeconds * 1e6);
}

// Gives back the counts taken in Accept, so a connection must come through here exactly once.
// Callers must not touch c afterwards.
void HttpFront::Impl::Close(Loop& l, Conn& c) {
  if (c.ssl) {
    SSL_free(c.ssl);
    c.ssl = nullptr;
  }
  ::close(c.fd);
  l.byFd.erase(c.fd);
  {
    std::lock_guard lock(addressMutex);
    auto it = perAddress.find(c.client);
    if (it != perAddress.end() && --it->second <= 0) perAddress.erase(it);
  }
  --stats.openConnections;
  l.conns.erase(c.id);  // c is gone from here on
}

// Runs the connection through its states until it must wait for a socket edge or a request thread,
// or is closed. c may be destroyed on return. Only the loop's own thread may call this.
void HttpFront::Impl::Progress(Loop& l, Conn& c) {
  for (;;) {
    if (c.peerGone && c.state != Conn::kBusy) return Close(l, c);
    if (c.state == Conn::kBusy) return;
    if (c.state == Conn::kWriting) {
      if (!WriteOut(c)) {
        if (c.peerGone) return Close(l, c);
        return;  // the next writable edge continues
      }
      if (c.closeAfter) return Close(l, c);
      c.state = Conn::kIdle;
      c.deadline = SteadyMicros() + int64_t(o.idleSeconds * 1e6);
      continue;  // a pipelined request may already be in
    }
    // Reading or idle: a whole request in hand goes to the request threads.
    if (!c.in.empty()) {
      // Bytes left over from the last read start the next request's clock now: with 5 seconds, a
      // start of 20000000 gives a deadline of 25000000. A request already in kReading keeps its
      // first deadline, so trickling bytes do not extend it.
      if (c.state == Conn::kIdle) {
        c.state = Conn::kReading;
        c.started = SteadyMicros();
        c.deadline = c.started + int64_t(o.requestSeconds * 1e6);
      }
      Parsed p = Parse(c.in, o);
      if (p.state == Parsed::kBad) {
        Refuse(c, p.status, p.reason);
        continue;
      }
      if (p.state == Parsed::kComplete && c.overRate) {
        Refuse(c, 429, "too many requests");
        continue;
      }
      if (p.state == Parsed::kComplete) {
        // Pipelined bytes behind this request stay in c.in and are parsed once its answer is
        // written.
        c.in.erase(0, p.consumed);
        c.state = Conn::kBusy;
        c.deadline = 0;
        p.request.client = c.client;
        p.request.startedMicros = c.started;
        // The handler then holds up the loop's other connections until it returns.
        if (runInline && runInline(p.request)) {
          // Answered here: no hand-over to a request thread and back.
          HttpOutgoing answer;
          try {
            answer = handler(p.request);
          } catch (const std::exception&) {
            answer = refusal(500, "server error", c.client);
          }
          c.out = Serialize(answer, p.keepAlive);
          c.outAt = 0;
          c.closeAfter = !p.keepAlive;
          c.state = Conn::kWriting;
          c.deadline = SteadyMicros() + int64_t(o.writeSeconds * 1e6);
          continue;
        }
        {
          std::lock_guard lock(jobMutex);
          jobs.push_back(Job{&l, c.id, std::move(p.request), p.keepAlive});
        }
        jobReady.notify_one();
        return;
      }
      // Sent only while no body byte has followed the headers: a client already sending its body
      // needs no go-ahead. A request without a body is complete above and does not get here.
      if (p.expectContinue && p.headerEnd > 0 && c.in.size() == p.headerEnd) {
        // The client waits for this before it sends the body (a few bytes: a direct send).
        static const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        if (c.ssl)
          SSL_write(c.ssl, kContinue, int(sizeof kContinue - 1));
        else
          (void)::send(c.fd, kContinue, sizeof kContinue - 1, MSG_NOSIGNAL);
      }
    }
    // A peer may send a request and then shut down its sending side. The buffered request is
    // parsed above before this read reports the end, so it is still answered.
    const long n = ReadSome(c);
    if (n < 0) {
      c.peerGone = true;
      continue;
    }
    if (n == 0) return;  // wait for the next edge
    if (c.state == Conn::kIdle) {
      c.state = Conn::kReading;
      c.started = SteadyMicros();
      c.deadline = c.started + int64_t(o.requestSeconds * 1e6);
    }
  }
}

void HttpFront::Impl::Accept(Loop& l) {
  for (;;) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&addr), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // EAGAIN (another thread took it), or out of descriptors: try on the next event
    }
    const std::string client = PeerAddress(addr);
    bool refused = false, overRate = false;
    {
      std::lock_guard lock(addressMutex);
      int& count = perAddress[client];
      // Both caps are tested before counting: with maxPerAddress at 32, the 32nd connection sees
      // 31 and is let in, the 33rd sees 32 and is refused.
      if (stats.openConnections.load() >= o.maxConnections || count >= o.maxPerAddress) {
        refused = true;
        if (count == 0) perAddress.erase(client);
      } else {
        ++count;
        // Over the connection rate, the connection is still read (within the caps and the
        // deadline) so that its client gets a 429 rather than a reset.
        overRate = connectLimiter && !connectLimiter->Allow(client);
      }
    }
    if (refused) {
      ++stats.refusedConnections;
      // A short answer when the socket takes it at once, then the connection ends.
      const std::string bytes = Serialize(refusal(503, "too many connections", client), false);
      // A TLS client could not read a plain answer before the handshake, so its socket is just
      // closed.
      if (!tls) (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      ::close(fd);
      continue;
    }
    ++stats.openConnections;
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Connections are dealt to the event threads in turn (one thread may accept a whole burst).
    Loop& target = *loops[size_t(nextLoop++ % loops.size())];
    if (&target == &l) {
      Adopt(l, fd, client, overRate);
    } else {
      {
        // The other loop's maps belong to its own thread, so the socket goes through its queue.
        // The push must come before the wake-up, or that loop could find the queue empty and sleep
        // on.
        std::lock_guard lock(target.doneMutex);
        target.incoming.push_back({fd, client, overRate});
      }
      const uint64_t wake = 1;
      while (::write(target.wake, &wake, sizeof wake) < 0 && errno == EINTR) {
      }
    }
  }
}

// Must run on l's own thread. Both maps hold the connection before Progress runs, as that may
// close and erase it at once. The clock starts here, so a TLS handshake counts against
// requestSeconds.
void HttpFront::Impl::Adopt(Loop& l, int fd, const std::string& client, bool overRate) {
  auto conn = std::make_unique<Conn>();
  Conn& c = *conn;
  c.fd = fd;
  c.id = l.nextId++;
  c.client = client;
  c.overRate = overRate;
  c.state = Conn::kReading;
  c.started = SteadyMicros();
  c.deadline = c.started + int64_t(o.requestSeconds * 1e6);
  if (tls) {
    c.ssl = SSL_new(tls);
    SSL_set_fd(c.ssl, fd);
    SSL_set_accept_state(c.ssl);
  }
  l.byFd[fd] = c.id;
  l.conns.emplace(c.id, std::move(conn));
  epoll_event ev{};
  // Both directions are registered once, so turning from reading to writing needs no further
  // epoll_ctl. In return Progress must go on until the socket would block.
  ev.events = EPOLLIN | EPOLLOUT | EPOLLRDHUP | EPOLLET;
  ev.data.fd = fd;
  epoll_ctl(l.epfd, EPOLL_CTL_ADD, fd, &ev);
  Progress(l, c);
}

void HttpFront::Impl::Expire(Loop& l, int64_t now) {
  // The ids are gathered first because Close erases from the map being walked.
  std::vector<uint64_t> late;
  for (auto& [id, c] : l.conns)
    if (c->deadline != 0 && now >= c->deadline) late.push_back(id);
  for (uint64_t id : late) {
    auto it = l.conns.find(id);
    if (it == l.conns.end()) continue;
    Conn& c = *it->second;
    // Only a request that is partly in gets a 408. A connection that sent nothing, sits idle or
    // does not take its answer is closed without one.
    if (c.state == Conn::kReading && !c.in.empty()) {
      ++stats.timedOut;
      // One try at telling the client; whatever it does not take at once is dropped.
      Refuse(c, 408, "request too slow");
      WriteOut(c);
    }
    Close(l, c);
  }
}

void HttpFront::Impl::RunLoop(Loop& l) {
  epoll_event events[256];
  int64_t lastScan = SteadyMicros();
  while (!stopping) {
    // The 100 ms timeout lets a quiet loop still notice stopping and passed deadlines.
    const int n = epoll_wait(l.epfd, events, 256, 100);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listenFd) {
        Accept(l);
        continue;
      }
      if (fd == l.wake) {
        uint64_t v;
        if (::read(l.wake, &v, sizeof v) < 0) {
          // Nothing to read: another wake-up took it; the queue is looked at all the same.
        }
        // One read resets the eventfd however many writes came before, so both queues are taken
        // whole. Swapping them out keeps doneMutex free while the handlers and sends below run.
        std::vector<Done> finished;
        std::vector<Incoming> adopted;
        {
          std::lock_guard lock(l.doneMutex);
          finished.swap(l.done);
          adopted.swap(l.incoming);
        }
        for (const Incoming& in : adopted) Adopt(l, in.fd, in.client, in.overRate);
        for (Done& d : finished) {
          auto it = l.conns.find(d.connId);
          if (it == l.conns.end()) continue;
          Conn& c = *it->second;
          c.out = std::move(d.bytes);
          c.outAt = 0;
          c.closeAfter = !d.keepAlive;
          c.state = Conn::kWriting;
          c.deadline = SteadyMicros() + int64_t(o.writeSeconds * 1e6);
          Progress(l, c);
        }
        continue;
      }
      auto byFd = l.byFd.find(fd);
      // An earlier event of the same batch may have closed this connection.
      if (byFd == l.byFd.end()) continue;
      auto it = l.conns.find(byFd->second);
      if (it == l.conns.end()) continue;
      Conn& c = *it->second;
      // Progress leaves a busy connection alone and this edge may not come again, so the hang-up
      // is noted here; the connection is closed when its answer comes back.
      if ((events[i].events & (EPOLLHUP | EPOLLERR)) && c.state == Conn::kBusy) c.peerGone = true;
      Progress(l, c);
    }
    const int64_t now = SteadyMicros();
    if (now - lastScan >= 100000) {
      lastScan = now;
      Expire(l, now);
    }
  }
  {
    std::lock_guard lock(l.doneMutex);
    // Sockets dealt to this loop but not yet adopted are taken in, so that the Close calls below
    // release their descriptors and counts.
    for (const Incoming& in : l.incoming) Adopt(l, in.fd, in.client, in.overRate);
    l.incoming.clear();
  }
  std::vector<uint64_t> all;
  for (auto& [id, c] : l.conns) all.push_back(id);
  for (uint64_t id : all) Close(l, *l.conns[id]);
}

// Returns only when stopping is set and the queue is empty, so jobs already queued are still
// handled. The answer goes back to the owning loop, whose thread alone writes to the socket.
// refusal can run here too, at the same time as on event threads.
void HttpFront::Impl::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(jobMutex);
      jobReady.wait(lock, [this] { return stopping || !jobs.empty(); });
      if (jobs.empty()) return;
      job = std::move(jobs.front());
      jobs.pop_front();
    }
    HttpOutgoing answer;
    try {
      answer = handler(job.request);
    } catch (const std::exception&) {
      answer = refusal(500, "server error", job.request.client);
    }
    Done d{job.connId, Serialize(answer, job.keepAlive), job.keepAlive};
    {
      std::lock_guard lock(job.loop->doneMutex);
      job.loop->done.push_back(std::move(d));
    }
    const uint64_t one = 1;
    while (::write(job.loop->wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
  }
}

HttpFront::HttpFront() : impl_(std::make_unique<Impl>()) {}
HttpFront::~HttpFront() { Stop(); }

// Works in order: options, TLS, the listening socket, the loops, the threads. listenFd is set only
// once the bind has worked, and Stop takes it as the sign that there is something to stop. A
// running front must be stopped before another Start.
bool HttpFront::Start(const HttpFrontOptions& options, Handler handler, Refusal refusal, std::string& error,
                      std::function<bool(const HttpIncoming&)> runInline) {
  Impl& s = *impl_;
  s.o = options;
  s.runInline = std::move(runInline);
  s.handler = std::move(handler);
  s.refusal = std::move(refusal);
  // Never more connections than descriptors (an accept failing for want of one would spin).
  rlimit files{};
  // Keeps 128 descriptors back for other uses: a limit of 1024 lowers maxConnections from 20000 to
  // 896. A limit of 256 or less gives at most 128 connections.
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    s.o.maxConnections = int(std::min<rlim_t>(rlim_t(s.o.maxConnections), files.rlim_cur > 256 ? files.rlim_cur - 128 : 128));
  if (s.o.connectRate > 0) s.connectLimiter = std::make_unique<RateLimiter>(s.o.connectRate, s.o.connectBurst);
  const std::string where = s.o.host + ":" + std::to_string(s.o.port);

  if (!s.o.tlsCertFile.empty() || !s.o.tlsKeyFile.empty()) {
    if (s.o.tlsCertFile.empty() || s.o.tlsKeyFile.empty()) {
      error = "TLS needs both a certificate and a key";
      return false;
    }
    s.tls = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(s.tls, TLS1_2_VERSION);
    // Partial writes let SSL_write return with part of the data sent, which outAt then follows.
    // The moving-buffer mode allows a retry from another address with the same bytes.
    SSL_CTX_set_mode(s.tls, SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER | SSL_MODE_ENABLE_PARTIAL_WRITE);
    if (SSL_CTX_use_certificate_chain_file(s.tls, s.o.tlsCertFile.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(s.tls, s.o.tlsKeyFile.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(s.tls) != 1) {
      error = "cannot use the TLS certificate " + s.o.tlsCertFile + " with the key " + s.o.tlsKeyFile;
      SSL_CTX_free(s.tls);
      s.tls = nullptr;
      return false;
    }
  }

  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(s.o.port);
  if (getaddrinfo(s.o.host.c_str(), service.c_str(), &hints, &found) != 0 || !found) {
    error = "cannot listen on " + where + ": unknown host";
    return false;
  }
  // Accept calls accept4 until it would block, so a blocking listener would hang an event thread
  // there.
  int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, found->ai_protocol);
  int bindErrno = 0;
  if (fd >= 0) {
    // SO_REUSEADDR only lets a restart bind over connections still closing; without
    // SO_REUSEPORT no second listener can share the port.
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (found->ai_family == AF_INET6) {
      const int zero = 0;
      // The IPv6 socket then takes IPv4 clients too, and PeerAddress turns their mapped form back
      // into plain IPv4.
      setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
    }
    if (::bind(fd, found->ai_addr, found->ai_addrlen) != 0 || ::listen(fd, SOMAXCONN) != 0) {
      bindErrno = errno;
      ::close(fd);
      fd = -1;
    }
  } else {
    bindErrno = errno;
  }
  freeaddrinfo(found);
  if (fd < 0) {
    error = "cannot listen on " + where + ": " +
            (bindErrno == EADDRINUSE ? std::string("the port is in use (is another server running on it?)")
                                     : std::string(std::strerror(bindErrno)));
    if (s.tls) SSL_CTX_free(s.tls), s.tls = nullptr;
    return false;
  }
  // With port 0 the system chooses, so the real port is read back for port().
  sockaddr_storage bound{};
  socklen_t blen = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &blen);
  s.port = bound.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port)
                                       : ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port);
  s.listenFd = fd;

  const int loops = std::max(1, s.o.eventThreads);
  for (int i = 0; i < loops; ++i) {
    auto l = std::make_unique<Impl::Loop>();
    l->impl = &s;
    l->index = i;
    l->epfd = epoll_create1(EPOLL_CLOEXEC);
    l->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event ev{};
    // EPOLLEXCLUSIVE keeps one new connection from waking all the event threads.
    ev.events = EPOLLIN | EPOLLEXCLUSIVE;
    ev.data.fd = fd;
    epoll_ctl(l->epfd, EPOLL_CTL_ADD, fd, &ev);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = l->wake;
    epoll_ctl(l->epfd, EPOLL_CTL_ADD, l->wake, &wake);
    s.loops.push_back(std::move(l));
  }
  for (int i = 0; i < std::max(1, s.o.requestThreads); ++i) s.workers.emplace_back([&s] { s.Work(); });
  // These threads start after the whole loops vector is built, because Accept indexes it without a
  // lock.
  for (auto& l : s.loops) l->thread = std::thread([&s, lp = l.get()] { s.RunLoop(*lp); });
  return true;
}

void HttpFront::Stop() {
  Impl& s = *impl_;
  if (s.listenFd < 0) return;
  // Request threads finish the jobs queued, then the event threads end and close everything.
  {
    std::lock_guard lock(s.jobMutex);
    // Set under jobMutex, so that a request thread cannot test the flag just before the change and
    // then sleep through notify_all.
    s.stopping = true;
  }
  s.jobReady.notify_all();
  for (auto& w : s.workers) w.join();
  for (auto& l : s.loops) {
    l->thread.join();
    ::close(l->epfd);
    ::close(l->wake);
  }
  ::close(s.listenFd);
  if (s.tls) SSL_CTX_free(s.tls);
  // A fresh Impl clears the counters, the port and the callbacks and lets Start be called again. A
  // reference taken from stats() earlier is no longer valid.
  impl_ = std::make_unique<Impl>();
}

int HttpFront::port() const { return impl_->port; }
const HttpFrontStats& HttpFront::stats() const { return impl_->stats; }
