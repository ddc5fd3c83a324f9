// The game's tuning values, switches and built-in defaults. Everything is a
// public static that readers read afresh each time: the remote configuration
// overwrites most of them once it loads (see RemoteKeys()), and until then the
// start values below hold.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "foundation/BuiltInSongIds.h"

namespace nf {

/// One row of an unlock table: the first row whose bound is above n wins.
struct UnlockRow {
  int bound;
  int value;
};

/// A colour kept as raw 0..255 channel values divided by 255, never clamped
/// (the bright colour has channels above 255 on purpose).
inline constexpr Color Rgba255(float r, float g, float b, float a = 255) {
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

struct GameConst {
  // --- Saved-state defaults and switches
  static inline bool DebugMode = false;
  static inline std::string DefaultLastSongId{BuiltInSongIds::listSongIds[0]};
  static inline std::string StorePageUrl = "https://play.google.com/store/apps/details?id=com.notefall.rhythmbattle";
  static inline int SongStatusSetupVersion = 16;
  static inline int DefaultSongListVersion = 5;
  static inline int DefaultClientSongCount = 40;
  static inline int LastUnlockedSongsKept = 2;

  // --- Song unlock rules
  static inline int AdsToUnlockSong = 3;  // "NATUSONG"
  static inline std::array<UnlockRow, 3> AdsToUnlockTable{{{1, 1}, {1, 2}, {99999, 3}}};
  static inline int StarsToUnlockSong = 3;  // "NSTUSONG"
  static inline std::array<UnlockRow, 2> StarsToUnlockTable{{{1, 1}, {99999, 3}}};

  // --- Match tuning
  static inline float DefaultBoxSpeed = 8.0f;         // "DBSPEED"
  static inline float DefaultBoxSize = 1.6f;          // "DBSIZE"
  static inline int MaxHoldLengthSteps = 3;           // "MAXHLNC"
  static inline float TouchTolerance = 1.5f;          // "OBOXT"
  static inline float MaxTouchToleranceScale = 2.0f;  // "MAXMTTAREA"
  static inline float TapLineY = -2.9f;               // "LINEPOSY"
  static inline float MaxCameraAspect = 0.6f;
  static inline float MusicDelay = 0.05f;             // "DTPMUSIC"
  static inline float NoteTimeOffset = 0.175f;        // "DTCDEF"
  static inline int FocusChangeBeats = 4;             // "NUMBCFCHAR"
  static inline float FocusChangeMinTime = 1.0f;      // "MINTCF"
  static inline float FocusChangeMinDistance = 1.0f;  // "MINDCF"
  static inline int SideSwitchBeats = 16;             // "CTSBTCHPL"
  static inline float MinOpponentNoteGap = 0.5f;      // "MINTSOAMN"
  static inline int TutorialOpponentNotes = 1;        // "ISOPNINTU"
  static inline int MaxRevivals = 2;                  // "NUMREVIVAL"
  static inline int ReplayDialogType = 1;             // "REPLDLGTYPE"
  static inline int ShowSingers = 1;                  // "ISSHOWCHAR"
  // In a window a load's next step waits for the next frame once the running
  // frame has worked this long (milliseconds), so no frame stalls.
  static inline double LoadFrameBudgetMs = 4;
  static inline int DefaultMaxHealth = 30;   // "MAXHEL"
  static inline int HealthIncreaseStep = 1;  // "HINSAM"
  static inline int HealthDecreaseStep = 2;  // "HDCSAM"
  static inline int DefaultDifficulty = 1;   // "DGDMODE"
  static inline float BoostHealthRate = 2.0f;
  static inline float BoostSpeedDownRate = 0.8f;
  static inline float BoostSpeedUpRate = 2.0f;
  static inline int MaxWeek = 100000;       // "MAXWSIGAME"
  static inline int WeekOrder = 123456789;  // "SDWEEKSRT"
  static inline int DefaultScoreStar1 = 10;
  static inline int DefaultScoreStar2 = 20;
  static inline int DefaultScoreStar3 = 1000;
  static inline float NoteMarkRate1 = 0.25f;
  static inline float NoteMarkRate2 = 0.5f;
  static inline float NoteMarkRate3 = 1.0f;

  // --- Adverts and services
  static inline int MinSongPlaysForAds = 0;       // "NTPGCSADS"
  static inline int MinGamePlaysForSceneAds = 2;  // "TPGSCSA"
  static inline int BannerHideMaxSongPlays = 2;   // "NUMLVSBING"
  static inline int KeepBannerInGame = 0;         // "ISBINGAME"
  static inline int ServerBannersOn = 1;          // "ISSHADSPU"
  static inline int ServerBannerConfigOn = 0;     // "ISGBANNERFU"
  static inline int BackendCallsOn = 0;           // "ISCLLAPI"
  static inline int UseBackupServer = 0;          // "ISUSEBSER"
  static inline int ShowCharacterButton = 1;      // "ISSHCHSELEC"
  static inline int TbtaVideo = 5;                // "TBTAVIDEO"
  static inline int TbtaVideo2 = 60;              // "TBTAVIDEO2"
  static inline int Mnbgen = 16;                  // "MNBGEN"
  static inline int NtpgcsRate = 2;               // "NTPGCSRATE"

  // --- Colours
  static inline Color MainColor = Rgba255(160, 221, 255);      // "maColor"
  static inline Color DisabledColor = Rgba255(107, 107, 107);  // "disColor"
  /// Three channels; no alpha.
  static inline Vec3 ColorShift{140 / 255.f, 70 / 255.f, 110 / 255.f};
  static inline Color BuColor = Rgba255(0, 0, 0);  // "buColor"
  static inline Color AccentColor = Rgba255(8, 160, 221);
  // Taken from the start values once; a later MainColor does not move them.
  static inline Color BrightColor{MainColor.r + ColorShift.x, MainColor.g + ColorShift.y, MainColor.b + ColorShift.z,
                                  MainColor.a};  // "brColor"
  static inline Color DarkColor{MainColor.r - ColorShift.x, MainColor.g - ColorShift.y, MainColor.b - ColorShift.z,
                                MainColor.a};  // "daColor"

  // --- Remote keys
  enum class ValueKind { Int, Float, Colour };
  /// One remotely tunable value: its key, its field, and the range in which
  /// the game still works (a value outside it is to be refused, not stored).
  struct RemoteKey {
    std::string_view key;
    ValueKind kind;
    void* field;  // int*, float* or Color* by kind
    double min;
    double max;
  };
  /// Every remote key with its field, in table order.
  static const std::vector<RemoteKey>& RemoteKeys();
  static const RemoteKey* FindRemoteKey(std::string_view key);

  /// A week order is usable when it is positive and its decimal digits are
  /// 1..9 without repeats (digit d stands for week d - 1).
  static bool IsValidWeekOrder(long long value);

  /// Puts every field back to its start value (tests, and a fresh run).
  static void ResetToDefaults();
};

}  // namespace nf
