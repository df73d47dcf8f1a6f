#pragma once
// A part's pose.
#include "platform/Math.h"

struct Partsdata {
    Vector3 Position;
    Quaternion Rotation;
};
