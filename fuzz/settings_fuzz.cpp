// settings.json in the data dir: read over the content's, every key the game
// asks for read back as each type.
#include <filesystem>

#include "fuzz/FuzzSupport.h"
#include "platform/Paths.h"
#include "platform/services/Settings.h"

namespace {
// "a" is the first part of "a.b", so one input is asked both for a value and for a path leading
// through it.
const char* const kKeys[] = {"device.memoryMB",
                             "destruction.livePieceCap",
                             "remoteConfig.documentPath",
                             "remoteConfig.fetchDelay",
                             "remoteConfig.failure",
                             "ads.max.sdkKey",
                             "ads.max.simulation.fillRate",
                             "ads.admob.simulation.fillRate",
                             "a",
                             "a.b",
                             ""};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    // The directories are the same for every input, so they are set once, before the first Reload.
    static const bool ready = [] {
        Paths::SetContentDir(DW_SOURCE_DIR "/content");
        Paths::SetDataDir(fuzz::ScratchDir());
        return true;
    }();
    (void)ready;
    fuzz::WriteFile(fuzz::ScratchDir() + "/settings.json", fuzz::Text(data, size));
    // The settings outlive a single input; without this the reads below could still answer from
    // the last one's file.
    Settings::Reload();
    // Has is not asked first, so missing keys and values of another type go through every getter.
    for (const char* key : kKeys) {
        (void)Settings::GetString(key);
        (void)Settings::GetDouble(key);
        (void)Settings::GetBool(key);
        (void)Settings::GetStringList(key);
        (void)Settings::Has(key);
    }
    // The same text as the process's own layer.
    Settings::SetProcessLayer(fuzz::Text(data, size));
    (void)Settings::GetDouble("device.memoryMB");
    // The layer belongs to the process and outlives this call, so it is replaced here to keep this
    // input's text out of the next run.
    Settings::SetProcessLayer("");
    return 0;
}
