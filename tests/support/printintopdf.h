#pragma once
// While it lives, every print job of the windows prints on an A4 PDF
// printer writing `path`, with or without the preview as `preview` says;
// the printer and the preview are put back afterwards. Header only: its tests link the
// print windows.

#include "core/paths.h"
#include "core/settings.h"
#include "print/session.h"
#include "ui/print/printjob.h"

#include <QPageSize>
#include <QPrinter>
#include <memory>

namespace pultavo::test {

// The default printer in the faces a new installation names (every machine
// has them), and a print session that starts from them.
inline bool useNewInstallationFaces()
{
    const bool stored = static_cast<bool>(updateSettings(dataRoot(), [](BeallitasRekord& r) {
        r.AlapNyomtato = -1;
        r.BetuTipusSzoveg = QStringLiteral("DejaVu Sans");
        r.BetuTipusSzam = QStringLiteral("DejaVu Sans Mono");
    }));
    print::resetSession();
    return stored;
}

class PrintIntoPdf {
public:
    explicit PrintIntoPdf(const QString& path, bool preview = false)
    {
        ui::PrintJob::setPrinterFactory([path](const QString&) {
            auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(path);
            printer->setPageSize(QPageSize(QPageSize::A4));
            return printer;
        });
        ui::setPreviewBeforePrint(preview);
    }
    ~PrintIntoPdf()
    {
        ui::PrintJob::setPrinterFactory({});
        ui::setPreviewBeforePrint(true);
    }
    PrintIntoPdf(const PrintIntoPdf&) = delete;
    PrintIntoPdf& operator=(const PrintIntoPdf&) = delete;
};

} // namespace pultavo::test
