/*
 * Tests the animation chain without files: atlas XML is parsed over a generated texture,
 * controller JSON is parsed against that atlas, and an Animator plays the result through the
 * SpriteRenderer on its object. Most animator tests set parameters and then call Advance with a
 * chosen time, which moves the clip, fires events and takes transitions, so exact frames and
 * states can be checked. The last tests feed the controller parser broken input to see what it
 * rejects whole and what it only skips.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::EngineTest;

// Four 10x10 frames side by side on a 40x20 sheet (the lower half unused).
std::shared_ptr<SpriteAtlas> FourFrames() {
  auto tex = Texture::Generate(40, 20, [](int x, int) { return Color{x / 40.0f, 0, 0, 1}; });
  const char* xml = R"(<TextureAtlas imagePath="sheet.png">
    <SubTexture name="a0" x="0" y="0" width="10" height="10"/>
    <SubTexture name="a1" x="10" y="0" width="10" height="10"/>
    <SubTexture name="a2" x="20" y="0" width="10" height="10"/>
    <SubTexture name="a3" x="30" y="0" width="10" height="10"/>
  </TextureAtlas>)";
  return SpriteAtlas::Parse(xml, tex);
}

TEST(SpriteAtlasTest, FramesFlipToBottomLeftAndKeepTrimOffsets) {
  auto tex = Texture::Generate(64, 32, [](int, int) { return Color::white(); });
  const char* xml = R"(<TextureAtlas imagePath="bf.png"><Group>
    <SubTexture name="idle0000" x="4" y="2" width="20" height="10"
                frameX="-5" frameY="-3" frameWidth="30" frameHeight="16"/>
    <SubTexture name="plain" x="30" y="20" width="10" height="12"/>
    <SubTexture name="idle0000" x="0" y="0" width="1" height="1"/>
    <SubTexture name="empty" x="0" y="0" width="0" height="4"/>
    <SubTexture name="wide" x="60" y="0" width="10" height="4"/>
  </Group></TextureAtlas>)";
  auto atlas = SpriteAtlas::Parse(xml, tex, nullptr, {0.5f, 0});
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->imagePath(), "bf.png");
  // Five frames are listed and four stay. The second idle0000 counts here, but Get returns the
  // first, as the rect below shows.
  ASSERT_EQ(atlas->sprites().size(), 4u);  // the sizeless frame is dropped
  auto idle = atlas->Get("idle0000");
  ASSERT_TRUE(idle);
  // The XML measures y from the top and the rect from the bottom: 32 - 2 - 10 = 20.
  EXPECT_EQ(idle->rect, (Rect{4, 32 - 2 - 10, 20, 10}));
  // Bottom centre of the 30x16 frame is (15, 0); the trimmed rect starts at
  // x 5 and its bottom lies 16 - 3 - 10 = 3 above the frame's bottom.
  EXPECT_NEAR(idle->pivot.x, (15.0f - 5) / 20, 1e-5);
  // Gives -0.3: a pivot may lie outside the trimmed rect, because it refers to the untrimmed
  // frame.
  EXPECT_NEAR(idle->pivot.y, (0.0f - 3) / 10, 1e-5);
  auto plain = atlas->Get("plain");
  EXPECT_EQ(plain->rect, (Rect{30, 0, 10, 12}));
  EXPECT_EQ(plain->pivot, (Vec2{0.5f, 0}));
  // The frame would reach x 70 on a sheet 64 wide, so 64 - 60 = 4 is left.
  EXPECT_EQ(atlas->Get("wide")->rect.width, 4);  // cut at the sheet's edge
  EXPECT_EQ(atlas->Get("missing"), nullptr);
  std::string error;
  EXPECT_EQ(SpriteAtlas::Parse("<TextureAtlas><SubTexture", tex, &error), nullptr);
  EXPECT_FALSE(error.empty());
}

// Shared by most animator tests, whose expected frames and times depend on these numbers. The idle
// clip lasts 4 / 4 = 1 s; sing lasts 0.5 s and plays at speed 2, so it is over in 0.25 s. The hp
// limits leave a gap: low is entered below 2 and left only above 3, so 2 and 3 change nothing.
const char* kController = R"({
  "parameters": [
    {"name": "left", "type": "trigger"}, {"name": "run", "type": "bool"},
    {"name": "hp", "type": "int", "default": 5}, {"name": "IdleSpeed", "type": "float", "default": 1}
  ],
  "defaultState": "idle",
  "clips": {
    "idle": {"frames": ["a0", "a1", "a2", "a3"], "fps": 4, "loop": true},
    "sing": {"frames": ["a2", "a3"], "fps": 4, "loop": false},
    "run": {"frames": ["a1"], "fps": 4, "loop": true}
  },
  "states": [
    {"name": "idle", "clip": "idle", "speedParameter": "IdleSpeed",
     "events": [{"time": 0, "function": "Step", "int": 1}, {"time": 0.5, "function": "Step", "int": 2, "string": "half"}]},
    {"name": "sing", "clip": "sing", "speed": 2},
    {"name": "run", "clip": "run"},
    {"name": "low", "clip": "run"}
  ],
  "transitions": [
    {"from": "any", "to": "sing", "conditions": [{"param": "left", "mode": "trigger"}]},
    {"from": "idle", "to": "run", "conditions": [{"param": "run", "mode": "true"}]},
    {"from": "run", "to": "idle", "conditions": [{"param": "run", "mode": "false"}]},
    {"from": "idle", "to": "low", "conditions": [{"param": "hp", "mode": "less", "value": 2}]},
    {"from": "low", "to": "idle", "conditions": [{"param": "hp", "mode": "greater", "value": 3}]},
    {"from": "sing", "to": "idle", "conditions": [], "hasExitTime": true, "exitTime": 1.0}
  ]
})";

class AnimatorTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    atlas = FourFrames();
    controller = AnimatorController::Parse(kController, nullptr, atlas);
    ASSERT_TRUE(controller);
    SceneObject* o = SceneObject::Create("singer");
    sprite = o->AddComponent<SpriteRenderer>();
    anim = o->AddComponent<Animator>();
    // Enters the default state and shows its first frame at once, so tests can check both before
    // any Advance.
    anim->SetController(controller);
  }
  std::string Frame() const { return sprite->sprite ? sprite->sprite->name : ""; }

  std::shared_ptr<SpriteAtlas> atlas;
  std::shared_ptr<AnimatorController> controller;
  SpriteRenderer* sprite = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AnimatorTest, ClipFramesAdvanceLoopAndFollowSpeedParameter) {
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_EQ(Frame(), "a0");
  struct Case {
    float advance;
    const char* frame;
  } cases[] = {{0.2f, "a0"}, {0.1f, "a1"}, {0.5f, "a3"}, {0.25f, "a0"} /* wrapped */};
  // The steps add up: 0.2, 0.3, 0.8 and 1.05 s. At 4 fps that is frame 0, 1, 3 and, past the 1 s
  // loop, 0 again.
  for (auto& c : cases) {
    anim->Advance(c.advance);
    EXPECT_EQ(Frame(), c.frame) << "after +" << c.advance;
  }
  // The time is not wrapped with the frames: 1.05 means one full pass and a twentieth of the next.
  EXPECT_NEAR(anim->normalizedTime(), 1.05f / 1.0f, 1e-4);
  anim->SetFloat("IdleSpeed", 2);  // the state's speed follows the parameter
  // At speed 2 this adds 0.5 s, giving 1.55 s; 0.55 s into the pass is frame 2.
  anim->Advance(0.25f);
  EXPECT_EQ(Frame(), "a2");
  // The length comes from frames and rate alone, so the doubled speed leaves it at 1 s.
  EXPECT_FLOAT_EQ(controller->FindClip("idle")->length(), 1.0f);
}

