#include "services/PackDownloadService.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/net/WebRequest.h"
#include "engine/store/Prefs.h"
#include "services/AssetPack.h"
#include "services/PackArchive.h"

namespace nf {

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// The preference wins; an empty one counts as unset and lets the environment variable decide.
std::string Setting(const char* pref, const char* env) {
  std::string v = Prefs::GetString(pref, "");
  if (v.empty())
    if (const char* e = std::getenv(env)) v = e;
  return v;
}

// Holds the digest of the archive a pack folder came from. It is written after unpacking succeeds,
// so a folder that has it was unpacked completely.
constexpr const char* kMarker = ".archive-sha256";

class PackDownload final : public AssetPackRequest {
 public:
  // The address is read once, here; changing the setting later does not affect a request already
  // made.
  explicit PackDownload(std::string weekId)
      : weekId_(std::move(weekId)), address_(PackDownloadService::PackAddress()) {}

  AssetPackStatus status() const override { return status_; }
  float progress() const override { return progress_; }
  AssetPackError error() const override { return error_; }
  std::shared_ptr<AssetPack> pack() const override { return pack_; }
  // Resumes where OnManifest stopped, relying on the `entry_` and `target_` it stored. An answer
  // at any other time is ignored.
  void OnCellularDataAnswer(bool accepted) override {
    if (status_ != AssetPackStatus::WaitingForWifi) return;
    if (!accepted) return Fail(AssetPackError::UserDeclined, "download without Wi-Fi declined");
    meteredAllowed_ = true;
    StartArchive();
  }
  void Cancel() override {
    if (isDone()) return;
    if (request_) request_->Abort();
    request_.reset();
    status_ = AssetPackStatus::Canceled;
    error_ = AssetPackError::Canceled;
  }

  void Update() override {
    if (isDone()) return;
    switch (stage_) {
      case Stage::Start: return StartManifest();
      // While the player is being asked, the stage is still Manifest but `request_` is empty, so
      // Update does nothing.
      case Stage::Manifest:
        if (request_ && request_->isDone()) OnManifest(TakeBody());
        return;
      case Stage::Archive:
        if (!request_) return;
        if (!request_->isDone()) {
          status_ = AssetPackStatus::Downloading;
          // The archive fills the span from 5 to 95 percent: half of it downloaded shows 0.05 +
          // 0.45 = 0.5. Complete sets the final 1.
          progress_ = 0.05f + 0.9f * request_->progress();
          return;
        }
        OnArchive(TakeBody());
        return;
    }
  }

 private:
  enum class Stage { Start, Manifest, Archive };

  void Fail(AssetPackError e, const std::string& why) {
    Log::Warning("Pack " + weekId_ + ": " + why);
    request_.reset();
    status_ = AssetPackStatus::Failed;
    error_ = e;
  }

  bool IsFile() const { return StartsWith(address_, "file://"); }

  // Starts a fetch of a file at the pack address; file:// reads at once.
  std::optional<std::vector<std::uint8_t>> Fetch(const std::string& name, std::size_t cap) {
    if (IsFile()) {
      auto bytes = Files::ReadBytes(address_.substr(7) + "/" + name);
      if (!bytes) return std::vector<std::uint8_t>{};  // an empty read is judged by its caller
      return bytes;
    }
    request_ = WebRequest::Get(address_ + "/" + name);
    request_->caFile = PackDownloadService::CaFile();
    request_->connectTimeoutMs = PackDownloadService::connectTimeoutMs;
    request_->timeoutMs = PackDownloadService::timeoutMs;
    request_->maxBodyBytes = cap;
    request_->Send();
    return std::nullopt;
  }

  // The finished request's body; nothing (and the failure set) when it failed.
  std::optional<std::vector<std::uint8_t>> TakeBody() {
    // Moved out first, so that `request_` is empty afterwards and the same response is never
    // handled twice.
    auto r = std::move(request_);
    if (!r->succeeded()) {
      Fail(r->result() == WebRequest::Result::ProtocolError ? AssetPackError::PackUnavailable
                                                            : AssetPackError::NetworkError,
           r->error());
      return std::nullopt;
    }
    return r->data();
  }

  void StartManifest() {
    // Must come before anything else uses the id, because it becomes part of folder names that are
    // later deleted and renamed.
    if (!PackArchive::IsSafeWeekId(weekId_)) return Fail(AssetPackError::PackUnavailable, "not a pack name");
    if (!PackDownloadService::IsAllowedAddress(address_))
      return Fail(AssetPackError::NetworkError, "pack address refused: " + address_);
    status_ = AssetPackStatus::Pending;
    stage_ = Stage::Manifest;
    if (auto now = Fetch("manifest.json", 4u << 20)) OnManifest(std::move(now));
  }

