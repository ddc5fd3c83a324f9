// Walks the packaged catalogue: every song's charts, music, stage, singers and
// art must be there and be usable by the match.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/samplefmt.h>
}

#include "engine/anim/AnimatorController.h"
#include "songs/LevelData.h"

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// NOTEFALL_ASSETS, or the assets folder beside the test executable.
std::string AssetsDir() {
  // Testing the first character as well makes a variable that is set but empty count as unset. A
  // value given this way is returned as it stands; whether the folder exists is first noticed when
  // a lookup in it fails.
  if (const char* env = std::getenv("NOTEFALL_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // An empty string is the sign for no assets at all, both here and when no assets folder sits
  // beside the executable. The fixture's SetUp turns it into one clear failure.
  if (ec) return "";
  fs::path beside = exe.parent_path() / "assets";
  return fs::is_directory(beside) ? beside.string() : "";
}

// The week packs beside the assets, unpacked once into a temporary folder:
// the stages of the weeks that ship as downloads live only there.
struct UnpackedPacks {
  // The process id keeps two test runs on one machine from unpacking into, or deleting, each
  // other's folder. Nothing is created here: the folder appears with the first pack, so a run
  // without packs leaves no trace.
  fs::path root = fs::temp_directory_path() / ("notefall-content-packs-" + std::to_string(::getpid()));
  std::vector<fs::path> folders;
  UnpackedPacks() {
    std::error_code ec;
    // The packs folder is a sibling of the assets folder: assets in /x/assets means packs in
    // /x/packs.
    fs::path packs = fs::path(AssetsDir()).parent_path() / "packs";
    // With an error code passed in, a missing packs folder gives an end iterator instead of an
    // exception, so the loop simply does not run and the assets stand alone.
    for (const auto& e : fs::directory_iterator(packs, ec)) {
      std::string name = e.path().filename().string();
      // The length test comes first because size() - 7 would wrap around on a shorter name. Eight
      // is the least that leaves a name before the suffix: week2.tar.gz has 12 characters and
      // unpacks into week2, while a bare .tar.gz has 7 and is skipped.
      if (name.size() < 8 || name.substr(name.size() - 7) != ".tar.gz") continue;
      fs::path into = root / name.substr(0, name.size() - 7);
      fs::create_directories(into);
      std::string cmd = "tar -xzf '" + e.path().string() + "' -C '" + into.string() + "'";
      // A pack joins the lookup when tar exits with 0. One that fails to unpack is left out
      // without a message, and shows up later as resources that Resolve cannot find.
      if (std::system(cmd.c_str()) == 0) folders.push_back(into);
    }
  }
  // Runs at process exit, since the one instance is a static. The error code overload keeps
  // remove_all from throwing out of a destructor, and a folder that was never made is no error.
  ~UnpackedPacks() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The function-local static puts the unpacking off until the first lookup and does it once per
// process. The returned reference stays valid until the statics are destroyed at exit.
const std::vector<fs::path>& PackFolders() {
  static UnpackedPacks packs;
  return packs.folders;
}

// Packaged path without extension, resolved the way the game's resources are:
// the assets first, then a loaded pack.
std::string Resolve(const std::string& path) {
  // The order of this list is the precedence: a file in the assets hides one of the same path in a
  // pack. Among the packs the order is whatever the directory listing gave.
  std::vector<fs::path> roots{fs::path(AssetsDir())};
  roots.insert(roots.end(), PackFolders().begin(), PackFolders().end());
  for (const fs::path& root : roots) {
    fs::path base = root / path;
    // Tried first so that a path already carrying its extension, such as Fonts/DejaVuSans.ttf, is
    // found as written.
    if (fs::is_regular_file(base)) return base.string();
    for (const char* ext : {".json", ".txt", ".xml", ".png", ".jpg", ".mp3", ".ogg", ".wav"}) {
      // The extension is appended, not substituted, so a dot inside a song id stays part of the
      // name. The first hit wins: where both x.json and x.txt exist in one root, x.json is taken,
      // and all extensions are tried in a root before the next root is looked at.
      fs::path p = base;
      p += ext;
      if (fs::is_regular_file(p)) return p.string();
    }
  }
  return "";
}

// Binary mode matters because PngSize reads picture bytes through here as well. A file that cannot
// be opened yields an empty string, just as an empty file does, so callers check the result of
// Resolve first or let the parse fail.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Uses EXPECT because gtest's ASSERT macros can't be used in a function that returns a value.
// Failure therefore does not stop the caller: a missing file gives a null value and bad text a
// discarded one, which is why callers go on to assert is_object() or is_array().
Json LoadJson(const std::string& packaged) {
  std::string file = Resolve(packaged);
  EXPECT_FALSE(file.empty()) << "missing " << packaged;
  if (file.empty()) return Json();
  Json j = Json::parse(ReadFile(file), nullptr, false);
  EXPECT_FALSE(j.is_discarded()) << packaged << " is not JSON";
  return j;
}

// Plain replacement over the whole text, values included: how short keys were once expanded.
std::string ExpandShortKeys(std::string text) {
  // No long name contains one of the short ones, so a later pair does not rewrite the key an
  // earlier pair has just produced, and the order of the table is free.
  static const std::pair<const char*, const char*> keys[] = {
      {"a1", "singer"},         {"b1", "start_time"}, {"c1", "min_length"}, {"d1", "max_length"}, {"e1", "num_note"},
      {"f1", "mustHitSection"}, {"g1", "track_1"},    {"h1", "note_id"},    {"i1", "sub_size_y"}, {"k1", "size_y"},
      {"l1", "extra_notes"},    {"n1", "length"},     {"o1", "notes"},      {"p1", "num"},        {"q1", "note_tag"}};
  for (const auto& [from, to] : keys) {
    std::string f = from, t = to;
    // The search resumes behind the inserted name, so the replacement text is not scanned again
    // for the same key and the loop is sure to end.
    for (std::size_t pos = 0; (pos = text.find(f, pos)) != std::string::npos; pos += t.size())
      text.replace(pos, f.size(), t);
  }
  return text;
}

// The result of one decode. ok stays false until at least one sample has come out, so a file that
// opens but yields nothing fails with an empty error. peak is on a scale where 1.0 is full volume.
struct Decoded {
  bool ok = false;
  std::string error;
  double seconds = 0;
  float peak = 0;
};

// Decodes a whole file with FFmpeg, counting frames and the loudest sample.
Decoded Decode(const std::string& path) {
  Decoded d;
  AVFormatContext* fmt = nullptr;
  // On failure avformat_open_input frees the context itself, so this early return has nothing to
  // close.
  if (avformat_open_input(&fmt, path.c_str(), nullptr, nullptr) < 0) {
    d.error = "cannot open";
    return d;
  }
  const AVCodec* codec = nullptr;
  // Both ways of failing, unreadable stream info and no decodable audio stream, end in a negative
  // index. That leaves ctx null on the next statement, so a single error branch serves them all.
  int stream = avformat_find_stream_info(fmt, nullptr) < 0
                   ? -1
                   : av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  AVCodecContext* ctx = stream >= 0 ? avcodec_alloc_context3(codec) : nullptr;
  // The null test must stay first: it is what keeps a negative stream index from reaching
  // fmt->streams. In the branch below, avcodec_free_context accepts a pointer that is still null.
  if (!ctx || avcodec_parameters_to_context(ctx, fmt->streams[stream]->codecpar) < 0 ||
      avcodec_open2(ctx, codec, nullptr) < 0) {
    d.error = "no audio stream";
    avcodec_free_context(&ctx);
    avformat_close_input(&fmt);
    return d;
  }
  AVPacket* pkt = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  long long samples = 0;
  // One packet may give no frame or several, so this loops until the decoder wants more input or
  // reports its end. It runs after each accepted packet and once more after the flush.
  auto drain = [&] {
    while (avcodec_receive_frame(ctx, frame) == 0) {
      // nb_samples counts per channel, so dividing the total by the sample rate gives seconds for
      // mono and stereo alike. Sample formats not handled below still count towards the length but
      // leave peak at 0.
      samples += frame->nb_samples;
      if (frame->format == AV_SAMPLE_FMT_FLTP || frame->format == AV_SAMPLE_FMT_FLT) {
        int ch = frame->ch_layout.nb_channels;
        bool planar = frame->format == AV_SAMPLE_FMT_FLTP;
        // Planar audio has one buffer per channel, interleaved audio a single buffer with the
        // channels mixed. For a stereo frame of 1152 samples that is two passes of 1152 values, or
        // one pass of 2304.
        for (int c = 0; c < (planar ? ch : 1); ++c) {
          const float* s = reinterpret_cast<const float*>(frame->extended_data[c]);
          int n = planar ? frame->nb_samples : frame->nb_samples * ch;
          for (int i = 0; i < n; ++i) d.peak = std::max(d.peak, std::fabs(s[i]));
        }
      } else if (frame->format == AV_SAMPLE_FMT_S16) {
        // Dividing by 32768 brings 16-bit samples to the scale of the float formats, with -32768
        // becoming exactly 1.0, so one loudness threshold fits both.
        const std::int16_t* s = reinterpret_cast<const std::int16_t*>(frame->data[0]);
        for (int i = 0; i < frame->nb_samples * frame->ch_layout.nb_channels; ++i)
          d.peak = std::max(d.peak, std::abs(s[i]) / 32768.f);
      }
    }
  };
  while (av_read_frame(fmt, pkt) >= 0) {
    // Packets of other streams, such as embedded cover art, are passed over, but each packet read
    // still has to be unreferenced or its buffer leaks.
    if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) == 0) drain();
    av_packet_unref(pkt);
  }
  // A null packet tells the decoder that the input is over, and the drain after it collects the
  // frames it was still holding. Without this the end of the song would be missing from seconds.
  avcodec_send_packet(ctx, nullptr);
  drain();
  d.seconds = static_cast<double>(samples) / ctx->sample_rate;
  d.ok = samples > 0;
  av_frame_free(&frame);
  av_packet_free(&pkt);
  avcodec_free_context(&ctx);
  avformat_close_input(&fmt);
  return d;
}

// Reads the header without decoding the picture: 8 signature bytes, 4 of chunk length, IHDR at
// offset 12, then width at 16 and height at 20. That makes 24 bytes the least a file must have. On
// false, w and h are left untouched.
bool PngSize(const std::string& path, int* w, int* h) {
  std::string bytes = ReadFile(path);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return false;
  // PNG stores numbers with the high byte first: 00 00 02 80 is 2 * 256 + 128 = 640. The casts to
  // unsigned char keep bytes of 0x80 and above from being sign-extended and spilling into the
  // higher bits.
  auto be = [&](std::size_t o) {
    return (static_cast<unsigned char>(bytes[o]) << 24) | (static_cast<unsigned char>(bytes[o + 1]) << 16) |
           (static_cast<unsigned char>(bytes[o + 2]) << 8) | static_cast<unsigned char>(bytes[o + 3]);
  };
  *w = static_cast<int>(be(16));
  *h = static_cast<int>(be(20));
  return true;
}

// The singer is the part of the song id before the first underscore: linh_mua-dem-ha-noi gives
// linh. An id without an underscore comes back whole, so the tutorial needs its own case.
std::string SingerChar(const std::string& songId) {
  return songId == "tutorial" ? "pip" : songId.substr(0, songId.find('_'));
}

class CatalogueContent : public ::testing::Test {
 protected:
  // Runs before each test, so each one works on a freshly read catalogue. A failed ASSERT here
  // makes gtest skip the test body, which lets the tests index listSong without checking it again.
  void SetUp() override {
    ASSERT_FALSE(AssetsDir().empty()) << "no packaged assets: set NOTEFALL_ASSETS or build the content target";
    catalogue = LoadJson("Data/SongData");
    ASSERT_TRUE(catalogue.is_object());
    ASSERT_TRUE(catalogue["listSong"].is_array());
  }
  Json catalogue;

  // Being const, this uses the const operator[], which needs the key to exist and does not add it.
  // SetUp has made sure of listSong.
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& s : catalogue["listSong"]) ids.push_back(s["id"]);
    return ids;
  }
  // Length of the song's music as the stage file records it.
  double MusicLength(const std::string& id) { return LoadJson("maps/" + id).value("musicLength", 0.0); }
};

