#pragma once

// The adapter's MAC controller as the host sees it through the HAL: the 16-bit register file,
// the command engine, the two buffer access paths, the configuration records, events and the
// interrupt line, the card's attribute memory and its PCI configuration space.
//
// The host maps I/O port base + r (access modes 0 and 1) and memory window + 2 * r (mode 2) to
// register offset r, attribute memory (mode 1) byte for byte, and the PCI slot's configuration
// reads to ReadPciConfig. Everything time-dependent happens in events on the machine's scheduler,
// so a driver that stalls (and so advances the clock) sees busy bits clear and commands complete.
//
// Behaviour the hardware leaves open is the plain one, noted where it is chosen. In short:
// - A command's status is its code's low six bits with the result in bits 8-14 (a successful
//   record read therefore has a non-zero status). Unknown commands and records complete with a
//   failing result.
// - A command written while REG_COMMAND is busy is ignored (and logged as not accepted). Busy
//   lasts only until the controller takes the command: one written after that, while the last
//   is still running, runs alongside it, so a late completion can arrive during the next wait.
// - Data registers move bytes through the buffer selected on their path at the path's current
//   position, which advances by 2 per 16-bit access and by 1 per 8-bit access. While the path
//   is positioning, data reads give 0 and writes are dropped.
// - Selecting a record id names that record's buffer; CMD_ACCESS_READ fills it with the record
//   in RidRecord form and CMD_ACCESS_WRITE commits what stands there (its rid must match, its
//   length must be at least 1 and cover no more than the buffer holds). A strict firmware
//   (CardProfile::strict_record_checks) also checks the value (record_rules.cpp). WEP keys are
//   write-only: reading one delivers zeros of its length.
// - CMD_INITIALIZE forgets: the port stops, events are cleared, transmit buffers are freed and
//   every record is back at its default (CardProfile with its overrides).
// - CMD_ENABLE starts the port in the type RID_PORT_TYPE holds and CMD_DISABLE stops it; both
//   keep RID_PORT_STATUS and RID_CURRENT_BSSID up to date (port_control.cpp).

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "bus/device.h"
#include "card/card_profile.h"
#include "card/fault_knobs.h"
#include "card/pci_config_space.h"
#include "sim/scheduler.h"

namespace hvw::card {

// Results the controller reports in REG_STATUS bits 8-14.
enum class CommandResult : std::uint8_t {
    kSuccess = 0x00,
    kUnknownCommand = 0x01,
    kNoSuchRecord = 0x04,   // read of a record the firmware does not have
    kBadRecord = 0x05,      // commit of a buffer whose header does not name the record
    kNoBufferSpace = 0x06,  // allocation refused
    kValueRefused = 0x07    // record value, length or port type the firmware does not take
};

// One write of REG_COMMAND, for tests and traces.
struct IssuedCommand {
    sim::Microseconds time = 0;
    std::uint16_t code = 0;
    std::array<std::uint16_t, 3> params{};
    bool accepted = false;  // false: written while busy (or while busy was stuck) and ignored
};

// Selecting an id from here on names that record's buffer, which holds up to kRecordBufferBytes
// (bytes past them are dropped on writing and read 0); lower ids are transmit and frame buffers.
inline constexpr std::uint16_t kFirstRecordBuffer = 0xFC00;
inline constexpr std::size_t kRecordBufferBytes = 1024;

// rid -> data words (without the length and rid words).
using RecordMap = std::map<std::uint16_t, std::vector<std::uint16_t>>;

class CardBusDevice;

class MacController {
  public:
    MacController(sim::Scheduler& scheduler, CardProfile profile);
    ~MacController();  // cancels the card's pending events
    MacController(const MacController&) = delete;
    MacController& operator=(const MacController&) = delete;

    const CardProfile& Profile() const { return profile_; }

    // The card on the machine's bus, its regions laid out by CardProfile::Attachment(): a bridged
    // card has the register file as I/O ports (region 0) and its attribute memory (region 1); a
    // memory-mapped card its register window (region 0, register r at byte 2r, an odd byte the
    // high byte of the register below); ISA and PC Card the register file as I/O ports (region
    // 0). Off PCI the configuration space transfers nothing. Its listener hears every change of
    // the line the card itself makes.
    bus::Device& BusDevice();

    // Register file by register offset (0x00..0x3E, even). 8-bit accesses to REG_DATA0/1 move one
    // byte through the path; on other registers an 8-bit read gives the low (even offset) or high
    // (odd offset) byte and an 8-bit write is ignored.
    std::uint16_t ReadRegister(std::uint16_t offset);
    void WriteRegister(std::uint16_t offset, std::uint16_t value);
    std::uint8_t ReadRegister8(std::uint16_t offset);
    void WriteRegister8(std::uint16_t offset, std::uint8_t value);

    // Attribute memory of a bridged card (byte offsets 0..1023): the card information at even
    // addresses, the configuration option register at ATTRIBUTE_CONFIG_OPTION. Odd addresses and
    // addresses past the card information read 0; past 1023 all ones.
    std::uint8_t ReadAttribute(std::uint32_t offset);
    void WriteAttribute(std::uint32_t offset, std::uint8_t value);
    std::uint8_t ConfigOption() const { return config_option_; }

    // The PCI slot's 256-byte configuration space; both return the bytes actually transferred
    // (fewer past offset 256 or with FaultKnobs::pci_read_limit).
    std::uint32_t ReadPciConfig(std::uint32_t offset, void* buffer, std::uint32_t length);
    std::uint32_t WritePciConfig(std::uint32_t offset, const void* buffer, std::uint32_t length);

