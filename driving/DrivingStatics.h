#pragma once
// Puts every static of the driving classes back to its construction value.
void ResetDrivingStatics();
