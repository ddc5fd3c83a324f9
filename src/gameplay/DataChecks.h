// Content checks: every shipped song has its stage and its chart, and the
// music clips on the stages are named after their stage. Both report through
// the log and count what they found wrong.
#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "foundation/SongData.h"

namespace nf {

class MapData;

class SongDataUnitTest : public Component {
 public:
  SongDataPtr songData;
  int failures = 0;
  void Run();

 protected:
  void Start() override { Run(); }
};

class MapDataUnitTest : public Component {
 public:
  std::vector<MapData*> listMap;
  int failures = 0;
  void TestAllMusicFileInMapData();

 protected:
  void Start() override { TestAllMusicFileInMapData(); }
};

}  // namespace nf
