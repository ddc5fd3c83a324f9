// The music clock of a match. The playback position of the song's music is
// the match's time base: beats are counted from it, chart groups are handed
// out against it and the end of the song is found on it. It owns the song's
// chart (LevelData) and walks it with a cursor, one group per call.
//
// Sections: set-up and loading · beats · chart cursor and bonus groups ·
// rewinds · end of song.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "gameplay/BPMTick.h"
#include "level/MatchChoice.h"
#include "songs/LevelData.h"

namespace nf {

class GameController;
class MapData;
class MusicPlayer;
class Song;

class MusicController : public BPMTick {
 public:
  GameController* gameController = nullptr;
  LevelData levelData;
  int currentSegmentIndex = 0;
  int currentNoteIndex = 0;
  int currentNoteBonus = 0;
  int maxNoteBonus = 0;
  bool canStart = false;
  bool canGenerate = false;
  float nextBonusTime = 0;
  float totalTime = 0;
  Song* currentSong = nullptr;
  MusicPlayer* musicPlayer = nullptr;
  /// Raised on every beat this clock counts, with `bpm`.
  Event<int> onBPMTick;
  int musicTickCount = 0;
  int idleTickCount = 0;
  int testNoteIndex = 0;
  int testSegmentIndex = 0;

  /// Prepares the clock for a song: chart, cursor, tempo, player. The chart
  /// is the one handed to UseChart, else it is read here.
  virtual void Init(Song* song, GameController* match);
  /// The song's chart at a difficulty, found (its text taken from `stage` or
  /// the files) but not yet parsed: see LevelData::Locate.
  static LevelData FindChart(const Song& song, const MapData* stage, DifficultMode difficulty);
  /// A chart read ahead (parsed and finished) for the next Init.
  void UseChart(LevelData chart) { prepared_ = std::move(chart); }
  /// Starts loading the song's music; completion starts the match.
  virtual void LoadMusic(Song* song);
  virtual void PlayMusic();
  virtual void PauseMusic();
  /// Playback position of the main channel, in seconds.
  virtual float GetCurrentTimePlay() const;
  virtual void SetTimePlayMusic(float time);
  virtual bool CanStartGame() const { return canStart; }
  virtual void SetCanStartGame(bool value) { canStart = value; }
  virtual bool CanGenerateNextNote() const { return canGenerate; }
  virtual void SetCanGenerateNextNote(bool value) { canGenerate = value; }
  /// The next due group at time t (a bonus group when `bonus`), or null. The
  /// group stays valid until the chart is read again (a bonus group until
  /// the next bonus call).
  virtual const ChartGroup* getNextNotes(bool bonus, float t);
  virtual const ChartGroup* getNextNotesBonusTime(float t);
  virtual const ChartGroup* GetNextNoteByDataForTest(float t);
  virtual void resetData();
  /// Rewinds, then replays the cursor up to t; the sections handed out.
  virtual int resetDataForRevival(float t);
  /// True once the position reaches the end of the song (and pauses it).
  virtual bool CheckEndSong();
  /// The music position at which CheckEndSong ends the song; notes stop
  /// spawning a second before it.
  float SongEndTime() const;
  virtual int GetGameStarByNotePass(int passedNotes) const;
  virtual bool IsOnlineSong() const { return false; }
  virtual void Dispose();

  /// Chart name of a song at a difficulty: "abc-easy", "abc", "abc-hard".
  static std::string ChartName(const std::string& fileId, int difficulty);
  /// Most bonus groups for a chart of that many notes.
  static int MaxNoteBonus(int numNote);

 protected:
  void Update() override;
  void LoadLevelData(Song* song);
  std::optional<LevelData> prepared_;
  void OnMusicLoaded();
  void OnMusicLoadError();
  /// The match cannot start: tells it why (its load error) and leaves.
  void FailLoad(const std::string& why);
  /// Drops the opponent's notes past the music's end; why the chart cannot
  /// be played against music of that length (or a vocal track of
  /// `voiceLength`, when it has one), or "".
  std::string FitChartToMusic(float length, float voiceLength);
  std::string SongId() const;
  /// The beat rule on one position: counts and raises at most one beat.
  void CountBeat(double position, int& count);
  /// Seconds of the frame the clock steps by (the frame's duration).
  virtual float FrameDuration() const;

 private:
  /// What the match plays (nothing chosen without a match).
  const MatchChoice& Choice() const;
  ChartGroup* Walk(float t, int& segment, int& group, bool NoteInfo::*mark);
  ChartGroup bonusGroup_;
  ListenerId loadedId_ = 0, errorId_ = 0;
  MusicPlayer* subscribedTo_ = nullptr;
};

}  // namespace nf
