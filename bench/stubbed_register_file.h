#pragma once

// A card on the bus whose register file can be swapped for a stub: until Stub() every access
// goes to the real card (so the driver initialises against it), afterwards the register file is
// a few words and buffers that answer at once, so what the driver spends per frame is its own
// work and the HAL's. Commands complete as they are written, a transmit buffer comes back with
// its allocation event straight away, and SetReceived raises a receive event for a frame the
// benchmark placed. Every register access after Stub() is counted.

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "bus/device.h"
#include "mac_commands.h"
#include "mac_registers.h"

namespace hvw::bench {

// The buffers hold little-endian words, copied straight from and to the host's words.
static_assert(std::endian::native == std::endian::little);

class StubbedRegisterFile : public bus::Device {
  public:
    explicit StubbedRegisterFile(bus::Device& card) : card_(card) {}

    // From now on the stub answers the register file, with the interrupt mask the driver left;
    // the card keeps the other regions.
    void Stub() {
        interrupt_mask_ = card_.Read16(0, REG_INT_EN);
        line_ = false;
        stubbed_ = true;
    }
    std::uint64_t Accesses() const { return accesses_; }

    // A received frame (descriptor and body) in buffer `fid`, for SetReceived to hand over.
    void PlaceFrame(std::uint16_t fid, std::span<const std::uint8_t> frame) {
        std::vector<std::uint8_t>& buffer = buffers_[fid];
        buffer.assign(frame.begin(), frame.end());
        buffer.resize(kBufferBytes, 0);
    }
    // A receive event for the frame in buffer `fid`.
    void SetReceived(std::uint16_t fid) {
        rx_fid_ = fid;
        Raise(EV_RX);
    }

    std::vector<bus::Region> Regions() const override { return card_.Regions(); }

    std::uint16_t Read16(std::size_t region, std::uint32_t offset) override {
        if (!Stubbed(region)) {
            return card_.Read16(region, offset);
        }
        ++accesses_;
        switch (offset) {
            case REG_EV_STAT:
                return events_;
            case REG_INT_EN:
                return interrupt_mask_;
            case REG_RX_FID:
                return rx_fid_;
            case REG_ALLOC_FID:
                return alloc_fid_;
            case REG_STATUS:
                return status_;
            case REG_DATA0:
                return ReadWord(paths_[0]);
            case REG_DATA1:
                return ReadWord(paths_[1]);
            case REG_SELECT0:
                return paths_[0].fid;
            case REG_SELECT1:
                return paths_[1].fid;
            case REG_OFFSET0:
                return paths_[0].offset;
            case REG_OFFSET1:
                return paths_[1].offset;
            default:
                return 0;  // never busy
        }
    }

    std::uint8_t Read8(std::size_t region, std::uint32_t offset) override {
        if (!Stubbed(region)) {
            return card_.Read8(region, offset);
        }
        const std::uint16_t word = Read16(region, offset & ~1u);
        return static_cast<std::uint8_t>((offset & 1u) != 0 ? word >> 8 : word);
    }

    void Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) override {
        if (!Stubbed(region)) {
            card_.Write16(region, offset, value);
            return;
        }
        ++accesses_;
        switch (offset) {
            case REG_COMMAND:
                Command(value);
                return;
            case REG_PARAM0:
                param0_ = value;
                return;
            case REG_EV_ACK:
                SetEvents(static_cast<std::uint16_t>(events_ & ~value));
                return;
            case REG_INT_EN:
                interrupt_mask_ = value;
                Notify();
                return;
            case REG_SELECT0:
            case REG_SELECT1:
                Select(paths_[offset == REG_SELECT1], value);
                return;
            case REG_OFFSET0:
            case REG_OFFSET1:
                paths_[offset == REG_OFFSET1].offset = value;
                return;
            case REG_DATA0:
            case REG_DATA1:
                WriteWord(paths_[offset == REG_DATA1], value);
                return;
            default:
                return;
        }
    }

    void Write8(std::size_t region, std::uint32_t offset, std::uint8_t value) override {
        if (!Stubbed(region)) {
            card_.Write8(region, offset, value);
            return;
        }
        Write16(region, offset & ~1u, value);
    }

    // The data registers move a string in one go; each word still counts as an access.
    void Read16Words(std::size_t region, std::uint32_t offset, std::uint16_t* words,
                     std::size_t count) override {
        Path* path = DataPath(region, offset);
        if (path == nullptr) {
            bus::Device::Read16Words(region, offset, words, count);
            return;
        }
        accesses_ += count;
        std::memcpy(words, Span(*path, count), 2 * count);
    }
    void Write16Words(std::size_t region, std::uint32_t offset, const std::uint16_t* words,
                      std::size_t count) override {
        Path* path = DataPath(region, offset);
        if (path == nullptr) {
            bus::Device::Write16Words(region, offset, words, count);
            return;
        }
        accesses_ += count;
        std::memcpy(Span(*path, count), words, 2 * count);
    }

