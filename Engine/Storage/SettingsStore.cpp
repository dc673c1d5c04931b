// SQLite-backed settings store with an in-memory mirror, batches, an off-frame checkpointer
// and saves that are retried when the file refuses them.
#include "Engine/Storage/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <sstream>
#include <thread>

#include "Engine/Core/Log.h"

namespace {
SettingsStore* g_current = nullptr;

// Small pages make small WAL frames: a set rewrites one leaf page, so a WAL of 1 KB pages holds
// thousands of sets in a few MB. Takes effect when the file is created; an older file keeps
// its pages and the WAL bound below still holds in bytes.
constexpr const char* kPageSize = "PRAGMA page_size=1024";
// Sets that come without a pause long enough for a passive checkpoint to catch up (a storm no
// frame makes) still start the WAL over once it holds this much: the checkpointer then holds
// writers back once to copy the last frames.
constexpr int kMaxWalBytes = 4 << 20;
// A storm wakes the checkpointer for a passive turn when the WAL has grown by this share of
// that bound, so the turn that holds writers back has less left to sync; play wakes it on a
// timer.
constexpr int kPassiveTurnPercent = 66;
constexpr std::chrono::milliseconds kCheckpointTurn(250);
// A WAL that a storm has grown is cut back to kWalKeptBytes only after this long without a
// commit; meanwhile the file keeps its size and is overwritten in place.
constexpr std::chrono::milliseconds kQuietFor(100);
constexpr const char* kWalKeptBytes = "PRAGMA journal_size_limit=262144";
constexpr const char* kWalKeptWhole = "PRAGMA journal_size_limit=-1";
// A failing file is not hammered: unsaved keys are retried at most this often.
constexpr std::chrono::milliseconds kRetryInterval(1000);

void ExecOrThrow(sqlite3* db, const char* sql, const std::string& path) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError("settings store " + path + ": " + msg);
  }
}

// The game thread waits for a checkpoint that holds writers back in short steps, not in the
// millisecond steps of SQLite's own busy timeout: the wait ends as soon as the lock is free.
int WaitBriefly(void*, int attempt) {
  if (attempt >= 40000) return 0;  // two seconds
  const timespec step{0, 50000};
  nanosleep(&step, nullptr);
  return 1;
}

std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether a new file can be made in `dir` (a file made and removed again: access() would say
// yes to root on a read-only mount); errno says why not.
bool DirectoryTakesFiles(const std::string& dir) {
  std::string probe = dir + "/.wildkeeper-XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(probe.c_str());
  return true;
}

// The path itself cannot be a store: a directory, a pipe or a device, or a file in a directory
// that is not there.
void RefuseUnusablePath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode))
      throw StoreError("the settings store path " + path +
                       " is a directory; pass the path of a file (for example " + path + "/settings.db)");
    if (!S_ISREG(st.st_mode))
      throw StoreError("the settings store path " + path +
                       " is not a regular file (a pipe or a device); pass the path of a file");
    return;
  }
  const std::string dir = DirectoryOf(path);
  if (::stat(dir.c_str(), &st) != 0)
    throw StoreError("cannot create the settings store " + path + ": its directory " + dir +
                     " does not exist (" + std::strerror(errno) + ")");
  if (!S_ISDIR(st.st_mode))
    throw StoreError("cannot create the settings store " + path + ": " + dir + " is not a directory");
}

// Why a store file could not be opened or created (errno `err` of the attempt).
std::string CannotOpen(const std::string& path, int err) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0)
    return "cannot open the settings store " + path + " (" + std::strerror(err) + ")";
  const std::string dir = DirectoryOf(path);
  if (err == EACCES || err == EPERM || err == EROFS)
    return "cannot create the settings store " + path + ": the directory " + dir + " is read-only (" +
           std::strerror(err) + "). Make it writable or pass another --save PATH.";
  return "cannot create the settings store " + path + " in " + dir + " (" + std::strerror(err) + ")";
}

