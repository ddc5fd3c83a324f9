#include "menus/MenuToast.h"

#include "engine/core/Log.h"

namespace nf {

void MenuToast::Show(const std::string& text) {
  Log::Info("Toast: " + text);
  if (show) show(text);
}

}  // namespace nf
