// The song catalogue: the authored list of songs and the current event.
// Read from the packaged JSON "Data/SongData" whose keys are the field names.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "foundation/EventData.h"
#include "foundation/Song.h"

namespace nf {

class SongData {
 public:
  std::vector<SongPtr> listSong;
  EventData eventData;

  void ClearSongs() { listSong = {}; }
  /// Appends a locked, offline song that has chart data and vocals.
  void AddSong(const std::string& songName, const std::string& fileId, const std::string& singer,
               const std::string& id);

  /// Builds a catalogue from its JSON. Songs whose id is empty, cannot be
  /// part of a file name, or holds a "," (ids are stored comma-joined) are
  /// left out and logged. Null when the text is not a JSON object.
  static std::shared_ptr<SongData> FromJson(std::string_view text);
  static std::shared_ptr<SongData> FromJsonValue(const Json& root);
  /// The packaged catalogue; null (logged) when it is missing or unreadable.
  static std::shared_ptr<SongData> LoadResource(std::string_view path = "Data/SongData");

  /// True when an id may become part of a file path and a stored id list.
  static bool IsUsableId(std::string_view id);
};

using SongDataPtr = std::shared_ptr<SongData>;

}  // namespace nf
