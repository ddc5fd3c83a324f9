#include "songs/LevelData.h"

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
    {"a1", "singer"},   {"b1", "start_time"},  {"c1", "min_length"},  {"d1", "max_length"},
    {"e1", "num_note"}, {"f1", "mustHitSection"}, {"g1", "track_1"}, {"h1", "note_id"},
    {"i1", "sub_size_y"}, {"k1", "size_y"},    {"l1", "extra_notes"}, {"n1", "length"},
    {"o1", "notes"},    {"p1", "num"},         {"q1", "note_tag"},
};

// Thrown only inside this file to leave a half-read chart; never escapes.
struct ShapeError {
  std::string what;
};

const Json* Find(const Json& o, std::string_view key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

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
  static const Json kEmpty = Json::array();
  const Json* v = Find(o, key);
  if (!v || v->is_null()) return kEmpty;
  if (!v->is_array()) throw ShapeError{std::string(where) + " \"" + std::string(key) + "\" is not an array"};
  return *v;
}

void ReadNotes(const Json& list, bool extra, std::vector<NoteInfo>& out) {
  out.reserve(list.size());
  for (const Json& n : list) {
    if (!n.is_object()) throw ShapeError{"a note is not an object"};
    out.emplace_back(Int(n, "note_id"), Float(n, "vol"), Float(n, "start_time"), Float(n, "length"),
                     extra ? Int(n, "offset_time") : 0, Float(n, "sub_size_y"));
  }
}

}  // namespace

int SaturateToInt(double d) {
  if (std::isnan(d)) return 0;
  if (d >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (d <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(d);
}

std::string CompactJson(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string LevelData::ExpandShortKeys(std::string_view text) {
  std::string cur(text);
  std::string next;
  for (auto [shortKey, longKey] : kShortKeys) {
    size_t at = cur.find(shortKey);
    if (at == std::string::npos) continue;
    next.clear();
    next.reserve(cur.size() + cur.size() / 4);
    size_t from = 0;
    while (at != std::string::npos) {
      next.append(cur, from, at - from);
      next.append(longKey);
      from = at + shortKey.size();
      at = cur.find(shortKey, from);
    }
    next.append(cur, from, std::string::npos);
    cur.swap(next);
  }
  return cur;
}

bool LevelData::ReadText(std::string_view text) {
  error.clear();
  segments.clear();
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
  noteMark1 = SaturateToInt(std::floor(static_cast<double>(GameConst::NoteMarkRate1) * numNote));
  noteMark2 = SaturateToInt(std::floor(static_cast<double>(GameConst::NoteMarkRate2) * numNote));
  noteMark3 = SaturateToInt(std::floor(static_cast<double>(GameConst::NoteMarkRate3) * numNote));

  int droppedSections = 0, droppedGroups = 0, droppedSegments = 0;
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
          if (const Json* tag = Find(sec, "note_tag"); tag && !tag->is_null()) c.note_tag = CompactJson(*tag);
          c.length = Float(sec, "length");
          c.size_y = Float(sec, "size_y");
          c.start_time = Float(sec, "start_time");
          c.speed = s.speed;
          ReadNotes(ArrayOf(sec, "notes", "a section's"), false, c.notes);
          ReadNotes(ArrayOf(sec, "extra_notes", "a section's"), true, c.extra_notes);
          // The match reads the first note of every section it is handed.
          if (c.notes.empty()) {
            ++droppedSections;
            continue;
          }
          g.push_back(std::move(c));
        }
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
    segments.clear();
    error = "wrong shape: " + e.what;
    return false;
  }
  if (droppedSections || droppedGroups || droppedSegments)
    Log::Warning("Chart " + levelId + ": dropped " + std::to_string(droppedSections) + " sections without notes, " +
                 std::to_string(droppedGroups) + " empty groups, " + std::to_string(droppedSegments) +
                 " empty segments");
  if (bpm <= 0) Log::Warning("Chart " + levelId + ": tempo " + std::to_string(bpm) + " gives no beats");
  return true;
}

bool LevelData::Fail(const std::string& fileName, std::string why) {
  error = std::move(why);
  segments.clear();
  Log::Error("Chart " + fileName + " could not be read: " + error);
  return false;
}

LevelData::LevelData(std::string id, const std::string& fileName, StageCharts stage) : levelId(std::move(id)) {
  Log::Info("Load file name " + fileName);
  ChartTextResult found = FindChartText(fileName, stage);
  if (!found.error.empty()) {
    Fail(fileName, found.error);
    return;
  }
  if (!ReadText(found.text)) Fail(fileName, error);
}

}  // namespace nf
