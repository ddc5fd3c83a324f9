// The force-update notice: when the backend's promotion data holds this app's
// "FrcUpdt" entry, a black screen over everything says "Please download new
// version!!!" and every tap opens the entry's link. It has no close control
// and lasts until its object goes with the next scene change.
//
// Mode select adds one each time it starts and the match adds one after a won
// song; only one check runs per live instance, and only while remote
// configuration allows backend calls ("ISCLLAPI" of 1 or more). The backend
// settings are the client's (BackendSettings); this check never uses the
// backup server.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "services/BackendSettings.h"
#include "services/BannerData.h"
#include "services/GSRestAPI.h"

namespace nf {

class Button;

class FrcUpdt : public Component {
 public:
  /// Packaged template name: an object carrying one FrcUpdt.
  static constexpr const char* kTemplate = "FrcUpdt";
  static void RegisterTemplate();

  /// The component whose check runs; empty once it is destroyed.
  static inline Handle<FrcUpdt> runningInstance;
  /// The last promotion list any check received.
  static inline std::vector<BannerData> listBanner;

  std::string appGameId;
  std::string noticeAdsId = "FrcUpdt";
  BackendSettings settings = BackendSettings::Load();
  bool isUseBackup = false;
  bool requested = false;
  /// The notice's button, once shown.
  Handle<Button> noticeButton;

  static nlohmann::ordered_json GetRequestBaseData() { return nlohmann::ordered_json::object(); }
  void GetRequest(const std::string& json, GSRestAPI::SuccessCallback successCallback,
                  GSRestAPI::FailCallback failCallback, const std::string& backupObject);
  void OnNoticeData(const std::string& text, long status);
  void OnNoticeFail() {}
  /// Shows the notice for `entry`.
  void SetData(const BannerData& entry);

 protected:
  void Start() override;

 private:
  void RequestNotice();
  void ShowNoticeIfListed();
};

}  // namespace nf
