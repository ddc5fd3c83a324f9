#include "services/FrcUpdt.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "foundation/GameConst.h"

namespace nf {

void FrcUpdt::RegisterTemplate() {
  Templates::Register(kTemplate, [](SceneObject& root) { root.AddComponent<FrcUpdt>(); });
}

void FrcUpdt::Start() {
  if (GameConst::BackendCallsOn < 1) return;
  if (!requestConfig) {
    Log::Info("FrcUpdt: no backend client, update check skipped");
    return;
  }
  requested = true;
  requestConfig(*this);
}

}  // namespace nf
