// The automatic revival offer: counts three seconds down, then plays a
// rewarded interstitial by itself. A completed advert runs onAutoRun; any
// other ending, or no advert ready, runs onSkip. Exactly one of the two runs
// per showing of the screen.
#pragma once
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "ui/TimeCountDown.h"

namespace nf {

class RewardFullAutoShow : public Component {
 public:
  Event<> onAutoRun;
  Event<> onSkip;
  Handle<TimeCountDown> txtCountDown;

  /// "Watch now": asks for the rewarded interstitial (once per showing).
  void ShowAdsReward();
  /// "No thanks": closes the screen and runs onSkip.
  void Skip();

 protected:
  void OnEnable() override;

 private:
  void OnCountdownDone(bool);
  bool requested_ = false;
  bool ended_ = false;
};

}  // namespace nf
