// The logic folders never include a Widgets, Gui or PrintSupport header,
// in whatever spelling: <QWidget>, <QtWidgets/QWidget>, <qwidget.h>,
// <QtWidgets>, "QColor", <QtGui/private/...>. Nor do they climb out of
// their folder ("../stock/sheet.h"), which would pass by the include paths
// that keep each area to the areas below it.

#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QStringList LogicFolders = {
    QStringLiteral("core"),    QStringLiteral("access"),   QStringLiteral("stock"),
    QStringLiteral("closing"), QStringLiteral("cashbook"), QStringLiteral("intake"),
    QStringLiteral("print"),   QStringLiteral("export"),   QStringLiteral("backup"),
    QStringLiteral("chain"),   QStringLiteral("app"),      QStringLiteral("invoice"),
    QStringLiteral("phone"),
};
// Each name serves twice: as the first part of an include path, and as a folder below the Qt
// headers whose files are collected. A name without such a folder stops the run in
// forbiddenFromQt.
const QStringList ForbiddenModules = {
    QStringLiteral("QtWidgets"), QStringLiteral("QtGui"), QStringLiteral("QtPrintSupport"),
};
// Name filters for the directory scan; a source file with any other ending goes unseen.
const QStringList SourceSuffixes = {
    QStringLiteral("*.h"), QStringLiteral("*.hpp"), QStringLiteral("*.cpp"),
    QStringLiteral("*.cc"), QStringLiteral("*.cxx"), QStringLiteral("*.inl"),
};

// What an include of a forbidden module can look like: the module's own
// name (<QtWidgets>, <QtWidgets/...>) or any header file name found in its
// folder (<QWidget>, <qwidget.h>).
struct Forbidden {
    QStringList modules;
    // Bare file names with no folder, in the spellings found on disk.
    QSet<QString> headers;

    bool matches(const QString& included) const
    {
        // Comes first because a climbing path is refused whatever it leads to, even one of the
        // project's own headers.
        if (included.startsWith(QLatin1String("..")) || included.contains(QLatin1String("/.."))) return true;
        // "QtGui/qcolor.h" gives "QtGui". A target without a slash gives itself, so <QtWidgets> is
        // caught by the same test.
        const QString first = included.section(QLatin1Char('/'), 0, 0);
        if (modules.contains(first)) return true;
        // Only targets without a slash are looked up here, so an own header in a folder is not
        // refused for sharing its file name with a Qt header.
        return !included.contains(QLatin1Char('/')) && headers.contains(included);
    }
};

Forbidden forbiddenFromQt(const QString& qtHeaders)
{
    Forbidden f;
    f.modules = ForbiddenModules;
    for (const QString& module : ForbiddenModules) {
        const QDir dir(qtHeaders + QLatin1Char('/') + module);
        // Files only, so subfolders such as private are not listed; includes from there are caught
        // by the module name at the front of the path.
        const QStringList names = dir.entryList(QDir::Files);
        // A wrong folder would let every include through: refuse to pass then.
        if (names.size() < 20) qFatal("Few or no headers in %s", qPrintable(dir.path()));
        for (const QString& name : names) f.headers.insert(name);
    }
    return f;
}

// The target of every #include line, in any spacing, with <> or "".
QStringList includesOf(const QByteArray& source)
{
    // The multiline option lets ^ match at every line start. Only blanks may stand before the #,
    // which is why a line that begins with // is not counted. The group captures the target
    // without its brackets or quotes.
    static const QRegularExpression include(
        QStringLiteral("^[ \\t]*#[ \\t]*include[ \\t]*[<\"]([^>\"]+)[>\"]"),
        QRegularExpression::MultilineOption);
    QStringList out;
    auto it = include.globalMatch(QString::fromUtf8(source));
    while (it.hasNext()) out.append(it.next().captured(1).trimmed());
    return out;
}

// "file: include" for every forbidden include below the given folders.
QStringList violations(const QString& root, const QStringList& folders, const Forbidden& forbidden,
                       int* scanned = nullptr)
{
    QStringList found;
    int files = 0;
    for (const QString& folder : folders) {
        QDirIterator it(root + QLatin1Char('/') + folder, SourceSuffixes, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The program's entry point starts the windows; it belongs to
            // the executable, not to its folder's library.
            if (it.fileName() == QLatin1String("main.cpp")) continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                found.append(path + QStringLiteral(": cannot be read"));
                continue;
            }
            ++files;
            for (const QString& included : includesOf(file.readAll()))
                if (forbidden.matches(included))
                    found.append(QDir(root).relativeFilePath(path) + QStringLiteral(": ") + included);
        }
    }
    if (scanned) *scanned = files;
    return found;
}

} // namespace

