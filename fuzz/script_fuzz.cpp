// A --script file: read as the game reads it and, when it is accepted, every
// line applied at once to a running engine.
#include "app/Script.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    std::vector<ScriptLine> lines;
    std::string error;
    const std::string path = fuzz::ScratchDir() + "/run.jsonl";
    fuzz::WriteFile(path, fuzz::Text(data, size));
    if (!LoadScript(path, lines, error)) return 0;
    fuzz::FreshEngine();
    ScriptPlayer player(std::move(lines));
    for (double t : {0.0, 1e9, 1e9}) {
        player.BeforeFrame(t);
        Engine::Get().RunFrame(1.0f / 60.0f);
    }
    return 0;
}
