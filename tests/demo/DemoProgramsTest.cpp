// The two programs as a user runs them: travik-demo without a display, and travik-tour writing its tour.

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// Both an empty DISPLAY and one naming a display number must end the same way: a nonzero status
// and a message that points the user to travik-tour.
TEST(TravikDemoProgram, WithoutADisplayItSaysSoInOneLineAndFails) {
    for (const std::string display : {"DISPLAY=", "DISPLAY=:4711"}) {
        SCOPED_TRACE(display);
        auto demo = TravikTest::ChildProcess::Start({TRAVIK_DEMO_BINARY}, {display}, {}, true);
        ASSERT_TRUE(demo.has_value());
        const std::string message = demo->Stderr();
        const auto status = demo->Wait(30s);
        // An empty status means the program had not ended within 30 seconds. The assertion has to
        // be fatal because the next line dereferences the optional.
        ASSERT_TRUE(status.has_value()) << "travik-demo kept running without a display";
        EXPECT_NE(*status, 0);
        // One line is checked by counting newlines, so a message without its final newline counts
        // 0 and fails, just as a two-line message counts 2.
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_NE(message.find("travik-tour"), std::string::npos) << message;
    }
}

// What travik-demo prints for an argument, on standard output, and its exit status; run through the shell so that
// standard output goes to a file.
std::pair<int, std::string> DemoOutput(const std::string& argument) {
    // The process id keeps test programs running at the same time apart. Calls within one process
    // share the name, which works because each call waits for its child and removes the file
    // before returning.
    const fs::path out = fs::temp_directory_path() / ("travik-demo-out-" + std::to_string(getpid()));
    // After the script, sh assigns the remaining words to $0, $1 and $2: the program, its argument
    // and the output path. The quotes keep each one whole, whatever spaces it holds. With exec the
    // program replaces the shell, so the status waited for is its own. Standard error goes to the
    // same file.
    auto demo = TravikTest::ChildProcess::Start(
        {"sh", "-c", std::string("exec \"$0\" \"$1\" >\"$2\" 2>&1"), TRAVIK_DEMO_BINARY, argument, out.string()},
        {"DISPLAY="});
    // This can't be an ASSERT, which returns void and so doesn't compile in a function with a
    // result. The next line therefore tests demo again before using it.
    EXPECT_TRUE(demo.has_value());
    const auto status = demo ? demo->Wait(30s) : std::nullopt;
    std::ifstream file(out);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    fs::remove(out);
    // -1 stands for both a failed start and a timeout; none of the callers expects it, so either
    // one fails their status check.
    return {status.value_or(-1), text};
}

TEST(TravikDemoProgram, AnswersHelpAndVersionAndRefusesOtherArguments) {
    const auto [helpStatus, help] = DemoOutput("--help");
    EXPECT_EQ(helpStatus, 0);
    // rfind with position 0 can match only at the very start, so this tests for a prefix and not
    // for the text somewhere in the output.
    EXPECT_EQ(help.rfind("usage: travik-demo", 0), 0u) << help;
    const auto [versionStatus, version] = DemoOutput("--version");
    EXPECT_EQ(versionStatus, 0);
    EXPECT_EQ(version, "travik-demo " TRAVIK_VERSION "\n");
    const auto [badStatus, bad] = DemoOutput("--frobnicate");
    EXPECT_EQ(badStatus, 2);
    EXPECT_NE(bad.find("unknown argument '--frobnicate'"), std::string::npos) << bad;
}

class TravikTourProgram : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("travik-tour-test-" + std::to_string(getpid()));
        // Clears what an earlier process with the same id may have left. The folder is not created
        // again here, so the tour itself has to make it.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    fs::path folder_;
};

TEST_F(TravikTourProgram, ToursEveryFeatureWithScreenshotsAndALog) {
    auto tour = TravikTest::ChildProcess::Start({TRAVIK_TOUR_BINARY, folder_.string()}, {}, {}, true);
    ASSERT_TRUE(tour.has_value());
    const std::string message = tour->Stderr();
    const auto status = tour->Wait(240s);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, 0) << message;
    EXPECT_NE(message.find(fs::absolute(folder_).string()), std::string::npos) << "says where the pictures are";

    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path().extension() == ".png") {
            std::ifstream file(entry.path(), std::ios::binary);
            char signature[8] = {};
            file.read(signature, sizeof signature);
            // The first signature byte is not a letter, so the name is read from bytes 1 to 3. The
            // zeroed buffer makes a file that is too short compare unequal.
            EXPECT_EQ(std::string(signature + 1, 3), "PNG") << entry.path();
            ++pictures;
        }
    }
    EXPECT_GE(pictures, 100);

    std::ifstream logFile(folder_ / "tour.log");
    const std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    // An empty or absent log would pass this check; the search for expected entries below is what
    // catches it.
    EXPECT_EQ(log.find("FAILED"), std::string::npos) << log;
    // Each entry is a plain substring, so neither order nor number of occurrences matters. The
    // closing quote after "at 1" keeps that entry from being satisfied by "at 10.60".
    for (const char* expected :
         {"Slider thumb position is at 1\"", "Slider thumb position is at 10.60", "Slider is disabled",
          "WM_NOTIFY from 1000: TKN_THUMBTRACK", "WM_NOTIFY from 1000: TKN_THUMBPOSITION",
          "WM_NOTIFY from 1001: TKN_THUMBPOSITION", "WM_NOTIFY from 1005: NM_RCLICK", "WM_TIMER 9",
          "caption \"Test This Slider\"", "font \"Arial\" style 3", "precision 10", "range -50.3 ... 345.6",
          "window \"Color\"", "window \"std::invalid_argument\"", "the application returned 0"}) {
        EXPECT_NE(log.find(expected), std::string::npos) << "the log lacks: " << expected;
    }
}

TEST(TravikTourHelp, SaysWhatItDoes) {
    auto tour = TravikTest::ChildProcess::Start({TRAVIK_TOUR_BINARY, "--help"}, {}, {}, false);
    ASSERT_TRUE(tour.has_value());
    // An empty optional never equals 0, so a timeout fails here as well as a nonzero status.
    EXPECT_EQ(tour->Wait(30s), 0);
}

}  // namespace
