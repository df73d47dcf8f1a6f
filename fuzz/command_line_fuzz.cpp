// The command line: the input's lines are the arguments.
#include <string>
#include <vector>

#include "app/Options.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"dentworks"};
    std::string current;
    for (char c : fuzz::Text(data, size)) {
        if (c == '\n') {
            args.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    // Text after the last newline is an argument too, while blank lines between others stay as
    // empty arguments: "a\n\nb" gives "a", "" and "b".
    if (!current.empty()) args.push_back(current);
    std::vector<const char*> argv;
    // These pointers reach into args, which must not change from here on.
    for (const auto& a : args) argv.push_back(a.c_str());
    // As in main, the closing null is not counted in argc.
    argv.push_back(nullptr);
    std::string error, help;
    (void)ParseCommandLine(static_cast<int>(args.size()), argv.data(), error, help);
    return 0;
}
