// A body's mesh collider is the hull of the mesh's own triangles, built round their middle.
#include <memory>
#include <vector>

#include "platform/Mesh.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestContext.h"

namespace {
// A 1 m cube of triangles standing 3 m to the side of its own origin, and two
// vertices no triangle uses, far off.
std::shared_ptr<Mesh> OffsetCube() {
    std::vector<Vector3> v;
    // The bits of i choose the corner: bit 0 the x side, bit 1 the y side, bit 2 the z side.
    // Corner 5 is (3.5, 0, 0.5).
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? 3.5f : 2.5f, i & 2 ? 1.0f : 0.0f, i & 4 ? 0.5f : -0.5f});
    v.push_back({-20, 40, 0});
    v.push_back({20, -40, 9});
    // Two triangles for each of the six sides. The indices stop at 7, so vertices 8 and 9 belong
    // to the mesh but to no triangle.
    const std::vector<int> faces = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                    2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices(v);
    mesh->SetTriangles(faces);
    mesh->RecalculateBounds();
    return mesh;
}

TEST_F(EngineTest, ABodysMeshColliderIsTheHullOfItsTrianglesCentredOnThem) {
    auto* floor = ctx.Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {100, 1, 100};
    auto* piece = ctx.Create("Fragment");
    piece->transform()->SetPosition({0, 2, 0});
    piece->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
    auto* hull = piece->AddComponent<MeshCollider>();
    hull->sharedMesh = OffsetCube();
    auto* rb = piece->AddComponent<Rigidbody>();
    ctx.Frames(1);
    // The cube's middle is (3, 0.5, 0) in the mesh, and the object stands at y = 2, which gives
    // (3, 2.5, 0).
    EXPECT_LT(Vector3::Distance(rb->worldCenterOfMass(), Vector3(3, 2.5f, 0)), 0.02f)
        << "the middle of the triangles, not the object's origin";
    ctx.Seconds(3);
    EXPECT_LT(rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(rb->worldCenterOfMass().y, 0.5f, 0.05f) << "resting on its cube, not on the far vertices";
    EXPECT_LT(Quaternion::Angle(rb->rotation(), Quaternion::identity()), 2) << "and upright";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({3, 20, 0}, Vector3::down(), &hit));
    EXPECT_EQ(hit.collider, hull);
    EXPECT_NEAR(hit.point.y, 1.0f, 0.05f);
    // Passes through the place where vertex 8 would have been when the piece was dropped. The
    // floor reaches 50 m out, so the ray still hits something, and that must not be the hull.
    ASSERT_TRUE(Physics::Raycast({-20, 60, 0}, Vector3::down(), &hit));
    EXPECT_NE(hit.collider, hull) << "nothing up where the unused vertex is";
}
}  // namespace
