// The bus: where regions land, what a slot reports, and whose line a listener hears.

#include "bus/bus.h"

#include <gtest/gtest.h>

namespace hvw::bus {
namespace {

// A device whose registers do nothing: reads give 0 and writes are dropped. What it offers the
// tests is a chosen list of regions, an interrupt level they can set and a view of whether the bus
// still holds its callback.
class FakeDevice : public Device {
  public:
    explicit FakeDevice(std::vector<Region> regions) : regions_(std::move(regions)) {}

    std::vector<Region> Regions() const override { return regions_; }
    std::uint16_t Read16(std::size_t, std::uint32_t) override { return 0; }
    std::uint8_t Read8(std::size_t, std::uint32_t) override { return 0; }
    void Write16(std::size_t, std::uint32_t, std::uint16_t) override {}
    void Write8(std::size_t, std::uint32_t, std::uint8_t) override {}
    std::uint32_t ReadConfig(std::uint32_t, void*, std::uint32_t) override { return 0; }
    std::uint32_t WriteConfig(std::uint32_t, const void*, std::uint32_t) override { return 0; }
    bool InterruptAsserted() const override { return asserted; }
    void SetInterruptListener(std::function<void()> listener) override {
        listener_ = std::move(listener);
    }

    // Sets the level before telling the listener, so that a listener which samples the line at
    // once finds it asserted.
    void Raise() {
        asserted = true;
        if (listener_) {
            listener_();
        }
    }
    bool HasListener() const { return static_cast<bool>(listener_); }

    // Open to the tests so that the level can change without the listener being told.
    bool asserted = false;

  private:
    std::vector<Region> regions_;
    std::function<void()> listener_;
};

constexpr Region kPorts64{RegionKind::kIoPorts, 64};
constexpr Region kPorts16{RegionKind::kIoPorts, 16};
constexpr Region kWindow{RegionKind::kMemory, 4096};

// Ports and memory are laid out by separate cursors: the 64 ports end at 0xE03F and the next 16
// start at 0xE040, although a memory region stands between them in the device's list.
TEST(Bus, MapsEachRegionAtTheNextFreePlaceOfItsKind) {
    FakeDevice device({kPorts64, kWindow, kPorts16});
    Bus bus;
    const SlotId slot = bus.Attach(device, {BusKind::kPci, 0xE000, 0xF4000000, 10});
    EXPECT_EQ(bus.Resources(slot), (std::vector<AssignedResource>{
                                       {ResourceKind::kPorts, 0xE000, 64, 0, false},
                                       {ResourceKind::kMemory, 0xF4000000, 4096, 0, false},
                                       {ResourceKind::kPorts, 0xE040, 16, 0, false},
                                       {ResourceKind::kInterrupt, 0, 0, 10, false},
                                   }));

    // A case sets exactly one of port and physical, as the loop reads physical whenever port is
    // empty. An empty lands means that nothing may decode there.
    struct Case {
        std::optional<std::uint32_t> port;
        std::optional<std::uint64_t> physical;
        std::optional<std::pair<std::size_t, std::uint32_t>> lands;  // region, offset
    };
    // Probes the first and last address of each region and the places just outside. The last case
    // takes a valid port number as a physical address and must find nothing, since the two spaces
    // are separate.
    const Case cases[] = {
        {0xE000, {}, {{0, 0}}},     {0xE03F, {}, {{0, 63}}},
        {0xE040, {}, {{2, 0}}},     {0xE04F, {}, {{2, 15}}},
        {0xE050, {}, {}},           {0xDFFF, {}, {}},
        {{}, 0xF4000000, {{1, 0}}}, {{}, 0xF4000FFF, {{1, 4095}}},
        {{}, 0xF4001000, {}},       {{}, 0xE000, {}},
    };
    for (const Case& c : cases) {
        const std::optional<Target> target =
            c.port ? bus.DecodePort(*c.port) : bus.DecodeMemory(*c.physical);
        // Must stop the test on a mismatch, because the comparison below dereferences lands
        // whenever a target was found.
        ASSERT_EQ(target.has_value(), c.lands.has_value()) << (c.port ? *c.port : *c.physical);
        if (target) {
            EXPECT_EQ(target->device, &device);
            EXPECT_EQ(target->slot, slot);
            EXPECT_EQ(std::make_pair(target->region, target->offset), *c.lands);
        }
    }
}

// Also shows that two devices with separate port ranges decode to their own slots, and that
// raising one line leaves the other slot's level and listener untouched.
TEST(Bus, LatchesInterruptsOffPciAndTellsEachSlotsListenerOnly) {
    FakeDevice isa({kPorts64});
    FakeDevice pc_card({kPorts64});
    Bus bus;
    const SlotId first = bus.Attach(isa, {BusKind::kIsa, 0x300, 0, 5});
    const SlotId second = bus.Attach(pc_card, {BusKind::kPcCard, 0x340, 0, 11});
    EXPECT_TRUE(bus.Resources(first).back().latched);
    EXPECT_EQ(bus.Resources(second).back(),
              (AssignedResource{ResourceKind::kInterrupt, 0, 0, 11, true}));
    EXPECT_EQ(bus.DecodePort(0x340)->device, &pc_card);
    EXPECT_EQ(bus.InterruptLine(second), 11u);

    int heard_first = 0;
    int heard_second = 0;
    // The bus has its callback in the device by now, but the slot's listener is still empty, so
    // the call ends there. The later Raise is then the single one counted.
    pc_card.Raise();  // nobody listens yet
    bus.SetInterruptListener(first, [&] { ++heard_first; });
    bus.SetInterruptListener(second, [&] {
        ++heard_second;
        // Samples the line from inside the notification, when the device must already report the
        // new level.
        EXPECT_TRUE(bus.InterruptAsserted(second));
    });
    pc_card.Raise();
    EXPECT_EQ(heard_first, 0);
    EXPECT_EQ(heard_second, 1);
    EXPECT_FALSE(bus.InterruptAsserted(first));
}

// The devices are declared outside the block so that they outlive the bus and can be asked, once
// it is gone, whether its callback went with it.
TEST(Bus, LetsGoOfADetachedDeviceAndOfAllWhenItGoes) {
    FakeDevice kept({kPorts16});
    FakeDevice ejected({kPorts16});
    {
        Bus bus;
        bus.Attach(kept, {BusKind::kIsa, 0x300, 0, 5});
        const SlotId slot = bus.Attach(ejected, {BusKind::kPcCard, 0x340, 0, 11});
        // With the line high, the false answer from InterruptAsserted after Detach has to come
        // from the emptied slot and not from a quiet device.
        ejected.asserted = true;
        bus.Detach(slot);
        EXPECT_FALSE(ejected.HasListener());
        EXPECT_EQ(bus.DeviceAt(slot), nullptr);
        EXPECT_FALSE(bus.DecodePort(0x340));
        EXPECT_FALSE(bus.InterruptAsserted(slot));
        // Detaching one slot must leave the callback of the other in place; that one is removed by
        // the bus's destructor at the end of the block.
        EXPECT_TRUE(kept.HasListener());
    }
    EXPECT_FALSE(kept.HasListener());
}

}  // namespace
}  // namespace hvw::bus
