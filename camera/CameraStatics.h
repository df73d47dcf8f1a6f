#pragma once
// Puts every static of the camera classes back to its construction value.
void ResetCameraStatics();
