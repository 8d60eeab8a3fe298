// The NDIS host's own rules, checked with a small miniport of the test's making.

#include "ndis/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "bus/bus.h"
#include "card/mac_controller.h"
#include "mac_registers.h"
#include "ndis/ndis.h"
#include "sim/scheduler.h"
#include "win32/registry.h"

namespace hvw::ndis {
namespace {

// These tests drive the simulated NDIS host with a tiny miniport and compare what the host did
// with what its rules demand. A test loads the miniport through the fixture, which also copies the
// test's settings into the driver's globals, then adds an adapter and acts on it as a driver
// handler, through the card's registers or by moving the simulated clock. The miniport's handlers
// only count and log their runs in the adapter's own memory. Tests read those counters, and the
// violations the host recorded, to judge order, timing and misuse.
constexpr ULONG kTag = 0x54534554;  // "TEST"

// The per-adapter state, allocated from the host's pool in Initialize and released in Halt. It
// holds the interrupt and timer objects themselves, so they live exactly as long as this block.
struct TestAdapter {
    NDIS_HANDLE handle;
    NDIS_HANDLE configuration_context;
    NDIS_MINIPORT_INTERRUPT interrupt;
    NDIS_MINIPORT_TIMER timer;
    int timer_runs;
    int isr_runs;
    int handler_runs;
    char order[16];  // 'I' ISR, 'D' deferred handler, 'T' timer, in the order they ran
    int ran;
};

// Appends one letter to the adapter's log. Entries past the fifteenth are dropped, so the last
// byte of the 16 stays zero and a long interrupt storm cannot write past the array.
void Ran(TestAdapter& adapter, char what) {
    if (adapter.ran < static_cast<int>(sizeof adapter.order) - 1) {
        adapter.order[adapter.ran++] = what;
    }
}

// What the test miniport does, set by each test before it loads.
struct TestDriver {
    // Tests fill these fields by position, so {true, TRUE, 10, nullptr, true} means register an
    // interrupt, request the ISR, use vector 10 and leave the line up. Reordering the fields
    // silently changes those tests.
    bool register_interrupt;
    BOOLEAN request_isr;
    UINT vector;
    TestAdapter* last_adapter;
    bool leave_line_up = false;  // the deferred handler acknowledges nothing
};

// The settings live in the block of driver globals whose size Load passes as sizeof(TestDriver).
// The handlers reach them from driver code; a test outside it goes through RunInDriver, as
// Configure does.
TestDriver& Driver() {
    return *static_cast<TestDriver*>(HvwDriverGlobals());
}

void Halt(void* context) {
    auto* adapter = static_cast<TestAdapter*>(context);
    // A non-zero Id is the sign that Initialize registered an interrupt, and with it the port
    // range. Adapters added without an interrupt skip both calls, since they claimed neither.
    if (adapter->interrupt.Id != 0) {
        NdisMDeregisterInterrupt(&adapter->interrupt);
        NdisMDeregisterIoPortRange(adapter->handle, 0xE000, 64, 0xE000);
    }
    // The length must equal the allocated size, because the host reports a mismatch. After this
    // call every TestAdapter reference held by a test dangles.
    NdisFreeMemory(adapter, sizeof *adapter, 0);
}

// Leaves each reset pending, so it stays open until a test calls NdisMResetComplete itself.
NDIS_STATUS Reset(PBOOLEAN, void*) {
    return NDIS_STATUS_PENDING;
}

// Claims every interrupt and always asks for the deferred handler. It does not touch the card, so
// the line stays up until HandleInterrupt acknowledges the events.
void Isr(PBOOLEAN recognised, PBOOLEAN queue, void* context) {
    ++static_cast<TestAdapter*>(context)->isr_runs;
    Ran(*static_cast<TestAdapter*>(context), 'I');
    *recognised = *queue = TRUE;
}

void HandleInterrupt(void* context) {
    auto* adapter = static_cast<TestAdapter*>(context);
    ++adapter->handler_runs;
    Ran(*adapter, 'D');
    // Acknowledging all events is what lets the card drop its line. With leave_line_up set the
    // line stays asserted, and the host has to cope with an interrupt that never ends.
    if (!Driver().leave_line_up) {
        WRITE_PORT_USHORT(0xE000 + REG_EV_ACK, EV_ALL);
    }
}

void Tick(void*, void* context, void*, void*) {
    ++static_cast<TestAdapter*>(context)->timer_runs;
    Ran(*static_cast<TestAdapter*>(context), 'T');
}

// Builds the adapter state and, if the settings ask for it, claims the card's ports and interrupt.
// A failed interrupt registration gives back the ports and the memory before returning the status,
// since Halt is not there to clean up after a failed start.
NDIS_STATUS Initialize(PNDIS_STATUS, PUINT selected, PNDIS_MEDIUM, UINT, NDIS_HANDLE handle,
                       NDIS_HANDLE configuration_context) {
    *selected = 0;
    void* memory = nullptr;
    if (NdisAllocateMemoryWithTag(&memory, sizeof(TestAdapter), kTag) != NDIS_STATUS_SUCCESS) {
        return NDIS_STATUS_RESOURCES;
    }
    // Fresh pool memory is not zeroed, so the value-initialisation matters: it clears the
    // counters, the log and interrupt.Id, which Halt tests.
    auto* adapter = new (memory) TestAdapter{};
    adapter->handle = handle;
    adapter->configuration_context = configuration_context;
    // Hands the host the context pointer that Isr, HandleInterrupt and Halt receive, and that the
    // fixture's Adapter reads back.
    NdisMSetAttributesEx(handle, adapter, 0, 0, NdisInterfacePci);
    NdisMInitializeTimer(&adapter->timer, handle, Tick, adapter);
    if (Driver().register_interrupt) {
        ULONG port = 0;
        NdisMRegisterIoPortRange(&port, handle, 0xE000, 64);
        // The vector comes from the settings, so a test can connect to a line other than the
        // card's. The interrupt is registered as shared and level sensitive, which makes
        // request_isr matter: the host refuses a shared interrupt without an ISR.
        const NDIS_STATUS status =
            NdisMRegisterInterrupt(&adapter->interrupt, handle, Driver().vector, Driver().vector,
                                   Driver().request_isr, TRUE, NdisInterruptLevelSensitive);
        if (status != NDIS_STATUS_SUCCESS) {
            NdisMDeregisterIoPortRange(handle, 0xE000, 64, port);
            NdisFreeMemory(adapter, sizeof *adapter, 0);
            return status;
        }
    }
    Driver().last_adapter = adapter;
    return NDIS_STATUS_SUCCESS;
}

// Registers the handlers as an NDIS 5.x miniport, with the minor version chosen by the caller. The
// registration status is returned unchanged, so a refused version shows up as the result of
// LoadMiniport.
NTSTATUS Entry(UCHAR minor_version, PDRIVER_OBJECT driver_object, PNDIS_STRING registry_path) {
    NDIS_HANDLE wrapper = 0;
    NdisInitializeWrapper(&wrapper, driver_object, registry_path, nullptr);
    NDIS_MINIPORT_CHARACTERISTICS characteristics{};
    characteristics.MajorNdisVersion = 5;
    characteristics.MinorNdisVersion = minor_version;
    characteristics.InitializeHandler = Initialize;
    characteristics.HaltHandler = Halt;
    characteristics.ResetHandler = Reset;
    characteristics.ISRHandler = Isr;
    characteristics.HandleInterruptHandler = HandleInterrupt;
    return NdisMRegisterMiniport(wrapper, &characteristics, sizeof characteristics);
}

// A driver entry point has no parameter for a version, so each version needs a function of its own
// for Load to choose from.
NTSTATUS Entry51(PDRIVER_OBJECT object, PNDIS_STRING path) {
    return Entry(1, object, path);
}
NTSTATUS Entry50(PDRIVER_OBJECT object, PNDIS_STRING path) {
    return Entry(0, object, path);
}

// Holds one simulated machine per test. The scheduler, registry, card and bus last for the whole
// test, while each Load replaces the host, so violations start afresh but card registers and
// registry values carry over.
class Host : public ::testing::Test {
  protected:
    // The settings reach the driver's globals before its first adapter comes.
    NTSTATUS Load(WindowsVersion family, TestDriver driver, UCHAR minor_version = 0) {
        host = std::make_unique<NdisHost>(scheduler, registry, bus, family);
        key = NetworkAdapterKey(family, "TESTMP", 0);
        registry.PutString(key, "Present", "1");
        // Only kept here for now; Configure writes it into the driver's globals when an adapter is
        // added.
        settings = driver;
        return host->LoadMiniport(
            {"TESTMP", minor_version == 1 ? Entry51 : Entry50, sizeof(TestDriver)});
    }
    void Configure() {
        // Driver() finds the globals through the driver context, so the copy has to run inside
        // RunInDriver.
        host->RunInDriver([&] { Driver() = settings; });
    }
    NDIS_HANDLE Add(NDIS_STATUS expected = NDIS_STATUS_SUCCESS) {
        // Has to come before AddAdapter, because Initialize reads the settings while the adapter
        // is being added.
        Configure();
        NDIS_STATUS status = NDIS_STATUS_FAILURE;
        AdapterDescription description;
        description.slot = slot;
        description.registry_key = key;
        const NDIS_HANDLE handle = host->AddAdapter(description, &status);
        EXPECT_EQ(status, expected);
        return handle;
    }
    // The reference points into pool memory that Halt frees, so tests read the counters before
    // they call HaltAdapter.
    TestAdapter& Adapter(NDIS_HANDLE handle) {
        return *static_cast<TestAdapter*>(host->AdapterContext(handle));
    }
    // Keeps just the message texts, in the order they were recorded, so a test can compare the
    // whole list and also notice an unexpected extra violation.
    std::vector<std::string> Violations() const {
        std::vector<std::string> texts;
        for (const Violation& v : host->Violations()) {
            texts.push_back(v.what);
        }
        return texts;
    }
    // Reads a parameter in the adapter's driver context.
    template <typename Use>
    void WithConfiguration(NDIS_HANDLE handle, Use use) {
        // Opens the configuration inside a handler, passes it to the callback and closes it
        // afterwards. Parameters read by the callback should not be used once it returns. The
        // ASSERT leaves only this lambda, not the calling test.
        host->RunAsHandler(handle, [&] {
            NDIS_STATUS status = NDIS_STATUS_FAILURE;
            NDIS_HANDLE configuration = 0;
            NdisOpenConfiguration(&status, &configuration, Adapter(handle).configuration_context);
            ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
            use(configuration);
            NdisCloseConfiguration(configuration);
        });
    }

