#include "gameplay/GameController.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "audio/MusicPlayer.h"
#include "audio/RhythmData.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "gameplay/BoxBase.h"
#include "gameplay/Character.h"
#include "gameplay/GameUI.h"
#include "gameplay/HealthBar.h"
#include "gameplay/MapData.h"
#include "gameplay/MusicController.h"
#include "gameplay/TutorialController.h"
#include "songs/LevelController.h"
#include "foundation/Song.h"
#include "ui/OnTapSprite.h"

namespace nf {

GameController* GameController::THIS = nullptr;

namespace {
std::string SongIndexName() {
  int index = LevelController::ins ? LevelController::ins->currentSongId : 0;
  return "song_index_" + std::to_string(index);
}
}  // namespace

// --- start-up ------------------------------------------------------------------

void GameController::Awake() {
  THIS = this;
  // The HUD and the level control reach the running match through the saved state.
  if (GameStatic::ins) GameStatic::ins->gameController = this;
  // Tappable sprites low on the field shut the note lanes while held.
  OnTapSprite::matchNoteTouches = [] { return THIS ? &THIS->canTouchedNote : nullptr; };
  // A generated song beats at its analysed tempo.
  if (!MusicController::customTempo)
    MusicController::customTempo = [](const BeatSift::RhythmData& d) { return d.FirstBeatTempo(); };
  Time::SetTargetFrameRate(60);
}

void GameController::Start() {
  if (GameConst::DebugMode && bottom1Transform) bottom1Transform->localPosition.y = -2.85f;
  SongPtr song = LevelController::ins ? LevelController::ins->GetCurrentSong() : nullptr;
  if (!song) {
    Log::Error("GameController: no song to play");
    return;
  }
  musicHandle_ = Handle<MusicController>(musicController);
  initGame(song.get());
  if (gameUI) gameUI->UpdateScoreInfo();
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  Analytics::ProgressionEvent("Start", SongIndexName());
}

void GameController::initGame(Song* song) {
  songID = song->id;
  isDataSwap = song->isDataSwap;
  StartCoroutine(LoadMapData(song));
  if (LevelController* lc = LevelController::ins;
      lc && lc->currentSongId == 0 && lc->gameMode == LevelController::GameMode::StoryMode)
    gameObject().AddComponent<TutorialController>();
}

void GameController::OnDestroy() {
  Tweens::Kill(this);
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
  if (gameState != GameState::PLAYING) noteClockSynced_ = false;
  if (gameState == GameState::PLAYING) {
    float dt = Time::deltaTime();
    currentTimeMusic += dt;
    focusTimer += dt;
    if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
      AdvanceNoteClock(dt);
      spawnUntilTime = spawnClock < timeMoving || !musicController ? spawnClock
                                                                   : musicController->GetCurrentTimePlay() + timeMoving;
      if (LevelController::ins && LevelController::ins->customSongData)
        SpawnCustomNotes();
      else
        SpawnChartNotes();
      if (musicController && musicController->CheckEndSong()) EndSong();
    }
    if (focusTimer > focusChangeInterval && mapData)
      FocusCharacter(focusedCharacter == mapData->myPlayer ? mapData->opPlayer : mapData->myPlayer);
    if (gameState != GameState::PLAYING && gameState != GameState::PAUSE_TUTORIAL) return;
  } else if (gameState != GameState::PAUSE_TUTORIAL) {
    return;
  }
  // Sprite presses first: one that lands on a tappable sprite is no note tap.
  OnTapSprite::HandlePresses();
  if (canTouchedNote) HandleTouch();
}

// The note clock (spawnClock) and the container move together: the container
// is always at -boxSpeed x the clock's advance, and notes are placed against
// the clock. Before the music plays the clock runs on frame time alone; once
// the music position moves, the clock is held on music + timeMoving. The
// position the match reads lags the start of playback (it counts what the
// output has consumed), so notes placed ahead of the music would otherwise
// arrive that lag early, and a long frame or a clock drift would shift every
// later note. The first fresh position after a start, resume or seek sets
// the clock; later ones pull it gently so uneven position steps do not shake
// the notes, and a jump beyond kNoteClockSnap sets it again.
void GameController::AdvanceNoteClock(float dt) {
  float step = dt;
  if (musicController) {
    float music = musicController->GetCurrentTimePlay();
    bool fresh = music != lastMusicRead_;
    lastMusicRead_ = music;
    if (fresh && music > 0) {
      float err = music + timeMoving - (spawnClock + dt);
      bool snap = !noteClockSynced_ || std::fabs(err) > kNoteClockSnap;
      step += snap ? err : err * kNoteClockPull;
      noteClockSynced_ = true;
    }
  }
  spawnClock += step;
  if (boxsContainer) boxsContainer->transform().localPosition.y -= boxSpeed * step;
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
    StartCoroutine(ReloadTask());
  }
  if (Input::GetKeyDown(KeyCode::S)) {
    if (LevelController::ins) LevelController::ins->isSwapCharacter = !LevelController::ins->isSwapCharacter;
    if (mapData) mapData->SwapCharacter();
  }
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

