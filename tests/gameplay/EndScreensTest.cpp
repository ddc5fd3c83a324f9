// The HUD's texts, the result screen's top line, the revival screen choice,
// boosts, and the cut-scenes and tutorial of whole matches.
#include "MatchEndFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/services/Analytics.h"
#include "gameplay/BoostItem.h"
#include "gameplay/Dialog.h"
#include "gameplay/TutorialController.h"
#include "gameplay/ZELGameResult.h"

namespace nf::test {
namespace {

// An empty artist also drops its separator, so the line doesn't begin with " | ".
TEST(GameUIText, ScoreLineAndNumbers) {
  EXPECT_EQ(GameUI::ScoreLine("Singer", "Song", 1, 0, 0, 100),
            "Singer | Song | Speed:x1\n Score:0 | Misses:0 | Accuracy:100%");
  EXPECT_EQ(GameUI::ScoreLine("", "my-song", 1, 0, 0, 100), "my-song | Speed:x1\n Score:0 | Misses:0 | Accuracy:100%")
      << "a file without an artist tag";
  struct Case {
    float v;
    const char* oneDecimal;
  } cases[] = {{1.5f, "1.5"}, {2, "2"}, {1.6f, "1.6"}, {1.04f, "1"}, {0.8f, "0.8"}};
  // The value is rounded to one decimal and a trailing ".0" is dropped: 1.04 becomes 1.0 and is
  // shown as "1".
  for (const Case& c : cases) EXPECT_EQ(GameUI::OneDecimal(c.v), c.oneDecimal) << c.v;
  EXPECT_EQ(GameUI::FloatText(58.33f), "58.33");
  EXPECT_EQ(GameUI::FloatText(100), "100");
}

// A smaller number is a better place. Accuracy of 90 with 20 perfect (90) beats 80 with 25 (95),
// while both rows with low accuracy end at 99.
TEST(ResultTopLine, TopPercentTable) {
  struct Case {
    float accuracy, perfect;
    int top;
  } cases[] = {{100, 100, 1}, {50, 30, 99}, {60.5f, 40.2f, 99}, {80, 25, 95}, {90, 20, 90}};
  for (const Case& c : cases) EXPECT_EQ(ZELGameResult::TopPercent(c.accuracy, c.perfect), c.top) << c.accuracy;
}

TEST(BoostText, RatesInShortestForm) {
  EXPECT_EQ(BoostItem::InfoText(BoostItem::BoostType::Health), "x2");
  EXPECT_EQ(BoostItem::InfoText(BoostItem::BoostType::SpeedDown), "x0.8");
  EXPECT_EQ(BoostItem::InfoText(BoostItem::BoostType::SpeedUp), "x2");
  // A value outside the enum gives an empty text.
  EXPECT_EQ(BoostItem::InfoText(static_cast<BoostItem::BoostType>(7)), "");
}

// The automatic screen needs both conditions: dialog type 0 and an advert that is ready. Any other
// combination shows the manual one.
TEST_F(MatchEndTest, ReplayScreenChoice) {
  struct Case {
    int dialogType;
    bool ready;
    bool automatic;
  } cases[] = {{1, true, false}, {1, false, false}, {0, false, false}, {0, true, true}};
  for (const Case& c : cases) {
    SceneObject* ui = SceneObject::Create("ui");
    GameUI* g = ui->AddComponent<GameUI>();
    g->gReplayScreen = SceneObject::Create("manual", ui);
    g->gReplayAutoScreen = SceneObject::Create("auto", ui);
    // Both start hidden, so a screen found active was opened by the call under test.
    g->gReplayScreen->SetActive(false);
    g->gReplayAutoScreen->SetActive(false);
    GameConst::ReplayDialogType = c.dialogType;
    MatchAds::hooks.isRewardedInterstitialAdReady = [&] { return c.ready; };
    g->ShowReplayScreen();
    EXPECT_EQ(g->gReplayAutoScreen->activeSelf(), c.automatic) << c.dialogType << c.ready;
    EXPECT_EQ(g->gReplayScreen->activeSelf(), !c.automatic) << c.dialogType << c.ready;
    Object::DestroyImmediate(ui);
  }
}

TEST_F(MatchEndTest, BoostsChangeTheNextMatch) {
  SceneObject* o = SceneObject::Create("boost");
  BoostItem* health = o->AddComponent<BoostItem>();
  health->gInUse = SceneObject::Create("mark", o);
  // The boost type is left at its default, which is health.
  health->OnBtnClick();
  EXPECT_TRUE(lc->isBoostHealth);
  EXPECT_TRUE(health->gInUse->activeSelf());
  // A failed advert after a success keeps the boost, and so its mark.
  outcome = AdOutcome::Fail;
  health->OnBtnClick();
  EXPECT_TRUE(lc->isBoostHealth);
  EXPECT_TRUE(health->gInUse->activeSelf());
  outcome = AdOutcome::Earn;
  // Both speed boosts are set together to show that their rates multiply: 0.8 x 2 = 1.6.
  lc->isBoostSpeedDown = lc->isBoostSpeedUp = true;

  GameController& gc = Load();
  Step(3);
  EXPECT_EQ(gc.healthBar->maxHealth, 2 * GameConst::DefaultMaxHealth);
  // Only the maximum is doubled, so the match starts with the bar half full.
  EXPECT_EQ(gc.healthBar->currentHealth, GameConst::DefaultMaxHealth);
  EXPECT_NEAR(gc.GetSpeedRate(), 1.6f, 1e-4f);
}

TEST_F(MatchEndTest, BoostSuccessSendsItsEvent) {
  Analytics::ClearRecorded();
  // The event carries the song's name, so a song has to be chosen before the button is pressed.
  lc->StartGame(LevelController::GameMode::FreePlay, "testsong", false);
  SceneObject* o = SceneObject::Create("boost");
  BoostItem* b = o->AddComponent<BoostItem>();
  b->boostType = BoostItem::BoostType::SpeedUp;
  b->OnBtnClick();
  // A second click on a boost that is already on is a success of its own and sends its own event.
  b->OnBtnClick();
  int events = 0;
  for (const auto& e : Analytics::Recorded())
    if (e.dump().find("BoostItem:SpeedUp:testsong") != std::string::npos) ++events;
  EXPECT_EQ(events, 2);
  EXPECT_TRUE(lc->isBoostSpeedUp);
}

// An animated object whose clip lasts `seconds`.
SceneObject* Animated(SceneObject& parent, const std::string& name, float seconds) {
  SceneObject* o = SceneObject::Create(name, &parent);
  // Stays hidden until the sequence reaches it, so an active part means that its turn has come.
  o->SetActive(false);
  // Ten frames per second, to match the "fps" below: 0.5 s makes 5 frames. The cast cuts off
  // fractions, so lengths should be multiples of 0.1 s.
  int frames = static_cast<int>(seconds * 10);
  std::string list;
  for (int i = 0; i < frames; ++i) list += std::string(i ? "," : "") + "\"f" + std::to_string(i) + "\"";
  auto ctrl = AnimatorController::Parse(R"({"clips":{"c":{"frames":[)" + list +
                                        R"(],"fps":10,"loop":false}},"states":[{"name":"s","clip":"c"}]})");
  o->AddComponent<Animator>()->SetController(ctrl);
  return o;
}

// Each part lasts 60 frames. After 10 frames the first is playing, after 70 the second, and after
// 130 both are hidden and the match has started. The stage hook has to be set before loading,
// since that is when the stage is built.
TEST_F(MatchEndTest, OpeningPlaysInOrderThenStartsTheMatch) {
  std::vector<Handle<SceneObject>> parts;
  stageExtras = [&](SceneObject& root, MapData& md) {
    md.listStartAnimation = {Animated(root, "first", 1), Animated(root, "second", 1)};
    for (SceneObject* o : md.listStartAnimation) parts.emplace_back(o);
  };
  GameController& gc = Load();
  Step(10);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_TRUE(parts[0]->activeSelf());
  EXPECT_FALSE(parts[1]->activeSelf());
  EXPECT_FALSE(gc.isGameStarted);
  Step(60);
  EXPECT_FALSE(parts[0]->activeSelf());
  EXPECT_TRUE(parts[1]->activeSelf());
  EXPECT_FALSE(gc.isGameStarted);
  Step(60);
  EXPECT_FALSE(parts[1]->activeSelf());
  EXPECT_TRUE(gc.isGameStarted);
}

TEST_F(MatchEndTest, SkippingTheOpeningStartsOnceAndHidesEveryPart) {
  std::vector<Handle<SceneObject>> parts;
  stageExtras = [&](SceneObject& root, MapData& md) {
    // Thirty seconds is far longer than the few frames that run here, so only the skip can end
    // this part.
    md.listStartAnimation = {Animated(root, "long", 30)};
    for (SceneObject* o : md.listStartAnimation) parts.emplace_back(o);
  };
  GameController& gc = Load();
  Step(10);
  gc.SkipAnimation();
  gc.SkipAnimation();
  EXPECT_FALSE(parts[0]->activeSelf());
  EXPECT_TRUE(gc.isAnimationDone());
  EXPECT_TRUE(gc.isGameStarted);
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 600));
  // The second skip must not start the match again; that would show as another count-down.
  EXPECT_EQ(gc.gameUI->countDowns, 1);
}

