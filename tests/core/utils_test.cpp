// Shared helpers: angles, follow steps, colours, random picks, renderers,
// outlined labels, time-stamped logs, tag searches and calls by name.
#include <set>
#include <string>
#include <vector>

#include "core/GenericFunctions.h"
#include "core/Utils.h"
#include "platform/Gui.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "tests/support/TestContext.h"

// Answer "Ping" by name; global so that their type names are plain.
class GenericFunctionsProbe : public Behaviour {
public:
    int pings = 0;
    // The return value says whether the name was handled. Only an exact "Ping" counts; any other
    // name returns false and leaves the counter alone.
    bool OnMessage(std::string_view name) override {
        if (name != "Ping") return false;
        ++pings;
        return true;
    }
};
class GenericFunctionsOtherProbe : public Behaviour {
public:
    // Same behaviour under a second type name, which lets a test tell the component used to choose
    // an object from the components that receive the message.
    int pings = 0;
    bool OnMessage(std::string_view name) override {
        if (name != "Ping") return false;
        ++pings;
        return true;
    }
};

namespace {

// At most one full turn is added or taken away: 190 - 360 = -170, and 540 - 360 = 180. The ends
// 180 and -180 are both left as they are.
TEST(UtilsAngles, Angle180WrapsOnce) {
    const float cases[][2] = {{190, -170}, {-190, 170}, {180, 180}, {-180, -180}, {0, 0}, {540, 180}};
    for (const auto& c : cases) EXPECT_EQ(Utils::Angle180(c[0]), c[1]) << c[0];
}

// Each axis of pos2 is treated alone and may leave the 0 to 360 range. In the first row x lies 350
// above pos and becomes 350 - 360 = -10, y is only 10 away and stays, and z lies 340 below and
// becomes 10 + 360 = 370. A gap of exactly 180 is left alone in both modes, and in long mode so
// are equal angles.
TEST(UtilsAngles, NormalizeAngleAdjustsEachAxisOfTheSecondVector) {
    struct Case {
        Vector3 pos, pos2;
        bool shortAngle;
        Vector3 expected;
    };
    const Case cases[] = {
        // Short: the far way round is brought within 180 of pos.
        {{0, 10, 350}, {350, 20, 10}, true, {-10, 20, 370}},
        {{0, 0, 0}, {180, -180, 181}, true, {180, -180, -179}},
        // Long: a near, different angle goes one turn up.
        {{0, 10, 30}, {90, 10, 300}, false, {450, 10, 300}},
        {{0, 0, 0}, {180, -179, 0}, false, {180, 181, 0}},
    };
    for (const Case& c : cases) {
        Vector3 r = Utils::normalizeAngle(c.pos, c.pos2, c.shortAngle);
        EXPECT_EQ(r, c.expected) << ToString(c.pos) << " " << ToString(c.pos2) << " " << c.shortAngle;
    }
}

// The arguments are value, centre and tolerance: 5 with tolerance 1 accepts 4 to 6, ends included.
TEST(UtilsAngles, IsInRangeIncludesBothEnds) {
    EXPECT_TRUE(Utils::IsInRange(5, 5, 1));
    EXPECT_TRUE(Utils::IsInRange(4, 5, 1));
    EXPECT_TRUE(Utils::IsInRange(6, 5, 1));
    EXPECT_FALSE(Utils::IsInRange(6.5f, 5, 1));
    EXPECT_FALSE(Utils::IsInRange(3.9f, 5, 1));
}

// Returns the new value, and inc is a positive size whichever way the move goes. A move towards
// the other sign stops at zero first: 3 towards -2 gives -0.0001 and not 2. That tiny negative
// value matters, because the next call then finds both signs equal and carries on downwards.
TEST(UtilsFollow, SmoothFollowStepsWithoutOvershootAndStopsAtZeroCrossings) {
    struct Case {
        float current, target, inc, expected;
    };
    const Case cases[] =
        {
            {1, 5, 0.5f, 1.5f},   {4.8f, 5, 0.5f, 5}, {5, 1, 0.5f, 4.5f},
            {1.2f, 1, 0.5f, 1},   {-5, -1, 1, -4},    {3, 3, 1, 3},
            {3, -2, 1, -0.0001f}, {-3, 2, 1, 0},      {0, -2, 1, -0.0001f},  // 0 counts as positive
            {-2, 0, 1, 0},
        };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Utils::SmoothFollow(c.current, c.target, c.inc), c.expected)
            << c.current << " -> " << c.target;
}

