/*
 * Flattens the sections of an event chart into one list of timed records, in file order and
 * unsorted. The depth check comes before the parser, then each note is checked, converted and
 * appended. Text that is too deep or not JSON counts as one skipped entry, while valid JSON
 * without the expected song and notes gives zero.
 */
#include "songs/EventChart.h"

#include <nlohmann/json.hpp>

#include "songs/ChartText.h"
#include "songs/LevelData.h"

namespace nf {

int ReadEventChart(std::string_view text, std::vector<DataEventRecord>& out) {
  using Json = nlohmann::json;
  // Tags are written back out as JSON text, which walks the tree by recursion.
  if (JsonDepth(text, kMaxChartDepth) > kMaxChartDepth) return 1;
  Json root = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return 1;
  if (!root.is_object()) return 0;
  auto song = root.find("song");
  if (song == root.end() || !song->is_object()) return 0;
  auto sections = song->find("notes");
  if (sections == song->end() || !sections->is_array()) return 0;
  int skipped = 0;
  for (const Json& section : *sections) {
    if (!section.is_object()) {
      ++skipped;
      continue;
    }
    auto notes = section.find("sectionNotes");
    if (notes == section.end() || !notes->is_array() || notes->empty()) continue;
    bool side = false;
    if (auto m = section.find("mustHitSection"); m != section.end())
      side = m->is_boolean() ? m->get<bool>() : (m->is_number() && m->get<double>() != 0);
    for (const Json& n : *notes) {
      if (!n.is_array() || n.size() < 3 || !n[0].is_number()) {
        ++skipped;
        continue;
      }
      DataEventRecord r;
      double ms = n[0].get<double>();
      // Chart times are milliseconds: 1500 becomes 1.5.
      r.time = static_cast<float>(ms / 1000.0);
      r.noteId = n[1].is_number() ? SaturateToInt(n[1].get<double>()) : 0;
      r.noteTag = CompactJson(n[2]);
      // CompactJson leaves quotes around a string; without them the tag can equal an authored
      // noteTag.
      std::erase(r.noteTag, '"');
      r.mustHitSection = side;
      out.push_back(std::move(r));
    }
  }
  return skipped;
}

}  // namespace nf
