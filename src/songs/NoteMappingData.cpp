/*
 * Looks up how a chart note is translated, by scanning a list for the first entry whose id, tag
 * and side fit. Mapped ids and note templates are kept in separate lists but share one search, so
 * a note may have an entry in one and none in the other.
 */
#include "songs/NoteMappingData.h"

namespace nf {

namespace {

bool SideMatches(int noteType, bool side) { return noteType == 0 || (side ? noteType == 2 : noteType == 1); }

template <class T>
const T* FindEntry(const std::vector<T>& list, int id, const std::string& tag, bool side) {
  for (const T& e : list)
    if (e.id == id && e.tag == tag && SideMatches(e.noteType, side)) return &e;
  return nullptr;
}

}  // namespace

const NoteMappingItem* NoteMappingData::FindItem(int id, const std::string& tag, bool side) const {
  return FindEntry(list, id, tag, side);
}

const NoteMappingPrefab* NoteMappingData::FindPrefabEntry(int id, const std::string& tag, bool side) const {
  return FindEntry(listNotePrefab, id, tag, side);
}

// A short-only entry gives its short template even for a hold note. Otherwise a hold note gets
// prefabLong as it stands, even when that is empty.
std::string NoteMappingData::GetNotePrefab(int id, const std::string& tag, bool side, bool isLong) const {
  const NoteMappingPrefab* e = FindPrefabEntry(id, tag, side);
  if (!e) return "";
  return e->isShortNoteOnly || !isLong ? e->prefab : e->prefabLong;
}

}  // namespace nf
