// The game's key-value preferences: int, float and text values by key,
// kept in SQLite at <data>/prefs.sqlite3 (opened on first use).
//
// Every Set/Delete is its own synchronous transaction: once the call
// returns, the value survives the process being killed or the power
// going. A change of several keys that belong together (an unlock and its
// count, a reward and its "received" mark) is made under one Batch, so a
// kill leaves all of them or none. Reads come from an in-memory copy. A
// corrupt file is moved aside (prefs.sqlite3.corrupt-<time>) and a fresh
// store starts; a write that fails is logged, the in-memory view keeps the
// new value, and the next write, Save or Close writes the whole store again.
// An integer stored out of the int range (a hand edit) reads as the nearest
// int, and a number stored as text reads as that number.
#pragma once
#include <string>

namespace nf {

class Prefs {
 public:
  /// The stored value, or def when the key is absent or holds another type.
  static int GetInt(const std::string& key, int def = 0);
  static float GetFloat(const std::string& key, float def = 0);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// While one lives, Set and Delete change the in-memory view at once and
  /// reach the file together, in one transaction, when the outermost Batch
  /// ends (nested ones join it).
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
  };
  /// Writes are already durable; this only retries writes that failed.
  static void Save();

  /// Uses this file from now on (recovering it when corrupt). False when it
  /// cannot be used at all; the store then lives in memory.
  static bool Open(const std::string& file);
  /// Closes the file; the next use opens <data>/prefs.sqlite3 again.
  static void Close();
  /// Keeps everything in memory until Close or Open (tests).
  static void UseMemoryOnly();
  /// The file in use, or "" in memory.
  static std::string file();
};

}  // namespace nf
