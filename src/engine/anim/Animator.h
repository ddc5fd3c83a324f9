// Plays an AnimatorController on its object: keeps the parameter values,
// moves between states, shows the current frame on the object's
// SpriteRenderer and calls the handlers named by animation events.
//
// Each update: the state's time advances by deltaTime x speed x state speed,
// the events passed on the way fire, then at most one transition is taken
// ("any" transitions first, then the current state's, in file order). Taking
// a transition consumes the triggers of its conditions and starts the target
// state at time 0. A state without a way out that ends a non-looping clip
// holds its last frame.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class SpriteRenderer;

/// The argument an animation event passes to its handler.
struct AnimationEventArg {
  int intParameter = 0;
  float floatParameter = 0;
  std::string stringParameter;
};

class Animator : public Component {
 public:
  /// Multiplies every state's speed; 0 halts (e.g. after Play to show one frame).
  float speed = 1;
  /// Advance on unscaled time (menus that run while the game is paused).
  bool unscaledTime = false;

  /// Replaces the controller: parameters take the new defaults and the
  /// default state starts. Event handlers stay.
  void SetController(std::shared_ptr<AnimatorController> controller);
  const std::shared_ptr<AnimatorController>& controller() const { return controller_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  /// A parameter of exactly that name, of any type, exists.
  bool HasParameter(std::string_view name) const;

  /// Jumps to a state at a normalised time at once (its frame shows now);
  /// events before that time do not fire. Unknown names are logged.
  void Play(const std::string& stateName, float normalizedTime = 0);
  /// Current state name ("" without a controller).
  std::string currentState() const;
  /// Passes through the current state's clip (1.5 = halfway through the second pass).
  float normalizedTime() const;
  std::shared_ptr<AnimationClip> currentClip() const;
  const std::shared_ptr<Sprite>& currentSprite() const { return shown_; }

  /// Handler for animation events whose function has that name (one per name).
  void AddEventHandler(const std::string& name, std::function<void(const AnimationEventArg&)> handler);
  void RemoveEventHandler(const std::string& name);

  /// Raised when the shown frame changes (a UI image can follow it).
  Event<const std::shared_ptr<Sprite>&> spriteChanged;

  /// Advances by `seconds` of animation time (Update passes the frame's delta).
  void Advance(float seconds);

 protected:
  void Update() override;

 private:
  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  int Param(std::string_view name, const char* action) const;
  float Numeric(int index) const;
  bool Holds(const AnimatorCondition& c) const;
  void Enter(int state, float normalizedTime);
  void FireEvents(float from, float to);
  bool TryTransition();
  void ShowFrame();
  float StateLength() const;

  std::shared_ptr<AnimatorController> controller_;
  std::vector<Value> values_;
  int state_ = -1;
  float time_ = 0;             // seconds into the state, in clip time
  float eventsFiredTo_ = 0;    // normalised time up to which events have fired
  std::uint64_t changes_ = 0;  // bumped on every state or controller change
  std::shared_ptr<Sprite> shown_;
  Handle<SpriteRenderer> renderer_;
  std::unordered_map<std::string, std::function<void(const AnimationEventArg&)>> handlers_;
  mutable std::unordered_set<std::string> warned_;
};

}  // namespace nf
