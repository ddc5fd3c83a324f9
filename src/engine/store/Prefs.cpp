#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>
#include <variant>

#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace nf {
namespace {

enum class Kind { Int = 0, Float = 1, Text = 2 };
using Value = std::variant<int, float, std::string>;

enum class Mode { Closed, Auto, Explicit, Memory };

struct Store {
  Mode mode = Mode::Closed;
  sqlite3* db = nullptr;
  std::string path;
  int generation = -1;  // Paths generation of an Auto open
  bool dirty = false;   // a write failed: the file lags behind the cache
  std::unordered_map<std::string, Value> cache;
  // Changes of the open batch, written when the outermost one ends:
  // a value to store, or none for a deleted key.
  int batchDepth = 0;
  bool pendingClear = false;  // DeleteAll inside the batch
  std::map<std::string, std::optional<Value>> pending;
};

Store& S() {
  static Store s;
  return s;
}

// Finalizes on every path out of a function.
struct Stmt {
  sqlite3_stmt* st = nullptr;
  Stmt(sqlite3* db, const char* sql, int* rc) { *rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
  ~Stmt() { sqlite3_finalize(st); }
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
};

bool IsCorruption(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// An integer column as the game's int. A value edited by hand may lie past
// the int range (it reads as the nearest end, so a best of INT64_MAX stays
// the best) or be a number typed as text; anything else reads as absent.
std::optional<int> ReadInt(sqlite3_stmt* st, int column) {
  auto clamp = [](auto v) {
    using T = decltype(v);
    return static_cast<int>(std::clamp<T>(v, static_cast<T>(std::numeric_limits<int>::min()),
                                          static_cast<T>(std::numeric_limits<int>::max())));
  };
  switch (sqlite3_column_type(st, column)) {
    case SQLITE_INTEGER: return clamp(static_cast<long long>(sqlite3_column_int64(st, column)));
    case SQLITE_FLOAT: {
      double d = sqlite3_column_double(st, column);
      if (std::isnan(d)) return std::nullopt;
      return clamp(std::trunc(d));
    }
    case SQLITE_TEXT: {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
      std::string text(t ? t : "");
      char* end = nullptr;
      double d = std::strtod(text.c_str(), &end);
      while (end && *end == ' ') ++end;
      if (text.empty() || !end || *end || std::isnan(d)) return std::nullopt;
      return clamp(std::trunc(d));
    }
    default: return std::nullopt;
  }
}

// Why a file could not be used.
enum class OpenFailure { None, Corrupt, Other };

OpenFailure LoadRows(sqlite3* db, std::unordered_map<std::string, Value>& out, std::string& error) {
  int rc = 0;
  Stmt q(db, "SELECT key, type, ival, rval, tval FROM prefs", &rc);
  // A table with other columns is not ours: as unusable as a damaged one.
  if (rc != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    return IsCorruption(rc) || (rc & 0xff) == SQLITE_ERROR ? OpenFailure::Corrupt : OpenFailure::Other;
  }
  while ((rc = sqlite3_step(q.st)) == SQLITE_ROW) {
    const auto* k = reinterpret_cast<const char*>(sqlite3_column_blob(q.st, 0));
    std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(q.st, 0)));
    switch (sqlite3_column_int(q.st, 1)) {
      case static_cast<int>(Kind::Int):
        if (auto i = ReadInt(q.st, 2)) out[key] = *i;
        break;
      case static_cast<int>(Kind::Float):
        // SQLite keeps a NaN as NULL.
        out[key] = sqlite3_column_type(q.st, 3) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                               : static_cast<float>(sqlite3_column_double(q.st, 3));
        break;
      case static_cast<int>(Kind::Text): {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_blob(q.st, 4));
        out[key] = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(q.st, 4)));
        break;
      }
      default: break;  // a type this version does not know: skip the row
    }
  }
  if (rc != SQLITE_DONE) {
    error = sqlite3_errmsg(db);
    return IsCorruption(rc) ? OpenFailure::Corrupt : OpenFailure::Other;
  }
  return OpenFailure::None;
}

