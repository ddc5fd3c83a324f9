#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nf::audio {
namespace {

// Linear interpolation between neighbouring frames; the last frame holds.
inline void Sample(const std::int16_t* d, long long n, double p, float& l, float& r) {
  long long k = static_cast<long long>(p);
  float f = static_cast<float>(p - static_cast<double>(k));
  long long k1 = k + 1 < n ? k + 1 : k;
  const std::int16_t* a = d + 2 * k;
  const std::int16_t* b = d + 2 * k1;
  float a0 = SampleToFloat(a[0]), a1 = SampleToFloat(a[1]);
  l = a0 + (SampleToFloat(b[0]) - a0) * f;
  r = a1 + (SampleToFloat(b[1]) - a1) * f;
}

// Mixes the main clip of `v` into out[from, frames); ends it at the clip's end
// unless it loops.
void MixMain(Voice& v, float* out, int from, int frames) {
  const std::int16_t* d = v.pcm->data();
  const long long n = v.frames();
  double begin = 0, end = static_cast<double>(n);
  if (v.loop) v.LoopBounds(begin, end);
  const double span = end - begin;
  const float g = v.mute ? 0.f : v.volume;
  const double step = v.pitch;
  double p = v.position;
  for (int i = from; i < frames; ++i) {
    if (p >= end) {
      if (!v.loop || span <= 0) break;
      p = begin + std::fmod(p - end, span);
    }
    float l, r;
    Sample(d, n, p, l, r);
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    p += step;
  }
  if (p >= end && v.loop && span > 0) p = begin + std::fmod(p - end, span);
  if (p >= end && (!v.loop || span <= 0)) {
    // Finished: the position rests at the end so a late reader sees the whole
    // clip played rather than a jump back to 0.
    v.playing = false;
    p = static_cast<double>(n);
  }
  v.position = p;
}

// Returns false once the one-shot has played out.
bool MixOneShot(OneShot& s, const Voice& v, float* out, int frames) {
  if (!s.pcm || s.pcm->empty()) return false;
  const std::int16_t* d = s.pcm->data();
  const long long n = static_cast<long long>(s.pcm->size() / 2);
  const float g = v.mute ? 0.f : v.volume * s.gain;
  double p = s.position;
  for (int i = 0; i < frames && p < static_cast<double>(n); ++i) {
    float l, r;
    Sample(d, n, p, l, r);
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    p += v.pitch;
  }
  s.position = p;
  return p < static_cast<double>(n);
}

}  // namespace

void Voice::LoopBounds(double& begin, double& end) const {
  const double n = static_cast<double>(frames());
  begin = 0;
  end = n;
  if (loopEnd > loopStart && loopEnd > 0) {
    double b = std::clamp(loopStart * AudioClip::kRate, 0.0, n);
    double e = std::clamp(loopEnd * AudioClip::kRate, 0.0, n);
    if (e > b) {
      begin = b;
      end = e;
    }
  }
}

Mixer& Mixer::Get() {
  static Mixer m;
  return m;
}

std::shared_ptr<Voice> Mixer::Add() {
  auto v = std::make_shared<Voice>();
  std::lock_guard lock(mutex_);
  voices_.push_back(v);
  return v;
}

void Mixer::Remove(const std::shared_ptr<Voice>& v) {
  std::lock_guard lock(mutex_);
  std::erase(voices_, v);
}

void Mixer::Clear() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

void Mixer::Mix(float* out, int frames) {
  std::lock_guard lock(mutex_);
  MixLocked(out, frames);
}

void Mixer::MixLocked(float* out, int frames) {
  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  const long long first = mixed_.load(std::memory_order_relaxed);
  for (auto& vp : voices_) {
    Voice& v = *vp;
    if (v.paused) continue;
    if (v.playing && v.pcm && !v.pcm->empty()) {
      int from = 0;
      bool run = true;
      if (v.startPending) {
        if (v.startAt >= first + frames) {
          run = false;
        } else if (v.startAt > first) {
          from = static_cast<int>(v.startAt - first);
        } else {
          // Started earlier than this buffer (by another source's anchor):
          // catch up so both stay aligned.
          v.position += static_cast<double>(first - v.startAt) * v.pitch;
        }
        if (run) v.startPending = false;
      }
      if (run) MixMain(v, out, from, frames);
    } else if (v.playing) {
      v.playing = false;  // the clip was unloaded under it
    }
    if (!v.oneShots.empty()) std::erase_if(v.oneShots, [&](OneShot& s) { return !MixOneShot(s, v, out, frames); });
  }
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
  mixed_.store(first + frames, std::memory_order_release);
}

long long Mixer::StartFrameForThisGameFrame() {
  if (!anchorValid_) {
    anchorValid_ = true;
    anchorFrame_ = mixedFrames();
  }
  return anchorFrame_;
}

}  // namespace nf::audio