TEST_F(CatalogueContent, SongRecordsCarryEveryFieldWithItsType) {
  const std::pair<const char*, Json::value_t> fields[] = {{"songName", Json::value_t::string},
                                                          {"singer", Json::value_t::string},
                                                          {"id", Json::value_t::string},
                                                          {"fileId", Json::value_t::string},
                                                          {"speedMultipleEasy", Json::value_t::number_float},
                                                          {"speedMultiple", Json::value_t::number_float},
                                                          {"speedMultipleHard", Json::value_t::number_float},
                                                          {"hasVocal", Json::value_t::boolean},
                                                          {"week", Json::value_t::number_unsigned},
                                                          {"weekId", Json::value_t::string},
                                                          {"myCharacterIcon", Json::value_t::string},
                                                          {"opCharacterIcon", Json::value_t::string},
                                                          {"isDataSwap", Json::value_t::boolean},
                                                          {"isSelectBackground", Json::value_t::boolean},
                                                          {"isIncludeInBuild", Json::value_t::boolean},
                                                          {"isMappingNote", Json::value_t::boolean},
                                                          {"unlock", Json::value_t::boolean},
                                                          {"IsOnline", Json::value_t::boolean},
                                                          {"hasSongData", Json::value_t::boolean},
                                                          {"costAds", Json::value_t::number_unsigned},
                                                          {"songNameUnicode", Json::value_t::string},
                                                          {"singerUnicode", Json::value_t::string}};
  const auto& list = catalogue["listSong"];
  // The count is fixed, so adding or removing a song means changing it here, along with the least
  // number of charts expected by the chart test.
  ASSERT_EQ(list.size(), 23u);  // 22 built-in songs and the tutorial
  std::set<std::string> ids;
  int lastWeek = 0, vietnamese = 0;
  for (const auto& s : list) {
    for (const auto& [key, type] : fields) {
      ASSERT_TRUE(s.contains(key)) << s["id"] << " lacks " << key;
      // The comparison is on the exact JSON type. A speed written as 1 parses as an unsigned
      // integer and fails where 1.0 passes, and a negative week would be a signed integer and fail
      // too.
      EXPECT_EQ(s[key].type(), type) << s["id"] << " " << key;
    }
    std::string id = s["id"];
    EXPECT_TRUE(ids.insert(id).second) << "duplicate id " << id;
    EXPECT_TRUE(id == "tutorial" || id.find('_') != std::string::npos) << id;
    int week = s["week"];
    // Equal weeks may follow each other, since songs share a week; a step back is the failure.
    // Gaps between weeks pass.
    EXPECT_GE(week, lastWeek) << "weeks go up in catalogue order";
    lastWeek = week;
    EXPECT_FALSE(Resolve(s["myCharacterIcon"]).empty()) << id;
    EXPECT_FALSE(Resolve(s["opCharacterIcon"]).empty()) << id;
    std::string title = s["songName"];
    for (unsigned char c : title)
      if (c >= 0x80) {
        // In UTF-8 each byte of a letter outside ASCII is 0x80 or higher. The break counts a title
        // once however many such letters it has.
        ++vietnamese;
        break;
      }
  }
  EXPECT_EQ(list[0]["id"], "tutorial");
  EXPECT_TRUE(list[0]["unlock"].get<bool>());
  EXPECT_EQ(list[0]["week"], 0);
  EXPECT_GE(vietnamese, 5) << "titles with Vietnamese letters give the search folding real work";

  const Json& ev = catalogue["eventData"];
  ASSERT_TRUE(ev.is_object());
  EXPECT_FALSE(ev.value("eventId", "").empty());
  ASSERT_TRUE(ev["listWeekSetting"].is_array());
  Json eventSongs = LoadJson("Data/EventSongData");
  int maxEventWeek = 0;
  // The highest week used by an event song sets the range for the checks below: with a highest
  // week of 3, the settings must hold an entry for each index from 0 to 3, in any order.
  for (const auto& s : eventSongs["listSong"]) maxEventWeek = std::max(maxEventWeek, s["week"].get<int>());
  // Every event week has its setting.
  for (int w = 0; w <= maxEventWeek; ++w) {
    bool found = false;
    for (const auto& ws : ev["listWeekSetting"]) found = found || ws["index"] == w;
    EXPECT_TRUE(found) << "event week " << w;
  }
  for (const auto& r : ev["listEventReward"]) EXPECT_LE(r["weekIndex"].get<int>(), maxEventWeek);
}

