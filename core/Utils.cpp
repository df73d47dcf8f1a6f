/*
 * Holds small calculations and text formats next to thin wrappers over logging, random, renderer
 * and GUI calls. The Log overloads meet in the string_view one, which stamps the time through
 * FloatToText, and FormatSeconds builds on TruncToInt and FormatInt. The follow helpers keep no
 * state: the caller passes the current value each time. Those with Step in their name return an
 * amount to add, while SmoothFollow and SmoothVector return the new value.
 */
#include "core/Utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

namespace {
// target - current wrapped into 0 .. 360, then into -180 .. 180.
float WrappedDifference(float current, float target) {
    // fmod keeps the sign of the difference, so negatives are lifted by a turn first. From 350 to
    // 10, -340 becomes 20; from 10 to 350, 340 becomes -20. Exactly half a turn comes out as +180
    // in both directions.
    float d = std::fmod(target - current, 360.0f);
    if (d < 0) d += 360.0f;
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float NormalizeAxis(float a, float b, bool shortAngle) {
    if (shortAngle) {
        // Moves b by one turn so that interpolating from a takes the shorter way: 350 to 10
        // becomes 350 to 370, and 10 to 350 becomes 10 to -10. One turn is enough only while the
        // angles are at most 540 apart.
        if (std::fabs(b - a) > 180.0f) return b - a < 0 ? b + 360.0f : b - 360.0f;
        return b;
    }
    return std::fabs(b - a) < 180.0f && a != b ? b + 360.0f : b;
}

// Clips a step so that current + step does not pass target.
float ClipStep(float current, float target, float step) {
    // From 8 to 10 a step of 5 is cut to 2. The step must point towards the target, otherwise the
    // whole distance is returned at once.
    if (step > 0 && current + step > target) return target - current;
    if (step < 0 && current + step < target) return target - current;
    return step;
}
}  // namespace

void Utils::Log(std::string_view msg) {
    std::string line = FloatToText(Time::time);
    line += " : ";
    line += msg;
    Debug::Log(line);
}
// Without this overload a string literal would convert to bool and log "True". The explicit
// string_view avoids a call back into this overload, and null logs as an empty message.
void Utils::Log(const char* msg) { Log(std::string_view(msg ? msg : "")); }
void Utils::Log(float msg) { Log(std::string_view(FloatToText(msg))); }
void Utils::Log(bool msg) { Log(std::string_view(msg ? "True" : "False")); }
// Above 2^24 the float loses units: 16777217 logs as 16777216.
void Utils::Log(int msg) { Log(static_cast<float>(msg)); }

int Utils::nbRandom(int max) { return Random::Range(0, max); }
bool Utils::nbRandomIf() { return Random::Range(0, 2) == 1; }
int Utils::nbRandomSens() { return Random::Range(0, 2) == 0 ? -1 : 1; }
int Utils::nbRandomSens3() {
    switch (Random::Range(0, 3)) {
        case 0:
            return -1;
        case 1:
            return 1;
        default:
            return 0;
    }
}

void Utils::rendererEnable(GameObject* obj, bool enable) {
    if (!obj) return;
    // A copy: enable hooks may re-parent children.
    std::vector<Transform*> children = obj->transform()->children();
    for (Transform* child : children)
        if (auto* r = child->gameObject()->GetComponent<Renderer>()) r->enabled = enable;
}

void Utils::rendererLevel2Enable(GameObject* obj, bool enable) {
    if (!obj) return;
    std::vector<Transform*> children = obj->transform()->children();
    for (Transform* child : children) rendererEnable(child->gameObject(), enable);
}

void Utils::drawOutline(std::string_view style, std::string_view msg, Rect position, Color colorIn,
                        Color colorOut, int outlineSize, bool lowFps) {
    // A copy, so the colour changes below do not leak into the shared skin.
    GUIStyle s = GUI::skin.GetStyle(style);
    if (!lowFps) {
        const float o = static_cast<float>(outlineSize);
        // The diagonal copies sit one unit away whatever the outline size; only the four straight
        // ones use it. With the text itself that makes nine labels, against one under lowFps.
        const Vector2 offsets[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-o, 0}, {o, 0}, {0, -o}, {0, o}};
        s.normal.textColor = colorOut;
        for (Vector2 d : offsets)
            GUI::Label(Rect(position.x + d.x, position.y + d.y, position.width, position.height), msg, s);
    }
    s.normal.textColor = colorIn;
    GUI::Label(position, msg, s);
}

