// F1 on a desktop that cannot open the help pages: they show in the
// program's own help window, with their pictures, and their links work.

#include "ui/common/helpwindow.h"
#include "ui/common/shell.h"

#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

using namespace pultavo::ui;

namespace {

class FakeShell : public pultavo::ui::Shell {
public:
    bool opens = false;
    QStringList asked;
    bool openFile(const QString& path) override
    {
        asked << path;
        return opens;
    }
};

const QString Help = QStringLiteral(PULTAVO_SOURCE_DIR "/Help");

// The pictures the shown page names, and how many of them could be loaded.
std::pair<int, int> pictures(QTextBrowser* browser)
{
    int named = 0, loaded = 0;
    QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            ++named;
            const QVariant image = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
            // Kept as the file's bytes or, once drawn, as the picture itself.
            loaded += !image.value<QImage>().isNull() || !image.toByteArray().isEmpty();
        }
    return {named, loaded};
}

// The browser of the help window a parent opened; nothing when it has none.
QTextBrowser* helpBrowser(const QWidget& parent)
{
    auto* window = parent.findChild<frmSugo*>();
    return window ? window->findChild<QTextBrowser*>(QStringLiteral("txSugo")) : nullptr;
}

QString pageText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestHelpWindow : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setShell(nullptr); }

    // The help comes with the program (beside a folder installation's
    // executable, in <prefix>/share/pultavo for a package), whichever data
    // folder the run works on.
    void helpPagesLieWithTheProgram()
    {
        pultavo::test::TestEnv env;
        QCOMPARE(helpPagePath(QStringLiteral("zaras.htm")),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/Help/zaras.htm"));
    }

    void desktopOpensThePage()
    {
        FakeShell desktop;
        desktop.opens = true;
        setShell(&desktop);
        QWidget main;
        openHelpPage(Help + QStringLiteral("/Pultavo.htm"), &main);
        QCOMPARE(desktop.asked, QStringList{Help + QStringLiteral("/Pultavo.htm")});
        QVERIFY(!main.findChild<frmSugo*>());
    }

    void ownWindowWithPicturesAndLinks()
    {
        FakeShell bare;
        setShell(&bare);
        QWidget main;
        main.show();
        openHelpPage(Help + QStringLiteral("/Pultavo.htm"), &main);
        auto* window = main.findChild<frmSugo*>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        auto* browser = window->findChild<QTextBrowser*>(QStringLiteral("txSugo"));
        QCOMPARE(browser->source(), QUrl::fromLocalFile(Help + QStringLiteral("/Pultavo.htm")));
        QVERIFY(browser->toPlainText().contains(QStringLiteral("Pultavo")));
        const auto [named, loaded] = pictures(browser);
        QVERIFY(named > 0);
        QCOMPARE(loaded, named);

        // A link to another page opens it here; Back returns.
        browser->setSource(QUrl(QStringLiteral("adatok.htm")));
        QCOMPARE(browser->source().fileName(), QStringLiteral("adatok.htm"));
        QVERIFY(!browser->toPlainText().isEmpty());
        auto* back = window->findChild<QPushButton*>(QStringLiteral("cmdVissza"));
        QVERIFY(back->isEnabled());
        back->click();
        QCOMPARE(browser->source().fileName(), QStringLiteral("Pultavo.htm"));

        // F1 again: the same window, no second one.
        openHelpPage(Help + QStringLiteral("/Pultavo.htm"), &main);
        QCOMPARE(main.findChildren<frmSugo*>().size(), 1);
    }

    // A window's own page opens in the help window; "Kezdőlap" leads to the
    // contents page, not back to the page it was opened on.
    void homeIsTheContentsPage()
    {
        FakeShell bare;
        setShell(&bare);
        QWidget shiftAccount;
        openHelpPage(Help + QStringLiteral("/elszamolas.htm"), &shiftAccount);
        QTextBrowser* browser = helpBrowser(shiftAccount);
        QVERIFY(browser);
        QCOMPARE(browser->source().fileName(), QStringLiteral("elszamolas.htm"));
        shiftAccount.findChild<QPushButton*>(QStringLiteral("cmdKezdolap"))->click();
        QCOMPARE(browser->source(), QUrl::fromLocalFile(Help + QStringLiteral("/Pultavo.htm")));
    }

    // In the program's own help window a picture stands in a block of its
    // own: beside the text of a paragraph it would stretch that line to the
    // picture's height and push the picture off to the right.
    void picturesStandApart_data() { linksOfEveryPage_data(); }

    void picturesStandApart()
    {
        QFETCH(QString, page);
        QTextBrowser browser;
        browser.setSearchPaths({Help});
        browser.setSource(QUrl::fromLocalFile(Help + u'/' + page));
        for (QTextBlock block = browser.document()->begin(); block.isValid(); block = block.next()) {
            bool picture = false;
            QString text;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat()) picture = true;
                else text += it.fragment().text();
            }
            QVERIFY2(!picture || text.trimmed().isEmpty(), qPrintable(text.trimmed()));
        }
    }

    // Every page's links lead to a page of the help (and to a place on it
    // that is there), its pictures are in the folder, and the contents page
    // links every page.
    void linksOfEveryPage_data()
    {
        QTest::addColumn<QString>("page");
        for (const QString& page : QDir(Help).entryList({QStringLiteral("*.htm")}, QDir::Files))
            QTest::newRow(qPrintable(page)) << page;
    }

    void linksOfEveryPage()
    {
        QFETCH(QString, page);
        const QString text = pageText(Help + u'/' + page);
        QVERIFY(!text.isEmpty());
        static const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]+)\""));
        for (auto it = reference.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(2);
            if (target.startsWith(QStringLiteral("http"))) continue;
            const QString file = target.section(u'#', 0, 0);
            const QString anchor = target.section(u'#', 1);
            const QString path = Help + u'/' + (file.isEmpty() ? page : file);
            QVERIFY2(QFile::exists(path), qPrintable(target));
            if (!anchor.isEmpty())
                QVERIFY2(pageText(path).contains(QStringLiteral("id=\"") + anchor + u'"'), qPrintable(target));
        }
        QVERIFY2(pageText(Help + QStringLiteral("/Pultavo.htm")).contains(QStringLiteral("href=\"") + page + u'"'),
                 qPrintable(page));
    }
};

QTEST_MAIN(TestHelpWindow)
#include "tst_helpwindow.moc"
