// Unpacking a week pack: only the files the manifest lists, byte for byte,
// and nothing ever written outside the pack folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "PackFixtures.h"
#include "engine/io/Files.h"
#include "services/AssetPack.h"
#include "services/PackArchive.h"
#include "support/TestEngine.h"

namespace nf::test {
namespace {

namespace fs = std::filesystem;

// Wraps one pack description in a manifest and sends it through FindInManifest, so the tests
// unpack with an entry the real parser has accepted. If it is refused, the test is marked as
// failed and an empty entry is returned.
PackManifestEntry EntryOf(const nlohmann::json& j) {
  AssetPackError why;
  nlohmann::json m = {{"packs", {{"week6", j}}}};
  auto e = PackArchive::FindInManifest(m.dump(), "week6", why);
  EXPECT_TRUE(e.has_value());
  return e.value_or(PackManifestEntry{});
}

TEST(PackArchiveTest, UnpacksTheListedFilesAndFindsTheStages) {
  TempDir dir;
  auto items = StagePack("vela_glass-garden");
  auto bytes = MakeTarGz(items);
  std::string detail;
  ASSERT_EQ(PackArchive::Unpack(bytes, EntryOf(ManifestEntry("week6.tar.gz", bytes, items)), dir / "week6", detail),
            AssetPackError::NoError)
      << detail;
  EXPECT_EQ(Files::ReadText(dir / "week6/maps/vela_glass-garden-notes.json"), R"({"track_1":[]})");
  AssetPack pack("week6", dir / "week6");
  // The chart and the background lie in the same maps folder, but only the stage counts as an
  // object.
  EXPECT_EQ(pack.objectNames(), std::vector<std::string>{"vela_glass-garden"});
  EXPECT_TRUE(pack.Contains("vela_glass-garden"));
  EXPECT_NE(pack.FilePath("maps/vela_glass-garden-bg.png"), "");
  // The path would lead back to a file that exists, but it leaves the pack folder on the way, so
  // it is refused and gives an empty string.
  EXPECT_EQ(pack.FilePath("../week6/maps/vela_glass-garden.json"), "");
  EXPECT_NE(pack.LoadObjectText("vela_glass-garden").value_or("").find("myPlayer"), std::string::npos);
  EXPECT_FALSE(pack.LoadObjectText("vela_glass-garden-notes").has_value());  // a chart, not a stage
  int unloaded = 0;
  pack.onUnload.Add([&] { ++unloaded; });
  pack.Unload();
  // The second call must do nothing: the listener runs once, and unloaded stays at 1.
  pack.Unload();
  EXPECT_EQ(unloaded, 1);
  EXPECT_FALSE(pack.Contains("vela_glass-garden"));
  EXPECT_FALSE(pack.LoadObjectText("vela_glass-garden").has_value());
}

TEST(PackArchiveTest, RefusesHostileOrDamagedArchivesAndLeavesNothing) {
  const std::string stage = R"({"myPlayer":{}})";
  struct Case {
    const char* name;
    std::vector<PackItem> items;   // what the archive holds
    std::vector<PackItem> listed;  // what the manifest lists (empty: the same)
    AssetPackError want;
  };
  // Paths that lead outside and links of both kinds give UnsafeArchive. Plain files whose set or
  // content disagrees with the list give HashMismatch. A file larger than listed counts as unsafe
  // too: here 1048576 zero bytes stand against the 4 bytes of "tiny".
  std::vector<Case> cases = {
      {"parent path", {{"../x", "evil"}}, {{"x", "evil"}}, AssetPackError::UnsafeArchive},
      {"nested parent path", {{"maps/../../x", "evil"}}, {{"x", "evil"}}, AssetPackError::UnsafeArchive},
      {"absolute path", {{"/tmp/notefall-pack-abs", "evil"}}, {{"x", "evil"}}, AssetPackError::UnsafeArchive},
      {"symlink",
       {{"maps/link", "/etc/passwd", PackItem::Symlink}},
       {{"maps/link", ""}},
       AssetPackError::UnsafeArchive},
      {"hard link",
       {{"maps/a.json", stage}, {"maps/b", "maps/a.json", PackItem::Hardlink}},
       {{"maps/a.json", stage}, {"maps/b", ""}},
       AssetPackError::UnsafeArchive},
      {"file not listed",
       {{"maps/a.json", stage}, {"maps/extra.json", "{}"}},
       {{"maps/a.json", stage}},
       AssetPackError::HashMismatch},
      {"listed file missing",
       {{"maps/a.json", stage}},
       {{"maps/a.json", stage}, {"maps/b.json", "{}"}},
       AssetPackError::HashMismatch},
      {"file differs", {{"maps/a.json", stage}}, {{"maps/a.json", R"({"myPlayer":[]})"}}, AssetPackError::HashMismatch},
      {"inflates past its listed size",
       {{"maps/big.bin", std::string(1 << 20, '\0')}},
       {{"maps/big.bin", "tiny"}},
       AssetPackError::UnsafeArchive},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    auto bytes = MakeTarGz(c.items);
    // Built from the same bytes that are unpacked, so the refusal comes from the entries inside
    // and not from an altered archive.
    auto entry = ManifestEntry("week6.tar.gz", bytes, c.listed.empty() ? c.items : c.listed);
    // The manifest lists safe names: only the archive itself is hostile.
    std::string detail;
    EXPECT_EQ(PackArchive::Unpack(bytes, EntryOf(entry), dir / "packs/week6", detail), c.want) << detail;
    // The target lies two levels down so that escapes can be seen. From packs/week6, both ../x and
    // maps/../../x would end up as packs/x; the check of dir / "x" covers one level higher.
    EXPECT_FALSE(fs::exists(dir / "packs/week6"));
    EXPECT_FALSE(fs::exists(dir / "packs/x"));
    EXPECT_FALSE(fs::exists(dir / "x"));
  }
  EXPECT_FALSE(fs::exists("/tmp/notefall-pack-abs"));
}

TEST(PackArchiveTest, RefusesAnArchiveThatDiffersFromTheManifestBeforeUnpacking) {
  TempDir dir;
  auto items = StagePack("s");
  auto bytes = MakeTarGz(items);
  auto entry = EntryOf(ManifestEntry("week6.tar.gz", bytes, items));
  // XOR with a nonzero value always changes the byte, while the length stays the same, so the size
  // in the manifest still fits and only the hash can reveal the change. The entry must be made
  // before this line.
  bytes[bytes.size() / 2] ^= 0x5a;
  std::string detail;
  EXPECT_EQ(PackArchive::Unpack(bytes, entry, dir / "week6", detail), AssetPackError::HashMismatch);
  EXPECT_FALSE(fs::exists(dir / "week6"));
}

TEST(PackArchiveTest, ABombPastTheTotalCapIsRefused) {
  TempDir dir;
  // The manifest lists the true size of 8388608 bytes, so the comparison with the listed size has
  // nothing to object to and the cap on the total has to stop it.
  std::vector<PackItem> items = {{"maps/zeros.bin", std::string(8 << 20, '\0')}};
  auto bytes = MakeTarGz(items);
  EXPECT_LT(bytes.size(), 64u << 10);  // a few KB that inflate to 8 MB
  auto saved = PackArchive::maxUnpackedBytes;
  // The cap is static and shared with the other tests, so the saved value is put back after the
  // call. 1048576 bytes is an eighth of what the archive inflates to.
  PackArchive::maxUnpackedBytes = 1 << 20;
  std::string detail;
  EXPECT_EQ(PackArchive::Unpack(bytes, EntryOf(ManifestEntry("w.tar.gz", bytes, items)), dir / "week6", detail),
            AssetPackError::UnsafeArchive);
  PackArchive::maxUnpackedBytes = saved;
  EXPECT_FALSE(fs::exists(dir / "week6"));
}

TEST(PackArchiveTest, ManifestsThatCannotBeTrusted) {
  struct Case {
    std::string manifest;
    AssetPackError want;
  };
  // 64 hex digits have the form of a SHA-256, so a refusal below is due to the path or the size
  // and not to the hash. A well-formed manifest without the week gives PackUnavailable, not
  // InvalidManifest.
  const std::string sha(64, 'a');
  const std::vector<Case> cases = {
      {"not json", AssetPackError::InvalidManifest},
      {R"({"packs":{}})", AssetPackError::PackUnavailable},
      {R"({"packs":{"week6":{"archive":"../w.tar.gz","size":1,"sha256":")" + sha + R"(","files":[]}}})",
       AssetPackError::InvalidManifest},
      {R"({"packs":{"week6":{"archive":"w.tar.gz","size":-1,"sha256":")" + sha + R"(","files":[]}}})",
       AssetPackError::InvalidManifest},
      {R"({"packs":{"week6":{"archive":"w.tar.gz","size":1,"sha256":")" + sha +
           R"(","files":[{"path":"/etc/x","size":1,"sha256":")" + sha + R"("}]}}})",
       AssetPackError::InvalidManifest},
  };
  for (const auto& c : cases) {
    // Starts as NoError, so the comparison below passes only if the call itself has set the
    // reason.
    AssetPackError why = AssetPackError::NoError;
    EXPECT_FALSE(PackArchive::FindInManifest(c.manifest, "week6", why).has_value()) << c.manifest;
    EXPECT_EQ(why, c.want) << c.manifest;
  }
}

TEST(PackArchiveTest, WeekIdsAreFolderNames) {
  // The id becomes a folder name. Letters, digits, underscore and hyphen pass, while an empty id,
  // a space, a slash or ".." does not.
  for (const char* ok : {"week6", "event_2-b"}) EXPECT_TRUE(PackArchive::IsSafeWeekId(ok)) << ok;
  for (const char* bad : {"", "..", "../week6", "a/b", "week 6", "/abs"})
    EXPECT_FALSE(PackArchive::IsSafeWeekId(bad)) << bad;
}

}  // namespace
}  // namespace nf::test