// Returns the step to add, not the new value. The distance is divided by inverseSpeed, held to the
// limit for its direction and then to the distance left. From 9 to 10 with 0.5 the division gives
// 2, so the remaining 1 is returned. maxBack is passed as a positive number although the step it
// limits is negative.
TEST(UtilsFollow, LerpFollowStep) {
    struct Case {
        float current, target, inverseSpeed, maxFwd, maxBack, step;
    };
    const Case cases[] = {
        {0, 10, 2, 3, 3, 3},       // limited by maxSpeedFwd
        {0, 10, 4, 3, 3, 2.5f},    // the divided distance
        {9, 10, 0.5f, 3, 3, 1},    // would overshoot: the rest
        {10, 0, 2, 3, 1, -1},      // limited by maxSpeedBack
        {1, 0, 0.25f, 3, 10, -1},  // would overshoot downwards
        {-5, 5, 1, 3, 3, 0},       // magnitudes equal: no step across zero
        // Threshold: relative 1e-6, else eight of the smallest float, not FLT_EPSILON.
        {1000, 1000.0009f, 1, 3, 3, 0},
        {0, 1e-44f, 1, 3, 3, 0},
        {0, 5e-7f, 1, 3, 3, 5e-7f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Utils::LerpFollowStep(c.current, c.target, c.inverseSpeed, c.maxFwd, c.maxBack),
                        c.step)
            << c.current << " -> " << c.target;
    // Just outside the relative threshold: at 1000 it is about 0.001, so a gap of 0.002 must still
    // produce a step where 0.0009 did not.
    EXPECT_GT(Utils::LerpFollowStep(1000, 1000.002f, 1, 3, 3), 0.0f);
}

// When current and target have opposite signs, maxChange takes the place of maxSpeed: from -5 to 5
// the distance is 10 and the step 2. A zero on either side does not count as a change of sign, so
// 0 to 10 divided by 4 gives 2.5 even though maxChange is 1.
TEST(UtilsFollow, LerpFollowStepChangeSignUsesTheChangeLimitAcrossZero) {
    struct Case {
        float current, target, inverseSpeed, maxSpeed, maxChange, step;
    };
    const Case cases[] = {
        {-5, 5, 1, 3, 2, 2},         {5, -5, 1, 3, 2, -2},   {-1, 4, 1, 3, 10, 5},  // clipped at the target
        {5, 0, 1, 3, 2, -3},         {-5, 0, 1, 3, 2, 3},     // target 0: the plain limit
        {-0.5f, 0, 1, 3, 2, 0.5f},   {0, 10, 4, 3, 1, 2.5f},  // same sign: min(maxSpeed, d)
        {2, 2.0000001f, 1, 3, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(
            Utils::LerpFollowStepChangeSign(c.current, c.target, c.inverseSpeed, c.maxSpeed, c.maxChange),
            c.step)
            << c.current << " -> " << c.target;
}

TEST(UtilsFollow, DividedSteps) {
    EXPECT_FLOAT_EQ(Utils::DividedFollowStep(0, 10, 2), 5);
    EXPECT_FLOAT_EQ(Utils::DividedFollowStep(10, 0, 4), -2.5f);
    // Gaps this small count as arrived and give exactly 0; 0.002 is already large enough to move.
    EXPECT_EQ(Utils::DividedFollowStep(0, 0.0009f, 1), 0);
    EXPECT_FLOAT_EQ(Utils::DividedFollowStep(0, 0.002f, 1), 0.002f);

    struct Case {
        float current, target, inverseSpeed, step;
    };
    // The difference is reduced to the short way round before it is divided: 350 to 10 is 20,
    // halved to 10, and 0 to 181 becomes -179. Exactly 180 stays positive. Whole turns drop out
    // however many there are, so 720.0004 leaves 0.0004, which is too small for a step.
    const Case angles[] = {
        {350, 10, 2, 10}, {10, 350, 2, -10},  {0, 180, 1, 180},     {0, 181, 1, -179},
        {0, -90, 3, -30}, {0, 0.0005f, 1, 0}, {0, 720.0004f, 1, 0},
    };
    for (const Case& c : angles)
        EXPECT_FLOAT_EQ(Utils::DividedFollowAngleStep(c.current, c.target, c.inverseSpeed), c.step)
            << c.current << " -> " << c.target;
}

// Gives 1 on target and falls in a straight line to 0 at the given maximum difference: 1 - 45/90 =
// 0.5.
TEST(UtilsFollow, AngleTarget01) {
    EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 45, 90), 0.5f);
    EXPECT_FLOAT_EQ(Utils::AngleTarget01(350, 10, 40), 0.5f);  // the short way round
    // 100 exceeds the maximum of 90, so the result would be negative and is held at 0.
    EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 100, 90), 0);
    // A negative maximum gives 1 + 45/90 = 1.5, which is held at 1.
    EXPECT_FLOAT_EQ(Utils::AngleTarget01(0, 45, -90), 1);
    EXPECT_FLOAT_EQ(Utils::AngleTarget01(20, 20, 10), 1);
}