TEST_F(AnimatorTest, TransitionsFollowParameters) {
  struct Case {
    std::function<void(Animator&)> act;
    const char* state;
  } cases[] = {
      {[](Animator& a) { a.SetBool("run", true); }, "run"},
      {[](Animator& a) { a.SetBool("run", false); }, "idle"},
      {[](Animator& a) { a.SetInteger("hp", 1); }, "low"},
      {[](Animator& a) { a.SetInteger("hp", 3); }, "low"},  // 3 is not above 3
      {[](Animator& a) { a.SetInteger("hp", 4); }, "idle"},
      {[](Animator& a) { a.SetTrigger("left"); }, "sing"},
  };
  // The order of the cases matters, since each one starts in the state the one before it left.
  for (auto& c : cases) {
    c.act(*anim);
    anim->Advance(0.01f);
    EXPECT_EQ(anim->currentState(), c.state);
  }
  // The trigger was consumed by the transition it fired.
  EXPECT_FALSE(anim->GetBool("left"));
}

TEST_F(AnimatorTest, TriggerWaitsUntilUsedAndCanBeReset) {
  anim->SetBool("run", true);
  anim->Advance(0.01f);
  ASSERT_EQ(anim->currentState(), "run");
  anim->SetTrigger("left");
  // No Advance has run since the trigger was set, so it is dropped before a transition can use it.
  anim->ResetTrigger("left");
  anim->Advance(0.01f);
  EXPECT_EQ(anim->currentState(), "run");
  anim->SetTrigger("left");  // "any" goes first, even over the run state's own way out
  anim->SetBool("run", false);
  anim->Advance(0.01f);
  EXPECT_EQ(anim->currentState(), "sing");
}

