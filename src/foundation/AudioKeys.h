// Folders and preference keys of the audio manager. Fixed texts.
#pragma once
#include <string>

namespace nf {

struct AudioKeys {
  // Three folders even though they match today: the audio manager picks one
  // by the kind of sound, and any other kind gets no prefix.
  static inline const std::string MusicFolder = "Audio/";
  static inline const std::string SfxFolder = "Audio/";
  static inline const std::string VoiceFolder = "Audio/";

  /// Real preference, 0.3 when absent.
  static inline const std::string MusicVolumeKey = "MUSIC_VOLUME_KEY";
  /// Real preference, 0.5 when absent.
  static inline const std::string SfxVolumeKey = "SFX_VOLUME_KEY";
  /// Real preference, 0.5 when absent.
  static inline const std::string VoicesVolumeKey = "VOICES_VOLUME_KEY";
  /// Real preference: music loops when absent or exactly 1.
  static inline const std::string BgmIsLoopKey = "BGM_ISLOOP_KEY";
  /// Real preference with the master sound value, 1 when absent.
  static inline const std::string AllSoundKey = "ALL_SOUND_KEY";
};

}  // namespace nf
