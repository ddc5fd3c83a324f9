/*
 * Fades a source's volume in a coroutine that checks the handle again after every wait.
 */
#include "engine/audio/AudioFade.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace nf {

Task AudioFade::To(Handle<AudioSource> source, float target, float seconds) {
  if (!source) co_return;
  const float from = source->volume;
  double elapsed = 0;
  while (elapsed < seconds) {
    co_await NextFrame();
    if (!source) co_return;
    elapsed += Time::unscaledDeltaTime();
    // With 0.3 seconds, 0.15 elapsed gives k = 0.5.
    float k = static_cast<float>(std::min(1.0, elapsed / seconds));
    source->volume = from + (target - from) * k;
  }
  source->volume = target;
}

}  // namespace nf
