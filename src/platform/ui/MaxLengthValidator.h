// Limits what the user types into a line edit without cutting a longer text the program set itself
// (QLineEdit::setMaxLength cuts the start text "Enter Chain ID" of a one-character box).
#pragma once

#include <QLineEdit>
#include <QValidator>

namespace ui {

class MaxLengthValidator : public QValidator {
public:
    MaxLengthValidator(QLineEdit* edit, int maxLength) : QValidator(edit), max_(maxLength), current_(edit->text().size())
    {
        // The edit has already taken the new text when it asks, so the length before an edit is kept here.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { current_ = text.size(); });
    }

    State validate(QString& input, int&) const override
    {
        // Shortening a text that is over the limit is always allowed; growing it past the limit never.
        return input.size() <= max_ || input.size() <= current_ ? Acceptable : Invalid;
    }

private:
    int max_;
    qsizetype current_;
};

}  // namespace ui
