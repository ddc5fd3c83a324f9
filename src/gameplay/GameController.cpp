/*
 * Takes a match from scene start to teardown. Start hands the chosen song to the stage loader;
 * startGame then holds the match back until the opening and the audio are both ready, and
 * CountDown and StartPlay lead into PLAYING. From there Update advances the note clock, slides the
 * note container, spawns what is due and passes touches to the judge, in that order. gameState is
 * the switch shared by all of this: pausing, tutorial stops and the parts (through Sink) change
 * it, and the coroutines read it again after their waits. The members near the end forward to the
 * parts.
 */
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
#include "engine/tween/Tween.h"
#include "foundation/AudioKeys.h"
#include "foundation/GameConst.h"
#include "foundation/GameStatic.h"
#include "foundation/PlayCounter.h"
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
#include "gameplay/match/MatchParts.h"
#include "gameplay/match/MatchSink.h"
#include "level/LevelController.h"
#include "ui/OnTapSprite.h"

namespace nf {

// A plain pointer that owns nothing. Awake points it at the newest controller and OnDestroy clears
// it, so code that runs between matches must expect null.
GameController* GameController::THIS = nullptr;

// The controller repeats these score values for its callers. The build stops if either copy is
// changed alone.
static_assert(GameController::SCORE_TOUCHED_GOOD == ScoreTally::SCORE_TOUCHED_GOOD &&
              GameController::SCORE_TOUCHED_COOL == ScoreTally::SCORE_TOUCHED_COOL);

namespace {
/// The song's speed multiple at the chosen difficulty; 1 without a song.
float SongSpeedMultiple(const MatchChoice& choice) {
  return choice.song ? choice.song->GetSpeedMultiple(static_cast<int>(choice.difficulty)) : 1;
}
}  // namespace

// --- what the parts hand back up -------------------------------------------------

class GameController::Sink final : public MatchSink {
 public:
  // Stores only the reference, so it can be built while the controller itself is still under
  // construction.
  explicit Sink(GameController& gc) : gc_(gc) {}
  Component& Host() override { return gc_; }
  GameState State() const override { return gc_.gameState; }
  void SetState(GameState state) override { gc_.gameState = state; }
  void InitClock(Song& song) override {
    if (MusicController* music = gc_.musicController.get()) music->Init(&song, &gc_);
  }
  // Runs _Replay and not replay, so the music controller's permission to start is left as it was.
  void ResetMatch() override { gc_._Replay(); }
  void ResetSpeed() override { gc_.resetSpeed(); }
  void AddTick(MapData& stage) override { gc_.AddTick(&stage); }
  // Mode 1 asks for a fresh count-down. If the audio is not ready yet, startGame returns without
  // setting isGameStarted, so a later report can still start the match.
  void OpeningDone() override {
    if (!gc_.isGameStarted) gc_.startGame(1);
  }
  void Revived() override {
    // Play resumes where it stopped: the count-down must restart the music at
    // once, with the notes, not a travel time after them.
    gc_.isRevival = true;
    // PREPARING keeps Update from moving notes until StartPlay sets PLAYING. It also lets
    // PauseGame work again, which refuses the lost states.
    gc_.gameState = GameState::PREPARING;
    gc_.startGame(0);
  }
  void NewNote(BoxBase& box, ObjectPool& pool) override { box.setInfo(&gc_, &pool); }
  void CustomNoteSpawned(float time, float length, int lane, bool isPlayer) override {
    gc_.onCustomNoteSpawned(time, length, lane, isPlayer);
  }
  void NotePressed(BoxBase& box) override { gc_.onTouchBox.Invoke(&box); }
  void WrongTap(int lane) override { gc_.MissPressButton(lane); }
  void Finished(bool won) override { gc_.onMatchFinished.Invoke(won); }

