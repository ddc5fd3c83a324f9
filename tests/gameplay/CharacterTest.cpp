/*
 * Drives a character through poses, misses, holds and beats and reads back the animator triggers,
 * sprite colour and playback speeds that result, as well as its position and focus scale. Most
 * tests build a singer from a list of animator parameter names, call it directly and compare the
 * triggers that are set, so a name left out of the list stands for an animation the controller
 * lacks. Direct calls run no frame in between. The last test goes the long way instead: scripted
 * keys, one frame per step, through a harness component that finds the singer itself.
 */
#include <gtest/gtest.h>

#include "StageFixtures.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "foundation/GameConst.h"
#include "gameplay/harness/TestCharacterController.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::EngineTest;
using test::MakeSinger;
using test::Poses;
using test::SetTriggers;
using Names = std::vector<std::string>;

// Only the frame count and the rate matter here, as the length is frames / fps: Clip(6, 12) lasts
// 0.5 s. The frames themselves stay default-constructed.
std::shared_ptr<AnimationClip> Clip(int frames, float fps) {
  auto c = std::make_shared<AnimationClip>();
  c->frames.resize(frames);
  c->frameRate = fps;
  return c;
}

Names Join(std::initializer_list<Names> lists) {
  Names out;
  for (const auto& l : lists) out.insert(out.end(), l.begin(), l.end());
  return out;
}

class CharacterTest : public EngineTest {};

