// The seam between the engine and its backend: one implementation a file
// (SdlPlatform: a real window; HeadlessPlatform: no window, fixed clock).
#pragma once
#include <memory>
#include <string>

#include "engine/core/Time.h"

namespace nf {

struct EngineConfig;

class Platform {
 public:
  virtual ~Platform() = default;
  /// False when the backend cannot start (the engine then logs and stops).
  virtual bool Init(const EngineConfig& config) = 0;
  /// Reads pending OS events; sets `quit` when the user closes the game.
  virtual void PollEvents(bool& quit) = 0;
  /// Draws the frame and shows it.
  virtual void Present() = 0;
  /// Milliseconds the last Present spent waiting for the display to take
  /// the frame (vertical sync), which is not work of the frame.
  virtual double lastPresentWaitMs() const { return 0; }
  /// Sleeps to hold the target frame rate (the headless backend waits only
  /// while real work is pending, to keep pace with the wall clock).
  virtual void WaitForNextFrame() {}
  virtual void Shutdown() = 0;
  virtual IClock& clock() = 0;
  virtual bool headless() const = 0;
  /// The driver that shows the frames ("opengl", "software"); "" headless.
  virtual std::string rendererName() const { return ""; }
  /// Hands an already checked link to the system's opener; headless does nothing.
  virtual void OpenURL(const std::string& url) { (void)url; }
};

std::unique_ptr<Platform> CreateSdlPlatform();
std::unique_ptr<Platform> CreateHeadlessPlatform();

}  // namespace nf
