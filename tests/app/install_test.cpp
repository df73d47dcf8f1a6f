// Installed like a Linux game: under a prefix, run from any folder, with a
// menu entry that desktop tools accept.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/Process.h"

namespace {
namespace fs = std::filesystem;

// Installs the build into a temporary prefix, checks the installed files, runs the installed
// program from an unrelated folder and reads its JSON report to see which content it used. The
// menu entry is validated last. Later steps need the prefix and the report, so a failed install or
// run ends the test.
TEST(Install, TheInstalledGameRunsFromAnyFolderOnItsOwnContent) {
    TempDir dir;
    const std::string prefix = dir / "prefix";
    auto r = RunProcess({DW_CMAKE_COMMAND, "--install", DW_BINARY_DIR, "--prefix", prefix});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string content = prefix + "/share/dentworks/content";
    for (const char* file :
         {"bin/dentworks", "share/applications/dentworks.desktop",
          "share/icons/hicolor/scalable/apps/dentworks.svg", "share/dentworks/content/settings.json",
          "share/dentworks/content/cars.json", "share/dentworks/content/layouts/career/Level1.json"})
        EXPECT_TRUE(fs::is_regular_file(prefix + "/" + file)) << file;
    for (const auto& entry : fs::recursive_directory_iterator(content))
        EXPECT_NE(entry.path().extension(), ".cpp") << "sources installed as content: " << entry.path();

    // Another folder, and nothing pointing back at the source tree.
    fs::create_directories(dir / "elsewhere");
    const std::string data = AdFreeDataDir(dir / "data");
    // Unsetting the variable keeps an inherited value from choosing the content folder, and exec
    // makes the shell's exit status the game's own.
    r = RunProcess({"/bin/sh", "-c",
                    "cd '" + (dir / "elsewhere") + "' && exec env -u DENTWORKS_CONTENT_DIR '" + prefix +
                        "/bin/dentworks' --headless --seconds 7 --report - --data-dir '" + data + "'"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "Menu");
    // Both sides are canonicalised, so a symbolic link in the temporary path does not make one
    // folder look like two.
    EXPECT_EQ(fs::weakly_canonical(report["content_dir"].get<std::string>()), fs::weakly_canonical(content));

    // Stays after the other checks because the skip returns from the test.
    if (!fs::exists("/usr/bin/desktop-file-validate"))
        GTEST_SKIP() << "desktop-file-validate is not installed (scripts/setup.sh installs it)";
    r = RunProcess({"/usr/bin/desktop-file-validate", prefix + "/share/applications/dentworks.desktop"});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "") << "warnings count too";
}
}  // namespace
