/*
 * Simulates a shared radio channel with contention, collisions, acknowledgements and retries. A
 * queued frame waits through DIFS and a random backoff, goes on air in Emit, and is handed to the
 * other radios when its end event runs. Each radio moves through its Access states, and the
 * pending step is held in its event field, while an ACK it owes has its own event so that both can
 * be outstanding. The list of transmissions on air decides whether a channel is busy, and changes
 * to it freeze or resume the countdowns. All random draws come from one seeded generator, so their
 * order shapes a run.
 */
#include "air/medium.h"

#include <algorithm>
#include <utility>

#include "air/frame_format.h"
#include "air/frames.h"

namespace hvw::air {
namespace {

constexpr std::size_t kAddress1Offset = 4;
constexpr std::size_t kAddress2Offset = 10;

MacAddress AddressAt(std::span<const std::uint8_t> frame, std::size_t at) {
    return MacAddress::From(frame.subspan(at).first<6>());
}

// Bits 2-3 of the first byte hold the type and bits 4-7 the subtype: 0xD4 gives type 1, control,
// and subtype 0xD.
FrameType TypeOf(std::span<const std::uint8_t> frame) {
    return static_cast<FrameType>((frame[0] >> 2) & 0x3);
}

bool IsAck(std::span<const std::uint8_t> frame) {
    return TypeOf(frame) == FrameType::kControl && (frame[0] >> 4) == subtype::kAck;
}

// Control frames lack the full header, so this test must pass before the second address, sequence
// control or duration is touched.
bool HasSequence(std::span<const std::uint8_t> frame) {
    return frame.size() >= kHeaderLength && TypeOf(frame) != FrameType::kControl;
}

}  // namespace

Medium::Medium(sim::Scheduler& scheduler, Options options)
    : scheduler_(scheduler), options_(options), random_(options.seed) {}

Medium::~Medium() {
    // Pending events capture this medium and must not outlive it.
    for (Radio& radio : radios_) {
        scheduler_.Cancel(radio.event);
        scheduler_.Cancel(radio.ack_event);
    }
    for (const Transmission& transmission : on_air_) {
        scheduler_.Cancel(transmission.end_event);
    }
}

RadioId Medium::Attach(MacAddress address, Channel channel, RadioListener& listener) {
    Radio& radio = radios_.emplace_back();
    radio.address = address;
    radio.channel = channel;
    radio.listener = &listener;
    // The id is the index in radios_. Detach only clears a flag and erases nothing, so the ids of
    // other radios stay valid.
    return static_cast<RadioId>(radios_.size() - 1);
}

void Medium::Detach(RadioId radio) {
    DropQueue(radio);
    scheduler_.Cancel(radios_[radio].ack_event);
    radios_[radio].attached = false;
}

void Medium::SetChannel(RadioId id, Channel channel) {
    Radio& radio = radios_[id];
    radio.channel = channel;
    // Only a waiting radio has to be planned again. A frame already on air keeps the channel
    // stored in its Transmission. The remaining backoff slots carry over, but the DIFS wait starts
    // afresh.
    if (radio.access == Access::kCountingDown || radio.access == Access::kDeferring) {
        scheduler_.Cancel(radio.event);
        if (ChannelBusy(channel)) {
            radio.access = Access::kDeferring;
        } else {
            ScheduleCountdown(id);
        }
    }
}

void Medium::SetEnabled(RadioId radio, bool enabled) {
    if (!enabled) {
        DropQueue(radio);
        scheduler_.Cancel(radios_[radio].ack_event);
    }
    radios_[radio].enabled = enabled;
}

ReceiveKnobs& Medium::Knobs(RadioId radio) {
    return radios_[radio].knobs;
}

void Medium::SetSignal(RadioId receiver, MacAddress transmitter, int signal_dbm) {
    radios_[receiver].signals[transmitter] = signal_dbm;
}

void Medium::Transmit(RadioId id, std::vector<std::uint8_t> frame, TransmitOptions options) {
    Radio& radio = radios_[id];
    // A refused frame is reported from inside this call, with zero attempts. The minimum length
    // guarantees that the receiver address can be read later.
    if (!radio.attached || !radio.enabled || frame.size() < kAckLength) {
        radio.listener->OnTransmitDone({options.tag, TransmitOutcome::kDropped, 0});
        return;
    }
    radio.queue.push_back({std::move(frame), options});
    // A radio that is not idle already has an access under way; Finish will start the next one for
    // this entry.
    if (radio.access == Access::kIdle) {
        StartAccess(id);
    }
}

void Medium::AddObserver(AirObserver& observer) {
    observers_.push_back(&observer);
}

void Medium::RemoveObserver(AirObserver& observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer),
                     observers_.end());
}

