// The result screen: reveals the song, the score with the best score, the
// judgement counts and the player's top percent, one line a second; shows the
// result banner and asks for the platform's review prompt.
#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class Text;

class ZELGameResult : public Component {
 public:
  Text* txtResult = nullptr;
  /// The result banner's object and the banner it shows ("result-" + singer).
  SceneObject* banner = nullptr;
  std::string bannerId;
  bool isShown = false;

  /// 200 - accuracy - perfect share, truncated and kept within 1..99.
  static int TopPercent(float accuracy, float perfectPercent);
  /// The text shown once the reveal has ended (what txtResult holds then).
  std::string text;

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  Task ShowResultTextTask();
  void SetText(std::string t);
  bool running_ = false;
};

}  // namespace nf
