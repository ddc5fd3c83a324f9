// A list of timed touches and keys fed into the input at the start of each
// frame, so tests and headless runs can play the game without a person.
//
//   ScriptedInput s(ScriptedInput::Timing::Frame);
//   s.Down(2, 0, {100, 80}).Move(3, 0, {120, 80}).Up(5, 0, {120, 80});
//   ScriptedInput::Play(std::move(s));
//
// Moments count from the Play call: frame 0 (or time 0) is the first frame
// that begins after it; a time moment fires on the first frame whose
// unscaled time since Play has reached it. Moments of equal value keep
// their insertion order.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace nf {

class ScriptedInput {
 public:
  enum class Timing { UnscaledTime, Frame };

  /// One scripted happening.
  struct Step {
    enum class Kind { Touch, Key, FocusLost, Wheel };
    Kind kind = Kind::Touch;
    double at = 0;
    int fingerId = 0;
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
    KeyCode key = KeyCode::None;
    bool down = false;
    Vec2 notches;  // a wheel's turn
  };

  explicit ScriptedInput(Timing timing = Timing::UnscaledTime) : timing_(timing) {}

  ScriptedInput& Down(double at, int fingerId, Vec2 position);
  ScriptedInput& Move(double at, int fingerId, Vec2 position);
  ScriptedInput& Up(double at, int fingerId, Vec2 position);
  ScriptedInput& Cancel(double at, int fingerId);
  /// Down at `at`, up at `at + hold` in the same place.
  ScriptedInput& Tap(double at, int fingerId, Vec2 position, double hold);
  ScriptedInput& KeyDown(double at, KeyCode key);
  ScriptedInput& KeyUp(double at, KeyCode key);
  ScriptedInput& FocusLost(double at);
  /// The mouse stands at `position` and its wheel turns by `notches`.
  ScriptedInput& Wheel(double at, Vec2 position, Vec2 notches);

  Timing timing() const { return timing_; }
  const std::vector<Step>& steps() const { return steps_; }

  /// Reads {"timing": "time"|"frame", "steps": [{"at": 1.5, "touch": "down",
  /// "finger": 0, "x": 10, "y": 20}, {"at": 2, "key": "Escape", "down": true},
  /// {"at": 3, "focusLost": true}]}. Touch kinds: down, move, up, cancel.
  /// On a fault returns nothing and says why in `error`.
  static std::optional<ScriptedInput> FromJson(std::string_view text, std::string* error = nullptr);

  /// Starts feeding this script (replacing any script that runs).
  static void Play(ScriptedInput script);
  static void Stop();
  /// A script is loaded and has steps left.
  static bool playing();
  static size_t pending();

  struct Internal {
    /// Applies the steps that are due; called by Input::Internal::BeginFrame.
    static void Feed();
  };

 private:
  ScriptedInput& Add(Step s);
  Timing timing_;
  std::vector<Step> steps_;
};

}  // namespace nf
