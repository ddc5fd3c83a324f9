#include "services/ads/SimulatedAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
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

SimAdSettings SimAdSettings::Read(const std::string& envPrefix, const std::string& prefsPrefix, SimAdSettings s) {
  static constexpr std::array<const char*, 4> kEnv{"_INTERSTITIAL", "_REWARDED", "_REWARDED_INTERSTITIAL", "_BANNER"};
  static constexpr std::array<const char*, 4> kPrefs{"interstitial", "rewarded", "rewarded_interstitial", "banner"};
  for (size_t i = 0; i < 4; ++i) {
    std::string saved = Prefs::GetString(prefsPrefix + kPrefs[i]);
    if (!saved.empty()) s.outcomes[i] = ParseSimAdOutcome(saved, s.outcomes[i]);
    if (const char* env = std::getenv((envPrefix + kEnv[i]).c_str())) s.outcomes[i] = ParseSimAdOutcome(env, s.outcomes[i]);
  }
  float seconds = Prefs::GetFloat(prefsPrefix + "seconds", s.showSeconds);
  if (const char* env = std::getenv((envPrefix + "_SECONDS").c_str())) seconds = static_cast<float>(std::atof(env));
  // A broken value must not leave an advert up for ever or end it before it is drawn.
  if (std::isfinite(seconds) && seconds >= 0 && seconds <= 120) s.showSeconds = seconds;
  return s;
}

// ---------------------------------------------------------------------------
// AdPanel

Rect AdPanel::CloseButtonRect() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  float side = std::max(48.f, 0.12f * std::min(w, h));
  return {w - side * 1.25f, h - side * 1.25f, side, side};
}

void AdPanel::OnEnable() {
  pass_ = Renderer::AddOverlayPass(
      [this](RenderContext& ctx) {
        auto font = Font::Default();
        float w = static_cast<float>(ctx.width()), h = static_cast<float>(ctx.height());
        TextSettings text;
        text.align = TextAlign::Center;
        if (bottomBanner) {
          ctx.FillRect({0, 0, w, bannerHeight}, Color{0.93f, 0.93f, 0.88f, 1});
          text.size = std::max(12, static_cast<int>(bannerHeight * 0.4f));
          text.color = Color{0.2f, 0.2f, 0.2f, 1};
          font->Draw(ctx, title, text, {w / 2, bannerHeight / 2}, {0.5f, 0.5f});
          return;
        }
        ctx.FillRect({0, 0, w, h}, Color{0.05f, 0.06f, 0.1f, 0.96f});
        ctx.FillRect({w * 0.1f, h * 0.35f, w * 0.8f, h * 0.3f}, Color{0.16f, 0.34f, 0.6f, 1});
        text.size = std::max(14, static_cast<int>(w * 0.06f));
        text.wrapWidth = w * 0.75f;
        font->Draw(ctx, title, text, {w / 2, h * 0.56f}, {0.5f, 0.5f});
        text.size = std::max(12, static_cast<int>(w * 0.04f));
        double left = std::max(0.0, endsAt - Time::realtimeSinceStartup());
        font->Draw(ctx, detail + "  " + std::to_string(static_cast<int>(std::ceil(left))) + " s", text,
                   {w / 2, h * 0.44f}, {0.5f, 0.5f});
        Rect close = CloseButtonRect();
        ctx.FillRect(close, Color{0.85f, 0.85f, 0.85f, 1});
        TextSettings x;
        x.size = static_cast<int>(close.height * 0.6f);
        x.color = Color{0.1f, 0.1f, 0.1f, 1};
        font->Draw(ctx, "X", x, {close.x + close.width / 2, close.y + close.height / 2}, {0.5f, 0.5f});
      },
      1000);
}

void AdPanel::OnDisable() {
  if (pass_ >= 0) Renderer::RemoveOverlayPass(pass_);
  pass_ = -1;
}

