// The notes on the field: the pools they are drawn from, one per look, and
// the templates of the default looks (the stage or the note theme may replace
// them). The spawner fills the pools; the judge, the tutorial and the note
// boxes look through them.
#pragma once
#include <map>
#include <string>

#include "ui/ObjectPool.h"

namespace nf {

/// The note pools of one match.
struct NoteField {
  ObjectPool boxSquarePool;
  ObjectPool boxSquareLongPool;
  /// Score labels shown on notes.
  ObjectPool boxNumPool;
  /// Pools of tagged notes, one per note template path.
  std::map<std::string, ObjectPool> specialBoxPoolHash;
  std::string boxSquarePrefab = "notes/default-short";
  std::string boxSquareLongPrefab = "notes/default-long";

  /// Every note object destroyed: a new or replayed song.
  void DestroyAll() {
    boxSquarePool.DestroyAll();
    boxSquareLongPool.DestroyAll();
    boxNumPool.DestroyAll();
    for (auto& [tag, pool] : specialBoxPoolHash) pool.DestroyAll();
  }
};

}  // namespace nf
