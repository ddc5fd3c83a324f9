// The settings panel: five switches and the note timing offset, each written
// to the saved preferences the moment it changes. The static properties are
// the one way the game reads the settings; they hold no copy of their own.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class Text;

class SettingController : public Component {
 public:
  static bool isSfxOn();
  static void SetIsSfxOn(bool on);
  static bool isBgMusicOn();
  static void SetIsBgMusicOn(bool on);
  static bool isVibration();
  static void SetIsVibration(bool on);
  static bool isDisplayOpNote();
  static void SetIsDisplayOpNote(bool on);
  /// Milliseconds; each press of the panel's buttons moves it by 50.
  static float timeNoteDelay();
  static void SetTimeNoteDelay(float ms);

  Handle<Text> txtOpponentNote, txtVibration, txtDelayTime, txtSfx, txtBGMusic;

  void OnSfxClick();
  void OnBgMusicClick();
  void OnVibrationClick();
  void OnDisPlayOpNoteClick();
  void OnAddDelayTime();
  void OnMinusDelayTime();
  /// Gives the haptics the saved vibration switch (the home screen calls it).
  static void ApplySetting();
  void RefreshTexts();

  /// "<label>ON</color>" or "<label>OFF</color>".
  static std::string SwitchText(const std::string& label, bool on);
  /// "50ms", "-150ms", "0ms", "12.5ms".
  static std::string DelayText(float ms);

  static inline const std::string kOpponentNoteLabel = "OPPONENT NOTE : <color=#FBAF5E>";
  static inline const std::string kVibrationLabel = "VIBRATION : <color=#FBAF5E>";
  static inline const std::string kSfxLabel = "SOUND EFFECT : <color=#FBAF5E>";
  static inline const std::string kBgMusicLabel = "BG MUSIC : <color=#FBAF5E>";

 protected:
  void Start() override { RefreshTexts(); }
};

}  // namespace nf
