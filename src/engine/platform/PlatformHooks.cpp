/*
 * Keeps one callback per hook for the process: setting one replaces the last, and an empty one
 * claims no event and draws nothing.
 */
#include "engine/platform/PlatformHooks.h"

namespace nf::PlatformHooks {
namespace {
EventHook gEvent;
std::function<void()> gPresent;
}  // namespace

void SetEventHook(EventHook hook) { gEvent = std::move(hook); }
void SetPresentHook(std::function<void()> hook) { gPresent = std::move(hook); }

bool RunEventHook(const SDL_Event& e) { return gEvent && gEvent(e); }

void RunPresentHook() {
  if (gPresent) gPresent();
}

}  // namespace nf::PlatformHooks
