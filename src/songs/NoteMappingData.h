// A stage's translation of chart notes to match notes and note templates.
#pragma once
#include <string>
#include <vector>

#include "songs/NoteMappingItem.h"
#include "songs/NoteMappingPrefab.h"

namespace nf {

/// A stage's translation of chart notes.
struct NoteMappingData {
  std::vector<NoteMappingItem> list;
  std::vector<NoteMappingPrefab> listNotePrefab;

  const NoteMappingItem* FindItem(int id, const std::string& tag, bool side) const;
  const NoteMappingPrefab* FindPrefabEntry(int id, const std::string& tag, bool side) const;
  /// The entry's template for a short or hold note; "" when no entry matches.
  std::string GetNotePrefab(int id, const std::string& tag, bool side, bool isLong) const;
};

}  // namespace nf
