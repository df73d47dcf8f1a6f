#pragma once
// A terrain's level-of-detail settings, as state the front end reads.
#include "platform/Component.h"

class Terrain : public Behaviour {
public:
    // Screen-space error of the height map, in pixels (lower is finer).
    float heightmapPixelError = 5;
    // Beyond this distance the terrain is drawn with its base map.
    float basemapDistance = 1000;
};
