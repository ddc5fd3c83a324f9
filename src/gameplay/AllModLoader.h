// Swaps a stage's background map at set music times during a match. The
// next few maps are built ahead (inactive), so a swap is only a short fade.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "gameplay/MapData.h"

namespace nf {

struct TimingMap {
  /// Music seconds after which this map becomes current.
  float time = 0;
  /// Stage id: the packaged stage "maps/" + mapId.
  std::string mapId;
  Handle<SceneObject> map;
  /// A pool load is building this entry; a second pool load leaves it alone.
  bool loading = false;
  /// A load ran for this entry (whether or not it found a stage).
  bool loaded = false;
};

class AllModLoader : public Component, public IMapLoader {
 public:
  std::vector<TimingMap> listMapId;
  int mapPoolSize = 5;
  bool isLoadMapDoneFlag = false;
  int currentMapIndex = 0;
  bool isChangingMap = false;
  /// Loads the pool on start (a test drives it by hand).
  bool loadOnStart = true;

  bool isLoadMapDone() const override { return isLoadMapDoneFlag; }
  void SetCurrentMap() override;
  /// The current entry; null for an empty plan.
  TimingMap* GetCurrentMap();
  TimingMap* GetNextMap();
  /// Whether a swap is due at music time `t` (past the next entry's time).
  bool SwapDue(float t) const;

  Task LoadMapPoolTask(bool showProgress);
  Task ChangeMapTask();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int poolLoads_ = 0;
};

}  // namespace nf
