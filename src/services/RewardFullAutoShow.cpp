/*
 * Enabling the screen starts a countdown; its end, or a call from outside, leads to ShowAdsReward,
 * which hides the screen and asks for the advert. The advert's callbacks then finish in onAutoRun
 * or in Skip. requested_ lets one request through per showing and ended_ lets one result through,
 * and OnEnable resets both.
 */
#include "services/RewardFullAutoShow.h"

#include "services/AdsManager.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {

void EndOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(0.5f);
}

}  // namespace

void RewardFullAutoShow::OnEnable() {
  requested_ = false;
  ended_ = false;
  if (txtCountDown)
    txtCountDown->StartRun(
        kSeconds, [this](bool done) { OnCountdownDone(done); }, [](int) {});
  // With no advert ready the offer ends at once, and Skip also stops the countdown just started.
  if (!IsAdvertReady()) Skip();
}

void RewardFullAutoShow::OnCountdownDone(bool) { ShowAdsReward(); }

void RewardFullAutoShow::ShowAdsReward() {
  // "Watch now" and the end of the countdown would otherwise each ask once.
  if (requested_ || ended_) return;
  requested_ = true;
  if (txtCountDown) txtCountDown->Stop();
  // The screen goes whichever way the advert was asked for; its handlers still run.
  gameObject().SetActive(false);
  // The callbacks may run after this component is gone, so they test a Handle first; the overlay
  // is closed either way.
  Handle<RewardFullAutoShow> self(this);
  auto success = [self] {
    if (self && !self->ended_) {
      self->ended_ = true;
      self->onAutoRun.Invoke();
    }
    EndOverlay();
  };
  auto other = [self] {
    if (self) self->Skip();
    EndOverlay();
  };
  ShowAdvert(success, other, other);
}

bool RewardFullAutoShow::IsAdvertReady() const {
  return AdsManager::ins && AdsManager::ins->IsRewardedInterstitialAdReady();
}

void RewardFullAutoShow::ShowAdvert(Callback success, Callback fail, Callback skip) {
  if (AdsManager::ins)
    AdsManager::ins->ShowRewardedInterstitialAd(std::move(success), std::move(fail), std::move(skip));
  else
    fail();
}

void RewardFullAutoShow::Skip() {
  if (ended_) return;
  ended_ = true;
  gameObject().SetActive(false);
  if (txtCountDown) txtCountDown->Stop();
  onSkip.Invoke();
}

}  // namespace nf