    sim::Scheduler scheduler;
    win32::Registry registry;
    card::MacController card{scheduler, card::CardProfile{}};
    bus::Bus bus;
    // Attaches the card at port 0xE000 with interrupt 10, the values Initialize and the interrupt
    // tests use. The initialiser needs card and bus, so both must stay declared above it.
    bus::SlotId slot = bus.Attach(card.BusDevice(), {bus::BusKind::kPci, 0xE000, 0xF4000000, 10});
    // Declared after the scheduler, registry, card and bus, so it is destroyed before them.
    std::unique_ptr<NdisHost> host;
    std::string key;
    TestDriver settings{};
};

// The 5.1 miniport is accepted on XP and refused on Windows 2000, while 5.0 loads on both.
TEST_F(Host, OffersNdis51OnlyOnXp) {
    EXPECT_EQ(Load(WindowsVersion::kWindowsXp, {}, 1), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(host->RegisteredMinorVersion(), 1);
    EXPECT_EQ(Load(WindowsVersion::kWindows2000, {}, 1), NDIS_STATUS_BAD_VERSION);
    EXPECT_EQ(Load(WindowsVersion::kWindows2000, {}, 0), NDIS_STATUS_SUCCESS);
    EXPECT_EQ(host->RegisteredMinorVersion(), 0);
    EXPECT_EQ(Load(WindowsVersion::kWindowsXp, {}, 0), NDIS_STATUS_SUCCESS);
    // With this fault set, even XP refuses the 5.1 registration it accepted at the start of the
    // test.
    host->Knobs().registration = RegistrationFault::kBadVersionFirst;
    EXPECT_EQ(host->LoadMiniport({"TESTMP", Entry51, sizeof(TestDriver)}), NDIS_STATUS_BAD_VERSION);
}

// Turns a counted text into a plain string by its byte length, without looking for a terminator,
// so embedded zeros survive. In wide form it keeps the low byte of each two-byte unit, which is
// enough for the ASCII texts used here.
std::string Narrow(const NDIS_STRING& s, bool wide) {
    std::string text;
    const auto* bytes = reinterpret_cast<const unsigned char*>(s.Buffer);
    for (USHORT i = 0; i < s.Length; i += wide ? 2 : 1) {
        text += static_cast<char>(bytes[i]);
    }
    return text;
}

TEST_F(Host, HandsOutTextsInEachFamilysFormAndConvertsNumbers) {
    for (const WindowsVersion family : {WindowsVersion::kWindows98, WindowsVersion::kWindowsXp}) {
        ASSERT_EQ(Load(family, {}), NDIS_STATUS_SUCCESS);
        // The values are written after Load, since Load sets the key for the family under test.
        registry.PutString(key, "Name", "Office");
        registry.PutString(key, "Channel", "11");
        registry.PutString(key, "Base", "3e0");
        registry.PutDword(key, "Radio", 7);
        registry.PutValue(key, {"List", REG_MULTI_SZ, {'a', 0, 'b', 'c', 0, 0}});
        const NDIS_HANDLE adapter = Add();
        const bool wide = family != WindowsVersion::kWindows98;
        WithConfiguration(adapter, [&](NDIS_HANDLE configuration) {
            auto read = [&](const NDIS_STRING& name, NDIS_PARAMETER_TYPE type) {
                NDIS_STATUS status = NDIS_STATUS_FAILURE;
                NDIS_CONFIGURATION_PARAMETER* parameter = nullptr;
                NdisReadConfiguration(&status, &parameter, configuration, &name, type);
                return status == NDIS_STATUS_SUCCESS ? parameter : nullptr;
            };
            const NDIS_STRING name = NDIS_STRING_CONST("Name");
            const NDIS_CONFIGURATION_PARAMETER* text = read(name, NdisParameterString);
            ASSERT_NE(text, nullptr);
            // Length counts bytes without the terminator: the six letters of "Office" give 12 in
            // wide form and 6 in narrow form.
            EXPECT_EQ(text->ParameterData.StringData.Length, wide ? 12 : 6);
            EXPECT_EQ(Narrow(text->ParameterData.StringData, wide), "Office");
            EXPECT_EQ(
                read(NDIS_STRING_CONST("Channel"), NdisParameterInteger)->ParameterData.IntegerData,
                11u);
            EXPECT_EQ(
                read(NDIS_STRING_CONST("Base"), NdisParameterHexInteger)->ParameterData.IntegerData,
                0x3E0u);
            EXPECT_EQ(
                read(NDIS_STRING_CONST("Radio"), NdisParameterInteger)->ParameterData.IntegerData,
                7u);
            // The value is stored as a number, but asking for a string makes the host format it as
            // text.
            EXPECT_EQ(
                Narrow(
                    read(NDIS_STRING_CONST("Radio"), NdisParameterString)->ParameterData.StringData,
                    wide),
                "7");
            const NDIS_CONFIGURATION_PARAMETER* list =
                read(NDIS_STRING_CONST("List"), NdisParameterMultiString);
            ASSERT_NE(list, nullptr);
            // The stored bytes are a, 0, b, c, 0, 0. The two closing zeros are not counted, which
            // leaves four characters with the separator inside; the explicit length 4 keeps
            // std::string from stopping at that zero.
            EXPECT_EQ(Narrow(list->ParameterData.StringData, wide), std::string("a\0bc", 4));
            // Read as a plain string, the same value ends at its first zero.
            EXPECT_EQ(
                Narrow(
                    read(NDIS_STRING_CONST("List"), NdisParameterString)->ParameterData.StringData,
                    wide),
                "a");
            // "Office" is no number, so the integer read fails instead of yielding zero.
            EXPECT_EQ(read(NDIS_STRING_CONST("Name"), NdisParameterInteger), nullptr);
            EXPECT_EQ(read(NDIS_STRING_CONST("Missing"), NdisParameterString), nullptr);
            // The first parameter must survive all the later reads on the same open configuration,
            // including the failed ones.
            EXPECT_EQ(text->ParameterData.StringData.Length, wide ? 12 : 6) << "still valid";
        });
        EXPECT_TRUE(Violations().empty());
    }
}

TEST_F(Host, RefusesTextsTooLongForACountedTextAndWidensThroughTheCodePage) {
    struct Case {
        WindowsVersion family;
        std::size_t characters;
        bool handed_out;
    };
    // Lengths are 16-bit byte counts, and the limits leave room for a terminator. On XP 32766
    // characters take 65532 bytes, or 65534 with the terminator, which fits; 32767 would need
    // 65536, one over the maximum of 65535. On Windows 98 the same limit falls at 65534
    // characters. The larger cases catch truncation: 32770 wide characters are 65540 bytes, which
    // would wrap to a length of 4.
    const Case cases[] = {
        {WindowsVersion::kWindowsXp, 32766, true},   {WindowsVersion::kWindowsXp, 32767, false},
        {WindowsVersion::kWindowsXp, 32768, false},  {WindowsVersion::kWindowsXp, 32770, false},
        {WindowsVersion::kWindowsNt4, 32767, false}, {WindowsVersion::kWindows98, 65534, true},
        {WindowsVersion::kWindows98, 65535, false},  {WindowsVersion::kWindows98, 65536, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Load(c.family, {}), NDIS_STATUS_SUCCESS);
        registry.PutString(key, "Long", std::string(c.characters, 'N'));
        const NDIS_HANDLE adapter = Add();
        WithConfiguration(adapter, [&](NDIS_HANDLE configuration) {
            // Starts as success so that a refusal must really write a failure status to pass.
            NDIS_STATUS status = NDIS_STATUS_SUCCESS;
            NDIS_CONFIGURATION_PARAMETER* parameter = nullptr;
            const NDIS_STRING name = NDIS_STRING_CONST("Long");
            NdisReadConfiguration(&status, &parameter, configuration, &name, NdisParameterString);
            EXPECT_EQ(status == NDIS_STATUS_SUCCESS, c.handed_out) << c.characters;
            EXPECT_EQ(parameter != nullptr, c.handed_out) << c.characters;
            if (parameter) {
                const bool wide = c.family != WindowsVersion::kWindows98;
                EXPECT_EQ(parameter->ParameterData.StringData.Length,
                          c.characters * (wide ? 2 : 1));
            }
        });
    }

    for (const WindowsVersion family : {WindowsVersion::kWindows2000, WindowsVersion::kWindowsMe}) {
        ASSERT_EQ(Load(family, {}), NDIS_STATUS_SUCCESS);
        registry.PutString(key, "Price", "5\x80\xE9");  // euro sign, e acute
        const NDIS_HANDLE adapter = Add();
        WithConfiguration(adapter, [&](NDIS_HANDLE configuration) {
            NDIS_STATUS status = NDIS_STATUS_FAILURE;
            NDIS_CONFIGURATION_PARAMETER* parameter = nullptr;
            const NDIS_STRING name = NDIS_STRING_CONST("Price");
            NdisReadConfiguration(&status, &parameter, configuration, &name, NdisParameterString);
            ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
            const NDIS_STRING& text = parameter->ParameterData.StringData;
            if (family == WindowsVersion::kWindows2000) {
                // The wide family converts through Windows-1252, where byte 0x80 is U+20AC and
                // 0xE9 is U+00E9. Copying bytes straight into 16-bit units would get the euro sign
                // wrong.
                EXPECT_EQ(std::u16string(text.Buffer, text.Length / 2), u"5\u20AC\u00E9");
            } else {
                // The narrow family hands out the stored bytes unchanged.
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.Buffer), text.Length),
                          "5\x80\xE9");
            }
        });
    }
    EXPECT_TRUE(Violations().empty());
}

