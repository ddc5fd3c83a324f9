// How a match ends and what follows: the won song's close, the loss when
// health runs out, the revival, the reset of every start and replay, and the
// moves to the next, previous or same song or back to the menus.
//
// The score is handed to the level control once per match: at the won song's
// close or at game over (a revival keeps the match going, so it hands over
// nothing). Level changes run once: a second tap on next or replay is ignored.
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
#include "gameplay/GameController.h"
#include "gameplay/GameOverController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "gameplay/MusicController.h"
#include "gameplay/PlayerHealth2.h"
#include "songs/LevelController.h"
#include "songs/Song.h"
#include "ui/SceneLoading.h"

namespace nf {

namespace {
std::string SongIndexName() {
  int index = LevelController::ins ? LevelController::ins->currentSongId : 0;
  return "song_index_" + std::to_string(index);
}
AudioManager2* Audio() { return AudioManager2::Instance(); }
void StopBGM() {
  if (AudioManager2* a = Audio()) a->StopBGM();
}
}  // namespace

// --- the won song -----------------------------------------------------------------

void GameController::EndSong() {
  if (gameState == GameState::PRE_GAME_OVER || gameState == GameState::GAME_OVER) return;
  Log::Info("Song end. Start bonus time");
  gameState = GameState::PRE_GAME_OVER;
  if (musicController) musicController->PauseMusic();
  if (!mapData || mapData->listEndAnimation.empty()) {
    SongComplete();
    return;
  }
  isAnimationDone = false;
  animationTask = StartCoroutine(PlayEndAnimation());
}

void GameController::SongComplete() {
  StopBGM();
  isAnimationDone = true;
  SubmitScore();
  if (gameUI) gameUI->ShowResultScreen();
  if (mapData && mapData->musicInst)
    if (AudioManager2* a = Audio()) a->PlayBGMusic(mapData->musicInst, true);
  StartLoadNextLevel();
  if (LevelController::ins) LevelController::ins->ResetBoostEffect();
  MatchAds::showBannerView();
  Finish(true);
}

// --- the lost song ------------------------------------------------------------------

void GameController::PreGameOver() {
  LevelController* lc = LevelController::ins;
  // The tutorial's song cannot be lost (story mode, first song).
  bool tutorialSong = lc && lc->currentSongId == 0 && lc->gameMode == LevelController::GameMode::StoryMode;
  if (tutorialSong || gameState == GameState::GAME_OVER || finished_) return;
  Log::Info("PreGameOver");
  gameState = GameState::GAME_OVER;
  boxNumPool.ReturnAll();
  if (!mapData || mapData->listLoseAnimation.empty()) {
    RevivalDecision();
  } else {
    isAnimationDone = false;
    animationTask = StartCoroutine(PlayLoseAnimation());
  }
  if (musicController) musicController->PauseMusic();
  Analytics::ProgressionEvent("Fail", SongIndexName(), score);
  Haptics::Play(HapticType::Failure);
}

void GameController::RevivalDecision() {
  StopBGM();
  isAnimationDone = true;
  if (LevelController::ins && LevelController::ins->numRevival < GameConst::MaxRevivals && gameUI)
    gameUI->ShowReplayScreen();
  else
    gameOver();
}

void GameController::gameOver() {
  if (finished_) return;  // a second ending (late advert report, repeated skip) changes nothing
  Log::Info("GameOver");
  gameState = GameState::GAME_OVER;
  FocusCharacter(nullptr);
  if (gameUI) {
    SceneObject* custom = nullptr;
    if (mapData && mapData->animCustomGameOver && gameUI->gGameOver) {
      // The stage's animation plays on the screen's own animator object.
      if (GameOverController* over = gameUI->gGameOver->GetComponent<GameOverController>())
        if (over->animator) {
          over->animator->SetController(mapData->animCustomGameOver);
          custom = &over->animator->gameObject();
        }
    }
    gameUI->ShowGameOverScreen(custom);
  }
  SubmitScore();
  if (LevelController::ins) {
    LevelController::ins->ResetBoostEffect();
    LevelController::ins->ResetCustomSong();
  }
  MatchAds::showBannerView();
  Finish(false);
}

void GameController::Revival() {
  if (finished_ || gameState != GameState::GAME_OVER) return;
  if (LevelController::ins) LevelController::ins->numRevival += 1;
  ++revivalsUsed;
  if (healthBar) healthBar->RefillFull();
  if (PlayerHealth2::ins) PlayerHealth2::ins->RecoverFull();
  // Play resumes where it stopped: the count-down must restart the music at
  // once, with the notes, not a travel time after them.
  isRevival = true;
  gameState = GameState::PREPARING;
  startGame(0);
}

// --- reset ----------------------------------------------------------------------------

void GameController::_Replay() {
  resetSpeed();
  ResetBoxes();
  score = 0;
  playerNotesPassedCount = 0;
  Prefs::SetInt("number_time_play_song", Prefs::GetInt("number_time_play_song", 0) + 1);
  Prefs::Save();
  if (GameStatic::ins) GameStatic::ins->numberRevival = 0;
  isRevival = false;
  perfectStreak = 0;
  isFocusLocked = false;
  missCount = perfectCount = goodCount = coolCount = badCount = 0;
  safePositionY = 1000;
}

void GameController::replay() {
  _Replay();
  if (musicController) musicController->SetCanStartGame(true);
}

void GameController::SubmitScore() {
  if (scoreSubmitted_) return;
  scoreSubmitted_ = true;
  if (LevelController::ins) LevelController::ins->AddScore(score);
}

// --- level changes ----------------------------------------------------------------------

bool GameController::BeginLevelChange() {
  if (levelChangeStarted_) return false;
  levelChangeStarted_ = true;
  gameState = GameState::PRE_GAME_OVER;
  return true;
}

void GameController::NextLevel() {
  if (!BeginLevelChange()) return;
  Analytics::ProgressionEvent("Complete", SongIndexName(), score);
  SubmitScore();
  LevelController* lc = LevelController::ins;
  SongPtr song = lc ? lc->NextSong() : nullptr;
  if (AudioManager2* a = Audio()) a->PlaySFX("confirmMenu", AudioKeys::SfxFolder, 0);
  if (song) {
    if (lc->CanUnlockSong() && GameStatic::ins) GameStatic::ins->setSongStatus(song->id, 1);
    StartCoroutine(ReloadTask());
  } else {
    levelChangeStarted_ = false;
    GoToHome();
  }
  // A fresh update check asks the backend for its advert settings again; the
  // services layer registers the template (absent in bare test matches).
  if (Templates::Exists("FrcUpdt")) Templates::Instantiate("FrcUpdt");
}

void GameController::PreviousLevel() {
  if (!BeginLevelChange()) return;
  SubmitScore();
  if (LevelController::ins && LevelController::ins->PreviousSong()) {
    StartCoroutine(ReloadTask());
  } else {
    levelChangeStarted_ = false;
    GoToHome();
  }
}

void GameController::ReplayLevel() {
  if (!BeginLevelChange()) return;
  if (LevelController::ins && LevelController::ins->ReplaySong()) {
    StartCoroutine(ReloadTask());
  } else {
    levelChangeStarted_ = false;
    GoToHome();
  }
}

void GameController::StartLoadNextLevel() {
  if (nextSceneLoad && !nextSceneLoad->isDone()) return;
  if (nextSceneLoad) return;  // already loaded and held
  nextSceneLoad = SceneManager::LoadSceneAsync(GameScene::SCENE_GAME);
  if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

void GameController::AllowActiveScene() {
  if (!nextSceneLoad) StartLoadNextLevel();
  if (nextSceneLoad) nextSceneLoad->allowSceneActivation = true;
}

Task GameController::ReloadTask() {
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  co_await WaitForSecondsRealtime(0.6f);
  if (musicController) musicController->PauseMusic();
  StopBGM();
  Handle<GameController> self(this);
  MatchAds::ShowAdsAndLoading(
      true,
      [self](bool shown) {
        if (!shown && self) self->NextLevelCorFinish();
      },
      [self] {
        if (self) self->NextLevelCorFinish();
      });
}

void GameController::NextLevelCorFinish() {
  GameOverController* over =
      gameUI && gameUI->gGameOver ? gameUI->gGameOver->GetComponent<GameOverController>() : nullptr;
  bool boosted = LevelController::ins && LevelController::ins->isBoostHealth;
  if (boosted || !over || !over->isReplayPress) {
    AllowActiveScene();
    return;
  }
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  over->ShowBoostItemAutoUse();
}

void GameController::GoToHome() {
  if (!BeginLevelChange()) return;
  if (musicController) musicController->PauseMusic();
  StopBGM();
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  MatchAds::showBannerView();
  StartCoroutine(GoHomeTask());
}

Task GameController::GoHomeTask() {
  co_await WaitForSecondsRealtime(1);
  LevelController* lc = LevelController::ins;
  std::string scene = lc && lc->gameMode == LevelController::GameMode::StoryMode ? SCENE_HOME : SCENE_LEVEL_SELECT;
  if (lc && !lc->eventId.empty()) {
    if (SceneManager::Exists(lc->eventId)) {
      scene = lc->eventId;
    } else {
      // A missing event scene would leave the loading screen up for good.
      Log::Error("Event scene not found: " + lc->eventId);
      scene = SCENE_HOME;
    }
  }
  Handle<GameController> self(this);
  auto load = [scene, self] {
    if (SceneManager::Exists(scene)) {
      SceneManager::LoadScene(scene);
      return;
    }
    // The player stays on this screen and may choose again.
    Log::Error("Scene not found: " + scene);
    if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
    if (self) self->levelChangeStarted_ = false;
  };
  MatchAds::ShowAdsAndLoading(
      true,
      [load](bool shown) {
        if (!shown) load();
      },
      load);
}

void GameController::ReloadScene() {
  if (musicController) musicController->PauseMusic();
  StopBGM();
  SceneManager::LoadScene(GameScene::SCENE_GAME);
}

}  // namespace nf

namespace nf {

void GameController::Finish(bool won) {
  if (finished_) return;
  finished_ = true;
  won_ = won;
  onMatchFinished.Invoke(won);
}

}  // namespace nf
