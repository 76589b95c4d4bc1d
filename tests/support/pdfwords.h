#pragma once
// The words of a PDF file with their boxes in millimetres, as pdftotext
// -bbox reports them, page by page.

#include <QList>
#include <QString>

namespace pultavo::test {

struct PdfWord {
    int page = 0;
    QString text;
    double x = 0, y = 0;   // top-left, millimetres from the page's corner
    double x2 = 0, y2 = 0; // bottom-right
};

struct PdfText {
    bool ok = false;     // pdftotext ran and its output was read
    int pages = 0;
    QList<PdfWord> words;
};

PdfText readPdf(const QString& path);

} // namespace pultavo::test
