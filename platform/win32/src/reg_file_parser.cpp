// Reads .reg files into a list of changes. Every name and path is checked here, so that applying
// the list cannot fail half-way.

#include <cstdio>
#include <string_view>

#include "code_page.h"
#include "reg_text.h"
#include "win32/reg_file.h"

namespace hvw::win32 {
namespace {

constexpr std::u32string_view kVersion5Header = U"Windows Registry Editor Version 5.00";
constexpr std::u32string_view kVersion4Header = U"REGEDIT4";

// Thrown by Parser::Fail and caught in ParseRegText, so it does not leave this file. The line
// counts from 1.
struct ParseError {
    std::size_t line;
    std::string reason;
};

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t';
}

std::u32string_view TrimEnd(std::u32string_view text) {
    while (!text.empty() && IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::u32string_view TrimStart(std::u32string_view text) {
    while (!text.empty() && IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

// Gives -1 for anything that is not a hex digit, which is how ParseHexNumber finds the end of a
// number.
int HexDigit(char32_t c) {
    if (c >= U'0' && c <= U'9') {
        return static_cast<int>(c - U'0');
    }
    if (c >= U'a' && c <= U'f') {
        return static_cast<int>(c - U'a' + 10);
    }
    if (c >= U'A' && c <= U'F') {
        return static_cast<int>(c - U'A' + 10);
    }
    return -1;
}

std::string Quoted(std::string_view text) {
    return '"' + std::string(text) + '"';
}

// The line break that ends the last line opens no further line.
std::vector<std::u32string_view> SplitLines(std::u32string_view text) {
    // The lines are views into the caller's text and are valid only as long as it is.
    std::vector<std::u32string_view> lines;
    // The test on `lines` makes even an empty text give one empty line, so the parser can read its
    // first line unchecked. "a\r\n\r\nb\r\n" gives "a", "" and "b".
    while (lines.empty() || !text.empty()) {
        const std::size_t end = text.find(U'\n');
        std::u32string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == U'\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        text = end == std::u32string_view::npos ? std::u32string_view{} : text.substr(end + 1);
    }
    return lines;
}

bool IsStringType(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

// Reads one text, once. `line_` and `text_` together are the cursor: the small readers take what
// they recognise off the front of `text_` and leave the rest for the next. Key lines set the key
// that later value lines belong to, and an error anywhere leaves through Fail as an exception, so
// no method returns a failure.
class Parser {
  public:
    explicit Parser(std::u32string_view text) : lines_(SplitLines(text)) {}

    std::vector<RegChange> Parse() {
        ParseHeader();
        // A hex list that runs over several lines moves `line_` itself, so this loop goes on after
        // the last line of that list.
        for (line_ = 1; line_ < lines_.size(); ++line_) {
            ParseLine();
        }
        return std::move(changes_);
    }

  private:
    [[noreturn]] void Fail(std::string reason) const {
        // `line_` counts from 0 and messages count from 1. Inside a continued list it is the
        // continuation line that gets named.
        throw ParseError{line_ + 1, std::move(reason)};
    }

    // The machine keeps text in its code page; a character it has no byte for is refused
    // rather than changed.
    std::string ToMachineText(std::u32string_view text, std::string_view what) const {
        std::string bytes;
        for (const char32_t c : text) {
            const auto byte = ToCodePage(c);
            if (!byte) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
                Fail(std::string(what) + " holds " + code +
                     ", which the machine's code page (Windows-1252) cannot hold");
            }
            bytes.push_back(static_cast<char>(*byte));
        }
        return bytes;
    }

    void ParseHeader() {
        const std::u32string_view header = TrimEnd(lines_[0]);
        if (header == kVersion5Header) {
            unicode_ = true;
        } else if (header != kVersion4Header) {
            Fail(
                "not a registry file: the first line must be \"Windows Registry Editor Version "
                "5.00\" or \"REGEDIT4\"");
        }
    }

    void ParseLine() {
        const std::u32string_view line = TrimStart(lines_[line_]);
        if (line.empty() || line.front() == U';') {
            return;
        }
        if (line.front() == U'[') {
            ParseKeyLine(TrimEnd(line));
        } else if (line.front() == U'@' || line.front() == U'"') {
            text_ = line;
            ParseValueLine();
        } else {
            Fail("expected a [key], a value or a comment");
        }
    }

    void ParseKeyLine(std::u32string_view line) {
        // The line begins with '[', so it is not empty. A lone "[" fails here, which leaves at
        // least two characters for the substr below.
        if (line.back() != U']') {
            Fail("a key line must end with ']'");
        }
        std::u32string_view path = line.substr(1, line.size() - 2);
        const bool deleting = !path.empty() && path.front() == U'-';
        if (deleting) {
            path.remove_prefix(1);
        }
        key_path_ = CheckedKeyPath(ToMachineText(path, "the key path"), deleting);
        // Kept so that values listed under a deleted key are refused in ParseValueLine.
        key_deleted_ = deleting;
        changes_.push_back(RegChange{
            deleting ? RegChange::Kind::kDeleteKey : RegChange::Kind::kCreateKey, key_path_, {}});
    }

    // Returns the path with its root in the spelling RootName gives and the other names as
    // written. Names are taken off one backslash at a time, so a doubled or trailing backslash
    // gives an empty name, which is refused.
    std::string CheckedKeyPath(std::string_view path, bool deleting) const {
        const std::size_t cut = path.find('\\');
        const std::string_view root_name = path.substr(0, cut);
        const auto root = RootByName(root_name);
        if (!root) {
            Fail("unknown root key " + Quoted(root_name));
        }
        std::string checked(RootName(*root));
        if (cut == std::string_view::npos) {
            // "[-ROOT]" is refused, although "[ROOT]" alone is a valid key line.
            if (deleting) {
                Fail("a root key cannot be deleted");
            }
            return checked;
        }
        std::string_view rest = path.substr(cut + 1);
        for (std::size_t depth = 1;; ++depth) {
            // Depth counts the keys below the root. A path with exactly kMaxKeyDepth of them
            // passes and one more fails.
            if (depth > kMaxKeyDepth) {
                Fail("a key path more than 512 keys deep");
            }
            const std::size_t next = rest.find('\\');
            const std::string_view name = rest.substr(0, next);
            if (!IsValidKeyName(name)) {
                Fail(name.empty()                      ? "an empty key name in the path"
                     : name.size() > kMaxKeyNameLength ? "a key name longer than 255 characters"
                                                       : "a control character in a key name");
            }
            checked += '\\';
            checked += name;
            if (next == std::string_view::npos) {
                return checked;
            }
            rest.remove_prefix(next + 1);
        }
    }

    void ParseValueLine() {
        std::string name;
        // '@' leaves the name empty, which stands for the key's default value. A name written as
        // "" ends up the same.
        if (text_.front() == U'@') {
            text_.remove_prefix(1);
        } else {
            name = ParseQuoted("the value name");
        }
        if (!IsValidValueName(name)) {
            Fail(name.size() > kMaxValueNameLength ? "a value name longer than 16383 characters"
                                                   : "a line break inside a value name");
        }
        text_ = TrimStart(text_);
        if (text_.empty() || text_.front() != U'=') {
            Fail("expected '=' after the value name");
        }
        text_ = TrimStart(text_.substr(1));
        // The path stays empty until a key line has been accepted, so an empty one means that no
        // key has come yet.
        if (key_path_.empty()) {
            Fail("a value before the first [key]");
        }
        if (key_deleted_) {
            Fail("a value under a key that this file deletes");
        }
        // The lines below and ParseData look at the first character, so there has to be one.
        if (text_.empty()) {
            Fail("a value without data after '='");
        }
        // Starts as REG_SZ without data. The quoted form keeps that type, while the other forms in
        // ParseData replace it.
        RegChange change{RegChange::Kind::kSetValue, key_path_, RegistryValue{name, REG_SZ, {}}};
        // A bare '-' after '=' deletes the value. Only the name in the change is then of use.
        if (text_.front() == U'-') {
            text_.remove_prefix(1);
            change.kind = RegChange::Kind::kDeleteValue;
        } else {
            ParseData(change.value);
        }
        // Each form takes just its own text, so anything but spaces and tabs left here is an
        // error, even a comment after a string.
        if (!TrimEnd(text_).empty()) {
            Fail("unexpected text after the value");
        }
        changes_.push_back(std::move(change));
    }

    void ParseData(RegistryValue& value) {
        if (text_.front() == U'"') {
            const std::string text = ParseQuoted("the string");
            value.data.assign(text.begin(), text.end());
            // The stored string includes its terminator, which the file does not show: "ab"
            // becomes 61 62 00.
            value.data.push_back(0);
        } else if (ConsumeWord(U"dword:")) {
            value.type = REG_DWORD;
            const DWORD number = ParseHexNumber(8, "dword: needs 1 to 8 hex digits");
            for (int i = 0; i < 4; ++i) {
                // Stored with the lowest byte first: dword:00000102 becomes 02 01 00 00.
                value.data.push_back(static_cast<BYTE>(number >> (8 * i)));
            }
        } else if (ConsumeWord(U"hex:")) {
            value.type = REG_BINARY;
            value.data = ParseHexBytes();
        } else if (ConsumeWord(U"hex(")) {
            // The type itself is in hex, so hex(7) is REG_MULTI_SZ and hex(10) is type 16.
            value.type = ParseHexNumber(8, "hex(n): needs a type of 1 to 8 hex digits");
            if (!ConsumeWord(U"):")) {
                Fail("hex(n): needs \"):\" after the type");
            }
            value.data = ParseHexBytes();
            // In a REGEDIT4 file these bytes are already in the machine's code page and stay as
            // they are. Only version 5 data needs converting.
            if (unicode_ && IsStringType(value.type)) {
                value.data = FromUtf16Data(value.data);
            }
        } else {
            Fail("unknown value type (expected \"...\", dword:, hex: or hex(n):)");
        }
    }

    // Compares without regard to ASCII case by lowering the text only, so `word` must be given in
    // lower case. On a mismatch the cursor does not move, and the next form can be tried.
    bool ConsumeWord(std::u32string_view word) {
        if (text_.size() < word.size()) {
            return false;
        }
        for (std::size_t i = 0; i < word.size(); ++i) {
            char32_t c = text_[i];
            if (c >= U'A' && c <= U'Z') {
                c = c - U'A' + U'a';
            }
            if (c != word[i]) {
                return false;
            }
        }
        text_.remove_prefix(word.size());
        return true;
    }

    // A quoted text with the escapes \\ and \"; the cursor stands on the opening quote.
    std::string ParseQuoted(std::string_view what) {
        std::u32string text;
        // Starts at 1 to pass over the opening quote.
        std::size_t i = 1;
        for (;; ++i) {
            if (i >= text_.size()) {
                Fail(std::string(what) + " has no closing quote");
            }
            const char32_t c = text_[i];
            if (c == U'"') {
                break;
            }
            if (c == U'\\') {
                if (i + 1 >= text_.size() || (text_[i + 1] != U'\\' && text_[i + 1] != U'"')) {
                    Fail(std::string(what) + " holds a backslash that is not \\\\ or \\\"");
                }
                // Steps on to the escaped character, so that it is copied as it is and an escaped
                // quote does not end the text.
                ++i;
            }
            text.push_back(text_[i]);
        }
        // Takes the closing quote off too, leaving the cursor on whatever follows it.
        text_.remove_prefix(i + 1);
        return ToMachineText(text, what);
    }

    DWORD ParseHexNumber(std::size_t max_digits, std::string_view reason) {
        DWORD number = 0;
        std::size_t digits = 0;
        for (; digits < text_.size() && HexDigit(text_[digits]) >= 0; ++digits) {
            // More than eight digits push the high ones out of the number, but the count is
            // checked before the number is returned, so a cut value does not get out.
            number = (number << 4) | static_cast<DWORD>(HexDigit(text_[digits]));
        }
        if (digits == 0 || digits > max_digits) {
            Fail(std::string(reason));
        }
        text_.remove_prefix(digits);
        return number;
    }

    // A backslash that ends a line carries the list on to the next line.
    bool ContinueOnNextLine() {
        // Only a backslash with nothing but spaces or tabs after it continues the line.
        if (TrimEnd(text_) != U"\\") {
            return false;
        }
        if (line_ + 1 >= lines_.size()) {
            Fail("the file ends inside a continued line");
        }
        // Moving `line_` along with the text keeps error lines right and stops Parse from reading
        // this line a second time.
        text_ = TrimStart(lines_[++line_]);
        return true;
    }

    std::vector<BYTE> ParseHexBytes() {
        std::vector<BYTE> bytes;
        while (true) {
            text_ = TrimStart(text_);
            // A continuation is looked for only where a byte could start, at the beginning or
            // after a comma. "01,\" goes on to the next line, but "01\" fails for want of a comma.
            if (ContinueOnNextLine()) {
                continue;
            }
            // An empty list gives empty data, and a comma after the last byte is accepted.
            if (TrimEnd(text_).empty()) {
                return bytes;
            }
            const DWORD byte = ParseHexNumber(2, "expected a hex byte (two hex digits)");
            bytes.push_back(static_cast<BYTE>(byte));
            text_ = TrimStart(text_);
            if (text_.empty()) {
                return bytes;
            }
            if (text_.front() != U',') {
                Fail("expected ',' between hex bytes");
            }
            text_.remove_prefix(1);
        }
    }

    // Version 5 files hold the bytes of text values in UTF-16LE.
    std::vector<BYTE> FromUtf16Data(const std::vector<BYTE>& utf16) const {
        if (utf16.size() % 2 != 0) {
            Fail("text data in a version 5 file is UTF-16 and needs an even number of bytes");
        }
        std::u32string text;
        for (std::size_t i = 0; i < utf16.size(); i += 2) {
            // The low byte comes first: 41 00 is U+0041. Terminators are converted like other
            // characters, so those of a REG_MULTI_SZ survive.
            text.push_back(utf16[i] | (utf16[i + 1] << 8));
        }
        const std::string bytes = ToMachineText(text, "the text data");
        return std::vector<BYTE>(bytes.begin(), bytes.end());
    }

    std::vector<std::u32string_view> lines_;
    std::size_t line_ = 0;
    std::u32string_view text_;  // what is left of the value line being read
    // True for a version 5 file. It decides only how the bytes of text types written as hex are
    // read.
    bool unicode_ = false;
    std::string key_path_;
    bool key_deleted_ = false;
    std::vector<RegChange> changes_;
};

}  // namespace

RegParseResult ParseRegText(std::span<const BYTE> bytes, std::string_view file_name) {
    RegParseResult result;
    // The parser keeps views into this text, so it has to stay in a variable until parsing is
    // done.
    const DecodedRegText decoded = DecodeRegText(bytes);
    if (decoded.error) {
        result.error =
            RegFileError{std::string(file_name), decoded.error->line, decoded.error->reason};
        return result;
    }
    try {
        // Assigned only if Parse returns, so after an error the list is empty and not half filled.
        result.changes = Parser(decoded.text).Parse();
    } catch (const ParseError& error) {
        result.error = RegFileError{std::string(file_name), error.line, error.reason};
    }
    return result;
}

}  // namespace hvw::win32
