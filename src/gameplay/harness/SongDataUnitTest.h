// Content check: every shipped song has its stage and its chart. Reports
// through the log and counts what it found wrong.
#pragma once
#include "engine/core/Object.h"
#include "foundation/SongData.h"

namespace nf {

class SongDataUnitTest : public Component {
 public:
  SongDataPtr songData;
  int failures = 0;
  void Run();

 protected:
  void Start() override { Run(); }
};

}  // namespace nf