// A store keeps its write-ahead log and its shared-memory index beside the file: an existing
// store in a directory that takes no new files cannot be opened, and the reason is the
// directory, not the file.
std::string ReadOnlyDirectoryProblem(const std::string& path) {
  struct stat st {};
  if (::stat((path + "-wal").c_str(), &st) == 0 && ::stat((path + "-shm").c_str(), &st) == 0) return "";
  const std::string dir = DirectoryOf(path);
  if (DirectoryTakesFiles(dir)) return "";
  return "the settings store " + path + " cannot be opened: its directory " + dir + " is read-only (" +
         std::strerror(errno) + "), and the store needs to create " + path + "-wal and " + path +
         "-shm beside it. Make the directory writable or pass another --save PATH.";
}

// A write-ahead log without its database holds progress that cannot be read back without the
// file it belongs to; SQLite would drop it without a word when the new file is made. It is
// kept aside and the loss is said.
void KeepOrphanedLogAside(const std::string& path) {
  struct stat db {
  }, wal{};
  const bool noDatabase =
      ::stat(path.c_str(), &db) != 0 ? errno == ENOENT : S_ISREG(db.st_mode) && db.st_size == 0;
  const std::string log = path + "-wal";
  if (!noDatabase || ::stat(log.c_str(), &wal) != 0 || !S_ISREG(wal.st_mode) || wal.st_size == 0) return;
  const std::string kept = log + ".orphaned";
  if (::rename(log.c_str(), kept.c_str()) == 0)
    Log::Error(
        "settings store %s: the database file is missing but its write-ahead log is there (%lld bytes); "
        "the progress it held is lost, as a log cannot be read without its database. The log is kept as "
        "%s; the game starts from a new store.",
        path.c_str(), static_cast<long long>(wal.st_size), kept.c_str());
  else
    Log::Error(
        "settings store %s: the database file is missing but its write-ahead log is there (%lld bytes); "
        "the progress it held is lost, as a log cannot be read without its database, and the log could "
        "not be kept aside (%s).",
        path.c_str(), static_cast<long long>(wal.st_size), std::strerror(errno));
}

std::string Unreadable(const std::string& path, const std::string& why) {
  return "the settings store " + path + " cannot be read (" + why +
         "); it is left untouched. Move it aside or pass another --save PATH.";
}

// Reads every page of the file; an empty string when it is whole.
std::string CheckWhole(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return sqlite3_errmsg(db);
  std::string problem;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    const std::string line = t ? reinterpret_cast<const char*>(t) : "";
    if (line != "ok" && problem.empty()) problem = line;
  }
  if (rc != SQLITE_DONE && problem.empty()) problem = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return problem;
}

void EscapeInto(std::ostringstream& out, const std::string& s) {
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\')
      out << "\\\\";
    else if (c == '\n')
      out << "\\n";
    else if (c == '\r')
      out << "\\r";
    else if (u < 0x20 || u == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out << "\\x" << hex[u >> 4] << hex[u & 15];
    } else
      out << c;
  }
}
}  // namespace

// Checkpoints the WAL from its own connection while the game thread keeps writing. The game
// connection's WAL hook tells it how many frames the WAL holds after each commit.
struct SettingsStore::Checkpointer {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<uint64_t> writes{0};      // commits of the game thread
  std::atomic<int64_t> lastWriteNs{0};  // steady clock of the latest of them
  std::atomic<int> walFrames{0};        // frames in the WAL after the latest of them
  std::atomic<int> turnAtFrames{0};     // a commit that leaves the WAL this long wakes the checkpointer
  int maxFrames = 0;                    // kMaxWalBytes in frames of this file's pages
  int passiveFrames = 0;                // the WAL's growth that wakes it for a passive turn
  bool stop = false;
  bool due = false;  // the WAL reached turnAtFrames
  // Without threads the turns run on the game's own connection, between frames
  // (CheckpointIfDue), and at once inside a commit that takes the WAL to its bound.
  bool inlineTurns = false;
  uint64_t inlineDone = 0;  // writes already checkpointed
  std::chrono::steady_clock::time_point nextInlineTurn{};
};

