// The real dialogs: message boxes, the input box, the password prompt opened
// modally, the colour conversion, and Qt's texts in Hungarian.

#include "support/modalhelper.h"
#include "ui/common/frmjelszokeres.h"
#include "ui/common/qtdialogs.h"
#include "ui/common/translations.h"
#include "ui/common/windowlook.h"

#include <QDir>
#include <QFile>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace pultavo;
using namespace pultavo::test;
using pultavo::ui::QtDialogs;

// Opens the program's real dialogs and answers them as a user would. A dialog call blocks until
// its window closes, so each test first hands onNextModal a function that reads the open window,
// types or clicks, and closes it; what it read is kept in local variables and compared after the
// call returns. The Hungarian texts and locale are installed once, before the first test, and the
// caption and locale tests rest on them. The declarations make the optional and enum types usable
// as columns of test data.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Buttons)
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(std::optional<Answer>)

namespace {
// Button texts may carry an & before their shortcut letter; without it "&Igen" and "Igen" compare
// equal.
QString withoutMnemonic(QString text) { return text.remove(u'&'); }

// Looks for the translation file in the folder Qt itself names, so that a machine without it skips
// the test of Qt's own words instead of failing it.
bool hungarianQtTextsInstalled()
{
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath)
                         + QStringLiteral("/qtbase_hu.qm"));
}
} // namespace

class TestQtDialogs : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs initTestCase once before the other tests, so each of them finds the translations
    // in place.
    void initTestCase() { ui::installHungarianTranslations(*QCoreApplication::instance()); }

    void messageAnswers_data();
    void messageAnswers();
    void messageShowsTextTitleAndIcon_data();
    void messageShowsTextTitleAndIcon();
    void inputBox_data();
    void inputBox();
    void passwordPromptIsModal();
    void passwordPromptNoteAndWidth_data();
    void passwordPromptNoteAndWidth();
    void colourConversion_data();
    void colourConversion();
    void cancelIsOneWord_data();
    void cancelIsOneWord();
    void standardButtonsSpeakHungarian();
    void hungarianLocaleIsDefault();
};

void TestQtDialogs::messageAnswers_data()
{
    QTest::addColumn<Buttons>("buttons");
    QTest::addColumn<std::optional<Answer>>("preferred");
    QTest::addColumn<int>("key");
    QTest::addColumn<Answer>("answer");
    // Empty means that the caller prefers no button; Enter then gives the first one.
    const std::optional<Answer> firstOne;
    QTest::newRow("OK, Enter") << Buttons::Ok << firstOne << int(Qt::Key_Return) << Answer::Ok;
    // With a single button Esc has to give that button's answer, as there is no other to return.
    QTest::newRow("OK, Esc") << Buttons::Ok << firstOne << int(Qt::Key_Escape) << Answer::Ok;
    QTest::newRow("Yes/No, Enter on the first")
        << Buttons::YesNo << firstOne << int(Qt::Key_Return) << Answer::Yes;
    // The preferred button takes Enter over from Yes, which would have it as the first.
    QTest::newRow("Yes/No, Enter on No")
        << Buttons::YesNo << std::optional(Answer::No) << int(Qt::Key_Return) << Answer::No;
    // There is no Cancel here, so Esc counts as No.
    QTest::newRow("Yes/No, Esc") << Buttons::YesNo << firstOne << int(Qt::Key_Escape) << Answer::No;
    QTest::newRow("OK/Cancel, Esc")
        << Buttons::OkCancel << firstOne << int(Qt::Key_Escape) << Answer::Cancel;
    QTest::newRow("Yes/No/Cancel, Enter on Cancel")
        << Buttons::YesNoCancel << std::optional(Answer::Cancel) << int(Qt::Key_Return)
        << Answer::Cancel;
    // Once there is a Cancel, Esc means Cancel and no longer No.
    QTest::newRow("Yes/No/Cancel, Esc")
        << Buttons::YesNoCancel << firstOne << int(Qt::Key_Escape) << Answer::Cancel;
}

void TestQtDialogs::messageAnswers()
{
    QFETCH(Buttons, buttons);
    QFETCH(std::optional<Answer>, preferred);
    QFETCH(int, key);
    QFETCH(Answer, answer);
    // The function has to be in place before message is called, since that call does not return
    // while the box is open.
    onNextModal([key](QWidget* modal) { QTest::keyClick(modal, Qt::Key(key)); });
    QtDialogs dialogs;
    QCOMPARE(dialogs.message(QStringLiteral("Biztos?"), QStringLiteral("Kérdés"), buttons,
                             Icon::Question, preferred),
             answer);
}

