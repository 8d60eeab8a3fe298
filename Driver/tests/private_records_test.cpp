/*
 * Sends private requests to a started adapter to read and write card records and to run raw card
 * commands. Query and Set return an Answer with the status, the bytes done or needed and the
 * buffer, which is checked together with the card's own records. The record starts with a 16-bit
 * length and a 16-bit id, low byte first; the length counts the 16-bit words after itself, so a
 * record takes (length + 1) * 2 bytes.
 */
#include <gtest/gtest.h>

#include "mac_commands.h"
#include "private_requests.h"
#include "record_ids.h"
#include "request_client.h"
#include "rid_record.h"

namespace hvxwnds::testing {
namespace {

using Bytes = std::vector<UCHAR>;

class RecordRequests : public StartedMachineTest {};

// Leaves the length word zero and puts the id into bytes 2 and 3, so length must be at least 4.
Bytes RidQuery(USHORT rid, ULONG length) {
    Bytes buffer(length, 0);
    buffer[2] = static_cast<UCHAR>(rid);
    buffer[3] = static_cast<UCHAR>(rid >> 8);
    return buffer;
}

TEST_F(RecordRequests, RidQueryAnswersTheWholeRecordOrItsSize) {
    const Answer channel = Query(machine, OID_MAC_RID, RidQuery(RID_CHANNEL_LIST, 16));
    EXPECT_EQ(channel.status, NDIS_STATUS_SUCCESS);
    // Length 2 covers the id and one data word: (2 + 1) * 2 = 6 bytes, although the buffer has
    // room for 16.
    EXPECT_EQ(channel.done, 6u);
    EXPECT_EQ(channel.data, (Bytes{2, 0, 0x10, 0xFD, 0xFF, 0x07}));

    const Answer short_mac = Query(machine, OID_MAC_RID_GET, RidQuery(RID_OWN_MAC_ADDRESS, 6));
    EXPECT_EQ(short_mac.status, NDIS_STATUS_BUFFER_TOO_SHORT);
    // The 4 header bytes plus the 6 bytes of the address.
    EXPECT_EQ(short_mac.needed, 10u);
    EXPECT_EQ(short_mac.buffer, RidQuery(RID_OWN_MAC_ADDRESS, 6)) << "the header is given back";

    // An id the card does not have is a failure and not a size problem, so no needed size is
    // given.
    const Answer missing = Query(machine, OID_MAC_RID, RidQuery(0xFC99, 16));
    EXPECT_EQ(missing.status, NDIS_STATUS_FAILURE);
    EXPECT_EQ(missing.needed, 0u);
    // Five bytes cannot hold the header and one data word, which take 6.
    EXPECT_EQ(Query(machine, OID_MAC_RID, 5).needed, 6u);
}

TEST_F(RecordRequests, RidSetWritesAndVerifiesTheRecord) {
    const Bytes record = {2, 0, 0x83, 0xFC, 0x00, 0x05};  // RTS threshold 1280
    const Answer answer = Set(machine, OID_MAC_RID_SET, record);
    EXPECT_EQ(answer.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(answer.done, 6u);
    EXPECT_EQ(machine.card.Inspect().Record(RID_RTS_THRESHOLD), (std::vector<USHORT>{0x0500}));

    // One byte is too short even for the length word, so just those 2 bytes are asked for.
    EXPECT_EQ(Set(machine, OID_MAC_RID, {2}).needed, 2u);
    // Length 3 announces (3 + 1) * 2 = 8 bytes, but 6 are passed.
    const Answer cut = Set(machine, OID_MAC_RID, {3, 0, 0x83, 0xFC, 0, 5});
    EXPECT_EQ(cut.status, NDIS_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(cut.needed, 8u);
}

// A record beyond the 512-byte read-back area is refused before the card is touched.
TEST_F(RecordRequests, RidSetLargerThanTheReadBackAreaNeverReachesTheCard) {
    Bytes record(514, 0);
    record[0] = 0x00;
    record[1] = 0x01;  // length 256: 514 bytes
    record[2] = 0x80;
    record[3] = 0xFC;
    // Taken before the request, so an unchanged count afterwards proves that no command was
    // issued.
    const size_t commands = Commands();
    const Answer answer = Set(machine, OID_MAC_RID, record);
    EXPECT_EQ(answer.status, NDIS_STATUS_INVALID_DATA);
    EXPECT_EQ(answer.done, 0u);
    EXPECT_EQ(Commands(), commands);
}

TEST_F(RecordRequests, CommandRunsInPlaceAndReportsItsStatus) {
    // The command record takes 8 bytes and the buffer has 10; the 0xEE behind it must come back
    // untouched.
    const Answer inquire =
        Query(machine, OID_MAC_COMMAND, Bytes{0x11, 0x00, 0x00, 0xF1, 0, 0, 0, 0, 0xEE});
    EXPECT_EQ(inquire.status, NDIS_STATUS_SUCCESS);
    EXPECT_EQ(inquire.done, 8u);
    EXPECT_EQ(inquire.data[0], 0x11) << "status echoes the command with result 0";
    EXPECT_EQ(inquire.buffer[8], 0xEE);

    machine.card.Faults().commands[CMD_ENABLE].result = 0x07;
    const Answer refused = Set(machine, OID_MAC_COMMAND, Bytes{0x01, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(refused.status, NDIS_STATUS_FAILURE);
    // A refused command reports the record's size as needed, not as done, and still fills the
    // buffer with the status.
    EXPECT_EQ(refused.needed, 8u);
    // The mask drops the top bit of the status word's high byte, so the nonzero value has to come
    // from the bits below it.
    EXPECT_NE(refused.buffer[1] & 0x7F, 0) << "the record carries the status";
}

}  // namespace
}  // namespace hvxwnds::testing
