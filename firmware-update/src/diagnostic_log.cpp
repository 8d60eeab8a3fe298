/*
 * Formats diagnostic messages and appends them to flash.log, which is opened at the first message
 * and kept open until the log object is destroyed. If it cannot be opened, later messages are
 * dropped without another attempt.
 */
#include "romsmith/diagnostic_log.h"

#include <cstdarg>
#include <vector>

#include "win32/shell_side.h"

namespace romsmith {

CDiagnosticLog::~CDiagnosticLog() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

int CDiagnosticLog::LogMessage(const char* format, ...) {
    if (!on_ || openFailed_) {
        return 0;
    }
    va_list args;
    va_start(args, format);
    va_list measure;
    // Measuring uses up an argument list, so it works on a copy and leaves args for the formatting
    // pass.
    va_copy(measure, args);
    const int size = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (size <= 0) {
        va_end(args);
        return 0;
    }
    // The extra character is for the terminator that vsnprintf adds; it is not written to the
    // file.
    std::vector<char> text(static_cast<std::size_t>(size) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    va_end(args);
    if (!Write(std::string_view(text.data(), static_cast<std::size_t>(size)))) {
        openFailed_ = true;
        return 0;
    }
    return size;
}

bool CDiagnosticLog::Write(std::string_view text) {
    if (file_ == nullptr) {
        file_ = std::fopen(hvw::win32::HostPathOf("flash.log").c_str(), "ab");
        if (file_ == nullptr) {
            return false;
        }
    }
    // Text mode on the tool's platform: every line feed is stored as CR LF.
    for (const char c : text) {
        if (c == '\n') {
            std::fputc('\r', file_);
        }
        std::fputc(c, file_);
    }
    return true;
}

}  // namespace romsmith
