#include "ui/SceneLoading.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace nf {
namespace {

Handle<SceneLoading> gSceneLoading;
Handle<AlphaLoading> gAlphaLoading;

// Above every screen's own canvases; the overlay above the scene cover.
constexpr int kSceneLoadingOrder = 900;
constexpr int kAlphaLoadingOrder = 950;

void MakeCanvas(SceneObject& root, int order) {
  root.AddComponent<Canvas>()->sortingOrder = order;
  auto* scaler = root.AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  scaler->matchWidthOrHeight = 0.5f;
}

Image* FullScreenImage(SceneObject& o, Color color) {
  RectOf(o).Stretch();
  auto* image = o.AddComponent<Image>();
  image->color = color;
  return image;  // takes touches: nothing under a loading screen is pressed
}

Text* PercentText(SceneObject& parent) {
  SceneObject* o = CreateUiObject("loadingText", &parent);
  RectTransform& rt = RectOf(*o);
  rt.anchorMin = {0, 0.08f};
  rt.anchorMax = {1, 0.08f};
  rt.pivot = {0.5f, 0};
  rt.sizeDelta = {-80, 90};
  auto* text = o->AddComponent<Text>();
  text->fontSize = 56;
  // A long custom text (a map's name and progress) shrinks to stay one line:
  // wrapped, its second line would fall under the advert banner.
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 24;
  text->resizeTextMaxSize = 56;
  text->alignment = TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  return text;
}

// The built-in layouts: a background and a content panel holding the text.
void BuildSceneLoadingCanvas(SceneObject& root) {
  MakeCanvas(root, kSceneLoadingOrder);
  SceneObject* bg = CreateUiObject("bg", &root);
  FullScreenImage(*bg, {0.06f, 0.05f, 0.12f, 1});
  SceneObject* content = CreateUiObject("content", &root);
  RectOf(*content).Stretch();
  Text* label = PercentText(*content);
  auto* screen = root.AddComponent<SceneLoading>();
  screen->bg = bg;
  screen->content = content;
  screen->loadingText = label;
  bg->SetActive(false);
  content->SetActive(false);
}

void BuildAlphaLoadingCanvas(SceneObject& root) {
  MakeCanvas(root, kAlphaLoadingOrder);
  SceneObject* bg = CreateUiObject("bg", &root);
  FullScreenImage(*bg, {0, 0, 0, 0.7f});
  auto* group = bg->AddComponent<CanvasGroup>();
  Text* label = PercentText(*bg);
  auto* overlay = root.AddComponent<AlphaLoading>();
  overlay->bg = group;
  overlay->loadingText = label;
}

// One count at a time: while the scene cover is up the overlay above it keeps
// its dimming but not its own percentage, which would be drawn over the cover's.
void ShowOneCount() {
  AlphaLoading* overlay = gAlphaLoading.get();
  if (!overlay || !overlay->loadingText) return;
  bool covered = gSceneLoading && gSceneLoading->shown();
  SceneObject& label = overlay->loadingText->gameObject();
  if (label.activeSelf() == covered) label.SetActive(!covered);
}

template <class T>
T* CreateFromTemplate(const char* path, void (*builtIn)(SceneObject&)) {
  if (!Templates::Exists(path)) Templates::Register(path, builtIn);
  SceneObject* root = Templates::Instantiate(path);
  if (!root) return nullptr;
  Object::DontDestroyOnLoad(root);
  return root->GetComponentInChildren<T>(true);
}

}  // namespace

// ---------------------------------------------------------------------------
// LoadingCount

void LoadingCount::ShowCustomLoadingText(const std::string& text) {
  isCustomText = true;
  if (loadingText) loadingText->text = text;
}

void LoadingCount::RestartCount() {
  percent = 0;
  isCustomText = false;
  WritePercent();
}

void LoadingCount::WritePercent() {
  if (!isCustomText && loadingText) loadingText->text = std::to_string(percent) + percentSuffix;
}

void LoadingCount::StepPercent() {
  if (percent <= 98)
    percent = std::min(
        99, percent + percentSteps[static_cast<size_t>(Random::Range(0, static_cast<int>(percentSteps.size())))]);
  WritePercent();
}

// ---------------------------------------------------------------------------
// SceneLoading