TEST(UtilsFollow, SmoothVectorMovesOnTheGroundPlaneOnly) {
    // x moves by 10/2 and z by -10/2, while the height stays at the current 5 although the
    // target's is 100.
    EXPECT_EQ(Utils::SmoothVector({0, 5, 0}, {10, 100, -10}, 2), Vector3(5, 5, -5));
    // Each axis has its own dead zone: the x gap of 0.0005 is ignored while z still moves by (3 -
    // 1)/2 = 1.
    EXPECT_EQ(Utils::SmoothVector({1, 0, 1}, {1.0005f, 0, 3}, 2), Vector3(1, 0, 2));
    // The sum of the two ground distances, 3 + 4 = 7, and not the straight line of 5; height plays
    // no part.
    EXPECT_FLOAT_EQ(Utils::DistanceFast({1, 100, 2}, {-2, -50, 6}), 7);
    // The second component of the result is the vector's z, since y is the height.
    EXPECT_EQ(Utils::V3ToV2({1, 2, 3}), Vector2(1, 3));
}

TEST(UtilsColour, DarkFromColorClampsAndMakesOpaque) {
    struct Case {
        Color c;
        float coef;
        Color expected;
    };
    const Case cases[] = {
        {{0.5f, 0.8f, 0.2f, 0.3f}, 2, {1, 1, 0.4f, 1}},
        {{0.5f, 0.8f, 0.2f, 0.3f}, 0.5f, {0.25f, 0.4f, 0.1f, 1}},
        {{0.5f, 0.8f, 0.2f, 0.3f}, -1, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::DarkFromColor(c.c, c.coef), c.expected) << c.coef;
}

TEST(UtilsColour, GradientAndRandomColourFromTwoColours) {
    Gradient g = Utils::GradientFrom2Color(Color::red(), Color::blue());
    ASSERT_EQ(g.colorKeys.size(), 2u);
    EXPECT_EQ(g.colorKeys[0].color, Color::red());
    // The first colour key sits at 0.6, so the gradient keeps its first colour up to there and
    // blends only over the rest.
    EXPECT_FLOAT_EQ(g.colorKeys[0].time, 0.6f);
    EXPECT_EQ(g.colorKeys[1].color, Color::blue());
    EXPECT_FLOAT_EQ(g.colorKeys[1].time, 1.0f);
    ASSERT_EQ(g.alphaKeys.size(), 2u);
    EXPECT_EQ(g.alphaKeys[0].alpha, 1);
    EXPECT_EQ(g.alphaKeys[0].time, 0);
    EXPECT_EQ(g.alphaKeys[1].alpha, 1);
    EXPECT_EQ(g.alphaKeys[1].time, 1);

    MinMaxGradient m = Utils::RandomFrom2Color(Color::red(), Color::green());
    EXPECT_EQ(m.mode, MinMaxGradient::Mode::TwoColors);
    EXPECT_EQ(m.colorMin, Color::red());
    EXPECT_EQ(m.colorMax, Color::green());
}

TEST(UtilsRandom, PicksStayInRangeAndSens3MapsTheDraw) {
    // A fixed seed makes the draws repeat from run to run, so the check that all five values turn
    // up cannot fail by chance.
    Random::InitState(1234);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        int n = Utils::nbRandom(5);
        EXPECT_TRUE(n >= 0 && n < 5) << n;
        seen.insert(n);
        int s = Utils::nbRandomSens();
        EXPECT_TRUE(s == 1 || s == -1) << s;
    }
    EXPECT_EQ(seen.size(), 5u);
    // The upper bound is excluded, which leaves 0 as the only possible pick.
    EXPECT_EQ(Utils::nbRandom(1), 0);

    Random::InitState(99);
    std::vector<int> draws;
    for (int i = 0; i < 60; ++i) draws.push_back(Random::Range(0, 3));
    // The same seed replays the recorded draws, so nbRandomSens3 must use exactly one Range(0, 3)
    // per call. One draw more or less would shift the sequence and break the comparison.
    Random::InitState(99);
    // Indexed by the draw: 0 becomes -1, 1 stays 1 and 2 becomes 0.
    const int mapped[] = {-1, 1, 0};
    for (int draw : draws) EXPECT_EQ(Utils::nbRandomSens3(), mapped[draw]);
}

