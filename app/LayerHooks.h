// Joins the layers where a lower one reaches a higher one: the saved state's
// fade, the level control's match reload and preloaded stage music, and the
// tappable sprites' hold on the match's lanes. The other joins sit beside it
// (MatchAdsBridge, OnlineServices, ImportJob).
#pragma once

namespace nf {

void ConnectLayerHooks();

}  // namespace nf