bool Medium::ChannelBusy(Channel channel) const {
    const sim::Microseconds now = scheduler_.Now();
    // A transmission ending exactly now no longer counts, even if its end event has yet to run.
    return std::any_of(on_air_.begin(), on_air_.end(),
                       [&](const Transmission& t) { return t.channel == channel && t.end > now; });
}

void Medium::StartAccess(RadioId id) {
    Radio& radio = radios_[id];
    // The draw includes both 0 and the contention window itself, hence the plus one.
    radio.backoff_slots = random_.Below(radio.contention_window + 1);
    if (ChannelBusy(radio.channel)) {
        radio.access = Access::kDeferring;
    } else {
        ScheduleCountdown(id);
    }
}

void Medium::ScheduleCountdown(RadioId id) {
    Radio& radio = radios_[id];
    radio.access = Access::kCountingDown;
    // The slots are counted from the end of DIFS, and ChannelBecameBusy relies on this when it
    // works out how many have passed.
    radio.countdown_start = scheduler_.Now() + timing::kDifs;
    radio.event = scheduler_.At(
        radio.countdown_start + radio.backoff_slots * timing::kSlot,
        [this, id] { CountdownDone(id); }, sim::EventClass::kDevice);
}

void Medium::CountdownDone(RadioId id) {
    Radio& radio = radios_[id];
    radio.access = Access::kTransmitting;
    // Counted before SendAttempt, which takes 1 to mean the first try.
    ++radio.attempts;
    if (radio.attempts > 1) {
        ++counters_.retries;
    }
    SendAttempt(id);
}

void Medium::SendAttempt(RadioId id) {
    Radio& radio = radios_[id];
    Outgoing& outgoing = radio.queue.front();
    std::vector<std::uint8_t>& frame = outgoing.frame;
    if (HasSequence(frame)) {
        // The number is written into the queued frame on the first try only. Retries then repeat
        // it, which lets AcknowledgeNew recognise them as duplicates.
        if (radio.attempts == 1) {
            // Fragments after the first repeat their MSDU's sequence number.
            const std::uint16_t fragment = frame[kSequenceControlOffset] & 0x0F;
            // With next_sequence at 5, fragment 0 takes 5 and yields 0x0050; fragment 1 then uses
            // 6 - 1 and yields 0x0051. The mask wraps the number at 12 bits, and the bytes are
            // stored low byte first.
            const std::uint16_t number =
                fragment == 0 ? radio.next_sequence++ : radio.next_sequence - 1;
            const auto sequence = static_cast<std::uint16_t>(((number & 0xFFF) << 4) | fragment);
            frame[kSequenceControlOffset] = static_cast<std::uint8_t>(sequence);
            frame[kSequenceControlOffset + 1] = static_cast<std::uint8_t>(sequence >> 8);
        }
        // The duration covers what follows the frame, namely the SIFS gap and the ACK, so a group
        // frame has zero.
        const sim::Microseconds duration =
            NeedsAck(frame)
                ? timing::kSifs + AckAirtime(outgoing.options.rate, outgoing.options.preamble)
                : 0;
        frame[kDurationOffset] = static_cast<std::uint8_t>(duration);
        frame[kDurationOffset + 1] = static_cast<std::uint8_t>(duration >> 8);
    }
    // The retry flag and the FCS go into a copy. Otherwise the queued frame would gain another FCS
    // with each attempt.
    std::vector<std::uint8_t> bytes = frame;
    if (radio.attempts > 1) {
        bytes[kFlagsOffset] |= fc_flag::kRetry;
    }
    fcs_.Append(bytes);
    Emit(id, std::move(bytes), outgoing.options.rate, outgoing.options.preamble, false);
}

