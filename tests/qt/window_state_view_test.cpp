#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "tests/qt/qt_fixture.h"

namespace {

// Closed maximised last time, with a normal placement of 10500 x 12000
// twips at 600, 600: 700 x 800 pixels at 40, 40.
constexpr const char* kFitsTheScreen =
    "[TamselSet]\nPort=0\nSpeed=6\n[Point]\nTop=600\nLeft=600\nWidth=10500\n"
    "Height=12000\nWindowState=2\n";

// Closed maximised last time, with a normal size far beyond the 800 x 800
// pixels of the screen (the value reads as 1661992960).
constexpr const char* kBeyondTheScreen =
    "[TamselSet]\nPort=0\nSpeed=6\n[Point]\nTop=600\nLeft=600\nWidth=99999999999999999999\n"
    "Height=99999999999999999999\nWindowState=2\n";

class StartedMaximised : public korvel_test::RealMainWindow {
  protected:
    explicit StartedMaximised(const char* settings = kFitsTheScreen) : RealMainWindow(settings) {
        window.Resize = [this] {
            largest = std::max({largest, window.Width(), window.Height()});
            window.Form_Resize();
        };
    }

    std::string saved() const {
        return test_support::ReadBytes(folder.file("korvel.ini")).value_or("");
    }

    // Maximises the window and has the window manager restore it, in each
    // order it may do that; the window must come back to `normal`, shown at
    // `pixels` (outer bounds) where the platform lets it follow.
    void restoreBothWays(const platform::Rect& normal, const QRect& pixels) {
        struct Case {
            const char* how;
            // The window manager restores the window.
            std::function<void(QWidget&)> restore;
            // Whether the window's own pixels can follow on this platform.
            bool placed;
        };
        const Case cases[] = {
            // It gives the window a size of its own choosing first.
            {"SizeBeforeState",
             [](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowNoState); }, true},
            // It says so while the window still has its maximised size.
            {"StateBeforeSize", [](QWidget& w) { w.overrideWindowState(Qt::WindowNoState); },
             false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.how);
            window.setWindowState(platform::vbMaximized);
            QCoreApplication::processEvents();
            ASSERT_TRUE(top()->isMaximized());
            c.restore(*top());
            QCoreApplication::processEvents();
            EXPECT_EQ(window.WindowState(), platform::vbNormal);
            EXPECT_EQ(window.Left(), normal.left);
            EXPECT_EQ(window.Top(), normal.top);
            EXPECT_EQ(window.Width(), normal.width);
            EXPECT_EQ(window.Height(), normal.height);
            if (c.placed) {
                const QMargins frame = top()->windowHandle()->frameMargins();
                EXPECT_EQ(top()->geometry().marginsAdded(frame), pixels);
            }
        }
    }

    // The largest outer side, in twips, that the panes were laid out for.
    float largest = 0;
};

class StartedMaximisedBeyondTheScreen : public StartedMaximised {
  protected:
    StartedMaximisedBeyondTheScreen() : StartedMaximised(kBeyondTheScreen) {}
};

TEST_F(StartedMaximised, RestoringGivesBackTheNormalPlacementAndTheNextSaveWritesIt) {
    restoreBothWays({600, 600, 10500, 12000}, QRect(40, 40, 700, 800));
    ASSERT_TRUE(top()->close());
    const std::string file = saved();
    for (const char* line :
         {"Top=600\n", "Left=600\n", "Width=10500\n", "Height=12000\n", "WindowState=0\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
    }
}

TEST_F(StartedMaximisedBeyondTheScreen, RestoringGivesTheWholeScreenAndTheNextSaveWritesThat) {
    ASSERT_TRUE(top()->isMaximized());
    restoreBothWays({0, 0, 12000, 12000}, QRect(0, 0, 800, 800));
    // Nothing was ever laid out for more than the screen holds.
    EXPECT_LE(std::lround(largest / 15), 800);
    ASSERT_TRUE(top()->close());
    const std::string file = saved();
    for (const char* line :
         {"Top=0\n", "Left=0\n", "Width=12000\n", "Height=12000\n", "WindowState=0\n"}) {
        EXPECT_NE(file.find(line), std::string::npos) << line << " in\n" << file;
    }
}

}  // namespace
