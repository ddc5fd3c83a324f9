#include "ui/ButtonController.h"

#include "audio/AudioManager2.h"
#include "engine/services/Haptics.h"
#include "engine/store/Prefs.h"

namespace nf {

void ButtonController::Start() {
  button = GetComponent<Button>();
  if (!button) return;
  button->onClick.AddListener(
      [] {
        if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("clickText", "", -1);
        // The settings screen owns this switch ("isVibration", on unless set off).
        if (Prefs::GetInt("isVibration", 1) > 0) Haptics::Play(HapticType::Medium);
      },
      this);
}

}  // namespace nf
