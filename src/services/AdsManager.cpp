/*
 * Runs full-screen adverts and the banner over two networks, falling back from one to the other
 * when an advert is not ready. Network reports are posted to queue_ and handled in Update, so the
 * state here changes on the main thread. Each show takes a number from nextId_: fullScreenShowing_
 * holds the one on screen and rewardRequest_ the one whose caller still waits for an answer, and a
 * report whose number no longer matches is ignored. A rewarded request ends through EndReward,
 * which answers at most one of its three callbacks.
 */
#include "services/AdsManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "foundation/GameConst.h"
#include "foundation/PlayCounter.h"
#include "services/BannerArea.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "ui/SceneLoading.h"

namespace nf {
namespace {

constexpr float kOverlayFade = 0.5f;
// In seconds, for main and other breaks alike: after a reward at 100, a break at 104 is refused
// and one at 105 passes this test.
constexpr double kNoInterstitialAfterReward = 5;
constexpr const char* kShow = "Show";
constexpr const char* kFailedShow = "FailedShow";
constexpr const char* kInterstitial = "Interstitial";
constexpr const char* kRewardedVideo = "RewardedVideo";

using Factory = std::function<std::unique_ptr<IAdNetwork>()>;

std::unique_ptr<IAdNetwork> DefaultPrimary() {
  SimAdSettings defaults;
  defaults.reportFromWorkerThread = true;  // as the real package does; the manager posts every report
  return std::make_unique<SimulatedAdNetwork>("primary", AdsManager::PrimaryUnitIds(),
                                              SimAdSettings::Read("NOTEFALL_ADS", "ads_sim_", defaults));
}

std::unique_ptr<IAdNetwork> DefaultSecondary() {
  // Off unless asked for, so that a plain run shows the primary network's order.
  SimAdSettings defaults;
  defaults.outcomes.fill(SimAdOutcome::None);
  // In the order of AdKind: the interstitial goes under the game id, and the last two kinds have
  // no placement on this network.
  std::array<std::string, 4> placements{AdsManager::SecondaryGameId(), AdsManager::kSecondaryRewardedPlacement, "", ""};
  return std::make_unique<SimulatedAdNetwork>("secondary", placements,
                                              SimAdSettings::Read("NOTEFALL_ADS2", "ads_sim2_", defaults));
}

// Built on first call, so it does not depend on the order in which statics of different files are
// set up. UseNetworks assigns through the returned reference.
Factory& PrimaryFactory() {
  static Factory f = DefaultPrimary;
  return f;
}
Factory& SecondaryFactory() {
  static Factory f = DefaultSecondary;
  return f;
}

double Now() { return Time::realtimeSinceStartup(); }

// Runs a stored callback after clearing its slot, so the callback may start a new request.
void RunOnce(AdsManager::Callback& slot) {
  auto cb = std::move(slot);
  slot = nullptr;
  if (cb) cb();
}

}  // namespace

AdsManager* AdsManager::ins = nullptr;

const std::array<std::string, 4>& AdsManager::PrimaryUnitIds() {
  // By AdKind: interstitial, rewarded, rewarded interstitial, banner.
  static const std::array<std::string, 4> ids{"nf-pub-5150738291/2000000001", "nf-pub-5150738291/2000000002",
                                              "nf-pub-5150738291/2000000003", "nf-pub-5150738291/2000000004"};
  return ids;
}

const std::string& AdsManager::SecondaryGameId() {
  static const std::string id = "4820137";
  return id;
}

AdsManager* AdsManager::Create() {
  if (ins) return ins;
  SceneObject* o = SceneObject::Create("AdsManager");
  // Awake runs as part of adding the component and sets ins, which the return below relies on.
  o->AddComponent<AdsManager>();
  return ins;
}

// An empty factory brings back the default one. The factories are called in Awake, so a change
// reaches only a manager created afterwards.
void AdsManager::UseNetworks(Factory primary, Factory secondary) {
  PrimaryFactory() = primary ? std::move(primary) : Factory(DefaultPrimary);
  SecondaryFactory() = secondary ? std::move(secondary) : Factory(DefaultSecondary);
}

void AdsManager::UseDefaultNetworks() { UseNetworks(nullptr, nullptr); }

// ---------------------------------------------------------------------------
// Set-up

void AdsManager::Awake() {
  // A second manager removes itself before it makes any networks. Its primary_ and secondary_ stay
  // empty, which is why Start and Update do nothing unless ins is this object.
  if (ins && ins != this) {
    Object::Destroy(&gameObject());
    return;
  }
  ins = this;
  Object::DontDestroyOnLoad(&gameObject());
  primary_ = PrimaryFactory()();
  secondary_ = SecondaryFactory()();
}

void AdsManager::Start() {
  if (ins == this) Init(false);
}

void AdsManager::OnDestroy() {
  if (ins != this) return;
  ins = nullptr;
  // Waiting reports hold a pointer to this manager and must not run once it is gone.
  queue_.Clear();
}

// No advert is asked for before its network reports that it is set up. The secondary network is
// asked for just the two kinds it has placements for.
void AdsManager::Init(bool) {
  primary_->Initialize(false, OnMain([this] {
                         showBannerView();
                         RequestInterstitial();
                         RequestRewardedVideo();
                         RequestRewardedInterstitial();
                       }));
  secondary_->Initialize(GameConst::DebugMode, OnMain([this] {
                           LoadWithRetry(1, AdKind::Interstitial);
                           LoadWithRetry(1, AdKind::Rewarded);
                         }));
}

void AdsManager::Update() {
  if (ins != this) return;
  // The networks go before the queue, so a report they post during this call is handled in the
  // same frame. Retries come last and therefore see the failures already recorded.
  primary_->Update();
  secondary_->Update();
  queue_.Drain();
  double now = Now();
  std::vector<Retry> due;
  std::erase_if(retries_, [&](const Retry& r) {
    if (r.at > now) return false;
    // Due entries are taken out of retries_ before any load starts. A load that fails again then
    // finds no entry of its kind and can queue a new one.
    due.push_back(r);
    return true;
  });
  for (const Retry& r : due) {
    if (r.network == 0 && r.kind == AdKind::Interstitial)
      RequestInterstitial();
    else if (r.network == 0 && r.kind == AdKind::Rewarded)
      RequestRewardedVideo();
    else if (r.network == 0 && r.kind == AdKind::RewardedInterstitial)
      RequestRewardedInterstitial();
    else if (r.network == 0 && r.kind == AdKind::Banner) {
      // RequestBanner set this flag when the failed load began and would return at once if it were
      // still set.
      bannerView = false;
      RequestBanner();
    } else
      LoadWithRetry(r.network, r.kind);
  }
}

// Wraps an action for use as a network callback: the calling thread only posts it, and Update runs
// it later. Ids captured by the action must therefore be compared again when it runs, as the
// request may have ended meanwhile.
AdsManager::Callback AdsManager::OnMain(Callback action) {
  // The network owns no reference to us beyond this; it is destroyed with the manager.
  return [this, action = std::move(action)] { queue_.Post(action); };
}

void AdsManager::StartOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Instance()) overlay->StartLoading(kOverlayFade);
}

