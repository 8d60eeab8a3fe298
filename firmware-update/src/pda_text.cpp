/*
 * Reads production data written as hex text into words. ReadPdaText passes the file one character
 * at a time, in lower case, to a scanner that is between numbers, inside one or in a comment. The
 * scanner also follows the record lengths, so a file that stops in the middle of a record gives 0,
 * as does one that is refused. Words may already have been stored by then, so callers should use
 * only as many as the result says.
 */
#include "romsmith/pda_text.h"

#include "win32/shell_side.h"

namespace romsmith {

namespace {

class PdaTextScanner {
  public:
    explicit PdaTextScanner(PdaWords words) : words_(words) {}

    // False once the file is refused.
    bool Take(char c) {
        switch (state_) {
            case State::kComment:
                if (c == '\n') {
                    state_ = State::kBetween;
                }
                return true;
            case State::kNumber:
                return TakeInNumber(c);
            case State::kBetween:
                break;
        }
        // The letters a to f start a number too. A line of prose beginning with "p" is skipped as
        // a comment, but "data" reads d and a as digits and is refused at the t.
        if (const int digit = DigitValue(c); digit >= 0) {
            StartNumber(false);
            return AddDigit(digit);
        }
        if (c == 'x') {
            // An x with no digit before it reads as "0x".
            StartNumber(true);
        } else if (!IsSeparator(c)) {
            state_ = State::kComment;
        }
        return true;
    }

    // The counts are equal only when the last record is complete.
    int Result() const { return count_ > 0 && count_ == recordStart_ ? count_ : 0; }

  private:
    enum class State { kBetween, kNumber, kComment };
    static constexpr int kMaxDigits = 4;
    static constexpr int kMaxDigitsWithX = 6;

    static int DigitValue(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }
    static bool IsSeparator(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' ||
               c == ',';
    }

    void StartNumber(bool hasX) {
        state_ = State::kNumber;
        value_ = 0;
        digits_ = 0;
        hasX_ = hasX;
    }

    bool AddDigit(int digit) {
        // The digits count includes leading zeros and the 0 of "0x". The limit also keeps value_
        // within 24 bits, so the shift cannot overflow.
        if (++digits_ > kMaxDigitsWithX) {
            return false;
        }
        value_ = value_ << 4 | static_cast<unsigned>(digit);
        return true;
    }

    bool TakeInNumber(char c) {
        if (const int digit = DigitValue(c); digit >= 0) {
            return AddDigit(digit);
        }
        if (c == 'x') {
            // Only zeros may stand before the x, so "0x1f" is read and "1x2" is refused.
            if (value_ != 0) {
                return false;
            }
            hasX_ = true;
            return true;
        }
        if (IsSeparator(c)) {
            state_ = State::kBetween;
            return FinishNumber();
        }
        if (c == ';' || c == '#') {
            state_ = State::kComment;
            return FinishNumber();
        }
        return false;
    }

    // Without an x, at most four digits are allowed: "12ab" passes and "012ab" does not, while
    // "0x12ab" passes with five. A lone "x" has no digits and is refused.
    bool FinishNumber() {
        // A number too large for a word is refused rather than cut to its low 16 bits.
        if (digits_ == 0 || digits_ > (hasX_ ? kMaxDigitsWithX : kMaxDigits) || value_ > 0xFFFF) {
            return false;
        }
        // A word beyond what a production data area holds cannot be merged: refuse, drop nothing.
        if (static_cast<std::size_t>(count_) == words_.size()) {
            return false;
        }
        words_[static_cast<std::size_t>(count_)] = static_cast<WORD>(value_);
        // This word is a record's length, so the next record starts that many words after it. A 3
        // at index 0 puts the next start at 4; a 0 moves it on by one.
        if (count_ == recordStart_) {
            recordStart_ = count_ + static_cast<int>(value_) + 1;
        }
        ++count_;
        return true;
    }

    PdaWords words_;
    State state_ = State::kBetween;
    unsigned value_ = 0;
    int digits_ = 0;
    bool hasX_ = false;
    int count_ = 0;
    int recordStart_ = 0;
};

// Lets the scanner accept "X" and A to F while it tests lower case only.
char Lower(int c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
}

}  // namespace

int ReadPdaText(PdaWords words, std::FILE* file) {
    int c = std::getc(file);
    if (c == EOF) {
        return 0;
    }
    PdaTextScanner scanner(words);
    for (;;) {
        // The end of the file reads as one line feed.
        const bool end = c == EOF;
        if (!scanner.Take(end ? '\n' : Lower(c))) {
            return 0;
        }
        if (end) {
            return scanner.Result();
        }
        c = std::getc(file);
    }
}

int ReadPdaText(PdaWords words, const std::string& path) {
    // Binary mode delivers carriage returns as they are, and the scanner takes them as separators.
    std::FILE* file = std::fopen(hvw::win32::HostPathOf(path).c_str(), "rb");
    if (file == nullptr) {
        return 0;
    }
    const int result = ReadPdaText(words, file);
    std::fclose(file);
    return result;
}

}  // namespace romsmith
