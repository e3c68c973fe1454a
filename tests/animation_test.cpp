#include <gtest/gtest.h>

#include <iterator>

#include "animation/animation.h"
#include "platform/glut.h"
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
        EXPECT_EQ(recordedNames(), std::vector<std::string>{"glutIdleFunc"});
        if (!calls.empty()) {
            EXPECT_EQ(calls[0].handler, c.result == run ? stepOrbits : nullptr);
        }
    }
}

// The idle handler after each event of a sequence: steps only while the mouse's choice is to run
// and the window can be seen, and a window shown again resumes whatever the mouse last chose.
TEST(WindowStatus, StepsOnlyWhileSeenAndResumesAsTheMouseLeftIt) {
    using handler = void (*)();
    enum kind { status, press };
    const struct {
        kind what;
        int value; // a window status, or the button pressed
        handler idle;
    } events[] = {
        {status, GLUT_FULLY_RETAINED, stepOrbits},
        {status, GLUT_HIDDEN, nullptr},
        {status, GLUT_PARTIALLY_RETAINED, stepOrbits},
        {status, GLUT_FULLY_COVERED, nullptr},
        {status, GLUT_FULLY_RETAINED, stepOrbits},
        {press, GLUT_RIGHT_BUTTON, nullptr},
        {status, GLUT_HIDDEN, nullptr},
        {status, GLUT_FULLY_RETAINED, nullptr}, // stopped before it was hidden: stays stopped
        {press, GLUT_LEFT_BUTTON, stepOrbits},
        {status, GLUT_HIDDEN, nullptr},
        {press, GLUT_LEFT_BUTTON, nullptr}, // chosen while unseen: runs once it is seen
        {status, GLUT_PARTIALLY_RETAINED, stepOrbits},
        {press, GLUT_MIDDLE_BUTTON, nullptr},
        {status, GLUT_FULLY_COVERED, nullptr},
        {status, GLUT_PARTIALLY_RETAINED, nullptr},
    };
    mouseButton(GLUT_LEFT_BUTTON, GLUT_DOWN, 0, 0);
    for (size_t i = 0; i < std::size(events); ++i) {
        SCOPED_TRACE(testing::Message() << "event " << i);
        recordedCalls().clear();
        if (events[i].what == status)
            windowStatus(events[i].value);
        else
            mouseButton(events[i].value, GLUT_DOWN, 5, 5);
        EXPECT_EQ(recordedNames(), std::vector<std::string>{"glutIdleFunc"});
        if (!recordedCalls().empty()) {
            EXPECT_EQ(recordedCalls()[0].handler, events[i].idle);
        }
    }
    windowStatus(GLUT_FULLY_RETAINED); // as the other tests expect to find it
}

} // namespace