TEST_F(Host, ChecksPoolUse) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {}), NDIS_STATUS_SUCCESS);
    // Blocks with this tag must be overwritten before they are freed; other tags are not held to
    // that rule.
    host->RequireWipeOnFree(0x50495057);  // "WPIP"
    host->RunInDriver([&] {
        void* block = nullptr;
        ASSERT_EQ(NdisAllocateMemoryWithTag(&block, 16, 0x50495057), NDIS_STATUS_SUCCESS);
        EXPECT_NE(static_cast<unsigned char*>(block)[0], 0) << "fresh pool is not zeroed";
        NdisFreeMemory(block, 16, 0);
        void* other = nullptr;
        ASSERT_EQ(NdisAllocateMemoryWithTag(&other, 16, kTag), NDIS_STATUS_SUCCESS);
        // The wrong length is reported, yet the block is still released, which is why no live
        // allocations remain at the end.
        NdisFreeMemory(other, 8, 0);
        int local = 0;
        NdisFreeMemory(&local, sizeof local, 0);
    });
    EXPECT_EQ(Violations(),
              (std::vector<std::string>{"freed 'WPIP' block without wiping it",
                                        "freed 'TEST' block of 16 bytes with length 8",
                                        "freed memory that was not allocated from the pool"}));
    EXPECT_TRUE(host->LiveAllocations().empty());
}