 private:
  GameController& gc_;
};

// sink_ is declared before parts_ in the class, so it is built first and destroyed last. The parts
// are handed *sink_ here, so swapping the two declarations would dereference an empty pointer.
GameController::GameController()
    : sink_(std::make_unique<Sink>(*this)), parts_(std::make_unique<MatchParts>(*this, *sink_)) {}

// Defined here because Sink and MatchParts are only forward-declared in the header, and unique_ptr
// needs the complete types to delete them.
GameController::~GameController() = default;

// --- start-up ------------------------------------------------------------------

void GameController::Awake() {
  THIS = this;
  // The HUD and the level control reach the running match through the saved state.
  if (GameStatic::ins) GameStatic::ins->gameController = this;
  // The scene is built once the level control holds what it plays.
  if (LevelController::ins) choice = LevelController::ins->CurrentChoice();
  Time::SetTargetFrameRate(60);
}

void GameController::Start() {
  // Moves the line that isTriggerEnterBottom1 and isTriggerExitBottom1 compare notes against, so
  // in debug mode those tests answer at a different height.
  if (GameConst::DebugMode && bottom1Transform) bottom1Transform->localPosition.y = -2.85f;
  SongPtr song = choice.song;
  if (!song) {
    Log::Error("GameController: no song to play");
    // Nothing has been loaded or started at this point, so gameState stays PREPARING and Update
    // does no match work.
    return;
  }
  // Kept for OnDestroy, where the music controller may already be gone: get() is checked there
  // before Dispose. It stays empty when there was no song.
  musicHandle_ = Handle<MusicController>(musicController);
  initGame(song.get());
  if (gameUI) gameUI->UpdateScoreInfo();
  if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
  Analytics::ProgressionEvent("Start", choice.ProgressionName());
}

void GameController::initGame(Song* song) {
  songID = song->id;
  isDataSwap = song->isDataSwap;
  // The load runs as a coroutine and nothing here waits for it to end, so code after this line
  // must not count on the stage being there.
  StartCoroutine(LoadMapData(song));
  if (choice.IsTutorial()) gameObject().AddComponent<TutorialController>();
}

void GameController::OnDestroy() {
  Tweens::Kill(this);
  parts_->end.DropHeldLoad();
  // The clock may have gone first when the whole scene is torn down.
  if (MusicController* m = musicHandle_.get()) m->Dispose();
  // Another controller may have registered itself before this one is destroyed. Clearing only our
  // own entry, here and in GameStatic, leaves the newer match reachable.
  if (THIS == this) THIS = nullptr;
  if (GameStatic::ins && GameStatic::ins->gameController.get() == this) GameStatic::ins->gameController = nullptr;
}

// Mode 0 continues with a resume count-down if isRevival is set. Modes above 0 begin afresh, and
// mode 2 also skips the music's readiness test. A refused call changes nothing and is not
// remembered, so whoever finishes later has to call again.
void GameController::startGame(int mode) {
  if (!parts_->cutScenes.isAnimationDone) return;
  if (mode != 2 && musicController && !musicController->CanStartGame()) return;
  if (!musicController) return;
  // The audio load and the end of the opening may both report; one count-down.
  if (countDownRunning_) return;
  // Set only after every gate has passed. ResumeGame relies on this to tell a match that has had
  // its count-down from one still waiting at the gate.
  isGameStarted = true;
  if (mode > 0) {
    musicController->SetCanGenerateNextNote(true);
    StartCoroutine(CountDown(false));
  } else {
    StartCoroutine(CountDown(isRevival));
  }
}

// countDownRunning_ stays true until StartPlay's first wait ends or PauseGame clears it. Meanwhile
// startGame and ResumeGame refuse to begin a second count-down.
Task GameController::CountDown(bool resume) {
  countDownRunning_ = true;
  co_await WaitForEndOfFrame();
  // A fresh start splits three seconds between this delay and the notes' travel. With timeMoving
  // at 1.8, play begins after 1.2 s and the music 1.8 s later, 3 s in all. With a travel of 4 s,
  // fabs turns -1 into a 1 s delay, and the music follows 4 s after that. A resume waits the full
  // 3 s.
  float delay = resume ? 3.f : std::fabs(3.f - timeMoving());
  // The handle lets PauseGame stop a StartPlay that is still waiting.
  startPlayTask_ = StartCoroutine(StartPlay(delay, resume));
  if (gameUI) gameUI->StartGameCount();
}

// Setting PLAYING starts the notes; the music comes later. The state is therefore tested again
// after each wait, as a pause may have landed in between.
Task GameController::StartPlay(float delay, bool resume) {
  co_await WaitForSeconds(delay);
  countDownRunning_ = false;
  // PauseGame can only stop a StartPlay that has been launched. A pause that falls in CountDown's
  // end-of-frame wait is caught by this test instead.
  if (gameState == GameState::PAUSE) co_return;
  if (gameUI) gameUI->EndAnimation();
  gameState = GameState::PLAYING;
  if (resume) {
    // Paused before the music ever began: the notes on the field still need
    // the rest of their lead before the music may start.
    float spawned = parts_->noteClock.time, lead = parts_->noteSpeed.timeMoving;
    // With a lead of 1.8 s and a pause at 0.5 s of note travel, the music waits another 1.3 s.
    // Starting it at once would put it ahead of the notes by that much. If the music has already
    // played, or the lead is used up, there is no wait.
    if (musicController && !(musicController->GetCurrentTimePlay() > 0) && spawned < lead)
      co_await WaitForSeconds(lead - spawned);
    if (gameState != GameState::PAUSE && musicController) musicController->PlayMusic();
    co_return;
  }
  // Opens Update's gate, which needs currentTimeMusic to be greater than timeWaitBeforStart: with
  // 4, the next frame's delta makes it about 4.016 and the notes start moving.
  currentTimeMusic = static_cast<float>(timeWaitBeforStart);
  // The notes need their travel time to reach the tap line, so the music starts that much after
  // them.
  co_await WaitForSeconds(timeMoving());
  if (gameState != GameState::PAUSE && musicController) musicController->PlayMusic();
}

// --- frame loop ------------------------------------------------------------------

void GameController::Update() {
  MatchParts& p = *parts_;
  // Runs before the state tests, so a pause made with a key already freezes the notes in this same
  // frame.
  if (debugKeys) DebugKeys();
  if (gameState != GameState::PLAYING) p.noteClock.Unsync();
  if (gameState == GameState::PLAYING) {
    float dt = Time::deltaTime();
    currentTimeMusic += dt;
    p.focus.focusTimer += dt;
    if (currentTimeMusic > static_cast<float>(timeWaitBeforStart)) {
      MusicController* music = musicController.get();
      float lead = p.noteSpeed.timeMoving;
      float step = p.noteClock.Advance(dt, music != nullptr, music ? music->GetCurrentTimePlay() : 0.f, lead);
      // The whole container moves, not each note. It uses the step the clock returned instead of
      // dt, so the notes' positions follow the clock. At boxSpeed 5, a step of 0.02 s lowers them
      // by 0.1 units.
      if (boxsContainer) boxsContainer->transform().localPosition.y -= p.noteSpeed.boxSpeed * step;
      float clock = p.noteClock.time;
      // The music is silent for the first lead seconds, so until then the clock itself is the
      // limit. After that it is the music time plus the lead. With a lead of 2, clock 1.5 gives
      // 1.5, and the music at 10 s gives 12. Both forms give 2 at the moment the music starts, so
      // the limit does not jump.
      p.spawner.spawnUntilTime = clock < lead || !music ? clock : music->GetCurrentTimePlay() + lead;
      if (choice.IsGenerated())
        p.spawner.SpawnCustomNotes();
      else
        p.spawner.SpawnChartNotes();
      if (music && music->CheckEndSong()) EndSong();
    }
    p.focus.AlternateIfDue();
    // The state is read again because the steps above, EndSong among them, can change it. Once the
    // match has left play, this frame's touches are dropped. The tutorial pause is let through,
    // since the player must be able to tap while the notes stand still.
    if (gameState != GameState::PLAYING && gameState != GameState::PAUSE_TUTORIAL) return;
  } else if (gameState != GameState::PAUSE_TUTORIAL) {
    return;
  }
  // Sprite presses first: one that lands on a tappable sprite is no note tap.
  OnTapSprite::HandlePresses();
  // Turning canTouchedNote off blocks note taps only; the sprite presses above have already been
  // handled.
  if (canTouchedNote) p.judge.HandleTouches();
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
    // The load has to be asked for first, because the level change moves on to a scene that was
    // loaded ahead and held.
    StartLoadNextLevel();
    NextLevel();
  } else if (shift && Input::GetKeyDown(KeyCode::LeftArrow)) {
    StartLoadNextLevel();
    PreviousLevel();
  } else if (Input::GetKeyDown(KeyCode::R)) {
    StartLoadNextLevel();
    parts_->end.Reload();
  }
  if (Input::GetKeyDown(KeyCode::S)) DebugList::SwapCharacter();
  // Limited to PLAYING so that the key cannot end a match that is paused or already over.
  if (Input::GetKeyDown(KeyCode::E) && gameState == GameState::PLAYING) EndSong();
  if (Input::GetKeyDown(KeyCode::D)) isOpNoteSameWithPlayer = !isOpNoteSameWithPlayer;
}

