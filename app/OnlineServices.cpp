/*
 * Installs two callbacks for the services and registers three scenes that each open one dialog.
 * Nothing is shown during the call itself: the lambdas run later, so they look up what they need
 * at that moment.
 */
#include "OnlineServices.h"

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "level/LevelController.h"
#include "services/AssetDeliveryDownload.h"
#include "services/BannerAds.h"
#include "services/BannerData.h"
#include "services/CellularDataPopup.h"
#include "services/DialogLayout.h"
#include "services/FrcUpdt.h"
#include "services/RatePopup.h"

namespace nf {

namespace {

SceneObject* DevCanvas(const char* name) { return dialog::ScreenCanvas(name, nullptr, 0); }

}  // namespace

void ConnectOnlineServices() {
  BannerAds::weekNames = [] {
    // Without a level controller the list is empty, so callers must accept that no names are known
    // yet.
    return LevelController::ins ? LevelController::ins->GetListWeekName() : std::vector<std::string>{};
  };
  AssetDeliveryDownload::confirmCellularData = [](std::function<void(bool)> answer) {
    CellularDataPopup::Ask(std::move(answer));
  };
  // Developer scenes, for looking at these screens (`--scene NAME`).
  SceneManager::Register("RatePrompt", [] {
    RatePopup* p = RatePopup::Create(*DevCanvas("RatePromptCanvas"));
    p->ShowLikeQuestion();
    p->showPopup();
  });
  SceneManager::Register("ForceUpdate", [] {
    SceneObject* o = SceneObject::Create("FrcUpdt");
    BannerData entry;
    // The entry is filled in by hand with the app's own id, so the notice has data to show without
    // fetching any.
    entry.gameId = BannerAds::AppGameId();
    entry.adsId = "FrcUpdt";
    entry.url = "https://store.example/notefall";
    o->AddComponent<FrcUpdt>()->SetData(entry);
  });
  SceneManager::Register("WifiQuestion", [] { CellularDataPopup::Ask([](bool) {}); });
}

}  // namespace nf
