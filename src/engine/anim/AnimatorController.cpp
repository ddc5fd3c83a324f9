/*
 * Builds an AnimatorController from JSON and answers name and frame lookups on it. Load finds the
 * file, passes its text to Parse and caches the result by path, so animators that load the same
 * path share one controller. Parse works in order of dependency: atlas before clips, clips before
 * states, parameters and states before transitions, since each step resolves names against what is
 * already stored. A bad root, an empty state list and a nameless or repeated state fail the whole
 * parse, while a bad parameter or transition is dropped alone.
 */
#include "engine/anim/AnimatorController.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/anim/SpriteAtlas.h"
#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "engine/render/AssetFiles.h"

namespace nf {
namespace {

using nlohmann::json;

// Readers that take a missing or wrongly typed key as the default.
std::string Str(const json& o, const char* key, std::string def = "") {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : def;
}
double Num(const json& o, const char* key, double def) {
  auto it = o.find(key);
  return it != o.end() && it->is_number() ? it->get<double>() : def;
}
bool Bool(const json& o, const char* key, bool def) {
  auto it = o.find(key);
  return it != o.end() && it->is_boolean() ? it->get<bool>() : def;
}
const json& Arr(const json& o, const char* key) {
  // Static because a reference to it is returned and must outlive the call.
  static const json empty = json::array();
  auto it = o.find(key);
  return it != o.end() && it->is_array() ? *it : empty;
}

bool ParseMode(const std::string& m, AnimatorConditionMode& out) {
  static const std::pair<const char*, AnimatorConditionMode> modes[] = {
      {"trigger", AnimatorConditionMode::Trigger},  {"true", AnimatorConditionMode::True},
      {"false", AnimatorConditionMode::False},      {"greater", AnimatorConditionMode::Greater},
      {"less", AnimatorConditionMode::Less},        {"equals", AnimatorConditionMode::Equals},
      {"notEqual", AnimatorConditionMode::NotEqual}};
  for (auto& [name, mode] : modes)
    if (m == name) {
      out = mode;
      return true;
    }
  // `out` is left untouched for an unknown word, so the caller has to check the result.
  return false;
}

}  // namespace

float AnimationClip::length() const {
  // Never 0, because Animator divides by this length. Six frames at 12 per second give 0.5.
  if (frames.empty() || frameRate <= 0) return 1;
  return static_cast<float>(frames.size()) / frameRate;
}

std::shared_ptr<Sprite> AnimationClip::FrameAt(float n) const {
  if (frames.empty()) return nullptr;
  // A looping clip keeps only the fraction: 2.75 becomes 0.75, and -0.25 wraps to 0.75 as well. A
  // clip without a loop stays at its first or last frame outside 0 to 1.
  float local = loop ? n - std::floor(n) : std::clamp(n, 0.0f, 1.0f);
  size_t count = frames.size();
  // With 4 frames, 0.75 gives index 3. A local time of exactly 1 would give 4, one past the end,
  // so it is held to 3.
  size_t i = std::min(count - 1, static_cast<size_t>(std::max(0.0f, local) * count));
  // May be null where the atlas lacked the frame; Animator then leaves the previous one on screen.
  return frames[i];
}

int AnimatorController::FindState(std::string_view n) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == n) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view n) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == n) return static_cast<int>(i);
  return -1;
}

std::shared_ptr<AnimationClip> AnimatorController::FindClip(std::string_view n) const {
  auto it = clips.find(std::string(n));
  return it == clips.end() ? nullptr : it->second;
}

