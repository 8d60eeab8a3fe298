// HVXWRES's strings against what their callers do with them: the arguments a format takes,
// and the room the text is given.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "hvxwres/hvxwres_module.h"
#include "resource_checks/format_checks.h"

namespace hvw::hvxwres {
namespace {

struct Use {
    WORD id;
    const char* arguments;  // what the caller passes when it formats; "" when it never does
    std::size_t room;       // characters the caller keeps of the text, 0 for no limit
};

// Texts shown as they stand, or put into another format with %s, hold no '%' at all. The
// tooltips of no link, radio off and nothing encrypted may be shown unformatted while the
// level is unknown, so they take no argument either.
const Use kUses[] = {
    {16384, "", 63},   {16385, "d", 63},  {16386, "d", 63}, {16387, "d", 63}, {16388, "d", 63},
    {16452, "", 63},   {16441, "", 63},   {16389, "", 31},  {16390, "", 63},  {16391, "", 259},
    {16392, "", 127},  {16393, "", 0},    {16399, "", 0},   {16402, "", 0},   {16403, "", 0},
    {16404, "", 0},    {16405, "", 0},    {16406, "", 0},   {16407, "", 0},   {16408, "", 0},
    {16411, "", 0},    {16412, "", 0},    {16413, "", 0},   {16415, "", 0},   {16416, "", 0},
    {16417, "", 0},    {16419, "", 0},    {16420, "", 0},   {16421, "", 0},   {16424, "", 0},
    {16435, "d", 255}, {16436, "d", 255}, {16437, "", 0},   {16438, "", 0},   {16444, "", 0},
    {16445, "", 0},    {16446, "", 0},    {16447, "", 0},   {16448, "", 0},   {16449, "", 0},
    {16450, "", 0},    {16451, "", 0},
};

TEST(HvxwresStrings, EveryStringACallerLoadsExistsWithTheArgumentsItsCallerPasses) {
    const win32::ResourceModule module = BuildHvxwresModule();
    for (const Use& use : kUses) {
        const std::string* text = module.FindString(use.id);
        ASSERT_NE(text, nullptr) << "string " << use.id;
        EXPECT_FALSE(text->empty()) << use.id;
        if (*use.arguments == '\0') {
            EXPECT_EQ(text->find('%'), std::string::npos) << use.id << ": " << *text;
        } else {
            EXPECT_EQ(resource_checks::PrintfArguments(*text), std::string(use.arguments))
                << use.id << ": " << *text;
        }
    }
}

// Formatted with the largest value its caller passes, a text keeps within its room.
TEST(HvxwresStrings, EveryTextFitsTheRoomItsCallerGivesIt) {
    const win32::ResourceModule module = BuildHvxwresModule();
    for (const Use& use : kUses) {
        const std::string* text = module.FindString(use.id);
        ASSERT_NE(text, nullptr) << use.id;
        if (use.room == 0) {
            continue;
        }
        std::string shown = *text;
        if (*use.arguments == 'd') {
            char buffer[512];
            std::snprintf(buffer, sizeof buffer, text->c_str(), 100);
            shown = buffer;
        }
        EXPECT_LE(shown.size(), use.room) << use.id << ": " << shown;
        // The caller puts the model's name in front of a text that begins with a blank.
        EXPECT_NE(shown.front(), ' ') << use.id;
    }
}

TEST(HvxwresStrings, TheTooltipsShowTheirPercentage) {
    const win32::ResourceModule module = BuildHvxwresModule();
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, module.FindString(0x4002)->c_str(), 66);
    EXPECT_NE(std::string(buffer).find("66%"), std::string::npos) << buffer;
}

}  // namespace
}  // namespace hvw::hvxwres
