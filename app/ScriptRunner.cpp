/*
 * Turns a JSON script into sorted steps and plays them against the unscaled clock. Parse refuses a
 * malformed script as a whole, Begin puts the steps on an object that survives scene changes, and
 * Update passes each due step to Run, handling waitFor itself. Success and failure both end by
 * setting exitCode, which stops Update, and asking the engine to quit. A step can run later than
 * its time, but not before the step ahead of it.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/harness/Autoplay.h"
#include "songs/ChartText.h"
#include "songs/LevelData.h"

namespace nf {

namespace {
// Frames left after the last step, so its tap or key lands before quitting.
constexpr int kSettleFrames = 3;

// The chain below takes the first key it knows, in a fixed order: a step with both "tap" and "key"
// is a tap, and the other key is ignored without an error.
std::optional<ScriptStep> ParseStep(const Json& j, double longest, std::string& error) {
  if (!j.is_object() || !JsonFind(j, "at") || !JsonFind(j, "at")->is_number()) {
    error = "every step needs \"at\" (seconds): " + j.dump();
    return std::nullopt;
  }
  ScriptStep s;
  s.at = JsonNumber(j, "at");
  if (s.at < 0) {
    error = "\"at\" must not be negative: " + j.dump();
    return std::nullopt;
  }
  // A step the run can never reach would hold it for ever.
  if (!(s.at <= longest)) {
    // The negated test above also refuses a value that is not a number. The message drops the
    // limit's fraction: 90.5 reads as 90.
    error = "\"at\" is past the run's limit of " + std::to_string(static_cast<long long>(longest)) + " s: " + j.dump();
    return std::nullopt;
  }
  if (const Json* tap = JsonFind(j, "tap")) {
    if (tap->is_string() && !tap->get<std::string>().empty()) {
      s.kind = ScriptStep::Kind::TapObject;
      s.name = tap->get<std::string>();
    } else if (tap->is_array() && tap->size() == 2 && (*tap)[0].is_number() && (*tap)[1].is_number()) {
      s.kind = ScriptStep::Kind::TapPoint;
      s.point = {(*tap)[0].get<float>(), (*tap)[1].get<float>()};
    } else {
      error = "\"tap\" takes an object name or [x, y]: " + j.dump();
      return std::nullopt;
    }
  } else if (const Json* key = JsonFind(j, "key")) {
    s.kind = ScriptStep::Kind::Key;
    // A value that is not a string becomes None too, so it gets the same error as an unknown name.
    s.key = key->is_string() ? KeyFromName(key->get<std::string>()) : KeyCode::None;
    if (s.key == KeyCode::None) {
      error = "unknown key: " + j.dump();
      return std::nullopt;
    }
  } else if (const Json* typed = JsonFind(j, "type")) {
    if (!typed->is_string()) {
      error = "\"type\" takes a text: " + j.dump();
      return std::nullopt;
    }
    // An empty text is accepted here, unlike the names and file names of other steps.
    s.kind = ScriptStep::Kind::Type;
    s.name = typed->get<std::string>();
  } else if (const Json* until = JsonFind(j, "waitFor")) {
    if (!until->is_string() || until->get<std::string>().empty()) {
      error = "\"waitFor\" takes an object name: " + j.dump();
      return std::nullopt;
    }
    s.kind = ScriptStep::Kind::WaitFor;
    s.name = until->get<std::string>();
    if (const Json* within = JsonFind(j, "within")) {
      if (!within->is_number() || within->get<double>() <= 0 || within->get<double>() > ScriptStep::kLongestWait) {
        error = "\"within\" takes seconds above 0, at most " +
                std::to_string(static_cast<int>(ScriptStep::kLongestWait)) + ": " + j.dump();
        return std::nullopt;
      }
      s.within = within->get<double>();
    }
  } else if (const Json* shot = JsonFind(j, "shot")) {
    if (!shot->is_string() || shot->get<std::string>().empty()) {
      error = "\"shot\" takes a file name: " + j.dump();
      return std::nullopt;
    }
    s.kind = ScriptStep::Kind::Shot;
    s.name = shot->get<std::string>();
    // A bare "out.png" has an empty parent and needs no check; "shots/a.png" needs the folder
    // "shots". With the error code, is_directory returns false on trouble where it would otherwise
    // throw. Writing the picture can still fail later, in Run.
    std::filesystem::path folder = std::filesystem::path(s.name).parent_path();
    std::error_code ec;
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
      error = "the folder " + folder.string() + " of \"shot\" does not exist: " + j.dump();
      return std::nullopt;
    }
  } else if (const Json* autoplay = JsonFind(j, "autoplay")) {
    if (!autoplay->is_boolean()) {
      error = "\"autoplay\" takes true or false: " + j.dump();
      return std::nullopt;
    }
    s.kind = ScriptStep::Kind::Autoplay;
    s.on = autoplay->get<bool>();
  } else if (const Json* drop = JsonFind(j, "drop")) {
    if (!drop->is_string() || drop->get<std::string>().empty()) {
      error = "\"drop\" takes a file name: " + j.dump();
      return std::nullopt;
    }
    s.kind = ScriptStep::Kind::Drop;
    s.name = drop->get<std::string>();
  } else if (JsonFind(j, "wait")) {
    // Only the key's presence counts, not its value. The step does nothing when it comes due, but
    // as the last one it keeps the run alive until then.
    s.kind = ScriptStep::Kind::Wait;
  } else {
    error = "a step is a tap, key, type, waitFor, autoplay, drop, shot or wait: " + j.dump();
    return std::nullopt;
  }
  return s;
}
}  // namespace

std::optional<std::vector<ScriptStep>> ScriptRunner::Parse(std::string_view text, double longest, std::string& error) {
  // Checked before parsing, as a chart is: a deep tree costs the stack of
  // everything that walks it, the error message included.
  if (JsonDepth(text, kMaxChartDepth) > kMaxChartDepth) {
    error = "nested deeper than " + std::to_string(kMaxChartDepth) + " levels";
    return std::nullopt;
  }
  JsonResult parsed = ParseJson(text);
  if (!parsed) {
    error = parsed.error;
    return std::nullopt;
  }
  const Json* list = &*parsed.value;
  // Both a bare list and an object with "steps" are accepted. A missing "steps" leaves a null
  // pointer, which the next check catches.
  if (list->is_object()) list = JsonFind(*list, "steps");
  if (!list || !list->is_array()) {
    error = "a script is a list of steps";
    return std::nullopt;
  }
  std::vector<ScriptStep> steps;
  for (const Json& j : *list) {
    auto s = ParseStep(j, longest, error);
    if (!s) return std::nullopt;
    steps.push_back(*s);
  }
  // Stable, so steps with equal times keep their order in the file, such as a waitFor and the tap
  // that relies on it.
  std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return steps;
}

// The steps must already be in time order, as Parse leaves them, since Update looks only at the
// next one: in the order 5, 2 the second would wait until 5.
ScriptRunner* ScriptRunner::Begin(std::vector<ScriptStep> steps) {
  SceneObject* o = SceneObject::Create("ScriptRunner");
  Object::DontDestroyOnLoad(o);
  auto* runner = o->AddComponent<ScriptRunner>();
  runner->steps_ = std::move(steps);
  return runner;
}

void ScriptRunner::Fail(const std::string& message) {
  std::cerr << "notefall: script: " << message << std::endl;
  exitCode = 1;
  Engine::Quit();
}

// Returns false only after Fail has ended the run, so the caller must stop at once.
bool ScriptRunner::Run(const ScriptStep& step) {
  // Taps and keys go in through the scripted input, which plays them from
  // the start of the next frame: down there, up the frame after.
  switch (step.kind) {
    case ScriptStep::Kind::TapObject: {
      SceneObject* o = SceneObject::Find(step.name);
      RectTransform* rect = o ? o->GetComponent<RectTransform>() : nullptr;
      if (!o || !o->activeInHierarchy()) {
        Fail("no visible object named '" + step.name + "' at " + std::to_string(step.at) + " s");
        return false;
      }
      if (!rect) {
        Fail("'" + step.name + "' is not an interface object");
        return false;
      }
      Rect r = rect->ScreenRect();
      ScriptedInput in(ScriptedInput::Timing::Frame);
      in.Tap(0, 0, {r.x + r.width / 2, r.y + r.height / 2}, 1);
      ScriptedInput::Play(std::move(in));
      Log::Info("script: tap " + step.name);
      return true;
    }
    case ScriptStep::Kind::TapPoint: {
      ScriptedInput in(ScriptedInput::Timing::Frame);
      // Script points count down from the top, input positions up from the bottom: on a screen
      // 1920 high, y = 100 becomes 1820. The object tap above needs no flip.
      in.Tap(0, 0, {step.point.x, static_cast<float>(Screen::height()) - step.point.y}, 1);
      ScriptedInput::Play(std::move(in));
      return true;
    }
    case ScriptStep::Kind::Key: {
      ScriptedInput in(ScriptedInput::Timing::Frame);
      in.KeyDown(0, step.key).KeyUp(1, step.key);
      ScriptedInput::Play(std::move(in));
      Log::Info("script: key " + std::string(KeyName(step.key)));
      return true;
    }
    case ScriptStep::Kind::Shot:
      if (!Renderer::Screenshot(step.name)) {
        Fail("could not write " + step.name);
        return false;
      }
      Log::Info("script: shot " + step.name);
      return true;
    case ScriptStep::Kind::Type:
      TextInput::Internal::Typed(step.name);
      Log::Info("script: type " + step.name);
      return true;
    case ScriptStep::Kind::Autoplay: {
      // The menus' and an imported song's match each bring their own.
      std::vector<Autoplay*> autoplays = FindObjectsOfType<Autoplay>();
      if (autoplays.empty()) {
        Fail("the run has no autoplay to switch (it needs --autoplay)");
        return false;
      }
      // Switches each one found, so it does not matter which of them drives the current match.
      for (Autoplay* autoplay : autoplays) autoplay->playing = step.on;
      Log::Info(std::string("script: autoplay ") + (step.on ? "on" : "off"));
      return true;
    }
    case ScriptStep::Kind::Drop:
      // As the window hands over a file dropped on it.
      Input::SimulateFileDrop(step.name);
      Log::Info("script: drop " + step.name);
      return true;
    // Neither has anything to do here: Update deals with waitFor before it would call Run.
    case ScriptStep::Kind::Wait:
    case ScriptStep::Kind::WaitFor: return true;
  }
  return true;
}

void ScriptRunner::Update() {
  if (exitCode >= 0) return;
  // The clock starts at the first update, so time spent before it does not count.
  if (start_ < 0) start_ = Time::unscaledTime();
  double now = Time::unscaledTime() - start_ - held_;
  // The small tolerance keeps rounding in the subtraction from delaying a due step by a frame.
  while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
    const ScriptStep& s = steps_[next_];
    if (s.kind == ScriptStep::Kind::WaitFor) {
      SceneObject* o = SceneObject::Find(s.name);
      if (!o || !o->activeInHierarchy()) {
        // held_ stays unchanged during the wait, so now keeps growing: with "at" 6 and "within"
        // 90, the wait fails once now passes 96.
        if (now - s.at > s.within) {
          char seconds[32];
          std::snprintf(seconds, sizeof seconds, "%g", s.within);
          Fail("'" + s.name + "' did not show within " + seconds + " s");
        }
        return;
      }
      Log::Info("script: " + s.name + " showed");
      // Takes the wait out of the script's clock. If a waitFor at 6 is met when now is 8.5, held_
      // grows by 2.5 and now returns to 6, so a step at 7 runs one second after the object showed.
      held_ += now - s.at;
      now = s.at;
      ++next_;
      continue;
    }
    // Only taps and keys wait for the input to be free. Typed text or a shot with the same time as
    // a tap runs at once, before the tap has played, so it needs a later time to see the result.
    bool usesInput = s.kind == ScriptStep::Kind::TapObject || s.kind == ScriptStep::Kind::TapPoint ||
                     s.kind == ScriptStep::Kind::Key;
    // One scripted input at a time: a step right behind another waits a frame.
    if (usesInput && ScriptedInput::playing()) return;
    if (!Run(s)) return;
    ++next_;
  }
  if (next_ < steps_.size()) return;
  // The frame that runs the last step counts as the first, so the run ends two frames later at the
  // earliest, and later still while an input is playing.
  if (++framesAfterLast_ >= kSettleFrames && !ScriptedInput::playing()) {
    exitCode = 0;
    Engine::Quit();
  }
}

}  // namespace nf
