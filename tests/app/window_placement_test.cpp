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

// A dragged window stays on the work area; one larger than it always spans
// it, so no part is ever out of reach.
TEST(WindowPlacement, DraggedWindowKeptOnTheWorkArea)
{
    struct Drag {
        RECT window, work, kept;
    } drags[] = {
        {{100, 100, 600, 392}, {0, 0, 1280, 1024}, {100, 100, 600, 392}},     // inside: as dragged
        {{-50, 10, 450, 302}, {0, 0, 1280, 1024}, {0, 10, 500, 302}},         // past the left edge
        {{900, 900, 1400, 1192}, {0, 0, 1280, 1024}, {780, 732, 1280, 1024}}, // past the right and bottom
        {{10, -20, 510, 272}, {0, 30, 1280, 1024}, {10, 30, 510, 322}},       // under a bar above
        {{-900, 5, -400, 297}, {-1024, 0, 0, 768}, {-900, 5, -400, 297}},     // on a monitor to the left
        {{-200, 0, 550, 438}, {0, 0, 640, 480}, {-110, 0, 640, 438}},         // wider: spans the work area
        {{10, 0, 760, 438}, {0, 0, 640, 480}, {0, 0, 750, 438}},
    };
    for (const Drag &d : drags) {
        RECT kept = keptOnWorkArea(d.window, d.work);
        EXPECT_TRUE(EqualRect(&kept, &d.kept)) << d.window.left << "," << d.window.top << " -> " << kept.left << ","
                                               << kept.top << " " << kept.right << "," << kept.bottom;
    }
}

} // namespace
