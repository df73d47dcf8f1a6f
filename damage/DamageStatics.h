#pragma once
// Puts every static of the damage classes back to its construction value.
void ResetDamageStatics();