void AdsManager::EndOverlay() {
  if (AlphaLoading* overlay = AlphaLoading::Current()) overlay->EndLoading(kOverlayFade);
}

// ---------------------------------------------------------------------------
// Requests

void AdsManager::LoadWithRetry(int network, AdKind kind, std::function<void(bool)> onLoaded) {
  IAdNetwork& net = network == 0 ? *primary_ : *secondary_;
  net.Load(kind, [this, network, kind, onLoaded](bool ok, const std::string& error) {
    queue_.Post([this, network, kind, onLoaded, ok, error] {
      if (!ok) {
        // A failed load is asked for again later; without it the kind stays dead for the run.
        bool queued = std::any_of(retries_.begin(), retries_.end(),
                                  [&](const Retry& r) { return r.network == network && r.kind == kind; });
        // The entry does not keep onLoaded. Update goes back through the matching Request method,
        // which attaches its own handler again.
        if (!queued) retries_.push_back({Now() + loadRetrySeconds, network, kind});
        if (kind == AdKind::Banner) Log::Warning("Fail to load banner " + error);
      }
      if (onLoaded) onLoaded(ok);
    });
  });
}

void AdsManager::RequestInterstitial() { LoadWithRetry(0, AdKind::Interstitial); }

void AdsManager::RequestRewardedVideo() {
  LoadWithRetry(0, AdKind::Rewarded, [](bool ok) {
    // A load failure no longer ends a request: no rewarded advert of this unit can be on screen.
    if (!ok) Log::Info("Fail to load. Try load again");
  });
}

