#pragma once
// Ref<T>: a reference to an object or component that reads as absent once the object is removed.
#include <cstddef>
#include <memory>

namespace hf {

// Shared by an object and every Ref to it (or to its transform or components); cleared on removal.
struct LifeToken {
  bool alive = true;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  template <class U>
  Ref(U* p) : ptr_(p), token_(p ? p->lifeToken() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& o) : ptr_(o.raw()), token_(o.token()) {}

  T* get() const { return alive() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return alive(); }
  bool alive() const { return ptr_ && token_ && token_->alive; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  // Same target (both absent counts as equal).
  template <class U>
  bool operator==(const Ref<U>& o) const {
    return get() == o.get();
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return !alive(); }

  T* raw() const { return ptr_; }
  const std::shared_ptr<LifeToken>& token() const { return token_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<LifeToken> token_;
};

}  // namespace hf
