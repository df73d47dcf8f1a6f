/*
 * Feeds names, poses, mesh vertices, balances and the outcome through one running hash and prints
 * the result in hex. Order matters, since each value is mixed into what came before: the same cars
 * found in another order give another hash. Floats are compared by their bits, so even the
 * smallest drift in a pose shows.
 */
#include "app/StateHash.h"

#include <cstdio>
#include <cstring>

#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"
#include "platform/vehicle/VehicleController.h"

namespace {
class Fnv {
public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 0x100000001b3ull;
    }
    void Float(float f) {
        if (f == 0) f = 0;  // -0 and 0 are one state
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        Bytes(&bits, sizeof bits);
    }
    void Int(int64_t v) { Bytes(&v, sizeof v); }
    void Text(const std::string& s) {
        // The length goes first so that neighbouring texts can't run together: "ab" then "c"
        // hashes differently from "a" then "bc".
        Int(static_cast<int64_t>(s.size()));
        Bytes(s.data(), s.size());
    }
    uint64_t value() const { return h_; }

private:
    uint64_t h_ = 0xcbf29ce484222325ull;
};
}  // namespace

std::string StateHash(const std::string& outcome) {
    Fnv h;
    // Every car in play, in scene order: the player's, the arena's and the traffic.
    for (VehicleController* car : FindObjectsOfType<VehicleController>()) {
        const GameObject* go = car->gameObject();
        h.Text(go->name);
        const Vector3 p = car->transform()->position();
        const Quaternion q = car->transform()->rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) h.Float(f);
        for (MeshFilter* mf : go->GetComponentsInChildren<MeshFilter>()) {
            if (!mf->mesh) continue;
            // The count marks off one mesh from the next. A filter without a mesh adds nothing.
            h.Int(static_cast<int64_t>(mf->mesh->vertices().size()));
            for (const Vector3& v : mf->mesh->vertices()) {
                h.Float(v.x);
                h.Float(v.y);
                h.Float(v.z);
            }
        }
    }
    h.Int(PrefsManager::CurrentGold());
    h.Int(PrefsManager::CurrentGems());
    h.Text(outcome);
    // Room for 16 digits and the closing zero; the format pads with leading zeros.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h.value()));
    return buf;
}
