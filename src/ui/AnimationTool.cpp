/*
 * Carries out the actions that stage animations ask for by event name. Awake binds the names to
 * the Animator on the same object; when an event fires, its text or number is turned into a
 * controller, clip, character or amount and passed to the matching method, which forwards it to
 * the static host. Methods that touch the match first ask whether one exists, while health gauge
 * 2, sound, the word game and the song list have checks of their own. Player and opponent are
 * resolved to slots at the moment of the call, so a swap of characters is respected.
 */
#include "ui/AnimationTool.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace nf {
namespace {

// True only with a host installed and a match running; callers may use host freely after it.
bool Match() { return AnimationTool::host && AnimationTool::host->matchExists(); }

}  // namespace

AnimationToolHost* AnimationTool::host = nullptr;

void AnimationTool::Awake() {
  if (auto* animator = GetComponent<Animator>()) BindEvents(*animator);
}

// Reads host without a check, as does OpponentSlot, so call either only after Match() has returned
// true. With characters swapped, the player stands in the OpPlayer slot and the opponent in
// MyPlayer.
StageSlot AnimationTool::PlayerSlot() const {
  return host->isSwapCharacter() ? StageSlot::OpPlayer : StageSlot::MyPlayer;
}

StageSlot AnimationTool::OpponentSlot() const {
  return host->isSwapCharacter() ? StageSlot::MyPlayer : StageSlot::OpPlayer;
}

void AnimationTool::ChangeMyPlayer(std::shared_ptr<AnimatorController> controller) {
  Log::Info("Change my player");
  if (Match()) host->ChangeAnimator(PlayerSlot(), std::move(controller));
}

void AnimationTool::ChangeOpponentPlayer(std::shared_ptr<AnimatorController> controller) {
  Log::Info("ChangeOpponentPlayer");
  if (Match()) host->ChangeAnimator(OpponentSlot(), std::move(controller));
}

// The partner has one fixed slot, which swapping does not affect.
void AnimationTool::ChangePartnerPlayer(std::shared_ptr<AnimatorController> controller) {
  Log::Info("ChangePartnerPlayer");
  if (Match()) host->ChangeAnimator(StageSlot::PartnerPlayer, std::move(controller));
}

// Shared by both sides. A null character, such as a path that was not found, ends here without a
// log line.
void AnimationTool::PutInSlot(SceneObject* character, bool mySide, const char* logName) {
  if (!character) return;
  Log::Info(std::string(logName) + character->name);
  if (!Match()) return;
  StageSlot slot = mySide ? PlayerSlot() : OpponentSlot();
  if (!host->SetSlotCharacter(slot, character)) {
    Log::Warning("Doi nhan vat khong thanh cong - kiem tra lai - null");
    return;
  }
  // Reached only after the slot took the new character, so a refused change leaves the health bar
  // untouched.
  host->UpdateHealthBar();
}

