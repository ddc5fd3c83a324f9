/*
 * Turns a JSON text into a WebRequest, sends it in a coroutine and reports the outcome through one
 * of two callbacks. GetRequest builds the request from the client's current fields, then starts
 * RequestTask or, when no address could be formed, NotConfiguredTask. The static BuildRequest and
 * RequestTask use no client state, so another component can run the same procedure with its own
 * settings.
 */
#include "services/GSRestAPI.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/net/WebRequest.h"

namespace nf {
namespace {

// A request whose task ends early (its client destroyed) is cancelled, not
// left running with nobody to hear it.
struct AbortUnlessDone {
  std::shared_ptr<WebRequest> request;
  // Runs on every way out of the coroutine, normal completion included; a request that is already
  // done is left alone.
  ~AbortUnlessDone() {
    if (request && !request->isDone()) request->Abort();
  }
};

}  // namespace

// The parameters are taken by value so that they live in the coroutine frame; references could
// dangle once the caller returns during the wait.
Task GSRestAPI::RequestTask(std::shared_ptr<WebRequest> request, SuccessCallback success, FailCallback fail) {
  AbortUnlessDone guard{request};
  request->Send();
  co_await WaitForAsync(request);
  switch (request->result()) {
    case WebRequest::Result::Success:
    case WebRequest::Result::ProtocolError:
      // An error status is still an answer; the callers judge it by the status.
      if (success) success(request->text(), request->responseCode());
      break;
    case WebRequest::Result::DataProcessingError:
    case WebRequest::Result::ConnectionError:
    case WebRequest::Result::Aborted:
    // Grouped with the failures so that a request still unfinished after the wait also gives the
    // caller an answer.
    case WebRequest::Result::InProgress:
      Log::Warning("Error While Sending: " + request->error() + " (" + BackendSettings::RedactUrl(request->url) + ")");
      if (fail) fail();
      break;
  }
}

namespace {

// Finishes a request that could not be addressed on the next frame, as a
// connection failure would, so callers always hear back asynchronously.
Task NotConfiguredTask(GSRestAPI::FailCallback fail) {
  co_await NextFrame();
  Log::Warning("Error While Sending: backend address not configured");
  if (fail) fail();
}

}  // namespace

void GSRestAPI::Awake() {
  Object::DontDestroyOnLoad(&gameObject());
  Instance = this;
  ApplySettings(BackendSettings::Load());
}

void GSRestAPI::OnDestroy() {
  // If a newer client has taken over Instance, destroying this one must not unregister it.
  if (Instance == this) Instance = nullptr;
}

void GSRestAPI::ApplySettings(const BackendSettings& s) {
  settings = s;
  stage = s.stage;
  api_key = s.api_key;
  credential = s.credential;
  credential_secret = s.credential_secret;
  backupServerUrl = s.backupServerUrl;
}

std::shared_ptr<WebRequest> GSRestAPI::BuildRequest(const std::string& json, const std::string& backupObject) const {
  // The client's own fields override the copies in settings, so a change to stage or api_key after
  // ApplySettings counts from the next request. Values without such a field, like caFile, still
  // come from settings.
  BackendSettings s = settings;
  s.stage = stage;
  s.api_key = api_key;
  s.credential = credential;
  s.credential_secret = credential_secret;
  s.backupServerUrl = backupServerUrl;
  return BuildRequest(s, isUseBackupServer, json, backupObject, connectTimeoutMs, timeoutMs, maxReplyBytes);
}

std::shared_ptr<WebRequest> GSRestAPI::BuildRequest(const BackendSettings& s, bool useBackupServer,
                                                    const std::string& json, const std::string& backupObject,
                                                    long connectTimeoutMs, long timeoutMs, std::size_t maxReplyBytes) {
  std::shared_ptr<WebRequest> r;
  // Needs both the switch and a name. With the switch on, "ads_master.json" is fetched from
  // backupServerUrl + "/ads_master.json", while an empty name still posts to the callback address.
  if (useBackupServer && !backupObject.empty()) {
    if (s.backupServerUrl.empty()) return nullptr;
    r = std::make_shared<WebRequest>("GET", s.backupServerUrl + "/" + backupObject);
  } else {
    std::string url = s.CallbackUrl();
    if (url.empty()) return nullptr;
    r = std::make_shared<WebRequest>("POST", url);
  }
  r->body = json;
  r->SetRequestHeader("Content-Type", "application/json;charset=utf-8");
  r->connectTimeoutMs = connectTimeoutMs;
  r->timeoutMs = timeoutMs;
  r->maxBodyBytes = maxReplyBytes;
  r->caFile = s.caFile;
  return r;
}

void GSRestAPI::GetRequest(const std::string& json, SuccessCallback successCallback, FailCallback failCallback,
                           const std::string& backupObject) {
  auto request = BuildRequest(json, backupObject);
  if (!request) {
    StartCoroutine(NotConfiguredTask(std::move(failCallback)));
    return;
  }
  StartCoroutine(RequestTask(std::move(request), std::move(successCallback), std::move(failCallback)));
}

}  // namespace nf
