#include <gtest/gtest.h>

#include <malloc.h>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "about/about_box_opener.h"
#include "tests/qt/qt_fixture.h"

namespace {

// The About box of the real main window.
class AboutBoxView : public korvel_test::RealMainWindow {
  protected:
    // Double-clicks the main window's background, below the left column.
    void doubleClickBackground() {
        QTest::mouseDClick(top()->windowHandle(), Qt::LeftButton, {}, QPoint(50, 560));
        QCoreApplication::processEvents();
    }
    about::frmAbout& box() {
        if (opener.box() == nullptr) {
            throw std::runtime_error("no About box");
        }
        return *opener.box();
    }
    QWidget* boxWindow() const { return runtime.window(*opener.box()); }
    // Esc in the box; then the closed window goes, as the program's event
    // loop lets it go once the key's handling is over.
    void closeWithEscape() {
        QTest::keyClick(boxWindow(), Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    about::AboutBoxOpener opener{window};
};

TEST_F(AboutBoxView, InnerAreaIsTheDesignsWhateverFrameTheWindowManagerDraws) {
    doubleClickBackground();
    QWidget* shown = boxWindow();
    ASSERT_NE(shown, nullptr);
    // 5730 x 3195 twips inside, the frame drawn around it.
    EXPECT_EQ(shown->size(), QSize(382, 213));
    const QMargins frame = shown->windowHandle()->frameMargins();
    EXPECT_EQ(box().frameWidth(), static_cast<float>((frame.left() + frame.right()) * 15));
    EXPECT_EQ(box().frameHeight(), static_cast<float>((frame.top() + frame.bottom()) * 15));
    EXPECT_EQ(box().ScaleWidth(), 5730);
    EXPECT_EQ(box().ScaleHeight(), 3195);
    EXPECT_EQ(box().Width(), 5730 + box().frameWidth());
}

TEST_F(AboutBoxView, TheWindowManagersMinimiseDoesNotTakeTheBoxOutOfSight) {
    doubleClickBackground();
    QWidget* shown = boxWindow();
    ASSERT_NE(shown, nullptr);
    shown->showMinimized();  // as the window manager's own minimise button would
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown->isMinimized());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(box().WindowState(), platform::vbNormal);
}

TEST_F(AboutBoxView, EveryDoubleClickShowsTheBoxAgainRestoredAndActive) {
    doubleClickBackground();
    QWidget* shown = boxWindow();
    ASSERT_NE(shown, nullptr);
    box().setWindowState(platform::vbMinimized);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown->isMinimized());
    top()->activateWindow();
    QCoreApplication::processEvents();
    doubleClickBackground();
    EXPECT_EQ(boxWindow(), shown);  // the same box
    EXPECT_FALSE(shown->isMinimized());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(box().WindowState(), platform::vbNormal);
    EXPECT_EQ(QApplication::activeWindow(), shown);
}

// Bytes the program has allocated and not freed.
long long HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<long long>(info.uordblks + info.hblkhd);
}

TEST_F(AboutBoxView, EachOpenAndCloseLeavesNothingBehind) {
    const auto openAndClose = [this] {
        doubleClickBackground();
        ASSERT_NE(boxWindow(), nullptr);
        boxWindow()->repaint();  // everything drawn, as on screen
        closeWithEscape();
        ASSERT_FALSE(box().loaded());
    };
    for (int i = 0; i < 3; ++i) {
        openAndClose();
    }
    const auto widgets = QApplication::allWidgets().size();
    const auto windows = QGuiApplication::allWindows().size();
    const long long heap = HeapInUse();
    constexpr int kOpens = 40;
    for (int i = 0; i < kOpens; ++i) {
        openAndClose();
    }
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_EQ(QGuiApplication::allWindows().size(), windows);
    // One box's drawn button alone takes about 10 kB.
    EXPECT_LT(HeapInUse() - heap, kOpens * 1024LL);
}

}  // namespace
