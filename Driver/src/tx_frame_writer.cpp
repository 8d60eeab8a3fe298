/*
 * Builds a complete frame in the adapter's single work buffer and copies it to the controller. The
 * packet is gathered into one run of bytes, its body is converted and optionally encrypted, and
 * the descriptor follows once the final body length is known. A counter written behind the frame
 * and read back then confirms that the copy arrived. Because the work buffer, IV state and counter
 * are shared, only one frame can be built at a time.
 */
#include "tx_frame_writer.h"

#include <cstring>
#include <span>

#include "hvxwnds/buffer_access.h"
#include "hvxwnds/wep.h"
#include "little_endian.h"
#include "tx_frame_descriptor.h"

namespace hvxwnds {
namespace {

constexpr ULONG kHeaderBytes = 14;
constexpr ULONG kMaxPacketBytes = 1514;
constexpr ULONG kMaxLengthField = 1500;
constexpr USHORT kPortInfrastructure = 1;
constexpr USHORT kTypeEapol = 0x888E;
constexpr ULONG kSnapBytes = 6;
constexpr ULONG kIvBytes = 4;
constexpr ULONG kMarkerBytes = 8;
constexpr UCHAR kRfc1042[kSnapBytes] = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00};
constexpr UCHAR kBridgeTunnel[kSnapBytes] = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0xF8};

// The packet's bytes in one place: its only buffer as it is, or its buffers gathered into
// `scratch`, empty ones skipped. Null for a packet too short for its 802.3 header or too long
// for a controller buffer; `total` is its length.
const UCHAR* GatherPacket(PNDIS_PACKET packet, UCHAR* scratch, ULONG& total) {
    PNDIS_BUFFER buffer = nullptr;
    UINT packet_length = 0;
    NdisQueryPacket(packet, nullptr, nullptr, &buffer, &packet_length);
    total = packet_length;
    if (total < kHeaderBytes || total > kMaxPacketBytes) {
        return nullptr;
    }
    ULONG gathered = 0;
    for (; buffer; NdisGetNextBuffer(buffer, &buffer)) {
        void* data = nullptr;
        UINT length = 0;
        NdisQueryBufferSafe(buffer, &data, &length, NormalPagePriority);
        // Gathered never exceeds total, so the subtraction cannot wrap, and a chain longer than
        // the packet claims is refused before it overruns the scratch space.
        if (length > total - gathered) {
            return nullptr;
        }
        // A buffer this long can only be the whole packet, so it is used in place without a copy.
        if (length == total) {
            return static_cast<const UCHAR*>(data);
        }
        std::memcpy(scratch + gathered, data, length);
        gathered += length;
    }
    return gathered == total ? scratch : nullptr;
}

USHORT BigEndian16(const UCHAR* bytes) {
    return static_cast<USHORT>((bytes[0] << 8) | bytes[1]);
}

void PutBigEndian16(UCHAR* bytes, ULONG value) {
    bytes[0] = static_cast<UCHAR>(value >> 8);
    bytes[1] = static_cast<UCHAR>(value);
}

UCHAR RateByte(const AdapterContext& adapter, const UCHAR* destination) {
    if (!adapter.station.IBSSInDriver || adapter.station.port_type == kPortInfrastructure) {
        return 0;
    }
    UCHAR rate = static_cast<UCHAR>(adapter.ibss.ibss_default_rate_x5);
    // The low bit of the first address byte marks a group address, which has no single peer and so
    // keeps the default rate.
    if ((destination[0] & 1) == 0) {
        for (const IbssPeerEntry& peer : adapter.ibss.peers) {
            if (peer.in_use && std::memcmp(peer.address, destination, kMacAddressBytes) == 0) {
                rate = peer.rate_x5;
            }
        }
    }
    return rate;
}

