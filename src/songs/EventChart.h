// The event chart: times at which note events fire, independent of the notes
// on screen. {"song": {"notes": [{"mustHitSection": b, "sectionNotes": [[ms, id, tag, ...]]}]}}
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace nf {

/// One timed event read from the event chart.
struct DataEventRecord {
  int noteId = 0;
  std::string noteTag;
  float time = 0;  // seconds of music
  bool mustHitSection = false;
  bool isTriggered = false;
};

/// Appends the chart's records to `out`; entries it cannot read are skipped
/// and counted. Never throws.
int ReadEventChart(std::string_view text, std::vector<DataEventRecord>& out);

}  // namespace nf
