// The result screen: reveals the song, the score with the best score, the
// judgement counts and the player's top percent, one line a second; shows the
// result banner and asks for the platform's review prompt.
#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class BannerAds;
class NumberRunning;
class RatePopup;
class Text;

class ZELGameResult : public Component {
 public:
  Text* txtResult = nullptr;
  /// The result's promotion slot; its id becomes "result-" + the week's singer.
  Handle<BannerAds> banner;
  /// The rate prompt offered as the result shows (one time in three).
  Handle<RatePopup> ratePopup;
  /// Counts the match's score up from 0 as the result shows.
  Handle<NumberRunning> scoreCounter;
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
