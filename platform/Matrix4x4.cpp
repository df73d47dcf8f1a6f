/*
 * Builds, combines, inverts and applies the matrices that carry points from object space through
 * world and view space to clip space. A typical chain is projection * WorldToCamera *
 * localToWorldMatrix, applied to a point from right to left. Builders start from a zero or
 * identity matrix and fill cells by column, while inverse and determinant share one cofactor
 * routine. The pose functions at the end read position, rotation and scale from a Transform and
 * keep no link to it, so a matrix must be rebuilt after the transform changes.
 */
#include "platform/Matrix4x4.h"

#include <cmath>

#include "platform/Transform.h"

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    // A new matrix is all zeros; the diagonal cells lie five apart because moving one column and
    // one row on adds 4 + 1.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

Vector4 Matrix4x4::GetRow(int row) const {
    // A bad index reads as a zero vector, and the setters below ignore it. Row elements lie four
    // apart: row 1 is m[1], m[5], m[9], m[13].
    if (row < 0 || row > 3) return {};
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

Vector4 Matrix4x4::GetColumn(int col) const {
    if (col < 0 || col > 3) return {};
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

void Matrix4x4::SetRow(int row, Vector4 v) {
    if (row < 0 || row > 3) return;
    for (int c = 0; c < 4; ++c) m[c * 4 + row] = v[c];
}

void Matrix4x4::SetColumn(int col, Vector4 v) {
    if (col < 0 || col > 3) return;
    for (int r = 0; r < 4; ++r) m[col * 4 + r] = v[r];
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            // Row of this matrix times column of o, summed into a separate result so that a = a *
            // b reads intact inputs. Translate by (1, 0, 0) times Scale by 2 takes x = 1 to 2,
            // then 3.
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w,
            m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w,
            m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

// Exact comparison, which isIdentity relies on: a product that rounding leaves slightly off
// identity does not count as identity.
bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int i = 0; i < 16; ++i)
        if (m[i] != o.m[i]) return false;
    return true;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 r = *this * Vector4(p, 1);
    // A point on the camera plane has w = 0; keep the sign and stay finite.
    float w = r.w;
    // With w = 0 and r.x = 2 the result is about 2e20, large but within float range, where
    // dividing by zero would give infinity.
    if (std::fabs(w) < 1e-20f) w = std::signbit(w) ? -1e-20f : 1e-20f;
    return {r.x / w, r.y / w, r.z / w};
}

// Matches MultiplyPoint when the bottom row is 0, 0, 0, 1. A perspective matrix needs
// MultiplyPoint, because its w varies with depth.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out m[12] to m[14], so translation has no effect on directions. Under uneven scale a
// surface normal does not stay perpendicular this way.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 4; ++c) r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

namespace {
// Cofactor expansion in double: camera and projection matrices mix 1e3 and
// 1e-3 scales, and the inverse feeds screen-to-world conversions.
void Cofactors(const float* a, double* inv) {
    // Results are stored already transposed, so scaling them by 1 / det gives the inverse
    // directly. The cast on the first factor of each product makes the whole product evaluate in
    // double, so keep it first when editing.
    inv[0] = double(a[5]) * a[10] * a[15] - double(a[5]) * a[11] * a[14] - double(a[9]) * a[6] * a[15] +
             double(a[9]) * a[7] * a[14] + double(a[13]) * a[6] * a[11] - double(a[13]) * a[7] * a[10];
    inv[4] = -double(a[4]) * a[10] * a[15] + double(a[4]) * a[11] * a[14] + double(a[8]) * a[6] * a[15] -
             double(a[8]) * a[7] * a[14] - double(a[12]) * a[6] * a[11] + double(a[12]) * a[7] * a[10];
    inv[8] = double(a[4]) * a[9] * a[15] - double(a[4]) * a[11] * a[13] - double(a[8]) * a[5] * a[15] +
             double(a[8]) * a[7] * a[13] + double(a[12]) * a[5] * a[11] - double(a[12]) * a[7] * a[9];
    inv[12] = -double(a[4]) * a[9] * a[14] + double(a[4]) * a[10] * a[13] + double(a[8]) * a[5] * a[14] -
              double(a[8]) * a[6] * a[13] - double(a[12]) * a[5] * a[10] + double(a[12]) * a[6] * a[9];
    inv[1] = -double(a[1]) * a[10] * a[15] + double(a[1]) * a[11] * a[14] + double(a[9]) * a[2] * a[15] -
             double(a[9]) * a[3] * a[14] - double(a[13]) * a[2] * a[11] + double(a[13]) * a[3] * a[10];
    inv[5] = double(a[0]) * a[10] * a[15] - double(a[0]) * a[11] * a[14] - double(a[8]) * a[2] * a[15] +
             double(a[8]) * a[3] * a[14] + double(a[12]) * a[2] * a[11] - double(a[12]) * a[3] * a[10];
    inv[9] = -double(a[0]) * a[9] * a[15] + double(a[0]) * a[11] * a[13] + double(a[8]) * a[1] * a[15] -
             double(a[8]) * a[3] * a[13] - double(a[12]) * a[1] * a[11] + double(a[12]) * a[3] * a[9];
    inv[13] = double(a[0]) * a[9] * a[14] - double(a[0]) * a[10] * a[13] - double(a[8]) * a[1] * a[14] +
              double(a[8]) * a[2] * a[13] + double(a[12]) * a[1] * a[10] - double(a[12]) * a[2] * a[9];
    inv[2] = double(a[1]) * a[6] * a[15] - double(a[1]) * a[7] * a[14] - double(a[5]) * a[2] * a[15] +
             double(a[5]) * a[3] * a[14] + double(a[13]) * a[2] * a[7] - double(a[13]) * a[3] * a[6];
    inv[6] = -double(a[0]) * a[6] * a[15] + double(a[0]) * a[7] * a[14] + double(a[4]) * a[2] * a[15] -
             double(a[4]) * a[3] * a[14] - double(a[12]) * a[2] * a[7] + double(a[12]) * a[3] * a[6];
    inv[10] = double(a[0]) * a[5] * a[15] - double(a[0]) * a[7] * a[13] - double(a[4]) * a[1] * a[15] +
              double(a[4]) * a[3] * a[13] + double(a[12]) * a[1] * a[7] - double(a[12]) * a[3] * a[5];
    inv[14] = -double(a[0]) * a[5] * a[14] + double(a[0]) * a[6] * a[13] + double(a[4]) * a[1] * a[14] -
              double(a[4]) * a[2] * a[13] - double(a[12]) * a[1] * a[6] + double(a[12]) * a[2] * a[5];
    inv[3] = -double(a[1]) * a[6] * a[11] + double(a[1]) * a[7] * a[10] + double(a[5]) * a[2] * a[11] -
             double(a[5]) * a[3] * a[10] - double(a[9]) * a[2] * a[7] + double(a[9]) * a[3] * a[6];
    inv[7] = double(a[0]) * a[6] * a[11] - double(a[0]) * a[7] * a[10] - double(a[4]) * a[2] * a[11] +
             double(a[4]) * a[3] * a[10] + double(a[8]) * a[2] * a[7] - double(a[8]) * a[3] * a[6];
    inv[11] = -double(a[0]) * a[5] * a[11] + double(a[0]) * a[7] * a[9] + double(a[4]) * a[1] * a[11] -
              double(a[4]) * a[3] * a[9] - double(a[8]) * a[1] * a[7] + double(a[8]) * a[3] * a[5];
    inv[15] = double(a[0]) * a[5] * a[10] - double(a[0]) * a[6] * a[9] - double(a[4]) * a[1] * a[10] +
              double(a[4]) * a[2] * a[9] + double(a[8]) * a[1] * a[6] - double(a[8]) * a[2] * a[5];
}
}  // namespace

float Matrix4x4::determinant() const {
    double inv[16];
    Cofactors(m, inv);
    // Expands along the first column, whose cofactors sit in inv[0], inv[4], inv[8] and inv[12].
    // For Scale(2, 3, 4), inv[0] is 3 * 4 * 1 = 12 and the result 2 * 12 = 24.
    return static_cast<float>(m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12]);
}

