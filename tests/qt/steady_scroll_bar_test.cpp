/*
 * Checks that SteadyScrollBar repaints only the area a change makes look different, and that its
 * drawing matches a plain QScrollBar. The fixture puts a 300-pixel-tall bar in its own window,
 * scrolled to the bottom of a 0 to 10000 range with page step 10. It then logs the paint
 * rectangles on the bar and on the window beneath it. Each case applies one change, drains events
 * and checks which area was painted. The cases run in array order, each starting from the state
 * the one before it left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/steady_scroll_bar.h"
#include "tests/qt/screen_grab.h"

namespace {

using platform::qt::SteadyScrollBar;

// A tall bar in a window of its own, scrolled to the bottom of a long range:
// its slider sits there at its shortest.
class SteadyScrollBarTest : public testing::Test {
  protected:
    SteadyScrollBarTest() {
        top.resize(40, 320);
        bar->setGeometry(10, 10, 14, 300);
        bar->setRange(0, 10000);
        bar->setPageStep(10);
        bar->setValue(10000);
        top.show();
        QCoreApplication::processEvents();
        // The filters go in only after the first show has been processed, so the initial paints of
        // the bar and window are not logged.
        bar->installEventFilter(&paints);
        top.installEventFilter(&underneath);
    }

    struct PaintLog final : QObject {
        std::vector<QRect> areas;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) {
                areas.push_back(static_cast<QPaintEvent*>(event)->rect());
            }
            // Returning false lets the paint go on to the widget, so logging does not change what
            // is drawn.
            return false;
        }
    };

    QWidget top;
    SteadyScrollBar* bar = new SteadyScrollBar(Qt::Vertical, &top);
    PaintLog paints;
    PaintLog underneath;
};

TEST_F(SteadyScrollBarTest, EachChangeIsPaintedWhereItShowsAndNowhereElse) {
    enum class Painted { Nothing, AroundTheSlider, Whole };
    struct Case {
        std::string name;
        std::function<void(SteadyScrollBar&)> change;
        Painted painted;
    };
    const Case cases[] = {
        {"the range grows and the value follows",
         [](SteadyScrollBar& b) {
             // Both setters run while a Hold on the bar is alive, and this case expects no paint
             // at all from the pair.
             const SteadyScrollBar::Hold hold(b);
             b.setMaximum(10100);
             b.setValue(10100);
         },
         Painted::Nothing},
        {"the range shrinks, the value follows and the slider grows",
         [](SteadyScrollBar& b) {
             const SteadyScrollBar::Hold hold(b);
             b.setMaximum(20);
             b.setValue(20);
         },
         Painted::AroundTheSlider},
        {"the slider leaves the bottom", [](SteadyScrollBar& b) { b.setValue(10); },
         Painted::Whole},
        {"the slider moves between the ends", [](SteadyScrollBar& b) { b.setValue(5); },
         Painted::AroundTheSlider},
        {"the slider reaches the top", [](SteadyScrollBar& b) { b.setValue(0); }, Painted::Whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paints.areas.clear();
        c.change(*bar);
        QCoreApplication::processEvents();
        switch (c.painted) {
            case Painted::Nothing:
                EXPECT_TRUE(paints.areas.empty());
                break;
            case Painted::AroundTheSlider:
                // Exactly one paint event is expected, and it must be shorter than the bar.
                ASSERT_EQ(paints.areas.size(), 1U);
                EXPECT_LT(paints.areas.front().height(), bar->height());
                break;
            case Painted::Whole:
                ASSERT_EQ(paints.areas.size(), 1U);
                EXPECT_EQ(paints.areas.front(), bar->rect());
                break;
        }
        // Whatever area was painted, the screen grab must equal a fresh whole paint, which catches
        // stale pixels left outside a partial repaint.
        EXPECT_EQ(korvel_test::OnScreen(*bar), korvel_test::WholePaint(*bar));
    }
    // A bar that stays on screen covers its whole area.
    EXPECT_TRUE(underneath.areas.empty());
}

}  // namespace

// The bar draws itself in low bands, away from Qt's fill thread: it must look
// exactly as Qt's own scroll bar does, wherever its slider stands.
TEST_F(SteadyScrollBarTest, LooksAsQtsOwnScrollBar) {
    // A plain QScrollBar gets the same geometry and page step. The pairs put the slider at the
    // bottom of a long and of a short range, between the ends, and at the top.
    QScrollBar plain(Qt::Vertical, &top);
    plain.setGeometry(bar->geometry());
    plain.setPageStep(bar->pageStep());
    for (const auto& [maximum, value] : {std::pair{10000, 10000}, {20, 20}, {20, 7}, {500, 0}}) {
        SCOPED_TRACE(std::to_string(maximum) + " " + std::to_string(value));
        // The cast gives the initializer list one element type, QScrollBar*, so both bars get the
        // same range and value.
        for (QScrollBar* each : {static_cast<QScrollBar*>(bar), &plain}) {
            each->setRange(0, maximum);
            each->setValue(value);
        }
        EXPECT_EQ(korvel_test::WholePaint(*bar), korvel_test::WholePaint(plain));
    }
}