void WriteDescriptor(const AdapterContext& adapter, const UCHAR* packet, USHORT frame_control,
                     ULONG data_length, UCHAR* frame) {
    std::memset(frame, 0, TX_DESC_BYTES);
    frame[TX_DESC_RATE] = RateByte(adapter, packet);
    StoreLe16(frame + TX_DESC_TX_CONTROL, TX_CONTROL_DEFAULT);
    // Towards an access point the receiver is the BSSID and the destination moves to address 3;
    // between stations the receiver is the destination and address 3 carries the BSSID. Address 2
    // is the source in both cases.
    const UCHAR* bssid = adapter.link.current_bssid;
    const bool infrastructure = adapter.station.port_type == kPortInfrastructure;
    StoreLe16(frame + TX_DESC_FRAME_CONTROL,
              static_cast<USHORT>(frame_control |
                                  (infrastructure ? TX_FC_DATA | TX_FC_TO_DS : TX_FC_DATA)));
    std::memcpy(frame + TX_DESC_ADDRESS1, infrastructure ? bssid : packet, kMacAddressBytes);
    std::memcpy(frame + TX_DESC_ADDRESS2, packet + kMacAddressBytes, kMacAddressBytes);
    std::memcpy(frame + TX_DESC_ADDRESS3, infrastructure ? packet : bssid, kMacAddressBytes);
    StoreLe16(frame + TX_DESC_DATA_LENGTH, static_cast<USHORT>(data_length));
    std::memcpy(frame + TX_DESC_DEST, packet, 2 * kMacAddressBytes);
}

// IPX and AppleTalk ARP use the bridge tunnel header; other types use the RFC 1042 one.
const UCHAR* SnapFor(USHORT type) {
    return type == 0x8137 || type == 0x80F3 ? kBridgeTunnel : kRfc1042;
}

// The frame body: with a type, SNAP and the type in front of the payload; with a length, the
// payload alone. Returns its length.
ULONG WriteBody(const UCHAR* packet, ULONG total, UCHAR* body) {
    const USHORT type_or_length = BigEndian16(packet + 12);
    ULONG at = 0;
    // A 60-byte packet of type 0x0800 gives 8 + 46 = 54 bytes; the same packet with a length field
    // gives 46.
    if (type_or_length > kMaxLengthField) {
        std::memcpy(body, SnapFor(type_or_length), kSnapBytes);
        PutBigEndian16(body + kSnapBytes, type_or_length);
        at = kSnapBytes + 2;
    }
    std::memcpy(body + at, packet + kHeaderBytes, total - kHeaderBytes);
    return at + total - kHeaderBytes;
}

// The IV changes every `limit` frames, so no two frames share a key stream when the limit is 1.
void AdvanceIv(TransmitState& transmit) {
    const ULONG limit = transmit.iv_change_limit ? transmit.iv_change_limit : 1;
    // With a limit of 10, ten frames count from 1 to 10 under one IV, and the next frame resets
    // the count to 1 and moves on. A count of 0 sends its first frame with the IV already in
    // place.
    if (transmit.tx_frame_count < limit) {
        ++transmit.tx_frame_count;
        return;
    }
    transmit.tx_frame_count = 1;
    ++transmit.tx_iv_counter;
    // IVs with 0xFF as middle byte are skipped: 0x00FF00 becomes 0x010000. Only the low 24 bits
    // reach the IV, so the counter may run past them.
    if (((transmit.tx_iv_counter >> 8) & 0xFF) == 0xFF) {
        transmit.tx_iv_counter += 0x100;
    }
    transmit.tx_iv[0] = static_cast<UCHAR>(transmit.tx_iv_counter >> 16);
    transmit.tx_iv[1] = static_cast<UCHAR>(transmit.tx_iv_counter >> 8);
    transmit.tx_iv[2] = static_cast<UCHAR>(transmit.tx_iv_counter);
}

