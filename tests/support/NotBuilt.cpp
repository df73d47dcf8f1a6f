/*
 * Scans the game's .cpp files line by line and lists the operations whose bodies hold the
 * NOT_BUILT marker, then formats that list as text. The scan remembers the last definition line it
 * met and credits a marker to it. Maps and sets keep the output sorted and free of duplicates.
 */
#include "tests/support/NotBuilt.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {
bool IsWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A definition line starts at column 0 and holds "Class::Operation(".
bool ParseDefinition(const std::string& line, std::string& cls, std::string& op) {
    // On every false return the outputs are left untouched, and the scan relies on that.
    if (line.empty() || !(std::isalpha(static_cast<unsigned char>(line[0])) || line[0] == '_')) return false;
    if (line.rfind("namespace", 0) == 0 || line.rfind("using", 0) == 0) return false;
    size_t paren = line.find('(');
    if (paren == std::string::npos) return false;
    size_t end = paren;
    while (end > 0 && line[end - 1] == ' ') --end;
    // Walks back from the parenthesis: "void Car::Reset() {" gives "Reset" and then "Car". A tilde
    // is accepted, so destructors count.
    size_t opStart = end;
    while (opStart > 0 && (IsWord(line[opStart - 1]) || line[opStart - 1] == '~')) --opStart;
    if (opStart < 3 || line.compare(opStart - 2, 2, "::") != 0) return false;
    size_t clsEnd = opStart - 2, clsStart = clsEnd;
    while (clsStart > 0 && IsWord(line[clsStart - 1])) --clsStart;
    if (clsStart == clsEnd) return false;
    cls = line.substr(clsStart, clsEnd - clsStart);
    op = line.substr(opStart, end - opStart);
    return true;
}
}  // namespace

NotBuiltList ScanNotBuilt(const std::string& sourceDir) {
    NotBuiltList out;
    static const char* kGameDirs[] = {"core", "level", "missions", "damage",   "camera", "driving",
                                      "ai",   "menu",  "ads",      "services", "effects"};
    for (const char* dir : kGameDirs) {
        std::filesystem::path root = std::filesystem::path(sourceDir) / dir;
        if (!std::filesystem::exists(root)) continue;
        for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::string line, cls, op;
            while (std::getline(in, line)) {
                // The result is ignored on purpose: body lines fail to parse, so cls and op still
                // name the enclosing definition. Both are declared per file and start empty.
                ParseDefinition(line, cls, op);
                if (line.find("NOT_BUILT();") != std::string::npos && !cls.empty()) out[cls].insert(op);
            }
        }
    }
    return out;
}

std::string FormatNotBuilt(const NotBuiltList& list) {
    std::ostringstream os;
    size_t total = 0;
    // Overloads share one name in the set and count once.
    for (auto& [cls, ops] : list) total += ops.size();
    os << total << " operations of " << list.size() << " classes are not built yet\n";
    for (auto& [cls, ops] : list) {
        os << "  " << cls << ":";
        for (auto& op : ops) os << " " << op;
        os << "\n";
    }
    return os.str();
}
