#pragma once

// Where the tool's file readers and the update explain a refusal, since the user only sees
// that it failed.

#include <cstdio>
#include <string>
#include <string_view>

namespace romsmith {

// The tool's diagnostic log "flash.log" in the current directory. Its switch is off unless a
// diagnostic run turns it on, so a normal run writes nothing.
class CDiagnosticLog {
  public:
    CDiagnosticLog() = default;
    virtual ~CDiagnosticLog();
    CDiagnosticLog(const CDiagnosticLog&) = delete;
    CDiagnosticLog& operator=(const CDiagnosticLog&) = delete;

    void SetSwitch(bool on) { on_ = on; }
    bool IsOn() const { return on_; }

    // printf-style; returns the number of characters written, 0 while the log is off.
    int LogMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

  protected:
    // Appends the text; false when the log cannot be written.
    virtual bool Write(std::string_view text);

  private:
    bool on_ = false;
    bool openFailed_ = false;
    std::FILE* file_ = nullptr;
};

}  // namespace romsmith

// LogMessage through a log that may be absent.
#define ROMSMITH_LOG(log, ...)              \
    do {                                    \
        if ((log) != nullptr) {             \
            (log)->LogMessage(__VA_ARGS__); \
        }                                   \
    } while (false)