TEST_F(Host, CatchesReentryResetRulesAndUseAfterHalt) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    // The inner call enters the adapter while its outer handler is still running.
    host->RunAsHandler(adapter, [&] { host->RunAsHandler(adapter, [] {}); });
    // No reset has been requested yet, so there is nothing to complete.
    host->RunAsHandler(adapter, [&] { NdisMResetComplete(adapter, NDIS_STATUS_SUCCESS, TRUE); });
    BOOLEAN addressing = FALSE;
    EXPECT_EQ(host->ResetAdapter(adapter, &addressing), NDIS_STATUS_PENDING);
    host->RunAsHandler(adapter, [&] {
        // The first call completes the reset that Reset left pending. The second finds none open
        // and is reported, and only the first is counted as a completion.
        NdisMResetComplete(adapter, NDIS_STATUS_SUCCESS, TRUE);
        NdisMResetComplete(adapter, NDIS_STATUS_SUCCESS, TRUE);
        // Halt does not cancel this timer, so it is still armed when the adapter goes away.
        NdisMSetPeriodicTimer(&Adapter(adapter).timer, 100);
    });
    EXPECT_EQ(host->ResetCompletions().size(), 1u);
    host->HaltAdapter(adapter);
    // The clock runs in microseconds and the timer in milliseconds, so this reaches exactly the
    // first expiry of the 100 ms period and yields one report.
    scheduler.Advance(100'000);
    host->RunAsHandler(adapter, [&] { NdisMIndicateStatusComplete(adapter); });
    EXPECT_EQ(Violations(),
              (std::vector<std::string>{
                  "handler re-entered", "reset completed without a pended reset",
                  "reset completed without a pended reset", "armed timer still held after halt",
                  "timer fired for an adapter that is not running",
                  "status indicated for an adapter that is not running"}));
}

