#include "content/JsonFields.h"

#include <sstream>

namespace content {

std::string Figure(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

}  // namespace content
