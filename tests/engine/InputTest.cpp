/*
 * Feeds the input state from scripts, direct calls and SDL events, then reads it back through the
 * queries a game uses. The fixture tests advance frames with Step(), while calls made through In
 * change the current frame at once. The rule behind most cases is that a finger shows one phase a
 * frame, so a change that would hide an earlier one waits for the next frame. The SDL test has no
 * engine: it begins each frame by hand and resets the shared input state before and after.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Platform.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

class InputTest : public test::EngineTest {};

using test::EngineTest;
using In = Input::Internal;

// Snapshot of the first touch together with the touch count, so one call gives a test row all it
// compares.
struct Seen {
  int count;
  int fingerId;
  TouchPhase phase;
  Vec2 position;
  Vec2 delta;
};

// With no touch down the count is 0 and the finger id -1, so a caller that asserts the count first
// stops before it compares meaningless fields.
Seen Look() {
  if (Input::touchCount() == 0) return {0, -1, TouchPhase::Canceled, {}, {}};
  Touch t = Input::GetTouch(0);
  return {Input::touchCount(), t.fingerId, t.phase, t.position, t.deltaPosition};
}

TEST_F(InputTest, ScriptedTouchGoesThroughEveryPhaseFrameByFrame) {
  // With frame timing a step's time is a frame number, and the first Step() after Play() is frame
  // 0.
  ScriptedInput s(ScriptedInput::Timing::Frame);
  s.Down(0, 3, {10, 20}).Move(2, 3, {15, 26}).Up(4, 3, {18, 30});
  ScriptedInput::Play(std::move(s));

  struct Row {
    TouchPhase phase;
    Vec2 position, delta;
  };
  // Deltas are measured from the position one frame earlier. Frame 2 gives (15,26) - (10,20) =
  // (5,6), and the lift in frame 4 moves the finger too: (18,30) - (15,26) = (3,4).
  const Row rows[] = {
      {TouchPhase::Began, {10, 20}, {0, 0}},       // frame 0
      {TouchPhase::Stationary, {10, 20}, {0, 0}},  // frame 1: nothing happened
      {TouchPhase::Moved, {15, 26}, {5, 6}},       // frame 2
      {TouchPhase::Stationary, {15, 26}, {0, 0}},  // frame 3
      {TouchPhase::Ended, {18, 30}, {3, 4}},       // frame 4
  };
  for (const Row& r : rows) {
    Step();
    Seen s = Look();
    ASSERT_EQ(s.count, 1);
    EXPECT_EQ(s.fingerId, 3);
    EXPECT_EQ(s.phase, r.phase);
    EXPECT_EQ(s.position, r.position);
    EXPECT_EQ(s.delta, r.delta);
  }
  // An Ended touch is visible for one frame. On the next it is gone, and the script, with no steps
  // left, no longer counts as playing.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(ScriptedInput::playing());
}

TEST_F(InputTest, TapWithinOneFrameIsSeenAsBeganThenEnded) {
  ScriptedInput s(ScriptedInput::Timing::Frame);
  // A tap of length 0 puts the press and the lift in frame 0. The lift is held back a frame,
  // otherwise the game would miss one of the two phases.
  s.Tap(0, 0, {5, 5}, 0);
  ScriptedInput::Play(std::move(s));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, LosingFocusCancelsEveryTouchAndReleasesKeys) {
  Step();
  In::FingerDown(111, {1, 1});
  In::FingerDown(222, {2, 2});
  In::Key(KeyCode::Space, true);
  Step();  // both fingers now Stationary, Space held
  ASSERT_EQ(Input::touchCount(), 2);
  // The effect is visible without another Step(): in this same frame both touches turn Canceled
  // and Space reads as released and no longer held.
  In::FocusLost();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // A finger that had only just gone down is still reported as Began first.
  In::FingerDown(333, {3, 3});
  In::FocusLost();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // The cancel was held back behind the Began, so game code that pairs a touch's start with its
  // end still gets both.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, KeysReportDownHeldAndUpOnTheirFrames) {
  ScriptedInput s(ScriptedInput::Timing::Frame);
  s.KeyDown(0, KeyCode::Escape).KeyUp(2, KeyCode::Escape).KeyDown(3, KeyCode::A).KeyUp(3, KeyCode::A);
  ScriptedInput::Play(std::move(s));
  // `held` is true from the frame of the press up to, but not including, the frame of the release.
  struct Row {
    KeyCode key;
    bool down, held, up;
  };
  const Row frames[][2] = {
      {{KeyCode::Escape, true, true, false}, {KeyCode::A, false, false, false}},
      {{KeyCode::Escape, false, true, false}, {KeyCode::A, false, false, false}},
      {{KeyCode::Escape, false, false, true}, {KeyCode::A, false, false, false}},
      // down and up inside one frame: pressed now, released next frame
      {{KeyCode::Escape, false, false, false}, {KeyCode::A, true, true, false}},
      {{KeyCode::Escape, false, false, false}, {KeyCode::A, false, false, true}},
  };
  int frame = 0;
  for (const auto& rows : frames) {
    Step();
    for (const Row& r : rows) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << " key " << KeyName(r.key));
      EXPECT_EQ(Input::GetKeyDown(r.key), r.down);
      EXPECT_EQ(Input::GetKey(r.key), r.held);
      EXPECT_EQ(Input::GetKeyUp(r.key), r.up);
    }
    // Back follows the press of Escape and not its being held: frame 1, where the key is still
    // down, must read false.
    EXPECT_EQ(Input::backPressed(), frame == 0);
    ++frame;
  }
}

TEST_F(InputTest, MouseIsFingerZeroAndDeviceFingersGetSmallIds) {
  Step();
  In::MouseButton(0, true, {40, 50});
  // The large device id is replaced by the smallest free one. The mouse already holds 0, so this
  // finger becomes 1.
  In::FingerDown(987654321, {60, 70});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec2{40, 50}));
  Step();
  In::MouseMove({45, 52});
  // A move counts within the frame it arrives in. Its delta is taken from where the previous frame
  // ended: (45,52) - (40,50) = (5,2).
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vec2{5, 2}));
  In::MouseButton(0, false, {45, 52});
  In::FingerUp(987654321, {60, 70});
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Two frames are enough for both lifts to be shown and dropped, which frees id 0 for the finger
  // below.
  Step(2);
  // With the mouse up, a lone finger takes id 0.
  In::FingerDown(5, {1, 1});
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  // Two quick clicks: the second press waits out the first one's Ended.
  Step();
  In::FingerUp(5, {1, 1});
  Step(2);
  // Press and release arrive in one frame, so the release shows after the next Step(). The press
  // at (2,2) comes in that frame, while finger 0 is still Ended, and its Began appears one Step()
  // later.
  In::MouseButton(0, true, {1, 1});
  In::MouseButton(0, false, {1, 1});
  Step();
  In::MouseButton(0, true, {2, 2});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Buttons out of range are simply never pressed.
  EXPECT_FALSE(Input::GetMouseButton(7));
  // An index past the last touch gives a touch with finger id -1.
  EXPECT_EQ(Input::GetTouch(9).fingerId, -1);
}

TEST_F(InputTest, InjectedFingerNeverAppearsTwiceInOneFrame) {
  Step();
  In::Inject(2, {1, 1}, TouchPhase::Began);
  Step();
  In::Inject(2, {1, 1}, TouchPhase::Ended);
  // The new Began may not replace the Ended of the same finger. It waits a frame and keeps its own
  // position, so (9,9) is what shows up then.
  In::Inject(2, {9, 9}, TouchPhase::Began);  // the autoplay taps again at once
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vec2{9, 9}));
}

TEST_F(InputTest, TimedScriptFollowsUnscaledTime) {
  Time::SetTimeScale(0);  // a paused game still hears the player
  ScriptedInput s;        // unscaled seconds
  s.Tap(0.1, 0, {7, 7}, 0.05);
  ScriptedInput::Play(std::move(s));
  // -1 marks a phase that was not seen, so a lost press or lift fails the comparisons below.
  int beganFrame = -1, endedFrame = -1;
  for (int f = 0; f < 20; ++f) {
    Step();
    if (Input::touchCount() && Input::GetTouch(0).phase == TouchPhase::Began) beganFrame = f;
    if (Input::touchCount() && Input::GetTouch(0).phase == TouchPhase::Ended) endedFrame = f;
  }
  // 60 fps: 0.1 s is reached on the 6th frame after Play, 0.15 s on the 9th.
  EXPECT_EQ(beganFrame, 5);
  EXPECT_EQ(endedFrame, 8);
}

TEST(ScriptedInputJson, ReadsStepsAndRejectsFaultsWithAReason) {
  auto ok = ScriptedInput::FromJson(R"({"timing":"frame","steps":[
      {"at":0,"touch":"down","finger":1,"x":10,"y":20},
      {"at":2,"key":"Escape","down":true},
      {"at":3,"focusLost":true},
      {"at":1,"touch":"up","finger":1}]})");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->timing(), ScriptedInput::Timing::Frame);
  ASSERT_EQ(ok->steps().size(), 4u);
  EXPECT_EQ(ok->steps()[0].position, (Vec2{10, 20}));
  // Steps keep the order they were written in: the key step at 2 stays second, although the step
  // at 1 comes last in the text.
  EXPECT_EQ(ok->steps()[1].key, KeyCode::Escape);

  // `why` is just a part of the expected message. Missing, negative and non-numeric times share
  // one message, as do an array root and text that is cut off.
  const struct {
    const char* text;
    const char* why;
  } bad[] = {
      {"[1,2]", "not a JSON object"},
      {"{\"steps\":[{\"at\":0,\"touch\":\"down\"", "not a JSON object"},
      {R"({"timing":"beats","steps":[]})", "unknown timing"},
      {R"({"steps":5})", "no \"steps\""},
      {R"({"steps":[{"touch":"down"}]})", "non-negative \"at\""},
      {R"({"steps":[{"at":-1,"touch":"down"}]})", "non-negative \"at\""},
      {R"({"steps":[{"at":"soon","touch":"down"}]})", "non-negative \"at\""},
      {R"({"steps":[{"at":0,"touch":"swipe"}]})", "unknown touch kind"},
      {R"({"steps":[{"at":0,"touch":"down","finger":-2}]})", "finger outside"},
      {R"({"steps":[{"at":0,"key":"Hyper"}]})", "unknown key"},
      {R"({"steps":[{"at":0}]})", "neither"},
  };
  for (const auto& b : bad) {
    std::string error;
    EXPECT_FALSE(ScriptedInput::FromJson(b.text, &error)) << b.text;
    EXPECT_NE(error.find(b.why), std::string::npos) << b.text << " -> " << error;
  }
  // Wrong types read as defaults instead of throwing.
  auto typed = ScriptedInput::FromJson(R"({"steps":[{"at":0,"touch":"down","x":"left"}]})");
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->steps()[0].position, (Vec2{0, 0}));
}

}  // namespace
}  // namespace nf

namespace nf {
namespace {

// The window platform turns SDL events into game input. Only SDL's event
// queue is started: a real window and renderer pull in drivers whose own
// allocations read as leaks under the sanitizer.
TEST(SdlInput, WindowEventsArriveAsGameInput) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  Input::Internal::Reset();
  auto platform = CreateSdlPlatform();
  bool quit = false;
  // BeginFrame() comes before polling so that the events belong to the new frame. The loop copies
  // each event because SDL_PushEvent takes a non-const pointer.
  auto frame = [&](std::initializer_list<SDL_Event> events) {
    Input::Internal::BeginFrame();
    for (SDL_Event e : events) SDL_PushEvent(&e);
    platform->PollEvents(quit);
  };
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_LEFT;
  SDL_Event fakeClick = click;  // what SDL makes up from a finger
  // SDL marks a mouse event it made from a touch with this id. The platform has to ignore it, or
  // one finger would act as a mouse press as well.
  fakeClick.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window, so 0.5 is the middle of its width.
  finger.tfinger.x = 0.5f;
  frame({key, click, fakeClick, finger});
  EXPECT_TRUE(Input::backPressed());
  // Four events leave two touches: the real click as finger 0 and device finger 77 under id 1.
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));

  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  frame({focus});
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Canceled);
  // No key-up event was sent for Escape; the loss of focus alone releases it.
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));

  SDL_Event close{};
  close.type = SDL_QUIT;
  frame({close});
  EXPECT_TRUE(quit);
  // The input state is shared by the whole process, so it is cleared here for whichever test runs
  // next.
  Input::Internal::Reset();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace nf