TEST_F(Host, TimersRunOnTheClockAndCancelOnlyWhatIsQueued) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    TestAdapter& state = Adapter(adapter);
    host->RunAsHandler(adapter, [&] { NdisMSetPeriodicTimer(&state.timer, 1000); });
    // A period of 1000 ms expires at 1, 2 and 3 seconds within these 3.5 seconds.
    scheduler.Advance(3'500'000);
    EXPECT_EQ(state.timer_runs, 3);
    host->RunAsHandler(adapter, [&] {
        // An expiry that falls due while a handler runs waits for it; a cancel then drops it.
        KeStallExecutionProcessor(600'000);
        EXPECT_EQ(state.timer_runs, 3);
        BOOLEAN cancelled = FALSE;
        NdisMCancelTimer(&state.timer, &cancelled);
        EXPECT_TRUE(cancelled);
        // The first cancel removed the waiting expiry and ended the period, so a second one finds
        // nothing queued.
        NdisMCancelTimer(&state.timer, &cancelled);
        EXPECT_FALSE(cancelled);
    });
    // Covers three more periods, to show that the cancelled timer does not come back.
    scheduler.Advance(3'000'000);
    EXPECT_EQ(state.timer_runs, 3);
    host->RunAsHandler(adapter, [&] { NdisMSetTimer(&state.timer, 10); });
    scheduler.Advance(1'000'000);
    EXPECT_EQ(state.timer_runs, 4);
    host->HaltAdapter(adapter);
    EXPECT_TRUE(Violations().empty());
}