SettingsStore* SettingsStore::Current() {
  return g_current;
}
void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current = store;
}

SettingsStore::SettingsStore(const std::string& path) : path_(path), revision_(NextRevision()) {
  // One game per store: a second process writing the same file would overwrite the first
  // one's progress with its own, so it is refused before it reads anything.
  RefuseUnusablePath(path);
  KeepOrphanedLogAside(path);
  lockFd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (lockFd_ < 0) {
    const int err = errno;
    lockFd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);  // a read-only file still plays
    if (lockFd_ < 0) throw StoreError(CannotOpen(path, err));
  }
  if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(lockFd_);
    lockFd_ = -1;
    if (e == EWOULDBLOCK)
      throw StoreError(
          "the settings store " + path +
          " is in use by another running game; close that one first or pass another --save PATH");
    throw StoreError("cannot lock the settings store " + path + ": " + std::strerror(e));
  }
  auto fail = [this](const std::string& message) {
    sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
    ::close(lockFd_);
    lockFd_ = -1;
    throw StoreError(message);
  };
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    fail("cannot open the settings store " + path + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory"));
  sqlite3_busy_handler(db_, WaitBriefly, nullptr);
  // Read the whole file before anything is written, so a file that is not a database, or one
  // with a damaged page, is reported and left as it is.
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (rc != SQLITE_ROW) {
    const int code = sqlite3_errcode(db_) & 0xff;
    if (code == SQLITE_READONLY || code == SQLITE_CANTOPEN)
      if (const std::string problem = ReadOnlyDirectoryProblem(path); !problem.empty()) fail(problem);
    fail(Unreadable(path, sqlite3_errmsg(db_)));
  }
  if (const std::string problem = CheckWhole(db_); !problem.empty())
    fail(Unreadable(path, "damaged: " + problem));
  try {
    ExecOrThrow(db_, kPageSize, path);
    ExecOrThrow(db_, "PRAGMA journal_mode=WAL", path);
    ExecOrThrow(db_, "PRAGMA synchronous=NORMAL", path);
    ExecOrThrow(db_, "PRAGMA wal_autocheckpoint=0", path);
    ExecOrThrow(db_, kWalKeptWhole, path);  // the checkpointer cuts the WAL, never a set
    ExecOrThrow(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID",
                path);
    ExecOrThrow(db_,
                "CREATE TABLE IF NOT EXISTS damaged(key TEXT NOT NULL, value, reason TEXT, at TEXT DEFAULT "
                "CURRENT_TIMESTAMP)",
                path);
  } catch (const StoreError& e) {
    // A read-only file still opens: the game plays from memory and reports its saves failing.
    if (sqlite3_db_readonly(db_, "main") != 1) fail(e.what());
  }

  sqlite3_stmt* all = nullptr;
  rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr);
  if (rc == SQLITE_OK) {
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
      const unsigned char* k = sqlite3_column_text(all, 0);
      const std::string key(k ? reinterpret_cast<const char*>(k) : "",
                            static_cast<size_t>(sqlite3_column_bytes(all, 0)));
      switch (sqlite3_column_type(all, 1)) {
        case SQLITE_INTEGER:
          mirror_[key] = static_cast<int64_t>(sqlite3_column_int64(all, 1));
          break;
        case SQLITE_FLOAT:
          mirror_[key] = sqlite3_column_double(all, 1);
          break;
        default: {
          const unsigned char* t = sqlite3_column_text(all, 1);
          mirror_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "",
                                     static_cast<size_t>(sqlite3_column_bytes(all, 1)));
        }
      }
    }
  }
  sqlite3_finalize(all);
  if (rc != SQLITE_DONE) fail(Unreadable(path, sqlite3_errmsg(db_)));
  sqlite3_prepare_v2(
      db_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
      -1, &upsert_, nullptr);
  // Fault hooks of the fault campaign and the scenario tests.
  if (const char* kill = std::getenv("WK_KILL_AFTER_COMMITS"); kill && *kill)
    killAfterCommits_ = std::strtoull(kill, nullptr, 10);
  if (const char* refuse = std::getenv("WK_REFUSE_SAVES_AFTER_COMMITS"); refuse && *refuse)
    refuseAfterCommits_ = std::strtoull(refuse, nullptr, 10);
  // Each commit's keys and values before it is made (P), and its outcome after (D done, F
  // failed), so the campaign can tell a lost commit from one the kill came before.
  if (const char* journal = std::getenv("WK_COMMIT_JOURNAL"); journal && *journal)
    journalFd_ = ::open(journal, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  StartCheckpointer();
}

