/*
 * Starts the real main window from stored placements on the 800 x 800 screen and checks what is
 * shown and what is saved. Each case writes a settings file into a fresh folder and runs the
 * program. It then checks the outer frame, the maximised state and the pane layout. Closing the
 * window must write the expected placement back. The second run starts from the file the first run
 * wrote, so the placement written on close must reproduce itself.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <string>

#include "console/tamsel.h"
#include "platform/headless/simulated_serial.h"
#include "platform/qt/qt_runtime.h"
#include "platform/utf.h"
#include "tests/support/temp_dir.h"

namespace {

// Formats a rectangle as x,y WxH so a mismatch prints readably in the failure message.
std::string Text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

struct Placement {
    const char* top;
    const char* left;
    const char* width;
    const char* height;
    const char* state;
};

// Builds the settings file with the placement spliced into the [Point] section. The saved file is
// compared to this byte for byte, so key order and newlines must match what the program writes.
std::string SettingsFile(const Placement& p) {
    return std::string("[TamselSet]\nPort=0\nSpeed=6\n[Point]\nTop=") + p.top + "\nLeft=" + p.left +
           "\nWidth=" + p.width + "\nHeight=" + p.height + "\nWindowState=" + p.state + "\n";
}

// One start of the program in `folder`, shown, until its window is closed.
class ProgramRun {
  public:
    explicit ProgramRun(const test_support::TempDir& folder) {
        runtime.App().Title = u"Korvel";
        runtime.App().Path = platform::FromUtf8(folder.path());
        runtime.App().EXEName = u"korvel";
        // The handler is replaced before Show, so every layout made during startup is recorded. It
        // still calls Form_Resize, so the panes are laid out as usual.
        window.Resize = [this] {
            largest = std::max({largest, window.Width(), window.Height()});
            window.Form_Resize();
        };
        window.Show();
        QCoreApplication::processEvents();
    }

    QWidget& top() const { return *runtime.window(window); }
    QWidget& pane() const { return *runtime.widget(window.RTextBuf); }

    platform::QtRuntime runtime;
    platform::headless::SimulatedSerialPorts ports{runtime};
    console::Tamsel window{runtime, ports};
    // The largest outer side, in twips, that a layout of the panes was made for.
    float largest = 0;
};

// The offscreen screen is 800 x 800 pixels, 12000 x 12000 twips, all of it
// available; the frame takes 2 pixels on each side.
TEST(StoredWindowSize, AWindowTooLargeForTheScreenTakesTheScreenAndKeepsThatRunAfterRun) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 800, 800));
    constexpr const char* kWrapped = "99999999999999999999";  // reads as 1661992960
    struct Case {
        const char* name;
        Placement stored;
        QRect shown;  // the outer bounds as shown
        bool maximised;
        Placement saved;
    };
    // Example: in Ordinary, Left 5175 and Width 8235 twips at 15 twips per pixel give 345 and 549
    // pixels. APixelWiderThanTheScreen stores 12015 twips, which is 801 pixels, so the window is
    // cut to 12000 wide and moved to Left 0.
    const Case cases[] = {
        {"Ordinary",
         {"1035", "5175", "8235", "10000", "0"},
         {345, 69, 549, 667},
         false,
         {"1035", "5175", "8235", "10000", "0"}},
        {"AsLargeAsTheScreen",
         {"300", "450", "12000", "12000", "0"},
         {30, 20, 800, 800},
         false,
         {"300", "450", "12000", "12000", "0"}},
        {"WithinHalfAPixelOfTheScreen",
         {"300", "450", "12007", "12007", "0"},
         {30, 20, 800, 800},
         false,
         {"300", "450", "12007", "12007", "0"}},
        {"APixelWiderThanTheScreen",
         {"300", "450", "12015", "6000", "0"},
         {0, 20, 800, 400},
         false,
         {"300", "0", "12000", "6000", "0"}},
        {"FarTallerThanTheScreen",
         {"300", "450", "8000", "600000", "0"},
         {30, 0, 533, 800},
         false,
         {"0", "450", "8000", "12000", "0"}},
        {"FarLargerThanTheScreen",
         {"50", "50", "600000", "600000", "0"},
         {0, 0, 800, 800},
         false,
         {"0", "0", "12000", "12000", "0"}},
        {"Wrapped",
         {"50", "50", kWrapped, kWrapped, "0"},
         {0, 0, 800, 800},
         false,
         {"0", "0", "12000", "12000", "0"}},
        {"WrappedAndMaximised",
         {"50", "50", kWrapped, kWrapped, "2"},
         area,
         true,
         {"0", "0", "12000", "12000", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempDir folder;
        test_support::WriteBytes(folder.file("korvel.ini"), SettingsFile(c.stored));
        // The file the first close leaves must start the second run the same way.
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            ProgramRun program(folder);
            QWidget& top = program.top();
            EXPECT_EQ(top.isMaximized(), c.maximised);
            EXPECT_EQ(Text(top.frameGeometry()), Text(c.shown));
            // Dividing by 15 turns twips into pixels. No layout may be made for more than the
            // 800-pixel screen, even when the stored size is far beyond it.
            EXPECT_LE(std::lround(program.largest / 15), 800);
            // The panes are laid out inside what is shown.
            EXPECT_LE(program.pane().geometry().right(), top.width());
            EXPECT_LE(program.pane().geometry().bottom(), top.height());
            ASSERT_TRUE(top.close());
            EXPECT_EQ(test_support::ReadBytes(folder.file("korvel.ini")), SettingsFile(c.saved));
        }
    }
}

}  // namespace
