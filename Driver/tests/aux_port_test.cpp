#include "hvxwnds/aux_port.h"

#include <gtest/gtest.h>

#include <vector>

#include "aux_record.h"
#include "card/card_memory_map.h"
#include "hvxwnds/flash_download.h"
#include "hvxwnds/registers.h"
#include "little_endian.h"
#include "mac_registers.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;
using hvw::card::kGeneration2Flash;
using hvw::card::kRamStart;
using hvw::card::kSecondWindow;

const Bytes kPda = {0x02, 0x00, 0x00, 0x00, 0x01, 0xB8};
const Bytes kImage = {0x5A, 0xA5, 0x3C, 0xC3};

hvw::card::CardProfile WithMemory(hvw::card::CardProfile profile) {
    profile.production_data = kPda;
    profile.flash_image = kImage;
    return profile;
}

// One started adapter per access mode, the patched walk a mode of its own, with what the
// Part's edge cases expect of each.
struct AccessCase {
    const char* name;
    hvw::card::CardProfile profile;
    bool patch;
    USHORT pda_read_page;   // the page a read of 0x7F0000 leaves
    USHORT pda_write_page;  // the page a write of 0x7F0000 leaves
    bool uses_window;       // bit 31 reaches the second window
};

class AuxPort : public ::testing::TestWithParam<AccessCase> {
  protected:
    void SetUp() override { ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS); }
    void TearDown() override {
        machine.card.Faults() = {};
        machine.Halt();
        EXPECT_TRUE(machine.Violations().empty());
    }

    // Runs `call` with the port open, in the case's mode.
    void WithOpenPort(const std::function<void(AdapterContext&)>& call) {
        machine.Run([&](AdapterContext& adapter) {
            adapter.station.UseAuxPortPatch = GetParam().patch ? 1 : 0;
            ASSERT_TRUE(SetAuxPort(adapter, TRUE));
            call(adapter);
        });
    }
    Bytes Read(AdapterContext& adapter, ULONG address, std::size_t bytes) {
        Bytes out(bytes, 0xCD);
        EXPECT_TRUE(ReadAux(adapter, out.data(), address, static_cast<ULONG>(bytes / 2)));
        return out;
    }

    TestMachine machine{WithMemory(GetParam().profile)};
};

TEST_P(AuxPort, OpensClosesAndLeavesAnOpenPortAlone) {
    machine.Run([&](AdapterContext& adapter) {
        EXPECT_TRUE(SetAuxPort(adapter, TRUE));
        EXPECT_TRUE(machine.card.Inspect().AuxPortOpen());
        // Written again, the control would read the open request and never settle.
        machine.card.Faults().aux_port_never_settles = true;
        EXPECT_TRUE(SetAuxPort(adapter, TRUE));
        EXPECT_EQ(ReadRegister(adapter, REG_CONTROL), AUX_CONTROL_OPENED);
        machine.card.Faults().aux_port_never_settles = false;
        EXPECT_TRUE(SetAuxPort(adapter, FALSE));
        EXPECT_FALSE(machine.card.Inspect().AuxPortOpen());
    });
}

TEST_P(AuxPort, APortThatNeverSettlesFails) {
    machine.card.Faults().aux_port_never_settles = true;
    machine.Run([&](AdapterContext& adapter) {
        const auto start = machine.scheduler.Now();
        EXPECT_FALSE(SetAuxPort(adapter, TRUE));
        EXPECT_FALSE(SetAuxPort(adapter, FALSE)) << "still in between: never settled";
        EXPECT_LE(machine.scheduler.Now() - start, 2u * 10000 * 10 + 100);
    });
}

// Where the bytes come from: the first window, the second, or (the walk has no window) the
// first window at the second window's 17-bit address, where nothing decodes.
TEST_P(AuxPort, ReadsLandWhereTheModeTakesThem) {
    const Bytes nothing(kPda.size(), 0xFF);
    WithOpenPort([&](AdapterContext& adapter) {
        EXPECT_EQ(Read(adapter, kGeneration2Flash.production_data, kPda.size()), kPda);
        EXPECT_EQ(Read(adapter, kSecondWindow | kGeneration2Flash.production_data, kPda.size()),
                  GetParam().uses_window ? kPda : nothing);
        EXPECT_EQ(ReadRegister(adapter, REG_AUX_OFFSET) & AUX_OFFSET_SECOND_WINDOW, 0);
        // RAM in the first window, the image's first bytes at the same address in the second.
        machine.card.Firmware().PresetMemory(kRamStart, Bytes{1, 2, 3, 4});
        EXPECT_EQ(Read(adapter, kRamStart, 4), (Bytes{1, 2, 3, 4}));
        if (GetParam().uses_window) {
            EXPECT_EQ(Read(adapter, kSecondWindow | kRamStart, 4), kImage);
        }
    });
}

