// A stage event bound to one note (id, tag and side).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "songs/EventItem.h"

namespace nf {

/// An event bound to one note (id, tag and side).
struct NoteEventItem : EventItem {
  int noteID = 0;
  std::string noteTag;
  bool mustHitSection = false;
  bool ignoreGenerateNote = false;  // a GENERATE_NOTE that fires keeps the note from being created
};

using NoteEventList = std::vector<std::shared_ptr<NoteEventItem>>;

}  // namespace nf