OpenFailure TryOpen(const std::string& path, sqlite3*& db, std::unordered_map<std::string, Value>& rows,
                    std::string& error) {
  db = nullptr;
  rows.clear();
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  auto fail = [&](int code) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    sqlite3_close(db);
    db = nullptr;
    return IsCorruption(code) ? OpenFailure::Corrupt : OpenFailure::Other;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_busy_timeout(db, 500);  // only a second copy of the game could hold the lock
  if ((rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr)) != SQLITE_OK) return fail(rc);

  // quick_check reads every page, so damage inside a valid header shows too.
  {
    Stmt check(db, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check.st);
    if (rc != SQLITE_ROW) return fail(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.st, 0));
    if (!verdict || std::string(verdict) != "ok") {
      error = std::string("integrity check: ") + (verdict ? verdict : "no answer");
      sqlite3_finalize(check.st);
      check.st = nullptr;
      sqlite3_close(db);
      db = nullptr;
      return OpenFailure::Corrupt;
    }
  }
  rc = sqlite3_exec(db,
                    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                    "ival INTEGER, rval REAL, tval TEXT)",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  OpenFailure f = LoadRows(db, rows, error);
  if (f != OpenFailure::None) {
    sqlite3_close(db);
    db = nullptr;
  }
  return f;
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// Renames the damaged file (and its journal) out of the way; returns the new name.
std::string MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  std::string aside = path + ".corrupt-" + Timestamp();
  std::error_code ec;
  for (int n = 2; fs::exists(aside, ec); ++n) aside = path + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  fs::rename(path, aside, ec);
  if (ec) return "";
  for (const char* side : {"-journal", "-wal", "-shm"}) {
    std::error_code ignore;
    if (fs::exists(path + side, ignore)) fs::rename(path + side, aside + side, ignore);
  }
  return aside;
}

bool Rewrite(std::string* why);

void CloseDb() {
  Store& s = S();
  // Last chance for writes that failed earlier, or of a batch still open,
  // to reach their own file.
  if (!s.pending.empty() || s.pendingClear) s.dirty = true;
  s.pending.clear();
  s.pendingClear = false;
  std::string why;
  if (s.db && s.dirty && !Rewrite(&why))
    Log::Error("Preferences " + s.path + " closed with unsaved changes (" + why + ")");
  if (s.db) sqlite3_close(s.db);
  s.db = nullptr;
  s.path.clear();
  s.cache.clear();
  s.dirty = false;
}

bool OpenFile(const std::string& path) {
  Store& s = S();
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) Files::MakeDirs(parent.string());
  std::string error;
  OpenFailure f = TryOpen(path, s.db, s.cache, error);
  if (f == OpenFailure::Corrupt) {
    std::string aside = MoveAside(path);
    if (aside.empty()) {
      Log::Error("Preferences file " + path + " is corrupt (" + error +
                 ") and cannot be moved aside; keeping preferences in memory");
      return false;
    }
    Log::Warning("Preferences file " + path + " is corrupt (" + error + "); moved it to " + aside +
                 " and started fresh");
    f = TryOpen(path, s.db, s.cache, error);
  }
  if (f != OpenFailure::None) {
    Log::Error("Cannot open preferences " + path + " (" + error + "); keeping preferences in memory");
    return false;
  }
  s.path = path;
  return true;
}

// The store ready for use: true with a database, false when in memory only.
bool Ready() {
  Store& s = S();
  switch (s.mode) {
    case Mode::Memory: return false;
    case Mode::Explicit: return s.db != nullptr;
    case Mode::Auto:
      if (s.generation == Paths::dataDirGeneration()) return s.db != nullptr;
      break;
    case Mode::Closed: break;
  }
  // First use, or the data folder moved: (re)open <data>/prefs.sqlite3.
  CloseDb();
  s.mode = Mode::Auto;
  s.generation = Paths::dataDirGeneration();
  if (!Paths::dataDirUsable()) return false;  // already logged once
  return OpenFile(Paths::dataDir() + "/prefs.sqlite3");
}

