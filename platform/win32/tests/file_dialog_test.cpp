// The open and save dialogs answered from the queue, as Romsmith's Add File and Save PDA use
// them, with the dialog's own refusals told in message boxes.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell_fixture.h"
#include "win32/disk_file_api.h"
#include "win32/file_dialog_api.h"
#include "win32/message_box_api.h"

namespace hvw::win32 {
namespace {

// Each test loads its answers into the shell's queue before calling the dialog function, because
// the call takes them from there while it runs. The call writes its result into the OPENFILENAMEA
// and the buffer behind it, while message boxes and a record of each dialog are kept aside for the
// checks that follow. The constructor puts one file in each of two folders, so that a typed name
// can either match or miss. The tests that call without a process open an OwnerScope first.
class FileDialogTest : public ShellTest {
  protected:
    FileDialogTest() {
        PutFile("Firmware/station.hex", "S0");
        PutFile("Saved/card.pda", "old");
    }

    // Add File: open, "hex", must exist, the directory kept.
    OPENFILENAMEA AddFile() {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = filter;
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrDefExt = "hex";
        ofn.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_EXPLORER;
        return ofn;
    }

    // The filter is a run of label and pattern pairs, each string ended by a null. The literal's
    // own terminator adds the second null that closes the list, so the written \0 at the end must
    // stay.
    static constexpr char filter[] = "Firmware (*.hex, *.pda)\0*.hex;*.pda\0All Files (*.*)\0*.*\0";
    // The struct from AddFile points into this member, so it must not outlive the fixture.
    // Starting empty means that the dialog opens with no suggested name.
    char file[260] = {};
};

TEST_F(FileDialogTest, OpenTakesTheAnswerAfterTellingWhyItRefusedOne) {
    // With no extension typed, "hex" is added, and missing.hex is not on the disk. The refusal
    // uses up this answer and the same dialog goes on to the next one.
    shell.QueueFileAnswer("C:\\Firmware\\missing");
    shell.QueueFileAnswer("c:\\firmware\\station");
    const OwnerScope scope(*user);
    OPENFILENAMEA ofn = AddFile();
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The folder keeps the case of the answer, "firmware", although the disk has "Firmware"; the
    // drive letter is made upper case.
    EXPECT_STREQ(file, "C:\\firmware\\station.hex");
    // Offsets count characters from zero: "C:\firmware\" is 12 long, so the name starts at 12, and
    // "station." adds 8, so the extension starts at 20.
    EXPECT_EQ(ofn.nFileOffset, 12);
    EXPECT_EQ(ofn.nFileExtension, 20);
    EXPECT_EQ(shell.Files().CurrentDirectory(), "C:\\") << "OFN_NOCHANGEDIR";

    ASSERT_EQ(user->Screen().MessageBoxes().size(), 1u);
    EXPECT_EQ(user->Screen().MessageBoxes()[0].text,
              "missing.hex\nFile not found.\nPlease verify the correct file name was given.");
    EXPECT_EQ(user->Screen().MessageBoxes()[0].caption, "Open");
    // Two answers were used but one dialog was shown, since a refusal does not open a new one.
    ASSERT_EQ(shell.FileDialogs().size(), 1u);
    const FileDialogRecord& shown = shell.FileDialogs()[0];
    EXPECT_FALSE(shown.save);
    EXPECT_EQ(shown.filters,
              (std::vector<std::string>{"Firmware (*.hex, *.pda)", "All Files (*.*)"}));
    EXPECT_EQ(shown.folder, "C:\\");
    EXPECT_EQ(shown.chosen, "C:\\firmware\\station.hex");
}

TEST_F(FileDialogTest, NothingQueuedOrACancelCancels) {
    const OwnerScope scope(*user);
    OPENFILENAMEA ofn = AddFile();
    // A cancel and a failure both return FALSE. The extended error tells them apart: it is 0 after
    // a cancel.
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    shell.QueueFileAnswer(std::nullopt);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(shell.FileDialogs().size(), 2u);
    EXPECT_EQ(shell.FileDialogs()[1].chosen, "");

    // This FALSE is an error, not a cancel, so the extended error is no longer 0.
    ofn.lStructSize = 76;
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

// Save PDA: save, "pda", the serial as the name, ask before replacing.
TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndMovesTheCurrentDirectory) {
    // The text already in the buffer is the suggested name. The dialog later writes its result
    // over it, which is why the name is checked through the record.
    std::strcpy(file, "HVW000000001");
    // The first "card" becomes card.pda, which exists, and IDNO turns it down. The second gets
    // IDYES and is taken. "fresh.pda" stays queued for the call with the small buffer.
    shell.QueueFileAnswer("card");
    shell.QueueFileAnswer("card");
    shell.QueueFileAnswer("fresh.pda");
    user->Screen().QueueAnswer(IDNO);
    user->Screen().QueueAnswer(IDYES);
    // The typed names carry no folder, so this is what places them in C:\Saved, where card.pda
    // already is.
    ASSERT_TRUE(shell.Files().SetCurrentDirectory("C:\\Saved"));
    const OwnerScope scope(*user);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrDefExt = "pda";
    ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    ASSERT_TRUE(GetSaveFileNameA(&ofn));
    EXPECT_STREQ(file, "C:\\Saved\\card.pda") << "the second time the user said yes";
    EXPECT_EQ(shell.QueuedFileAnswers(), 1u);
    ASSERT_EQ(user->Screen().MessageBoxes().size(), 2u);
    EXPECT_EQ(user->Screen().MessageBoxes()[0].text,
              "card.pda already exists.\nDo you want to replace it?");
    EXPECT_EQ(user->Screen().MessageBoxes()[0].caption, "Save As");
    EXPECT_EQ(shell.FileDialogs()[0].initial_name, "HVW000000001");

    // The copy keeps the flags and extension and changes only the buffer. "C:\Saved\fresh.pda"
    // needs 18 characters and a null, which 8 bytes cannot hold.
    OPENFILENAMEA tight = ofn;
    char small[8] = {};
    tight.lpstrFile = small;
    tight.nMaxFile = sizeof small;
    EXPECT_FALSE(GetSaveFileNameA(&tight));
    EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
}

// These numbers belong to the Windows interface, so a failure here means that a header has
// drifted, not that the expected value needs updating.
TEST(FileDialogNumbersTest, ThePublishedValues) {
    EXPECT_EQ(OFN_OVERWRITEPROMPT, 0x2u);
    EXPECT_EQ(OFN_HIDEREADONLY, 0x4u);
    EXPECT_EQ(OFN_NOCHANGEDIR, 0x8u);
    EXPECT_EQ(OFN_PATHMUSTEXIST, 0x800u);
    EXPECT_EQ(OFN_FILEMUSTEXIST, 0x1000u);
    EXPECT_EQ(OFN_EXPLORER, 0x80000u);
    EXPECT_EQ(FNERR_BUFFERTOOSMALL, 0x3003u);
    EXPECT_EQ(CREATE_ALWAYS, 2u);
    EXPECT_EQ(OPEN_EXISTING, 3u);
    EXPECT_EQ(FILE_ATTRIBUTE_DIRECTORY, 0x10u);
    // The fields take 44 bytes of numbers, 260 for the name and 14 for the short name, 318 in all,
    // which alignment to 4 rounds up to 320.
    EXPECT_EQ(sizeof(WIN32_FIND_DATAA), 320u);
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, 3);
    EXPECT_EQ(ERROR_FILE_EXISTS, 80);
    EXPECT_EQ(ERROR_INVALID_NAME, 123);
    EXPECT_EQ(ERROR_NO_MORE_FILES, 18);
    EXPECT_EQ(ERROR_NEGATIVE_SEEK, 131);
}

}  // namespace
}  // namespace hvw::win32