SettingsStore::~SettingsStore() {
  if (checkpointer_ && checkpointer_->inlineTurns) {
    sqlite3_wal_hook(db_, nullptr, nullptr);
  } else if (checkpointer_) {
    {
      std::lock_guard<std::mutex> lock(checkpointer_->mutex);
      checkpointer_->stop = true;
    }
    checkpointer_->wake.notify_all();
    if (checkpointer_->thread.joinable()) checkpointer_->thread.join();
    sqlite3_wal_hook(db_, nullptr, nullptr);
  }
  if (g_current == this) g_current = nullptr;
  if (inTransaction_) {
    batchDepth_ = 1;
    EndBatch();
  }
  if (!unsaved_.empty()) {
    nextRetry_ = {};
    RetryUnsaved();
    if (!unsaved_.empty())
      Log::Error("settings store %s: %zu values of this run were never saved: %s", path_.c_str(),
                 unsaved_.size(), lastSaveError_.c_str());
  }
  sqlite3_finalize(upsert_);
  if (db_) {
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
  if (lockFd_ >= 0) ::close(lockFd_);
  if (journalFd_ >= 0) ::close(journalFd_);
}

namespace {
// The checkpointer waits for the game thread's write lock in short steps: a set holds it for
// microseconds, and in a storm the checkpointer must find it free between two sets.
int CheckpointerWaits(void*, int attempt) {
  if (attempt >= 4000) return 0;  // about half a second
  const timespec step{0, 20000};
  nanosleep(&step, nullptr);
  return 1;
}

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One turn of the checkpointer on its own connection `db`, with the WAL `walFrames` long at
// the game thread's latest commit; returns the frames the WAL holds after the turn. `wrap` is
// a one-page commit (the file's version number written back unchanged) made only to start
// the WAL over from this thread.
int CheckpointTurn(sqlite3* db, sqlite3_stmt* wrap, const std::atomic<uint64_t>& writes, int walFrames,
                   int maxFrames, bool quiet) {
  const uint64_t writesBefore = writes.load(std::memory_order_relaxed);
  int logFrames = 0;
  int copiedFrames = 0;
  // Passive: copies the committed frames into the database file and syncs both files, never
  // holding writers back. Restart: holds writers back until the last frames are copied.
  const int mode = walFrames >= maxFrames ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_PASSIVE;
  if (sqlite3_wal_checkpoint_v2(db, nullptr, mode, &logFrames, &copiedFrames) != SQLITE_OK) return walFrames;
  // The counts are of the WAL as the checkpoint found it; a commit made since is not copied.
  if (logFrames <= 0 || copiedFrames != logFrames || writes.load(std::memory_order_relaxed) != writesBefore)
    return logFrames;
  // Every frame is in the database file, so the next commit starts the WAL over and syncs its
  // fresh header: a few hundred microseconds. Made here, that sync costs the game thread
  // nothing, unless it writes in just that moment and its set waits for the lock. Should a
  // commit of the game thread come first, it has started the WAL over and this one only adds
  // a frame. At a quiet moment the same commit cuts a WAL grown by a storm back.
  sqlite3_exec(db, quiet ? kWalKeptBytes : kWalKeptWhole, nullptr, nullptr, nullptr);
  sqlite3_step(wrap);
  sqlite3_reset(wrap);
  return 1;
}

int PageSize(sqlite3* db) {
  sqlite3_stmt* st = nullptr;
  int size = 4096;
  if (sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    size = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return size > 0 ? size : 4096;
}
}  // namespace

void SettingsStore::StartCheckpointer() {
#if WK_SINGLE_THREADED
  StartInlineCheckpointer();
  return;
#endif
  checkpointer_ = std::make_unique<Checkpointer>();
  Checkpointer* cp = checkpointer_.get();
  cp->maxFrames = kMaxWalBytes / (PageSize(db_) + 24);  // a frame: its page and a 24-byte header
  cp->passiveFrames = cp->maxFrames * kPassiveTurnPercent / 100;
  cp->turnAtFrames.store(cp->passiveFrames, std::memory_order_relaxed);
  sqlite3_wal_hook(
      db_,
      [](void* arg, sqlite3*, const char*, int frames) {
        auto* c = static_cast<Checkpointer*>(arg);
        c->walFrames.store(frames, std::memory_order_relaxed);
        if (frames >= c->turnAtFrames.load(std::memory_order_relaxed)) {
          c->turnAtFrames.store(INT_MAX, std::memory_order_relaxed);  // one wake per turn
          {
            std::lock_guard<std::mutex> lock(c->mutex);
            c->due = true;
          }
          c->wake.notify_one();
        }
        return SQLITE_OK;
      },
      cp);
  const std::string path = path_;
  cp->thread = std::thread([cp, path] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return;
    }
    sqlite3_busy_handler(db, CheckpointerWaits, nullptr);
    // A connection only finds the WAL once it has read the database; before that a
    // checkpoint call does nothing and still reports success. The version number read here
    // is what the WAL-starting commit writes back (nothing else in the game writes it).
    int version = 0;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      version = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_stmt* wrap = nullptr;
    sqlite3_prepare_v2(db, ("PRAGMA user_version=" + std::to_string(version)).c_str(), -1, &wrap, nullptr);
    uint64_t done = 0;
    std::unique_lock<std::mutex> lock(cp->mutex);
    while (!cp->stop) {
      cp->wake.wait_for(lock, kCheckpointTurn, [cp] { return cp->stop || cp->due; });
      if (cp->stop) break;
      cp->due = false;
      const uint64_t w = cp->writes.load(std::memory_order_relaxed);
      if (w == done) continue;
      done = w;
      lock.unlock();
      const bool quiet = SteadyNs() - cp->lastWriteNs.load(std::memory_order_relaxed) >=
                         std::chrono::nanoseconds(kQuietFor).count();
      const int left = CheckpointTurn(db, wrap, cp->writes, cp->walFrames.load(std::memory_order_relaxed),
                                      cp->maxFrames, quiet);
      cp->turnAtFrames.store(std::min(left + cp->passiveFrames, cp->maxFrames), std::memory_order_relaxed);
      lock.lock();
    }
    sqlite3_finalize(wrap);
    sqlite3_close(db);
  });
}

