#pragma once
// The OpenGL 3.3 core entry points, straight from the system's libGL (Mesa's exports every
// core function, so no loader is needed on the desktop). Only platform/frontend/ includes this.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
