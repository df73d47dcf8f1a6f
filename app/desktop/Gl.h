#pragma once
// OpenGL 3.3 core entry points, straight from libGL (GLVND exports them).
// Only the desktop front end's sources include this.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
