// Joins the scene road to the layers below it: the menu scenes, the match's
// reload and the preloaded stage's music hooks of level control, the back
// key and the toasts that outlive scenes.
#pragma once

namespace nf {

void ConnectSceneRoad();

}  // namespace nf