// Two readings of one chart give the same record, note for note.
void ExpectSameRecord(const nf::LevelData& a, const nf::LevelData& b) {
  EXPECT_EQ(a.songName, b.songName);
  EXPECT_EQ(a.singer, b.singer);
  EXPECT_EQ(a.bpm, b.bpm);
  EXPECT_EQ(a.numNote, b.numNote);
  EXPECT_EQ(a.minLength, b.minLength);
  EXPECT_EQ(a.maxLength, b.maxLength);
  EXPECT_EQ(a.speedOffset, b.speedOffset);
  EXPECT_EQ(a.scoreStar1, b.scoreStar1);
  EXPECT_EQ(a.scoreStar2, b.scoreStar2);
  EXPECT_EQ(a.scoreStar3, b.scoreStar3);
  // Sizes are asserted before each level is indexed, since a mismatch would send the loops past
  // the end of the shorter list. Exact equality of the times is fair because the same reader
  // parses the same digits on both sides.
  ASSERT_EQ(a.segments.size(), b.segments.size());
  for (std::size_t i = 0; i < a.segments.size(); ++i) {
    const auto& x = a.segments[i];
    const auto& y = b.segments[i];
    EXPECT_EQ(x.start_time, y.start_time);
    EXPECT_EQ(x.end_time, y.end_time);
    EXPECT_EQ(x.speed, y.speed);
    EXPECT_EQ(x.offset_time, y.offset_time);
    EXPECT_EQ(x.segment_name, y.segment_name);
    ASSERT_EQ(x.notes.size(), y.notes.size());
    for (std::size_t g = 0; g < x.notes.size(); ++g) {
      ASSERT_EQ(x.notes[g].size(), y.notes[g].size());
      for (std::size_t c = 0; c < x.notes[g].size(); ++c) {
        const auto& p = x.notes[g][c];
        const auto& q = y.notes[g][c];
        EXPECT_EQ(p.num, q.num);
        EXPECT_EQ(p.note_id, q.note_id);
        EXPECT_EQ(p.mustHitSection, q.mustHitSection);
        EXPECT_EQ(p.note_tag, q.note_tag);
        EXPECT_EQ(p.length, q.length);
        EXPECT_EQ(p.size_y, q.size_y);
        EXPECT_EQ(p.start_time, q.start_time);
        ASSERT_EQ(p.notes.size(), q.notes.size());
        // Extra notes are compared by number alone, while the notes of a section are compared
        // field by field below.
        ASSERT_EQ(p.extra_notes.size(), q.extra_notes.size());
        for (std::size_t n = 0; n < p.notes.size(); ++n) {
          EXPECT_EQ(p.notes[n].noteId, q.notes[n].noteId);
          EXPECT_EQ(p.notes[n].startTime, q.notes[n].startTime);
          EXPECT_EQ(p.notes[n].length, q.notes[n].length);
          EXPECT_EQ(p.notes[n].volume, q.notes[n].volume);
          EXPECT_EQ(p.notes[n].subSizeY, q.notes[n].subSizeY);
        }
      }
    }
  }
}

