// Writes a key tree as regedit exports it: version 5, UTF-16LE with a byte-order mark, CRLF line
// ends, a blank line before every key, long hex data wrapped before column 80.

#include <cstdio>

#include "code_page.h"
#include "win32/reg_file.h"

namespace hvw::win32 {
namespace {

// A hex line is broken once it reaches this many characters, before the trailing backslash.
constexpr std::size_t kHexLineLimit = 77;

// Builds the whole export as UTF-16 units in `text_` and turns it into bytes at the end. The text
// is not cleared between exports, so each export takes a new Writer.
class Writer {
  public:
    std::vector<BYTE> Export(const Registry& registry, std::string_view key_path) {
        Line(u"Windows Registry Editor Version 5.00");
        // A key that has no canonical path is no error: the result is then just the header and a
        // blank line.
        if (const auto path = registry.CanonicalPath(key_path)) {
            WriteTree(registry, *path);
        }
        Line(u"");
        // The byte-order mark FF FE comes first, and each unit follows with its low byte first to
        // match.
        std::vector<BYTE> bytes{0xFF, 0xFE};
        for (const char16_t unit : text_) {
            bytes.push_back(static_cast<BYTE>(unit & 0xFF));
            bytes.push_back(static_cast<BYTE>(unit >> 8));
        }
        return bytes;
    }

  private:
    // Writes the key and its values and then calls itself for each subkey, so a parent always
    // stands before its children.
    void WriteTree(const Registry& registry, const std::string& path) {
        Line(u"");
        text_ += u'[';
        Machine(path);
        Line(u"]");
        for (const RegistryValue& value : registry.Values(path)) {
            WriteValue(value);
        }
        for (const std::string& name : registry.SubKeyNames(path)) {
            WriteTree(registry, path + '\\' + name);
        }
    }

    void WriteValue(const RegistryValue& value) {
        // The name and type prefix count towards the width of the first hex line, so its start is
        // noted before they are written.
        const std::size_t line_start = text_.size();
        if (value.name.empty()) {
            text_ += u'@';
        } else {
            Escaped(value.name);
        }
        text_ += u'=';
        if (IsPlainString(value)) {
            // The last byte is the terminator, which IsPlainString has made sure of. It is left
            // out because the quotes imply it.
            Escaped(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                     value.data.size() - 1));
        } else if (value.type == REG_DWORD && value.data.size() == 4) {
            const DWORD number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                 (static_cast<DWORD>(value.data[3]) << 24);
            Ascii("dword:%08x", number);
        } else if (value.type == REG_BINARY) {
            text_ += u"hex:";
            HexBytes(value.data, line_start);
        } else {
            Ascii("hex(%x):", value.type);
            HexBytes(IsText(value.type) ? Utf16Bytes(value.data) : value.data, line_start);
        }
        Line(u"");
    }

    static bool IsText(DWORD type) {
        return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
    }

    // Text that reads back the same from "...": one terminator at its end and no line break.
    static bool IsPlainString(const RegistryValue& value) {
        if (value.type != REG_SZ || value.data.empty() || value.data.back() != 0) {
            return false;
        }
        // Stops before the last byte, the terminator. A zero earlier in the data sends the value
        // to the hex form, where it is kept.
        for (std::size_t i = 0; i + 1 < value.data.size(); ++i) {
            const BYTE byte = value.data[i];
            if (byte == 0 || byte == '\r' || byte == '\n') {
                return false;
            }
        }
        return true;
    }

    static std::vector<BYTE> Utf16Bytes(const std::vector<BYTE>& machine_text) {
        std::vector<BYTE> bytes;
        for (const BYTE byte : machine_text) {
            // Each byte becomes two: 0x80, the euro sign in Windows-1252, is U+20AC and is written
            // as ac,20.
            const char32_t c = FromCodePage(byte);
            bytes.push_back(static_cast<BYTE>(c & 0xFF));
            bytes.push_back(static_cast<BYTE>(c >> 8));
        }
        return bytes;
    }

    void HexBytes(const std::vector<BYTE>& bytes, std::size_t line_start) {
        std::size_t line_length = text_.size() - line_start;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            Ascii("%02x", bytes[i]);
            // Leaves before the comma, so the list ends neither in a comma nor in a continuation
            // with nothing after it.
            if (i + 1 == bytes.size()) {
                break;
            }
            text_ += u',';
            // Two digits and a comma make 3. After `"a"=hex:`, 8 characters, the line breaks at 23
            // bytes (8 + 69 = 77). Later lines start from their indent of 2 and break at 25 bytes
            // (2 + 75 = 77).
            line_length += 3;
            if (line_length >= kHexLineLimit) {
                text_ += u"\\\r\n  ";
                line_length = 2;
            }
        }
    }

    void Escaped(std::string_view machine_text) {
        text_ += u'"';
        for (const char c : machine_text) {
            if (c == '\\' || c == '"') {
                text_ += u'\\';
            }
            text_ += static_cast<char16_t>(FromCodePage(static_cast<BYTE>(c)));
        }
        text_ += u'"';
    }

    // Key paths go out without escapes, since the parser takes the text between the brackets
    // literally.
    void Machine(std::string_view machine_text) {
        for (const char c : machine_text) {
            text_ += static_cast<char16_t>(FromCodePage(static_cast<BYTE>(c)));
        }
    }

    void Ascii(const char* format, unsigned number) {
        // The longest results, such as "dword:0000000a" and "hex(ffffffff):", are 14 characters
        // and fit with their terminator.
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, format, number);
        for (const char* c = buffer; *c; ++c) {
            text_ += static_cast<char16_t>(*c);
        }
    }

    void Line(std::u16string_view end) {
        text_ += end;
        text_ += u"\r\n";
    }

    std::u16string text_;
};

}  // namespace

std::vector<BYTE> ExportRegText(const Registry& registry, std::string_view key_path) {
    return Writer().Export(registry, key_path);
}

}  // namespace hvw::win32
