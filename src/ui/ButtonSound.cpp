#include "ui/ButtonSound.h"

#include "audio/AudioManager2.h"

namespace nf {

const char* ButtonSoundName(ButtonSoundType type) {
  switch (type) {
    case ButtonSoundType::se_bt_ok: return "se_bt_ok";
    case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    case ButtonSoundType::se_bt: break;
  }
  return "se_bt";
}

void ButtonSound::Start() {
  button = GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { PlayButtonSound(); }, this);
}

void ButtonSound::PlayButtonSound() {
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(ButtonSoundName(buttonType), "", -1);
}

}  // namespace nf
