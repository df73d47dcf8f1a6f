#pragma once
// The window's vertex buffers: each vertex as position, normal, colour and
// texture coordinates (twelve floats; 0, 0 for a mesh without its own), and which vertices a buffer holding
// an older version of a mesh must be sent again.
#include <cstdint>
#include <vector>

#include "platform/Mesh.h"

struct Vector3;

namespace vertexpack {

constexpr int kFloats = 12;

// The normals the window draws a mesh with: its own when they match the
// vertices in number, else area-weighted ones of its triangles (the mesh
// itself is game state and stays as it is). `scratch` holds those.
const std::vector<Vector3>& DrawNormals(const Mesh& mesh, std::vector<Vector3>& scratch);

// Vertices first .. first + count - 1, packed one after the other into `out`.
void Pack(const Mesh& mesh, const std::vector<Vector3>& normals, int first, int count,
          std::vector<float>& out);

// What a buffer holding `vertices` vertices of version `uploaded` lacks:
// the span of the ranged changes since (a dent or a repair), or {0, 0} when
// it has all of it, or every vertex (full) when a span will not do: a new
// buffer, another vertex count, normals of the window's own, or any other change.
struct Send {
    bool full = true;
    Mesh::Range span;
};
Send WhatToSend(const Mesh& mesh, bool hasBuffer, uint64_t uploaded, int vertices);

}  // namespace vertexpack
