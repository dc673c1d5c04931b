// The persistent key-value settings store: ints, floats and strings by key, on one SQLite file.
//
// Every Set is committed before it returns, so a killed process loses nothing that was set.
// The file is in WAL mode with synchronous NORMAL: a commit is written to the WAL without an
// fsync, which a kill cannot undo (the written bytes belong to the system, not the process);
// a power cut may lose the latest commits but never damages the file. FULL would fsync the
// WAL in every Set, 130 to 180 microseconds a Set instead of about 7. Sets that belong to one
// game event go inside a Batch and are committed together, so a kill leaves either all of
// them or none. Reads come from an in-memory mirror loaded at open. One process holds the
// file at a time; a second one is refused. WAL checkpoints and their fsyncs run on a
// background thread, never in a Set, and keep the WAL within a few MB (in a build without
// threads they run between frames instead, see CheckpointIfDue).
// A value read as another kind returns the default.
//
// A save that fails (read-only file, disk full) leaves the value in the mirror, so the game
// plays on; the store retries every unsaved key with the next writes and reports the failure
// through saveFailing() until a retry succeeds.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // Opens (or creates) the database at `path`. Throws StoreError, naming the path, when the
  // file cannot be opened, is not a settings database, cannot be read whole, or is held by
  // another running game; the file is then left untouched.
  explicit SettingsStore(const std::string& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store the game uses (set by the App or a test); null when none is open.
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

  // Every Set made while a Batch is alive commits as one transaction when the outermost Batch
  // ends; reads see the new values at once. Batches nest; a null store makes it a no-op. A
  // Batch ends before its store is destroyed.
  //   SettingsStore::Batch batch(SettingsStore::Current());
  class Batch {
   public:
    explicit Batch(SettingsStore* store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    SettingsStore* store_;
  };

  bool HasKey(const std::string& key) const;
  // An integer that does not fit an int returns the default too: nothing is cut to 32 bits.
  int GetInt(const std::string& key, int defaultValue = 0) const;
  // The stored integer at full width; false when absent or stored as another kind.
  bool GetInt64(const std::string& key, int64_t* out) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Keeps a damaged value aside (table `damaged`) before it is overwritten by a good one.
  // Returns false when this key was already set aside since the store was opened. The same
  // damaged value is kept once, however many launches find it.
  bool Quarantine(const std::string& key, const std::string& reason);
  int damagedCount() const;

  // Runs a WAL checkpoint now (quiet moments, shutdown, tests).
  void Checkpoint();
  // Between two frames: where the build has no threads (WK_SINGLE_THREADED, the web), runs
  // the checkpoint turn that is due on this connection, keeping the WAL within the same
  // bound as the checkpointer thread does. Does nothing where that thread runs.
  void CheckpointIfDue();
  const std::string& path() const { return path_; }
  // Every key and value as text, sorted by key, one line per key (headless summaries,
  // determinism tests). Newlines and other control bytes in values are escaped.
  std::string Dump() const;
  // What the file itself holds, sorted by key, read back from the database (not the mirror):
  // after a failed save this is what the next launch will find.
  std::vector<std::pair<std::string, std::string>> SavedEntries() const;

  // True while some value set in this run has not reached the file; lastSaveError() says why.
  bool saveFailing() const { return !unsaved_.empty(); }
  const std::string& lastSaveError() const { return lastSaveError_; }
  // Commits made so far (one per Set outside a Batch, one per outermost Batch).
  uint64_t commitCount() const { return commits_; }
  // Changes with every value set, and differs between any two stores of one process: readers
  // that keep parsed values know from it whether what they read is still what the store holds.
  uint64_t revision() const { return revision_; }

  // The user's data directory for the default store file ($XDG_DATA_HOME/wildkeeper or
  // ~/.local/share/wildkeeper), created when missing unless `create` is false.
  static std::string DefaultPath(bool create = true);

 private:
  using Value = std::variant<int64_t, double, std::string>;
  void Write(const std::string& key, const Value& v);
  bool Upsert(const std::string& key, const Value& v);
  bool Exec(const char* sql);
  void EndBatch();
  void Committed(bool ok);
  void Journal(char phase, const std::vector<std::string>& keys) const;
  void RetryUnsaved();
  void StartCheckpointer();
  void StartInlineCheckpointer();

  std::string path_;
  int lockFd_ = -1;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::unordered_map<std::string, Value> mirror_;
  std::unordered_map<std::string, bool> quarantined_;
  int batchDepth_ = 0;
  bool inTransaction_ = false;  // a Batch has written and not yet committed
  bool batchFailed_ = false;    // a write of the open Batch failed: it is rolled back at its end
  std::vector<std::string> batchKeys_;
  std::unordered_set<std::string> unsaved_;  // set in this run, not in the file yet
  std::chrono::steady_clock::time_point nextRetry_{};
  std::string lastSaveError_;
  uint64_t commits_ = 0;
  uint64_t revision_ = 0;
  static uint64_t NextRevision();
  uint64_t killAfterCommits_ = 0;    // test hook: WK_KILL_AFTER_COMMITS
  uint64_t refuseAfterCommits_ = 0;  // test hook: WK_REFUSE_SAVES_AFTER_COMMITS
  int journalFd_ = -1;               // test hook: WK_COMMIT_JOURNAL
  struct Checkpointer;
  std::unique_ptr<Checkpointer> checkpointer_;
};
