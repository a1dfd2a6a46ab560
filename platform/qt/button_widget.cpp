#include "platform/qt/button_widget.h"

#include <QStyleOptionButton>
#include <vector>

#include "platform/qt/qt_convert.h"

namespace platform::qt {
namespace {

// The style caches a button's drawn face under the identity of the palette it
// is drawn with, and each widget given colours of its own has a palette of
// its own. A window made anew (the About box at each open) would leave faces
// in the cache that nothing finds again, until the cache is full (10 MB).
// Buttons drawn in the same colours share one palette, so they share faces.
QPalette SharedPalette(const QPalette& palette) {
    constexpr std::size_t kMostKept = 32;  // a program's buttons use a few
    static std::vector<QPalette> kept;
    for (const QPalette& known : kept) {
        if (known == palette) {
            QPalette shared = known;
            // Disabled or in an inactive window: the colours of that state.
            shared.setCurrentColorGroup(palette.currentColorGroup());
            return shared;
        }
    }
    if (kept.size() < kMostKept) {
        kept.push_back(palette);
    }
    return palette;
}

}  // namespace

ButtonWidget::ButtonWidget(CommandButton& button, Runtime& runtime, QWidget* parent)
    : BoundWidget<QPushButton>(button, runtime, parent) {
    setAutoDefault(false);
    setDefault(button.Default());
    keep(connect(this, &QPushButton::clicked, this,
                 [this] { raiseEvent([](Control& control) { control.Click(); }); }));
}

void ButtonWidget::applyProperty(Property property) {
    if (property == Property::Caption) {
        setText(ToQString(static_cast<CommandButton*>(control())->Caption()));
    }
}

void ButtonWidget::applyColors() {
    setColors({QPalette::Button}, {QPalette::ButtonText}, false);
}

void ButtonWidget::initStyleOption(QStyleOptionButton* option) const {
    QPushButton::initStyleOption(option);
    option->palette = SharedPalette(option->palette);
}

}  // namespace platform::qt
