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
  if (txtCountDown) txtCountDown->StartRun(3, [this](bool done) { OnCountdownDone(done); }, [](int) {});
  if (!AdsManager::ins || !AdsManager::ins->IsRewardedInterstitialAdReady()) Skip();
}

void RewardFullAutoShow::OnCountdownDone(bool) { ShowAdsReward(); }

void RewardFullAutoShow::ShowAdsReward() {
  // "Watch now" and the end of the countdown would otherwise each ask once.
  if (requested_ || ended_) return;
  requested_ = true;
  if (txtCountDown) txtCountDown->Stop();
  // The screen goes whichever way the advert was asked for; its handlers still run.
  gameObject().SetActive(false);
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
  if (!AdsManager::ins) {
    other();
    return;
  }
  AdsManager::ins->ShowRewardedInterstitialAd(success, other, other);
}

void RewardFullAutoShow::Skip() {
  if (ended_) return;
  ended_ = true;
  gameObject().SetActive(false);
  if (txtCountDown) txtCountDown->Stop();
  onSkip.Invoke();
}

}  // namespace nf
