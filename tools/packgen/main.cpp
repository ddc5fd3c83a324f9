// packgen: one archive per week id from the generated stages, and the
// manifest the game checks every download against.
//
//   packgen <catalogue.json> <stages> <out> <weekId>...
//
// A week's archive <out>/<weekId>.tar.gz holds, for each song of the week,
// every file maps/<id>.* and maps/<id>-* of the stages folder (the stage, its
// background, charts and event charts). <out>/manifest.json lists each
// archive's size and SHA-256 and every file inside with its size and SHA-256.
// Archives are byte-for-byte reproducible: sorted, no times, no owners.
#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Sha256(const std::string& bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &len, EVP_sha256(), nullptr);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < len; ++i) {
    hex += digits[out[i] >> 4];
    hex += digits[out[i] & 15];
  }
  return hex;
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

// The week's files, as paths relative to the assets folder, sorted.
std::vector<std::string> WeekFiles(const Json& catalogue, const std::string& weekId, const fs::path& assets) {
  std::vector<std::string> out;
  for (const auto& song : catalogue.at("songs")) {
    if (song.value("weekId", "") != weekId) continue;
    std::string id = song.at("id");
    for (const auto& e : fs::directory_iterator(assets / "maps")) {
      std::string name = e.path().filename().string();
      if (e.is_regular_file() && (StartsWith(name, id + ".") || StartsWith(name, id + "-")))
        out.push_back("maps/" + name);
    }
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

bool WriteArchive(const fs::path& path, const fs::path& assets, const std::vector<std::string>& files) {
  std::string bytes;
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_filter_option(a, "gzip", "timestamp", nullptr);  // no time in the gzip header
  archive_write_set_format_ustar(a);
  archive_write_set_bytes_in_last_block(a, 1);  // no padding after the gzip stream
  archive_write_open(
      a, &bytes, nullptr,
      [](archive*, void* user, const void* buf, size_t n) -> la_ssize_t {
        static_cast<std::string*>(user)->append(static_cast<const char*>(buf), n);
        return static_cast<la_ssize_t>(n);
      },
      nullptr);
  for (const auto& rel : files) {
    std::string content = ReadFile(assets / rel);
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, rel.c_str());
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, 0644);
    archive_entry_set_size(e, static_cast<la_int64_t>(content.size()));
    archive_entry_set_mtime(e, 0, 0);
    if (archive_write_header(a, e) != ARCHIVE_OK ||
        archive_write_data(a, content.data(), content.size()) != static_cast<la_ssize_t>(content.size())) {
      std::cerr << "packgen: " << archive_error_string(a) << "\n";
      archive_entry_free(e);
      archive_write_free(a);
      return false;
    }
    archive_entry_free(e);
  }
  archive_write_close(a);
  archive_write_free(a);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::cerr << "usage: packgen <catalogue.json> <stages> <out> <weekId>...\n";
    return 2;
  }
  Json catalogue = Json::parse(ReadFile(argv[1]));
  fs::path assets = argv[2], out = argv[3];
  fs::create_directories(out);
  Json manifest = {{"packs", Json::object()}};
  for (int i = 4; i < argc; ++i) {
    std::string week = argv[i];
    auto files = WeekFiles(catalogue, week, assets);
    if (files.empty()) {
      std::cerr << "packgen: no stage files for " << week << "\n";
      return 1;
    }
    Json listed = Json::array();
    for (const auto& rel : files) {
      std::string content = ReadFile(assets / rel);
      listed.push_back({{"path", rel}, {"size", content.size()}, {"sha256", Sha256(content)}});
    }
    std::string archiveName = week + ".tar.gz";
    if (!WriteArchive(out / archiveName, assets, files)) return 1;
    std::string archive = ReadFile(out / archiveName);
    manifest["packs"][week] = {
        {"archive", archiveName}, {"size", archive.size()}, {"sha256", Sha256(archive)}, {"files", listed}};
  }
  std::ofstream(out / "manifest.json") << manifest.dump(1) << "\n";
  return 0;
}
