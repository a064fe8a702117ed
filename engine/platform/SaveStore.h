#pragma once
// The keyed save store: one SQLite database in the save folder with one
// table of key -> record, where a record is an object's fields as JSON,
// encoded by default (see SaveStoreCodec) so that damage is detected.
//
// Every write is one transaction with a rollback journal and full syncing,
// so a crash or a kill during a save leaves the previous record readable.
// What cannot be read is never overwritten silently. Only real damage (not a
// database, a failed integrity check, a bad checksum, a newer layout) sets
// anything aside: a damaged database is moved aside whole and a damaged
// record is copied to a file beside the database, an error line says where,
// and the store goes on as if the record (or the database) were absent, so
// the game starts afresh. A record that could not be copied is protected:
// saving over it is refused.
//
// A healthy file that cannot be used now (busy or locked by another process
// past the busy timeout, read-only, a full disk, an I/O error) is left exactly
// as it is: the store keeps this session's records in memory, or refuses to
// save over a record it could not read, and SavingProblem() says why, so the
// game can tell the player that this session is not being saved.
//
// Typed records (any class with Fields(Archive&)) are read leniently: keys
// the class does not know are ignored and missing ones keep the object's
// values. A class may declare `static constexpr int kSaveFormat = N;`: it is
// stored with the record, and a record of a higher format is not read.

#include <optional>
#include <set>
#include <string>

#include "engine/core/Archive.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Unavailable: the record may exist but cannot be read now; it is kept and
// not saved over in this session.
enum class SaveLoadStatus { Loaded, Missing, Damaged, Unavailable };

class SaveStore {
 public:
  static constexpr const char* kDefaultFileName = "progress.db";
  static constexpr int kSchemaVersion = 1;
  // How long a read or write waits for another process's lock to go.
  static constexpr int kBusyTimeoutMs = 5000;

  // Opens (creating it if needed) folder/fileName. When nothing can be opened
  // there the store keeps its records in memory for this session only.
  explicit SaveStore(std::string folder, std::string fileName = kDefaultFileName,
                     int busyTimeoutMs = kBusyTimeoutMs);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The platform's per-user data folder for this application (SDL's pref
  // path); empty when the platform has none.
  static std::string DefaultFolder(const std::string& organisation, const std::string& application);

  const std::string& Folder() const { return _folder; }
  const std::string& DatabasePath() const { return _path; }
  // False when records live in memory only (the folder could not be used).
  bool IsPersistent() const { return _persistent; }
  // Why this session's progress is not (or not all) being saved, in a few
  // words for the player; empty while every save reaches the disk.
  const std::string& SavingProblem() const { return _savingProblem; }

  // Encode what is written (on by default). Reading understands both forms.
  void SetEncoding(bool encode) { _encode = encode; }
  bool Encoding() const { return _encode; }

  bool Exists(const std::string& key);
  bool SaveRecord(const std::string& key, const Json& record);
  // Loaded: out holds the record. Damaged: the record was kept aside (see
  // above) and removed from the store; out is untouched.
  SaveLoadStatus LoadRecord(const std::string& key, Json& out);
  bool Delete(const std::string& key);

  template <class T>
  bool Save(const std::string& key, T& object);
  template <class T>
  SaveLoadStatus Load(const std::string& key, T& object);

  // Keeps the stored text of key beside the database, logs where, and
  // removes it from the store; returns the copy's path (empty when the copy
  // could not be written, in which case the record stays and is protected).
  std::string KeepDamaged(const std::string& key, const std::string& reason);

 private:
  // What keeps the open database from use: real damage, or a state that
  // passes (busy, locked, read-only, full, I/O).
  struct Problem {
    bool damage = false;
    std::string why;
  };
  bool Open();
  std::optional<Problem> Check();
  Problem Classify(int rc) const;
  // The database cannot be used now: keep it as it is, go on in memory.
  void Unavailable(const std::string& why, bool createdHere);
  // A record could not be read or written now; later saves of it are refused
  // (reading) or tried again (writing).
  void NoteProblem(const std::string& what, const std::string& why);
  void Close();
  // Moves the database file (and its journal) aside; empty path on failure.
  std::string MoveAside();
  bool OpenInMemory();
  bool ReadStored(const std::string& key, std::string& stored, bool& found);
  bool Exec(const char* sql);
  std::string DatabaseError() const;

  std::string _folder;
  std::string _fileName;
  std::string _path;
  sqlite3* _db = nullptr;
  bool _persistent = false;
  bool _encode = true;
  int _busyTimeoutMs = kBusyTimeoutMs;
  std::set<std::string> _protected;  // records not to be saved over in this session
  std::string _savingProblem;
};

namespace detail {
template <class T, class = void>
struct SaveFormatOf {
  static constexpr int value = 0;
};
template <class T>
struct SaveFormatOf<T, std::void_t<decltype(T::kSaveFormat)>> {
  static constexpr int value = T::kSaveFormat;
};
// Issues of reading a saved record that make it unreadable: everything but
// keys the current class does not know.
bool HasRecordErrors(const LoadReport& report, std::string& first);
}  // namespace detail

template <class T>
bool SaveStore::Save(const std::string& key, T& object) {
  Json record = Json::object();
  Archive a = Archive::ForSave(record);
  a.VisitObject(nullptr, &record, object);
  if constexpr (detail::SaveFormatOf<T>::value > 0) record["$format"] = detail::SaveFormatOf<T>::value;
  return SaveRecord(key, record);
}

template <class T>
SaveLoadStatus SaveStore::Load(const std::string& key, T& object) {
  Json record;
  const SaveLoadStatus status = LoadRecord(key, record);
  if (status != SaveLoadStatus::Loaded) return status;
  if (!record.is_object()) {
    KeepDamaged(key, "it does not hold an object");
    return SaveLoadStatus::Damaged;
  }
  if constexpr (detail::SaveFormatOf<T>::value > 0) {
    const Json& format = record.contains("$format") ? record["$format"] : Json(0);
    if (!format.is_number_integer() || format.get<int64_t>() > detail::SaveFormatOf<T>::value) {
      KeepDamaged(key, "its record format " + format.dump() + " is newer than this game's " +
                           std::to_string(detail::SaveFormatOf<T>::value));
      return SaveLoadStatus::Damaged;
    }
  }
  LoadReport report;
  Archive a = Archive::ForLoad(record, report, key, "", nullptr, nullptr);
  a.VisitObject(&record, nullptr, object);
  std::string first;
  if (detail::HasRecordErrors(report, first)) {
    KeepDamaged(key, first);
    return SaveLoadStatus::Damaged;
  }
  return SaveLoadStatus::Loaded;
}

}  // namespace engine
