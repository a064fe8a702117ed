// The keyed save store with real files: keys, typed records and encoding;
// damaged databases and records kept aside and reported; and a writer killed
// in the middle of its saves losing nothing that was saved before.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/SaveStore.h"
#include "engine/platform/SaveStoreCodec.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::SaveLoadStatus;
using engine::SaveStore;

// A record type with a field list, as the game's records have.
struct Profile {
  // The format number the store compares with a record's "$format": the tests load a record of
  // format 1 without complaint and have one of format 3 refused.
  static constexpr int kSaveFormat = 2;
  // The defaults differ from every value the tests save, so a field that was not loaded can be
  // told from one that was.
  int32_t Gold = 5;
  std::string Name = "nobody";
  std::vector<int32_t> Heroes;
  void Fields(engine::Archive& a) {
    a.Field("Gold", Gold);
    a.Field("Name", Name);
    a.Field("Heroes", Heroes);
  }
};

class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() {
    // The process id separates test processes and the counter separates the fixtures within one,
    // so no two tests share a folder. The folder is only named and cleared here; opening a store
    // creates it.
    static std::atomic<int> counter{0};
    folder = (fs::temp_directory_path() / ("hf-save-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                 .string();
    fs::remove_all(folder);
  }
  ~SaveStoreTest() override { fs::remove_all(folder); }

  std::string Db() const { return (fs::path(folder) / SaveStore::kDefaultFileName).string(); }
  // A file that cannot be opened reads as an empty string, not as an error.
  std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const std::string& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // when this returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Files beside the database whose name holds "damaged".
  std::vector<std::string> Copies() {
    std::vector<std::string> out;
    // The iterator throws when the folder is missing, so a store must have been opened in it
    // before.
    for (auto& e : fs::directory_iterator(folder)) {
      if (e.path().filename().string().find("damaged") != std::string::npos) out.push_back(e.path().string());
    }
    return out;
  }
  // Writes the stored text of a key as it stands, bypassing the store.
  void WriteRaw(const std::string& key, const std::string& stored) {
    // The records table must exist already, so a store has to be opened once before this is used.
    // The test opens its own connection to plant records the store would never write itself.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO records (key, record) VALUES (?1, ?2)", -1, &st, nullptr),
              SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite copy the text while binding. The length of -1 means it ends at
    // the first zero byte.
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, stored.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }

  std::string folder;
};

TEST_F(SaveStoreTest, KeysHoldTypedRecordsAcrossReopening) {
  {
    // This store is closed at the end of the block, so the one opened after it can only know the
    // record from the file.
    SaveStore store(folder);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.Encoding()) << "encoding is on by default";
    EXPECT_FALSE(store.Exists("Progress"));
    Profile p;
    p.Gold = 120;
    p.Name = "Vellik";
    p.Heroes = {1, 3};
    EXPECT_TRUE(store.Save("Progress", p));
    EXPECT_TRUE(store.Exists("Progress"));
    EXPECT_FALSE(store.Exists("Other"));
  }
  SaveStore store(folder);
  Profile q;
  ASSERT_EQ(store.Load("Progress", q), SaveLoadStatus::Loaded);
  EXPECT_EQ(q.Gold, 120);
  EXPECT_EQ(q.Name, "Vellik");
  EXPECT_EQ(q.Heroes, (std::vector<int32_t>{1, 3}));
  Profile none;
  EXPECT_EQ(store.Load("Other", none), SaveLoadStatus::Missing);
  // A missing key must leave the caller's record at its defaults.
  EXPECT_EQ(none.Gold, 5);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(SaveStoreTest, EncodingHidesTheJsonAndBothFormsReadBack) {
  SaveStore store(folder);
  Json record = {{"Gold", 77}, {"Name", "plain-marker"}};
  // The setting governs how later saves are written. Reading recognises the form of each record,
  // so one database can hold both.
  store.SetEncoding(false);
  ASSERT_TRUE(store.SaveRecord("Plain", record));
  store.SetEncoding(true);
  record["Name"] = "encoded-marker";
  ASSERT_TRUE(store.SaveRecord("Encoded", record));
  // Read while the store is still open: a save that has returned is already in the main database
  // file.
  const std::string bytes = ReadFile(Db());
  EXPECT_NE(bytes.find("plain-marker"), std::string::npos);
  EXPECT_EQ(bytes.find("encoded-marker"), std::string::npos);
  EXPECT_NE(bytes.find("HFS1:"), std::string::npos);
  Json a, b;
  EXPECT_EQ(store.LoadRecord("Plain", a), SaveLoadStatus::Loaded);
  EXPECT_EQ(store.LoadRecord("Encoded", b), SaveLoadStatus::Loaded);
  EXPECT_EQ(a["Name"], "plain-marker");
  EXPECT_EQ(b["Name"], "encoded-marker");
}

TEST_F(SaveStoreTest, UnknownFieldsAreIgnoredAndMissingOnesKeepTheirDefaults) {
  SaveStore store(folder);
  // Three differences in one record: Nickname is no field of Profile, Name and Heroes are absent,
  // and format 1 is older than the 2 of Profile. None of them counts as damage.
  ASSERT_TRUE(store.SaveRecord("Progress", {{"Gold", 9}, {"Nickname", "from a later version"}, {"$format", 1}}));
  Profile p;
  ASSERT_EQ(store.Load("Progress", p), SaveLoadStatus::Loaded);
  EXPECT_EQ(p.Gold, 9);
  EXPECT_EQ(p.Name, "nobody");
  EXPECT_TRUE(Copies().empty());
}

TEST_F(SaveStoreTest, UnreadableRecordsAreKeptAsideReportedAndTreatedAsAbsent) {
  // Each case breaks a different check on the way from stored text to typed record: checksum,
  // encoding version, JSON syntax, kind of text, record format and field type.
  struct Case {
    const char* name;
    std::string stored;      // written raw, bypassing the store
    const char* reason;      // part of the error line
  };
  const std::string good = engine::SaveStoreCodec::Encode(R"({"Gold":1})");
  std::string flipped = good;
  // The prefix takes 5 characters, the checksum 8 and its colon 1, so the data starts at index 14
  // and index 16 is its third character.
  flipped[16] ^= 0x01;  // one bit inside the data (after "HFS1:<crc>:")
  std::string badCrc = good;
  // Index 6 is the second digit of the checksum. The choice between 'a' and 'b' makes sure it
  // really changes.
  badCrc[6] = badCrc[6] == 'a' ? 'b' : 'a';
  const Case cases[] = {
      {"flipped", flipped, "checksum does not match"},
      {"crc", badCrc, "checksum does not match"},
      {"newer", "HFS7:00000000:e30=", "newer version"},
      {"plainBroken", R"({"Gold": 1,)", "JSON is malformed"},
      {"garbage", "\x01\x02garbage", "neither an encoded record nor JSON"},
      {"newerRecord", R"({"$format": 3, "Gold": 1})", "record format 3 is newer"},
      {"wrongField", R"({"Gold": "lots"})", "field 'Gold': expected a whole number"},
  };
  { SaveStore create(folder); }
  // All records are planted before the tested store opens, through the table the short-lived store
  // above has created.
  for (const Case& c : cases) WriteRaw(c.name, c.stored);
  SaveStore store(folder);
  for (const Case& c : cases) {
    // A new capture for every case, so that exactly one error line can be demanded of each.
    engine::LogCapture log;
    const size_t copiesBefore = Copies().size();
    // The typed Load is needed here: the record with the wrong field type is valid JSON and fails
    // only when its fields are read into a Profile.
    Profile p;
    EXPECT_EQ(store.Load(c.name, p), SaveLoadStatus::Damaged) << c.name;
    ASSERT_EQ(Copies().size(), copiesBefore + 1) << c.name << ": a copy is kept beside the database";
    std::string copy;
    for (auto& path : Copies()) {
      // The dots on both sides of the name matter: ".newer.damaged" does not match the copy of
      // "newerRecord".
      if (path.find(std::string(".") + c.name + ".damaged") != std::string::npos) copy = path;
    }
    ASSERT_FALSE(copy.empty()) << c.name;
    EXPECT_EQ(ReadFile(copy), c.stored) << c.name << ": the copy holds the record as it was";
    ASSERT_EQ(log.Errors().size(), 1u) << c.name;
    EXPECT_NE(log.Errors()[0].find(copy), std::string::npos) << "the error says where the copy is";
    EXPECT_NE(log.Errors()[0].find(c.reason), std::string::npos) << log.Errors()[0];
    EXPECT_FALSE(store.Exists(c.name)) << "it then counts as absent";
    // A load that fails must not leave half-read values behind; Gold still has its default.
    EXPECT_EQ(p.Gold, 5);
  }
  // A fresh record can then be saved and read again.
  Profile fresh;
  // Setting a record aside must not block its key: the next save under the same name is an
  // ordinary one.
  fresh.Gold = 3;
  EXPECT_TRUE(store.Save("flipped", fresh));
  Profile back;
  EXPECT_EQ(store.Load("flipped", back), SaveLoadStatus::Loaded);
  EXPECT_EQ(back.Gold, 3);
}

TEST_F(SaveStoreTest, ADamagedDatabaseIsMovedAsideWholeAndAFreshOneStarts) {
  struct Case {
    const char* name;
    // Changes the bytes of a healthy database file in memory; the test then writes them back over
    // the file.
    std::function<void(std::string&)> damage;
  };
  const Case cases[] = {
      {"header bytes flipped", [](std::string& b) { b[0] ^= 0x55; b[5] ^= 0x55; }},
      {"truncated to one page", [](std::string& b) { b.resize(4096); }},
      {"truncated inside the header", [](std::string& b) { b.resize(60); }},
      {"table pages overwritten", [](std::string& b) {
         // The first page stays whole, so the header still looks right and the damage shows only
         // when the table's pages are read.
         for (size_t i = 4096; i < b.size(); ++i) b[i] = static_cast<char>(0xA5);
       }},
  };
  for (const Case& c : cases) {
    // Every case starts from an empty folder, so the single copy expected below can only come from
    // this case.
    fs::remove_all(folder);
    {
      SaveStore store(folder);
      Profile p;
      p.Name = std::string(3000, 'x');  // a record that fills its own page
      ASSERT_TRUE(store.Save("Progress", p));
    }
    std::string bytes = ReadFile(Db());
    // With one page or less, cutting the file to 4096 bytes would remove nothing and overwriting
    // from 4096 on would change nothing.
    ASSERT_GT(bytes.size(), 4096u);
    c.damage(bytes);
    WriteFile(Db(), bytes);

    // The capture starts before the store opens, since the damage may be reported as early as
    // that.
    engine::LogCapture log;
    SaveStore store(folder);
    EXPECT_TRUE(store.IsPersistent()) << c.name;
    Profile p;
    // The database is replaced as a whole, so its record is Missing and not Damaged: the fresh one
    // never held it.
    const SaveLoadStatus status = store.Load("Progress", p);
    EXPECT_EQ(status, SaveLoadStatus::Missing) << c.name << ": a fresh database holds nothing";
    ASSERT_EQ(Copies().size(), 1u) << c.name;
    EXPECT_EQ(ReadFile(Copies()[0]), bytes) << c.name << ": the damaged file is kept as it was";
    ASSERT_FALSE(log.Errors().empty()) << c.name;
    EXPECT_NE(log.Errors()[0].find(Copies()[0]), std::string::npos) << log.Errors()[0];
    // The fresh database works.
    Profile q;
    q.Gold = 42;
    EXPECT_TRUE(store.Save("Progress", q));
    Profile back;
    EXPECT_EQ(store.Load("Progress", back), SaveLoadStatus::Loaded);
    EXPECT_EQ(back.Gold, 42);
  }
}

// A layout number above the store's own stands for a file from a later program. The file must
// survive byte for byte as the copy, and the log must give the version as the reason.
TEST_F(SaveStoreTest, ADatabaseOfANewerLayoutIsNotTouched) {
  { SaveStore store(folder); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Db().c_str(), &db), SQLITE_OK);
  // user_version is a number SQLite keeps in the file's header for the application's use. The
  // connection is closed before the file is read, so the change is part of the bytes compared.
  sqlite3_exec(db, "PRAGMA user_version=9", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const std::string before = ReadFile(Db());
  engine::LogCapture log;
  SaveStore store(folder);
  ASSERT_EQ(Copies().size(), 1u);
  EXPECT_EQ(ReadFile(Copies()[0]), before);
  EXPECT_TRUE(log.Contains("newer version"));
}

// Another process's connection to the same database, holding a lock.
class OtherProcess {
 public:
  // A second connection is enough to play another process: SQLite keeps the locks of two
  // connections apart even within one program.
  explicit OtherProcess(const std::string& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &_db), SQLITE_OK); }
  ~OtherProcess() { sqlite3_close(_db); }
  // "EXCLUSIVE": it is writing (nobody reads); "IMMEDIATE": it is about to
  // write (others read, nobody else writes).
  void Lock(const char* kind) {
    EXPECT_EQ(sqlite3_exec(_db, (std::string("BEGIN ") + kind).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  // Nothing was written inside the transaction, so rolling it back frees the lock and leaves the
  // file's bytes unchanged.
  void Release() { sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr); }

 private:
  sqlite3* _db = nullptr;
};

TEST_F(SaveStoreTest, AHealthyDatabaseThatCannotBeUsedNowIsKeptAndNeverSavedOver) {
  struct Case {
    const char* name;
    const char* lock;
  };
  // EXCLUSIVE stops the store from reading at all. IMMEDIATE still lets it read, so the store has
  // to find out at opening that it could not write.
  const Case cases[] = {{"being written by another process", "EXCLUSIVE"},
                        {"held for writing by another process", "IMMEDIATE"}};
  for (const Case& c : cases) {
    fs::remove_all(folder);
    {
      SaveStore store(folder);
      ASSERT_TRUE(store.SaveRecord("Progress", {{"Gold", 42}}));
    }
    const std::string before = ReadFile(Db());
    {
      OtherProcess other(Db());
      other.Lock(c.lock);
      engine::LogCapture log;
      // The last argument is the busy timeout in milliseconds; a short one keeps the test from
      // waiting long for a lock that is not going to be released.
      SaveStore store(folder, SaveStore::kDefaultFileName, 100);
      EXPECT_FALSE(store.IsPersistent()) << c.name;
      EXPECT_FALSE(store.SavingProblem().empty()) << c.name << ": the session knows it is not saved";
      ASSERT_EQ(log.Errors().size(), 1u) << c.name;
      EXPECT_NE(log.Errors()[0].find("is left as it is; this session's progress is not saved"), std::string::npos)
          << log.Errors()[0];
      // The session plays on in memory; nothing reaches the file.
      EXPECT_EQ(store.Exists("Progress"), false);
      // Returns true although nothing reaches the disk, so the result of a save does not tell
      // whether progress is kept; IsPersistent and SavingProblem do.
      EXPECT_TRUE(store.SaveRecord("Progress", {{"Gold", 5}}));
      other.Release();
    }
    EXPECT_TRUE(Copies().empty()) << c.name << ": nothing is set aside";
    EXPECT_EQ(ReadFile(Db()), before) << c.name;
    // With the lock gone a new store works normally and finds 42, not the 5 saved during the
    // locked session.
    SaveStore later(folder);
    Json back;
    ASSERT_EQ(later.LoadRecord("Progress", back), SaveLoadStatus::Loaded) << c.name;
    EXPECT_EQ(back["Gold"], 42);
    EXPECT_TRUE(later.SavingProblem().empty());
  }
}

TEST_F(SaveStoreTest, ALockHeldForAMomentIsWaitedFor) {
  {
    SaveStore store(folder);
    ASSERT_TRUE(store.SaveRecord("Progress", {{"Gold", 42}}));
  }
  OtherProcess other(Db());
  other.Lock("EXCLUSIVE");
  // The lock is released from a second thread because opening the store below blocks this one
  // until the lock is gone.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    other.Release();
  });
  SaveStore store(folder);  // the default busy timeout outlasts the lock
  // Joined before the first ASSERT: an early return with the thread still joinable would end the
  // whole program.
  release.join();
  EXPECT_TRUE(store.IsPersistent());
  Json back;
  ASSERT_EQ(store.LoadRecord("Progress", back), SaveLoadStatus::Loaded);
  EXPECT_EQ(back["Gold"], 42);
  EXPECT_TRUE(Copies().empty());
}

