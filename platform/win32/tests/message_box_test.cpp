// Message boxes and beeps on the screen log: what was shown, by whom, and the answer given.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "user_side_fixture.h"
#include "win32/calling_thread.h"
#include "win32/last_error.h"
#include "win32/message_box_api.h"
#include "win32/synch_api.h"

namespace hvw::win32 {
namespace {

using ::testing::ElementsAre;

using MessageBoxTest = UserSideTest;

// Programs that show boxes or beep are run on a simulated clock, and the screen's records are
// compared with what they asked for. Answers are queued first, since a box takes one as it is
// shown. A started program does its work inside RunUntilIdle, so its notes and records are checked
// after that. Each note begins with the time in milliseconds, which lets a test check when
// something ran as well as in what order.
TEST_F(MessageBoxTest, ABoxIsRecordedWithWhatItShowsAndAnswersFromTheQueue) {
    AddProgram("Romsmith.exe", [&](Process&) {
        const int answer = MessageBoxA(0x1234, "Error programming block. Continue anyway?",
                                       "Programming error.", MB_YESNO | MB_ICONEXCLAMATION);
        Note("answer " + std::to_string(answer));
        return 0;
    });
    user->Screen().QueueAnswer(IDNO);
    // The program is found without regard to case, while the record keeps the spelling it was
    // added under.
    const auto process = Start("ROMSMITH.EXE");
    clock.RunUntilIdle();
    // IDNO is 7.
    EXPECT_THAT(log, ElementsAre("0 answer 7"));
    ASSERT_EQ(user->Screen().MessageBoxes().size(), 1u);
    const MessageBoxRecord& box = user->Screen().MessageBoxes()[0];
    EXPECT_EQ(box.process_id, process->Id());
    EXPECT_EQ(box.program, "Romsmith.exe");
    EXPECT_EQ(box.owner, 0x1234u);
    EXPECT_EQ(box.caption, "Programming error.");
    EXPECT_EQ(box.text, "Error programming block. Continue anyway?");
    EXPECT_EQ(box.type, MB_YESNO | MB_ICONEXCLAMATION);
    EXPECT_THAT(box.buttons, ElementsAre(IDYES, IDNO));
    EXPECT_EQ(box.icon, MB_ICONEXCLAMATION);
    // The default is recorded apart from the answer: it is still the first button although the
    // user chose the second.
    EXPECT_EQ(box.default_button, IDYES);
    EXPECT_EQ(box.answer, IDNO);
    EXPECT_EQ(user->Screen().QueuedAnswers(), 0u);
}

// With nothing queued each box takes its default button.
TEST_F(MessageBoxTest, WithoutAQueuedAnswerABoxTakesItsDefaultButton) {
    struct BoxCase {
        UINT type;
        std::vector<int> buttons;
        int answer;
    };
    // MB_DEFBUTTON2 takes the second entry of the button list and MB_DEFBUTTON3 the third, so
    // MB_OKCANCEL with MB_DEFBUTTON2 answers IDCANCEL.
    const BoxCase cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, IDYES},
        {MB_YESNO | MB_DEFBUTTON3, {IDYES, IDNO}, IDYES},  // no third button: the first
        {MB_RETRYCANCEL | MB_DEFBUTTON2, {IDRETRY, IDCANCEL}, IDCANCEL},
    };
    // There is no process here, so the scope tells the free functions which user side to act on.
    const OwnerScope scope(*user);
    for (const BoxCase& c : cases) {
        EXPECT_EQ(MessageBoxA(0, "text", "caption", c.type), c.answer) << c.type;
        EXPECT_EQ(user->Screen().MessageBoxes().back().buttons, c.buttons) << c.type;
    }
    // No button set has the style 0x7, so the call returns 0, which is no button's id, and sets an
    // error. It leaves no record either, so the count still equals the number of cases.
    EXPECT_EQ(MessageBoxA(0, "text", "caption", 0x7), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MSGBOX_STYLE));
    EXPECT_EQ(user->Screen().MessageBoxes().size(), std::size(cases));
}

// "Could not read from Aux Port" is shown with the system's default caption.
TEST_F(MessageBoxTest, ANullCaptionShowsError) {
    const OwnerScope scope(*user);
    MessageBoxA(0, "Could not read from Aux Port", nullptr, MB_OK | MB_ICONHAND);
    EXPECT_EQ(user->Screen().MessageBoxes().back().caption, "Error");
    EXPECT_EQ(user->Screen().MessageBoxes().back().program, "");  // the machine's owner
}

// The box is a wait point: another process runs while it is up.
TEST_F(MessageBoxTest, OtherProcessesRunWhileABoxIsUp) {
    AddProgram("ASKS.EXE", [&](Process&) {
        Note("asks");
        MessageBoxA(0, "Update Successful!   ", "Update Complete", MB_OK | MB_ICONASTERISK);
        Note("answered");
        return 0;
    });
    AddProgram("OTHER.EXE", [&](Process&) {
        Note("other ran");
        return 0;
    });
    // ASKS.EXE runs first and stops in its box, which lets OTHER.EXE run before the default answer
    // comes back. All three notes carry time 0, as the box itself takes no simulated time.
    Start("ASKS.EXE");
    Start("OTHER.EXE");
    clock.RunUntilIdle();
    EXPECT_THAT(log, ElementsAre("0 asks", "0 other ran", "0 answered"));
}

TEST_F(MessageBoxTest, BeepsAreRecordedWithTheirSound) {
    AddProgram("HVXWSTA.EXE", [&](Process&) {
        MessageBeep(MB_ICONASTERISK);
        // The sleep sets the two beeps apart in time. It is given in milliseconds and the record
        // counts microseconds, so 40 is read back as 40'000.
        Sleep(40);
        MessageBeep(0xFFFFFFFF);
        return 0;
    });
    const auto process = Start("HVXWSTA.EXE");
    clock.RunUntilIdle();
    const auto& beeps = user->Screen().Beeps();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0].process_id, process->Id());
    EXPECT_EQ(beeps[0].type, MB_ICONASTERISK);
    EXPECT_EQ(beeps[0].at, 0u);
    // The value is recorded as it was passed, not turned into one of the icon sounds.
    EXPECT_EQ(beeps[1].type, 0xFFFFFFFFu);
    EXPECT_EQ(beeps[1].at, 40'000u);
}

}  // namespace
}  // namespace hvw::win32
