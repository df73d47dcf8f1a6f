#pragma once
// Puts every static of the open-world mission classes back to its construction value.
void ResetMissionsStatics();