// --- pause and resume -------------------------------------------------------------

void GameController::PauseGame() {
  // A lost match stays lost: a pause and resume there must not bring back
  // play at no health. (A revival's count-down runs in PREPARING.)
  if (gameState == GameState::GAME_OVER || gameState == GameState::PRE_GAME_OVER) return;
  // A tutorial stop keeps its own state, otherwise ResumeTutorial would refuse to continue it. In
  // that case only the music is paused.
  if (gameState != GameState::PAUSE_TUTORIAL) {
    gameState = GameState::PAUSE;
    // A count-down waiting to start play is dropped: resuming starts a new one.
    if (startPlayTask_) {
      StopCoroutine(startPlayTask_);
      startPlayTask_.reset();
    }
    // The stopped StartPlay can no longer clear this flag. Left true, it would make ResumeGame
    // skip the new count-down and the match would stay in PREPARING.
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
    // A clock above 0 means notes have already travelled, so the count-down resumes them in place.
    // At 0 nothing has moved, and the full start with its lead is used.
    if (!countDownRunning_) StartCoroutine(CountDown(parts_->noteClock.time > 0));
  } else {
    // Paused before the first count-down began: the match goes back through the start gate, which
    // may refuse if the opening or the audio is not ready.
    startGame(1);
  }
  MatchAds::hideBannerView(false);
}

