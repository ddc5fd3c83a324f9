// The simulated advert's panel on screen: a full-screen advert keeps every
// touch from the game under it until its close button is clicked; the banner
// strip lies along the bottom edge.
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "services/ads/AdPanel.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

// Sends scripted taps at a game button that fills the screen while a simulated advert or banner
// lies over it, and counts which taps get through. A tap that raises gameClicks reached the game;
// one that leaves it unchanged was taken by the panel. The network does not advance with the
// engine's frames here, so Tap and Load call its Update by hand.
class AdPanelTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SimAdSettings s;
    // Sixty seconds is far longer than the few frames a test steps, so the advert does not run out
    // by itself. With no load frames, a single Update makes an advert ready.
    s.showSeconds = 60;
    s.loadFrames = 0;
    network = std::make_unique<SimulatedAdNetwork>("sim", std::array<std::string, 4>{"i", "r", "ri", "b"}, s);
    // The game's own screen: one button over all of it.
    SceneObject* canvas = SceneObject::Create("GameCanvas");
    canvas->AddComponent<Canvas>();
    SceneObject* b = CreateUiObject("pause", canvas);
    RectOf(*b).Stretch();
    b->AddComponent<Image>();
    gameButton = b->AddComponent<Button>();
    gameButton->onClick.AddListener([this] { ++gameClicks; });
  }
  void TearDown() override {
    // The network goes first, while the engine it was set up on is still running.
    network.reset();
    EngineTest::TearDown();
  }
  void Tap(Vec2 at) {
    ScriptedInput s(ScriptedInput::Timing::Frame);
    s.Down(0, 0, at);
    // The press and the release fall on separate frames; the four steps that follow cover both and
    // leave room for the click to be handled.
    s.Up(1, 0, at);
    ScriptedInput::Play(std::move(s));
    for (int i = 0; i < 4; ++i) {
      Step();
      network->Update();
    }
  }
  void Load(AdKind kind) {
    network->Load(kind, nullptr);
    network->Update();
    ASSERT_TRUE(network->IsReady(kind));
  }
  // The full-screen advert and the banner share one component type, so they are told apart by
  // object name. Returns null when no such panel exists, which is how a closed advert is
  // recognised.
  AdPanel* Panel(const char* name) {
    for (AdPanel* p : Component::FindObjectsOfType<AdPanel>())
      if (p->gameObject().name == name) return p;
    return nullptr;
  }
  Vec2 centre() const { return {Screen::width() / 2.f, Screen::height() / 2.f}; }

  std::unique_ptr<SimulatedAdNetwork> network;
  Button* gameButton = nullptr;
  int gameClicks = 0;
};

TEST_F(AdPanelTest, FullScreenAdvertBlocksTheGameUntilClosed) {
  Tap(centre());
  ASSERT_EQ(gameClicks, 1);  // the game's button works on its own

  Load(AdKind::Rewarded);
  int earned = 0, closed = 0;
  network->Show(AdKind::Rewarded, {[&] { ++earned; }, [&] { ++closed; }, nullptr});
  Step();
  AdPanel* panel = Panel("SimulatedAdvert");
  ASSERT_NE(panel, nullptr);
  Tap(centre());
  Tap({5, 5});
  EXPECT_EQ(gameClicks, 1);
  EXPECT_EQ(network->showing(), AdKind::Rewarded);

  // The rectangle is read while the advert is still up, since closing it removes the panel.
  Rect close = panel->CloseButtonRect();
  ASSERT_GT(close.width, 0);
  EXPECT_LE(close.x + close.width, static_cast<float>(Screen::width()));
  Tap({close.x + close.width / 2, close.y + close.height / 2});
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(earned, 0);  // closed early: no reward
  EXPECT_FALSE(network->showing());
  EXPECT_EQ(gameClicks, 1);  // the close tap is the advert's, not the game's
  Tap(centre());
  EXPECT_EQ(gameClicks, 2);
  EXPECT_EQ(Panel("SimulatedAdvert"), nullptr);
}

TEST_F(AdPanelTest, BannerStripAlongTheBottomTakesOnlyItsOwnTouches) {
  Load(AdKind::Banner);
  network->SetBannerVisible(true);
  Step();
  AdPanel* banner = Panel("SimulatedBanner");
  ASSERT_NE(banner, nullptr);
  ASSERT_TRUE(banner->background);
  Rect strip = RectOf(banner->background->gameObject()).ScreenRect();
  EXPECT_FLOAT_EQ(strip.y, 0);
  EXPECT_FLOAT_EQ(strip.width, static_cast<float>(Screen::width()));
  EXPECT_FLOAT_EQ(strip.height, network->bannerSize().y);
  // Half the strip's height lies inside the banner, while the screen centre lies above it. The
  // same point reaches the game once the banner is hidden, so the count goes 0, 1, 2.
  Tap({centre().x, strip.height / 2});
  EXPECT_EQ(gameClicks, 0);
  Tap(centre());
  EXPECT_EQ(gameClicks, 1);
  network->SetBannerVisible(false);
  Tap({centre().x, strip.height / 2});
  EXPECT_EQ(gameClicks, 2);
}

}  // namespace
}  // namespace nf
