// The match's automatic revival screen: the automatic revival offer, with the
// advert asked through the match's advert hooks, a completed advert reviving
// the player and any other ending (or the skip button) ending the match.
#pragma once
#include "services/RewardFullAutoShow.h"

namespace nf {

class ReplayGame : public RewardFullAutoShow {
 public:
  void OnCountDownEnd(bool ignored = false) { OnCountdownDone(ignored); }
  void ShowAdsRewardToRevival() { ShowAdsReward(); }

 protected:
  void Awake() override;
  bool IsAdvertReady() const override;
  void ShowAdvert(Callback success, Callback fail, Callback skip) override;
};

}  // namespace nf
