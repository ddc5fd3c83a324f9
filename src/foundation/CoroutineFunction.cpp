/*
 * Each PlayAfterTime call starts its own task, which waits and then runs the callback if one is
 * set.
 */
#include "foundation/CoroutineFunction.h"

namespace nf {

void CoroutineFunction::PlayAfterTime(float time, std::function<void()> func) {
  StartCoroutine(DelayedCall(time, std::move(func)));
}

Task CoroutineFunction::DelayedCall(float time, std::function<void()> func) {
  co_await WaitForSeconds(time);
  if (func) func();
}

}  // namespace nf
