/*
 * Assembles the simulated card and forwards each public call to the part that handles it. Parts
 * owns all the components and wires them together by reference; the controller itself adds no
 * logic. Register accesses go to the register file, configuration accesses to the bus device and
 * interrupt queries to the event registers. Received frames can come in through the attached radio
 * or directly through InjectReceived.
 */
#include "card/mac_controller.h"

#include "attribute_memory.h"
#include "aux_port.h"
#include "buffer_memory.h"
#include "card/pci_config_space.h"
#include "card_bus_device.h"
#include "card_events.h"
#include "card_memory.h"
#include "command_engine.h"
#include "event_registers.h"
#include "flash_programmer.h"
#include "info_frame_source.h"
#include "port_state.h"
#include "radio_port.h"
#include "record_store.h"
#include "register_file.h"

namespace hvw::card {

// Each part is declared after those it uses, so it goes first; the events, cancelling what is
// still pending, outlive every part that schedules them.
struct MacController::Parts {
    // Members are built in the order of their declarations, whatever the order of this list, so a
    // new part needs the right place in both. The parts hold references to their siblings, so a
    // Parts object must stay at one address; the controller keeps it on the heap for its whole
    // life.
    Parts(sim::Scheduler& scheduler, CardProfile card_profile)
        : profile(std::move(card_profile)),
          events(scheduler),
          pci(profile),
          attribute_memory(profile, faults),
          records(profile, faults),
          buffers(events, faults),
          event_registers(faults),
          info(buffers, event_registers, records),
          radio(profile, events, records, info),
          port(profile, records, radio),
          memory(profile),
          flash(profile, faults, memory),
          aux(profile, events, faults, memory),
          engine(events, faults, event_registers, buffers, records, port, radio, flash, info),
          registers(faults, engine, event_registers, buffers, aux),
          bus_device(profile, faults, registers, attribute_memory, pci, event_registers),
          inspection(engine, registers, event_registers, buffers, port, records, memory, aux),
          firmware(records, memory, info) {}

    // PciConfigSpace copies identity and base addresses out of the profile when it is built, while
    // parts such as FlashProgrammer and PortState keep a reference to it. Being const, it cannot
    // drift from those copies.
    const CardProfile profile;
    // One set of knobs shared by reference, so a change made through Faults() reaches the parts
    // without rebuilding them. FlashProgrammer, for one, reads its limit anew at each Program.
    FaultKnobs faults;
    CardEvents events;
    PciConfigSpace pci;
    AttributeMemory attribute_memory;
    RecordStore records;
    BufferMemory buffers;
    EventRegisters event_registers;
    // Stands above the radio and the engine, which are both given it to raise frames through.
    InfoFrameSource info;
    RadioPort radio;
    // Comes after the radio because enabling the port starts the radio and disabling it stops the
    // radio.
    PortState port;
    CardMemory memory;
    FlashProgrammer flash;
    AuxPort aux;
    // Takes nearly every part above it, so it can only be built once the port, radio, flash and
    // frame source exist.
    CommandEngine engine;
    RegisterFile registers;
    CardBusDevice bus_device;
    CardReadout inspection;
    CardFirmware firmware;
};

MacController::MacController(sim::Scheduler& scheduler, CardProfile profile)
    : parts_(std::make_unique<Parts>(scheduler, std::move(profile))) {}

// Defined here because Parts is only complete in this file, and the unique_ptr needs the complete
// type to delete it.
MacController::~MacController() = default;

// The reference points into Parts and is good only while the controller lives, as are those
// returned by the accessors below.
const CardProfile& MacController::Profile() const {
    return parts_->profile;
}

bus::Device& MacController::BusDevice() {
    return parts_->bus_device;
}

const CardReadout& MacController::Inspect() const {
    return parts_->inspection;
}

CardFirmware& MacController::Firmware() {
    return parts_->firmware;
}

FaultKnobs& MacController::Faults() {
    return parts_->faults;
}

// Bypasses the radio: the frame goes to the host as given, so it must already carry its
// descriptor. It is dropped silently when the host has too many frames waiting.
void MacController::InjectReceived(const std::vector<std::uint8_t>& frame) {
    parts_->info.RaiseReceive(frame);
}

void MacController::AttachRadio(air::Medium& medium) {
    parts_->radio.Attach(medium);
}

std::optional<air::RadioId> MacController::Radio() const {
    return parts_->radio.Radio();
}

const std::vector<LinkEvent>& MacController::LinkLog() const {
    return parts_->radio.LinkLog();
}

std::uint16_t MacController::ReadRegister(std::uint16_t offset) {
    return parts_->registers.Read(offset);
}

void MacController::WriteRegister(std::uint16_t offset, std::uint16_t value) {
    parts_->registers.Write(offset, value);
}

std::uint8_t MacController::ReadRegister8(std::uint16_t offset) {
    return parts_->registers.Read8(offset);
}

void MacController::WriteRegister8(std::uint16_t offset, std::uint8_t value) {
    parts_->registers.Write8(offset, value);
}

std::uint8_t MacController::ReadAttribute(std::uint32_t offset) {
    return parts_->attribute_memory.Read(offset);
}

void MacController::WriteAttribute(std::uint32_t offset, std::uint8_t value) {
    parts_->attribute_memory.Write(offset, value);
}

// Goes through the bus device instead of straight to pci, and passes on the byte count it returns.
std::uint32_t MacController::ReadPciConfig(std::uint32_t offset, void* buffer,
                                           std::uint32_t length) {
    return parts_->bus_device.ReadConfig(offset, buffer, length);
}

std::uint32_t MacController::WritePciConfig(std::uint32_t offset, const void* buffer,
                                            std::uint32_t length) {
    return parts_->bus_device.WriteConfig(offset, buffer, length);
}

bool MacController::InterruptAsserted() const {
    return parts_->event_registers.LineAsserted();
}

void MacController::SetInterruptListener(std::function<void(bool asserted)> listener) {
    parts_->event_registers.SetHostListener(std::move(listener));
}

}  // namespace hvw::card
