#pragma once
// Typed, range-checked fields of one JSON object, for the readers of our
// content files. The first problem wins and says where it is, which field and
// why ("cars[2] (van): \"mass\" must be from 200 to 20000, not 5").
//
// A template over the JSON type only so that this header stays free of the JSON
// library; the readers use it as JsonFields<nlohmann::json>.
#include <cmath>
#include <string>
#include <utility>

namespace content {

// A number as the error messages print it.
std::string Figure(double d);
// The whole text of a content file; false when it cannot be read.
bool ReadContentFile(const std::string& path, std::string& text);

template <class Json>
class JsonFields {
public:
    // `where` starts every message; `error` is shared, so the first problem
    // anywhere in a file stops all later reads.
    JsonFields(const Json& obj, std::string where, std::string& error)
        : obj_(obj), where_(std::move(where)), error_(error) {}

    bool ok() const { return error_.empty(); }
    void Fail(const std::string& what) {
        if (ok()) error_ = where_ + what;
    }

    // The field, or null when absent (an error only when required).
    const Json* Find(const char* key, bool required) {
        if (!ok()) return nullptr;
        auto it = obj_.find(key);
        if (it == obj_.end()) {
            if (required) Fail(Quote(key) + " is missing");
            return nullptr;
        }
        return &*it;
    }

    void Number(const char* key, float& out, float lo, float hi, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_number()) return Fail(Quote(key) + " must be a number, not " + v->dump());
        const double d = v->template get<double>();
        if (!(d >= lo && d <= hi))
            return Fail(Quote(key) + " must be from " + Figure(lo) + " to " + Figure(hi) + ", not " +
                        v->dump());
        out = static_cast<float>(d);
    }

    void Integer(const char* key, int& out, int lo, int hi, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_number_integer()) return Fail(Quote(key) + " must be a whole number, not " + v->dump());
        const long long i = v->template get<long long>();
        if (i < lo || i > hi)
            return Fail(Quote(key) + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                        ", not " + v->dump());
        out = static_cast<int>(i);
    }

    // Optional: an absent field leaves `out` as it is.
    void Bool(const char* key, bool& out) {
        const Json* v = Find(key, false);
        if (!v) return;
        if (!v->is_boolean()) return Fail(Quote(key) + " must be true or false, not " + v->dump());
        out = v->template get<bool>();
    }

    void String(const char* key, std::string& out, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_string() || v->template get<std::string>().empty())
            return Fail(Quote(key) + " must be a non-empty string, not " + v->dump());
        out = v->template get<std::string>();
    }

    // A nested object (required), or null with the error set.
    const Json* Object(const char* key) {
        const Json* v = Find(key, true);
        if (!v) return nullptr;
        if (!v->is_object()) {
            Fail(Quote(key) + " must be an object, not " + v->dump());
            return nullptr;
        }
        return v;
    }

    // A point [x, z] within `extent` metres of the origin on both axes; false (and the error set) otherwise.
    bool PointXZ(const Json& v, const std::string& name, double extent, double& x, double& z) {
        if (!ok()) return false;
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            Fail(name + " must be a point [x, z], not " + v.dump());
            return false;
        }
        x = v[0].template get<double>();
        z = v[1].template get<double>();
        if (std::fabs(x) > extent || std::fabs(z) > extent) {
            Fail(name + " lies outside the course area (" + Figure(extent) + " m), " + v.dump());
            return false;
        }
        return true;
    }

protected:
    static std::string Quote(const char* key) { return std::string("\"") + key + "\""; }

private:
    const Json& obj_;
    std::string where_;
    std::string& error_;
};

}  // namespace content