// The single-threaded form, for builds without threads (a page without cross-origin
// isolation): the game's connection is the file's only one, so a turn copies every frame and
// starts the WAL over at once. Commits still reach the WAL before each Set returns; only the
// copying into the database file moves between frames.
void SettingsStore::StartInlineCheckpointer() {
  checkpointer_ = std::make_unique<Checkpointer>();
  Checkpointer* cp = checkpointer_.get();
  cp->inlineTurns = true;
  cp->maxFrames = kMaxWalBytes / (PageSize(db_) + 24);
  cp->passiveFrames = cp->maxFrames * kPassiveTurnPercent / 100;
  sqlite3_wal_hook(
      db_,
      [](void* arg, sqlite3* db, const char*, int frames) {
        auto* c = static_cast<Checkpointer*>(arg);
        c->walFrames.store(frames, std::memory_order_relaxed);
        if (frames >= c->passiveFrames) c->due = true;
        // A storm of sets with no frame between them: the WAL never passes its bound.
        if (frames >= c->maxFrames) {
          sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
          c->walFrames.store(0, std::memory_order_relaxed);
          c->due = false;
        }
        return SQLITE_OK;
      },
      cp);
}

void SettingsStore::CheckpointIfDue() {
  Checkpointer* cp = checkpointer_.get();
  if (!cp || !cp->inlineTurns || inTransaction_) return;
  const uint64_t writes = cp->writes.load(std::memory_order_relaxed);
  if (writes == cp->inlineDone) return;
  const auto now = std::chrono::steady_clock::now();
  // A turn when the WAL has grown enough, or once the writes have paused a moment; at most
  // one a checkpoint period otherwise, like the thread's.
  const bool quiet = SteadyNs() - cp->lastWriteNs.load(std::memory_order_relaxed) >=
                     std::chrono::nanoseconds(kQuietFor).count();
  if (!cp->due && !(quiet && now >= cp->nextInlineTurn)) return;
  int logFrames = 0, copied = 0;
  if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, &logFrames, &copied) != SQLITE_OK)
    return;  // tried again after the next write
  cp->inlineDone = writes;
  cp->due = false;
  cp->walFrames.store(0, std::memory_order_relaxed);
  cp->nextInlineTurn = now + kCheckpointTurn;
}

