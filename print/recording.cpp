/*
 * Turns drawing calls into DrawCall records, and the records back into text with listing() or into
 * calls on another device with replay(). After begin(), the methods text(), line(), picture(),
 * newPage() and end() first ask fails() and append a record only when it answers no, so a refused
 * call leaves nothing in the list. setFont() and cancel() append without asking. The records after
 * Begin carry page_, which newPage() moves on and clear() sets back to 1.
 */
#include "recording.h"

namespace pultavo::print {

namespace {

QString mm(double v) { return QString::number(v, 'f', 2); }

// Quotes inside the text are not escaped, so a listing is for reading and comparing, not for
// parsing back.
QString quoted(const QString& text) { return u'"' + text + u'"'; }

// Fields not set here keep the defaults of DrawCall; the caller fills in those its kind uses.
DrawCall make(DrawCall::Kind kind, int page)
{
    DrawCall call;
    call.kind = kind;
    call.page = page;
    return call;
}

} // namespace

// Begin, End and Cancel are listed without a page number. No calls at all still give one line
// break, because it is added after the join.
QString listing(const QList<DrawCall>& calls)
{
    QStringList out;
    for (const DrawCall& c : calls) {
        const QString page = QString::number(c.page) + u' ';
        switch (c.kind) {
        case DrawCall::Begin: out << QStringLiteral("begin ") + quoted(c.text); break;
        case DrawCall::Font:
            out << page + QStringLiteral("font ") + quoted(c.font.name) + u' '
                       + QString::number(c.font.size) + (c.font.bold ? QStringLiteral(" bold") : QString());
            break;
        case DrawCall::Text:
            out << page + QStringLiteral("text ") + mm(c.x1) + u' ' + mm(c.y1) + u' ' + quoted(c.text);
            break;
        case DrawCall::Line:
            out << page + QStringLiteral("line ") + mm(c.x1) + u' ' + mm(c.y1) + u' ' + mm(c.x2) + u' '
                       + mm(c.y2);
            break;
        case DrawCall::Picture:
            out << page + QStringLiteral("picture ") + mm(c.x1) + u' ' + mm(c.y1) + u' ' + mm(c.x2) + u' '
                       + mm(c.y2);
            break;
        case DrawCall::NewPage: out << page + QStringLiteral("newpage"); break;
        case DrawCall::End: out << QStringLiteral("end"); break;
        case DrawCall::Cancel: out << QStringLiteral("cancel"); break;
        }
    }
    return out.join(u'\n') + u'\n';
}

bool replay(const QList<DrawCall>& calls, ReportDevice& device)
{
    // The recorded page numbers are not used: the target device counts its own pages as the
    // NewPage calls reach it. Begin, End and Cancel are passed over because the caller opens and
    // closes the document there.
    for (const DrawCall& c : calls) {
        bool ok = true;
        switch (c.kind) {
        case DrawCall::Font: device.setFont(c.font); break;
        case DrawCall::Text: ok = device.text(c.x1, c.y1, c.text); break;
        case DrawCall::Line: ok = device.line(c.x1, c.y1, c.x2, c.y2); break;
        // A record holds the picture's two corners, while the device wants a width and a height.
        // The box 10 25 185 162.5 is replayed as 175 wide and 137.5 high.
        case DrawCall::Picture: ok = device.picture(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1, c.drawing); break;
        case DrawCall::NewPage: ok = device.newPage(); break;
        case DrawCall::Begin:
        case DrawCall::End:
        case DrawCall::Cancel: break;
        }
        // Stops at the first refusal, so the calls after it never reach the device; what was drawn
        // before stays drawn.
        if (!ok) return false;
    }
    return true;
}

RecordingDevice::RecordingDevice()
    : installed{QStringLiteral("Irodai lézer"), QStringLiteral("Pult nyomtató")}
{
}

// Only the recording and its state go: installed, unreachable, failAt and the font last set stay.
// With drawn_ at 0, failAt counts from the next drawing call again.
void RecordingDevice::clear()
{
    calls_.clear();
    page_ = 1;
    drawn_ = 0;
    ended_ = cancelled_ = false;
    error_.clear();
}

bool RecordingDevice::begin(const QString& printer)
{
    // The empty list has to be refused here, since first() below needs at least one entry. A named
    // printer must match an installed name exactly.
    if (unreachable || installed.isEmpty() || (!printer.isEmpty() && !installed.contains(printer))) {
        error_ = QStringLiteral("A nyomtató nem érhető el.");
        return false;
    }
    DrawCall call = make(DrawCall::Begin, 1);
    call.text = printer.isEmpty() ? installed.first() : printer;
    add(call);
    return true;
}

void RecordingDevice::setFont(const FontState& font)
{
    font_ = font;
    DrawCall call = make(DrawCall::Font, page_);
    call.font = font;
    add(call);
}

double RecordingDevice::averageCharWidth() const { return font_.size * 0.16; }
double RecordingDevice::lineHeight() const { return lineHeightOf(font_); }
double RecordingDevice::lineHeightOf(const FontState& font) const { return font.size * 0.4; }
double RecordingDevice::textWidth(const QString& text) const { return text.size() * averageCharWidth(); }
double RecordingDevice::pageWidth() const { return 200; }
double RecordingDevice::pageHeight() const { return 287; }

bool RecordingDevice::fails()
{
    // With failAt at 3 the calls counted 1 and 2 pass, the third fails, and so do the later ones
    // until clear() or a new failAt. While failAt is 0 nothing is counted. As asking counts, a
    // drawing method must ask exactly once.
    if (failAt <= 0 || ++drawn_ < failAt) return false;
    error_ = QStringLiteral("A nyomtató nem válaszol.");
    return true;
}

bool RecordingDevice::text(double x, double y, const QString& text)
{
    if (fails()) return false;
    DrawCall call = make(DrawCall::Text, page_);
    call.text = text;
    call.x1 = x;
    call.y1 = y;
    add(call);
    return true;
}

bool RecordingDevice::line(double x1, double y1, double x2, double y2)
{
    if (fails()) return false;
    DrawCall call = make(DrawCall::Line, page_);
    call.x1 = x1;
    call.y1 = y1;
    call.x2 = x2;
    call.y2 = y2;
    add(call);
    return true;
}

bool RecordingDevice::picture(double x, double y, double width, double height, const QByteArray& drawing)
{
    if (fails()) return false;
    DrawCall call = make(DrawCall::Picture, page_);
    call.x1 = x;
    call.y1 = y;
    call.x2 = x + width;
    call.y2 = y + height;
    call.drawing = drawing;
    add(call);
    return true;
}

bool RecordingDevice::newPage()
{
    if (fails()) return false;
    // The page moves on before the record is made, so the first NewPage is recorded with page 2,
    // the page it opens.
    ++page_;
    add(make(DrawCall::NewPage, page_));
    return true;
}

bool RecordingDevice::end()
{
    // A refused end leaves ended_ false, which lets a caller tell a finished document from a
    // broken one.
    if (fails()) return false;
    ended_ = true;
    add(make(DrawCall::End, page_));
    return true;
}

void RecordingDevice::cancel()
{
    cancelled_ = true;
    add(make(DrawCall::Cancel, page_));
}

void RecordingDevice::add(DrawCall call) { calls_.append(std::move(call)); }

} // namespace pultavo::print