void AdPanel::Update() {
  if (bottomBanner || !onClose) return;
  Rect close = CloseButtonRect();
  bool pressed = Input::GetMouseButtonDown(0) && close.Contains(Input::mousePosition());
  for (int i = 0; i < Input::touchCount() && !pressed; ++i) {
    Touch t = Input::GetTouch(i);
    pressed = t.phase == TouchPhase::Began && close.Contains(t.position);
  }
  if (pressed) {
    auto close = onClose;  // the handler may destroy this panel
    close();
  }
}

// ---------------------------------------------------------------------------
// SimulatedAdNetwork

SimulatedAdNetwork::SimulatedAdNetwork(std::string shortName, std::array<std::string, 4> placements,
                                       SimAdSettings s)
    : settings(s), name_(std::move(shortName)), placements_(std::move(placements)) {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
  if (panel_) Object::DestroyImmediate(&panel_->gameObject());
  if (bannerPanel_) Object::DestroyImmediate(&bannerPanel_->gameObject());
}

void SimulatedAdNetwork::Report(std::function<void()> report) {
  if (!report) return;
  if (settings.reportFromWorkerThread) {
    std::thread worker(std::move(report));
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
  if (!ready_[i] || onScreen_ || outcome == SimAdOutcome::Fail || outcome == SimAdOutcome::None) {
    ready_[i] = false;
    failing_.push_back(std::move(events));
    return;
  }
  ready_[i] = false;
  ++shown_[i];
  double endsAt = Time::realtimeSinceStartup() + settings.showSeconds;
  onScreen_ = OnScreen{kind, outcome, endsAt, std::move(events)};

  SceneObject* o = SceneObject::Create("SimulatedAdvert");
  Object::DontDestroyOnLoad(o);
  AdPanel* panel = o->AddComponent<AdPanel>();
  panel->title = std::string("Advert: ") + AdKindName(kind);
  panel->detail = name_ + (testMode_ ? " (test)" : "");
  panel->endsAt = endsAt;
  panel->onClose = [this] { PressClose(); };
  panel_ = panel;
  Log::Info(std::string("Simulated ") + name_ + " " + AdKindName(kind) + " shows (" + SimAdOutcomeName(outcome) + ")");
}

void SimulatedAdNetwork::PressClose() {
  if (onScreen_) End(false);
}

void SimulatedAdNetwork::End(bool watchedToTheEnd) {
  OnScreen ending = std::move(*onScreen_);
  onScreen_.reset();
  if (panel_) Object::Destroy(&panel_->gameObject());
  panel_ = nullptr;
  bool rewardedKind = ending.kind == AdKind::Rewarded || ending.kind == AdKind::RewardedInterstitial;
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
  return {w, std::round(w * 50.f / 320.f)};
}

void SimulatedAdNetwork::UpdateBannerPanel() {
  bool show = bannerVisible_ && ready_[static_cast<size_t>(AdKind::Banner)];
  if (show && !bannerPanel_) {
    SceneObject* o = SceneObject::Create("SimulatedBanner");
    Object::DontDestroyOnLoad(o);
    AdPanel* panel = o->AddComponent<AdPanel>();
    panel->bottomBanner = true;
    panel->title = "Advert banner: " + name_;
    bannerPanel_ = panel;
  }
  if (bannerPanel_) {
    bannerPanel_->bannerHeight = bannerSize().y;
    bannerPanel_->gameObject().SetActive(show);
  }
}

void SimulatedAdNetwork::Update() {
  if (initDone_) {
    initialized_ = true;
    auto done = std::move(initDone_);
    initDone_ = nullptr;
    Report(done);
  }

  std::vector<PendingLoad> finished;
  for (auto it = loading_.begin(); it != loading_.end();) {
    if (it->framesLeft-- <= 0) {
      finished.push_back(std::move(*it));
      it = loading_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& load : finished) {
    bool ok = settings[load.kind] != SimAdOutcome::None;
    ready_[static_cast<size_t>(load.kind)] = ok;
    if (load.kind == AdKind::Banner) UpdateBannerPanel();
    if (load.done) {
      auto done = load.done;
      Report([done, ok] { done(ok, ok ? std::string() : std::string("No fill")); });
    }
  }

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
