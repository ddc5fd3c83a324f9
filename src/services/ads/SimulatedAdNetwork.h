// An advert network that needs no network: each advert is a panel drawn over
// the game for a few seconds with a close button, and whether it is ready,
// pays out, is skipped or fails is set by settings (environment or saved
// preferences) and by tests.
//
// Outcome words, per advert kind:
//   earn  loads; runs its time and pays its reward (interstitials just close)
//   skip  loads; runs its time and closes without reward
//   fail  loads, but fails when shown
//   none  never loads
// Pressing the close button before the time is up closes a rewarded kind
// without reward.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "services/ads/AdPanel.h"
#include "services/ads/IAdNetwork.h"

namespace nf {

enum class SimAdOutcome { Earn, Skip, Fail, None };

/// "earn", "skip", "fail", "none" (any case); anything else gives `fallback`.
SimAdOutcome ParseSimAdOutcome(std::string_view word, SimAdOutcome fallback);
const char* SimAdOutcomeName(SimAdOutcome outcome);

struct SimAdSettings {
  /// Indexed by AdKind.
  std::array<SimAdOutcome, 4> outcomes{SimAdOutcome::Earn, SimAdOutcome::Earn, SimAdOutcome::Earn, SimAdOutcome::Earn};
  /// Real seconds an advert stays up before it ends by itself.
  float showSeconds = 3;
  /// Frames a load takes before it reports.
  int loadFrames = 1;
  /// Report from a short-lived worker thread, as mobile advert packages do.
  bool reportFromWorkerThread = false;

  SimAdOutcome& operator[](AdKind kind) { return outcomes[static_cast<size_t>(kind)]; }
  SimAdOutcome operator[](AdKind kind) const { return outcomes[static_cast<size_t>(kind)]; }

  /// `defaults` overridden by the saved preferences "<prefsPrefix>interstitial",
  /// "...rewarded", "...rewarded_interstitial", "...banner", "...seconds", and
  /// those by the environment variables <envPrefix>INTERSTITIAL, _REWARDED,
  /// _REWARDED_INTERSTITIAL, _BANNER, _SECONDS.
  static SimAdSettings Read(const std::string& envPrefix, const std::string& prefsPrefix, SimAdSettings defaults);
};

class SimulatedAdNetwork final : public IAdNetwork {
 public:
  /// `placements` by AdKind (unit ids or the game id).
  SimulatedAdNetwork(std::string shortName, std::array<std::string, 4> placements, SimAdSettings settings);
  ~SimulatedAdNetwork() override;

  /// Live settings: a change applies to the next load or show.
  SimAdSettings settings;

  std::string shortName() const override { return name_; }
  std::string placement(AdKind kind) const override { return placements_[static_cast<size_t>(kind)]; }
  void Initialize(bool testMode, std::function<void()> done) override;
  bool initialized() const override { return initialized_; }
  bool testMode() const { return testMode_; }
  void Load(AdKind kind, std::function<void(bool, const std::string&)> done) override;
  bool IsReady(AdKind kind) const override { return ready_[static_cast<size_t>(kind)]; }
  void Show(AdKind kind, AdShowEvents events) override;
  void SetBannerVisible(bool visible) override;
  Vec2 bannerSize() const override;
  void Update() override;

  /// The full-screen advert on screen, if any.
  std::optional<AdKind> showing() const;
  /// As the panel's close button.
  void PressClose();
  /// Adverts shown so far of the kind (tests).
  int shownCount(AdKind kind) const { return shown_[static_cast<size_t>(kind)]; }
  int loadCount(AdKind kind) const { return loads_[static_cast<size_t>(kind)]; }
  bool bannerVisible() const { return bannerVisible_; }

 private:
  struct PendingLoad {
    AdKind kind;
    int framesLeft;
    std::function<void(bool, const std::string&)> done;
  };
  struct OnScreen {
    AdKind kind;
    SimAdOutcome outcome;
    double endsAt;
    AdShowEvents events;
  };
  void Report(std::function<void()> report);
  void End(bool watchedToTheEnd);
  void UpdateBannerPanel();

  std::string name_;
  std::array<std::string, 4> placements_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::function<void()> initDone_;
  std::array<bool, 4> ready_{};
  std::array<int, 4> shown_{};
  std::array<int, 4> loads_{};
  std::vector<PendingLoad> loading_;
  std::vector<AdShowEvents> failing_;  // shows that fail, reported on the next update
  std::optional<OnScreen> onScreen_;
  Handle<AdPanel> panel_;
  Handle<AdPanel> bannerPanel_;
  bool bannerVisible_ = false;
};

}  // namespace nf