void SettingsStore::Checkpoint() {
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

SettingsStore::Batch::Batch(SettingsStore* store) : store_(store) {
  if (store_) ++store_->batchDepth_;
}

SettingsStore::Batch::~Batch() {
  if (store_) store_->EndBatch();
}

bool SettingsStore::Exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SettingsStore::EndBatch() {
  if (--batchDepth_ > 0 || !inTransaction_) return;
  inTransaction_ = false;
  if (!batchFailed_) Journal('P', batchKeys_);
  bool ok = !batchFailed_ && Exec("COMMIT");
  if (!ok) {
    if (lastSaveError_.empty() || !batchFailed_) lastSaveError_ = sqlite3_errmsg(db_);
    Exec("ROLLBACK");
    if (unsaved_.empty())
      Log::Error("settings store %s: could not save: %s; playing on and retrying", path_.c_str(),
                 lastSaveError_.c_str());
    for (const std::string& k : batchKeys_) unsaved_.insert(k);
  }
  batchKeys_.clear();
  batchFailed_ = false;
  Committed(ok);
  if (ok && !unsaved_.empty()) RetryUnsaved();
}

void SettingsStore::Journal(char phase, const std::vector<std::string>& keys) const {
  if (journalFd_ < 0) return;
  std::ostringstream line;
  line << phase;
  for (const std::string& k : keys) {
    line << '\t';
    EscapeInto(line, k);
    line << '=';
    const Value& v = mirror_.at(k);
    if (const auto* i = std::get_if<int64_t>(&v))
      line << *i;
    else if (const auto* d = std::get_if<double>(&v))
      line << *d;
    else
      EscapeInto(line, std::get<std::string>(v));
  }
  line << '\n';
  const std::string text = line.str();
  if (::write(journalFd_, text.data(), text.size()) < 0) return;
}

void SettingsStore::Committed(bool ok) {
  Journal(ok ? 'D' : 'F', {});
  if (!ok) return;
  ++commits_;
  // Test hook of the fault campaign: die right after the Nth commit reached the file.
  if (killAfterCommits_ != 0 && commits_ == killAfterCommits_) std::raise(SIGKILL);
  // ...or have the file refuse every later write, as a read-only or full disk does.
  if (refuseAfterCommits_ != 0 && commits_ == refuseAfterCommits_) Exec("PRAGMA query_only=1");
  if (checkpointer_) {
    checkpointer_->lastWriteNs.store(SteadyNs(), std::memory_order_relaxed);
    checkpointer_->writes.fetch_add(1, std::memory_order_relaxed);
  }
}

void SettingsStore::RetryUnsaved() {
  const auto now = std::chrono::steady_clock::now();
  if (now < nextRetry_) return;
  if (journalFd_ >= 0) Journal('P', std::vector<std::string>(unsaved_.begin(), unsaved_.end()));
  bool ok = Exec("BEGIN IMMEDIATE");
  for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) ok = Upsert(*it, mirror_.at(*it));
  ok = ok && Exec("COMMIT");
  if (!ok) {
    lastSaveError_ = sqlite3_errmsg(db_);
    Exec("ROLLBACK");
    nextRetry_ = now + kRetryInterval;
    Journal('F', {});
    return;
  }
  Log::Info("settings store %s: the %zu unsaved values are saved now", path_.c_str(), unsaved_.size());
  unsaved_.clear();
  lastSaveError_.clear();
  Committed(true);
}

