/*
 * Watches another program's pane from outside: ParsePanePlace and FormatPanePlace carry the pane's
 * place as one text line between processes, GapsBetweenChanges grabs a fixed patch of it on a
 * steady schedule and times its visible changes, and Percentile sums those times up.
 */
#include "bench/support/pane_watch.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <thread>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

// The lower left of the pane: where a stream's new lines come in.
constexpr int kPatchWidth = 300;
constexpr int kPatchHeight = 160;

// Clamps the patch to the pane and pins it to the lower left; QRect's bottom is top + height - 1,
// so a pane at y 20 that is 100 px high yields a patch from y 20, all of it.
QRect Patch(const QRect& pane) {
    const int width = std::min(kPatchWidth, pane.width());
    const int height = std::min(kPatchHeight, pane.height());
    return {pane.left(), pane.bottom() + 1 - height, width, height};
}

}  // namespace

std::optional<PanePlace> ParsePanePlace(const std::string& line) {
    std::istringstream fields(line);
    std::string word;
    PanePlace place;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Fails when any of the five numbers is missing or the first word is not pane; words after the
    // height are ignored.
    if (!(fields >> word >> place.window >> x >> y >> width >> height) || word != "pane") {
        return std::nullopt;
    }
    place.area = QRect(x, y, width, height);
    return place;
}

std::string FormatPanePlace(const PanePlace& place) {
    char line[128];
    std::snprintf(line, sizeof line, "pane %lu %d %d %d %d", place.window, place.area.x(),
                  place.area.y(), place.area.width(), place.area.height());
    return line;
}

std::vector<double> GapsBetweenChanges(const PanePlace& place, std::chrono::milliseconds span,
                                       std::chrono::milliseconds every) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect patch = Patch(place.area);
    std::vector<double> gaps;
    QImage last;
    std::optional<Clock::time_point> lastChange;
    const auto start = Clock::now();
    // Each grab time steps by `every` from the start, not from the last grab, so a slow grab
    // shortens the next wait instead of shifting all later ones.
    for (auto next = start; next - start < span; next += every) {
        std::this_thread::sleep_until(next);
        const auto at = Clock::now();
        QImage now = screen
                         ->grabWindow(static_cast<WId>(place.window), patch.x(), patch.y(),
                                      patch.width(), patch.height())
                         .toImage();
        // The first grab only sets the reference and the first change only starts the clock, so n
        // changes give n - 1 gaps.
        if (!last.isNull() && now != last) {
            if (lastChange) {
                gaps.push_back(std::chrono::duration<double, std::milli>(at - *lastChange).count());
            }
            lastChange = at;
        }
        last = std::move(now);
    }
    return gaps;
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) {
        return NAN;
    }
    std::sort(values.begin(), values.end());
    // Nearest rank: 10 values at share 0.9 give rank 9, the ninth smallest; the clamp maps share 0
    // to the smallest.
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(values.size())));
    return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

}  // namespace bench
