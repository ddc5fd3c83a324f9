/*
 * Turns a manifest text into a checked entry for one week, then turns archive bytes into a folder
 * holding exactly the files that entry lists. FindInManifest supplies the entry for Unpack, which
 * compares the whole archive's size and digest before UnpackInto lets libarchive read it.
 * UnpackInto streams each file to disk while hashing and counting it, and stops at the first
 * mismatch with a reason in `detail`. Unpack then deletes the folder it made. No state is kept
 * between calls.
 */
#include "services/PackArchive.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/io/Files.h"

namespace nf {

namespace fs = std::filesystem;

// The switch has no default label, so a compiler that checks switches can point at an enumerator
// added without a name.
const char* AssetPackErrorName(AssetPackError e) {
  switch (e) {
    case AssetPackError::NoError: return "NoError";
    case AssetPackError::NetworkError: return "NetworkError";
    case AssetPackError::PackUnavailable: return "PackUnavailable";
    case AssetPackError::InvalidManifest: return "InvalidManifest";
    case AssetPackError::HashMismatch: return "HashMismatch";
    case AssetPackError::UnsafeArchive: return "UnsafeArchive";
    case AssetPackError::StorageError: return "StorageError";
    case AssetPackError::UserDeclined: return "UserDeclined";
    case AssetPackError::Canceled: return "Canceled";
  }
  return "Unknown";
}

namespace {

// One digest per object: Add the data in as many pieces as needed, then call Hex once, since
// finalising ends the computation. The object owns `ctx` and frees it, so it must not be copied.
struct Sha256State {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  Sha256State() { EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr); }
  ~Sha256State() { EVP_MD_CTX_free(ctx); }
  void Add(const void* p, std::size_t n) { EVP_DigestUpdate(ctx, p, n); }
  std::string Hex() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx, out, &len);
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < len; ++i) {
      // High half first, then low half: byte 0xA7 becomes "a7". The 32 digest bytes give the 64
      // characters FindInManifest demands.
      hex += digits[out[i] >> 4];
      hex += digits[out[i] & 15];
    }
    return hex;
  }
};

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

bool IsSafeEntryPath(std::string_view p) {
  if (!Paths::IsSafeRelative(p)) return false;
  // Also refuse "./" tricks and empty components, which a manifest never lists.
  for (std::size_t i = 0, start = 0; i <= p.size(); ++i)
    if (i == p.size() || p[i] == '/') {
      // The loop goes one step past the last character so that the final component is judged too:
      // "maps//x" gives "maps", then an empty part, and is refused, as is "maps/".
      std::string_view part = p.substr(start, i - start);
      if (part.empty() || part == "." || part == "..") return false;
      start = i + 1;
    }
  return true;
}

// Expects bytes whose digest already matched and an existing `target`. A failure can leave
// half-written files, which Unpack removes.
AssetPackError UnpackInto(std::span<const std::uint8_t> bytes, const PackManifestEntry& entry, const fs::path& target,
                          std::string& detail) {
  std::map<std::string, const PackFileEntry*> expected;
  for (const auto& f : entry.files) expected[f.path] = &f;

  std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
  archive_read_support_filter_all(a.get());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_zip(a.get());
  if (archive_read_open_memory(a.get(), bytes.data(), bytes.size()) != ARCHIVE_OK) {
    detail = archive_error_string(a.get()) ? archive_error_string(a.get()) : "not an archive";
    return AssetPackError::UnsafeArchive;
  }
  std::uint64_t total = 0;
  std::map<std::string, bool> seen;
  archive_entry* e = nullptr;
  for (;;) {
    int rc = archive_read_next_header(a.get(), &e);
    if (rc == ARCHIVE_EOF) break;
    // Stricter than libarchive requires: a mere warning on a header also refuses the archive.
    if (rc != ARCHIVE_OK) {
      detail = archive_error_string(a.get()) ? archive_error_string(a.get()) : "damaged archive";
      return AssetPackError::UnsafeArchive;
    }
    const char* rawName = archive_entry_pathname(e);
    std::string name = rawName ? rawName : "";
    // Folder entries are skipped unread; the folders needed are made from the paths of the files.
    if (archive_entry_filetype(e) == AE_IFDIR) continue;
    // A hard link can carry the type of a regular file, so links are tested separately.
    if (archive_entry_filetype(e) != AE_IFREG || archive_entry_hardlink(e) || archive_entry_symlink(e)) {
      detail = "not a plain file: " + name;
      return AssetPackError::UnsafeArchive;
    }
    if (!IsSafeEntryPath(name)) {
      detail = "path outside the pack: " + name;
      return AssetPackError::UnsafeArchive;
    }
    auto want = expected.find(name);
    // A second entry of the same name is refused too, or it would overwrite a file that had
    // already passed its check.
    if (want == expected.end() || seen[name]) {
      detail = "file not in the manifest: " + name;
      return AssetPackError::HashMismatch;
    }
    seen[name] = true;
    fs::path out = target / name;
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    if (!file) {
      detail = "cannot write " + out.string();
      return AssetPackError::StorageError;
    }
    // The header's size may lie: count what actually inflates.
    Sha256State sha;
    std::uint64_t written = 0;
    char buf[64 * 1024];
    for (;;) {
      la_ssize_t n = archive_read_data(a.get(), buf, sizeof buf);
      if (n == 0) break;
      if (n < 0) {
        detail = archive_error_string(a.get()) ? archive_error_string(a.get()) : "damaged archive";
        return AssetPackError::UnsafeArchive;
      }
      written += static_cast<std::uint64_t>(n);
      total += static_cast<std::uint64_t>(n);
      // Tested before the write, so no more than the listed size reaches the disk. With a listed
      // size of 100000, two full reads make 131072 and the second block is never written.
      if (written > want->second->size || total > PackArchive::maxUnpackedBytes) {
        detail = "file inflates past its size: " + name;
        return AssetPackError::UnsafeArchive;
      }
      sha.Add(buf, static_cast<std::size_t>(n));
      file.write(buf, n);
    }
    file.close();
    // Closing flushes the buffer, and stream errors stick, so this one test also catches a write
    // that failed earlier in the loop.
    if (!file) {
      detail = "cannot write " + out.string();
      return AssetPackError::StorageError;
    }
    if (written != want->second->size || sha.Hex() != want->second->sha256) {
      detail = "file differs from the manifest: " + name;
      return AssetPackError::HashMismatch;
    }
  }
  // The loop above sees only what the archive holds; this one catches listed files it never
  // delivered.
  for (const auto& f : entry.files)
    if (!seen[f.path]) {
      detail = "file missing from the archive: " + f.path;
      return AssetPackError::HashMismatch;
    }
  return AssetPackError::NoError;
}

}  // namespace

