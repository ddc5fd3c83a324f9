/*
 * Turns presses on the settings panel into saved preferences and keeps the labels in step with
 * them. Each handler stores the new value, passes it to the audio or haptics where that applies,
 * then redraws the labels. Everything is read back through the static getters, so a label shows
 * what PlayerSettings returns and not what the press asked for.
 */
#include "menus/SettingController.h"

#include <cstdio>

#include "audio/AudioManager2.h"
#include "engine/services/Haptics.h"
#include "engine/ui/Graphic.h"
#include "foundation/PlayerSettings.h"

namespace nf {

namespace {
constexpr float kDelayStepMs = 50;
void SetLabel(const Handle<Text>& t, const std::string& value) {
  if (Text* text = t.get()) text->text = value;
}
}  // namespace

bool SettingController::isSfxOn() { return PlayerSettings::sfxOn(); }
void SettingController::SetIsSfxOn(bool on) { PlayerSettings::SetSfxOn(on); }
bool SettingController::isBgMusicOn() { return PlayerSettings::bgMusicOn(); }
void SettingController::SetIsBgMusicOn(bool on) { PlayerSettings::SetBgMusicOn(on); }
bool SettingController::isVibration() { return PlayerSettings::vibration(); }
void SettingController::SetIsVibration(bool on) { PlayerSettings::SetVibration(on); }
bool SettingController::isDisplayOpNote() { return PlayerSettings::displayOpNote(); }
void SettingController::SetIsDisplayOpNote(bool on) { PlayerSettings::SetDisplayOpNote(on); }
float SettingController::timeNoteDelay() { return PlayerSettings::noteDelayMs(); }
void SettingController::SetTimeNoteDelay(float ms) { PlayerSettings::SetNoteDelayMs(ms); }

void SettingController::OnSfxClick() {
  SetIsSfxOn(!isSfxOn());
  // The switch is saved even when no audio manager exists; when one does, it gets the value read
  // back after saving.
  if (AudioManager2* audio = AudioManager2::Instance()) audio->EffectOn(isSfxOn());
  RefreshTexts();
}

void SettingController::OnBgMusicClick() {
  SetIsBgMusicOn(!isBgMusicOn());
  if (AudioManager2* audio = AudioManager2::Instance()) audio->MusicOn(isBgMusicOn());
  RefreshTexts();
}

void SettingController::OnVibrationClick() {
  SetIsVibration(!isVibration());
  // Saving alone does not reach the haptics, so the new state is handed over here.
  Haptics::SetActive(isVibration());
  RefreshTexts();
}

void SettingController::OnDisPlayOpNoteClick() {
  SetIsDisplayOpNote(!isDisplayOpNote());
  RefreshTexts();
}

void SettingController::OnAddDelayTime() {
  SetTimeNoteDelay(timeNoteDelay() + kDelayStepMs);
  RefreshTexts();
}

// This step sets no lower bound of its own: 0 less one step asks for -50.
void SettingController::OnMinusDelayTime() {
  SetTimeNoteDelay(timeNoteDelay() - kDelayStepMs);
  RefreshTexts();
}

void SettingController::ApplySetting() { Haptics::SetActive(isVibration()); }

void SettingController::RefreshTexts() {
  SetLabel(txtOpponentNote, SwitchText(kOpponentNoteLabel, isDisplayOpNote()));
  SetLabel(txtVibration, SwitchText(kVibrationLabel, isVibration()));
  SetLabel(txtDelayTime, DelayText(timeNoteDelay()));
  SetLabel(txtSfx, SwitchText(kSfxLabel, isSfxOn()));
  SetLabel(txtBGMusic, SwitchText(kBgMusicLabel, isBgMusicOn()));
}

// The label brings the opening colour tag and this adds the closing one, so a label without an
// open tag would end in a stray "</color>".
std::string SettingController::SwitchText(const std::string& label, bool on) {
  return label + (on ? "ON" : "OFF") + "</color>";
}

std::string SettingController::DelayText(float ms) {
  char buf[32];
  // %g drops trailing zeros, so 50.0 prints as "50" and 12.5 stays "12.5"; its longest output fits
  // well within 32 bytes.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(ms));
  return std::string(buf) + "ms";
}

}  // namespace nf