Vector3 Utils::normalizeAngle(Vector3 pos, Vector3 pos2, bool shortAngle) {
    return {NormalizeAxis(pos.x, pos2.x, shortAngle), NormalizeAxis(pos.y, pos2.y, shortAngle),
            NormalizeAxis(pos.z, pos2.z, shortAngle)};
}

float Utils::Angle180(float angle) {
    // Corrects by a single turn, so the input must lie within -540 .. 540: 270 gives -90, but 720
    // gives 360.
    if (angle > 180.0f) return angle - 360.0f;
    if (angle < -180.0f) return angle + 360.0f;
    return angle;
}

// `end` is a half-width, not an upper bound: start 10 and end 3 accept 7 to 13.
bool Utils::IsInRange(float x, float start, float end) { return start - end <= x && x <= start + end; }

float Utils::SmoothFollow(float current, float target, float smoothIncrease) {
    // A change of sign stops at zero for one call before moving on. Coming from above it returns
    // -0.0001 because a plain 0 would not be negative, and the next call must see the sign of the
    // target.
    if (Mathf::Sign(current) != Mathf::Sign(target)) return current < 0 ? 0.0f : -0.0001f;
    if (current < target) return std::min(current + smoothIncrease, target);
    return std::max(current - smoothIncrease, target);
}

float Utils::LerpFollowStep(float current, float target, float InverseSpeed, float maxSpeedFwd,
                            float maxSpeedBack) {
    if (Mathf::Approximately(current, target)) return 0.0f;
    // Compares magnitudes, so both values should be on the same side of zero;
    // LerpFollowStepChangeSign handles a crossing. From 0 to 10 with InverseSpeed 5 the distance
    // gives 2, which a forward limit of 1.5 cuts to 1.5.
    float d = std::fabs(std::fabs(current) - std::fabs(target)) / InverseSpeed;
    float step = target > current ? std::min(maxSpeedFwd, d) : -std::min(maxSpeedBack, d);
    return ClipStep(current, target, step);
}

float Utils::LerpFollowStepChangeSign(float current, float target, float InverseSpeed, float maxSpeed,
                                      float maxSpeedChange) {
    if (Mathf::Approximately(current, target)) return 0.0f;
    float d = std::fabs(std::fabs(current) - std::fabs(target)) / InverseSpeed;
    // Crossing zero: the distance in magnitude says nothing about the way left.
    bool crossing = Mathf::Sign(current) != Mathf::Sign(target) && !Mathf::Approximately(target, 0.0f);
    // From -4 to 4 the magnitudes differ by 0, which would give no step at all, so a crossing
    // moves by maxSpeedChange. A target of zero is not a crossing: there the magnitude is the true
    // distance.
    float limit = crossing ? maxSpeedChange : std::min(maxSpeed, d);
    return ClipStep(current, target, target > current ? limit : -limit);
}

float Utils::DividedFollowAngleStep(float current, float target, float InverseSpeed) {
    float d = WrappedDifference(current, target);
    // The dead band ends the chase, which otherwise only closes a fraction of the gap each time.
    // From 350 to 10 with InverseSpeed 4 the step is 5; InverseSpeed must not be 0.
    if (std::fabs(d) < 0.001f) return 0.0f;
    return d / InverseSpeed;
}

float Utils::DividedFollowStep(float current, float target, float InverseSpeed) {
    float d = target - current;
    if (std::fabs(d) < 0.001f) return 0.0f;
    return d / InverseSpeed;
}

float Utils::AngleTarget01(float current, float target, float offset) {
    // 1 on the target, falling evenly to 0 at `offset` degrees away on either side: 350 against 5
    // with offset 30 gives 0.5. The offset must be above 0.
    float q = std::fabs(WrappedDifference(current, target)) / offset;
    return 1.0f - Mathf::Clamp01(q);
}

Vector3 Utils::SmoothVector(Vector3 current, Vector3 target, float InverseSpeed) {
    // Only x and z follow; y keeps its current value.
    current.x += DividedFollowStep(current.x, target.x, InverseSpeed);
    current.z += DividedFollowStep(current.z, target.z, InverseSpeed);
    return current;
}

std::string Utils::NbToPos(int nb) {
    switch (nb) {
        case 0:
            return "0";
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return std::to_string(nb) + "th";
    }
}

// Needs no square root, but overstates diagonals by up to 1.41 times: 3 across and 4 along give 7,
// not 5. Thresholds must allow for that.
float Utils::DistanceFast(Vector3 v1, Vector3 v2) { return std::fabs(v2.x - v1.x) + std::fabs(v2.z - v1.z); }

