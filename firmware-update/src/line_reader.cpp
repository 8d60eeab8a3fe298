/*
 * Splits a file into lines held in one sliding buffer. Next looks for a line feed in the unread
 * bytes between begin_ and end_, and calls Fill for more when there is none. Returned lines point
 * into the buffer, and Fill moves its contents, which ends their validity.
 */
#include "line_reader.h"

#include <cstring>

namespace romsmith {

namespace {

constexpr std::size_t kChunk = 64 * 1024;

}  // namespace

// Next calls Fill only with fewer than maxLength + 2 bytes unread, so more than kChunk bytes are
// free and a read of 0 bytes cannot come from a full buffer.
LineReader::LineReader(std::FILE* file, std::size_t maxLength)
    : file_(file), maxLength_(maxLength), buffer_(kChunk + maxLength + 2) {}

bool LineReader::Fill() {
    if (eof_) {
        return false;
    }
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
    const std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
    if (got == 0) {
        eof_ = true;
        return false;
    }
    end_ += got;
    return true;
}

LineReader::Status LineReader::Next(std::string_view& line) {
    // A line and its CR LF fit in the buffer: find its end or learn that it is too long.
    const std::size_t wanted = maxLength_ + 2;
    std::size_t scanned = 0;
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const std::size_t available = end_ - begin_;
        const void* feed = std::memchr(start + scanned, '\n', available - scanned);
        if (feed != nullptr) {
            std::size_t length = static_cast<std::size_t>(static_cast<const char*>(feed) - start);
            begin_ += length + 1;
            if (length > 0 && start[length - 1] == '\r') {
                --length;
            }
            line = std::string_view(start, length);
            return length > maxLength_ ? Status::kTooLong : Status::kLine;
        }
        scanned = available;
        // With a limit of 80, 82 bytes without a line feed are too long even if the last is a
        // carriage return. Nothing is consumed here, so another call meets the same bytes.
        if (available >= wanted) {
            return Status::kTooLong;
        }
        if (!Fill()) {
            if (end_ == begin_) {
                return Status::kEnd;
            }
            std::size_t length = end_ - begin_;
            line = std::string_view(buffer_.data() + begin_, length);
            begin_ = end_;
            if (length > 0 && line.back() == '\r') {
                line.remove_suffix(1);
            }
            return line.size() > maxLength_ ? Status::kTooLong : Status::kLine;
        }
    }
}

}  // namespace romsmith
