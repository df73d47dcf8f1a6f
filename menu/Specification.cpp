#include "menu/Specification.h"
