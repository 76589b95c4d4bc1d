/*
 * Draws ruled tables row by row through a Pen and runs a whole report as one printer job.
 * GridPrinter needs the number of rows up front, because a page's grid is drawn to its full depth
 * before its rows: start() draws the first page's, and endRow() the next one as soon as a page is
 * full. Between those calls the cells of a row share one y and record how low they reach, which
 * places the rule. The run functions wrap a report body and turn its thrown failure into a result.
 */
#include "grid.h"

#include "core/dialogs.h"
#include "core/hibauzenet.h"

#include <QtGlobal>
#include <utility>

namespace pultavo::print {

namespace {
constexpr double RowPitch = 4;      // millimetres from one row to the next
constexpr double NumberPoints = 9;  // the size of the number cells
} // namespace

// With an extra of 40, 10 rows give 80, and the tenth row ends at 79. From 57 rows on (4 × 57 + 40
// = 268) the cap of 267 holds.
double firstBottom(int rows, int extra) { return qMin(4.0 * rows + extra, LastBottom); }

double nextBottom(int remaining)
{
    if (remaining >= RowsPerPage) return LastBottom;
    // Takes off 4 mm for each row short of a full page: 3 remaining rows give 267 - 216 = 51,
    // where the third row ends; 0 give 39, just under the heading rule.
    return LastBottom - 4.0 * (RowsPerPage - remaining);
}

// Row 1 is at 39, clear of the heading rule; row 57 is at 263 and ends at LastBottom.
double rowY(int k) { return 35 + RowPitch * k; }

QString szamCella(Currency value, Pattern pattern, int width)
{
    return padLeft(formatNumber(value, pattern), width);
}

void oldalFejlec(Pen& pen, const ReportFonts& fonts, const QString& title, const QString& second)
{
    pen.setBold(true);
    pen.setFontName(fonts.text);
    pen.setSize(10);
    // The tab counts in character widths of the current font, so face, weight and size must be set
    // before it.
    pen.tab(90);
    pen.printLine(pageLine(pen.page()));
    pen.setSize(14);
    pen.printLine(title);
    pen.printLine(second);
}

namespace {

// Fills each line with as many words as fit, measured in the pen's current font, so racs sets the
// heading font first. Even a blank text yields one line, because racs ends the print line on the
// last one.
QStringList headingLines(Pen& pen, const Heading& heading)
{
    if (heading.width <= 0) return {heading.text};
    QStringList lines;
    for (const QString& word : heading.text.split(u' ', Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && pen.textWidth(lines.last() + u' ' + word) <= heading.width)
            lines.last() += u' ' + word;
        else
            lines << word;
    }
    if (lines.isEmpty()) lines << QString();
    return lines;
}

} // namespace

void racs(Pen& pen, const ReportFonts& fonts, const GridLayout& layout, const GridPage& page,
          double bottom)
{
    pen.line(layout.left, GridTop, GridRight, GridTop);
    for (double x : layout.rules) pen.line(x, GridTop, x, bottom);
    pen.setSize(8);
    pen.setFontName(fonts.text);
    for (qsizetype i = 0; i < page.headings.size(); ++i) {
        const QStringList lines = headingLines(pen, page.headings[i]);
        const double step = lines.size() > 1 ? pen.lineHeight() : 0;
        double y = HeadingY;
        // Three lines of 3.5 mm start at 37.5 - 10.5 = 27 instead of 28; the start is held at 25.5
        // or lower, inside the top rule.
        if (lines.size() > 1) y = qMax(GridTop + 0.5, qMin(y, HeadingRuleY - 0.5 - step * lines.size()));
        for (qsizetype j = 0; j < lines.size(); ++j) {
            pen.moveTo(page.headings[i].x, y + step * j);
            if (i + 1 == page.headings.size() && j + 1 == lines.size()) pen.printLine(lines[j]);
            else pen.print(lines[j]);
        }
    }
    if (page.headingRule) pen.line(layout.left, HeadingRuleY, GridRight, HeadingRuleY);
}

GridPrinter::GridPrinter(Pen& pen, const ReportFonts& fonts, GridLayout layout, int rows)
    : pen_(pen), fonts_(fonts), layout_(std::move(layout)), rows_(rows)
{
}

void GridPrinter::header(const GridPage& page, double bottom)
{
    oldalFejlec(pen_, fonts_, page.title, layout_.second);
    racs(pen_, fonts_, layout_, page, bottom);
}

// A row has 4 mm: where the printer's line of the row's fonts is taller,
// every font of the report is printed smaller by one factor, so that no row
// runs into the next one nor over its rule.
void GridPrinter::start()
{
    // fitLines measures in the pen's face and weight, so both row faces are set in turn, not bold
    // as in the rows. This comes before the header so that the first page is already drawn at the
    // final scale.
    const FontState before = pen_.font();
    pen_.setBold(false);
    pen_.setFontName(fonts_.text);
    pen_.fitLines({{1, layout_.textPoints}}, RowPitch);
    pen_.setFontName(fonts_.number);
    pen_.fitLines({{1, NumberPoints}}, RowPitch);
    pen_.setFontName(before.name);
    pen_.setBold(before.bold);
    header(layout_.first, firstBottom(rows_, layout_.firstBottomExtra));
}

double GridPrinter::beginRow()
{
    pen_.setBold(false);
    // onPage_ counts finished rows, hence the + 1.
    rowY_ = rowY(onPage_ + 1);
    rowBottom_ = rowY_;
    return rowY_;
}

void GridPrinter::cell(double x, const QString& text, const QString& font, double size, bool endsLine)
{
    pen_.setFontName(font);
    pen_.setSize(size);
    pen_.moveTo(x, rowY_);
    rowBottom_ = qMax(rowBottom_, rowY_ + pen_.lineHeight());
    if (endsLine) pen_.printLine(text);
    else pen_.print(text);
}

void GridPrinter::endRow()
{
    // A row that ends its line is ruled under its tallest cell (a name in
    // 10 points stands lower than the 9-point number that ends the line);
    // one that stays on the line is ruled along its top.
    lastRuleY_ = pen_.y() > rowY_ ? qMax(pen_.y(), rowBottom_) : pen_.y();
    // For a row at 39 whose name is 4 mm high and whose closing number is 3.6 mm high, the pen
    // stands at 42.6 but the rule goes to 43.
    pen_.line(layout_.left, lastRuleY_, GridRight, lastRuleY_);
    ++printed_;
    if (++onPage_ < RowsPerPage) return;
    // Directly after the 57th row, even the report's last: the next page
    // gets its header and an empty grid sized for what is left.
    pen_.newPage();
    onPage_ = 0;
    // printed_ already includes the row just ended: of 60 rows, 3 are left here.
    header(layout_.next, nextBottom(rows_ - printed_));
}

namespace {
// "###,###,##0"
QString itemCount(int rows) { return formatNumber(double(rows), Pattern::WholeThousands); }
} // namespace

void tetelSzam(Pen& pen, const ReportFonts& fonts, int rows)
{
    pen.printLine();
    pen.setBold(true);
    pen.setFontName(fonts.number);
    pen.moveTo(150, 20);
    pen.printLine(QStringLiteral("Tételek száma: ") + itemCount(rows) + QStringLiteral("  "));
}

void tetelSzamZaro(Pen& pen, const ReportFonts& fonts, int rows)
{
    pen.setBold(true);
    pen.setFontName(fonts.number);
    pen.moveTo(150, 20);
    pen.printLine(QStringLiteral("Tételek száma : ") + itemCount(rows));
}

void nyomtatoHiba(const PrintFailure& failure)
{
    dialogs().message(failure.description + Crlf + QStringLiteral("Hibakód száma : ")
                          + QString::number(failure.code) + Crlf
                          + QStringLiteral(" Ellenőrízze a nyomtatót."),
                      QStringLiteral("!  H I B A  ! "), Buttons::Ok);
}

namespace {

PrintResult run(ReportDevice& device, bool choosePrinter,
                const std::function<void(Pen&, const ReportFonts&)>& body)
{
    ReportFonts fonts;
    if (choosePrinter) {
        if (auto failure = nyomtatoValasztas(device, fonts)) return {false, failure};
    }
    Pen pen(device);
    // Cancelling is right only for a document that was begun. Pen::cancel() also stores the pen's
    // font in the session, and a pen whose begin() failed has not taken over the session's font
    // yet, so it would overwrite it with the default.
    bool begun = false;
    try {
        pen.begin();
        begun = true;
        body(pen, fonts);
        pen.end();
        return {true, std::nullopt};
    } catch (const Aborted& aborted) {
        if (begun) pen.cancel();
        return {false, aborted.failure};
    } catch (const CurrencyOverflow&) {
        if (begun) pen.cancel();
        return {false, PrintFailure{OverflowCode, QStringLiteral("Túlcsordulás.")}};
    }
}

} // namespace

PrintResult runGridReport(ReportDevice& device,
                          const std::function<void(Pen&, const ReportFonts&)>& body)
{
    PrintResult result = run(device, true, body);
    // The box comes after run() has returned, so the job is already cancelled while the user reads
    // it.
    if (result.failure) nyomtatoHiba(*result.failure);
    return result;
}

PrintResult runLineReport(ReportDevice& device, bool choosePrinter,
                          const std::function<void(Pen&, const ReportFonts&)>& body)
{
    PrintResult result = run(device, choosePrinter, body);
    if (result.failure) hibaUzenet(FailureCode{result.failure->code, result.failure->description});
    return result;
}

} // namespace pultavo::print
