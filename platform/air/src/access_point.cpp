/*
 * Runs one simulated access point: it beacons on a clock, answers probe, authentication and
 * association requests, and moves data between stations and the distribution side. OnReceive
 * parses a frame and hands it to the management or data path. Both share stations_, where no entry
 * means unauthenticated, an entry holding a challenge means shared-key authentication is pending,
 * an entry without one means authenticated, and kAssociated lets data through. Outgoing data,
 * whether relayed or from the distribution side, goes through SendData, which fragments first and
 * then seals each fragment with its own IV.
 */
#include "air/access_point.h"

#include <algorithm>

#include "air/fragmentation.h"

namespace hvw::air {
namespace {

constexpr TransmitOptions kManagementOptions{Rate::k1Mbps, Preamble::kLong, 0};
constexpr std::size_t kChallengeLength = 128;
constexpr std::uint16_t kMaxAssociationId = 2007;
// Set on top of the ID when it is sent: ID 1 goes out as 0xC001.
constexpr std::uint16_t kAssociationIdBits = 0xC000;
constexpr std::size_t kWepOverhead = 8;  // IV and key index, ICV

}  // namespace

AccessPoint::AccessPoint(Medium& medium, AccessPointConfig config)
    : medium_(medium),
      config_(std::move(config)),
      radio_(medium.Attach(config_.bssid, config_.channel, *this)),
      random_(config_.seed) {
    ScheduleBeacon();
}

AccessPoint::~AccessPoint() {
    // The scheduled callbacks capture this, so both are cancelled before the members they use go
    // away.
    medium_.Clock().Cancel(beacon_event_);
    medium_.Clock().Cancel(switch_on_event_);
    medium_.Detach(radio_);
}

void AccessPoint::ScheduleBeacon() {
    const sim::Microseconds period = config_.beacon_interval * timing::kTimeUnit;
    // Beacons fall on multiples of the period, strictly after now: with a period of 102400 us, a
    // call at 250000 gives (2 + 1) * 102400 = 307200, and a call exactly at 204800 gives 307200
    // too. After an outage the beacons therefore return to the same grid.
    const sim::Microseconds next = (medium_.Clock().Now() / period + 1) * period;
    beacon_event_ = medium_.Clock().At(
        next, [this] { Beacon(); }, sim::EventClass::kDevice);
}

void AccessPoint::Beacon() {
    // Scheduled before the loss check, so a beacon that is dropped does not end the chain.
    ScheduleBeacon();
    if (random_.Chance(beacon_loss_)) {
        return;
    }
    BssBody body = BssDescription();
    body.elements.tim = TrafficIndicationMap{};
    ++beacons_sent_;
    medium_.Transmit(radio_,
                     ManagementFrame(subtype::kBeacon, MacAddress::Broadcast(), config_.bssid,
                                     config_.bssid, Encode(body)),
                     kManagementOptions);
}

std::uint16_t AccessPoint::Capability() const {
    return static_cast<std::uint16_t>(capability::kEss |
                                      (config_.privacy ? capability::kPrivacy : 0) |
                                      (config_.short_preamble ? capability::kShortPreamble : 0));
}

BssBody AccessPoint::BssDescription() const {
    BssBody body;
    body.timestamp = medium_.Clock().Now();
    body.beacon_interval = config_.beacon_interval;
    body.capability = Capability();
    body.elements.ssid = config_.ssid;
    body.elements.rates = config_.rates;
    body.elements.channel = config_.channel;
    return body;
}

void AccessPoint::SendManagement(std::uint8_t subtype, MacAddress to,
                                 std::span<const std::uint8_t> body) {
    medium_.Transmit(radio_, ManagementFrame(subtype, to, config_.bssid, config_.bssid, body),
                     kManagementOptions);
}

void AccessPoint::DeliverFromDistribution(const EthernetFrame& frame) {
    const auto station = stations_.find(frame.destination);
    if (on_ &&
        (frame.destination.IsGroup() ||
         (station != stations_.end() && station->second.state == StationState::kAssociated))) {
        SendData(frame);
    }
}

void AccessPoint::SendData(const EthernetFrame& frame) {
    // Without a key to seal with, the frame is dropped rather than sent in the clear.
    if (config_.privacy && config_.keys[config_.transmit_key].empty()) {
        return;
    }
    const std::vector<std::uint8_t> bytes =
        BuildDataFrame(DataDirection::kFromDistribution, config_.bssid, frame);
    // With WEP this is 24 + 4 + 8 = 36 bytes, so a threshold of 256 leaves 220 body bytes per
    // fragment. Where no fragmentation is wanted, bytes.size() serves as the limit: it counts the
    // header too, so it exceeds the body and yields a single frame.
    const std::size_t overhead = kHeaderLength + kFcsLength + (config_.privacy ? kWepOverhead : 0);
    // Group frames are never fragmented; an even fragment size keeps every piece but the last
    // at the threshold.
    const std::size_t max_body = frame.destination.IsGroup() || fragmentation_threshold_ <= overhead
                                     ? bytes.size()
                                     : (fragmentation_threshold_ - overhead) & ~std::size_t{1};
    // A threshold one above the overhead rounds down to 0; the floor of 1 keeps Fragment from
    // dividing by zero.
    for (auto& fragment : Fragment(bytes, std::max<std::size_t>(max_body, 1))) {
        SendDataFragment(std::move(fragment));
    }
}

void AccessPoint::SendDataFragment(std::vector<std::uint8_t> fragment) {
    if (config_.privacy) {
        fragment = wep_.Protect(fragment, config_.keys[config_.transmit_key], config_.transmit_key,
                                NextIv());
        // While the count lasts, flipping the last byte, which belongs to the encrypted ICV, makes
        // the receiver's ICV check fail. The count is used up only with privacy on.
        if (bad_icv_frames_ > 0) {
            --bad_icv_frames_;
            fragment.back() ^= 0xFF;
        }
    }
    medium_.Transmit(radio_, std::move(fragment), {config_.data_rate, Preamble::kLong, 0});
}

// Forgets every station, so all must authenticate again after the AP returns.
void AccessPoint::SwitchOff() {
    on_ = false;
    stations_.clear();
    medium_.Clock().Cancel(beacon_event_);
    medium_.Clock().Cancel(switch_on_event_);
    medium_.SetEnabled(radio_, false);
}

void AccessPoint::SwitchOn() {
    // A timer from SwitchOffFor may still fire after a manual SwitchOn; returning here keeps it
    // from starting a second chain of beacons.
    if (on_) {
        return;
    }
    on_ = true;
    medium_.SetEnabled(radio_, true);
    ScheduleBeacon();
}

void AccessPoint::SwitchOffFor(sim::Microseconds duration) {
    // SwitchOff cancels a switch-on that is already pending, so it must come before the new one is
    // stored, and the latest duration wins.
    SwitchOff();
    switch_on_event_ = medium_.Clock().After(
        duration, [this] { SwitchOn(); }, sim::EventClass::kDevice);
}

void AccessPoint::Deauthenticate(MacAddress station, std::uint16_t reason) {
    stations_.erase(station);
    SendManagement(subtype::kDeauthentication, station, EncodeReason(reason));
}

// Frames that do not parse and control frames are ignored. The raw bytes go along with the view
// because Unprotect and reassembly need the header as well.
void AccessPoint::OnReceive(const ReceivedFrame& received) {
    const auto frame = ParseFrame(received.bytes);
    if (!frame) {
        return;
    }
    if (frame->header.control.type == FrameType::kManagement) {
        OnManagement(*frame, received.bytes);
    } else if (frame->header.control.type == FrameType::kData) {
        OnData(*frame, received.bytes);
    }
}

void AccessPoint::OnManagement(const FrameView& frame, std::span<const std::uint8_t> raw) {
    const MacHeader& header = frame.header;
    // Handled ahead of the BSSID check, since a probe request may carry the broadcast address
    // there.
    if (header.control.subtype == subtype::kProbeRequest) {
        OnProbeRequest(frame);
        return;
    }
    if (header.address1 != config_.bssid || header.address3 != config_.bssid) {
        return;
    }
    switch (header.control.subtype) {
        case subtype::kAuthentication:
            OnAuthentication(frame, raw);
            break;
        case subtype::kAssociationRequest:
        case subtype::kReassociationRequest:
            OnAssociation(frame, header.control.subtype == subtype::kReassociationRequest);
            break;
        case subtype::kDisassociation:
            if (auto station = stations_.find(header.address2); station != stations_.end()) {
                station->second = StationEntry{};
            }
            break;
        // Removes the entry, where disassociation resets it: the station has to authenticate again
        // before it can associate.
        case subtype::kDeauthentication:
            stations_.erase(header.address2);
            break;
        default:
            break;
    }
}

void AccessPoint::OnProbeRequest(const FrameView& frame) {
    const auto elements = ParseElements(frame.body);
    const MacAddress bssid = frame.header.address3;
    if (!elements || (bssid != config_.bssid && bssid != MacAddress::Broadcast())) {
        return;
    }
    // A missing SSID and an empty one both count as a wildcard; any other must match exactly.
    const std::string wanted = elements->ssid.value_or("");
    if (wanted.empty() || wanted == config_.ssid) {
        SendManagement(subtype::kProbeResponse, frame.header.address2, Encode(BssDescription()));
    }
}

void AccessPoint::OnAuthentication(const FrameView& frame, std::span<const std::uint8_t> raw) {
    const MacAddress station = frame.header.address2;
    const bool encrypted = (frame.header.control.flags & fc_flag::kProtected) != 0;
    std::optional<AuthenticationBody> request;
    if (encrypted) {
        // The view's body points into *plain, which therefore stays alive until the request has
        // been parsed.
        const auto plain = wep_.Unprotect(raw, config_.keys);
        const auto view = plain ? ParseFrame(*plain) : std::nullopt;
        request = view ? ParseAuthenticationBody(view->body) : std::nullopt;
        if (!request) {
            // Undecryptable: the challenge cannot have been answered.
            stations_.erase(station);
            // Sequence 3 is filled in because the real one is unreadable; the answer then carries
            // 4.
            AnswerAuthentication(station,
                                 {static_cast<std::uint16_t>(AuthAlgorithm::kSharedKey), 3, 0, {}},
                                 status::kChallengeFailure);
            return;
        }
    } else {
        request = ParseAuthenticationBody(frame.body);
        if (!request) {
            return;
        }
    }
    // The algorithm is checked before the sequence. Every number other than 1 then goes to
    // CheckChallengeAnswer, which rejects those that are not 3.
    if (!AlgorithmAccepted(request->algorithm)) {
        AnswerAuthentication(station, *request, status::kUnsupportedAlgorithm);
    } else if (request->sequence == 1) {
        StartAuthentication(station, *request);
    } else {
        CheckChallengeAnswer(station, *request, encrypted);
    }
}

bool AccessPoint::AlgorithmAccepted(std::uint16_t algorithm) const {
    if (algorithm == static_cast<std::uint16_t>(AuthAlgorithm::kOpenSystem)) {
        return config_.open_system;
    }
    return algorithm == static_cast<std::uint16_t>(AuthAlgorithm::kSharedKey) &&
           config_.shared_key && !config_.keys[config_.transmit_key].empty();
}

void AccessPoint::StartAuthentication(MacAddress station, const AuthenticationBody& request) {
    // A new first message discards earlier state, an association included.
    stations_.erase(station);
    if (request.algorithm == static_cast<std::uint16_t>(AuthAlgorithm::kOpenSystem)) {
        stations_[station] = StationEntry{};
        AnswerAuthentication(station, request, status::kSuccess);
        return;
    }
    std::vector<std::uint8_t> challenge(kChallengeLength);
    for (std::uint8_t& byte : challenge) {
        byte = static_cast<std::uint8_t>(random_.Next());
    }
    // The stored challenge marks the entry as pending: OnAssociation refuses it until
    // CheckChallengeAnswer clears it. It is copied here because the answer then takes the original
    // by move.
    stations_[station].challenge = challenge;
    AnswerAuthentication(station, request, status::kSuccess, std::move(challenge));
}

void AccessPoint::CheckChallengeAnswer(MacAddress station, const AuthenticationBody& answer,
                                       bool encrypted) {
    const auto entry = stations_.find(station);
    if (answer.algorithm != static_cast<std::uint16_t>(AuthAlgorithm::kSharedKey) ||
        answer.sequence != 3 || entry == stations_.end() || !entry->second.challenge) {
        AnswerAuthentication(station, answer, status::kSequenceOutOfOrder);
        return;
    }
    // An answer without a challenge element compares unequal, since the stored one is present
    // here. Failure erases the entry, so the next attempt starts from sequence 1 with a new
    // challenge.
    if (!encrypted || answer.challenge != entry->second.challenge) {
        stations_.erase(entry);
        AnswerAuthentication(station, answer, status::kChallengeFailure);
        return;
    }
    // From here the station counts as authenticated; repeating message 3 now finds no challenge
    // and gets kSequenceOutOfOrder.
    entry->second.challenge.reset();
    AnswerAuthentication(station, answer, status::kSuccess);
}

void AccessPoint::AnswerAuthentication(MacAddress to, const AuthenticationBody& request,
                                       std::uint16_t status,
                                       std::optional<std::vector<std::uint8_t>> challenge) {
    const AuthenticationBody answer{request.algorithm,
                                    static_cast<std::uint16_t>(request.sequence + 1), status,
                                    std::move(challenge)};
    SendManagement(subtype::kAuthentication, to, Encode(answer));
}

void AccessPoint::OnAssociation(const FrameView& frame, bool reassociation) {
    const MacAddress station = frame.header.address2;
    const auto entry = stations_.find(station);
    if (entry == stations_.end() || entry->second.challenge) {
        SendManagement(subtype::kDeauthentication, station,
                       EncodeReason(reason::kNotAuthenticated));
        return;
    }
    const auto request = ParseAssociationRequestBody(frame.body, reassociation);
    if (!request) {
        return;
    }
    AssociationResponseBody response;
    response.capability = Capability();
    response.elements.rates = config_.rates;
    // A request without an SSID element fails this comparison too. Neither refusal changes the
    // station's entry, so one already associated stays so.
    if (request->elements.ssid != config_.ssid) {
        response.status = status::kUnspecified;
    } else if (refusal_) {
        response.status = *refusal_;
    } else {
        if (entry->second.state != StationState::kAssociated) {
            entry->second.association_id = FreeAssociationId();
            entry->second.state = StationState::kAssociated;
        }
        response.association_id =
            static_cast<std::uint16_t>(entry->second.association_id | kAssociationIdBits);
    }
    SendManagement(reassociation ? subtype::kReassociationResponse : subtype::kAssociationResponse,
                   station, Encode(response));
}

// Takes the lowest ID no associated station holds: with 1, 2 and 4 in use it returns 3. 0 means
// that all 2007 are taken.
std::uint16_t AccessPoint::FreeAssociationId() const {
    for (std::uint16_t id = 1; id <= kMaxAssociationId; ++id) {
        if (std::none_of(stations_.begin(), stations_.end(), [id](const auto& station) {
                return station.second.state == StationState::kAssociated &&
                       station.second.association_id == id;
            })) {
            return id;
        }
    }
    return 0;
}

void AccessPoint::OnData(const FrameView& frame, std::span<const std::uint8_t> raw) {
    const MacHeader& header = frame.header;
    if ((header.control.flags & (fc_flag::kToDs | fc_flag::kFromDs)) != fc_flag::kToDs ||
        header.address1 != config_.bssid) {
        return;
    }
    const auto station = stations_.find(header.address2);
    if (station == stations_.end() || station->second.state != StationState::kAssociated) {
        SendManagement(subtype::kDeauthentication, header.address2,
                       EncodeReason(reason::kNotAssociated));
        return;
    }
    const bool encrypted = (header.control.flags & fc_flag::kProtected) != 0;
    if (encrypted != config_.privacy) {
        return;
    }
    // plain and whole own the bytes that view points into, so they are declared outside the blocks
    // that fill them.
    std::optional<std::vector<std::uint8_t>> plain;
    std::optional<FrameView> view = frame;
    if (encrypted) {
        plain = wep_.Unprotect(raw, config_.keys);
        view = plain ? ParseFrame(*plain) : std::nullopt;
    }
    // Each fragment was sealed on its own; the MSDU is joined from the opened pieces.
    std::optional<std::vector<std::uint8_t>> whole;
    if (view && IsFragment(view->header)) {
        whole = reassembly_.Add(*view, plain ? std::span<const std::uint8_t>(*plain) : raw);
        view = whole ? ParseFrame(*whole) : std::nullopt;
    }
    const auto ethernet = view ? EthernetFromData(*view) : std::nullopt;
    if (!ethernet) {
        return;
    }
    const auto destination = stations_.find(ethernet->destination);
    const bool in_bss =
        destination != stations_.end() && destination->second.state == StationState::kAssociated;
    // A group frame goes to both sides, one for an associated station stays in the air, and one
    // for any other address goes to the distribution side only.
    if (in_bss || ethernet->destination.IsGroup()) {
        SendData(*ethernet);
    }
    if (!in_bss && distribution_) {
        distribution_(*ethernet);
    }
}

// Takes the low 24 bits of the counter, low byte first: 0x010203 becomes 03 02 01. The values
// start over after 16777216 fragments.
WepInitVector AccessPoint::NextIv() {
    const std::uint32_t iv = iv_++;
    return {static_cast<std::uint8_t>(iv), static_cast<std::uint8_t>(iv >> 8),
            static_cast<std::uint8_t>(iv >> 16)};
}

}  // namespace hvw::air
