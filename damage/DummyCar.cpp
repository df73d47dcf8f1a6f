#include "damage/DummyCar.h"
