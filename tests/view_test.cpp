/*
 * Runs reshapeView against the recorded GL calls, clearing the shared list before each run so that
 * indexes start at 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/glut.h"
#include "render/view.h"
#include "support/gl_recorder.h"

namespace {

TEST(ReshapeView, SetsViewportThenProjectionThenIdentityModelView) {
    recordedCalls().clear();
    reshapeView(500, 250);
    // Order matters: glLoadIdentity and glOrtho act on whichever matrix glMatrixMode selected
    // last.
    const std::vector<std::string> names{"glViewport", "glMatrixMode", "glLoadIdentity",
                                         "glOrtho",    "glMatrixMode", "glLoadIdentity"};
    ASSERT_EQ(recordedNames(), names);
    const auto& calls = recordedCalls();
    EXPECT_EQ(calls[0].args, (std::vector<double>{0, 0, 500, 250}));
    EXPECT_EQ(calls[1].args, std::vector<double>{GL_PROJECTION});
    // The window is twice as wide as high, and so is the volume: 60/500 and 30/250 both give 0.12
    // units per pixel.
    EXPECT_EQ(calls[3].args, (std::vector<double>{-30, 30, -15, 15, -1, 1}));
    EXPECT_EQ(calls[4].args, std::vector<double>{GL_MODELVIEW});
}

TEST(ReshapeView, NoNonFiniteValueReachesGl) {
    // A zero side can make an aspect ratio infinite, or NaN for 0/0.
    for (const auto& size : {std::pair{0, 0}, std::pair{0, 250}, std::pair{250, 0}}) {
        recordedCalls().clear();
        reshapeView(size.first, size.second);
        for (const glCall& call : recordedCalls())
            for (double arg : call.args)
                EXPECT_TRUE(std::isfinite(arg)) << call.name;
    }
}

} // namespace
