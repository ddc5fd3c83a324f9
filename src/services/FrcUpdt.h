// The force-update check: a component on its own object that, when it
// starts, asks the backend for the advert and update settings, but only while
// remote configuration allows backend calls ("ISCLLAPI" of 1 or more).
//
// There is no backend client in this build yet: `requestConfig` is its seam.
// Unset, an enabled check logs that it was skipped and does nothing else.
#pragma once
#include <functional>

#include "engine/core/Object.h"

namespace nf {

class FrcUpdt : public Component {
 public:
  /// Packaged template name the match instantiates after moving to the next song.
  static constexpr const char* kTemplate = "FrcUpdt";
  /// The backend request; called once per started check when calls are allowed.
  static inline std::function<void(FrcUpdt&)> requestConfig;

  /// Makes `kTemplate` available: an object carrying one FrcUpdt.
  static void RegisterTemplate();

  bool requested = false;

 protected:
  void Start() override;
};

}  // namespace nf