TEST_F(AnimatorTest, ExitTimeReturnsAfterOnePassAndNonLoopHolds) {
  anim->SetTrigger("left");
  anim->Advance(0.01f);
  ASSERT_EQ(anim->currentState(), "sing");
  EXPECT_EQ(Frame(), "a2");
  anim->Advance(0.2f);  // speed 2: 0.4 s of a 0.5 s clip
  EXPECT_EQ(anim->currentState(), "sing");
  EXPECT_EQ(Frame(), "a3");
  // Adds 0.12 s at speed 2, which takes the clip past its 0.5 s end and so past exit time 1.0.
  anim->Advance(0.06f);
  EXPECT_EQ(anim->currentState(), "idle");

  // A non-looping clip with no way out keeps its last frame.
  auto held = AnimatorController::Parse(
      R"({"clips": {"c": {"frames": ["a0", "a1"], "fps": 10}}, "states": [{"name": "s", "clip": "c"}]})", nullptr,
      atlas);
  // This JSON gives no "loop", and the clip then does not loop.
  anim->SetController(held);
  anim->Advance(5);
  EXPECT_EQ(Frame(), "a1");
  // Time runs on although the frame is held, so a value above 1 tells that the clip has ended.
  EXPECT_GT(anim->normalizedTime(), 1);
}

TEST_F(AnimatorTest, EventsFireOnceEachPassWithTheirArguments) {
  std::vector<std::pair<int, std::string>> got;
  anim->AddEventHandler("Step", [&](const AnimationEventArg& a) {
    got.push_back({a.intParameter, a.stringParameter});
  });
  // The handler was added after the controller was set and still gets the event at time 0, so
  // entry events fire in the first Advance and not in SetController.
  anim->Advance(0.25f);
  EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{1, ""}}));  // time 0 fires on entry
  // Ends exactly on 0.5, and the event there fires now. The zero step that follows must not fire
  // it again.
  anim->Advance(0.25f);
  EXPECT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], (std::pair<int, std::string>{2, "half"}));
  anim->Advance(0.0f);
  EXPECT_EQ(got.size(), 2u);
  // Runs from 0.5 to 1.5 s: the event at 0.5 is not repeated at the start, the one at 0 fires at
  // 1.0 and the one at 0.5 fires at 1.5.
  anim->Advance(1.0f);  // a whole pass: the next 0 and 0.5 once each
  EXPECT_EQ(got.size(), 4u);
  got.clear();
  anim->Play("idle", 0.6f);  // events before the start point stay quiet
  anim->Advance(0.1f);
  EXPECT_TRUE(got.empty());
}

TEST_F(AnimatorTest, HandlerMaySwapTheControllerMidEvent) {
  auto other = AnimatorController::Parse(
      R"({"clips": {"c": {"frames": ["a3"]}}, "states": [{"name": "other", "clip": "c"}]})", nullptr, atlas);
  int calls = 0;
  anim->AddEventHandler("Step", [&](const AnimationEventArg&) {
    ++calls;
    anim->SetController(other);
  });
  // The first event swaps the controller, and the rest of this step must not go on with events of
  // the old one: one call, not several.
  anim->Advance(2.0f);  // would pass four events on the old controller
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(anim->currentState(), "other");
  EXPECT_EQ(Frame(), "a3");
  EXPECT_FALSE(anim->HasParameter("left"));
}

