/*
 * Builds a simulated Windows machine with a network driver and its cards, and runs a test's calls
 * inside a process of that machine. The constructor loads the driver, boots a station for each
 * card and registers one program; RunTool hands that program a body and steps the scheduler until
 * the process exits. Boxes and queued answers go through the machine's screen. The destructor
 * halts the adapters still running and then requires that the host has recorded no violations.
 */
#include "card_machine.h"

#include <gtest/gtest.h>

#include "hvxwnds/driver_package.h"
#include "ndw32n50/module.h"
#include "win32/module_api.h"

namespace romsmith::testing {

// GoogleTest finds this by its name and argument type and uses it to show boxes in failed
// comparisons. The stream is set back to decimal because std::hex would otherwise stay in force.
void PrintTo(const ShownBox& box, std::ostream* out) {
    *out << "box \"" << box.caption << "\" type 0x" << std::hex << box.type << std::dec << ": \""
         << box.text << "\"";
}

hvw::card::CardProfile CardOfGeneration(std::uint16_t generation) {
    hvw::card::CardProfile card;
    card.mac_identity.major = generation;
    return card;
}

CardMachine::CardMachine(hvw::win32::WindowsVersion version,
                         std::vector<hvw::card::CardProfile> cards)
    : CardMachine(version, hvxwnds::DriverPackage(), std::move(cards)) {}

// Station n's card differs from the first in its address's last byte, as a machine
// description's would.
CardMachine::CardMachine(hvw::win32::WindowsVersion version, hvw::machine::DriverPackage driver,
                         std::vector<hvw::card::CardProfile> cards)
    : machine(version, std::move(driver)) {
    // Cards must not share resources. The second one (n = 1) gets 2 as its last address byte,
    // ports 0x100 higher, memory 0x100000 higher and the next interrupt line.
    for (std::size_t n = 0; n < cards.size(); ++n) {
        hvw::card::CardProfile card = cards[n];
        card.mac_address[5] = static_cast<std::uint8_t>(n + 1);
        card.io_base += static_cast<std::uint32_t>(0x100 * n);
        card.memory_base += static_cast<std::uint32_t>(0x100000 * n);
        card.interrupt_line = static_cast<std::uint8_t>(card.interrupt_line + n);
        machine.AddStation(card);
    }
    // EXPECT is used because a fatal assertion cannot return from a constructor.
    EXPECT_EQ(machine.LoadDriver(), NDIS_STATUS_SUCCESS);
    for (const auto& station : machine.Stations()) {
        EXPECT_EQ(machine.BootStation(*station), NDIS_STATUS_SUCCESS);
    }
    // The tool imports the request library, so the loader loads it before the program runs.
    machine.User().AddProgram(kProgram, [this](hvw::win32::Process&) {
        const HMODULE library = LoadLibraryA(hvw::ndw32n50::kModuleFileName);
        EXPECT_NE(library, 0u);
        // Read when the process runs, not when the program is registered, so one registration
        // serves each call of RunTool.
        body_();
        FreeLibrary(library);
        return 0;
    });
}

void CardMachine::RunTool(const std::function<void()>& body,
                          const std::function<void()>& meanwhile) {
    body_ = body;
    const auto process = machine.User().Start(kProgram, 1);
    ASSERT_NE(process, nullptr);
    // The loop also ends when the scheduler has nothing left while the process still waits; the
    // check after it reports that.
    while (!process->HasExited() && machine.Scheduler().RunNext()) {
        if (meanwhile) {
            meanwhile();
        }
    }
    EXPECT_TRUE(process->HasExited());
}

std::vector<ShownBox> CardMachine::Boxes() const {
    std::vector<ShownBox> boxes;
    for (const auto& box : machine.User().Screen().MessageBoxes()) {
        boxes.push_back({box.caption, box.text, box.type});
    }
    return boxes;
}

void CardMachine::AnswerNextBox(int answer) {
    machine.User().Screen().QueueAnswer(answer);
}

// Adapters a test halted itself are left as they are.
CardMachine::~CardMachine() {
    for (const auto& station : machine.Stations()) {
        // A null context marks an adapter that is already halted, which must not be halted twice.
        if (machine.Host().AdapterContext(station->adapter) != nullptr) {
            machine.Host().HaltAdapter(station->adapter);
        }
    }
    EXPECT_TRUE(machine.Host().Violations().empty());
}

hvw::card::MacController& CardMachine::Card(std::size_t station) {
    // at() throws for a station that does not exist.
    return machine.Stations().at(station)->card;
}

NDIS_HANDLE CardMachine::Adapter(std::size_t station) {
    return machine.Stations().at(station)->adapter;
}

}  // namespace romsmith::testing
