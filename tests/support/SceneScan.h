#pragma once
// Looks over the running scenes for what a player could run into without
// seeing it.
#include <string>
#include <vector>

// Solid colliders in the physics world with nothing drawn where they are: no
// shown mesh of their own body (the collider's object and what hangs under it,
// or the rest of its rigid body) overlaps their bounds. One line each, naming
// the object's path.
std::vector<std::string> UnseenColliders();
