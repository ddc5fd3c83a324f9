/*
 * Tests the pop-up shown for a judgement: a label picked by the kind of judgement and a text
 * beside it that grows, holds and fades. The fixture wires four hidden labels and one text to the
 * effect, and the tests call PlayEffectByState, step through frames at 60 a second, and read the
 * labels, scale and alpha. The effect keeps its progress between calls, so a new call has to
 * replace what the last one left running.
 */
#include <gtest/gtest.h>

#include "engine/render/TextMesh.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using Judge = TextScoreBonusEffect::JudgeType;

class JudgeTextTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto* root = SceneObject::Create("judge");
    fx = root->AddComponent<TextScoreBonusEffect>();
    for (auto [h, n] : {std::pair{&fx->gTextPerfect, "perfect"},
                        {&fx->gTextGood, "good"},
                        {&fx->gTextCool, "cool"},
                        {&fx->gTextBad, "bad"}}) {
      SceneObject* o = SceneObject::Create(n, root);
      // Labels start hidden, so whatever Shown() returns was switched on by the effect.
      o->SetActive(false);
      h->Reset(o);
    }
    fx->colorEffectPerfect = {1, 0.8f, 0, 1};
    fx->colorEffectGood = {0, 1, 0.5f, 1};
    fx->mainText.Reset(SceneObject::Create("text", root)->AddComponent<TextMesh>());
  }
  // Names come back in the fixed order of the list below, and a handle emptied by a test is
  // skipped.
  std::vector<std::string> Shown() const {
    std::vector<std::string> out;
    for (auto* h : {&fx->gTextPerfect, &fx->gTextGood, &fx->gTextCool, &fx->gTextBad})
      if (h->get() && h->get()->activeSelf()) out.push_back(h->get()->name);
    return out;
  }
  TextMesh& text() { return *fx->mainText; }
  TextScoreBonusEffect* fx = nullptr;
};

using Labels = std::vector<std::string>;

// The text grows from half to full size in 0.15 s, stays opaque until 0.6 s and is gone by 1.0 s.
// The steps add up to 9, 36, 48 and 62 frames.
TEST_F(JudgeTextTest, PopsHoldsFadesThenHidesTheLabel) {
  fx->PlayEffectByState(Judge::PERFECT, " x2");
  EXPECT_EQ(Shown(), Labels{"perfect"});
  EXPECT_EQ(text().text, " x2");
  EXPECT_FLOAT_EQ(text().transform().localScale.x, 0.5f);
  Step(9);  // 0.15 s
  EXPECT_FLOAT_EQ(text().transform().localScale.x, 1.f);
  Step(27);  // 0.6 s: the hold ends
  EXPECT_FLOAT_EQ(text().color.a, 1.f);
  Step(12);  // 0.8 s: halfway through the fade
  EXPECT_GT(text().color.a, 0.f);
  EXPECT_LT(text().color.a, 1.f);
  Step(14);  // past 1.0 s
  EXPECT_FLOAT_EQ(text().color.a, 0.f);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(JudgeTextTest, ANewJudgementRestartsWithItsLabelColourAndFullAlpha) {
  fx->PlayEffectByState(Judge::PERFECT, " x5");
  Step(60);  // faded out
  ASSERT_FLOAT_EQ(text().color.a, 0.f);
  fx->PlayEffectByState(Judge::PERFECT, " x6");
  Step(18);  // 0.3 s
  fx->PlayEffectByState(Judge::GOOD, "");
  EXPECT_EQ(Shown(), Labels{"good"});
  EXPECT_EQ(text().text, "");
  EXPECT_EQ(text().color, fx->colorEffectGood);
  // This is 53 frames, about 0.88 s, after the " x6" call, whose own fade would have begun at 0.6
  // s. Full alpha here shows that the earlier fade no longer touches the text.
  Step(35);  // 0.58 s after the second: still opaque, label still shown
  EXPECT_FLOAT_EQ(text().color.a, 1.f);
  EXPECT_EQ(Shown(), Labels{"good"});
  Step(27);  // 1.03 s after it
  EXPECT_TRUE(Shown().empty());
}

// The unknown value must be turned away before the old label is hidden or the text written, or
// "bad" and "x" would not survive.
TEST_F(JudgeTextTest, AnUnknownJudgementChangesNothing) {
  fx->PlayEffectByState(Judge::BAD, "x");
  fx->PlayEffectByState(static_cast<Judge>(7), "other");
  EXPECT_EQ(Shown(), Labels{"bad"});
  EXPECT_EQ(text().text, "x");
}

TEST_F(JudgeTextTest, MissingLabelsOrTextAreSkipped) {
  fx->gTextCool.Reset();
  fx->PlayEffectByState(Judge::COOL, " x3");
  EXPECT_TRUE(Shown().empty());
  // From here text() must not be called, since it dereferences the handle just emptied. The label
  // still has to appear without it.
  fx->mainText.Reset();
  fx->PlayEffectByState(Judge::PERFECT, "");
  EXPECT_EQ(Shown(), Labels{"perfect"});
}

}  // namespace
}  // namespace nf