// Puts bytes on air at once, without looking at the channel state; waiting for a free channel is
// the caller's job. Data arrives here through the countdown, ACKs straight from their SIFS timer.
void Medium::Emit(RadioId sender, std::vector<std::uint8_t> bytes, Rate rate, Preamble preamble,
                  bool is_response) {
    const sim::Microseconds now = scheduler_.Now();
    Transmission transmission;
    transmission.id = next_transmission_++;
    transmission.sender = sender;
    transmission.channel = radios_[sender].channel;
    transmission.start = now;
    transmission.preamble = EffectivePreamble(rate, preamble);
    transmission.end = now + Airtime(bytes.size(), rate, transmission.preamble);
    transmission.bytes = std::move(bytes);
    transmission.rate = rate;
    transmission.is_response = is_response;
    // Overlap on the same channel spoils both frames, the one already on air and the new one.
    for (Transmission& other : on_air_) {
        if (other.channel == transmission.channel && other.end > now) {
            other.collided = true;
            transmission.collided = true;
        }
    }
    ++counters_.transmissions;
    if (is_response) {
        ++counters_.acks;
    }
    // The end event looks the transmission up by id because on_air_ grows and shrinks in the
    // meantime.
    const std::uint64_t id = transmission.id;
    transmission.end_event = scheduler_.At(
        transmission.end, [this, id] { EndTransmission(id); }, sim::EventClass::kDevice);
    on_air_.push_back(std::move(transmission));
    const Transmission& started = on_air_.back();
    // Observers see a frame when it starts, FCS included, so they also get frames that go on to
    // collide or that no radio receives.
    const AirFrame air{started.start, started.end,  started.channel, sender,
                       started.bytes, started.rate, started.preamble};
    for (AirObserver* observer : observers_) {
        observer->OnAir(air);
    }
    ChannelBecameBusy(air.channel);
}

void Medium::ChannelBecameBusy(Channel channel) {
    const sim::Microseconds now = scheduler_.Now();
    for (RadioId id = 0; id < radios_.size(); ++id) {
        Radio& radio = radios_[id];
        // The sender itself may be counting down too: an ACK it owes freezes its own access.
        if (radio.channel != channel || radio.access != Access::kCountingDown) {
            continue;
        }
        // With slots of 20, a countdown start of 1050 and 5 slots, the radio is due at 1150. If
        // the channel turns busy at 1095, 45 / 20 = 2 slots are used up and 3 remain.
        const sim::Microseconds due = radio.countdown_start + radio.backoff_slots * timing::kSlot;
        if (due == now) {
            continue;  // chose the same slot: it transmits too, and both collide
        }
        scheduler_.Cancel(radio.event);
        // When the channel turns busy during DIFS, no slot has passed and the backoff stays whole.
        if (now > radio.countdown_start) {
            radio.backoff_slots -=
                static_cast<std::uint32_t>((now - radio.countdown_start) / timing::kSlot);
        }
        radio.access = Access::kDeferring;
    }
}

// Each deferring radio waits a full DIFS again and then only the slots it had left, so radios that
// waited longer tend to go first.
void Medium::ChannelBecameIdle(Channel channel) {
    for (RadioId id = 0; id < radios_.size(); ++id) {
        if (radios_[id].channel == channel && radios_[id].access == Access::kDeferring) {
            ScheduleCountdown(id);
        }
    }
}

