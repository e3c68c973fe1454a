/*
 * Runs displayScene on the shared planets list and checks the recorded GL and GLUT calls, names
 * and order first, then arguments. The list and the record outlive a test, so the fixture empties
 * both before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/glut.h"
#include "render/disc.h"
#include "render/frame.h"
#include "support/gl_recorder.h"

namespace {

class DisplayScene : public ::testing::Test {
  protected:
    void SetUp() override {
        planets.clear();
        recordedCalls().clear();
    }
};

// Two bodies give 4 + 2 * (3 + discSegments) + 1 names, with a single buffer swap after the last
// body.
std::vector<std::string> expectedNames(std::size_t bodies) {
    std::vector<std::string> names{"glClear", "glBegin", "glVertex3f", "glEnd"};
    for (std::size_t i = 0; i < bodies; ++i) {
        names.insert(names.end(), {"glColor3f", "glBegin"});
        names.insert(names.end(), discSegments, "glVertex3d");
        names.push_back("glEnd");
    }
    names.push_back("glutSwapBuffers");
    return names;
}

TEST_F(DisplayScene, EmptyListDrawsTheCentrePointAlone) {
    displayScene();
    EXPECT_EQ(recordedNames(), expectedNames(0));
    const auto& calls = recordedCalls();
    EXPECT_EQ(calls[0].args, std::vector<double>{GL_COLOR_BUFFER_BIT});
    EXPECT_EQ(calls[1].args, std::vector<double>{GL_POINTS});
    EXPECT_EQ(calls[2].args, (std::vector<double>{0, 0, 0}));
}

TEST_F(DisplayScene, EachBodyIsOneColourAndOnePolygonInListOrder) {
    planets = {planet(3, 0.5f, 0.25f, 1, 0, 0), planet(10, 1, 2, 0.2f, 0.4f, 0.6f)};
    displayScene();
    // Fatal on a mismatch, as the indexing below relies on this exact sequence.
    ASSERT_EQ(recordedNames(), expectedNames(2));

    const auto& calls = recordedCalls();
    // Calls 0 to 3 are the clear and the centre point.
    std::size_t at = 4;
    for (const planet& body : planets) {
        EXPECT_EQ(calls[at].args, (std::vector<double>{body.red, body.green, body.blue}));
        EXPECT_EQ(calls[at + 1].args, std::vector<double>{GL_POLYGON});
        const auto outline = discOutline(body);
        for (int i = 0; i < discSegments; ++i)
            EXPECT_EQ(calls[at + 2 + i].args,
                      (std::vector<double>{outline[i].x, outline[i].y, outline[i].z}));
        // Colour, begin and end plus the vertices: the second body starts at 7 + discSegments.
        at += 3 + discSegments;
    }
}

} // namespace
