// The week asset-pack downloader, as far as the level control needs it: which
// week's pack was loaded last. Downloading comes with the online services.
#pragma once
#include <string>

#include "foundation/Singleton.h"

namespace nf {

class AssetDeliveryDownload : public Singleton<AssetDeliveryDownload> {
 public:
  /// Week id of the pack loaded last; "" before any load.
  std::string weekId;
};

}  // namespace nf