void AdsManager::RequestRewardedInterstitial() {
  LoadWithRetry(0, AdKind::RewardedInterstitial, [this](bool ok) {
    if (!ok) return;
    Log::Info("Rewarded interstitial ad loaded");
    rewardedInterstitialAd = true;
  });
}

void AdsManager::RequestBanner() {
  // Set from the moment of asking, not of loading, so repeated calls during a load do not start a
  // second one.
  if (bannerView) return;
  bannerView = true;
  LoadWithRetry(0, AdKind::Banner, [this](bool ok) {
    if (ok) HandleBannerLoaded();
  });
}

bool AdsManager::isInterstitialReady() const { return primary_->IsReady(AdKind::Interstitial); }

// ---------------------------------------------------------------------------
// Breaks

void AdsManager::ShowAdsAndLoading(bool isMain, std::function<void(bool)> cb, Callback cbClose) {
  auto onShow = [this, cb = std::move(cb)](bool shown) {
    if (shown) {
      StartOverlay();
      hideBannerView(true);
    }
    if (cb) cb(shown);
  };
  auto onClose = [this, cbClose = std::move(cbClose)] {
    showBannerView();
    if (cbClose) cbClose();
  };
  ShowInterstitial(isMain, std::move(onShow), std::move(onClose));
}

// Main and other breaks differ only in their interval, and both times are restarted together when
// an advert closes. With an interval of 60 and a close at 200, the next break is possible from
// 260, provided no reward was just given and enough songs have been played.
bool AdsManager::CanShowInterstitial(bool isMain) const {
  double now = Now();
  double last = isMain ? lastMainAdTime : lastAdTime;
  int interval = isMain ? GameConst::TbtaVideo : GameConst::TbtaVideo2;
  if (now - last < interval) return false;
  if (now - lastRewardTime < kNoInterstitialAfterReward) return false;
  return PlayCounter::GetSongPlays() >= GameConst::MinSongPlaysForAds;
}

void AdsManager::ShowInterstitial(bool isMain, std::function<void(bool)> onShow, Callback onClose) {
  // A second full-screen advert cannot open over one on screen; the first keeps its close callback.
  if (!CanShowInterstitial(isMain) || FullScreenOnScreen()) {
    // onShow is called without a test here and further down, so it must not be empty.
    onShow(false);
    return;
  }
  // Stored before a network is tried, because the ending of the advert picks it up from here.
  // NoInterstitial empties it again when nothing could be shown.
  adsFullScreenCloseCb = std::move(onClose);
  if (isShowByRate) {
    Log::Info("Show ads by rate ");
    // With secondaryRate at 30, a draw of 29 lets the secondary network go first and a draw of 30
    // the primary. The loser of the draw is still tried when the winner has nothing ready.
    if (Random::Range(0, 100) < secondaryRate) {
      Log::Info("Secondary network won the draw");
      ShowInterstitialSecondaryFirst(onShow);
    } else {
      Log::Info("Primary network won the draw");
      ShowInterstitialPrimaryFirst(onShow);
    }
  } else if (isSecondaryFirst) {
    Log::Info("Secondary network goes first");
    ShowInterstitialSecondaryFirst(onShow);
  } else {
    Log::Info("Secondary network goes second");
    ShowInterstitialPrimaryFirst(onShow);
  }
  if (!isMain) Analytics::DesignEvent("Ads:ShowAds:NotMain", 1);
}

