// Counts the beats of a fixed tempo on scaled game time and announces each
// one. The music clock derives from it and counts from the music instead.
#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace nf {

class BPMTick : public Component {
 public:
  int bpm = 0;
  /// Objects whose beat listener is subscribed when the ticker starts.
  std::vector<Handle<SceneObject>> listTick;
  int tickCount = 0;
  float tickTimer = 0;
  /// Raised once per announced beat with `bpm`.
  Event<int> onTick;

  /// Calls the onTick handlers (when there are any) with the tempo.
  void RaiseTick(int tempo);

  /// Subscribes the first beat listener on `o` to `event`, its id kept in
  /// `ids`; nothing for an object (or listener) that is going away. A
  /// listener that dies later leaves a handler that does nothing.
  static void SubscribeListener(Event<int>& event, SceneObject* o, std::vector<ListenerId>& ids);

  /// Length of one beat in seconds; 0 when the tempo gives no beats.
  static double BeatLength(int bpm) { return bpm > 0 ? 60.0 / bpm : 0.0; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::vector<ListenerId> subscribed_;
};

}  // namespace nf
