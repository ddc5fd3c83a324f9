// An HTTPS server on 127.0.0.1 with a certificate made for this test run, and
// the recording of what it was sent. The client trusts it through its CA
// setting only: verification stays on.
#pragma once
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/TestEngine.h"

namespace nf::test {

/// A loopback port that nothing listens on: bound once, then closed.
inline int ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

/// A self-signed certificate for 127.0.0.1, made once per test program.
struct TestCertificate {
  std::string cert, key;
  bool ok = false;
  static const TestCertificate& Get() {
    static TempDir dir("nf-cert");
    static TestCertificate c = [] {
      TestCertificate t;
      t.cert = dir / "cert.pem";
      t.key = dir / "key.pem";
      std::string cmd =
          "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
          "-addext subjectAltName=IP:127.0.0.1 -keyout " +
          t.key + " -out " + t.cert + " >/dev/null 2>&1";
      t.ok = std::system(cmd.c_str()) == 0;
      return t;
    }();
    return c;
  }
};

struct RecordedRequest {
  std::string method, path, body, contentType;
};

class TlsServer {
 public:
  std::unique_ptr<httplib::SSLServer> server;
  std::atomic<bool> stopping{false};

  TlsServer() {
    const auto& c = TestCertificate::Get();
    if (c.ok) server = std::make_unique<httplib::SSLServer>(c.cert.c_str(), c.key.c_str());
  }
  ~TlsServer() { Stop(); }
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  bool ok() const { return server && server->is_valid(); }
  const std::string& caFile() const { return TestCertificate::Get().cert; }

  bool Start() {
    if (!ok()) return false;
    server->set_keep_alive_max_count(1);
    server->set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard<std::mutex> lock(mutex_);
      recorded_.push_back({req.method, req.path, req.body, req.get_header_value("Content-Type")});
    });
    port_ = server->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server->listen_after_bind(); });
    for (int i = 0; i < 500 && !server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server->is_running();
  }
  void Stop() {
    stopping = true;
    if (thread_.joinable()) {
      server->stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& path) const { return "https://" + host() + path; }

  std::vector<RecordedRequest> recorded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return recorded_;
  }
  void ClearRecorded() {
    std::lock_guard<std::mutex> lock(mutex_);
    recorded_.clear();
  }
  /// Sleeps in small steps so Stop never waits long for a slow handler.
  void Nap(int ms) {
    for (int i = 0; i < ms / 10 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<RecordedRequest> recorded_;
};

}  // namespace nf::test
