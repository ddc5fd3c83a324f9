// Where the game backend lives and how the game signs in to it. None of these
// values ship with the game: each comes from a preference, else from an
// environment variable, and is empty when neither is set (then no request can
// be addressed and every call fails quietly).
//
//   preference          variable                      meaning
//   backend_host        NOTEFALL_BACKEND_HOST          host[:port] of the LIVE stage
//   backend_preview_host NOTEFALL_BACKEND_PREVIEW_HOST host of the PREVIEW stage (else the LIVE host)
//   backend_stage       NOTEFALL_BACKEND_STAGE         "LIVE" (default) or "PREVIEW"
//   backend_key         NOTEFALL_BACKEND_KEY           API key
//   backend_credential  NOTEFALL_BACKEND_CREDENTIAL    credential name
//   backend_secret      NOTEFALL_BACKEND_SECRET        credential secret (never logged)
//   backend_backup_url  NOTEFALL_BACKEND_BACKUP_URL    backup file server, no trailing "/"
//   backend_ca_file     NOTEFALL_BACKEND_CA_FILE       extra trusted certificates (PEM)
//
// The backend client and the force-update check read the same settings.
#pragma once
#include <string>
#include <string_view>

namespace nf {

enum class BackendStage { LIVE = 0, PREVIEW = 1 };

struct BackendSettings {
  BackendStage stage = BackendStage::LIVE;
  std::string host;
  std::string previewHost;
  std::string api_key;
  std::string credential;
  std::string credential_secret;
  std::string backupServerUrl;
  std::string caFile;

  /// The settings as the preferences and the environment give them now.
  static BackendSettings Load();

  /// The host for the current stage; "" when none is set.
  std::string HostForStage() const;
  /// "https://" + host + "/callback/" + key + "/" + credential + "/" + secret,
  /// or "" when the host, key, credential or secret is missing or would break
  /// the address.
  std::string CallbackUrl() const;

  static const char* StageName(BackendStage stage) { return stage == BackendStage::PREVIEW ? "PREVIEW" : "LIVE"; }
  /// The address with everything after "/callback/" hidden, for log lines.
  static std::string RedactUrl(std::string_view url);
};

}  // namespace nf
