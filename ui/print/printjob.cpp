/*
 * Takes a report from recording to paper, preview or PDF. A ReportTarget hands out either a
 * PrintJob or the substitute device; the job records the drawing calls while it answers
 * measurements from the real printer's metrics, and end() replays them through a PainterDevice or
 * opens the preview. The text left in done_ is told to the worker when the ReportTarget is
 * destroyed. The printer factory, the substitute and the preview switch are shared by all jobs.
 */
#include "printjob.h"

#include "previewdialog.h"
#include "printers.h"

#include "core/dialogs.h"
#include "core/inifile.h"
#include "core/paths.h"
#include "ui/common/messageline.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace pultavo::ui {

namespace {

PrintJob::PrinterFactory& factory()
{
    static PrintJob::PrinterFactory current;
    return current;
}

std::unique_ptr<QPrinter> systemPrinter(const QString& name)
{
    // An empty name means the system's default printer; a null result becomes the error text in
    // begin().
    const QPrinterInfo info = name.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(name);
    if (info.isNull()) return nullptr;
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Pultavo"));
    // Qt asks a queue without a PPD for grey; the charts print in colour
    // where the printer has it.
    if (info.supportedColorModes().contains(QPrinter::Color)) printer->setColorMode(QPrinter::Color);
    return printer;
}

print::ReportDevice*& substituteDevice()
{
    static print::ReportDevice* device = nullptr;
    return device;
}

std::optional<bool>& previewSwitch()
{
    static std::optional<bool> on;
    return on;
}

} // namespace

bool previewBeforePrint()
{
    if (!previewSwitch()) {
        const FileResult<IniSettings> ini = readIniFile(dataRoot().inProgramDir(QString::fromLatin1(PultavoIni)));
        // Unread, the safe side is taken: the preview, where nothing is
        // printed until the worker says so.
        if (!ini) showError(QStringLiteral("A nyomtatási beállítás nem olvasható:") + Crlf + ini.error().text());
        // Kept for the rest of the run, so the file is read, and a failure shown, at most once; a
        // file without the entry also gives the preview.
        previewSwitch() = !ini || ini->boolValue(QStringLiteral("Nyomtatas"), QStringLiteral("Elonezet"), true);
    }
    return *previewSwitch();
}

// Changes the running program only; the ini file is not written.
void setPreviewBeforePrint(bool on) { previewSwitch() = on; }

ReportTarget::ReportTarget(QWidget* parent) : parent_(parent)
{
    // Without a job, device() looks the substitute up at each call, so it must stay set as long as
    // the target lives; it is not owned.
    if (!substituteDevice()) job_ = std::make_unique<PrintJob>(parent);
}

ReportTarget::~ReportTarget()
{
    if (job_ && !job_->doneText().isEmpty()) tellDone(parent_, job_->doneText());
}

print::ReportDevice& ReportTarget::device() { return job_ ? *job_ : *substituteDevice(); }

void ReportTarget::substitute(print::ReportDevice* device) { substituteDevice() = device; }

void PrintJob::setPrinterFactory(PrinterFactory f) { factory() = std::move(f); }

PrintJob::PrintJob(QWidget* parent) : parent_(parent) {}

PrintJob::~PrintJob() = default;

QStringList PrintJob::printers() const { return installedPrinters(); }

bool PrintJob::begin(const QString& name)
{
    printer_ = factory() ? factory()(name) : systemPrinter(name);
    if (!printer_) {
        error_ = name.isEmpty() ? QStringLiteral("Nincs alapértelmezett nyomtató.")
                                : QStringLiteral("A(z) %1 nyomtató nincs telepítve.").arg(name);
        return false;
    }
    // PrinterMetrics keeps a reference to the printer, so the two are replaced together. The
    // measuring methods below need this object, and thus a begin() that succeeded.
    metrics_ = std::make_unique<PrinterMetrics>(*printer_);
    // Recorded once a printer is found, so a failed begin() adds no call.
    print::DrawCall call;
    call.kind = print::DrawCall::Begin;
    call.text = name;
    add(call);
    return true;
}

