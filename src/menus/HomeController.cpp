#include "menus/HomeController.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/PlayCounter.h"
#include "gameplay/GameScreensUI.h"
#include "menus/MenuWidgets.h"
#include "menus/SettingController.h"
#include "menus/SettingsPanel.h"
#include "services/BannerAds.h"
#include "ui/ButtonController.h"
#include "ui/CustomSelectOptionUI.h"
#include "ui/ExitGamePopup.h"
#include "ui/MovingLopUI.h"
#include "ui/Popup.h"
#include "ui/SceneLoading.h"
#include "ui/ShowAnimation.h"
#include "ui/ToastHolder.h"

namespace nf {

void HomeController::Start() {
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  PlayCounter::SetGamePlayCount(PlayCounter::GetGamePlayCount() + 1);
  SettingController::ApplySetting();
}

// The saved-state manager and this screen both count a visit, so the game
// play count is already 2 on a first launch; "no match ever set up" is what
// tells the first launch apart.
bool HomeController::IsFirstLaunch() { return PlayCounter::GetSongPlayCount() == 0; }

void HomeController::EnterGame() { LoadScene(IsFirstLaunch() ? SCENE_GAME : SCENE_MODE_SELECT); }

namespace {
// A few hints under the buttons, one at a time; the arrows turn through them.
void AddTips(SceneObject& screen) {
  using W = MenuWidgets;
  static const char* const kTips[] = {
      "Tap each note as it reaches the line; hold the long ones to their end.",
      "Win a song with three stars, or watch adverts, to unlock the songs after it.",
      "Story weeks play their songs in turn; free play lets you pick any song you have.",
  };
  SceneObject* box = W::Panel(&screen, "tips", W::kPanel, {0.5f, 0.5f}, {0, -560}, {900, 170});
  box->GetComponent<Image>()->raycastTarget = false;
  box->SetActive(false);
  auto* tips = box->AddComponent<CustomSelectOptionUI>();
  tips->isCircleLoop = true;
  for (const char* tip : kTips) {
    Text* t = W::Label(box, "tip", tip, 36, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 0}, {640, 150}, W::kMuted);
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 24;
    t->resizeTextMaxSize = 36;
    tips->optionObjs.emplace_back(&t->gameObject());
  }
  tips->btnPrevious = W::MakeButton(box, "btnPrevTip", "<", W::kGrey, {0, 0.5f}, {60, 0}, {90, 130}, nullptr);
  tips->btnNext = W::MakeButton(box, "btnNextTip", ">", W::kGrey, {1, 0.5f}, {-60, 0}, {90, 130}, nullptr);
  box->SetActive(true);
}
}  // namespace

void HomeController::BuildScene() {
  MenuWidgets::SceneBase();

  using W = MenuWidgets;
  SceneObject* screen = W::Screen("HomeCanvas");
  HomeController* home = screen->AddComponent<HomeController>();
  Handle<HomeController> h(home);
  // Two notes drift to and fro behind the title.
  const std::pair<float, float> drifts[] = {{640, 0.4f}, {250, 0.55f}};
  for (auto [y, speed] : drifts) {
    Text* note = W::Label(screen, "driftingNote", "\u266A", 120, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, y},
                          {160, 160}, {W::kAccent.r, W::kAccent.g, W::kAccent.b, 0.3f});
    auto* drift = note->gameObject().AddComponent<MovingLopUI>();
    drift->range = 420;
    drift->speed = speed;
  }
  W::Label(screen, "logo", "NOTEFALL", 150, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 480}, {1040, 200}, W::kAccent);
  W::Label(screen, "tagline", "Rhythm battle", 56, TextAnchor::MiddleCenter, {0.5f, 0.5f}, {0, 330}, {1000, 80},
           W::kMuted);
  W::MakeButton(screen, "btnStart", "START", W::kGreen, {0.5f, 0.5f}, {0, -60}, {560, 170}, [h] {
    if (h) h->EnterGame();
  });
  AddTips(*screen);
  Popup* settings = SettingsPanel::Build(*screen);
  Handle<Popup> hs(settings);
  W::MakeButton(screen, "btnSettings", "SETTINGS", W::kBlue, {0.5f, 0.5f}, {0, -280}, {560, 130}, [hs] {
    if (hs) hs->showPopup();
  });
  // Later siblings lie on top: the panel covers the buttons while shown.
  settings->gameObject().transform().SetAsLastSibling();
  // The full-screen promotion, once a run, over everything when a record has it.
  BannerAds* promotion = GameScreensUI::Promotion(screen, "homePromotion", {0, -900}, {860, 1000}, true);
  promotion->id = BannerAds::kHomeFullscreen;
  if (Transform* card = promotion->gShow->transform().Find("homePromotionCard"))
    card->gameObject().AddComponent<ShowAnimation>()->showAnimType = ShowAnimKind::ZOOM_OUT;
  // Its card and its close control answer like the other menu buttons.
  for (Button* b : promotion->gShow->GetComponentsInChildren<Button>(true))
    b->gameObject().AddComponent<ButtonController>();
  promotion->gameObject().SetActive(true);
  ToastHolder::Create(*screen);
  ExitGamePopup::Create(*screen);
}

}  // namespace nf
