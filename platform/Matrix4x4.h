#pragma once
// 4x4 matrices, stored column by column (element (row, col) at m[col * 4 + row]),
// acting on column vectors: a point p goes to M * p. Products read right to
// left, so A * B applies B first. Projections follow the OpenGL convention:
// view space looks down -Z and clip space z runs from -1 (near) to 1 (far).
#include "platform/Math.h"

class Transform;

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4(Vector3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    Vector3 xyz() const { return {x, y, z}; }
    static float Dot(Vector4 a, Vector4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    bool operator==(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
};

class Matrix4x4 {
public:
    float m[16] = {};  // column-major

    static Matrix4x4 zero() { return {}; }
    static Matrix4x4 identity();

    float operator()(int row, int col) const { return m[col * 4 + row]; }
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float Get(int row, int col) const { return m[col * 4 + row]; }
    void Set(int row, int col, float v) { m[col * 4 + row] = v; }
    Vector4 GetRow(int row) const;
    Vector4 GetColumn(int col) const;
    void SetRow(int row, Vector4 v);
    void SetColumn(int col, Vector4 v);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    bool operator==(const Matrix4x4& o) const;

    // Full projective transform: divides by w.
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform (ignores the bottom row): faster, for non-projective matrices.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Rotation and scale only.
    Vector3 MultiplyVector(Vector3 v) const;

    Matrix4x4 transpose() const;
    // The zero matrix when this one is singular.
    Matrix4x4 inverse() const;
    float determinant() const;
    bool isIdentity() const { return *this == identity(); }
    Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static Matrix4x4 Translate(Vector3 v);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 Scale(Vector3 s);
    // Translation * Rotation * Scale: scale first, then rotate, then move.
    static Matrix4x4 TRS(Vector3 pos, Quaternion q, Vector3 s);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Local-to-world of an object at `from` facing `to` (+Z towards the target).
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up = Vector3::up());
    // View matrix of a camera at `position` with `rotation`: our left-handed
    // world (camera looking down its +Z) into right-handed view space looking
    // down -Z, which the projections above expect.
    static Matrix4x4 WorldToCamera(Vector3 position, Quaternion rotation);
};

// The transform's world pose as a matrix. Agrees with Transform::TransformPoint
// (world scale is taken per axis, as Transform composes it, without shear).
Matrix4x4 localToWorldMatrix(const Transform& t);
Matrix4x4 worldToLocalMatrix(const Transform& t);
