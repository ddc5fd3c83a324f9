// One authored stage event: the moment it answers, what fires, after what delay.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace nf {

/// The moments at which the match asks for note events.
enum class NoteEventType { GENERATE_NOTE = 0, TOUCHED_NOTE = 1, DATA_MUSIC_TRIGGER = 2, MISS_NOTE = 3 };

/// One authored event: what kind of moment, what fires, after what delay.
struct EventItem {
  virtual ~EventItem() = default;
  int eventType = 0;  // a NoteEventType value
  Event<> onTrigger;
  float delayTime = 0;  // seconds of game time
};

using EventItemList = std::vector<std::shared_ptr<EventItem>>;

}  // namespace nf
