/*
 * Suspends on WaitForSeconds, then runs the callback unless it is empty.
 */
#include "songs/DelayUtils.h"

namespace nf {

Task DelayUtils::CallAfter(float seconds, std::function<void()> callback) {
  co_await WaitForSeconds(seconds);
  if (callback) callback();
}

}  // namespace nf
