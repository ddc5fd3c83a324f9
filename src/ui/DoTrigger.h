// Trigger components: something a screen or a stage fires to play a reaction
// (an animator trigger, animations, sounds, a scene event) without knowing
// what it is. The base does nothing; each kind plays its own thing.
//
// Sections: DoTrigger · AnimationTrigger/AnimationTick · AnimationClipTrigger ·
// AnimatorPlayTrigger · PlaySoundTrigger · LogicTrigger · PlayOnEnable.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "gameplay/IBeatListener.h"

namespace nf {

class Animator;
class AudioClip;

class DoTrigger : public Component {
 public:
  virtual void Trigger() {}
};

/// Sets the trigger `triggerName` on every animator that has it; the others
/// (and empty entries) are skipped.
class AnimationTrigger : public DoTrigger {
 public:
  std::vector<Handle<Animator>> animators;
  std::string triggerName;
  void Trigger() override;
};

/// An animation trigger that also fires on every beat of the match's clock.
class AnimationTick : public AnimationTrigger, public IBeatListener {
 public:
  void Tick(int /*bpm*/) override { Trigger(); }
};

/// Restarts all of its animations, or a random few of them when
/// `numAnimationRandom` is above 0 (clamped to the list and kept clamped).
class AnimationClipTrigger : public DoTrigger {
 public:
  std::vector<Handle<Animator>> animations;
  int numAnimationRandom = 0;
  void Trigger() override;
};

/// Restarts a state of an animator from its first frame.
class AnimatorPlayTrigger : public DoTrigger {
 public:
  Handle<Animator> animator;
  std::string stateName;
  void Trigger() override;
};

/// Plays each clip once, in order, at the saved effect volume.
class PlaySoundTrigger : public DoTrigger {
 public:
  std::vector<std::shared_ptr<AudioClip>> listAudioClip;
  void Trigger() override;
};

/// Raises scene events: on Trigger, when it starts, each time it is disabled
/// and when it is destroyed.
class LogicTrigger : public DoTrigger {
 public:
  Event<> onTrigger;
  Event<> OnStart;
  Event<> OnDisableEvent;
  Event<> OnDestroyEvent;
  void Trigger() override { onTrigger.Invoke(); }

 protected:
  void Start() override { OnStart.Invoke(); }
  void OnDisable() override { OnDisableEvent.Invoke(); }
  void OnDestroy() override { OnDestroyEvent.Invoke(); }
};

/// Each time its object shows: starts its particle system, then plays `soundFx`.
class PlayOnEnable : public Component {
 public:
  std::string soundFx;

 protected:
  void OnEnable() override;
};

}  // namespace nf
