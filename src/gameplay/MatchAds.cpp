/*
 * Forwards advert requests to the installed hooks and filters what they report back. A rewarded
 * request shares one flag among its three callbacks, while ShowAdsAndLoading tracks showing and
 * closing separately. Without a hook, failure is reported before the call returns.
 */
#include "gameplay/MatchAds.h"

#include <memory>

namespace nf {

namespace {
// Shares one "already ended" flag between the three endings of a request.
struct OneShot {
  // Held by shared pointer because a hook may keep the callbacks long after the request has
  // returned.
  std::shared_ptr<bool> ended = std::make_shared<bool>(false);
  MatchAds::Callback Wrap(MatchAds::Callback cb) const {
    return [ended = ended, cb = std::move(cb)] {
      // The flag is set before the callback runs, so another ending triggered from inside it is
      // dropped.
      if (*ended) return;
      *ended = true;
      if (cb) cb();
    };
  }
};
}  // namespace

void MatchAds::ShowRewardedAd(Callback success, Callback fail, Callback skip, bool isHideLoading) {
  OneShot once;
  Callback s = once.Wrap(std::move(success)), f = once.Wrap(std::move(fail)), k = once.Wrap(std::move(skip));
  if (!hooks.showRewardedAd) {
    f();
    return;
  }
  hooks.showRewardedAd(s, f, k, isHideLoading);
}

void MatchAds::ShowRewardedInterstitialAd(Callback success, Callback fail, Callback skip) {
  OneShot once;
  Callback s = once.Wrap(std::move(success)), f = once.Wrap(std::move(fail)), k = once.Wrap(std::move(skip));
  if (!hooks.showRewardedInterstitialAd) {
    f();
    return;
  }
  hooks.showRewardedInterstitialAd(s, f, k);
}

bool MatchAds::IsRewardedInterstitialAdReady() {
  return hooks.isRewardedInterstitialAdReady && hooks.isRewardedInterstitialAdReady();
}

void MatchAds::ShowAdsAndLoading(bool isMain, std::function<void(bool)> shown, Callback closed) {
  auto shownOnce = std::make_shared<bool>(false);
  auto wasShown = std::make_shared<bool>(false);
  auto closedOnce = std::make_shared<bool>(false);
  auto onShown = [shownOnce, wasShown, shown = std::move(shown)](bool ok) {
    if (*shownOnce) return;
    *shownOnce = true;
    *wasShown = ok;
    // Runs after wasShown is set, so a close reported from within this call still counts.
    if (shown) shown(ok);
  };
  auto onClosed = [wasShown, closedOnce, closed = std::move(closed)] {
    // A close that comes before shown(true) is dropped without being marked, so a later one can
    // still get through.
    if (!*wasShown || *closedOnce) return;
    *closedOnce = true;
    if (closed) closed();
  };
  if (!hooks.showAdsAndLoading) {
    onShown(false);
    return;
  }
  hooks.showAdsAndLoading(isMain, onShown, onClosed);
}

void MatchAds::showBannerView() {
  if (hooks.showBannerView) hooks.showBannerView();
}

void MatchAds::hideBannerView(bool force) {
  if (hooks.hideBannerView) hooks.hideBannerView(force);
}

}  // namespace nf
