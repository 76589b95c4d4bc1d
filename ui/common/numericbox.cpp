#include "numericbox.h"

#include "core/numtext.h"

namespace pultavo::ui {

namespace {

void dropTrailingNonNumeric(QLineEdit* box, const QString& text)
{
    if (text.isEmpty() || isNumericEntry(text)) return;
    // Removing one character re-checks the shorter text, as a change would;
    // done in a loop so that a long pasted text cannot recurse deeply.
    QString kept = text;
    do {
        kept.chop(1);
    } while (!kept.isEmpty() && !isNumericEntry(kept));
    box->setText(kept);
    box->setCursorPosition(int(kept.size()));
    box->setFocus();
}

} // namespace

void keepNumericOnly(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textChanged, box,
                     [box](const QString& text) { dropTrailingNonNumeric(box, text); });
}

void makePasswordBox(QLineEdit* box)
{
    box->setEchoMode(QLineEdit::Password);
    // The style's own mask character (a dot in most) gives way to "*".
    box->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    QFont font = box->font();
    font.setPointSize(12);
    font.setBold(true);
    box->setFont(font);
    keepNumericOnly(box);
}

} // namespace pultavo::ui
