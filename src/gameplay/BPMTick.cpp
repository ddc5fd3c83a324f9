#include "gameplay/BPMTick.h"

#include "engine/core/Time.h"
#include "foundation/IBeatListener.h"

namespace nf {

void BPMTick::RaiseTick(int tempo) {
  if (!onTick.Empty()) onTick.Invoke(tempo);
}

void BPMTick::SubscribeListener(Event<int>& event, SceneObject* o, std::vector<ListenerId>& ids) {
  if (!o || o->IsDestroying()) return;
  for (const auto& c : o->components()) {
    auto* listener = dynamic_cast<IBeatListener*>(c.get());
    if (!listener || c->IsDestroying()) continue;
    // A listener may die before the ticker: its handler then does nothing.
    Handle<Component> alive(c.get());
    ids.push_back(event.Add([alive, listener](int tempo) {
      if (alive) listener->Tick(tempo);
    }));
    return;
  }
}

void BPMTick::Start() {
  for (const Handle<SceneObject>& entry : listTick) SubscribeListener(onTick, entry.get(), subscribed_);
}

void BPMTick::OnDestroy() {
  for (ListenerId id : subscribed_) onTick.Remove(id);
  subscribed_.clear();
}

void BPMTick::Update() {
  tickTimer += Time::deltaTime();
  double beat = BeatLength(bpm);
  // A tempo of 0 or below has no beats (a negative one would fire every frame).
  if (beat > 0 && tickTimer > beat * tickCount) {
    tickCount = static_cast<int>(tickTimer / beat) + 1;
    RaiseTick(bpm);
  }
}

}  // namespace nf