TEST_F(MatchEndTest, LoseSequenceWaitsASecondThenOffersOnceEvenWhenSkippedLater) {
  chart = EndChart(30, 1.0f, 0.25f);
  songSeconds = 10;  // the music outlasts the chart
  stageExtras = [&](SceneObject& root, MapData& md) { md.listLoseAnimation = {Animated(root, "cry", 0.5f)}; };
  GameController& gc = Load();
  ASSERT_TRUE(StepUntil([&] { return gc.gameState == GameState::GAME_OVER; }));
  EXPECT_EQ(offers, 0);
  // By now the half-second clip (30 frames) has ended but the pause after it has not. The offer
  // must then come within the next 60 frames.
  Step(50);
  EXPECT_EQ(offers, 0);
  ASSERT_TRUE(StepUntil([&] { return offers == 1; }, 60));
  gc.SkipAnimation();  // a late press on the skip button decides nothing again
  EXPECT_EQ(offers, 1);
  // The player has yet to answer the offer, so the match is not over.
  EXPECT_FALSE(gc.isFinished());
}

TEST_F(MatchEndTest, WinSequenceWaitsASecondThenShowsTheResultOnceEvenWhenSkippedLater) {
  stageExtras = [&](SceneObject& root, MapData& md) { md.listEndAnimation = {Animated(root, "bow", 0.5f)}; };
  GameController& gc = Load(true);
  int finishes = 0;
  gc.onMatchFinished.Add([&](bool) { ++finishes; }, this);
  ASSERT_TRUE(StepUntil([&] { return gc.gameState == GameState::PRE_GAME_OVER; }));
  // The state changes as soon as the closing sequence begins, while the finish event waits for its
  // end and the pause after it.
  EXPECT_FALSE(gc.isAnimationDone());
  Step(50);
  EXPECT_EQ(finishes, 0);
  ASSERT_TRUE(StepUntil([&] { return finishes == 1; }, 60));
  EXPECT_TRUE(gc.isWon());
  EXPECT_TRUE(gc.isAnimationDone());
  gc.SkipAnimation();  // a late press on the skip button closes nothing again
  EXPECT_EQ(finishes, 1);
}