void PrintJob::setFont(const print::FontState& font)
{
    // Both need the font: the recording to replay it, the metrics to measure the texts that
    // follow.
    RecordingDevice::setFont(font);
    metrics_->setFont(font);
}

double PrintJob::averageCharWidth() const { return metrics_->averageCharWidth(); }
double PrintJob::lineHeight() const { return metrics_->lineHeight(); }
double PrintJob::lineHeightOf(const print::FontState& font) const { return metrics_->lineHeightOf(font); }
double PrintJob::textWidth(const QString& text) const { return metrics_->textWidth(text); }
double PrintJob::pageWidth() const { return metrics_->pageWidth(); }
double PrintJob::pageHeight() const { return metrics_->pageHeight(); }

QString PrintJob::errorText() const { return error_.isEmpty() ? RecordingDevice::errorText() : error_; }

bool PrintJob::end()
{
    if (!RecordingDevice::end()) return false;
    if (previewBeforePrint()) return showPreview();
    return sendTo(*printer_);
}

bool PrintJob::sendTo(QPrinter& printer)
{
    PainterDevice device(printer);
    if (!device.begin({})) {
        error_ = device.errorText();
        return false;
    }
    if (!print::replay(calls(), device)) {
        // Read before cancel(), so the reason kept is that of the failed call.
        error_ = device.errorText();
        device.cancel();
        return false;
    }
    if (device.end()) {
        const QString name = printer.printerName();
        done_ = name.isEmpty() ? QStringLiteral("Kinyomtatva.") : QStringLiteral("Kinyomtatva: ") + name;
        return true;
    }
    error_ = device.errorText();
    return false;
}

// The preview draws the recorded calls page by page as they come into view;
// its print button sends the same calls to the printer.
bool PrintJob::showPreview()
{
    PreviewDialog dialog(calls(), printer_->pageLayout(), printer_->resolution(), parent_);
    // Closing the preview without printing counts as success, so the report is not told of a
    // failure.
    bool printed = true;
    // The window closes whether or not printing worked; a failure travels back through end().
    QObject::connect(&dialog, &PreviewDialog::printRequested, &dialog, [this, &dialog, &printed] {
        printed = sendTo(*printer_);
        dialog.accept();
    });
    // Saving leaves the window open, so the report can still be printed; a failed save is shown
    // there and does not change the result.
    QObject::connect(&dialog, &PreviewDialog::pdfRequested, &dialog, [this] { savePdf(); });
    dialog.exec();
    return printed;
}

void PrintJob::savePdf()
{
    const std::optional<SaveFileAnswer> answer =
        dialogs().saveFile({QStringLiteral("Mentés PDF fájlba"), QString(), {QStringLiteral("PDF fájl (*.pdf)")}});
    if (!answer) return;
    QString path = answer->path;
    // "lista" becomes "lista.pdf", while "lista.PDF" stays as it is.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    if (!writePdf(calls(), path, *printer_))
        showError(QStringLiteral("A PDF fájl nem írható ide:") + Crlf + QDir::toNativeSeparators(path) + Crlf);
    else
        done_ = QStringLiteral("PDF-be mentve: ") + QDir::toNativeSeparators(path);
}

bool writePdf(const QList<print::DrawCall>& calls, const QString& path, const QPrinter& like)
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(path);
    // The calls were laid out with texts measured on `like`; the same resolution and page layout
    // give them the same room in the PDF.
    pdf.setResolution(like.resolution());
    pdf.setPageLayout(like.pageLayout());
    pdf.setDocName(QStringLiteral("Pultavo"));
    PainterDevice device(pdf);
    if (!device.begin({})) return false;
    if (!print::replay(calls, device)) {
        device.cancel();
        return false;
    }
    return device.end();
}

} // namespace pultavo::ui