TEST_F(SaveStoreTest, ARecordThatCannotBeReadNowIsNotSavedOverAndAFailedSaveKeepsThePreviousOne) {
  {
    SaveStore store(folder);
    ASSERT_TRUE(store.SaveRecord("Progress", {{"Gold", 42}}));
  }
  // Opened while nothing holds the file, so the store is persistent and the lock only gets in the
  // way of later reads and saves.
  SaveStore store(folder, SaveStore::kDefaultFileName, 100);
  ASSERT_TRUE(store.IsPersistent());
  {
    // Locked while the game reads: the record is not there for this session,
    // and a fresh profile is never written over it.
    OtherProcess other(Db());
    other.Lock("EXCLUSIVE");
    engine::LogCapture log;
    Json record;
    // Unavailable differs from Missing and Damaged: the record may well be good, so it is neither
    // set aside nor treated as absent.
    EXPECT_EQ(store.LoadRecord("Progress", record), SaveLoadStatus::Unavailable);
    EXPECT_FALSE(store.SavingProblem().empty());
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_NE(log.Errors()[0].find("not saved over in this session"), std::string::npos) << log.Errors()[0];
    // Locked while the game saves another key: the save fails, the old one stays.
    EXPECT_FALSE(store.SaveRecord("Settings", {{"music", true}}));
    other.Release();
  }
  // The store remembers the key it could not read. Saving 5 here would replace the 42 the player
  // still has, so the refusal lasts for the whole session.
  EXPECT_FALSE(store.SaveRecord("Progress", {{"Gold", 5}})) << "refused even once the lock is gone";
  // This key only failed to be written and was never unreadable, so it is not barred and the next
  // try goes through.
  EXPECT_TRUE(store.SaveRecord("Settings", {{"music", true}})) << "another key saves again";
  EXPECT_TRUE(Copies().empty());
  SaveStore later(folder);
  Json back;
  ASSERT_EQ(later.LoadRecord("Progress", back), SaveLoadStatus::Loaded);
  EXPECT_EQ(back["Gold"], 42);
}

