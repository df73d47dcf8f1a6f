#pragma once
// Which game operations still say NOT_BUILT(), grouped by class, read from
// the sources the test was built from.
#include <map>
#include <set>
#include <string>

using NotBuiltList = std::map<std::string, std::set<std::string>>;  // class -> operations
NotBuiltList ScanNotBuilt(const std::string& sourceDir);
std::string FormatNotBuilt(const NotBuiltList& list);