// Applies the include rule to the real source tree, then tests the scan itself on temporary trees.
// Each test builds its Forbidden from the installed Qt headers and hands it to violations, which
// walks LogicFolders below a root and returns one text per finding. The spelling tests guard the
// first test: if the scan stopped recognising a form, the real tree would pass unnoticed.
class TestLayersIncludes : public QObject {
    Q_OBJECT
private slots:
    void logicFoldersIncludeNoWindowHeader()
    {
        // The macro must expand to a string literal, because QStringLiteral accepts nothing else;
        // the same holds for the source folder below.
        const Forbidden forbidden = forbiddenFromQt(QStringLiteral(PULTAVO_QT_HEADERS));
        int scanned = 0;
        const QStringList found =
            violations(QStringLiteral(PULTAVO_SOURCE_DIR), LogicFolders, forbidden, &scanned);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
        // The core alone has a dozen files: a scan of none means a wrong path.
        QVERIFY2(scanned >= 10, qPrintable(QStringLiteral("only %1 files scanned").arg(scanned)));
    }

    void spellingsAreCaught_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("forbidden");
        QTest::newRow("class header") << QByteArray("#include <QWidget>") << true;
        QTest::newRow("module path") << QByteArray("#include <QtWidgets/QWidget>") << true;
        QTest::newRow("lower-case file") << QByteArray("#include <qwidget.h>") << true;
        QTest::newRow("module path, file") << QByteArray("#include <QtGui/qcolor.h>") << true;
        QTest::newRow("whole module") << QByteArray("#include <QtWidgets>") << true;
        QTest::newRow("quoted") << QByteArray("#include \"QColor\"") << true;
        QTest::newRow("spaced") << QByteArray("  #  include   <QPainter>") << true;
        QTest::newRow("application") << QByteArray("#include <QApplication>") << true;
        QTest::newRow("gui application") << QByteArray("#include <QGuiApplication>") << true;
        QTest::newRow("printer") << QByteArray("#include <QPrinter>") << true;
        QTest::newRow("print support path") << QByteArray("#include <QtPrintSupport/qprinterinfo.h>") << true;
        QTest::newRow("private header") << QByteArray("#include <QtGui/private/qguiapplication_p.h>") << true;
        QTest::newRow("core class") << QByteArray("#include <QString>") << false;
        QTest::newRow("core module path") << QByteArray("#include <QtCore/QDateTime>") << false;
        QTest::newRow("own header") << QByteArray("#include \"core/records.h\"") << false;
        QTest::newRow("standard") << QByteArray("#include <optional>") << false;
        QTest::newRow("commented out") << QByteArray("// #include <QWidget>") << false;
        // The header named is the project's own, so the climb alone makes this line forbidden.
        QTest::newRow("climbing to another area") << QByteArray("#include \"../stock/sheet.h\"") << true;
        QTest::newRow("climbing inside a path") << QByteArray("#include \"core/../stock/sheet.h\"") << true;
    }
    // The scan itself, on a small tree of its own.
    void spellingsAreCaught()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, forbidden);
        // Each row gets its own tree, removed when the row ends, so no finding is carried over to
        // the next.
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("stock/sub")));
        // The file lies one folder deeper than stock to show that subfolders are searched. The
        // QString line before the tested one is allowed and must add no finding.
        pultavo::test::TestEnv::writeBytes(root.path() + QStringLiteral("/stock/sub/entry.cpp"),
                                           "#include <QString>\n" + line + "\nint x;\n");
        const QStringList found = violations(root.path(), LogicFolders,
                                             forbiddenFromQt(QStringLiteral(PULTAVO_QT_HEADERS)));
        // A failed comparison leaves the function here, so front() below is never called on an
        // empty list.
        QCOMPARE(found.size(), forbidden ? 1 : 0);
        if (forbidden) QVERIFY(found.front().startsWith(QStringLiteral("stock/sub/entry.cpp: ")));
    }

    void windowFoldersAreNotScanned()
    {
        QTemporaryDir root;
        // The folder is called stock but lies under ui. Scanning starts at the root's own stock
        // folder, so this one must stay out.
        QVERIFY(QDir(root.path()).mkpath(QStringLiteral("ui/stock")));
        pultavo::test::TestEnv::writeBytes(root.path() + QStringLiteral("/ui/stock/start.cpp"),
                                           "#include <QWidget>\n");
        QVERIFY(violations(root.path(), LogicFolders, forbiddenFromQt(QStringLiteral(PULTAVO_QT_HEADERS)))
                    .isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLayersIncludes)
#include "tst_layers_includes.moc"
