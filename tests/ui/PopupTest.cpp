/*
 * Checks that popups move between a parked and a shown position, and how the back key picks what
 * to close. A popup's state is read from its anchored y: 100 when shown and -3000 when parked. The
 * back key first closes open popups from the top down, and turns to the exit panel, where one
 * exists, only when none is left.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/BackKey.h"
#include "ui/ExitGamePopup.h"
#include "ui/Popup.h"

namespace nf {
namespace {

class PopupTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
  }
  // Builds a popup with its own two marker objects, whose positions it copies when it moves. It is
  // returned before its Start has run, so a test that needs a started popup must step first.
  Popup* MakePopup(const char* name) {
    SceneObject* hide = CreateUiObject("hide", canvas);
    RectOf(*hide).anchoredPosition = {0, -3000};
    SceneObject* show = CreateUiObject("show", canvas);
    RectOf(*show).anchoredPosition = {0, 100};
    SceneObject* o = CreateUiObject(name, canvas);
    auto* p = o->AddComponent<Popup>();
    p->hidePos = &RectOf(*hide);
    p->showPos = &RectOf(*show);
    return p;
  }
  float Y(Popup* p) { return RectOf(p->gameObject()).anchoredPosition.y; }
  SceneObject* canvas = nullptr;
};

TEST_F(PopupTest, ShowSwitchesThePanelOnAndHideOnlyParksIt) {
  Popup* p = MakePopup("popup");
  SceneObject* panel = CreateUiObject("panel", &p->gameObject());
  p->popup = panel;
  panel->SetActive(false);
  Step();
  EXPECT_FALSE(p->isShow());
  p->showPopup();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(Y(p), 100);
  EXPECT_TRUE(p->isShow());
  p->hidePopup();
  // Hiding moves the popup out of sight but leaves the panel active, so activeSelf does not tell
  // whether it is shown. Use isShow for that.
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FLOAT_EQ(Y(p), -3000);
  EXPECT_FALSE(p->isShow());
}

TEST_F(PopupTest, MovesBeforeStartTakeTheLayoutThemselves) {
  Popup* p = MakePopup("early");
  p->hidePopup();  // before its Start: no layout rectangle taken yet
  EXPECT_FLOAT_EQ(Y(p), -3000);
  p->MoveGuiElement(12, 34);
  EXPECT_FLOAT_EQ(RectOf(p->gameObject()).anchoredPosition.x, 12);
  EXPECT_FLOAT_EQ(Y(p), 34);
}

TEST_F(PopupTest, TwoReShowsEndShown) {
  Popup* p = MakePopup("rate");
  Step();
  p->showPopup();
  // ReShow parks the popup at once and shows it again 0.2 s later.
  p->ReShow();
  EXPECT_FLOAT_EQ(Y(p), -3000);  // parked at once
  Step(6);                       // 0.1 s
  EXPECT_FALSE(p->isShow());
  // This call comes at 0.1 s, so its own show is due at 0.3 s. The first call's show, due at 0.2
  // s, still happens.
  p->ReShow();
  EXPECT_FALSE(p->isShow());
  Step(7);  // just past 0.2 s after the first call
  EXPECT_TRUE(p->isShow());
  EXPECT_FLOAT_EQ(Y(p), 100);
  // By now 6 + 7 + 6 = 19 frames have passed, about 0.32 s. The second show finds the popup
  // already up and must leave it there.
  Step(6);  // past 0.3 s: shown again by the second
  EXPECT_TRUE(p->isShow());
  Step(30);
  EXPECT_TRUE(p->isShow());
  EXPECT_FLOAT_EQ(Y(p), 100);
}

TEST_F(PopupTest, BackKeyClosesTheTopPopupWhereThereIsNoExitPanel) {
  BackKey::Create();
  Popup* under = MakePopup("under");
  Popup* top = MakePopup("top");
  Step();
  // The order of showing decides which popup is on top, so the one shown last closes first.
  under->showPopup();
  top->showPopup();
  PressBack(2);
  EXPECT_FALSE(top->isShow());
  EXPECT_TRUE(under->isShow());
  PressBack(2);
  EXPECT_FALSE(under->isShow());
  PressBack(2);  // nothing left: nothing happens
  EXPECT_FALSE(under->isShow());
}

TEST_F(PopupTest, BackKeyShowsTheExitPanelAndNoHidesIt) {
  BackKey::Create();
  // With an exit panel in the scene, a back press that finds no open popup shows it.
  ExitGamePopup* exit = ExitGamePopup::Create(*canvas);
  Popup* p = MakePopup("settings");
  Step();
  p->showPopup();
  PressBack(2);  // closes the popup first
  EXPECT_FALSE(p->isShow());
  EXPECT_FALSE(exit->shown());
  PressBack(2);
  EXPECT_TRUE(exit->shown());
  // A further press leaves the panel up. Only its No button takes it away.
  PressBack(2);  // no toggle
  EXPECT_TRUE(exit->shown());
  exit->btnNo->onClick.Invoke();
  EXPECT_FALSE(exit->shown());
  PressBack(2);
  EXPECT_TRUE(exit->shown());
  EXPECT_FALSE(engine->quitRequested());
  exit->btnYes->onClick.Invoke();
  // The quit request is checked one frame after the Yes click.
  Step();
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace nf
