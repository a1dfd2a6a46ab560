/*
 * Keeps a window's caption, bounds, state, colours, load and show cycle, and the focus among the
 * controls and timers that register with it. Changes made by code reach the attached view through
 * notify; changes from the view come in through viewResized and viewFocused. Load, UnloadEvent and
 * Resize run through runtime_.dispatch, and the code reads their results right after the call, so
 * it relies on dispatch having run the handler by then. normal_ holds the normal bounds, current_
 * the maximised ones.
 */
#include "platform/form.h"

#include <algorithm>
#include <utility>

#include "platform/runtime.h"
#include "platform/runtime_error.h"
#include "platform/timer.h"

namespace platform {

Form::Form(Runtime& runtime, std::u16string name) : runtime_(runtime), name_(std::move(name)) {}

// A window destroyed while shown still tells the runtime it is hidden.
Form::~Form() {
    if (visible_) {
        runtime_.formHidden(*this);
    }
}

void Form::notify(FormProperty property) const {
    if (view_ != nullptr) {
        view_->formChanged(property);
    }
}

void Form::setCaption(std::u16string value) {
    if (value != caption_) {
        caption_ = std::move(value);
        notify(FormProperty::Caption);
    }
}

// A minimised window reads its normal bounds.
const Rect& Form::bounds() const {
    return windowState_ == vbMaximized ? current_ : normal_;
}

// Resize is raised only while shown; a hidden window gets one from Show.
void Form::geometryChanged() {
    notify(FormProperty::Geometry);
    if (visible_) {
        runtime_.dispatch([this] { Resize(); });
    }
}

// A move changes no size, so it raises no Resize.
void Form::setLeft(float value) {
    if (value != normal_.left) {
        normal_.left = value;
        notify(FormProperty::Geometry);
    }
}

void Form::setTop(float value) {
    if (value != normal_.top) {
        normal_.top = value;
        notify(FormProperty::Geometry);
    }
}

void Form::setWidth(float value) {
    setNormalSize(normal_.width, keepsInnerWidth_, value);
}

void Form::setHeight(float value) {
    setNormalSize(normal_.height, keepsInnerHeight_, value);
}

// side and keepsInner refer to the width pair or the height pair, so one body serves both.
void Form::setNormalSize(float& side, bool& keepsInner, float value) {
    if (value < 0) {
        Raise(kErrInvalidPropertyValue);
    }
    // Cleared even when the value is unchanged, so later frame changes alter the inner size
    // instead of the outer one.
    keepsInner = false;  // the outer size is the code's now
    if (value == side) {
        return;
    }
    side = value;
    if (windowState_ == vbMaximized) {
        notify(FormProperty::Geometry);  // takes effect when the window is restored
    } else {
        geometryChanged();
    }
}

// Example: keepsInnerWidth_ set, frame 240, width 4800 (inner 4560); a frame of 300 makes the
// width 4860 and the inner stays 4560. Without the flag the width stays 4800 and the inner becomes
// 4500.
void Form::setFrameSize(float width, float height) {
    const bool outerChanges =
        (keepsInnerWidth_ && width != frameWidth_) || (keepsInnerHeight_ && height != frameHeight_);
    if (keepsInnerWidth_) {
        normal_.width += width - frameWidth_;
    }
    if (keepsInnerHeight_) {
        normal_.height += height - frameHeight_;
    }
    frameWidth_ = width;
    frameHeight_ = height;
    if (outerChanges) {
        notify(FormProperty::Geometry);
    }
}

// Example: an inner width of 4560 with a frame of 240 gives an outer width of 4800.
void Form::setClientSize(float width, float height) {
    normal_.width = width + frameWidth_;
    normal_.height = height + frameHeight_;
    keepsInnerWidth_ = true;
    keepsInnerHeight_ = true;
    notify(FormProperty::Geometry);
}

void Form::setWindowState(std::int16_t value) {
    if (value < vbNormal || value > vbMaximized) {
        Raise(kErrInvalidPropertyValue);
    }
    if (value == windowState_) {
        return;
    }
    windowState_ = value;
    if (value == vbMaximized) {
        // Leaving the maximised state keeps normal_ untouched, so the normal bounds read back as
        // before.
        runtime_.maximizedBounds(current_.left, current_.top, current_.width, current_.height);
    }
    notify(FormProperty::WindowState);
    if (visible_) {
        runtime_.dispatch([this] { Resize(); });
    }
}

// Bounds are always stored, into current_ while maximised and normal_ otherwise; only a size or
// state change raises Resize.
void Form::viewResized(const Rect& bounds, std::int16_t windowState) {
    const bool stateChanged = windowState != windowState_;
    windowState_ = windowState;
    Rect& target = windowState == vbMaximized ? current_ : normal_;
    const bool sizeChanged = bounds.width != target.width || bounds.height != target.height;
    target = bounds;
    if ((stateChanged || sizeChanged) && visible_) {
        runtime_.dispatch([this] { Resize(); });
    }
}

void Form::setEnabled(bool value) {
    if (value != enabled_) {
        enabled_ = value;
        notify(FormProperty::Enabled);
    }
}

void Form::setBackColor(Color value) {
    if (value != backColor_) {
        backColor_ = value;
        notify(FormProperty::BackColor);
    }
}

void Form::setIcon(Picture value) {
    icon_ = std::move(value);
    notify(FormProperty::Icon);
}

void Form::setTopMost(bool value) {
    topMost_ = value;
    notify(FormProperty::TopMost);
}

void Form::Show() {
    if (!loaded_) {
        loaded_ = true;
        // Timers are told after loaded_ is set, so they see the window as loaded.
        for (Timer* timer : timers_) {
            runtime_.timerChanged(*timer);
        }
        runtime_.dispatch([this] { Load(); });
    }
    // A Load handler that called Unload has cleared loaded_ by now.
    if (!loaded_) {
        return;  // the load handler unloaded the window
    }
    if (!visible_) {
        visible_ = true;
        runtime_.formShown(*this);
        notify(FormProperty::Visible);
        // visible_ is set first because canTakeFocus needs the form to accept input; before that
        // the tab order would be empty.
        if (focus_ == nullptr) {
            focusFirst();
        }
        runtime_.dispatch([this] { Resize(); });
        return;
    }
    // Shown again: a minimised window comes back, and the window to the front.
    if (windowState_ == vbMinimized) {
        setWindowState(vbNormal);
    }
    runtime_.formShown(*this);
}

void Form::Unload() {
    if (!loaded_) {
        return;
    }
    std::int16_t cancel = 0;
    // A handler that leaves cancel nonzero keeps the window loaded and shown.
    runtime_.dispatch([this, &cancel] { UnloadEvent(cancel); });
    if (cancel != 0) {
        return;
    }
    loaded_ = false;
    // loaded_ is cleared first, so each timer sees the window unloaded.
    for (Timer* timer : timers_) {
        runtime_.timerChanged(*timer);
    }
    if (visible_) {
        visible_ = false;
        notify(FormProperty::Visible);
        runtime_.formHidden(*this);
    }
    // Cleared so the next Show gives the focus to the first control again.
    focus_ = nullptr;
}

void Form::remove(Control* control) {
    std::erase(controls_, control);
    if (focus_ == control) {
        focus_ = nullptr;
    }
}

void Form::remove(Timer* timer) {
    std::erase(timers_, timer);
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    for (Control* control : controls_) {
        if (control->canTakeFocus()) {
            order.push_back(control);
        }
    }
    // stable_sort keeps controls with equal TabIndex in the order they were created.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->TabIndex() < b->TabIndex();
    });
    return order;
}

