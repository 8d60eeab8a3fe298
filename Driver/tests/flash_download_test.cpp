/*
 * Tests writing blocks to card memory through the auxiliary port, either straight to an address or
 * by way of the card's download buffer. In the second case CMD_DOWNLOAD names the target and
 * length, the data goes into the buffer, and CMD_PROGRAM moves it to non-volatile memory. Each
 * test marks the end of the card's command log, runs a download, then compares the later commands
 * and the memory. The port must be switched on before any transfer, and lengths are given in
 * 16-bit words.
 */
#include "hvxwnds/flash_download.h"

#include <gtest/gtest.h>

#include <vector>

#include "card/card_memory_map.h"
#include "hvxwnds/aux_port.h"
#include "little_endian.h"
#include "mac_commands.h"
#include "record_ids.h"
#include "test_machine.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;
using hvw::card::IssuedCommand;
using hvw::card::kGeneration2Flash;
using hvw::card::kRamStart;

// 0x0800 shifted left by 7 is 0x40000, so with its 0x2000 bytes the buffer ends just before
// 0x42000.
constexpr ULONG kBufferAddress = 0x0800u << 7;  // the default profile's download buffer
constexpr ULONG kBufferBytes = 0x2000;

Bytes Pattern(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) {
        // The value wraps at 256: index 36 gives 255 and index 37 gives 6. Since 7 is odd, no
        // value repeats within 256 bytes, so shifted or swapped data shows up.
        bytes[i] = static_cast<UCHAR>(i * 7 + 3);
    }
    return bytes;
}

class FlashDownload : public StartedAdapterTest {
  protected:
    // The commands written from here on.
    std::vector<IssuedCommand> CommandsAfter(std::size_t from) const {
        const auto& log = machine.card.Inspect().CommandLog();
        return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
    }
    std::size_t Logged() const { return machine.card.Inspect().CommandLog().size(); }
    BOOLEAN Download(const Bytes& data, ULONG address, ULONG words, BOOLEAN no_commands) {
        BOOLEAN result = FALSE;
        machine.Run([&](AdapterContext& adapter) {
            // A failed ASSERT leaves only the lambda, and result then stays FALSE.
            ASSERT_TRUE(SetAuxPort(adapter, TRUE));
            result = DownloadToFlash(adapter, data.data(), address, words, no_commands);
        });
        return result;
    }

    const ULONG target = kGeneration2Flash.image + 0x2000;
};

TEST_P(FlashDownload, WithoutCommandsWritesStraightAtTheAddress) {
    const Bytes data = Pattern(8);
    const std::size_t from = Logged();
    EXPECT_TRUE(Download(data, kRamStart + 0x40, 4, TRUE));
    EXPECT_TRUE(CommandsAfter(from).empty());
    EXPECT_EQ(machine.card.Inspect().Memory(kRamStart + 0x40, 8), data);
    // The download buffer is still zero, so the direct write did not pass through it.
    EXPECT_EQ(machine.card.Inspect().Memory(kBufferAddress, 8), Bytes(8, 0));
}

TEST_P(FlashDownload, WithCommandsPassesTheDownloadBufferOnToNonVolatileMemory) {
    const Bytes data = Pattern(2042);
    const std::size_t from = Logged();
    EXPECT_TRUE(Download(data, target, 1021, FALSE));
    const std::vector<IssuedCommand> commands = CommandsAfter(from);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].code, CMD_DOWNLOAD);
    // The target 0x7E2000 is sent as its low half 0x2000 and high half 0x7E, and the 1021 words as
    // 2042 bytes.
    EXPECT_EQ(commands[0].params, (std::array<std::uint16_t, 3>{0x2000, 0x7E, 2042}));
    EXPECT_EQ(commands[1].code, CMD_PROGRAM);
    EXPECT_EQ(commands[1].params, (std::array<std::uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(machine.card.Inspect().Memory(kBufferAddress, 2042), data);
    EXPECT_EQ(machine.card.Inspect().Memory(target, 2042), data);
}

// 8194 bytes pass the request's size rules but not the 0x2000-byte buffer; nothing goes out.
TEST_P(FlashDownload, RefusesABlockTheBufferCannotTakeBeforeAnyCommand) {
    const Bytes data = Pattern(8194);
    const std::size_t from = Logged();
    // 4097 words make 8194 bytes, two more than the buffer holds.
    EXPECT_FALSE(Download(data, target, 8194 / 2, FALSE));
    EXPECT_TRUE(CommandsAfter(from).empty());
    EXPECT_EQ(machine.card.Inspect().Memory(kBufferAddress + kBufferBytes, 2), Bytes(2, 0))
        << "nothing written past the buffer";
    // 4096 words fill the 8192 bytes exactly, so the limit is inclusive. The last two bytes of the
    // pattern are not sent.
    EXPECT_TRUE(Download(data, target, kBufferBytes / 2, FALSE)) << "a full buffer is taken";
}

TEST_P(FlashDownload, AnEmptyBlockStillIssuesBothCommands) {
    const std::size_t from = Logged();
    // With zero words nothing is read through the data pointer, which may be null for an empty
    // vector.
    EXPECT_TRUE(Download({}, 0, 0, FALSE));
    const std::vector<IssuedCommand> commands = CommandsAfter(from);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].code, CMD_DOWNLOAD);
    EXPECT_EQ(commands[0].params, (std::array<std::uint16_t, 3>{0, 0, 0}));
    EXPECT_EQ(commands[1].code, CMD_PROGRAM);
}

