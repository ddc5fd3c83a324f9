// A level controller over a small catalogue, for the tests of the level
// control and of the folders above it.
#pragma once
#include "engine/core/Object.h"
#include "level/LevelController.h"
#include "support/SongFixtures.h"

namespace nf::test {

/// A level controller over the catalogue, woken after its fields are set.
inline LevelController* MakeLevelController(SongDataPtr catalogue, SongDataPtr events = nullptr) {
  SceneObject* o = SceneObject::Create("LevelController");
  o->SetActive(false);
  auto* lc = o->AddComponent<LevelController>();
  lc->songData = std::move(catalogue);
  lc->eventSongData = std::move(events);
  o->SetActive(true);
  return lc;
}

}  // namespace nf::test