int BindText(sqlite3_stmt* st, int index, const std::string& text) {
  return sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

int BindRow(sqlite3_stmt* st, const std::string& key, const Value& v) {
  int rc = BindText(st, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, static_cast<int>(v.index()));
  if (rc != SQLITE_OK) return rc;
  if (auto* i = std::get_if<int>(&v)) return sqlite3_bind_int(st, 3, *i);
  if (auto* f = std::get_if<float>(&v)) return sqlite3_bind_double(st, 4, *f);
  return BindText(st, 5, std::get<std::string>(v));
}

constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs (key, type, ival, rval, tval) VALUES (?1, ?2, ?3, ?4, ?5)";

// Writes the whole cache in one transaction, replacing the table; used to
// catch up after a failed write. On failure `why` gets SQLite's reason, taken
// before the rollback replaces it with its own ("not an error", "cannot rollback").
bool Rewrite(std::string* why) {
  Store& s = S();
  auto fail = [&] {
    if (why) *why = sqlite3_errmsg(s.db);
    if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  if (sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  int rc = 0;
  Stmt up(s.db, kUpsert, &rc);
  if (rc != SQLITE_OK) return fail();
  for (auto it = s.cache.begin(); it != s.cache.end(); ++it) {
    sqlite3_reset(up.st);
    sqlite3_clear_bindings(up.st);
    if (BindRow(up.st, it->first, it->second) != SQLITE_OK || sqlite3_step(up.st) != SQLITE_DONE) return fail();
  }
  if (sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  return true;
}

// Writes the batch's changes in one transaction (or the whole store after
// an earlier failure). On failure `why` gets SQLite's reason.
bool Flush(bool clear, const std::map<std::string, std::optional<Value>>& changes, std::string* why) {
  Store& s = S();
  if (s.dirty) return Rewrite(why);
  auto fail = [&] {
    if (why) *why = sqlite3_errmsg(s.db);
    if (!sqlite3_get_autocommit(s.db)) sqlite3_exec(s.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
  };
  if (sqlite3_exec(s.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  if (clear && sqlite3_exec(s.db, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  int rc = 0;
  Stmt up(s.db, kUpsert, &rc);
  if (rc != SQLITE_OK) return fail();
  Stmt del(s.db, "DELETE FROM prefs WHERE key = ?1", &rc);
  if (rc != SQLITE_OK) return fail();
  // Keys are bound as parameters, never spliced into SQL.
  for (const auto& [key, value] : changes) {
    sqlite3_stmt* st = value ? up.st : del.st;
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    rc = value ? BindRow(st, key, *value) : BindText(st, 1, key);
    if (rc != SQLITE_OK || sqlite3_step(st) != SQLITE_DONE) return fail();
  }
  if (sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
  return true;
}

std::string Describe(bool clear, const std::map<std::string, std::optional<Value>>& changes) {
  if (clear) return "delete all";
  if (changes.size() != 1) return std::to_string(changes.size()) + " changes";
  const auto& [key, value] = *changes.begin();
  return (value ? "key '" : "delete '") + key + "'";
}

void EndBatch() {
  Store& s = S();
  if (--s.batchDepth > 0) return;
  bool clear = s.pendingClear;
  auto changes = std::move(s.pending);
  s.pending.clear();
  s.pendingClear = false;
  if ((!clear && changes.empty()) || !Ready()) return;
  std::string why;
  if (Flush(clear, changes, &why)) {
    s.dirty = false;
    return;
  }
  s.dirty = true;
  Log::Error("Cannot save preferences (" + Describe(clear, changes) + "): " + why);
}

void Set(const std::string& key, Value v) {
  Store& s = S();
  Ready();  // loads the cache before it is changed
  // Each write waits for the disk; writing back what is stored changes nothing.
  if (auto it = s.cache.find(key); it != s.cache.end() && it->second == v && !s.dirty && s.db) return;
  Prefs::Batch batch;
  s.cache[key] = v;
  s.pending[key] = std::move(v);
}

template <class T>
const T* Find(const std::string& key) {
  Ready();
  auto& cache = S().cache;
  auto it = cache.find(key);
  return it == cache.end() ? nullptr : std::get_if<T>(&it->second);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int def) {
  const int* v = Find<int>(key);
  return v ? *v : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
  const float* v = Find<float>(key);
  return v ? *v : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  const std::string* v = Find<std::string>(key);
  return v ? *v : def;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Prefs::HasKey(const std::string& key) {
  Ready();
  return S().cache.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
  Store& s = S();
  Ready();
  if (s.cache.erase(key) == 0) return;
  Batch batch;
  s.pending[key] = std::nullopt;
}

void Prefs::DeleteAll() {
  Store& s = S();
  Ready();
  Batch batch;
  s.cache.clear();
  s.pending.clear();
  s.pendingClear = true;
}

Prefs::Batch::Batch() { ++S().batchDepth; }
Prefs::Batch::~Batch() { EndBatch(); }

void Prefs::Save() {
  Store& s = S();
  if (!Ready() || !s.dirty) return;
  std::string why;
  if (Rewrite(&why)) {
    s.dirty = false;
    Log::Info("Preferences saved after an earlier failure");
  } else {
    Log::Error("Cannot save preferences: " + why);
  }
}

bool Prefs::Open(const std::string& file) {
  Close();
  S().mode = Mode::Explicit;
  return OpenFile(file);
}

void Prefs::Close() {
  Store& s = S();
  CloseDb();
  s.mode = Mode::Closed;
}

void Prefs::UseMemoryOnly() {
  CloseDb();
  S().mode = Mode::Memory;
}

std::string Prefs::file() {
  Store& s = S();
  return s.db ? s.path : std::string();
}

}  // namespace nf
