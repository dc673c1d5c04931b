// A callable with its captures stored inline (no heap), for tween callbacks and accessors.
// A capture that does not fit is a compile error: capture a pointer to the data instead.
//
//   InlineFunction<void()> done = [this] { Finish(); };
//   InlineFunction<void(float)> set = [img](float v) { img->SetFillAmount(v); };
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Stores a callable of any fitting type in a fixed buffer and calls it through a small table of
// functions made for that type. The table pointer doubles as the "holds something" flag: it is set
// only once the buffer holds a live object and cleared when that object is destroyed or moved out.
// Ownership is single, so the wrapper moves but does not copy.
template <class Signature, size_t Capacity = 48>
class InlineFunction;

template <class R, class... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  InlineFunction(std::nullptr_t) {}

  // The is_same test keeps this template from taking over the move constructor.
  template <
      class F, class D = std::decay_t<F>,
      class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {
    static_assert(sizeof(D) <= Capacity,
                  "tween callback captures too much: capture a pointer or an index instead");
    static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callback capture");
    static_assert(std::is_nothrow_move_constructible_v<D>, "callback capture must be nothrow-movable");
    // Construct first, then set ops_, so the destructor never sees a table without an object.
    new (storage_) D(std::forward<F>(f));
    ops_ = &OpsFor<D>::table;
  }

  InlineFunction(InlineFunction&& o) noexcept { MoveFrom(o); }
  InlineFunction& operator=(InlineFunction&& o) noexcept {
    // Without this test a self-move would destroy the callable before moving it.
    if (this != &o) {
      Reset();
      MoveFrom(o);
    }
    return *this;
  }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;
  ~InlineFunction() { Reset(); }

  explicit operator bool() const { return ops_ != nullptr; }
  // Must not be called while empty, as ops_ is dereferenced unchecked; test with operator bool
  // first.
  R operator()(Args... args) const { return ops_->invoke(storage_, std::forward<Args>(args)...); }

  void Reset() {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

 private:
  struct Ops {
    R (*invoke)(void*, Args&&...);
    void (*move)(void* dst, void* src);  // move-constructs into dst and destroys src
    void (*destroy)(void*);
  };

  template <class D>
  struct OpsFor {
    static R Invoke(void* p, Args&&... args) {
      return static_cast<R>((*static_cast<D*>(p))(std::forward<Args>(args)...));
    }
    // Leaves src as raw memory, so MoveFrom must clear the source's ops_ or the object would be
    // destroyed twice.
    static void Move(void* dst, void* src) {
      new (dst) D(std::move(*static_cast<D*>(src)));
      static_cast<D*>(src)->~D();
    }
    static void Destroy(void* p) { static_cast<D*>(p)->~D(); }
    static constexpr Ops table{&Invoke, &Move, &Destroy};
  };

  // Expects this wrapper to be empty; an empty source leaves it so.
  void MoveFrom(InlineFunction& o) {
    if (!o.ops_) return;
    o.ops_->move(storage_, o.storage_);
    ops_ = o.ops_;
    o.ops_ = nullptr;
  }

  // Mutable because the const call operator may run a callable that changes its own captures.
  alignas(std::max_align_t) mutable unsigned char storage_[Capacity];
  const Ops* ops_ = nullptr;
};
