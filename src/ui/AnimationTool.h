// Targets of the events that stage animations carry at chosen frames: an
// animation changes a singer's look or the singer in a slot, moves the health
// bars, steers the camera between the singers, plays sounds and music,
// starts the word mini-game and rewrites a story week's song list.
//
// The component keeps no state. It reaches the match and the other services
// through AnimationToolHost, which the match installs; with no host (or a
// host that reports a service missing) each operation does nothing.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"

namespace nf {

class Animator;
class AnimatorController;
class AudioClip;

/// The three characters of a stage.
enum class StageSlot { MyPlayer, OpPlayer, PartnerPlayer };

/// What the animation events reach; every default says "not there".
class AnimationToolHost {
 public:
  virtual ~AnimationToolHost() = default;
  // The running match and its stage.
  virtual bool matchExists() const { return false; }
  virtual bool isSwapCharacter() const { return false; }
  /// Gives the character in the slot this controller; an empty slot is left alone.
  virtual void ChangeAnimator(StageSlot, std::shared_ptr<AnimatorController>) {}
  virtual SceneObject* stageObject() { return nullptr; }
  /// Puts the character on `object` into the slot; false when it carries none.
  virtual bool SetSlotCharacter(StageSlot, SceneObject* /*object*/) { return false; }
  virtual void UpdateHealthBar() {}
  virtual void DecreaseMainHealth(float /*amount*/) {}
  /// Focuses the character in the slot.
  virtual void FocusCharacter(StageSlot) {}
  virtual void LockFocusCharacter() {}
  virtual void UnlockFocusCharacter() {}
  // The second health gauge.
  virtual bool playerHealth2Exists() const { return false; }
  virtual void ChangePlayerHealth2(int) {}
  virtual void SetPlayerHealth2(int) {}
  // The word mini-game.
  virtual bool textGameExists() const { return false; }
  virtual void PlayTextGame(int /*maxTime*/) {}
  // Sound.
  virtual void PlaySFX(std::shared_ptr<AudioClip>) {}
  virtual void PlayBGMusic(std::shared_ptr<AudioClip>) {}
  virtual void StopBGM() {}
  // Level control.
  virtual bool levelControllerExists() const { return false; }
  virtual bool isStoryMode() const { return false; }
  /// False when the text is not a usable "week:id,id" list.
  virtual bool ChangeListSongWeek(const std::string&) { return false; }
  virtual void SetNeedUpdateListSong() {}
};

class AnimationTool : public Component {
 public:
  /// The host in use; null means nothing exists.
  static AnimationToolHost* host;

  void ChangeMyPlayer(std::shared_ptr<AnimatorController> controller);
  void ChangeOpponentPlayer(std::shared_ptr<AnimatorController> controller);
  void ChangePartnerPlayer(std::shared_ptr<AnimatorController> controller);
  void ChangeMyPlayerInMap(SceneObject* character);
  void ChangeMyPlayerInMap(const std::string& childPath);
  void ChangeOpPlayerInMap(SceneObject* character);
  void ChangeOpPlayerInMap(const std::string& childPath);
  void ChangeMainPlayerHealth(int amount);
  void ChangePlayerHealth2(int amount);
  void SetPlayerHealth2(int value);
  void FocusCharacter(int who);
  void LockFocusCharacter();
  void UnlockFocusCharacter();
  void PlaySound(std::shared_ptr<AudioClip> clip);
  void PlayBGMusic(std::shared_ptr<AudioClip> clip);
  void ShowTextGameController(int maxTime);
  void ChangeListSongWeekStoryMode(const std::string& text);

  /// Registers every operation on the animator as an event handler by name.
  /// Events pass numbers and texts only, so controllers and clips are named
  /// by packaged path, and characters by their path under the stage.
  void BindEvents(Animator& animator);

 protected:
  void Awake() override;

 private:
  StageSlot PlayerSlot() const;
  StageSlot OpponentSlot() const;
  void PutInSlot(SceneObject* character, bool mySide, const char* logName);
  SceneObject* FindOnStage(const std::string& path) const;
};

}  // namespace nf