class UtilsSceneTest : public EngineTest {};

// Each function touches one level only: rendererEnable the direct children, rendererLevel2Enable
// the grandchildren. Neither changes the renderer on the object passed in.
TEST_F(UtilsSceneTest, RendererEnableReachesChildrenOrGrandchildrenOnly) {
    GameObject* root = ctx.Create("root");
    auto* rootRenderer = root->AddComponent<Renderer>();
    GameObject* a = ctx.Create("a", root->transform());
    auto* ra = a->AddComponent<Renderer>();
    ctx.Create("b", root->transform());  // no renderer: skipped
    GameObject* c = ctx.Create("c", root->transform());
    auto* rc = c->AddComponent<Renderer>();
    GameObject* c1 = ctx.Create("c1", c->transform());
    auto* rc1 = c1->AddComponent<Renderer>();

    Utils::rendererEnable(root, false);
    EXPECT_FALSE(ra->enabled);
    EXPECT_FALSE(rc->enabled);
    EXPECT_TRUE(rc1->enabled);
    EXPECT_TRUE(rootRenderer->enabled);

    // Turns the children back on first, so that the next call can be seen to leave them alone.
    Utils::rendererEnable(root, true);
    Utils::rendererLevel2Enable(root, false);
    EXPECT_TRUE(ra->enabled);
    EXPECT_TRUE(rc->enabled);
    EXPECT_FALSE(rc1->enabled);
}

TEST_F(UtilsSceneTest, DrawOutlineDrawsEightOffsetsThenTheText) {
    GUIStyle style{"title"};
    style.fontSize = 20;
    style.normal.textColor = Color::green();
    // The style is put in the skin because drawOutline is given only its name.
    GUI::skin.customStyles["title"] = style;
    GUI::BeginPass();

    const Rect at(10, 20, 100, 30);
    Utils::drawOutline("title", "Hi", at, Color::red(), Color::black(), 3, false);
    const auto& drawn = GUI::drawn();
    ASSERT_EQ(drawn.size(), 9u);
    // With size 3 the diagonal copies lie one unit away and the straight ones three. The order is
    // checked as well.
    const Vector2 offsets[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-3, 0}, {3, 0}, {0, -3}, {0, 3}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(drawn[i].rect, Rect(10 + offsets[i].x, 20 + offsets[i].y, 100, 30)) << i;
        EXPECT_EQ(drawn[i].color, Color::black()) << i;
    }
    // The text itself comes last, in its exact place, so that it lies on top of the eight copies.
    EXPECT_EQ(drawn[8].rect, at);
    EXPECT_EQ(drawn[8].color, Color::red());
    for (const GUIDraw& d : drawn) {
        EXPECT_EQ(d.text, "Hi");
        EXPECT_EQ(d.style.name, "title");
        EXPECT_EQ(d.style.fontSize, 20);
    }
    // The skin's own style keeps its colour.
    EXPECT_EQ(GUI::skin.GetStyle("title").normal.textColor, Color::green());

    // A new pass starts with an empty list. With the last argument true the outline is left out
    // and only the text is drawn.
    GUI::BeginPass();
    Utils::drawOutline("title", "Hi", at, Color::red(), Color::black(), 3, true);
    ASSERT_EQ(GUI::drawn().size(), 1u);
    EXPECT_EQ(GUI::drawn()[0].color, Color::red());
}

// The time is written without trailing zeros, so 0 stays "0". Truth values appear as True and
// False, and whole numbers and fractions keep their shortest form.
TEST_F(UtilsSceneTest, LogPrefixesGameTime) {
    // A bare literal has to be logged as text. C++ converts a char pointer to bool more readily
    // than to std::string, so without an overload that takes it, "True" would be printed.
    Utils::Log("start");
    Time::time = 1.5f;
    Utils::Log(std::string("text"));
    Utils::Log(true);
    Utils::Log(false);
    Utils::Log(2.25f);
    Utils::Log(3);
    std::vector<std::string> texts;
    for (const LogLine& l : ctx.log().lines()) {
        EXPECT_EQ(l.level, LogLevel::Info);
        texts.push_back(l.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"0 : start", "1.5 : text", "1.5 : True", "1.5 : False",
                                               "1.5 : 2.25", "1.5 : 3"}));
}

