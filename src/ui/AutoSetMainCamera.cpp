#include "ui/AutoSetMainCamera.h"

#include "engine/render/Camera.h"

namespace nf {

Camera* AutoSetMainCamera::MainCamera() { return Camera::main(); }

}  // namespace nf
