// Downloaded pictures and texts in the persistent data folder: promotion
// pictures by slot id, song charts as "/" + id + ".json".
//
// Every file name is relative to the data folder; one leading "/" is allowed
// (the callers write "/" + id + ".json"). A name that could leave the folder
// ("..", absolute, NUL, backslash) is refused and logged, and its file counts
// as missing. Writes replace files atomically, so a cut download never leaves
// half a chart or picture behind.
//
// Download types: "image" stores the body re-encoded as PNG, and a body that
// is no picture is a failed download; "json" stores the bytes unchanged.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"

namespace nf {

class ImageDownloader : public Component {
 public:
  /// Saves the body at `imagePath` unless that file already exists.
  static std::shared_ptr<WebRequest> download(const std::string& url, const std::string& imagePath,
                                              const std::string& type);
  /// Saves the body at `imagePath`, replacing any file, then calls back with
  /// true. A failed request, a body that does not suit the type, a failed
  /// write or an unknown type call back with false and leave the file as it was.
  static std::shared_ptr<WebRequest> download(const std::string& url, const std::string& imagePath,
                                              const std::string& type,
                                              std::function<void(bool ok, bool unused)> callback);

  /// The stored picture, decoded; nothing when missing, empty or not a picture.
  static std::optional<DecodedImage> loadPicture(const std::string& fileName);
  /// The stored picture as one sprite covering it, pivot at the centre; null
  /// when the file is missing, empty or not a picture.
  static std::shared_ptr<Sprite> loadSprite(const std::string& fileName);
  /// Downloads a picture and hands it over as a texture; not called back on failure.
  static void LoadImgFromURL(const std::string& imgURL, std::function<void(std::shared_ptr<Texture>)> callback);
  /// The whole stored text; "" (and a log line) on failure.
  static std::string loadText(const std::string& fileName);
  /// Replaces the stored text; false (logged) when it could not be written.
  static bool writeText(const std::string& fileName, const std::string& text);
  static bool isFileExist(const std::string& fileName);

  /// The data-folder path for a stored name, or nothing when the name is unsafe.
  static std::optional<std::string> PathOf(const std::string& fileName);
  /// Width and height a PNG or JPEG header claims, read without decoding;
  /// nothing for other or cut-off data.
  static std::optional<std::pair<long, long>> PeekImageSize(const std::vector<std::uint8_t>& bytes);
  /// Limits of every download.
  static inline long requestTimeoutMs = 30000;
  static inline std::size_t maxBodyBytes = 8u << 20;
  /// Largest width or height a downloaded picture may have.
  static constexpr int kMaxImageSide = 8192;
};

}  // namespace nf