Matrix4x4 Matrix4x4::inverse() const {
    double inv[16];
    Cofactors(m, inv);
    // Repeats the sum in double instead of calling determinant(), whose float result could
    // underflow: a uniform scale of 1e-16 has a determinant near 1e-48, zero as a float but still
    // invertible here.
    double det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    Matrix4x4 r;
    // r is still all zeros here. Only an exact zero or a non-finite determinant stops the
    // inversion; a nearly singular matrix goes on and yields very large entries.
    if (det == 0 || !std::isfinite(det)) return r;
    double s = 1.0 / det;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] * s);
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity();
    // The last column is multiplied by w, so it moves points (w = 1) and leaves directions (w = 0)
    // alone.
    r.m[12] = v.x;
    r.m[13] = v.y;
    r.m[14] = v.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    // Columns are the rotated axes, matching Quaternion * Vector3.
    Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    Matrix4x4 r = identity();
    r.SetColumn(0, Vector4(x, 0));
    r.SetColumn(1, Vector4(y, 0));
    r.SetColumn(2, Vector4(z, 0));
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    // Without this cell every transformed point would get w = 0.
    r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    // Scaling the rotated axes gives the same matrix as Translate * Rotate * Scale without two
    // full products. With no rotation, position (5, 0, 0) and scale 2, the point (1, 0, 0) goes to
    // (7, 0, 0).
    Vector3 x = q * Vector3::right(), y = q * Vector3::up(), z = q * Vector3::forward();
    Matrix4x4 r;
    r.SetColumn(0, Vector4(x * s.x, 0));
    r.SetColumn(1, Vector4(y * s.y, 0));
    r.SetColumn(2, Vector4(z * s.z, 0));
    r.SetColumn(3, Vector4(pos, 1));
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // fov must lie strictly between 0 and 180; 90 gives f = 1, and 0 would divide by zero.
    float f = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 r;
    r(0, 0) = aspect != 0 ? f / aspect : 0;
    r(1, 1) = f;
    // With near 1 and far 3 the depth terms are -2 and -3. View z = -1 gives (2 - 3) / 1 = -1, and
    // z = -3 gives (6 - 3) / 3 = 1.
    r(2, 2) = depth != 0 ? (zFar + zNear) / depth : 0;
    r(2, 3) = depth != 0 ? 2.0f * zFar * zNear / depth : 0;
    // Makes clip w equal to -z, the distance in front of the camera, so the later divide shrinks
    // far objects.
    r(3, 2) = -1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r = identity();
    // An empty range on any axis would divide by zero, so the whole result falls back to identity.
    if (rt == l || t == b || f == n) return r;
    r(0, 0) = 2.0f / (rt - l);
    r(1, 1) = 2.0f / (t - b);
    // Negative because view depth runs down -Z: with n = 1 and f = 3, z = -1 maps to 1 - 2 = -1
    // and z = -3 to 3 - 2 = 1.
    r(2, 2) = -2.0f / (f - n);
    r(0, 3) = -(rt + l) / (rt - l);
    r(1, 3) = -(t + b) / (t - b);
    r(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    Vector3 f = to - from;
    // Points closer than about 1e-6 give no usable direction, so the rotation stays identity. The
    // result is an object pose; a view matrix comes from WorldToCamera.
    Quaternion q = f.sqrMagnitude() > 1e-12f ? Quaternion::LookRotation(f, up) : Quaternion::identity();
    return TRS(from, q, Vector3::one());
}

