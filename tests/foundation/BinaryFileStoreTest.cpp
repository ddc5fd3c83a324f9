/*
 * Checks how a list of strings is kept in a file, from both ends: whole lists go through Save and
 * Load on the shared store, while raw bytes go to Encode and Decode so that damage can be put in
 * an exact place. Load and Decode answer with an optional, and an empty one means there was no
 * readable list, which differs from a list with no entries.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/io/Files.h"
#include "foundation/BinaryFileStore.h"
#include "foundation/GameStatic.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using BinaryFileStoreTest = test::EngineTest;

TEST_F(BinaryFileStoreTest, RoundTrips) {
  std::vector<std::string> big;
  for (int i = 0; i < 1000; ++i) big.push_back("song_" + std::to_string(i));
  // No entries and one empty entry must come back as different lists. The 200-character string
  // needs a length above 127, the most that seven bits hold.
  std::vector<std::vector<std::string>> cases = {{},  {""},          {"a"}, {"Đường Về", "日本", std::string(200, 'x')},
                                                 big, {"dup", "dup"}};
  // Each list is saved under the same name, so a save also has to replace the one before it: the
  // last case puts two entries over a thousand.
  for (const auto& list : cases) {
    ASSERT_TRUE(BinaryFileStore::shared.Save(list, "lists"));
    auto back = BinaryFileStore::shared.Load("lists");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, list);
  }
}

TEST_F(BinaryFileStoreTest, ShorterSaveLeavesNoStaleTail) {
  BinaryFileStore::shared.Save({"one", "two", "three", "four"}, "l");
  BinaryFileStore::shared.Save({"x"}, "l");
  EXPECT_EQ(*BinaryFileStore::shared.Load("l"), std::vector<std::string>{"x"});
}

TEST_F(BinaryFileStoreTest, MissingDamagedOrForeignFilesReadAsNothing) {
  EXPECT_FALSE(BinaryFileStore::shared.Load("never").has_value());
  auto good = BinaryFileStore::Encode({"alpha", "beta"});
  // The cuts run from 0 bytes to one short of the whole, so empty input is covered too.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<std::uint8_t> part(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_FALSE(BinaryFileStore::Decode(part).has_value()) << "cut at " << cut;
  }
  auto trailing = good;
  trailing.push_back(0);
  EXPECT_FALSE(BinaryFileStore::Decode(trailing).has_value());
  // Flip every byte in turn: the reader must stay inside the data (the
  // sanitizer build checks), whatever it makes of it.
  for (size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    bad[i] ^= 0xFF;
    (void)BinaryFileStore::Decode(bad);
  }
  // A string length beyond the data.
  auto longString = good;
  // The 5 is the length stored ahead of the text, so the search lands on that byte and not on the
  // letters.
  const std::uint8_t alpha[] = {5, 'a', 'l', 'p', 'h', 'a'};
  auto at = std::search(longString.begin(), longString.end(), std::begin(alpha), std::end(alpha));
  ASSERT_NE(at, longString.end());
  *at = 0x7F;
  EXPECT_FALSE(BinaryFileStore::Decode(longString).has_value());
  // The file sits where Load looks for "text", so the empty answer comes from its content and not
  // from its absence.
  ASSERT_TRUE(Files::WriteText(Paths::dataDir() + "/text.dat", "not a list"));
  EXPECT_FALSE(BinaryFileStore::shared.Load("text").has_value());
}

TEST_F(BinaryFileStoreTest, NamesAndPaths) {
  EXPECT_TRUE(BinaryFileStore::shared.Save({"g"}));
  EXPECT_TRUE(Files::Exists(Paths::dataDir() + "/gamedata.dat"));
  EXPECT_EQ(*BinaryFileStore::shared.Load(), std::vector<std::string>{"g"});
  EXPECT_FALSE(BinaryFileStore::shared.Save({"g"}, "../escape"));
  EXPECT_FALSE(Files::Exists(dataDir->path() + "/escape.dat"));

  GameStatic::SetListAllSongsFromServer({"s1", "s2"});
  EXPECT_TRUE(Files::Exists(Paths::dataDir() + "/list_all_songs_from_server.dat"));
  EXPECT_EQ(*GameStatic::GetListAllSongsFromServer(), (std::vector<std::string>{"s1", "s2"}));
  EXPECT_FALSE(GameStatic::GetListNewSongsFromServer().has_value());
}

TEST(BinaryFileStoreFormat, StartsWithTheStandardHeaderAndListClass) {
  auto bytes = BinaryFileStore::Encode({"a"});
  const std::uint8_t header[] = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0, 4};
  // Checked first because std::equal reads 18 bytes from the start of the data with no bound of
  // its own.
  ASSERT_GT(bytes.size(), sizeof header);
  EXPECT_TRUE(std::equal(std::begin(header), std::end(header), bytes.begin()));
  std::string text(bytes.begin(), bytes.end());
  EXPECT_NE(text.find("System.Collections.Generic.List`1[[System.String"), std::string::npos);
  EXPECT_EQ(bytes.back(), 11);
}

}  // namespace
}  // namespace nf
