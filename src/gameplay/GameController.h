// Runs one match in the game scene. The controller is the match's face to
// the rest of the game (THIS, the states, the fields the HUD, the screens and
// the note boxes read); the work is done by its parts in gameplay/match/
// (MatchParts.h holds them all):
//   NoteClock    the clock notes are placed and moved against
//   NoteField    the note pools and the note templates
//   NoteSpawner  the spawning of chart and generated notes onto the field
//   TouchJudge   touches on the lanes, the tap line and the judgement windows
//   ScoreTally   counters, streak, score and what a note earns, accuracy
//   NoteSpeed    fall speed, travel time, game speed
//   MatchEnd     win, loss, revival and the level changes after them
//   StageLoader  the stage, singers, theme, tap area and play field of a song
//   CameraFocus  which singer the stage shows
//   CutScenes    the opening and closing sequences and their skip
//   LaneEffects  the lane receptors' dips and the hit effects on the line
// A part owns its state and is handed only what it reads (the scene's
// objects in MatchScene, which the controller derives from, and the parts it
// works with); what goes back up passes through a MatchSink the controller
// fills. The controller's members named after a part's state only read it.
//
// Order inside a frame: GameController::Update moves the notes and handles the
// touches of the frame; every note box then runs its own line tests in
// LateUpdate. A press in a frame therefore always beats a miss in that frame.
//
// Sections: constants and switches · parts · state · start-up and states ·
// song end and level changes · camera focus · cut-scenes · spawning · touches
// and judging · score, accuracy and speed.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/match/FocusFrame.h"
#include "gameplay/match/GameState.h"
#include "gameplay/match/MatchScene.h"
#include "ui/ObjectPool.h"

namespace nf {

class BoxBase;
class Character;
class Song;
struct MatchParts;
struct NoteSpawn;

class GameController : public Component, public MatchScene {
 public:
  using BoxEventHandler = Event<BoxBase*>;

  static constexpr int SCORE_NOTE_SINGLE = 1;
  static constexpr int SCORE_NOTE_BONUS = 5;
  static constexpr int SCORE_TOUCHED_PERFECT = 3;
  static constexpr int SCORE_TOUCHED_GOOD = 2;
  static constexpr int SCORE_TOUCHED_COOL = 1;
  static constexpr int NUMBER_NOTE_BONUS = 150;
  static constexpr int NUMBER_NOTE_GEN_BEFORE = 5;
  static constexpr int TOTAL_NOTE_ABS_PER_SONG = 400;
  static constexpr int NEXT_ROUND_STATE = 1;
  static constexpr int NEXT_BONUS_TIME = 2;
  static constexpr int PREVIEW_MODE = 99;
  static constexpr float DEFAULT_BOX_SIZE_OF_NOTE_SINGLE = 2.8f;
  static constexpr float TIME_CHECK_GEN_NOTE = 0.2f;
  static constexpr float TIME_RESET_DELAY = 0.25f;

  /// Debug switch: misses do not lower the health bar.
  static inline bool notDie = false;
  /// The match controller of the running match, or null.
  static GameController* THIS;
  /// Whether the debug keys are offered (developer runs only).
  static inline bool debugKeys = false;

  GameController();
  ~GameController() override;

  /// The parts, for the match's own code and its tests; the rest of the game
  /// goes through the controller's members.
  MatchParts& parts() { return *parts_; }
  const MatchParts& parts() const { return *parts_; }

  // --- state (the scene's objects, the stage and the song are in MatchScene)
  SceneObject* worldGame = nullptr;
  GameState gameState = GameState::PREPARING;
  float currentTimeMusic = 0;
  int timeWaitBeforStart = 4;
  bool isGameStarted = false;
  float safePositionY = 1000;
  bool isRevival = false;
  BoxEventHandler onTouchBox;
  BoxEventHandler onMissOrWrongTapBox;
  bool isOpNoteSameWithPlayer = false;
  bool canTouchedNote = true;
  /// Raised once when the match has ended, with true for a win.
  Event<bool> onMatchFinished;
  /// Raised for every generated note of a custom song as it is spawned:
  /// music time, length, lane, and whether it is the player's.
  Event<float, float, int, bool> onCustomNoteSpawned;

  // --- the parts' state, as the match's other code reads it
  SpawnPool& boxSquarePool();
  SpawnPool& boxSquareLongPool();
  SpawnPool& boxNumPool();
  SpawnPool& touchEffectPool();
  /// Pools of tagged notes, one per note template path.
  std::map<std::string, SpawnPool>& specialBoxPoolHash();
  /// Templates by resource path; the stage or note theme may replace them.
  const std::string& boxSquarePrefab() const;
  const std::string& boxSquareLongPrefab() const;
  /// Lane receptors under the tap area, one per lane.
  const std::vector<Handle<SceneObject>>& listTouchEffect() const;
  int score() const;
  int spawnedNoteCount() const;
  int notesInScreenCount() const;
  int notesPassedCount() const;
  int playerNotesPassedCount() const;
  int missCount() const;
  int perfectCount() const;
  int goodCount() const;
  int coolCount() const;
  int badCount() const;
  int perfectStreak() const;
  float gameSpeed() const;
  float boxSpeed() const;  // world units per second the notes fall
  float timeMoving() const;
  float distanceMoving() const;
  /// Notes up to this music time are spawned this frame.
  float spawnUntilTime() const;
  /// Seconds of note travel the field has run.
  float spawnClock() const;
  /// No cut-scene is running (the start gate waits for it).
  bool isAnimationDone() const;
  float focusTimer() const;
  float focusChangeInterval() const;
  Character* focusedCharacter() const;
  bool isFocusLocked() const;
  float lastFocusChangeTime() const;
  bool isFocusOnOpponent() const;
  /// Revivals taken in this match.
  int revivalsUsed() const;
  /// The next song's scene, loaded ahead and held until the player moves on.
  const std::shared_ptr<AsyncOperation>& nextSceneLoad() const;

