// The adverts as the match sees them. The advert manager lives in the
// services layer, which builds on this one, so the match reaches it through
// these hooks; the app fills them in at start-up. With nothing filled in
// there are no adverts: rewarded requests fail at once and breaks go on.
//
// Every request ends in exactly one of its callbacks, even when a hook
// reports twice or reports after the match has gone.
#pragma once
#include <functional>

namespace nf {

class MatchAds {
 public:
  using Callback = std::function<void()>;

  struct Hooks {
    std::function<void(Callback success, Callback fail, Callback skip, bool isHideLoading)> showRewardedAd;
    std::function<void(Callback success, Callback fail, Callback skip)> showRewardedInterstitialAd;
    std::function<bool()> isRewardedInterstitialAdReady;
    std::function<void(bool isMain, std::function<void(bool)> shown, Callback closed)> showAdsAndLoading;
    std::function<void()> showBannerView;
    std::function<void(bool force)> hideBannerView;
  };
  static inline Hooks hooks;

  static void ShowRewardedAd(Callback success, Callback fail, Callback skip, bool isHideLoading = true);
  static void ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip);
  static bool IsRewardedInterstitialAdReady();
  /// `shown` is called once; `closed` at most once and only after shown(true).
  static void ShowAdsAndLoading(bool isMain, std::function<void(bool)> shown, Callback closed);
  static void showBannerView();
  static void hideBannerView(bool force);
};

}  // namespace nf
