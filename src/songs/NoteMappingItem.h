// One chart note id and tag mapped to the id and tag the match uses.
#pragma once
#include <string>

namespace nf {

/// Chart note id and tag to the id and tag the match uses.
struct NoteMappingItem {
  int id = 0;
  int mappingId = 0;
  std::string tag;
  std::string mappingTag;
  int noteType = 0;  // 0 both sides, 1 opponent sections only, 2 player sections only
};

}  // namespace nf