  // --- start-up and states
  void initGame(Song* song);
  /// The start gate: whichever of the opening animation and the audio load
  /// ends last starts the match.
  virtual void startGame(int mode);
  bool isPlaying() const { return gameState == GameState::PLAYING; }
  bool isPreparing() const { return gameState == GameState::PREPARING; }
  void PauseGame();
  void ResumeGame();
  void PauseTutorial();
  void ResumeTutorial();
  void AddTick(MapData* stage);
  void RemoveTick(MapData* stage);
  SpawnPool& GetPoolGameObject(const std::string& prefab);
  bool IsOpNoteSameWithPlayer() const { return isOpNoteSameWithPlayer; }
  /// Builds the stage of the song (stage side); started by initGame.
  Task LoadMapData(Song* song);

  // --- song end and game over
  void EndSong();
  void PreGameOver();
  void gameOver();
  void _Replay();

  // --- match end, revival and level changes
  void Revival();
  void NextLevel();
  void PreviousLevel();
  void ReplayLevel();
  void GoToHome();
  void ReloadScene();
  void StartLoadNextLevel();
  void AllowActiveScene();
  void NextLevelCorFinish();
  void replay();
  void loadOldGame() {}
  /// The won song's close: music off, result screen, next scene loaded ahead.
  void SongComplete();
  /// After the lose sequence: a revival offer while revivals remain, else game over.
  void RevivalDecision();
  /// The score was handed to the level control (once per match).
  bool scoreSubmitted() const;
  /// True once the match has ended (won or lost) and the result is known.
  bool isFinished() const;
  bool isWon() const;

  // --- camera focus
  void FocusCharacter(Character* c);
  void LockFocusCharacter();
  void UnlockFocusCharacter();
  void FocusOnCrossingNote(BoxBase& box);
  /// The camera's view in world x, and what a focus pan must keep inside it.
  XSpan FocusView() const;
  std::vector<XSpan> FocusKeeps(const Character& c) const;

  // --- cut-scenes
  Task RunAnimation(SceneObject* o);
  Task PlayStartAnimation();
  Task PlayEndAnimation();
  Task PlayLoseAnimation();
  void SkipAnimation();
  void OnStartAnimationDone();

  // --- spawning
  void SpawnChartNotes();
  /// Notes of a generated song from its rhythm analysis (choice.customSongData).
  void SpawnCustomNotes();
  void SpawnNote(const NoteSpawn& note);
  SceneObject* GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer);
  SceneObject* GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer);
  void ResetBoxes();

  // --- touches and judging
  void HandleTouch();
  JudgeType GetJudgeType(BoxBase& box) const;
  JudgeType PlayBoxTouchedEffectText(BoxBase& box);
  void TruePressButton(bool isOpponent);
  void MissNote(int amount);
  void MissPressButton(int lane);
  void PlayTouchAnim(int lane);
  void StartLoopTouchAnim(int lane);
  void StopLoopTouchAnime(int lane);
  void addTouchEffect(Vec3 position, int animIndex);
  bool isTriggerEnterTop(BoxBase& box) const;
  bool isTriggerEnterBottom1(BoxBase& box) const;
  bool isTriggerExitBottom1(BoxBase& box) const;
  bool isTriggerPerfect(BoxBase& box);
  bool IsBoxOverLine(BoxBase& box, float offset) const;
  bool IsBoxTouchLine(BoxBase& box) const;
  static bool IsPressLine(float y) { return y <= 0; }
  int GetLanePress(float x) const;
  float TapLineY() const;
  float TouchUnit() const;
  /// Boxes under a touch at world x, lowest first.
  std::vector<BoxBase*> getBoxTouched(float x, bool longOnly, bool includeHeldLong);

  // --- score, accuracy and speed
  void updateScore(int newScore);
  int GetScoreTouchedBonus(JudgeType j) const;
  /// What a released player note earns (ScoreTally::NoteScore) at the chosen
  /// difficulty and speed boost.
  int NoteScore(const BoxBase& box) const;
  float GetAccuracy() const;
  float GetPerfectPercent() const;
  void countBoxInScreen();
  void countBoxPass(bool isPlayer);
  void resetSpeed();
  void ChangeSpeed(float speed);
  float GetSpeedRate() const;
  float GetTrueSpeed() const;
  bool changeGameSpeed(float speed);
  int GetScoreBonusBySpeed() const;
  int GetScoreBonusByGameSpeed() const;
  /// Player notes judged or missed.
  int judgedPlayerNotes() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  class Sink;
  Task CountDown(bool resume);
  Task StartPlay(float delay, bool resume);
  void DebugKeys();
  std::unique_ptr<Sink> sink_;
  std::unique_ptr<MatchParts> parts_;
  Handle<MusicController> musicHandle_;
  std::vector<ListenerId> tickIds_;
  bool countDownRunning_ = false;
  TaskHandle startPlayTask_;
};

}  // namespace nf
