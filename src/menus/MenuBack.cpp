#include "menus/MenuBack.h"

#include "engine/input/Input.h"

namespace nf {

void MenuBack::Update() {
  if (!Input::backPressed()) return;
  if (closeTop && closeTop()) return;
  if (back) back();
}

}  // namespace nf