TEST_F(SaveStoreTest, AFullDiskIsNotDamageAndLeavesEverythingAsItWas) {
  // In a child whose files cannot grow (as on a full disk): first with no
  // database yet, then with a saved one. The child reports what it saw.
  auto inFullDisk = [&](bool& persistent, bool& problemShown) {
    // The child's variables are its own copies after fork, so its two answers come back through a
    // pipe.
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      // A file size limit of zero makes every write that would grow a file fail. With SIGXFSZ
      // ignored, the write returns an error where the signal would otherwise end the child. A pipe
      // is no file in this sense, so the answer still gets through.
      rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
      engine::Log::SetQuiet(true);
      SaveStore store(folder);
      const char seen[2] = {store.IsPersistent(), !store.SavingProblem().empty()};
      // The child leaves with _exit, which skips the destructors and the test framework's own exit
      // work; both belong to the parent.
      if (::write(pipeFd[1], seen, 2) != 2) ::_exit(4);
      ::_exit(0);
    }
    ::close(pipeFd[1]);
    // Starts with the opposite of what is expected, so a read that brings nothing cannot pass for
    // a good answer.
    char seen[2] = {1, 0};
    EXPECT_EQ(::read(pipeFd[0], seen, 2), 2);
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    persistent = seen[0];
    problemShown = seen[1];
  };
  bool persistent = true, shown = false;
  inFullDisk(persistent, shown);
  EXPECT_FALSE(persistent);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Copies().empty()) << "no database yet: nothing is called damaged";
  // An empty database file left here could be taken for a real one at the next start.
  EXPECT_FALSE(fs::exists(Db())) << "and no empty file is left behind";

  {
    SaveStore store(folder);
    ASSERT_TRUE(store.SaveRecord("Progress", {{"Gold", 42}}));
  }
  const std::string before = ReadFile(Db());
  // Now there is a record to lose: a failure to write must not be mistaken for damage, which would
  // move the good file aside.
  inFullDisk(persistent, shown);
  EXPECT_FALSE(persistent);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(ReadFile(Db()), before);
}

