#pragma once
// Opaque handles into a table of objects, each stamped with a serial number that is never used twice, so that a
// handle of a freed object never names a later one.
//
// A handle's value is (serial << kSlotBits) | slot. Serials come from one counter shared by every table of a
// session and start high enough that no handle equals a small sentinel (HWND_TOP, HWND_BOTTOM, the
// COLOR_x + 1 brushes) or a negative one (HWND_TOPMOST, HWND_NOTOPMOST).

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Win32::detail {

inline constexpr unsigned kSlotBits = 20;
inline constexpr std::uintptr_t kSlotMask = (std::uintptr_t{1} << kSlotBits) - 1;

// The serial counter that every table of a session shares. A new session goes on where the last one ended, so
// that handles never repeat within a process.
class SerialSource {
public:
    explicit SerialSource(std::uint64_t first) : next_(first < 1 ? 1 : first) {}
    std::uint64_t next() { return next_++; }
    std::uint64_t peek() const { return next_; }

private:
    std::uint64_t next_;
};

template <typename T>
class HandleTable {
public:
    explicit HandleTable(SerialSource& serials) : serials_(serials) {}

    // Stores the object and returns its handle value; 0 when the table is full.
    std::uintptr_t add(std::unique_ptr<T> item) {
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.front();
            free_.pop_front();
        } else {
            if (slots_.size() >= kSlotMask)
                return 0;
            slot = slots_.size();
            slots_.emplace_back();
        }
        Slot& s = slots_[slot];
        s.serial = serials_.next();
        s.item = std::move(item);
        ++count_;
        return static_cast<std::uintptr_t>(s.serial << kSlotBits) | slot;
    }

    T* find(std::uintptr_t handle) const {
        std::uintptr_t slot = handle & kSlotMask;
        std::uint64_t serial = static_cast<std::uint64_t>(handle >> kSlotBits);
        if (serial == 0 || slot >= slots_.size())
            return nullptr;
        const Slot& s = slots_[slot];
        return s.serial == serial ? s.item.get() : nullptr;
    }

    // Takes the object out; its handle is dead from now on.
    std::unique_ptr<T> remove(std::uintptr_t handle) {
        if (find(handle) == nullptr)
            return nullptr;
        std::size_t slot = handle & kSlotMask;
        Slot& s = slots_[slot];
        std::unique_ptr<T> item = std::move(s.item);
        s.serial = 0;
        free_.push_back(slot);  // first in, first out: a slot rests as long as possible before its reuse
        --count_;
        return item;
    }

    std::size_t size() const { return count_; }

    // Every live handle, in slot order.
    std::vector<std::uintptr_t> handles() const {
        std::vector<std::uintptr_t> all;
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].item)
                all.push_back(static_cast<std::uintptr_t>(slots_[i].serial << kSlotBits) | i);
        }
        return all;
    }

private:
    struct Slot {
        std::uint64_t serial = 0;
        std::unique_ptr<T> item;
    };
    SerialSource& serials_;
    std::vector<Slot> slots_;
    std::deque<std::size_t> free_;
    std::size_t count_ = 0;
};

}  // namespace Win32::detail