  void OnManifest(std::optional<std::vector<std::uint8_t>> body) {
    // No body means TakeBody has already recorded the failure.
    if (!body) return;
    if (body->empty()) return Fail(AssetPackError::NetworkError, "no manifest at " + address_);
    AssetPackError why = AssetPackError::NoError;
    auto entry = PackArchive::FindInManifest(
        std::string_view(reinterpret_cast<const char*>(body->data()), body->size()), weekId_, why);
    if (!entry) return Fail(why, "not in the manifest");
    entry_ = *entry;
    if (entry_.size > PackArchive::maxArchiveBytes) return Fail(AssetPackError::UnsafeArchive, "archive too large");
    target_ = PackDownloadService::PacksFolder() + "/" + weekId_;
    auto marker = Files::ReadText(target_ + "/" + kMarker);
    // A matching marker means this very archive is already unpacked. A changed digest in the
    // manifest leads to a new download.
    if (marker && *marker == entry_.sha256) return Complete();
    // Asked only after the manifest has arrived and only when a remote archive is really needed;
    // `meteredAllowed_` records a yes.
    if (PackDownloadService::IsMetered() && !meteredAllowed_ && !IsFile()) {
      status_ = AssetPackStatus::WaitingForWifi;
      return;
    }
    StartArchive();
  }

  void StartArchive() {
    stage_ = Stage::Archive;
    status_ = AssetPackStatus::Downloading;
    progress_ = 0.05f;
    // The listed size doubles as the cap on the response body.
    if (auto now = Fetch(entry_.archive, static_cast<std::size_t>(entry_.size))) OnArchive(std::move(now));
  }

  void OnArchive(std::optional<std::vector<std::uint8_t>> body) {
    if (!body) return;
    std::error_code ec;
    std::string packs = PackDownloadService::PacksFolder();
    fs::create_directories(packs, ec);
    // Unpacked beside the old copy, which stays until the new one is whole.
    static int counter = 0;
    // The counter keeps two requests for one week apart. It restarts with the program, so the line
    // below clears a folder of the same name left by an earlier run.
    std::string incoming = packs + "/.incoming-" + weekId_ + "-" + std::to_string(++counter);
    fs::remove_all(incoming, ec);
    std::string detail;
    AssetPackError e = PackArchive::Unpack(*body, entry_, incoming, detail);
    if (e != AssetPackError::NoError) return Fail(e, detail);
    if (!Files::WriteText(incoming + "/" + kMarker, entry_.sha256)) {
      fs::remove_all(incoming, ec);
      return Fail(AssetPackError::StorageError, "cannot write " + incoming);
    }
    // The old pack goes first because a rename cannot replace a folder that still has files in it.
    fs::remove_all(target_, ec);
    fs::rename(incoming, target_, ec);
    if (ec) {
      fs::remove_all(incoming, ec);
      return Fail(AssetPackError::StorageError, "cannot move the pack into " + target_);
    }
    Complete();
  }

  void Complete() {
    pack_ = std::make_shared<AssetPack>(weekId_, target_);
    progress_ = 1;
    status_ = AssetPackStatus::Completed;
  }

  std::string weekId_, address_, target_;
  Stage stage_ = Stage::Start;
  bool meteredAllowed_ = false;
  AssetPackStatus status_ = AssetPackStatus::Pending;
  AssetPackError error_ = AssetPackError::NoError;
  float progress_ = 0;
  std::shared_ptr<WebRequest> request_;
  PackManifestEntry entry_;
  std::shared_ptr<AssetPack> pack_;
};

}  // namespace

std::shared_ptr<AssetPackRequest> PackDownloadService::RetrieveAssetPackAsync(const std::string& weekId) {
  // Nothing is fetched yet; work starts with the first Update.
  return std::make_shared<PackDownload>(weekId);
}

std::string PackDownloadService::PackAddress() {
  std::string a = Setting("pack_address", "NOTEFALL_PACK_URL");
  if (a.empty()) {
    std::error_code ec;
    fs::path assets = fs::absolute(fs::path(Paths::assetsDir()).lexically_normal(), ec);
    // With a trailing slash, parent_path would only drop the slash: "/opt/game/assets/" must first
    // become "/opt/game/assets" for the packs folder to land in "/opt/game/packs".
    if (!assets.has_filename()) assets = assets.parent_path();
    a = "file://" + (assets.parent_path() / "packs").lexically_normal().string();
  }
  while (a.size() > 8 && a.back() == '/') a.pop_back();
  return a;
}

// Only the exact text "1" counts; "true" or "yes" means not metered.
bool PackDownloadService::IsMetered() { return Setting("pack_metered", "NOTEFALL_PACK_METERED") == "1"; }

std::string PackDownloadService::CaFile() { return Setting("pack_ca_file", "NOTEFALL_PACK_CA_FILE"); }

bool PackDownloadService::IsAllowedAddress(const std::string& a) {
  return StartsWith(a, "file:///") || WebRequest::IsSecureOrLocal(a);
}

std::string PackDownloadService::PacksFolder() { return Paths::dataDir() + "/packs"; }

}  // namespace nf
