// The property sheet itself: making it from its header, its pages made and shown one at a time
// with their notices, its buttons, and the messages it answers.

#include <algorithm>
#include <string>

#include "property_sheet_state.h"
#include "win32/dialog_api.h"
#include "win32/dialog_command_ids.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"

namespace hvw::win32 {
namespace {

// A sheet message's answer, as a dialog procedure gives it.
LONG_PTR Answer(HWND sheet, LRESULT value) {
    // The dialog manager hands DWLP_MSGRESULT to the sender when the dialog procedure returns
    // TRUE. The value therefore travels through that slot, and TRUE only says that the message was
    // handled, even when the value is 0.
    SetWindowLongPtrA(sheet, DWLP_MSGRESULT, value);
    return TRUE;
}

// Sends a page one notice and returns the page's answer. The notice can live on the stack because
// SendMessageA returns only after the page has handled it. Page code runs during the call and may
// change the sheet, which is why Activate and ApplyAll look the state up again afterwards.
LRESULT Notify(HWND sheet, HWND page, UINT code, LPARAM lParam = 0) {
    PSHNOTIFY notice{{sheet, 0, code}, lParam};
    return SendMessageA(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// Gives -1 for a handle that is not in this sheet; the range checks in Activate and PSM_REMOVEPAGE
// turn that into a refusal.
int IndexOfHandle(const SheetState& state, HPROPSHEETPAGE handle) {
    for (std::size_t i = 0; i < state.pages.size(); ++i) {
        if (state.pages[i].handle == handle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string TabTitle(const PROPSHEETPAGEA& page) {
    // A pszTitle below 0x10000 is a resource id, not an address, and must not be read as text.
    // Such a page takes its template's caption, or an empty title when it has no template.
    if ((page.dwFlags & PSP_USETITLE) && page.pszTitle != nullptr &&
        reinterpret_cast<std::uintptr_t>(page.pszTitle) >= 0x10000) {
        return page.pszTitle;
    }
    const DialogTemplate* dialog = TemplateOf(page);
    return dialog == nullptr ? std::string() : dialog->caption;
}

void AddTab(HWND sheet, int index, const PROPSHEETPAGEA& page) {
    const HWND tab = GetDlgItem(sheet, ID_PROPSHEET_TAB);
    // A wizard's template has no tab control, so its pages get no tab.
    if (tab == 0) {
        return;
    }
    std::string title = TabTitle(page);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    item.pszText = title.data();
    SendMessageA(tab, TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

// The page's window, made the first time it is asked for; 0 when it cannot be made.
HWND PageWindow(HWND sheet, int index) {
    // The sheet must have a state and `index` must be in range; Activate checks the range before
    // it calls here.
    SheetState* state = SheetOf(sheet);
    SheetPage& page = state->pages[static_cast<std::size_t>(index)];
    if (page.window != 0) {
        return page.window;
    }
    PageRecord* kept = PageOf(page.handle);
    if (kept == nullptr) {
        return 0;
    }
    PROPSHEETPAGEA& record = kept->record;
    // A callback that answers 0 to PSPCB_CREATE forbids the page, so no window is made.
    if ((record.dwFlags & PSP_USECALLBACK) && record.pfnCallback != nullptr &&
        record.pfnCallback(0, PSPCB_CREATE, &record) == 0) {
        return 0;
    }
    const DialogTemplate* dialog = TemplateOf(record);
    if (dialog == nullptr) {
        return 0;
    }
    // The page's WM_INITDIALOG receives the address of the kept record, not of the caller's own
    // structure, so the record has to stay in place as long as the window lives.
    const HWND window = CreateDialogIndirectParamA(
        record.hInstance, dialog, sheet, record.pfnDlgProc, reinterpret_cast<LPARAM>(&record));
    // Making the window runs the page's dialog procedure, which may add pages or destroy the
    // sheet. The old `state` and `page` may then dangle, so the state is looked up again and the
    // window is stored by index.
    state = SheetOf(sheet);
    if (window == 0 || state == nullptr) {
        return 0;
    }
    // A page template is drawn as a disabled window with a caption; in the sheet it is a plain
    // child that takes input.
    SetWindowLongA(window, GWL_STYLE,
                   static_cast<LONG>((GetWindowLongA(window, GWL_STYLE) &
                                      ~(WS_CAPTION | WS_SYSMENU | WS_DISABLED)) |
                                     WS_CHILD | DS_CONTROL));
    const RECT area = PageArea(sheet, *state);
    SetWindowPos(window, 0, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // Stays hidden until Activate has the page's consent to show it.
    ShowWindow(window, SW_HIDE);
    state->pages[static_cast<std::size_t>(index)].window = window;
    return window;
}

void ShowHeaderTitles(HWND sheet, const PROPSHEETPAGEA& page) {
    const bool hidden = (page.dwFlags & PSP_HIDEHEADER) != 0;
    const bool title = !hidden && (page.dwFlags & PSP_USEHEADERTITLE) && page.pszHeaderTitle;
    const bool subtitle =
        !hidden && (page.dwFlags & PSP_USEHEADERSUBTITLE) && page.pszHeaderSubTitle;
    // Empty text is written when the page has no title, so that the previous page's title does not
    // stay in the band.
    SetDlgItemTextA(sheet, ID_WIZARD_HEADER_TITLE, title ? page.pszHeaderTitle : "");
    SetDlgItemTextA(sheet, ID_WIZARD_HEADER_SUBTITLE, subtitle ? page.pszHeaderSubTitle : "");
}

// Shows page `index`, which must first agree to become active; false when it refuses or cannot
// be made, and the current page stays.
bool Activate(HWND sheet, int index) {
    SheetState* state = SheetOf(sheet);
    if (index < 0 || index >= static_cast<int>(state->pages.size())) {
        return false;
    }
    const HWND window = PageWindow(sheet, index);
    state = SheetOf(sheet);
    // PageWindow may have run page code, hence the fresh lookup. Only -1 from PSN_SETACTIVE is a
    // refusal; any other answer counts as consent. Up to here neither the shown page nor the tab
    // selection has been touched.
    if (window == 0 || state == nullptr || Notify(sheet, window, PSN_SETACTIVE) == -1) {
        return false;
    }
    state = SheetOf(sheet);
    const int previous = state->current;
    // Activating the page that is already current, as Apply does, sends PSN_SETACTIVE again but
    // hides nothing. With no current page (-1) there is nothing to hide either.
    if (previous >= 0 && previous != index) {
        ShowWindow(state->pages[static_cast<std::size_t>(previous)].window, SW_HIDE);
    }
    state->current = index;
    SendDlgItemMessageA(sheet, ID_PROPSHEET_TAB, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (PageRecord* kept = PageOf(state->pages[static_cast<std::size_t>(index)].handle)) {
        ShowHeaderTitles(sheet, kept->record);
    }
    ShowWindow(window, SW_SHOW);
    return true;
}

HWND CurrentPage(HWND sheet) {
    const SheetState* state = SheetOf(sheet);
    // An ended sheet has no current page, whatever `current` still holds. Callers read 0 as nobody
    // to ask: Deactivate then succeeds, and PressCancel skips its question.
    if (state == nullptr || state->ended || state->current < 0) {
        return 0;
    }
    return state->pages[static_cast<std::size_t>(state->current)].window;
}

// The current page lets go: false when it wants to stay.
bool Deactivate(HWND sheet) {
    const HWND page = CurrentPage(sheet);
    return page == 0 || Notify(sheet, page, PSN_KILLACTIVE) == 0;
}

// Moves from the current page to `index`; false when either page refuses.
bool ChangePage(HWND sheet, int index) {
    const SheetState* state = SheetOf(sheet);
    // Choosing the page already shown succeeds without any notice. Otherwise the current page is
    // asked first, and only with its consent is the new page made and asked in turn.
    if (state->current == index) {
        return true;
    }
    if (!Deactivate(sheet)) {
        return false;
    }
    return Activate(sheet, index);
}

// Only records the outcome: 1 from OK or Finish, 0 from Cancel. The window is not destroyed here.
void End(HWND sheet, LONG_PTR result) {
    if (SheetState* state = SheetOf(sheet)) {
        state->ended = true;
        state->result = result;
    }
}

void EnableApply(HWND sheet) {
    const SheetState* state = SheetOf(sheet);
    // Apply stays enabled as long as at least one page is marked changed.
    EnableWindow(GetDlgItem(sheet, ID_APPLY_NOW), state->changed.empty() ? FALSE : TRUE);
}

// PSN_APPLY to every page made so far; false when one keeps the sheet open, which then shows it.
bool ApplyAll(HWND sheet, bool closing) {
    // Works on a copy, because a page handling PSN_APPLY may add or remove pages and so invalidate
    // a loop over the live list.
    const std::vector<SheetPage> pages = SheetOf(sheet)->pages;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].window == 0) {
            continue;
        }
        // The flag lets the page tell OK (TRUE) from Apply (FALSE).
        const LRESULT answer = Notify(sheet, pages[i].window, PSN_APPLY, closing ? TRUE : FALSE);
        if (answer == PSNRET_INVALID_NOCHANGEPAGE) {
            return false;
        }
        // This refusal brings the refusing page forward, while PSNRET_INVALID_NOCHANGEPAGE leaves
        // the shown page alone.
        if (answer == PSNRET_INVALID) {
            ChangePage(sheet, static_cast<int>(i));
            return false;
        }
    }
    // Reached only when no page refused. If page 1 of three made pages refuses, page 0 has already
    // applied, page 2 is not asked, and the changed marks stay, so Apply remains enabled.
    SheetOf(sheet)->changed.clear();
    EnableApply(sheet);
    return true;
}

void PressOk(HWND sheet) {
    // The current page must let go before any page is told to apply; a refusal at either step
    // leaves the sheet open.
    if (Deactivate(sheet) && ApplyAll(sheet, true)) {
        End(sheet, 1);
    }
}

void PressCancel(HWND sheet) {
    const HWND page = CurrentPage(sheet);
    // A nonzero answer keeps the sheet open. Past this point the cancel is settled, and the made
    // pages get PSN_RESET to drop their edits before the sheet is marked ended.
    if (page != 0 && Notify(sheet, page, PSN_QUERYCANCEL) != 0) {
        return;
    }
    for (const SheetPage& made : SheetOf(sheet)->pages) {
        if (made.window != 0) {
            Notify(sheet, made.window, PSN_RESET);
        }
    }
    End(sheet, 0);
}

// The page a wizard's answer names: the next one (0), none (-1), or the one whose template has
// that id or address.
int WizardTarget(HWND sheet, LRESULT answer, int step) {
    const SheetState* state = SheetOf(sheet);
    // From page 1 with step 1, an answer of 0 leads to page 2. A step back from page 0 gives -1,
    // which PressWizardStep takes as staying; a step past the last page gives an index that
    // Activate refuses.
    if (answer == 0) {
        return state->current + step;
    }
    if (answer == -1) {
        return -1;
    }
    for (std::size_t i = 0; i < state->pages.size(); ++i) {
        const PageRecord* kept = PageOf(state->pages[i].handle);
        if (kept == nullptr) {
            continue;
        }
        // Both are compared as plain numbers. `named` matches a resource id or the very same name
        // pointer, and `made` matches the address of the template itself. A name with equal text
        // at another address does not match.
        const auto named = reinterpret_cast<LRESULT>(kept->record.pszTemplate);
        const auto made = reinterpret_cast<LRESULT>(TemplateOf(kept->record));
        if (answer == named || answer == made) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void PressWizardStep(HWND sheet, UINT code, int step) {
    const HWND page = CurrentPage(sheet);
    // Without a current page the answer counts as 0, so with `current` at -1 a Next leads to page
    // 0.
    const LRESULT answer = page == 0 ? 0 : Notify(sheet, page, code);
    const int target = WizardTarget(sheet, answer, step);
    if (target >= 0) {
        ChangePage(sheet, target);
    }
}

void PressFinish(HWND sheet) {
    const HWND page = CurrentPage(sheet);
    // Finish asks the current page alone: no PSN_KILLACTIVE or PSN_APPLY goes out on this path. A
    // nonzero answer keeps the wizard open.
    if (page == 0 || Notify(sheet, page, PSN_WIZFINISH) == 0) {
        End(sheet, 1);
    }
}

// Clicks, PSM_PRESSBUTTON, PSM_APPLY and WM_CLOSE all come through here, so pages get the same
// notices whichever way a button is pressed.
void PressButton(HWND sheet, WPARAM button) {
    switch (button) {
        case PSBTN_BACK:
            PressWizardStep(sheet, PSN_WIZBACK, -1);
            break;
        case PSBTN_NEXT:
            PressWizardStep(sheet, PSN_WIZNEXT, 1);
            break;
        case PSBTN_FINISH:
            PressFinish(sheet);
            break;
        case PSBTN_OK:
            PressOk(sheet);
            break;
        case PSBTN_APPLYNOW:
            if (Deactivate(sheet) && ApplyAll(sheet, false)) {
                // Deactivate has sent the page PSN_KILLACTIVE although it stays on show, so it is
                // activated again to get the matching PSN_SETACTIVE.
                Activate(sheet, SheetOf(sheet)->current);
            }
            break;
        case PSBTN_CANCEL:
            PressCancel(sheet);
            break;
        case PSBTN_HELP:
            if (const HWND page = CurrentPage(sheet)) {
                Notify(sheet, page, PSN_HELP);
            }
            break;
        default:
            break;
    }
}

void SetWizardButtons(HWND sheet, LPARAM flags) {
    EnableWindow(GetDlgItem(sheet, ID_WIZBACK), (flags & PSWIZB_BACK) ? TRUE : FALSE);
    // A disabled Finish still counts as Finish here, because it decides which button is shown.
    // Without PSH_WIZARDHASFINISH only one of Next and Finish is visible: PSWIZB_FINISH hides Next
    // and shows Finish enabled, while PSWIZB_DISABLEDFINISH shows Finish greyed.
    const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    const SheetState* state = SheetOf(sheet);
    if (!(state->flags & PSH_WIZARDHASFINISH)) {
        ShowWindow(GetDlgItem(sheet, ID_WIZNEXT), finish ? SW_HIDE : SW_SHOW);
        ShowWindow(GetDlgItem(sheet, ID_WIZFINISH), finish ? SW_SHOW : SW_HIDE);
    }
    EnableWindow(GetDlgItem(sheet, ID_WIZNEXT), (flags & PSWIZB_NEXT) ? TRUE : FALSE);
    // With PSH_WIZARDHASFINISH, Finish is enabled unless PSWIZB_DISABLEDFINISH is given; without
    // it, one of the two Finish flags must be present as well.
    EnableWindow(
        GetDlgItem(sheet, ID_WIZFINISH),
        (flags & PSWIZB_DISABLEDFINISH) || (!finish && !(state->flags & PSH_WIZARDHASFINISH))
            ? FALSE
            : TRUE);
}

// Ctrl+Tab and Ctrl+Page Down step to the next tab, with Shift or Page Up to the one before.
bool SwitchTabsByKey(HWND sheet, const MSG& message) {
    // The high bit of GetKeyState says that the key is down.
    if (message.message != WM_KEYDOWN || !(GetKeyState(VK_CONTROL) & 0x8000)) {
        return false;
    }
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    int step = 0;
    if (message.wParam == VK_TAB) {
        step = shift ? -1 : 1;
    } else if (message.wParam == VK_NEXT) {
        step = 1;
    } else if (message.wParam == VK_PRIOR) {
        step = -1;
    } else {
        return false;
    }
    const SheetState* state = SheetOf(sheet);
    const int count = static_cast<int>(state->pages.size());
    // The keys are swallowed in a wizard, whose pages must be reached by its own buttons.
    if (state->Wizard() || count == 0) {
        return true;
    }
    // Adding `count` keeps the remainder from going negative: with three pages, one step back from
    // page 0 gives (0 - 1 + 3) % 3 = 2, and one step on from page 2 gives 0. The key counts as
    // used even when a page refuses the change.
    ChangePage(sheet, (state->current + step + count) % count);
    return true;
}

void Command(HWND sheet, WORD id) {
    switch (id) {
        case IDOK:
            PressButton(sheet, PSBTN_OK);
            break;
        case IDCANCEL:
            PressButton(sheet, PSBTN_CANCEL);
            break;
        case ID_APPLY_NOW:
            PressButton(sheet, PSBTN_APPLYNOW);
            break;
        case IDHELP:
            PressButton(sheet, PSBTN_HELP);
            break;
        case ID_WIZBACK:
            PressButton(sheet, PSBTN_BACK);
            break;
        case ID_WIZNEXT:
            PressButton(sheet, PSBTN_NEXT);
            break;
        case ID_WIZFINISH:
            PressButton(sheet, PSBTN_FINISH);
            break;
        default:
            break;
    }
}

void MarkChanged(HWND sheet, HWND page, bool changed) {
    std::vector<HWND>& pages = SheetOf(sheet)->changed;
    // Erasing first keeps each page in the list at most once, so a page that reports several
    // changes is cleared by a single PSM_UNCHANGED.
    std::erase(pages, page);
    if (changed) {
        pages.push_back(page);
    }
    EnableApply(sheet);
}

// Handled messages reply through Answer, so a result of 0 can be told from a message that is not
// known here, which returns plain FALSE. SheetProcedure has already made sure that the sheet has a
// state.
LONG_PTR SheetMessage(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
    SheetState* state = SheetOf(sheet);
    switch (message) {
        case PSM_SETCURSEL: {
            // A page handle in lParam takes precedence over the index in wParam.
            const int index = lParam != 0
                                  ? IndexOfHandle(*state, static_cast<HPROPSHEETPAGE>(lParam))
                                  : static_cast<int>(wParam);
            return Answer(sheet, ChangePage(sheet, index) ? TRUE : FALSE);
        }
        case PSM_ADDPAGE: {
            const auto handle = static_cast<HPROPSHEETPAGE>(lParam);
            PageRecord* kept = PageOf(handle);
            if (kept == nullptr) {
                return Answer(sheet, FALSE);
            }
            // The window is left at 0, so the page is made only when it is first shown.
            state->pages.push_back({handle, 0});
            AddTab(sheet, static_cast<int>(state->pages.size()) - 1, kept->record);
            return Answer(sheet, TRUE);
        }
        case PSM_REMOVEPAGE: {
            const int index = lParam != 0
                                  ? IndexOfHandle(*state, static_cast<HPROPSHEETPAGE>(lParam))
                                  : static_cast<int>(wParam);
            if (index < 0 || index >= static_cast<int>(state->pages.size())) {
                return Answer(sheet, FALSE);
            }
            const SheetPage removed = state->pages[static_cast<std::size_t>(index)];
            // The page and its tab go together, because the tab's index is used directly as the
            // page's index when the selection changes.
            state->pages.erase(state->pages.begin() + index);
            SendDlgItemMessageA(sheet, ID_PROPSHEET_TAB, TCM_DELETEITEM, static_cast<WPARAM>(index),
                                0);
            if (state->current == index) {
                // Cleared first, so that Activate does not hide the page that has just moved into
                // this index. Removing page 2 of 0..3 activates the new page 2; removing page 3
                // activates page 2. When no page is left the index is -1, which Activate refuses.
                state->current = -1;
                Activate(sheet, std::min(index, static_cast<int>(state->pages.size()) - 1));
            } else if (state->current > index) {
                // The shown page stays the same and only its number drops, so it gets no notice.
                --state->current;
            }
            // The window goes before the record, since the page was given the record's address and
            // may still read it while it is being destroyed.
            if (removed.window != 0) {
                DestroyWindow(removed.window);
            }
            DestroyPropertySheetPage(removed.handle);
            return Answer(sheet, TRUE);
        }
        case PSM_CHANGED:
        case PSM_UNCHANGED:
            MarkChanged(sheet, static_cast<HWND>(wParam), message == PSM_CHANGED);
            return Answer(sheet, 0);
        case PSM_CANCELTOCLOSE:
            // Meant for changes that can no longer be undone: Cancel would promise too much, so it
            // is disabled and OK reads as Close.
            SetDlgItemTextA(sheet, IDOK, "Close");
            EnableWindow(GetDlgItem(sheet, IDCANCEL), FALSE);
            return Answer(sheet, 0);
        case PSM_QUERYSIBLINGS:
            // Runs over a copy, as the pages' own code may change the list. The first nonzero
            // answer ends the round.
            for (const SheetPage& page : std::vector<SheetPage>(state->pages)) {
                if (page.window != 0) {
                    if (const LRESULT answer =
                            SendMessageA(page.window, PSM_QUERYSIBLINGS, wParam, lParam)) {
                        return Answer(sheet, answer);
                    }
                }
            }
            return Answer(sheet, 0);
        case PSM_APPLY:
            PressButton(sheet, PSBTN_APPLYNOW);
            return Answer(sheet, TRUE);
        case PSM_SETTITLEA: {
            std::string title = reinterpret_cast<LPCSTR>(lParam);
            // With the flag, "Display" becomes "Display Properties".
            if (wParam & PSH_PROPTITLE) {
                title += " Properties";
            }
            SetWindowTextA(sheet, title.c_str());
            return Answer(sheet, 0);
        }
        case PSM_SETWIZBUTTONS:
            SetWizardButtons(sheet, lParam);
            return Answer(sheet, 0);
        case PSM_PRESSBUTTON:
            PressButton(sheet, wParam);
            return Answer(sheet, 0);
        case PSM_GETTABCONTROL:
            return Answer(sheet, static_cast<LRESULT>(GetDlgItem(sheet, ID_PROPSHEET_TAB)));
        case PSM_ISDIALOGMESSAGE: {
            MSG* input = reinterpret_cast<MSG*>(lParam);
            // Tested before IsDialogMessageA, which would otherwise take Tab as a move between
            // controls.
            if (SwitchTabsByKey(sheet, *input)) {
                return Answer(sheet, TRUE);
            }
            return Answer(sheet, IsDialogMessageA(sheet, input));
        }
        case PSM_GETCURRENTPAGEHWND:
            return Answer(sheet, static_cast<LRESULT>(CurrentPage(sheet)));
        default:
            return FALSE;
    }
}

}  // namespace

LONG_PTR SheetProcedure(HWND sheet, UINT message, WPARAM wParam, LPARAM lParam) {
    PropertySheets& sheets = SheetsOfProcess();
    // The state waits in `making` until the sheet has a window to be filed under. It is cleared
    // once taken, so a later WM_INITDIALOG cannot take it again. Messages that arrive before this
    // find no state and go unhandled.
    if (message == WM_INITDIALOG && sheets.making) {
        sheets.sheets[sheet] = std::move(*sheets.making);
        sheets.making.reset();
    }
    SheetState* state = SheetOf(sheet);
    if (state == nullptr) {
        return FALSE;
    }
    switch (message) {
        case WM_INITDIALOG: {
            const auto* header = reinterpret_cast<const PROPSHEETHEADERA*>(lParam);
            const std::vector<SheetPage> pages = state->pages;
            for (std::size_t i = 0; i < pages.size(); ++i) {
                if (const PageRecord* kept = PageOf(pages[i].handle)) {
                    AddTab(sheet, static_cast<int>(i), kept->record);
                }
            }
            const UINT start = (header->dwFlags & PSH_USEPSTARTPAGE) ? 0 : header->nStartPage;
            // A start page that is out of range, cannot be made or refuses gives way to page 0.
            if (!Activate(sheet, static_cast<int>(start))) {
                Activate(sheet, 0);
            }
            state = SheetOf(sheet);
            EnableApply(sheet);
            if (state->Wizard()) {
                SetWizardButtons(sheet, PSWIZB_BACK | PSWIZB_NEXT);
            }
            // Called last, when the tabs, the first page and the buttons are in place.
            if ((state->flags & PSH_USECALLBACK) && state->callback != nullptr) {
                state->callback(sheet, PSCB_INITIALIZED, 0);
            }
            return TRUE;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) {
                Command(sheet, LOWORD(wParam));
                return TRUE;
            }
            return FALSE;
        case WM_NOTIFY: {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header->idFrom != static_cast<UINT_PTR>(ID_PROPSHEET_TAB)) {
                return FALSE;
            }
            if (header->code == TCN_SELCHANGING) {
                // The tab control takes TRUE as a veto, so the page's consent is inverted.
                return Answer(sheet, Deactivate(sheet) ? FALSE : TRUE);
            }
            if (header->code == TCN_SELCHANGE) {
                const int chosen = static_cast<int>(
                    SendDlgItemMessageA(sheet, ID_PROPSHEET_TAB, TCM_GETCURSEL, 0, 0));
                const int previous = SheetOf(sheet)->current;
                // The old page already let go at TCN_SELCHANGING, so Activate is used here and not
                // ChangePage, which would ask it twice. If the chosen page refuses, activating the
                // previous one also moves the tab selection back.
                if (!Activate(sheet, chosen)) {
                    Activate(sheet, previous);
                }
                return Answer(sheet, 0);
            }
            return FALSE;
        }
        case WM_CLOSE:
            PressButton(sheet, PSBTN_CANCEL);
            return TRUE;
        case WM_DESTROY:
            // The sheet releases its pages' handles when it goes. The copy guards the loop against
            // release callbacks that change the list.
            for (const SheetPage& page : std::vector<SheetPage>(state->pages)) {
                DestroyPropertySheetPage(page.handle);
            }
            // From here on SheetOf gives null for this window, so `state` must not be used any
            // more.
            SheetsOfProcess().sheets.erase(sheet);
            return FALSE;
        default:
            // Only messages within these two bounds reach SheetMessage; a new case outside them
            // needs the range widened.
            return message >= PSM_SETCURSEL && message <= PSM_GETCURRENTPAGEHWND
                       ? SheetMessage(sheet, message, wParam, lParam)
                       : FALSE;
    }
}

}  // namespace hvw::win32