Matrix4x4 Matrix4x4::WorldToCamera(Vector3 position, Quaternion rotation) {
    // Inverse of the rigid pose (transpose of the rotation), then flip z.
    Matrix4x4 r = Rotate(Quaternion::Inverse(rotation)) * Translate(-position);
    // Negates the whole row, including its translation cell. For an unrotated camera at the
    // origin, (0, 0, 5) gets view z = -5, which Perspective turns into w = 5.
    for (int c = 0; c < 4; ++c) r(2, c) = -r(2, c);
    return r;
}

Matrix4x4 localToWorldMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
}

Matrix4x4 worldToLocalMatrix(const Transform& t) {
    // Built directly so a zero scale axis maps to 0, as InverseTransformPoint does.
    Vector3 s = t.lossyScale();
    // Only an exact zero is replaced; tiny scales still give large reciprocals.
    auto inv = [](float v) { return v != 0.0f ? 1.0f / v : 0.0f; };
    // Undoes the pose in reverse: move, rotate, then scale. With position (5, 0, 0), scale 2 and
    // no rotation, (7, 0, 0) becomes (2, 0, 0), then (1, 0, 0). A flat axis loses only itself
    // here, whereas inverse() would return all zeros.
    return Matrix4x4::Scale({inv(s.x), inv(s.y), inv(s.z)}) *
           Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) * Matrix4x4::Translate(-t.position());
}
