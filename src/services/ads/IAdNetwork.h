// The one seam between the advert manager and an advert network. Both of the
// game's networks are reached through it; this build ships simulated ones
// (SimulatedAdNetwork), a store build would wrap the vendors' packages.
//
// A network may report from any thread: the manager posts every report to
// the main thread before acting on it.
#pragma once
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace nf {

enum class AdKind { Interstitial, Rewarded, RewardedInterstitial, Banner };

/// "interstitial", "rewarded", "rewarded interstitial", "banner" (logs).
const char* AdKindName(AdKind kind);

/// What happens to one shown advert. After `failed` nothing else comes; a
/// shown advert ends with `closed`, preceded by `earned` when the player
/// watched a rewarded kind far enough for its reward.
struct AdShowEvents {
  std::function<void()> earned;
  std::function<void()> closed;
  std::function<void()> failed;  // the network logs why
};

class IAdNetwork {
 public:
  virtual ~IAdNetwork() = default;

  /// One lower-case word for analytics.
  virtual std::string shortName() const = 0;
  /// The unit id (or game id) the network serves this kind through.
  virtual std::string placement(AdKind kind) const = 0;

  virtual void Initialize(bool testMode, std::function<void()> done) = 0;
  virtual bool initialized() const = 0;

  /// Fetches the next advert of the kind; the one on screen (if any) stays
  /// until it closes. `done` reports whether one is now ready.
  virtual void Load(AdKind kind, std::function<void(bool loaded, const std::string& error)> done) = 0;
  virtual bool IsReady(AdKind kind) const = 0;
  /// Shows the ready advert of the kind, which stops being ready.
  virtual void Show(AdKind kind, AdShowEvents events) = 0;

  /// The bottom banner (after a Load of AdKind::Banner).
  virtual void SetBannerVisible(bool visible) = 0;
  /// Banner size in screen pixels; zero until it has loaded.
  virtual Vec2 bannerSize() const = 0;

  /// Stepped once a frame on the main thread by the manager.
  virtual void Update() {}
};

}  // namespace nf
