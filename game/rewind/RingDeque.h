#pragma once
#include <cassert>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace game {

// Double-ended ring buffer for the rewind records: O(1) at both ends and by
// index, and no allocation once the capacity covers the record. It still
// grows (doubling) when a record runs past its usual length, which the crash
// rewind allows after each playback.
template <class T>
class RingDeque {
    // Samples are plain values: slots need no constructor and are copied bytewise.
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    RingDeque() = default;
    explicit RingDeque(std::size_t capacity) { reserve(capacity); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return cap_; }

    // Index 0 is the front.
    T& operator[](std::size_t i) {
        assert(i < size_);
        return *slot(wrap(head_ + i));
    }
    const T& operator[](std::size_t i) const {
        assert(i < size_);
        return *slot(wrap(head_ + i));
    }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    void push_back(const T& v) {
        if (size_ == cap_) grow(size_ + 1);
        new (slot(wrap(head_ + size_))) T(v);
        ++size_;
    }
    void push_front(const T& v) {
        if (size_ == cap_) grow(size_ + 1);
        head_ = wrap(head_ + cap_ - 1);
        new (slot(head_)) T(v);
        ++size_;
    }
    void pop_front() {
        assert(size_ > 0);
        head_ = wrap(head_ + 1);
        --size_;
    }
    void pop_back() {
        assert(size_ > 0);
        --size_;
    }
    void clear() {
        head_ = 0;
        size_ = 0;
    }
    void reserve(std::size_t n) {
        if (n > cap_) grow(n);
    }

private:
    struct Slot {
        alignas(T) unsigned char bytes[sizeof(T)];
    };

    // Capacity is a power of two so that wrapping is a mask.
    std::size_t wrap(std::size_t i) const { return i & (cap_ - 1); }
    T* slot(std::size_t i) { return std::launder(reinterpret_cast<T*>(buf_[i].bytes)); }
    const T* slot(std::size_t i) const { return std::launder(reinterpret_cast<const T*>(buf_[i].bytes)); }

    void grow(std::size_t at_least) {
        std::size_t cap = cap_ == 0 ? 8 : cap_;
        while (cap < at_least) cap *= 2;
        auto next = std::make_unique<Slot[]>(cap);
        for (std::size_t i = 0; i < size_; ++i) new (next[i].bytes) T((*this)[i]);
        buf_ = std::move(next);
        cap_ = cap;
        head_ = 0;
    }

    std::unique_ptr<Slot[]> buf_;
    std::size_t cap_ = 0;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

}  // namespace game