void Form::setFocusTo(Control* control) {
    focus_ = control;
}

void Form::focusFirst() {
    const auto order = tabOrder();
    focus_ = order.empty() ? nullptr : order.front();
    if (focus_ != nullptr && focus_->view() != nullptr) {
        focus_->view()->focusRequested();
    }
}

void Form::tabFocus(bool backwards) {
    const auto order = tabOrder();
    if (order.empty()) {
        focus_ = nullptr;
        return;
    }
    auto it = std::find(order.begin(), order.end(), focus_);
    // The focused control can no longer take the focus, so the search goes by TabIndex instead of
    // position.
    if (it == order.end() && focus_ != nullptr) {
        focus_ = nextInTabOrder(*focus_, backwards);  // one disabled while it had the focus
    } else if (it == order.end()) {
        focus_ = backwards ? order.back() : order.front();
    } else if (backwards) {
        // Both directions wrap around the ends of the order.
        focus_ = it == order.begin() ? order.back() : *(it - 1);
    } else {
        focus_ = (it + 1) == order.end() ? order.front() : *(it + 1);
    }
    // order is not empty here, so every branch above leaves focus_ non-null.
    if (focus_->view() != nullptr) {
        focus_->view()->focusRequested();
    }
}

// Searches by TabIndex, not position, so it works for a control missing from the order. Controls
// with the same TabIndex as `control` are passed over; with none further on it wraps to the other
// end, and it gives null only when nothing can take the focus.
Control* Form::nextInTabOrder(const Control& control, bool backwards) const {
    const auto order = tabOrder();
    if (backwards) {
        const auto previous = std::find_if(
            order.rbegin(), order.rend(),
            [&control](const Control* c) { return c->TabIndex() < control.TabIndex(); });
        return previous != order.rend() ? *previous : (order.empty() ? nullptr : order.back());
    }
    const auto next = std::find_if(order.begin(), order.end(), [&control](const Control* c) {
        return c->TabIndex() > control.TabIndex();
    });
    return next != order.end() ? *next : (order.empty() ? nullptr : order.front());
}

void Form::controlHidden(Control& control) {
    if (focus_ != &control) {
        return;
    }
    // Like the real toolkit, the focus moves on to the next control.
    focus_ = nextInTabOrder(control);
    if (focus_ != nullptr && focus_->view() != nullptr) {
        focus_->view()->focusRequested();
    }
}

}  // namespace platform
