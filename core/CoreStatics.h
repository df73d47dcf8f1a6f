#pragma once
// Puts the statics of the sound and settings components back to their
// construction values.
void ResetCoreStatics();
