// Easing curves at sample points. Expected values are worked out by hand from the curve formulas
// (exponential: 2^-5 = 0.03125, 2^-2.5 = 0.1767767, 2^-7.5 = 0.0055243; elastic with p = 0.3 has
// 2π/p = 20.94395 and phase s = 0.075, so its sine lands on ±1/2 or ±1 at the quarter points).

#include "ActionFixture.h"

#include "engine/core/ActionEase.h"
#include "engine/core/ActionInterval.h"

#include <string>

using namespace engine;

namespace {

struct EaseSample {
    const char* name;
    EaseType type;
    float parameter;
    float at25, at50, at75; ///< curve values at t = 0.25, 0.5, 0.75
};

constexpr EaseSample kSamples[] = {
    {"Linear", EaseType::Linear, 0, 0.25f, 0.5f, 0.75f},
    // t^r
    {"InRate2", EaseType::In, 2, 0.0625f, 0.25f, 0.5625f},
    {"InRate3", EaseType::In, 3, 0.015625f, 0.125f, 0.421875f},
    {"InRate1_5", EaseType::In, 1.5f, 0.125f, 0.35355339f, 0.64951905f},
    // t^(1/r)
    {"OutRate2", EaseType::Out, 2, 0.5f, 0.70710678f, 0.8660254f},
    {"OutRate3", EaseType::Out, 3, 0.62996052f, 0.79370053f, 0.9085603f},
    // 2t < 1 ? (2t)^r / 2 : 1 - (2 - 2t)^r / 2
    {"InOutRate2", EaseType::InOut, 2, 0.125f, 0.5f, 0.875f},
    {"InOutRate3", EaseType::InOut, 3, 0.0625f, 0.5f, 0.9375f},
    // 2^(10(t-1))
    {"ExponentialIn", EaseType::ExponentialIn, 0, 0.0055242717f, 0.03125f, 0.1767767f},
    // 1 - 2^(-10t)
    {"ExponentialOut", EaseType::ExponentialOut, 0, 0.8232233f, 0.96875f, 0.99447573f},
    // 2t < 1 ? 2^(10(2t-1)) / 2 : (2 - 2^(-10(2t-1))) / 2
    {"ExponentialInOut", EaseType::ExponentialInOut, 0, 0.015625f, 0.5f, 0.984375f},
    // -2^(10(t-1)) sin((t-1-s) 2π/p): sines 1, 1/2, -1/2
    {"ElasticIn", EaseType::ElasticIn, 0.3f, -0.0055242717f, -0.015625f, 0.08838835f},
    // with p = 0.6, s = 0.15 (2π/p = 10.47198): sines 0, -1/2, √3/2
    {"ElasticInPeriod0_6", EaseType::ElasticIn, 0.6f, 0.0f, 0.015625f, -0.15309311f},
    // 2^(-10t) sin((t-s) 2π/p) + 1: sines -1/2, 1/2, 1
    {"ElasticOut", EaseType::ElasticOut, 0.3f, 0.91161165f, 1.015625f, 1.0055243f},
    {"ElasticOutDefaultPeriod", EaseType::ElasticOut, 0.0f, 0.91161165f, 1.015625f, 1.0055243f},
    // halves of in and out on 2t - 1: sine 1/2 at both quarter points, -1 at the middle
    {"ElasticInOut", EaseType::ElasticInOut, 0.3f, -0.0078125f, 0.5f, 1.0078125f},
    // arcs 7.5625 t², then shifted by 1.5, 2.25, 2.625 over 2.75 plus 0.75, 0.9375, 0.984375
    {"BounceOut", EaseType::BounceOut, 0, 0.47265625f, 0.765625f, 0.97265625f},
    {"BounceIn", EaseType::BounceIn, 0, 0.02734375f, 0.234375f, 0.52734375f},
    {"BounceInOut", EaseType::BounceInOut, 0, 0.1171875f, 0.5f, 0.8828125f},
    {"SineIn", EaseType::SineIn, 0, 0.07612047f, 0.29289322f, 0.61731657f},
    {"SineOut", EaseType::SineOut, 0, 0.38268343f, 0.70710678f, 0.92387953f},
    {"SineInOut", EaseType::SineInOut, 0, 0.14644661f, 0.5f, 0.85355339f},
    // t²((s+1)t - s), s = 1.70158
    {"BackIn", EaseType::BackIn, 0, -0.06413656f, -0.0876975f, 0.18259296f},
    {"BackOut", EaseType::BackOut, 0, 0.81740704f, 1.0876975f, 1.06413656f},
};

class EaseCurve : public ::testing::TestWithParam<EaseSample> {};

TEST_P(EaseCurve, MatchesTheFormulaAtSamplePoints) {
    const EaseSample& c = GetParam();
    EXPECT_NEAR(ease(c.type, 0.25f, c.parameter), c.at25, 2e-5f);
    EXPECT_NEAR(ease(c.type, 0.5f, c.parameter), c.at50, 2e-5f);
    EXPECT_NEAR(ease(c.type, 0.75f, c.parameter), c.at75, 2e-5f);
}

TEST_P(EaseCurve, StartsAtZeroAndEndsAtOne) {
    const EaseSample& c = GetParam();
    EXPECT_NEAR(ease(c.type, 0.0f, c.parameter), 0.0f, 1e-6f);
    EXPECT_NEAR(ease(c.type, 1.0f, c.parameter), 1.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseCurve, ::testing::ValuesIn(kSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseCurveShape, BackInOutAndElasticPeriodsMatter) {
    // Back in-out with s = 1.70158 × 1.525: at 0.25, 0.5 × 0.25 × ((s+1) × 0.5 − s) = −0.09968184.
    EXPECT_NEAR(ease(EaseType::BackInOut, 0.25f, 0), -0.09968184f, 2e-5f);
    EXPECT_NEAR(ease(EaseType::BackInOut, 0.5f, 0), 0.5f, 1e-6f);
    EXPECT_NE(ease(EaseType::ElasticInOut, 0.3f, 0.9f), ease(EaseType::ElasticInOut, 0.3f, 0.3f));
}

using EasedAction = qftest::ActionFixture;

TEST_F(EasedAction, MoveFollowsTheCurveOverFrames) {
    node->runAction(EaseIn(MoveBy::create(1.0f, {100, 0}), 2.0f));
    node->runAction(EaseElasticOut(MoveBy::create(1.0f, {0, 100})));
    frame();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 25.0f, 1e-3f);
    EXPECT_NEAR(node->getPositionY(), 101.5625f, 1e-2f) << "elastic overshoots past the end";
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.0f);
}

// Frame times that sum to just under the duration (inside the finishing tolerance) must still end
// the action at progress 1, so a steep curve such as exponential-out lands on its end point.
TEST_F(EasedAction, AnActionEndingInsideTheToleranceLandsExactly) {
    node->runAction(EaseExponentialOut(MoveBy::create(1.0f, {1000, 0})));
    frame();
    frame(0.5f);
    frame(0.499995f); // 5 µs short of the end
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 1000.0f);
}

} // namespace
