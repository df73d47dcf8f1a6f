/*
 * Gives fuzz targets a scratch directory, file helpers, a captured log and a way back to a fresh
 * engine. FreshEngine sets the process settings, resets the engine and services, then installs a
 * new in-memory store and applies the layer table.
 */
#include "fuzz/FuzzSupport.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "core/LayerTable.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/Services.h"
#include "platform/services/Settings.h"
#include "platform/store/KeyValueStore.h"

namespace fuzz {
namespace {
// Owns a new temporary directory and removes it with its contents on destruction; path stays empty
// if the directory can't be made.
struct Scratch {
    std::string path;
    Scratch() {
        // In memory where there is a tmpfs: the targets write a file for every input.
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "dw-fuzz-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        // mkdtemp replaces the X characters in place, so it needs a writable buffer that ends in a
        // null.
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~Scratch() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::string& ScratchDir() {
    // Made on the first call and removed at normal process exit.
    static Scratch s;
    return s.path;
}

void WriteFile(const std::string& path, std::string_view bytes) {
    // Truncating keeps the tail of a longer earlier input out of a shorter one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void EmptyDir(const std::string& dir) {
    std::error_code ec;
    // The directory itself stays, and one that can't be opened gives an empty loop instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void QuietLog() {
    static auto* capture = new LogCapture(/*echo=*/false);  // lives to the end: the log may write at exit
    // Drops what earlier runs logged, so the capture does not keep growing when this is called for
    // each input.
    capture->Clear();
}

void FreshEngine() {
    Settings::SetProcessLayer(
        R"({"ads": {"max": {"simulation": {"fillRate": 0}}, "admob": {"simulation": {"fillRate": 0}}}})");
    Engine::Reset();
    Services::Reset();
    Prefs::Install(std::make_unique<MemoryStore>());
    ApplyLayerTable();
}
}  // namespace fuzz
