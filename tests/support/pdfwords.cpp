/*
 * Runs pdftotext as a child process and picks page starts and word boxes out of its output with
 * one regular expression, in document order.
 */
#include "support/pdfwords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace pultavo::test {

namespace {
// A point is 1/72 inch and an inch 25.4 mm, so an xMin of 144 becomes 50.8 mm.
constexpr double MmPerPoint = 25.4 / 72;
} // namespace

PdfText readPdf(const QString& path)
{
    PdfText out;
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return out;
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral(R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == u"<page ") {
            // Counted before the page's words arrive, so words carry page numbers from 1.
            ++out.pages;
            continue;
        }
        // The word is still escaped in the output; parsing it as HTML turns &amp; back into &.
        out.words << PdfWord{out.pages, QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText(),
                             m.captured(1).toDouble() * MmPerPoint, m.captured(2).toDouble() * MmPerPoint,
                             m.captured(3).toDouble() * MmPerPoint, m.captured(4).toDouble() * MmPerPoint};
    }
    out.ok = true;
    return out;
}

} // namespace pultavo::test
