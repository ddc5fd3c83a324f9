// "UiKit": a developer scene with the shared interface pieces on one screen
// (toasts, a popup, the exit panel of the back key), for checking them by
// eye and from `--script` runs.
#pragma once

namespace nf::uikit {

void RegisterUiKitScene();

}  // namespace nf::uikit
