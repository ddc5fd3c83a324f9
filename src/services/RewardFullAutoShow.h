// The automatic revival offer: counts three seconds down, then plays a
// rewarded interstitial by itself. A completed advert runs onAutoRun; any
// other ending, or no advert ready, runs onSkip. Exactly one of the two runs
// per showing of the screen. The advert comes from the advert manager unless
// a screen built on this one brings it another way (the match's ReplayGame).
#pragma once
#include <functional>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "ui/TimeCountDown.h"

namespace nf {

class RewardFullAutoShow : public Component {
 public:
  using Callback = std::function<void()>;

  Event<> onAutoRun;
  Event<> onSkip;
  Handle<TimeCountDown> txtCountDown;
  static constexpr int kSeconds = 3;

  /// "Watch now": asks for the rewarded interstitial (once per showing).
  void ShowAdsReward();
  /// "No thanks": closes the screen and runs onSkip.
  void Skip();

 protected:
  void OnEnable() override;
  /// The end of the count-down (its flag is not used).
  void OnCountdownDone(bool);
  virtual bool IsAdvertReady() const;
  virtual void ShowAdvert(Callback success, Callback fail, Callback skip);

 private:
  bool requested_ = false;
  bool ended_ = false;
};

}  // namespace nf