TEST_P(FlashDownload, FailedCommandsFailAndAStoppedProgramLeavesWhatItWrote) {
    const Bytes data = Pattern(64);
    machine.card.Faults().commands[CMD_DOWNLOAD].result = 0x07;
    // The fault is used up by one command, so the second download below gets past CMD_DOWNLOAD and
    // fails in CMD_PROGRAM instead.
    machine.card.Faults().commands[CMD_DOWNLOAD].times = 1;
    EXPECT_FALSE(Download(data, target, 32, FALSE));
    EXPECT_EQ(machine.card.Inspect().CommandLog().back().code, CMD_DOWNLOAD) << "no program";

    machine.card.Faults().program_stops_after = 20;
    EXPECT_FALSE(Download(data, target, 32, FALSE));
    Bytes seen(64, 0);
    machine.Run([&](AdapterContext& adapter) { ReadAux(adapter, seen.data(), target, 32); });
    Bytes expected(data.begin(), data.begin() + 20);
    // The 44 bytes after the first 20 still read 0xFF, the state of flash not yet programmed. This
    // also shows that the first, refused download wrote nothing to the target.
    expected.resize(64, 0xFF);
    EXPECT_EQ(seen, expected);
}

TEST_P(FlashDownload, AProgramRecordCarriesItsAddressAndLength) {
    Bytes record(6 + 7, 0);
    // A record is a 4-byte little-endian address, a 2-byte little-endian length, then the data
    // from offset 6.
    StoreLe32(record.data(), target);
    StoreLe16(record.data() + 4, 7);
    for (int i = 0; i < 7; ++i) {
        record[6 + i] = static_cast<UCHAR>(0x30 + i);
    }
    machine.Run([&](AdapterContext& adapter) {
        ASSERT_TRUE(SetAuxPort(adapter, TRUE));
        EXPECT_TRUE(ProgramAuxRecord(adapter, record.data(), FALSE));
    });
    // CMD_PROGRAM is the last entry, so the one before it is CMD_DOWNLOAD, whose third parameter
    // is the byte count. A length of 7 gives three words, or 6 bytes.
    EXPECT_EQ(machine.card.Inspect().CommandLog().end()[-2].params[2], 6) << "whole words";
    // The seventh byte, 0x36, is not sent, so its cell keeps 0xFF.
    EXPECT_EQ(machine.card.Inspect().Memory(target, 7),
              (Bytes{0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0xFF}));
}

// Every FlashDownload test runs once for each of the three ways the card can be attached.
INSTANTIATE_TEST_SUITE_P(AccessModes, FlashDownload,
                         ::testing::Values(IsaProfile(), BridgeProfile(), MemoryMappedProfile()),
                         AttachmentName);

// A firmware that never told where its download buffer is: the buffer's place is unknown, so
// no block with data goes out; an empty one writes nothing there and still does.
TEST(FlashDownloadBuffer, UnknownPlaceRefusesEveryBlockWithData) {
    hvw::card::CardProfile profile = BridgeProfile();
    // An empty override takes the record away, so the driver cannot learn the buffer's place at
    // start.
    profile.record_overrides[RID_DOWNLOAD_BUFFER] = std::nullopt;
    TestMachine machine(profile);
    ASSERT_EQ(machine.Start(), NDIS_STATUS_SUCCESS);
    const Bytes data = Pattern(4);
    const std::size_t from = machine.card.Inspect().CommandLog().size();
    machine.Run([&](AdapterContext& adapter) {
        ASSERT_TRUE(SetAuxPort(adapter, TRUE));
        EXPECT_FALSE(DownloadToFlash(adapter, data.data(), kGeneration2Flash.image, 2, FALSE));
        // A direct write does not need the buffer and succeeds. The count below covers this call
        // and the refused one: neither issued a command.
        EXPECT_TRUE(DownloadToFlash(adapter, data.data(), kRamStart, 2, TRUE));
        EXPECT_EQ(machine.card.Inspect().CommandLog().size(), from);
        EXPECT_TRUE(DownloadToFlash(adapter, data.data(), 0, 0, FALSE));
        EXPECT_EQ(machine.card.Inspect().CommandLog().size(), from + 2);
    });
    machine.Halt();
}

}  // namespace
}  // namespace hvxwnds::testing
