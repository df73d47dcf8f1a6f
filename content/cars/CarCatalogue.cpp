/*
 * Turns catalogue JSON into a list of CarModel values, all or nothing. LoadCarCatalogue reads the
 * file and passes its text to ParseCarCatalogue, which checks the outer shape, runs ReadCar on the
 * entries in order and refuses a repeated id. One error string is handed down through these calls,
 * and the first car that fails ends the read with the caller's list untouched. FindCarCatalogue
 * only works out the path to load and parses nothing.
 */
#include "content/cars/CarCatalogue.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/JsonFields.h"
#include "platform/Paths.h"

namespace {
using nlohmann::json;

using JsonFields = content::JsonFields<json>;

// Checks one entry field by field, then checks the figures against each other. On false, car may
// be half filled, so the caller must drop it.
bool ReadCar(const json& j, size_t index, CarModel& car, std::string& error) {
    std::string where = "cars[" + std::to_string(index) + "]";
    if (!j.is_object()) {
        error = where + " must be an object";
        return false;
    }
    // The id is picked out before the real field checks so that messages can name the car: entry 2
    // with id "Van" reports as "cars[2] (Van): ". A missing or non-string id leaves just the index
    // here.
    if (auto it = j.find("id"); it != j.end() && it->is_string())
        where += " (" + it->get<std::string>() + ")";
    where += ": ";

    JsonFields f(j, where, error);
    f.String("id", car.id);
    // The id stands in as the display name, so it must be copied before the optional name is read
    // over it.
    car.name = car.id;
    f.String("name", car.name, false);
    f.Integer("price", car.price, 0, 100000000, false);
    // An entry without a currency is priced in coins; any other unknown word is an error, not a
    // fallback.
    std::string currency = "coins";
    f.String("currency", currency, false);
    if (currency == "coins")
        car.currency = CarModel::Currency::Coins;
    else if (currency == "gems")
        car.currency = CarModel::Currency::Gems;
    else
        f.Fail("\"currency\" must be \"coins\" or \"gems\", not \"" + currency + "\"");
    f.Number("mass", car.mass, 200, 20000);
    f.Number("maxSpeed", car.maxSpeed, 20, 500, false);
    f.Number("brakeTorque", car.brakeTorque, 100, 20000, false);
    f.Number("reverseGear", car.reverseGear, 0.5f, 10, false);
    f.Number("differential", car.differential, 1, 10, false);

    if (const json* gears = f.Find("gears", true)) {
        if (!gears->is_array() || gears->empty() || gears->size() > 10) {
            f.Fail("\"gears\" must be a list of 1 to 10 ratios");
        } else {
            car.gears.clear();
            // Stopping at the first bad ratio keeps car.gears in step with the JSON list, which
            // the comparison of gears[i] with gears[i - 1] relies on.
            for (size_t i = 0; i < gears->size() && f.ok(); ++i) {
                const json& g = (*gears)[i];
                if (!g.is_number() || !(g.get<double>() >= 0.3 && g.get<double>() <= 8)) {
                    f.Fail("gears[" + std::to_string(i) + "] must be a ratio from 0.3 to 8, not " + g.dump());
                } else {
                    car.gears.push_back(g.get<float>());
                    // Equal neighbours fail too: 3.2, 2.1, 2.1 is refused at gears[2].
                    if (i > 0 && car.gears[i] >= car.gears[i - 1])
                        f.Fail("gears must go down from first gear to top gear (gears[" + std::to_string(i) +
                               "] is " + g.dump() + ")");
                }
            }
        }
    }

    if (const json* engine = f.Object("engine")) {
        JsonFields e(*engine, where + "engine: ", error);
        e.Number("torque", car.engineTorque, 20, 5000);
        e.Number("maxRPM", car.maxRPM, 1500, 20000);
        e.Number("minRPM", car.minRPM, 300, 5000, false);
        // Compared only when the engine figures passed their own checks. With maxRPM 7000 the idle
        // speed must stay under 3500; exactly 3500 is refused.
        if (e.ok() && car.minRPM >= car.maxRPM * 0.5f) e.Fail("\"minRPM\" must be below half of \"maxRPM\"");
    }

    if (const json* wheels = f.Object("wheels")) {
        JsonFields w(*wheels, where + "wheels: ", error);
        w.Number("wheelbase", car.wheelbase, 1, 6);
        w.Number("track", car.track, 0.8f, 3);
        w.Number("radius", car.wheelRadius, 0.15f, 1);
        w.Number("width", car.wheelWidth, 0.08f, 1, false);
        std::string drive = "rear";
        w.String("drive", drive, false);
        if (drive == "rear")
            car.drive = CarModel::Drive::Rear;
        else if (drive == "front")
            car.drive = CarModel::Drive::Front;
        else if (drive == "all")
            car.drive = CarModel::Drive::All;
        else
            w.Fail("\"drive\" must be \"front\", \"rear\" or \"all\", not \"" + drive + "\"");
    }

    if (const json* body = f.Object("body")) {
        JsonFields b(*body, where + "body: ", error);
        b.Number("length", car.bodySize.z, 1.5f, 12);
        b.Number("width", car.bodySize.x, 0.8f, 4);
        b.Number("height", car.bodySize.y, 0.6f, 4);
        if (const json* c = b.Find("color", true)) {
            // The size is settled first, and is_number comes before get in the loop, because
            // get<double> throws on a value such as a string.
            bool good = c->is_array() && (c->size() == 3 || c->size() == 4);
            for (size_t i = 0; good && i < c->size(); ++i)
                good = (*c)[i].is_number() && (*c)[i].get<double>() >= 0 && (*c)[i].get<double>() <= 1;
            if (!good) {
                b.Fail("\"color\" must be 3 or 4 numbers from 0 to 1 (red, green, blue, alpha), not " +
                       c->dump());
            } else {
                // Three numbers make an opaque colour, with alpha 1.
                car.color = Color((*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                                  c->size() == 4 ? (*c)[3].get<float>() : 1.0f);
            }
        }
    }

    // Figures that are each fine but do not fit together.
    if (f.ok() && car.wheelbase > car.bodySize.z) f.Fail("the wheelbase is longer than the body");
    // A 1.8 m body with 0.24 m wheels allows a track up to 2.04 m. At that limit the wheel centres
    // are 1.02 m out and the inner faces of the wheels are level with the body sides at 0.9 m.
    if (f.ok() && car.track > car.bodySize.x + car.wheelWidth)
        f.Fail("the track is wider than the body and its wheels");
    if (f.ok() && car.wheelRadius * 2 > car.bodySize.y) f.Fail("the wheels are taller than the body");
    return f.ok();
}
}  // namespace

bool ParseCarCatalogue(const std::string& text, std::vector<CarModel>& cars, std::string& error) {
    error.clear();
    // The last argument turns exceptions off, so bad text comes back as a discarded value instead
    // of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    // The order matters: contains must pass before doc["cars"] is read, since indexing a non-const
    // object with a missing key would insert a null.
    if (!doc.is_object() || !doc.contains("cars") || !doc["cars"].is_array()) {
        error = "needs an object with a \"cars\" list";
        return false;
    }
    const json& list = doc["cars"];
    if (list.empty()) {
        error = "the \"cars\" list is empty";
        return false;
    }
    // Cars collect in a local list, so a failure at any entry leaves the caller's cars as they
    // were.
    std::vector<CarModel> read;
    std::set<std::string> ids;
    for (size_t i = 0; i < list.size(); ++i) {
        CarModel car;
        if (!ReadCar(list[i], i, car, error)) return false;
        // insert reports false in second when the id is already in the set. Ids are compared
        // exactly, so "Van" and "van" count as two cars.
        if (!ids.insert(car.id).second) {
            error = "cars[" + std::to_string(i) + "]: the id \"" + car.id + "\" is used twice";
            return false;
        }
        read.push_back(std::move(car));
    }
    cars = std::move(read);
    return true;
}

bool LoadCarCatalogue(const std::string& path, std::vector<CarModel>& cars, std::string& error) {
    std::string text;
    if (!content::ReadContentFile(path, text)) {
        error = "cannot read the car catalogue " + path;
        return false;
    }
    if (!ParseCarCatalogue(text, cars, error)) {
        error = "car catalogue " + path + ": " + error;
        return false;
    }
    return true;
}

std::string FindCarCatalogue() {
    namespace fs = std::filesystem;
    // The error_code overloads make an unreadable path count as not found instead of throwing.
    std::error_code ec;
    std::string inContent = Paths::ContentPath("cars.json");
    if (fs::is_regular_file(inContent, ec)) return inContent;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / ".." / "content" / "cars.json";
        // For an executable in /opt/game/bin, the normalised result is
        // /opt/game/content/cars.json, without the "bin/.." in the middle.
        if (fs::is_regular_file(beside, ec)) return beside.lexically_normal().string();
    }
    return {};
}
