// Runs the fuzz target without libFuzzer, so that any compiler checks it in the normal test run:
//   fuzz_corpus_replay DIR...          once on every file of the directories
//   fuzz_corpus_replay --generated N   on N files made of the words that are hardest to read
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void check(const std::string& bytes) {
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Numbers at the edges of the float range (denormals, underflow to zero, overflow), signed and
// unsigned, in every written form, among line ends of every kind and the odd word that is not a
// number, which ends the reading. std::mt19937's output is fixed by the standard, and only its raw
// output is used, so the files are the same with every C++ library.
std::string generatedFile(std::mt19937& random) {
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    static const char* const signs[] = {"", "", "+", "-"};
    static const char* const mantissas[] = {
        "1",  "7",        "3.4",      "3.5",      ".5",
        "5.", "1.401298", "0.000123", "34028235", "99999999999999999999"};
    static const char* const exponents[] = {"",     "e0",   "e-38", "e-39",    "e-44",
                                            "e-45", "e-46", "e-50", "E-99999", "e38",
                                            "e39",  "e31",  "E+45", "e99999"};
    // Words that are not numbers, most of them a number's parts alone or in a broken order.
    static const char* const others[] = {".",  "+",   "-",   "e",   "1e",  "-.",    ".e1",   "+.",
                                         "e5", "1e+", "inf", "nan", "1,5", "0x1p3", "1.5.3", "abc"};
    static const char* const spaces[] = {" ", " ", "\t", "\n", "\r\n", "\r", "\r\n\n", "\n\r"};
    std::string text;
    for (std::size_t words = pick(40); words > 0; --words) {
        if (pick(50) == 0) {
            text += others[pick(std::size(others))];
        } else {
            text += signs[pick(std::size(signs))];
            text += mantissas[pick(std::size(mantissas))];
            text += exponents[pick(std::size(exponents))];
        }
        text += spaces[pick(std::size(spaces))];
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t files = 0;
    if (argc == 3 && std::string(argv[1]) == "--generated") {
        std::mt19937 random(2026);
        for (unsigned long n = std::stoul(argv[2]); files < n; ++files)
            check(generatedFile(random));
        std::cout << "checked " << files << " generated files\n";
        return files > 0 ? 0 : 1;
    }
    for (int i = 1; i < argc; ++i)
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (!entry.is_regular_file())
                continue;
            std::ifstream file(entry.path(), std::ios::binary);
            check(std::string{std::istreambuf_iterator<char>(file), {}});
            ++files;
        }
    std::cout << "replayed " << files << " inputs\n";
    return files > 0 ? 0 : 1;
}
