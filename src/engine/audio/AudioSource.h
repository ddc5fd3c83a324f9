// A sound player on a scene object: one main clip plus any number of
// one-shots. Settings are plain fields; the mixer picks them up at the next
// call on the source and once every frame.
//
// Play rules: Play on a paused source resumes where it paused; on a playing
// source it restarts from 0; on a stopped source it starts at the current
// position (0 after Stop or after the clip played out, or wherever SetTime
// put it). Assigning another clip stops the source and rewinds it. A
// disabled source stops. Main thread only.
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace nf {

namespace audio {
struct Voice;
}

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  /// Playback rate by resampling: speed and pitch change together; clamped to [0, 4].
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = false;
  /// Seconds of the clip a loop repeats once playback reaches loopEnd;
  /// 0,0 (or an empty range) loops the whole clip.
  double loopStart = 0, loopEnd = 0;

  void Play();
  /// Starts `delaySeconds` of audio time from now.
  void Play(double delaySeconds);
  void Pause();
  void UnPause();
  /// Stops the clip and every one-shot, and rewinds to 0.
  void Stop();
  /// Plays `oneShot` once over whatever plays, at volume × volumeScale and the
  /// source's pitch. Stop cuts it; Pause holds it.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);

  /// The main clip or a one-shot sounds (false while paused).
  bool isPlaying() const;
  /// Paused with something to resume: UnPause (or Play) goes on from here.
  bool isPaused() const;
  /// Clip position in seconds, from the frames the output has consumed.
  double time() const;
  void SetTime(double seconds);
  long long timeSamples() const;
  void SetTimeSamples(long long frames);

  /// Copies the fields to the mixer. The engine calls it once a frame.
  void Sync() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SyncLocked() const;
  std::shared_ptr<audio::Voice> voice_;
};

}  // namespace nf
