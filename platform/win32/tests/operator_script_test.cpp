// The operator's script: what each line asks for, and the lines it refuses.

#include "win32/operator_script.h"

#include <gtest/gtest.h>

namespace hvw::win32 {
namespace {

TEST(OperatorScriptTest, ReadsEachVerbWithItsWords) {
    const auto actions = ParseOperatorScript(
        "# Romsmith: add a file and quit\n"
        " \f\v \n"
        "2s      click   \"RomsmithFlash\" \"Add File...\"\n"
        "        answer  file \"C:\\Firmware\\st 1.hex\"\n"
        "+500ms  type    \"Ad hoc network\" #1024 \"say \"\"hi\"\"\"\n"
        "  pick romsmithflash #1016 \"HVW2410A (0)\"\r\n"
        "menu \"RomsmithFlash\" E&xit\n"
        "menu Configure...\n"
        "key Shift+Tab\n"
        "hold shift ctrl\n"
        "tray right-press HVXWSTA.EXE\n"
        "cursor +20 -3\n"
        "drop RomsmithFlash C:\\a.hex C:\\b.pda\n"
        "answer box yes\n"
        "1m wait 1.5s\n"
        "restart-taskbar\n");
    // Sixteen lines give fourteen actions, because the comment line and the line of mere white
    // space yield none.
    ASSERT_EQ(actions.size(), 14u);

    EXPECT_EQ(actions[0].verb, OperatorVerb::kClick);
    EXPECT_EQ(actions[0].line, 3);
    // Times are kept in microseconds.
    EXPECT_EQ(actions[0].at, 2'000'000u);
    EXPECT_EQ(actions[0].window, "RomsmithFlash");
    EXPECT_EQ(actions[0].control.text, "Add File...");
    // A control is named either by its text or by its id; without a # the id stays unset.
    EXPECT_FALSE(actions[0].control.id);

    EXPECT_EQ(actions[1].verb, OperatorVerb::kAnswerFile);
    // Quotes keep the blank inside one word, and a backslash is an ordinary character, so paths
    // need no escaping.
    EXPECT_EQ(actions[1].words, std::vector<std::string>{"C:\\Firmware\\st 1.hex"});
    // A line without a time sets neither the absolute nor the relative one, which is how it
    // differs from a line that starts with 0s.
    EXPECT_FALSE(actions[1].at);
    EXPECT_FALSE(actions[1].after);

    EXPECT_EQ(actions[2].verb, OperatorVerb::kType);
    // The plus sign puts the duration in after, counted from the action before, and not in at.
    EXPECT_EQ(actions[2].after, 500'000u);
    EXPECT_EQ(actions[2].control.id, 1024);
    // Inside quotes a doubled quote stands for one, so "say ""hi""" reads as say "hi".
    EXPECT_EQ(actions[2].words, std::vector<std::string>{"say \"hi\""});

    EXPECT_EQ(actions[3].verb, OperatorVerb::kPick);
    // Names keep the case they were written in; matching them to a window is left to the operator.
    EXPECT_EQ(actions[3].window, "romsmithflash");
    EXPECT_EQ(actions[3].words, std::vector<std::string>{"HVW2410A (0)"});

    // With two words menu takes a window and an item; with one, as in the next action, the window
    // is left empty. The ampersand of E&xit is kept.
    EXPECT_EQ(actions[4].window, "RomsmithFlash");
    EXPECT_EQ(actions[4].words, std::vector<std::string>{"E&xit"});
    EXPECT_EQ(actions[5].window, "");
    EXPECT_EQ(actions[5].words, std::vector<std::string>{"Configure..."});

    EXPECT_EQ(actions[6].verb, OperatorVerb::kKey);
    EXPECT_EQ(actions[7].words, (std::vector<std::string>{"shift", "ctrl"}));
    EXPECT_EQ(actions[8].words, (std::vector<std::string>{"right-press", "HVXWSTA.EXE"}));
    // The signs stay in the words because they carry meaning: a signed number moves the cursor
    // from where it is, a bare one sets its place.
    EXPECT_EQ(actions[9].words, (std::vector<std::string>{"+20", "-3"}));
    EXPECT_EQ(actions[10].window, "RomsmithFlash");
    // The first word is the window and the rest are files, so the number of words is open at the
    // top. A drop with no file is refused.
    EXPECT_EQ(actions[10].words, (std::vector<std::string>{"C:\\a.hex", "C:\\b.pda"}));
    EXPECT_EQ(actions[11].verb, OperatorVerb::kAnswerBox);
    EXPECT_EQ(actions[11].words, std::vector<std::string>{"yes"});
    EXPECT_EQ(actions[12].at, 60'000'000u);
    EXPECT_EQ(actions[13].verb, OperatorVerb::kRestartTaskbar);
}

TEST(OperatorScriptTest, RefusesALineItCannotReadNamingIt) {
    struct Case {
        const char* line;
        const char* says;
    };
    // Each line is paired with a part of the message it must give. A quoted "click" is no verb
    // although the bare word is one, and a time needs an action after it.
    const Case cases[] = {
        {"shout \"hello\"", "no such action"},
        {"\"click\" a b", "no such action"},
        {"click RomsmithFlash", "wrong number of words"},
        {"type a b c d", "wrong number of words"},
        {"type \"a b", "not closed"},
        {"key Hyper+A", "no such key"},
        {"key F13", "no such key"},
        {"hold Shift Meta", "no such key"},
        {"tray wiggle", "no such tray gesture"},
        {"cursor 10 up", "two numbers"},
        {"answer box Maybe", "no such button"},
        {"answer popup OK", "answer what"},
        {"wait soon", "not a duration"},
        {"+later click a b", "not a duration"},
        {"3s", "a time with no action"},
        {"drop RomsmithFlash", "wrong number of words"},
    };
    for (const Case& c : cases) {
        try {
            // The comment put in front makes the bad line the second, so an error that reported a
            // fixed 1, or left out comment lines, would show.
            ParseOperatorScript(std::string("# first\n") + c.line + "\n");
            // Reached only when the parser accepted the line.
            ADD_FAILURE() << c.line;
        } catch (const OperatorScriptError& error) {
            EXPECT_EQ(error.Line(), 2) << c.line;
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.line << ": " << error.what();
        }
    }
}

TEST(OperatorScriptTest, DurationsKeysAndButtons) {
    EXPECT_EQ(ParseDuration("200ms"), 200'000u);
    EXPECT_EQ(ParseDuration("1.5s"), 1'500'000u);
    EXPECT_EQ(ParseDuration("2m"), 120'000'000u);
    EXPECT_EQ(ParseDuration("0s"), 0u);
    // A number needs its unit and a unit its number, so "5" and "s" both fail. A bad duration
    // gives nullopt here; it is the script parser that turns it into an error.
    for (const char* bad : {"", "s", "5", "-1s", "1.5", "fivems", "1e12s"}) {
        EXPECT_EQ(ParseDuration(bad), std::nullopt) << bad;
    }

    // The published virtual-key codes.
    const std::pair<const char*, int> keys[] = {
        {"Enter", 0x0D}, {"esc", 0x1B},   {"Tab", 0x09},  {"Space", 0x20}, {"Backspace", 0x08},
        {"Down", 0x28},  {"Up", 0x26},    {"F1", 0x70},   {"f12", 0x7B},   {"a", 0x41},
        {"7", 0x37},     {"Shift", 0x10}, {"Ctrl", 0x11}, {"Alt", 0x12},   {"Delete", 0x2E},
    };
    // Names are matched without regard to case. A letter gives the code of its capital, a being
    // 0x41, and function keys count up from F1, so F12 is 0x70 + 11 = 0x7B.
    for (const auto& [name, key] : keys) {
        EXPECT_EQ(VirtualKeyByName(name), key) << name;
    }
    // The modifiers become flags and the remaining key becomes virtual_key, again whatever their
    // case.
    const auto chord = ParseKeyChord("ctrl+Shift+Tab");
    ASSERT_TRUE(chord);
    EXPECT_EQ(chord->virtual_key, 0x09);
    EXPECT_TRUE(chord->shift && chord->control && !chord->alt);

    // These are the values of IDOK, IDCANCEL, IDRETRY and IDNO, so an answer can be compared with
    // what MessageBoxA returns.
    EXPECT_EQ(ButtonByName("ok"), 1);
    EXPECT_EQ(ButtonByName("Cancel"), 2);
    EXPECT_EQ(ButtonByName("Retry"), 4);
    EXPECT_EQ(ButtonByName("No"), 7);
}

}  // namespace
}  // namespace hvw::win32