// Unlike PauseGame, this stops the notes and the music while Update still passes touches on.
void GameController::PauseTutorial() {
  if (gameState != GameState::PLAYING) return;
  gameState = GameState::PAUSE_TUTORIAL;
  if (musicController) musicController->PauseMusic();
}

// Goes straight back to play without a count-down. Notes and music stopped together, so they can
// continue together.
void GameController::ResumeTutorial() {
  if (gameState != GameState::PAUSE_TUTORIAL) return;
  gameState = GameState::PLAYING;
  if (musicController) musicController->PlayMusic();
}

void GameController::OnApplicationPause(bool paused) {
  // Only the game screen's own play is paused and resumed with the app.
  if (!GameStatic::ins || GameStatic::ins->currentScreen != GameStatic::ScreenKind::GAME_SCREEN) return;
  if (paused) {
    // Only running play is paused here. A tutorial stop or a count-down in PREPARING keeps its
    // state, both when the app leaves and when it returns.
    if (gameState == GameState::PLAYING) PauseGame();
  } else if (gameState == GameState::PAUSE) {
    ResumeGame();
  }
}

// --- beat ticks ---------------------------------------------------------------------

void GameController::AddTick(MapData* stage) {
  if (!stage || !musicController) return;
  auto subscribe = [&](Character* c) {
    // The listener captures the singer as a raw pointer. Its id is kept so that RemoveTick can
    // take it off again.
    if (c) tickIds_.push_back(musicController->onBPMTick.Add([c](int bpm) { c->Idle(bpm); }, c));
  };
  subscribe(stage->myPlayer);
  subscribe(stage->opPlayer);
  // Both lists are read from index 1, since the two lead singers are subscribed above. A list with
  // one entry or none adds nothing.
  for (size_t i = 1; i < stage->myPlayers.size(); ++i) subscribe(stage->myPlayers[i]);
  for (size_t i = 1; i < stage->opPlayers.size(); ++i) subscribe(stage->opPlayers[i]);
  musicController->listTick.emplace_back(&stage->gameObject());
  for (SceneObject* o : stage->listTick) musicController->listTick.emplace_back(o);
  // The clock read its tick list when it started, before any stage was
  // loaded: the stage's own beat listeners are subscribed here instead.
  for (SceneObject* o : stage->listTick) BPMTick::SubscribeListener(musicController->onBPMTick, o, tickIds_);
  // When the partner is the same object as the opponent it already has a listener, and a second
  // one would call Idle twice on each beat.
  if (stage->partnerPlayer && stage->partnerPlayer != stage->opPlayer) subscribe(stage->partnerPlayer);
}

