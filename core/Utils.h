#pragma once
// Stateless helpers shared by screens, cameras and effects: time-stamped log
// lines, random picks, angle and follow-step arithmetic, text formats for
// times, ranks and numbers, colour helpers.
#include <string>
#include <string_view>

#include "platform/Math.h"

class GameObject;
struct Gradient;
struct MinMaxGradient;

class Utils {
public:
    // One debug log line: game time since start, " : ", the message.
    static void Log(std::string_view msg);
    static void Log(const char* msg);
    static void Log(float msg);
    static void Log(bool msg);  // True / False
    // An int logs as the float it widens to.
    static void Log(int msg);

    // Random picks from the game's one generator.
    static int nbRandom(int max);  // 0 .. max - 1
    static bool nbRandomIf();      // a draw of 1 is true
    static int nbRandomSens();     // a draw of 0 gives -1, 1 gives 1
    static int nbRandomSens3();    // a draw of 0 gives -1, 1 gives 1, 2 gives 0

    // The renderer of each direct child (or each grandchild) of obj.
    static void rendererEnable(GameObject* obj, bool enable);
    static void rendererLevel2Enable(GameObject* obj, bool enable);

    static float QualityToV3(Vector3 v) { return v.z; }

    // An immediate-mode label in the named style of the current skin, with an
    // outline drawn first in colorOut unless lowFps.
    static void drawOutline(std::string_view style, std::string_view msg, Rect position, Color colorIn,
                            Color colorOut, int outlineSize, bool lowFps);

    // Angle arithmetic, in degrees.
    static Vector3 normalizeAngle(Vector3 pos, Vector3 pos2, bool shortAngle);
    static float Angle180(float angle);
    static bool IsInRange(float x, float start, float end);

    // Follow steps for values chased frame by frame.
    static float SmoothFollow(float current, float target, float smoothIncrease);
    static float LerpFollowStep(float current, float target, float InverseSpeed, float maxSpeedFwd,
                                float maxSpeedBack);
    static float LerpFollowStepChangeSign(float current, float target, float InverseSpeed, float maxSpeed,
                                          float maxSpeedChange);
    static float DividedFollowAngleStep(float current, float target, float InverseSpeed);
    static float DividedFollowStep(float current, float target, float InverseSpeed);
    static float AngleTarget01(float current, float target, float offset);
    static Vector3 SmoothVector(Vector3 current, Vector3 target, float InverseSpeed);

    static std::string NbToPos(int nb);  // 1st, 2nd, 3rd, then "th"
    static bool IntToBool(int i) { return i != 0; }
    static int BoolToInt(bool i) { return i ? 1 : 0; }
    static Vector2 V3ToV2(Vector3 tmp) { return {tmp.x, tmp.z}; }
    // Manhattan distance on the ground plane.
    static float DistanceFast(Vector3 v1, Vector3 v2);
    static int MissionGetPosFromId(int id) { return 0; }

    static std::string FormatSeconds(float elapsed);   // "mm:ss" of elapsed seconds
    static std::string FormatSpaceNumber(int number);  // 1234567 -> "1 234 567"

    static Gradient GradientFrom2Color(Color c1, Color c2);
    static MinMaxGradient RandomFrom2Color(Color c1, Color c2);
    static Color DarkFromColor(Color c1, float coef);

    // Number texts in the format the game's screens and saves use.
    // The shortest text that reads back as the same float (0, 1.5, 1E-05).
    static std::string FloatToText(float value);
    // Fixed decimals ("F1"): the exact float value rounded, halves away from
    // zero (decimals 0 .. 8).
    static std::string FormatFixed(float value, int decimals);
    // At least minDigits digits, zero-padded after the sign ("D2", "00").
    static std::string FormatInt(long long value, int minDigits);
    // Truncates towards zero; out-of-range values saturate and NaN gives 0
    // (a plain cast would be undefined there).
    static int TruncToInt(float value);
};
