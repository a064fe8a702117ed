#include "engine/platform/SaveStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/platform/SaveStoreCodec.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// "20261223-023711", in UTC, for the names of copies.
std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
#if defined(_WIN32)
  gmtime_s(&tm, &now);
#else
  gmtime_r(&now, &tm);
#endif
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A free path "<base><suffix>", numbered when one exists already.
std::string FreePath(const std::string& base, const std::string& suffix) {
  std::error_code ec;
  std::string path = base + suffix;
  for (int n = 2; fs::exists(path, ec); ++n) path = base + "-" + std::to_string(n) + suffix;
  return path;
}

// Keys become part of a file name.
std::string FileSafe(const std::string& key) {
  std::string out;
  for (char c : key) out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') ? c : '_';
  return out.empty() ? "record" : out;
}

// SQLite's texts (and paths) can hold line breaks; a log line stays one line.
std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

// SQLite's own log (recovered journals, errors inside the library) goes to
// the game's log, one line each. Set once, before the library starts.
void SqliteLog(void*, int code, const char* message) {
  const std::string line = "SQLite (" + std::to_string(code) + "): " + OneLine(message ? message : "");
  // Notices and warnings (a journal rolled back) are information.
  if ((code & 0xFF) == SQLITE_NOTICE || (code & 0xFF) == SQLITE_WARNING) {
    Log::Info(line);
  } else {
    Log::Warning(line);
  }
}

void RouteSqliteLog() {
  static const bool routed = [] { return sqlite3_config(SQLITE_CONFIG_LOG, &SqliteLog, nullptr) == SQLITE_OK; }();
  (void)routed;
}

// A prepared statement that finalises itself.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db) _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
  }
  ~Statement() { sqlite3_finalize(_stmt); }
  bool Ok() const { return _rc == SQLITE_OK && _stmt; }
  sqlite3_stmt* Get() const { return _stmt; }
  void Bind(int index, const std::string& text) {
    sqlite3_bind_text(_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  }

 private:
  sqlite3_stmt* _stmt = nullptr;
  int _rc = SQLITE_ERROR;
};

}  // namespace

bool detail::HasRecordErrors(const LoadReport& report, std::string& first) {
  for (const LoadIssue& issue : report.Issues()) {
    if (issue.warning || issue.message == "unknown key") continue;
    first = "field '" + issue.field + "': " + issue.message;
    return true;
  }
  return false;
}

SaveStore::SaveStore(std::string folder, std::string fileName, int busyTimeoutMs)
    : _folder(std::move(folder)), _fileName(std::move(fileName)), _busyTimeoutMs(busyTimeoutMs) {
  RouteSqliteLog();
  _path = (fs::path(_folder) / _fileName).string();
  if (!Open()) OpenInMemory();
}

SaveStore::~SaveStore() { Close(); }

std::string SaveStore::DefaultFolder(const std::string& organisation, const std::string& application) {
  char* pref = SDL_GetPrefPath(organisation.c_str(), application.c_str());
  if (!pref) return {};
  std::string folder = pref;
  SDL_free(pref);
  return folder;
}

void SaveStore::Close() {
  if (_db) sqlite3_close(_db);
  _db = nullptr;
}

