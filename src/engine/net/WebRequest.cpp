/*
 * Runs HTTP requests through one libcurl multi handle, with no locking, so it belongs to a single
 * thread. Send passes a request to Start, which either queues a refusal or builds an easy handle
 * and files it as running; a pump task then calls Poll once a frame until both containers are
 * empty. Poll drives libcurl, turns each ended transfer into a result or a further redirect hop,
 * and finishes requests last. The containers hold shared pointers, so a sent request lives until
 * it ends even when its caller drops it.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/PendingWork.h"
#include "engine/core/Task.h"

namespace nf {

// libcurl's side of one request; lives from Send to completion.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  // libcurl writes here for as long as the handle lives, so the buffer sits beside it. An empty
  // first byte means no detail was given.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string at;  // the address of the current hop
  long hops = 0;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
  // A transfer takes wall-clock time, which the headless frames keep pace with.
  PendingWork pending;

  // The handle goes before the header list it still points to. Whoever destroys a Transfer must
  // first take the handle out of the multi handle.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }
};

namespace {

struct NetState {
  CURLM* multi = nullptr;
  // Keyed by the easy handle because libcurl reports an ended transfer by it. The shared pointer
  // keeps the raw pointers given to the callbacks valid.
  std::map<CURL*, std::shared_ptr<WebRequest>> running;
  // Requests refused before reaching libcurl; finished on the next poll so a
  // caller can subscribe to `completed` after Send returns.
  std::vector<std::shared_ptr<WebRequest>> refused;
  TaskHandle pump;
};

NetState& N() {
  static NetState s;
  return s;
}

std::string& UserAgent() {
  static std::string agent = "app/0";
  return agent;
}

CURLM* Multi() {
  NetState& s = N();
  // Made on the first accepted request. Poll and AbortAll use the multi handle only for running
  // entries, so they never meet it while null.
  if (!s.multi) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    s.multi = curl_multi_init();
  }
  return s.multi;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // The casts matter: tolower on a negative char is undefined, and header bytes may be above 127.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) { return a.size() == b.size() && StartsWithNoCase(a, b); }

// Also strips the CRLF that ends a header line; text made only of blanks gives "".
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

struct UrlParts {
  std::string scheme, host;
};

// The scheme and host as libcurl itself will read them; nothing when it cannot.
std::optional<UrlParts> Parse(std::string_view url) {
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<UrlParts> out;
  if (curl_url_set(u, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK)
      out = UrlParts{scheme, host};
    // The strings are copied into out by now. Either pointer may still be null, which curl_free
    // accepts.
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  if (out)
    for (char& c : out->scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Ends the pump's transfers if the scheduler drops it (engine shutdown), so no
// request is left half-done with nobody polling it.
struct PumpGuard {
  ~PumpGuard() { WebRequests::AbortAll(); }
};

Task Pump() {
  // After a normal end both containers are empty and the guard finds nothing to abort; it matters
  // when the coroutine is destroyed while suspended.
  PumpGuard guard;
  // The first poll waits a frame, so nothing finishes inside Send.
  do {
    co_await NextFrame();
    WebRequests::Poll();
  } while (!N().running.empty() || !N().refused.empty());
}

}  // namespace

// ---------------------------------------------------------------------------
// WebRequest

WebRequest::WebRequest(std::string m, std::string u) : method(std::move(m)), url(std::move(u)) {}
WebRequest::~WebRequest() = default;

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  return std::make_shared<WebRequest>("GET", std::move(url));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType) {
  auto r = std::make_shared<WebRequest>("POST", std::move(url));
  r->body = std::move(body);
  r->SetRequestHeader("Content-Type", std::move(contentType));
  return r;
}

std::shared_ptr<WebRequest> WebRequest::PostJson(std::string url, std::string json) {
  return Post(std::move(url), std::move(json), "application/json");
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  // Replaces regardless of case, so setting "content-type" after PostJson changes that header
  // instead of sending two.
  for (auto& h : requestHeaders_)
    if (EqualsNoCase(h.first, name)) {
      h.second = std::move(value);
      return;
    }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
  for (auto& h : responseHeaders_)
    if (EqualsNoCase(h.first, name)) return h.second;
  return "";
}

bool WebRequest::IsSecureOrLocal(std::string_view url) {
  auto parts = Parse(url);
  if (!parts || parts->host.empty()) return false;
  if (parts->scheme == "https") return true;
  if (parts->scheme != "http") return false;
  std::string host = parts->host;
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

// Checks first and touches the handle only once the hop is allowed. On true the handle is merely
// set up, and Poll must restart it; on false the failure is recorded and Poll finishes the
// request.
bool WebRequest::FollowRedirect(long status) {
  Transfer& t = *transfer_;
  const char* target = nullptr;
  curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &target);
  // libcurl gives an absolute address even for a relative Location; the raw header is the
  // fallback, and "" is refused below as no address.
  std::string to = target ? target : GetResponseHeader("Location");
  std::string hop = "HTTP/1.1 " + std::to_string(status) + ": redirect";
  data_.clear();  // a redirect's own page is never the answer
  if (maxRedirects <= 0) {
    Fail(Result::ProtocolError, hop + " not followed (to " + to + ")");
    return false;
  }
  // With maxRedirects 5, hops 0 to 4 pass and the sixth redirect answer fails.
  if (t.hops >= maxRedirects) {
    Fail(Result::ProtocolError, hop + " not followed: more than " + std::to_string(maxRedirects) + " redirects");
    return false;
  }
  // Only a GET without a body goes on; a POST with an empty body stops here too.
  if (!body.empty() || method != "GET") {
    Fail(Result::ProtocolError, hop + " not followed: the request's body is not sent on (to " + to + ")");
    return false;
  }
  auto from = Parse(t.at);
  auto next = Parse(to);
  bool downgrade = from && next && from->scheme == "https" && next->scheme != "https";
  if (!next || !IsSecureOrLocal(to) || downgrade) {
    Fail(Result::ConnectionError, hop + " refused: " + (to.empty() ? "no address" : to) +
                                      (downgrade ? " is not https" : " is neither https nor this machine"));
    return false;
  }
  // libcurl restarts its timeout for each hop, so the time already spent is subtracted to keep one
  // limit for the whole chain: 12000 ms gone of 30000 leaves 18000 for the next hop.
  long elapsed = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t.started).count());
  if (elapsed >= timeoutMs) {
    Fail(Result::ConnectionError, "Request timeout: redirected past " + std::to_string(timeoutMs) + " ms");
    return false;
  }
  ++t.hops;
  t.at = to;
  // Clears what the last hop left behind, so that the next answer is not judged by old headers, an
  // old size flag or an old error text.
  responseHeaders_.clear();
  tooLarge_ = false;
  t.errorBuffer[0] = 0;
  curl_easy_setopt(t.easy, CURLOPT_URL, t.at.c_str());
  curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs - elapsed));
  return true;
}

// Only records the outcome. Finish is called separately, once the containers are no longer being
// walked.
void WebRequest::Fail(Result r, std::string message) {
  result_ = r;
  error_ = std::move(message);
}

std::shared_ptr<WebRequest> WebRequest::Send() {
  // Requires that a shared_ptr already owns the request, as the factories ensure; otherwise this
  // throws.
  auto self = shared_from_this();
  if (sent_) {
    Log::Warning("WebRequest already sent: " + url);
    return self;
  }
  sent_ = true;
  WebRequests::Start(self);
  return self;
}

void WebRequest::Abort() {
  if (isDone()) return;
  // Only a flag, so a callback may abort other requests without changing the running map. A
  // refused request keeps its own error.
  abortRequested_ = true;
}

// ---------------------------------------------------------------------------
// WebRequests

void WebRequests::Start(const std::shared_ptr<WebRequest>& r) {
  NetState& s = N();
  if (!StartsWithNoCase(r->url, "http://") && !StartsWithNoCase(r->url, "https://")) {
    // Only web addresses: a file:// or other scheme from downloaded data must
    // never reach libcurl.
    r->Fail(WebRequest::Result::ConnectionError, "Unsupported address: " + r->url);
    s.refused.push_back(r);
    EnsurePump();
    return;
  }
  auto t = std::make_unique<WebRequest::Transfer>();
  t->easy = curl_easy_init();
  CURL* e = t->easy;
  t->at = r->url;
  curl_easy_setopt(e, CURLOPT_URL, t->at.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // Hops are followed here, each one checked (FollowRedirect).
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps libcurl from using signals for timeouts, which would affect the whole process.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  // Zero would mean libcurl's long default here and no limit at all on the next line, so 0 or less
  // becomes 1 ms.
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::max(1L, r->connectTimeoutMs));
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, r->timeoutMs));
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!r->caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, r->caFile.c_str());
  // Ends a transfer early when the announced length is over the cap; the write callback counts
  // what really arrives.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->maxBodyBytes));
  curl_easy_setopt(e, CURLOPT_USERAGENT, UserAgent().c_str());
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // The plus turns the lambda into a plain function pointer, which the variadic curl_easy_setopt
  // needs. Returning less than n makes libcurl stop with a write error, and tooLarge_ tells Poll
  // the reason. A body of exactly maxBodyBytes still passes.
  curl_easy_setopt(
      e, CURLOPT_WRITEFUNCTION, +[](char* ptr, size_t size, size_t count, void* user) -> size_t {
        auto* req = static_cast<WebRequest*>(user);
        size_t n = size * count;
        // The cap is checked on every chunk: a server may send no length at all.
        if (req->data_.size() + n > req->maxBodyBytes) {
          req->tooLarge_ = true;
          return 0;
        }
        req->data_.insert(req->data_.end(), ptr, ptr + n);
        return n;
      });
  curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
  curl_easy_setopt(
      e, CURLOPT_HEADERFUNCTION, +[](char* ptr, size_t size, size_t count, void* user) -> size_t {
        auto* req = static_cast<WebRequest*>(user);
        size_t n = size * count;
        std::string_view line(ptr, n);
        // A new status line starts a new response (after a redirect).
        if (StartsWithNoCase(line, "HTTP/")) req->responseHeaders_.clear();
        auto colon = line.find(':');
        if (colon != std::string_view::npos)
          req->responseHeaders_.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        return n;
      });
  curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());

  if (r->method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // The size must be set before the copy: libcurl then copies that many bytes, where it would
    // otherwise stop at the first NUL.
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
    curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r->body.c_str());
  } else if (r->method != "GET" || !r->body.empty()) {
    // Any other method, or a GET that carries a body (some backup servers
    // expect the same JSON body as the backend).
    curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r->method.c_str());
    // Post fields switch the handle to POST behaviour; the custom method keeps the caller's word,
    // such as GET, on the request line.
    if (!r->body.empty()) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->body.size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, r->body.c_str());
    }
  }
  // Each append copies its string, but the handle only points to the list, so Transfer keeps it
  // until cleanup.
  for (auto& [name, value] : r->requestHeaders_)
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  // No "Expect: 100-continue" round trip for small JSON bodies.
  t->headers = curl_slist_append(t->headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  // Only ownership moves. The Transfer stays where it is, so the error buffer address given to
  // libcurl remains valid.
  r->transfer_ = std::move(t);
  curl_multi_add_handle(Multi(), e);
  s.running[e] = r;
  EnsurePump();
}

void WebRequests::EnsurePump() {
  NetState& s = N();
  // A callback inside Poll may send a request while the pump is still running; no second pump
  // starts, as the loop condition sees the new entry afterwards.
  if (s.pump && !s.pump->IsDone()) return;
  s.pump = nullptr;
  s.pump = Tasks::Start(Pump());
}

void WebRequests::Poll() {
  NetState& s = N();
  std::vector<std::shared_ptr<WebRequest>> finished;
  // Taken out before any callback runs, so a request refused by a callback waits for the next
  // poll.
  finished.swap(s.refused);

  if (!s.running.empty()) {
    // Aborts come before libcurl is driven, so an aborted request cannot end as a success in the
    // same poll.
    for (auto it = s.running.begin(); it != s.running.end();) {
      auto& r = it->second;
      if (r->abortRequested_) {
        curl_multi_remove_handle(s.multi, it->first);
        r->Fail(WebRequest::Result::Aborted, "Request aborted");
        r->transfer_.reset();
        // r refers into the map, so it is copied before the erase destroys the entry.
        finished.push_back(r);
        it = s.running.erase(it);
      } else {
        ++it;
      }
    }
    int stillRunning = 0;
    curl_multi_perform(s.multi, &stillRunning);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(s.multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* e = msg->easy_handle;
      auto it = s.running.find(e);
      if (it == s.running.end()) continue;
      auto r = it->second;
      s.running.erase(it);
      // Read before the handle is removed, because the message does not outlive
      // curl_multi_remove_handle.
      CURLcode code = msg->data.result;
      long status = 0;
      curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
      r->responseCode_ = status;
      // Copied now, since the buffer goes away with transfer_ below.
      std::string detail = r->transfer_->errorBuffer[0] ? r->transfer_->errorBuffer : curl_easy_strerror(code);
      // 304 is an answer, not a redirect, and ends as Success below. When a hop is refused,
      // FollowRedirect has recorded the failure and the code goes on to the cleanup.
      if (code == CURLE_OK && status >= 300 && status < 400 && status != 304) {
        if (r->FollowRedirect(status)) {
          // Off and on again: the handle starts over at the new address.
          curl_multi_remove_handle(s.multi, e);
          curl_multi_add_handle(s.multi, e);
          s.running[e] = std::move(r);
          continue;
        }
      } else if (code == CURLE_OK) {
        if (status >= 400)
          r->Fail(WebRequest::Result::ProtocolError, "HTTP/1.1 " + std::to_string(status));
        else
          r->result_ = WebRequest::Result::Success;
      } else if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && r->tooLarge_)) {
        r->Fail(WebRequest::Result::DataProcessingError,
                "Response body larger than " + std::to_string(r->maxBodyBytes) + " bytes");
        r->data_.clear();
      } else if (code == CURLE_OPERATION_TIMEDOUT) {
        r->Fail(WebRequest::Result::ConnectionError, "Request timeout: " + detail);
      } else {
        r->Fail(WebRequest::Result::ConnectionError, detail);
      }
      curl_multi_remove_handle(s.multi, e);
      r->transfer_.reset();
      finished.push_back(std::move(r));
    }
    for (auto& [e, r] : s.running) {
      curl_off_t now = 0, total = 0;
      curl_easy_getinfo(e, CURLINFO_SIZE_DOWNLOAD_T, &now);
      curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
      // An unknown length is not above 0 and leaves progress alone. 500 of 1000 bytes gives 0.5;
      // all 1000 give 0.99, so a running request does not look complete.
      if (total > 0) r->SetProgress(std::min(0.99f, static_cast<float>(now) / static_cast<float>(total)));
    }
  }
  // Callbacks last: they may start new requests.
  for (auto& r : finished) r->Finish();
}

// Counts refused requests until the next poll finishes them, matching the pump's loop condition.
std::size_t WebRequests::Active() { return N().running.size() + N().refused.size(); }

void WebRequests::SetUserAgent(std::string agent) {
  // An empty name keeps the previous agent. Requests already started keep theirs, as libcurl
  // copied the string.
  if (!agent.empty()) UserAgent() = std::move(agent);
}

void WebRequests::AbortAll() {
  NetState& s = N();
  // Moves the containers out first, so the shared state is empty before any request finishes;
  // clear is needed because a moved-from map has no guaranteed content.
  auto running = std::move(s.running);
  s.running.clear();
  auto refused = std::move(s.refused);
  s.refused.clear();
  for (auto& [e, r] : running) {
    curl_multi_remove_handle(s.multi, e);
    r->transfer_.reset();
    r->Fail(WebRequest::Result::Aborted, "Request aborted");
  }
  for (auto& [e, r] : running) {
    // Drops the subscribers first, so Finish marks the request done without running their code.
    r->completed.Clear();
    r->Finish();
  }
  // These had no handle to remove and keep the error that Start recorded.
  for (auto& r : refused) {
    r->completed.Clear();
    r->Finish();
  }
}

}  // namespace nf
