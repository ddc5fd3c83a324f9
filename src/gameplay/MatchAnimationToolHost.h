// What stage animations reach during a match: the running match controller
// and its stage, the main health bar, the second gauge and the word game,
// the menu audio and the level control. Installed once when the game scene
// is registered; every call looks its target up at that moment, so a match
// that has ended (or never started) is simply "not there".
#pragma once
#include "ui/AnimationTool.h"

namespace nf {

class Character;
class GameController;
class MapData;

class MatchAnimationToolHost final : public AnimationToolHost {
 public:
  /// Makes the shared host the animation tool's (idempotent).
  static void Install();

  bool matchExists() const override;
  bool isSwapCharacter() const override;
  void ChangeAnimator(StageSlot slot, std::shared_ptr<AnimatorController> controller) override;
  SceneObject* stageObject() override;
  bool SetSlotCharacter(StageSlot slot, SceneObject* object) override;
  void UpdateHealthBar() override;
  void DecreaseMainHealth(float amount) override;
  void FocusCharacter(StageSlot slot) override;
  void LockFocusCharacter() override;
  void UnlockFocusCharacter() override;
  bool playerHealth2Exists() const override;
  void ChangePlayerHealth2(int amount) override;
  void SetPlayerHealth2(int value) override;
  bool textGameExists() const override;
  void PlayTextGame(int maxTime) override;
  void PlaySFX(std::shared_ptr<AudioClip> clip) override;
  void PlayBGMusic(std::shared_ptr<AudioClip> clip) override;
  void StopBGM() override;
  bool levelControllerExists() const override;
  bool isStoryMode() const override;
  bool ChangeListSongWeek(const std::string& text) override;
  void SetNeedUpdateListSong() override;

  /// The running match controller, or null.
  static GameController* Match();
  /// The character standing in the slot of the running match's stage, or null.
  static Character* InSlot(StageSlot slot);
};

}  // namespace nf
