// The two loading screens. SceneLoading covers scene changes: made once from
// the template "SceneLoadingCanvas", kept across scenes, shown and hidden
// again and again. AlphaLoading is an overlay that fades in over the current
// screen (adverts, downloads, map loads) and destroys itself after fading out.
// Both show a percentage that climbs by itself and stops at 99 until the end
// (LoadingCount, which both are built on).
//
// Both are canvases drawn above the game's interface; their full-screen
// backgrounds take the touches meant for what lies under them.
//
// Unlike a plain port, a StartLoading cancels a hide or destroy still pending
// from an earlier EndLoading, so a screen shown again stays shown.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace nf {

/// The text element of a loading screen.
using LoadingLabel = Text;
/// The overlay's fading group (its background and text); `alpha` 0 is fully transparent.
using LoadingBackdrop = CanvasGroup;
/// The picture element that changes on each showing.
using LoadingPicture = Image;

/// Thirteen zeros, then 1 to 5: about 0.83 percent a frame on average.
inline constexpr std::array<int, 18> kLoadingPercentSteps{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};

/// The count both screens show: a percentage that climbs by itself at random
/// and stops at 99, or a caller's own text in its place.
class LoadingCount {
 public:
  Handle<LoadingLabel> loadingText;
  int percent = 0;
  std::string percentSuffix = "%";
  std::array<int, 18> percentSteps = kLoadingPercentSteps;
  bool isCustomText = false;

  void ShowCustomLoadingText(const std::string& text);

 protected:
  /// From 0% again, the percentage shown in place of any custom text.
  void RestartCount();
  /// Writes the percentage, unless a custom text stands.
  void WritePercent();
  /// A frame's climb: one entry of the step table at random, never past 99.
  void StepPercent();
};

class SceneLoading : public Component, public LoadingCount {
 public:
  static SceneLoading* Instance();

  Handle<SceneObject> bg;
  Handle<SceneObject> content;
  Event<> onHide;
  float animTime = 0.2f;
  Handle<LoadingPicture> loadingImage;
  std::vector<std::shared_ptr<Sprite>> loadingSprites;

  void StartLoading();
  void EndLoading();
  bool shown() const { return bg && bg->activeSelf(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Task Hide();
  TaskHandle hiding_;
};

class AlphaLoading : public Component, public LoadingCount {
 public:
  static AlphaLoading* Instance();
  /// The overlay in use without creating one; null when none.
  static AlphaLoading* Current();

  int maxTimeDestroy = 999999;
  Handle<LoadingBackdrop> bg;
  float elapsed = 0;

  void StartLoading(float duration);
  void EndLoading(float duration);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Reset();
  void FadeTo(float alpha, float duration);
  Task DestroyAfter(float seconds);
  TaskHandle ending_;
  float fadeFrom_ = 0, fadeTo_ = 0, fadeTime_ = 0, fadeElapsed_ = 0;
  bool fading_ = false;
};

}  // namespace nf
