// Runs one match in the game scene. The controller is the match's face to
// the rest of the game (THIS, the states, the fields the HUD, the screens and
// the note boxes read); the work is done by its parts in gameplay/match/:
//   NoteClock    the clock notes are placed and moved against
//   NoteSpawner  the note pools and the spawning of chart and generated notes
//   TouchJudge   touches on the lanes, the tap line and the judgement windows
//   ScoreTally   counters, streak, score, accuracy
//   NoteSpeed    fall speed, travel time, game speed
//   MatchEnd     win, loss, revival and the level changes after them
//   StageLoader  the stage, singers, theme, tap area and play field of a song
//   CameraFocus  which singer the stage shows
//   CutScenes    the opening and closing sequences and their skip
//   LaneEffects  the lane receptors' dips and the hit effects on the line
// The controller's fields named after a part's state are aliases of it.
//
// Order inside a frame: GameController::Update moves the notes and handles the
// touches of the frame; every note box then runs its own line tests in
// LateUpdate. A press in a frame therefore always beats a miss in that frame.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/RhythmData.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/core/Async.h"
#include "gameplay/TextScoreBonusEffect.h"
#include "gameplay/match/CameraFocus.h"
#include "gameplay/match/CutScenes.h"
#include "gameplay/match/LaneEffects.h"
#include "gameplay/match/MatchEnd.h"
#include "gameplay/match/NoteClock.h"
#include "gameplay/match/NoteSpawner.h"
#include "gameplay/match/NoteSpeed.h"
#include "gameplay/match/ScoreTally.h"
#include "gameplay/match/StageLoader.h"
#include "gameplay/match/TouchJudge.h"
#include "level/MatchChoice.h"
#include "ui/ObjectPool.h"

namespace nf {

class BoxBase;
class Camera;
class Character;
class GameUI;
class HealthBar;
class MapData;
class MusicController;
class Song;

using SpawnPool = ObjectPool;

enum class GameState : int { PREPARING = 0, PLAYING = 1, PAUSE = 2, GAME_OVER = 3, PRE_GAME_OVER = 4, PAUSE_TUTORIAL = 5 };

class GameController : public Component {
 public:
  using BoxEventHandler = Event<BoxBase*>;

  static constexpr int SCORE_NOTE_SINGLE = 1;
  static constexpr int SCORE_NOTE_BONUS = 5;
  static constexpr int SCORE_TOUCHED_PERFECT = 3;
  static constexpr int SCORE_TOUCHED_GOOD = ScoreTally::SCORE_TOUCHED_GOOD;
  static constexpr int SCORE_TOUCHED_COOL = ScoreTally::SCORE_TOUCHED_COOL;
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
  /// The player's settings for the running match, copied from the saved
  /// settings when the game scene opens (the settings screen owns them).
  static inline bool isDisplayOpNote = true;
  static inline int timeNoteDelay = 0;  // milliseconds

  // --- the parts (declared first: the aliases below refer to them). They are
  // for the match's own code and its tests; the rest of the game goes through
  // the controller's members.
  NoteClock noteClock;
  NoteSpeed noteSpeed;
  ScoreTally tally;
  NoteSpawner spawner{*this};
  TouchJudge judge{*this};
  CameraFocus focus{*this};
  CutScenes cutScenes{*this};
  LaneEffects laneEffects{*this};
  MatchEnd end{*this};
  StageLoader stageLoader{*this};

  // --- note objects
  SpawnPool& boxSquarePool = spawner.boxSquarePool;
  SpawnPool& boxSquareLongPool = spawner.boxSquareLongPool;
  SpawnPool& boxNumPool = spawner.boxNumPool;
  SpawnPool& touchEffectPool = laneEffects.touchEffectPool;
  /// Pools of tagged notes, one per note template path.
  std::map<std::string, SpawnPool>& specialBoxPoolHash = spawner.specialBoxPoolHash;
  SceneObject* worldGame = nullptr;
  SceneObject* boxsContainer = nullptr;
  /// Templates by resource path; the stage or note theme may replace them.
  std::string& boxSquarePrefab = spawner.boxSquarePrefab;
  std::string& boxSquareLongPrefab = spawner.boxSquareLongPrefab;
  std::string& touchEffectPrefab = laneEffects.touchEffectPrefab;
  std::vector<Transform*> defaulBoxPos;
  Handle<Camera> mainCamera;