// Checks one chart the way the music clock and the spawner walk it.
void CheckChart(const std::string& name, const std::string& rawText, double musicLength, int* shortKeyCharts) {
  SCOPED_TRACE(name);
  // Counts the charts that still use short keys, so the caller can check that the shipped data
  // exercises the expansion. The quotes keep a stray g1 inside other text from counting.
  if (rawText.find("\"g1\"") != std::string::npos) ++*shortKeyCharts;
  // Everything below can use the long names, whichever form the chart was written in.
  Json c = Json::parse(ExpandShortKeys(rawText), nullptr, false);
  ASSERT_TRUE(c.is_object());
  for (const char* key : {"songName", "singer"}) EXPECT_TRUE(c[key].is_string()) << key;
  // is_number_integer also accepts unsigned values but refuses 120.0, so these fields must be
  // written without a decimal point.
  for (const char* key : {"bpm", "num_note", "min_length", "max_length", "score_star_1"})
    EXPECT_TRUE(c[key].is_number_integer()) << key;
  EXPECT_TRUE(c["speed_offset"].is_number());
  EXPECT_GT(c["bpm"].get<int>(), 0);
  ASSERT_TRUE(c["track_1"].is_array());
  ASSERT_FALSE(c["track_1"].empty());
  int sections = 0;
  // Starts below zero so that a first group at 0.0 passes. It is kept across segments, so the
  // order must also hold from the last group of one segment to the first of the next.
  double lastGroup = -1;
  bool sides[2] = {false, false};
  for (const auto& seg : c["track_1"]) {
    ASSERT_TRUE(seg.is_object());
    for (const char* key : {"start_time", "end_time", "offset_time"}) EXPECT_TRUE(seg[key].is_number_integer()) << key;
    EXPECT_TRUE(seg["speed"].is_number());
    ASSERT_TRUE(seg["notes"].is_array());
    ASSERT_FALSE(seg["notes"].empty()) << "a segment needs a group";
    for (const auto& group : seg["notes"]) {
      ASSERT_TRUE(group.is_array());
      ASSERT_FALSE(group.empty()) << "a group needs a section";
      ASSERT_TRUE(group[0]["notes"].is_array());
      ASSERT_FALSE(group[0]["notes"].empty()) << "the first section of a group needs a note";
      double t = group[0]["start_time"];
      EXPECT_GE(t, lastGroup) << "groups are handed out in list order, so their times must not go back";
      lastGroup = t;
      for (const auto& sec : group) {
        ++sections;
        EXPECT_TRUE(sec["num"].is_number_integer());
        int lane = sec["note_id"];
        EXPECT_TRUE(lane >= 0 && lane <= 3) << lane;
        ASSERT_TRUE(sec["mustHitSection"].is_boolean());
        // Index 1 collects sections with mustHitSection true, index 0 the others. Both must have
        // been seen by the end of the chart.
        sides[sec["mustHitSection"].get<bool>() ? 1 : 0] = true;
        double start = sec["start_time"], length = sec["length"];
        EXPECT_DOUBLE_EQ(start, t) << "a group is one row";
        // Note handing stops a second before the song's end.
        EXPECT_GE(start, 0.0);
        // The limit is 1.2 seconds, leaving 0.2 to spare over that second. In a song of 60 seconds
        // a hold from 58.0 lasting 0.7 ends at 58.7, before 58.8, and passes; one lasting 0.9
        // fails.
        EXPECT_LT(start + length, musicLength - 1.2);
        // Section times are in seconds and segment times in whole milliseconds, hence the factor,
        // and the 1 ms of slack absorbs the rounding. With a segment starting at 2000, a section
        // at 1.9995 passes and one at 1.998 fails.
        EXPECT_GE(sec["start_time"].get<double>() * 1000, seg["start_time"].get<int>() - 1);
        EXPECT_LE(sec["start_time"].get<double>() * 1000, seg["end_time"].get<int>() + 1);
        EXPECT_TRUE(length == 0 || length >= 0.35) << "a hold must be long enough to draw as one";
        ASSERT_TRUE(sec["extra_notes"].is_array());
        for (const auto& n : sec["notes"])
          for (const char* key : {"note_id", "start_time", "vol", "length", "sub_size_y"})
            EXPECT_TRUE(n.contains(key)) << key;
      }
    }
  }
  // num_note is the number of sections over all groups, not the number of entries in their inner
  // notes lists.
  EXPECT_EQ(c["num_note"].get<int>(), sections);
  EXPECT_TRUE(sides[0] && sides[1]) << "player and opponent both sing";
  // And through the game's own chart reader.
  nf::LevelData level;
  // The reader gets the raw text, short keys and all, so its own expansion is what is tested here.
  ASSERT_TRUE(level.ReadText(rawText)) << level.error;
  EXPECT_EQ(level.numNote, sections);
  EXPECT_EQ(level.segments.size(), c["track_1"].size());
  EXPECT_EQ(level.bpm, c["bpm"].get<int>());
  EXPECT_EQ(level.songName, c["songName"].get<std::string>()) << "the key expansion must leave the title alone";
  // Both ways: the reader's key-only expansion and a plain replacement over
  // the whole text must agree on every shipped chart.
  nf::LevelData plain;
  ASSERT_TRUE(plain.ReadText(ExpandShortKeys(rawText))) << plain.error;
  ExpectSameRecord(level, plain);
}

