#pragma once

#include <QRect>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Where another program's receive pane stands on the display: its top-level
// window and the pane's area inside it, as "pane <window> <x> <y> <w> <h>".
struct PanePlace {
    unsigned long window = 0;
    QRect area;
};
std::optional<PanePlace> ParsePanePlace(const std::string& line);
std::string FormatPanePlace(const PanePlace& place);

// Grabs a patch of the pane's pixels every `every` for `span` and returns
// the times, in ms, between one visible change and the next.
std::vector<double> GapsBetweenChanges(const PanePlace& place, std::chrono::milliseconds span,
                                       std::chrono::milliseconds every);

// The value below which `share` of the figures lie.
double Percentile(std::vector<double> values, double share);

}  // namespace bench
