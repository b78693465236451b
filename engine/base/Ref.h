#pragma once
// Intrusive reference counting: an object dies when its last holder lets go.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace engine {

/// Base of every reference-counted engine object (nodes, actions, bodies, listeners, textures).
/// A new object starts with no holder; wrap it in a Ptr at once (the create() factories do).
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain() { ++refs_; }
    /// Drops one hold; deletes the object when none is left.
    void release() {
        if (--refs_ == 0) delete this;
    }
    int getReferenceCount() const { return refs_; }

  protected:
    Ref() = default;
    virtual ~Ref() = default;

  private:
    int refs_ = 0;
};

/// A strong reference to a Ref-derived object.
template <class T> class Ptr {
  public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    /// Adopting a raw pointer is explicit, so a stray raw pointer never takes a hold by accident.
    explicit Ptr(T* p) : p_(p) {
        if (p_) p_->retain();
    }
    Ptr(const Ptr& o) : Ptr(o.p_) {}
    Ptr(Ptr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    /// Up the hierarchy only; going down needs dynamicPtrCast.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(const Ptr<U>& o) : Ptr(static_cast<T*>(o.get())) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ptr(Ptr<U>&& o) noexcept : p_(o.detach()) {}
    ~Ptr() {
        if (p_) p_->release();
    }
    Ptr& operator=(Ptr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    /// Lends the raw pointer while this Ptr lives; a temporary Ptr would free it at once.
    operator T*() const& { return p_; }
    operator T*() const&& = delete;
    void reset() { Ptr().swap(*this); }
    void swap(Ptr& o) noexcept { std::swap(p_, o.p_); }
    /// Gives up the hold without releasing it.
    T* detach() { return std::exchange(p_, nullptr); }

  private:
    T* p_ = nullptr;
};

/// Creates a T with `new` and wraps it: makeRef<Sprite>(args...).
template <class T, class... Args> Ptr<T> makeRef(Args&&... args) {
    return Ptr<T>(new T(std::forward<Args>(args)...));
}

/// Casts a Ptr down the hierarchy; null when the object is not a T.
template <class T, class U> Ptr<T> dynamicPtrCast(const Ptr<U>& p) {
    return Ptr<T>(dynamic_cast<T*>(p.get()));
}

} // namespace engine
