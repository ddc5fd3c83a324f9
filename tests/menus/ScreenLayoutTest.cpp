// Every screen at the phone shapes the game meets (450 x 800 is 9:16,
// 450 x 975 a 20:9 phone, 600 x 800 a 3:4 tablet), with the advert banner
// showing: every visible control of every registered screen, of its panels
// and of a match lies inside the screen and above the banner, the match's
// lanes and health bar stay above the banner, and the characters screen's
// previews keep to their own place.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/PlayCounter.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MatchAds.h"
#include "gameplay/harness/Autoplay.h"
#include "gameplay/harness/MatchJob.h"
#include "gameplay/templates/StageTemplates.h"
#include "level/LevelController.h"
#include "menus/MenuScenes.h"
#include "menus/PreviewArea.h"
#include "menus/TabHeader.h"
#include "services/AdsTestSupport.h"
#include "support/SongFixtures.h"

namespace nf::test {
namespace {

struct Shape {
  int width, height;
  const char* name;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// A song whose stage opens with a dialogue (and its skip button).
constexpr const char* kSong = "linh_mua-dem-ha-noi";

class ScreenLayoutTest : public AdsTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    config.windowWidth = GetParam().width;
    config.windowHeight = GetParam().height;
    AdsTest::SetUp();
    Prefs::UseMemoryOnly();
    primarySettings[AdKind::Interstitial] = SimAdOutcome::None;
    std::string error;
    lc = MatchJob::EnsureLevelController(error);
    if (!lc || !lc->GetSong(kSong)) GTEST_SKIP() << "the songs are not packaged";
    MakeSavedStateHub(lc->songData);
    // A player past the first songs: the banner then stays during matches.
    PlayCounter::SetSongPlayCount(5);
    StageTemplates::RegisterAll();  // each test starts with an empty registry
    MenuScenes::Register();
    GameScene::Register();
    ConnectAdverts();
    Make()->showBannerView();
    Step(2);
    banner = primary->bannerSize().y;
    ASSERT_GT(banner, 0) << "the banner shows";
  }
  void TearDown() override {
    MatchAds::hooks = {};
    AdsTest::TearDown();
  }
  // The match reaches the advert manager as the app wires it.
  static void ConnectAdverts() {
    MatchAds::Hooks& h = MatchAds::hooks;
    h.showRewardedAd = [](MatchAds::Callback s, MatchAds::Callback f, MatchAds::Callback k, bool hide) {
      AdsManager::ins->ShowRewardedAd(s, f, k, hide);
    };
    h.showRewardedInterstitialAd = [](MatchAds::Callback s, MatchAds::Callback f, MatchAds::Callback k) {
      AdsManager::ins->ShowRewardedInterstitialAd(s, f, k);
    };
    h.isRewardedInterstitialAdReady = [] { return AdsManager::ins->IsRewardedInterstitialAdReady(); };
    h.showAdsAndLoading = [](bool main, std::function<void(bool)> shown, MatchAds::Callback closed) {
      AdsManager::ins->ShowAdsAndLoading(main, shown, closed);
    };
    h.showBannerView = [] { AdsManager::ins->showBannerView(); };
    h.hideBannerView = [](bool force) { AdsManager::ins->hideBannerView(force); };
  }

