// A button's standard click sound: one of three effects, named after its type.
#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace nf {

/// The name of each value is the sound effect it plays.
enum class ButtonSoundType { se_bt = 0, se_bt_ok = 1, se_bt_cancel = 2 };
const char* ButtonSoundName(ButtonSoundType type);

class ButtonSound : public Component {
 public:
  ButtonSoundType buttonType = ButtonSoundType::se_bt;
  Handle<Button> button;
  void PlayButtonSound();
  /// Gives `b` the click sound of `type`.
  static ButtonSound* Add(Button& b, ButtonSoundType type);

 protected:
  void Start() override;
};

}  // namespace nf
