// The system's Configure entry.

#include <strings.h>

#include "hvxwcfg/net_cfg_app.h"
#include "win32/dialog_command_ids.h"

namespace {

// A null text matches no word, so a call without a command word is neither INSTALL nor REMOVE.
bool IsWord(LPCSTR text, LPCSTR word) {
    return text != nullptr && strcasecmp(text, word) == 0;
}

}  // namespace

// Modes 1 to 3 are accepted, and each of them reads args, which must not be null then. The
// instance name counts from mode 2 on, the command word in mode 3 only. The lambda lets each early
// return still reach the common ending, which resets the members and sets the status.
BOOL CNetCfgApp::HandleConfigure(DWORD mode, ConfigureArgs* args, LPCSTR* status) {
    m_entryKind = kEntryConfigure;
    LPCSTR outcome = hvxwcfg::kStatusSuccessful;
    BOOL result = TRUE;
    [&] {
        if (mode < 1 || mode > 3) {
            outcome = hvxwcfg::kStatusFailed;
            result = FALSE;
            return;
        }
        LPCSTR instance_name = mode >= 2 ? args->instanceName : nullptr;
        m_configureMode = mode;
        m_configureArgs = args;
        m_installing = FALSE;
        if (mode == 3 && IsWord(args->commandWord, "INSTALL")) {
            m_installing = TRUE;
            StartTrayProgram();
        } else if (mode == 3 && IsWord(args->commandWord, "REMOVE")) {
            StopTrayProgram();
            return;
        }
        SetHelpFile("HVXWCFG.hlp");
        // SelectAdapter has to run first, since it may set m_silent. Finding no adapter, or
        // installing silently, shows no sheet and still reports success.
        if (!SelectAdapter(args->descriptionFilter, instance_name) || (m_installing && m_silent)) {
            return;
        }
        const int ended = RunModalSheet();
        if (ended == IDCANCEL) {
            // A cancel changes the status text only; the result stays TRUE.
            outcome = hvxwcfg::kStatusUserCancel;
        } else if (ended == -1) {
            // A sheet that never appeared configured nothing.
            outcome = hvxwcfg::kStatusFailed;
            result = FALSE;
        }
    }();
    // Comparing pointers is enough, as outcome is only assigned from the status constants. An
    // installation that did not succeed stops the tray program started above.
    if (m_installing && outcome != hvxwcfg::kStatusSuccessful) {
        StopTrayProgram();
    }
    m_installing = FALSE;
    // The record is the caller's and lives only for this call; nothing may read it later.
    m_configureMode = 0;
    m_configureArgs = nullptr;
    *status = outcome;
    return result;
}
