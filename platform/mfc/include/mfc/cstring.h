#pragma once

// CString: the class library's 8-bit text in the machine's code page. It may hold NUL
// characters; read as a C string it ends at the first of them, as the class library's does.

#include <cstdarg>
#include <string>
#include <string_view>

#include "win32/types.h"

class CString {
  public:
    CString() = default;
    CString(LPCSTR text) : text_(text == nullptr ? "" : text) {}
    CString(LPCSTR text, int length) : text_(text, static_cast<std::size_t>(length)) {}
    CString(char character, int repeat = 1)
        : text_(static_cast<std::size_t>(repeat > 0 ? repeat : 0), character) {}
    explicit CString(std::string_view text) : text_(text) {}

    int GetLength() const { return static_cast<int>(text_.size()); }
    BOOL IsEmpty() const { return text_.empty() ? TRUE : FALSE; }
    void Empty() { text_.clear(); }
    char GetAt(int index) const { return text_.at(static_cast<std::size_t>(index)); }
    void SetAt(int index, char character) { text_.at(static_cast<std::size_t>(index)) = character; }
    char operator[](int index) const { return GetAt(index); }
    operator LPCSTR() const { return text_.c_str(); }
    // Up to the first NUL, as every Win32 call reads it.
    std::string_view View() const { return std::string_view(text_.c_str()); }

    CString& operator=(LPCSTR text);
    CString& operator+=(const CString& other);
    CString& operator+=(LPCSTR text);
    CString& operator+=(char character);
    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, LPCSTR b);
    friend CString operator+(LPCSTR a, const CString& b);
    friend CString operator+(const CString& a, char b);

    // As strcmp and _stricmp of the two C strings.
    int Compare(LPCSTR other) const;
    int CompareNoCase(LPCSTR other) const;
    friend bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }

    CString Left(int count) const;
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Right(int count) const;
    // The index of the first match, or -1.
    int Find(char character) const;
    int Find(LPCSTR text) const;
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();

    // printf-style, as the class library's Format.
    void Format(LPCSTR format, ...);
    void FormatV(LPCSTR format, va_list arguments);
    // From the string table of the application's resource module; FALSE (and empty) when the
    // string is not there.
    BOOL LoadString(UINT id);

    // Writable room for at least `min_length` characters and a NUL; ReleaseBuffer ends the
    // text at `new_length`, or at its first NUL when that is -1.
    LPSTR GetBuffer(int min_length);
    LPSTR GetBufferSetLength(int length);
    void ReleaseBuffer(int new_length = -1);

  private:
    std::string text_;
};