TEST_F(Host, LooksAtTheLineInAnEventOfItsOwnAfterTheCardsChange) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, TRUE, 10, nullptr}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    TestAdapter& state = Adapter(adapter);
    // The command completes while interrupts are still disabled, so EV_CMD is pending in the
    // status register but the line is down. Enabling it later raises the line at a known moment.
    card.WriteRegister(REG_COMMAND, 0x0001);
    scheduler.Advance(1000);
    ASSERT_EQ(card.ReadRegister(REG_EV_STAT) & EV_CMD, EV_CMD);
    const sim::Microseconds raised_at = scheduler.Now();
    card.WriteRegister(REG_INT_EN, EV_CMD);  // the line goes up inside this write
    EXPECT_TRUE(card.InterruptAsserted());
    EXPECT_EQ(state.isr_runs, 0) << "nothing runs on the stack of the card's change";
    EXPECT_TRUE(scheduler.RunNext());
    EXPECT_EQ(state.isr_runs, 1);
    EXPECT_EQ(state.handler_runs, 0) << "the deferred handler is an event of its own";
    // Runs what is due at the instant the line rose without letting time pass, so the deferred
    // handler must be due at that same instant.
    scheduler.RunUntil(raised_at);
    EXPECT_EQ(state.handler_runs, 1);
    // The handler acknowledged the events and the line fell, so the ISR is not called again.
    EXPECT_EQ(state.isr_runs, 1);
    host->HaltAdapter(adapter);
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST_F(Host, ADeviceEventRunsInsideAStallWhileADueTimerWaitsForTheTopLevel) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, TRUE, 10, nullptr}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    TestAdapter& state = Adapter(adapter);
    host->RunAsHandler(adapter, [&] {
        // Due after 1 ms, well inside the 5000 microsecond stall below, so only the running
        // handler holds it back.
        NdisMSetTimer(&state.timer, 1);
        WRITE_PORT_USHORT(0xE000 + REG_INT_EN, EV_CMD);
        WRITE_PORT_USHORT(0xE000 + REG_COMMAND, 0x0001);
        KeStallExecutionProcessor(5000);
        EXPECT_EQ(READ_PORT_USHORT(0xE000 + REG_EV_STAT) & EV_CMD, EV_CMD)
            << "the card completed its command during the stall";
        EXPECT_EQ(state.timer_runs, 0);
        EXPECT_EQ(state.isr_runs, 0) << "held back while the handler runs";
    });
    // Both the interrupt and the expiry were held over and are due now, so they run without the
    // clock moving.
    scheduler.RunUntil(scheduler.Now());
    EXPECT_EQ(state.isr_runs, 1);
    EXPECT_EQ(state.timer_runs, 1);
    host->HaltAdapter(adapter);
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST_F(Host, ServesWhatCameDuringAHandlerAfterItInOrderFromTheTopLevel) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, TRUE, 10, nullptr}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    TestAdapter& state = Adapter(adapter);
    const auto order = [&] { return std::string(state.order, state.ran); };
    host->RunAsHandler(adapter, [&] {
        NdisMSetTimer(&state.timer, 1);
        WRITE_PORT_USHORT(0xE000 + REG_INT_EN, EV_CMD);
        WRITE_PORT_USHORT(0xE000 + REG_COMMAND, 0x0001);
        KeStallExecutionProcessor(500);  // the card completes: its interrupt waits
        // Top-level events that come while a handler runs (the owner runs the queue from
        // inside it) wait too: the timer expiry goes behind the interrupt.
        scheduler.RunUntil(scheduler.Now() + 1000);
        EXPECT_EQ(order(), "");
    });
    EXPECT_EQ(order(), "") << "nothing runs on the stack of the owner's call";
    ASSERT_TRUE(scheduler.RunNext());
    EXPECT_EQ(order(), "I");
    ASSERT_TRUE(scheduler.RunNext());
    EXPECT_EQ(order(), "IT");
    scheduler.RunUntil(scheduler.Now());
    // The deferred handler is queued only once the ISR has run. By then the timer expiry was
    // already waiting, so it goes first and the order is I, T, D.
    EXPECT_EQ(order(), "ITD");
    host->HaltAdapter(adapter);
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST_F(Host, GivesUpOnALineTheDriverNeverQuiets) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, TRUE, 10, nullptr, true}),
              NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    card.WriteRegister(REG_INT_EN, EV_CMD);
    card.WriteRegister(REG_COMMAND, 0x0001);
    scheduler.Advance(1000);
    // The host serves a line that stays up 64 times, then stops and records a single violation.
    EXPECT_EQ(Adapter(adapter).isr_runs, 64);
    EXPECT_EQ(Adapter(adapter).handler_runs, 64);
    card.WriteRegister(REG_INT_EN, 0);  // the line moves: looked at once more, no new storm
    card.WriteRegister(REG_INT_EN, EV_CMD);
    scheduler.Advance(1000);
    // Lowering and raising the line earns one more look, from 64 to 65, and not another round of
    // 64.
    EXPECT_EQ(Adapter(adapter).isr_runs, 65);
    EXPECT_EQ(Violations(), std::vector<std::string>{"interrupt line never quieted"});
    host->HaltAdapter(adapter);
}