void GameController::RemoveTick(MapData* stage) {
  if (!stage || !musicController) return;
  // tickIds_ does not record which stage an id came from, so this removes the listeners of every
  // AddTick so far. The tick list below loses only the given stage's objects.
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
  MatchParts& p = *parts_;
  p.spawner.Reset();
  p.noteClock.Reset();
  p.tally.ResetField();
  p.judge.Clear();
  // Closes Update's gate again, so no note moves until StartPlay raises the value or enough play
  // time has passed.
  currentTimeMusic = 0;
  // Update lowers the container a little each frame and the offset adds up. It must return to zero
  // together with the note clock, or new notes would be placed against a shifted origin.
  if (boxsContainer) boxsContainer->transform().localPosition = {0, 0, 0};
}

// Clears the field, the counters and the revival marks but starts nothing; a startGame call has to
// follow. Each call also counts as one more play of the song.
void GameController::_Replay() {
  resetSpeed();
  ResetBoxes();
  parts_->tally.ResetMatch();
  PlayCounter::AddSongPlay();
  if (GameStatic::ins) GameStatic::ins->numberRevival = 0;
  isRevival = false;
  parts_->focus.isFocusLocked = false;
  safePositionY = 1000;
}

void GameController::replay() {
  _Replay();
  // startGame asks the music controller for this permission unless it is called with mode 2.
  if (musicController) musicController->SetCanStartGame(true);
}

// --- line tests the note boxes run ------------------------------------------------

bool GameController::isTriggerEnterTop(BoxBase& box) const {
  // Notes fall, so a note has entered once its y is at or below the line. With the line at 4, a
  // note at 4.2 has not entered and one at 3.9 has. A missing line answers false.
  return topTransform && topTransform->localPosition.y >= box.worldY();
}
bool GameController::isTriggerEnterBottom1(BoxBase& box) const {
  return bottom1Transform && bottom1Transform->localPosition.y >= box.worldY();
}
bool GameController::isTriggerExitBottom1(BoxBase& box) const {
  // True once the note lies below the line by its whole height. With the line at -3 and sizeY 2, y
  // = -4.5 gives 2 <= 1.5, which is false, and y = -5 gives 2 <= 2, which is true.
  return bottom1Transform && box.sizeY <= bottom1Transform->localPosition.y - box.worldY();
}
// More than a test: on a crossing it also informs the camera focus and marks the box. It does not
// look at that mark itself, so the caller should stop asking once it has returned true.
bool GameController::isTriggerPerfect(BoxBase& box) {
  if (TapLineY() >= box.worldY()) {
    parts_->focus.OnCrossingNote(box);
    box.isTriggerPerfect = true;
    return true;
  }
  return false;
}

// --- hits and misses -----------------------------------------------------------------

JudgeType GameController::PlayBoxTouchedEffectText(BoxBase& box) {
  JudgeType j = parts_->judge.Judge(box);
  parts_->tally.CountHit(j);
  // Read after CountHit, so the text includes this hit. A streak of 1 shows no suffix and a streak
  // of 2 shows " x2".
  int streak = parts_->tally.perfectStreak;
  if (mapData && mapData->textScoreBonusEffect)
    mapData->textScoreBonusEffect->PlayEffectByState(j, streak < 2 ? "" : " x" + std::to_string(streak));
  return j;
}