std::string PackArchive::Sha256(std::span<const std::uint8_t> bytes) {
  Sha256State s;
  s.Add(bytes.data(), bytes.size());
  return s.Hex();
}

bool PackArchive::IsSafeWeekId(std::string_view weekId) {
  if (weekId.empty() || weekId.size() > 64) return false;
  for (char c : weekId) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<PackManifestEntry> PackArchive::FindInManifest(std::string_view manifest, const std::string& weekId,
                                                             AssetPackError& error) {
  auto j = nlohmann::json::parse(manifest.begin(), manifest.end(), nullptr, false);
  // Set ahead of the checks so that each plain `return std::nullopt` below reports a bad manifest;
  // it becomes NoError only once the whole entry has passed.
  error = AssetPackError::InvalidManifest;
  if (!j.is_object() || !j.contains("packs") || !j["packs"].is_object()) return std::nullopt;
  auto it = j["packs"].find(weekId);
  if (it == j["packs"].end()) {
    error = AssetPackError::PackUnavailable;
    return std::nullopt;
  }
  const auto& p = *it;
  auto text = [](const nlohmann::json& o, const char* k) {
    auto f = o.find(k);
    return f != o.end() && f->is_string() ? f->get<std::string>() : std::string();
  };
  // Accepts unsigned whole numbers only: -1, 1.5 and "12" in quotes all count as missing. Zero is
  // a valid size, hence the optional.
  auto size = [](const nlohmann::json& o, const char* k) -> std::optional<std::uint64_t> {
    auto f = o.find(k);
    if (f == o.end() || !f->is_number_unsigned()) return std::nullopt;
    return f->get<std::uint64_t>();
  };
  if (!p.is_object()) return std::nullopt;
  PackManifestEntry e;
  e.weekId = weekId;
  e.archive = text(p, "archive");
  e.sha256 = text(p, "sha256");
  auto s = size(p, "size");
  // The archive must be a bare file name, as it is appended to the pack address. Only the digest's
  // length is tested here; one in capitals passes but never matches the lower-case result of Hex.
  if (!s || !IsSafeEntryPath(e.archive) || e.archive.find('/') != std::string::npos || e.sha256.size() != 64)
    return std::nullopt;
  e.size = *s;
  auto files = p.find("files");
  if (files == p.end() || !files->is_array()) return std::nullopt;
  for (const auto& f : *files) {
    if (!f.is_object()) return std::nullopt;
    PackFileEntry fe{text(f, "path"), 0, text(f, "sha256")};
    auto fs = size(f, "size");
    if (!fs || !IsSafeEntryPath(fe.path) || fe.sha256.size() != 64) return std::nullopt;
    fe.size = *fs;
    e.files.push_back(std::move(fe));
  }
  error = AssetPackError::NoError;
  return e;
}

AssetPackError PackArchive::Unpack(std::span<const std::uint8_t> archive, const PackManifestEntry& entry,
                                   const std::string& target, std::string& detail) {
  if (archive.size() != entry.size || Sha256(archive) != entry.sha256) {
    detail = "archive differs from the manifest";
    return AssetPackError::HashMismatch;
  }
  std::error_code ec;
  // Refusing an existing folder matters for the cleanup below: remove_all may only ever hit a
  // folder made by this call.
  if (fs::exists(target, ec) || !fs::create_directories(target, ec)) {
    detail = "cannot make " + target;
    return AssetPackError::StorageError;
  }
  AssetPackError result = UnpackInto(archive, entry, target, detail);
  if (result != AssetPackError::NoError) fs::remove_all(target, ec);
  return result;
}

}  // namespace nf