SceneLoading* SceneLoading::Instance() {
  if (!gSceneLoading) gSceneLoading = CreateFromTemplate<SceneLoading>("SceneLoadingCanvas", BuildSceneLoadingCanvas);
  return gSceneLoading.get();
}

void SceneLoading::Awake() {
  if (!gSceneLoading) gSceneLoading = this;
}

void SceneLoading::Start() {
  WritePercent();  // a custom text shown before the first frame stays
}

void SceneLoading::OnDestroy() {
  if (gSceneLoading == this) gSceneLoading = nullptr;
}

void SceneLoading::StartLoading() {
  if (hiding_) {
    StopCoroutine(hiding_);  // a hide from an earlier EndLoading must not hide this showing
    hiding_ = nullptr;
  }
  RestartCount();
  if (bg) bg->SetActive(true);
  if (content) content->SetActive(true);
  if (loadingImage && !loadingSprites.empty())
    loadingImage->sprite =
        loadingSprites[static_cast<size_t>(Random::Range(0, static_cast<int>(loadingSprites.size())))];
  ShowOneCount();
}

void SceneLoading::EndLoading() {
  percent = 100;
  if (hiding_) StopCoroutine(hiding_);
  hiding_ = StartCoroutine(Hide());
}

Task SceneLoading::Hide() {
  if (!onHide.Empty()) {
    onHide.Invoke();
    Log::Info("On hide sceneloading");
  }
  co_await WaitForSeconds(animTime);
  if (bg) bg->SetActive(false);
  if (content) content->SetActive(false);
  hiding_ = nullptr;
  ShowOneCount();
  Log::Info("Scene loading hidden");
}

void SceneLoading::Update() { StepPercent(); }

// ---------------------------------------------------------------------------
// AlphaLoading

AlphaLoading* AlphaLoading::Instance() {
  if (!gAlphaLoading) gAlphaLoading = CreateFromTemplate<AlphaLoading>("AlphaLoadingCanvas", BuildAlphaLoadingCanvas);
  return gAlphaLoading.get();
}

AlphaLoading* AlphaLoading::Current() { return gAlphaLoading.get(); }

void AlphaLoading::Awake() {
  if (gAlphaLoading && gAlphaLoading != this) {
    Object::Destroy(&gameObject());
    return;
  }
  gAlphaLoading = this;
}

void AlphaLoading::OnDestroy() {
  if (gAlphaLoading == this) gAlphaLoading = nullptr;
}

void AlphaLoading::Start() {
  // StartLoading usually comes first, on the frame the overlay is made; its fade must survive.
  if (!fading_) Reset();
}

void AlphaLoading::Reset() {
  WritePercent();
  elapsed = 0;
  fading_ = false;
  if (bg) bg->alpha = 0;
  ShowOneCount();
}

void AlphaLoading::StartLoading(float duration) {
  if (ending_) {
    StopCoroutine(ending_);  // the overlay shown again stays
    ending_ = nullptr;
  }
  RestartCount();
  Reset();
  // Each showing takes the touches again, also after one that let them through.
  if (bg) bg->blocksRaycasts = true;
  FadeTo(1, duration);
}

void AlphaLoading::EndLoading(float duration) {
  if (ending_) return;  // already on its way out: the first end decides
  FadeTo(0, duration);
  percent = 100;
  ending_ = StartCoroutine(DestroyAfter(duration));
}

Task AlphaLoading::DestroyAfter(float seconds) {
  co_await WaitForSeconds(seconds);
  Object::Destroy(&gameObject());
}

void AlphaLoading::FadeTo(float alpha, float duration) {
  if (!bg) return;
  if (duration <= 0) {
    bg->alpha = alpha;
    fading_ = false;
    return;
  }
  fadeFrom_ = bg->alpha;
  fadeTo_ = alpha;
  fadeTime_ = duration;
  fadeElapsed_ = 0;
  fading_ = true;
}

void AlphaLoading::Update() {
  StepPercent();
  ShowOneCount();
  if (fading_ && bg) {
    fadeElapsed_ += Time::deltaTime();
    float t = std::min(1.f, fadeElapsed_ / fadeTime_);
    bg->alpha = fadeFrom_ + (fadeTo_ - fadeFrom_) * t;
    if (t >= 1) fading_ = false;
  }
  elapsed += Time::deltaTime();
  if (elapsed > static_cast<float>(maxTimeDestroy)) EndLoading(0.5f);
}

}  // namespace nf
