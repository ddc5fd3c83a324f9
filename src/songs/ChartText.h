// Helpers of the chart readers: where a chart's text comes from, and the
// value conversions both the chart and the event chart use.
#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace nf {

struct StageCharts;

/// The text of a chart, or why there is none.
struct ChartTextResult {
  std::string text;
  std::string error;  // empty when found
  /// Which text it is, for messages: the stage's chart, the downloaded file
  /// or the packaged one.
  std::string source;
};

/// First source that applies: the stage's text for the difficulty, the
/// downloaded "<data>/<name>.json", the packaged "Level/<name>".
ChartTextResult FindChartText(const std::string& fileName, const StageCharts& stage);

/// Cut toward zero, NaN as 0, kept inside int.
int SaturateToInt(double d);
/// The deepest nesting of arrays and objects in a JSON text, counted outside
/// strings; stops counting once past `limit`.
int JsonDepth(std::string_view text, int limit);
/// The value's compact JSON text (strings keep their quotes and escapes).
std::string CompactJson(const nlohmann::json& value);

}  // namespace nf
