/*
 * Turns a chart's JSON text into segments, groups, sections and notes, and derives the star scores
 * and note marks. Size and depth are checked on the raw text, then short keys are expanded, the
 * result is parsed, and the tree is walked by lenient value readers and strict container checks.
 * Warnings and the error text are stored during the parse and logged afterwards, which keeps the
 * parse free of logging. Locate, Parse and Finish pass their state through unlocked members, so
 * each must have completed before the next begins.
 */
#include "songs/LevelData.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "foundation/GameConst.h"
#include "songs/ChartText.h"

namespace nf {
namespace {

using Json = LevelData::Document;

// Short keys, applied one after another: later pairs also see text that
// earlier ones produced.
constexpr std::pair<std::string_view, std::string_view> kShortKeys[] = {
    {"a1", "singer"},         {"b1", "start_time"}, {"c1", "min_length"}, {"d1", "max_length"}, {"e1", "num_note"},
    {"f1", "mustHitSection"}, {"g1", "track_1"},    {"h1", "note_id"},    {"i1", "sub_size_y"}, {"k1", "size_y"},
    {"l1", "extra_notes"},    {"n1", "length"},     {"o1", "notes"},      {"p1", "num"},        {"q1", "note_tag"},
};

// Thrown only inside this file to leave a half-read chart; never escapes.
struct ShapeError {
  std::string what;
};

// The pointer refers into `o` and lasts only as long as that value is alive and unchanged.
const Json* Find(const Json& o, std::string_view key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// Numeric text counts only when strtod consumes the whole string: "12" gives 12, "12x" gives 0.
// Text such as "nan" does yield NaN, which is why the callers below deal with it.
double Number(const Json& o, std::string_view key) {
  const Json* v = Find(o, key);
  if (!v) return 0;
  if (v->is_number()) return v->get<double>();
  if (v->is_boolean()) return v->get<bool>() ? 1 : 0;
  if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (end && end != s.c_str() && *end == '\0') return d;
  }
  return 0;
}

// Cut toward zero and kept inside int: a huge or odd value must not be UB.
int Int(const Json& o, std::string_view key) {
  const Json* v = Find(o, key);
  if (v && v->is_number_integer()) {
    if (v->is_number_unsigned()) {
      // The parser stores non-negative integers as unsigned, and one above the signed 64-bit range
      // would turn negative if read as signed.
      auto u = v->get<std::uint64_t>();
      return u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                             : static_cast<int>(u);
    }
    auto i = v->get<std::int64_t>();
    if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(i);
  }
  return SaturateToInt(Number(o, key));
}

float Float(const Json& o, std::string_view key) {
  double d = Number(o, key);
  // Converting a double beyond float's range is undefined, so it is clamped first. NaN fails both
  // comparisons and passes through, which lets ReadNotes and ParseText recognise a start time that
  // is not a number.
  constexpr double kMax = std::numeric_limits<float>::max();
  if (d > kMax) return std::numeric_limits<float>::max();
  if (d < -kMax) return -std::numeric_limits<float>::max();
  return static_cast<float>(d);
}

bool Bool(const Json& o, std::string_view key) {
  const Json* v = Find(o, key);
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) {
    const std::string& s = v->get_ref<const std::string&>();
    // Only these three spellings are true; the text "1" reads as false, though the number 1 reads
    // as true.
    return s == "true" || s == "True" || s == "TRUE";
  }
  return false;
}

std::string Text(const Json& o, std::string_view key) {
  const Json* v = Find(o, key);
  if (!v || v->is_null()) return "";
  if (v->is_string()) return v->get<std::string>();
  return CompactJson(*v);
}

// A present key must hold an array; a missing one reads as empty.
const Json& ArrayOf(const Json& o, std::string_view key, const char* where) {
  // Static because the function returns a reference, which must stay valid after the call.
  static const Json kEmpty = Json::array();
  const Json* v = Find(o, key);
  if (!v || v->is_null()) return kEmpty;
  if (!v->is_array()) throw ShapeError{std::string(where) + " \"" + std::string(key) + "\" is not an array"};
  return *v;
}

// A finite value, else 0: a length or size that is not a number must not
// reach the note's geometry.
float FiniteFloat(const Json& o, std::string_view key) {
  float f = Float(o, key);
  return std::isfinite(f) ? f : 0.f;
}

struct NoteCount {
  size_t notes = 0;
  int untimed = 0;  // dropped: a start time that is not a number
};

void ReadNotes(const Json& list, bool extra, std::vector<NoteInfo>& out, NoteCount& count) {
  // Added up over all lists of the chart and checked before memory is reserved. Entries dropped
  // later still count: 200000 are accepted, 200001 refuse the chart.
  count.notes += list.size();
  if (count.notes > kMaxChartNotes)
    throw ShapeError{"too many notes (more than " + std::to_string(kMaxChartNotes) + ")"};
  out.reserve(list.size());
  for (const Json& n : list) {
    if (!n.is_object()) throw ShapeError{"a note is not an object"};
    float start = Float(n, "start_time");
    // Only the start time drops a note; other numbers that are not finite become 0 through
    // FiniteFloat.
    if (std::isnan(start)) {
      ++count.untimed;
      continue;
    }
    // The offset is read for extra notes only; ordinary notes get 0 even when the key is present.
    out.emplace_back(Int(n, "note_id"), FiniteFloat(n, "vol"), start, FiniteFloat(n, "length"),
                     extra ? Int(n, "offset_time") : 0, FiniteFloat(n, "sub_size_y"));
  }
}

}  // namespace

