/*
 * Holds the state every control on a window shares and keeps the control's view informed of it. A
 * control adds itself to its form when built and removes itself when destroyed, so the form's list
 * and focus never point at a control that is gone. Most setters store a value and call notify only
 * when it differs; notify forwards the changed property to the attached view, if there is one. The
 * four geometry setters all go through Move. The focus is recorded by the form: hasFocus reads it,
 * SetFocus writes it, and hiding a control lets the form pass it on.
 */
#include "platform/control.h"

#include <utility>

#include "platform/form.h"
#include "platform/runtime_error.h"

namespace platform {

Control::Control(Form& form, ControlKind kind, std::u16string name, std::int16_t index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    form_.add(this);
}

Control::~Control() {
    form_.remove(this);
}

void Control::notify(Property property) const {
    if (view_ != nullptr) {
        view_->propertyChanged(property);
    }
}

void Control::setLeft(float value) {
    Move(value, top_, width_, height_);
}
void Control::setTop(float value) {
    Move(left_, value, width_, height_);
}
void Control::setWidth(float value) {
    Move(left_, top_, value, height_);
}
void Control::setHeight(float value) {
    Move(left_, top_, width_, value);
}

// A negative width or height goes to Raise with kErrInvalidPropertyValue; bounds equal to the
// current ones send no Geometry notice.
void Control::Move(float left, float top, float width, float height) {
    if (width < 0 || height < 0) {
        Raise(kErrInvalidPropertyValue);
    }
    if (left == left_ && top == top_ && width == width_ && height == height_) {
        return;
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notify(Property::Geometry);
}

void Control::setVisible(bool value) {
    if (value != visible_) {
        visible_ = value;
        notify(Property::Visible);
        // Only hiding matters to the form: if this control held the focus, the form moves it to
        // the next control in tab order.
        if (!value) {
            form_.controlHidden(*this);
        }
    }
}

void Control::setEnabled(bool value) {
    if (value != enabled_) {
        enabled_ = value;
        notify(Property::Enabled);
    }
}

void Control::setBackColor(Color value) {
    if (value != backColor_) {
        backColor_ = value;
        notify(Property::BackColor);
    }
}

void Control::setForeColor(Color value) {
    if (value != foreColor_) {
        foreColor_ = value;
        notify(Property::ForeColor);
    }
}

void Control::setFont(const platform::Font& value) {
    if (!(value == font_)) {
        font_ = value;
        notify(Property::Font);
    }
}

void Control::setToolTipText(std::u16string value) {
    if (value != toolTip_) {
        toolTip_ = std::move(value);
        notify(Property::ToolTipText);
    }
}

void Control::setTabIndex(std::int16_t value) {
    if (value != tabIndex_) {
        tabIndex_ = value;
        notify(Property::TabIndex);
    }
}

void Control::setMousePointer(std::int16_t value) {
    if (value != mousePointer_) {
        mousePointer_ = value;
        notify(Property::MousePointer);
    }
}

// Pictures are not compared, so every assignment notifies; the view hears of the icon as a
// MousePointer change.
void Control::setMouseIcon(Picture value) {
    mouseIcon_ = std::move(value);
    notify(Property::MousePointer);
}

// focusable() is virtual and false for labels and lines, so those never enter the tab order.
bool Control::canTakeFocus() const {
    return focusable() && enabled_ && visible_ && form_.acceptsInput();
}

bool Control::hasFocus() const {
    return form_.ActiveControl() == this;
}

// The form's record changes before the view is asked, so hasFocus is already true when the view
// reacts.
void Control::SetFocus() {
    if (!canTakeFocus()) {
        Raise(kErrInvalidCall);
    }
    form_.setFocusTo(this);
    if (view_ != nullptr) {
        view_->focusRequested();
    }
}

// The same test as canTakeFocus without focusable(), so a label or line passes it too.
bool Control::acceptsInput() const {
    return enabled_ && visible_ && form_.acceptsInput();
}

}  // namespace platform
