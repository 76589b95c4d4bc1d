// The cash book commands on files in a temporary folder: the rebuild with
// its totals and balance, the hover totals, recording, deleting one and
// all, the correction, and a failure of every file call of each change.

#include "cashbook/cashcommands.h"
#include "support/cashfixture.h"
#include "support/failingfileops.h"
#include "support/scripteddialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <array>
#include <functional>

using namespace pultavo;
using namespace pultavo::cashbook;
using namespace pultavo::test;

// Lets recordingAsksThenAppends use a book as a column of its test table.
Q_DECLARE_METATYPE(CashBook)

namespace {

// Ten characters, the full width of the date field in a record. The day is a Thursday, which
// unreadableDateIsReported relies on.
const QString D = QStringLiteral("2026.03.05");
// Compared whole, so the spelling, the blanks and the line ends belong to the expected text.
const QString Hiba75 = QStringLiteral("Ismeretlen hiba.\r\nA hiba fajtálya:  Hiba a fájl elérésekorPR. Hibakód :     75\r\n");
// What an input/output error of the disk shows (the failing file layer's error).
const QString Hiba68 = QStringLiteral("A kívánt eszköz nem elérhető.\r\nPR. Hibakód :     68\r\n");

// The first value is the window's own book, and the third is the book its hover total adds up,
// with the last value as the text before the sum. Only this setup has true as its second value,
// and only its rebuild gives a balance.
const BookSetup Expenses{CashBook::Kiadasok, true, CashBook::Bevetele, QStringLiteral("Bevétel:  ")};
const BookSetup Revenues{CashBook::Bevetele, false, CashBook::Kiadasok, QStringLiteral("Kiadások:  ")};
const BookSetup Invoices{CashBook::Elvitel, false, CashBook::Elvitel, QStringLiteral("Elvitel:  ")};

// Fills a description with blanks to the width at which the expense and revenue records store it.
// A longer text is not cut.
QString pad(const QString& s, int w = 50) { return s.leftJustified(w, u' '); }

// Takes the shown text of each line, so that a whole list can be compared in one step.
QStringList texts(const CashLines& lines)
{
    QStringList out;
    for (qsizetype i = 0; i < lines.size(); ++i) out << lines[i].text;
    return out;
}

} // namespace

class TestCashCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnv> env_;

