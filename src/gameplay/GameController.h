// Runs one match in the game scene: its state, the pools of note objects, the
// container that carries every note down the screen, the judgement counters,
// the score and the clocks that decide how far ahead notes are spawned.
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
#include "gameplay/match/FocusFrame.h"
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
  /// Player settings the match reads (the settings screen owns them).
  static inline bool isDisplayOpNote = true;
  static inline int timeNoteDelay = 0;  // milliseconds

  // --- note objects
  SpawnPool boxSquarePool;
  SpawnPool boxSquareLongPool;
  SpawnPool boxNumPool;
  SpawnPool touchEffectPool;
  /// Pools of tagged notes, one per note template path.
  std::map<std::string, SpawnPool> specialBoxPoolHash;
  SceneObject* worldGame = nullptr;
  SceneObject* boxsContainer = nullptr;
  /// Templates by resource path; the stage or note theme may replace them.
  std::string boxSquarePrefab = "notes/default-short";
  std::string boxSquareLongPrefab = "notes/default-long";
  std::string touchEffectPrefab;
  std::vector<Transform*> defaulBoxPos;
  Handle<Camera> mainCamera;

  // --- state
  GameState gameState = GameState::PREPARING;
  int score = 0;
  int spawnedNoteCount = 0;
  int notesInScreenCount = 0;
  int notesPassedCount = 0;
  int playerNotesPassedCount = 0;
  std::vector<Handle<SceneObject>> heldBoxes;
  float gameSpeed = 1;
  float boxSpeed = 1;  // world units per second the notes fall
  float timeMoving = 1;
  float distanceMoving = 0;
  Handle<BoxBase> lastRowBox;
  float currentTimeMusic = 0;
  int timeWaitBeforStart = 4;
  bool isGameStarted = false;
  Handle<MusicController> musicController;
  Transform* bottom1Transform = nullptr;
  Transform* topTransform = nullptr;
  Transform* tTapArea = nullptr;
  std::string gDefaultTapArea;
  float safePositionY = 1000;
  bool isRevival = false;
  std::string songID;
  /// Lane receptors under the tap area, one per lane.
  std::vector<Handle<SceneObject>> listTouchEffect;
  SceneObject* background = nullptr;
  Handle<HealthBar> healthBar;
  Handle<GameUI> gameUI;
  MapData* mapData = nullptr;
  bool isAnimationDone = true;
  TaskHandle animationTask;
  int missCount = 0, perfectCount = 0, goodCount = 0, coolCount = 0, badCount = 0;
  bool isDataSwap = false;
  float focusTimer = 0;
  float focusChangeInterval = 1e9f;
  Character* focusedCharacter = nullptr;
  BoxEventHandler onTouchBox;
  BoxEventHandler onMissOrWrongTapBox;
  bool isFocusLocked = false;
  bool isOpNoteSameWithPlayer = false;
  bool canTouchedNote = true;
  float lastPlayerNoteEnd = -10;
  float spawnUntilTime = 0;
  float spawnClock = 0;
  Handle<BoxBase> lastSpawnedBox;
  int perfectStreak = 0;
  // Generated songs: onsets taken up to this time, the frame's features and
  // the running range of onset strengths.
  float customSpawnedUntil = 0;
  std::vector<BeatSift::Onset> customOnsets;
  std::vector<BeatSift::Beat> customBeats;
  float minOnsetStrength = 0;
  float maxOnsetStrength = 0;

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

  // ===== Match end, revival, level changes, camera focus and cut-scenes
  // (bodies in GameController_End.cpp, GameController_Focus.cpp and
  // GameController_Anim.cpp).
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
  /// Revivals taken in this match.
  int revivalsUsed = 0;
  /// The score was handed to the level control (once per match).
  bool scoreSubmitted() const { return scoreSubmitted_; }
  /// Scene names the level changes load (the menus own the real ones).
  static inline std::string SCENE_HOME = "Home";
  static inline std::string SCENE_LEVEL_SELECT = "LevelSelect";
  std::shared_ptr<AsyncOperation> nextSceneLoad;

  // camera focus
  void FocusCharacter(Character* c);
  void LockFocusCharacter();
  void UnlockFocusCharacter();
  void FocusOnCrossingNote(BoxBase& box);
  /// The camera's view in world x, and what a focus pan must keep inside it.
  XSpan FocusView() const;
  std::vector<XSpan> FocusKeeps(const Character& c) const;
  float lastFocusChangeTime = -1000;
  bool isFocusOnOpponent = true;

  // cut-scenes
  Task RunAnimation(SceneObject* o);
  Task PlayStartAnimation();
  Task PlayEndAnimation();
  Task PlayLoseAnimation();
  void SkipAnimation();
  void OnStartAnimationDone();
  std::function<void()> skipAnimationAction;
  // ===== end of the match-end block
  /// True once the match has ended (won or lost) and the result is known.
  bool isFinished() const { return finished_; }
  bool isWon() const { return won_; }
  /// Raised once when the match has ended, with true for a win.
  Event<bool> onMatchFinished;
  /// Raised for every generated note of a custom song as it is spawned:
  /// music time, length, lane, and whether it is the player's.
  Event<float, float, int, bool> onCustomNoteSpawned;
  /// Why the stage or its chart could not be loaded; empty when they were.
  std::string loadError;

  // --- spawning
  void SpawnChartNotes();
  /// Notes of a generated song from its rhythm analysis (LevelController::customSongData).
  void SpawnCustomNotes();
  void SpawnNote(float time, int num, float length, float speed, float scaledLength, bool isPlayer, int noteId, int rowIndex,
                 bool show, const std::string& tag);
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
  float GetAccuracy() const;
  float GetPerfectPercent() const;
  void countBoxInScreen() { ++notesInScreenCount; }
  void countBoxPass(bool isPlayer);
  void resetSpeed();
  void ChangeSpeed(float speed);
  float GetSpeedRate() const;
  float GetTrueSpeed() const;
  bool changeGameSpeed(float speed);
  int GetScoreBonusBySpeed() const;
  int GetScoreBonusByGameSpeed() const;
  /// Player notes judged or missed.
  int judgedPlayerNotes() const { return perfectCount + goodCount + coolCount + badCount + missCount; }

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
  void AdvanceNoteClock(float dt);
  void PressBox(BoxBase& box, float y);
  void ReleaseBox(BoxBase& box);
  bool WrongTapTest(float x, float y, const std::vector<Handle<SceneObject>>& pressed);
  bool PassedNoteUnder(float x);
  void Finish(bool won);
  void SubmitScore();
  bool BeginLevelChange();
  Task ReloadTask();
  Task GoHomeTask();
  Handle<MusicController> musicHandle_;
  bool scoreSubmitted_ = false;
  bool levelChangeStarted_ = false;
  template <class F>
  void ForEachBox(SpawnPool& pool, F&& f);

  std::vector<ListenerId> tickIds_;
  bool finished_ = false;
  bool won_ = false;
  bool countDownRunning_ = false;
  // Note clock discipline (see AdvanceNoteClock).
  static constexpr float kNoteClockSnap = 0.1f;
  static constexpr float kNoteClockPull = 0.05f;
  float lastMusicRead_ = -1;
  bool noteClockSynced_ = false;
  TaskHandle startPlayTask_;
};

}  // namespace nf
