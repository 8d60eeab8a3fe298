// The shared radio medium: radios attach with a MAC address and a channel, and every frame one
// sends reaches the others on its channel as 802.11b's DCF would carry it, on the machine's
// virtual clock.
//
// Timing rules (all in virtual microseconds, every step a device event):
// - A frame's airtime is its PLCP preamble and header (long 192, short 96; 1 Mbit/s is always
//   long) plus its bytes and FCS at its rate, rounded up (phy.h).
// - Access: a radio with a frame to send waits until its channel is idle, then DIFS (50), then a
//   backoff of 0 to CW slots (20 each) drawn from the medium's seeded generator. A transmission
//   starting meanwhile freezes the countdown; it resumes with the slots left, DIFS after the
//   channel is idle again. Every attempt draws a new backoff; CW starts at 31 and doubles (to
//   1023) with every retry of the same frame.
// - Collisions: transmissions that overlap in time on one channel are all lost at every
//   receiver (all radios on a channel hear each other, whatever their knobs; channels do not
//   interfere with each other). Two radios whose countdowns end in the same microsecond
//   collide, as under the real DCF.
// - ACKs: a unicast management or data frame received intact is acknowledged by its addressee
//   SIFS (10) after it ends, at the highest of 1 and 2 Mbit/s not above the frame's rate, with
//   the frame's preamble, without contention. The sender waits SIFS, the ACK's airtime and one
//   slot; without an ACK it retries with the retry bit set, up to the retry limit of attempts.
//   Group frames and ACKs are never acknowledged or retried.
// - The medium plays the MAC hardware's part for every radio: it stamps the sequence number
//   (first attempt only), the duration (SIFS and the ACK for unicast, 0 for group frames) and
//   the FCS; a receiver drops frames whose FCS fails, ACKs a retry it already has without
//   passing it up again, keeps ACKs to itself, and passes up only frames addressed to it or to
//   a group unless it is promiscuous.
// - Receiver knobs: a lost frame never reaches that receiver; a corrupted one arrives with a
//   flipped bit, fails its FCS and is dropped (so neither is acknowledged).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <span>
#include <vector>

#include "air/fcs.h"
#include "air/mac_address.h"
#include "air/phy.h"
#include "air/random.h"
#include "sim/scheduler.h"

namespace hvw::air {

using RadioId = std::uint32_t;
using Channel = std::uint8_t;

struct ReceivedFrame {
    std::span<const std::uint8_t> bytes;  // header and body, FCS checked and removed
    Rate rate = Rate::k1Mbps;
    Preamble preamble = Preamble::kLong;
    int signal_dbm = 0;
    sim::Microseconds start = 0;  // when its preamble began
};

enum class TransmitOutcome {
    kAcknowledged,
    kSent,        // a group frame or an ACK-less one: it went out once
    kRetryLimit,  // every attempt went unacknowledged
    kDropped,     // the radio was switched off or detached before the frame went out
};

struct TransmitReport {
    std::uint64_t tag = 0;  // the caller's, from TransmitOptions
    TransmitOutcome outcome = TransmitOutcome::kSent;
    std::uint32_t attempts = 0;
};

// What a station-side radio (the card, an access point, a peer) implements.
class RadioListener {
  public:
    virtual ~RadioListener() = default;
    virtual void OnReceive(const ReceivedFrame& frame) = 0;
    virtual void OnTransmitDone(const TransmitReport&) {}
};

struct TransmitOptions {
    Rate rate = Rate::k2Mbps;
    Preamble preamble = Preamble::kLong;
    std::uint64_t tag = 0;
};

struct ReceiveKnobs {
    double loss = 0;        // probability that a frame never reaches this radio
    double corruption = 0;  // probability that it arrives with a bad FCS
    int signal_dbm = -40;   // signal level of every transmitter unless SetSignal names it
    bool promiscuous = false;
};

// One transmission as it starts, for monitors.
struct AirFrame {
    sim::Microseconds start = 0;
    sim::Microseconds end = 0;
    Channel channel = 0;
    RadioId transmitter = 0;
    std::span<const std::uint8_t> bytes;  // with the FCS
    Rate rate = Rate::k1Mbps;
    Preamble preamble = Preamble::kLong;
};

class AirObserver {
  public:
    virtual ~AirObserver() = default;
    virtual void OnAir(const AirFrame& frame) = 0;
};

struct MediumCounters {
    std::uint64_t transmissions = 0;  // ACKs and retries included
    std::uint64_t acks = 0;
    std::uint64_t retries = 0;
    std::uint64_t collisions = 0;  // transmissions lost to an overlap
    std::uint64_t lost = 0;        // per receiver
    std::uint64_t corrupted = 0;   // per receiver
    std::uint64_t duplicates = 0;  // retries acknowledged again but not passed up
};

class Medium {
  public:
    struct Options {
        std::uint64_t seed = 1;
        std::uint32_t retry_limit = 7;  // attempts of one unicast frame
    };