void GameController::TruePressButton(bool isOpponent) {
  // Brings back the track that MissPressButton mutes, so a wrong tap silences it until the next
  // good press.
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->SetVolume(true, 1);
  if (!isOpponent) Haptics::Play(HapticType::Medium);
  parts_->focus.focusTimer = 0;
}

// The amount lowers health only; the miss is counted once, so MissNote(3) costs 3 health and
// counts one miss. Listeners get a null box and must be ready for it.
void GameController::MissNote(int amount) {
  if (!notDie && healthBar) healthBar->Decrease(static_cast<float>(amount));
  parts_->tally.CountMiss();
  if (gameUI) gameUI->UpdateScoreInfo();
  onMissOrWrongTapBox.Invoke(nullptr);
}

void GameController::MissPressButton(int lane) {
  parts_->laneEffects.Press(lane);
  if (mapData && mapData->myPlayer) mapData->myPlayer->MissNote(lane);
  Haptics::Play(HapticType::Heavy);
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->SetVolume(true, 0);
  if (AudioManager2* audio = AudioManager2::Instance())
    audio->PlaySFX("missnote" + std::to_string(Random::Range(1, 4)), AudioKeys::SfxFolder, 0.1f);
  // Comes after the lane, sound and singer cues. A wrong tap costs the same as one missed note.
  MissNote(1);
}

// --- score and speed ------------------------------------------------------------

void GameController::updateScore(int newScore) {
  // Replaces the score; a caller that wants to add points must pass the new total.
  parts_->tally.score = newScore;
  if (gameUI) gameUI->UpdateScoreInfo();
}

int GameController::NoteScore(const BoxBase& box) const {
  return parts_->tally.NoteScore(box.judgeType, box.IsLongNote(), box.heldLength, static_cast<int>(choice.difficulty),
                                 choice.BoostSpeedRate());
}

void GameController::resetSpeed() {
  float offset = musicController ? musicController->levelData.speedOffset : 0;
  ChangeSpeed(NoteSpeed::StartSpeed(offset, SongSpeedMultiple(choice), choice.BoostSpeedRate()));
}

void GameController::ChangeSpeed(float speed) {
  parts_->noteSpeed.Change(speed, SongSpeedMultiple(choice));
  // The score line shows the speed factor: until the first hit it would show
  // the speed from before the stage had loaded.
  if (gameUI) gameUI->UpdateScoreInfo();
}

float GameController::GetTrueSpeed() const {
  return NoteSpeed::TrueSpeed(musicController ? musicController->levelData.speedOffset : 0);
}

bool GameController::changeGameSpeed(float speed) {
  // A refused speed returns before the time scale or the music is touched. An accepted one sets
  // both: at 1.5 the frame time and the playback each run 1.5 times as fast, so notes and music
  // stay in step.
  if (!parts_->noteSpeed.ChangeGameSpeed(speed)) return false;
  Time::SetTimeScale(speed);
  if (musicController && musicController->musicPlayer) musicController->musicPlayer->ChangePlaybackSpeed(speed);
  return true;
}

// --- forwarding to the parts ------------------------------------------------------

