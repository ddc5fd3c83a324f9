/*
 * Looks for the start of each clip's name inside its stage's name, ignoring case, and adds every
 * mismatch to a count that callers read afterwards.
 */
#include "gameplay/harness/MapDataUnitTest.h"

#include <algorithm>
#include <cctype>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "gameplay/MapData.h"

namespace nf {

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
// The clip's name up to its first "_", in lower case.
std::string ClipPrefix(const std::string& name) { return Lower(name.substr(0, name.find('_'))); }
// A clip without a prefix ("_Inst", "") names no stage, so it cannot pass.
bool NamedAfter(const std::string& stage, const std::string& clip) {
  std::string prefix = ClipPrefix(clip);
  // The prefix may sit anywhere in the stage's name: clip "Tom_Inst" gives "tom", which passes for
  // stage "bigtom".
  return !prefix.empty() && stage.find(prefix) != std::string::npos;
}
}  // namespace

void MapDataUnitTest::TestAllMusicFileInMapData() {
  // Start also runs the check, so a repeated call must count afresh.
  failures = 0;
  Log::Info("TestAllMusicFileInMapData");
  for (MapData* map : listMap) {
    if (!map) continue;
    const std::string& name = map->gameObject().name;
    std::string stage = Lower(name);
    if (!map->musicInst) {
      Log::Error("Chua gan file nhac cho map " + name);
      ++failures;
    } else if (!NamedAfter(stage, map->musicInst->name)) {
      Log::Error("File nhac inst gan vao map bi sai ten " + name);
      ++failures;
    }
    // A missing voice clip is accepted, unlike a missing instrumental; one stage can add two
    // failures.
    if (map->musicVoice && !NamedAfter(stage, map->musicVoice->name)) {
      Log::Error("File nhac voice gan vao map bi sai ten " + name);
      ++failures;
    }
  }
}

}  // namespace nf
