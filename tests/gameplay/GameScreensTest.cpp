// The match's screens drawn on the canvas: each end screen renders where it
// should, and its buttons answer a mouse click.
#include <cstdlib>

#include "MatchEndFixture.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/services/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/GameStatic.h"
#include "foundation/StringUtils.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameScreensUI.h"
#include "gameplay/ZELGameResult.h"
#include "services/BannerAds.h"
#include "services/RatePopup.h"
#include "support/SongFixtures.h"
#include "ui/ButtonSound.h"
#include "ui/TimeCountDown.h"

namespace nf::test {
namespace {

struct Picture {
  std::vector<std::uint8_t> rgba;
  int width = 0, height = 0;
  // Colour at a point of the screen (origin bottom-left, like the touches).
  Color At(Vec2 p) const {
    int x = static_cast<int>(p.x), y = height - 1 - static_cast<int>(p.y);
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, 1};
  }
};

Vec2 Centre(const SceneObject& o) {
  Rect r = o.GetComponent<RectTransform>()->ScreenRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

SceneObject* Child(SceneObject* root, const std::string& path) {
  Transform* t = root ? root->transform().Find(path) : nullptr;
  return t ? &t->gameObject() : nullptr;
}

class GameScreensTest : public MatchEndTest {
 protected:
  // Draws a frame and keeps it; also writes it when NOTEFALL_SHOTS names a folder.
  Picture Shot(const std::string& name) {
    Step();
    Picture p;
    EXPECT_TRUE(Renderer::Capture(p.rgba, p.width, p.height));
    if (const char* dir = std::getenv("NOTEFALL_SHOTS")) Renderer::Screenshot(std::string(dir) + "/" + name + ".png");
    return p;
  }
  // The stage's dialogue box with two lines, the first typed out.
  Dialog* TwoLineDialogue(bool& closed) {
    GameScreensUI::RegisterTemplates();
    SceneObject* box = Templates::Instantiate(GameScreensUI::kDialogBox, nullptr, false);
    Dialog* d = box->GetComponent<Dialog>();
    d->dialogTextAsset = ":pl:Hello there\n:op:Hi";
    d->Load("", [&closed] { closed = true; });
    Step(120);
    return d;
  }
  // Finger 0 (the mouse in a window) presses and lifts at `at`.
  void Click(Vec2 at) {
    ScriptedInput s(ScriptedInput::Timing::Frame);
    s.Down(0, 0, at);
    s.Up(1, 0, at);
    ScriptedInput::Play(std::move(s));
    Step(4);
  }
};

TEST_F(GameScreensTest, EachEndScreenDrawsItsCardAndButtons) {
  struct Case {
    const char* name;
    const char* button;  // a button of the screen, by path under it
    Color buttonColor;   // roughly what its face shows
  } cases[] = {{"result", "card/inner/btnNext", {0.18f, 0.70f, 0.36f, 1}},
               {"gameover", "card/inner/btnReplay", {0.18f, 0.70f, 0.36f, 1}},
               {"revival", "card/inner/btnRevive", {0.18f, 0.70f, 0.36f, 1}},
               {"revival-auto", "card/inner/btnSkip", {0.36f, 0.34f, 0.44f, 1}}};
  // The automatic screen stays up only while its advert is ready.
  MatchAds::hooks.isRewardedInterstitialAdReady = [] { return true; };
  for (const Case& c : cases) {
    GameController& gc = Load();
    GameUI& ui = *gc.gameUI;
    SceneObject* screen = std::string(c.name) == "result"     ? ui.gGameResult
                          : std::string(c.name) == "gameover" ? ui.gGameOver
                          : std::string(c.name) == "revival"  ? ui.gReplayScreen
                                                              : ui.gReplayAutoScreen;
    ASSERT_NE(screen, nullptr) << c.name;
    EXPECT_FALSE(screen->activeSelf()) << c.name << " shows before its turn";
    screen->SetActive(true);
    Step(30);
    SceneObject* button = Child(screen, c.button);
    ASSERT_NE(button, nullptr) << c.name;
    Picture p = Shot(std::string("screen-") + c.name);
    Rect r = button->GetComponent<RectTransform>()->ScreenRect();
    // On the portrait screen, inside it, and drawn with its face colour
    // (left of the label, which would otherwise whiten the middle).
    EXPECT_GE(r.x, 0) << c.name;
    EXPECT_LE(r.x + r.width, static_cast<float>(p.width)) << c.name;
    Color face = p.At({r.x + 6, r.y + r.height / 2});
    EXPECT_NEAR(face.g, c.buttonColor.g, 0.08f) << c.name;
    EXPECT_NEAR(face.r, c.buttonColor.r, 0.08f) << c.name;
    Object::Destroy(&gc.gameObject());
    Step();
  }
}

TEST_F(GameScreensTest, WonMatchRevealsTheResultOnTheScreen) {
  GameController& gc = Load(true);
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  EXPECT_TRUE(gc.isWon());
  ASSERT_TRUE(gc.gameUI->gGameResult->activeSelf());
  Step(60 * 6);
  Text* lines = gc.gameUI->gGameResult->GetComponent<ZELGameResult>()->txtResult;
  ASSERT_NE(lines, nullptr);
  EXPECT_NE(lines->text.find("Score:"), std::string::npos);
  EXPECT_NE(lines->text.find("Sick:"), std::string::npos);
  // The big counter under the lines has counted up to the match's score.
  ZELGameResult* result = gc.gameUI->gGameResult->GetComponent<ZELGameResult>();
  ASSERT_TRUE(result->scoreCounter);
  EXPECT_FALSE(result->scoreCounter->isRunning);
  EXPECT_EQ(result->scoreCounter->text->text, StringUtils::getNumberDot(gc.score()));
  // The score line at the top is hidden with the playing objects.
  EXPECT_FALSE(gc.gameUI->textInfo->gameObject().activeInHierarchy());
  Shot("result-revealed");
}

TEST_F(GameScreensTest, MouseClickOnResultReplayChangesLevelOnce) {
  GameController& gc = Load(true);
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  Step(10);
  SceneObject* replay = Child(gc.gameUI->gGameResult, "card/inner/btnReplay");
  SceneObject* next = Child(gc.gameUI->gGameResult, "card/inner/btnNext");
  ASSERT_NE(replay, nullptr);
  ASSERT_NE(next, nullptr);
  int replays = 0;
  replay->GetComponent<Button>()->onClick.Add([&] { ++replays; });
  Click(Centre(*replay));
  EXPECT_EQ(replays, 1);
  EXPECT_EQ(gc.gameState, GameState::PRE_GAME_OVER);
  // The other buttons of the screen went dead with the first choice.
  int nexts = 0;
  next->GetComponent<Button>()->onClick.Add([&] { ++nexts; });
  Vec2 at = Centre(*next);
  Click(at);
  EXPECT_EQ(nexts, 0);
  EXPECT_FALSE(gc.gameUI->gGameResult->GetComponent<CanvasGroup>()->interactable);
}

// Every button of the match clicks; going on sounds "ok", leaving "cancel".
TEST_F(GameScreensTest, TheMatchsButtonsCarryTheirClickSounds) {
  GameController& gc = Load();
  SceneObject* canvas = Child(&gc.gameUI->gameObject(), "GameCanvas/SafeArea");
  ASSERT_NE(canvas, nullptr);
  struct Case {
    const char* path;
    ButtonSoundType sound;
  } cases[] = {{"btnPause", ButtonSoundType::se_bt},
               {"pausePanel/card/inner/btnResume", ButtonSoundType::se_bt_ok},
               {"pausePanel/card/inner/btnExit", ButtonSoundType::se_bt_cancel},
               {"GameResult/card/inner/btnNext", ButtonSoundType::se_bt_ok},
               {"GameResult/card/inner/btnHome", ButtonSoundType::se_bt_cancel},
               {"GameOver/card/inner/btnReplay", ButtonSoundType::se_bt_ok},
               {"ReplayScreen/card/inner/btnNoThanks", ButtonSoundType::se_bt_cancel}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    SceneObject* b = Child(canvas, c.path);
    ASSERT_NE(b, nullptr);
    ButtonSound* sound = b->GetComponent<ButtonSound>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->buttonType, c.sound);
  }
  for (Button* b : canvas->GetComponentsInChildren<Button>(true))
    EXPECT_NE(b->GetComponent<ButtonSound>(), nullptr) << b->gameObject().name << " is silent";
}

// The result screen names its promotion slot after the week's singer and
// offers the rate prompt; a promotion for that week shows there, and a tap
// opens its link.
TEST_F(GameScreensTest, TheResultShowsItsWeeksPromotionAndOffersTheRatePrompt) {
  BannerAds::ResetRun();
  Application::ResetCounters();
  lc->GetSong("warmup")->singer = "Warm Singer";
  BannerData promo;
  promo.gameId = "Android";
  promo.week = "warm singer";
  promo.text = "The next week is out!";
  promo.url = "https://example.org/next-week";
  BannerAds::listBanner = std::vector<BannerData>{promo};
  GameController& gc = Load(true);
  Log::ClearCaptured();
  ASSERT_TRUE(StepUntil([&] { return gc.isFinished(); }));
  Step(3);
  ZELGameResult* result = gc.gameUI->gGameResult->GetComponent<ZELGameResult>();
  ASSERT_TRUE(result->banner);
  EXPECT_EQ(result->banner->id, "result-Warm Singer");
  EXPECT_TRUE(result->banner->gameObject().activeInHierarchy());
  ASSERT_TRUE(result->banner->gShow);
  EXPECT_TRUE(result->banner->gShow->activeInHierarchy()) << "the week's promotion is not shown";
  EXPECT_EQ(result->banner->text->text, promo.text);
  result->banner->gShow->GetComponent<Button>()->onClick.Invoke();
  ASSERT_EQ(Application::openedUrls().size(), 1u);
  EXPECT_EQ(Application::openedUrls().back(), promo.url);
  EXPECT_TRUE(result->ratePopup);
  EXPECT_TRUE(Log::Contains(" Is rate False")) << "the rate prompt was not offered";
  BannerAds::ResetRun();
}

TEST_F(GameScreensTest, RevivalScreenButtonsReachTheMatch) {
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 10;  // the music outlasts the chart
  struct Case {
    const char* button;
    AdOutcome outcome;
    bool revived;
  } cases[] = {{"card/inner/btnRevive", AdOutcome::Earn, true},
               {"card/inner/btnRevive", AdOutcome::Skip, false},
               {"card/inner/btnNoThanks", AdOutcome::Earn, false}};
  for (const Case& c : cases) {
    outcome = c.outcome;
    rewardedAsked = 0;
    GameController& gc = Load();
    ASSERT_TRUE(StepUntil([&] { return gc.gameUI->gReplayScreen->activeSelf(); })) << c.button;
    Step(5);
    Click(Centre(*Child(gc.gameUI->gReplayScreen, c.button)));
    EXPECT_EQ(gc.revivalsUsed(), c.revived ? 1 : 0) << c.button;
    EXPECT_EQ(gc.gameUI->gGameOver->activeSelf(), !c.revived) << c.button;
    EXPECT_FALSE(gc.gameUI->gReplayScreen->activeSelf()) << c.button;
    Object::Destroy(&gc.gameObject());
    Step();
  }
}

// With a rewarded interstitial ready the match offers the automatic screen:
// after its count-down the advert plays by itself and a completed one
// revives; a skipped or failed one, or the skip button, ends the match.
TEST_F(GameScreensTest, AutomaticRevivalScreenRevivesOnlyOnACompletedAdvert) {
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 10;
  GameConst::ReplayDialogType = 0;
  MatchAds::hooks.isRewardedInterstitialAdReady = [] { return true; };
  int asked = 0;
  MatchAds::hooks.showRewardedInterstitialAd = [&](MatchAds::Callback s, MatchAds::Callback f, MatchAds::Callback k) {
    ++asked;
    (outcome == AdOutcome::Earn ? s : outcome == AdOutcome::Skip ? k : f)();
  };
  struct Case {
    AdOutcome outcome;
    bool pressSkip;
    bool revived;
  } cases[] = {{AdOutcome::Earn, false, true},
               {AdOutcome::Skip, false, false},
               {AdOutcome::Fail, false, false},
               {AdOutcome::Earn, true, false}};
  for (const Case& c : cases) {
    outcome = c.outcome;
    asked = 0;
    GameController& gc = Load();
    SceneObject* screen = gc.gameUI->gReplayAutoScreen;
    ASSERT_TRUE(StepUntil([&] { return screen->activeSelf(); })) << static_cast<int>(c.outcome);
    EXPECT_FALSE(gc.gameUI->gReplayScreen->activeSelf());
    if (c.pressSkip) Click(Centre(*Child(screen, "card/inner/btnSkip")));
    Step(60 * 5);  // the count-down has run out
    EXPECT_EQ(asked, c.pressSkip ? 0 : 1);
    EXPECT_EQ(gc.revivalsUsed(), c.revived ? 1 : 0) << static_cast<int>(c.outcome) << c.pressSkip;
    EXPECT_EQ(gc.gameUI->gGameOver->activeSelf(), !c.revived) << static_cast<int>(c.outcome) << c.pressSkip;
    EXPECT_FALSE(screen->activeSelf());
    Object::Destroy(&gc.gameObject());
    Step();
  }
}

// The app going to the background pauses play only on the game screen, and
// coming back resumes it with the banner hidden again.
TEST_F(GameScreensTest, AppPauseActsOnTheGameScreenAndResumingHidesTheBanner) {
  int hides = 0;
  MatchAds::hooks.hideBannerView = [&](bool force) { hides += force ? 0 : 1; };
  struct Case {
    bool savedState;  // a saved-state hub that tells the screen
    bool gameScreen;  // it says the game screen
    bool pauses;
  } cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
  for (const Case& c : cases) {
    SceneObject* hub = nullptr;
    if (c.savedState) hub = &MakeSavedStateHub()->gameObject();
    GameController& gc = Load(true);
    ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }));
    if (GameStatic::ins && !c.gameScreen) GameStatic::ins->currentScreen = GameStatic::ScreenKind::MAIN_MENU_SCREEN;
    hides = 0;
    World::Get().NotifyPause(true);
    EXPECT_EQ(gc.gameState == GameState::PAUSE, c.pauses) << c.savedState << c.gameScreen;
    World::Get().NotifyPause(false);
    EXPECT_EQ(hides, c.pauses ? 1 : 0) << "the banner is hidden when play resumes";
    EXPECT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 60 * 5));
    Object::Destroy(&gc.gameObject());
    if (hub) Object::Destroy(hub);
    Step();
  }
}

