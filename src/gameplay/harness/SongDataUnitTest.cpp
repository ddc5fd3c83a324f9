/*
 * Walks the song list, logging and counting each built-in song without a stage template and each
 * song without chart text.
 */
#include "gameplay/harness/SongDataUnitTest.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Resources.h"
#include "foundation/Song.h"

namespace nf {

void SongDataUnitTest::Run() {
  failures = 0;
  if (songData) {
    for (const SongPtr& song : songData->listSong) {
      if (!song) continue;
      if (song->isIncludeInBuild && !Templates::Exists("maps/" + song->id)) {
        Log::Error("Thieu map trong build " + song->id);
        ++failures;
      }
      // Asked of songs outside the build too; a built-in song lacking both counts twice.
      auto text = Resources::LoadText("Level/" + song->GetFileId());
      if (!text || text->empty()) {
        Log::Error("Thieu level trong build " + song->id);
        ++failures;
      }
    }
  }
  Log::Info("Hoan thanh unit test songData");
}

}  // namespace nf
