/*
 * Loads clips by kind and plays them on one music source and two pools that grow on demand.
 * Volumes live in the preferences: the Change methods save a level and push it to the live
 * sources, while Mute changes only a flag, which Audible turns into a volume of 0. Music switches
 * at once or through FadeToClip, a coroutine whose handle is kept so that a later fade can stop
 * it. Awake has to run first, as no music plays while audioSourceBGM is null.
 */
#include "audio/AudioManager2.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/Prefs.h"
#include "foundation/AudioKeys.h"

namespace nf {
namespace {
// Length of each half of a switch: 0.3 s out and 0.3 s in, about 0.6 s in all.
constexpr float kFadeSeconds = 0.3f;
constexpr float kMusicOnVolume = 0.3f, kEffectOnVolume = 0.5f;
}  // namespace

float AudioManager2::musicVolume() { return Prefs::GetFloat(AudioKeys::MusicVolumeKey, 0.3f); }
void AudioManager2::SetMusicVolume(float v) { Prefs::SetFloat(AudioKeys::MusicVolumeKey, v); }
float AudioManager2::sfxVolume() { return Prefs::GetFloat(AudioKeys::SfxVolumeKey, 0.5f); }
void AudioManager2::SetSfxVolume(float v) { Prefs::SetFloat(AudioKeys::SfxVolumeKey, v); }
float AudioManager2::voiceVolume() { return Prefs::GetFloat(AudioKeys::VoicesVolumeKey, 0.5f); }
void AudioManager2::SetVoiceVolume(float v) { Prefs::SetFloat(AudioKeys::VoicesVolumeKey, v); }
// A missing key counts as on, so music loops until the switch is saved as off.
bool AudioManager2::bgmISLOOP() {
  return !Prefs::HasKey(AudioKeys::BgmIsLoopKey) || Prefs::GetFloat(AudioKeys::BgmIsLoopKey, 1) == 1.f;
}
void AudioManager2::SetBgmISLOOP(bool v) { Prefs::SetFloat(AudioKeys::BgmIsLoopKey, v ? 1.f : 0.f); }
float AudioManager2::AllSoundValue() { return Prefs::GetFloat(AudioKeys::AllSoundKey, 1); }
void AudioManager2::SetAllSoundValue(float v) { Prefs::SetFloat(AudioKeys::AllSoundKey, v); }

void AudioManager2::Awake() {
  if (!CheckInstance()) return;
  audioSourceBGM = GetComponent<AudioSource>();
  // A manager made on demand has no scene-given source: it needs one for music.
  if (!audioSourceBGM) audioSourceBGM = AddComponent<AudioSource>();
  ChangeBGMusicVolume(musicVolume());
  ChangeSFXVolume(sfxVolume());
  ChangeVoiceVolume(voiceVolume());
}

std::shared_ptr<AudioClip> AudioManager2::LoadClip(AudioType type, const std::string& name, const std::string& folder) {
  std::string prefix = folder;
  if (prefix.empty()) {
    switch (type) {
      case AudioType::Background: prefix = AudioKeys::MusicFolder; break;
      case AudioType::Voice: prefix = AudioKeys::VoiceFolder; break;
      case AudioType::SFX: prefix = AudioKeys::SfxFolder; break;
    }
  }
  // Joined without a separator, so a caller's folder has to end in one: "Sfx/" with "tap" gives
  // "Sfx/tap", but "Sfx" gives "Sfxtap".
  return AudioClip::LoadResource(prefix + name);
}

// Prefers an idle source, then a new one; with the pool full and busy it cuts off the first. The
// volume is set on new sources alone, so a reused one keeps its last level until the caller sets
// it.
AudioSource* AudioManager2::FromPool(std::vector<AudioSource*>& pool, int cap, float volume) {
  for (AudioSource* s : pool)
    if (!s->isPlaying()) return s;
  if (!pool.empty() && static_cast<int>(pool.size()) >= std::max(cap, 1)) {
    pool.front()->Stop();
    return pool.front();
  }
  AudioSource* s = AddComponent<AudioSource>();
  s->volume = volume;
  pool.push_back(s);
  return s;
}

AudioSource* AudioManager2::GetAudioSourceSFX() {
  return FromPool(audioSourcesSFX, maxSFXSources, Audible(sfxVolume()));
}
AudioSource* AudioManager2::GetAudioSourceVoice() {
  return FromPool(audioSourcesVoices, maxVoiceSources, Audible(voiceVolume()));
}

void AudioManager2::PlaySFX(const std::string& name, const std::string& folder, float volume) {
  std::shared_ptr<AudioClip> clip = LoadClip(AudioType::SFX, name, folder);
  if (!clip) {
    Log::Info("Not found");
    return;
  }
  // Effects switched off (or muted) stay silent, also at a caller's own volume.
  float saved = sfxVolume();
  if (muted_ || saved <= 0) return;
  AudioSource* s = GetAudioSourceSFX();
  // With a saved level of 0.5, a requested 0.8 plays at 0.8, while a request of 0 or less plays at
  // 0.5. Audible is not needed, as the muted case has already returned.
  s->volume = volume > 0 ? volume : saved;
  s->PlayOneShot(clip);
}

void AudioManager2::PlaySFX(std::shared_ptr<AudioClip> clip, const std::string& /*folder*/) {
  if (!clip) {
    Log::Info("Not found");
    return;
  }
  AudioSource* s = GetAudioSourceSFX();
  s->volume = Audible(sfxVolume());
  s->PlayOneShot(clip);
}

void AudioManager2::PlayVoiceClip(const std::string& name) {
  std::shared_ptr<AudioClip> clip = LoadClip(AudioType::Voice, name, "");
  if (!clip) {
    Log::Info("Not found");
    return;
  }
  AudioSource* s = GetAudioSourceVoice();
  s->volume = Audible(voiceVolume());
  s->PlayOneShot(clip);
}

void AudioManager2::PlayBGMusic(const std::string& name) {
  std::shared_ptr<AudioClip> clip = LoadClip(AudioType::Background, name, "");
  if (!clip) {
    Log::Info("Not found BGMusic: " + name);
    return;
  }
  PlayBGMusic(clip, true);
}

void AudioManager2::PlayBGMusic(std::shared_ptr<AudioClip> clip, bool fade) {
  if (!audioSourceBGM) return;
  if (clip && audioSourceBGM->clip == clip && audioSourceBGM->isPlaying()) return;
  if (fade) {
    // A second fade would fight the first over the volume.
    if (fadeTask_) fadeTask_->Stop();
    fadeTask_ = StartCoroutine(FadeToClip(std::move(clip)));
    return;
  }
  // Compared before the move below, which leaves `clip` empty. A range is measured in the old
  // clip's time and would mean nothing in the new one.
  if (audioSourceBGM->clip != clip) ClearLoopRange();
  audioSourceBGM->clip = std::move(clip);
  audioSourceBGM->Play();
  audioSourceBGM->volume = Audible(musicVolume());
  audioSourceBGM->loop = bgmISLOOP();
}

// Fades the current clip out, swaps, then fades the new one in; a null target ends in silence.
// `to` is taken by value so the coroutine owns the clip across its waits.
Task AudioManager2::FadeToClip(std::shared_ptr<AudioClip> to) {
  AudioSource* s = audioSourceBGM;
  float delay = kFadeSeconds;
  if (s->clip) {
    while (delay > 0) {
      // Level and mute are read again each frame, so a change during the fade takes effect at
      // once. Halfway, with 0.15 s left and a music volume of 0.3, the source gets 0.15.
      s->volume = Audible(delay / kFadeSeconds * musicVolume());
      delay -= Time::unscaledDeltaTime();
      co_await NextFrame();
    }
  }
  if (s->clip != to) ClearLoopRange();
  s->clip = to;
  if (!to) {
    s->Stop();
    co_return;
  }
  delay = 0;
  if (!s->isPlaying()) s->Play();
  while (delay < kFadeSeconds) {
    s->volume = Audible(delay / kFadeSeconds * musicVolume());
    delay += Time::unscaledDeltaTime();
    co_await NextFrame();
  }
  // The loop stops short of full: with frames of 0.125 s the shares are 0, 0.42 and 0.83. This
  // line sets the exact level.
  s->volume = Audible(musicVolume());
  s->loop = bgmISLOOP();
}

// The range task is stopped before the source: left running, PlayRangeOnce would see the music
// stopped and take the clip off.
void AudioManager2::StopBGM() {
  if (!audioSourceBGM) return;
  // A stopped range is over: the music's clip stays on the source.
  if (rangeLoopTask) rangeLoopTask->Stop();
  rangeLoopTask = nullptr;
  audioSourceBGM->Stop();
  ClearLoopRange();
}
void AudioManager2::PauseBGM() {
  if (audioSourceBGM) audioSourceBGM->Pause();
}

void AudioManager2::Mute(bool mute) {
  muted_ = mute;
  if (audioSourceBGM) audioSourceBGM->volume = Audible(musicVolume());
  for (AudioSource* s : audioSourcesSFX) s->volume = Audible(sfxVolume());
  for (AudioSource* s : audioSourcesVoices) s->volume = Audible(voiceVolume());
}

// Off is saved as a volume of 0, so switching on again gives the fixed level, not the player's
// earlier one.
void AudioManager2::MusicOn(bool on) { ChangeBGMusicVolume(on ? kMusicOnVolume : 0); }
void AudioManager2::EffectOn(bool on) { ChangeSFXVolume(on ? kEffectOnVolume : 0); }

void AudioManager2::SetBGMLoop(bool isLoop) {
  SetBgmISLOOP(isLoop);
  if (audioSourceBGM) audioSourceBGM->loop = bgmISLOOP();
}

// Equal ends are refused and a start of 0 is fine: (0, 8) passes, (5, 5) and (-1, 3) do not.
bool AudioManager2::ValidRange(float loopStart, float loopEnd) {
  if (loopStart >= loopEnd) {
    Log::Error("Loop end time must be bigger than loop start time");
    return false;
  }
  if (loopStart < 0 || loopEnd < 0) {
    Log::Error("Loop time must be bigger than 0");
    return false;
  }
  return true;
}

void AudioManager2::SetBGMLoop(bool isLoop, float loopStart, float loopEnd) {
  if (!ValidRange(loopStart, loopEnd)) return;
  if (!audioSourceBGM) return;
  if (audioSourceBGM->isPlaying() && audioSourceBGM->clip &&
      (loopStart > audioSourceBGM->clip->length() || loopEnd > audioSourceBGM->clip->length()))
    Log::Error("Loop time must be bigger than audio clip length");
  if (!audioSourceBGM->isPlaying()) return;
  // An older one-time range must not end the new one: a task waiting for 6 s would stop music just
  // moved to 10 s.
  if (rangeLoopTask) rangeLoopTask->Stop();
  rangeLoopTask = nullptr;
  // The source repeats the range itself, sample-exact; the saved loop switch stays as it was.
  audioSourceBGM->loopStart = loopStart;
  audioSourceBGM->loopEnd = loopEnd;
  audioSourceBGM->loop = isLoop;
  audioSourceBGM->SetTime(loopStart);
  if (!isLoop) rangeLoopTask = StartCoroutine(PlayRangeOnce(static_cast<double>(loopEnd)));
}

Task AudioManager2::PlayRangeOnce(double loopEnd) {
  AudioSource* s = audioSourceBGM;
  // Holding the clip keeps its address from being reused, so the comparisons below cannot mistake
  // other music for it.
  std::shared_ptr<AudioClip> music = s->clip;
  // A pause holds the range; it goes on once the music resumes.
  while (s->clip == music && (s->isPlaying() || s->isPaused()) && s->time() < loopEnd) co_await NextFrame();
  if (s->clip != music) co_return;  // other music took over; its range is its own
  s->Stop();
  s->clip = nullptr;
  ClearLoopRange();
}

void AudioManager2::SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd) {
  if (!ValidRange(loopStart, loopEnd)) return;
  pendingRange_ = {isLoop, loopStart, loopEnd};
}