void TestQtDialogs::messageShowsTextTitleAndIcon_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("CR LF") << QStringLiteral("Első sor\r\nmásodik sor") << QStringLiteral("Első sor\nmásodik sor");
    // Here the pairs are LF CR. The text between a(z) and Kávé holds two of them and becomes two
    // line feeds, and the one at the end becomes one.
    QTest::newRow("LF CR, as the cash book's questions")
        << QStringLiteral("Biztos törölhető a(z)\n\r\n\rKávé\n\r") << QStringLiteral("Biztos törölhető a(z)\n\nKávé\n");
    // The pairs must be taken from the left: CR LF, CR LF gives two line feeds. Taking the LF CR
    // in the middle first would tear both pairs apart and leave a lone CR and a lone LF around it.
    QTest::newRow("CR LF twice is one empty line")
        << QStringLiteral("A\r\n\r\nB") << QStringLiteral("A\n\nB");
    QTest::newRow("lone line feed") << QStringLiteral("A\nB") << QStringLiteral("A\nB");
}

void TestQtDialogs::messageShowsTextTitleAndIcon()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QString boxText, title;
    // Starts with a value other than the expected Critical, so the comparison holds only if the
    // box was really read.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        boxText = box->text();
        title = box->windowTitle();
        icon = box->icon();
        // The click ends the blocking call, so it comes after everything has been read from the
        // box.
        box->button(QMessageBox::Ok)->click();
    });
    QtDialogs dialogs;
    dialogs.message(text, QStringLiteral("HIBA!"), Buttons::Ok, Icon::Critical);
    QCOMPARE(boxText, shown);
    QCOMPARE(title, QStringLiteral("HIBA!"));
    QCOMPARE(icon, QMessageBox::Critical);
}

void TestQtDialogs::inputBox_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<std::optional<QString>>("result");
    // The expected text is the offered 2026.03.05 with the typed 12 behind it, which shows that
    // the default can be edited and is returned with the changes.
    QTest::newRow("OK") << true << std::optional<QString>("2026.03.0512");
    QTest::newRow("cancelled") << false << std::optional<QString>();
}

void TestQtDialogs::inputBox()
{
    QFETCH(bool, confirm);
    QFETCH(std::optional<QString>, result);
    QString title, label, shownDefault;
    onNextModal([&](QWidget* modal) {
        auto* box = qobject_cast<QInputDialog*>(modal);
        if (!box) return;
        title = box->windowTitle();
        label = box->labelText();
        // Read before any key is typed, as the typing below changes it.
        shownDefault = box->textValue();
        auto* edit = box->findChild<QLineEdit*>();
        // The input dialog opens with its text selected, and typing would replace it. Moving to
        // the end without marking drops the selection, so the 12 is appended.
        edit->end(false);
        QTest::keyClicks(edit, "12");
        // Esc comes after the typing too: a cancelled box must give no answer even though its text
        // was changed.
        QTest::keyClick(edit, confirm ? Qt::Key_Return : Qt::Key_Escape);
    });
    QtDialogs dialogs;
    // The line break in the prompt is a Crlf, and the label is expected to hold a single line feed
    // in its place, as in the message box.
    const auto answer = dialogs.input(QStringLiteral("Zárás dátuma:") + Crlf + QStringLiteral("(éééé.hh.nn)"),
                                      QStringLiteral("Zárás"), QStringLiteral("2026.03.05"));
    QCOMPARE(answer, result);
    QCOMPARE(title, QStringLiteral("Zárás"));
    QCOMPARE(label, QStringLiteral("Zárás dátuma:\n(éééé.hh.nn)"));
    QCOMPARE(shownDefault, QStringLiteral("2026.03.05"));
}

void TestQtDialogs::passwordPromptIsModal()
{
    QString caption;
    onNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<ui::frmJelszoKeres*>(modal);
        if (!prompt) return;
        caption = prompt->windowTitle();
        auto* box = prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword"));
        // The letter is typed on purpose: the box drops it, and 4x321 comes back as 4321.
        QTest::keyClicks(box, "4x321");
        QTest::keyClick(box, Qt::Key_Return);
    });
    QtDialogs dialogs;
    QCOMPARE(dialogs.password(QStringLiteral("Jelszó kérés Záráshoz"), QString()), std::optional<QString>("4321"));
    QCOMPARE(caption, QStringLiteral("Jelszó kérés Záráshoz"));
}

void TestQtDialogs::passwordPromptNoteAndWidth_data()
{
    QTest::addColumn<QString>("note");
    QTest::newRow("master password set") << QString();
    QTest::newRow("none set yet") << QStringLiteral("Még nincs mester jelszó beállítva.\r\nÁllítsd be!");
}

