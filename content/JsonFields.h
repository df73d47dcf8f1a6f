#pragma once
// Typed, range-checked fields of one JSON object, for the readers of our
// content files. The first problem wins and says where it is, which field and
// why ("cars[2] (van): \"mass\" must be from 200 to 20000, not 5").
//
// A template over the JSON type only so that this header stays free of the JSON
// library; the readers use it as JsonFields<nlohmann::json>.
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace content {

// A number as the error messages print it.
std::string Figure(double d);
// The whole text of a content file; false when it cannot be read.
bool ReadContentFile(const std::string& path, std::string& text);
// The same for a layout, with the readers' shared message in `error`.
bool ReadLayoutFile(const std::string& path, std::string& text, std::string& error);

// Where the first problem of a file is, for readers that point into it: the
// JSON pointer of the value ("/pieces/3/width") and the reason alone
// ("must be from 3 to 60, not 100").
struct FieldProblem {
    std::string pointer;
    std::string reason;
};
// "/pieces/3/width" as a person reads it: "pieces[3].width".
std::string FieldName(const std::string& pointer);
// The 1-based line of `text` (valid JSON) where the value at `pointer` starts
// (an object member's line is its key's); for a value that is not there, the
// line of the nearest one holding it.
int JsonLine(std::string_view text, std::string_view pointer);
// The 1-based line of a byte offset into `text`.
int LineOfOffset(std::string_view text, size_t offset);

template <class Json>
class JsonFields {
public:
    // `where` starts every message; `error` is shared, so the first problem
    // anywhere in a file stops all later reads.
    JsonFields(const Json& obj, std::string where, std::string& error)
        : obj_(obj), where_(std::move(where)), error_(error) {}
    // Also says where the first problem is: `pointer` is this object's JSON pointer.
    JsonFields(const Json& obj, std::string where, std::string& error, FieldProblem* problem,
               std::string pointer)
        : obj_(obj),
          where_(std::move(where)),
          error_(error),
          problem_(problem),
          pointer_(std::move(pointer)) {}

    bool ok() const { return error_.empty(); }
    // A problem of this object as a whole.
    void Fail(const std::string& what) { FailAt("", what, what); }
    // A problem of one field: the message names it, the reason is the rest.
    void FailField(const char* key, const std::string& reason) {
        FailAt("/" + std::string(key), Quote(key) + " " + reason, reason);
    }
    // A problem of the value at `pointer` below this object, said as `message`.
    void FailAt(const std::string& pointer, const std::string& message, const std::string& reason) {
        if (!ok()) return;
        error_ = where_ + message;
        if (problem_) *problem_ = {pointer_ + pointer, reason};
    }
    FieldProblem* problem() const { return problem_; }
    const std::string& pointer() const { return pointer_; }

    // The field, or null when absent (an error only when required).
    const Json* Find(const char* key, bool required) {
        if (!ok()) return nullptr;
        auto it = obj_.find(key);
        if (it == obj_.end()) {
            if (required) FailField(key, "is missing");
            return nullptr;
        }
        return &*it;
    }

    void Number(const char* key, float& out, float lo, float hi, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_number()) return FailField(key, "must be a number, not " + v->dump());
        const double d = v->template get<double>();
        if (!(d >= lo && d <= hi))
            return FailField(key, "must be from " + Figure(lo) + " to " + Figure(hi) + ", not " + v->dump());
        out = static_cast<float>(d);
    }

    void Integer(const char* key, int& out, int lo, int hi, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_number_integer()) return FailField(key, "must be a whole number, not " + v->dump());
        const long long i = v->template get<long long>();
        if (i < lo || i > hi)
            return FailField(key, "must be from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                      ", not " + v->dump());
        out = static_cast<int>(i);
    }

    // Optional: an absent field leaves `out` as it is.
    void Bool(const char* key, bool& out) {
        const Json* v = Find(key, false);
        if (!v) return;
        if (!v->is_boolean()) return FailField(key, "must be true or false, not " + v->dump());
        out = v->template get<bool>();
    }

    void String(const char* key, std::string& out, bool required = true) {
        const Json* v = Find(key, required);
        if (!v) return;
        if (!v->is_string() || v->template get<std::string>().empty())
            return FailField(key, "must be a non-empty string, not " + v->dump());
        out = v->template get<std::string>();
    }

    // A nested object (required), or null with the error set.
    const Json* Object(const char* key) {
        const Json* v = Find(key, true);
        if (!v) return nullptr;
        if (!v->is_object()) {
            FailField(key, "must be an object, not " + v->dump());
            return nullptr;
        }
        return v;
    }

    // A point [x, z] within `extent` metres of the origin on both axes; false (and the error set) otherwise.
    // `pointer` is where the point is below this object ("/at"), for the problem's place.
    bool PointXZ(const Json& v, const std::string& name, double extent, double& x, double& z,
                 const std::string& pointer = "") {
        if (!ok()) return false;
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            const std::string why = "must be a point [x, z], not " + v.dump();
            FailAt(pointer, name + " " + why, why);
            return false;
        }
        x = v[0].template get<double>();
        z = v[1].template get<double>();
        if (std::fabs(x) > extent || std::fabs(z) > extent) {
            const std::string why = "lies outside the course area (" + Figure(extent) + " m), " + v.dump();
            FailAt(pointer, name + " " + why, why);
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
    FieldProblem* problem_ = nullptr;
    std::string pointer_;
};

}  // namespace content