TEST_P(AuxPort, WritesRoundTripAndMoveWholeWordsOnly) {
    WithOpenPort([&](AdapterContext& adapter) {
        const Bytes data = {0x10, 0x20, 0x30, 0x40, 0x50};
        const ULONG address = kRamStart + 0x1F0;
        EXPECT_TRUE(WriteAux(adapter, data.data(), address, 2));
        EXPECT_EQ(machine.card.Inspect().Memory(address, 5), (Bytes{0x10, 0x20, 0x30, 0x40, 0}));
        EXPECT_EQ(Read(adapter, address, 4), (Bytes{0x10, 0x20, 0x30, 0x40}));
    });
}

// Reads in access mode 2 keep 19 address bits, writes keep them all; the patched walk starts
// at page 0 and walks there.
TEST_P(AuxPort, PageOfTheProductionDataAddress) {
    WithOpenPort([&](AdapterContext& adapter) {
        const ULONG address = kGeneration2Flash.production_data;
        ReadAux(adapter, nullptr, address, 0);
        EXPECT_EQ(ReadRegister(adapter, REG_AUX_PAGE), GetParam().pda_read_page);
        WriteAux(adapter, nullptr, address, 0);
        EXPECT_EQ(ReadRegister(adapter, REG_AUX_PAGE), GetParam().pda_write_page);
    });
}

TEST_P(AuxPort, ASecondWindowReadSetsBit12AndClearsTheOffsetAfterwards) {
    if (!GetParam().uses_window) {
        GTEST_SKIP() << "the walk uses no window";
    }
    WithOpenPort([&](AdapterContext& adapter) {
        const std::uint64_t before = machine.card.Inspect().RegisterAccesses();
        ReadAux(adapter, nullptr, kSecondWindow | 0x7F0042, 0);
        EXPECT_EQ(ReadRegister(adapter, REG_AUX_OFFSET), 0);
        EXPECT_EQ(machine.card.Inspect().RegisterAccesses() - before, 4u)
            << "page, offset with bit 12, offset 0, and this test's read";
    });
}

TEST_P(AuxPort, RecordsMoveLengthOverTwoWords) {
    WithOpenPort([&](AdapterContext& adapter) {
        Bytes record(AUX_RECORD_HEADER_BYTES + 5, 0);
        const ULONG address = kRamStart + 0x300;
        StoreLe32(record.data(), address);
        StoreLe16(record.data() + AUX_RECORD_LENGTH_OFFSET, 5);
        for (int i = 0; i < 5; ++i) {
            record[AUX_RECORD_DATA_OFFSET + i] = static_cast<UCHAR>(0xA0 + i);
        }
        EXPECT_TRUE(WriteAuxRecord(adapter, record.data()));
        EXPECT_EQ(machine.card.Inspect().Memory(address, 5), (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0}));
        std::fill(record.begin() + AUX_RECORD_DATA_OFFSET, record.end(), 0x77);
        EXPECT_TRUE(ReadAuxRecord(adapter, record.data()));
        EXPECT_EQ(Bytes(record.begin() + AUX_RECORD_DATA_OFFSET, record.end()),
                  (Bytes{0xA0, 0xA1, 0xA2, 0xA3, 0x77}));
    });
}

INSTANTIATE_TEST_SUITE_P(
    AccessModes, AuxPort,
    ::testing::Values(AccessCase{"IoPorts", IsaProfile(), false, 0xFE00, 0xFE00, true},
                      AccessCase{"Bridge", BridgeProfile(), false, 0xFE00, 0xFE00, true},
                      AccessCase{"Memory", MemoryMappedProfile(), false, 0xE00, 0xFE00, true},
                      AccessCase{"MemoryWalked", MemoryMappedProfile(), true, 0xE00, 0xE00, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A write walk of the whole 31-bit address would be about 10^9 port reads; it stops at the 19
// bits the port decodes and lands in the same place.
TEST(AuxPortWalk, AWalkedWriteOfAHighAddressStaysShort) {
    TestMachine machine(MemoryMappedProfile());
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const Bytes data = {0xEE, 0xDD};
    machine.Run([&](AdapterContext& adapter) {
        adapter.station.UseAuxPortPatch = 1;
        ASSERT_TRUE(SetAuxPort(adapter, TRUE));
        const std::uint64_t before = machine.card.Inspect().RegisterAccesses();
        WriteAux(adapter, data.data(), 0x7FF00000 | kRamStart, 1);
        EXPECT_LT(machine.card.Inspect().RegisterAccesses() - before, 0x20000u);
    });
    EXPECT_EQ(machine.card.Inspect().Memory(kRamStart, 2), data);
    machine.Halt();
}

}  // namespace
}  // namespace hvxwnds::testing