SpawnPool& GameController::boxSquarePool() { return parts_->field.boxSquarePool; }
SpawnPool& GameController::boxSquareLongPool() { return parts_->field.boxSquareLongPool; }
SpawnPool& GameController::boxNumPool() { return parts_->field.boxNumPool; }
SpawnPool& GameController::touchEffectPool() { return parts_->laneEffects.touchEffectPool; }
std::map<std::string, SpawnPool>& GameController::specialBoxPoolHash() { return parts_->field.specialBoxPoolHash; }
// Asking for an unknown path adds an empty pool under it. References stay valid as more pools are
// added, because std::map does not move its entries.
SpawnPool& GameController::GetPoolGameObject(const std::string& prefab) {
  return parts_->field.specialBoxPoolHash[prefab];
}
const std::string& GameController::boxSquarePrefab() const { return parts_->field.boxSquarePrefab; }
const std::string& GameController::boxSquareLongPrefab() const { return parts_->field.boxSquareLongPrefab; }
const std::vector<Handle<SceneObject>>& GameController::listTouchEffect() const {
  return parts_->laneEffects.listTouchEffect;
}
int GameController::score() const { return parts_->tally.score; }
int GameController::spawnedNoteCount() const { return parts_->spawner.spawnedNoteCount; }
int GameController::notesInScreenCount() const { return parts_->tally.notesInScreenCount; }
int GameController::notesPassedCount() const { return parts_->tally.notesPassedCount; }
int GameController::playerNotesPassedCount() const { return parts_->tally.playerNotesPassedCount; }
int GameController::missCount() const { return parts_->tally.missCount; }
int GameController::perfectCount() const { return parts_->tally.perfectCount; }
int GameController::goodCount() const { return parts_->tally.goodCount; }
int GameController::coolCount() const { return parts_->tally.coolCount; }
int GameController::badCount() const { return parts_->tally.badCount; }
int GameController::perfectStreak() const { return parts_->tally.perfectStreak; }
float GameController::gameSpeed() const { return parts_->noteSpeed.gameSpeed; }
float GameController::boxSpeed() const { return parts_->noteSpeed.boxSpeed; }
float GameController::timeMoving() const { return parts_->noteSpeed.timeMoving; }
float GameController::distanceMoving() const { return parts_->noteSpeed.distanceMoving; }
float GameController::spawnUntilTime() const { return parts_->spawner.spawnUntilTime; }
float GameController::spawnClock() const { return parts_->noteClock.time; }
bool GameController::isAnimationDone() const { return parts_->cutScenes.isAnimationDone; }
float GameController::focusTimer() const { return parts_->focus.focusTimer; }
float GameController::focusChangeInterval() const { return parts_->focus.focusChangeInterval; }
Character* GameController::focusedCharacter() const { return parts_->focus.focusedCharacter; }
bool GameController::isFocusLocked() const { return parts_->focus.isFocusLocked; }
float GameController::lastFocusChangeTime() const { return parts_->focus.lastFocusChangeTime; }
bool GameController::isFocusOnOpponent() const { return parts_->focus.isFocusOnOpponent; }
int GameController::revivalsUsed() const { return parts_->end.revivalsUsed; }
const std::shared_ptr<AsyncOperation>& GameController::nextSceneLoad() const { return parts_->end.nextSceneLoad; }

// The song is passed as a raw pointer, so it must outlive the returned task.
Task GameController::LoadMapData(Song* song) { return parts_->stageLoader.Load(song); }

void GameController::EndSong() { parts_->end.EndSong(); }
void GameController::PreGameOver() { parts_->end.PreGameOver(); }
void GameController::gameOver() { parts_->end.GameOver(); }
void GameController::Revival() { parts_->end.Revival(); }
void GameController::NextLevel() { parts_->end.NextLevel(); }
void GameController::PreviousLevel() { parts_->end.PreviousLevel(); }
void GameController::ReplayLevel() { parts_->end.ReplayLevel(); }
void GameController::GoToHome() { parts_->end.GoToHome(); }
void GameController::ReloadScene() { parts_->end.ReloadScene(); }
void GameController::StartLoadNextLevel() { parts_->end.StartLoadNextLevel(); }
void GameController::AllowActiveScene() { parts_->end.AllowActiveScene(); }
void GameController::NextLevelCorFinish() { parts_->end.NextLevelCorFinish(); }
void GameController::SongComplete() { parts_->end.SongComplete(); }
void GameController::RevivalDecision() { parts_->end.RevivalDecision(); }
bool GameController::scoreSubmitted() const { return parts_->end.scoreSubmitted(); }
bool GameController::isFinished() const { return parts_->end.finished(); }
bool GameController::isWon() const { return parts_->end.won(); }

void GameController::FocusCharacter(Character* c) { parts_->focus.Focus(c); }
void GameController::LockFocusCharacter() { parts_->focus.Lock(); }
void GameController::UnlockFocusCharacter() { parts_->focus.Unlock(); }
void GameController::FocusOnCrossingNote(BoxBase& box) { parts_->focus.OnCrossingNote(box); }
XSpan GameController::FocusView() const { return parts_->focus.View(); }
std::vector<XSpan> GameController::FocusKeeps(const Character& c) const { return parts_->focus.Keeps(c); }

