#include "content/levels/OpenWorldMissions.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "content/JsonFields.h"
#include "content/levels/CourseLayout.h"
#include "platform/Paths.h"

namespace content {
namespace {
using nlohmann::json;

// The open world's ground reaches 300 m from the middle each way.
constexpr float kExtent = 290;

struct Named {
    const char* name;
    MissionType mission;
};
constexpr Named kMissions[] = {{"Collectable", MissionType::Collectable},
                               {"Demolish", MissionType::Demolish},
                               {"Challenege", MissionType::Challenege},
                               {"Parking", MissionType::Parking},
                               {"CheckPoint", MissionType::CheckPoint},
                               {"City", MissionType::City},
                               {"Arena", MissionType::Arena},
                               {"Hunting", MissionType::Hunting},
                               {"Non", MissionType::Non},
                               {"Container", MissionType::Container}};

// The layout's own field shapes on top of the shared ones.
class Fields : public JsonFields<json> {
public:
    Fields(const json& obj, std::string where, std::string& error) : JsonFields(obj, where, error) {
        if (!obj.is_object()) Fail("must be an object, not " + obj.dump());
    }

    // [x, z] on the open world's ground.
    void Point(const char* key, Vector2& out) {
        const json* v = Find(key, true);
        if (!v) return;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return Fail(Quote(key) + " must be a point [x, z], not " + v->dump());
        const double x = (*v)[0].get<double>(), z = (*v)[1].get<double>();
        if (std::fabs(x) > kExtent || std::fabs(z) > kExtent)
            return Fail(Quote(key) + " lies off the open world's ground (" + Figure(kExtent) + " m), " +
                        v->dump());
        out = Vector2(static_cast<float>(x), static_cast<float>(z));
    }
    // [[x, z, km/h], ...], at least one checkpoint.
    void Route(const char* key, DriveRoute& out) {
        const json* v = Find(key, true);
        if (!v) return;
        if (!v->is_array() || v->empty()) return Fail(Quote(key) + " must be a list of [x, z, km/h]");
        for (size_t i = 0; i < v->size(); ++i) {
            const json& c = (*v)[i];
            const std::string name = Quote(key) + "[" + std::to_string(i) + "]";
            if (!c.is_array() || c.size() != 3 || !c[0].is_number() || !c[1].is_number() || !c[2].is_number())
                return Fail(name + " must be [x, z, km/h], not " + c.dump());
            const double x = c[0].get<double>(), z = c[1].get<double>(), speed = c[2].get<double>();
            if (std::fabs(x) > kExtent || std::fabs(z) > kExtent)
                return Fail(name + " lies off the open world's ground, " + c.dump());
            if (!(speed >= 5 && speed <= 200))
                return Fail(name + ": the speed must be from 5 to 200 km/h, not " + Figure(speed));
            out.checkpoints.emplace_back(static_cast<float>(x), 0.0f, static_cast<float>(z));
            out.speeds.push_back(static_cast<float>(speed));
        }
    }
    // A list of objects, each read by `read(element, where)`; at least `least` of them.
    template <class F>
    void List(const char* key, size_t least, const std::string& where, F read) {
        const json* v = Find(key, true);
        if (!v) return;
        if (!v->is_array() || v->size() < least)
            return Fail(Quote(key) + " must be a list of at least " + std::to_string(least));
        for (size_t i = 0; i < v->size() && ok(); ++i)
            read((*v)[i], where + key + "[" + std::to_string(i) + "]: ");
    }
};

void ReadPoint(const json& j, const std::string& where, MissionPointLayout& p, std::string& error) {
    Fields r(j, where, error);
    std::string name;
    r.String("mission", name);
    if (!r.ok()) return;
    const Named* found = nullptr;
    for (const Named& n : kMissions)
        if (name == n.name) found = &n;
    if (!found) return r.Fail("unknown \"mission\" \"" + name + "\"");
    switch (found->mission) {
        case MissionType::Collectable:
        case MissionType::Parking:
            return r.Fail("\"" + name + "\" has no level to offer");
        case MissionType::Non:
        case MissionType::Container:
            return r.Fail("\"" + name + "\" is not offered at a mission point");
        default:
            break;
    }
    p.mission = found->mission;
    r.Point("at", p.at);
    r.Number("range", p.range, 5, 200, false);
    r.Number("marker", p.markerRange, 10, 2000, false);
    r.Route("route", p.route);
}

void ReadRace(const json& j, const std::string& where, RaceLayout& race, std::string& error) {
    Fields r(j, where, error);
    r.String("name", race.name);
    if (const json* s = r.Object("spawn")) {
        Fields sr(*s, where + "spawn: ", error);
        sr.Point("at", race.spawn);
        sr.Number("yaw", race.spawnYaw, -360, 360, false);
    }
    r.Integer("coins", race.coins, 1, 1000000);
    r.Integer("gems", race.gems, 0, 100000);
    r.List("gates", 1, where, [&](const json& g, const std::string& at) {
        GateLayout gate;
        Fields gr(g, at, error);
        gr.Point("at", gate.at);
        gr.Number("yaw", gate.yaw, -360, 360, false);
        gr.Number("width", gate.width, 8, 40, false);
        race.gates.push_back(gate);
    });
    r.Route("route", race.route);
}
}  // namespace

std::string MissionName(MissionType m) {
    for (const Named& n : kMissions)
        if (n.mission == m) return n.name;
    return {};
}

bool ParseOpenWorldMissions(std::string_view text, const std::string& file, OpenWorldMissionsLayout& out,
                            std::string& error) {
    error.clear();
    out = OpenWorldMissionsLayout{};
    out.file = file;
    const std::string prefix = "layout " + file + ": ";
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = prefix + "not valid JSON";
        return false;
    }
    std::string inner;
    Fields r(j, "", inner);
    r.List("points", 1, "", [&](const json& p, const std::string& where) {
        out.points.emplace_back();
        ReadPoint(p, where, out.points.back(), inner);
    });
    r.List("races", 1, "", [&](const json& p, const std::string& where) {
        out.races.emplace_back();
        ReadRace(p, where, out.races.back(), inner);
    });
    if (inner.empty()) return true;
    error = prefix + inner;
    return false;
}

bool LoadOpenWorldMissions(const std::string& path, OpenWorldMissionsLayout& out, std::string& error) {
    std::string text;
    if (!ReadContentFile(path, text)) {
        error = "cannot read the layout " + path;
        return false;
    }
    return ParseOpenWorldMissions(text, path, out, error);
}

std::string OpenWorldMissionsFile() { return LayoutFile("openworld/missions.json"); }
}  // namespace content
