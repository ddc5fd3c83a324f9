/*
 * Collects the backend's host, stage and sign-in values and turns them into the address requests
 * go to. Load takes a snapshot, so a later change to a preference reaches a caller through another
 * Load. CallbackUrl picks the host through HostForStage and gives "" unless every part passes its
 * character check. RedactUrl shortens such an address for log lines.
 */
#include "services/BackendSettings.h"

#include <cstdlib>

#include "engine/store/Prefs.h"

namespace nf {
namespace {

// A preference stored as "" counts as unset, so the variable is still tried. The null test matters
// because a std::string cannot be assigned a null pointer.
std::string Setting(const char* pref, const char* env) {
  std::string v = Prefs::GetString(pref, "");
  if (v.empty())
    if (const char* e = std::getenv(env)) v = e;
  return v;
}

// Letters, digits and a few marks only: a value with "/", "?", "#" or a space
// would change which address the secret is sent to.
bool IsPathWord(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.' || c == '~';
    if (!ok) return false;
  }
  return true;
}

// Admits what a port or a bracketed IPv6 address needs, as in "[::1]:8443". A "/" or "@" is
// refused, since either would change which part of the address is the host.
bool IsHost(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
              c == ':' || c == '[' || c == ']';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

// The stage must be exactly "PREVIEW"; "preview" or an empty value gives LIVE.
BackendSettings BackendSettings::Load() {
  BackendSettings s;
  s.stage =
      Setting("backend_stage", "NOTEFALL_BACKEND_STAGE") == "PREVIEW" ? BackendStage::PREVIEW : BackendStage::LIVE;
  s.host = Setting("backend_host", "NOTEFALL_BACKEND_HOST");
  s.previewHost = Setting("backend_preview_host", "NOTEFALL_BACKEND_PREVIEW_HOST");
  s.api_key = Setting("backend_key", "NOTEFALL_BACKEND_KEY");
  s.credential = Setting("backend_credential", "NOTEFALL_BACKEND_CREDENTIAL");
  s.credential_secret = Setting("backend_secret", "NOTEFALL_BACKEND_SECRET");
  s.backupServerUrl = Setting("backend_backup_url", "NOTEFALL_BACKEND_BACKUP_URL");
  while (!s.backupServerUrl.empty() && s.backupServerUrl.back() == '/') s.backupServerUrl.pop_back();
  s.caFile = Setting("backend_ca_file", "NOTEFALL_BACKEND_CA_FILE");
  return s;
}

std::string BackendSettings::HostForStage() const {
  if (stage == BackendStage::PREVIEW && !previewHost.empty()) return previewHost;
  return host;
}

std::string BackendSettings::CallbackUrl() const {
  std::string h = HostForStage();
  if (!IsHost(h) || !IsPathWord(api_key) || !IsPathWord(credential) || !IsPathWord(credential_secret)) return "";
  return "https://" + h + "/callback/" + api_key + "/" + credential + "/" + credential_secret;
}

std::string BackendSettings::RedactUrl(std::string_view url) {
  constexpr std::string_view kMark = "/callback/";
  auto at = url.find(kMark);
  if (at == std::string_view::npos) return std::string(url);
  return std::string(url.substr(0, at + kMark.size())) + "***";
}

}  // namespace nf
