#pragma once
// The open-world layouts' own field shapes on top of the shared ones: points
// on the ground, the autodriver's routes and lists of objects. A template over
// the JSON type, as JsonFields is, so the header stays free of the library.
#include <cmath>
#include <string>
#include <vector>

#include "content/JsonFields.h"
#include "content/levels/OpenWorldMissions.h"

namespace content {
// The open world's ground reaches 300 m from the middle each way.
constexpr float kOpenWorldExtent = 290;

template <class Json>
class OpenWorldFields : public JsonFields<Json> {
public:
    using Base = JsonFields<Json>;
    OpenWorldFields(const Json& obj, std::string where, std::string& error) : Base(obj, where, error) {
        if (!obj.is_object()) Base::Fail("must be an object, not " + obj.dump());
    }

    // [x, z] on the open world's ground.
    void Point(const char* key, Vector2& out, bool required = true) {
        const Json* v = Base::Find(key, required);
        if (!v) return;
        if (!IsPoint(*v, 2))
            return Base::Fail(Base::Quote(key) + " must be a point [x, z], not " + v->dump());
        const double x = (*v)[0].template get<double>(), z = (*v)[1].template get<double>();
        if (std::fabs(x) > kOpenWorldExtent || std::fabs(z) > kOpenWorldExtent)
            return Base::Fail(Base::Quote(key) + " lies off the open world's ground (" +
                              Figure(kOpenWorldExtent) + " m), " + v->dump());
        out = Vector2(static_cast<float>(x), static_cast<float>(z));
    }
    // [[x, z], ...] on the ground, at least `least` of them.
    void Points(const char* key, size_t least, std::vector<Vector2>& out) {
        const Json* v = Base::Find(key, least > 0);
        if (!v) return;
        if (!v->is_array() || v->size() < least)
            return Base::Fail(Base::Quote(key) + " must be a list of at least " + std::to_string(least) +
                              " points [x, z]");
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& c = (*v)[i];
            const std::string name = Base::Quote(key) + "[" + std::to_string(i) + "]";
            if (!IsPoint(c, 2)) return Base::Fail(name + " must be a point [x, z], not " + c.dump());
            const double x = c[0].template get<double>(), z = c[1].template get<double>();
            if (std::fabs(x) > kOpenWorldExtent || std::fabs(z) > kOpenWorldExtent)
                return Base::Fail(name + " lies off the open world's ground, " + c.dump());
            out.emplace_back(static_cast<float>(x), static_cast<float>(z));
        }
    }
    // [[x, z, km/h], ...], at least one checkpoint.
    void Route(const char* key, DriveRoute& out) {
        const Json* v = Base::Find(key, true);
        if (!v) return;
        if (!v->is_array() || v->empty())
            return Base::Fail(Base::Quote(key) + " must be a list of [x, z, km/h]");
        for (size_t i = 0; i < v->size(); ++i) {
            const Json& c = (*v)[i];
            const std::string name = Base::Quote(key) + "[" + std::to_string(i) + "]";
            if (!IsPoint(c, 3)) return Base::Fail(name + " must be [x, z, km/h], not " + c.dump());
            const double x = c[0].template get<double>(), z = c[1].template get<double>();
            const double speed = c[2].template get<double>();
            if (std::fabs(x) > kOpenWorldExtent || std::fabs(z) > kOpenWorldExtent)
                return Base::Fail(name + " lies off the open world's ground, " + c.dump());
            if (!(speed >= 5 && speed <= 200))
                return Base::Fail(name + ": the speed must be from 5 to 200 km/h, not " + Figure(speed));
            out.checkpoints.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
            out.speeds.push_back(static_cast<float>(speed));
        }
    }
    // A list of objects, each read by `read(element, where)`; at least `least` of them.
    template <class F>
    void List(const char* key, size_t least, const std::string& where, F read) {
        const Json* v = Base::Find(key, least > 0);
        if (!v) return;
        if (!v->is_array() || v->size() < least)
            return Base::Fail(Base::Quote(key) + " must be a list of at least " + std::to_string(least));
        for (size_t i = 0; i < v->size() && Base::ok(); ++i)
            read((*v)[i], where + key + "[" + std::to_string(i) + "]: ");
    }

private:
    static bool IsPoint(const Json& v, size_t n) {
        if (!v.is_array() || v.size() != n) return false;
        for (size_t i = 0; i < n; ++i)
            if (!v[i].is_number()) return false;
        return true;
    }
};
}  // namespace content
