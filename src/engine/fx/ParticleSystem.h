// A small particle emitter for hit and stage effects: a burst when it plays,
// an optional steady rate, a lifetime, a random start velocity in a range,
// gravity, and a colour over life that multiplies the start colour.
//
// The emitter only simulates; a ParticleRenderer on the same object draws
// particles() (world positions, or relative to the emitter when worldSpace is
// off) with `texture`, in the emitter's sorting layer and order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace nf {

/// One live particle.
struct Particle {
  Vec3 position;  // world, or local to the emitter when it simulates locally
  Vec2 velocity;  // units a second
  float age = 0;
  float lifetime = 1;
  float size = 0.2f;
  Color startColor;
  Color color;  // start colour times the colour over life, for drawing
};

class ParticleSystem : public Component {
 public:
  // Main settings.
  float duration = 1;  // seconds of emission per play (or per loop)
  bool loop = false;   // emit again (burst included) each `duration`
  bool playOnAwake = false;
  Color startColor = Color::white();
  float startLifetime = 1;
  float startSize = 0.2f;
  Vec2 velocityMin{-1, -1};
  Vec2 velocityMax{1, 1};
  float gravity = 0;  // units a second squared, downwards
  int maxParticles = 200;
  bool worldSpace = true;  // emitted particles stay where they are when the emitter moves
  bool useUnscaledTime = false;
  std::uint32_t seed = 0;  // 0: a different stream for each emitter
  // Emission.
  int burstCount = 10;     // at the start of each play and loop
  float rateOverTime = 0;  // particles a second while emitting
  // Colour over life: from `colorOverLifetimeStart` at birth to `...End` at death.
  Color colorOverLifetimeStart = Color::white();
  Color colorOverLifetimeEnd{1, 1, 1, 0};
  // Drawing.
  std::string texture;  // packaged image path; "" draws a soft dot
  int sortingLayer = 0;
  int sortingOrder = 0;

  /// Starts emitting from the beginning (a burst at once); live particles stay.
  void Play();
  /// Stops emitting; live particles fade out unless `clear`.
  void Stop(bool clear = false);
  void Clear() { particles_.clear(); }
  /// Emits `count` particles now, playing or not.
  void Emit(int count);

  bool isPlaying() const { return playing_; }
  /// Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  float Random01();
  void Simulate(float dt);

  std::vector<Particle> particles_;
  bool playing_ = false;
  float time_ = 0;
  float rateCarry_ = 0;
  std::uint64_t rng_ = 0;
};

}  // namespace nf
