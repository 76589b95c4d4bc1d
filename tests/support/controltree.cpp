/*
 * Walks a window's widgets and writes them as indented text for comparison with a golden file. The
 * walk is recursive: a widget's line is made from its class, name, caption and extras, then its
 * children follow if they or something below them has a name or a caption. Children come in the
 * order Qt holds them, so that order is part of the result, as is the wording built here: changing
 * either changes the stored listings.
 */
#include "controltree.h"
#include "golden.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTreeWidget>
#include <QWidget>
#include <QtGlobal>

namespace pultavo::test {

namespace {

QString quoted(const QString& text)
{
    QString out = text;
    // Backslashes are doubled first. The other way round, the backslash of a fresh \n would be
    // doubled too, and a line break would look like a typed backslash and n. Escaping keeps each
    // control on one line.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// The text a user reads on the control, where it has one.
QString captionOf(const QWidget& w)
{
    // The window test comes first, so a top-level widget gives its title whatever its class.
    if (w.isWindow()) return w.windowTitle();
    if (auto* b = qobject_cast<const QAbstractButton*>(&w)) return b->text();
    if (auto* l = qobject_cast<const QLabel*>(&w)) return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(&w)) return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(&w)) return g->title();
    if (auto* m = qobject_cast<const QMenu*>(&w)) return m->title();
    return {};
}

QString extrasOf(const QWidget& w)
{
    QStringList parts;
    if (auto* c = qobject_cast<const QComboBox*>(&w)) {
        QStringList items;
        // The items are written here because the walk does not go down into a combo box.
        for (int i = 0; i < c->count(); ++i) items.append(c->itemText(i));
        parts.append(QStringLiteral("items=[%1]").arg(items.join(QStringLiteral("|"))));
    }
    if (auto* t = qobject_cast<const QTabWidget*>(&w)) {
        QStringList tabs;
        for (int i = 0; i < t->count(); ++i) tabs.append(t->tabText(i));
        parts.append(QStringLiteral("tabs=[%1]").arg(tabs.join(QStringLiteral("|"))));
    }
    if (!w.toolTip().isEmpty()) parts.append(QStringLiteral("tooltip=") + quoted(w.toolTip()));
    if (auto* t = qobject_cast<const QTreeWidget*>(&w)) {
        QStringList headers;
        for (int i = 0; i < t->columnCount(); ++i) headers.append(t->headerItem()->text(i));
        parts.append(QStringLiteral("headers=[%1]").arg(headers.join(QStringLiteral("|"))));
    }
    // The font only where the code sets one; the platform's default differs
    // between machines.
    if (w.testAttribute(Qt::WA_SetFont)) {
        // A font set in pixels has no point size and shows as size=-1.
        const QFont font = w.font();
        parts.append(QStringLiteral("size=%1 weight=%2").arg(font.pointSizeF()).arg(int(font.weight())));
        if (font.italic()) parts.append(QStringLiteral("italic"));
    }
    // isHidden() looks at the widget's own state, so children of a window not yet shown are not
    // marked for that. isEnabled() follows the parents: disabling a group marks the controls
    // inside it too.
    if (w.isHidden()) parts.append(QStringLiteral("hidden"));
    if (!w.isEnabled()) parts.append(QStringLiteral("disabled"));
    return parts.join(QLatin1Char(' '));
}

bool named(const QWidget& w)
{
    return !w.objectName().isEmpty() && !w.objectName().startsWith(QLatin1String("qt_"));
}

bool listed(const QWidget& w)
{
    if (named(w) || !captionOf(w).isEmpty()) return true;
    // The search covers the whole subtree, so a plain container stays in the listing when a named
    // or captioned control lies several levels below it.
    for (const QWidget* d : w.findChildren<QWidget*>())
        if (named(*d) || !captionOf(*d).isEmpty()) return true;
    return false;
}

void list(const QWidget& w, int depth, QStringList& lines)
{
    // The class name comes from the meta-object: a subclass without Q_OBJECT appears under its
    // nearest base that has it.
    QString line = QString(depth * 2, QLatin1Char(' ')) + QString::fromLatin1(w.metaObject()->className());
    if (!w.objectName().isEmpty()) line += QLatin1Char(' ') + w.objectName();
    const QString caption = captionOf(w);
    if (!caption.isEmpty()) line += QLatin1Char(' ') + quoted(caption);
    const QString extras = extrasOf(w);
    if (!extras.isEmpty()) line += QStringLiteral(" ") + extras;
    lines.append(line);
    // Named controls, unnamed ones that show a text (labels), and those
    // holding either: Qt's own inner parts (scroll bars, viewports, the
    // combo box's editor) change between versions.
    if (qobject_cast<const QComboBox*>(&w)) return;
    for (const QObject* child : w.children()) {
        // children() also holds layouts and actions, which the cast drops; child windows such as
        // dialogs are left out of their parent's listing.
        const auto* cw = qobject_cast<const QWidget*>(child);
        if (!cw || cw->isWindow() || !listed(*cw)) continue;
        list(*cw, depth + 1, lines);
    }
}

} // namespace

QString controlTree(const QWidget& window)
{
    QStringList lines;
    list(window, 0, lines);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool matchesGolden(const QWidget& window, const QString& goldenPath)
{
    return matchesGoldenFile(controlTree(window), goldenPath);
}

} // namespace pultavo::test
