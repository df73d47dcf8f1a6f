#pragma once
// A level designer's loop: the course being played is rebuilt in place from a
// changed layout, and a layout that cannot be used says why on screen while
// the level goes on as it was.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace content {
struct CourseLayout;
struct LayoutError;

struct CourseReload {
    bool rebuilt = false;
    // The car stayed where it was; otherwise the road had gone from under it
    // (or the course now stood where the car was) and it was put on the route.
    bool carKept = false;
    // Where the new course's blocks stand, as built.
    std::vector<Vector3> blocks;
    std::string why;  // why nothing was rebuilt
};

// Rebuilds the level the level manager is playing from `layout`: the old
// course goes, the new one takes its place (and its template, so a restart
// plays it too), coins already picked up stay picked up where they still lie,
// the autodriver drives on from where the car is, and the intro does not play
// again.
CourseReload ReloadRunningCourse(const CourseLayout& layout);

// The banner over the game that names the file, line, field and reason; one
// at a time, in the active scene, above everything else.
void ShowLayoutError(const LayoutError& error);
void HideLayoutError();
// What the banner says now, or empty when it is not up.
std::string LayoutErrorShown();
}  // namespace content