std::string Utils::FormatSeconds(float elapsed) {
    // Works in whole hundredths and drops the rest: 75.5 s is 7550, giving "01:15". Minutes do not
    // roll into hours, so 3600 s is "60:00".
    int e = TruncToInt(elapsed * 100.0f);
    return FormatInt(e / 6000, 2) + ":" + FormatInt((e % 6000) / 100, 2);
}

std::string Utils::FormatSpaceNumber(int number) {
    // Widened first, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(number)));
    std::string out = number < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes in where the digits left are a multiple of three: in 1234567 before the 2
        // and the 5. The test on i keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    return out;
}

Gradient Utils::GradientFrom2Color(Color c1, Color c2) {
    Gradient g;
    // Alpha is keyed to 1 at both ends, whatever alpha the two colours carry.
    g.SetKeys({{c1, 0.6f}, {c2, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 1.0f}});
    return g;
}

MinMaxGradient Utils::RandomFrom2Color(Color c1, Color c2) { return MinMaxGradient::TwoColors(c1, c2); }

Color Utils::DarkFromColor(Color c1, float coef) {
    // A coef above 1 brightens, up to the clamp; the result is opaque whatever c1's alpha.
    return {Mathf::Clamp01(c1.r * coef), Mathf::Clamp01(c1.g * coef), Mathf::Clamp01(c1.b * coef), 1.0f};
}

std::string Utils::FloatToText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // signbit rather than a comparison with 0, so negative zero becomes "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";

    // Shortest round-trip digits, read off the scientific form "d.ddde+XX".
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string_view sci(buf, static_cast<size_t>(res.ptr - buf));
    size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.') digits += c;
    // The string copy gives atoi the terminator that the view lacks; atoi accepts the sign in
    // "+03".
    int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());

    // The general format: positional unless the decimal point would sit more
    // than max(digits, 9) places right, or more than 3 zeros left, of the digits.
    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits before the decimal point
    std::string out = sign;
    // 1234.5 has digits 12345 and scale 4, so the point goes after the fourth digit. 0.0001 has
    // scale -3 and stays positional, while 0.00001 has -4 and becomes "1E-05". 1E+09 has scale 10
    // and takes the exponent too.
    if (scale > std::max(count, 9) || scale < -3) {
        out += digits[0];
        if (count > 1) out += "." + digits.substr(1);
        out += exponent < 0 ? "E-" : "E+";
        out += FormatInt(std::abs(exponent), 2);
    } else if (scale <= 0) {
        out += "0." + std::string(static_cast<size_t>(-scale), '0') + digits;
    } else if (scale >= count) {
        out += digits + std::string(static_cast<size_t>(scale - count), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(scale)) + "." + digits.substr(static_cast<size_t>(scale));
    }
    return out;
}

std::string Utils::FormatFixed(float value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    decimals = std::clamp(decimals, 0, 8);
    // A float times 10^8 or less is exact in a double, so the rounding sees
    // the float's true value and only true halves go away from zero.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    double scaled = std::fabs(static_cast<double>(value)) * kPowers[decimals];
    double rounded = std::round(scaled);
    // Room enough: the largest float times 10^8 has 47 digits.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", rounded);
    std::string digits = buf;
    // Pads so that at least one digit stands before the point: 0.04 with 2 decimals gives "4",
    // padded to "004" and split into "0.04".
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, static_cast<size_t>(decimals + 1) - digits.size(), '0');
    // The sign comes from the input, so -0.01 with 1 decimal gives "-0.0".
    std::string out = std::signbit(value) ? "-" : "";
    if (decimals == 0) return out + digits;
    size_t point = digits.size() - static_cast<size_t>(decimals);
    return out + digits.substr(0, point) + "." + digits.substr(point);
}

std::string Utils::FormatInt(long long value, int minDigits) {
    // Via unsigned, so the most negative value has digits too.
    unsigned long long magnitude =
        value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    std::string digits = std::to_string(magnitude);
    // The sign does not count towards the width: -5 with minDigits 3 gives "-005".
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return (value < 0 ? "-" : "") + digits;
}

int Utils::TruncToInt(float value) {
    if (std::isnan(value)) return 0;
    // The largest int has no exact float, so the test uses 2^31 itself. -2^31 does fit in an int,
    // hence the strict comparison below.
    if (value >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (value < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
