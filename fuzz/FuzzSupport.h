#pragma once
// What the fuzz targets share: a scratch directory of the process's own, log
// lines kept quiet (and dropped each input, so memory stays flat), and the
// engine in a fresh state.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {
// A directory made once per process and removed at exit.
const std::string& ScratchDir();
// Writes `bytes` to `path` whole (truncating).
void WriteFile(const std::string& path, std::string_view bytes);
// Removes everything inside `dir`, keeping the directory.
void EmptyDir(const std::string& dir);
// Log lines are captured, not printed; call once per input to drop the last input's.
void QuietLog();
// A fresh engine and services, the in-memory save, the layer table: as a test's context.
void FreshEngine();
inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
}  // namespace fuzz
