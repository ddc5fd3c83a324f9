// Content check: the music clips on the stages are named after their stage.
// Reports through the log and counts what it found wrong.
#pragma once
#include <vector>

#include "engine/core/Object.h"

namespace nf {

class MapData;

class MapDataUnitTest : public Component {
 public:
  std::vector<MapData*> listMap;
  int failures = 0;
  void TestAllMusicFileInMapData();

 protected:
  void Start() override { TestAllMusicFileInMapData(); }
};

}  // namespace nf
