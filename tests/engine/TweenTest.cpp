/*
 * Runs tweens and sequences on a fixed clock and checks the values they write, the callbacks they
 * fire and how many stay alive. A test builds its tweens through the Tweens functions, steps a
 * known number of frames and compares the result with the time passed. Where a value is checked
 * midway, linear easing makes the share of time equal the share of the distance. Many callbacks
 * capture locals by reference, so those tweens must not be stepped after the locals are gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class TweenTest : public test::EngineTest {};

using test::EngineTest;

// 60 fps fixed clock: one frame is 1/60 s, so 30 frames make half a second.
constexpr int kHalfSecond = 30;

// The smallest colour target that is also a component, so it can be tweened and destroyed like a
// real one. Its three colour channels differ, so a mix-up between them would show.
struct Tint : Component, IColorTarget {
  Color color{0.2f, 0.4f, 0.6f, 1};
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
};

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number up to InOutBounce; a curve placed after that value would not be
  // reached.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    auto e = static_cast<Ease>(i);
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(EaseValue(e, 0), 0);
    EXPECT_EQ(EaseValue(e, 1), 1);
    EXPECT_EQ(EaseValue(e, -3), 0);  // clamped
    EXPECT_EQ(EaseValue(e, 7), 1);
    bool ok = false;
    EXPECT_EQ(EaseFromName(EaseName(e), &ok), e);
    EXPECT_TRUE(ok);
  }
  // Points that can be worked out by hand: InQuad at 0.5 is 0.5 * 0.5 = 0.25, OutQuad mirrors it
  // to 1 - 0.25 = 0.75, and OutBounce first touches 1 at 1/2.75.
  const struct {
    Ease e;
    float t, v;
  } known[] = {
      {Ease::Linear, 0.25f, 0.25f},     {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::OutBounce, 1 / 2.75f, 1},  {Ease::InOutBounce, 0.5f, 0.5f}, {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const auto& k : known) EXPECT_NEAR(EaseValue(k.e, k.t), k.v, 1e-5f) << EaseName(k.e);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);  // overshoots on purpose
  EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, MoveReachesItsEndExactlyAndCompletesOnce) {
  SceneObject* o = SceneObject::Create("o");
  int completed = 0;
  Tweens::LocalMoveY(o->transform(), 10, 1)->SetEase(Ease::Linear)->OnComplete([&] { ++completed; });
  Step(kHalfSecond);
  EXPECT_NEAR(o->transform().localPosition.y, 5, 1e-3);
  Step(kHalfSecond);
  // Compared exactly: the last frame has to write the end value itself, not a sum of steps with
  // rounding error.
  EXPECT_EQ(o->transform().localPosition.y, 10);
  EXPECT_EQ(completed, 1);
  Step(10);
  EXPECT_EQ(completed, 1);
  // A finished tween leaves the active list without being killed.
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, OneAxisMoveLeavesTheOtherAxisToItsOwner) {
  SceneObject* o = SceneObject::Create("o");
  Tweens::MoveX(o->transform(), 4, 1)->SetEase(Ease::Linear);
  Step(kHalfSecond);
  // Changes y in the middle of the move. A tween that wrote back the whole position it saw at its
  // start would put y back to 0.
  o->transform().SetPosition({o->transform().position().x, 7, 0});
  Step(kHalfSecond);
  EXPECT_EQ(o->transform().position(), (Vec3{4, 7, 0}));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
  SceneObject* o = SceneObject::Create("o");
  Tweens::Scale(o->transform(), 2, 0.5f)->SetDelay(0.5f)->SetEase(Ease::Linear);
  Step(10);
  EXPECT_EQ(o->transform().localScale.x, 1);  // waiting: untouched
  o->transform().localScale = {0, 0, 0};
  // That makes 45 frames in all: 30 of delay, then 15 of the 30 the scaling takes. From 0 to 2
  // this gives 1; a start value read at creation would give 1.5.
  Step(kHalfSecond - 10 + 15);
  EXPECT_NEAR(o->transform().localScale.x, 1, 1e-3);  // halfway from 0, not from 1
}

TEST_F(TweenTest, SequenceLaysOutAppendJoinIntervalAndCallbacks) {
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  std::vector<std::string> log;
  auto s = Tweens::Sequence();
  // Timeline: a moves in x from 0 to 0.5 s and b joins at 0, ending at 0.25 s. The interval fills
  // 0.5 to 1 s, the callback fires at 1 s, and a moves in y until 1.5 s.
  s->Append(Tweens::LocalMoveX(a->transform(), 1, 0.5f)->SetEase(Ease::Linear)->OnComplete([&] { log.push_back("a"); }))
      ->Join(Tweens::LocalMoveX(b->transform(), 2, 0.25f)->SetEase(Ease::Linear))
      ->AppendInterval(0.5f)
      ->AppendCallback([&] { log.push_back("cb"); })
      ->Append(Tweens::LocalMoveY(a->transform(), 3, 0.5f)->SetEase(Ease::Linear));
  s->OnComplete([&] { log.push_back("done"); });
  EXPECT_EQ(Tweens::Count(), 1);  // the parts belong to the sequence
  EXPECT_FLOAT_EQ(s->duration(), 1.5f);

  Step(15);  // 0.25 s: b done, a halfway
  EXPECT_NEAR(a->transform().localPosition.x, 0.5f, 1e-3);
  EXPECT_EQ(b->transform().localPosition.x, 2);
  Step(15);  // 0.5 s
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  Step(29);  // just before 1 s: the interval still runs
  EXPECT_EQ(a->transform().localPosition.y, 0);
  EXPECT_EQ(log.size(), 1u);
  // Frame 60 reaches 1 s, so the callback fires on it and not earlier.
  Step(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "cb"}));
  Step(kHalfSecond);
  EXPECT_EQ(a->transform().localPosition.y, 3);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "cb", "done"}));
}

TEST_F(TweenTest, KillByIdStopsASequenceWhereItIsWithoutCompleting) {
  SceneObject* o = SceneObject::Create("o");
  bool completed = false, killed = false;
  auto s = Tweens::Sequence();
  // The last callback and OnComplete share one flag, so it stays false only if neither runs.
  s->Append(Tweens::LocalMoveX(o->transform(), 1, 1)->SetEase(Ease::Linear))->AppendCallback([&] { completed = true; });
  s->SetId("judge")->OnComplete([&] { completed = true; })->OnKill([&] { killed = true; });
  Tweens::LocalMoveY(o->transform(), 1, 1)->SetId("other");
  Step(kHalfSecond);
  EXPECT_EQ(Tweens::Kill("judge"), 1);
  EXPECT_TRUE(killed);
  float x = o->transform().localPosition.x;
  Step(60);
  EXPECT_EQ(o->transform().localPosition.x, x);
  EXPECT_FALSE(completed);
  EXPECT_EQ(o->transform().localPosition.y, 1);  // a tween with another id ran on
  // The killed sequence can no longer be found by its id, so nothing is counted the second time.
  EXPECT_EQ(Tweens::Kill("judge"), 0);
}

TEST_F(TweenTest, CompleteByTargetJumpsToTheEnd) {
  SceneObject* o = SceneObject::Create("o");
  SceneObject* other = SceneObject::Create("other");
  int completed = 0;
  Tweens::LocalMove(o->transform(), {3, 4, 0}, 2)->OnComplete([&] { ++completed; });
  Tweens::LocalMove(other->transform(), {9, 9, 0}, 2);
  Step(5);
  // The tween was made on the transform but is found through its scene object. The end value and
  // the callback are both due inside this call, before any further frame.
  EXPECT_EQ(Tweens::Complete(o), 1);
  EXPECT_EQ(o->transform().localPosition, (Vec3{3, 4, 0}));
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(Tweens::IsTweening(other));
  EXPECT_FALSE(Tweens::IsTweening(o));
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
  SceneObject* o = SceneObject::Create("o");
  Tint* tint = SceneObject::Create("t")->AddComponent<Tint>();
  bool completed = false;
  Tweens::Scale(o->transform(), 3, 1)->OnComplete([&] { completed = true; });
  Tweens::Fade(*tint, 0, 1)->OnComplete([&] { completed = true; });
  auto s = Tweens::Sequence();  // a sequence whose part aims at the dying object
  s->Append(Tweens::LocalMoveX(o->transform(), 5, 1));
  // Ties the whole sequence to the object, so that it goes when the object does.
  s->SetTarget(&o->transform().gameObject());
  Step(10);
  Object::Destroy(o);
  // Destroys the component alone and leaves its scene object alive, so the fade has to follow the
  // component.
  Object::Destroy(tint);
  Step(60);  // the engine would read freed memory here if the tweens lived on
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndColorLerpsEveryChannel) {
  Tint* tint = SceneObject::Create("t")->AddComponent<Tint>();
  Tweens::Fade(*tint, 0, 0.5f)->SetEase(Ease::Linear);
  Step(15);
  EXPECT_NEAR(tint->color.a, 0.5f, 1e-3);
  // Exact, because a fade must not write the colour channels at all, not even with a rounded copy.
  EXPECT_EQ(tint->color.r, 0.2f);
  Step(15);
  EXPECT_EQ(tint->color, (Color{0.2f, 0.4f, 0.6f, 0}));
  // No easing is set, since only the end colour is checked and every curve ends at 1.
  Tweens::Color(*tint, Color{1, 1, 1, 1}, 0.5f);
  Step(kHalfSecond);
  EXPECT_EQ(tint->color, Color::white());
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    int frames;      // how long to run
    float expected;  // value after that
    bool completes;
  };
  // One loop is 0.5 s or 30 frames. After 45 frames the second loop is half done, which is 0.5
  // both for a restart and for the way back of a yoyo. The endless case runs 615 frames, 20 full
  // loops and a half, and so is at 0.5 again.
  const Case cases[] = {
      {"restart twice, mid second loop", 2, LoopType::Restart, 45, 0.5f, false},
      {"restart twice, done", 2, LoopType::Restart, 70, 1.0f, true},
      {"yoyo twice, on the way back", 2, LoopType::Yoyo, 45, 0.5f, false},
      {"yoyo twice ends where it began", 2, LoopType::Yoyo, 70, 0.0f, true},
      {"yoyo three times ends at the end", 3, LoopType::Yoyo, 100, 1.0f, true},
      {"endless restart keeps going", -1, LoopType::Restart, 615, 0.5f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float v = 0;
    bool done = false;
    auto t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
                 ->SetEase(Ease::Linear)
                 ->SetLoops(c.loops, c.type)
                 ->OnComplete([&] { done = true; });
    Step(c.frames);
    EXPECT_NEAR(v, c.expected, 1e-3);
    EXPECT_EQ(done, c.completes);
    // The lambdas refer to v and done, which end with this pass, and some cases are still running.
    // Without the kill the next pass would step a tween that writes to dead locals.
    t->Kill();
  }
}

TEST_F(TweenTest, RestartingSequenceRewindsLaterPartsFirst) {
  // Two parts move the same value one after the other; on every restart the
  // value must start again from 0, not from where the second part began.
  float v = 0;
  auto get = [&] { return v; };
  auto set = [&](float x) { v = x; };
  auto s = Tweens::Sequence();
  s->Append(Tweens::To(get, set, 1.0f, 0.5f)->SetEase(Ease::Linear))
      ->Append(Tweens::To(get, set, 2.0f, 0.5f)->SetEase(Ease::Linear));
  // The second part took 1 as its start value. Rewinding the parts in forward order would write 0
  // and then 1, and the next loop would begin from 1.
  s->SetLoops(3);
  // The first part is then 0.1 s into its 0.5 s, a fifth of the way from 0 to 1.
  Step(60 + 6);  // 0.1 s into the second loop
  EXPECT_NEAR(v, 0.2f, 1e-3);
  // Now 0.6 s into the loop, so the second part has run for 0.1 s: 1 + 0.2 * (2 - 1) = 1.2.
  Step(30);
  EXPECT_NEAR(v, 1.2f, 1e-3);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
  float scaled = 0, unscaled = 0;
  Tweens::To([&] { return scaled; }, [&](float x) { scaled = x; }, 1.0f, 0.5f);
  // SetUpdate(true) puts a tween on unscaled time; the one above keeps the default and follows the
  // time scale.
  Tweens::To([&] { return unscaled; }, [&](float x) { unscaled = x; }, 1.0f, 0.5f)->SetUpdate(true);
  bool called = false;
  Tweens::DelayedCall(0.25f, [&] { called = true; })->SetUpdate(true);
  Time::SetTimeScale(0);
  Step(kHalfSecond);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(unscaled, 1);
  EXPECT_TRUE(called);
  Time::SetTimeScale(0.5f);  // half speed: half a second of game time takes a second
  // These 30 frames are only 0.25 s of game time, half of the tween. Its easing is left at the
  // default, so the checks give a range and no exact value.
  Step(kHalfSecond);
  EXPECT_GT(scaled, 0.2f);
  EXPECT_LT(scaled, 1.0f);
  Step(kHalfSecond);
  EXPECT_EQ(scaled, 1);
}

TEST_F(TweenTest, ZeroLengthTweenAppliesOnTheFrameItIsMade) {
  SceneObject* o = SceneObject::Create("o");
  // With the clock stopped no game time passes, so a tween that waited for time to move on would
  // never apply its value.
  Time::SetTimeScale(0);
  Tweens::Scale(o->transform(), 0, 0);
  Step();
  EXPECT_EQ(o->transform().localScale, (Vec3{0, 0, 0}));
}

TEST_F(TweenTest, TypewriterTypesVisibleCharactersAndKeepsTagsWhole) {
  std::vector<std::string> shown;
  Tweens::Text([&](const std::string& s) { shown.push_back(s); }, "a<color=#FF0000>bư</color>d", 0.4f);
  // Each character takes 0.1 s or 6 frames, yet the setter is expected only when the text changes:
  // once empty, then once per character. A partly typed coloured word must get its closing tag
  // each time, and ư counts as one character though it takes two bytes.
  Step(24);  // 4 visible characters over 0.4 s
  EXPECT_EQ(shown, (std::vector<std::string>{"", "a", "a<color=#FF0000>b</color>", "a<color=#FF0000>bư</color>",
                                             "a<color=#FF0000>bư</color>d"}));
}

TEST_F(TweenTest, CompletingATypewriterShowsTheWholeText) {
  std::string text;
  Tweens::Text([&](const std::string& s) { text = s; }, "Xin chào", 10)->SetId("dialog");
  // Only 0.05 s of 10 s has passed, so the full text below can only come from Complete().
  Step(3);
  Tweens::Complete("dialog");
  EXPECT_EQ(text, "Xin chào");
}

TEST_F(TweenTest, ShakeStaysWithinStrengthAndSettlesWhereItBegan) {
  SceneObject* o = SceneObject::Create("o");
  o->transform().localRotation = 30;
  Tweens::ShakeRotation(o->transform(), 0.5f, 10, 10, 45);
  float lo = 30, hi = 30;
  // Steps one frame at a time to catch the extremes. With strength 10 around 30 degrees they must
  // lie within 20 and 40.
  for (int i = 0; i < kHalfSecond; ++i) {
    Step();
    lo = std::min(lo, o->transform().localRotation);
    hi = std::max(hi, o->transform().localRotation);
  }
  EXPECT_EQ(o->transform().localRotation, 30);
  EXPECT_GE(lo, 20);
  EXPECT_LE(hi, 40);
  EXPECT_GT(hi - lo, 5);  // it did shake
}

TEST_F(TweenTest, CallbacksMayKillTweensIncludingTheirOwn) {
  float v = 0;
  TweenPtr other = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 5.0f, 1);
  auto s = Tweens::Sequence();
  s->AppendInterval(0.1f)->AppendCallback([&] {
    other->Kill();
    // The sequence is killed from inside its own callback, so the update that is running it must
    // cope with its tweens being removed under it.
    s->Kill();
    Tweens::KillAll();
  });
  // Appended at the same moment as the callback above, 0.1 s, so the kill must take effect at once
  // and not on the next frame.
  s->AppendCallback([] { FAIL() << "ran after its sequence was killed"; });
  Step(20);
  EXPECT_EQ(Tweens::Count(), 0);
  EXPECT_LT(v, 5.0f);
}

TEST_F(TweenTest, RelativeRotationLoopsAddAFullTurnEachTime) {
  SceneObject* o = SceneObject::Create("o");
  o->transform().localRotation = 10;
  Tweens::LocalRotate(o->transform(), 360, 0.5f)->SetRelative()->SetEase(Ease::Linear)->SetLoops(10000);
  // Half of the first turn: 10 + 180 = 190. The check 30 frames later is halfway through the
  // second loop, where adding turns up would give 550.
  Step(15);
  EXPECT_NEAR(o->transform().localRotation, 190, 1e-2);
  Step(30);
  EXPECT_NEAR(o->transform().localRotation, 190, 1e-2);  // a restart, not a second turn on top
}

}  // namespace
}  // namespace nf
