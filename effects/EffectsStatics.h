#pragma once
// Puts every static of the effects classes back to its construction value.
void ResetEffectsStatics();
