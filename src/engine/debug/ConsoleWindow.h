// The console's window: Dear ImGui over the game window's SDL renderer.
// Only opened in developer mode with a real window; F1 shows and hides it.
#pragma once

namespace nf::ConsoleWindow {

/// Starts ImGui on the current window's renderer and hooks its events and
/// drawing into the platform; false (and a log line) without a window.
bool Open();
void Close();
bool isOpen();
bool visible();
void SetVisible(bool show);

}  // namespace nf::ConsoleWindow