// The score line shows the notes' speed as soon as it is set, not the speed
// from before the stage's load (a slow load set it after the line was first
// written) until the first hit.
TEST_F(GameScreensTest, TheScoreLineShowsEverySpeedChangeAtOnce) {
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return gc.distanceMoving() > 0; }));
  for (float rate : {2.0f, 0.5f}) {
    gc.ChangeSpeed(GameConst::DefaultBoxSpeed * rate);
    EXPECT_NE(gc.gameUI->lastScoreLine.find("Speed:x" + GameUI::OneDecimal(rate) + "\n"), std::string::npos)
        << gc.gameUI->lastScoreLine;
  }
  EXPECT_EQ(gc.judgedPlayerNotes(), 0);
}

// Two revivals are allowed: the screen offered the second time answers like
// the first (its buttons once stayed dead after the first choice).
TEST_F(GameScreensTest, SecondRevivalOfferAnswersItsButtons) {
  chart = EndChart(60, 1.0f, 0.25f);
  songSeconds = 20;
  struct Case {
    const char* second;  // the button pressed at the second offer
    int revivals;
    bool gameOver;
  } cases[] = {{"card/inner/btnRevive", 2, false}, {"card/inner/btnNoThanks", 1, true}};
  for (const Case& c : cases) {
    outcome = AdOutcome::Earn;
    GameController& gc = Load();
    SceneObject* screen = gc.gameUI->gReplayScreen;
    ASSERT_TRUE(StepUntil([&] { return screen->activeSelf(); })) << c.second;
    Step(5);
    Click(Centre(*Child(screen, "card/inner/btnRevive")));
    ASSERT_EQ(gc.revivalsUsed(), 1) << c.second;
    ASSERT_TRUE(StepUntil([&] { return screen->activeSelf(); })) << "no second offer";
    Step(5);
    Click(Centre(*Child(screen, c.second)));
    EXPECT_EQ(gc.revivalsUsed(), c.revivals) << c.second;
    EXPECT_EQ(gc.gameUI->gGameOver->activeSelf(), c.gameOver) << c.second;
    EXPECT_FALSE(screen->activeSelf()) << c.second;
    Object::Destroy(&gc.gameObject());
    Step();
  }
}

