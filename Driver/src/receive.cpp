/*
 * Turns frames waiting on the card into Ethernet frames and indicates them to NDIS. ReceiveFrame
 * reads the descriptor, drops or diverts what is not wanted, and picks a path: ReceivePlain for
 * bodies taken as they are, or the two fragment functions for WEP frames decrypted in the driver.
 * Both paths leave the body in receive.area and its length in frame_length, then end in Indicate,
 * which puts the header directly in front. Reassembly state lives in ReceiveState between calls,
 * since each fragment arrives as a frame of its own. MiniportTransferData copies out of the same
 * area, so it serves the frame received last.
 */
#include "hvxwnds/receive.h"

#include <cstring>

#include "hvxwnds/buffer_access.h"
#include "hvxwnds/ibss.h"
#include "hvxwnds/registers.h"
#include "hvxwnds/wep.h"
#include "mac_registers.h"
#include "rx_frame_descriptor.h"

namespace hvxwnds {
namespace {

constexpr UINT kPeekBytes = RX_DESC_BYTES + 16;
// The body starts one Ethernet header into the area, so Indicate can write the header in front of
// it even when header_offset is 0.
constexpr UINT kBodyStart = kEthHeaderBytes;
constexpr USHORT kTypeEapol = 0x888E;
// Frames of these two types keep their SNAP header when it is the RFC 1042 one. Under the
// bridge-tunnel header they are stripped like the rest.
constexpr USHORT kTypeIpx = 0x8137;
constexpr USHORT kTypeAppleTalkArp = 0x80F3;
constexpr UCHAR kRfc1042[6] = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0x00};
constexpr UCHAR kBridgeTunnel[6] = {0xAA, 0xAA, 0x03, 0x00, 0x00, 0xF8};

// Both byte orders are needed: status, length and sequence are little-endian, while type fields
// are in network order. The bytes 88 8E give 0x888E with Be16 but 0x8E88 here.
USHORT Le16(const UCHAR* bytes) {
    return static_cast<USHORT>(bytes[0] | (bytes[1] << 8));
}
USHORT Be16(const UCHAR* bytes) {
    return static_cast<USHORT>((bytes[0] << 8) | bytes[1]);
}
void StoreBe16(UCHAR* bytes, USHORT value) {
    bytes[0] = static_cast<UCHAR>(value >> 8);
    bytes[1] = static_cast<UCHAR>(value);
}

bool WepBit(const UCHAR* d) {
    return (d[RX_DESC_FRAME_FLAGS] & RX_FLAGS_WEP) != 0;
}
bool MoreFragments(const UCHAR* d) {
    return (d[RX_DESC_FRAME_FLAGS] & RX_FLAGS_MORE_FRAGMENTS) != 0;
}
// The low four bits are the fragment number and the upper twelve the sequence number, so the next
// fragment of the same frame has this value plus one.
USHORT Sequence(const UCHAR* d) {
    return Le16(d + RX_DESC_SEQUENCE);
}

UCHAR* Body(AdapterContext& adapter) {
    return adapter.receive.area + kBodyStart;
}

// Drops any half-built frame. The offset has to return to 0 as well, or the next body would be
// indicated from the wrong place.
void CloseReassembly(ReceiveState& receive) {
    receive.reassembly_open = 0;
    receive.write_position = 0;
    receive.header_offset = 0;
}

bool ReadBody(AdapterContext& adapter, USHORT offset, UCHAR* destination, USHORT length) {
    return ReadBap(adapter, adapter.receive.received_fid, offset, destination, length) != FALSE;
}

// Decrypts n bytes (IV, key index, data, ICV) in place; the plaintext starts where the IV was.
bool DecryptInPlace(AdapterContext& adapter, UCHAR* at, USHORT n) {
    // The top two bits of the fourth byte select the key: 0x40 means slot 1. The result is always
    // 0 to 3.
    const UINT slot = at[3] >> 6;
    const KeySlot& key = adapter.keys.key_slots[slot];
    const ULONG key_length = adapter.keys.key_length;
    // A missing or unusable key ends here and is not counted as an ICV failure; only a failed
    // WepDecrypt is.
    if (!key.present || key_length == 0 || key_length > kKeySlotBytes ||
        adapter.keys.key_cache == nullptr) {
        return false;
    }
    std::uint32_t crc = 0xFFFFFFFF;
    // The caller must ensure n is at least 8, or the unsigned subtractions wrap. For n = 108, 104
    // bytes go in and 100 bytes of plaintext come out. The output starts 4 bytes below the input,
    // which works because the stream is handled front to back.
    const bool good =
        WepDecrypt(*adapter.keys.key_cache, std::span<const std::uint8_t>(key.key, key_length),
                   WepIv(at, kWepIvLength), std::span<const std::uint8_t>(at + 4, n - 4u),
                   std::span<std::uint8_t>(at, n - 8u), crc, true);
    if (!good) {
        ++adapter.receive.icv_failure_count;
    }
    return good;
}

void Indicate(AdapterContext& adapter, const UCHAR* descriptor, USHORT type) {
    ReceiveState& receive = adapter.receive;
    UCHAR* body = Body(adapter) + receive.header_offset;
    // After a SNAP header was skipped, these 14 bytes partly cover it. That is harmless, as its
    // type has already been taken out.
    UCHAR* header = body - kEthHeaderBytes;
    std::memcpy(header, descriptor + RX_DESC_DESTINATION, kMacAddressBytes);
    std::memcpy(header + kMacAddressBytes, descriptor + RX_DESC_SOURCE, kMacAddressBytes);
    StoreBe16(header + 2 * kMacAddressBytes, type);
    // Set before the filter, so a frame that is then rejected still counts as encryption seen.
    if (WepBit(descriptor)) {
        adapter.keys.encryption_seen = 1;
    }
    // FilterReceive answers TRUE for a frame to be rejected.
    if (!FilterReceive(adapter, header)) {
        ++receive.indication_depth;
        // The look-ahead size equals the packet size: the whole body is already in memory when the
        // protocol sees the frame. The depth counter is raised just for the length of this call.
        NdisMEthIndicateReceive(adapter.adapter_handle, receive.received_fid, header,
                                kEthHeaderBytes, body, receive.frame_length, receive.frame_length);
        --receive.indication_depth;
        receive.indicated = 1;
    }
    // In this port type any frame that gets this far marks the link as connected, even one the
    // filter rejected.
    if (adapter.station.port_type == 3) {
        adapter.link.LinkState = LINK_STATE_CONNECTED;
    }
}

// A saved type of 0 means no SNAP header was removed. The Ethernet field then carries the body
// length, taken over all fragments.
USHORT TypeOrLength(const ReceiveState& receive) {
    return receive.saved_type != 0 ? receive.saved_type : receive.frame_length;
}

// The controller's status bits say whether a SNAP header leads the body.
bool StripSnap(const UCHAR* descriptor, USHORT n) {
    // A body too short for the header is never stripped, which also keeps the subtraction in
    // ReceivePlain from wrapping.
    if (n < kSnapHeaderBytes) {
        return false;
    }
    const USHORT status = Le16(descriptor + RX_DESC_STATUS);
    const USHORT type = Be16(descriptor + RX_DESC_SNAP_TYPE);
    if ((status & RX_STATUS_BRIDGE_TUNNEL) != 0) {
        return true;
    }
    return (status & RX_STATUS_RFC1042) != 0 && type != kTypeIpx && type != kTypeAppleTalkArp;
}

void ReceivePlain(AdapterContext& adapter, const UCHAR* descriptor, USHORT n) {
    ReceiveState& receive = adapter.receive;
    // A plain frame uses the same area as a reassembly, so an unfinished one is given up first.
    CloseReassembly(receive);
    receive.last_sequence_control = Sequence(descriptor);
    USHORT type = Be16(descriptor + RX_DESC_LENGTH_OR_TYPE);
    USHORT offset = RX_DESC_BYTES;
    if (StripSnap(descriptor, n)) {
        type = Be16(descriptor + RX_DESC_SNAP_TYPE);
        n = static_cast<USHORT>(n - kSnapHeaderBytes);
        // The SNAP header is skipped on the card and never copied, so header_offset stays 0. For n
        // = 108, 100 bytes are read from 8 bytes further on.
        offset = static_cast<USHORT>(offset + kSnapHeaderBytes);
    }
    // Checked after stripping, so a frame holding nothing but a SNAP header is dropped. The upper
    // bound must hold before the body is read into the area.
    if (n == 0 || n > kMaxReceiveBody || !ReadBody(adapter, offset, Body(adapter), n)) {
        return;
    }
    receive.frame_length = n;
    Indicate(adapter, descriptor, type);
}

void FinishFrame(AdapterContext& adapter, const UCHAR* descriptor) {
    ReceiveState& receive = adapter.receive;
    const USHORT type = TypeOrLength(receive);
    // Closed before the indication, so a retransmitted last fragment finds nothing to join.
    receive.reassembly_open = 0;
    Indicate(adapter, descriptor, type);
}

void ReceiveFirstFragment(AdapterContext& adapter, const UCHAR* descriptor, USHORT n) {
    ReceiveState& receive = adapter.receive;
    CloseReassembly(receive);
    UCHAR* body = Body(adapter);
    // The tests run in this order because decryption needs at least 8 bytes and a body already
    // read. On failure the reassembly stays closed, so later fragments of this frame are ignored.
    if (n < 8 || n > kMaxReceiveBody || !ReadBody(adapter, RX_DESC_BYTES, body, n) ||
        !DecryptInPlace(adapter, body, n)) {
        return;
    }
    receive.saved_type = 0;
    USHORT length = static_cast<USHORT>(n - 8);
    // The SNAP header was encrypted on the air, so the decrypted bytes are compared here, not the
    // controller's status bits as in StripSnap.
    const bool bridge = length >= kSnapHeaderBytes && std::memcmp(body, kBridgeTunnel, 6) == 0;
    const bool rfc1042 = length >= kSnapHeaderBytes && std::memcmp(body, kRfc1042, 6) == 0 &&
                         Be16(body + 6) != kTypeIpx && Be16(body + 6) != kTypeAppleTalkArp;
    if (bridge || rfc1042) {
        receive.saved_type = Be16(body + 6);
        length = static_cast<USHORT>(length - kSnapHeaderBytes);
        // The header stays in the area and is stepped over. With n = 116 the plaintext is 108
        // bytes: the length becomes 100, the body starts at offset 8, and the next fragment goes
        // to position 108.
        receive.header_offset = kSnapHeaderBytes;
    }
    receive.frame_length = length;
    if (MoreFragments(descriptor)) {
        // The sender is remembered because another station may use the same sequence numbers.
        std::memcpy(receive.fragment_transmitter, descriptor + RX_DESC_ADDRESS2, kMacAddressBytes);
        receive.write_position = static_cast<USHORT>(receive.header_offset + length);
        receive.reassembly_open = 1;
        receive.last_sequence_control = Sequence(descriptor);
        return;
    }
    if (length == 0) {
        return;
    }
    FinishFrame(adapter, descriptor);
}

void ReceiveLaterFragment(AdapterContext& adapter, const UCHAR* descriptor, USHORT n) {
    ReceiveState& receive = adapter.receive;
    // A fragment must carry the next number and come from the same sender: after 0x1230 only
    // 0x1231 is taken. A repeat or a gap is ignored and leaves the collected part as it is.
    const bool in_order =
        receive.reassembly_open &&
        Sequence(descriptor) == static_cast<USHORT>(receive.last_sequence_control + 1) &&
        std::memcmp(descriptor + RX_DESC_ADDRESS2, receive.fragment_transmitter,
                    kMacAddressBytes) == 0;
    // Summed wide, so no length wraps past the bound.
    if (!in_order || n < 8 || UINT{receive.frame_length} + n > kMaxReceiveBody) {
        return;
    }
    // The fragment is read directly behind the plaintext so far and decrypted there. Its IV is
    // overwritten, so the data joins up without another copy.
    UCHAR* at = Body(adapter) + receive.write_position;
    // A failure here changes neither position, length nor sequence number, so the same fragment
    // can still be accepted if it is sent again.
    if (!ReadBody(adapter, RX_DESC_BYTES, at, n) || !DecryptInPlace(adapter, at, n)) {
        return;
    }
    // Each fragment adds its size less 8 bytes of IV, key index and ICV: 100 bytes so far and n =
    // 58 make 150.
    receive.frame_length = static_cast<USHORT>(receive.frame_length + n - 8);
    if (MoreFragments(descriptor)) {
        receive.write_position = static_cast<USHORT>(receive.write_position + n - 8);
        receive.last_sequence_control = Sequence(descriptor);
        return;
    }
    FinishFrame(adapter, descriptor);
}

bool OfCurrentBss(const AdapterContext& adapter, const UCHAR* descriptor) {
    const bool from_ds = (descriptor[RX_DESC_FRAME_FLAGS] & RX_FLAGS_FROM_DS) != 0;
    // The BSSID's place depends on the direction: frames from an access point carry it in address
    // 2, while ad hoc frames carry it in address 3.
    const UCHAR* bssid = descriptor + (from_ds ? RX_DESC_ADDRESS2 : RX_DESC_ADDRESS3);
    return std::memcmp(bssid, adapter.link.current_bssid, kMacAddressBytes) == 0;
}

bool UnencryptedAllowed(const AdapterContext& adapter, const UCHAR* descriptor) {
    // The exclusion rule is applied only when the driver does the decrypting.
    if (!adapter.station.DecryptInDriver || !adapter.keys.exclude_unencrypted) {
        return true;
    }
    const USHORT status = Le16(descriptor + RX_DESC_STATUS);
    // EAPOL is let through unencrypted, since 802.1X authentication may have to run before a key
    // is in place.
    return (status & RX_STATUS_RFC1042) != 0 && Be16(descriptor + RX_DESC_SNAP_TYPE) == kTypeEapol;
}

bool IsMulticastListed(const ReceiveState& receive, const UCHAR* address) {
    // Limits the count to the array size, so a larger stored count cannot lead the search past its
    // end.
    const ULONG count =
        receive.multicast_count < kMulticastCapacity ? receive.multicast_count : kMulticastCapacity;
    for (ULONG i = 0; i < count; ++i) {
        if (std::memcmp(receive.multicast_list[i], address, kMacAddressBytes) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ReceiveFrame(AdapterContext& adapter) {
    // Must come first: every ReadBody call, including the descriptor read below, goes through this
    // stored frame number.
    adapter.receive.received_fid = ReadRegister(adapter, REG_RX_FID);
    UCHAR descriptor[kPeekBytes];
    if (!ReadBody(adapter, 0, descriptor, sizeof descriptor) ||
        (Le16(descriptor + RX_DESC_STATUS) & RX_STATUS_ERROR_MASK) != 0) {
        return;
    }
    // Frames without the data bit are never indicated. They serve only to follow beacons, and only
    // when the driver runs the ad hoc network itself.
    if ((descriptor[RX_DESC_FRAME_CONTROL] & FRAME_CONTROL_DATA) == 0) {
        if (adapter.station.IBSSInDriver) {
            TrackIbssBeacon(adapter, descriptor);
        }
        return;
    }
    if (adapter.station.port_type == 4 && !OfCurrentBss(adapter, descriptor)) {
        return;
    }
    const USHORT n = Le16(descriptor + RX_DESC_DATA_LENGTH);
    if (adapter.station.DecryptInDriver && WepBit(descriptor)) {
        // Fragment number 0 starts a frame, and an unfragmented frame has it too: 0x1230 goes to
        // the first function, 0x1231 to the second.
        if ((Sequence(descriptor) & 0x000F) == 0) {
            ReceiveFirstFragment(adapter, descriptor, n);
        } else {
            ReceiveLaterFragment(adapter, descriptor, n);
        }
        return;
    }
    // Frames with the WEP bit also come this way when the driver does not decrypt.
    if (UnencryptedAllowed(adapter, descriptor)) {
        ReceivePlain(adapter, descriptor, n);
    }
}

BOOLEAN FilterReceive(const AdapterContext& adapter, const UCHAR* destination) {
    const ULONG filter = adapter.receive.packet_filter;
    if ((filter & NDIS_PACKET_TYPE_PROMISCUOUS) != 0) {
        return FALSE;
    }
    if ((destination[0] & 0x01) == 0) {
        // The lowest bit of the first byte marks a group address. Without it the frame must be for
        // this station's current address, and directed reception must be switched on.
        const bool ours =
            std::memcmp(destination, adapter.station.current_mac_address, kMacAddressBytes) == 0;
        return ((filter & NDIS_PACKET_TYPE_DIRECTED) != 0 && ours) ? FALSE : TRUE;
    }
    if (destination[0] == 0xFF && destination[1] == 0xFF) {
        return (filter & NDIS_PACKET_TYPE_BROADCAST) != 0 ? FALSE : TRUE;
    }
    // Broadcast was decided above, so the all-multicast setting alone does not let broadcasts in.
    if ((filter & NDIS_PACKET_TYPE_ALL_MULTICAST) != 0) {
        return FALSE;
    }
    if ((filter & NDIS_PACKET_TYPE_MULTICAST) == 0) {
        return TRUE;
    }
    return IsMulticastListed(adapter.receive, destination) ? FALSE : TRUE;
}

NDIS_STATUS MiniportTransferData(PNDIS_PACKET packet, PUINT bytes_transferred,
                                 NDIS_MINIPORT_CONTEXT context, NDIS_HANDLE, UINT byte_offset,
                                 UINT bytes_to_transfer) {
    AdapterContext& adapter = *static_cast<AdapterContext*>(context);
    *bytes_transferred = 0;
    if (bytes_to_transfer == 0) {
        return NDIS_STATUS_SUCCESS;
    }
    // Summed wide, so a huge offset cannot wrap back inside the frame.
    if (std::uint64_t{byte_offset} + bytes_to_transfer > adapter.receive.frame_length) {
        return NDIS_STATUS_FAILURE;
    }
    // The protocol's offset counts from the body, after the Ethernet header, so a skipped SNAP
    // header has to be added here.
    const UCHAR* from = Body(adapter) + adapter.receive.header_offset + byte_offset;
    UINT left = bytes_to_transfer;
    PNDIS_BUFFER buffer = nullptr;
    UINT total = 0;
    NdisQueryPacket(packet, nullptr, nullptr, &buffer, &total);
    // Spreads the data over the packet's buffers: 100 bytes into two of 60 are copied as 60 and
    // 40. If the chain ends early the call still succeeds, and bytes_transferred tells how much
    // was copied.
    while (buffer != nullptr && left != 0) {
        void* address = nullptr;
        UINT length = 0;
        NdisQueryBufferSafe(buffer, &address, &length, NormalPagePriority);
        if (address != nullptr && length != 0) {
            const UINT take = length < left ? length : left;
            std::memcpy(address, from, take);
            from += take;
            left -= take;
            *bytes_transferred += take;
        }
        NdisGetNextBuffer(buffer, &buffer);
    }
    return NDIS_STATUS_SUCCESS;
}

}  // namespace hvxwnds