Task GameController::RunAnimation(SceneObject* o) { return parts_->cutScenes.RunAnimation(o); }
Task GameController::PlayStartAnimation() { return parts_->cutScenes.PlayStartAnimation(); }
// What follows the closing sequence is passed in as a callback: SongComplete here, RevivalDecision
// after a loss. Each lambda captures this, so the controller must still exist when it runs.
Task GameController::PlayEndAnimation() {
  return parts_->cutScenes.PlayCloseSequence(true, [this] { SongComplete(); });
}
Task GameController::PlayLoseAnimation() {
  return parts_->cutScenes.PlayCloseSequence(false, [this] { RevivalDecision(); });
}
void GameController::SkipAnimation() { parts_->cutScenes.Skip(); }
void GameController::OnStartAnimationDone() { parts_->cutScenes.OnStartAnimationDone(); }

void GameController::SpawnChartNotes() { parts_->spawner.SpawnChartNotes(); }
void GameController::SpawnCustomNotes() { parts_->spawner.SpawnCustomNotes(); }
void GameController::SpawnNote(const NoteSpawn& note) { parts_->spawner.SpawnNote(note); }
SceneObject* GameController::GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag,
                                          bool isPlayer) {
  return parts_->spawner.GetBoxObject(num, scaledLength, noteId, tag, isPlayer);
}
SceneObject* GameController::GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag,
                                                 bool isPlayer) {
  return parts_->spawner.GetSpecialBoxObject(num, scaledLength, noteId, tag, isPlayer);
}

// A direct call skips the tests Update makes first, namely the state, the sprite presses and
// canTouchedNote.
void GameController::HandleTouch() { parts_->judge.HandleTouches(); }
// Gives the judgement without counting it; PlayBoxTouchedEffectText is the call that also adds to
// the tally.
JudgeType GameController::GetJudgeType(BoxBase& box) const { return parts_->judge.Judge(box); }
void GameController::PlayTouchAnim(int lane) { parts_->laneEffects.Press(lane); }
void GameController::StartLoopTouchAnim(int lane) { parts_->laneEffects.StartHold(lane); }
void GameController::StopLoopTouchAnime(int lane) { parts_->laneEffects.StopHold(lane); }
void GameController::addTouchEffect(Vec3 position, int animIndex) {
  parts_->laneEffects.AddHitEffect(position, animIndex);
}
bool GameController::IsBoxOverLine(BoxBase& box, float offset) const { return parts_->judge.IsOverLine(box, offset); }
bool GameController::IsBoxTouchLine(BoxBase& box) const { return parts_->judge.IsTouchLine(box); }
int GameController::GetLanePress(float x) const { return parts_->judge.LaneAt(x); }
float GameController::TapLineY() const { return parts_->judge.TapLineY(); }
// Worked out from the current fall speed on each call, so a value kept from before ChangeSpeed is
// out of date.
float GameController::TouchUnit() const { return TouchJudge::TouchUnit(parts_->noteSpeed.boxSpeed); }
std::vector<BoxBase*> GameController::getBoxTouched(float x, bool longOnly, bool includeHeldLong) {
  return parts_->judge.BoxesAt(x, longOnly, includeHeldLong);
}

int GameController::GetScoreTouchedBonus(JudgeType j) const { return parts_->tally.TouchedBonus(j); }
float GameController::GetAccuracy() const { return parts_->tally.Accuracy(); }
float GameController::GetPerfectPercent() const { return parts_->tally.PerfectPercent(); }
void GameController::countBoxInScreen() { parts_->tally.CountInScreen(); }
void GameController::countBoxPass(bool isPlayer) { parts_->tally.CountPass(isPlayer); }
float GameController::GetSpeedRate() const { return parts_->noteSpeed.Rate(); }
int GameController::GetScoreBonusBySpeed() const { return parts_->noteSpeed.BonusBySpeed(); }
int GameController::GetScoreBonusByGameSpeed() const { return parts_->noteSpeed.BonusByGameSpeed(); }
int GameController::judgedPlayerNotes() const { return parts_->tally.JudgedPlayerNotes(); }

}  // namespace nf
