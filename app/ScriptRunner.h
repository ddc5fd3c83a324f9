// A timed journey for headless checks (`notefall --script FILE`): taps on an
// interface object found by name (at its centre) or at a screen point, key
// presses, typed text (for the focused field), and screenshots, each at a
// moment in seconds of the run's clock (the fixed clock when headless, in
// step with the wall clock while real work such as a download runs). A
// "waitFor" step holds the script until the named object is visible (at most
// 600 s, or its "within" seconds) and the later steps' times count on from
// the moment it showed. An "autoplay" step switches the run's autoplay off
// (so a song can be lost) or back on. The
// run quits once the last step is done; a tap on a missing or hidden object,
// a wait that never ends, or a picture that cannot be written, fails it.
// A script is refused before the run when it nests deeper than a chart may,
// puts a step past the run's limit, or a picture in a folder that is missing.
//
//   [{"at": 1.5, "tap": "PlayButton"}, {"at": 2, "key": "Escape"},
//    {"at": 2.5, "tap": [540, 960]}, {"at": 3, "shot": "out.png"}, {"at": 4, "wait": true},
//    {"at": 5, "type": "mua"}, {"at": 6, "waitFor": "btnHome", "within": 90},
//    {"at": 7, "autoplay": false}]
//
// Points are pixels from the top-left corner, as in a screenshot.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace nf {

struct ScriptStep {
  enum class Kind { TapObject, TapPoint, Key, Shot, Wait, Type, WaitFor, Autoplay, Drop };
  double at = 0;
  Kind kind = Kind::Wait;
  std::string name;                            // object name, picture file, typed text or dropped file
  static constexpr double kLongestWait = 600;  // the most "within" may be, and its default
  double within = kLongestWait;                // the longest a waitFor may hold, in seconds
  Vec2 point;
  KeyCode key = KeyCode::None;
  bool on = false;  // autoplay switched on or off
};

class ScriptRunner : public Component {
 public:
  /// The steps in time order; nothing (with `error`) for a malformed script
  /// or one with a step later than `longest` seconds.
  static std::optional<std::vector<ScriptStep>> Parse(std::string_view text, double longest, std::string& error);
  /// A persistent runner that starts on the next frame.
  static ScriptRunner* Begin(std::vector<ScriptStep> steps);

  /// -1 while running, 0 when every step was done, 1 on a failure.
  int exitCode = -1;

 protected:
  void Update() override;

 private:
  bool Run(const ScriptStep& step);
  void Fail(const std::string& message);
  std::vector<ScriptStep> steps_;
  size_t next_ = 0;
  double start_ = -1;
  /// Seconds spent in waitFor steps beyond their own time.
  double held_ = 0;
  int framesAfterLast_ = 0;
};

}  // namespace nf