    // Level-triggered line: (REG_EV_STAT & REG_INT_EN) != 0 while the card is present. The
    // listener hears every change the card itself makes (not a knob flipped from outside, such as
    // FaultKnobs::card_removed: InterruptAsserted() always tells the truth).
    bool InterruptAsserted() const;
    void SetInterruptListener(std::function<void(bool asserted)> listener);

    FaultKnobs& Faults() { return faults_; }

    // What the card did, for tests and hvwsim.
    bool PortEnabled() const { return port_enabled_; }
    // The port type the running port was enabled with; none while disabled.
    std::optional<std::uint16_t> EnabledPortType() const;
    const std::vector<IssuedCommand>& CommandLog() const { return command_log_; }
    std::uint64_t RegisterAccesses() const { return register_accesses_; }
    std::uint16_t EventStatus() const { return event_status_; }
    std::size_t AllocatedBuffers() const;

    // The committed records, for tests and `--dump records` (keys included, unlike what
    // CMD_ACCESS_READ delivers). SetRecord and RemoveRecord change the machine's firmware: they
    // go into Profile().record_overrides and so outlive every initialise, unlike host writes.
    const RecordMap& Records() const { return records_; }
    std::optional<std::vector<std::uint16_t>> Record(std::uint16_t rid) const;
    void SetRecord(std::uint16_t rid, std::vector<std::uint16_t> words);
    void RemoveRecord(std::uint16_t rid);

  private:
    struct AccessPath {
        std::uint16_t select = 0;
        std::uint16_t position = 0;
        bool positioning = false;
        std::optional<sim::EventId> positioned_event;
    };

    // Register file.
    std::uint16_t ReadLive(std::uint16_t offset);
    void WriteLive(std::uint16_t offset, std::uint16_t value);
    std::uint16_t& Plain(std::uint16_t offset) { return plain_registers_[offset / 2]; }

    // Command engine.
    void AcceptCommand(std::uint16_t code);
    void CompleteCommand(std::uint16_t code, std::array<std::uint16_t, 3> params,
                         std::optional<std::uint8_t> forced_result);
    CommandResult Execute(std::uint16_t code, const std::array<std::uint16_t, 3>& params);
    CommandResult Initialize();
    CommandResult Allocate(std::uint16_t bytes);
    void QueueAllocationEvent(std::uint16_t fid);
    void DeliverNextAllocation();
    CommandResult AccessRead(std::uint16_t rid);
    CommandResult AccessWrite(std::uint16_t rid);
    CommandResult CommitRecord(std::uint16_t rid, std::vector<std::uint16_t> words);

    // The port.
    CommandResult EnablePort();
    CommandResult DisablePort();
    std::vector<std::uint16_t> CurrentBssidFor(std::uint16_t port_type) const;
    void UpdateFirmwareRecord(std::uint16_t rid, std::vector<std::uint16_t> words);
    std::optional<CommandFault> TakeCommandFault(std::uint16_t code);

    // Events and the interrupt line.
    void RaiseEvents(std::uint16_t bits);
    void AcknowledgeEvents(std::uint16_t bits);
    void UpdateInterruptLine();

    // Buffer access paths.
    static std::optional<std::size_t> PathOfData(std::uint16_t offset);
    static std::optional<std::size_t> PathOfSelect(std::uint16_t offset);
    static std::optional<std::size_t> PathOfOffset(std::uint16_t offset);
    void PositionPath(std::size_t path, std::uint16_t position);
    std::uint16_t ReadPathOffset(std::size_t path) const;
    std::uint8_t ReadPathByte(std::size_t path);
    void WritePathByte(std::size_t path, std::uint8_t value);
    std::uint8_t BufferByte(std::uint16_t id, std::uint16_t position) const;
    bool IsUnverifiedRecord(std::uint16_t id) const;

    // Events on the scheduler, cancelled with the card. Work events are dropped when an
    // initialise ran between their scheduling and their time.
    sim::EventId Schedule(sim::Microseconds delay, std::function<void()> action);
    sim::EventId ScheduleWork(sim::Microseconds delay, std::function<void()> action);
    void Unschedule(sim::EventId id);

    sim::Scheduler& scheduler_;
    CardProfile profile_;
    FaultKnobs faults_;
    PciConfigSpace pci_;

    std::array<std::uint16_t, 32> plain_registers_{};  // registers without behaviour of their own
    std::uint16_t last_command_ = 0;
    bool command_busy_ = false;
    std::uint16_t status_ = 0;
    std::array<std::uint16_t, 3> responses_{};
    std::uint16_t event_status_ = 0;
    std::uint16_t interrupt_enable_ = 0;
    std::uint16_t info_fid_ = 0;
    std::uint16_t rx_fid_ = 0;
    std::uint16_t alloc_fid_ = 0;
    bool port_enabled_ = false;
    std::uint16_t port_type_ = 0;

    std::array<AccessPath, 2> paths_{};
    // Buffers by id: transmit and frame buffers (FIDs) and the records' buffers (rids).
    std::map<std::uint16_t, std::vector<std::uint8_t>> buffers_;
    std::set<std::uint16_t> host_written_records_;
    std::uint16_t next_fid_ = 0;
    std::deque<std::uint16_t> allocations_pending_;
    RecordMap records_;

    std::uint8_t config_option_ = 0;

    std::function<void(bool)> interrupt_listener_;
    bool line_reported_ = false;

    std::vector<IssuedCommand> command_log_;
    std::uint64_t register_accesses_ = 0;
    std::set<std::uint64_t> pending_events_;
    std::uint64_t initialize_count_ = 0;

    std::unique_ptr<CardBusDevice> bus_device_;
};

}  // namespace hvw::card
