#pragma once

// The adapter as a card in the machine: the MAC controller (16-bit register file, command
// engine, two buffer access paths, configuration records, events and the interrupt line), the
// attribute memory of a bridged card and the PCI configuration space. The driver reaches it only
// as a device on the machine's bus; tests and hvwsim besides inspect it, change its firmware's
// records and inject faults. Everything time-dependent happens in device events on the
// machine's scheduler, so a driver that stalls (and so advances the clock) sees busy bits clear
// and commands complete.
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
//   every record is back at its default (CardProfile with its overrides, and the firmware's
//   records as the machine set them).
// - CMD_ENABLE starts the port in the type RID_PORT_TYPE holds and CMD_DISABLE stops it; both
//   keep RID_PORT_STATUS and RID_CURRENT_BSSID up to date. On the air the radio then joins,
//   beacons and scans as the port type says (src/radio_port.h).
// - The auxiliary port reaches card memory: RAM with the download buffer and the non-volatile
//   memory laid out per generation (card_memory_map.h). CMD_DOWNLOAD arms programming of a range
//   of the non-volatile memory and CMD_PROGRAM copies the download buffer there, taking the time
//   flash takes; port writes never change the non-volatile memory.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "air/medium.h"
#include "bus/device.h"
#include "card/card_firmware.h"
#include "card/card_profile.h"
#include "card/card_readout.h"
#include "card/controller_types.h"
#include "card/fault_knobs.h"
#include "card/link_event.h"
#include "sim/scheduler.h"

namespace hvw::card {

class MacController {
  public:
    MacController(sim::Scheduler& scheduler, CardProfile profile);
    ~MacController();  // cancels the card's pending events
    MacController(const MacController&) = delete;
    MacController& operator=(const MacController&) = delete;

    // How the machine describes the card: where its resources sit and who it is.
    const CardProfile& Profile() const;

    // What the driver reaches: the card on the machine's bus, its regions laid out by
    // CardProfile::Attachment(). A bridged card has the register file as I/O ports (region 0)
    // and its attribute memory (region 1); a memory-mapped card its register window (region 0,
    // register r at byte 2r, an odd byte the high byte of the register below, nothing past the
    // register file); ISA and PC Card the register file as I/O ports (region 0). Off PCI the
    // configuration space transfers nothing. The listener hears every change of the line the
    // card itself makes (not a knob flipped from outside, such as FaultKnobs::card_removed;
    // InterruptAsserted() always tells the truth).
    bus::Device& BusDevice();

    // What only tests and hvwsim reach.
    const CardReadout& Inspect() const;
    CardFirmware& Firmware();
    FaultKnobs& Faults();
    // A frame as the controller received it, descriptor and body, announced to the host with
    // EV_RX; dropped when every receive buffer is taken.
    void InjectReceived(const std::vector<std::uint8_t>& frame);

    // The card's radio on the machine's air (the medium must outlive the card), at its own
    // address; off the air the port behaves as it always did. The log holds every link-status
    // frame the radio raised.
    void AttachRadio(air::Medium& medium);
    std::optional<air::RadioId> Radio() const;
    const std::vector<LinkEvent>& LinkLog() const;

    // The NDIS host's way in until it reaches the card through BusDevice(); nothing new uses
    // these. Registers by offset (the I/O port view), attribute memory by byte, PCI
    // configuration space, and the line with a listener told its new level.
    std::uint16_t ReadRegister(std::uint16_t offset);
    void WriteRegister(std::uint16_t offset, std::uint16_t value);
    std::uint8_t ReadRegister8(std::uint16_t offset);
    void WriteRegister8(std::uint16_t offset, std::uint8_t value);
    std::uint8_t ReadAttribute(std::uint32_t offset);
    void WriteAttribute(std::uint32_t offset, std::uint8_t value);
    std::uint32_t ReadPciConfig(std::uint32_t offset, void* buffer, std::uint32_t length);
    std::uint32_t WritePciConfig(std::uint32_t offset, const void* buffer, std::uint32_t length);
    bool InterruptAsserted() const;
    void SetInterruptListener(std::function<void(bool asserted)> listener);

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace hvw::card