bool AdsManager::ShowPrimaryInterstitial(std::uint64_t showId) {
  if (!primary_->IsReady(AdKind::Interstitial)) return false;
  fullScreenShowing_ = showId;
  auto closed = OnMain([this, showId] { OnFullScreenAdClosed(showId); });
  // Both kinds of ending get the same callback, so an advert that fails to open still ends the
  // break and releases the caller. If both are reported, OnFullScreenAdClosed drops the second.
  primary_->Show(AdKind::Interstitial, {nullptr, closed, closed});
  RequestInterstitial();  // the next one loads while this one shows
  return true;
}

bool AdsManager::ShowSecondaryInterstitial(std::uint64_t showId) {
  if (!secondary_->initialized() || !secondary_->IsReady(AdKind::Interstitial)) return false;
  fullScreenShowing_ = showId;
  // The secondary network reports any ending of its default placement as finished.
  auto closed = OnMain([this, showId] {
    // Unlike the primary network, this one is asked for its next interstitial only after the
    // current one has ended.
    LoadWithRetry(1, AdKind::Interstitial);
    OnFullScreenAdClosed(showId);
  });
  secondary_->Show(AdKind::Interstitial, {nullptr, closed, closed});
  return true;
}

void AdsManager::ShowInterstitialPrimaryFirst(const std::function<void(bool)>& onShow) {
  // One number serves both attempts, since a network that is not ready returns false without
  // recording it.
  std::uint64_t id = ++nextId_;
  if (ShowPrimaryInterstitial(id)) {
    Log::Info("Primary network ready: showing its interstitial");
    onShow(true);
    Analytics::AdEvent(kShow, kInterstitial, primary_->shortName(), primary_->placement(AdKind::Interstitial));
  } else if (ShowSecondaryInterstitial(id)) {
    Log::Info("Primary network not ready: the secondary network shows its interstitial");
    onShow(true);
    Analytics::AdEvent(kShow, kInterstitial, secondary_->shortName(), SecondaryGameId());
  } else {
    Log::Info("Neither network has an interstitial ready");
    NoInterstitial(onShow);
  }
}

void AdsManager::ShowInterstitialSecondaryFirst(const std::function<void(bool)>& onShow) {
  std::uint64_t id = ++nextId_;
  if (ShowSecondaryInterstitial(id)) {
    Log::Info("Secondary network ready: showing its interstitial");
    onShow(true);
    Analytics::AdEvent(kShow, kInterstitial, secondary_->shortName(), SecondaryGameId());
  } else if (ShowPrimaryInterstitial(id)) {
    Log::Info("Secondary network not ready: the primary network shows its interstitial");
    onShow(true);
    Analytics::AdEvent(kShow, kInterstitial, primary_->shortName(), primary_->placement(AdKind::Interstitial));
  } else {
    NoInterstitial(onShow);
  }
}

void AdsManager::NoInterstitial(const std::function<void(bool)>& onShow) {
  onShow(false);
  // Cleared before OnFullScreenAdClosed, which would otherwise run it and report the close of an
  // advert that never opened.
  adsFullScreenCloseCb = nullptr;
  Analytics::AdEvent(kFailedShow, kInterstitial, primary_->shortName(), primary_->placement(AdKind::Interstitial));
  OnFullScreenAdClosed();  // still restarts both intervals
}

void AdsManager::OnFullScreenAdClosed(std::uint64_t showId) {
  // If advert 7 is closed, the field goes to 0, and a second report for 7 stops here instead of
  // ending advert 8.
  if (showId != fullScreenShowing_) return;  // a late report of an advert already dealt with
  fullScreenShowing_ = 0;
  OnFullScreenAdClosed();
}

void AdsManager::OnFullScreenAdClosed() {
  EndOverlay();
  // Intervals count from the close, not the opening. They are set before the callback runs, so a
  // break requested from inside it is already held back.
  lastMainAdTime = lastAdTime = Now();
  RunOnce(adsFullScreenCloseCb);
}

// ---------------------------------------------------------------------------
// Rewarded

