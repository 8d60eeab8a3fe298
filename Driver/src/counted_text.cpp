// Copies of NDIS configuration texts into the driver's counted texts. Windows 9x supplies 8-bit
// characters, the NT family UTF-16; a second byte of 0 tells them apart.

#include "hvxwnds/parameters.h"

namespace hvxwnds {
namespace {

// The bytes of the source that may be read: never past its buffer.
USHORT ReadableBytes(const NDIS_STRING& source) {
    if (!source.Buffer) {
        return 0;
    }
    return source.Length < source.MaximumLength ? source.Length : source.MaximumLength;
}

const UCHAR* BytesOf(const NDIS_STRING& source) {
    return reinterpret_cast<const UCHAR*>(source.Buffer);
}

}  // namespace

// An empty source gives an empty text; a destination without room receives nothing.
void CopyNarrowString(CountedText& destination, const NDIS_STRING& source) {
    const USHORT length = ReadableBytes(source);
    const UCHAR* bytes = BytesOf(source);
    const USHORT capacity = destination.text ? destination.capacity : 0;
    USHORT count = 0;
    if (length == 0 || capacity == 0) {
        count = 0;
    } else if (length < 2) {
        destination.text[0] = bytes[0];
        count = 1;
    } else if (bytes[1] != 0) {
        for (; count < capacity && count < length; ++count) {
            destination.text[count] = bytes[count];
        }
    } else {
        for (; count < capacity && count < length / 2; ++count) {
            destination.text[count] = bytes[2 * count];
        }
    }
    destination.length = count;
    if (count + 1 <= capacity) {
        destination.text[count] = 0;
    }
}

void CopyWideString(CountedText& destination, const NDIS_STRING& source) {
    const USHORT length = ReadableBytes(source);
    const UCHAR* bytes = BytesOf(source);
    const USHORT characters = destination.text ? destination.capacity / 2 : 0;
    auto put = [&](USHORT i, WCHAR c) {
        destination.text[2 * i] = static_cast<UCHAR>(c);
        destination.text[2 * i + 1] = static_cast<UCHAR>(c >> 8);
    };
    USHORT count = 0;
    if (length == 0 || characters == 0) {
        count = 0;
    } else if (length < 2) {
        put(0, bytes[0]);
        count = 1;
    } else if (bytes[1] != 0) {
        for (; count < characters && count < length; ++count) {
            put(count, bytes[count]);
        }
    } else {
        for (; count < characters && count < length / 2; ++count) {
            put(count, static_cast<WCHAR>(bytes[2 * count] | bytes[2 * count + 1] << 8));
        }
    }
    destination.length = static_cast<USHORT>(2 * count);
    if (2 * count + 2 <= destination.capacity) {
        put(count, 0);
    }
}

UINT WideStringLength(const WCHAR* text) {
    UINT length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

USHORT NarrowTextLength(const CountedText& text) {
    USHORT length = 0;
    while (text.text && length < text.length && text.text[length] != 0) {
        ++length;
    }
    return length;
}

}  // namespace hvxwnds
