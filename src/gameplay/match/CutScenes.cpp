/*
 * Runs the stage's cut-scene lists as coroutines on the match's host and hands control back when
 * they end. PlayOpening and PlayClose go straight to the continuation when there is nothing to
 * play; otherwise the sequence stores it in skipAnimationAction, plays its objects one by one
 * through RunAnimation, clears the action and continues. Skip takes the stored action, stops the
 * coroutine and runs the action instead. Both ways clear it before the match moves on, so a late
 * skip finds nothing to run.
 */
#include "gameplay/match/CutScenes.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager2.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/Dialog.h"
#include "gameplay/GameUI.h"
#include "gameplay/MapData.h"
#include "gameplay/MatchAds.h"
#include "gameplay/match/CameraFocus.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"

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
    // Bad indices are pulled into range: with three states, 7 picks the last and -1 the first.
    size_t first = static_cast<size_t>(std::clamp(ctrl->defaultState, 0, static_cast<int>(ctrl->states.size()) - 1));
    clip = ctrl->states[first].clip;
    stateSpeed = ctrl->states[first].speed;
  }
  // A state without a clip borrows the controller's first one but keeps the state's speed.
  if (!clip && !ctrl->clips.empty()) clip = ctrl->clips.begin()->second;
  // A 3 second clip at state speed 1.5 and animator speed 0.5 lasts 3 / 0.75 = 4 seconds.
  float speed = stateSpeed * a.speed;
  // The negated test makes a NaN speed give 0 too.
  if (!clip || !(speed > 0)) return 0;
  float seconds = clip->length() / speed;
  return std::isfinite(seconds) ? seconds : 0;
}

void PlayMusic(const std::shared_ptr<AudioClip>& clip) {
  if (!clip) return;
  if (AudioManager2* a = AudioManager2::Instance()) a->PlayBGMusic(clip, true);
}

// The sequence's objects as handles: one may be destroyed while another plays.
template <class List>
std::vector<Handle<SceneObject>> Handles(const List& list) {
  std::vector<Handle<SceneObject>> out;
  for (SceneObject* o : list) out.emplace_back(o);
  return out;
}
}  // namespace

Task CutScenes::RunAnimation(SceneObject* o) {
  if (!o) {
    Log::Error("Co animation null hoac khong hop le");
    co_return;
  }
  // `o` may be destroyed during a wait, so after one only the handle is used.
  Handle<SceneObject> obj(o);
  // The first match wins: an object with both an Animator and a Dialog plays as an animation.
  if (Animator* a = o->GetComponent<Animator>()) {
    o->SetActive(true);
    co_await WaitForSeconds(AnimationSeconds(*a));
    if (obj) obj->SetActive(false);
  } else if (Dialog* d = o->GetComponent<Dialog>()) {
    // The dialogue is over when its object goes inactive or is destroyed, so this branch hides
    // nothing itself.
    d->Load("maps/" + scene_.songID + "Dialogue", nullptr);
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

// --- the opening ------------------------------------------------------------------

void CutScenes::PlayOpening() {
  MapData* md = scene_.mapData;
  if (!md || md->listStartAnimation.empty()) {
    OnStartAnimationDone();
    return;
  }
  // Set before the start: afterwards it could overwrite the true left by a sequence that ended at
  // once.
  isAnimationDone = false;
  animationTask = sink_.Host().StartCoroutine(PlayStartAnimation());
}

Task CutScenes::PlayStartAnimation() {
  if (scene_.gameUI) scene_.gameUI->StartAnimation();
  skipAnimationAction = [this] { OnStartAnimationDone(); };
  MapData* md = scene_.mapData;
  if (md) PlayMusic(md->backgroundMusicStart);
  std::vector<Handle<SceneObject>> list;
  if (md) list = Handles(md->listStartAnimation);
  // An object destroyed before its turn arrives as null; RunAnimation logs it and the next one
  // plays.
  for (const Handle<SceneObject>& o : list) co_await RunAnimation(o.get());
  skipAnimationAction = nullptr;
  OnStartAnimationDone();
}

// Shared by a finished, a skipped and an absent opening.
void CutScenes::OnStartAnimationDone() {
  if (AudioManager2* a = AudioManager2::Instance()) a->StopBGM();
  isAnimationDone = true;
  sink_.OpeningDone();
}

// --- the close, won or lost --------------------------------------------------------

void CutScenes::PlayClose(bool won, std::function<void()> then) {
  MapData* md = scene_.mapData;
  if (!md || (won ? md->listEndAnimation : md->listLoseAnimation).empty()) {
    then();
    return;
  }
  isAnimationDone = false;
  animationTask = sink_.Host().StartCoroutine(PlayCloseSequence(won, std::move(then)));
}

Task CutScenes::PlayCloseSequence(bool won, std::function<void()> then) {
  MatchAds::showBannerView();
  if (scene_.gameUI) scene_.gameUI->StartAnimation();
  // A copy, because the sequence calls `then` itself when it is not skipped.
  skipAnimationAction = then;
  focus_.Focus(nullptr);
  if (MapData* md = scene_.mapData) PlayMusic(md->backgroundMusicEnd);
  co_await WaitForSeconds(1);
  std::vector<Handle<SceneObject>> list;
  if (MapData* md = scene_.mapData) list = Handles(won ? md->listEndAnimation : md->listLoseAnimation);
  for (const Handle<SceneObject>& o : list) co_await RunAnimation(o.get());
  skipAnimationAction = nullptr;
  then();
}

// --- skip ----------------------------------------------------------------------------

void CutScenes::Skip() {
  // The continuation runs once: a sequence that has ended (or was skipped)
  // leaves nothing to run, so a late or repeated press cannot decide again.
  std::function<void()> action = std::move(skipAnimationAction);
  // A moved-from function may still hold something, so it is emptied explicitly.
  skipAnimationAction = nullptr;
  // Stopped before the action runs, or the sequence would reach its own end and continue the match
  // again.
  if (animationTask) {
    sink_.Host().StopCoroutine(animationTask);
    animationTask.reset();
  }
  // The stopped coroutine no longer hides its object, so the objects of all three lists are hidden
  // here.
  if (MapData* md = scene_.mapData) {
    for (auto* list : {&md->listStartAnimation, &md->listEndAnimation, &md->listLoseAnimation})
      for (SceneObject* o : *list)
        if (o) o->SetActive(false);
  }
  if (!action) return;
  action();
  // The result, game-over and revival screens keep the play controls hidden.
  GameUI* ui = scene_.gameUI.get();
  // Read after the action, which may have changed the state.
  GameState state = sink_.State();
  if (state == GameState::PREPARING || state == GameState::PLAYING) {
    if (ui) ui->EndAnimation();
  } else if (ui && ui->gButtonSkip) {
    ui->gButtonSkip->SetActive(false);
  }
}

}  // namespace nf