TEST_F(SaveStoreTest, ReadOnlyFilesAreFoundAtStart) {
  // Permission bits do not stop root, so the test could show nothing there.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
  {
    SaveStore store(folder);
    ASSERT_TRUE(store.SaveRecord("Progress", {{"Gold", 42}}));
  }
  // Takes away write permission and leaves the file readable, so the store can open it and has to
  // notice that saving would fail.
  fs::permissions(Db(), fs::perms::owner_read | fs::perms::group_read);
  const std::string before = ReadFile(Db());
  SaveStore store(folder);
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_NE(store.SavingProblem().find("read-only"), std::string::npos) << store.SavingProblem();
  EXPECT_TRUE(Copies().empty());
  fs::permissions(Db(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(Db()), before);
}

TEST_F(SaveStoreTest, OneGameHoldsTheSaveFolderAndASecondCopyIsToldWhichProcess) {
  // The lock is taken directly, without a store that would have made the folder.
  fs::create_directories(folder);
  {
    engine::FolderLock first(folder);
    ASSERT_TRUE(first.Held()) << first.Problem();
    // Refused even though the same process holds the first lock: the lock belongs to the
    // FolderLock object and not to the process as a whole.
    engine::FolderLock second(folder);
    EXPECT_FALSE(second.Held());
    EXPECT_TRUE(second.HeldElsewhere());
    EXPECT_NE(second.Problem().find("another copy of the game (process " + std::to_string(::getpid()) + ")"),
              std::string::npos)
        << second.Problem();
    EXPECT_NE(second.Problem().find(folder), std::string::npos);
  }
  // The lock goes with its holder, however that ends: here, a killed child.
  int pipeFd[2];
  // The child writes one byte after it has tried for the lock. The parent waits for that byte, so
  // it never looks before the lock is taken.
  ASSERT_EQ(::pipe(pipeFd), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Lives in the child until it is killed. SIGKILL lets no destructor run, so only the system
    // can release this lock.
    engine::FolderLock held(folder);
    const char ok = held.Held() ? 1 : 0;
    if (::write(pipeFd[1], &ok, 1) != 1) ::_exit(4);
    ::pause();
    ::_exit(0);
  }
  char ok = 0;
  ASSERT_EQ(::read(pipeFd[0], &ok, 1), 1);
  ::close(pipeFd[0]);
  ::close(pipeFd[1]);
  EXPECT_EQ(ok, 1);
  // This temporary and the one at the end last for a single statement, so neither holds the folder
  // afterwards.
  EXPECT_TRUE(engine::FolderLock(folder).HeldElsewhere()) << "the child's lock is seen";
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Checked after waitpid, when the child is surely gone and its lock with it.
  EXPECT_TRUE(engine::FolderLock(folder).Held());
}

TEST_F(SaveStoreTest, SqliteLinesStayOnOneLine) {
  SaveStore store(folder);
  engine::LogCapture log;
  // sqlite3_log is SQLite's log for the whole process, and the open store has it lead into the
  // engine's log. Each line-break character becomes a space, so "\r\n" leaves two of them before
  // "third".
  sqlite3_log(SQLITE_WARNING, "first line\nsecond line\r\nthird");
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos) << log.Lines()[0];
  EXPECT_NE(log.Lines()[0].find("first line second line  third"), std::string::npos) << log.Lines()[0];
}

