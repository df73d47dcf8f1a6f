#include "damage/DamageStatics.h"

// The damage classes keep no statics: every car and prop starts from its own fields.
void ResetDamageStatics() {}