TEST_F(CatalogueContent, EveryChartKeepsTheShapeTheMatchNeeds) {
  int shortKeyCharts = 0, charts = 0;
  for (const auto& id : Ids()) {
    double length = MusicLength(id);
    // A stage without musicLength reads as 0 and stops here, before the length is used as the
    // limit for each note.
    ASSERT_GT(length, 20.0) << id;
    for (const char* suffix : {"-easy", "", "-hard"}) {
      std::string file = Resolve("Level/" + id + suffix);
      ASSERT_FALSE(file.empty()) << id << suffix;
      // An ASSERT that fails inside CheckChart returns from that helper alone, so the remaining
      // charts are still checked and one run reports all the broken ones.
      CheckChart(id + suffix, ReadFile(file), length, &shortKeyCharts);
      ++charts;
    }
    // The copy is not const, so asking for a missing key adds a null instead of failing, and the
    // is_array test then reports it.
    Json stage = LoadJson("maps/" + id);
    ASSERT_TRUE(stage["noteDatas"].is_array());
    EXPECT_TRUE(stage["noteDatas"].empty() || stage["noteDatas"].size() == 3) << "one chart per difficulty";
    for (const auto& n : stage["noteDatas"]) {
      std::string file = Resolve(n.get<std::string>());
      ASSERT_FALSE(file.empty()) << n;
      CheckChart(n.get<std::string>(), ReadFile(file), length, &shortKeyCharts);
      ++charts;
    }
  }
  // 23 songs with three charts each make 69. Charts that a stage names itself come on top.
  EXPECT_GE(charts, 69);
  EXPECT_GE(shortKeyCharts, 2);
}

