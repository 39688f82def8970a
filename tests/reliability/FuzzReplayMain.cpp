// Runs a fuzz target over every file of the corpus folders named on the command line, once each, for builds
// without libFuzzer: the committed corpus stays a regression test in every build.
//
// Every input must also finish within a bound (TRAVIK_FUZZ_INPUT_SECONDS, default 1 s): not a measure of speed,
// but the replay's guard against an input that hangs or whose cost runs away (an input takes milliseconds; one
// that once repainted a huge slider on every event took minutes). A slower build (a sanitizer or debug build run
// by hand) sets a larger bound.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

double InputBoundSeconds() {
    const char* text = std::getenv("TRAVIK_FUZZ_INPUT_SECONDS");
    const double seconds = text != nullptr ? std::strtod(text, nullptr) : 0.0;
    return seconds > 0.0 ? seconds : 1.0;
}

}  // namespace

int main(int argc, char** argv) {
    const double bound = InputBoundSeconds();
    std::size_t inputs = 0;
    std::size_t slow = 0;
    double slowest = 0.0;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[i], error)) {
            if (!entry.is_regular_file()) {
                continue;
            }
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            const auto start = std::chrono::steady_clock::now();
            LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            slowest = seconds > slowest ? seconds : slowest;
            if (seconds > bound) {
                std::fprintf(stderr, "%s took %.2f s, more than the bound of %.2f s\n", entry.path().c_str(), seconds,
                             bound);
                ++slow;
            }
            ++inputs;
        }
        if (error) {
            std::fprintf(stderr, "cannot read corpus %s: %s\n", argv[i], error.message().c_str());
            return 2;
        }
    }
    std::fprintf(stderr, "replayed %zu inputs, the slowest in %.3f s\n", inputs, slowest);
    return inputs > 0 && slow == 0 ? 0 : 1;
}
