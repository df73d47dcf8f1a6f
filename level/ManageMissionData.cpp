#include "level/ManageMissionData.h"
