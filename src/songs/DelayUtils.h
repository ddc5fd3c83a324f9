// Calls a function after some seconds of game time, from a coroutine.
#pragma once
#include <functional>

#include "engine/core/Task.h"

namespace nf {

class DelayUtils {
 public:
  /// Waits `seconds` of game time, then calls `callback` when set. Run it with
  /// StartCoroutine: destroying the owner ends it without the call.
  static Task CallAfter(float seconds, std::function<void()> callback);
};

}  // namespace nf
