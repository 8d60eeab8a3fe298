/*
 * Implements the string class over a std::string. Assigning, appending, comparing and searching
 * take a null pointer as empty text, and the substring methods clamp their arguments rather than
 * fail. Lengths and positions count bytes. GetBuffer and GetBufferSetLength hand out the string's
 * own storage, so a caller that writes there calls ReleaseBuffer afterwards to make the length
 * right again.
 */
#include "mfc/cstring.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Reduces a difference of any size to exactly -1, 0 or 1: for -5 it is 0 - 1.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

char Upper(char c) {
    // The C functions are undefined for negative values, and a signed char of 0xE9 is -23, so it
    // is widened as unsigned.
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

CString& CString::operator=(LPCSTR text) {
    text_ = text == nullptr ? "" : text;
    return *this;
}

CString& CString::operator+=(const CString& other) {
    text_ += other.text_;
    return *this;
}

CString& CString::operator+=(LPCSTR text) {
    text_ += text == nullptr ? "" : text;
    return *this;
}

CString& CString::operator+=(char character) {
    text_ += character;
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString sum(a);
    return sum += b;
}

CString operator+(const CString& a, LPCSTR b) {
    CString sum(a);
    return sum += b;
}

CString operator+(LPCSTR a, const CString& b) {
    CString sum(a);
    return sum += b;
}

CString operator+(const CString& a, char b) {
    CString sum(a);
    return sum += b;
}

int CString::Compare(LPCSTR other) const {
    return Sign(std::strcmp(text_.c_str(), other == nullptr ? "" : other));
}

int CString::CompareNoCase(LPCSTR other) const {
    const char* a = text_.c_str();
    const char* b = other == nullptr ? "" : other;
    for (;; ++a, ++b) {
        const int difference =
            static_cast<unsigned char>(Lower(*a)) - static_cast<unsigned char>(Lower(*b));
        // Testing the end of a alone is enough: if b ends first, its terminator already differs
        // from a's character.
        if (difference != 0 || *a == '\0') {
            return Sign(difference);
        }
    }
}

CString CString::Left(int count) const {
    return CString(std::string_view(text_).substr(0, static_cast<std::size_t>(std::max(count, 0))));
}

CString CString::Mid(int first) const {
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const {
    // substr throws for a start beyond the end, so the start is clamped: Mid(5) of "abc" starts at
    // 3 and is empty. It cuts an overlong count by itself.
    const std::size_t start = static_cast<std::size_t>(std::clamp(first, 0, GetLength()));
    return CString(
        std::string_view(text_).substr(start, static_cast<std::size_t>(std::max(count, 0))));
}

CString CString::Right(int count) const {
    // Clamping keeps the subtraction from wrapping round: Right(5) of "abc" keeps 3 and starts at
    // 0.
    const int kept = std::clamp(count, 0, GetLength());
    return CString(std::string_view(text_).substr(text_.size() - static_cast<std::size_t>(kept)));
}

int CString::Find(char character) const {
    const std::size_t at = View().find(character);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int CString::Find(LPCSTR text) const {
    const std::size_t at = View().find(text == nullptr ? "" : text);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

void CString::MakeUpper() {
    std::transform(text_.begin(), text_.end(), text_.begin(), Upper);
}

void CString::MakeLower() {
    std::transform(text_.begin(), text_.end(), text_.begin(), Lower);
}

void CString::TrimLeft() {
    text_.erase(text_.begin(), std::find_if_not(text_.begin(), text_.end(), IsBlank));
}

void CString::TrimRight() {
    // base() points just past the last character that is not blank. A string of blanks gives the
    // beginning, so all of it goes.
    text_.erase(std::find_if_not(text_.rbegin(), text_.rend(), IsBlank).base(), text_.end());
}

void CString::Format(LPCSTR format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::FormatV(LPCSTR format, va_list arguments) {
    va_list counting;
    // An argument list can be walked only once, so the measuring pass uses a copy.
    va_copy(counting, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, counting);
    va_end(counting);
    if (length < 0) {
        text_.clear();
        return;
    }
    // vsnprintf also writes a terminator: "%d" with 42 measures 2 and needs 3 bytes, and pop_back
    // drops the third. Formatting into a separate string lets the arguments point into this one's
    // text.
    std::string formatted(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(formatted.data(), formatted.size(), format, arguments);
    formatted.pop_back();
    text_ = std::move(formatted);
}

LPSTR CString::GetBuffer(int min_length) {
    if (min_length > GetLength()) {
        text_.resize(static_cast<std::size_t>(min_length));
    }
    return text_.data();
}

LPSTR CString::GetBufferSetLength(int length) {
    text_.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text_.data();
}

void CString::ReleaseBuffer(int new_length) {
    // A negative length means up to the first terminator. A given length can only shorten: 10 on a
    // string of 4 leaves 4.
    text_.resize(new_length < 0 ? std::strlen(text_.c_str())
                                : static_cast<std::size_t>(std::min(new_length, GetLength())));
}
