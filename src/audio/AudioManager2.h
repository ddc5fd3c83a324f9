// Menu music and sound effects: one background-music source with fades, a
// loop switch and a loop range; two small capped pools for effects and voice
// clips; the player's saved volumes. Reached as AudioManager2::Instance().
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "foundation/SingletonComponent.h"

namespace nf {

class AudioClip;
class AudioSource;

/// Kinds of clip, each looked up under its own folder.
enum class AudioType { Background = 0, Voice = 1, SFX = 2 };

class IAudioManager {
 public:
  virtual ~IAudioManager() = default;
  virtual void StopBGM() = 0;
  virtual void PauseBGM() = 0;
  virtual void Mute(bool mute) = 0;
  virtual void MusicOn(bool on) = 0;
  virtual void EffectOn(bool on) = 0;
  virtual void PlaySFX(const std::string& name, const std::string& folder, float volume) = 0;
  virtual void PlayBGMusic(const std::string& name) = 0;
  virtual void SetBGMLoop(bool isLoop) = 0;
  virtual void SetAudioSourceSFXMax(int max) = 0;
  virtual void SetAudioSourceVoiceMax(int max) = 0;
  virtual void PlayVoiceClip(const std::string& name) = 0;
  virtual void ChangeMasterVolume(float v) = 0;
  virtual void ChangeBGMusicVolume(float v) = 0;
  virtual void ChangeSFXVolume(float v) = 0;
  virtual void ChangeVoiceVolume(float v) = 0;
  virtual bool IsMute() = 0;
  virtual AudioSource* GetAudioSourceVoice() = 0;
  virtual AudioSource* GetAudioSourceSFX() = 0;
};

class AudioManager2 : public SingletonComponent<AudioManager2>, public IAudioManager {
 public:
  AudioSource* audioSourceBGM = nullptr;
  std::vector<AudioSource*> audioSourcesSFX;
  std::vector<AudioSource*> audioSourcesVoices;
  TaskHandle rangeLoopTask;
  int maxSFXSources = 6;
  int maxVoiceSources = 6;

  // Saved settings, read and written through the preferences on every access.
  static float musicVolume();
  static void SetMusicVolume(float v);
  static float sfxVolume();
  static void SetSfxVolume(float v);
  static float voiceVolume();
  static void SetVoiceVolume(float v);
  static bool bgmISLOOP();
  static void SetBgmISLOOP(bool v);
  static float AllSoundValue();
  static void SetAllSoundValue(float v);

  void StopBGM() override;
  void PauseBGM() override;
  /// Silences everything for now; the saved volumes are kept for unmuting.
  void Mute(bool mute) override;
  void MusicOn(bool on) override;
  void EffectOn(bool on) override;
  /// A named effect from the folder ("" = the effect folder); a volume above 0
  /// is used as given, else the saved effect volume. Effects switched off stay silent.
  void PlaySFX(const std::string& name, const std::string& folder, float volume) override;
  void PlaySFX(std::shared_ptr<AudioClip> clip, const std::string& folder);
  void PlayBGMusic(const std::string& name) override;
  /// Does nothing when that clip already plays; else switches, with a short fade when asked.
  void PlayBGMusic(std::shared_ptr<AudioClip> clip, bool fade);
  void SetBGMLoop(bool isLoop) override;
  /// Loops the range [loopStart, loopEnd) of the current music; without
  /// `isLoop` the range plays once and the music then stops. The range
  /// belongs to that music: new music or a stop clears it.
  void SetBGMLoop(bool isLoop, float loopStart, float loopEnd);
  /// A range to loop, kept without being started (nothing plays differently).
  struct LoopRange {
    bool isLoop = false;
    float loopStart = 0, loopEnd = 0;
  };
  void SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd);
  const LoopRange& pendingRange() const { return pendingRange_; }
  void SetAudioSourceSFXMax(int max) override;
  void SetAudioSourceVoiceMax(int max) override;
  void PlayVoiceClip(const std::string& name) override;
  void ChangeMasterVolume(float v) override;
  void ChangeBGMusicVolume(float v) override;
  void ChangeSFXVolume(float v) override;
  void ChangeVoiceVolume(float v) override;
  bool IsMute() override;
  AudioSource* GetAudioSourceVoice() override;
  AudioSource* GetAudioSourceSFX() override;
  std::shared_ptr<AudioClip> GetBgmClip() const;

  static std::shared_ptr<AudioClip> LoadClip(AudioType type, const std::string& name, const std::string& folder);

 protected:
  void Awake() override;

 private:
  Task FadeToClip(std::shared_ptr<AudioClip> to);
  Task PlayRangeOnce(double loopEnd);
  static bool ValidRange(float loopStart, float loopEnd);
  void ClearLoopRange();
  LoopRange pendingRange_;
  AudioSource* FromPool(std::vector<AudioSource*>& pool, int cap, float volume);
  float Audible(float v) const { return muted_ ? 0.f : v; }

  TaskHandle fadeTask_;
  bool muted_ = false;
};

}  // namespace nf