TEST_F(CatalogueContent, HarderChartsHaveMoreNotesAndTheTutorialStaysGentle) {
  for (const auto& id : Ids()) {
    // Filled in the order of the suffixes: 0 is easy, 1 normal, 2 hard.
    int counts[3];
    int k = 0;
    for (const char* suffix : {"-easy", "", "-hard"})
      counts[k++] = Json::parse(ExpandShortKeys(ReadFile(Resolve("Level/" + id + suffix))))["num_note"].get<int>();
    // Clear steps: easy at most 80 % of normal's notes, hard at least 120 %.
    EXPECT_LE(counts[0] * 5, counts[1] * 4) << id << ": easy " << counts[0] << ", normal " << counts[1];
    // Multiplying across keeps the ratios in whole numbers, free of rounding. With 100 normal
    // notes, 80 easy ones pass as 400 against 400, and 119 hard ones fail as 595 against 600.
    EXPECT_GE(counts[2] * 5, counts[1] * 6) << id << ": hard " << counts[2] << ", normal " << counts[1];
    if (id == "tutorial") {
      EXPECT_LT(counts[2], 60);
    }
  }
}

TEST_F(CatalogueContent, EverySongsMusicDecodesToTheChartedLength) {
  for (const auto& s : catalogue["listSong"]) {
    std::string id = s["id"];
    // fileId lets a song use music stored under another name; when it is empty the song id is the
    // file name.
    std::string file = s["fileId"].get<std::string>().empty() ? id : s["fileId"].get<std::string>();
    std::vector<std::string> tracks;
    if (s["hasVocal"].get<bool>())
      tracks = {file + "_Inst", file + "_Voices"};
    else
      tracks = {file};
    // The instrumental and the vocal track are both held to this one length, so they also agree
    // with each other. The tolerance of 0.03 s is 1323 samples at 44.1 kHz, little more than one
    // MP3 frame of 1152.
    double length = MusicLength(id);
    for (const auto& t : tracks) {
      SCOPED_TRACE(t);
      std::string path = Resolve("MusicData/" + t);
      ASSERT_FALSE(path.empty());
      EXPECT_EQ(fs::path(path).extension(), ".mp3");
      Decoded d = Decode(path);
      ASSERT_TRUE(d.ok) << d.error;
      // The encoder delay is trimmed, so the decoded length matches the chart's clock.
      EXPECT_NEAR(d.seconds, length, 0.03);
      EXPECT_GT(d.peak, 0.2f) << "not silent";
    }
  }
}

TEST_F(CatalogueContent, SoundEffectsAndMenuMusicDecode) {
  const char* names[] = {"missnote1", "missnote2", "missnote3",    "confirmMenu", "clickText", "pixelText",
                         "intro1",    "intro2",    "intro3",       "intro4",      "intro5",    "gameOverEnd",
                         "se_bt",     "se_bt_ok",  "se_bt_cancel", "jingleStart", "jingleEnd", "menuTheme"};
  for (const char* n : names) {
    std::string path = Resolve(std::string("Audio/") + n);
    ASSERT_FALSE(path.empty()) << n;
    Decoded d = Decode(path);
    EXPECT_TRUE(d.ok) << n << " " << d.error;
    EXPECT_GT(d.peak, 0.1f) << n;
  }
}

// Every frame of an atlas lies inside its picture; returns the frame names.
std::set<std::string> CheckAtlas(const std::string& packaged) {
  SCOPED_TRACE(packaged);
  std::set<std::string> names;
  std::string file = Resolve(packaged);
  EXPECT_FALSE(file.empty());
  // Returning an empty set makes the caller's frame checks fail too, so a missing atlas is
  // reported along with each frame that needed it.
  if (file.empty()) return names;
  pugi::xml_document doc;
  EXPECT_TRUE(doc.load_file(file.c_str()));
  auto atlas = doc.child("TextureAtlas");
  // imagePath is relative to the folder of the XML file, not to the assets root.
  std::string image = (fs::path(file).parent_path() / atlas.attribute("imagePath").as_string()).string();
  int w = 0, h = 0;
  // If the size cannot be read, w and h stay 0 and each frame below fails as well.
  EXPECT_TRUE(PngSize(image, &w, &h)) << image;
  int count = 0;
  for (auto sub : doc.select_nodes("//SubTexture")) {
    auto n = sub.node();
    ++count;
    names.insert(n.attribute("name").as_string());
    int x = n.attribute("x").as_int(), y = n.attribute("y").as_int();
    int fw = n.attribute("width").as_int(), fh = n.attribute("height").as_int();
    // A frame may touch the edge: in a picture 64 wide, x 48 with width 16 passes and width 17
    // fails. A missing width or height reads as 0 and fails.
    EXPECT_TRUE(x >= 0 && y >= 0 && fw > 0 && fh > 0 && x + fw <= w && y + fh <= h) << n.attribute("name").as_string();
  }
  EXPECT_GT(count, 0);
  return names;
}

