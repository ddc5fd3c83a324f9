// Week-pack archives made in the test: good ones with their manifest, and
// hostile ones (paths out of the pack, links, bombs) written with libarchive.
#pragma once
#include <archive.h>
#include <archive_entry.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/PackArchive.h"

namespace nf::test {

// Turns a list of in-memory items into gzip-compressed tar bytes, and describes the same items as
// manifest JSON. An item's content is file data for File and the target for both link kinds; Dir
// does not use it. Paths and targets are not checked here, so a hostile item is written like a
// good one. The manifest needs the finished archive as well as the items, since it records the
// size and hash of both.
struct PackItem {
  enum Kind { File, Symlink, Hardlink, Dir };
  std::string path;
  std::string content;  // the link target for links
  Kind kind = File;
};

inline std::vector<std::uint8_t> MakeTarGz(const std::vector<PackItem>& items) {
  std::vector<std::uint8_t> out;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  archive_write_open(
      a, &out, nullptr,
      [](archive*, void* user, const void* buf, size_t n) -> la_ssize_t {
        // libarchive hands over compressed output in blocks; returning n tells it that the whole
        // block was taken.
        auto* v = static_cast<std::vector<std::uint8_t>*>(user);
        auto* b = static_cast<const std::uint8_t*>(buf);
        v->insert(v->end(), b, b + n);
        return static_cast<la_ssize_t>(n);
      },
      nullptr);
  for (const auto& it : items) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, it.path.c_str());
    archive_entry_set_perm(e, 0644);
    switch (it.kind) {
      case PackItem::File:
        archive_entry_set_filetype(e, AE_IFREG);
        // The tar header stores the size ahead of the data, so it must be known before the header
        // is written.
        archive_entry_set_size(e, static_cast<la_int64_t>(it.content.size()));
        break;
      case PackItem::Symlink:
        archive_entry_set_filetype(e, AE_IFLNK);
        archive_entry_set_symlink(e, it.content.c_str());
        break;
      case PackItem::Hardlink:
        archive_entry_set_filetype(e, AE_IFREG);
        // A hard link is a regular-file entry with a target; no data follows it.
        archive_entry_set_hardlink(e, it.content.c_str());
        break;
      case PackItem::Dir:
        archive_entry_set_filetype(e, AE_IFDIR);
        archive_entry_set_perm(e, 0755);
        break;
    }
    archive_write_header(a, e);
    if (it.kind == PackItem::File && !it.content.empty()) archive_write_data(a, it.content.data(), it.content.size());
    archive_entry_free(e);
  }
  // Closing flushes the last blocks through the callback, so `out` is complete only from here on.
  archive_write_close(a);
  archive_write_free(a);
  return out;
}

inline std::string Sha(const std::string& s) {
  return PackArchive::Sha256(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
}

/// The manifest entry for an archive made of `items` (files only).
inline nlohmann::json ManifestEntry(const std::string& archiveName, const std::vector<std::uint8_t>& archive,
                                    const std::vector<PackItem>& items) {
  nlohmann::json files = nlohmann::json::array();
  for (const auto& it : items)
    if (it.kind == PackItem::File)
      files.push_back({{"path", it.path}, {"size", it.content.size()}, {"sha256", Sha(it.content)}});
  // Size and hash here cover the compressed bytes, while those under "files" cover the unpacked
  // content.
  return {
      {"archive", archiveName}, {"size", archive.size()}, {"sha256", PackArchive::Sha256(archive)}, {"files", files}};
}

/// A small stage the pack holds for song `id`.
inline std::vector<PackItem> StagePack(const std::string& id) {
  return {{"maps/" + id + ".json", R"({"id":")" + id + R"(","myPlayer":{"char":"default-pl"}})"},
          {"maps/" + id + "-notes.json", R"({"track_1":[]})"},
          {"maps/" + id + "-bg.png", std::string(300, 'p')}};
}

}  // namespace nf::test