bool SaveStore::Exec(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::string SaveStore::DatabaseError() const { return _db ? OneLine(sqlite3_errmsg(_db)) : "no database"; }

SaveStore::Problem SaveStore::Classify(int rc) const {
  Problem p;
  p.why = DatabaseError();
  switch (rc & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
    case SQLITE_SCHEMA:
    case SQLITE_ERROR:  // e.g. a records table of another shape: a file of something else
      p.damage = true;
      break;
    default:  // busy, locked, read-only, full, I/O, out of memory, no access
      p.damage = false;
      break;
  }
  return p;
}

void SaveStore::Unavailable(const std::string& why, bool createdHere) {
  Close();
  std::error_code ec;
  // An empty file this open made (a full disk) is not left behind.
  if (createdHere && fs::exists(_path, ec) && fs::file_size(_path, ec) == 0) fs::remove(_path, ec);
  _savingProblem = "the save file cannot be used (" + why + ")";
  Log::Error("Save store: the database " + _path + " cannot be used now (" + why +
             "). It is left as it is; this session's progress is not saved");
}

void SaveStore::NoteProblem(const std::string& what, const std::string& why) {
  _savingProblem = what + " (" + why + ")";
}

bool SaveStore::Open() {
  std::error_code ec;
  if (_folder.empty()) {
    _savingProblem = "there is no save folder";
    Log::Error("Save store: no save folder was given; progress is kept for this session only");
    return false;
  }
  fs::create_directories(_folder, ec);
  if (ec) {
    _savingProblem = "the save folder cannot be made (" + OneLine(ec.message()) + ")";
    Log::Error("Save store: cannot create the save folder " + _folder + " (" + OneLine(ec.message()) +
               "); progress is kept for this session only");
    return false;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool existed = fs::exists(_path, ec);
    if (sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
      // A file that cannot even be opened (no access, a folder in its place)
      // is not damage: it stays where it is.
      Unavailable(DatabaseError(), !existed);
      return false;
    }
    sqlite3_busy_timeout(_db, _busyTimeoutMs);
    std::optional<Problem> problem = Check();
    if (!problem) {
      _persistent = true;
      return true;
    }
    if (!problem->damage) {
      Unavailable(problem->why, !existed);
      return false;
    }
    Close();
    if (attempt == 1) break;
    const std::string copy = MoveAside();
    if (copy.empty()) return false;
    Log::Error("Save store: the database " + _path + " cannot be read (" + problem->why + "). It is kept as " +
               copy + "; a fresh save starts");
  }
  _savingProblem = "a fresh save file is not usable";
  Log::Error("Save store: a fresh database at " + _path + " is not usable; progress is kept for this session only");
  return false;
}

std::optional<SaveStore::Problem> SaveStore::Check() {
  {
    // Reading also rolls back what a crash left half-written.
    Statement check(_db, "PRAGMA quick_check");
    if (!check.Ok()) return Classify(sqlite3_errcode(_db));
    const int rc = sqlite3_step(check.Get());
    if (rc != SQLITE_ROW) return Classify(rc);
    const unsigned char* text = sqlite3_column_text(check.Get(), 0);
    const std::string result = text ? reinterpret_cast<const char*>(text) : "";
    if (result != "ok") return Problem{true, "integrity check: " + OneLine(result)};
  }
  int version = 0;
  {
    Statement v(_db, "PRAGMA user_version");
    if (!v.Ok()) return Classify(sqlite3_errcode(_db));
    const int rc = sqlite3_step(v.Get());
    if (rc != SQLITE_ROW) return Classify(rc);
    version = sqlite3_column_int(v.Get(), 0);
  }
  if (version > kSchemaVersion)
    return Problem{true, "it was written in layout " + std::to_string(version) + " by a newer version of the game"};
  // A file that cannot be written is found now, not at the first save.
  if (sqlite3_db_readonly(_db, "main") == 1) return Problem{false, "the file is read-only"};
  // A rollback journal with full syncing: a commit is on the disk when it
  // returns, and a commit cut short is rolled back at the next open.
  auto run = [&](const char* sql) -> std::optional<Problem> {
    if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return std::nullopt;
    return Classify(sqlite3_errcode(_db));
  };
  if (auto p = run("PRAGMA journal_mode=DELETE")) return p;
  if (auto p = run("PRAGMA synchronous=FULL")) return p;
  if (auto p = run("CREATE TABLE IF NOT EXISTS records (key TEXT PRIMARY KEY NOT NULL, record TEXT NOT NULL)")) return p;
  if (version < kSchemaVersion) {
    if (auto p = run("PRAGMA user_version=1")) return p;
  }
  // The table may exist with another shape (a file of something else).
  {
    Statement probe(_db, "SELECT record FROM records WHERE key = ?1");
    if (!probe.Ok()) return Problem{true, DatabaseError()};
  }
  // A trial write, rolled back: a folder where no journal can be made, a
  // full disk or a lock that another process keeps shows here.
  if (auto p = run("BEGIN IMMEDIATE")) return p;
  if (auto p = run("PRAGMA user_version=1")) {
    Exec("ROLLBACK");
    return p;
  }
  if (auto p = run("ROLLBACK")) return p;
  return std::nullopt;
}

std::string SaveStore::MoveAside() {
  const std::string copy = FreePath(_path + ".damaged-" + Stamp(), "");
  std::error_code ec;
  fs::rename(_path, copy, ec);
  if (ec) {
    _savingProblem = "the damaged save file cannot be moved aside";
    Log::Error("Save store: the damaged database " + _path + " cannot be moved aside (" + OneLine(ec.message()) +
               "); it is left untouched and progress is kept for this session only");
    return {};
  }
  // A journal left beside it belongs to the damaged file, not to a new one.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (fs::exists(_path + suffix, ec)) fs::rename(_path + suffix, copy + suffix, ec);
  }
  return copy;
}

bool SaveStore::OpenInMemory() {
  Close();
  _persistent = false;
  if (sqlite3_open(":memory:", &_db) != SQLITE_OK) {
    Close();
    return false;
  }
  return Exec("CREATE TABLE records (key TEXT PRIMARY KEY NOT NULL, record TEXT NOT NULL)");
}