void AdsManager::EndReward(std::uint64_t request, Ending ending) {
  // Zero means no request is waiting. If request 5 was replaced by 6, a late ending of 5 changes
  // nothing.
  if (request == 0 || request != rewardRequest_) return;
  Callback cb = ending == Ending::Success ? std::move(adsRewardSuccessCb)
                : ending == Ending::Fail  ? std::move(adsRewardFailCb)
                                          : std::move(adsRewardSkipCb);
  // Every ending ends the whole request: no second callback can follow.
  adsRewardSuccessCb = adsRewardFailCb = adsRewardSkipCb = nullptr;
  // The request is over before its callback runs, so the callback may itself call ShowRewardedAd
  // without having its new request wiped out here.
  rewardRequest_ = 0;
  if (cb) cb();
}

void AdsManager::ShowRewardedAd(Callback successCb, Callback failCb, Callback skipCb, bool isHideLoading) {
  if (FullScreenOnScreen()) {
    // Another advert is on screen (a double tap, say); this request cannot be shown.
    Log::Info("An advert is already on screen; rewarded request refused");
    if (failCb) failCb();
    return;
  }
  if (rewardPending()) EndReward(rewardRequest_, Ending::Fail);  // a waiting caller still hears once

  hideBannerView(true);
  // The callers' callbacks are wrapped so that each ending also brings the banner back, which was
  // hidden just above. Only a success sets lastRewardTime and with it the pause before the next
  // break.
  adsRewardSuccessCb = [this, successCb = std::move(successCb), isHideLoading] {
    if (successCb) successCb();
    showBannerView();
    // Success leaves the overlay alone unless asked. The other endings of an opened advert close
    // it in RewardError or RewardSkip, and a substituted interstitial in OnFullScreenAdClosed.
    if (isHideLoading) EndOverlay();
    lastRewardTime = Now();
  };
  adsRewardFailCb = [this, failCb = std::move(failCb)] {
    if (failCb) failCb();
    showBannerView();
  };
  adsRewardSkipCb = [this, skipCb = std::move(skipCb)] {
    if (skipCb) skipCb();
    showBannerView();
  };
  isRewardEarned = false;
  const std::uint64_t id = rewardRequest_ = ++nextId_;

  if (primary_->IsReady(AdKind::Rewarded)) {
    fullScreenShowing_ = id;
    AdShowEvents events;
    // Earning is only noted here; the payout waits for the close, so the caller's callback does
    // not run underneath the advert.
    events.earned = OnMain([this, id] {
      if (id == rewardRequest_) isRewardEarned = true;
    });
    events.closed = OnMain([this, id] {
      // Freeing the screen and loading the next advert do not depend on the request still waiting,
      // so they come before the check of rewardRequest_.
      if (fullScreenShowing_ == id) fullScreenShowing_ = 0;
      RequestRewardedVideo();
      Log::Info("Done reward video. Try load again");
      if (id != rewardRequest_) return;
      if (isRewardEarned) {
        Reward();
        Analytics::AdEvent(kShow, kRewardedVideo, primary_->shortName(), primary_->placement(AdKind::Rewarded));
      } else {
        RewardSkip();
      }
    });
    events.failed = OnMain([this, id] {
      if (fullScreenShowing_ == id) fullScreenShowing_ = 0;
      RequestRewardedVideo();
      if (id == rewardRequest_) RewardError();
    });
    primary_->Show(AdKind::Rewarded, std::move(events));
    StartOverlay();
    return;
  }

  if (secondary_->initialized() && secondary_->IsReady(AdKind::Rewarded)) {
    fullScreenShowing_ = id;
    // Shared by the two callbacks of this one show, because each is copied when it is posted and a
    // plain bool would be copied with it.
    auto earned = std::make_shared<bool>(false);
    AdShowEvents events;
    events.earned = OnMain([earned] { *earned = true; });
    events.closed = OnMain([this, id, earned] {
      if (fullScreenShowing_ == id) fullScreenShowing_ = 0;
      LoadWithRetry(1, AdKind::Rewarded);
      if (id != rewardRequest_) return;
      if (*earned) {
        Log::Info("The ad was successfully shown.");
        Reward();
        Analytics::AdEvent(kShow, kRewardedVideo, secondary_->shortName(), kSecondaryRewardedPlacement);
      } else {
        Log::Info("The ad was skipped before reaching the end.");
        RewardSkip();
      }
    });
    events.failed = OnMain([this, id] {
      if (fullScreenShowing_ == id) fullScreenShowing_ = 0;
      LoadWithRetry(1, AdKind::Rewarded);
      if (id == rewardRequest_) RewardError();
    });
    secondary_->Show(AdKind::Rewarded, std::move(events));
    StartOverlay();
    return;
  }

  // An interstitial in place of the rewarded advert: closing it counts as success.
  auto substitute = [this, id](IAdNetwork& net, int network) {
    fullScreenShowing_ = id;
    // Runs from OnFullScreenAdClosed, which has already ended the overlay and restarted the
    // intervals, so the request can be ended directly without going through Reward.
    adsFullScreenCloseCb = [this, id] { EndReward(id, Ending::Success); };
    AdShowEvents events;
    events.closed = OnMain([this, id, network] {
      if (network == 1) LoadWithRetry(1, AdKind::Interstitial);
      OnFullScreenAdClosed(id);
    });
    events.failed = OnMain([this, id, network] {
      if (network == 1) LoadWithRetry(1, AdKind::Interstitial);
      // A failure must not take the OnFullScreenAdClosed path, since the close callback stored
      // above would pay the reward.
      if (fullScreenShowing_ != id) return;
      fullScreenShowing_ = 0;
      adsFullScreenCloseCb = nullptr;  // not watched: no reward
      if (id == rewardRequest_) RewardError();
    });
    net.Show(AdKind::Interstitial, std::move(events));
    StartOverlay();
  };
  if (primary_->IsReady(AdKind::Interstitial)) {
    Log::Info("Primary network ready: an interstitial is shown in place of the rewarded advert");
    substitute(*primary_, 0);
    // The primary network's next interstitial loads while this one shows; for the secondary
    // network the callbacks in substitute ask for it at the end.
    RequestInterstitial();
    Analytics::AdEvent(kShow, kInterstitial, primary_->shortName(), primary_->placement(AdKind::Interstitial));
    return;
  }
  if (secondary_->initialized() && secondary_->IsReady(AdKind::Interstitial)) {
    Log::Info("Secondary network shows its default placement in place of the rewarded advert");
    substitute(*secondary_, 1);
    Analytics::AdEvent(kShow, kInterstitial, secondary_->shortName(), SecondaryGameId());
    return;
  }

  // Nothing was ready on either network, so the caller hears of the failure before this method
  // returns, and a new load is asked for to serve a later try.
  EndReward(id, Ending::Fail);
  RequestRewardedVideo();
  Analytics::AdEvent(kFailedShow, kRewardedVideo, primary_->shortName(), primary_->placement(AdKind::Rewarded));
  Log::Info("No video available");
}