bool SettingsStore::HasKey(const std::string& key) const {
  return mirror_.count(key) != 0;
}

bool SettingsStore::GetInt64(const std::string& key, int64_t* out) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return false;
  const auto* v = std::get_if<int64_t>(&it->second);
  if (!v) return false;
  *out = *v;
  return true;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  int64_t v = 0;
  if (!GetInt64(key, &v) || v < INT32_MIN || v > INT32_MAX) return defaultValue;
  return static_cast<int>(v);
}

float SettingsStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return defaultValue;
  if (const auto* v = std::get_if<double>(&it->second)) return static_cast<float>(*v);
  return defaultValue;
}

std::string SettingsStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return defaultValue;
  if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
  return defaultValue;
}

void SettingsStore::SetInt(const std::string& key, int value) {
  Write(key, static_cast<int64_t>(value));
}
void SettingsStore::SetFloat(const std::string& key, float value) {
  Write(key, static_cast<double>(value));
}
void SettingsStore::SetString(const std::string& key, const std::string& value) {
  Write(key, value);
}

bool SettingsStore::Upsert(const std::string& key, const Value& v) {
  sqlite3_reset(upsert_);
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
  if (const auto* i = std::get_if<int64_t>(&v)) {
    sqlite3_bind_int64(upsert_, 2, *i);
  } else if (const auto* d = std::get_if<double>(&v)) {
    sqlite3_bind_double(upsert_, 2, *d);
  } else {
    const auto& s = std::get<std::string>(v);
    sqlite3_bind_text(upsert_, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
  }
  const int rc = sqlite3_step(upsert_);
  sqlite3_reset(upsert_);
  sqlite3_clear_bindings(upsert_);
  return rc == SQLITE_DONE;
}

// One count for every store of the process, so no two stores ever show the same revision.
uint64_t SettingsStore::NextRevision() {
  static std::atomic<uint64_t> counter{0};
  return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void SettingsStore::Write(const std::string& key, const Value& v) {
  // The mirror takes the value first, so the game goes on whatever the file does.
  mirror_[key] = v;
  revision_ = NextRevision();
  quarantined_.erase(key);  // good data again: a later damage is reported afresh
  if (batchDepth_ > 0) {
    if (!inTransaction_) {
      inTransaction_ = true;
      batchFailed_ = !Exec("BEGIN IMMEDIATE");
      if (batchFailed_) lastSaveError_ = sqlite3_errmsg(db_);
    }
    batchKeys_.push_back(key);
    if (!batchFailed_ && !Upsert(key, v)) {
      batchFailed_ = true;
      lastSaveError_ = sqlite3_errmsg(db_);
    }
    return;
  }
  if (!unsaved_.empty()) {
    // Saved with the others, in one transaction, when the file takes writes again.
    unsaved_.insert(key);
    RetryUnsaved();
    return;
  }
  if (journalFd_ >= 0) Journal('P', {key});
  const bool ok = Upsert(key, v);
  if (!ok) {
    lastSaveError_ = sqlite3_errmsg(db_);
    Log::Error("settings store %s: could not save '%s': %s; playing on and retrying", path_.c_str(),
               key.c_str(), lastSaveError_.c_str());
    unsaved_.insert(key);
    nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
  }
  Committed(ok);
}

bool SettingsStore::Quarantine(const std::string& key, const std::string& reason) {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return false;
  if (quarantined_[key]) return false;
  quarantined_[key] = true;
  // The same damaged value found again at a later launch is already kept.
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(
      db_,
      "INSERT INTO damaged(key, value, reason) SELECT key, value, ?2 FROM kv WHERE key=?1 AND NOT "
      "EXISTS (SELECT 1 FROM damaged d WHERE d.key=kv.key AND d.value IS kv.value)",
      -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, reason.data(), static_cast<int>(reason.size()), SQLITE_TRANSIENT);
  const bool wrote = sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db_) > 0;
  sqlite3_finalize(st);
  if (wrote && !inTransaction_) Committed(true);
  return true;
}

int SettingsStore::damagedCount() const {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_, "SELECT count(*) FROM damaged", -1, &st, nullptr);
  int n = 0;
  if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int(st, 0);
  sqlite3_finalize(st);
  return n;
}

