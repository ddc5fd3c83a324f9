// The player's five settings, kept only in the preferences: every read goes
// to the store and every write is committed before it returns, so a crash
// right after a change loses nothing and every reader (the match included)
// sees a change at once. The settings panel of the menus edits them.
#pragma once
#include <string>

namespace nf {

class PlayerSettings {
 public:
  static inline const std::string SfxKey = "isSfxOn";
  static inline const std::string BgMusicKey = "isBgMusicOn";
  static inline const std::string VibrationKey = "isVibration";
  static inline const std::string DisplayOpNoteKey = "isDisplayOpNote";
  static inline const std::string NoteDelayKey = "timeNoteDelay";

  /// Switches are stored as 1 or 0 and read as on when above 0; absent is on.
  static bool sfxOn();
  static void SetSfxOn(bool on);
  static bool bgMusicOn();
  static void SetBgMusicOn(bool on);
  static bool vibration();
  static void SetVibration(bool on);
  static bool displayOpNote();
  static void SetDisplayOpNote(bool on);
  /// Note timing offset in milliseconds, unbounded; 0 when absent.
  static float noteDelayMs();
  static void SetNoteDelayMs(float ms);
};

}  // namespace nf
