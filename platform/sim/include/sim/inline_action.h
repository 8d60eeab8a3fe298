// A move-only `void()` callable that keeps small captures in place, so that scheduling an event
// costs no allocation; only captures larger than its buffer go to the heap.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace hvw::sim {

class InlineAction {
  public:
    // Room for the largest captures in the tree (a card completion holds an object, a shared
    // owner and a std::function: 56 bytes).
    static constexpr std::size_t kCapacity = 64;

    template <typename F>
    static constexpr bool kStoredInline =
        sizeof(F) <= kCapacity &&
        alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

    InlineAction() = default;

    template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, InlineAction> &&
             std::invocable<std::remove_cvref_t<F>&>)
        InlineAction(F&& function) {  // implicit: any lambda converts
        using Stored = std::remove_cvref_t<F>;
        if constexpr (kStoredInline<Stored>) {
            ::new (static_cast<void*>(buffer_)) Stored(std::forward<F>(function));
            ops_ = &kInlineOps<Stored>;
        } else {
            ::new (static_cast<void*>(buffer_)) Stored*(new Stored(std::forward<F>(function)));
            ops_ = &kHeapOps<Stored>;
        }
    }

    InlineAction(InlineAction&& other) noexcept { TakeFrom(other); }
    InlineAction& operator=(InlineAction&& other) noexcept {
        if (this != &other) {
            Reset();
            TakeFrom(other);
        }
        return *this;
    }
    InlineAction(const InlineAction&) = delete;
    InlineAction& operator=(const InlineAction&) = delete;
    ~InlineAction() { Reset(); }

    explicit operator bool() const { return ops_ != nullptr; }
    bool IsStoredInline() const { return ops_ != nullptr && ops_->inline_storage; }

    // Calling an empty action is a programming error.
    void operator()() { ops_->invoke(buffer_); }

  private:
    struct Ops {
        void (*invoke)(std::byte* storage);
        // Moves the callable from `from` into the raw storage `to` and ends it in `from`.
        void (*relocate)(std::byte* from, std::byte* to) noexcept;
        void (*destroy)(std::byte* storage) noexcept;
        bool inline_storage;
    };

    template <typename Stored>
    static Stored& InlineObject(std::byte* storage) {
        return *std::launder(reinterpret_cast<Stored*>(storage));
    }
    template <typename Stored>
    static Stored*& HeapPointer(std::byte* storage) {
        return *std::launder(reinterpret_cast<Stored**>(storage));
    }

    template <typename Stored>
    static constexpr Ops kInlineOps{
        [](std::byte* storage) { InlineObject<Stored>(storage)(); },
        [](std::byte* from, std::byte* to) noexcept {
            ::new (static_cast<void*>(to)) Stored(std::move(InlineObject<Stored>(from)));
            std::destroy_at(&InlineObject<Stored>(from));
        },
        [](std::byte* storage) noexcept { std::destroy_at(&InlineObject<Stored>(storage)); }, true};

    template <typename Stored>
    static constexpr Ops kHeapOps{
        [](std::byte* storage) { (*HeapPointer<Stored>(storage))(); },
        [](std::byte* from, std::byte* to) noexcept {
            ::new (static_cast<void*>(to)) Stored*(HeapPointer<Stored>(from));
        },
        [](std::byte* storage) noexcept { delete HeapPointer<Stored>(storage); }, false};

    void TakeFrom(InlineAction& other) noexcept {
        if (other.ops_ != nullptr) {
            other.ops_->relocate(other.buffer_, buffer_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
    }
    void Reset() noexcept {
        if (ops_ != nullptr) {
            std::exchange(ops_, nullptr)->destroy(buffer_);
        }
    }

    alignas(std::max_align_t) std::byte buffer_[kCapacity];
    const Ops* ops_ = nullptr;
};

}  // namespace hvw::sim
