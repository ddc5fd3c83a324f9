/*
 * Maps each setting to one preference entry: the switches share a single reader and writer pair,
 * while the note delay passes through as a float.
 */
#include "foundation/PlayerSettings.h"

#include "engine/store/Prefs.h"

namespace nf {

namespace {
// The default of 1 lets a missing key pass the test, so only a stored 0 or negative number reads
// as off.
bool ReadSwitch(const std::string& key) { return Prefs::GetInt(key, 1) > 0; }
void WriteSwitch(const std::string& key, bool on) { Prefs::SetInt(key, on ? 1 : 0); }
}  // namespace

bool PlayerSettings::sfxOn() { return ReadSwitch(SfxKey); }
void PlayerSettings::SetSfxOn(bool on) { WriteSwitch(SfxKey, on); }
bool PlayerSettings::bgMusicOn() { return ReadSwitch(BgMusicKey); }
void PlayerSettings::SetBgMusicOn(bool on) { WriteSwitch(BgMusicKey, on); }
bool PlayerSettings::vibration() { return ReadSwitch(VibrationKey); }
void PlayerSettings::SetVibration(bool on) { WriteSwitch(VibrationKey, on); }
bool PlayerSettings::displayOpNote() { return ReadSwitch(DisplayOpNoteKey); }
void PlayerSettings::SetDisplayOpNote(bool on) { WriteSwitch(DisplayOpNoteKey, on); }
float PlayerSettings::noteDelayMs() { return Prefs::GetFloat(NoteDelayKey, 0); }
void PlayerSettings::SetNoteDelayMs(float ms) { Prefs::SetFloat(NoteDelayKey, ms); }

}  // namespace nf
