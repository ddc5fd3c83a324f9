/*
 * Runs a scene change as two coroutines side by side: PreloadScene loads the next scene and holds
 * it back, while LoadSceneTask times the exit and ends at the advert gate, which releases it. They
 * meet in sceneLoadOperation and isLoadingScene, and GiveUp resets both when a load cannot start.
 */
#include "menus/SceneController.h"

#include <map>

#include "audio/AudioManager2.h"
#include "engine/core/Log.h"
#include "foundation/GameConst.h"
#include "foundation/PlayCounter.h"
#include "level/LevelController.h"
#include "menus/MatchRoad.h"
#include "services/AdsManager.h"
#include "ui/DoTrigger.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
const std::map<std::string, std::string>& Aliases() {
  static const std::map<std::string, std::string> aliases{
      {"ModeSelect", SceneController::SCENE_MODE_SELECT},
      {"WeekSelect", SceneController::SCENE_MODE_SELECT},
  };
  return aliases;
}

void PlayConfirm() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", "", -1);
}
}  // namespace

void SceneController::RegisterScene(const std::string& name, SceneBuilder builder) {
  SceneManager::Register(name, std::move(builder));
}

// A scene registered under the exact name wins over an alias: "WeekSelect" gives "ModeSelect2"
// only if the first is not registered and the second is.
std::string SceneController::Resolve(const std::string& name) {
  if (SceneManager::Exists(name)) return name;
  auto it = Aliases().find(name);
  if (it != Aliases().end() && SceneManager::Exists(it->second)) return it->second;
  return "";
}

void SceneController::Awake() {
  LevelController* level = LevelController::ins;
  if (!level || !level->needUpdateListSong) return;
  // Inside the match the flag stays set, so the next menu does the rebuild.
  if (SceneManager::GetActiveSceneName() == SCENE_GAME) return;
  level->UpdateListSong();
  level->needUpdateListSong = false;
}

void SceneController::OnDestroy() {
  // Only a load still held back is cancelled; once activation is allowed, this object may be going
  // away because of the switch itself.
  if (sceneLoadOperation && !sceneLoadOperation->isDone() && !sceneLoadOperation->allowSceneActivation)
    SceneManager::CancelSceneAsync(sceneLoadOperation);
}

void SceneController::GiveUp(const std::string& error) {
  Log::Error(error);
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  sceneLoadOperation.reset();
  isLoadingScene = false;
}

void SceneController::LoadScene(const std::string& sceneName) {
  if (isLoadingScene) return;
  // Scene names also come from data (event ids): an unknown one must not
  // leave a loading screen up for good.
  std::string scene = Resolve(sceneName);
  if (scene.empty()) {
    GiveUp("Scene not found: " + sceneName);
    return;
  }
  // Set before the task starts, since a failed load clears it again from inside that call.
  isLoadingScene = true;
  StartCoroutine(LoadSceneTask(scene));
}

Task SceneController::LoadSceneTask(std::string scene) {
  // Runs up to its first wait within this call, so a refused load has already gone through GiveUp
  // when the flag is tested below.
  StartCoroutine(PreloadScene(scene));
  if (!isLoadingScene) co_return;  // the load could not start
  PlayConfirm();
  FireTriggers();
  co_await WaitForSeconds(delayTimeBeforeLoading);
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  co_await WaitForSeconds(delayLoadingTime);
  // Comes last so that the scene cannot activate before both waits are over; with the default
  // delays that is one second after the loading screen appears.
  AdsGate();
}

// Here `mod` is the game mode and `mode` the difficulty: 1 and 2 mean a story week on hard. Both
// are cast without a range check, so callers must pass listed values.
Task SceneController::LoadGameScene(SongPtr song, int mod, int mode, bool isTryWeek) {
  MatchChoice choice;
  choice.song = std::move(song);
  choice.mode = static_cast<GameMode>(mod);
  choice.difficulty = static_cast<DifficultMode>(mode);
  choice.tryWeek = isTryWeek;
  return MatchRoad::LeaveScreen(std::move(choice), Handle<SceneController>(this));
}

Task SceneController::PreloadScene(std::string sceneName) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneName);
  if (!op) {
    GiveUp("Scene not found: " + sceneName);
    co_return;
  }
  // Set before the first wait, so the scene cannot switch in ahead of the gate.
  op->allowSceneActivation = false;
  sceneLoadOperation = op;
  co_await WaitForAsync(op);
}

void SceneController::AllowSceneActivation() {
  if (sceneLoadOperation) sceneLoadOperation->allowSceneActivation = true;
}

void SceneController::OnAdsShown(bool shown) {
  if (!shown) AllowSceneActivation();
}

void SceneController::FireTriggers() {
  for (const Handle<DoTrigger>& t : listTrigger)
    if (DoTrigger* trigger = t.get()) trigger->Trigger();
}

bool SceneController::BreakAdvertDue() {
  return AdsManager::ins && PlayCounter::GetGamePlayCount() >= GameConst::MinGamePlaysForSceneAds;
}

// A refusal arrives through OnAdsShown(false) and a closed advert through the second callback; if
// both come, the flag is merely set twice.
void SceneController::AdsGate() {
  if (!BreakAdvertDue()) {
    AllowSceneActivation();
    return;
  }
  Handle<SceneController> self(this);
  AdsManager::ins->ShowAdsAndLoading(
      false,
      [self](bool shown) {
        if (self) self->OnAdsShown(shown);
      },
      [self] {
        if (self) self->AllowSceneActivation();
      });
}

}  // namespace nf
