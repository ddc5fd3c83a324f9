/*
 * Runs the two ways into a match as coroutines: Start picks LeaveRow when no screen is given and
 * LeaveScreen otherwise, and both wait for FetchPack before the game scene may open. A row is
 * guarded by rowStart_, a screen by its own isLoadingScene. The level control takes a row's choice
 * before the pack is fetched, but starts a week only once the pack is in and the preload has been
 * started.
 */
#include "menus/MatchRoad.h"

#include <memory>
#include <string>

#include "audio/AudioManager2.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "level/LevelController.h"
#include "menus/MenuToast.h"
#include "menus/SceneController.h"
#include "menus/SongPacks.h"
#include "services/AdsManager.h"
#include "services/TaskRunner.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {

constexpr const char* kPackFailedToast = "Load asset fail, please try again!";

SceneLoading* Loading() { return SceneLoading::Instance(); }

void PlayConfirm() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", "", -1);
}

}  // namespace

// False before the first row start, when the handle is still empty, and again once the task has
// finished.
bool MatchRoad::starting() { return rowStart_ && !rowStart_->IsDone(); }

bool MatchRoad::Start(const MatchChoice& choice, SceneController* screen) {
  if (screen) {
    if (screen->isLoadingScene) return false;
    screen->StartCoroutine(LeaveScreen(choice, Handle<SceneController>(screen)));
    return true;
  }
  // A second press (or a second row) while a start is under way would fetch a
  // second pack and load the game scene twice.
  if (starting()) return false;
  if (LevelController* lc = LevelController::ins) {
    // Difficulty and swap are set first, so they are in place when StartGame runs. A choice
    // without a song passes an empty id.
    lc->gameDifficultMode = choice.difficulty;
    lc->isSwapCharacter = choice.swap;
    lc->StartGame(GameMode::FreePlay, choice.song ? choice.song->id : "", false);
  }
  if (AudioManager2* audio = AudioManager2::Instance()) {
    audio->StopBGM();
    audio->PlaySFX("confirmMenu", "", -1);
  }
  if (SceneLoading* loading = Loading()) loading->StartLoading();
  rowStart_ = TaskRunner::Run(LeaveRow(choice));
  return true;
}

// Takes the choice by value, because the task runs on after the caller's object may be gone.
Task MatchRoad::LeaveRow(MatchChoice choice) {
  co_await WaitForSeconds(1);
  bool arrived = true;
  co_await FetchPack(choice.song, arrived);
  if (!arrived) {
    MenuToast::Show(kPackFailedToast);
    if (SceneLoading* loading = Loading()) loading->EndLoading();
    co_return;
  }
  if (SceneController::BreakAdvertDue()) {
    // Shown or not, the break lets the game open once.
    auto go = std::make_shared<bool>(false);
    // Both callbacks hold a share of the flag, so it lives as long as either may still run. With
    // shown false the wait ends at once; with shown true the release is left to the second
    // callback.
    AdsManager::ins->ShowAdsAndLoading(
        false,
        [go](bool shown) {
          if (!shown) *go = true;
        },
        [go] { *go = true; });
    auto answered = [go] { return *go; };
    co_await WaitUntil(answered);
  }
  co_await OpenGameScene();
}

Task MatchRoad::LeaveScreen(MatchChoice choice, Handle<SceneController> screen) {
  if (!screen || screen->isLoadingScene) co_return;
  // Raised before the first wait, so that Start turns away a second press during the delays.
  screen->isLoadingScene = true;
  screen->FireTriggers();
  co_await WaitForSeconds(screen->delayTimeBeforeLoading);
  if (SceneLoading* loading = Loading()) loading->StartLoading();
  co_await WaitForSeconds(screen->delayLoadingTime);
  LevelController* level = LevelController::ins;
  if (level) level->gameDifficultMode = choice.difficulty;
  bool arrived = true;
  co_await FetchPack(choice.song, arrived);
  // FetchPack reports failure only for a song it tried to load, so choice.song is not null in this
  // branch.
  if (!arrived) {
    MenuToast::Show(kPackFailedToast);
    // Unlike a one-shot controller, the screen stays usable: the player may try again.
    screen->GiveUp("Load asset fail for week of song " + choice.song->id);
    co_return;
  }
  std::string scene = SceneController::Resolve(SceneController::SCENE_GAME);
  if (scene.empty()) {
    screen->GiveUp("Scene not found: " + SceneController::SCENE_GAME);
    co_return;
  }
  screen->StartCoroutine(screen->PreloadScene(scene));
  // A preload that has already lowered the flag ends the road here, before the sound and
  // StartGame.
  if (!screen->isLoadingScene) co_return;
  PlayConfirm();
  // A story or event week's first song is the level control's own pick.
  if (level) level->StartGame(choice.mode, "", choice.tryWeek);
  screen->AdsGate();
}

Task MatchRoad::FetchPack(SongPtr song, bool& arrived) {
  // A null song, or one that ships with the game, counts as arrived and needs no wait.
  arrived = true;
  if (!song || song->isIncludeInBuild) co_return;
  Log::Info("This song is load from server");
  SongPacks::LoadPack(*song);
  while (!SongPacks::isDone()) {
    co_await WaitForFixedUpdate();
    if (SceneLoading* loading = Loading()) loading->ShowCustomLoadingText(SongPacks::statusText());
  }
  arrived = SongPacks::hasAsset();
}

Task MatchRoad::OpenGameScene() {
  std::string scene = SceneController::Resolve(SceneController::SCENE_GAME);
  auto op = scene.empty() ? nullptr : SceneManager::LoadSceneAsync(scene);
  if (!op) {
    Log::Error("Scene not found: " + SceneController::SCENE_GAME);
    if (SceneLoading* loading = Loading()) loading->EndLoading();
    co_return;
  }
  op->allowSceneActivation = true;
  while (!op->isDone()) {
    // The cast drops the fraction: a progress of 0.379 shows as "37%".
    if (SceneLoading* loading = Loading())
      loading->ShowCustomLoadingText(std::to_string(static_cast<int>(op->progress() * 100)) + "%");
    co_await NextFrame();
  }
}

}  // namespace nf