class GenericFunctionsTest : public EngineTest {
protected:
    // root (tagged, never its own match)
    //   a [Enemy]      a1 [Enemy], a2 -> a21 [Enemy]
    //   b              b1 [Enemy]
    //   c [Enemy] (inactive)
    void SetUp() override {
        // Creation order matters: the expected lists rely on children being kept in the order they
        // are made here.
        root = Make("root", nullptr, "Enemy");
        a = Make("a", root, "Enemy");
        a1 = Make("a1", a, "Enemy");
        a2 = Make("a2", a, "Untagged");
        a21 = Make("a21", a2, "Enemy");
        b = Make("b", root, "Untagged");
        b1 = Make("b1", b, "Enemy");
        c = Make("c", root, "Enemy");
        c->SetActive(false);
        // Leaves the log empty, so that LogTexts returns only what the test's own calls write.
        ctx.log().Clear();
    }
    // A null parent creates a top-level object; the tag is set after creation.
    GameObject* Make(const char* name, GameObject* parent, const char* tag) {
        GameObject* go = ctx.Create(name, parent ? parent->transform() : nullptr);
        go->tag = tag;
        return go;
    }
    std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (const LogLine& l : ctx.log().lines()) out.push_back(l.text);
        return out;
    }
    GameObject *root, *a, *a1, *a2, *a21, *b, *b1, *c;
};

// Lists one level only, and includes c although it is inactive. An object without children gives
// an empty list.
TEST_F(GenericFunctionsTest, GetChildsListsDirectChildrenInOrder) {
    std::vector<Transform*> children = GenericFunctions::GetChilds(root->transform());
    EXPECT_EQ(children, (std::vector<Transform*>{a->transform(), b->transform(), c->transform()}));
    EXPECT_TRUE(GenericFunctions::GetChilds(a21->transform()).empty());
}

TEST_F(GenericFunctionsTest, FindObjectsWithTagInChildrenIsDepthFirst) {
    // The search goes on below objects that do not match: a21 is found under the untagged a2, and
    // b1 under b. An inactive match such as c counts too.
    EXPECT_EQ(GenericFunctions::FindObjectsWithTagInChildren(root->transform(), "Enemy"),
              (std::vector<GameObject*>{a, a1, a21, b1, c}));
    EXPECT_EQ(GenericFunctions::FindObjectsWithTagInChildren(b->transform(), "Enemy"),
              (std::vector<GameObject*>{b1}));
    EXPECT_TRUE(GenericFunctions::FindObjectsWithTagInChildren(root->transform(), "Wall").empty());
}

TEST_F(GenericFunctionsTest, FindObjectWithTagInChildrenLooksAtDirectChildrenOnly) {
    EXPECT_EQ(GenericFunctions::FindObjectWithTagInChildren(root->transform(), "Enemy"), a);
    // The name of each child looked at is logged; the search stops at the first match, so b and c
    // do not appear.
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"a"}));

    ctx.log().Clear();
    // Puts the tag on a grandchild only, so the search passes all three children, logs that
    // nothing was found and returns null.
    b1->tag = "Deep";
    EXPECT_EQ(GenericFunctions::FindObjectWithTagInChildren(root->transform(), "Deep"), nullptr);
    EXPECT_EQ(LogTexts(), (std::vector<std::string>{"a", "b", "c", "Child with Tag Not Found"}));
}

// The component name only decides which of the listed objects take part. For those, the message
// goes to every behaviour on the object and below it, once per object however many components
// match.
TEST_F(GenericFunctionsTest, CallFunctionBroadcastsFromTheNamedComponent) {
    auto* pa = a->AddComponent<GenericFunctionsProbe>();
    auto* pa2 = a->AddComponent<GenericFunctionsProbe>();  // one broadcast per object, not per component
    auto* oa = a->AddComponent<GenericFunctionsOtherProbe>();
    auto* pa1 = a1->AddComponent<GenericFunctionsProbe>();
    auto* ob = b->AddComponent<GenericFunctionsOtherProbe>();
    auto* pb1 = b1->AddComponent<GenericFunctionsProbe>();

    // The null entry must be skipped without ending the loop. The arguments at the end are not
    // checked, since the probes receive the name alone.
    GenericFunctions::CallFunction({a, nullptr, b}, "GenericFunctionsProbe", "Ping", {1, std::string("x")});
    EXPECT_EQ(pa->pings, 1);
    EXPECT_EQ(pa2->pings, 1);
    EXPECT_EQ(oa->pings, 1);   // every behaviour of the object hears it
    EXPECT_EQ(pa1->pings, 1);  // and those of its children
    EXPECT_EQ(ob->pings, 0);   // b has no component of that name
    // b1 does carry the named component, but the lookup covers only the listed object itself and
    // not its children, so nothing is sent below b.
    EXPECT_EQ(pb1->pings, 0);
}

}  // namespace
