#include "gameplay/GameController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "audio/MusicPlayer.h"
#include "audio/RhythmData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "foundation/PlayCounter.h"
#include "engine/tween/Tween.h"
#include "foundation/AudioKeys.h"
#include "foundation/GameConst.h"
#include "foundation/IBeatListener.h"
#include "foundation/GameStatic.h"
#include "foundation/Song.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/DebugList.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "gameplay/MusicController.h"
#include "gameplay/TutorialController.h"
#include "level/LevelController.h"
#include "ui/OnTapSprite.h"

namespace nf {

GameController* GameController::THIS = nullptr;

// --- start-up ------------------------------------------------------------------

void GameController::Awake() {
  THIS = this;
  // The scene is built once the level control holds what it plays.
  if (LevelController::ins) choice = LevelController::ins->CurrentChoice();
  // The HUD and the level control reach the running match through the saved state.
  if (GameStatic::ins) GameStatic::ins->gameController = this;
  Time::SetTargetFrameRate(60);
}

void GameController::Start() {
  if (GameConst::DebugMode && bottom1Transform) bottom1Transform->localPosition.y = -2.85f;
  SongPtr song = choice.song;
  if (!song) {
    Log::Error("GameController: no song to play");
    return;
  }
  musicHandle_ = Handle<MusicController>(musicController);
  initGame(song.get());
  if (gameUI) gameUI->UpdateScoreInfo();
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  Analytics::ProgressionEvent("Start", choice.ProgressionName());
}

void GameController::initGame(Song* song) {
  songID = song->id;
  isDataSwap = song->isDataSwap;
  StartCoroutine(LoadMapData(song));
  if (choice.IsTutorial()) gameObject().AddComponent<TutorialController>();
}

void GameController::OnDestroy() {
  Tweens::Kill(this);
  end.DropHeldLoad();
  // The clock may have gone first when the whole scene is torn down.
  if (MusicController* m = musicHandle_.get()) m->Dispose();
  if (THIS == this) THIS = nullptr;
  if (GameStatic::ins && GameStatic::ins->gameController.get() == this) GameStatic::ins->gameController = nullptr;
}

void GameController::startGame(int mode) {
  if (!isAnimationDone) return;
  if (mode != 2 && musicController && !musicController->CanStartGame()) return;
  if (!musicController) return;
  // The audio load and the end of the opening may both report; one count-down.
  if (countDownRunning_) return;
  isGameStarted = true;
  if (mode > 0) {
    musicController->SetCanGenerateNextNote(true);
    StartCoroutine(CountDown(false));
  } else {
    StartCoroutine(CountDown(isRevival));
  }
}

Task GameController::CountDown(bool resume) {
  countDownRunning_ = true;
  co_await WaitForEndOfFrame();
  float delay = resume ? 3.f : std::fabs(3.f - timeMoving);
  startPlayTask_ = StartCoroutine(StartPlay(delay, resume));
  if (gameUI) gameUI->StartGameCount();
}

Task GameController::StartPlay(float delay, bool resume) {
  co_await WaitForSeconds(delay);
  countDownRunning_ = false;
  if (gameState == GameState::PAUSE) co_return;
  if (gameUI) gameUI->EndAnimation();
  gameState = GameState::PLAYING;
  if (resume) {
    // Paused before the music ever began: the notes on the field still need
    // the rest of their lead before the music may start.
    if (musicController && !(musicController->GetCurrentTimePlay() > 0) && spawnClock < timeMoving)
      co_await WaitForSeconds(timeMoving - spawnClock);
    if (gameState != GameState::PAUSE && musicController) musicController->PlayMusic();
    co_return;
  }
  currentTimeMusic = static_cast<float>(timeWaitBeforStart);
  co_await WaitForSeconds(timeMoving);
  if (gameState != GameState::PAUSE && musicController) musicController->PlayMusic();
}

// --- frame loop ------------------------------------------------------------------

void GameController::Update() {
  if (debugKeys) DebugKeys();
  if (gameState != GameState::PLAYING) noteClock.Unsync();
  if (gameState == GameState::PLAYING) {
    float dt = Time::deltaTime();
    currentTimeMusic += dt;
    focus.focusTimer += dt;
    if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
      MusicController* music = musicController.get();
      float step = noteClock.Advance(dt, music != nullptr, music ? music->GetCurrentTimePlay() : 0.f, timeMoving);
      if (boxsContainer) boxsContainer->transform().localPosition.y -= boxSpeed * step;
      spawner.spawnUntilTime = spawnClock < timeMoving || !music ? spawnClock : music->GetCurrentTimePlay() + timeMoving;
      if (choice.IsGenerated())
        spawner.SpawnCustomNotes();
      else
        spawner.SpawnChartNotes();
      if (music && music->CheckEndSong()) EndSong();
    }
    focus.AlternateIfDue();
    if (gameState != GameState::PLAYING && gameState != GameState::PAUSE_TUTORIAL) return;
  } else if (gameState != GameState::PAUSE_TUTORIAL) {
    return;
  }
  // Sprite presses first: one that lands on a tappable sprite is no note tap.
  OnTapSprite::HandlePresses();
  if (canTouchedNote) judge.HandleTouches();
}

