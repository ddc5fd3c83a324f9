/*
 * Drives the end of a match through two paths that both finish by closing it once. A won song goes
 * from the close sequence to the result screen, while a loss goes through the lose sequence to
 * either a revival offer or game over. The steps are chained by callbacks from the cut scenes and
 * guarded by the match state and by flags for the finish, the score and the level change. Moves to
 * another song or to the menus then run as coroutines on the match's own component, behind the
 * loading screen and an advert.
 */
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
#include "gameplay/GameOverController.h"
#include "gameplay/GameScene.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "gameplay/MusicController.h"
#include "gameplay/PlayerHealth2.h"
#include "gameplay/match/CameraFocus.h"
#include "gameplay/match/CutScenes.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"
#include "gameplay/match/NoteField.h"
#include "gameplay/match/ScoreTally.h"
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
  GameState state = sink_.State();
  // The state set just below makes a second call return here, and a song that ends after the loss
  // sequence has begun cannot turn it into a win.
  if (state == GameState::PRE_GAME_OVER || state == GameState::GAME_OVER) return;
  Log::Info("Song end. Start bonus time");
  sink_.SetState(GameState::PRE_GAME_OVER);
  if (MusicController* m = scene_.musicController.get()) m->PauseMusic();
  cutScenes_.PlayClose(true, [this] { SongComplete(); });
}

// Entered from the close sequence's callback. The stop has to come before the stage's own music is
// started, or it would silence that music too. The score goes in before the result screen opens.
void MatchEnd::SongComplete() {
  StopBGM();
  cutScenes_.isAnimationDone = true;
  SubmitScore();
  if (scene_.gameUI) scene_.gameUI->ShowResultScreen();
  if (MapData* md = scene_.mapData; md && md->musicInst)
    if (AudioManager2* a = Audio()) a->PlayBGMusic(md->musicInst, true);
  StartLoadNextLevel();
  Finish(true);
}

// --- the lost song ------------------------------------------------------------------

void MatchEnd::PreGameOver() {
  // The tutorial's song cannot be lost.
  if (scene_.choice.IsTutorial() || sink_.State() == GameState::GAME_OVER || finished_) return;
  Log::Info("PreGameOver");
  // Setting the state first makes a further drop in health return at the guard above, so the
  // sequence and its analytics event are not repeated while the player decides.
  sink_.SetState(GameState::GAME_OVER);
  field_.boxNumPool.ReturnAll();
  cutScenes_.PlayClose(false, [this] { RevivalDecision(); });
  if (MusicController* m = scene_.musicController.get()) m->PauseMusic();
  Analytics::ProgressionEvent("Fail", scene_.choice.ProgressionName(), tally_.score);
  Haptics::Play(HapticType::Failure);
}

void MatchEnd::RevivalDecision() {
  StopBGM();
  cutScenes_.isAnimationDone = true;
  // The limit is checked against the count kept by the level control, not against revivalsUsed,
  // which counts this match alone. Without a level control or a UI to show the offer, the match
  // goes straight to game over.
  if (LevelController::ins && LevelController::ins->numRevival < GameConst::MaxRevivals && scene_.gameUI)
    scene_.gameUI->ShowReplayScreen();
  else
    GameOver();
}

