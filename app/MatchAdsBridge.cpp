/*
 * Forwards the match's advert requests to the advert manager, which each hook looks up when it is
 * called, not when it is connected. If there is no manager by then, the hooks that take callbacks
 * still answer, so the match is not left waiting: the rewarded ones run their second callback, and
 * showAdsAndLoading reports false without calling closed.
 */
#include "MatchAdsBridge.h"

#include "gameplay/MatchAds.h"
#include "services/AdsManager.h"

namespace nf {

// The hooks are shared and simply assigned again on a repeated call.
void ConnectMatchAds() {
  AdsManager::Create();
  MatchAds::Hooks& h = MatchAds::hooks;
  h.showRewardedAd = [](MatchAds::Callback s, MatchAds::Callback f, MatchAds::Callback k, bool hide) {
    if (AdsManager* ads = AdsManager::ins)
      ads->ShowRewardedAd(s, f, k, hide);
    else
      f();
  };
  h.showRewardedInterstitialAd = [](MatchAds::Callback s, MatchAds::Callback f, MatchAds::Callback k) {
    if (AdsManager* ads = AdsManager::ins)
      ads->ShowRewardedInterstitialAd(s, f, k);
    else
      f();
  };
  h.isRewardedInterstitialAdReady = [] { return AdsManager::ins && AdsManager::ins->IsRewardedInterstitialAdReady(); };
  h.showAdsAndLoading = [](bool isMain, std::function<void(bool)> shown, MatchAds::Callback closed) {
    if (AdsManager* ads = AdsManager::ins)
      ads->ShowAdsAndLoading(isMain, shown, closed);
    else
      shown(false);
  };
  h.showBannerView = [] {
    if (AdsManager* ads = AdsManager::ins) ads->showBannerView();
  };
  h.hideBannerView = [](bool force) {
    if (AdsManager* ads = AdsManager::ins) ads->hideBannerView(force);
  };
}

}  // namespace nf
