#include "songs/ChartText.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "songs/LevelData.h"

namespace nf {

ChartTextResult FindChartText(const std::string& fileName, const StageCharts& stage) {
  if (stage.noteDatas && !stage.noteDatas->empty()) {
    const auto& texts = *stage.noteDatas;
    if (stage.difficulty < 0 || static_cast<size_t>(stage.difficulty) >= texts.size())
      return {"", "difficulty " + std::to_string(stage.difficulty) + " beyond the stage's " +
                      std::to_string(texts.size()) + " charts"};
    return {texts[static_cast<size_t>(stage.difficulty)], ""};
  }
  // The name becomes part of a path below: refuse anything that could leave the folder.
  if (!Paths::IsSafeRelative(fileName + ".json")) return {"", "unsafe chart name"};
  if (auto path = Paths::SafeJoin(Paths::dataDir(), fileName + ".json"); path && Files::Exists(*path)) {
    // A download that cannot be read counts as an empty text, which then fails to parse.
    return {Files::ReadText(*path).value_or(""), ""};
  }
  if (auto text = Resources::LoadText("Level/" + fileName)) return {std::move(*text), ""};
  return {"", "no chart named " + fileName};
}

}  // namespace nf