// Repeated calls stop at finished_, so the score and the end report go out once. The custom object
// stays null when the stage names no animation or the screen lacks an animator, and the screen is
// opened either way.
void MatchEnd::GameOver() {
  if (finished_) return;
  Log::Info("GameOver");
  sink_.SetState(GameState::GAME_OVER);
  focus_.Focus(nullptr);
  if (GameUI* ui = scene_.gameUI.get()) {
    SceneObject* custom = nullptr;
    MapData* md = scene_.mapData;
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

// Accepted only between the loss and game over: Finish sets finished_, after which the match
// cannot be resumed. Health is refilled before Revived() so that play does not resume on empty
// health.
void MatchEnd::Revival() {
  if (finished_ || sink_.State() != GameState::GAME_OVER) return;
  if (LevelController::ins) LevelController::ins->numRevival += 1;
  ++revivalsUsed;
  if (scene_.healthBar) scene_.healthBar->RefillFull();
  if (PlayerHealth2::ins) PlayerHealth2::ins->RecoverFull();
  sink_.Revived();
}

// The boost reset and the banner run on every call; the part below the guard runs once. won_ is
// stored before Finished() is raised, so a listener that asks won() gets the result.
void MatchEnd::Finish(bool won) {
  if (LevelController* lc = LevelController::ins) {
    lc->ResetBoostEffect();
    if (!won) lc->ResetCustomSong();
  }
  MatchAds::showBannerView();
  if (finished_) return;
  finished_ = true;
  won_ = won;
  sink_.Finished(won);
}

// The flag lets several paths call this freely: after a win, NextLevel calls it again and nothing
// is added twice. It is set even when there is no level control to take the score.
void MatchEnd::SubmitScore() {
  if (scoreSubmitted_) return;
  scoreSubmitted_ = true;
  if (LevelController::ins) LevelController::ins->AddScore(tally_.score);
}

// --- level changes ----------------------------------------------------------------------

bool MatchEnd::BeginLevelChange() {
  // The flag is the gate against a second tap, and the state change makes EndSong return early if
  // the music runs out while the change is under way.
  if (levelChangeStarted_) return false;
  levelChangeStarted_ = true;
  sink_.SetState(GameState::PRE_GAME_OVER);
  return true;
}

void MatchEnd::ReloadOrGoHome(bool haveSong) {
  if (haveSong) {
    sink_.Host().StartCoroutine(ReloadTask());
  } else {
    // GoToHome passes through BeginLevelChange itself, so the flag the caller has just set must be
    // cleared first or the way home would be refused.
    levelChangeStarted_ = false;
    GoToHome();
  }
}

void MatchEnd::NextLevel() {
  if (!BeginLevelChange()) return;
  Analytics::ProgressionEvent("Complete", scene_.choice.ProgressionName(), tally_.score);
  LevelController* lc = LevelController::ins;
  SongPtr song;
  {
    // The score, the week it opens and the song it unlocks are one save.
    Prefs::Batch save;
    // Submitted before NextSong so that the choice of song and the unlock test see the new total.
    // It adds the score here when the match is left before its end, and does nothing after a win.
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

// Unlike the moves to the next and previous song, this one submits no score.
void MatchEnd::ReplayLevel() {
  if (!BeginLevelChange()) return;
  ReloadOrGoHome(LevelController::ins && LevelController::ins->ReplaySong());
}

void MatchEnd::StartLoadNextLevel() {
  if (nextSceneLoad) return;  // loading or loaded, and held
  nextSceneLoad = SceneManager::LoadSceneAsync(GameScene::SCENE_GAME);
  if (nextSceneLoad) nextSceneLoad->allowSceneActivation = false;
}

// A won match usually has its load waiting already. After a loss nothing was loaded ahead, so the
// load is started here, held for a moment by StartLoadNextLevel and released at once.
void MatchEnd::AllowActiveScene() {
  if (!nextSceneLoad) StartLoadNextLevel();
  if (nextSceneLoad) nextSceneLoad->allowSceneActivation = true;
}

void MatchEnd::DropHeldLoad() {
  // A load that has finished or has been released is left alone; only one still waiting for
  // permission is cancelled. The pointer is let go in every case.
  if (nextSceneLoad && !nextSceneLoad->isDone() && !nextSceneLoad->allowSceneActivation)
    SceneManager::CancelSceneAsync(nextSceneLoad);
  nextSceneLoad.reset();
}

void MatchEnd::Reload() { sink_.Host().StartCoroutine(ReloadTask()); }

Task MatchEnd::ReloadTask() {
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  co_await WaitForSecondsRealtime(0.6f);
  if (MusicController* m = scene_.musicController.get()) m->PauseMusic();
  StopBGM();
  // The advert may answer after the match has gone.
  Handle<Component> match(&sink_.Host());
  // The first callback moves on only when told that no advert was shown; the second moves on
  // whenever it is called. Both test the handle before touching this object.
  MatchAds::ShowAdsAndLoading(
      true,
      [this, match](bool shown) {
        if (!shown && match) NextLevelCorFinish();
      },
      [this, match] {
        if (match) NextLevelCorFinish();
      });
}

void MatchEnd::NextLevelCorFinish() {
  GameUI* ui = scene_.gameUI.get();
  GameOverController* over = ui && ui->gGameOver ? ui->gGameOver->GetComponent<GameOverController>() : nullptr;
  bool boosted = LevelController::ins && LevelController::ins->isBoostHealth;
  // The held scene is released in every case but one: the game over screen exists, replay was
  // pressed on it and no health boost is active. Then the loading screen is lifted again so that
  // the boost offer can be seen.
  if (boosted || !over || !over->isReplayPress) {
    AllowActiveScene();
    return;
  }
  if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
  over->ShowBoostItemAutoUse();
}

void MatchEnd::GoToHome() {
  if (!BeginLevelChange()) return;
  if (MusicController* m = scene_.musicController.get()) m->PauseMusic();
  StopBGM();
  if (SceneLoading* loading = SceneLoading::Instance()) loading->StartLoading();
  MatchAds::showBannerView();
  sink_.Host().StartCoroutine(GoHomeTask());
}

Task MatchEnd::GoHomeTask() {
  co_await WaitForSecondsRealtime(1);
  LevelController* lc = LevelController::ins;
  bool story = lc && lc->gameMode == LevelController::GameMode::StoryMode;
  // Story mode returns to the home scene; other modes, or no level control, return to the level
  // select. An event id replaces either choice.
  std::string scene = story ? GameScene::SCENE_HOME : GameScene::SCENE_LEVEL_SELECT;
  if (lc && !lc->eventId.empty()) {
    if (SceneManager::Exists(lc->eventId)) {
      scene = lc->eventId;
    } else {
      // A missing event scene would leave the loading screen up for good.
      Log::Error("Event scene not found: " + lc->eventId);
      scene = GameScene::SCENE_HOME;
    }
  }
  // The match outlives this wait only while its scene stands.
  Handle<Component> match(&sink_.Host());
  // Captures the scene name and handle by value, because the advert may call back after this
  // coroutine has ended and its locals are gone. Clearing the flag on failure lets the buttons
  // work again.
  auto load = [this, scene, match] {
    if (SceneManager::Exists(scene)) {
      SceneManager::LoadScene(scene);
      return;
    }
    // The player stays on this screen and may choose again.
    Log::Error("Scene not found: " + scene);
    if (SceneLoading* loading = SceneLoading::Instance()) loading->EndLoading();
    if (match) levelChangeStarted_ = false;
  };
  MatchAds::ShowAdsAndLoading(
      true,
      [load](bool shown) {
        if (!shown) load();
      },
      load);
}

// Loads the game scene directly, without the level change gate, the advert or the load held in
// nextSceneLoad.
void MatchEnd::ReloadScene() {
  if (MusicController* m = scene_.musicController.get()) m->PauseMusic();
  StopBGM();
  SceneManager::LoadScene(GameScene::SCENE_GAME);
}

}  // namespace nf