void AudioManager2::ClearLoopRange() {
  if (!audioSourceBGM) return;
  audioSourceBGM->loopStart = audioSourceBGM->loopEnd = 0;
}

// Lowering the cap removes no source; FromPool only stops adding and still hands out idle ones
// beyond it.
void AudioManager2::SetAudioSourceSFXMax(int max) { maxSFXSources = std::max(max, 1); }
void AudioManager2::SetAudioSourceVoiceMax(int max) { maxVoiceSources = std::max(max, 1); }

void AudioManager2::ChangeMasterVolume(float v) {
  Prefs::Batch all;
  ChangeBGMusicVolume(v);
  ChangeSFXVolume(v);
  ChangeVoiceVolume(v);
}
void AudioManager2::ChangeBGMusicVolume(float v) {
  SetMusicVolume(v);
  if (audioSourceBGM) audioSourceBGM->volume = Audible(v);
}
void AudioManager2::ChangeSFXVolume(float v) {
  SetSfxVolume(v);
  for (AudioSource* s : audioSourcesSFX) s->volume = Audible(v);
}
void AudioManager2::ChangeVoiceVolume(float v) {
  SetVoiceVolume(v);
  for (AudioSource* s : audioSourcesVoices) s->volume = Audible(v);
}

// Three saved zeros also count as mute, as after ChangeMasterVolume(0); Mute(false) does not undo
// that.
bool AudioManager2::IsMute() { return muted_ || (musicVolume() == 0 && voiceVolume() == 0 && sfxVolume() == 0); }

std::shared_ptr<AudioClip> AudioManager2::GetBgmClip() const { return audioSourceBGM ? audioSourceBGM->clip : nullptr; }

}  // namespace nf
