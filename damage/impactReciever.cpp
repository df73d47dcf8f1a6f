#include "damage/impactReciever.h"
