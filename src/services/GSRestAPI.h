// The one transport to the game backend: posts a JSON text to the backend's
// callback address (or, switched to the backup server, fetches a named file
// from it) and hands back the reply text with its HTTP status, or a failure.
//
// The address carries the key and secret (BackendSettings); log lines show it
// only up to "/callback/". Peers are verified; a connect timeout, a whole-
// request timeout and a reply size cap turn a dead or hostile server into a
// failure instead of a caller that waits forever.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "services/BackendSettings.h"

namespace nf {

class WebRequest;

class GSRestAPI : public Component {
 public:
  /// Reply text (may be empty) and its HTTP status.
  using SuccessCallback = std::function<void(const std::string& text, long status)>;
  using FailCallback = std::function<void()>;

  /// The live client: the one created last.
  static inline GSRestAPI* Instance = nullptr;

  BackendStage stage = BackendStage::LIVE;
  std::string api_key;
  std::string credential;
  std::string credential_secret;
  std::string backupServerUrl;
  bool isUseBackupServer = false;
  /// Not part of the protocol: the host for the stages and extra trusted certificates.
  BackendSettings settings;

  long connectTimeoutMs = 10000;
  long timeoutMs = 30000;
  std::size_t maxReplyBytes = 4u << 20;

  /// Starts the request and returns at once. Exactly one callback (when set)
  /// runs later on the main thread, unless this client is destroyed first.
  void GetRequest(const std::string& json, SuccessCallback successCallback, FailCallback failCallback,
                  const std::string& backupObject);

  /// The request GetRequest would send: method, address, body and header set,
  /// not yet sent; null when the backend address is not configured.
  std::shared_ptr<WebRequest> BuildRequest(const std::string& json, const std::string& backupObject) const;

  /// The procedure itself, for a component that keeps its own settings (the
  /// force-update check): the request for `s`, and the task that sends it
  /// and calls back (run it on the component that owns the callbacks).
  static std::shared_ptr<WebRequest> BuildRequest(const BackendSettings& s, bool useBackupServer,
                                                  const std::string& json, const std::string& backupObject,
                                                  long connectTimeoutMs, long timeoutMs, std::size_t maxReplyBytes);
  static Task RequestTask(std::shared_ptr<WebRequest> request, SuccessCallback success, FailCallback fail);

  /// Copies the settings into the protocol fields.
  void ApplySettings(const BackendSettings& s);

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace nf
