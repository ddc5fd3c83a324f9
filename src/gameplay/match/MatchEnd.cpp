#include "gameplay/match/MatchEnd.h"

#include <string>

#include "audio/AudioManager2.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/store/Prefs.h"
#include "foundation/AudioKeys.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/Song.h"
#include "gameplay/GameController.h"
#include "gameplay/GameOverController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "gameplay/MusicController.h"
#include "gameplay/PlayerHealth2.h"
#include "level/LevelController.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
AudioManager2* Audio() { return AudioManager2::Instance(); }
void StopBGM() {
  if (AudioManager2* a = Audio()) a->StopBGM();
}
}  // namespace

// --- the won song -----------------------------------------------------------------

void MatchEnd::EndSong() {
  GameState& state = match_.gameState;
  if (state == GameState::PRE_GAME_OVER || state == GameState::GAME_OVER) return;
  Log::Info("Song end. Start bonus time");
  state = GameState::PRE_GAME_OVER;
  if (MusicController* m = match_.musicController.get()) m->PauseMusic();
  match_.cutScenes.PlayClose(true);
}

void MatchEnd::SongComplete() {
  StopBGM();
  match_.isAnimationDone = true;
  SubmitScore();
  if (match_.gameUI) match_.gameUI->ShowResultScreen();
  if (MapData* md = match_.mapData; md && md->musicInst)
    if (AudioManager2* a = Audio()) a->PlayBGMusic(md->musicInst, true);
  StartLoadNextLevel();
  Finish(true);
}

// --- the lost song ------------------------------------------------------------------

void MatchEnd::PreGameOver() {
  // The tutorial's song cannot be lost.
  if (match_.choice.IsTutorial() || match_.gameState == GameState::GAME_OVER || finished_) return;
  Log::Info("PreGameOver");
  match_.gameState = GameState::GAME_OVER;
  match_.boxNumPool.ReturnAll();
  match_.cutScenes.PlayClose(false);
  if (MusicController* m = match_.musicController.get()) m->PauseMusic();
  Analytics::ProgressionEvent("Fail", match_.choice.ProgressionName(), match_.score);
  Haptics::Play(HapticType::Failure);
}

void MatchEnd::RevivalDecision() {
  StopBGM();
  match_.isAnimationDone = true;
  if (LevelController::ins && LevelController::ins->numRevival < GameConst::MaxRevivals && match_.gameUI)
    match_.gameUI->ShowReplayScreen();
  else
    GameOver();
}

void MatchEnd::GameOver() {
  if (finished_) return;
  Log::Info("GameOver");
  match_.gameState = GameState::GAME_OVER;
  match_.FocusCharacter(nullptr);
  if (GameUI* ui = match_.gameUI.get()) {
    SceneObject* custom = nullptr;
    MapData* md = match_.mapData;
    if (md && md->animCustomGameOver && ui->gGameOver) {
      // The stage's animation plays on the screen's own animator object.
      if (GameOverController* over = ui->gGameOver->GetComponent<GameOverController>())
        if (over->animator) {
          over->animator->SetController(md->animCustomGameOver);
          custom = &over->animator->gameObject();
        }
    }
    ui->ShowGameOverScreen(custom);
  }
  SubmitScore();
  Finish(false);
}

void MatchEnd::Revival() {
  if (finished_ || match_.gameState != GameState::GAME_OVER) return;
  if (LevelController::ins) LevelController::ins->numRevival += 1;
  ++revivalsUsed;
  if (match_.healthBar) match_.healthBar->RefillFull();
  if (PlayerHealth2::ins) PlayerHealth2::ins->RecoverFull();
  // Play resumes where it stopped: the count-down must restart the music at
  // once, with the notes, not a travel time after them.
  match_.isRevival = true;
  match_.gameState = GameState::PREPARING;
  match_.startGame(0);
}

void MatchEnd::Finish(bool won) {
  if (LevelController* lc = LevelController::ins) {
    lc->ResetBoostEffect();
    if (!won) lc->ResetCustomSong();
  }
  MatchAds::showBannerView();
  if (finished_) return;
  finished_ = true;
  won_ = won;
  match_.onMatchFinished.Invoke(won);
}

void MatchEnd::SubmitScore() {
  if (scoreSubmitted_) return;
  scoreSubmitted_ = true;
  if (LevelController::ins) LevelController::ins->AddScore(match_.score);
}

// --- level changes ----------------------------------------------------------------------

bool MatchEnd::BeginLevelChange() {
  if (levelChangeStarted_) return false;
  levelChangeStarted_ = true;
  match_.gameState = GameState::PRE_GAME_OVER;
  return true;
}

void MatchEnd::ReloadOrGoHome(bool haveSong) {
  if (haveSong) {
    match_.StartCoroutine(ReloadTask());
  } else {
    levelChangeStarted_ = false;
    GoToHome();
  }
}