SpawnPool& GameController::GetPoolGameObject(const std::string& prefab) { return specialBoxPoolHash[prefab]; }

// --- score, accuracy and speed ------------------------------------------------------------

void GameController::updateScore(int newScore) {
  score = newScore;
  if (gameUI) gameUI->UpdateScoreInfo();
}

int GameController::GetScoreTouchedBonus(JudgeType j) const {
  switch (j) {
    case JudgeType::PERFECT: return perfectStreak + 2;
    case JudgeType::GOOD: return SCORE_TOUCHED_GOOD;
    case JudgeType::COOL: return SCORE_TOUCHED_COOL;
    default: return 0;
  }
}

// Hundredths in whole numbers: 57 perfect of 100 must read 57.00, which the
// same sum in floating point truncates to 56.99.
float GameController::GetAccuracy() const {
  long long n = judgedPlayerNotes();
  if (n <= 0) return 100;
  long long quarters = 3LL * goodCount + 4LL * perfectCount + 2LL * coolCount + badCount;
  return static_cast<float>(quarters * 2500 / n) / 100.f;
}

float GameController::GetPerfectPercent() const {
  if (playerNotesPassedCount <= 0) return 0;
  // Hits not yet counted as passed at the song's end would read above 100.
  long long hundredths = std::min<long long>(10000, 10000LL * perfectCount / playerNotesPassedCount);
  return static_cast<float>(hundredths) / 100.f;
}

void GameController::countBoxPass(bool isPlayer) {
  ++notesPassedCount;
  if (isPlayer) ++playerNotesPassedCount;
}

void GameController::resetSpeed() {
  float offset = musicController ? musicController->levelData.speedOffset : 0;
  float multiple = 1;
  if (LevelController* lc = LevelController::ins) {
    if (SongPtr song = lc->GetCurrentSong()) multiple = song->GetSpeedMultiple(static_cast<int>(lc->gameDifficultMode));
    multiple *= lc->GetBoostSpeedRate();
  }
  ChangeSpeed((GameConst::DefaultBoxSpeed + offset) * multiple);
}

void GameController::ChangeSpeed(float speed) {
  // A chart or song could ask for no speed at all; notes would never arrive
  // and the travel time would divide by zero. Keep the default speed then.
  if (!(speed > 0) || !std::isfinite(speed)) {
    Log::Warning("speed change refused :: " + std::to_string(speed));
    speed = GameConst::DefaultBoxSpeed > 0 ? GameConst::DefaultBoxSpeed : 8.f;
  }
  boxSpeed = speed;
  timeMoving = distanceMoving / speed;
  float multiple = 1;
  if (LevelController* lc = LevelController::ins)
    if (SongPtr song = lc->GetCurrentSong()) multiple = song->GetSpeedMultiple(static_cast<int>(lc->gameDifficultMode));
  Log::Info("speed change :: " + std::to_string(speed) + " - timeMoving :: " + std::to_string(timeMoving) +
            " - distanceMoving :: " + std::to_string(distanceMoving) + "--- speed multiple : " + std::to_string(multiple));
}

float GameController::GetSpeedRate() const { return boxSpeed / GameConst::DefaultBoxSpeed; }

float GameController::GetTrueSpeed() const {
  return GameConst::DefaultBoxSpeed + (musicController ? musicController->levelData.speedOffset : 0);
}

bool GameController::changeGameSpeed(float speed) {
  if (!(speed > 0) || speed == gameSpeed) return false;
  Time::SetTimeScale(speed);
  gameSpeed = speed;
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->ChangePlaybackSpeed(speed);
  return true;
}

int GameController::GetScoreBonusBySpeed() const {
  return static_cast<int>(std::floor(std::max(0.f, boxSpeed - GameConst::DefaultBoxSpeed)));
}

int GameController::GetScoreBonusByGameSpeed() const { return static_cast<int>((gameSpeed - 1) * 10); }

}  // namespace nf
