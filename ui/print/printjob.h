#pragma once
// The device the windows hand to a report. It keeps the report's drawing
// calls, measured on the chosen system printer, and only when the report has
// ended sends them on: into the print preview (from which they are printed
// or saved as a PDF file) or, with the preview switched off, straight to the
// printer. The preview and the paper are drawn from the same calls, and a
// report that fails half way sends nothing at all.

#include "painterdevice.h"

#include "print/recording.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace pultavo::ui {

class PrintJob : public print::RecordingDevice {
public:
    explicit PrintJob(QWidget* parent = nullptr);
    ~PrintJob() override;

    QStringList printers() const override;
    bool begin(const QString& printer) override;
    void setFont(const print::FontState& font) override;
    double averageCharWidth() const override;
    double lineHeight() const override;
    double lineHeightOf(const print::FontState& font) const override;
    double textWidth(const QString& text) const override;
    double pageWidth() const override;
    double pageHeight() const override;
    bool end() override;
    QString errorText() const override;
    // What became of the ended report, for the window's message line: sent
    // to the printer, saved as a PDF file; empty when it was only looked at
    // in the preview or failed.
    QString doneText() const { return done_; }

    // The system printer a job draws on, by name (empty: the default);
    // nothing when there is no such printer. Tests put a PDF printer here.
    using PrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString& name)>;
    static void setPrinterFactory(PrinterFactory factory);

private:
    bool showPreview();
    bool sendTo(QPrinter& printer);
    void savePdf();

    QWidget* parent_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PrinterMetrics> metrics_;
    QString error_;
    QString done_;
};

// The device a window's report draws on: a new print job, or the device
// that was put in its place for the run (tests read the report from it
// instead of seeing a preview). When it goes, the window's message line
// tells what became of the report (see PrintJob::doneText()).
class ReportTarget {
public:
    explicit ReportTarget(QWidget* parent);
    ~ReportTarget();
    ReportTarget(const ReportTarget&) = delete;
    ReportTarget& operator=(const ReportTarget&) = delete;

    print::ReportDevice& device();

    // Every report draws on `device` (not owned) until this is called with
    // nothing again.
    static void substitute(print::ReportDevice* device);

private:
    QWidget* parent_;
    std::unique_ptr<PrintJob> job_;
};

// Whether a report is shown in the preview before it is printed: on unless
// the installation's Pultavo.ini says [Nyomtatas] Elonezet=0; the main
// window's print menu switches it for the run.
bool previewBeforePrint();
void setPreviewBeforePrint(bool on);

// Writes recorded calls into a PDF file laid out like `like` (tests, and the
// preview's PDF button).
bool writePdf(const QList<print::DrawCall>& calls, const QString& path, const QPrinter& like);

} // namespace pultavo::ui