  // The part of a control that shows: its rectangle inside every mask above it.
  static std::optional<Rect> Shown(const SceneObject& o) {
    Rect r = RectOf(const_cast<SceneObject&>(o)).ScreenRect();
    // Parked off the screen (a popup waiting to slide in) is not shown.
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (r.x >= screen.width || r.y >= screen.height || r.x + r.width <= 0 || r.y + r.height <= 0) return std::nullopt;
    for (Transform* t = o.transform().parent(); t; t = t->parent()) {
      SceneObject& up = t->gameObject();
      if (!up.GetComponent<RectMask2D>()) continue;
      Rect m = RectOf(up).ScreenRect();
      float x0 = std::max(r.x, m.x), y0 = std::max(r.y, m.y);
      float x1 = std::min(r.x + r.width, m.x + m.width), y1 = std::min(r.y + r.height, m.y + m.height);
      if (x1 <= x0 || y1 <= y0) return std::nullopt;
      r = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
  }

  // Every visible control on screen now lies inside it and above the banner.
  void ExpectControlsClear(const std::string& where) {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    int seen = 0;
    for (Selectable* s : Component::FindObjectsOfType<Selectable>()) {
      const SceneObject& o = s->gameObject();
      if (!o.activeInHierarchy() || !o.GetComponent<RectTransform>()) continue;
      // The simulated advert's own panels are the advert, not the game.
      if (RectOf(const_cast<SceneObject&>(o)).rootCanvas() &&
          RectOf(const_cast<SceneObject&>(o)).rootCanvas()->gameObject().name.rfind("Simulated", 0) == 0)
        continue;
      std::optional<Rect> r = Shown(o);
      if (!r) continue;
      ++seen;
      std::string what = where + ": " + o.name;
      EXPECT_GE(r->x, -0.5f) << what << " leaves the screen on the left";
      EXPECT_LE(r->x + r->width, w + 0.5f) << what << " leaves the screen on the right";
      EXPECT_LE(r->y + r->height, h + 0.5f) << what << " leaves the screen at the top";
      EXPECT_GE(r->y, banner - 0.5f) << what << " lies under the banner";
    }
    EXPECT_GT(seen, 0) << where << ": no control on the screen";
  }

  void Tap(const std::string& name) {
    SceneObject* o = SceneObject::Find(name);
    ASSERT_NE(o, nullptr) << name;
    Rect r = RectOf(*o).ScreenRect();
    ScriptedInput s(ScriptedInput::Timing::Frame);
    s.Tap(0, 0, {r.x + r.width / 2, r.y + r.height / 2}, 1);
    ScriptedInput::Play(std::move(s));
    Step(40);
  }

  template <class Pred>
  bool StepUntil(Pred p, int maxFrames = 60 * 300) {
    for (int i = 0; i < maxFrames && !p(); ++i) Step();
    return p();
  }
  /// The same for a wait on a stage's load, whose pictures and music decode
  /// on workers in wall-clock time: a millisecond a frame.
  template <class Pred>
  bool StepUntilLoaded(Pred p, int maxFrames = 60 * 20) {
    for (int i = 0; i < maxFrames && !p(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return p();
  }

  // The characters screen: each preview keeps inside its area.
  void ExpectPreviewInItsArea(const std::string& tab) {
    PreviewArea* area = nullptr;
    for (PreviewArea* a : Component::FindObjectsOfType<PreviewArea>())
      if (a->show && a->show->activeInHierarchy() && a->show->transform().childCount() > 0) area = a;
    ASSERT_NE(area, nullptr) << tab << ": no preview shows";
    Rect box = area->WorldRect();
    for (SpriteRenderer* r : area->show->GetComponentsInChildren<SpriteRenderer>()) {
      if (!r->isActiveAndEnabled() || !r->sprite) continue;
      Rect b = r->bounds();
      const float slack = 0.02f;
      EXPECT_GE(b.x, box.x - slack) << tab;
      EXPECT_LE(b.x + b.width, box.x + box.width + slack) << tab;
      EXPECT_GE(b.y, box.y - slack) << tab << ": the preview reaches down into the controls";
      EXPECT_LE(b.y + b.height, box.y + box.height + slack) << tab << ": the preview reaches up into the tabs";
    }
  }

  void ExpectFieldAboveBanner(GameController& gc, const std::string& where) {
    Camera* cam = gc.mainCamera.get();
    ASSERT_NE(cam, nullptr);
    for (const Handle<SceneObject>& lane : gc.listTouchEffect()) {
      SpriteRenderer* r = lane ? lane->GetComponent<SpriteRenderer>() : nullptr;
      if (!r || !r->sprite) continue;
      Rect b = r->bounds();
      EXPECT_GE(cam->WorldToScreenPoint({b.x, b.y, 0}).y, banner) << where << ": a lane receptor under the banner";
    }
    EXPECT_GE(cam->WorldToScreenPoint({0, gc.TapLineY(), 0}).y, banner) << where << ": the tap line under the banner";
    // The notes fall on past the tap line until the miss line: all in view.
    if (gc.bottom1Transform) {
      EXPECT_GE(cam->WorldToScreenPoint(gc.bottom1Transform->position()).y, banner)
          << where << ": the lanes' ends under the banner";
    }
    if (HealthBar* bar = gc.healthBar.get()) {
      Rect r = bar->DrawnRect(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
      EXPECT_GE(r.y, banner) << where << ": the health bar under the banner";
    }
  }

  LevelController* lc = nullptr;
  float banner = 0;
};

TEST_P(ScreenLayoutTest, EveryRegisteredScreenKeepsItsControlsOnScreenAndAboveTheBanner) {
  std::vector<std::string> names = SceneManager::Names();
  ASSERT_GE(names.size(), 5u);
  for (const std::string& name : names) {
    if (name == GameScene::SCENE_GAME) continue;  // the match: below
    SCOPED_TRACE(name);
    SceneManager::LoadScene(name);
    Step(90);
    ExpectControlsClear(name);
    if (name == "Home") {
      Tap("btnSettings");
      ExpectControlsClear(name + " settings");
    } else if (name == "ModeSelect2") {
      Tap("btnStoryMode");
      ExpectControlsClear(name + " week select");
      Tap("btnNextWeek");
      ExpectControlsClear(name + " a locked week");
    } else if (name == "CharacterSelect") {
      for (const char* tab : {"tabPLAYER", "tabPARTNER", "tabRIVAL", "tabNOTES", "tabSTAGE", "tabWEAPON"}) {
        Tap(tab);
        Step(30);  // the stage cells come one a step
        ExpectControlsClear(name + " " + tab);
        TabHeader* header = SceneObject::Find(tab)->GetComponent<TabHeader>();
        ASSERT_NE(header, nullptr) << tab;
        EXPECT_TRUE(header->active) << tab << " is not shown as the open tab";
        if (std::string(tab) != "tabWEAPON") ExpectPreviewInItsArea(tab);
      }
    }
  }
}

TEST_P(ScreenLayoutTest, AMatchKeepsItsControlsAndFieldAboveTheBanner) {
  SceneObject* ap = SceneObject::Create("Autoplay");
  Object::DontDestroyOnLoad(ap);
  Autoplay* autoplay = ap->AddComponent<Autoplay>();
  lc->StartGame(LevelController::GameMode::FreePlay, kSong, false);
  SceneManager::LoadScene(GameScene::SCENE_GAME);
  auto match = [] { return GameController::THIS; };
  ASSERT_TRUE(StepUntilLoaded([&] { return Component::FindObjectOfType<Dialog>() != nullptr; }))
      << "the opening dialogue";
  Step(30);
  ExpectControlsClear("the opening dialogue");
  Tap("btnSkip");
  ASSERT_TRUE(StepUntilLoaded([&] { return match() && match()->isPlaying(); }));
  Step(120);
  ExpectControlsClear("play");
  ExpectFieldAboveBanner(*match(), "play");
  Tap("btnPause");
  ExpectControlsClear("the pause panel");
  Tap("btnResume");
  ASSERT_TRUE(StepUntil([&] { return match()->isFinished(); }));
  Step(60 * 6);
  ExpectControlsClear("the result");

  // Lost: the revival offer, then game over.
  autoplay->playing = false;
  lc->StartGame(LevelController::GameMode::FreePlay, kSong, false);
  SceneManager::LoadScene(GameScene::SCENE_GAME);
  ASSERT_TRUE(StepUntilLoaded([&] { return Component::FindObjectOfType<Dialog>() != nullptr; }));
  Step(30);
  Tap("btnSkip");
  ASSERT_TRUE(
      StepUntil([&] { return match() && match()->gameUI && match()->gameUI->gReplayScreen->activeInHierarchy(); }));
  Step(30);
  ExpectControlsClear("the revival offer");
  Tap("btnNoThanks");
  ASSERT_TRUE(match()->gameUI->gGameOver->activeInHierarchy());
  ExpectControlsClear("game over");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayoutTest,
                         ::testing::Values(Shape{450, 800, "phone_9x16"}, Shape{450, 975, "phone_20x9"},
                                           Shape{600, 800, "tablet_3x4"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nf::test
