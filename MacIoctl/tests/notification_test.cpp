// The notification services with a driver that answers none of their requests, on every
// release: creates fail, destroys close only what the library opened, and the waits fail at once
// or time out on the virtual clock.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hvxwioc/hvxwioc.h"
#include "library_machine.h"
#include "little_endian.h"
#include "win32/synch_api.h"

namespace hvxwioc::testing {
namespace {

class NotificationsOnEachRelease : public ::testing::TestWithParam<WindowsVersion> {
  protected:
    void SetUp() override {
        adapter = MacOpen(lab.NameOf(0).c_str(), &context);
        ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    }
    void TearDown() override { MacClose(lab.NameOf(0).c_str(), context, adapter); }

    std::size_t OpenHandles() { return lab.machine.User().Owner().Handles().Count(); }

    LibraryMachine lab{GetParam()};
    UCHAR context = 0;
    HANDLE adapter = INVALID_HANDLE_VALUE;
};

DWORD FieldOf(const MacEventRecord& record, ULONG offset) {
    return LoadLe32(record.bytes + offset);
}

// The record's name in its family's form: ANSI on 9x, UTF-16 on the NT family.
std::string NameIn(const MacEventRecord& record, bool ansi) {
    std::string name;
    const UCHAR* text = record.bytes + MAC_EVENT_NAME_OFFSET;
    for (std::size_t i = 0; i < MAC_EVENT_NAME_BYTES / (ansi ? 1 : 2); ++i) {
        const unsigned c = ansi ? text[i] : LoadLe16(text + 2 * i);
        if (c == 0) {
            break;
        }
        name += static_cast<char>(c);
    }
    return name;
}

TEST_P(NotificationsOnEachRelease, ACreateTheDriverDoesNotAnswerFailsAndLeavesWhatItOpened) {
    MacEventRecord record;
    std::memset(record.bytes, 0xCD, sizeof record.bytes);
    const std::size_t before = OpenHandles();
    EXPECT_FALSE(MacEventCreate(adapter, &record));
    EXPECT_EQ(NameIn(record, lab.Is9x()), "MacIoctlEvent1");
    EXPECT_EQ(FieldOf(record, MAC_EVENT_RESERVED_OFFSET), 0u);
    const HANDLE event = FieldOf(record, MAC_EVENT_HANDLE_OFFSET);
    if (lab.Is9x()) {
        // The event stays open in the record, with its ring-0 reference; a wait times out.
        EXPECT_NE(event, 0u);
        EXPECT_NE(FieldOf(record, MAC_EVENT_REFERENCE_OFFSET), 0u);
        EXPECT_EQ(OpenHandles(), before + 1);
        const hvw::sim::Microseconds start = lab.machine.Scheduler().Now();
        EXPECT_EQ(MacEventWait(&record, 250), WAIT_TIMEOUT);
        EXPECT_EQ(lab.machine.Scheduler().Now() - start, 250'000u);
        // The destroy closes it and sends the destroy, which fails as well.
        EXPECT_EQ(MacEventDestroy(adapter, &record), 0u);
    } else {
        EXPECT_EQ(event, 0u);
        EXPECT_EQ(FieldOf(record, MAC_EVENT_REFERENCE_OFFSET), 0u);
        EXPECT_EQ(MacEventWait(&record, 250), WAIT_FAILED);
        EXPECT_EQ(MacEventDestroy(adapter, &record), 0u);  // nothing to close, nothing sent
    }
    EXPECT_EQ(FieldOf(record, MAC_EVENT_HANDLE_OFFSET), 0u);
    EXPECT_EQ(FieldOf(record, MAC_EVENT_REFERENCE_OFFSET), 0u);
    EXPECT_EQ(OpenHandles(), before);
    EXPECT_FALSE(MacEventCreate(adapter, &record));
    EXPECT_EQ(NameIn(record, lab.Is9x()), "MacIoctlEvent2");
    MacEventDestroy(adapter, &record);
}

TEST_P(NotificationsOnEachRelease, AWaitOnARecordWithoutAnEventFailsAtOnce) {
    MacEventRecord record{};
    const hvw::sim::Microseconds start = lab.machine.Scheduler().Now();
    EXPECT_EQ(MacEventWait(&record, INFINITE), WAIT_FAILED);
    EXPECT_EQ(MacEventWait(nullptr, INFINITE), 0u);
    EXPECT_EQ(MacEventDestroy(adapter, nullptr), 0u);
    EXPECT_EQ(lab.machine.Scheduler().Now(), start);
}

TEST_P(NotificationsOnEachRelease, MemoryAndQueueServicesFailAndCloseWhatTheyOpened) {
    const std::size_t before = OpenHandles();
    EXPECT_EQ(MacMemorySize(adapter), 0u);
    EXPECT_EQ(MacMemoryAllocate(adapter), 0u);
    EXPECT_TRUE(MacMemoryFree(adapter));  // the process handle's close
    EXPECT_EQ(OpenHandles(), before);

    std::vector<UCHAR> memory(MAC_QUEUE_HEADER_BYTES + 64, 0xCD);
    auto* queue = reinterpret_cast<MacMessageQueue*>(memory.data());
    EXPECT_EQ(MacMessageCreateQueue(adapter, queue, 1, 7, 9), nullptr);
    EXPECT_EQ(memory[0], 0xCD);  // refused before anything was written or sent
    EXPECT_EQ(MacMessageCreateQueue(adapter, queue, 4, 7, 9), nullptr);
    EXPECT_EQ(LoadLe32(queue->header + MAC_QUEUE_SLOT_COUNT_OFFSET), 4u);
    EXPECT_EQ(LoadLe32(queue->header + MAC_QUEUE_FOURTH_ARGUMENT_OFFSET), 7u);
    EXPECT_EQ(LoadLe32(queue->header + MAC_QUEUE_FIFTH_ARGUMENT_OFFSET), 9u);
    EXPECT_EQ(LoadLe32(queue->header + MAC_QUEUE_ADAPTER_OFFSET), adapter);
    // On 9x the queue's event was created before its create failed; the destroy closes it.
    EXPECT_EQ(OpenHandles(), before + (lab.Is9x() ? 1 : 0));
    MacMessageDestroyQueue(queue);
    EXPECT_EQ(OpenHandles(), before);
    EXPECT_EQ(MacMessageDestroyQueue(nullptr), 0u);
}

INSTANTIATE_TEST_SUITE_P(Releases, NotificationsOnEachRelease, ::testing::ValuesIn(kEveryRelease),
                         ReleaseName);

}  // namespace
}  // namespace hvxwioc::testing
