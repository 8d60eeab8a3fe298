// A minimal station for the air's tests: it probes for an SSID on its channel, then
// authenticates (open system) and associates with the first access point that answers, sending
// a request again when the medium gives up on it and probing again until answered. It keeps
// the data frames it hears.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "air/frames.h"
#include "air/medium.h"

namespace hvw::air::testing {

// The medium and the pending probe event both refer to this object, so the medium must outlive it.
// States advance in the order declared; an answer that does not fit the current state is ignored.
class ScriptedStation : public RadioListener {
  public:
    enum class State { kIdle, kScanning, kAuthenticating, kAssociating, kAssociated };

    static constexpr sim::Microseconds kProbeRepeat = 20'000;

    ScriptedStation(Medium& medium, MacAddress address, Channel channel, std::string ssid)
        : medium_(medium), address_(address), ssid_(std::move(ssid)) {
        radio_ = medium.Attach(address, channel, *this);
    }
    ~ScriptedStation() override {
        // The probe event captures `this`, so it is cancelled before the object goes away.
        medium_.Clock().Cancel(probe_event_);
        medium_.Detach(radio_);
    }

    // Meant to be called once: each call starts its own chain of repeated probes, and probe_event_
    // remembers only the latest one.
    void Start() {
        state_ = State::kScanning;
        Probe();
    }

    State CurrentState() const { return state_; }
    std::optional<MacAddress> Bssid() const { return bssid_; }
    std::uint16_t AssociationId() const { return association_id_; }
    RadioId Radio() const { return radio_; }
    std::size_t Resent() const { return resent_; }
    // Data frames for this station or a group, as they came off the air.
    const std::vector<std::vector<std::uint8_t>>& DataHeard() const { return data_heard_; }

    void OnReceive(const ReceivedFrame& received) override {
        const auto frame = ParseFrame(received.bytes);
        // Data is kept in any state, even before association. The address check leaves out frames
        // for other stations, which a promiscuous radio also hears.
        if (frame && frame->header.control.type == FrameType::kData &&
            (frame->header.address1 == address_ || frame->header.address1.IsGroup())) {
            data_heard_.emplace_back(received.bytes.begin(), received.bytes.end());
        }
        if (!frame || frame->header.control.type != FrameType::kManagement) {
            return;
        }
        const std::uint8_t subtype = frame->header.control.subtype;
        if (state_ == State::kScanning && subtype == subtype::kProbeResponse) {
            const auto body = ParseBssBody(frame->body);
            if (body && body->elements.ssid == ssid_) {
                // Set before Request is called, which dereferences it. With the change of state,
                // later probe responses are ignored and the first matching access point is kept.
                bssid_ = frame->header.address3;
                state_ = State::kAuthenticating;
                Request(subtype::kAuthentication,
                        Encode(AuthenticationBody{
                            static_cast<std::uint16_t>(AuthAlgorithm::kOpenSystem), 1, 0, {}}));
            }
        } else if (state_ == State::kAuthenticating && subtype == subtype::kAuthentication) {
            const auto body = ParseAuthenticationBody(frame->body);
            // Sequence 2 is the access point's answer to our message 1. A refusal changes nothing:
            // the station stays in this state and does not ask again.
            if (body && body->sequence == 2 && body->status == status::kSuccess) {
                state_ = State::kAssociating;
                AssociationRequestBody request;
                request.capability = capability::kEss;
                request.elements.ssid = ssid_;
                request.elements.rates = {0x82, 0x84, 0x8B, 0x96};
                Request(subtype::kAssociationRequest, Encode(request));
            }
        } else if (state_ == State::kAssociating && subtype == subtype::kAssociationResponse) {
            const auto body = ParseAssociationResponseBody(frame->body);
            if (body && body->status == status::kSuccess) {
                state_ = State::kAssociated;
                // Drops the two top bits that are set on the air: 0xC001 gives association id 1.
                association_id_ = body->association_id & 0x3FFF;
            }
        }
    }

    void OnTransmitDone(const TransmitReport& report) override {
        // Probes are broadcast and get no ACK, so they do not end at the retry limit; that outcome
        // points to a request. The same stored frame is then queued again, with no cap on the
        // number of times.
        if (report.outcome == TransmitOutcome::kRetryLimit && !last_request_.empty() &&
            (state_ == State::kAuthenticating || state_ == State::kAssociating)) {
            ++resent_;
            medium_.Transmit(radio_, last_request_, kOptions);
        }
    }

  private:
    static constexpr TransmitOptions kOptions{Rate::k2Mbps, Preamble::kLong, 0};

    void Probe() {
        // Ends the chain: once an answer has moved the state on, the probe still pending fires,
        // returns here and schedules no successor.
        if (state_ != State::kScanning) {
            return;
        }
        Elements elements;
        elements.ssid = ssid_;
        elements.rates = {0x82, 0x84, 0x8B, 0x96};
        std::vector<std::uint8_t> body;
        AppendElements(elements, body);
        medium_.Transmit(radio_,
                         ManagementFrame(subtype::kProbeRequest, MacAddress::Broadcast(), address_,
                                         MacAddress::Broadcast(), body),
                         kOptions);
        // Schedules the next probe whether or not this one is answered: started at 0, probes are
        // queued at 0, 20'000, 40'000 until the state changes.
        probe_event_ = medium_.Clock().After(
            kProbeRepeat, [this] { Probe(); }, sim::EventClass::kDevice);
    }

    void Request(std::uint8_t subtype, const std::vector<std::uint8_t>& body) {
        // Stored before sending so that OnTransmitDone can repeat it. Each request replaces the
        // one before, so the association request takes the place of the authentication.
        last_request_ = ManagementFrame(subtype, *bssid_, address_, *bssid_, body);
        medium_.Transmit(radio_, last_request_, kOptions);
    }

    Medium& medium_;
    MacAddress address_;
    std::string ssid_;
    RadioId radio_ = 0;
    State state_ = State::kIdle;
    std::optional<MacAddress> bssid_;
    std::uint16_t association_id_ = 0;
    std::vector<std::uint8_t> last_request_;
    sim::EventId probe_event_;
    std::size_t resent_ = 0;
    std::vector<std::vector<std::uint8_t>> data_heard_;
};

}  // namespace hvw::air::testing
