// An HTTP server on 127.0.0.1 for tests of the game's web requests. It serves
// from a background thread; the game side is polled by stepping the engine.
// Started on 127.0.0.2 it stands for another host: the game sends plain http
// only to 127.0.0.1 and localhost.
#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"

namespace nf::test {

class LoopbackServer {
 public:
  httplib::Server server;

  LoopbackServer() = default;
  ~LoopbackServer() { Stop(); }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  /// Binds an ephemeral port and serves; register routes first.
  bool Start(std::string host = "127.0.0.1") {
    host_ = std::move(host);
    // One request per connection: a kept-alive idle connection would hold
    // Stop for the server's keep-alive timeout.
    server.set_keep_alive_max_count(1);
    // Every request is counted, whatever its route, to show one never came.
    server.set_logger([this](const httplib::Request&, const httplib::Response&) { ++requests; });
    port_ = server.bind_to_any_port(host_);
    if (port_ <= 0) return false;
    thread_ = std::thread([this] { server.listen_after_bind(); });
    for (int i = 0; i < 500 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return server.is_running();
  }
  void Stop() {
    if (thread_.joinable()) {
      server.stop();
      thread_.join();
    }
  }
  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://" + host_ + ":" + std::to_string(port_) + path; }
  /// Requests answered so far.
  std::atomic<int> requests{0};

 private:
  std::string host_;
  int port_ = 0;
  std::thread thread_;
};

/// A route that answers every request with a redirect to `target`.
inline httplib::Server::Handler RedirectTo(std::string target, int status = 302) {
  return [target = std::move(target), status](const httplib::Request&, httplib::Response& r) {
    r.set_redirect(target, status);
  };
}

/// Steps the engine until `done` holds or `seconds` of real time pass; the
/// transfers themselves run in real time, so each step yields briefly.
inline bool StepUntil(Engine& engine, const std::function<bool()>& done, double seconds = 5) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace nf::test
