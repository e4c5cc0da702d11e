// The segment drawings' points for every model, with and without "inverse", and how the product's
// parameter changes reach the four drawings through the editor's hand-over.

#include "product/editor/EnvelopeCurves.h"

#include "tests/product/editor/QuorvitanEditorFixture.h"

#include "product/editor/CurveDisplay.h"

#include <cmath>
#include <string>
#include <vector>

namespace quorvitan_test
{
namespace
{

using Expected = std::vector<CurvePoint>;

// The ASSERT stops only this helper, not the calling test. It returns before the loop when the
// counts differ, so neither array is read past its end.
void ExpectPoints(const CurvePoint* actual, int32_t count, const Expected& expected, float tolerance = 1e-6f)
{
    ASSERT_EQ(count, static_cast<int32_t>(expected.size()));
    for (int32_t i = 0; i < count; ++i)
    {
        EXPECT_NEAR(actual[i].x, expected[i].x, tolerance) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, tolerance) << "point " << i;
    }
}

// Takes no tolerance, so the points computed directly by EnvelopeCurves are always held to 1e-6.
void ExpectPoints(const EnvelopeCurves::Points& actual, const Expected& expected)
{
    ExpectPoints(actual.point, actual.count, expected);
}

// The display gives out its points one at a time, so they are gathered into a vector before the
// shared comparison.
void ExpectPoints(const CurveDisplay& display, const Expected& expected, float tolerance = 1e-6f)
{
    std::vector<CurvePoint> points;
    for (int32_t i = 0; i < display.PointCount(); ++i) points.push_back(display.Point(i));
    ExpectPoints(points.data(), display.PointCount(), expected, tolerance);
}

// Model 7 stands for any value that is none of the three: it draws as the envelope takes it.
constexpr int32_t kOtherModel = 7;

// Times at 0.5 of their travel, sustain at 0.8: points in the order start, control, end.
TEST(EnvelopeCurves, PointsForEveryModelWithAndWithoutInverse)
{
    // y counts downward, so a level is drawn at 1 - level: sustain 0.8 lies at 0.2, and "inverse"
    // turns each y into 1 - y. The attack is anchored at the right edge and starts at 1 - time;
    // its control x is 1 - 0.758 * 0.5 = 0.621 for kAnalog1 and 1 - 0.623 * 0.5 = 0.6885 for
    // kAnalog2. Decay and release start at the left edge, with the control at 0.1 or 0.4 of the
    // time. The unknown model draws its attack as kAnalog2 but its decay and release as kAnalog1.
    const struct
    {
        const char* segment;
        int32_t model;
        bool inverse;
        Expected points;
    } cases[] = {
        {"attack", kAnalog1, false, {{0.5f, 1.0f}, {0.621f, 0.048f}, {1.0f, 0.0f}}},
        {"attack", kAnalog1, true, {{0.5f, 0.0f}, {0.621f, 0.952f}, {1.0f, 1.0f}}},
        {"attack", kAnalog2, false, {{0.5f, 1.0f}, {0.6885f, 0.262f}, {1.0f, 0.0f}}},
        {"attack", kAnalog2, true, {{0.5f, 0.0f}, {0.6885f, 0.738f}, {1.0f, 1.0f}}},
        {"attack", kDigital, false, {{0.5f, 1.0f}, {0.75f, 0.5f}, {1.0f, 0.0f}}},
        {"attack", kDigital, true, {{0.5f, 0.0f}, {0.75f, 0.5f}, {1.0f, 1.0f}}},
        {"attack", kOtherModel, false, {{0.5f, 1.0f}, {0.6885f, 0.262f}, {1.0f, 0.0f}}},
        {"decay", kAnalog1, false, {{0.0f, 0.0f}, {0.05f, 0.2f}, {0.5f, 0.2f}}},
        {"decay", kAnalog1, true, {{0.0f, 1.0f}, {0.05f, 0.8f}, {0.5f, 0.8f}}},
        {"decay", kAnalog2, false, {{0.0f, 0.0f}, {0.2f, 0.19f}, {0.5f, 0.2f}}},
        {"decay", kAnalog2, true, {{0.0f, 1.0f}, {0.2f, 0.81f}, {0.5f, 0.8f}}},
        {"decay", kDigital, false, {{0.0f, 0.0f}, {0.25f, 0.1f}, {0.5f, 0.2f}}},
        {"decay", kDigital, true, {{0.0f, 1.0f}, {0.25f, 0.9f}, {0.5f, 0.8f}}},
        {"decay", kOtherModel, false, {{0.0f, 0.0f}, {0.05f, 0.2f}, {0.5f, 0.2f}}},
        {"sustain", kAnalog1, false, {{0.0f, 0.2f}, {1.0f, 0.2f}}},
        {"sustain", kAnalog1, true, {{0.0f, 0.8f}, {1.0f, 0.8f}}},
        {"release", kAnalog1, false, {{0.0f, 0.2f}, {0.05f, 1.0f}, {0.5f, 1.0f}}},
        {"release", kAnalog1, true, {{0.0f, 0.8f}, {0.05f, 0.0f}, {0.5f, 0.0f}}},
        {"release", kAnalog2, false, {{0.0f, 0.2f}, {0.2f, 0.96f}, {0.5f, 1.0f}}},
        {"release", kAnalog2, true, {{0.0f, 0.8f}, {0.2f, 0.04f}, {0.5f, 0.0f}}},
        {"release", kDigital, false, {{0.0f, 0.2f}, {0.25f, 0.6f}, {0.5f, 1.0f}}},
        {"release", kDigital, true, {{0.0f, 0.8f}, {0.25f, 0.4f}, {0.5f, 0.0f}}},
        {"release", kOtherModel, true, {{0.0f, 0.8f}, {0.05f, 0.0f}, {0.5f, 0.0f}}},
    };
    for (const auto& c : cases)
    {
        // Names the row in each failure message, since the helpers report only a point index.
        SCOPED_TRACE(std::string(c.segment) + " model " + std::to_string(c.model) + (c.inverse ? " inverse" : ""));
        const std::string segment = c.segment;
        // A segment name that matches none of these four branches would check nothing, so a new
        // row must use one of them exactly.
        if (segment == "attack") ExpectPoints(EnvelopeCurves::Attack(0.5, c.model, c.inverse), c.points);
        if (segment == "decay") ExpectPoints(EnvelopeCurves::Decay(0.5, 0.8, c.model, c.inverse), c.points);
        if (segment == "sustain") ExpectPoints(EnvelopeCurves::Sustain(0.8, c.inverse), c.points);
        if (segment == "release") ExpectPoints(EnvelopeCurves::Release(0.5, 0.8, c.model, c.inverse), c.points);
    }
}

// The analogue attacks' control heights are single-precision constants, and 1 - them is taken
// in single precision.
TEST(EnvelopeCurves, AttackControlHeightsAreTheSinglePrecisionConstants)
{
    // Compared exactly: the 1e-6 tolerance of the table above would hide a subtraction done in
    // double precision. The time of 0.3 has no part in the control height.
    EXPECT_EQ(EnvelopeCurves::Attack(0.3, kAnalog1, false).point[1].y, 1.0f - 0.952f);
    EXPECT_EQ(EnvelopeCurves::Attack(0.3, kAnalog2, false).point[1].y, 1.0f - 0.738f);
    EXPECT_EQ(EnvelopeCurves::Attack(0.3, kAnalog2, true).point[1].y, 0.738f);
}

using QuorvitanCurves = QuorvitanEditorTest;

// The defaults: attack 20 ms with [analog 2], decay 100 ms, sustain 0.9, release 180 ms with
// [analog 1], "inverse" off.
TEST_F(QuorvitanCurves, TheDrawingsStartFromTheDefaults)
{
    // A time is drawn at (ms / 1000)^0.4: 20 ms gives 0.209128, so the attack starts at 1 -
    // 0.209128 = 0.790872.
    ExpectPoints(*plugin->attackCurve, {{0.790872f, 1.0f}, {0.869713f, 0.262f}, {1.0f, 0.0f}});
    ExpectPoints(*plugin->decayCurve, {{0.0f, 0.0f}, {0.0398107f, 0.1f}, {0.398107f, 0.1f}});
    ExpectPoints(*plugin->sustainCurve, {{0.0f, 0.1f}, {1.0f, 0.1f}});
    ExpectPoints(*plugin->releaseCurve, {{0.0f, 0.1f}, {0.0503627f, 1.0f}, {0.503627f, 1.0f}});
}

// Hides the fixture's SetPlain with one that also applies the hand-over, so the drawings can be
// read right after each change without painting.
class QuorvitanCurveUpdates : public QuorvitanEditorTest
{
protected:
    void SetPlain(int index, double value)
    {
        // The value goes into the record first, because ParamChanged is given only the index.
        plugin->ParamRecordAt(index)->value = value;
        plugin->ParamChanged(index);
        Editor().ApplyPendingState();
    }
    // Maps 0 ms to 0 and 1000 ms to 1; 5 ms gives about 0.1201.
    static float Normalised(double ms) { return static_cast<float>(std::pow(ms / 1000.0, 0.4)); }
};

TEST_F(QuorvitanCurveUpdates, TimesMoveTheirDrawingsWithoutTheTenfoldMultiplier)
{
    // At zero time all three points share x = 1, a vertical line at the right edge; at 1000 ms the
    // attack spans the full width.
    SetPlain(kAttackTime, 0.0);
    ExpectPoints(*plugin->attackCurve, {{1.0f, 1.0f}, {1.0f, 0.262f}, {1.0f, 0.0f}});
    SetPlain(kAttackTime, 1000.0);
    ExpectPoints(*plugin->attackCurve, {{0.0f, 1.0f}, {0.377f, 0.262f}, {1.0f, 0.0f}});

    // With "x 10" the attack runs ten times longer, but is drawn (and shown) as set.
    SetPlain(kAttackTimeX10, 1.0);
    // Set after the multiplier is on, so the envelope gets 50 ms while the drawing still uses 5
    // ms.
    SetPlain(kAttackTime, 5.0);
    const float x = Normalised(5.0);
    ExpectPoints(*plugin->attackCurve, {{1.0f - x, 1.0f}, {1.0f - 0.623f * x, 0.262f}, {1.0f, 0.0f}}, 1e-5f);
    EXPECT_DOUBLE_EQ(plugin->envelope.attackMs, 50.0);

    SetPlain(kDecayTime, 0.0);
    ExpectPoints(*plugin->decayCurve, {{0.0f, 0.0f}, {0.0f, 0.1f}, {0.0f, 0.1f}});
    // The expected points are those of the default 180 ms: the multiplier alone must leave the
    // drawing where it was.
    SetPlain(kReleaseTimeX10, 1.0);
    ExpectPoints(*plugin->releaseCurve, {{0.0f, 0.1f}, {0.0503627f, 1.0f}, {0.503627f, 1.0f}});
}

TEST_F(QuorvitanCurveUpdates, SustainInverseAndModelsRedrawTheSegmentsThatDependOnThem)
{
    // The sustain level is the height of its own line, the end of the decay and the start of the
    // release. At 100 % the decay is therefore flat along the top, and at 0 % the release is flat
    // along the bottom.
    SetPlain(kSustainLevel, 100.0);
    ExpectPoints(*plugin->sustainCurve, {{0.0f, 0.0f}, {1.0f, 0.0f}});
    ExpectPoints(*plugin->decayCurve, {{0.0f, 0.0f}, {0.0398107f, 0.0f}, {0.398107f, 0.0f}});
    EXPECT_EQ(plugin->releaseCurve->Point(0).y, 0.0f);
    SetPlain(kSustainLevel, 0.0);
    ExpectPoints(*plugin->sustainCurve, {{0.0f, 1.0f}, {1.0f, 1.0f}});
    ExpectPoints(*plugin->releaseCurve, {{0.0f, 1.0f}, {0.0503627f, 1.0f}, {0.503627f, 1.0f}});

    // Back to the default level, so that the inverted points are the default ones with y mirrored.
    SetPlain(kSustainLevel, 90.0);
    SetPlain(kInverse, 1.0);
    ExpectPoints(*plugin->sustainCurve, {{0.0f, 0.9f}, {1.0f, 0.9f}});
    ExpectPoints(*plugin->attackCurve, {{0.790872f, 0.0f}, {0.869713f, 0.738f}, {1.0f, 1.0f}});
    ExpectPoints(*plugin->decayCurve, {{0.0f, 1.0f}, {0.0398107f, 0.9f}, {0.398107f, 0.9f}});
    ExpectPoints(*plugin->releaseCurve, {{0.0f, 0.9f}, {0.0503627f, 0.0f}, {0.503627f, 0.0f}});
    SetPlain(kInverse, 0.0);

    // [digital]: the control point is the midpoint, so the curve is the straight segment.
    SetPlain(kReleaseShape, kDigital);
    // The release shape governs the decay drawing too: its control also moves to the midpoint,
    // 0.398107 / 2 = 0.1990535, though no decay shape was set.
    ExpectPoints(*plugin->releaseCurve, {{0.0f, 0.1f}, {0.2518135f, 0.55f}, {0.503627f, 1.0f}});
    ExpectPoints(*plugin->decayCurve, {{0.0f, 0.0f}, {0.1990535f, 0.05f}, {0.398107f, 0.1f}});
    SetPlain(kAttackShape, kAnalog1);
    // The attack time is still 20 ms, so the control x is 1 - 0.758 * 0.209128, about 0.84148.
    ExpectPoints(*plugin->attackCurve, {{0.790872f, 1.0f}, {1.0f - 0.758f * 0.209128f, 1.0f - 0.952f}, {1.0f, 0.0f}},
                 1e-5f);
}

}  // namespace
}  // namespace quorvitan_test
