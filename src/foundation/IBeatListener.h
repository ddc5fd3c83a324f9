// What moves on the beat: singers, beat-driven animations and image scales.
#pragma once

namespace nf {

class IBeatListener {
 public:
  virtual ~IBeatListener() = default;
  /// One beat at `bpm` beats per minute.
  virtual void Tick(int bpm) = 0;
};

}  // namespace nf
