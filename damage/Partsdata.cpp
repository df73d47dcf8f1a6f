#include "damage/Partsdata.h"
