// The two kinds of event-hub member: a Notification (a list of handlers all called with the
// same arguments) and a Getter (functions returning a value; the last one's value wins).
//
// A handler is a (component, operation) pair: `member.Add(this, &My_Class::Operation)`.
// Remove takes out the most recent registration of that same pair; removing one that is not
// there does nothing. A call runs over the handlers as they stood when it began: handlers
// added during a call wait for the next call, and handlers removed during a call are still
// called in it. No allocation per call.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace hub_detail {

// The identity of a member-function pointer, comparable across classes.
struct MethodKey {
  unsigned char bytes[2 * sizeof(void*)] = {};
  bool operator==(const MethodKey& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};

template <class M>
MethodKey KeyOf(M m) {
  static_assert(sizeof(M) <= sizeof(MethodKey::bytes));
  MethodKey k;
  std::memcpy(k.bytes, &m, sizeof(M));
  return k;
}

template <class M>
M MethodOf(const MethodKey& k) {
  M m;
  std::memcpy(&m, k.bytes, sizeof(M));
  return m;
}

template <class Fn>
class HandlerList {
 public:
  struct Handler {
    void* owner;
    MethodKey key;
    Fn thunk;
    uint64_t removedAt;  // 0 while registered; else the removal's sequence number
  };

  void Add(void* owner, const MethodKey& key, Fn thunk) {
    Compact();
    handlers_.push_back({owner, key, thunk, 0});
  }

  void Remove(void* owner, const MethodKey& key) {
    for (size_t i = handlers_.size(); i-- > 0;) {
      Handler& h = handlers_[i];
      if (h.removedAt == 0 && h.owner == owner && h.key == key) {
        h.removedAt = ++sequence_;
        dirty_ = true;
        Compact();
        return;
      }
    }
  }

  size_t Count() const {
    size_t n = 0;
    for (const Handler& h : handlers_) n += h.removedAt == 0;
    return n;
  }

  // Calls `visit(handler)` for each handler registered when the call began.
  template <class Visit>
  void ForEach(Visit&& visit) {
    const size_t end = handlers_.size();
    const uint64_t began = sequence_;
    ++depth_;
    for (size_t i = 0; i < end; ++i) {
      const Handler h = handlers_[i];  // by value: the vector may grow during the call
      if (h.removedAt == 0 || h.removedAt > began) visit(h);
    }
    --depth_;
    Compact();
  }

 private:
  void Compact() {
    if (!dirty_ || depth_ > 0) return;
    size_t w = 0;
    for (size_t r = 0; r < handlers_.size(); ++r)
      if (handlers_[r].removedAt == 0) handlers_[w++] = handlers_[r];
    handlers_.resize(w);
    dirty_ = false;
  }

  std::vector<Handler> handlers_;
  uint64_t sequence_ = 0;
  int depth_ = 0;
  bool dirty_ = false;
};

}  // namespace hub_detail

template <class... Args>
class Notification {
 public:
  template <class T>
  void Add(T* owner, void (T::*op)(Args...)) {
    list_.Add(owner, hub_detail::KeyOf(op), &Call<T>);
  }
  template <class T>
  void Remove(T* owner, void (T::*op)(Args...)) {
    list_.Remove(owner, hub_detail::KeyOf(op));
  }
  void operator()(Args... args) {
    list_.ForEach([&](const auto& h) { h.thunk(h.owner, h.key, args...); });
  }
  size_t HandlerCount() const { return list_.Count(); }

 private:
  using Thunk = void (*)(void*, const hub_detail::MethodKey&, Args...);
  template <class T>
  static void Call(void* owner, const hub_detail::MethodKey& key, Args... args) {
    (static_cast<T*>(owner)->*hub_detail::MethodOf<void (T::*)(Args...)>(key))(args...);
  }
  hub_detail::HandlerList<Thunk> list_;
};

template <class R, class... Args>
class Getter {
 public:
  template <class T>
  void Add(T* owner, R (T::*op)(Args...)) {
    list_.Add(owner, hub_detail::KeyOf(op), &Call<T>);
  }
  template <class T>
  void Remove(T* owner, R (T::*op)(Args...)) {
    list_.Remove(owner, hub_detail::KeyOf(op));
  }
  // None (null, zero or false) when nobody serves the member.
  R operator()(Args... args) {
    R result{};
    list_.ForEach([&](const auto& h) { result = h.thunk(h.owner, h.key, args...); });
    return result;
  }
  size_t HandlerCount() const { return list_.Count(); }

 private:
  using Thunk = R (*)(void*, const hub_detail::MethodKey&, Args...);
  template <class T>
  static R Call(void* owner, const hub_detail::MethodKey& key, Args... args) {
    return (static_cast<T*>(owner)->*hub_detail::MethodOf<R (T::*)(Args...)>(key))(args...);
  }
  hub_detail::HandlerList<Thunk> list_;
};