void MatchEnd::NextLevel() {
  if (!BeginLevelChange()) return;
  Analytics::ProgressionEvent("Complete", match_.choice.ProgressionName(), match_.score);
  LevelController* lc = LevelController::ins;
  SongPtr song;
  {
    // The score, the week it opens and the song it unlocks are one save.
    Prefs::Batch save;
    SubmitScore();
    song = lc ? lc->NextSong() : nullptr;
    if (song && lc->CanUnlockSong() && GameStatic::ins) GameStatic::ins->setSongStatus(song->id, 1);
  }
  if (AudioManager2* a = Audio()) a->PlaySFX("confirmMenu", AudioKeys::SfxFolder, 0);
  ReloadOrGoHome(song != nullptr);
  // A fresh update check asks the backend for its advert settings again; the
  // services layer registers the template (absent in bare test matches).
  if (Templates::Exists("FrcUpdt")) Templates::Instantiate("FrcUpdt");
}

void MatchEnd::PreviousLevel() {
  if (!BeginLevelChange()) return;
  SubmitScore();
  ReloadOrGoHome(LevelController::ins && LevelController::ins->PreviousSong());
}

void MatchEnd::ReplayLevel() {
  if (!BeginLevelChange()) return;
  ReloadOrGoHome(LevelController::ins && LevelController::ins->ReplaySong());
}

void MatchEnd::StartLoadNextLevel() {
  if (nextSceneLoad) return;  // loading or loaded, and held
  nextSceneLoad = SceneManager::LoadSceneAsync(GameScene::SCENE_GAME);
  if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

void MatchEnd::AllowActiveScene() {
  if (!nextSceneLoad) StartLoadNextLevel();
  if (nextSceneLoad) nextSceneLoad->allowSceneActivation = true;
}

void MatchEnd::DropHeldLoad() {
  if (nextSceneLoad && !nextSceneLoad->isDone() && !nextSceneLoad->allowSceneActivation)
    SceneManager::CancelSceneAsync(nextSceneLoad);
  nextSceneLoad.reset();
}

void MatchEnd::Reload() { match_.StartCoroutine(ReloadTask()); }

Task MatchEnd::ReloadTask() {
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  co_await WaitForSecondsRealtime(0.6f);
  if (MusicController* m = match_.musicController.get()) m->PauseMusic();
  StopBGM();
  Handle<GameController> self(&match_);
  MatchAds::ShowAdsAndLoading(
      true,
      [self](bool shown) {
        if (!shown && self) self->NextLevelCorFinish();
      },
      [self] {
        if (self) self->NextLevelCorFinish();
      });
}

void MatchEnd::NextLevelCorFinish() {
  GameUI* ui = match_.gameUI.get();
  GameOverController* over = ui && ui->gGameOver ? ui->gGameOver->GetComponent<GameOverController>() : nullptr;
  bool boosted = LevelController::ins && LevelController::ins->isBoostHealth;
  if (boosted || !over || !over->isReplayPress) {
    AllowActiveScene();
    return;
  }
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  over->ShowBoostItemAutoUse();
}

void MatchEnd::GoToHome() {
  if (!BeginLevelChange()) return;
  if (MusicController* m = match_.musicController.get()) m->PauseMusic();
  StopBGM();
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  MatchAds::showBannerView();
  match_.StartCoroutine(GoHomeTask());
}

Task MatchEnd::GoHomeTask() {
  co_await WaitForSecondsRealtime(1);
  LevelController* lc = LevelController::ins;
  std::string scene = lc && lc->gameMode == LevelController::GameMode::StoryMode ? GameController::SCENE_HOME
                                                                                 : GameController::SCENE_LEVEL_SELECT;
  if (lc && !lc->eventId.empty()) {
    if (SceneManager::Exists(lc->eventId)) {
      scene = lc->eventId;
    } else {
      // A missing event scene would leave the loading screen up for good.
      Log::Error("Event scene not found: " + lc->eventId);
      scene = GameController::SCENE_HOME;
    }
  }
  // The match outlives this wait only while its scene stands.
  Handle<GameController> match(&match_);
  auto load = [scene, match] {
    if (SceneManager::Exists(scene)) {
      SceneManager::LoadScene(scene);
      return;
    }
    // The player stays on this screen and may choose again.
    Log::Error("Scene not found: " + scene);
    if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
    if (match) match->end.levelChangeStarted_ = false;
  };
  MatchAds::ShowAdsAndLoading(
      true,
      [load](bool shown) {
        if (!shown) load();
      },
      load);
}

void MatchEnd::ReloadScene() {
  if (MusicController* m = match_.musicController.get()) m->PauseMusic();
  StopBGM();
  SceneManager::LoadScene(GameScene::SCENE_GAME);
}

}  // namespace nf