TEST_F(SaveStoreTest, AWriterKilledInTheMiddleOfSavingLosesNothingSavedBefore) {
  // A child saves ever larger counters, reporting each one after its save
  // returned; the parent kills it, in every other round while a commit is
  // under way. Whatever it reported must be there, the record it was
  // writing must be either the old or the new one, and nothing is damaged.
  int cutMidWrite = 0;  // rounds whose kill left a half-written commit behind
  // Rounds differ in how many saves are awaited and in how the moment of the kill is chosen, so
  // the kills land at different points of a save.
  const int rounds = 8;
  for (int round = 0; round < rounds; ++round) {
    fs::remove_all(folder);
    {
      SaveStore store(folder);
      // A record the child never writes, to show that a save cut short harms no other key.
      ASSERT_TRUE(store.SaveRecord("Settings", {{"music", false}}));
    }
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFd[0]);
      engine::Log::SetQuiet(true);
      SaveStore store(folder);
      // Spreading over several pages makes each commit longer and the journal easier to catch.
      const std::string pad(6000, 'p');  // more than a page per write
      for (int32_t i = 1; i < 1000000; ++i) {
        if (!store.SaveRecord("Progress", {{"counter", i}, {"pad", pad}})) ::_exit(3);
        // The number is sent only after SaveRecord has returned, so everything the parent reads is
        // a save the store has promised to keep.
        if (::write(pipeFd[1], &i, sizeof i) != sizeof i) ::_exit(4);
      }
      ::_exit(0);
    }
    ::close(pipeFd[1]);
    int32_t last = 0;
    // Runs from 5 in round 0 to 26 in round 7. The parent has closed its own writing end, so its
    // reads also end if the child dies early.
    const int target = 5 + round * 3;
    int32_t value = 0;
    while (last < target && ::read(pipeFd[0], &value, sizeof value) == sizeof value) last = value;
    if (round % 2 == 1) {
      // Kill as soon as a commit is under way: its journal exists only
      // between the first page written and the end of the commit.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      // Looks without sleeping, since the journal may be gone again after a moment; the five
      // seconds only keep a stuck child from hanging the test.
      while (!fs::exists(Db() + "-journal") && std::chrono::steady_clock::now() < until) {
      }
    } else {
      // Even rounds kill after 0, 800, 1600 and 2400 microseconds, wherever the child happens to
      // be.
      std::this_thread::sleep_for(std::chrono::microseconds(400 * round));
    }
    ::kill(child, SIGKILL);
    // Values reported between the last read and the kill count too.
    while (::read(pipeFd[0], &value, sizeof value) == sizeof value) last = value;
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child exits by itself only after a failed save or report or when its loop runs out; in
    // those cases nothing was cut short and the round would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the writer stopped on its own";

    // Counted before the store opens, because opening rolls the unfinished commit back and takes
    // the journal away.
    if (fs::exists(Db() + "-journal")) ++cutMidWrite;
    engine::LogCapture log;
    SaveStore store(folder);
    Json progress, settings;
    ASSERT_EQ(store.LoadRecord("Progress", progress), SaveLoadStatus::Loaded) << "round " << round;
    ASSERT_EQ(store.LoadRecord("Settings", settings), SaveLoadStatus::Loaded) << "round " << round;
    const int32_t saved = progress["counter"].get<int32_t>();
    EXPECT_GE(saved, last) << "round " << round << ": a save that returned was lost";
    // The child may have finished one more save without reporting it: after a last report of 12,
    // both 12 and 13 are right.
    EXPECT_LE(saved, last + 1) << "round " << round;
    EXPECT_EQ(settings["music"], false);
    // The message is put together only when the check fails, so Errors()[0] is not read from an
    // empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
    EXPECT_TRUE(Copies().empty());
  }
  EXPECT_GT(cutMidWrite, 0) << "no kill landed inside a commit, so nothing was shown";
}

}  // namespace
