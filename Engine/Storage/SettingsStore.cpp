// SQLite-backed settings store with an in-memory mirror and an off-frame checkpointer.
#include "Engine/Storage/SettingsStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "Engine/Core/Log.h"

namespace {
SettingsStore* g_current = nullptr;

void Exec(sqlite3* db, const char* sql, const std::string& path) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw StoreError("settings store " + path + ": " + msg);
  }
}
}  // namespace

// Checkpoints the WAL from its own connection while the game thread keeps writing.
struct SettingsStore::Checkpointer {
  std::thread thread;
  std::mutex mutex;
  std::condition_variable wake;
  std::atomic<uint64_t> writes{0};
  bool stop = false;
};

SettingsStore* SettingsStore::Current() {
  return g_current;
}
void SettingsStore::SetCurrent(SettingsStore* store) {
  g_current = store;
}

SettingsStore::SettingsStore(const std::string& path) : path_(path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("cannot open the settings store " + path + ": " + msg);
  }
  sqlite3_busy_timeout(db_, 2000);
  // Read before anything is written, so a file that is not a database is left as it is.
  sqlite3_stmt* probe = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &probe, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(probe);
  sqlite3_finalize(probe);
  if (rc != SQLITE_ROW) {
    std::string msg = sqlite3_errmsg(db_);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError("the settings store " + path + " cannot be read (" + msg +
                     "); it is left untouched. Move it aside or pass another --save PATH.");
  }
  try {
    Exec(db_, "PRAGMA journal_mode=WAL", path);
    Exec(db_, "PRAGMA synchronous=NORMAL", path);
    Exec(db_, "PRAGMA wal_autocheckpoint=0", path);
    Exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID", path);
    Exec(db_,
         "CREATE TABLE IF NOT EXISTS damaged(key TEXT NOT NULL, value, reason TEXT, at TEXT DEFAULT "
         "CURRENT_TIMESTAMP)",
         path);
  } catch (...) {
    sqlite3_close(db_);
    db_ = nullptr;
    throw;
  }

  sqlite3_stmt* all = nullptr;
  sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &all, nullptr);
  while (sqlite3_step(all) == SQLITE_ROW) {
    const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)));
    switch (sqlite3_column_type(all, 1)) {
      case SQLITE_INTEGER:
        mirror_[key] = static_cast<int64_t>(sqlite3_column_int64(all, 1));
        break;
      case SQLITE_FLOAT:
        mirror_[key] = sqlite3_column_double(all, 1);
        break;
      default: {
        const unsigned char* t = sqlite3_column_text(all, 1);
        mirror_[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
      }
    }
  }
  sqlite3_finalize(all);
  sqlite3_prepare_v2(
      db_, "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value",
      -1, &upsert_, nullptr);
  StartCheckpointer();
}

SettingsStore::~SettingsStore() {
  if (checkpointer_) {
    {
      std::lock_guard<std::mutex> lock(checkpointer_->mutex);
      checkpointer_->stop = true;
    }
    checkpointer_->wake.notify_all();
    if (checkpointer_->thread.joinable()) checkpointer_->thread.join();
  }
  if (g_current == this) g_current = nullptr;
  if (inTransaction_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(upsert_);
  if (db_) {
    sqlite3_exec(db_, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
  }
}

void SettingsStore::StartCheckpointer() {
  checkpointer_ = std::make_unique<Checkpointer>();
  Checkpointer* cp = checkpointer_.get();
  const std::string path = path_;
  cp->thread = std::thread([cp, path] {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return;
    }
    sqlite3_busy_timeout(db, 50);
    uint64_t done = 0;
    std::unique_lock<std::mutex> lock(cp->mutex);
    while (!cp->stop) {
      cp->wake.wait_for(lock, std::chrono::milliseconds(250));
      if (cp->stop) break;
      const uint64_t w = cp->writes.load(std::memory_order_relaxed);
      if (w - done < 64) continue;  // a few hundred pages at most between checkpoints
      done = w;
      lock.unlock();
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
      lock.lock();
    }
    sqlite3_close(db);
  });
}

SettingsStore::Batch::Batch(SettingsStore* store) : store_(store) {
  if (store_) ++store_->batchDepth_;
}

SettingsStore::Batch::~Batch() {
  if (store_) store_->EndBatch();
}

void SettingsStore::EndBatch() {
  if (--batchDepth_ > 0 || !inTransaction_) return;
  inTransaction_ = false;
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Log::Error("settings store %s: could not save: %s", path_.c_str(), sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void SettingsStore::Checkpoint() {
  sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool SettingsStore::HasKey(const std::string& key) const {
  return mirror_.count(key) != 0;
}

int SettingsStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return defaultValue;
  if (const auto* v = std::get_if<int64_t>(&it->second)) return static_cast<int>(*v);
  return defaultValue;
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

void SettingsStore::Write(const std::string& key, const Value& v) {
  if (batchDepth_ > 0 && !inTransaction_) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) inTransaction_ = true;
  }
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
  if (rc != SQLITE_DONE) {
    // The mirror keeps the value so the game goes on; the failure is loud, not silent.
    Log::Error("settings store %s: could not save '%s': %s", path_.c_str(), key.c_str(), sqlite3_errmsg(db_));
  }
  mirror_[key] = v;
  quarantined_.erase(key);  // good data again: a later damage is reported afresh
  if (checkpointer_) {
    const uint64_t w = checkpointer_->writes.fetch_add(1, std::memory_order_relaxed) + 1;
    if (w % 64 == 0) checkpointer_->wake.notify_one();
  }
}

bool SettingsStore::Quarantine(const std::string& key, const std::string& reason) {
  auto it = mirror_.find(key);
  if (it == mirror_.end()) return false;
  if (quarantined_[key]) return false;
  quarantined_[key] = true;
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db_,
                     "INSERT INTO damaged(key, value, reason) SELECT key, value, ?2 FROM kv WHERE key=?1", -1,
                     &st, nullptr);
  sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(st, 2, reason.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(st);
  sqlite3_finalize(st);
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
    out << k << '=';
    if (const auto* i = std::get_if<int64_t>(&v))
      out << *i;
    else if (const auto* d = std::get_if<double>(&v))
      out << *d;
    else
      out << std::get<std::string>(v);
    out << '\n';
  }
  return out.str();
}

std::string SettingsStore::DefaultPath() {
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
  for (size_t at = 1; at <= dir.size(); ++at)
    if (at == dir.size() || dir[at] == '/') ::mkdir(dir.substr(0, at).c_str(), 0755);
  return dir + "/settings.db";
}