TEST_F(Host, DeliversInterruptsOnlyOnTheConnectedLine) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, TRUE, 10, nullptr}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    TestAdapter& state = Adapter(adapter);
    card.WriteRegister(REG_INT_EN, EV_CMD);
    card.WriteRegister(REG_COMMAND, 0x0001);
    scheduler.Advance(1000);
    EXPECT_EQ(state.isr_runs, 1);
    EXPECT_EQ(state.handler_runs, 1);
    host->HaltAdapter(adapter);
    EXPECT_EQ(Violations(), std::vector<std::string>{});

    // Registering vector 11 succeeds, but the card's slot uses 10. The test writes only the
    // command here, as EV_CMD was enabled above and nothing in the test cleared it.
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, TRUE, 11, nullptr}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE other = Add();
    card.WriteRegister(REG_COMMAND, 0x0001);
    scheduler.Advance(1000);
    EXPECT_EQ(Adapter(other).isr_runs, 0) << "vector 11 is not the card's line";
    host->HaltAdapter(other);

    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {true, FALSE, 10, nullptr}), NDIS_STATUS_SUCCESS);
    // Initialize passes on the refused registration, so adding the adapter itself fails.
    Add(NDIS_STATUS_FAILURE);
    EXPECT_EQ(Violations(), std::vector<std::string>{"shared interrupt without an ISR"});
}

// A device of two port regions that answers each read with its region and offset.
class EchoDevice : public bus::Device {
  public:
    std::vector<bus::Region> Regions() const override {
        return {{bus::RegionKind::kIoPorts, 16}, {bus::RegionKind::kIoPorts, 8}};
    }
    std::uint16_t Read16(std::size_t region, std::uint32_t offset) override {
        // Encodes where an access landed: region 1, offset 2 reads as 0x0102, so a test can tell
        // from the value that the host translated the port correctly.
        return static_cast<std::uint16_t>(region << 8 | offset);
    }
    std::uint8_t Read8(std::size_t, std::uint32_t offset) override {
        return static_cast<std::uint8_t>(offset);
    }
    void Write16(std::size_t region, std::uint32_t offset, std::uint16_t value) override {
        // Records writes with the translated region and offset, for comparison after the handler
        // has run.
        writes.push_back({region, offset, value});
    }
    void Write8(std::size_t, std::uint32_t, std::uint8_t) override {}
    std::uint32_t ReadConfig(std::uint32_t, void*, std::uint32_t) override { return 0; }
    std::uint32_t WriteConfig(std::uint32_t, const void*, std::uint32_t) override { return 0; }
    bool InterruptAsserted() const override { return false; }
    void SetInterruptListener(std::function<void()>) override {}

    struct Write {
        std::size_t region;
        std::uint32_t offset;
        std::uint16_t value;
        friend bool operator==(const Write&, const Write&) = default;
    };
    std::vector<Write> writes;
};

