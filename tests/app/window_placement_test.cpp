#include "app/window_placement.h"
#include <gtest/gtest.h>

namespace {

struct Case {
    SIZE window;
    RECT work;
    POINT expected;
};

TEST(WindowPlacement, CentresOnTheWorkAreaAndKeepsTheTopLeftOnIt)
{
    const Case cases[] = {
        {{500, 292}, {0, 0, 640, 480}, {70, 94}},
        {{500, 292}, {0, 0, 1280, 1024}, {390, 366}},
        {{500, 292}, {0, 0, 640, 440}, {70, 74}},        // a task bar below
        {{500, 292}, {100, 30, 740, 510}, {170, 124}},   // a second monitor, a bar above
        {{500, 292}, {-1024, 0, 0, 768}, {-762, 238}},   // a monitor left of the main one
        {{501, 293}, {0, 0, 640, 480}, {69, 93}},        // odd sizes round down
        {{800, 563}, {0, 0, 640, 480}, {0, 0}},          // larger: its top left stays on
        {{640, 480}, {0, 0, 640, 480}, {0, 0}},
        {{500, 600}, {0, 0, 640, 480}, {70, 0}},
    };
    for (const Case &c : cases) {
        POINT at = centredOnWorkArea(c.window, c.work);
        EXPECT_EQ(c.expected.x, at.x) << c.window.cx << " x " << c.window.cy << " on " << c.work.right;
        EXPECT_EQ(c.expected.y, at.y) << c.window.cx << " x " << c.window.cy << " on " << c.work.bottom;
    }
}

} // namespace
