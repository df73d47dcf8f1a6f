#pragma once
// How deformation and repair steps move a mesh toward its target.
enum class DeformationMode {
    Accurate = 0,  // eased over about a second
    Fast = 1,      // in one step
};