std::string SettingsStore::Dump() const {
  std::vector<std::string> keys;
  keys.reserve(mirror_.size());
  for (const auto& [k, v] : mirror_) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  std::ostringstream out;
  for (const auto& k : keys) {
    const Value& v = mirror_.at(k);
    EscapeInto(out, k);
    out << '=';
    if (const auto* i = std::get_if<int64_t>(&v))
      out << *i;
    else if (const auto* d = std::get_if<double>(&v))
      out << *d;
    else
      EscapeInto(out, std::get<std::string>(v));
    out << '\n';
  }
  return out.str();
}

std::vector<std::pair<std::string, std::string>> SettingsStore::SavedEntries() const {
  std::vector<std::pair<std::string, std::string>> entries;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM kv ORDER BY key", -1, &st, nullptr) != SQLITE_OK)
    return entries;
  while (sqlite3_step(st) == SQLITE_ROW) {
    const unsigned char* k = sqlite3_column_text(st, 0);
    std::string key(k ? reinterpret_cast<const char*>(k) : "",
                    static_cast<size_t>(sqlite3_column_bytes(st, 0)));
    std::ostringstream value;
    switch (sqlite3_column_type(st, 1)) {
      case SQLITE_INTEGER:
        value << sqlite3_column_int64(st, 1);
        break;
      case SQLITE_FLOAT:
        value << sqlite3_column_double(st, 1);
        break;
      default: {
        const unsigned char* t = sqlite3_column_text(st, 1);
        value << std::string(t ? reinterpret_cast<const char*>(t) : "",
                             static_cast<size_t>(sqlite3_column_bytes(st, 1)));
      }
    }
    entries.emplace_back(std::move(key), value.str());
  }
  sqlite3_finalize(st);
  return entries;
}

std::string SettingsStore::DefaultPath(bool create) {
  std::string dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    dir = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    dir = std::string(home) + "/.local/share";
  } else {
    dir = ".";
  }
  dir += "/wildkeeper";
  // Every missing parent too (a fresh account has no ~/.local yet).
  for (size_t at = 1; create && at <= dir.size(); ++at)
    if (at == dir.size() || dir[at] == '/') ::mkdir(dir.substr(0, at).c_str(), 0755);
  return dir + "/settings.db";
}
