#pragma once
// A mesh on an object, and the renderer that draws it with its materials.
#include <memory>
#include <vector>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Rendering.h"

class MeshFilter : public Component {
public:
    // The object's own mesh; writing vertices here changes only this object.
    std::shared_ptr<Mesh> mesh;
    // The same pointer: meshes are shared only when content shares them.
    std::shared_ptr<Mesh>& sharedMesh() { return mesh; }
};

// Materials live on the Renderer base: `materials`, material() (this
// renderer's own copy) and sharedMaterial().
class MeshRenderer : public Renderer {
public:
    bool castShadows = true;
    bool receiveShadows = true;
    // World-space bounds of the mesh on this object.
    Bounds bounds() const;

    ~MeshRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
};
