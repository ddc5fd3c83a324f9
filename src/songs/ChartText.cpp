#include "songs/ChartText.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "songs/LevelData.h"

namespace nf {

ChartTextResult FindChartText(const std::string& fileName, const StageCharts& stage) {
  if (stage.noteDatas && !stage.noteDatas->empty()) {
    const auto& texts = *stage.noteDatas;
    if (stage.difficulty < 0 || static_cast<size_t>(stage.difficulty) >= texts.size())
      return {"",
              "difficulty " + std::to_string(stage.difficulty) + " beyond the stage's " + std::to_string(texts.size()) +
                  " charts",
              ""};
    return {texts[static_cast<size_t>(stage.difficulty)], "", "the stage's chart " + std::to_string(stage.difficulty)};
  }
  // The name becomes part of a path below: refuse anything that could leave the folder.
  if (!Paths::IsSafeRelative(fileName + ".json")) return {"", "unsafe chart name", ""};
  if (auto path = Paths::SafeJoin(Paths::dataDir(), fileName + ".json"); path && Files::Exists(*path)) {
    // Refused before it is read into memory.
    std::error_code ec;
    auto bytes = std::filesystem::file_size(*path, ec);
    if (!ec && bytes > kMaxChartBytes)
      return {"",
              "the downloaded chart " + *path + " is too large (" + std::to_string(bytes) + " bytes, at most " +
                  std::to_string(kMaxChartBytes) + ")",
              ""};
    // A download that cannot be read counts as an empty text, which then fails to parse.
    return {Files::ReadText(*path).value_or(""), "", "the downloaded chart " + *path};
  }
  if (auto text = Resources::LoadText("Level/" + fileName))
    return {std::move(*text), "", "the packaged chart Level/" + fileName};
  return {"", "no chart named " + fileName, ""};
}

}  // namespace nf
