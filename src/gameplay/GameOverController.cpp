/*
 * Runs the replay path of the game-over screen: the first press starts a coroutine that plays the
 * confirm feedback, begins the load and, a second later, asks the match controller to replay.
 */
#include "gameplay/GameOverController.h"

#include "audio/AudioManager2.h"
#include "engine/anim/Animator.h"
#include "foundation/AudioKeys.h"
#include "gameplay/GameController.h"
#include "gameplay/MapData.h"

namespace nf {

void GameOverController::OnEnable() {
  GameController* gc = GameController::THIS;
  if (gc && gc->mapData && gc->mapData->animCustomGameOver)
    for (SceneObject* o : listGameOverObject)
      if (o) o->SetActive(false);
}

void GameOverController::OnBtnReplayClick() {
  // One replay per screen: a double press would hand over the score twice.
  if (isReplayPress) return;
  isReplayPress = true;
  StartCoroutine(ReplayTask());
}

Task GameOverController::ReplayTask() {
  if (AudioManager2* audio = AudioManager2::Instance()) {
    audio->StopBGM();
    audio->PlaySFX("gameOverEnd", AudioKeys::SfxFolder, 0);
  }
  if (animator) animator->SetTrigger("Confirm");
  // Loading starts before the wait, so it can overlap the confirm animation. ReplayLevel looks the
  // controller up again afterwards instead of keeping this pointer, because it may be gone by
  // then.
  if (GameController* gc = GameController::THIS) gc->StartLoadNextLevel();
  co_await WaitForSeconds(1);
  ReplayLevel();
}

void GameOverController::ReplayLevel() {
  if (GameController* gc = GameController::THIS) gc->ReplayLevel();
}

void GameOverController::ShowBoostItemAutoUse() {
  for (SceneObject* child : gameObject().children())
    if (child && child->name == "ItemBoostUseAuto") child->SetActive(true);
}

void GameOverController::ContinueReplay() {
  if (GameController* gc = GameController::THIS) gc->AllowActiveScene();
}

}  // namespace nf
