// Requests the Windows 9x virtual device pends: MacIoctl waits through its OVERLAPPED on an
// event of its own, and calls in two processes at once keep their events and answers apart.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "scripted_vxd.h"
#include "win32/process.h"
#include "win32/process_api.h"
#include "win32/system_info_api.h"

namespace hvxwioc::testing {
namespace {

using ::testing::UnorderedElementsAre;

TEST_F(ScriptedVxdTest, APendedRequestIsWaitedForAndItsEventClosed) {
    UCHAR context = 0;
    const HANDLE adapter = MacOpen("0000", &context);
    ASSERT_NE(adapter, INVALID_HANDLE_VALUE);
    // Counted after the open, so the comparison below covers only what MacIoctl itself opens and
    // closes.
    const std::size_t handles = user->Owner().Handles().Count();
    UCHAR buffer[1] = {};
    ULONG returned = 0;
    EXPECT_TRUE(MacIoctl(adapter, 0xFF0100AB, buffer, 1, &returned));
    // The device completes 3000 microseconds after the request, so this shows that the call waited
    // for the completion and no longer.
    EXPECT_EQ(clock.Now(), 3000u);
    EXPECT_EQ(returned, 1u);
    // The device echoes the OID's low byte, here the AB of 0xFF0100AB.
    EXPECT_EQ(buffer[0], 0xAB);
    EXPECT_EQ(user->Owner().Handles().Count(), handles);
    MacClose("0000", context, adapter);
}

TEST_F(ScriptedVxdTest, CallsInTwoProcessesAtOnceEachGetTheirOwnAnswer) {
    std::vector<std::string> answers;
    const auto caller = [&answers](hvw::win32::Process& process) {
        LoadLibraryA("HVXWIOC.DLL");
        UCHAR context = 0;
        const HANDLE adapter = MacOpen("0000", &context);
        // The argument's character becomes the low byte: 'a' is 0x61, so the OID is 0xFF010161 and
        // the answer comes back as 'a'.
        const auto oid = static_cast<ULONG>(0xFF010100 + process.Arguments()[0]);
        UCHAR buffer[1] = {};
        ULONG returned = 0;
        const BOOLEAN ok = MacIoctl(adapter, oid, buffer, 1, &returned);
        answers.push_back(std::string(process.Arguments()) + " " + std::to_string(ok) + " " +
                          static_cast<char>(buffer[0]) + " at " + std::to_string(GetTickCount()));
        MacClose("0000", context, adapter);
        return 0;
    };
    user->AddProgram("CALLER.EXE", caller);
    user->Start("CALLER.EXE a", SW_HIDE);
    user->Start("CALLER.EXE b", SW_HIDE);
    // Both programs are started before the clock runs on, so their requests overlap. Each is
    // answered at 3 ms; one after the other, the second would finish at 6.
    clock.RunUntilIdle();
    EXPECT_THAT(answers, UnorderedElementsAre("a 1 a at 3", "b 1 b at 3"));
}

}  // namespace
}  // namespace hvxwioc::testing
