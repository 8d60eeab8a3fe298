// The service control manager as the applet's Zero Configuration check reads it, on each family,
// with the service's state as a knob, and the published numbers of the calls.

#include "win32/service_api.h"

#include <gtest/gtest.h>

#include "shell_fixture.h"
#include "win32/last_error.h"
#include "win32/registry_api.h"
#include "win32/zero_config.h"

namespace hvw::win32 {
namespace {

// The check's three steps; 0 when a step fails.
DWORD ZeroConfigState() {
    // On the 9x family this first step already fails, so the function returns here with no handle
    // to close.
    const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (manager == 0) {
        return 0;
    }
    DWORD state = 0;
    // The handle asks for SERVICE_QUERY_STATUS, the right the next step needs. A handle opened
    // with SERVICE_QUERY_CONFIG alone is refused there, as TheStateKnobAndTheHandlesRules shows.
    const SC_HANDLE service = OpenServiceA(manager, "WZCSVC", SERVICE_QUERY_STATUS);
    SERVICE_STATUS status{};
    // A zero handle stops the condition before the query, and state keeps its 0. That 0 cannot be
    // mistaken for a real state, since SERVICE_STOPPED is 1.
    if (service != 0 && QueryServiceStatus(service, &status)) {
        state = status.dwCurrentState;
    }
    if (service != 0) {
        EXPECT_TRUE(CloseServiceHandle(service));
    }
    EXPECT_TRUE(CloseServiceHandle(manager));
    return state;
}

class ServiceFamilyTest : public ShellTest, public testing::WithParamInterface<WindowsVersion> {
  protected:
    // GetParam can be called this early because GoogleTest sets the parameter before it constructs
    // the fixture.
    ServiceFamilyTest() : ShellTest(GetParam()) {}
};

TEST_P(ServiceFamilyTest, OnlyXpRunsZeroConfigurationAndThe9xFamilyHasNoManager) {
    const OwnerScope scope(*user);
    const WindowsVersion version = GetParam();
    // The 0 has two causes here: Windows 98 fails at the manager, while NT 4 and 2000 open the
    // manager and fail at the service. The branches below repeat the failing step alone to tell
    // the two apart by their last error.
    EXPECT_EQ(ZeroConfigState(), version == WindowsVersion::kWindowsXp ? SERVICE_RUNNING : 0u);
    if (IsWindows9x(version)) {
        EXPECT_EQ(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CALL_NOT_IMPLEMENTED));
    } else if (version != WindowsVersion::kWindowsXp) {
        const SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
        EXPECT_EQ(OpenServiceA(manager, "WZCSVC", SERVICE_QUERY_STATUS), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
        CloseServiceHandle(manager);
    }
    // Counts what the whole test left open, so a handle leaked on a path through ZeroConfigState
    // would show here as well.
    EXPECT_EQ(shell.Services().OpenHandleCount(), 0u);
}

// Windows 98 takes the 9x branch, NT 4 and 2000 the missing-service branch, and XP is judged by
// its state and the handle count.
INSTANTIATE_TEST_SUITE_P(Families, ServiceFamilyTest,
                         testing::Values(WindowsVersion::kWindows98, WindowsVersion::kWindowsNt4,
                                         WindowsVersion::kWindows2000, WindowsVersion::kWindowsXp));

using ServiceApiTest = ShellTest;

TEST_F(ServiceApiTest, TheStateKnobAndTheHandlesRules) {
    const OwnerScope scope(*user);
    // The lower-case name reaches the service that ZeroConfigState opens as "WZCSVC", so the knob
    // ignores case. A failed SetState ends the test, since the next check depends on it.
    ASSERT_TRUE(shell.Services().SetState("wzcsvc", SERVICE_STOPPED));
    EXPECT_EQ(ZeroConfigState(), SERVICE_STOPPED);
    // An unknown name is refused rather than added as a new service.
    EXPECT_FALSE(shell.Services().SetState("NOSUCH", SERVICE_RUNNING));

    // A manager opened with no rights still yields a handle; the missing SC_MANAGER_CONNECT is
    // noticed when OpenServiceA tries to use it.
    const SC_HANDLE no_connect = OpenSCManagerA(nullptr, "ServicesActive", 0);
    ASSERT_NE(no_connect, 0u);
    EXPECT_EQ(OpenServiceA(no_connect, "WZCSVC", SERVICE_QUERY_STATUS), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(OpenSCManagerA("\\\\OTHER", nullptr, SC_MANAGER_CONNECT), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(RPC_S_SERVER_UNAVAILABLE));

    const SC_HANDLE manager = OpenSCManagerA("", nullptr, SC_MANAGER_CONNECT);
    // Opening succeeds, as the right asked for is a valid one. The refusal comes when the handle
    // is used for a status query it was not opened for.
    const SC_HANDLE config_only = OpenServiceA(manager, "WzcSvc", SERVICE_QUERY_CONFIG);
    SERVICE_STATUS status{};
    EXPECT_FALSE(QueryServiceStatus(config_only, &status));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // The manager's handle is open but of the wrong kind, which gives ERROR_INVALID_HANDLE and not
    // the ERROR_ACCESS_DENIED of a service handle lacking the right.
    EXPECT_FALSE(QueryServiceStatus(manager, &status)) << "the manager is no service";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    for (const SC_HANDLE handle : {config_only, manager, no_connect}) {
        EXPECT_TRUE(CloseServiceHandle(handle));
    }
    // Nothing was opened since the loop closed this handle, so its number cannot have passed to
    // another object and the second close must fail.
    EXPECT_FALSE(CloseServiceHandle(manager));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(ServiceApiTest, TheInterfaceFlagsKnobWritesWhatTheCheckReads) {
    // The extra 0x3 shows that the low bits reach the registry beside the flag: 0x8000 | 0x3 is
    // the 0x8003 read back below.
    SetZeroConfigControlFlags(registry, "{1D5A3B1C-0000-4000-8000-000000000001}",
                              kZeroConfigManagesInterface | 0x3);
    const OwnerScope scope(*user);
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE,
                            "SOFTWARE\\Microsoft\\WZCSVC\\Parameters\\Interfaces\\"
                            "{1D5A3B1C-0000-4000-8000-000000000001}",
                            0, KEY_READ, &key),
              ERROR_SUCCESS);
    DWORD type = 0;
    DWORD flags = 0;
    // The size goes in as the buffer's capacity and comes back as the bytes stored, so it must
    // hold 4 before the call.
    DWORD size = sizeof flags;
    ASSERT_EQ(RegQueryValueExA(key, "ControlFlags", nullptr, &type,
                               reinterpret_cast<LPBYTE>(&flags), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(flags, 0x8003u);
    RegCloseKey(key);
}

TEST(ServiceNumbersTest, ThePublishedValues) {
    EXPECT_EQ(SC_MANAGER_CONNECT, 0x0001u);
    EXPECT_EQ(SERVICE_QUERY_STATUS, 0x0004u);
    EXPECT_EQ(SERVICE_STOPPED, 1u);
    EXPECT_EQ(SERVICE_RUNNING, 4u);
    EXPECT_EQ(SERVICE_PAUSED, 7u);
    // Seven DWORD fields of 4 bytes each make 28, so a field added, dropped or widened shows here.
    EXPECT_EQ(sizeof(SERVICE_STATUS), 28u);
    EXPECT_EQ(ERROR_SERVICE_DOES_NOT_EXIST, 1060);
    EXPECT_EQ(ERROR_CALL_NOT_IMPLEMENTED, 120);
    EXPECT_EQ(RPC_S_SERVER_UNAVAILABLE, 1722);
}

}  // namespace
}  // namespace hvw::win32
