// The stage's cut-scenes: the opening before the song, the close after a won
// song and after a loss. Each list plays one object after the other (an
// animation or a dialogue), then the match goes on; the skip button ends the
// sequence at once, and only once.
#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameController.h"
#include "gameplay/GameUI.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"

namespace nf {

namespace {
// Seconds one pass of the animator's first clip lasts; 0 for missing or
// timeless data (no clip, a state speed of 0), which would otherwise wait for ever.
float AnimationSeconds(const Animator& a) {
  const auto& ctrl = a.controller();
  if (!ctrl) return 0;
  std::shared_ptr<AnimationClip> clip;
  float stateSpeed = 1;
  if (!ctrl->states.empty()) {
    size_t first = static_cast<size_t>(std::clamp(ctrl->defaultState, 0, static_cast<int>(ctrl->states.size()) - 1));
    clip = ctrl->states[first].clip;
    stateSpeed = ctrl->states[first].speed;
  }
  if (!clip && !ctrl->clips.empty()) clip = ctrl->clips.begin()->second;
  float speed = stateSpeed * a.speed;
  if (!clip || !(speed > 0)) return 0;
  float seconds = clip->length() / speed;
  return std::isfinite(seconds) ? seconds : 0;
}

void PlayMusic(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  if (AudioManager2* a = AudioManager2::Instance()) a->PlayBGMusic(clip, true);
}
}  // namespace

Task GameController::RunAnimation(SceneObject* o) {
  if (!o) {
    Log::Error("Co animation null hoac khong hop le");
    co_return;
  }
  Handle<SceneObject> obj(o);
  if (Animator* a = o->GetComponent<Animator>()) {
    o->SetActive(true);
    co_await WaitForSeconds(AnimationSeconds(*a));
    if (obj) obj->SetActive(false);
  } else if (Dialog* d = o->GetComponent<Dialog>()) {
    d->Load("maps/" + songID + "Dialogue", nullptr);
    auto showing = [obj] { return obj && obj->activeSelf(); };  // named: see WaitUntil
    co_await WaitWhile(showing);
  } else if (VideoPlayer* v = o->GetComponent<VideoPlayer>()) {
    o->SetActive(true);
    v->Play();
    // A file that gives no length plays until it ends by itself.
    if (v->length() > 0) {
      co_await WaitForSeconds(static_cast<float>(v->length()));
    } else {
      Handle<VideoPlayer> video(v);
      auto playing = [video] { return video && video->isPlaying(); };  // named: see WaitUntil
      co_await WaitWhile(playing);
    }
    if (obj) obj->SetActive(false);
  } else {
    Log::Error("Co animation null hoac khong hop le");
  }
}

Task GameController::PlayStartAnimation() {
  if (gameUI) gameUI->StartAnimation();
  skipAnimationAction = [this] { OnStartAnimationDone(); };
  if (mapData) PlayMusic(mapData->backgroundMusicStart);
  std::vector<Handle<SceneObject>> list;
  if (mapData)
    for (SceneObject* o : mapData->listStartAnimation) list.emplace_back(o);
  for (const Handle<SceneObject>& o : list) co_await RunAnimation(o.get());
  skipAnimationAction = nullptr;
  OnStartAnimationDone();
}

void GameController::OnStartAnimationDone() {
  if (AudioManager2* a = AudioManager2::Instance()) a->StopBGM();
  isAnimationDone = true;
  if (!isGameStarted) startGame(1);
}

Task GameController::PlayEndAnimation() {
  MatchAds::showBannerView();
  if (gameUI) gameUI->StartAnimation();
  skipAnimationAction = [this] { SongComplete(); };
  FocusCharacter(nullptr);
  if (mapData) PlayMusic(mapData->backgroundMusicEnd);
  co_await WaitForSeconds(1);
  std::vector<Handle<SceneObject>> list;
  if (mapData)
    for (SceneObject* o : mapData->listEndAnimation) list.emplace_back(o);
  for (const Handle<SceneObject>& o : list) co_await RunAnimation(o.get());
  skipAnimationAction = nullptr;
  SongComplete();
}

Task GameController::PlayLoseAnimation() {
  MatchAds::showBannerView();
  if (gameUI) gameUI->StartAnimation();
  skipAnimationAction = [this] { RevivalDecision(); };
  FocusCharacter(nullptr);
  if (mapData) PlayMusic(mapData->backgroundMusicEnd);
  co_await WaitForSeconds(1);
  std::vector<Handle<SceneObject>> list;
  if (mapData)
    for (SceneObject* o : mapData->listLoseAnimation) list.emplace_back(o);
  for (const Handle<SceneObject>& o : list) co_await RunAnimation(o.get());
  skipAnimationAction = nullptr;
  RevivalDecision();
}

void GameController::SkipAnimation() {
  // The continuation runs once: a sequence that has ended (or was skipped)
  // leaves nothing to run, so a late or repeated press cannot decide again.
  std::function<void()> action = std::move(skipAnimationAction);
  skipAnimationAction = nullptr;
  if (animationTask) {
    StopCoroutine(animationTask);
    animationTask.reset();
  }
  if (mapData) {
    for (auto* list : {&mapData->listStartAnimation, &mapData->listEndAnimation, &mapData->listLoseAnimation})
      for (SceneObject* o : *list)
        if (o) o->SetActive(false);
  }
  if (!action) return;
  action();
  // The result, game-over and revival screens keep the play controls hidden.
  if (gameState == GameState::PREPARING || gameState == GameState::PLAYING) {
    if (gameUI) gameUI->EndAnimation();
  } else if (gameUI && gameUI->gButtonSkip) {
    gameUI->gButtonSkip->SetActive(false);
  }
}

}  // namespace nf
