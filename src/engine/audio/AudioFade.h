// Volume fades in unscaled time, so a paused game (time scale 0) still fades.
//
//   component->StartCoroutine(AudioFade::To(source, 0, 0.3f));
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"

namespace nf {

class AudioFade {
 public:
  /// Moves `source`'s volume linearly to `target` over `seconds` of unscaled
  /// time, one step a frame, ending exactly on `target`. Ends early, untouched,
  /// if the source is destroyed. Zero or negative seconds set it at once.
  static Task To(Handle<AudioSource> source, float target, float seconds);
};

}  // namespace nf