  // --- state
  GameState gameState = GameState::PREPARING;
  int& score = tally.score;
  int& spawnedNoteCount = spawner.spawnedNoteCount;
  int& notesInScreenCount = tally.notesInScreenCount;
  int& notesPassedCount = tally.notesPassedCount;
  int& playerNotesPassedCount = tally.playerNotesPassedCount;
  float& gameSpeed = noteSpeed.gameSpeed;
  float& boxSpeed = noteSpeed.boxSpeed;  // world units per second the notes fall
  float& timeMoving = noteSpeed.timeMoving;
  float& distanceMoving = noteSpeed.distanceMoving;
  float currentTimeMusic = 0;
  int timeWaitBeforStart = 4;
  bool isGameStarted = false;
  Handle<MusicController> musicController;
  Transform* bottom1Transform = nullptr;
  Transform* topTransform = nullptr;
  Transform*& tTapArea = judge.tapLine;
  std::string gDefaultTapArea;
  float safePositionY = 1000;
  bool isRevival = false;
  /// What this match plays (song, mode, difficulty, side, boosts, a generated
  /// song), read from the level control once as the match wakes.
  MatchChoice choice;
  std::string songID;
  /// Lane receptors under the tap area, one per lane.
  std::vector<Handle<SceneObject>>& listTouchEffect = laneEffects.listTouchEffect;
  SceneObject* background = nullptr;
  Handle<HealthBar> healthBar;
  Handle<GameUI> gameUI;
  MapData* mapData = nullptr;
  bool& isAnimationDone = cutScenes.isAnimationDone;
  TaskHandle& animationTask = cutScenes.animationTask;
  int& missCount = tally.missCount;
  int& perfectCount = tally.perfectCount;
  int& goodCount = tally.goodCount;
  int& coolCount = tally.coolCount;
  int& badCount = tally.badCount;
  bool isDataSwap = false;
  float& focusTimer = focus.focusTimer;
  float& focusChangeInterval = focus.focusChangeInterval;
  Character*& focusedCharacter = focus.focusedCharacter;
  BoxEventHandler onTouchBox;
  BoxEventHandler onMissOrWrongTapBox;
  bool& isFocusLocked = focus.isFocusLocked;
  bool isOpNoteSameWithPlayer = false;
  bool canTouchedNote = true;
  float& spawnUntilTime = spawner.spawnUntilTime;
  float& spawnClock = noteClock.time;
  int& perfectStreak = tally.perfectStreak;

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
  SpawnPool& GetPoolGameObject(const std::string& prefab) { return spawner.specialBoxPoolHash[prefab]; }
  bool IsOpNoteSameWithPlayer() const { return isOpNoteSameWithPlayer; }
  /// Builds the stage of the song (stage side); started by initGame.
  Task LoadMapData(Song* song) { return stageLoader.Load(song); }

  // --- song end and game over
  void EndSong() { end.EndSong(); }
  void PreGameOver() { end.PreGameOver(); }
  void gameOver() { end.GameOver(); }
  void _Replay();

  // --- match end, revival and level changes
  void Revival() { end.Revival(); }
  void NextLevel() { end.NextLevel(); }
  void PreviousLevel() { end.PreviousLevel(); }
  void ReplayLevel() { end.ReplayLevel(); }
  void GoToHome() { end.GoToHome(); }
  void ReloadScene() { end.ReloadScene(); }
  void StartLoadNextLevel() { end.StartLoadNextLevel(); }
  void AllowActiveScene() { end.AllowActiveScene(); }
  void NextLevelCorFinish() { end.NextLevelCorFinish(); }
  void replay();
  void loadOldGame() {}
  /// The won song's close: music off, result screen, next scene loaded ahead.
  void SongComplete() { end.SongComplete(); }
  /// After the lose sequence: a revival offer while revivals remain, else game over.
  void RevivalDecision() { end.RevivalDecision(); }
  /// Revivals taken in this match.
  int& revivalsUsed = end.revivalsUsed;
  /// The score was handed to the level control (once per match).
  bool scoreSubmitted() const { return end.scoreSubmitted(); }
  /// Scene names the level changes load (the menus own the real ones).
  static inline std::string SCENE_HOME = "Home";
  static inline std::string SCENE_LEVEL_SELECT = "LevelSelect";
  std::shared_ptr<AsyncOperation>& nextSceneLoad = end.nextSceneLoad;

  // --- camera focus
  void FocusCharacter(Character* c) { focus.Focus(c); }
  void LockFocusCharacter() { focus.Lock(); }
  void UnlockFocusCharacter() { focus.Unlock(); }
  void FocusOnCrossingNote(BoxBase& box) { focus.OnCrossingNote(box); }
  /// The camera's view in world x, and what a focus pan must keep inside it.
  XSpan FocusView() const { return focus.View(); }
  std::vector<XSpan> FocusKeeps(const Character& c) const { return focus.Keeps(c); }
  float& lastFocusChangeTime = focus.lastFocusChangeTime;
  bool& isFocusOnOpponent = focus.isFocusOnOpponent;

