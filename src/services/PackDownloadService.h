// The game's own week-pack delivery: reads the manifest at the pack address,
// downloads the week's archive with progress, checks it against the manifest
// and unpacks it into <data>/packs/<weekId>/. A pack already unpacked from
// the same archive is used without downloading it again.
//
// The pack address is the preference "pack_address", else NOTEFALL_PACK_URL,
// else the build's own packs folder beside the assets as a file:// address,
// so the game plays pack songs offline. Remote addresses must be https
// (plain http only to this machine); extra trusted certificates come from
// "pack_ca_file" / NOTEFALL_PACK_CA_FILE.
#pragma once
#include <memory>
#include <string>

#include "services/AssetPackService.h"

namespace nf {

class PackDownloadService : public AssetPackService {
 public:
  std::shared_ptr<AssetPackRequest> RetrieveAssetPackAsync(const std::string& weekId) override;

  /// The configured pack address, without a trailing "/".
  static std::string PackAddress();
  static std::string CaFile();
  /// The connection counts as metered ("pack_metered" / NOTEFALL_PACK_METERED
  /// = "1"): a remote archive waits for the player's consent first.
  static bool IsMetered();
  /// file://, https://, or http:// to 127.0.0.1 / localhost.
  static bool IsAllowedAddress(const std::string& address);
  /// <data>/packs
  static std::string PacksFolder();

  static inline long connectTimeoutMs = 10000;
  static inline long timeoutMs = 120000;
};

}  // namespace nf
