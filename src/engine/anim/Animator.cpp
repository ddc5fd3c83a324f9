/*
 * Runs a controller's state machine over time. Setters write parameter values; Advance moves the
 * clock, fires the events passed, shows the frame and then tries a transition. values_ runs
 * parallel to the controller's parameters, so one index serves both. An event handler may call
 * back in and change the state or controller; that bumps changes_, and the code around the call
 * compares it with an earlier copy to learn that its own state is stale.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace nf {
namespace {
// Entering at 0 must still fire events placed at 0.
constexpr float kBeforeStart = -1e-6f;
// A long stall on a very short looping clip should not fire events forever.
constexpr int kMaxPassesPerUpdate = 64;
}  // namespace

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  // Setting the controller already in use changes nothing: the state and the parameter values
  // carry on.
  if (controller == controller_) return;
  controller_ = std::move(controller);
  warned_.clear();
  values_.clear();
  state_ = -1;
  // Bumped before the early return below, so that an event walk in progress also stops when the
  // new controller is null or has no states.
  ++changes_;
  if (!controller_) return;
  // Filled before Enter, which shows a frame and may run spriteChanged listeners that read
  // parameters.
  for (const auto& p : controller_->parameters) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
  if (!controller_->states.empty()) Enter(controller_->defaultState, 0);
}

int Animator::Param(std::string_view name, const char* action) const {
  int i = controller_ ? controller_->FindParameter(name) : -1;
  // insert reports true only for a name not yet in the set, so an unknown name is logged once per
  // controller and not on every frame.
  if (i < 0 && warned_.insert(std::string(name)).second)
    Log::Warning(std::string("Animator on ") + gameObject().name + ": " + action + " of unknown parameter '" +
                 std::string(name) + "'");
  return i;
}

void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, "SetTrigger"); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, "ResetTrigger"); i >= 0) values_[i].b = false;
}
void Animator::SetBool(std::string_view name, bool v) {
  if (int i = Param(name, "SetBool"); i >= 0) values_[i].b = v;
}
void Animator::SetInteger(std::string_view name, int v) {
  if (int i = Param(name, "SetInteger"); i >= 0) values_[i].i = v;
}
void Animator::SetFloat(std::string_view name, float v) {
  if (int i = Param(name, "SetFloat"); i >= 0) values_[i].f = v;
}
bool Animator::GetBool(std::string_view name) const {
  int i = Param(name, "GetBool");
  return i >= 0 && values_[i].b;
}
int Animator::GetInteger(std::string_view name) const {
  int i = Param(name, "GetInteger");
  return i >= 0 ? values_[i].i : 0;
}
float Animator::GetFloat(std::string_view name) const {
  int i = Param(name, "GetFloat");
  return i >= 0 ? values_[i].f : 0;
}
bool Animator::HasParameter(std::string_view name) const {
  // Bypasses Param, so probing for a parameter logs nothing.
  return controller_ && controller_->FindParameter(name) >= 0;
}

float Animator::Numeric(int i) const {
  switch (controller_->parameters[i].type) {
    case AnimatorParameterType::Float: return values_[i].f;
    case AnimatorParameterType::Int: return static_cast<float>(values_[i].i);
    default: return values_[i].b ? 1.0f : 0.0f;
  }
}

bool Animator::Holds(const AnimatorCondition& c) const {
  // A condition on an unknown parameter never holds, which blocks its whole transition.
  if (c.parameter < 0) return false;
  switch (c.mode) {
    case AnimatorConditionMode::Trigger:
    case AnimatorConditionMode::True: return values_[c.parameter].b || Numeric(c.parameter) != 0;
    case AnimatorConditionMode::False: return Numeric(c.parameter) == 0;
    case AnimatorConditionMode::Greater: return Numeric(c.parameter) > c.value;
    case AnimatorConditionMode::Less: return Numeric(c.parameter) < c.value;
    case AnimatorConditionMode::Equals: return Numeric(c.parameter) == c.value;
    case AnimatorConditionMode::NotEqual: return Numeric(c.parameter) != c.value;
  }
  return false;
}

float Animator::StateLength() const {
  const auto& clip = controller_->states[state_].clip;
  // A state without a clip counts as one second long, so its normalised time still advances and
  // exit times can be reached.
  return clip ? clip->length() : 1.0f;
}

float Animator::normalizedTime() const {
  if (!controller_ || state_ < 0) return 0;
  return time_ / StateLength();
}

std::string Animator::currentState() const {
  return controller_ && state_ >= 0 ? controller_->states[state_].name : std::string();
}

std::shared_ptr<AnimationClip> Animator::currentClip() const {
  return controller_ && state_ >= 0 ? controller_->states[state_].clip : nullptr;
}

void Animator::Enter(int state, float n) {
  state_ = state;
  time_ = n * StateLength();
  // FireEvents leaves out its lower bound, so entering at 0.5 skips an event placed at exactly
  // 0.5.
  eventsFiredTo_ = n == 0 ? kBeforeStart : n;
  ++changes_;
  ShowFrame();
}

void Animator::Play(const std::string& stateName, float n) {
  int s = controller_ ? controller_->FindState(stateName) : -1;
  if (s < 0) {
    Log::Warning("Animator on " + gameObject().name + ": no state '" + stateName + "'");
    return;
  }
  Enter(s, n);
}

void Animator::AddEventHandler(const std::string& name, std::function<void(const AnimationEventArg&)> handler) {
  handlers_[name] = std::move(handler);
}
void Animator::RemoveEventHandler(const std::string& name) { handlers_.erase(name); }

void Animator::ShowFrame() {
  auto clip = currentClip();
  std::shared_ptr<Sprite> frame = clip ? clip->FrameAt(normalizedTime()) : nullptr;
  if (!frame) return;  // a missing frame keeps the last one on screen
  if (!renderer_) renderer_ = GetComponent<SpriteRenderer>();
  // Written on each call, even for an unchanged frame, while listeners below hear only of changes.
  if (SpriteRenderer* r = renderer_.get()) r->sprite = frame;
  if (frame != shown_) {
    shown_ = frame;
    spriteChanged.Invoke(shown_);
  }
}

void Animator::FireEvents(float from, float to) {
  // Halted or backward time fires nothing.
  if (to <= from) return;
  const AnimatorState& st = controller_->states[state_];
  if (st.events.empty()) return;
  bool loop = st.clip && st.clip->loop;
  // For a looping clip going from 0.9 to 2.1, passes 0 to 2 are walked: an event at 0.5 fires
  // once, at 1.5, and one at 0.95 fires at 0.95 and 1.95. The max keeps the start value just below
  // 0 in pass 0 and not in pass -1. Without a loop only pass 0 exists, so holding the last frame
  // repeats no event.
  int firstPass = loop ? static_cast<int>(std::floor(std::max(from, 0.0f))) : 0;
  int lastPass = loop ? static_cast<int>(std::floor(to)) : 0;
  // Passes beyond the cap are dropped, not postponed, because Advance still records the full time
  // as fired.
  lastPass = std::min(lastPass, firstPass + kMaxPassesPerUpdate);
  // Copy: a handler may swap the controller or change state, which ends this walk.
  std::vector<AnimationEvent> events = st.events;
  std::uint64_t stamp = changes_;
  for (int pass = firstPass; pass <= lastPass; ++pass)
    for (const AnimationEvent& e : events) {
      float at = pass + e.time;
      if (at <= from || at > to) continue;
      auto h = handlers_.find(e.function);
      if (h == handlers_.end()) {
        if (warned_.insert("event:" + e.function).second)
          Log::Warning("Animation event '" + e.function + "' on " + gameObject().name + " has no handler");
        continue;
      }
      auto handler = h->second;  // the handler may remove itself
      handler({e.intParameter, e.floatParameter, e.stringParameter});
      // The events left in the copy belong to a state that is no longer playing.
      if (stamp != changes_) return;
    }
}

bool Animator::TryTransition() {
  auto& all = controller_->transitions;
  float n = normalizedTime();
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& t : all) {
      bool fromAny = t.from < 0;
      // Pass 0 considers only "any" transitions, pass 1 only those leaving the current state. An
      // "any" transition may target the current state, which restarts it.
      if ((pass == 0) != fromAny || (!fromAny && t.from != state_)) continue;
      // n is not wrapped, so on a looping clip an exit time of 1 stays satisfied from the end of
      // the first pass onwards.
      if (t.hasExitTime && n < t.exitTime) continue;
      // all_of is true for an empty list, so an exit time alone is enough.
      if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const AnimatorCondition& c) { return Holds(c); }))
        continue;
      // Reached only when the whole transition holds, so a trigger whose other conditions fail
      // stays set for a later update.
      for (const AnimatorCondition& c : t.conditions)
        if (c.parameter >= 0 && controller_->parameters[c.parameter].type == AnimatorParameterType::Trigger)
          values_[c.parameter].b = false;
      Enter(t.to, 0);
      return true;
    }
  return false;
}

void Animator::Advance(float seconds) {
  if (!controller_ || state_ < 0) return;
  const AnimatorState& st = controller_->states[state_];
  float rate = speed * st.speed;
  if (!st.speedParameter.empty()) {
    int p = controller_->FindParameter(st.speedParameter);
    // The factors multiply: speed 2, state speed 0.5 and a parameter of 3 run the clip at 3 times
    // its rate. A false bool counts as 0 and halts it; an unknown name leaves the rate as it is.
    if (p >= 0) rate *= Numeric(p);
  }
  float before = eventsFiredTo_;
  time_ += seconds * rate;
  float after = normalizedTime();
  std::uint64_t stamp = changes_;
  FireEvents(before, after);
  // Enter has already set the time and event mark of the new state. Storing, say, 0.95 from the
  // old one would silence the new state's events up to that point.
  if (stamp != changes_) return;  // a handler moved the animator on
  eventsFiredTo_ = after;
  ShowFrame();
  // Comes last, so events reached in this step fire before their state is left.
  TryTransition();
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace nf
