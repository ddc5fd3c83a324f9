// The question a week-pack download asks when it would run without Wi-Fi:
// "Download" goes on, "Not now" ends the load (the player gets the load
// failure toast and can try again later). One answer per question.
#pragma once
#include <functional>

#include "engine/core/Handle.h"
#include "ui/Popup.h"

namespace nf {

class Button;
class SceneObject;

class CellularDataPopup : public Popup {
 public:
  static constexpr const char* kQuestion = "No Wi-Fi. Download the song data over mobile data?";

  Handle<Button> btnYes;
  Handle<Button> btnNo;

  /// Shows the question (made on its own canvas when none is up) and answers once.
  static void Ask(std::function<void(bool accepted)> answer);
  /// The popup Ask uses, once it has asked.
  static CellularDataPopup* Current();
  /// The popup under `canvas`, parked until asked.
  static CellularDataPopup* Create(SceneObject& canvas);

  void Answer(bool accepted);

 protected:
  void Start() override;

 private:
  std::function<void(bool)> pending_;
};

}  // namespace nf