// The back key answers what the match shows: the pause panel resumes, the
// dialogue goes on (it finishes the typing, then the next line, then closes).
TEST_F(GameScreensTest, BackKeyResumesFromThePauseAndGoesOnInTheDialogue) {
  GameController& gc = Load(true);
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }));
  SceneObject* pause = Child(&gc.gameUI->gameObject(), "GameCanvas/SafeArea/btnPause");
  ASSERT_NE(pause, nullptr);
  Click(Centre(*pause));
  ASSERT_EQ(gc.gameState, GameState::PAUSE);
  ASSERT_TRUE(gc.gameUI->gPausePanel->activeSelf());
  PressBack();
  EXPECT_FALSE(gc.gameUI->gPausePanel->activeSelf());
  EXPECT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 60 * 5)) << "play did not resume";
  Object::Destroy(&gc.gameObject());
  Step();

  bool closed = false;
  Dialog* d = TwoLineDialogue(closed);
  ASSERT_EQ(d->speakerTag, "pl");
  PressBack();
  EXPECT_EQ(d->speakerTag, "op");
  PressBack();  // finishes the typing of the last line
  PressBack();  // and closes
  EXPECT_TRUE(closed);
}

TEST_F(GameScreensTest, DialogueBoxTypesAndAdvancesOnAClick) {
  bool closed = false;
  Dialog* d = TwoLineDialogue(closed);
  SceneObject* box = &d->gameObject();
  ASSERT_TRUE(box->activeSelf());
  EXPECT_EQ(d->dialogText->text, "Hello there");
  EXPECT_TRUE(d->myPlayer->activeSelf());
  EXPECT_FALSE(d->opPlayer->activeSelf());
  Shot("dialogue");
  Vec2 at = Centre(*Child(box, "SafeArea/box"));
  Click(at);
  EXPECT_EQ(d->speakerTag, "op");
  EXPECT_TRUE(d->opPlayer->activeSelf());
  Click(at);  // finishes the typing of the last line
  Click(at);  // and closes
  EXPECT_TRUE(closed);
  EXPECT_FALSE(box->activeSelf());
}

}  // namespace
}  // namespace nf::test
