#pragma once
// ListView1: the stock sheet's table. It tells a row chosen by the user (a
// click, or the arrow keys while it has the focus) apart from a row that the
// program selects, which must not load the row into the entry boxes.

#include "stock/sheet.h"

#include <QTableView>

#include <optional>

namespace pultavo::ui {

class SheetView : public QTableView {
    Q_OBJECT
public:
    explicit SheetView(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    // Selects a row and makes it current without it counting as chosen.
    void selectRowQuietly(int row);

    // Sizes every column for its widest text (stock::widestText, or a
    // longer one that it shows) and its header in the list's fonts; the name column takes the rest of the
    // width, so the list needs no horizontal scrolling. Where the figures
    // and the names do not fit side by side, the list's font is made
    // smaller (down to 7 points). Done again whenever the list's size or its
    // rows change.
    void fitColumns();
    // The width a column needs to show this text whole.
    int widthFor(const QString& text) const;

signals:
    void rowChosen(int row);
    void enterPressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Repaints what shows whether the list has the focus: its frame and the
    // current and selected rows.
    void repaintFocusShown();
    QList<int> fixedWidths(const stock::SheetRow& longest) const;
    stock::SheetRow longestTexts() const;
    // The smallest font the list shrinks to so that its columns fit.
    static constexpr double SmallestPointSize = 7.0;
    QFont baseFont_;
    // What the columns were last fitted for (the room and the shapes of the
    // longest texts, which tell their widths), and the widths they got: a
    // reload after a count mostly changes neither, and then leaves the
    // list as it is rather than setting its font again, which repaints
    // the whole list.
    struct Fit {
        int room = 0;
        stock::SheetRow longestShapes;
        QList<int> widths;
    };
    std::optional<Fit> fitted_;
    QList<int> columnWidths() const;
    bool userMoving_ = false;  // a mouse press or key press is being handled
    bool chosenNow_ = false;   // that press has already chosen a row
};

} // namespace pultavo::ui
