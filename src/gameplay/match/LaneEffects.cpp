#include "gameplay/match/LaneEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"
#include "gameplay/MapData.h"
#include "gameplay/TouchEffect.h"
#include "gameplay/match/MatchScene.h"
#include "gameplay/match/MatchSink.h"
#include "ui/TimeCountDown.h"

namespace nf {

namespace {
constexpr float kReceptorDownY = -0.18f;

// The lane receptor's frame animation, when its look has one.
ImageAnimate* ReceptorFrames(SceneObject* r) { return r ? r->GetComponentInChildren<ImageAnimate>() : nullptr; }
}  // namespace

SceneObject* LaneEffects::Receptor(int lane) const {
  if (lane < 0 || static_cast<size_t>(lane) >= listTouchEffect.size()) return nullptr;
  return listTouchEffect[static_cast<size_t>(lane)].get();
}

void LaneEffects::Press(int lane) {
  SceneObject* r = Receptor(lane);
  if (!r) return;
  if (ImageAnimate* frames = ReceptorFrames(r)) {
    frames->isLoop = false;
    frames->Play();
  }
  Tweens::Kill(r);
  Handle<SceneObject> h(r);
  Tweens::LocalMoveY(r->transform(), kReceptorDownY, 0.1f)->OnComplete([h] {
    if (SceneObject* o = h.get()) Tweens::LocalMoveY(o->transform(), 0, 0.1f);
  });
}

void LaneEffects::StartHold(int lane) {
  SceneObject* r = Receptor(lane);
  if (!r) return;
  if (ImageAnimate* frames = ReceptorFrames(r)) {
    frames->isLoop = true;
    frames->Play();
  }
  Tweens::Kill(r);
  Tweens::LocalMoveY(r->transform(), kReceptorDownY, 0.1f);
}

void LaneEffects::StopHold(int lane) {
  if (SceneObject* r = Receptor(lane)) {
    if (ImageAnimate* frames = ReceptorFrames(r)) frames->Stop();
    Tweens::Kill(r);
    Tweens::LocalMoveY(r->transform(), 0, 0.1f);
  }
  Haptics::Stop();
}

void LaneEffects::AddHitEffect(Vec3 position, int animIndex) {
  SceneObject* o = touchEffectPool.Get();
  if (!o) {
    MapData* md = scene_.mapData;
    std::string prefab = md && !md->tapEffect.empty() ? md->tapEffect : scene_.touchEffectPrefab;
    if (prefab.empty() || !Templates::Exists(prefab)) return;
    o = Templates::Instantiate(prefab);
    touchEffectPool.Add(o);
  }
  o->transform().localPosition = position;
  // Back to the pool after the effect's own time; a look without the effect
  // component still goes back (after the component's default), so hits never
  // pile up new objects.
  TouchEffect* fx = o->GetComponent<TouchEffect>();
  float keep = 1;
  if (fx) {
    fx->Play(animIndex);
    keep = std::isfinite(fx->time) ? std::max(0.f, fx->time) : 0.f;
  }
  Handle<SceneObject> h(o);
  // The match may be gone by then (scene change): the pool with it.
  Handle<Component> match(&sink_.Host());
  Tweens::DelayedCall(keep, [this, h, match] {
    SceneObject* e = h.get();
    if (e && match) touchEffectPool.Return(e);
  });
}

}  // namespace nf