// Tries a single kind of advert on the primary network, with no substitute. The callbacks are
// stored unwrapped, so this path neither hides the banner nor sets lastRewardTime.
void AdsManager::ShowRewardedInterstitialAd(Callback successCb, Callback failCb, Callback skipCb) {
  if (FullScreenOnScreen()) {
    Log::Info("An advert is already on screen; rewarded interstitial refused");
    if (failCb) failCb();
    return;
  }
  if (rewardPending()) EndReward(rewardRequest_, Ending::Fail);

  adsRewardSuccessCb = std::move(successCb);
  adsRewardFailCb = std::move(failCb);
  adsRewardSkipCb = std::move(skipCb);
  // An empty slot would make the request look ended; keep a no-op in its place.
  if (!adsRewardSuccessCb) adsRewardSuccessCb = [] {};
  isRewardEarned = false;
  const std::uint64_t id = rewardRequest_ = ++nextId_;

  // The flag comes from the load report and is cleared on showing, so both it and the network have
  // to agree that an advert is there.
  if (rewardedInterstitialAd && primary_->IsReady(AdKind::RewardedInterstitial)) {
    StartOverlay();
    rewardedInterstitialAd = false;  // presented: a new one must load
    fullScreenShowing_ = id;
    AdShowEvents events;
    events.earned = OnMain([this, id] {
      if (id != rewardRequest_) return;
      isRewardEarned = true;
      // Here the reward is posted as soon as it is earned, without waiting for the close as
      // ShowRewardedAd does.
      Reward();
    });
    events.closed = OnMain([this, id] {
      if (fullScreenShowing_ == id) fullScreenShowing_ = 0;
      Log::Info("Rewarded interstitial ad has dismissed presentation.");
      RequestRewardedInterstitial();
      Log::Info("Done reward video. Try load again");
      // After an earned report the delivery may still be waiting in the queue with the request
      // open. The flag keeps the close from ending that request as skipped.
      if (id == rewardRequest_ && !isRewardEarned)
        Post([this, id] {
          // Compared again because the request can end or be replaced between posting and running.
          if (id == rewardRequest_) RewardSkip();
        });
    });
    events.failed = OnMain([this, id] {
      if (fullScreenShowing_ == id) fullScreenShowing_ = 0;
      Log::Info("Rewarded interstitial ad has failed to present.");
      RequestRewardedInterstitial();
      if (id == rewardRequest_) RewardError();
    });
    primary_->Show(AdKind::RewardedInterstitial, std::move(events));
    Log::Info("Rewarded interstitial ad has presented.");
    return;
  }

  rewardedInterstitialAd = false;
  EndReward(id, Ending::Fail);
  RequestRewardedInterstitial();
  Analytics::AdEvent(kFailedShow, kRewardedVideo, primary_->shortName(),
                     primary_->placement(AdKind::RewardedInterstitial));
  Log::Info("No reward full video available");
}

