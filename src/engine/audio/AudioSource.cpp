/*
 * Turns the source's plain fields and playback calls into state on a voice shared with the mixer.
 * Playback calls and queries lock the mixer's mutex, copy the fields across through SyncLocked,
 * then read or edit the voice. Starts, resumes and seeks are stamped with the current game frame's
 * start frame, so calls made in the same frame line up.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"

namespace nf {
namespace {

using audio::Mixer;
using audio::Voice;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
double Finite(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

AudioSource::AudioSource() : voice_(Mixer::Get().Add()) { AudioSystem::Internal::Register(this); }

AudioSource::~AudioSource() {
  AudioSystem::Internal::Unregister(this);
  Mixer::Get().Remove(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Sync() const {
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
}

// The caller must already hold the mixer's mutex.
void AudioSource::SyncLocked() const {
  Voice& v = *voice_;
  const AudioClip* key = clip.get();
  static const audio::Pcm kNone;
  const audio::Pcm& pcm = clip ? clip->pcm() : kNone;
  // The clip pointer and its samples are compared separately. New samples on the same clip are
  // swapped in without stopping, while another clip or missing samples stop and rewind the voice.
  // One-shots keep going either way.
  if (key != v.clipKey || pcm != v.pcm) {
    bool sameClip = key == v.clipKey;
    v.clipKey = key;
    v.pcm = pcm;
    if (!sameClip || !pcm) {
      v.playing = false;
      v.startPending = false;
      v.position = 0;
    }
  }
  // std::clamp lets NaN through, so non-finite values are replaced first: volume becomes 0, pitch
  // 1.
  v.volume = std::clamp(Finite(volume, 0.f), 0.f, 1.f);
  v.pitch = std::clamp(Finite(pitch, 1.f), 0.f, 4.f);
  v.loop = loop;
  v.mute = mute;
  v.loopStart = std::max(0.0, Finite(loopStart, 0.0));
  v.loopEnd = std::max(0.0, Finite(loopEnd, 0.0));
}

void AudioSource::Play() { Play(0); }

void AudioSource::Play(double delaySeconds) {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex());
  SyncLocked();
  Voice& v = *voice_;
  if (!v.pcm || v.pcm->empty()) return;
  bool resuming = v.playing && v.paused;
  if (!resuming) {
    // A position set while stopped survives, unless it is at the end, where nothing would be left
    // to play.
    if (v.playing || v.position >= static_cast<double>(v.frames())) v.position = 0;
  }
  double delay = std::max(0.0, Finite(delaySeconds, 0.0));
  v.playing = true;
  v.paused = false;
  v.startPending = true;
  // A delay of 0.5 adds half of kRate in frames. On a paused voice this replaces any delay Pause
  // held.
  v.startAt = m.StartFrameForThisGameFrame() + static_cast<long long>(std::llround(delay * AudioClip::kRate));
}

void AudioSource::Pause() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex());
  SyncLocked();
  Voice& v = *voice_;
  if (v.paused) return;
  // With startAt 5000 and a frame start of 4200, 800 frames are held.
  if (v.startPending) {
    // A delayed start keeps what is left of its delay for the resume.
    v.heldDelay = std::max(0LL, v.startAt - m.StartFrameForThisGameFrame());
  } else if (v.playing) {
    // Rewind to where the voice stood when this game frame began, so sources
    // paused together hold the same place even if the output ran between.
    long long lag = m.mixedFrames() - m.StartFrameForThisGameFrame();
    // A lag of 256 output frames at pitch 2 rewinds 512 clip frames, stopping at 0.
    v.position = std::max(0.0, v.position - static_cast<double>(lag) * v.pitch);
  }
  v.paused = true;
}

void AudioSource::UnPause() {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex());
  SyncLocked();
  Voice& v = *voice_;
  if (!v.paused) return;
  v.paused = false;
  // Held delays count again from this frame, not from the old startAt, which may have passed
  // during the pause.
  if (v.startPending) {
    v.startAt = m.StartFrameForThisGameFrame() + v.heldDelay;
  } else if (v.playing) {
    v.startPending = true;
    v.startAt = m.StartFrameForThisGameFrame();
  }
}

void AudioSource::Stop() {
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
  Voice& v = *voice_;
  v.playing = false;
  v.paused = false;
  v.startPending = false;
  v.position = 0;
  v.oneShots.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!oneShot || !oneShot->loaded()) {
    Log::Warning("PlayOneShot was called without a loaded clip");
    return;
  }
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
  voice_->oneShots.push_back({oneShot->pcm(), 0.0, std::clamp(Finite(volumeScale, 0.f), 0.f, 1.f)});
}

bool AudioSource::isPlaying() const {
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
  const Voice& v = *voice_;
  // A delayed start counts as playing while it waits, because Play sets the flag at once.
  return !v.paused && (v.playing || !v.oneShots.empty());
}

bool AudioSource::isPaused() const {
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
  const Voice& v = *voice_;
  // Pause sets its flag even on an idle voice, so the flag alone does not mean there is something
  // to resume.
  return v.paused && (v.playing || !v.oneShots.empty());
}

double AudioSource::time() const {
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
  return voice_->position / AudioClip::kRate;
}

long long AudioSource::timeSamples() const {
  std::lock_guard lock(Mixer::Get().mutex());
  SyncLocked();
  return static_cast<long long>(voice_->position);
}

void AudioSource::SetTime(double seconds) {
  SetTimeSamples(static_cast<long long>(std::llround(Finite(seconds, 0.0) * AudioClip::kRate)));
}

void AudioSource::SetTimeSamples(long long frames) {
  Mixer& m = Mixer::Get();
  std::lock_guard lock(m.mutex());
  SyncLocked();
  Voice& v = *voice_;
  v.position = static_cast<double>(std::clamp(frames, 0LL, v.frames()));
  // Paused or stopped voices only move their position, and a start already pending keeps its time.
  if (v.playing && !v.paused && !v.startPending) {
    // Seeks issued together take effect at the same mixer frame.
    v.startPending = true;
    v.startAt = m.StartFrameForThisGameFrame();
  }
}

}  // namespace nf