void GameController::DebugKeys() {
  if (Input::GetKeyDown(KeyCode::P)) {
    if (gameState == GameState::PLAYING)
      PauseGame();
    else if (gameState == GameState::PAUSE)
      ResumeGame();
  }
  // The arrows are lane keys too: they change the level only with Shift held.
  bool shift = Input::GetKey(KeyCode::LeftShift) || Input::GetKey(KeyCode::RightShift);
  if (Input::GetKeyDown(KeyCode::N) || (shift && Input::GetKeyDown(KeyCode::RightArrow))) {
    StartLoadNextLevel();
    NextLevel();
  } else if (shift && Input::GetKeyDown(KeyCode::LeftArrow)) {
    StartLoadNextLevel();
    PreviousLevel();
  } else if (Input::GetKeyDown(KeyCode::R)) {
    StartLoadNextLevel();
    end.Reload();
  }
  if (Input::GetKeyDown(KeyCode::S)) DebugList::SwapCharacter();
  if (Input::GetKeyDown(KeyCode::E) && gameState == GameState::PLAYING) EndSong();
  if (Input::GetKeyDown(KeyCode::D)) isOpNoteSameWithPlayer = !isOpNoteSameWithPlayer;
}

// --- pause and resume -------------------------------------------------------------

void GameController::PauseGame() {
  // A lost match stays lost: a pause and resume there must not bring back
  // play at no health. (A revival's count-down runs in PREPARING.)
  if (gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER) return;
  if (gameState != GameState::PAUSE_TUTORIAL) {
    gameState = GameState::PAUSE;
    // A count-down waiting to start play is dropped: resuming starts a new one.
    if (startPlayTask_) {
      StopCoroutine(startPlayTask_);
      startPlayTask_.reset();
    }
    countDownRunning_ = false;
  }
  if (musicController) musicController->PauseMusic();
}

void GameController::ResumeGame() {
  // Only a pause is resumed: during play a resume would freeze the notes for
  // a count-down while the music runs on.
  if (gameState != GameState::PAUSE) return;
  gameState = GameState::PREPARING;
  if (isGameStarted) {
    if (!countDownRunning_) StartCoroutine(CountDown(spawnClock > 0));
  } else {
    startGame(1);
  }
  MatchAds::hideBannerView(false);
}

void GameController::PauseTutorial() {
  if (gameState != GameState::PLAYING) return;
  gameState = GameState::PAUSE_TUTORIAL;
  if (musicController) musicController->PauseMusic();
}

void GameController::ResumeTutorial() {
  if (gameState != GameState::PAUSE_TUTORIAL) return;
  gameState = GameState::PLAYING;
  if (musicController) musicController->PlayMusic();
}

void GameController::OnApplicationPause(bool paused) {
  // Only the game screen's own play is paused and resumed with the app.
  if (!GameStatic::ins || GameStatic::ins->currentScreen != GameStatic::ScreenKind::GAME_SCREEN) return;
  if (paused) {
    if (gameState == GameState::PLAYING) PauseGame();
  } else if (gameState == GameState::PAUSE) {
    ResumeGame();
  }
}

// --- beat ticks ---------------------------------------------------------------------

void GameController::AddTick(MapData* stage) {
  if (!stage || !musicController) return;
  auto subscribe = [&](Character* c) {
    if (c) tickIds_.push_back(musicController->onBPMTick.Add([c](int bpm) { c->Idle(bpm); }, c));
  };
  subscribe(stage->myPlayer);
  subscribe(stage->opPlayer);
  for (size_t i = 1; i < stage->myPlayers.size(); ++i) subscribe(stage->myPlayers[i]);
  for (size_t i = 1; i < stage->opPlayers.size(); ++i) subscribe(stage->opPlayers[i]);
  musicController->listTick.emplace_back(&stage->gameObject());
  for (SceneObject* o : stage->listTick) musicController->listTick.emplace_back(o);
  // The clock read its tick list when it started, before any stage was
  // loaded: the stage's own beat listeners are subscribed here instead.
  for (SceneObject* o : stage->listTick) {
    if (!o) continue;
    for (const auto& c : o->components())
      if (auto* listener = dynamic_cast<IBeatListener*>(c.get())) {
        Handle<Component> alive(c.get());
        tickIds_.push_back(musicController->onBPMTick.Add([alive, listener](int bpm) {
          if (alive) listener->Tick(bpm);
        }));
        break;
      }
  }
  if (stage->partnerPlayer && stage->partnerPlayer != stage->opPlayer) subscribe(stage->partnerPlayer);
}

