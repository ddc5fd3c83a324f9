/*
 * Runs ImageDownloader against an HTTP server on the loopback and checks what ends up in its
 * storage. The fixture draws one small picture, saves it as PNG and JPEG, and serves both next to
 * routes that answer with JSON, mislabelled HTML, a 404 or a long delay. Most tests download
 * through Notify, which steps the engine until the callback has run, and then read the stored name
 * back through the downloader's own load functions. Failure tests look at the same name afterwards
 * to see that nothing was written or that the old content survived. The server threads share the
 * picture bytes and the stopping flag with the fixture, so the server is stopped before the
 * fixture goes away.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "engine/io/Files.h"
#include "services/ImageDownloader.h"
#include "support/LoopbackServer.h"
#include "support/TestEngine.h"

namespace nf {
namespace {

using test::StepUntil;

// A small picture in the given format, as the bytes a server would send.
std::string PictureBytes(const test::TempDir& dir, bool jpeg) {
  // Width and height differ, so a test that expects 4 by 3 would notice if they were swapped.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 10, 10, 255));
  std::string path = dir / (jpeg ? "p.jpg" : "p.png");
  int rc = jpeg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  EXPECT_EQ(rc, 0) << IMG_GetError();
  // The string may contain zero bytes, so it has to be passed on with its length and not as a C
  // string. An unreadable file gives an empty string.
  return Files::ReadText(path).value_or("");
}

// Compares the first 8 bytes with the PNG signature. The size is tested first because std::equal
// reads 8 bytes from the start of the file data whatever its length.
bool IsPng(const std::string& path) {
  auto bytes = Files::ReadBytes(path);
  static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return bytes && bytes->size() > 8 && std::equal(sig, sig + 8, bytes->begin());
}

class ImageDownloaderTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Both pictures are made before the server starts and are not changed later, so the handler
    // threads can read them without a lock.
    png = PictureBytes(scratch, false);
    jpeg = PictureBytes(scratch, true);
    auto& s = server.server;
    s.Get("/pic.png", [this](const httplib::Request&, httplib::Response& r) { r.set_content(png, "image/png"); });
    s.Get("/pic.jpg", [this](const httplib::Request&, httplib::Response& r) { r.set_content(jpeg, "image/jpeg"); });
    s.Get("/chart.json",
          [](const httplib::Request&, httplib::Response& r) { r.set_content(R"({"song":{}})", "application/json"); });
    // Claims to be image/png but carries HTML, so a download that went by the content type alone
    // would take it for a picture.
    s.Get("/html",
          [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>sorry</html>", "image/png"); });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content(R"({"error":"no such file"})", "application/json");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
      // Waits up to 100 times 10 ms, about one second, in short naps, so that stopping can end the
      // wait early at teardown.
      for (int i = 0; i < 100 && !stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      r.set_content(png, "image/png");
    });
    ASSERT_TRUE(server.Start());
  }
  void TearDown() override {
    // Set before Stop so that a slow handler still running leaves its loop instead of holding up
    // the shutdown.
    stopping = true;
    server.Stop();
    EngineTest::TearDown();
  }

  struct Outcome {
    int calls = 0;
    bool ok = false;
  };
  // The notifying download, stepped until its callback ran (or a time limit).
  Outcome Notify(const std::string& path, const std::string& name, const std::string& type) {
    Outcome o;
    ImageDownloader::download(server.Url(path), name, type, [&](bool ok, bool) {
      ++o.calls;
      o.ok = ok;
    });
    StepUntil(
        *engine, [&] { return o.calls > 0; }, 3);
    // Steps on after the first callback, so that a second one would raise calls to 2 and fail the
    // tests that expect 1.
    Step(2);
    return o;
  }
  // Dereferences the optional path, so use it only with names that PathOf accepts.
  std::string Stored(const std::string& name) { return *ImageDownloader::PathOf(name); }

  test::TempDir scratch;
  test::LoopbackServer server;
  std::atomic<bool> stopping{false};
  std::string png, jpeg;
};

// Both sources go to the same name, so the second pass also shows that this kind of download
// replaces an existing file. For /pic.jpg the PNG signature proves that the picture was converted.
TEST_F(ImageDownloaderTest, ImageIsStoredAsPngWhateverItArrivedAs) {
  for (const char* src : {"/pic.png", "/pic.jpg"}) {
    SCOPED_TRACE(src);
    Outcome o = Notify(src, "result-dad", "image");
    EXPECT_EQ(o.calls, 1);
    EXPECT_TRUE(o.ok);
    EXPECT_TRUE(IsPng(Stored("result-dad")));
    auto pic = ImageDownloader::loadPicture("result-dad");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width, 4);
    EXPECT_EQ(pic->height, 3);
    // Four bytes for each pixel and no padding between rows: 4 * 3 * 4 = 48.
    EXPECT_EQ(pic->rgba.size(), 4u * 3 * 4);
    EXPECT_TRUE(Log::Contains("Downloaded finish" + Stored("result-dad")));
    auto sprite = ImageDownloader::loadSprite("result-dad");
    ASSERT_TRUE(sprite);
    EXPECT_FLOAT_EQ(sprite->rect.width, 4);
    EXPECT_FLOAT_EQ(sprite->rect.height, 3);
    EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
  }
}

TEST_F(ImageDownloaderTest, JsonIsStoredUnchangedAndReadBackAsText) {
  Outcome o = Notify("/chart.json", "/bopeebo.json", "json");
  EXPECT_TRUE(o.ok);
  EXPECT_TRUE(ImageDownloader::isFileExist("/bopeebo.json"));
  EXPECT_EQ(ImageDownloader::loadText("/bopeebo.json"), R"({"song":{}})");
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST_F(ImageDownloaderTest, PictureSizeIsReadFromTheHeader) {
  using Size = std::optional<std::pair<long, long>>;
  // In a PNG the width is in bytes 16 to 19 and the height in bytes 20 to 23. Cut to 20 bytes, the
  // picture still has its width but no height, and the result must be empty, not half filled.
  struct Case {
    const char* name;
    std::string bytes;
    Size size;
  } cases[] = {
      {"png", png, Size{{4, 3}}},
      {"jpeg", jpeg, Size{{4, 3}}},
      {"png cut in the header", png.substr(0, 20), std::nullopt},
      {"jpeg cut before the frame", jpeg.substr(0, 30), std::nullopt},
      {"text", "<html>sorry</html>", std::nullopt},
      {"empty", "", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ImageDownloader::PeekImageSize(Bytes(c.bytes)), c.size) << c.name;
}

// A small body claiming a huge picture is refused before it is decoded.
TEST_F(ImageDownloaderTest, HugePictureIsRefusedUnread) {
  std::string huge = png;
  // Bytes 16 to 19 hold the width with the highest byte first, so 00 00 4E 20 reads as 20000. The
  // height stays 3, which gives the 20000x3 in the log line expected below.
  huge[16] = huge[17] = 0;
  huge[18] = 0x4E, huge[19] = 0x20;  // width 20000
  // The handler keeps its own copy of the bytes, because the route outlives this function's local
  // string.
  server.server.Get("/huge.png",
                    [huge](const httplib::Request&, httplib::Response& r) { r.set_content(huge, "image/png"); });
  Outcome o = Notify("/huge.png", "slot", "image");
  EXPECT_EQ(o.calls, 1);
  EXPECT_FALSE(o.ok);
  EXPECT_FALSE(ImageDownloader::isFileExist("slot"));
  // The message shows that the size check refused the picture, and not a decoder that failed on
  // it.
  EXPECT_TRUE(Log::Contains("picture size 20000x3 out of range"));
}

// A failed download writes nothing, keeps the previous file, and says so.
TEST_F(ImageDownloaderTest, FailuresKeepThePreviousFile) {
  struct Case {
    const char* path;
    const char* type;
  };
  // The first two cases fail on the status. /html arrives with status 200 but cannot be decoded,
  // and /pic.png is a good picture, so there the type "text" alone is the reason.
  for (Case c :
       {Case{"/missing", "json"}, Case{"/missing", "image"}, Case{"/html", "image"}, Case{"/pic.png", "text"}}) {
    SCOPED_TRACE(std::string(c.path) + " " + c.type);
    // Writes the old content again for each case, so one case cannot hide damage done by another.
    ASSERT_TRUE(ImageDownloader::writeText("slot", "old"));
    Outcome o = Notify(c.path, "slot", c.type);
    EXPECT_EQ(o.calls, 1);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(ImageDownloader::loadText("slot"), "old");
  }
}

TEST_F(ImageDownloaderTest, TimeoutFailsWithoutWriting) {
  // The limit is static and would stay in force for later tests, so it is set back right after the
  // download. 100 ms is far below the second or so that /slow takes.
  ImageDownloader::requestTimeoutMs = 100;
  Outcome o = Notify("/slow", "late", "image");
  ImageDownloader::requestTimeoutMs = 30000;
  EXPECT_EQ(o.calls, 1);
  EXPECT_FALSE(o.ok);
  EXPECT_TRUE(Log::Contains("timeout", LogLevel::Error));
  EXPECT_FALSE(ImageDownloader::isFileExist("late"));
}

TEST_F(ImageDownloaderTest, PictureFromAddressArrivesAsTextureOnlyWhenItIsOne) {
  std::shared_ptr<Texture> got;
  int calls = 0;
  ImageDownloader::LoadImgFromURL(server.Url("/pic.jpg"), [&](std::shared_ptr<Texture> t) {
    ++calls;
    got = t;
  });
  // The callback has no way to report an error here: for something that is not a picture it is not
  // called at all, so calls must stay at 1.
  ImageDownloader::LoadImgFromURL(server.Url("/html"), [&](std::shared_ptr<Texture>) { ++calls; });
  ASSERT_TRUE(StepUntil(
      *engine, [&] { return got != nullptr; }, 3));
  Step(5);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(got->width(), 4);
}

TEST_F(ImageDownloaderTest, PlainDownloadKeepsAnExistingFile) {
  ASSERT_TRUE(ImageDownloader::writeText("/kept.json", "mine"));
  // This form has no callback, so the test waits for the log line instead. Unlike the notifying
  // download, it leaves a file that is already there alone.
  ImageDownloader::download(server.Url("/chart.json"), "/kept.json", "json");
  ASSERT_TRUE(StepUntil(
      *engine, [&] { return Log::Contains("File exists :: "); }, 3));
  EXPECT_EQ(ImageDownloader::loadText("/kept.json"), "mine");

  ImageDownloader::download(server.Url("/chart.json"), "/fresh.json", "json");
  ASSERT_TRUE(StepUntil(
      *engine, [&] { return ImageDownloader::isFileExist("/fresh.json"); }, 3));
  EXPECT_EQ(ImageDownloader::loadText("/fresh.json"), R"({"song":{}})");
}

TEST_F(ImageDownloaderTest, UnsafeNamesAreRefusedAndCountAsMissing) {
  // The last name needs its explicit length of 3; built from the literal alone it would end at the
  // zero byte and become the acceptable name "a".
  for (std::string name : std::vector<std::string>{"../escape.json", "/../escape.json", "//etc/passwd", "a\\b", "",
                                                   std::string("a\0b", 3)}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(ImageDownloader::PathOf(name));
    EXPECT_FALSE(ImageDownloader::writeText(name, "x"));
    EXPECT_FALSE(ImageDownloader::isFileExist(name));
    EXPECT_EQ(ImageDownloader::loadText(name), "");
    Outcome o = Notify("/chart.json", name, "json");
    EXPECT_FALSE(o.ok);
  }
  // Asks the file system directly, because isFileExist refuses the name and would return false
  // even if the file had been written.
  EXPECT_FALSE(Files::Exists(Paths::dataDir() + "/../escape.json"));
}

TEST_F(ImageDownloaderTest, ReadsOfMissingOrEmptyFilesGiveNothing) {
  EXPECT_EQ(ImageDownloader::loadText("/nope.json"), "");
  EXPECT_FALSE(ImageDownloader::isFileExist("/nope.json"));
  // An empty file does exist, but it holds no picture. loadText gives "" for a missing file too,
  // so only isFileExist tells the two apart.
  ASSERT_TRUE(ImageDownloader::writeText("empty", ""));
  EXPECT_FALSE(ImageDownloader::loadPicture("empty"));
  EXPECT_EQ(ImageDownloader::loadSprite("empty"), nullptr);
  EXPECT_EQ(ImageDownloader::loadSprite("/nope.png"), nullptr);
  ASSERT_TRUE(ImageDownloader::writeText("notpic", "hello"));
  EXPECT_FALSE(ImageDownloader::loadPicture("notpic"));
}

}  // namespace
}  // namespace nf
