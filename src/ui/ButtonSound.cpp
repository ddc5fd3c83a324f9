/*
 * Plays a click effect chosen by the button's type, through a listener that Start attaches to the
 * Button on the same object.
 */
#include "ui/ButtonSound.h"

#include "audio/AudioManager2.h"
#include "engine/core/Log.h"

#include <string>

namespace nf {

const char* ButtonSoundName(ButtonSoundType type) {
  switch (type) {
    case ButtonSoundType::se_bt_ok: return "se_bt_ok";
    case ButtonSoundType::se_bt_cancel: return "se_bt_cancel";
    case ButtonSoundType::se_bt: break;
  }
  // The plain click also serves any value outside the three named ones.
  return "se_bt";
}

void ButtonSound::Start() {
  button = GetComponent<Button>();
  if (button) button->onClick.AddListener([this] { PlayButtonSound(); }, this);
}

ButtonSound* ButtonSound::Add(Button& b, ButtonSoundType type) {
  auto* sound = b.gameObject().AddComponent<ButtonSound>();
  // Setting the type after the component exists is early enough, because the name is looked up at
  // the click.
  sound->buttonType = type;
  return sound;
}

void ButtonSound::PlayButtonSound() {
  Log::Info(std::string("Button click sound ") + ButtonSoundName(buttonType));
  if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX(ButtonSoundName(buttonType), "", -1);
}

}  // namespace nf
