#pragma once

#include <QLineEdit>
#include <QValidator>
#include <memory>

#include "platform/controls.h"
#include "platform/qt/bound_widget.h"

namespace platform::qt {

// TextBox: a one-line edit whose text and selection the model always holds.
// What the operator brings in (a paste, a drop, a middle-click, an input
// method's text) ends at its first line break, as in any one-line box.
class TextBoxWidget final : public BoundTextWidget<QLineEdit> {
  public:
    TextBoxWidget(TextBox& box, Runtime& runtime, QWidget* parent);
    ~TextBoxWidget() override;

  protected:
    void applyProperty(Property property) override;
    void applyColors() override;

  private:
    TextBox& box() const { return *static_cast<TextBox*>(control()); }
    void showText();
    void showSelection();
    void limitLength();
    void edited(const QString& text);
    void selectionMoved();
    // Every change of the edit's text passes here before the edit takes it.
    class FirstLineOnly final : public QValidator {
      public:
        explicit FirstLineOnly(const TextBoxWidget& box) : box_(box) {}
        State validate(QString& input, int& pos) const override;

      private:
        const TextBoxWidget& box_;
    };
    std::unique_ptr<FirstLineOnly> firstLineOnly_;
    bool syncing_ = false;
};

// The edit that turns `before` into `after`: the unchanged head and tail are left out.
struct TextEdit {
    std::int32_t start = 0;
    std::int32_t removed = 0;
    std::u16string inserted;
};
TextEdit DiffText(std::u16string_view before, std::u16string_view after);

// The operator's edit turned `before` into `after` and left the caret at the
// end of what it inserted: the inserted text is cut at its first CR or LF.
// Returns whether anything was cut.
bool KeepFirstLine(std::u16string_view before, std::u16string& after, std::int32_t& caret);

}  // namespace platform::qt