void Medium::EndTransmission(std::uint64_t id) {
    const auto found = std::find_if(on_air_.begin(), on_air_.end(),
                                    [id](const Transmission& t) { return t.id == id; });
    // Moved to a local before the erase, so the bytes stay valid through the deliveries below.
    Transmission transmission = std::move(*found);
    on_air_.erase(found);
    const RadioId sender = transmission.sender;
    Radio& radio = radios_[sender];
    const std::span<const std::uint8_t> frame =
        std::span(transmission.bytes).first(transmission.bytes.size() - kFcsLength);
    // An ACK has no queue entry to complete. The access check also skips a frame whose queue was
    // dropped while it was on air.
    if (!transmission.is_response && radio.access == Access::kTransmitting) {
        if (NeedsAck(frame)) {
            radio.access = Access::kAwaitingAck;
            // The ACK should end after SIFS plus its airtime; the extra slot puts the timeout
            // after that moment, so an ACK that arrives cancels it in time.
            radio.event = scheduler_.After(
                timing::kSifs + AckAirtime(transmission.rate, transmission.preamble) +
                    timing::kSlot,
                [this, sender] { AckTimedOut(sender); }, sim::EventClass::kDevice);
        } else {
            // A group frame is done as soon as it leaves the air; nobody confirms it, even if it
            // collided.
            Finish(sender, TransmitOutcome::kSent);
        }
    }
    // A collided frame reaches no radio. Its sender learns of it only by the missing ACK.
    if (transmission.collided) {
        ++counters_.collisions;
    } else {
        for (RadioId receiver = 0; receiver < radios_.size(); ++receiver) {
            Deliver(transmission, receiver);
        }
    }
    // Another transmission may still cover the channel, in which case its own end resumes the
    // waiting radios.
    if (!ChannelBusy(transmission.channel)) {
        ChannelBecameIdle(transmission.channel);
    }
}

void Medium::Deliver(const Transmission& transmission, RadioId id) {
    Radio& radio = radios_[id];
    // ArrivesIntact stands last because it draws random numbers and fills scratch_; only radios
    // that could hear the frame should use up draws.
    if (id == transmission.sender || !radio.attached || !radio.enabled ||
        radio.channel != transmission.channel || !ArrivesIntact(transmission, radio)) {
        return;
    }
    // This view points into scratch_, which the next delivery overwrites, so a listener has to
    // copy what it wants to keep.
    const std::span<const std::uint8_t> frame =
        std::span<const std::uint8_t>(scratch_).first(scratch_.size() - kFcsLength);
    const MacAddress receiver = AddressAt(frame, kAddress1Offset);
    const bool addressed = receiver == radio.address;
    // An ACK names no transmitter, so it is matched by the receiver address and the waiting state
    // alone. It is consumed here and does not reach a listener, not even a promiscuous one.
    if (IsAck(frame)) {
        if (addressed && radio.access == Access::kAwaitingAck) {
            scheduler_.Cancel(radio.event);
            Finish(id, TransmitOutcome::kAcknowledged);
        }
        return;
    }
    if (!addressed && !receiver.IsGroup() && !radio.knobs.promiscuous) {
        return;
    }
    // Only the addressed radio acknowledges and filters duplicates. A promiscuous one therefore
    // sees each retry of other radios' frames.
    if (addressed && HasSequence(frame) && !AcknowledgeNew(id, frame, transmission)) {
        return;
    }
    radio.listener->OnReceive({frame, transmission.rate, transmission.preamble,
                               SignalAt(radio, frame), transmission.start});
}

