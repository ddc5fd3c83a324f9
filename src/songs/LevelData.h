// The chart of one song at one difficulty, read from its JSON text.
//
// A chart holds timed segments; a segment's "notes" are groups; a group is a
// list of sections; a section holds "notes" and "extra_notes". Records keep
// the chart's own key names so the match reads them as the charts are written.
// A chart text may use two-character short keys ("g1" for "track_1", ...);
// they are expanded where they stand as object keys, never inside values
// (a title "Sea1" or a number 0.6e1 stays as written).
//
// Limits: a chart text over kMaxChartBytes, nested deeper than
// kMaxChartDepth or holding more than kMaxChartNotes notes is refused before
// it can exhaust the stack or the memory. Notes whose time is not a number
// are dropped with a warning.
//
// Reading never throws: a chart that cannot be read leaves `error` set and
// logs it once. Groups the music clock could not walk (a section without
// notes, a group left without sections, a segment without groups) are dropped
// while reading, with a warning.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "songs/NoteInfo.h"

namespace nf {

/// One section of a group: a row of notes on one side.
struct ChartSection {
  int num = 0;
  int note_id = 0;
  bool mustHitSection = false;
  std::string note_tag;  // compact JSON text of the value ("" when missing or null)
  float length = 0;
  float size_y = 0;
  float start_time = 0;
  float speed = 0;  // the enclosing segment's speed
  std::vector<NoteInfo> notes;
  std::vector<NoteInfo> extra_notes;
};

/// Sections handed out together by the music clock.
using ChartGroup = std::vector<ChartSection>;

/// A timed part of the chart.
struct ChartSegment {
  int start_time = 0;
  int end_time = 0;
  float speed = 0;
  int offset_time = 0;
  nlohmann::json segment_name;  // kept as written; null when missing
  std::vector<ChartGroup> notes;
};

/// Where the chart text of a stage comes from: its texts, one per difficulty.
struct StageCharts {
  const std::vector<std::string>* noteDatas = nullptr;
  int difficulty = 1;  // index into noteDatas: 0 easy, 1 normal, 2 hard
};

/// The largest chart text read, in bytes.
inline constexpr size_t kMaxChartBytes = 64u << 20;
/// The most notes (both sides, extra notes included) a chart may hold.
inline constexpr size_t kMaxChartNotes = 200000;
/// The deepest nesting of arrays and objects a chart may use; a chart needs 8
/// and a note tag a few more.
inline constexpr int kMaxChartDepth = 32;

class LevelData {
 public:
  std::vector<ChartSegment> segments;
  int maxLength = 0;
  float speedOffset = 0;
  int minLength = 0;
  int numNote = 0;
  int scoreStar1 = 0;
  int scoreStar2 = 0;
  int scoreStar3 = 0;
  int noteMark1 = 0;
  int noteMark2 = 0;
  int noteMark3 = 0;
  int bpm = 0;
  std::string songName;
  std::string singer;
  std::string levelId;

  /// Why the chart could not be read; empty when it was.
  std::string error;
  bool ok() const { return error.empty(); }

  /// An empty record with no segments.
  LevelData() = default;
  /// Reads the chart `fileName`: the stage's text for the difficulty when the
  /// stage has texts, else "<data>/<fileName>.json", else the packaged
  /// "Level/<fileName>".
  LevelData(std::string levelId, const std::string& fileName, StageCharts stage = {});

  /// Fills the record from a chart text (short keys allowed). False and
  /// `error` set when it cannot be read.
  bool ReadText(std::string_view text);

  /// The constructor's read in three steps, so the parse of a long chart can
  /// run on a worker while frames go on: Locate (main thread) takes the text as
  /// the constructor does, Parse (any thread, it logs nothing) reads it, and
  /// Finish (main thread) logs what Parse found.
  static LevelData Locate(std::string levelId, const std::string& fileName, StageCharts stage = {});
  void Parse();
  void Finish();

  /// The short-key expansion: a key written exactly as a short form becomes
  /// its long form; values and other keys stay as written.
  static std::string ExpandShortKeys(std::string_view text);
  /// The JSON type a chart is parsed into (the benchmarks compare with it).
  using Document = nlohmann::json;

 private:
  bool Fail(const std::string& fileName, std::string why);
  bool ParseText(std::string_view text);  // ReadText without logging
  void LogParseWarnings();
  std::vector<std::string> warnings_;     // of the last parse, not yet logged
  std::string text_, source_, fileName_;  // from Locate until Parse
  bool parsed_ = false;
};

}  // namespace nf