private slots:
    // QTest calls this before each data row as well as before each test, so no row sees the files
    // of the one before.
    void init() { env_ = std::make_unique<TestEnv>(); }
    void cleanup() { env_.reset(); }

    // --- ListaFeltoltes -------------------------------------------------

    void emptyOrMissingFileLeavesTheLabels_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << true;
        QTest::newRow("empty") << false;
    }
    // The 800 in the revenues would give a balance if the rebuild went on past an expense book
    // without records. The last check wants the expense file to be there afterwards, also in the
    // row that writes none.
    void emptyOrMissingFileLeavesTheLabels()
    {
        QFETCH(bool, missing);
        if (!missing) writeBook(CashBook::Kiadasok, {});
        writeBook(CashBook::Bevetele, {{D, 800, "bev"}});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(Expenses, memo);
        QVERIFY(r.ok);
        QVERIFY(r.lines.isEmpty());
        QVERIFY(!r.setLabels); // neither total nor balance, though revenues exist
        QVERIFY(QFileInfo(cashBookPath(dataRoot(), CashBook::Kiadasok)).isFile());
    }

    // The two sides are summed differently. Expenses count only when above zero: 1000 + 234 =
    // 1234. Revenues count whatever their sign: 5000 - 700 + 0 = 4300. The balance is therefore
    // 4300 - 1234 = 3066.
    void totalsAndBalanceSkipHiddenRecords()
    {
        // Records no window writes any more, put there by hand.
        writeBook(CashBook::Kiadasok, {{D, 1000, "a"}, {D, 0, "nulla"}, {D, -300, "negatív"}, {"", 0, ""}, {D, 234, "b"}});
        writeBook(CashBook::Bevetele, {{D, 5000, "x"}, {D, -700, "negatív bevétel"}, {D, 0, ""}});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(Expenses, memo);
        QVERIFY(r.ok);
        // The list line is built of the date, four blanks, the amount set right in seven places,
        // two blanks, the padded description, six blanks and the record number.
        QCOMPARE(texts(r.lines), QStringList({D + "    " + "   1000" + "  " + pad("a") + "      1",
                                               D + "    " + "    234" + "  " + pad("b") + "      5"}));
        // The second line shown is the fifth record: hidden records still count in the numbering,
        // and later deletions and corrections go by this number, not by the place in the list.
        QCOMPARE(r.lines[1].rec, 5);
        QVERIFY(r.setLabels);
        QCOMPARE(r.osszes, QStringLiteral("1 234 Ft."));
        // Every revenue record counts in the balance, the negative one too.
        QCOMPARE(r.egyenleg.value(), QStringLiteral("3 066 Ft."));
    }

    // No revenues are written here, so they count as 0 and the balance is 0 - 1500. The sign
    // stands before the grouped digits.
    void negativeBalanceAndNoRevenues()
    {
        writeBook(CashBook::Kiadasok, {{D, 1500, "a"}});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        QCOMPARE(listaFeltoltes(Expenses, memo).egyenleg.value(), QStringLiteral("-1 500 Ft."));
    }

    // A book whose records are all hidden is not the same as an empty book. The list is empty in
    // both cases, but here the labels are set: the total to 0 and the balance to 300 - 0.
    void onlyHiddenEntriesShowZeroTotal()
    {
        writeBook(CashBook::Kiadasok, {{"", 0, ""}});
        writeBook(CashBook::Bevetele, {{D, 300, "x"}});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(Expenses, memo);
        QVERIFY(r.lines.isEmpty());
        QVERIFY(r.setLabels);
        QCOMPARE(r.osszes, QStringLiteral("0 Ft."));
        QCOMPARE(r.egyenleg.value(), QStringLiteral("300 Ft."));
    }

    void windowsWithoutBalance_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("revenues") << 0;
        QTest::newRow("invoices") << 1;
    }
    // The negative record is left out of both the list and the total, so the sum is 10 and not 6.
    // The balance must be unset, which differs from the blank text that a failed read gives.
    void windowsWithoutBalance()
    {
        QFETCH(int, which);
        const BookSetup setup = which == 0 ? Revenues : Invoices;
        writeBook(setup.book, {{D, 10, "x"}, {D, -4, "y"}});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(setup, memo);
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.osszes, QStringLiteral("10 Ft."));
        QVERIFY(!r.egyenleg);
    }

    // The memo lives across the three blocks, because it is what keeps a repeated failure quiet.
    // Each block has its own dialogs, so a message is counted only where it is expected.
    void readFailureIsReportedOnceNotShownAsEmpty()
    {
        // A folder where the file should be cannot be read as records.
        QVERIFY(QDir(env_->workingDir()).mkdir(QStringLiteral("kiadasok.dat")));
        writeBook(CashBook::Bevetele, {{D, 300, "x"}});
        FailureMemo memo;
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Ok);
            const Rebuild r = listaFeltoltes(Expenses, memo);
            QVERIFY(!r.ok);
            QVERIFY(r.lines.isEmpty());
            // The labels are to be set, but to blank texts. Leaving them alone would keep an old
            // total on the screen, and "0 Ft." would pass off an unreadable book as an empty one.
            QVERIFY(r.setLabels);
            QCOMPARE(r.osszes, QString()); // not "0 Ft."
            QCOMPARE(r.egyenleg.value(), QString());
            QCOMPARE(dialogs.last().message.text, Hiba75);
            QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        }
        {
            ScriptedDialogs dialogs; // the same failure again: no second message
            QVERIFY(!listaFeltoltes(Expenses, memo).ok);
            // The hover of the revenues window reads the same expense file, so with the shared
            // memo it stays quiet too and gives no total.
            QVERIFY(!hoverTotal(Revenues, memo));
        }
        // The folder has to go before a file of the same name can be written. With the cause gone,
        // the same memo must not stop the rebuild from succeeding.
        QVERIFY(QDir(env_->workingDir()).rmdir(QStringLiteral("kiadasok.dat")));
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        {
            ScriptedDialogs dialogs;
            QVERIFY(listaFeltoltes(Expenses, memo).ok);
        }
    }

    // The expenses were read, so their line stays in the list although the rebuild as a whole is
    // not ok. Only the balance, which needs both books, is blanked.
    void failedRevenueReadBlanksTheBalance()
    {
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        QVERIFY(QDir(env_->workingDir()).mkdir(QStringLiteral("bevetele.dat")));
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(Expenses, memo);
        QVERIFY(!r.ok);
        QCOMPARE(r.lines.size(), 1);
        QCOMPARE(r.egyenleg.value(), QString());
    }

    // --- Hover totals ---------------------------------------------------

    void hoverTotals_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("text");
        QTest::newRow("expenses show revenues") << 0 << "Bevétel:  1 200 Ft.";
        QTest::newRow("revenues show expenses") << 1 << "Kiadások:  40 Ft.";
        QTest::newRow("invoices show take-away entries") << 2 << "Elvitel:  7 000 Ft.";
    }
    // The negative records are left out here, so the revenues show 1200 and not 1100, unlike in
    // the balance, where they count. The invoices window adds up its own book: 3000 + 4000 = 7000.
    void hoverTotals()
    {
        QFETCH(int, which);
        writeBook(CashBook::Kiadasok, {{D, 40, "k"}, {D, -5, "neg"}});
        writeBook(CashBook::Bevetele, {{D, 1200, "b"}, {D, -100, "neg"}});
        writeBook(CashBook::Elvitel, {{D, 3000, "e"}, {D, 4000, "f"}});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        const BookSetup setups[] = {Expenses, Revenues, Invoices};
        // If there is no total, the dash makes the comparison fail with a readable text.
        QTEST(hoverTotal(setups[which], memo).value_or(QStringLiteral("-")), "text");
    }

    // No result is the sign to leave the tooltip as it is. A sum of 0 would replace it.
    void hoverWithoutRecordsKeepsTheTooltip()
    {
        writeBook(CashBook::Bevetele, {});
        ScriptedDialogs dialogs;
        FailureMemo memo;
        QVERIFY(!hoverTotal(Expenses, memo));
    }

    // --- Day name -------------------------------------------------------

    void unreadableDateIsReported()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!selectedDayName(QStringLiteral("xx.03.05      100")));
        QCOMPARE(dialogs.last().message.text, QStringLiteral("   Típus hiba !\r\n \r\nPR. Hibakód :     13\r\n"));
        QCOMPARE(selectedDayName(QStringLiteral("2026.03.05    100")).value(), QStringLiteral("Csütörtök"));
    }

    // --- Recording ------------------------------------------------------

    void refusedAmounts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << "" << "Nincs beírva az összeg!";
        QTest::newRow("zero") << "0" << "Az összeg nem lehet nulla!";
        QTest::newRow("negative") << "-500" << "Az összeg nem lehet negatív!";
        QTest::newRow("letters") << "abc" << "Az összeg csak egész szám lehet";
        QTest::newRow("decimals") << "12,5" << "Az összeg csak egész szám lehet";
        QTest::newRow("too large") << "2147483648" << "Az összeg legfeljebb 2 147 483 647 Ft lehet!";
    }
    // The single expected answer is Ok, so the refusal comes before the Yes or No question is put.
    // The outcome asks for the focus on the amount box, and the file must stay the same byte for
    // byte.
    void refusedAmounts()
    {
        QFETCH(QString, amount);
        QFETCH(QString, reason);
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const Outcome o = recordEntry(CashBook::Kiadasok, {D, amount, QStringLiteral("kenyér")});
        QVERIFY(!o.changed);
        QVERIFY(o.focusAmount);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral("! HIBA !"));
        QCOMPARE(m.icon, Icon::Exclamation);
        // Only the start is compared, since the message may go on after the reason.
        QVERIFY2(m.text.startsWith(reason), qPrintable(m.text));
        QCOMPARE(bookBytes(CashBook::Kiadasok), before);
    }

    void recordingAsksThenAppends_data()
    {
        QTest::addColumn<CashBook>("book");
        QTest::addColumn<int>("width");
        QTest::newRow("expenses") << CashBook::Kiadasok << 50;
        QTest::newRow("revenues") << CashBook::Bevetele << 50;
        QTest::newRow("invoices") << CashBook::Elvitel << 80;
    }
    // The description fills the field to its last character, 50 for expenses and revenues but 80
    // for invoices, and is made of accented letters. A wrong width for the book, or a limit
    // counted in bytes of a longer encoding, would shorten it.
    void recordingAsksThenAppends()
    {
        QFETCH(CashBook, book);
        QFETCH(int, width);
        writeBook(book, {{D, 100, "a"}});
        const QString leiras = QString(width, u'é');
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Yes);
        const Outcome o = recordEntry(book, {QStringLiteral("2026.03.04"), QStringLiteral(" 1500"), leiras});
        QVERIFY(o.changed);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral(" Rögzítés !"));
        QCOMPARE(m.buttons, Buttons::YesNo);
        QCOMPARE(m.icon, Icon::Question);
        // The leading blank of the typed " 1500" does not stop the number from being read. The
        // question shows the amount without grouping, while the one for deletion shows "2 500
        // Ft.".
        QCOMPARE(m.text, QStringLiteral("Biztos jók az adatok ?\n\rÖsszeg:  1500 Ft.\n\r"));
        QCOMPARE(cashEntryCount(dataRoot(), book), 2);
        // Records are numbered from 1, so the appended one is record 2.
        const CashEntry e = readCashEntry(dataRoot(), book, 2).entry.value();
        QCOMPARE(e.Datum, QStringLiteral("2026.03.04"));
        QCOMPARE(e.Osszeg, 1500);
        QCOMPARE(e.Leiras, leiras); // the whole description
    }

    // The amount was good, so a No must not send the focus back to the amount box as a refusal
    // does.
    void recordingAnsweredNo()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::No);
        const Outcome o = recordEntry(CashBook::Kiadasok, {D, QStringLiteral("10"), QStringLiteral("x")});
        QVERIFY(!o.changed);
        QVERIFY(!o.focusAmount);
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Kiadasok), 0);
    }

    // --- Deleting -------------------------------------------------------

    void deleteOne_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Answer::Yes;
        QTest::newRow("no") << Answer::No;
    }
    // Deleting one entry blanks its record in place and does not move the others up. The file
    // keeps its three records, so the entry after the deleted one is still number 3, and a number
    // held by a list stays true.
    void deleteOne()
    {
        QFETCH(Answer, answer);
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}, {D, 2500, "b"}, {D, 300, "c"}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(answer);
        const Outcome o = deleteEntry(CashBook::Kiadasok, 2);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral(" TÖRLÉS !"));
        QCOMPARE(m.buttons, Buttons::YesNo);
        QCOMPARE(m.icon, Icon::Question);
        QCOMPARE(m.text, "Biztos törölhető a(z)\n\r\n\r" + pad("b") + "\n\r2 500 Ft.\n\r\n\r   Tétel?");
        QCOMPARE(o.changed, answer == Answer::Yes);
        if (answer == Answer::No) {
            QCOMPARE(bookBytes(CashBook::Kiadasok), before);
            return;
        }
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Kiadasok), 3);
        // A record of this book takes 64 bytes: 10 for the date, 4 for the amount and 50 for the
        // description. The second one therefore starts at byte 64, and blanked it holds blanks
        // around a zero amount.
        QCOMPARE(bookBytes(CashBook::Kiadasok).mid(64, 64), QByteArray(10, ' ') + QByteArray(4, '\0') + QByteArray(50, ' '));
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Kiadasok, 3).entry->Osszeg, 300);
    }

    // Record number 0 means that nothing is selected. The book holds one blanked record, so it is
    // not empty, and the missing selection is reported at once without a question first.
    void deleteWithoutSelectionIsReported()
    {
        writeBook(CashBook::Kiadasok, {{"", 0, ""}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!deleteEntry(CashBook::Kiadasok, 0).changed);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
        QVERIFY(dialogs.last().message.text.endsWith(QStringLiteral("PR. Hibakód :     6\r\n")));
        QCOMPARE(bookBytes(CashBook::Kiadasok), before);
    }

    // The same call with number 0 on a book without records ends silently, so the check for an
    // empty book has to come before the one for the selection.
    void deleteInAnEmptyFileDoesNothing()
    {
        ScriptedDialogs dialogs;
        QVERIFY(!deleteEntry(CashBook::Kiadasok, 0).changed);
        QVERIFY(dialogs.asked().isEmpty());
    }

    // Only records 5 and 10005 get an amount, as these are the numbers from 1 to 10005 that leave
    // 5 when divided by 10000. The list shows just the two, and their last four digits are alike.
    void entryBeyondRecord9999()
    {
        QList<Rec> recs;
        for (int i = 1; i <= 10005; ++i) recs.append({D, i % 10000 == 5 ? 5 : 0, QStringLiteral("r%1").arg(i)});
        writeBook(CashBook::Bevetele, recs);
        ScriptedDialogs dialogs;
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(Revenues, memo);
        QCOMPARE(r.lines.size(), 2);
        QCOMPARE(r.lines[0].rec, 5);
        QCOMPARE(r.lines[1].rec, 10005);
        QVERIFY(r.lines[1].text.endsWith(QStringLiteral("      10005")));
        dialogs.expectMessage(Answer::Yes);
        // The number comes from the line's rec field and not from its text. Cut to four digits,
        // 10005 would become 0005 and the deletion would hit record 5, which the last check rules
        // out.
        QVERIFY(deleteEntry(CashBook::Bevetele, r.lines[1].rec).changed);
        QVERIFY(dialogs.last().message.text.contains(pad(QStringLiteral("r10005"))));
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Bevetele, 10005).entry->Osszeg, 0);
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Bevetele, 5).entry->Osszeg, 5);
    }

    void deleteAll_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::newRow("yes") << Answer::Yes;
        QTest::newRow("no") << Answer::No;
    }
    // This removes the file itself instead of blanking its records, and only that of the given
    // book: the expenses keep their entry.
    void deleteAll()
    {
        QFETCH(Answer, answer);
        writeBook(CashBook::Elvitel, {{D, 100, "a"}});
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(answer);
        // The qualified name is needed because the test slot is also called deleteAll and would
        // hide the command.
        QCOMPARE(cashbook::deleteAll(CashBook::Elvitel).changed, answer == Answer::Yes);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral(" TÖRLÉS !"));
        QCOMPARE(m.text, QStringLiteral("Biztos törölhető az összes adat ?\n\r\n\r   Még  V I S S Z A léphet!\n\r\n\r"
                                        "A NEM gomb megnyomásával..."));
        QCOMPARE(QFileInfo::exists(cashBookPath(dataRoot(), CashBook::Elvitel)), answer == Answer::No);
        QCOMPARE(cashEntryCount(dataRoot(), CashBook::Kiadasok), 1);
    }

    // The question is put before the file is looked for, so two messages come: the Yes, then the
    // report that the file was not found.
    void deleteAllOfAMissingFileIsReported()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
        QVERIFY(!cashbook::deleteAll(CashBook::Kiadasok).changed);
        QCOMPARE(dialogs.last().message.text, QStringLiteral("\r\nA file nem található !\r\nPR. Hibakód :     53\r\n"));
    }

    // --- Correction -----------------------------------------------------

    void correctionKeyWithoutSelection()
    {
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        QCOMPARE(modositandoTetel(0), 0);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral("! HIBA !"));
        QCOMPARE(m.icon, Icon::Exclamation);
        QCOMPARE(m.text, QStringLiteral("Nincs kijelölve a módosítani\r\nkívánt tétel a listán!\r\n\r\nPótold...\r\n"));
        QCOMPARE(modositandoTetel(12345), 12345);
    }

    // The amount comes as bare digits without grouping, ready for an edit box, and the description
    // with the blanks that fill its field.
    void loadingShowsTheStoredEntry()
    {
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}, {D, 2500, "tej"}});
        ScriptedDialogs dialogs;
        const auto original = loadOriginal(CashBook::Kiadasok, 2).value();
        QCOMPARE(original.ft, QStringLiteral("2500"));
        QCOMPARE(original.szoveg, pad(QStringLiteral("tej")));
        // No message is expected yet at this point, so the missing selection has to end silently.
        // Record 3, past the end of the book, gives nothing as well but is reported.
        QVERIFY(!loadOriginal(CashBook::Kiadasok, 0));
        dialogs.expectMessage(Answer::Ok);
        QVERIFY(!loadOriginal(CashBook::Kiadasok, 3)); // gone meanwhile: reported
    }

    void correction_data()
    {
        QTest::addColumn<QString>("ujFt");
        QTest::addColumn<QString>("ujSzoveg");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored");
        QTest::newRow("new amount and text") << "2000" << " kenyér " << "2 000 Ft." << 2000;
        // An empty amount box is accepted in a correction. The question then shows no digits at
        // all, only " Ft.", but the record gets 0, as with a typed "0".
        QTest::newRow("both boxes empty") << "" << "" << " Ft." << 0;
        QTest::newRow("zero empties the entry") << "0" << "x" << "0 Ft." << 0;
    }
    // A correction rewrites the amount and the description of one record and keeps its date. The
    // other record must not change.
    void correction()
    {
        QFETCH(QString, ujFt);
        QFETCH(QString, ujSzoveg);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        writeBook(CashBook::Bevetele, {{D, 100, "a"}, {QStringLiteral("2026.03.01"), 2500, "tej"}});
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Yes);
        QVERIFY(modositas(CashBook::Bevetele, 2, {ujFt, ujSzoveg}).changed);
        const MessageRequest& m = dialogs.last().message;
        QCOMPARE(m.title, QStringLiteral(" TÖRLÉS !"));
        QCOMPARE(m.buttons, Buttons::YesNo);
        QCOMPARE(m.icon, Icon::Question);
        // The question shows the new description trimmed, but the record keeps it as typed: "
        // kenyér " is stored with its leading blank, and the trailing one is lost in the padding.
        QCOMPARE(m.text, "Biztos módosítható \r\nEREDETI adatok:\r\n" + pad("tej") + "\r\n2 500 Ft.\r\n\r\n"
                         "MÓDOSÍTOTT adatok:\r\n" + shown + "\r\n" + ujSzoveg.trimmed() + "\r\n\r\n   Tétel?");
        const CashEntry e = readCashEntry(dataRoot(), CashBook::Bevetele, 2).entry.value();
        QCOMPARE(e.Datum, QStringLiteral("2026.03.01"));
        QCOMPARE(int(e.Osszeg), stored);
        QCOMPARE(e.Leiras, pad(ujSzoveg));
        QCOMPARE(readCashEntry(dataRoot(), CashBook::Bevetele, 1).entry->Osszeg, 100);
        FailureMemo memo;
        const Rebuild r = listaFeltoltes(Revenues, memo);
        // An entry corrected to 0 disappears from the list but its record remains, so the list
        // falls to one line. With 2000 both lines stay and the corrected one is still number 2.
        QCOMPARE(r.lines.size(), stored > 0 ? 2 : 1);
        QCOMPARE(r.lines[r.lines.size() - 1].rec, stored > 0 ? 2 : 1); // keeps its place and number
    }

    void correctionRefusals_data()
    {
        QTest::addColumn<QString>("ujFt");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not a number") << "abc" << "Az összeg csak egész szám lehet";
        QTest::newRow("negative") << "-5" << "Az összeg nem lehet negatív!";
        QTest::newRow("too large") << "3000000000" << "Az összeg legfeljebb";
    }
    // As with a new entry, a bad amount is refused before the question, and the focus goes to the
    // amount box. Empty and zero are absent from these rows because a correction accepts them.
    void correctionRefusals()
    {
        QFETCH(QString, ujFt);
        QFETCH(QString, reason);
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::Ok);
        const Outcome o = modositas(CashBook::Kiadasok, 1, {ujFt, QStringLiteral("b")});
        QVERIFY(!o.changed);
        QVERIFY(o.focusAmount);
        QCOMPARE(dialogs.last().message.title, QStringLiteral("! HIBA !"));
        QVERIFY(dialogs.last().message.text.startsWith(reason));
        QCOMPARE(bookBytes(CashBook::Kiadasok), before);
    }

    void correctionAnsweredNo()
    {
        writeBook(CashBook::Kiadasok, {{D, 100, "a"}});
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        ScriptedDialogs dialogs;
        dialogs.expectMessage(Answer::No);
        QVERIFY(!modositas(CashBook::Kiadasok, 1, {QStringLiteral("5"), QStringLiteral("b")}).changed);
        QCOMPARE(bookBytes(CashBook::Kiadasok), before);
    }

    // --- Failures of the file layer -------------------------------------

    // The cash book's changes, by the rows of the fault tests.
    static std::array<std::function<Outcome()>, 4> commands()
    {
        // The places in this array are the command numbers of the test rows, so both must be
        // changed together. They are functions and not results because the tests run the same
        // command again and again on a freshly written book.
        return {
            [] { return recordEntry(CashBook::Kiadasok, {D, QStringLiteral("700"), QStringLiteral("új")}); },
            [] { return deleteEntry(CashBook::Kiadasok, 2); },
            [] { return modositas(CashBook::Kiadasok, 2, {QStringLiteral("9"), QStringLiteral("más")}); },
            [] { return cashbook::deleteAll(CashBook::Kiadasok); },
        };
    }

    void everyFailedChangeLeavesTheFile_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("append") << 0;
        QTest::newRow("blank") << 1;
        QTest::newRow("rewrite") << 2;
        QTest::newRow("delete the file") << 3;
    }
    // Round n lets the n-th file call fail, so the failure moves one call further each time. For a
    // command with three calls, rounds 1 to 3 each break one, and round 4 counts 3 < 4 and ends
    // the loop.
    void everyFailedChangeLeavesTheFile()
    {
        QFETCH(int, command);
        const auto run = commands();
        int failures = 0;
        for (int n = 1;; ++n) {
            // Written anew in each round, and before the failing layer is set up, so that the
            // calls made here are not counted.
            writeBook(CashBook::Kiadasok, {{D, 100, "a"}, {D, 200, "b"}});
            const QByteArray before = bookBytes(CashBook::Kiadasok);
            ScriptedDialogs dialogs;
            // The second answer is for the error message. When the change goes through, that
            // message is not asked for, and clear() drops what is left of the script.
            dialogs.expectMessage(Answer::Yes).expectMessage(Answer::Ok);
            FailingFileOps ops(n);
            const Outcome o = run[command]();
            if (ops.calls() < n) {
                // Past the last call: the change went through.
                QVERIFY(o.changed);
                QVERIFY(bookBytes(CashBook::Kiadasok) != before);
                dialogs.clear();
                break;
            }
            if (o.changed) { // a failed folder sync after a removal is not a failure
                dialogs.clear();
                continue;
            }
            ++failures;
            QCOMPARE(dialogs.asked().size(), 2);
            QCOMPARE(dialogs.last().message.title, QStringLiteral("! H I B A ! "));
            QCOMPARE(dialogs.last().message.text, Hiba68);
            // The message alone is not enough: a failed command must also leave the book as it
            // was, with no half of the change written.
            QVERIFY2(bookBytes(CashBook::Kiadasok) == before, qPrintable(QStringLiteral("call %1").arg(n)));
        }
        // Without this, a command whose file calls did not go through the failing layer would end
        // in round 1 and pass untested.
        QVERIFY(failures >= 1);
    }

    // The power fails at every change of each command, or right after it
    // ended: the book is as it was or as the command left it, and a command
    // that reported success left nothing that the cut could take away.
    void everyCommandOutlivesAPowerCut_data() { everyFailedChangeLeavesTheFile_data(); }
    // An undisturbed run gives the bytes of the finished change first. The loop then cuts the
    // power at one change after another, each time on a book put back to its start, and compares
    // what remains with these two states.
    void everyCommandOutlivesAPowerCut()
    {
        QFETCH(int, command);
        const auto run = commands();
        const auto seed = [] { writeBook(CashBook::Kiadasok, {{D, 100, "a"}, {D, 200, "b"}}); };
        seed();
        const QByteArray before = bookBytes(CashBook::Kiadasok);
        QByteArray after;
        {
            ScriptedDialogs dialogs;
            dialogs.expectMessage(Answer::Yes);
            QVERIFY(run[command]().changed);
            after = bookBytes(CashBook::Kiadasok);
        }
        bool sawBefore = false;
        for (int n = 1;; ++n) {
            seed();
            const int code = FailingFileOps::runDying(n, FailingFileOps::Mode::Die, true, [&] {
                ScriptedDialogs dialogs;
                dialogs.expectMessage(Answer::Yes);
                // The result is kept before the script is cleared, as it decides how the run is
                // judged.
                const bool changed = run[command]().changed;
                dialogs.clear();
                return changed;
            });
            const QByteArray now = bookBytes(CashBook::Kiadasok);
            const QString where = QStringLiteral("power cut at change %1").arg(n);
            if (code == 0) {
                // Exit code 0 means that the command had reported success, so the old state is no
                // longer accepted here: the finished change must have outlasted the cut.
                QVERIFY2(now == after, qPrintable(where));
                break;
            }
            QVERIFY2(code == FailingFileOps::DiedExitCode, qPrintable(where));
            // A cut in the middle may leave the old book or the new one. Anything else, such as a
            // shortened file or half a record, fails.
            QVERIFY2(now == before || now == after, qPrintable(where));
            sawBefore = sawBefore || now == before;
        }
        // At least one cut has to come before the change took effect. If the new state were found
        // each time, the loop would not have shown that the old book survives.
        QVERIFY(sawBefore);
    }
};

// Runs without a GUI application: the questions and messages are answered by the scripted dialogs,
// so no window is needed.
QTEST_GUILESS_MAIN(TestCashCommands)
#include "tst_cashcommands.moc"
