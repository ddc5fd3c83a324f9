// Feeds arbitrary text to the chart reader and the event chart reader: they
// must answer with a record or an error, never crash, leak or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "songs/ChartText.h"
#include "songs/EventChart.h"
#include "songs/LevelData.h"

namespace nf {
// Only text is fuzzed: the file sources stay out of the harness.
ChartTextResult FindChartText(const std::string&, const StageCharts&) { return {"", "no files while fuzzing", ""}; }
}  // namespace nf

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool quiet = [] {
    nf::Log::SetConsoleLevel(nf::LogLevel::Error);
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nf::LevelData chart;
  if (chart.ReadText(text)) {
    // A chart that reads must keep the shape the music clock walks.
    for (const auto& seg : chart.segments) {
      if (seg.notes.empty()) __builtin_trap();
      for (const auto& group : seg.notes) {
        if (group.empty()) __builtin_trap();
        for (const auto& section : group)
          if (section.notes.empty()) __builtin_trap();
      }
    }
  }
  std::vector<nf::DataEventRecord> records;
  nf::ReadEventChart(text, records);
  return 0;
}