    std::uint32_t ReadConfig(std::uint32_t offset, void* buffer, std::uint32_t length) override {
        return card_.ReadConfig(offset, buffer, length);
    }
    std::uint32_t WriteConfig(std::uint32_t offset, const void* buffer,
                              std::uint32_t length) override {
        return card_.WriteConfig(offset, buffer, length);
    }

    bool InterruptAsserted() const override {
        return stubbed_ ? (events_ & interrupt_mask_) != 0 : card_.InterruptAsserted();
    }
    void SetInterruptListener(std::function<void()> listener) override {
        listener_ = listener;
        card_.SetInterruptListener(std::move(listener));
    }

  private:
    static constexpr std::size_t kBufferBytes = 1600;
    struct Path {
        std::uint16_t fid = 0;
        std::uint16_t offset = 0;
        std::uint8_t* buffer = nullptr;  // the selected buffer's bytes
    };

    bool Stubbed(std::size_t region) const { return stubbed_ && region == 0; }
    Path* DataPath(std::size_t region, std::uint32_t offset) {
        if (!Stubbed(region) || (offset != REG_DATA0 && offset != REG_DATA1)) {
            return nullptr;
        }
        return &paths_[offset == REG_DATA1];
    }

    void Select(Path& path, std::uint16_t fid) {
        std::vector<std::uint8_t>& buffer = buffers_[fid];
        if (buffer.empty()) {
            buffer.resize(kBufferBytes, 0);
        }
        path.fid = fid;
        path.buffer = buffer.data();
    }

    // Positions past the buffer's end wrap, as nothing the driver does reaches them.
    static std::size_t Advance(Path& path) {
        const std::size_t at = path.offset < kBufferBytes - 1 ? path.offset : 0;
        path.offset = static_cast<std::uint16_t>(path.offset + 2);
        return at;
    }

    // Where `count` words from the path's position go, the position moved past them; a string
    // that would run past the buffer starts again at its beginning. Words are little-endian
    // in the buffer as on the host.
    std::uint8_t* Span(Path& path, std::size_t count) {
        if (path.buffer == nullptr) {
            Select(path, path.fid);
        }
        std::size_t at = path.offset;
        if (at + 2 * count > kBufferBytes) {
            at = 0;
        }
        path.offset = static_cast<std::uint16_t>(at + 2 * count);
        return path.buffer + at;
    }

    std::uint16_t ReadWord(Path& path) {
        if (path.buffer == nullptr) {
            Select(path, path.fid);
        }
        const std::size_t at = Advance(path);
        return static_cast<std::uint16_t>(path.buffer[at] | (path.buffer[at + 1] << 8));
    }

    void WriteWord(Path& path, std::uint16_t value) {
        if (path.buffer == nullptr) {
            Select(path, path.fid);
        }
        const std::size_t at = Advance(path);
        path.buffer[at] = static_cast<std::uint8_t>(value);
        path.buffer[at + 1] = static_cast<std::uint8_t>(value >> 8);
    }

    // Done at once with success; a transmitted buffer comes straight back.
    void Command(std::uint16_t code) {
        status_ = static_cast<std::uint16_t>(code & 0x3F);
        std::uint16_t raised = EV_CMD;
        if (code == CMD_TRANSMIT_RECLAIM) {
            alloc_fid_ = param0_;
            raised |= EV_ALLOC;
        }
        Raise(raised);
    }

    void Raise(std::uint16_t events) { SetEvents(static_cast<std::uint16_t>(events_ | events)); }
    void SetEvents(std::uint16_t events) {
        events_ = events;
        Notify();
    }
    // The listener hears only of a line that really moved, as the card tells it.
    void Notify() {
        const bool asserted = (events_ & interrupt_mask_) != 0;
        if (asserted != line_ && listener_) {
            line_ = asserted;
            listener_();
        }
        line_ = asserted;
    }

    bus::Device& card_;
    bool stubbed_ = false;
    std::uint64_t accesses_ = 0;
    std::function<void()> listener_;
    std::uint16_t events_ = 0;
    std::uint16_t interrupt_mask_ = 0;
    bool line_ = false;
    std::uint16_t status_ = 0;
    std::uint16_t param0_ = 0;
    std::uint16_t rx_fid_ = 0;
    std::uint16_t alloc_fid_ = 0;
    Path paths_[2];
    std::map<std::uint16_t, std::vector<std::uint8_t>> buffers_;
};

}  // namespace hvw::bench
