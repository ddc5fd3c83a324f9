// Where mixed audio goes; one file per backend.
#pragma once
#include <memory>
#include <string>

namespace nf::audio {

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  /// Called once a frame with the frame's unscaled seconds.
  virtual void Update(double unscaledDelta) = 0;
  virtual int bufferFrames() const = 0;
  virtual bool isDevice() const = 0;
};

std::unique_ptr<AudioOutput> CreateNullOutput();
/// Null (with `error` set) when no device opens.
std::unique_ptr<AudioOutput> CreateSdlOutput(std::string& error);

}  // namespace nf::audio
