#pragma once
#include "app/Options.h"

// dentworks prefs list|get|set|delete: reads and changes the save. Known keys
// print their default until written and take only values of their type.
int RunPrefsCommand(const Options& options);
