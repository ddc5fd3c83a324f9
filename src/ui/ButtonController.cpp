/*
 * Adds a click listener to the button on the same object, which plays a sound and may pulse the
 * haptics; without a button it does nothing.
 */
#include "ui/ButtonController.h"

#include "audio/AudioManager2.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "foundation/PlayerSettings.h"

namespace nf {

void ButtonController::Start() {
  button = GetComponent<Button>();
  if (!button) return;
  button->onClick.AddListener(
      [] {
        Log::Info("Button click sound clickText");
        // A missing audio manager skips just the sound. The vibration setting is read at each
        // click, so changing it takes effect at once.
        if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("clickText", "", -1);
        if (PlayerSettings::vibration()) Haptics::Play(HapticType::Medium);
      },
      this);
}

}  // namespace nf
