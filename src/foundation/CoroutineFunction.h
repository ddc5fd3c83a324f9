// Delayed calls: wait some game seconds, then call. Several may run at once.
#pragma once
#include <functional>

#include "engine/core/Task.h"
#include "foundation/SingletonComponent.h"

namespace nf {

class CoroutineFunction : public SingletonComponent<CoroutineFunction> {
 public:
  /// Never calls before returning, not even for 0 seconds; follows the time scale.
  void PlayAfterTime(float time, std::function<void()> func);

 private:
  static Task DelayedCall(float time, std::function<void()> func);
};

}  // namespace nf
