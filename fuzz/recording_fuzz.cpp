// A --replay file: checked whole before anything plays.
#include "app/Recording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    (void)Replay::Parse(std::string(fuzz::Text(data, size)), error);
    return 0;
}
