#pragma once
// While it lives, every print job of the windows prints on an A4 PDF
// printer writing `path`, with or without the preview as `preview` says;
// the printer and the preview are put back afterwards. Header only: its tests link the
// print windows.

#include "ui/print/printjob.h"

#include <QPageSize>
#include <QPrinter>
#include <memory>

namespace pultavo::test {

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
