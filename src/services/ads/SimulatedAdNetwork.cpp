/*
 * Plays the part of an advert network with on-screen panels and configured outcomes. Initialize,
 * Load and a refused Show only record work; Update later reports it, counting loads down in
 * frames. ready_ links the steps: a finished load sets it and Show uses it up. An advert on screen
 * leaves through End, either by its close button or when Update finds its time is up.
 */
#include "services/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"

namespace nf {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
    case AdKind::RewardedInterstitial: return "rewarded interstitial";
    case AdKind::Banner: return "banner";
  }
  return "?";
}

SimAdOutcome ParseSimAdOutcome(std::string_view word, SimAdOutcome fallback) {
  std::string w(word);
  std::transform(w.begin(), w.end(), w.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (w == "earn") return SimAdOutcome::Earn;
  if (w == "skip") return SimAdOutcome::Skip;
  if (w == "fail") return SimAdOutcome::Fail;
  if (w == "none") return SimAdOutcome::None;
  return fallback;
}

const char* SimAdOutcomeName(SimAdOutcome outcome) {
  switch (outcome) {
    case SimAdOutcome::Earn: return "earn";
    case SimAdOutcome::Skip: return "skip";
    case SimAdOutcome::Fail: return "fail";
    case SimAdOutcome::None: return "none";
  }
  return "?";
}

// Later sources win: the passed settings, then the preferences, then the environment. An unknown
// word keeps the value so far, so a saved "skip" with "xyz" in the environment stays Skip.
SimAdSettings SimAdSettings::Read(const std::string& envPrefix, const std::string& prefsPrefix, SimAdSettings s) {
  // Both tables follow the order of AdKind, so one index means the same kind in each.
  static constexpr std::array<const char*, 4> kEnv{"_INTERSTITIAL", "_REWARDED", "_REWARDED_INTERSTITIAL", "_BANNER"};
  static constexpr std::array<const char*, 4> kPrefs{"interstitial", "rewarded", "rewarded_interstitial", "banner"};
  for (size_t i = 0; i < 4; ++i) {
    std::string saved = Prefs::GetString(prefsPrefix + kPrefs[i]);
    if (!saved.empty()) s.outcomes[i] = ParseSimAdOutcome(saved, s.outcomes[i]);
    if (const char* env = std::getenv((envPrefix + kEnv[i]).c_str()))
      s.outcomes[i] = ParseSimAdOutcome(env, s.outcomes[i]);
  }
  float seconds = Prefs::GetFloat(prefsPrefix + "seconds", s.showSeconds);
  if (const char* env = std::getenv((envPrefix + "_SECONDS").c_str())) seconds = static_cast<float>(std::atof(env));
  // A broken value must not leave an advert up for ever or end it before it is drawn.
  if (std::isfinite(seconds) && seconds >= 0 && seconds <= 120) s.showSeconds = seconds;
  return s;
}

// ---------------------------------------------------------------------------
// SimulatedAdNetwork

SimulatedAdNetwork::SimulatedAdNetwork(std::string shortName, std::array<std::string, 4> placements, SimAdSettings s)
    : settings(s), name_(std::move(shortName)), placements_(std::move(placements)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  // The full-screen panel's close handler holds a raw pointer to this network, so the panel must
  // not outlive it.
  if (panel_) Object::DestroyImmediate(&panel_->gameObject());
  if (bannerPanel_) Object::DestroyImmediate(&bannerPanel_->gameObject());
}

void SimulatedAdNetwork::Report(std::function<void()> report) {
  if (!report) return;
  if (settings.reportFromWorkerThread) {
    std::thread worker(std::move(report));
    // Joining at once means the report has finished when this returns, so earned still comes
    // before closed although each runs on its own thread.
    worker.join();
  } else {
    report();
  }
}

void SimulatedAdNetwork::Initialize(bool testMode, std::function<void()> done) {
  testMode_ = testMode;
  initDone_ = std::move(done);  // reported on the next update, like a real start-up
}

void SimulatedAdNetwork::Load(AdKind kind, std::function<void(bool, const std::string&)> done) {
  ++loads_[static_cast<size_t>(kind)];
  loading_.push_back({kind, std::max(0, settings.loadFrames), std::move(done)});
}

void SimulatedAdNetwork::Show(AdKind kind, AdShowEvents events) {
  size_t i = static_cast<size_t>(kind);
  SimAdOutcome outcome = settings[kind];
  // A refused Show also uses up the ready advert, so a new Load is needed. The failure is reported
  // from Update, not from inside this call, and an advert already on screen is left alone.
  if (!ready_[i] || onScreen_ || outcome == SimAdOutcome::Fail || outcome == SimAdOutcome::None) {
    ready_[i] = false;
    failing_.push_back(std::move(events));
    return;
  }
  ready_[i] = false;
  ++shown_[i];
  double endsAt = Time::realtimeSinceStartup() + settings.showSeconds;
  onScreen_ = OnScreen{kind, outcome, endsAt, std::move(events)};

  panel_ = AdPanel::ShowFullScreen(std::string("Advert: ") + AdKindName(kind), name_ + (testMode_ ? " (test)" : ""),
                                   endsAt, [this] { PressClose(); });
  Log::Info(std::string("Simulated ") + name_ + " " + AdKindName(kind) + " shows (" + SimAdOutcomeName(outcome) + ")");
}

void SimulatedAdNetwork::PressClose() {
  if (onScreen_) End(false);
}

void SimulatedAdNetwork::End(bool watchedToTheEnd) {
  // The state is moved out and cleared before any report, so a handler that asks for the next
  // advert does not find this one still on screen.
  OnScreen ending = std::move(*onScreen_);
  onScreen_.reset();
  if (panel_) Object::Destroy(&panel_->gameObject());
  panel_ = nullptr;
  bool rewardedKind = ending.kind == AdKind::Rewarded || ending.kind == AdKind::RewardedInterstitial;
  // The reward needs a rewarded kind, the full time and the Earn outcome; closing early passes
  // false and reports closed alone.
  if (rewardedKind && watchedToTheEnd && ending.outcome == SimAdOutcome::Earn) Report(ending.events.earned);
  Report(ending.events.closed);
}

std::optional<AdKind> SimulatedAdNetwork::showing() const {
  if (onScreen_) return onScreen_->kind;
  return std::nullopt;
}

void SimulatedAdNetwork::SetBannerVisible(bool visible) {
  bannerVisible_ = visible;
  UpdateBannerPanel();
}

Vec2 SimulatedAdNetwork::bannerSize() const {
  if (!ready_[static_cast<size_t>(AdKind::Banner)]) return {0, 0};
  // The common 320 x 50 shape stretched to the screen's width.
  float w = static_cast<float>(Screen::width());
  // A width of 1080 gives 168.75, rounded to 169 pixels.
  return {w, std::round(w * 50.f / 320.f)};
}

// The panel is made the first time it is needed and afterwards only hidden or shown. It must be
// called whenever visibility or banner readiness changes.
void SimulatedAdNetwork::UpdateBannerPanel() {
  bool show = bannerVisible_ && ready_[static_cast<size_t>(AdKind::Banner)];
  if (show && !bannerPanel_) {
    bannerPanel_ = AdPanel::ShowBanner("Advert banner: " + name_, bannerSize().y);
  }
  if (bannerPanel_) {
    bannerPanel_->SetBannerHeight(bannerSize().y);
    bannerPanel_->gameObject().SetActive(show);
  }
}

void SimulatedAdNetwork::Update() {
  if (initDone_) {
    initialized_ = true;
    auto done = std::move(initDone_);
    // A moved-from std::function has an unspecified state, so it is cleared by hand to keep the
    // start from being reported twice.
    initDone_ = nullptr;
    Report(done);
  }

  std::vector<PendingLoad> finished;
  for (auto it = loading_.begin(); it != loading_.end();) {
    // The test comes before the decrement: 2 frames are seen as 2, 1 and 0, so the load finishes
    // on the third update, and 0 finishes on the first.
    if (it->framesLeft-- <= 0) {
      finished.push_back(std::move(*it));
      it = loading_.erase(it);
    } else {
      ++it;
    }
  }
  // Finished loads have already left loading_, so a handler may call Load again without disturbing
  // the loop above. ready_ is set before the report, so the handler can also call Show.
  for (auto& load : finished) {
    bool ok = settings[load.kind] != SimAdOutcome::None;
    ready_[static_cast<size_t>(load.kind)] = ok;
    if (load.kind == AdKind::Banner) UpdateBannerPanel();
    if (load.done) {
      auto done = load.done;
      Report([done, ok] { done(ok, ok ? std::string() : std::string("No fill")); });
    }
  }

  // Working on a local list lets a handler retry: if that Show is refused too, it joins failing_
  // for the next update.
  auto failing = std::move(failing_);
  failing_.clear();
  for (auto& events : failing)
    if (events.failed) {
      Log::Info("Simulated " + name_ + " advert failed to show");
      Report(events.failed);
    }

  if (onScreen_ && Time::realtimeSinceStartup() >= onScreen_->endsAt) End(true);
}

}  // namespace nf
