#pragma once
// Where the game finds its content files and keeps the player's data.
#include <string>
#include <string_view>

struct Paths {
    // The content folder: $DENTWORKS_CONTENT_DIR, else the installed one beside
    // the executable (<prefix>/share/dentworks/content), else the one this
    // build was made from.
    static std::string ContentDir();
    static std::string ContentPath(std::string_view relative);
    static void SetContentDir(std::string dir);
    // The player's data folder of this run (save, events, settings overrides);
    // empty in tests, which keep everything in memory.
    static const std::string& DataDir();
    static void SetDataDir(std::string dir);
};