TEST_F(CharacterTest, PosesPickTheirTriggerWithMirroringAndFallback) {
  struct Case {
    const char* what;
    Names params;
    bool swapped;
    // A member pointer lets one table cover singing, hold starts, hold ends and misses, which
    // share the signature void(int).
    void (Character::*call)(int);
    int pose;
    Names expected;
  };
  // With four triggers, poses 4 to 7 have none of their own and use their low two bits: 6 becomes
  // 2, 5 becomes 1, 7 becomes 3. Misses are the exception and set nothing.
  const Names eight = Poses("Sing", 8), four = Poses("Sing", 4);
  // Mirroring swaps 0 with 3 and turns 4 into 7, while 5 keeps its place. In the row that combines
  // both rules, 4 falls back to 0 and mirrors to 3; mirroring first (7) and then falling back
  // gives 3 as well.
  const Case cases[] = {
      {"mirrored left sings right", eight, true, &Character::Sing, 0, {"Sing3"}},
      {"mirrored 5 stays", eight, true, &Character::Sing, 5, {"Sing5"}},
      {"mirrored 4 becomes 7", eight, true, &Character::Sing, 4, {"Sing7"}},
      {"plain pose", eight, false, &Character::Sing, 3, {"Sing3"}},
      {"second set falls back to low bits", four, false, &Character::Sing, 6, {"Sing2"}},
      {"mirrored 4 falls back to 0, mirrored to 3", four, true, &Character::Sing, 4, {"Sing3"}},
      {"hold start falls back", Poses("SingLongStart", 4), false, &Character::SingLongStart, 5, {"SingLongStart1"}},
      {"hold end falls back", Poses("SingLongEnd", 4), false, &Character::SingLongEnd, 7, {"SingLongEnd3"}},
      {"miss has no fallback", Poses("MissNote", 4), false, &Character::MissNote, 6, {}},
      {"miss mirrored", Poses("MissNote", 4), true, &Character::MissNote, 0, {"MissNote3"}},
      {"missing trigger is skipped", {}, false, &Character::Sing, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets a new singer, so triggers set by an earlier row can't show up in its list.
    Character* s = MakeSinger("singer", c.params);
    s->isSwapCharacter = c.swapped;
    (s->*c.call)(c.pose);
    // The whole list is compared, so an extra trigger fails the row just as a missing one does.
    EXPECT_EQ(SetTriggers(*s), c.expected);
  }
}

// The singer has no miss triggers at all, so every miss here shows through the tint alone.
TEST_F(CharacterTest, MissTintsUntilTheNextSingHoldOrBeat) {
  Character* s = MakeSinger("singer", Join({Poses("Sing", 4), {"Idle"}}));
  // A colour other than white, so that returning to it shows the singer's own colour being
  // restored and not a plain default.
  const Color normal{0.9f, 0.8f, 0.7f, 1};
  ASSERT_EQ(s->normalColor(), normal);
  s->MissNote(6);  // no such trigger, still tinted
  EXPECT_EQ(s->spriteRenderer()->color, s->colorChangeWhenMiss);
  s->SingLongEnd(1);  // a hold end keeps the tint
  EXPECT_EQ(s->spriteRenderer()->color, s->colorChangeWhenMiss);
  s->Sing(1);
  EXPECT_EQ(s->spriteRenderer()->color, normal);
  // The miss is repeated before each way of clearing it; without a fresh tint the colour would
  // already be normal and the check would prove nothing.
  s->MissNote(0);
  s->SingLongStart(0);
  EXPECT_EQ(s->spriteRenderer()->color, normal);
  s->MissNote(0);
  s->Tick(120);
  EXPECT_EQ(s->spriteRenderer()->color, normal);
}

// No frame runs here, so a trigger can only disappear because the character reset it. The end of
// pose 5 drops the waiting start of pose 1, and the start of pose 2 drops the waiting end of pose
// 5. The poses differ on purpose: clearing only the same pose's triggers would leave two in the
// list.
TEST_F(CharacterTest, HoldStartClearsPendingHoldTriggersOfEveryPose) {
  Character* s = MakeSinger("singer", Join({Poses("SingLongStart", 8), Poses("SingLongEnd", 8)}));
  s->SingLongStart(1);
  s->SingLongEnd(5);
  EXPECT_EQ(SetTriggers(*s), Names{"SingLongEnd5"});
  s->SingLongStart(2);
  EXPECT_EQ(SetTriggers(*s), Names{"SingLongStart2"});
}

TEST_F(CharacterTest, BeatSetsIdleAndFitsSpeedsOnlyWhenTheTempoChanges) {
  // The ":float" suffix declares a float parameter; a plain name is a trigger. There are five hold
  // speeds but only three hold clips below, which leaves the last two without a length to fit.
  Names params = Join({{"Idle", "IdleSpeed:float"},
                       {"SingLongSpeed0:float", "SingLongSpeed1:float", "SingLongSpeed2:float", "SingLongSpeed3:float",
                        "SingLongSpeed4:float"}});
  Character* s = MakeSinger("singer", params);
  Animator* a = s->animator.get();
  s->idleClip = Clip(6, 12);  // 0.5 s
  // The scale applies to the idle clip only: the 0.5 s hold clip still gets 0.5 / 0.5 = 1, without
  // the factor of 2.
  s->idleSpeedScale = 2;
  s->singLongClip = {Clip(2, 8), Clip(4, 8), Clip(1, 4)};  // 0.25, 0.5, 0.25 s

  s->Idle(120);  // a beat of 0.5 s
  EXPECT_TRUE(a->GetBool("Idle"));
  EXPECT_FLOAT_EQ(a->GetFloat("IdleSpeed"), 2.0f);  // 0.5 x 2 / 0.5
  EXPECT_FLOAT_EQ(a->GetFloat("SingLongSpeed0"), 0.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("SingLongSpeed1"), 1.0f);
  EXPECT_FLOAT_EQ(a->GetFloat("SingLongSpeed2"), 0.5f);
  EXPECT_FLOAT_EQ(a->GetFloat("SingLongSpeed3"), -1.0f);  // no clip: the controller's own value stays
  EXPECT_FLOAT_EQ(s->appliedBpm(), 120.f);

  // Same tempo: only the trigger; a speed changed since stays.
  a->ResetTrigger("Idle");
  // No fit in this test yields 9, so the value tells whether the next beat rewrote the speed.
  a->SetFloat("IdleSpeed", 9);
  s->Tick(120);
  EXPECT_TRUE(a->GetBool("Idle"));
  EXPECT_FLOAT_EQ(a->GetFloat("IdleSpeed"), 9.0f);
  // A beat now lasts 1 s, so the fit runs again: 0.5 x 2 / 1 = 1.
  s->Tick(60);
  EXPECT_FLOAT_EQ(a->GetFloat("IdleSpeed"), 1.0f);
}

// The beat's length is 60 / bpm, which has no usable value at tempo 0. The second beat does bring
// a new tempo, so there only the missing clip keeps the speed unwritten, and -1 is what the
// parameter held from the start.
TEST_F(CharacterTest, BeatWithoutTempoOrIdleClipWritesNoSpeed) {
  Character* s = MakeSinger("singer", {"Idle", "IdleSpeed:float"});
  s->Idle(0);  // a chart without tempo
  s->idleClip = nullptr;
  s->Idle(100);
  EXPECT_FLOAT_EQ(s->animator->GetFloat("IdleSpeed"), -1.0f);
  EXPECT_TRUE(s->animator->GetBool("Idle"));
}

TEST_F(CharacterTest, SingersAreHiddenWhenShowSingersIsOff) {
  int saved = GameConst::ShowSingers;
  GameConst::ShowSingers = 0;
  Character* s = MakeSinger("singer", Poses("Sing", 4));
  // Restored before the checks, because the setting is shared by all tests. The renderer staying
  // off shows that the value is read while the singer is built.
  GameConst::ShowSingers = saved;
  EXPECT_FALSE(s->spriteRenderer()->enabled());
  // Hiding concerns the renderer only; the animator still gets its triggers.
  s->Sing(2);
  EXPECT_EQ(SetTriggers(*s), Names{"Sing2"});
}

TEST_F(CharacterTest, RendererFoundOnAChildAndNoneIsHarmless) {
  SceneObject* o = SceneObject::Create("singer");
  SceneObject* child = SceneObject::Create("sprite", o);
  auto* r = child->AddComponent<SpriteRenderer>();
  auto* c = o->AddComponent<Character>();
  EXPECT_EQ(c->spriteRenderer(), r);

  // Neither a renderer nor an animator is given to this one, so tinting, the beat and the sorting
  // order all have to cope with nothing to act on.
  auto* bare = SceneObject::Create("bare")->AddComponent<Character>();
  bare->MissNote(0);
  bare->Idle(100);
  EXPECT_EQ(bare->GetSortingOrder(), 0);
}

TEST_F(CharacterTest, FootPointPlacesTheSinger) {
  Character* s = MakeSinger("singer", {});
  SceneObject* foot = SceneObject::Create("foot", &s->gameObject());
  foot->transform().localPosition = {0, -1, 0};
  s->footTranform.Reset(foot);
  // The foot lands on the given point, not the object's origin. The foot sits at local y -1, so
  // the origin goes to 2 + 1 = 3.
  s->SetPosition({3, 2, 0});
  EXPECT_FLOAT_EQ(s->transform().position().x, 3);
  EXPECT_FLOAT_EQ(s->transform().position().y, 3);
  EXPECT_FLOAT_EQ(s->GetFootPosition().y, 2);
  EXPECT_EQ(s->GetFocusScale().x, 1);
  s->focusScale = 2;
  s->focusCameraTranform.Reset(foot);
  EXPECT_EQ(s->GetFocusScale().y, 2);
}

// The harness drives the first singer with the arrow keys.
TEST_F(CharacterTest, HarnessHoldsInLongModeAndIgnoresReleasesInSingMode) {
  Character* s = MakeSinger("singer", Join({Poses("SingLongStart", 4), Poses("SingLongEnd", 4), Poses("Sing", 4)}));
  auto* h = SceneObject::Create("harness")->AddComponent<TestCharacterController>();
  // The harness is not handed a singer; its first frame has to find one.
  Step();
  ASSERT_EQ(h->character.get(), s);

  // Frame 0 up pressed, 1 released, 2 sing mode and left pressed, 3 left released.
  ScriptedInput::Play(ScriptedInput(ScriptedInput::Timing::Frame)
                          .KeyDown(0, KeyCode::UpArrow)
                          .KeyUp(1, KeyCode::UpArrow)
                          .KeyDown(2, KeyCode::Alpha1)
                          .KeyDown(2, KeyCode::LeftArrow)
                          .KeyUp(3, KeyCode::LeftArrow));
  Step();
  EXPECT_EQ(SetTriggers(*s), Names{"SingLongStart2"});
  Step();
  EXPECT_EQ(SetTriggers(*s), Names{"SingLongEnd2"});
  // Taken back by hand so that the next check lists only what the next frame sets.
  s->animator->ResetTrigger("SingLongEnd2");
  Step();
  // The mode key and the arrow go down in the same frame, so the mode has to change before the
  // arrow is read; otherwise the result would be SingLongStart0.
  EXPECT_TRUE(h->isSingMode);
  EXPECT_EQ(SetTriggers(*s), Names{"Sing0"});
  s->animator->ResetTrigger("Sing0");
  Step();
  // In long mode this release would have set SingLongEnd0.
  EXPECT_TRUE(SetTriggers(*s).empty());
}

}  // namespace
}  // namespace nf