// An untouched note stops the match in PAUSE_TUTORIAL with a hint on screen. The touch event
// resumes it, lets the opponent's notes in (0 becomes 1), and the hint is gone a frame later.
TEST_F(MatchEndTest, TutorialStopsAtAnUntouchedNoteUntilItIsTouched) {
  RegisterWarmupStage();
  GameController& gc = Load(false, "warmup", LevelController::GameMode::StoryMode);
  TutorialController* t = gc.GetComponent<TutorialController>();
  ASSERT_NE(t, nullptr);
  Step();
  EXPECT_EQ(GameConst::TutorialOpponentNotes, 0);
  ASSERT_TRUE(StepUntil([&] { return gc.gameState == GameState::PAUSE_TUTORIAL; }));
  ASSERT_TRUE(t->hintObject);
  // Looks for a note that is still active in the pool; its height is then used to show that
  // nothing moves during the stop.
  BoxBase* stuck = nullptr;
  for (auto& h : gc.boxSquarePool().usedObjects)
    if (h && h->activeSelf()) stuck = h->GetComponent<BoxBase>();
  ASSERT_NE(stuck, nullptr);
  float y = stuck->worldY();
  Step(30);
  EXPECT_FLOAT_EQ(stuck->worldY(), y);            // notes stand still
  for (auto& h : gc.boxSquarePool().usedObjects)  // what presses on them record
    if (h && gc.IsBoxOverLine(*h->GetComponent<BoxBase>(), 0)) h->GetComponent<BoxBase>()->isTouched = true;
  // Raised by hand in place of a real press, so the touched marks above had to be set by the test
  // too.
  gc.onTouchBox.Invoke(stuck);
  EXPECT_EQ(gc.gameState, GameState::PLAYING);
  EXPECT_EQ(GameConst::TutorialOpponentNotes, 1);
  // This frame checks the notes on the line again. Without their touched marks they would count as
  // missed and could stop the match once more, which is why all of them are marked and not just
  // this one.
  Step();
  EXPECT_FALSE(t->hintObject);
  EXPECT_EQ(gc.gameState, GameState::PLAYING);
}

TEST_F(MatchEndTest, TutorialWrongTapLessonRunsOnce) {
  RegisterWarmupStage();
  GameController& gc = Load(false, "warmup", LevelController::GameMode::StoryMode);
  ASSERT_TRUE(StepUntil([&] { return gc.isPlaying(); }, 600));
  // A null box stands for a tap with no note under it.
  gc.onMissOrWrongTapBox.Invoke(nullptr);
  EXPECT_EQ(gc.gameState, GameState::PAUSE_TUTORIAL);
  Dialog* d = Component::FindObjectOfType<Dialog>();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->dialogTextId, "tutorial-wrong-tap");
  while (d && d->gameObject().activeSelf()) d->OnTap();
  // Closing the lesson's dialogue is what resumes the match.
  EXPECT_EQ(gc.gameState, GameState::PLAYING);
  // The lesson has been given, so the same mistake no longer stops play.
  gc.onMissOrWrongTapBox.Invoke(nullptr);
  EXPECT_EQ(gc.gameState, GameState::PLAYING);
}

}  // namespace
}  // namespace nf::test