// An animator file: clips name frames of its atlas, states name clips,
// transitions name states and parameters.
void CheckController(const std::string& packaged, const std::vector<std::string>& requiredParams) {
  SCOPED_TRACE(packaged);
  Json a = LoadJson(packaged);
  ASSERT_TRUE(a.is_object());
  auto frames = CheckAtlas(a["atlas"]);
  std::set<std::string> params, states;
  for (const auto& p : a["parameters"]) params.insert(p["name"]);
  for (const auto& r : requiredParams) EXPECT_TRUE(params.count(r)) << r;
  for (const auto& [name, clip] : a["clips"].items()) {
    ASSERT_FALSE(clip["frames"].empty()) << name;
    for (const auto& f : clip["frames"]) EXPECT_TRUE(frames.count(f)) << f;
    EXPECT_GT(clip["fps"].get<double>(), 0);
  }
  // All state names are gathered before the transitions are looked at, since a transition may lead
  // to a state listed later.
  for (const auto& s : a["states"]) {
    states.insert(s["name"]);
    EXPECT_TRUE(a["clips"].contains(s["clip"].get<std::string>())) << s["clip"];
  }
  EXPECT_TRUE(states.count(a["defaultState"]));
  for (const auto& t : a["transitions"]) {
    // "any" is accepted as a source without being a declared state; as a target it would have to
    // be one.
    EXPECT_TRUE(t["from"] == "any" || states.count(t["from"])) << t["from"];
    EXPECT_TRUE(states.count(t["to"])) << t["to"];
    for (const auto& c : t["conditions"]) EXPECT_TRUE(params.count(c["param"])) << c["param"];
  }
}

TEST_F(CatalogueContent, EveryStageNamesDataThatExists) {
  // Gathers the singers named by all stages, so that each is checked once at the end however many
  // songs share it.
  std::set<std::string> chars;
  for (const auto& id : Ids()) {
    SCOPED_TRACE(id);
    Json st = LoadJson("maps/" + id);
    ASSERT_TRUE(st.is_object());
    EXPECT_FALSE(Resolve(st["background"]["sprite"]).empty());
    for (const char* side : {"myPlayer", "opPlayer", "partnerPlayer"}) chars.insert(st[side]["char"]);
    // Looping over a null value runs zero times, so a stage without extra opponents passes.
    for (const auto& extra : st["opPlayers"]) {
      chars.insert(extra["char"]);
      EXPECT_FALSE(extra.value("tag", "").empty());
    }
    EXPECT_EQ(st["opPlayer"]["char"], SingerChar(id));
    for (const char* clip : {"backgroundMusicStart", "backgroundMusicEnd", "musicInst", "musicVoice"})
      if (st[clip].is_string()) {
        EXPECT_FALSE(Resolve(st[clip]).empty()) << clip;
      }
    for (const char* list : {"listStartAnimation", "listEndAnimation", "listLoseAnimation"})
      for (const auto& o : st[list]) {
        if (o.contains("dialog")) {
          EXPECT_FALSE(Resolve(o["dialog"]).empty()) << o;
        }
        if (o.contains("animator")) {
          CheckController(o["animator"], {});
        }
      }
    if (st["noteMappingData"].is_object()) {
      for (const auto& m : st["noteMappingData"]["list"]) EXPECT_TRUE(m["noteType"] >= 0 && m["noteType"] <= 2);
      for (const auto& p : st["noteMappingData"]["listNotePrefab"]) EXPECT_FALSE(Resolve(p["prefab"]).empty());
    }
    if (st["eventChart"].is_string()) {
      Json ev = LoadJson(st["eventChart"]);
      ASSERT_TRUE(ev["song"]["notes"].is_array());
      for (const auto& sec : ev["song"]["notes"])
        for (const auto& n : sec["sectionNotes"]) EXPECT_GE(n.size(), 3u);
    }
  }
  // A stage that ships its own music, one that ships its own charts, one with note tags.
  int music = 0, noteDatas = 0, tags = 0;
  // A second pass that makes sure the conditional checks above had something to work on. Without
  // these counts, a catalogue that lost its last stage with note tags would still pass.
  for (const auto& id : Ids()) {
    Json st = LoadJson("maps/" + id);
    music += st["musicInst"].is_string();
    noteDatas += !st["noteDatas"].empty();
    tags += st["noteMappingData"].is_object();
  }
  EXPECT_GE(music, 1);
  EXPECT_GE(noteDatas, 1);
  EXPECT_GE(tags, 1);
  for (const char* d : {"default-pl", "default-op", "default-pt"}) chars.insert(d);
  EXPECT_GE(chars.size(), 6u);
  std::vector<std::string> singerParams = {"Idle", "IdleSpeed"};
  // Builds 5 names for each of the 4 lanes, Sing0 to SingLongSpeed3, which with the 2 idle ones
  // makes 22 parameters that each singer's controller must declare.
  for (int i = 0; i < 4; ++i)
    for (const char* p : {"Sing", "SingLongStart", "SingLongEnd", "MissNote", "SingLongSpeed"})
      singerParams.push_back(p + std::to_string(i));
  for (const auto& c : chars) {
    SCOPED_TRACE(c);
    Json singer = LoadJson("chars/" + c);
    ASSERT_TRUE(singer.is_object());
    CheckController(singer["controller"], singerParams);
    EXPECT_FALSE(Resolve(singer["icon"]).empty());
    EXPECT_FALSE(Resolve(singer["iconDie"]).empty());
  }
}