bool Medium::ArrivesIntact(const Transmission& transmission, Radio& radio) {
    if (random_.Chance(radio.knobs.loss)) {
        ++counters_.lost;
        return false;
    }
    scratch_ = transmission.bytes;
    if (random_.Chance(radio.knobs.corruption)) {
        // Picks one bit of the whole frame, FCS included: bit 13 is bit 5 of byte 1, so that byte
        // is XORed with 0x20.
        const std::uint32_t bit = random_.Below(static_cast<std::uint32_t>(scratch_.size() * 8));
        scratch_[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        ++counters_.corrupted;
    }
    return fcs_.Check(scratch_);
}

bool Medium::AcknowledgeNew(RadioId id, std::span<const std::uint8_t> frame,
                            const Transmission& transmission) {
    Radio& radio = radios_[id];
    const MacAddress transmitter = AddressAt(frame, kAddress2Offset);
    // The ACK goes out before the duplicate check. A repeat usually means the earlier ACK was
    // lost, and a sender left without one would go on retrying.
    if (NeedsAck(frame)) {
        SendAck(id, transmitter, transmission.rate, transmission.preamble);
    }
    const auto sequence = static_cast<std::uint16_t>(frame[kSequenceControlOffset] |
                                                     (frame[kSequenceControlOffset + 1] << 8));
    const auto last = radio.last_sequence.find(transmitter);
    // The fragment bits are part of the comparison, so the next fragment of the same MSDU is not
    // taken for a repeat. Without the retry flag an equal number is accepted as new.
    if ((frame[kFlagsOffset] & fc_flag::kRetry) && last != radio.last_sequence.end() &&
        last->second == sequence) {
        ++counters_.duplicates;
        return false;
    }
    radio.last_sequence[transmitter] = sequence;
    return true;
}

// A level set for this transmitter wins over the radio's general one. Frames without a sequence
// field get the general level.
int Medium::SignalAt(const Radio& radio, std::span<const std::uint8_t> frame) const {
    if (HasSequence(frame)) {
        if (const auto set = radio.signals.find(AddressAt(frame, kAddress2Offset));
            set != radio.signals.end()) {
            return set->second;
        }
    }
    return radio.knobs.signal_dbm;
}

// The ACK skips the queue and the backoff: SIFS after the frame it goes on air. Its event is
// stored so that Detach and SetEnabled can cancel it.
void Medium::SendAck(RadioId from, MacAddress to, Rate rate, Preamble preamble) {
    radios_[from].ack_event = scheduler_.After(
        timing::kSifs,
        [this, from, to, rate, preamble] {
            std::vector<std::uint8_t> ack = BuildAck(to);
            fcs_.Append(ack);
            Emit(from, std::move(ack), AckRate(rate), preamble, true);
        },
        sim::EventClass::kDevice);
}

void Medium::AckTimedOut(RadioId id) {
    Radio& radio = radios_[id];
    // The limit includes the first transmission, so a limit of 4 allows three retries.
    if (radio.attempts >= options_.retry_limit) {
        Finish(id, TransmitOutcome::kRetryLimit);
        return;
    }
    // The window grows from 31 to 63 to 127 and so on up to the maximum, which spreads out radios
    // that keep colliding. Finish resets it.
    radio.contention_window =
        std::min(radio.contention_window * 2 + 1, timing::kContentionWindowMax);
    StartAccess(id);
}

void Medium::Finish(RadioId id, TransmitOutcome outcome) {
    Radio& radio = radios_[id];
    // Built before the pop and the reset, which destroy the tag and the attempt count it needs.
    const TransmitReport report{radio.queue.front().options.tag, outcome, radio.attempts};
    radio.queue.pop_front();
    radio.access = Access::kIdle;
    radio.attempts = 0;
    radio.contention_window = timing::kContentionWindowMin;
    // The next access starts before the listener is told. A Transmit from inside that callback
    // then finds the radio busy and only queues, instead of starting a second access.
    if (!radio.queue.empty()) {
        StartAccess(id);
    }
    radio.listener->OnTransmitDone(report);
}

void Medium::DropQueue(RadioId id) {
    Radio& radio = radios_[id];
    scheduler_.Cancel(radio.event);
    // The entries are moved out and the radio is reset first, so a listener that queues a new
    // frame from its callback does not disturb this loop.
    std::deque<Outgoing> dropped = std::move(radio.queue);
    radio.queue.clear();
    radio.access = Access::kIdle;
    radio.attempts = 0;
    radio.contention_window = timing::kContentionWindowMin;
    for (const Outgoing& outgoing : dropped) {
        radio.listener->OnTransmitDone({outgoing.options.tag, TransmitOutcome::kDropped, 0});
    }
}

bool Medium::NeedsAck(std::span<const std::uint8_t> frame) const {
    return HasSequence(frame) && !AddressAt(frame, kAddress1Offset).IsGroup();
}

}  // namespace hvw::air
