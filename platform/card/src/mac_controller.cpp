#include "card/mac_controller.h"

#include <memory>

#include "card_bus_device.h"
#include "default_records.h"
#include "mac_registers.h"

namespace hvw::card {
namespace {

constexpr std::uint16_t kRegisterFileEnd = 0x40;
constexpr std::uint16_t kAllOnes = 0xFFFF;

bool IsRegister(std::uint16_t offset) {
    return offset < kRegisterFileEnd && offset % 2 == 0;
}

}  // namespace

MacController::MacController(sim::Scheduler& scheduler, CardProfile profile)
    : scheduler_(scheduler),
      profile_(std::move(profile)),
      pci_(profile_),
      records_(DefaultRecords(profile_)),
      bus_device_(std::make_unique<CardBusDevice>(*this)) {}

MacController::~MacController() {
    for (const std::uint64_t id : pending_events_) {
        scheduler_.Cancel(sim::EventId{id});
    }
}

bus::Device& MacController::BusDevice() {
    return *bus_device_;
}

// Offsets past the register file or odd ones decode to nothing: reads float high, writes vanish.
std::uint16_t MacController::ReadRegister(std::uint16_t offset) {
    ++register_accesses_;
    if (faults_.card_removed || !IsRegister(offset)) {
        return kAllOnes;
    }
    return ReadLive(offset);
}

void MacController::WriteRegister(std::uint16_t offset, std::uint16_t value) {
    ++register_accesses_;
    if (faults_.card_removed || !IsRegister(offset)) {
        return;
    }
    WriteLive(offset, value);
}

std::uint8_t MacController::ReadRegister8(std::uint16_t offset) {
    const std::uint16_t word_offset = offset & ~1u;
    if (const auto path = PathOfData(word_offset); path && !faults_.card_removed) {
        ++register_accesses_;
        return ReadPathByte(*path);
    }
    const std::uint16_t word = ReadRegister(word_offset);
    return static_cast<std::uint8_t>(offset % 2 == 0 ? word : word >> 8);
}

void MacController::WriteRegister8(std::uint16_t offset, std::uint8_t value) {
    ++register_accesses_;
    const auto path = PathOfData(offset & ~1u);
    if (path && !faults_.card_removed) {
        WritePathByte(*path, value);
    }
}

std::uint16_t MacController::ReadLive(std::uint16_t offset) {
    if (const auto path = PathOfData(offset)) {
        const std::uint8_t low = ReadPathByte(*path);
        return static_cast<std::uint16_t>(low | (ReadPathByte(*path) << 8));
    }
    if (const auto path = PathOfSelect(offset)) {
        return paths_[*path].select;
    }
    if (const auto path = PathOfOffset(offset)) {
        return ReadPathOffset(*path);
    }
    switch (offset) {
        case REG_COMMAND:
            return (command_busy_ || faults_.busy_stuck) ? (last_command_ | COMMAND_BUSY)
                                                         : last_command_;
        case REG_STATUS:
            return status_;
        case REG_RESP0:
        case REG_RESP1:
        case REG_RESP2:
            return responses_[(offset - REG_RESP0) / 2];
        case REG_INFO_FID:
            return info_fid_;
        case REG_RX_FID:
            return rx_fid_;
        case REG_ALLOC_FID:
            return alloc_fid_;
        case REG_EV_STAT:
            return event_status_;
        case REG_INT_EN:
            return interrupt_enable_;
        case REG_EV_ACK:
            return 0;
        default:
            return Plain(offset);
    }
}

// Registers the controller fills itself (status, responses, buffer ids, events) ignore writes.
// The parameters, the auxiliary port registers (their card memory is not modelled yet) and the
// registers of no stated use keep what is written.
void MacController::WriteLive(std::uint16_t offset, std::uint16_t value) {
    if (const auto path = PathOfData(offset)) {
        WritePathByte(*path, static_cast<std::uint8_t>(value));
        WritePathByte(*path, static_cast<std::uint8_t>(value >> 8));
        return;
    }
    if (const auto path = PathOfSelect(offset)) {
        paths_[*path].select = value;
        return;
    }
    if (const auto path = PathOfOffset(offset)) {
        PositionPath(*path, value);
        return;
    }
    switch (offset) {
        case REG_COMMAND:
            AcceptCommand(value);
            return;
        case REG_INT_EN:
            interrupt_enable_ = value;
            UpdateInterruptLine();
            return;
        case REG_EV_ACK:
            AcknowledgeEvents(value);
            return;
        case REG_STATUS:
        case REG_RESP0:
        case REG_RESP1:
        case REG_RESP2:
        case REG_INFO_FID:
        case REG_RX_FID:
        case REG_ALLOC_FID:
        case REG_EV_STAT:
            return;
        default:
            Plain(offset) = value;
    }
}

bool MacController::InterruptAsserted() const {
    return !faults_.card_removed && (event_status_ & interrupt_enable_) != 0;
}

void MacController::SetInterruptListener(std::function<void(bool asserted)> listener) {
    interrupt_listener_ = std::move(listener);
    line_reported_ = InterruptAsserted();
}

void MacController::RaiseEvents(std::uint16_t bits) {
    event_status_ |= bits;
    UpdateInterruptLine();
}

void MacController::AcknowledgeEvents(std::uint16_t bits) {
    event_status_ &= static_cast<std::uint16_t>(~bits);
    if ((bits & EV_ALLOC) != 0) {
        DeliverNextAllocation();
    }
    UpdateInterruptLine();
}

void MacController::UpdateInterruptLine() {
    const bool asserted = InterruptAsserted();
    if (asserted == line_reported_) {
        return;
    }
    line_reported_ = asserted;
    if (interrupt_listener_) {
        interrupt_listener_(asserted);
    }
    bus_device_->TellInterruptListener();
}

std::optional<std::vector<std::uint16_t>> MacController::Record(std::uint16_t rid) const {
    const auto found = records_.find(rid);
    if (found == records_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void MacController::SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words) {
    profile_.record_overrides[rid] = words;
    records_[rid] = std::move(words);
}

void MacController::RemoveRecord(std::uint16_t rid) {
    profile_.record_overrides[rid] = std::nullopt;
    records_.erase(rid);
}

sim::EventId MacController::Schedule(sim::Microseconds delay, std::function<void()> action) {
    auto own_id = std::make_shared<std::uint64_t>(0);
    const sim::EventId id = scheduler_.After(
        delay,
        [this, own_id, action = std::move(action)] {
            pending_events_.erase(*own_id);
            action();
        },
        sim::EventClass::kDevice);
    *own_id = id.value;
    pending_events_.insert(id.value);
    return id;
}

sim::EventId MacController::ScheduleWork(sim::Microseconds delay, std::function<void()> action) {
    return Schedule(delay, [this, epoch = initialize_count_, action = std::move(action)] {
        if (epoch == initialize_count_) {
            action();
        }
    });
}

void MacController::Unschedule(sim::EventId id) {
    scheduler_.Cancel(id);
    pending_events_.erase(id.value);
}

}  // namespace hvw::card
