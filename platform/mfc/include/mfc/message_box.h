#pragma once

// The class library's message boxes and prompts: the application's name as the caption, the
// owner by the modal-owner rule, an exclamation icon when none is asked for, and texts from
// the string table with "%1" filled in.

#include "mfc/cstring.h"
#include "win32/message_box_api.h"

int AfxMessageBox(LPCSTR text, UINT type = MB_OK, UINT help_id = 0);
int AfxMessageBox(UINT prompt_id, UINT type = MB_OK, UINT help_id = UINT(-1));
// The string `id` with "%1" replaced by `first`.
void AfxFormatString1(CString& result, UINT id, LPCSTR first);
// The string from the application's resource module, or from the class library's own table.
BOOL AfxLoadString(UINT id, CString& result);