  // --- cut-scenes
  Task RunAnimation(SceneObject* o) { return cutScenes.RunAnimation(o); }
  Task PlayStartAnimation() { return cutScenes.PlayStartAnimation(); }
  Task PlayEndAnimation() { return cutScenes.PlayCloseSequence(true); }
  Task PlayLoseAnimation() { return cutScenes.PlayCloseSequence(false); }
  void SkipAnimation() { cutScenes.Skip(); }
  void OnStartAnimationDone() { cutScenes.OnStartAnimationDone(); }
  std::function<void()>& skipAnimationAction = cutScenes.skipAnimationAction;

  /// True once the match has ended (won or lost) and the result is known.
  bool isFinished() const { return end.finished(); }
  bool isWon() const { return end.won(); }
  /// Raised once when the match has ended, with true for a win.
  Event<bool> onMatchFinished;
  /// Raised for every generated note of a custom song as it is spawned:
  /// music time, length, lane, and whether it is the player's.
  Event<float, float, int, bool> onCustomNoteSpawned;
  /// Why the stage or its chart could not be loaded; empty when they were.
  std::string loadError;

  // --- spawning
  void SpawnChartNotes() { spawner.SpawnChartNotes(); }
  /// Notes of a generated song from its rhythm analysis (choice.customSongData).
  void SpawnCustomNotes() { spawner.SpawnCustomNotes(); }
  void SpawnNote(float time, int num, float length, float speed, float scaledLength, bool isPlayer, int noteId, int rowIndex,
                 bool show, const std::string& tag) {
    spawner.SpawnNote(time, num, length, speed, scaledLength, isPlayer, noteId, rowIndex, show, tag);
  }
  SceneObject* GetBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer) {
    return spawner.GetBoxObject(num, scaledLength, noteId, tag, isPlayer);
  }
  SceneObject* GetSpecialBoxObject(int num, float scaledLength, int noteId, const std::string& tag, bool isPlayer) {
    return spawner.GetSpecialBoxObject(num, scaledLength, noteId, tag, isPlayer);
  }
  void ResetBoxes();

  // --- touches and judging
  void HandleTouch() { judge.HandleTouches(); }
  JudgeType GetJudgeType(BoxBase& box) const { return judge.Judge(box); }
  JudgeType PlayBoxTouchedEffectText(BoxBase& box);
  void TruePressButton(bool isOpponent);
  void MissNote(int amount);
  void MissPressButton(int lane);
  void PlayTouchAnim(int lane) { laneEffects.Press(lane); }
  void StartLoopTouchAnim(int lane) { laneEffects.StartHold(lane); }
  void StopLoopTouchAnime(int lane) { laneEffects.StopHold(lane); }
  void addTouchEffect(Vec3 position, int animIndex) { laneEffects.AddHitEffect(position, animIndex); }
  bool isTriggerEnterTop(BoxBase& box) const;
  bool isTriggerEnterBottom1(BoxBase& box) const;
  bool isTriggerExitBottom1(BoxBase& box) const;
  bool isTriggerPerfect(BoxBase& box);
  bool IsBoxOverLine(BoxBase& box, float offset) const { return judge.IsOverLine(box, offset); }
  bool IsBoxTouchLine(BoxBase& box) const { return judge.IsTouchLine(box); }
  static bool IsPressLine(float y) { return y <= 0; }
  int GetLanePress(float x) const { return judge.LaneAt(x); }
  float TapLineY() const { return judge.TapLineY(); }
  float TouchUnit() const { return TouchJudge::TouchUnit(boxSpeed); }
  /// Boxes under a touch at world x, lowest first.
  std::vector<BoxBase*> getBoxTouched(float x, bool longOnly, bool includeHeldLong) {
    return judge.BoxesAt(x, longOnly, includeHeldLong);
  }

  // --- score, accuracy and speed
  void updateScore(int newScore);
  int GetScoreTouchedBonus(JudgeType j) const { return tally.TouchedBonus(j); }
  float GetAccuracy() const { return tally.Accuracy(); }
  float GetPerfectPercent() const { return tally.PerfectPercent(); }
  void countBoxInScreen() { tally.CountInScreen(); }
  void countBoxPass(bool isPlayer) { tally.CountPass(isPlayer); }
  void resetSpeed();
  void ChangeSpeed(float speed);
  float GetSpeedRate() const { return noteSpeed.Rate(); }
  float GetTrueSpeed() const;
  bool changeGameSpeed(float speed);
  int GetScoreBonusBySpeed() const { return noteSpeed.BonusBySpeed(); }
  int GetScoreBonusByGameSpeed() const { return noteSpeed.BonusByGameSpeed(); }
  /// Player notes judged or missed.
  int judgedPlayerNotes() const { return tally.JudgedPlayerNotes(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  Task CountDown(bool resume);
  Task StartPlay(float delay, bool resume);
  void DebugKeys();
  Handle<MusicController> musicHandle_;
  std::vector<ListenerId> tickIds_;
  bool countDownRunning_ = false;
  TaskHandle startPlayTask_;
};

}  // namespace nf