// The prompt is as wide as its title needs, and shows the note when there is one.
void TestQtDialogs::passwordPromptNoteAndWidth()
{
    QFETCH(QString, note);
    const QString caption = QStringLiteral("Jelszó kérés Felhasználó Törléshez");
    QString shownNote;
    int width = 0;
    onNextModal([&](QWidget* modal) {
        auto* prompt = qobject_cast<ui::frmJelszoKeres*>(modal);
        if (!prompt) return;
        // Width and note are read while the prompt is open, before Esc closes it.
        width = prompt->width();
        // The label counts only when it is visible; otherwise shownNote stays empty, which is what
        // the row without a note expects.
        if (auto* label = prompt->findChild<QLabel*>(QStringLiteral("lbMegjegyzes")); label && label->isVisible())
            shownNote = label->text();
        QTest::keyClick(prompt->findChild<QLineEdit*>(QStringLiteral("txtPassword")), Qt::Key_Escape);
    });
    QtDialogs dialogs;
    // Esc gives an empty optional, which differs from an optional holding an empty password.
    QCOMPARE(dialogs.password(caption, note), std::optional<QString>());
    // Covers both rows: an empty note stays empty, and the other is expected with its CR LF turned
    // into a line feed.
    QCOMPARE(shownNote, QString(note).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The caption is measured in the font Qt keeps for the title bars of its own subwindows. The
    // prompt must be wider than the text alone.
    QVERIFY(width > QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption));
}

void TestQtDialogs::colourConversion_data()
{
    QTest::addColumn<int>("bgr");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red") << 0x0000FF << QColor(255, 0, 0);
    QTest::newRow("green") << 0x00FF00 << QColor(0, 255, 0);
    QTest::newRow("blue") << 0xFF0000 << QColor(0, 0, 255);
    // Red is in the lowest byte: 0x123456 splits into red 0x56, green 0x34 and blue 0x12. Three
    // different bytes also show up a swap that the pure colours might hide.
    QTest::newRow("mixed") << 0x123456 << QColor(0x56, 0x34, 0x12);
}

void TestQtDialogs::colourConversion()
{
    QFETCH(int, bgr);
    QFETCH(QColor, colour);
    QCOMPARE(ui::colourFromBgr(bgr), colour);
    // The way back must give the same number, so a stored colour survives being read and written
    // again.
    QCOMPARE(ui::bgrFromColour(colour), bgr);
}

void TestQtDialogs::standardButtonsSpeakHungarian()
{
    if (!hungarianQtTextsInstalled()) QSKIP("Qt's Hungarian texts are not installed");
    // This box is built directly, without QtDialogs, so its buttons carry the words of Qt's own
    // translation.
    QMessageBox box(QMessageBox::Question, QStringLiteral("Figyelem!"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(withoutMnemonic(box.button(QMessageBox::Yes)->text()), QStringLiteral("Igen"));
    QCOMPARE(withoutMnemonic(box.button(QMessageBox::No)->text()), QStringLiteral("Nem"));
    // Qt's word has no m at the end; the dialogs opened through QtDialogs must say "Mégsem"
    // instead.
    QCOMPARE(withoutMnemonic(box.button(QMessageBox::Cancel)->text()), QStringLiteral("Mégse"));
}

// The program's windows say "Mégsem"; every standard dialog says the same.
void TestQtDialogs::cancelIsOneWord_data()
{
    QTest::addColumn<QString>("dialog");
    // The name is both the row's label and its data, and it must match one of the comparisons in
    // the test. A name without a match would open no dialog, and the empty list of captions would
    // fail.
    for (const char* d : {"message", "input", "colour", "choose", "save file", "folder"}) QTest::newRow(d) << d;
}

void TestQtDialogs::cancelIsOneWord()
{
    QFETCH(QString, dialog);
    QStringList captions;
    onNextModal([&captions](QWidget* modal) {
        // Hidden buttons are left out, since their captions never reach the user.
        for (const QPushButton* b : modal->findChildren<QPushButton*>())
            if (b->isVisible()) captions << withoutMnemonic(b->text());
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QtDialogs dialogs;
    if (dialog == "message") dialogs.message(QStringLiteral("?"), QStringLiteral("Kérdés"), Buttons::OkCancel);
    if (dialog == "input") dialogs.input(QStringLiteral("Dátum:"), QStringLiteral("Zárás"), QString());
    if (dialog == "colour") dialogs.colour(0x00FFFFFF);
    if (dialog == "choose") dialogs.choose(QStringLiteral("Visszaállítás"), QStringLiteral("Melyik?"), {"a", "b"});
    if (dialog == "save file") dialogs.saveFile({QStringLiteral("Mentés"), QDir::tempPath(), {"CSV (*.csv)"}});
    if (dialog == "folder") dialogs.folder(QStringLiteral("Mappa"), QDir::tempPath());
    QVERIFY2(captions.contains(QStringLiteral("Mégsem")), qPrintable(captions.join(u'|')));
    // The list is searched for whole captions, so "Mégsem" does not count as "Mégse".
    QVERIFY2(!captions.contains(QStringLiteral("Mégse")), qPrintable(captions.join(u'|')));
}

void TestQtDialogs::hungarianLocaleIsDefault()
{
    // A QLocale made without arguments is the program's default one, which the installation in
    // initTestCase has to have set, whatever the system's language is.
    QCOMPARE(QLocale().language(), QLocale::Hungarian);
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qtdialogs.moc"
