// The pages' combo box adds its items through its own copy of the text, and answers as a plain
// combo box does.

#include "hvxwcfg/net_combo_box.h"

#include <gtest/gtest.h>

#include <cstring>

#include "key_dialog.h"

namespace hvw::hvxwcfg::testing {
namespace {

TEST_F(KeyDialogTest, TheNetComboBoxAddsItemsAsAPlainOneDoes) {
    Open();
    const HWND combo =
        CreateWindowExA(0, WC_COMBOBOXA, "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 80, 60,
                        dialog.m_hWnd, 0, 0, nullptr);
    CNetComboBox box;
    ASSERT_TRUE(box.SubclassWindow(combo));
    char text[16];
    std::strcpy(text, "Channel 1");
    EXPECT_EQ(box.AddString(text), 0);
    std::strcpy(text, "Channel 2");
    EXPECT_EQ(box.AddString(text), 1);
    std::strcpy(text, "overwritten");
    CString first;
    box.GetLBText(0, first);
    EXPECT_STREQ(first, "Channel 1");
    EXPECT_EQ(box.GetCount(), 2);
}

}  // namespace
}  // namespace hvw::hvxwcfg::testing