TEST_F(CatalogueContent, ControllersLoadThroughTheGamesAnimator) {
  // This list is written by hand, not taken from the stages, so a new singer has to be added here
  // to be covered.
  std::vector<std::string> paths = {"fx/touch-anim", "fx/cheer-anim", "fx/storm-anim"};
  for (const char* c :
       {"default-pl", "default-op", "default-pt", "pip", "mira", "kato", "linh", "rexa", "bao", "juno", "tuan", "vela"})
    paths.push_back(std::string("chars/") + c + "-anim");
  for (const auto& p : paths) {
    SCOPED_TRACE(p);
    auto c = nf::AnimatorController::Load(p);
    ASSERT_TRUE(c);
    ASSERT_TRUE(c->atlas);
    for (const auto& st : c->states) {
      ASSERT_TRUE(st.clip) << st.name;
      // A frame that tests false stands for a name the loader did not find in the atlas, so the
      // check is on the pointer-like value itself.
      for (const auto& f : st.clip->frames) EXPECT_TRUE(f) << st.name << ": a frame the atlas lacks";
    }
    if (p.rfind("chars/", 0) == 0) {
      EXPECT_GE(c->FindParameter("Sing3"), 0);
      EXPECT_GE(c->FindState("idle"), 0);
      // 1 + 6 * 4 = 25. Adding a transition to the singers' controllers means changing this
      // number.
      EXPECT_EQ(c->transitions.size(), 25u);  // idle restart and six per lane
    }
  }
}

TEST_F(CatalogueContent, NoteThemesEffectsAndWeekItemsExist) {
  for (const char* theme : {"default", "neon"}) {
    Json t = LoadJson(std::string("notes/") + theme);
    auto frames = CheckAtlas(t["atlas"]);
    for (const char* part : {"tapArea", "shortNote", "longNote"}) {
      ASSERT_TRUE(t[part].is_object()) << part;
      // Each key of a part holds its own list of frame names, indexed by lane, so a list of any
      // other length would leave a lane without a picture or name one too many.
      for (const auto& [k, list] : t[part].items()) {
        EXPECT_EQ(list.size(), 4u) << part << " " << k << ": one per lane";
        for (const auto& f : list) EXPECT_TRUE(frames.count(f)) << f;
      }
    }
    CheckController(t["touchEffect"], {});
  }
  for (const char* j : {"PERFECT", "GOOD", "COOL", "BAD"})
    EXPECT_FALSE(Resolve(std::string("fx/judge-") + j).empty()) << j;
  for (const char* f : {"fx/tutorial-hand", "fx/tutorial-warning"}) EXPECT_FALSE(Resolve(f).empty()) << f;
  EXPECT_FALSE(Resolve("weekselect/Default").empty());
  for (const auto& s : catalogue["listSong"])
    EXPECT_FALSE(Resolve("weekselect/" + s["weekId"].get<std::string>()).empty()) << s["weekId"];
  EXPECT_FALSE(Resolve("Fonts/DejaVuSans.ttf").empty());
}

TEST_F(CatalogueContent, DialogueTextsParseInBothForms) {
  // Plain lines are ":" tag ":" text; the JSON form holds the same as objects.
  for (const char* name : {"maps/linh_mua-dem-ha-noiDialogue", "maps/tutorialDialogue", "maps/tutorial-long-note",
                           "maps/tutorial-wrong-tap", "maps/tutorial-opponent-note"}) {
    SCOPED_TRACE(name);
    std::string file = Resolve(name);
    ASSERT_FALSE(file.empty());
    std::string text = ReadFile(file);
    std::vector<std::string> lines;
    // The first character decides the form, so a JSON file must start with the brace itself,
    // without leading blanks. Its objects are turned back into plain lines so that both forms
    // share the checks at the end.
    if (!text.empty() && text[0] == '{') {
      Json j = Json::parse(text, nullptr, false);
      ASSERT_TRUE(j["dialogue"].is_array());
      for (const auto& e : j["dialogue"]) {
        ASSERT_TRUE(e["portrait"].is_string() && e["text"].is_string());
        lines.push_back(":" + e["portrait"].get<std::string>() + ":" + e["text"].get<std::string>());
      }
    } else {
      std::stringstream ss(text);
      // Lines under 4 characters, such as blank ones, are dropped without failing: the shortest
      // complete line is like :a:b, which has exactly 4.
      for (std::string l; std::getline(ss, l);)
        if (l.size() >= 4) lines.push_back(l);
    }
    ASSERT_FALSE(lines.empty());
    for (const auto& l : lines) {
      EXPECT_EQ(l[0], ':');
      // The search starts at 1 to pass the opening colon and find the one that closes the tag: in
      // :pip:Hi it is at index 4. Lines built from JSON have both colons by construction, so this
      // mainly tests the plain form.
      EXPECT_NE(l.find(':', 1), std::string::npos) << l;
    }
  }
}

}  // namespace
