/*
 * Passes a menu message to one receiver and drops it silently when there is none.
 */
#include "menus/MenuToast.h"

#include "ui/ToastManager.h"

namespace nf {

void MenuToast::Show(const std::string& text) {
  if (show) return show(text);
  if (ToastManager* toasts = ToastManager::Instance()) toasts->showToast(text);
}

}  // namespace nf