    explicit Medium(sim::Scheduler& scheduler) : Medium(scheduler, Options{}) {}
    Medium(sim::Scheduler& scheduler, Options options);
    Medium(const Medium&) = delete;
    Medium& operator=(const Medium&) = delete;
    ~Medium();

    // The listener must outlive the radio's attachment. Ids are never reused.
    RadioId Attach(MacAddress address, Channel channel, RadioListener& listener);
    // Queued frames are reported dropped; a frame already on the air finishes.
    void Detach(RadioId radio);
    void SetChannel(RadioId radio, Channel channel);
    // A switched-off radio drops its queue and neither sends, receives nor acknowledges.
    void SetEnabled(RadioId radio, bool enabled);
    ReceiveKnobs& Knobs(RadioId radio);
    void SetSignal(RadioId receiver, MacAddress transmitter, int signal_dbm);

    // Queues a frame (header and body, no FCS) behind the radio's earlier ones. One shorter than
    // an ACK, or from a detached or switched-off radio, is reported dropped at once.
    void Transmit(RadioId radio, std::vector<std::uint8_t> frame, TransmitOptions options = {});

    void AddObserver(AirObserver& observer);
    void RemoveObserver(AirObserver& observer);

    const MediumCounters& Counters() const { return counters_; }
    sim::Scheduler& Clock() { return scheduler_; }

  private:
    enum class Access { kIdle, kDeferring, kCountingDown, kTransmitting, kAwaitingAck };

    struct Outgoing {
        std::vector<std::uint8_t> frame;
        TransmitOptions options;
    };

    struct Radio {
        MacAddress address;
        Channel channel = 0;
        RadioListener* listener = nullptr;
        bool attached = true;
        bool enabled = true;
        ReceiveKnobs knobs;
        std::map<MacAddress, int> signals;
        std::deque<Outgoing> queue;
        Access access = Access::kIdle;
        std::uint32_t attempts = 0;
        std::uint32_t contention_window = timing::kContentionWindowMin;
        std::uint32_t backoff_slots = 0;
        sim::Microseconds countdown_start = 0;
        sim::EventId event;      // the countdown or the ACK timeout
        sim::EventId ack_event;  // an ACK this radio owes, SIFS after the frame
        std::uint16_t next_sequence = 0;
        std::map<MacAddress, std::uint16_t> last_sequence;  // duplicate filter per transmitter
    };

    struct Transmission {
        std::uint64_t id = 0;
        RadioId sender = 0;
        Channel channel = 0;
        sim::Microseconds start = 0;
        sim::Microseconds end = 0;
        std::vector<std::uint8_t> bytes;  // with FCS
        Rate rate = Rate::k1Mbps;
        Preamble preamble = Preamble::kLong;
        bool collided = false;
        bool is_response = false;  // an ACK, sent without contention
        sim::EventId end_event;
    };

    bool ChannelBusy(Channel channel) const;
    void StartAccess(RadioId radio);
    void ScheduleCountdown(RadioId radio);
    void CountdownDone(RadioId radio);
    void SendAttempt(RadioId radio);
    void Emit(RadioId sender, std::vector<std::uint8_t> bytes, Rate rate, Preamble preamble,
              bool is_response);
    void EndTransmission(std::uint64_t id);
    void ChannelBecameBusy(Channel channel);
    void ChannelBecameIdle(Channel channel);
    void Deliver(const Transmission& transmission, RadioId receiver);
    // Draws the receiver's loss and corruption; the frame it got is left in scratch_.
    bool ArrivesIntact(const Transmission& transmission, Radio& radio);
    // ACKs a frame addressed to the radio; false for a retry it already has.
    bool AcknowledgeNew(RadioId radio, std::span<const std::uint8_t> frame,
                        const Transmission& transmission);
    int SignalAt(const Radio& radio, std::span<const std::uint8_t> frame) const;
    void SendAck(RadioId from, MacAddress to, Rate rate, Preamble preamble);
    void AckTimedOut(RadioId radio);
    void Finish(RadioId radio, TransmitOutcome outcome);
    void DropQueue(RadioId radio);
    bool NeedsAck(std::span<const std::uint8_t> frame) const;

    sim::Scheduler& scheduler_;
    Options options_;
    Random random_;
    FrameCheck fcs_;
    std::deque<Radio> radios_;
    std::vector<Transmission> on_air_;
    std::uint64_t next_transmission_ = 1;
    std::vector<AirObserver*> observers_;
    MediumCounters counters_;
    std::vector<std::uint8_t> scratch_;
};

}  // namespace hvw::air
