/*
 * Simulates short-lived particles on the CPU. Each Update moves and recolours the live ones,
 * removes the expired, then emits new ones while playing, through the same Emit that Play uses for
 * its burst.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace nf {
namespace {

std::uint64_t NextStream() {
  static std::uint64_t counter = 0x2545F4914F6CDD1Dull;
  counter += 0x9E3779B97F4A7C15ull;
  return counter;
}

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
Color Mix(Color a, Color b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

float ParticleSystem::Random01() {
  // Zero marks a generator not yet started; xorshift could not leave zero anyway. The multiplier
  // is odd, so a nonzero seed never becomes zero.
  if (rng_ == 0) rng_ = seed ? seed * 0x9E3779B97F4A7C15ull : NextStream();
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 7;
  rng_ ^= rng_ << 17;
  // The top 24 bits fit a float exactly, so the result is at least 0 and below 1.
  return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ParticleSystem::Play() {
  if (seed) rng_ = 0;  // a seeded emitter repeats the same pattern each play
  playing_ = true;
  time_ = 0;
  rateCarry_ = 0;
  Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  Vec3 origin = worldSpace ? transform().position() : Vec3{};
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = {Lerp(velocityMin.x, velocityMax.x, Random01()), Lerp(velocityMin.y, velocityMax.y, Random01())};
    p.lifetime = std::max(0.0f, startLifetime);
    p.size = startSize;
    p.startColor = startColor;
    p.color = Multiply(startColor, colorOverLifetimeStart);
    particles_.push_back(p);
  }
}

void ParticleSystem::Update() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Simulate(float dt) {
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position = p.position + Vec3{p.velocity.x * dt, p.velocity.y * dt, 0};
    // A zero lifetime counts as fully aged, which avoids dividing by zero.
    float life = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
    p.color = Multiply(p.startColor, Mix(colorOverLifetimeStart, colorOverLifetimeEnd, life));
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (!playing_) return;
  time_ += dt;
  if (rateOverTime > 0) {
    // Only the part of the step inside the duration emits: from 0.95 with a step of 0.1 and a
    // duration of 1, that is 0.05 seconds.
    rateCarry_ += rateOverTime * std::min(dt, std::max(0.0f, duration - (time_ - dt)));
    int n = static_cast<int>(rateCarry_);
    // The fraction carries over: 10 a second at 0.016 second steps adds 0.16 each, so the first
    // particle comes on the seventh step.
    rateCarry_ -= static_cast<float>(n);
    Emit(n);
  }
  if (time_ >= duration) {
    if (loop && duration > 0) {
      // Takes off whole loops: 2.3 with a duration of 1 leaves 0.3.
      time_ -= duration * static_cast<float>(static_cast<int>(time_ / duration));
      Emit(burstCount);
    } else {
      playing_ = false;
    }
  }
}

}  // namespace nf