// The path is looked up from the stage object. Null means no match, no stage or no such child, and
// PutInSlot accepts that null.
SceneObject* AnimationTool::FindOnStage(const std::string& path) const {
  if (!Match()) return nullptr;
  SceneObject* stage = host->stageObject();
  if (!stage) return nullptr;
  Transform* t = stage->transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

void AnimationTool::ChangeMyPlayerInMap(SceneObject* character) { PutInSlot(character, true, "ChangeMyPlayerInMap "); }
void AnimationTool::ChangeOpPlayerInMap(SceneObject* character) { PutInSlot(character, false, "ChangeOpPlayerInMap "); }
void AnimationTool::ChangeMyPlayerInMap(const std::string& path) { ChangeMyPlayerInMap(FindOnStage(path)); }
void AnimationTool::ChangeOpPlayerInMap(const std::string& path) { ChangeOpPlayerInMap(FindOnStage(path)); }

// The sign is flipped because the host call takes a loss: an amount of 5 becomes a decrease of -5,
// a gain, and -5 becomes a decrease of 5.
void AnimationTool::ChangeMainPlayerHealth(int amount) {
  if (Match()) host->DecreaseMainHealth(-static_cast<float>(amount));
}

// Depends on the second gauge alone, not on a running match. This one passes an amount of change,
// SetPlayerHealth2 the new value.
void AnimationTool::ChangePlayerHealth2(int amount) {
  if (host && host->playerHealth2Exists()) host->ChangePlayerHealth2(amount);
}

void AnimationTool::SetPlayerHealth2(int value) {
  if (host && host->playerHealth2Exists()) host->SetPlayerHealth2(value);
}

// 0 is the partner, 1 the player, and any other number, negative ones included, the opponent.
void AnimationTool::FocusCharacter(int who) {
  if (!Match()) return;
  host->FocusCharacter(who == 0 ? StageSlot::PartnerPlayer : who == 1 ? PlayerSlot() : OpponentSlot());
}

void AnimationTool::LockFocusCharacter() {
  if (Match()) host->LockFocusCharacter();
}

void AnimationTool::UnlockFocusCharacter() {
  if (Match()) host->UnlockFocusCharacter();
}

void AnimationTool::PlaySound(std::shared_ptr<AudioClip> clip) {
  if (host && clip) host->PlaySFX(std::move(clip));
}

// Unlike PlaySound, which ignores a null clip, this treats null as a request to stop the music. An
// event with an empty text therefore silences it.
void AnimationTool::PlayBGMusic(std::shared_ptr<AudioClip> clip) {
  if (!host) return;
  if (!clip)
    host->StopBGM();
  else
    host->PlayBGMusic(std::move(clip));
}

void AnimationTool::ShowTextGameController(int maxTime) {
  if (host && host->textGameExists()) host->PlayTextGame(maxTime);
}

// Works only in story mode with a level controller present.
void AnimationTool::ChangeListSongWeekStoryMode(const std::string& text) {
  if (!host || !host->levelControllerExists() || !host->isStoryMode()) return;
  // A malformed list changes nothing and leaves the rebuild flag alone.
  if (host->ChangeListSongWeek(text)) host->SetNeedUpdateListSong();
}

// Handlers are stored on the animator and run long after this returns, so they copy what they use.
// The names are the contract with the animation data: renaming one here disconnects the events
// that carry it.
void AnimationTool::BindEvents(Animator& animator) {
  // The handlers keep a Handle rather than a bare pointer and test it before each call, so an
  // event that arrives after the tool is gone does nothing.
  Handle<AnimationTool> self(this);
  auto on = [&](const char* name, std::function<void(AnimationTool&, const AnimationEventArg&)> op) {
    animator.AddEventHandler(name, [self, op](const AnimationEventArg& a) {
      if (self) op(*self, a);
    });
  };
  auto controller = [](const AnimationEventArg& a) { return AnimatorController::Load(a.stringParameter); };
  // An empty text gives a null clip without trying to load anything; for PlayBGMusic that means
  // stop.
  auto clip = [](const AnimationEventArg& a) {
    return a.stringParameter.empty() ? nullptr : AudioClip::LoadResource(a.stringParameter);
  };
  on("ChangeMyPlayer", [=](AnimationTool& t, const auto& a) { t.ChangeMyPlayer(controller(a)); });
  on("ChangeOpponentPlayer", [=](AnimationTool& t, const auto& a) { t.ChangeOpponentPlayer(controller(a)); });
  on("ChangePartnerPlayer", [=](AnimationTool& t, const auto& a) { t.ChangePartnerPlayer(controller(a)); });
  on("ChangeMyPlayerInMap", [](AnimationTool& t, const auto& a) { t.ChangeMyPlayerInMap(a.stringParameter); });
  on("ChangeOpPlayerInMap", [](AnimationTool& t, const auto& a) { t.ChangeOpPlayerInMap(a.stringParameter); });
  on("ChangeMainPlayerHealth", [](AnimationTool& t, const auto& a) { t.ChangeMainPlayerHealth(a.intParameter); });
  on("ChangePlayerHealth2", [](AnimationTool& t, const auto& a) { t.ChangePlayerHealth2(a.intParameter); });
  on("SetPlayerHealth2", [](AnimationTool& t, const auto& a) { t.SetPlayerHealth2(a.intParameter); });
  on("FocusCharacter", [](AnimationTool& t, const auto& a) { t.FocusCharacter(a.intParameter); });
  on("LockFocusCharacter", [](AnimationTool& t, const auto&) { t.LockFocusCharacter(); });
  on("UnlockFocusCharacter", [](AnimationTool& t, const auto&) { t.UnlockFocusCharacter(); });
  on("PlaySound", [=](AnimationTool& t, const auto& a) { t.PlaySound(clip(a)); });
  on("PlayBGMusic", [=](AnimationTool& t, const auto& a) { t.PlayBGMusic(clip(a)); });
  on("ShowTextGameController", [](AnimationTool& t, const auto& a) { t.ShowTextGameController(a.intParameter); });
  on("ChangeListSongWeekStoryMode",
     [](AnimationTool& t, const auto& a) { t.ChangeListSongWeekStoryMode(a.stringParameter); });
}

}  // namespace nf