bool SaveStore::ReadStored(const std::string& key, std::string& stored, bool& found) {
  found = false;
  Statement select(_db, "SELECT record FROM records WHERE key = ?1");
  int rc = select.Ok() ? sqlite3_step((select.Bind(1, key), select.Get())) : sqlite3_errcode(_db);
  if (rc == SQLITE_DONE) return true;
  if (rc != SQLITE_ROW) {
    // What could not be read may be there: it is not saved over later.
    const std::string why = DatabaseError();
    _protected.insert(key);
    NoteProblem("the saved progress cannot be read", why);
    Log::Error("Save store: cannot read \"" + key + "\" from " + _path + " (" + why +
               "); it is left as it is and not saved over in this session");
    return false;
  }
  const char* text = reinterpret_cast<const char*>(sqlite3_column_blob(select.Get(), 0));
  stored.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(select.Get(), 0)));
  found = true;
  return true;
}

bool SaveStore::Exists(const std::string& key) {
  std::string stored;
  bool found = false;
  return ReadStored(key, stored, found) && found;
}

bool SaveStore::SaveRecord(const std::string& key, const Json& record) {
  if (_protected.count(key)) {
    Log::Error("Save store: \"" + key + "\" is not saved: it would overwrite a record of " + _path +
               " that could not be read or copied aside");
    return false;
  }
  const std::string json = record.dump();
  const std::string stored = _encode ? SaveStoreCodec::Encode(json) : json;
  Statement insert(_db, "INSERT OR REPLACE INTO records (key, record) VALUES (?1, ?2)");
  if (!insert.Ok()) {
    const std::string why = DatabaseError();
    NoteProblem("the last save failed", why);
    Log::Error("Save store: cannot save \"" + key + "\" to " + _path + " (" + why + ")");
    return false;
  }
  insert.Bind(1, key);
  insert.Bind(2, stored);
  // One statement outside a transaction is its own transaction: either the
  // whole new record is committed or the old one stays. A lock held by
  // another process is waited for (the busy timeout); a full disk or an I/O
  // error leaves the old record, and the next save tries again.
  if (sqlite3_step(insert.Get()) != SQLITE_DONE) {
    const std::string why = DatabaseError();
    NoteProblem("the last save failed", why);
    Log::Error("Save store: cannot save \"" + key + "\" to " + _path + " (" + why +
               "); the record saved before is kept");
    return false;
  }
  if (_savingProblem.rfind("the last save failed", 0) == 0) _savingProblem.clear();
  return true;
}

SaveLoadStatus SaveStore::LoadRecord(const std::string& key, Json& out) {
  std::string stored;
  bool found = false;
  if (!ReadStored(key, stored, found)) return SaveLoadStatus::Unavailable;
  if (!found) return SaveLoadStatus::Missing;
  std::string json;
  std::string reason;
  if (!SaveStoreCodec::Decode(stored, json, reason)) {
    KeepDamaged(key, reason);
    return SaveLoadStatus::Damaged;
  }
  Json parsed = Json::parse(json, nullptr, false);
  if (parsed.is_discarded()) {
    KeepDamaged(key, "its JSON is malformed");
    return SaveLoadStatus::Damaged;
  }
  out = std::move(parsed);
  return SaveLoadStatus::Loaded;
}

bool SaveStore::Delete(const std::string& key) {
  Statement del(_db, "DELETE FROM records WHERE key = ?1");
  if (!del.Ok()) return false;
  del.Bind(1, key);
  return sqlite3_step(del.Get()) == SQLITE_DONE;
}

std::string SaveStore::KeepDamaged(const std::string& key, const std::string& reason) {
  std::string stored;
  bool found = false;
  if (!ReadStored(key, stored, found) || !found) return {};
  const std::string base = (fs::path(_folder) / (fs::path(_fileName).stem().string() + "." + FileSafe(key) +
                                                 ".damaged-" + Stamp()))
                               .string();
  const std::string copy = _persistent ? FreePath(base, ".txt") : std::string();
  bool written = false;
  if (!copy.empty()) {
    std::ofstream out(copy, std::ios::binary | std::ios::trunc);
    out.write(stored.data(), static_cast<std::streamsize>(stored.size()));
    out.flush();
    written = static_cast<bool>(out);
  }
  if (!written) {
    _protected.insert(key);
    NoteProblem("a damaged record cannot be copied aside", reason);
    Log::Error("Save store: the record \"" + key + "\" in " + _path + " cannot be read (" + reason +
               ") and no copy of it could be written; it is left in place and not overwritten");
    return {};
  }
  Delete(key);
  Log::Error("Save store: the record \"" + key + "\" in " + _path + " cannot be read (" + reason +
             "). A copy is kept at " + copy + "; it counts as absent, so the game starts afresh");
  return copy;
}

}  // namespace engine