// The range tests come before the cast because casting an out-of-range double to int is undefined.
// For example, -2.7 gives -2 and 1e12 gives the largest int.
int SaturateToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

std::string CompactJson(const nlohmann::json& value) {
  // The replace handler substitutes invalid UTF-8 bytes; the default handler would throw on them.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Copies the text in one pass, swapping a string only when it is a listed two-character key
// followed by a colon. {"g1": "a1"} becomes {"track_1": "a1"}: the second string has no colon
// after it and is copied as written. The text need not be valid JSON, since an unterminated string
// is simply copied to the end.
std::string LevelData::ExpandShortKeys(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    size_t quote = text.find('"', i);
    if (quote == std::string_view::npos) break;
    out.append(text, i, quote - i);
    // The string's end: the next quote not escaped (or the text's end).
    size_t j = quote + 1;
    while (j < n && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
    // A backslash as the last character can carry j to n + 1, so both the end and the body length
    // are clamped to the text.
    size_t end = std::min(j + 1, n);
    std::string_view body = text.substr(quote + 1, std::min(j, n) - quote - 1);
    // A key is a string followed by a colon.
    size_t k = end;
    while (k < n && (text[k] == ' ' || text[k] == '\t' || text[k] == '\n' || text[k] == '\r')) ++k;
    std::string_view longKey;
    if (k < n && text[k] == ':' && body.size() == 2)
      for (auto [shortKey, full] : kShortKeys)
        if (body == shortKey) longKey = full;
    if (longKey.empty()) {
      out.append(text, quote, end - quote);
    } else {
      out += '"';
      out.append(longKey);
      out += '"';
    }
    i = end;
  }
  // Whatever follows the last string, usually closing brackets, still has to be copied.
  if (i < n) out.append(text, i, std::string_view::npos);
  return out;
}

// Brackets are only counted, not matched by kind, so this says nothing about whether the text is
// valid. It uses a loop and no recursion, so deep input costs it no stack.
int JsonDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  const size_t n = text.size();
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '"') {
      // Steps past the opening quote; the loop's own increment then passes the closing one, so
      // brackets inside strings are not counted.
      ++i;
      while (i < n && text[i] != '"') i += text[i] == '\\' ? 2 : 1;
    } else if (c == '[' || c == '{') {
      // With a limit of 32, the 33rd open level returns 33 at once, so callers can test only
      // whether the result exceeds the limit.
      if (++depth > deepest && (deepest = depth) > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

bool LevelData::ReadText(std::string_view text) {
  bool ok = ParseText(text);
  LogParseWarnings();
  return ok;
}

void LevelData::LogParseWarnings() {
  for (const std::string& w : warnings_) Log::Warning(w);
  // Emptied after logging, so a later call does not repeat them.
  warnings_.clear();
}

// Clears the results of an earlier parse first, so `error` and `segments` describe this text
// alone. The header fields are filled before the track is walked and keep their values when the
// walk then fails.
bool LevelData::ParseText(std::string_view text) {
  warnings_.clear();
  error.clear();
  segments.clear();
  // Checked before parsing: a huge text costs memory, a deep one the stack of
  // everything that walks the tree afterwards.
  if (text.size() > kMaxChartBytes) {
    error =
        "chart too large (" + std::to_string(text.size()) + " bytes, at most " + std::to_string(kMaxChartBytes) + ")";
    return false;
  }
  if (JsonDepth(text, kMaxChartDepth) > kMaxChartDepth) {
    error = "chart too deeply nested (more than " + std::to_string(kMaxChartDepth) + " levels)";
    return false;
  }
  // Expansion changes key names only, so the depth measured above still holds.
  std::string expanded = ExpandShortKeys(text);
  Json root = Json::parse(expanded, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) {
    error = "not JSON";
    return false;
  }
  if (!root.is_object()) {
    error = "not a JSON object";
    return false;
  }

  minLength = Int(root, "min_length");
  maxLength = Int(root, "max_length");
  songName = Text(root, "songName");
  singer = Text(root, "singer");
  numNote = Int(root, "num_note");
  bpm = Int(root, "bpm");
  speedOffset = Float(root, "speed_offset");
  // The first star score decides for all three: without it the defaults apply, and with it a
  // missing second or third reads as 0.
  const Json* star1 = Find(root, "score_star_1");
  if (!star1 || star1->is_null()) {
    scoreStar1 = GameConst::DefaultScoreStar1;
    scoreStar2 = GameConst::DefaultScoreStar2;
    scoreStar3 = GameConst::DefaultScoreStar3;
  } else {
    scoreStar1 = Int(root, "score_star_1");
    scoreStar2 = Int(root, "score_star_2");
    scoreStar3 = Int(root, "score_star_3");
  }
  // Based on the chart's declared num_note, not on the notes actually read. Computed in double and
  // rounded down, then clamped to int.
  noteMark1 = SaturateToInt(std::floor(static_cast<double>(GameConst::NoteMarkRate1) * numNote));
  noteMark2 = SaturateToInt(std::floor(static_cast<double>(GameConst::NoteMarkRate2) * numNote));
  noteMark3 = SaturateToInt(std::floor(static_cast<double>(GameConst::NoteMarkRate3) * numNote));

  int droppedSections = 0, droppedGroups = 0, droppedSegments = 0;
  NoteCount count;
  // A ShapeError leaves all the nested loops at once; the handler below turns it into an error
  // text.
  try {
    const Json& track = ArrayOf(root, "track_1", "the chart's");
    segments.reserve(track.size());
    for (const Json& seg : track) {
      if (!seg.is_object()) throw ShapeError{"a segment is not an object"};
      ChartSegment s;
      s.start_time = Int(seg, "start_time");
      s.end_time = Int(seg, "end_time");
      s.speed = Float(seg, "speed");
      s.offset_time = Int(seg, "offset_time");
      if (const Json* name = Find(seg, "segment_name")) s.segment_name = *name;
      const Json& groups = ArrayOf(seg, "notes", "a segment's");
      s.notes.reserve(groups.size());
      for (const Json& group : groups) {
        if (!group.is_array()) throw ShapeError{"a group is not an array"};
        ChartGroup g;
        g.reserve(group.size());
        for (const Json& sec : group) {
          if (!sec.is_object()) throw ShapeError{"a section is not an object"};
          ChartSection c;
          c.num = Int(sec, "num");
          c.note_id = Int(sec, "note_id");
          c.mustHitSection = Bool(sec, "mustHitSection");
          // Unlike in the event chart, a string tag keeps its quotes here.
          if (const Json* tag = Find(sec, "note_tag"); tag && !tag->is_null()) c.note_tag = CompactJson(*tag);
          c.length = FiniteFloat(sec, "length");
          c.size_y = FiniteFloat(sec, "size_y");
          c.start_time = Float(sec, "start_time");
          c.speed = s.speed;
          ReadNotes(ArrayOf(sec, "notes", "a section's"), false, c.notes, count);
          // Shares `count` with the line above, so ordinary and extra notes draw on the same
          // limit.
          ReadNotes(ArrayOf(sec, "extra_notes", "a section's"), true, c.extra_notes, count);
          // A section without a time would be handed out at once, whatever the music says.
          if (std::isnan(c.start_time)) {
            // ReadNotes has already counted the notes it dropped; this adds the ones that
            // survived. With three notes, one of them untimed, and two extra notes, the total is 1
            // + 2 + 2 = 5. Clearing the notes then makes the check below drop the section.
            count.untimed += static_cast<int>(c.notes.size() + c.extra_notes.size());
            c.notes.clear();
          }
          // The match reads the first note of every section it is handed.
          if (c.notes.empty()) {
            // A section holding only extra notes is dropped here too.
            ++droppedSections;
            continue;
          }
          g.push_back(std::move(c));
        }
        // Dropping works from the inside out: a group that lost its last section goes here, and a
        // segment that lost its last group goes below.
        if (g.empty()) {
          ++droppedGroups;
          continue;
        }
        s.notes.push_back(std::move(g));
      }
      if (s.notes.empty()) {
        ++droppedSegments;
        continue;
      }
      segments.push_back(std::move(s));
    }
  } catch (const ShapeError& e) {
    // Segments read before the fault are discarded, so a failed chart never leaves a partial
    // track.
    segments.clear();
    error = "wrong shape: " + e.what;
    return false;
  }
  if (droppedSections || droppedGroups || droppedSegments)
    warnings_.push_back("Chart " + levelId + ": dropped " + std::to_string(droppedSections) +
                        " sections without notes, " + std::to_string(droppedGroups) + " empty groups, " +
                        std::to_string(droppedSegments) + " empty segments");
  if (count.untimed)
    warnings_.push_back("Chart " + levelId + ": dropped " + std::to_string(count.untimed) +
                        " notes whose time is not a number");
  // Only a warning: the chart still counts as read.
  if (bpm <= 0) warnings_.push_back("Chart " + levelId + ": tempo " + std::to_string(bpm) + " gives no beats");
  return true;
}

// Returns false so that a caller can fail and return in one statement.
bool LevelData::Fail(const std::string& fileName, std::string why) {
  error = std::move(why);
  segments.clear();
  Log::Error("Chart " + fileName + " could not be read: " + error);
  return false;
}

LevelData::LevelData(std::string id, const std::string& fileName, StageCharts stage) {
  *this = Locate(std::move(id), fileName, stage);
  Parse();
  Finish();
}

// Takes the text without parsing it, and copies it into the record, so Parse needs neither the
// stage nor the file.
LevelData LevelData::Locate(std::string id, const std::string& fileName, StageCharts stage) {
  LevelData d;
  d.levelId = std::move(id);
  d.fileName_ = fileName;
  Log::Info("Load file name " + fileName);
  ChartTextResult found = FindChartText(fileName, stage);
  if (!found.error.empty()) {
    // Logs here and leaves source_ empty, which tells Finish not to log the same failure again.
    d.Fail(fileName, found.error);
    d.parsed_ = true;  // nothing to parse: the failure is logged
    return d;
  }
  d.text_ = std::move(found.text);
  d.source_ = std::move(found.source);
  return d;
}

void LevelData::Parse() {
  // Also true after a failed Locate, so the error set there is kept. A second call does nothing.
  if (parsed_) return;
  parsed_ = true;
  // Name the text that failed: a bad download and a bad packaged chart are mended differently.
  if (!ParseText(text_)) error = source_ + ": " + error;
  // Swapping with a temporary releases the buffer, which can be many megabytes; clear() would
  // usually keep it allocated.
  std::string().swap(text_);
}

void LevelData::Finish() {
  LogParseWarnings();
  // A source is present only if Locate found a text, so this reports parse failures alone.
  if (!error.empty() && !source_.empty()) Fail(fileName_, error);
  // Without a source, a second Finish logs nothing.
  source_.clear();
}

}  // namespace nf
