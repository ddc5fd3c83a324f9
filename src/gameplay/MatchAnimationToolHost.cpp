/*
 * Carries out what stage animations ask for by passing each request to the match, the stage, the
 * second health, the text game, audio or the level control. Match finds the running match, Stage
 * its stage, and InSlot the singer in a slot. Each call looks its target up afresh, and a request
 * whose target is absent does nothing or returns null or false.
 */
#include "gameplay/MatchAnimationToolHost.h"

#include <algorithm>

#include "audio/AudioManager2.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "foundation/GameStatic.h"
#include "gameplay/Character.h"
#include "gameplay/GameController.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/PlayerHealth2.h"
#include "gameplay/TextGameController.h"
#include "level/LevelController.h"

namespace nf {
namespace {

MapData* Stage() {
  GameController* gc = MatchAnimationToolHost::Match();
  return gc ? gc->mapData : nullptr;
}

// Returns the handle's address rather than the singer, so SetSlotCharacter can write through it
// while InSlot reads.
Handle<Character>* Slot(MapData& map, StageSlot slot) {
  switch (slot) {
    case StageSlot::MyPlayer: return &map.myPlayer;
    case StageSlot::OpPlayer: return &map.opPlayer;
    case StageSlot::PartnerPlayer: return &map.partnerPlayer;
  }
  return nullptr;
}

}  // namespace

void MatchAnimationToolHost::Install() {
  // A function static lives until the program ends, so the host pointer stays valid between
  // matches, and repeated installs set the same object.
  static MatchAnimationToolHost host;
  AnimationTool::host = &host;
}

GameController* MatchAnimationToolHost::Match() {
  // The saved state's link to the match wins when it is set; the match
  // controller's own pointer covers runs where nobody set that link.
  if (GameStatic::ins)
    if (auto* match = dynamic_cast<GameController*>(GameStatic::ins->gameController.get())) return match;
  // Also reached when the link holds something that is not a GameController, since the cast then
  // gives null.
  return GameController::THIS;
}

Character* MatchAnimationToolHost::InSlot(StageSlot slot) {
  MapData* map = Stage();
  return map ? Slot(*map, slot)->get() : nullptr;
}

bool MatchAnimationToolHost::matchExists() const { return Match() != nullptr; }

bool MatchAnimationToolHost::isSwapCharacter() const {
  GameController* gc = Match();
  // Reads the choice stored in the match, not the isSwapCharacter flag of the level control.
  return gc && gc->choice.swap;
}

void MatchAnimationToolHost::ChangeAnimator(StageSlot slot, std::shared_ptr<AnimatorController> controller) {
  if (Character* c = InSlot(slot)) c->ChangeAnimator(std::move(controller));
}

SceneObject* MatchAnimationToolHost::stageObject() {
  MapData* map = Stage();
  return map ? &map->gameObject() : nullptr;
}

// Fails without touching the slot when there is no stage or the object has no Character. On
// success only the handle changes: the former singer is neither moved nor hidden here.
bool MatchAnimationToolHost::SetSlotCharacter(StageSlot slot, SceneObject* object) {
  MapData* map = Stage();
  Character* c = object ? object->GetComponent<Character>() : nullptr;
  if (!map || !c) return false;
  *Slot(*map, slot) = Handle<Character>(c);
  return true;
}

void MatchAnimationToolHost::UpdateHealthBar() {
  // UpdateBar reads the singers' icons again, so calling this after SetSlotCharacter lets the bar
  // pick up a new face even though health has not changed.
  if (GameController* gc = Match(); gc && gc->healthBar) gc->healthBar->UpdateBar();
}

void MatchAnimationToolHost::DecreaseMainHealth(float amount) {
  // Takes the same path as a miss, including the decrease step and onDie at 0.
  if (GameController* gc = Match(); gc && gc->healthBar) gc->healthBar->Decrease(amount);
}

void MatchAnimationToolHost::FocusCharacter(StageSlot slot) {
  // An empty slot hands null to the match.
  if (GameController* gc = Match()) gc->FocusCharacter(InSlot(slot));
}

void MatchAnimationToolHost::LockFocusCharacter() {
  if (GameController* gc = Match()) gc->LockFocusCharacter();
}

void MatchAnimationToolHost::UnlockFocusCharacter() {
  if (GameController* gc = Match()) gc->UnlockFocusCharacter();
}

bool MatchAnimationToolHost::playerHealth2Exists() const { return PlayerHealth2::ins != nullptr; }

void MatchAnimationToolHost::ChangePlayerHealth2(int amount) {
  // Adds nothing when no second health exists; playerHealth2Exists lets a caller tell that case
  // apart.
  if (PlayerHealth2::ins) PlayerHealth2::ins->Change(amount);
}

void MatchAnimationToolHost::SetPlayerHealth2(int value) {
  if (PlayerHealth2::ins) PlayerHealth2::ins->SetHP(value);
}

bool MatchAnimationToolHost::textGameExists() const { return TextGameController::ins != nullptr; }

void MatchAnimationToolHost::PlayTextGame(int maxTime) {
  if (TextGameController::ins) TextGameController::ins->Play(maxTime);
}

void MatchAnimationToolHost::PlaySFX(std::shared_ptr<AudioClip> clip) {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(std::move(clip), "");
}

void MatchAnimationToolHost::PlayBGMusic(std::shared_ptr<AudioClip> clip) {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlayBGMusic(std::move(clip), true);
}

void MatchAnimationToolHost::StopBGM() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
}

bool MatchAnimationToolHost::levelControllerExists() const { return LevelController::ins != nullptr; }

bool MatchAnimationToolHost::isStoryMode() const {
  // Without a level control this is false, the same answer as for another mode;
  // levelControllerExists separates the two.
  return LevelController::ins && LevelController::ins->gameMode == LevelController::GameMode::StoryMode;
}

bool MatchAnimationToolHost::ChangeListSongWeek(const std::string& text) {
  LevelController* lc = LevelController::ins;
  if (!lc) return false;
  // The level control logs and ignores a list it cannot use; the same test
  // here keeps the song list screen from rebuilding for nothing.
  auto colon = text.find(':');
  if (colon == std::string::npos) {
    // Text without a colon is still passed on, so that the level control can log it.
    lc->ChangeListSongWeek(text);
    return false;
  }
  // For "w3:a,b" the week is "w3", usable when some song in the list has that weekId; empty song
  // pointers are skipped.
  std::string week = text.substr(0, colon);
  bool usable = week == "all" || std::any_of(lc->listSong.begin(), lc->listSong.end(),
                                             [&](const SongPtr& s) { return s && s->weekId == week; });
  // Called after the test, so the answer rests on the song list as it stood before the change.
  lc->ChangeListSongWeek(text);
  return usable;
}

void MatchAnimationToolHost::SetNeedUpdateListSong() {
  // Only raises a flag; nothing is rebuilt during this call.
  if (LevelController::ins) LevelController::ins->needUpdateListSong = true;
}

}  // namespace nf
