/*
 * Tests the two loading screens: SceneLoading, a cover that stays alive across scene switches, and
 * AlphaLoading, an overlay that fades and destroys itself. Each is reached through Instance,
 * started with StartLoading and ended with EndLoading, and its hiding or destruction comes some
 * frames later. Many tests therefore count frames at sixty a second, to look just before and just
 * after such a delayed step. Others check how the screens share the display with each other and
 * with the canvases under them.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {

class SceneLoadingTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The percentage and the picture are chosen at random, so the seed keeps the runs alike.
    Random::Seed(7);
  }
  std::string Text(SceneLoading* s) { return s->loadingText->text; }
};

TEST_F(SceneLoadingTest, PercentStopsAt99UntilTheEnd) {
  SceneLoading* s = SceneLoading::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SceneLoading::Instance(), s);
  EXPECT_FALSE(s->shown());
  s->StartLoading();
  EXPECT_TRUE(s->shown());
  EXPECT_EQ(Text(s), "0%");
  int last = 0;
  // 400 frames are over six seconds, enough for the count to reach its ceiling. On the way it may
  // pause but not fall.
  for (int i = 0; i < 400; ++i) {
    Step();
    EXPECT_GE(s->percent, last);
    last = s->percent;
  }
  // 100 is kept for EndLoading, so a slow load does not look finished.
  EXPECT_EQ(s->percent, 99);
  EXPECT_EQ(Text(s), "99%");
  s->EndLoading();
  Step();
  EXPECT_EQ(Text(s), "100%");
  EXPECT_TRUE(s->shown());  // hides only after animTime
  Step(15);
  EXPECT_FALSE(s->shown());
}

TEST_F(SceneLoadingTest, CustomTextHoldsUntilTheNextStart) {
  SceneLoading* s = SceneLoading::Instance();
  s->StartLoading();
  s->ShowCustomLoadingText("Downloading data...37%");
  Step(30);
  EXPECT_EQ(Text(s), "Downloading data...37%");
  // A new start drops the custom text and brings the count back from 0%. Without that reset the
  // old message would stay for the next load.
  s->StartLoading();
  EXPECT_EQ(Text(s), "0%");
  EXPECT_FALSE(s->isCustomText);
  Step(120);
  EXPECT_NE(Text(s), "0%");
}

TEST_F(SceneLoadingTest, StartWithinAnimTimeKeepsTheScreenShown) {
  SceneLoading* s = SceneLoading::Instance();
  int hides = 0;
  s->onHide.Add([&] { ++hides; });
  s->StartLoading();
  s->EndLoading();
  // onHide fires inside EndLoading, before the screen has gone. Listeners must not take it to mean
  // that the cover is no longer visible.
  EXPECT_EQ(hides, 1);
  EXPECT_TRUE(Log::Contains("On hide sceneloading"));
  Step(3);
  // This start comes 0.05 s after the end, while the hide is still pending. It has to cancel that
  // hide, or the new load would lose its cover midway.
  s->StartLoading();
  Step(30);
  EXPECT_TRUE(s->shown());
}

TEST_F(SceneLoadingTest, EndWithoutStartStillHides) {
  SceneLoading* s = SceneLoading::Instance();
  s->EndLoading();
  Step(20);
  EXPECT_FALSE(s->shown());
  EXPECT_EQ(s->percent, 100);
}

TEST_F(SceneLoadingTest, PicksAPictureOnlyWhenItHasSomewhereToPutIt) {
  SceneLoading* s = SceneLoading::Instance();
  auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
  s->loadingSprites = {a, b};
  s->StartLoading();  // no picture element: nothing happens
  auto* pic = SceneObject::Create("pic", &s->gameObject())->AddComponent<LoadingPicture>();
  s->loadingImage = pic;
  s->StartLoading();
  EXPECT_TRUE(pic->sprite == a || pic->sprite == b);
  s->loadingSprites.clear();
  // With no pictures to choose from, StartLoading leaves the element as it is. Clearing it first
  // shows that nothing was put there.
  pic->sprite = nullptr;
  s->StartLoading();
  EXPECT_EQ(pic->sprite, nullptr);
}

// The screen covers a background scene load whose activation is held, and
// the next scene ends it.
TEST_F(SceneLoadingTest, SurvivesAHeldSceneSwitch) {
  SceneManager::Register("Home", [] {});
  // The scene being entered ends the cover that the previous scene started.
  SceneManager::Register("Game", [] { SceneLoading::Instance()->EndLoading(); });
  SceneManager::LoadScene("Home");
  SceneLoading* s = SceneLoading::Instance();
  s->StartLoading();
  auto op = SceneManager::LoadSceneAsync("Game");
  // With activation held, the load stops at 0.9 and the old scene stays active, however many
  // frames pass.
  op->allowSceneActivation = false;
  Step(30);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Home");
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_TRUE(s->shown());
  op->allowSceneActivation = true;
  Step(3);
  EXPECT_EQ(SceneManager::GetActiveSceneName(), "Game");
  // The same instance must come through the switch. A cover destroyed with the old scene would
  // uncover the change, and EndLoading would reach a new one.
  EXPECT_EQ(SceneLoading::Instance(), s);
  Step(20);
  EXPECT_FALSE(s->shown());
}

TEST_F(SceneLoadingTest, OverlayFadesInAndDestroysItselfAfterFadingOut) {
  AlphaLoading* a = AlphaLoading::Instance();
  a->StartLoading(0.5f);
  Step();
  EXPECT_GT(a->bg->alpha, 0.f);
  // 41 frames are about 0.68 s, past the 0.5 s fade.
  Step(40);
  EXPECT_FLOAT_EQ(a->bg->alpha, 1.f);
  a->EndLoading(0.5f);
  Step(20);
  // At 20 frames, 0.33 s into the fade out, the overlay is still there but partly transparent. 15
  // more bring it to 0.58 s, and it is gone. Current is used because it returns null when no
  // overlay exists, while Instance makes one.
  ASSERT_EQ(AlphaLoading::Current(), a);
  EXPECT_LT(a->bg->alpha, 1.f);
  Step(15);
  EXPECT_EQ(AlphaLoading::Current(), nullptr);
  AlphaLoading* fresh = AlphaLoading::Instance();
  // The new overlay starts from zero and takes nothing over from the destroyed one.
  EXPECT_EQ(fresh->percent, 0);
  EXPECT_FALSE(fresh->isCustomText);
}

// On the way home the scene cover and the advert overlay are up together:
// only one percentage may be drawn at a time.
TEST_F(SceneLoadingTest, OnlyOnePercentageShowsWhenBothScreensAreUp) {
  SceneLoading* cover = SceneLoading::Instance();
  AlphaLoading* overlay = AlphaLoading::Instance();
  // activeInHierarchy also covers the case where a parent of the text is switched off.
  auto overlayCountShown = [&] { return overlay->loadingText->gameObject().activeInHierarchy(); };
  overlay->StartLoading(0.1f);
  Step(30);
  EXPECT_TRUE(overlayCountShown());
  cover->StartLoading();
  EXPECT_FALSE(overlayCountShown()) << "hidden the moment the cover shows, before the next frame draws";
  // The overlay keeps updating under the cover, so each frame for a second is checked in case an
  // update switches its count back on.
  for (int i = 0; i < 60; ++i) {
    Step();
    ASSERT_FALSE(overlayCountShown()) << "frame " << i;
  }
  cover->EndLoading();
  Step(20);
  ASSERT_FALSE(cover->shown());
  EXPECT_TRUE(overlayCountShown()) << "the overlay's count comes back once the cover is gone";
  // An overlay started while the cover is up never shows its count.
  overlay->EndLoading(0);
  // A fade of 0 ends the old overlay within these two frames, so the Instance call below has to
  // make a new one.
  Step(2);
  cover->StartLoading();
  AlphaLoading* late = AlphaLoading::Instance();
  late->StartLoading(0.1f);
  Step();
  EXPECT_FALSE(late->loadingText->gameObject().activeInHierarchy());
}

TEST_F(SceneLoadingTest, ALongCustomTextStaysOnOneLine) {
  // Wrapped, a map swap's text had its second line drawn under the banner.
  AlphaLoading* overlay = AlphaLoading::Instance();
  overlay->StartLoading(0.1f);
  Step(2);
  ::nf::Text* label = overlay->loadingText;
  // Measured before the long text is set, as the height that one full-size line takes.
  float lineHeight = label->preferredHeight();  // the count: one line at full size
  overlay->ShowCustomLoadingText("Loading map kato_midnight-arcade - progress 100");
  int size = label->EffectiveFontSize();
  EXPECT_LT(size, label->fontSize);
  // The preferred sizes are taken from fontSize, so the reduced size is written there first.
  // Height and width are then those of the text as drawn. The half unit on the width allows for
  // rounding.
  label->fontSize = size;
  EXPECT_LE(label->preferredHeight(), lineHeight);
  EXPECT_LE(label->preferredWidth(), label->rectTransform().size().x + 0.5f);
}

TEST_F(SceneLoadingTest, OverlayShownAgainBeforeItsDestroyStays) {
  AlphaLoading* a = AlphaLoading::Instance();
  a->StartLoading(0.1f);
  a->ShowCustomLoadingText("Loading map 1 - progress 0.5");
  a->EndLoading(0.5f);
  Step(10);
  // Ten frames into a fade of 0.5 s the destroy is still pending, and this start has to call it
  // off. The 60 frames that follow go well past the time it was due.
  a->StartLoading(0.1f);
  EXPECT_FALSE(a->isCustomText);
  EXPECT_EQ(a->percent, 0);
  Step(60);
  EXPECT_EQ(AlphaLoading::Current(), a);
}

TEST_F(SceneLoadingTest, OverlayEndsItselfAfterMaxTime) {
  AlphaLoading* a = AlphaLoading::Instance();
  // One second of waiting plus the 0.5 s fade makes 1.5 s. At 80 frames the overlay is still
  // fading, and at 110, about 1.83 s, it is gone.
  a->maxTimeDestroy = 1;
  a->StartLoading(0.5f);
  Step(80);  // 1.33 s: timed out, fading
  EXPECT_EQ(AlphaLoading::Current(), a);
  Step(30);  // past 1.5 s
  EXPECT_EQ(AlphaLoading::Current(), nullptr);
}

TEST_F(SceneLoadingTest, SecondOverlayMadeInASceneRemovesItself) {
  AlphaLoading* a = AlphaLoading::Instance();
  // Added directly instead of through Instance, as a copy placed in a scene would be. The first
  // overlay stays current and the newcomer removes itself.
  auto* extra = SceneObject::Create("extra")->AddComponent<AlphaLoading>();
  (void)extra;
  Step(2);
  EXPECT_EQ(AlphaLoading::Current(), a);
  EXPECT_EQ(Component::FindObjectsOfType<AlphaLoading>().size(), 1u);
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

// A loading screen lies over every other canvas and takes the touches meant
// for the screen under it, only while it shows.
TEST_F(SceneLoadingTest, ShownScreensTakeTheTouchesOfTheScreenUnder) {
  SceneObject* menu = SceneObject::Create("menu");
  // An order of 100 puts the menu high, so the loading screens must sort above even that to take
  // its touches.
  menu->AddComponent<Canvas>()->sortingOrder = 100;
  SceneObject* button = CreateUiObject("button", menu);
  RectOf(*button).Stretch();
  Image* under = button->AddComponent<Image>();
  const Vec2 centre{Screen::width() / 2.f, Screen::height() / 2.f};
  // The hits come topmost first, so the front one is the graphic that would receive a touch at the
  // centre of the screen.
  auto top = [&] {
    auto hits = Canvas::RaycastAll(centre);
    return hits.empty() ? nullptr : hits.front();
  };
  SceneLoading* s = SceneLoading::Instance();
  // The cover already exists here but is hidden, and it must not block the menu.
  EXPECT_EQ(top(), under);
  s->StartLoading();
  ASSERT_NE(top(), under);
  EXPECT_EQ(&top()->gameObject(), s->bg.get());
  s->EndLoading();
  Step(20);
  EXPECT_EQ(top(), under);

  AlphaLoading* a = AlphaLoading::Instance();
  a->StartLoading(0.2f);
  // The overlay takes touches from its very start, while its background is still almost
  // transparent.
  EXPECT_EQ(&top()->gameObject(), &a->bg->gameObject());
  // the text fades with the background
  EXPECT_TRUE(a->loadingText->gameObject().transform().IsChildOf(&a->bg->gameObject().transform()));
}

}  // namespace
}  // namespace nf
