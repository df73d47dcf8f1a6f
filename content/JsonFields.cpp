#include "content/JsonFields.h"

#include <fstream>
#include <sstream>

namespace content {

std::string Figure(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

bool ReadContentFile(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace content
