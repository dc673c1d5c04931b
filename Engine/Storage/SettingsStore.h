// The persistent key-value settings store: ints, floats and strings by key, on one SQLite file.
//
// Every Set is committed before it returns (WAL, synchronous NORMAL), so a killed process
// loses nothing that was set. Sets that belong to one game event go inside a Batch and are
// committed together, so a kill leaves either all of them or none. Reads come from an in-memory mirror loaded
// at open; the store is the file's only user. WAL checkpoints run on a background thread, never in a Set. A
// value read as another kind returns the default.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SettingsStore {
 public:
  // Opens (or creates) the database at `path`. Throws StoreError, naming the path, when the
  // file cannot be opened or is not a settings database; the file is then left untouched.
  explicit SettingsStore(const std::string& path);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // The store the game uses (set by the App or a test); null when none is open.
  static SettingsStore* Current();
  static void SetCurrent(SettingsStore* store);

  // Every Set made while a Batch is alive commits as one transaction when the outermost Batch
  // ends; reads see the new values at once. Batches nest; a null store makes it a no-op.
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
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);

  // Keeps a damaged value aside (table `damaged`) before it is overwritten by a good one.
  // Returns false when this key was already set aside since the store was opened.
  bool Quarantine(const std::string& key, const std::string& reason);
  int damagedCount() const;

  // Runs a WAL checkpoint now (quiet moments, shutdown, tests).
  void Checkpoint();
  const std::string& path() const { return path_; }
  // Every key and value as text, sorted by key (headless summaries, determinism tests).
  std::string Dump() const;

  // The user's data directory for the default store file ($XDG_DATA_HOME/wildkeeper or
  // ~/.local/share/wildkeeper), created when missing.
  static std::string DefaultPath();

 private:
  using Value = std::variant<int64_t, double, std::string>;
  void Write(const std::string& key, const Value& v);
  void EndBatch();
  void StartCheckpointer();

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::unordered_map<std::string, Value> mirror_;
  std::unordered_map<std::string, bool> quarantined_;
  int batchDepth_ = 0;
  bool inTransaction_ = false;  // a Batch has written and not yet committed
  struct Checkpointer;
  std::unique_ptr<Checkpointer> checkpointer_;
};
