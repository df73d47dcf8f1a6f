// Game headers stay light: nothing they include, directly or through our own
// headers, pulls in SDL, OpenGL, Bullet or the JSON library.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Reads the sources as plain text and checks which headers they name. IncludesOf turns one file
// into a list of includes. The first test follows quoted includes from each game header until
// FindForbidden meets a library header; the second compares the top folder of quoted includes with
// the layers above, then checks the angle includes under app. No preprocessor runs, so an include
// inside an inactive #if counts as well. Missing folders are skipped, so both tests also demand a
// minimum number of files.
struct Include {
    std::string target;
    bool quoted;
};

// A file that cannot be opened gives an empty list, the same as one without includes.
std::vector<Include> IncludesOf(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t p = line.find_first_not_of(" \t");
        if (p == std::string::npos || line.compare(p, 8, "#include") != 0) continue;
        // An include that names a macro has no delimiter after the directive and is skipped.
        size_t open = line.find_first_of("<\"", p + 8);
        if (open == std::string::npos) continue;
        char close = line[open] == '<' ? '>' : '"';
        size_t end = line.find(close, open + 1);
        if (end == std::string::npos) continue;
        out.push_back({line.substr(open + 1, end - open - 1), close == '"'});
    }
    return out;
}

bool Forbidden(const std::string& target) {
    for (const char* prefix :
         {"SDL", "GL/", "GLES", "glad", "bt", "Bullet", "LinearMath/", "nlohmann/", "imgui"})
        if (target.rfind(prefix, 0) == 0) return true;
    // Finds Bullet headers behind a folder: "bullet/btBulletCollisionCommon.h" misses the
    // case-sensitive prefix "Bullet" but contains "/bt".
    return target.find("/bt") != std::string::npos;
}

// The first forbidden include reachable from `header`, with the path that reaches it.
std::string FindForbidden(const fs::path& root, const std::string& header, std::set<std::string>& seen,
                          std::string trail) {
    // Ends include cycles and reads each header once per walk. Returning empty for a visited
    // header loses nothing, since a forbidden include found there would already have ended the
    // walk.
    if (!seen.insert(header).second) return {};
    trail += header;
    for (const Include& inc : IncludesOf(root / header)) {
        if (!inc.quoted) {
            if (Forbidden(inc.target)) return trail + " -> <" + inc.target + ">";
            continue;
        }
        // Quoted targets are resolved from the source root, not from the including file's folder.
        if (!fs::exists(root / inc.target)) continue;
        // The trail is passed by value, so sibling branches do not see each other's steps. A hit
        // reads like "core/A.h -> core/B.h -> <SDL.h>".
        std::string found = FindForbidden(root, inc.target, seen, trail + " -> ");
        if (!found.empty()) return found;
    }
    return {};
}
}  // namespace

TEST(HeaderHygiene, NoGameHeaderReachesAnEngineLibraryHeader) {
    fs::path root = DW_SOURCE_DIR;
    int checked = 0;
    for (const char* dir : {"core", "level", "missions", "damage", "camera", "driving", "ai", "menu", "ads",
                            "services", "effects", "content"}) {
        if (!fs::exists(root / dir)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root / dir)) {
            if (entry.path().extension() != ".h") continue;
            std::string rel = fs::relative(entry.path(), root).string();
            // A fresh set for each starting header; with a shared one, a second header reaching
            // the same library through a visited header would come back empty.
            std::set<std::string> seen;
            EXPECT_EQ(FindForbidden(root, rel, seen, ""), "") << rel;
            ++checked;
        }
    }
    EXPECT_GT(checked, 200) << "the game's headers were not found under " << root;
}

TEST(HeaderHygiene, IncludesPointDownTheLayers) {
    fs::path root = DW_SOURCE_DIR;
    const std::vector<std::string> game{"core", "level", "missions", "damage",   "camera", "driving",
                                        "ai",   "menu",  "ads",      "services", "effects"};
    struct Layer {
        std::vector<std::string> dirs;
        std::vector<std::string> above;  // folders this layer never includes
    };
    // The platform layer may include neither game folders nor content nor app, while game folders
    // may include each other and platform.
    std::vector<std::string> aboveEngine = game;
    aboveEngine.insert(aboveEngine.end(), {"content", "app"});
    const std::vector<Layer> layers{
        {{"platform"}, aboveEngine}, {game, {"content", "app"}}, {{"content"}, {"app"}}};
    int checked = 0;
    for (const Layer& layer : layers)
        for (const std::string& dir : layer.dirs) {
            if (!fs::exists(root / dir)) continue;
            for (auto& entry : fs::recursive_directory_iterator(root / dir)) {
                const auto ext = entry.path().extension();
                if (ext != ".h" && ext != ".cpp") continue;
                ++checked;
                for (const Include& inc : IncludesOf(entry.path())) {
                    if (!inc.quoted) continue;
                    // Without a slash, find gives npos and the whole file name is kept, which
                    // equals no folder name.
                    const std::string top = inc.target.substr(0, inc.target.find('/'));
                    for (const std::string& above : layer.above)
                        EXPECT_NE(top, above)
                            << fs::relative(entry.path(), root).string() << " includes " << inc.target;
                }
            }
        }
    EXPECT_GT(checked, 400) << "the sources were not found under " << root;

    // Inside the executable: the window's libraries stay in app/desktop/, CLI11 in app/Cli.cpp.
    for (auto& entry : fs::recursive_directory_iterator(root / "app")) {
        const std::string rel = fs::relative(entry.path(), root).string();
        if (!entry.is_regular_file()) continue;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        const bool desktop = rel.rfind("app/desktop/", 0) == 0;
        for (const Include& inc : IncludesOf(entry.path())) {
            if (inc.quoted) continue;
            if (inc.target.rfind("CLI/", 0) == 0) {
                EXPECT_EQ(rel, "app/Cli.cpp") << rel << " includes CLI11";
            }
            if (desktop) continue;
            for (const char* windowLib : {"SDL", "GL/", "imgui", "backends/"})
                EXPECT_NE(inc.target.rfind(windowLib, 0), 0u) << rel << " includes " << inc.target;
        }
    }
}
