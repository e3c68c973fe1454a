#include <gtest/gtest.h>

#include "animation/animation.h"
#include "app/glut.h"
#include "scene/planet.h"
#include "support/gl_recorder.h"

namespace {

TEST(StepOrbits, AdvancesEveryBodyThenAsksForOneRedraw) {
    planets = {planet(1, 1, 0.5f, 1, 0, 0), planet(4, 1, 1.0f, 0, 1, 0)};
    recordedCalls().clear();
    stepOrbits();
    EXPECT_EQ(planets[0].theta, 0.5f + keplerSpeed(1));
    EXPECT_EQ(planets[1].theta, 1.0f + keplerSpeed(4));
    EXPECT_EQ(recordedNames(), std::vector<std::string>{"glutPostRedisplay"});
}

TEST(MouseButton, PressesRunAndStopReleasesAndOtherButtonsDoNothing) {
    enum effect { nothing, run, stop };
    const struct {
        int button, state;
        effect result;
    } cases[] = {
        {GLUT_LEFT_BUTTON, GLUT_DOWN, run},
        {GLUT_MIDDLE_BUTTON, GLUT_DOWN, stop},
        {GLUT_RIGHT_BUTTON, GLUT_DOWN, stop},
        {GLUT_LEFT_BUTTON, GLUT_UP, nothing},
        {GLUT_MIDDLE_BUTTON, GLUT_UP, nothing},
        {GLUT_RIGHT_BUTTON, GLUT_UP, nothing},
        {3, GLUT_DOWN, nothing}, // wheel
        {4, GLUT_UP, nothing},
        {-1, GLUT_DOWN, nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " state " << c.state);
        recordedCalls().clear();
        mouseButton(c.button, c.state, 17, 42);
        const auto& calls = recordedCalls();
        if (c.result == nothing) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(recordedNames(), std::vector<std::string>{"glutIdleFunc"});
        EXPECT_EQ(calls[0].handler, c.result == run ? stepOrbits : nullptr);
    }
}

} // namespace
