/*
 * Takes the station from scanning to an associated link and back to scanning when a step fails or
 * the AP is lost. ChooseAccessPoint picks from the scan results, Authenticate and Associate send
 * the requests, and the On... handlers act on the answers if join_ shows the matching stage.
 * access_point_ holds the chosen AP from the choice until failure or loss. Scheduled callbacks are
 * not cancelled: each remembers the value of step_ it was made under and does nothing once that
 * has moved on.
 */
#include "air/frame_format.h"
#include "link_codes.h"
#include "radio_port.h"
#include "record_ids.h"

namespace hvw::card {
namespace {

constexpr sim::Microseconds kStepTimeoutMicros = 100000;  // an AP that does not answer
constexpr sim::Microseconds kSearchPauseMicros = 500000;  // between scans that found nothing
constexpr std::uint32_t kBeaconLossPeriods = 8;           // missed beacons before out of range
constexpr std::uint16_t kAuthOpen = 1;                    // RID_AUTHENTICATION bits
constexpr std::uint16_t kAuthShared = 2;
constexpr std::uint16_t kAllChannels = 0xFFFF;

// An empty desired SSID accepts any network.
bool SsidWanted(const std::string& desired, const std::string& offered) {
    return desired.empty() || desired == offered;
}

}  // namespace

void RadioPort::SearchAgain(sim::Microseconds delay) {
    join_ = Join::kScanning;
    // The new number outdates timers still pending from the attempt just given up. Even a delay of
    // 0 goes through the scheduler, so the scan does not start inside the caller.
    const std::uint64_t step = ++step_;
    events_.ScheduleWork(delay, [this, step] {
        if (step == step_ && join_ == Join::kScanning) {
            StartScan(0, kAllChannels);
        }
    });
}

// The strongest AP of the desired SSID; none: the search goes on.
void RadioPort::ChooseAccessPoint(const std::vector<ScanResult>& results) {
    const std::string desired = RecordText(RID_DESIRED_SSID);
    const ScanResult* best = nullptr;
    for (const ScanResult& result : results) {
        // Only infrastructure networks qualify. The comparison is strict, so the first of equals
        // wins: signals 40, 55, 55 pick the second entry.
        if ((result.capability & air::capability::kEss) != 0 && SsidWanted(desired, result.ssid) &&
            (best == nullptr || result.signal > best->signal)) {
            best = &result;
        }
    }
    if (best == nullptr) {
        SearchAgain(kSearchPauseMicros);
        return;
    }
    // A copy is kept because best points into the caller's list. The channel has to be set before
    // the request goes out, or the AP would not hear it.
    access_point_ = *best;
    medium_->SetChannel(radio_, static_cast<air::Channel>(best->channel));
    // Open is tried first whenever its bit is set: 1 and 3 start with algorithm 0, and 2 starts
    // with shared key, algorithm 1. A missing record counts as open.
    const bool shared_only = (RecordWord(RID_AUTHENTICATION, kAuthOpen) & kAuthOpen) == 0;
    Authenticate(shared_only ? 1 : 0);
}

void RadioPort::Authenticate(std::uint16_t algorithm) {
    join_ = Join::kAuthenticating;
    algorithm_ = algorithm;
    air::AuthenticationBody body;
    body.algorithm = algorithm;
    const air::MacAddress bssid{access_point_->bssid};
    SendManagement(air::subtype::kAuthentication, bssid, bssid, air::Encode(body));
    const std::uint64_t step = ++step_;
    events_.ScheduleWork(kStepTimeoutMicros, [this, step] { StepTimedOut(step); });
}

void RadioPort::StepTimedOut(std::uint64_t step) {
    // One timeout serves both stages; the step number tells whether the stage that set it is still
    // the current one.
    if (step == step_ && (join_ == Join::kAuthenticating || join_ == Join::kAssociating)) {
        access_point_.reset();
        SearchAgain(kSearchPauseMicros);
    }
}

void RadioPort::OnAuthentication(const air::FrameView& frame) {
    const std::optional<air::AuthenticationBody> body = air::ParseAuthenticationBody(frame.body);
    // Late answers, unreadable bodies and answers for the other algorithm are ignored, which
    // leaves the running timer to end the attempt.
    if (join_ != Join::kAuthenticating || !body || body->algorithm != algorithm_) {
        return;
    }
    const bool may_share = (RecordWord(RID_AUTHENTICATION, kAuthOpen) & kAuthShared) != 0;
    if (body->status != air::status::kSuccess) {
        // A refused open attempt falls back to shared key on the same AP if the record allows it.
        // That retry uses algorithm 1, so a second refusal gives up the AP and cannot loop.
        if (algorithm_ == 0 && may_share) {
            Authenticate(1);
        } else {
            access_point_.reset();
            SearchAgain(kSearchPauseMicros);
        }
        return;
    }
    // In the shared key exchange, frame 2 brings the challenge and frame 4 the verdict. Open
    // authentication is done with its first successful answer.
    if (algorithm_ == 1 && body->sequence == 2 && body->challenge) {
        AnswerChallenge(*body->challenge);
    } else if (algorithm_ == 0 || body->sequence == 4) {
        Associate();
    }
}

// The challenge goes back under the default key, as the AP checks it.
void RadioPort::AnswerChallenge(const std::vector<std::uint8_t>& challenge) {
    // The mask keeps the index within the four default keys, so 5 would select key 1.
    const std::uint16_t key_id = RecordWord(RID_DEFAULT_KEY_ID, 0) & 3;
    const std::vector<std::uint8_t> key = DefaultKey(static_cast<std::uint16_t>(key_id));
    air::AuthenticationBody answer;
    answer.algorithm = 1;
    answer.sequence = 3;
    answer.challenge = challenge;
    const air::MacAddress bssid{access_point_->bssid};
    const std::vector<std::uint8_t> plain = air::ManagementFrame(
        air::subtype::kAuthentication, bssid, attached_address_, bssid, air::Encode(answer));
    // Advanced before use so that successive frames do not share a vector. The low 24 bits go out
    // high byte first: 0x010203 becomes 01, 02, 03.
    ++iv_;
    const air::WepInitVector iv{static_cast<std::uint8_t>(iv_ >> 16),
                                static_cast<std::uint8_t>(iv_ >> 8),
                                static_cast<std::uint8_t>(iv_)};
    // No new timer is set here, so the one from Authenticate covers the whole shared key exchange.
    Send(wep_.Protect(plain, key, static_cast<std::uint8_t>(key_id), iv));
}

void RadioPort::Associate() {
    join_ = Join::kAssociating;
    air::AssociationRequestBody body;
    body.capability = air::capability::kEss;
    // The request claims privacy only if the AP announced it.
    if ((access_point_->capability & air::capability::kPrivacy) != 0) {
        body.capability |= air::capability::kPrivacy;
    }
    body.elements.ssid = access_point_->ssid;
    body.elements.rates = Rates();
    const air::MacAddress bssid{access_point_->bssid};
    SendManagement(air::subtype::kAssociationRequest, bssid, bssid, air::Encode(body));
    // Without a new number, the authentication timer would still match and could cut this stage
    // short, since StepTimedOut accepts both stages.
    const std::uint64_t step = ++step_;
    events_.ScheduleWork(kStepTimeoutMicros, [this, step] { StepTimedOut(step); });
}

void RadioPort::OnAssociationResponse(const air::FrameView& frame) {
    const std::optional<air::AssociationResponseBody> body =
        air::ParseAssociationResponseBody(frame.body);
    if (join_ != Join::kAssociating || !body) {
        return;
    }
    if (body->status != air::status::kSuccess) {
        access_point_.reset();
        SearchAgain(kSearchPauseMicros);
        return;
    }
    join_ = Join::kAssociated;
    // Loss is measured from this moment until a beacon updates it; an old value could end the new
    // link at the first check.
    last_beacon_ = events_.Now();
    // Outdates the association timer. It must come before WatchBeacons, which takes the current
    // number for its checks.
    ++step_;
    RaiseLink(LINK_CODE_CONNECTED, air::MacAddress{access_point_->bssid});
    WatchBeacons();
}

// Checked once a beacon interval: too many missed in a row and the AP is out of range.
void RadioPort::WatchBeacons() {
    const sim::Microseconds interval =
        static_cast<sim::Microseconds>(access_point_->beacon_interval) * air::timing::kTimeUnit;
    // The number is read, not advanced, so the whole chain of checks shares it and ends as soon as
    // any other step begins.
    const std::uint64_t step = step_;
    events_.ScheduleWork(interval, [this, step, interval] {
        if (step != step_ || join_ != Join::kAssociated) {
            return;
        }
        // With an interval of 100 time units of 1024 microseconds, the link is lost once more than
        // 819200 microseconds have passed without a beacon.
        if (events_.Now() - last_beacon_ > kBeaconLossPeriods * interval) {
            OnLinkLoss(LINK_CODE_OUT_OF_RANGE);
            return;
        }
        WatchBeacons();
    });
}

// The station looks for its network again at once; the host hears of the loss first.
void RadioPort::OnLinkLoss(std::uint16_t code) {
    // Copied out first, because the reset destroys the address that the report still needs.
    const air::MacAddress bssid{access_point_->bssid};
    access_point_.reset();
    RaiseLink(code, bssid);
    SearchAgain(0);
}

}  // namespace hvw::card
