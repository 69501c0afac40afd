#pragma once
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when game code dereferences an empty or destroyed reference. The
// engine catches it at the boundary of each callback, logs it, and goes on.
class MissingReference : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Base of everything a Ref can point at: its lifetime token expires when the
// object is really destroyed, so weak handles see it.
class Object {
public:
    Object() : alive_(std::make_shared<char>(1)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    std::weak_ptr<void> lifetime_token() const { return alive_; }
    // Engine-internal: called when the object is really destroyed.
    void expire() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_;
};

// A designer-set (or code-set) weak reference. Empty and destroyed look alike.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.ptr_), token_(o.token_) {}

    void reset(T* p = nullptr) {
        ptr_ = p;
        token_ = p ? static_cast<const Object*>(p)->lifetime_token() : std::weak_ptr<void>();
    }
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return &deref(); }
    T& operator*() const { return deref(); }
    T& deref() const {
        T* p = get();
        if (!p) throw MissingReference(ptr_ ? "reference to a destroyed object" : "reference not set");
        return *p;
    }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class U>
    friend class Ref;
    T* ptr_ = nullptr;
    std::weak_ptr<void> token_;
};

}  // namespace engine
