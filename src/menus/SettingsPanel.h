// Builds the settings panel (a popup with the SettingController) under a screen.
#pragma once

namespace nf {

class SceneObject;
class Popup;

struct SettingsPanel {
  /// The panel starts parked below the screen; showPopup brings it up.
  static Popup* Build(SceneObject& screen);
};

}  // namespace nf
