// Sets up the scene road: the menu scenes, the back key and the toasts that
// outlive scenes.
#pragma once

namespace nf {

void ConnectSceneRoad();

}  // namespace nf