// Does not pay out itself but posts DeliverReward with the current number. An empty success slot
// would post nothing, which is why ShowRewardedInterstitialAd fills it with a no-op.
void AdsManager::Reward() {
  const std::uint64_t id = rewardRequest_;
  if (id != 0 && adsRewardSuccessCb) Post([this, id] { DeliverReward(id); });
  isRewardEarned = true;
}

void AdsManager::DeliverReward(std::uint64_t request) {
  // Two posted deliveries of one request pay once: the first sets rewardRequest_ to 0 and the
  // second stops here.
  if (request == 0 || request != rewardRequest_) return;
  EndReward(request, Ending::Success);
  // A watched rewarded advert also restarts both break intervals.
  lastMainAdTime = lastAdTime = Now();
}

void AdsManager::RewardError() {
  EndReward(rewardRequest_, Ending::Fail);
  EndOverlay();
}

void AdsManager::RewardSkip() {
  EndReward(rewardRequest_, Ending::Skip);
  EndOverlay();
}

// ---------------------------------------------------------------------------
// Banner

void AdsManager::showBannerView() {
  Log::Info("showBannerView");
  // Recorded even when no banner exists yet, so that HandleBannerLoaded knows what to do once the
  // load ends.
  isShowBanner = true;
  if (!bannerView) {
    RequestBanner();
    return;
  }
  primary_->SetBannerVisible(true);
  Vec2 size = primary_->bannerSize();
  char text[64];
  std::snprintf(text, sizeof text, "Banner size %.0fx%.0f", size.x, size.y);
  Log::Info(text);
  // A banner of 320 by 50 gives 0.15625. A width of zero keeps the former ratio and avoids a
  // division by zero.
  if (size.x > 0) BannerArea::heightDevideWidth = size.y / size.x;
}

// force overrides only KeepBannerInGame. The limit on song plays holds in both cases: with
// BannerHideMaxSongPlays at 20, the banner can be hidden after 19 plays but no longer after 20.
void AdsManager::hideBannerView(bool force) {
  if (!force && GameConst::KeepBannerInGame > 0) return;
  if (PlayCounter::GetSongPlays() >= GameConst::BannerHideMaxSongPlays) return;
  Log::Info("Hide banner view");
  if (bannerView) primary_->SetBannerVisible(false);
  BannerArea::heightDevideWidth = 0;
  isShowBanner = false;
}

void AdsManager::HandleBannerLoaded() {
  if (!bannerView) return;
  // A load may finish after the banner was told to hide, so the last recorded wish decides, not
  // the arrival of the banner.
  if (isShowBanner)
    showBannerView();
  else
    hideBannerView(false);
}

}  // namespace nf
