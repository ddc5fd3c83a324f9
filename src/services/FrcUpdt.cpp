/*
 * Asks the backend whether this build has an update notice and, if so, covers the screen with it.
 * Start claims the single running instance and sends the request; the reply goes through
 * OnNoticeData, which refreshes the list, and ShowNoticeIfListed, which looks for this app's
 * entry. SetData then builds the cover. The notice shares its record format, app id and request
 * body with the promotion banners.
 */
#include "services/FrcUpdt.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameConst.h"
#include "services/BannerAds.h"
#include "services/BannerDataList.h"
#include "services/DialogLayout.h"
#include "services/GSHelper.h"

namespace nf {

namespace {
// Above every screen's canvas, below the loading screens.
constexpr int kNoticeOrder = 100;
}  // namespace

void FrcUpdt::RegisterTemplate() {
  Templates::Register(kTemplate, [](SceneObject& root) { root.AddComponent<FrcUpdt>(); });
}

void FrcUpdt::Start() {
  // A second component returns here while another holds runningInstance, so one request goes out
  // and one notice can appear.
  if (GameConst::BackendCallsOn < 1 || runningInstance) return;
  runningInstance.Reset(this);
  appGameId = BannerAds::AppGameId();
  RequestNotice();
}

void FrcUpdt::RequestNotice() {
  requested = true;
  // The callbacks use this directly, which relies on the request task ending together with the
  // component.
  GetRequest(
      GSHelper::AdsBody(appGameId, noticeAdsId),
      [this](const std::string& text, long status) { OnNoticeData(text, status); }, [this] { OnNoticeFail(); },
      GSHelper::kAdsBackupObject);
}

void FrcUpdt::GetRequest(const std::string& json, GSRestAPI::SuccessCallback successCallback,
                         GSRestAPI::FailCallback failCallback, const std::string& backupObject) {
  // The same procedure as the client's; its task ends with this component.
  auto request = GSRestAPI::BuildRequest(settings, isUseBackup, json, backupObject, 10000, 30000, 1u << 20);
  // With no usable address the fail callback runs at once, before GetRequest returns, rather than
  // from a later frame.
  if (!request) {
    Log::Warning("Error While Sending: backend address not configured");
    if (failCallback) failCallback();
    return;
  }
  StartCoroutine(GSRestAPI::RequestTask(std::move(request), std::move(successCallback), std::move(failCallback)));
}

void FrcUpdt::OnNoticeData(const std::string& text, long status) {
  // Drops failed replies and those that carry no data: a 404 stops here whatever its text, and so
  // does a 200 with "{}".
  if (status < 200 || status >= 300 || GSHelper::IsNoData(text) || text == "{}") return;
  // A reply without a list keeps the last one, and the check runs against it.
  if (auto parsed = BannerDataList::Parse(text)) listBanner = parsed->list;
  ShowNoticeIfListed();
}

void FrcUpdt::ShowNoticeIfListed() {
  // The reply can come after the component was disabled, in which case no notice is built.
  if (!isActiveAndEnabled() || listBanner.empty()) return;
  // Both the app id and the slot id must match exactly, and the first match wins, so one cover is
  // built per check.
  for (const auto& entry : listBanner)
    if (entry.gameId == appGameId && entry.adsId == noticeAdsId) {
      SetData(entry);
      return;
    }
}

void FrcUpdt::SetData(const BannerData& entry) {
  Log::Info("Force update " + entry.ToJson().dump());
  // The canvas sits on a UI child: this object may have been made as a plain one.
  SceneObject* root = dialog::ScreenCanvas("FrcUpdtCanvas", &gameObject(), kNoticeOrder);
  SceneObject* cover = CreateUiObject("notice", root);
  // Larger than the 1080 x 1920 reference on both sides, so the opaque cover hides the screen and
  // its button takes the taps.
  RectOf(*cover).sizeDelta = {2000, 2000};
  cover->AddComponent<Image>()->color = {0, 0, 0, 1};
  auto* button = cover->AddComponent<Button>();
  // Copied because entry refers to an element of listBanner, which a later reply can replace while
  // the button still exists.
  std::string link = entry.url, adsId = entry.adsId;
  button->onClick.AddListener(
      [link, adsId] {
        if (!link.empty()) Application::OpenURL(link);
        // The tap is reported even when the entry has no link to open.
        Analytics::DesignEvent("BannerAds:Click-" + adsId);
      },
      this);
  noticeButton.Reset(button);
  SceneObject* label = CreateUiObject("text", cover);
  RectOf(*label).sizeDelta = {500, 100};
  auto* text = label->AddComponent<Text>();
  text->text = "Please download new version!!!";
  text->resizeTextForBestFit = true;
  text->alignment = TextAnchor::MiddleCenter;
  // Lets taps on the words fall through to the cover's button.
  text->raycastTarget = false;
}

}  // namespace nf
