#pragma once
// A named list of rating values (a plain record).
#include <string>
#include <vector>

struct Specification {
    std::string name;
    std::vector<int> values;
};
