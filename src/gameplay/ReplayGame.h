// The automatic revival screen: counts 3 seconds of real time, then offers a
// rewarded interstitial that revives the player, unless the player skips.
#pragma once
#include "engine/core/Object.h"
#include "engine/core/Task.h"

namespace nf {

class Text;

class ReplayGame : public Component {
 public:
  Text* txtCountDown = nullptr;
  static constexpr int kSeconds = 3;

  void OnCountDownEnd(bool ignored = false);
  void ShowAdsRewardToRevival();
  /// The skip button: straight to game over, no advert.
  void Skip();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Task CountDown();
  TaskHandle countDown_;
};

}  // namespace nf