TEST_F(AnimatorTest, MissingHandlerIsLoggedOnce) {
  // Drops lines logged during SetUp, so that only those from this Advance are counted.
  Log::ClearCaptured();
  anim->Advance(3.0f);
  int lines = 0;
  for (auto& l : Log::Captured()) lines += l.text.find("'Step'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(AnimatorTest, PlayAtNormalisedTimeThenHalt) {
  // The start point is a share of the clip: 0.75 of 1 s at 4 fps is frame 3, shown without an
  // Advance.
  anim->Play("idle", 0.75f);
  EXPECT_EQ(Frame(), "a3");
  anim->speed = 0;
  anim->Advance(1);
  EXPECT_EQ(Frame(), "a3");
  EXPECT_NEAR(anim->normalizedTime(), 0.75f, 1e-5);
  // An unknown state leaves the current one playing and logs a warning.
  anim->Play("nowhere");
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_TRUE(Log::Contains("no state 'nowhere'", LogLevel::Warning));
}

TEST_F(AnimatorTest, ParametersResetOnSwapAndUnknownNamesAreHarmless) {
  EXPECT_TRUE(anim->HasParameter("hp"));
  EXPECT_FALSE(anim->HasParameter("HP"));
  anim->SetInteger("hp", 9);
  // A controller parsed from the same text is still a new one, so hp goes back to its default 5
  // instead of keeping 9.
  anim->SetController(AnimatorController::Parse(kController, nullptr, atlas));
  EXPECT_EQ(anim->GetInteger("hp"), 5);
  anim->SetTrigger("nothing");
  EXPECT_EQ(anim->GetFloat("nothing"), 0);
  // Without a controller the animator has no state and no parameters, and Advance must still be
  // harmless.
  anim->SetController(nullptr);
  anim->Advance(1);
  EXPECT_EQ(anim->currentState(), "");
  EXPECT_FALSE(anim->HasParameter("hp"));
}

TEST_F(AnimatorTest, DrivenByTheFrameLoop) {
  // Lands just where the second frame begins at 4 fps; one step fewer would still show a0.
  Step(15);  // a quarter second at 60 fps
  EXPECT_EQ(Frame(), "a1");
  anim->SetTrigger("left");
  Step();
  EXPECT_EQ(anim->currentState(), "sing");
}

TEST(AnimatorControllerTest, RejectsWhatIsNotAController) {
  struct Case {
    const char* json;
    const char* why;
  } cases[] = {
      {"not json", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {R"({"states": []})", "no states"},
      {R"({"states": [{"clip": "x"}]})", "a state has no name"},
      {R"({"states": [{"name": "a"}, {"name": "a"}]})", "state 'a' is defined twice"},
  };
  for (auto& c : cases) {
    std::string error;
    // The whole message is compared below, so rewording a parser error means changing this table
    // too.
    EXPECT_EQ(AnimatorController::Parse(c.json, &error), nullptr) << c.json;
    EXPECT_EQ(error, c.why);
  }
}

TEST(AnimatorControllerTest, SkipsBrokenTransitionsAndKeepsTheRest) {
  auto c = AnimatorController::Parse(R"({
    "parameters": [{"name": "p", "type": "bool"}, {"name": "p", "type": "float"}, {"name": "q", "type": "colour"}],
    "defaultState": "b",
    "clips": {"c": {"frames": ["none"], "fps": -3}},
    "states": [{"name": "a", "clip": "c"}, {"name": "b", "clip": "missing"}],
    "transitions": [
      {"from": "a", "to": "zzz", "conditions": [{"param": "p", "mode": "true"}]},
      {"from": "a", "to": "b", "conditions": [{"param": "p", "mode": "sideways"}]},
      {"from": "a", "to": "b"},
      {"from": "any", "to": "a", "conditions": [{"param": "ghost", "mode": "true"}]},
      {"from": "b", "to": "a", "hasExitTime": true}
    ]})");
  ASSERT_TRUE(c);
  // The first "p" wins over its duplicate, and "q" is dropped for its unknown type.
  EXPECT_EQ(c->parameters.size(), 1u);
  EXPECT_EQ(c->parameters[0].type, AnimatorParameterType::Bool);
  // States are referred to by their place in the list, and "b" is the second.
  EXPECT_EQ(c->defaultState, 1);
  // A rate of -3 cannot be played, so the parser falls back to 12.
  EXPECT_EQ(c->FindClip("c")->frameRate, 12);
  // Five are listed. One that leads to an unknown state, for instance, cannot be kept, but it does
  // not cost the controller its other transitions.
  ASSERT_EQ(c->transitions.size(), 2u);
  EXPECT_EQ(c->transitions[0].conditions[0].parameter, -1);  // never holds
  // A state whose clip is unknown stays in the list with a null clip, so code that plays a state
  // must allow for that.
  EXPECT_EQ(c->states[1].clip, nullptr);
}

}  // namespace
}  // namespace nf