// The plaintext already sits after the room for the IV and key index.
ULONG EncryptBody(AdapterContext& adapter, ULONG plain_length, UCHAR* body) {
    TransmitState& transmit = adapter.transmit;
    AdvanceIv(transmit);
    std::memcpy(body, transmit.tx_iv, sizeof transmit.tx_iv);
    body[3] = transmit.tx_key_id_byte;
    const ULONG key_length = adapter.station.WepReq == 6 ? 13 : 5;
    const KeySlot& slot = adapter.keys.key_slots[adapter.keys.default_key_index & 3];
    std::uint32_t crc = 0xFFFFFFFF;
    std::span<UCHAR> plain(body + kIvBytes, plain_length);
    // Encrypts in place, with the output span longer than the input by the check value that gets
    // appended.
    WepEncrypt(*adapter.keys.key_cache, std::span<const UCHAR>(slot.key, key_length),
               WepIv(transmit.tx_iv, kWepIvLength), plain,
               std::span<UCHAR>(body + kIvBytes, plain_length + kWepIvLength), crc, true);
    return plain_length + kIvBytes + kWepIcvLength;
}

bool WriteWithMarker(AdapterContext& adapter, USHORT buffer_id, ULONG frame_length) {
    TransmitState& transmit = adapter.transmit;
    UCHAR* frame = transmit.tx_work_buffer;
    // Zero is skipped when the counter wraps, so a readback that is still zero can never pass for
    // the marker.
    transmit.tx_write_counter = transmit.tx_write_counter == 0xFFFF
                                    ? 1
                                    : static_cast<USHORT>(transmit.tx_write_counter + 1);
    // The marker starts on an even offset: a 61-byte frame puts it at 62, and nine bytes are
    // cleared, one of padding and eight for the marker.
    const ULONG marker_at = (frame_length + 1) & ~1UL;
    std::memset(frame + frame_length, 0, marker_at + kMarkerBytes - frame_length);
    StoreLe16(frame + marker_at, transmit.tx_write_counter);
    if (!WriteBap(adapter, buffer_id, 0, frame, marker_at + kMarkerBytes)) {
        return false;
    }
    UCHAR readback[2] = {};
    return ReadBap(adapter, buffer_id, static_cast<USHORT>(marker_at), readback, sizeof readback) &&
           LoadLe16(readback) == transmit.tx_write_counter;
}

}  // namespace

bool WriteFrame(AdapterContext& adapter, USHORT buffer_id, PNDIS_PACKET packet, ULONG& written) {
    written = 0;
    UCHAR scratch[kMaxPacketBytes];
    ULONG total = 0;
    const UCHAR* bytes = GatherPacket(packet, scratch, total);
    if (bytes == nullptr || adapter.card_gone) {
        return false;
    }
    // EAPOL frames go out unencrypted even when WEP is required.
    const bool eapol = BigEndian16(bytes + 12) == kTypeEapol;
    const bool wep = adapter.station.WepReq != 0 && !eapol;
    const bool in_driver = wep && adapter.station.EncryptInDriver;
    // Checked before the body is built, so a frame without a usable key does not consume an IV.
    if (in_driver && (!adapter.keys.key_slots[adapter.keys.default_key_index & 3].present ||
                      !adapter.keys.key_cache)) {
        return false;
    }
    UCHAR* frame = adapter.transmit.tx_work_buffer;
    UCHAR* body = frame + TX_DESC_BYTES;
    // Leaves four bytes free when encrypting here, so the plaintext need not be moved afterwards.
    ULONG body_length = WriteBody(bytes, total, in_driver ? body + kIvBytes : body);
    const ULONG plain_length = body_length;
    if (in_driver) {
        body_length = EncryptBody(adapter, body_length, body);
    }
    WriteDescriptor(adapter, bytes, wep ? TX_FC_WEP : 0, body_length, frame);
    // The 802.3 length form keeps the packet's own header word.
    const bool length_form = BigEndian16(bytes + 12) <= kMaxLengthField;
    if (length_form && !in_driver) {
        std::memcpy(frame + TX_DESC_LENGTH_BE, bytes + 12, 2);
    } else {
        // This length excludes the IV and check value: the 62-byte encrypted body above is still
        // recorded as 54.
        PutBigEndian16(frame + TX_DESC_LENGTH_BE, plain_length);
    }
    if (!WriteWithMarker(adapter, buffer_id, TX_DESC_BYTES + body_length)) {
        return false;
    }
    // Counts the descriptor and body, but not the padding and marker.
    written = TX_DESC_BYTES + body_length;
    return true;
}

}  // namespace hvxwnds