void GameController::RemoveTick(MapData* stage) {
  if (!stage || !musicController) return;
  for (ListenerId id : tickIds_) musicController->onBPMTick.Remove(id);
  tickIds_.clear();
  auto& ticks = musicController->listTick;
  std::erase_if(ticks, [&](const Handle<SceneObject>& h) {
    if (h.get() == &stage->gameObject()) return true;
    return std::find(stage->listTick.begin(), stage->listTick.end(), h.get()) != stage->listTick.end();
  });
}

// --- reset ----------------------------------------------------------------------------

void GameController::ResetBoxes() {
  spawner.Reset();
  noteClock.Reset();
  tally.ResetField();
  judge.Clear();
  currentTimeMusic = 0;
  if (boxsContainer) boxsContainer->transform().localPosition = {0, 0, 0};
}

void GameController::_Replay() {
  resetSpeed();
  ResetBoxes();
  tally.ResetMatch();
  PlayCounter::AddSongPlay();
  if (GameStatic::ins) GameStatic::ins->numberRevival = 0;
  isRevival = false;
  focus.isFocusLocked = false;
  safePositionY = 1000;
}

void GameController::replay() {
  _Replay();
  if (musicController) musicController->SetCanStartGame(true);
}

// --- line tests the note boxes run ------------------------------------------------

bool GameController::isTriggerEnterTop(BoxBase& box) const {
  return topTransform && topTransform->localPosition.y >= box.worldY();
}
bool GameController::isTriggerEnterBottom1(BoxBase& box) const {
  return bottom1Transform && bottom1Transform->localPosition.y >= box.worldY();
}
bool GameController::isTriggerExitBottom1(BoxBase& box) const {
  return bottom1Transform && box.sizeY <= bottom1Transform->localPosition.y - box.worldY();
}
bool GameController::isTriggerPerfect(BoxBase& box) {
  if (TapLineY() >= box.worldY()) {
    focus.OnCrossingNote(box);
    box.isTriggerPerfect = true;
    return true;
  }
  return false;
}

// --- hits and misses -----------------------------------------------------------------

JudgeType GameController::PlayBoxTouchedEffectText(BoxBase& box) {
  JudgeType j = judge.Judge(box);
  tally.CountHit(j);
  int streak = tally.perfectStreak;
  if (mapData && mapData->textScoreBonusEffect)
    mapData->textScoreBonusEffect->PlayEffectByState(j, streak < 2 ? "" : " x" + std::to_string(streak));
  return j;
}

void GameController::TruePressButton(bool isOpponent) {
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->SetVolume(true, 1);
  if (!isOpponent) Haptics::Play(HapticType::Medium);
  focus.focusTimer = 0;
}

void GameController::MissNote(int amount) {
  if (!notDie && healthBar) healthBar->Decrease(static_cast<float>(amount));
  tally.CountMiss();
  if (gameUI) gameUI->UpdateScoreInfo();
  onMissOrWrongTapBox.Invoke(nullptr);
}

void GameController::MissPressButton(int lane) {
  laneEffects.Press(lane);
  if (mapData && mapData->myPlayer) mapData->myPlayer->MissNote(lane);
  Haptics::Play(HapticType::Heavy);
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->SetVolume(true, 0);
  if (AudioManager2* audio = AudioManager2::Instance())
    audio->PlaySFX("missnote" + std::to_string(Random::Range(1, 4)), AudioKeys::SfxFolder, 0.1f);
  MissNote(1);
}

// --- score and speed ------------------------------------------------------------

void GameController::updateScore(int newScore) {
  score = newScore;
  if (gameUI) gameUI->UpdateScoreInfo();
}

void GameController::resetSpeed() {
  float offset = musicController ? musicController->levelData.speedOffset : 0;
  float multiple = choice.song ? choice.song->GetSpeedMultiple(static_cast<int>(choice.difficulty)) : 1;
  multiple *= choice.BoostSpeedRate();
  ChangeSpeed((GameConst::DefaultBoxSpeed + offset) * multiple);
}

void GameController::ChangeSpeed(float speed) {
  noteSpeed.Change(speed);
  float multiple = choice.song ? choice.song->GetSpeedMultiple(static_cast<int>(choice.difficulty)) : 1;
  Log::Info("speed change :: " + std::to_string(boxSpeed) + " - timeMoving :: " + std::to_string(timeMoving) +
            " - distanceMoving :: " + std::to_string(distanceMoving) + "--- speed multiple : " + std::to_string(multiple));
  // The score line shows the speed factor: until the first hit it would show
  // the speed from before the stage had loaded.
  if (gameUI) gameUI->UpdateScoreInfo();
}

float GameController::GetTrueSpeed() const {
  return GameConst::DefaultBoxSpeed + (musicController ? musicController->levelData.speedOffset : 0);
}

bool GameController::changeGameSpeed(float speed) {
  if (!noteSpeed.ChangeGameSpeed(speed)) return false;
  Time::SetTimeScale(speed);
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->ChangePlaybackSpeed(speed);
  return true;
}

}  // namespace nf
