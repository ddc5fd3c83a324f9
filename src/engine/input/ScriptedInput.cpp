/*
 * Collects timed steps, from chained calls or from JSON, and replays them into the input. Play
 * hands the list to a single shared player, sorted by moment, and each Feed applies the steps that
 * have come due since the last one. They enter through Input::Internal, so they follow the same
 * rules for quick taps and repeated presses as other input. Starting a script drops the one before
 * it.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Time.h"

namespace nf {
namespace {

// next is the first step not yet applied. active stays true after the last step, so playing() and
// pending() also compare next with the number of steps.
struct Player {
  bool active = false;
  ScriptedInput::Timing timing = ScriptedInput::Timing::UnscaledTime;
  std::vector<ScriptedInput::Step> steps;
  size_t next = 0;
  double startTime = 0;
  std::int64_t startFrame = 0;
};

// Readers that never throw on a wrong type (the script is outside data).
double Number(const nlohmann::json& o, const char* key, double def) {
  auto it = o.find(key);
  // A value of the wrong type counts as missing, so "x": "10" gives the default.
  return it != o.end() && it->is_number() ? it->get<double>() : def;
}
bool Flag(const nlohmann::json& o, const char* key, bool def) {
  auto it = o.find(key);
  return it != o.end() && it->is_boolean() ? it->get<bool>() : def;
}
std::string Text(const nlohmann::json& o, const char* key, const std::string& def) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : def;
}

Player& P() {
  static Player p;
  return p;
}

void Apply(const ScriptedInput::Step& s) {
  using Kind = ScriptedInput::Step::Kind;
  switch (s.kind) {
    case Kind::Touch: Input::Internal::Inject(s.fingerId, s.position, s.phase); break;
    case Kind::Key: Input::Internal::Key(s.key, s.down); break;
    case Kind::FocusLost: Input::Internal::FocusLost(); break;
    case Kind::Wheel:
      // The pointer moves first, so a reader finds the turn and its place in the same frame. A
      // live mouse touch is moved along.
      Input::Internal::MouseMove(s.position);
      Input::Internal::MouseWheel(s.notches);
      break;
  }
}

}  // namespace

ScriptedInput& ScriptedInput::Add(Step s) {
  // Steps may be added in any order of time, since Play sorts them.
  steps_.push_back(s);
  return *this;
}

namespace {
ScriptedInput::Step TouchStep(double at, int id, Vec2 p, TouchPhase phase) {
  ScriptedInput::Step s;
  s.at = at;
  s.fingerId = id;
  s.position = p;
  s.phase = phase;
  return s;
}
ScriptedInput::Step KeyStep(double at, KeyCode k, bool down) {
  ScriptedInput::Step s;
  s.kind = ScriptedInput::Step::Kind::Key;
  s.at = at;
  s.key = k;
  s.down = down;
  return s;
}
}  // namespace

ScriptedInput& ScriptedInput::Down(double at, int id, Vec2 p) { return Add(TouchStep(at, id, p, TouchPhase::Began)); }
ScriptedInput& ScriptedInput::Move(double at, int id, Vec2 p) { return Add(TouchStep(at, id, p, TouchPhase::Moved)); }
ScriptedInput& ScriptedInput::Up(double at, int id, Vec2 p) { return Add(TouchStep(at, id, p, TouchPhase::Ended)); }
// The empty position is never used: Inject cancels a touch where it stands.
ScriptedInput& ScriptedInput::Cancel(double at, int id) { return Add(TouchStep(at, id, {}, TouchPhase::Canceled)); }
ScriptedInput& ScriptedInput::Tap(double at, int id, Vec2 p, double hold) {
  // Tap(2, 0, p, 3) goes down at 2 and up at 5. With a hold of 0 both fall due together, and the
  // input still shows Began first and Ended a frame later.
  return Down(at, id, p).Up(at + hold, id, p);
}
ScriptedInput& ScriptedInput::KeyDown(double at, KeyCode k) { return Add(KeyStep(at, k, true)); }
ScriptedInput& ScriptedInput::KeyUp(double at, KeyCode k) { return Add(KeyStep(at, k, false)); }
ScriptedInput& ScriptedInput::FocusLost(double at) {
  Step s;
  s.kind = Step::Kind::FocusLost;
  s.at = at;
  return Add(s);
}

ScriptedInput& ScriptedInput::Wheel(double at, Vec2 p, Vec2 notches) {
  Step s;
  s.kind = Step::Kind::Wheel;
  s.at = at;
  s.position = p;
  s.notches = notches;
  return Add(s);
}

std::optional<ScriptedInput> ScriptedInput::FromJson(std::string_view text, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<ScriptedInput> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The last argument turns exceptions off; bad text comes back as a discarded value.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("input script is not a JSON object");
  std::string timing = Text(j, "timing", "time");
  if (timing != "time" && timing != "frame") return fail("unknown timing \"" + timing + "\"");
  ScriptedInput script(timing == "frame" ? Timing::Frame : Timing::UnscaledTime);
  auto stepsIt = j.find("steps");
  if (stepsIt == j.end() || !stepsIt->is_array()) return fail("input script has no \"steps\" array");
  int index = 0;
  for (const auto& s : *stepsIt) {
    std::string where = "step " + std::to_string(index++);
    if (!s.is_object()) return fail(where + " is not an object");
    double t = Number(s, "at", -1);
    // A missing or non-numeric "at" was read as -1 and is refused here as well.
    if (!(t >= 0)) return fail(where + " needs a non-negative \"at\"");
    if (s.contains("touch")) {
      std::string kind = Text(s, "touch", "");
      double finger = Number(s, "finger", 0);
      Vec2 p{static_cast<float>(Number(s, "x", 0)), static_cast<float>(Number(s, "y", 0))};
      // The range is checked before the casts below, as a double too large for int has no defined
      // result there. A fraction is cut off, so 1.7 means finger 1.
      if (!(finger >= 0 && finger <= 64)) return fail(where + " has a finger outside 0..64");
      if (kind == "down")
        script.Down(t, static_cast<int>(finger), p);
      else if (kind == "move")
        script.Move(t, static_cast<int>(finger), p);
      else if (kind == "up")
        script.Up(t, static_cast<int>(finger), p);
      else if (kind == "cancel")
        script.Cancel(t, static_cast<int>(finger));
      else
        return fail(where + " has an unknown touch kind \"" + kind + "\"");
    } else if (s.contains("key")) {
      KeyCode k = KeyFromName(Text(s, "key", ""));
      if (k == KeyCode::None) return fail(where + " names an unknown key");
      // Without "down" the step is a press, so a release has to say false.
      Flag(s, "down", true) ? script.KeyDown(t, k) : script.KeyUp(t, k);
    } else if (Flag(s, "focusLost", false)) {
      script.FocusLost(t);
    } else {
      return fail(where + " is neither a touch, a key nor a focus loss");
    }
  }
  return script;
}

void ScriptedInput::Play(ScriptedInput script) {
  Player& p = P();
  p.active = true;
  p.timing = script.timing_;
  p.steps = std::move(script.steps_);
  // The sort must be stable: if an up changed places with a down of the same moment, it would find
  // no finger to lift and the finger would stay down.
  std::stable_sort(p.steps.begin(), p.steps.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
  p.next = 0;
  p.startTime = Time::unscaledTime();
  p.startFrame = Time::frameCount();
}

void ScriptedInput::Stop() { P() = Player{}; }
bool ScriptedInput::playing() { return P().active && P().next < P().steps.size(); }
size_t ScriptedInput::pending() { return P().active ? P().steps.size() - P().next : 0; }

void ScriptedInput::Internal::Feed() {
  Player& p = P();
  if (!p.active) return;
  // After a Play at frame count 10, a Feed at 11 gives 0 and one at 13 gives 2. A Feed while the
  // count is still 10 gives -1, too early for a step at 0. In either timing, a long gap makes all
  // steps that came due fire in one call, in order; the 1e-9 absorbs rounding in the times.
  double now = p.timing == Timing::Frame ? static_cast<double>(Time::frameCount() - p.startFrame - 1)
                                         : Time::unscaledTime() - p.startTime;
  // Steps may stop or replace the script (a focus loss never does, but stay safe).
  while (p.active && p.next < p.steps.size() && p.steps[p.next].at <= now + 1e-9) Apply(p.steps[p.next++]);
}

}  // namespace nf
