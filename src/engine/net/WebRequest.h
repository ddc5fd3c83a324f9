// Web requests over HTTP(S), stepped once a frame on the main thread.
//
//   auto req = WebRequest::Get("https://example.org/list.json");
//   req->Send();
//   co_await WaitForAsync(req);
//   if (req->succeeded()) Use(req->text()); else Log::Error(req->error());
//
// Transfers run in libcurl's multi interface; a task started on the first
// Send polls it once a frame, so completion callbacks (`completed`) and the
// resumption of waiting tasks always happen on the main thread. TLS peers are
// verified; a status of 400 or above is a failure, never content; bodies are
// capped so a hostile server cannot fill memory.
//
// Redirects are followed one hop at a time, and each hop must be an address
// the first could have been: https, or plain http only to this machine
// (IsSecureOrLocal), never from https down to http. A request that carries
// a body follows none, so the body never goes to a host it was not meant for.
//
// Sections: WebRequest · WebRequests (the poller).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Async.h"

namespace nf {

// ---------------------------------------------------------------------------
/// One request: configure, Send, then wait for isDone().
class WebRequest : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, timed out, TLS failure, bad address
    ProtocolError,        // the server answered with a status of 400 or more
    DataProcessingError,  // the answer could not be taken: body over the size cap
    Aborted,
  };

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);
  /// POST with a JSON text body ("Content-Type: application/json").
  static std::shared_ptr<WebRequest> PostJson(std::string url, std::string json);

  WebRequest(std::string method, std::string url);
  ~WebRequest() override;

  // Settings, read when Send is called.
  std::string method;
  std::string url;
  std::string body;
  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;  // whole transfer
  std::size_t maxBodyBytes = 16u << 20;
  /// Redirects followed (see above); with 0 a redirect answer is a failure,
  /// so a caller that checked the address knows the answer came from there.
  long maxRedirects = 5;
  /// Extra trusted certificates (PEM file); verification itself stays on.
  std::string caFile;
  void SetRequestHeader(std::string name, std::string value);

  /// An https address with a host, or an http one to this machine
  /// (127.0.0.1, localhost, [::1]); read as libcurl reads it, so a name
  /// before an "@" does not pass for the host.
  static bool IsSecureOrLocal(std::string_view url);

  /// Starts the transfer (once; later calls are ignored). Returns itself.
  std::shared_ptr<WebRequest> Send();
  /// Cancels a running transfer; it finishes as Aborted on the next poll.
  void Abort();

  Result result() const { return result_; }
  bool succeeded() const { return result_ == Result::Success; }
  /// HTTP status, 0 when no answer came.
  long responseCode() const { return responseCode_; }
  const std::vector<std::uint8_t>& data() const { return data_; }
  std::string text() const { return std::string(data_.begin(), data_.end()); }
  /// Response header by name, case-insensitive; "" when absent.
  std::string GetResponseHeader(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return responseHeaders_; }
  /// Why it failed, "" on success.
  const std::string& error() const { return error_; }

 private:
  struct Transfer;
  std::unique_ptr<Transfer> transfer_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;
  std::vector<std::uint8_t> data_;
  std::string error_;
  long responseCode_ = 0;
  Result result_ = Result::InProgress;
  bool sent_ = false;
  bool tooLarge_ = false;
  bool abortRequested_ = false;

  void Fail(Result r, std::string message);
  /// Sends the request on to the redirect's target; false (failed) when the
  /// hop is not allowed.
  bool FollowRedirect(long status);
  friend class WebRequests;
};

// ---------------------------------------------------------------------------
/// The poller behind every request. The engine never calls it directly: a
/// task polls while transfers run. Tests without a frame loop call Poll.
class WebRequests {
 public:
  /// Advances every transfer and finishes those that ended.
  static void Poll();
  static std::size_t Active();
  /// Ends every transfer as Aborted without raising `completed` (shutdown).
  static void AbortAll();
  /// Sent with every request from now on (Engine::Init sets it from the app's name).
  static void SetUserAgent(std::string agent);

 private:
  static void Start(const std::shared_ptr<WebRequest>& request);
  static void EnsurePump();
  friend class WebRequest;
};

}  // namespace nf
