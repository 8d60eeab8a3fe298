/*
 * Checks the loading of flash images and production data from files. The tests write small inputs
 * into a directory of their own, some through srec_cat, load them into a card profile and look at
 * the bytes that arrive there. An empty string from a loader means success, and other text is its
 * error message.
 */
#include "card_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "srecord_tools.h"

namespace hvw::hvwsim {
namespace {

// Gives each test a directory that exists before its body runs and is removed with its contents
// afterwards.
class CardFilesTest : public ::testing::Test {
  protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        // Binary mode writes the text byte for byte, and the unnamed stream closes the file before
        // the path is handed on.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Created in the initializer, so the directory is there as soon as the fixture is built.
    std::filesystem::path dir_ = [] {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                          ("hvw_card_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    ~CardFilesTest() override { std::filesystem::remove_all(dir_); }
};

// An image srec_cat writes lands in the generation's image, card information and production data
// areas by its addresses.
TEST_F(CardFilesTest, AnSrecCatImageLandsByItsAddresses) {
    REQUIRE_SRECORD_TOOL(srec_cat, "srec_cat");
    const std::string bytes = Write("bytes.bin", "ABCD");
    const std::string image = (dir_ / "image.hex").string();
    const auto made = romsmith::testing::RunTool({srec_cat, bytes, "-binary", "-offset", "0x7E0010",
                                                  "-execution-start-address=0", "-o", image,
                                                  "-address-length=4"});
    ASSERT_EQ(made.status, 0) << made.output;

    card::CardProfile profile;  // generation 2: image at 0x7E0000
    ASSERT_EQ(LoadFlashImage(image, profile), "");
    // The offset 0x7E0010 less the base 0x7E0000 is 0x10, and four bytes more make 0x14.
    ASSERT_EQ(profile.flash_image.size(), 0x14u);
    // The gap before the first byte of data reads as 0xFF.
    EXPECT_EQ(profile.flash_image[0], 0xFF);
    EXPECT_EQ(std::string(profile.flash_image.begin() + 0x10, profile.flash_image.end()), "ABCD");
}

TEST_F(CardFilesTest, ImageBytesOutsideTheMemoryOrAFileThatIsNoImageAreRefused) {
    REQUIRE_SRECORD_TOOL(srec_cat, "srec_cat");
    const std::string bytes = Write("bytes.bin", "AB");
    const std::string image = (dir_ / "low.hex").string();
    ASSERT_EQ(
        romsmith::testing::RunTool({srec_cat, bytes, "-binary", "-offset", "0x1000",
                                    "-execution-start-address=0", "-o", image, "-address-length=4"})
            .status,
        0);
    card::CardProfile profile;
    // 0x1000 lies far below the image base at 0x7E0000.
    EXPECT_NE(LoadFlashImage(image, profile).find("outside"), std::string::npos);
    EXPECT_NE(LoadFlashImage(Write("text.hex", "hello\n"), profile), "");
}

// The area holds the records and the end record, words little-endian.
TEST_F(CardFilesTest, ProductionDataTextBecomesTheArea) {
    card::CardProfile profile;
    ASSERT_EQ(LoadProductionData(Write("card.pda", "4 0101 1234 5678 9abc\n"), profile), "");
    // The leading 4 counts the words after it, so the record takes five words or ten bytes; 0x1234
    // is stored as 34 12. The area may be longer because the end record follows.
    ASSERT_GE(profile.production_data.size(), 10u);
    EXPECT_EQ(
        std::vector<std::uint8_t>(profile.production_data.begin(),
                                  profile.production_data.begin() + 10),
        (std::vector<std::uint8_t>{0x04, 0x00, 0x01, 0x01, 0x34, 0x12, 0x78, 0x56, 0xbc, 0x9a}));
    EXPECT_NE(LoadProductionData(Write("bad.pda", "zz\n"), profile), "");
}

}  // namespace
}  // namespace hvw::hvwsim