TEST_F(Host, ReportsWhatTheBusAssignedAndReachesTheDeviceThroughIt) {
    EchoDevice echo;
    // A second adapter on an ISA slot with base 0x300 and interrupt 5, beside the fixture's PCI
    // card.
    const bus::SlotId isa = bus.Attach(echo, {bus::BusKind::kIsa, 0x300, 0, 5});
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {}), NDIS_STATUS_SUCCESS);
    const NDIS_HANDLE adapter = Add();
    AdapterDescription description;
    description.slot = isa;
    description.registry_key = key;
    NDIS_STATUS status = NDIS_STATUS_FAILURE;
    const NDIS_HANDLE other = host->AddAdapter(description, &status);
    ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
    host->RunAsHandler(other, [&] {
        alignas(NDIS_RESOURCE_LIST) unsigned char bytes[256];
        auto* list = reinterpret_cast<NDIS_RESOURCE_LIST*>(bytes);
        UINT size = sizeof bytes;
        NdisMQueryAdapterResources(&status, Adapter(other).configuration_context, list, &size);
        ASSERT_EQ(status, NDIS_STATUS_SUCCESS);
        // One descriptor for each of the two port regions, then one for the interrupt.
        ASSERT_EQ(list->Count, 3u);
        const CM_PARTIAL_RESOURCE_DESCRIPTOR* d = list->PartialDescriptors;
        // The start sits 4-aligned in the packed descriptor: read it by value.
        const auto start = [](const CM_PARTIAL_RESOURCE_DESCRIPTOR& descriptor) -> LONGLONG {
            return descriptor.u.Port.Start.QuadPart;
        };
        EXPECT_EQ(d[0].Type, CmResourceTypePort);
        EXPECT_EQ(start(d[0]), 0x300);
        EXPECT_EQ(d[0].u.Port.Length, 16u);
        // The regions are laid out one after the other, so the second starts at 0x300 + 16 = 0x310
        // and ends at 0x317.
        EXPECT_EQ(start(d[1]), 0x310);
        EXPECT_EQ(d[1].u.Port.Length, 8u);
        EXPECT_EQ(d[2].Type, CmResourceTypeInterrupt);
        EXPECT_EQ(d[2].Flags, CM_RESOURCE_INTERRUPT_LATCHED);
        EXPECT_EQ(d[2].u.Interrupt.Vector, 5u);

        ULONG port = 0;
        // Claims 0x300 to 0x31F, eight ports more than the device decodes. Port 0x318 can
        // therefore be read as all ones without a violation.
        ASSERT_EQ(NdisMRegisterIoPortRange(&port, other, 0x300, 0x20), NDIS_STATUS_SUCCESS);
        EXPECT_EQ(READ_PORT_USHORT(0x312), 0x0102);
        EXPECT_EQ(READ_PORT_UCHAR(0x30F), 0x0F);
        WRITE_PORT_USHORT(0x304, 0xBEEF);
        EXPECT_EQ(READ_PORT_USHORT(0x318), 0xFFFF) << "claimed, but no device decodes it";
        unsigned char config[4] = {};
        // The echo device has no configuration space and reports zero bytes read.
        EXPECT_EQ(NdisReadPciSlotInformation(other, 0, 0, config, sizeof config), 0u);
        NdisMDeregisterIoPortRange(other, 0x300, 0x20, port);
    });
    EXPECT_EQ(echo.writes, (std::vector<EchoDevice::Write>{{0, 4, 0xBEEF}}));
    host->HaltAdapter(other);
    host->HaltAdapter(adapter);
    // The echo device is local to this test while the bus belongs to the fixture, so it must be
    // detached before it goes out of scope.
    bus.Detach(isa);
    EXPECT_EQ(Violations(), std::vector<std::string>{});
}

TEST_F(Host, AccessesOutsideWhatWasClaimedReadAllOnesAndAreReported) {
    ASSERT_EQ(Load(WindowsVersion::kWindowsXp, {}), NDIS_STATUS_SUCCESS);
    host->RunInDriver([] {
        // The card sits at this port, but no adapter was added and so nothing claimed it. The read
        // returns all ones in the width of the access and is reported.
        EXPECT_EQ(READ_PORT_USHORT(0xE000), 0xFFFF);
        WRITE_PORT_UCHAR(0xE002, 1);
        EXPECT_EQ(READ_REGISTER_UCHAR(0x1000), 0xFF);
        WRITE_REGISTER_USHORT(0x1000, 1);
    });
    EXPECT_EQ(Violations(),
              (std::vector<std::string>{
                  "read of unclaimed port 0xe000", "write of unclaimed port 0xe002",
                  "read of unmapped address 0x1000", "write of unmapped address 0x1000"}));
}

}  // namespace
}  // namespace hvw::ndis
