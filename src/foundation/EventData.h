// The record of one timed event, as far as the catalogue and the level
// control need it. Rewards and week settings come with the event screens.
#pragma once
#include <string>

namespace nf {

struct EventData {
  std::string eventId;
  std::string eventName;
};

}  // namespace nf
