// Narrow hooks into the window backend for developer tools (the console):
// a look at each window event before the game's input, and a chance to draw
// after the frame and before it is shown. Unused in headless runs.
#pragma once
#include <functional>

union SDL_Event;

namespace nf::PlatformHooks {

/// Sees each event first; returning true keeps it from the game's input
/// (quit requests always go through).
using EventHook = std::function<bool(const SDL_Event&)>;
void SetEventHook(EventHook hook);
/// Draws on top of the finished frame, just before it is presented.
void SetPresentHook(std::function<void()> hook);

// Platform side.
bool RunEventHook(const SDL_Event& e);
void RunPresentHook();

}  // namespace nf::PlatformHooks
