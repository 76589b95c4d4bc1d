#pragma once
// The print preview: the pages of a recorded report one under the other,
// each drawn only when it comes into view, so that a report of a hundred
// pages shows its first page as soon as it has been recorded. Its buttons
// print the report or save it as a PDF file.

#include "print/recording.h"

#include <QDialog>
#include <QPageLayout>

class QScrollArea;

namespace pultavo::ui {

class PreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `calls` must outlive the dialog; `layout` and `resolution` are the
    // printer's, so that a page shows as it will print.
    PreviewDialog(const QList<print::DrawCall>& calls, const QPageLayout& layout, int resolution,
                  QWidget* parent = nullptr);

    int pageCount() const { return int(pages_.size()); }
    // How many pages have been drawn so far, and whether a page (from 0) was.
    int pagesDrawn() const { return int(drawn_.count(true)); }
    bool pageDrawn(int page) const { return drawn_.value(page); }

signals:
    void printRequested();
    void pdfRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class PageView;
    // One page's calls: [first, end) of calls_, and the font in effect where
    // the page begins.
    struct Page {
        qsizetype first = 0;
        qsizetype end = 0;
        print::FontState font;
    };
    void indexPages();
    void fitPages();
    void paintPage(int page, QPainter& painter, double scale);

    const QList<print::DrawCall>& calls_;
    QPageLayout layout_;
    int resolution_;
    QList<Page> pages_;
    QScrollArea* area_ = nullptr;
    QList<QWidget*> views_;
    QList<bool> drawn_;
};

} // namespace pultavo::ui
