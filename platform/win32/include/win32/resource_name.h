#pragma once

// A name or an ordinal, as Win32 resources use them: a resource's name and type, a template's
// control class (an atom or a class name) and an item's text (a text or, for an icon, the id
// of the icon it shows). Names compare without regard to letter case, as FindResource does.

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

#include "win32/types.h"

namespace hvw::win32 {

class NameOrOrdinal {
  public:
    NameOrOrdinal() = default;
    NameOrOrdinal(WORD ordinal) : ordinal_(ordinal), is_ordinal_(true) {}
    NameOrOrdinal(std::string name) : name_(std::move(name)) {}
    NameOrOrdinal(const char* name) : name_(name) {}

    bool IsOrdinal() const { return is_ordinal_; }
    WORD Ordinal() const { return ordinal_; }
    // Empty for an ordinal.
    const std::string& Name() const { return name_; }

    // Exact: the same kind and the same ordinal or the same letters.
    bool operator==(const NameOrOrdinal& other) const = default;

  private:
    WORD ordinal_ = 0;
    std::string name_;
    bool is_ordinal_ = false;
};

inline std::ostream& operator<<(std::ostream& out, const NameOrOrdinal& value) {
    if (value.IsOrdinal()) {
        return out << value.Ordinal();
    }
    return out << '"' << value.Name() << '"';
}

inline bool SameName(const NameOrOrdinal& a, const NameOrOrdinal& b) {
    if (a.IsOrdinal() || b.IsOrdinal()) {
        return a == b;
    }
    const std::string& x = a.Name();
    const std::string& y = b.Name();
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(x[i])) !=
            std::toupper(static_cast<unsigned char>(y[i]))) {
            return false;
        }
    }
    return true;
}

// The name a program passes as text: "#123" stands for the ordinal 123, anything else is a name.
inline NameOrOrdinal NameFromText(std::string_view text) {
    if (text.size() > 1 && text.size() <= 6 && text[0] == '#') {
        unsigned value = 0;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9') {
                return std::string(text);
            }
            value = value * 10 + static_cast<unsigned>(c - '0');
        }
        if (value <= 0xFFFF) {
            return static_cast<WORD>(value);
        }
    }
    return std::string(text);
}

}  // namespace hvw::win32
