// A plain driver for a fuzz target, in place of libFuzzer: every input file
// goes once through the target's entry point LLVMFuzzerTestOneInput.
//   <target> <file or folder> ...
// A folder stands for the files in it (in name order). The run fails when an
// input crashes (the sanitizers of the test build end it) or when there was no
// input at all, so a lost seed corpus does not pass unseen. The normal test
// build replays each target's seed corpus (fuzz/corpus/<target>/) with it.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size);
extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv) __attribute__((weak));

namespace {

std::vector<std::filesystem::path> Inputs(int Argc, char** Argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < Argc; ++i) {
        const fs::path arg(Argv[i]);
        if (!fs::is_directory(arg)) {
            files.push_back(arg);
            continue;
        }
        std::vector<fs::path> inside;
        for (const fs::directory_entry& e : fs::directory_iterator(arg))
            if (e.is_regular_file()) inside.push_back(e.path());
        std::sort(inside.begin(), inside.end());
        files.insert(files.end(), inside.begin(), inside.end());
    }
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    const std::vector<std::filesystem::path> files = Inputs(argc, argv);
    for (const std::filesystem::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", file.c_str());
            return 1;
        }
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
        std::fflush(stdout);
        // As libFuzzer does: a buffer of exactly the input's size (so reading
        // past it is reported), never a null pointer.
        static std::uint8_t none = 0;
        std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
        LLVMFuzzerTestOneInput(data.empty() ? &none : data.data(), data.size());
    }
    if (files.empty()) {
        std::fprintf(stderr, "no input given\n");
        return 1;
    }
    std::printf("%zu inputs replayed\n", files.size());
    return 0;
}
