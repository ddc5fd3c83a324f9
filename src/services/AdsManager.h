// The one place through which the game shows adverts: interstitials at
// breaks, rewarded adverts that grant something, the rewarded interstitial
// of the revival offer, and the bottom banner. It drives two networks
// through IAdNetwork (the primary serves all four kinds, the secondary an
// interstitial and a rewarded advert) and decides how often interstitials
// may come from the play counters and the tuning values in GameConst.
//
// Promises to callers:
// - ShowAdsAndLoading ends in exactly one of: cb(false), or cb(true) and
//   later cbClose.
// - ShowRewardedAd and ShowRewardedInterstitialAd end in exactly one of
//   success, fail or skip, always on the main thread. Every ending clears
//   the whole request, so a late network report cannot reach an old caller.
//
// Sections: set-up · breaks · rewarded · banner · network reports.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "services/ads/IAdNetwork.h"
#include "services/ads/MainThreadQueue.h"

namespace nf {

class AdsManager : public Component {
 public:
  using Callback = std::function<void()>;

  /// The live manager, or null.
  static AdsManager* ins;

  /// Makes the manager on a persistent object (once; later calls return it).
  static AdsManager* Create();
  /// Networks for managers made from now on; by default the simulated ones,
  /// set up from the environment and saved preferences (tests pass their own).
  static void UseNetworks(std::function<std::unique_ptr<IAdNetwork>()> primary,
                          std::function<std::unique_ptr<IAdNetwork>()> secondary);
  /// Back to the simulated networks.
  static void UseDefaultNetworks();

  IAdNetwork& primary() { return *primary_; }
  IAdNetwork& secondary() { return *secondary_; }

  // Order switches between the two networks; both stay off in this game.
  bool isSecondaryFirst = false;
  bool isShowByRate = false;
  int secondaryRate = 50;

  bool isShowBanner = false;
  bool isRewardEarned = false;
  /// Real-time clock values of the last full-screen close or delivered reward.
  double lastMainAdTime = -1000000;
  double lastAdTime = 0;
  double lastRewardTime = 0;

  /// Seconds after a failed load before the same kind is asked for again.
  float loadRetrySeconds = 30;

  // --- breaks
  /// A full-screen advert at a break; `isMain` for the match's own breaks.
  void ShowAdsAndLoading(bool isMain, std::function<void(bool)> cb, Callback cbClose);
  bool CanShowInterstitial(bool isMain) const;
  bool isInterstitialReady() const;

  // --- rewarded
  void ShowRewardedAd(Callback successCb, Callback failCb, Callback skipCb, bool isHideLoading = true);
  void ShowRewardedInterstitialAd(Callback successCb, Callback failCb, Callback skipCb);
  bool IsRewardedInterstitialAdReady() const { return rewardedInterstitialAd; }
  /// A rewarded request is waiting for its ending.
  bool rewardPending() const { return static_cast<bool>(adsRewardSuccessCb || adsRewardFailCb || adsRewardSkipCb); }

  // --- banner
  void showBannerView();
  void hideBannerView(bool force);

  // --- requests
  void RequestInterstitial();
  void RequestRewardedVideo();
  void RequestRewardedInterstitial();
  void RequestBanner();

  /// The three endings of the current rewarded request.
  void Reward();
  void RewardError();
  void RewardSkip();

  /// Starts both networks (the flag is not used).
  void Init(bool flag = false);
  /// Runs an action on the main thread at the next frame (any thread may call).
  void Post(Callback action) { queue_.Post(std::move(action)); }

  // Account values of this build.
  static const std::array<std::string, 4>& PrimaryUnitIds();
  static const std::string& SecondaryGameId();
  /// The secondary network's rewarded placement, and the word it reports in analytics.
  static constexpr const char* kSecondaryRewardedPlacement = "rewardedVideo";

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  enum class Ending { Success, Fail, Skip };
  struct Retry {
    double at;
    int network;  // 0 primary, 1 secondary
    AdKind kind;
  };

  void ShowInterstitial(bool isMain, std::function<void(bool)> onShow, Callback onClose);
  void ShowInterstitialPrimaryFirst(const std::function<void(bool)>& onShow);
  void ShowInterstitialSecondaryFirst(const std::function<void(bool)>& onShow);
  bool ShowPrimaryInterstitial(std::uint64_t request);
  bool ShowSecondaryInterstitial(std::uint64_t request);
  void NoInterstitial(const std::function<void(bool)>& onShow);
  void OnFullScreenAdClosed();
  void OnFullScreenAdClosed(std::uint64_t showId);
  void DeliverReward(std::uint64_t request);
  /// Runs the stored ending of `request` (if it is still the current one) and clears all three.
  void EndReward(std::uint64_t request, Ending ending);
  void LoadWithRetry(int network, AdKind kind, std::function<void(bool)> onLoaded = nullptr);
  void HandleBannerLoaded();
  /// Wraps a network report so that it runs whole on the main thread, and
  /// only while this manager lives.
  Callback OnMain(Callback action);
  void StartOverlay();
  void EndOverlay();
  bool FullScreenOnScreen() const { return fullScreenShowing_ != 0; }

  std::unique_ptr<IAdNetwork> primary_;
  std::unique_ptr<IAdNetwork> secondary_;
  MainThreadQueue queue_;
  std::vector<Retry> retries_;

  bool bannerView = false;  // requested once, then kept
  bool rewardedInterstitialAd = false;

  Callback adsRewardSuccessCb, adsRewardFailCb, adsRewardSkipCb;
  Callback adsFullScreenCloseCb;
  std::uint64_t rewardRequest_ = 0;  // id of the stored rewarded request (0 none)
  std::uint64_t nextId_ = 0;
  std::uint64_t fullScreenShowing_ = 0;  // id of the full-screen show on screen (0 none)
};

}  // namespace nf
