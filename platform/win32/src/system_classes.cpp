/*
 * Registers the built-in control classes on a desktop by pairing each class name with the window
 * procedure that implements it. The other class fields stay zero or empty, so what sets one
 * control apart lives in its procedure.
 */
#include "controls.h"
#include "win32/resource_styles.h"
#include "win32/window_api.h"

namespace hvw::win32 {

void RegisterSystemClasses(Desktop& desktop) {
    const std::pair<const char*, WNDPROC> classes[] = {
        {WC_BUTTONA, ButtonProcedure},       {WC_EDITA, EditProcedure},
        {WC_STATICA, StaticProcedure},       {WC_LISTBOXA, ListBoxProcedure},
        {WC_COMBOBOXA, ComboBoxProcedure},   {PROGRESS_CLASS, ProgressProcedure},
        {UPDOWN_CLASS, UpDownProcedure},     {WC_TABCONTROL, TabControlProcedure},
        {WC_LISTVIEW, ListViewProcedure},    {WC_DIALOG, DialogProcedure},
        {TOOLTIPS_CLASSA, ToolTipProcedure},
    };
    for (const auto& [name, procedure] : classes) {
        desktop.RegisterClass({name, procedure, 0, 0, 0, {}});
    }
}

}  // namespace hvw::win32