// `error` is written only on failure. An atlas passed in takes precedence over the one the JSON
// names, which is then not loaded.
std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text, std::string* error,
                                                              std::shared_ptr<SpriteAtlas> atlas) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<AnimatorController> {
    Log::Warning("Animator controller: " + why);
    if (error) *error = why;
    return nullptr;
  };
  // The last argument turns exceptions off: malformed text comes back as a discarded value, tested
  // next.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) return fail("not a JSON object");
  const json& states = Arr(root, "states");
  if (states.empty()) return fail("no states");

  auto c = std::make_shared<AnimatorController>();
  c->name = Str(root, "name");
  if (!atlas) {
    std::string path = Str(root, "atlas");
    if (!path.empty()) {
      Vec2 pivot{0.5f, 0.5f};
      const json& pv = Arr(root, "pivot");
      // Used only when the array holds exactly two numbers; otherwise the pivot stays at the
      // centre.
      if (pv.size() == 2 && pv[0].is_number() && pv[1].is_number()) pivot = {pv[0].get<float>(), pv[1].get<float>()};
      atlas = SpriteAtlas::Load(path, pivot, static_cast<float>(Num(root, "pixelsPerUnit", 100)));
    }
  }
  c->atlas = atlas;

  for (const json& p : Arr(root, "parameters")) {
    if (!p.is_object()) continue;
    AnimatorParameter param;
    param.name = Str(p, "name");
    // A parameter without a type is a trigger.
    std::string type = Str(p, "type", "trigger");
    if (param.name.empty()) continue;
    if (type == "float") {
      param.type = AnimatorParameterType::Float;
      param.defaultFloat = static_cast<float>(Num(p, "default", 0));
    } else if (type == "int") {
      param.type = AnimatorParameterType::Int;
      param.defaultInt = static_cast<int>(Num(p, "default", 0));
    } else if (type == "bool") {
      param.type = AnimatorParameterType::Bool;
      param.defaultBool = Bool(p, "default", false);
    } else if (type == "trigger") {
      param.type = AnimatorParameterType::Trigger;
    } else {
      Log::Warning("Animator controller: parameter '" + param.name + "' has unknown type " + type);
      continue;
    }
    if (c->FindParameter(param.name) >= 0) continue;  // the first of a name wins
    c->parameters.push_back(param);
  }

  if (auto it = root.find("clips"); it != root.end() && it->is_object()) {
    for (auto& [clipName, spec] : it->items()) {
      if (!spec.is_object()) continue;
      auto clip = std::make_shared<AnimationClip>();
      clip->name = clipName;
      clip->frameRate = static_cast<float>(Num(spec, "fps", 12));
      if (clip->frameRate <= 0) {
        Log::Warning("Animator controller: clip '" + clipName + "' has no frame rate; 12 used");
        clip->frameRate = 12;
      }
      clip->loop = Bool(spec, "loop", false);
      int missing = 0;
      for (const json& f : Arr(spec, "frames")) {
        std::string frame = f.is_string() ? f.get<std::string>() : "";
        auto sprite = atlas ? atlas->Get(frame) : nullptr;
        if (!sprite) ++missing;
        // A missing sprite still takes its slot, so the clip keeps its length and the later frames
        // their timing.
        clip->frames.push_back(sprite);
      }
      if (missing > 0)
        Log::Warning("Animator controller: clip '" + clipName + "' lacks " + std::to_string(missing) + " frame(s)");
      c->clips[clipName] = clip;
    }
  }

  for (const json& s : states) {
    // Names are how transitions and the default state refer to a state, so one without a name, or
    // with a repeated one, ends the parse.
    if (!s.is_object() || Str(s, "name").empty()) return fail("a state has no name");
    AnimatorState st;
    st.name = Str(s, "name");
    if (c->FindState(st.name) >= 0) return fail("state '" + st.name + "' is defined twice");
    std::string clip = Str(s, "clip");
    // Null is allowed: such a state shows no new sprite and lasts one second in Animator.
    st.clip = c->FindClip(clip);
    if (!clip.empty() && !st.clip)
      Log::Warning("Animator controller: state '" + st.name + "' names unknown clip " + clip);
    st.speed = static_cast<float>(Num(s, "speed", 1));
    st.speedParameter = Str(s, "speedParameter");
    for (const json& e : Arr(s, "events")) {
      if (!e.is_object() || Str(e, "function").empty()) continue;
      st.events.push_back({static_cast<float>(Num(e, "time", 0)), Str(e, "function"),
                           static_cast<int>(Num(e, "int", 0)), static_cast<float>(Num(e, "float", 0)),
                           Str(e, "string")});
    }
    // Puts events in time order, which FireEvents relies on within a pass, as it walks the list as
    // stored. Events at equal times keep their file order.
    std::stable_sort(st.events.begin(), st.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    c->states.push_back(std::move(st));
  }
  std::string def = Str(root, "defaultState");
  // An unknown name gives -1, which max turns into 0, so the first state is used, as when no
  // default is given.
  c->defaultState = def.empty() ? 0 : std::max(0, c->FindState(def));
  if (!def.empty() && c->FindState(def) < 0) Log::Warning("Animator controller: default state " + def + " is unknown");

  for (const json& t : Arr(root, "transitions")) {
    if (!t.is_object()) continue;
    AnimatorTransition tr;
    std::string from = Str(t, "from"), to = Str(t, "to");
    // -1 stands for "any" here but also for a name not found, so the check below compares the text
    // again to tell them apart.
    tr.from = from == "any" ? -1 : c->FindState(from);
    tr.to = c->FindState(to);
    if ((from != "any" && tr.from < 0) || tr.to < 0) {
      Log::Warning("Animator controller: transition " + from + " -> " + to + " names an unknown state; skipped");
      continue;
    }
    tr.hasExitTime = Bool(t, "hasExitTime", false);
    tr.exitTime = static_cast<float>(Num(t, "exitTime", 1));
    bool ok = true;
    for (const json& cond : Arr(t, "conditions")) {
      if (!cond.is_object()) continue;
      AnimatorCondition ac;
      std::string param = Str(cond, "param");
      if (!ParseMode(Str(cond, "mode", "trigger"), ac.mode)) {
        // One unreadable condition drops the whole transition; leaving out just the condition
        // would let the transition fire too easily.
        ok = false;
        break;
      }
      ac.parameter = c->FindParameter(param);
      // The condition is kept with index -1. Animator treats it as never met, so the transition
      // stays in the list but is not taken.
      if (ac.parameter < 0) Log::Warning("Animator controller: condition on unknown parameter " + param);
      ac.value = static_cast<float>(Num(cond, "value", 0));
      tr.conditions.push_back(ac);
    }
    if (!ok) {
      Log::Warning("Animator controller: transition " + from + " -> " + to + " has an unknown condition mode; skipped");
      continue;
    }
    // Without a condition or an exit time it would fire every frame.
    if (tr.conditions.empty() && !tr.hasExitTime) {
      Log::Warning("Animator controller: transition " + from + " -> " + to + " can never wait; skipped");
      continue;
    }
    c->transitions.push_back(std::move(tr));
  }
  return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Load(std::string_view packagedPath) {
  static std::unordered_map<std::string, std::shared_ptr<AnimatorController>> cache;
  // A controller no animator uses any more goes, with the sheets its clips hold.
  static bool releasing = [] {
    // A count of 1 means that only the cache still holds the controller. The static initialiser
    // registers this callback once, on the first Load, and the callback returns how many entries
    // it erased.
    Resources::AddUnusedAssetsRelease([] {
      return static_cast<int>(std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; }));
    });
    return true;
  }();
  (void)releasing;
  std::string key(packagedPath);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::string file = render::FindPackagedFile(packagedPath, {".json"});
  std::string text;
  if (file.empty() || !render::ReadWholeFile(file, text)) {
    Log::Warning("Animator controller not found: " + key);
    return nullptr;
  }
  auto c = Parse(text);
  // Failures are not cached, so a later Load of the same path reads the file again.
  if (!c) return nullptr;
  if (c->name.empty()) {
    // An unnamed controller takes the last part of its path: "ui/menu" gives "menu", and a path
    // without a slash is used whole.
    size_t slash = key.rfind('/');
    c->name = slash == std::string::npos ? key : key.substr(slash + 1);
  }
  cache[key] = c;
  return c;
}

}  // namespace nf
