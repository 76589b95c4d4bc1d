/*
 * Answers the program's questions to the user with Qt dialogs. Each method builds its dialog on
 * the stack over the active window, runs it with exec() until the user closes it, and turns the
 * outcome into a plain answer. Apart from message(), which always returns an Answer, they give an
 * empty optional when the user cancels, so an empty text that was confirmed stays distinct from no
 * answer. The helpers translate between the program's enums and Qt's, and give line breaks and the
 * cancel button one form.
 */
#include "qtdialogs.h"

#include "frmjelszokeres.h"
#include "windowlook.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace pultavo::ui {

namespace {

// Asked anew for each dialog, so a question raised from an open dialog lies over that dialog. It
// is null when no window of the program is active, and the new dialog then has no parent.
QWidget* owner() { return QApplication::activeWindow(); }

// The program's own windows say "Mégsem"; Qt's Hungarian texts say "Mégse".
// One word everywhere: the standard dialogs get the program's.
const QString CancelText = QStringLiteral("Mégsem");

void cancelSaysMegsem(QDialog& dialog)
{
    // Finds only the button rows that exist at the time of the call, so the dialog must be fully
    // built. A row without a cancel button is passed over.
    for (QDialogButtonBox* row : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* cancel = row->button(QDialogButtonBox::Cancel)) cancel->setText(CancelText);
}

// The messages break their lines with CR LF, and some with LF CR; each pair
// (or a lone CR or LF) is one break, which Qt wants as a plain line feed.
// Pairs are taken from the left, so LF CR LF CR is two breaks, not three.
QString displayText(const QString& text)
{
    // The pairs must stand before the single characters in the pattern: otherwise CR LF would
    // match as two breaks and put an empty line into the text.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n\r|\r|\n"));
    QString shown = text;
    return shown.replace(lineEnd, QStringLiteral("\n"));
}

QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok: break;
    }
    return QMessageBox::Ok;
}

QMessageBox::StandardButton qtButton(Answer answer)
{
    switch (answer) {
    case Answer::Yes: return QMessageBox::Yes;
    case Answer::No: return QMessageBox::No;
    case Answer::Cancel: return QMessageBox::Cancel;
    case Answer::Ok: break;
    }
    return QMessageBox::Ok;
}

// The button pressed first when the caller names none: the first one.
Answer firstButton(Buttons buttons)
{
    return buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel ? Answer::Yes : Answer::Ok;
}

// What a box closed without a button (Esc, close box) answers: Cancel where
// there is one, No for Yes/No, OK for a lone OK.
Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::YesNo: return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel: return Answer::Cancel;
    case Buttons::Ok: break;
    }
    return Answer::Ok;
}

// A box closed without a button has no standard button to report, which ends in the default
// branch: for Yes/No that gives No, and for a lone OK it gives Ok.
Answer answerOf(int clicked, Buttons buttons)
{
    switch (clicked) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return escapeAnswer(buttons);
    }
}

} // namespace

Answer QtDialogs::message(const MessageRequest& request)
{
    QMessageBox box(qtIcon(request.icon), request.title, displayText(request.text),
                    qtButtons(request.buttons), owner());
    const Answer preferred = request.defaultButton.value_or(firstButton(request.buttons));
    // A preferred answer that the box has no button for, such as Cancel in a Yes/No box, finds
    // null here and sets no default.
    if (QAbstractButton* button = box.button(qtButton(preferred)))
        box.setDefaultButton(qobject_cast<QPushButton*>(button));
    // Esc is tied to the button escapeAnswer() names, so it gives the same answer whether Qt
    // reports that button or none.
    box.setEscapeButton(box.button(qtButton(escapeAnswer(request.buttons))));
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) cancel->setText(CancelText);
    box.exec();
    // The answer goes by the button's standard role and not by its label, so the renamed cancel
    // button still gives Cancel.
    return answerOf(box.standardButton(box.clickedButton()), request.buttons);
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title,
                                        const QString& defaultText)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(displayText(prompt));
    dialog.setTextValue(defaultText);
    dialog.setCancelButtonText(CancelText);
    // OK on an empty box returns an empty string, not an empty optional.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::password(const QString& caption, const QString& note)
{
    frmJelszoKeres prompt(caption, displayText(note), owner());
    // The result of exec() is not needed: enteredText() holds a value only after OK.
    prompt.exec();
    return prompt.enteredText();
}

std::optional<std::int32_t> QtDialogs::colour(std::int32_t initial)
{
    QColorDialog dialog(colourFromBgr(initial), owner());
    cancelSaysMegsem(dialog);
    // Cancelling gives no colour at all, not the initial one, so the caller can tell it from
    // choosing the same colour again.
    if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return std::nullopt;
    return bgrFromColour(dialog.selectedColor());
}

namespace {
// A file chooser with its types and the program's cancel button.
void prepareFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode accept, QFileDialog::FileMode mode,
                       const QStringList& filters)
{
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    dialog.setNameFilters(filters);
    // A file dialog has its own call for button labels, so cancelSaysMegsem() is not used for it.
    dialog.setLabelText(QFileDialog::Reject, CancelText);
}
} // namespace

std::optional<SaveFileAnswer> QtDialogs::saveFile(const SaveFileRequest& request)
{
    QFileDialog dialog(owner(), request.title, request.suggestedPath);
    prepareFileDialog(dialog, QFileDialog::AcceptSave, QFileDialog::AnyFile, request.filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The answer carries the position of the chosen type in the request's filters: the third one
    // gives 2. A filter that is not found gives -1, which becomes 0, so the index is never
    // negative, but with an empty filter list 0 points at nothing.
    return SaveFileAnswer{dialog.selectedFiles().first(),
                          std::max(0, int(request.filters.indexOf(dialog.selectedNameFilter())))};
}

std::optional<QStringList> QtDialogs::openFiles(const OpenFilesRequest& request)
{
    QFileDialog dialog(owner(), request.title, request.folder);
    // ExistingFiles lets the user pick several files, but only ones that exist; saving uses
    // AnyFile so that a new name can be typed.
    prepareFileDialog(dialog, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles, request.filters);
    // A list that is returned holds at least one path, so callers may take the first without a
    // test.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::folder(const QString& title, const QString& start)
{
    QFileDialog dialog(owner(), title, start);
    // Only a directory can be the answer. There are no file types to set, so prepareFileDialog()
    // is not used.
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::Reject, CancelText);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
}

std::optional<int> QtDialogs::choose(const QString& title, const QString& prompt,
                                     const QStringList& items)
{
    QDialog dialog(owner());
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(displayText(prompt), &dialog));
    auto* list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("chooseList"));
    list->addItems(items);
    // The width is measured from the items, so they must be added first; the extra 40 pixels leave
    // room around the longest one.
    list->setMinimumWidth(list->sizeHintForColumn(0) + 40);
    // With the first item selected, OK can be pressed at once and returns 0.
    if (!items.isEmpty()) list->setCurrentRow(0);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(CancelText);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // A double click makes its item the current one and then accepts, so it gives the same result
    // as selecting the item and pressing OK.
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // An empty list has current row -1, so even OK returns no choice. Otherwise the result is the
    // position in items, counted from 0.
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0) return std::nullopt;
    return list->currentRow();
}

} // namespace pultavo::ui
