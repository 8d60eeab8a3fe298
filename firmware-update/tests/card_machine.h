#pragma once

// A machine for Romsmith's card access: one Windows release, HVXWNDS (or another driver) with
// stations of the given cards booted, the NDIS request library installed, and a way to run the
// tool's calls as Romsmith runs them, with the message boxes they show recorded.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "card/card_profile.h"
#include "machine/driver_package.h"
#include "machine/machine.h"
#include "win32/windows_version.h"

namespace romsmith::testing {

// A message box as the machine recorded it.
struct ShownBox {
    std::string caption;
    std::string text;
    unsigned type = 0;
    friend bool operator==(const ShownBox&, const ShownBox&) = default;
};
void PrintTo(const ShownBox& box, std::ostream* out);

// The bridged card with a controller of that generation.
hvw::card::CardProfile CardOfGeneration(std::uint16_t generation);

class CardMachine {
  public:
    CardMachine(hvw::win32::WindowsVersion version, std::vector<hvw::card::CardProfile> cards);
    CardMachine(hvw::win32::WindowsVersion version, hvw::machine::DriverPackage driver,
                std::vector<hvw::card::CardProfile> cards);
    ~CardMachine();

    // Runs `body` as the tool runs: in a process of the machine, its registry and the request
    // library its own. `meanwhile` runs on the machine's side each time the tool waits (a box, a
    // pause), as something else on the machine would.
    void RunTool(const std::function<void()>& body, const std::function<void()>& meanwhile = {});
    // The boxes shown so far, and the answers the next boxes get (else their default button).
    std::vector<ShownBox> Boxes() const;
    void AnswerNextBox(int answer);

    hvw::card::MacController& Card(std::size_t station = 0);
    NDIS_HANDLE Adapter(std::size_t station = 0);
    hvw::machine::Machine machine;

  private:
    static constexpr const char* kProgram = "CARDTOOL.EXE";
    std::function<void()> body_;
};

}  // namespace romsmith::testing
