/*
 * Lets the user check invoices read from files, correct how their lines match products, and book
 * them into stock. The constructor takes a preview of the files, copies the proposed matches into
 * lines_ and fills the upper table; choosing an invoice there fills the lower one, and choosing a
 * line fills the edit boxes. Corrections change lines_ and leave preview_ as it was read. Booking
 * joins the two into one request, and the dialog is accepted when that succeeds.
 */
#include "invoiceimportwindow.h"

#include "core/dialogs.h"
#include "core/numtext.h"
#include "invoice/linetexts.h"
#include "stock/entry.h"
#include "ui/common/messageline.h"

#include "ui/common/helpwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pultavo::ui {

namespace {

const QString Title = QStringLiteral(" BEVÉTELEZÉS ");

// An invalid date leaves the cell blank.
QString dateText(const QDate& d) { return d.isValid() ? shortDate(d) : QString(); }
// A missing figure gives a blank cell, which keeps it apart from a real zero.
QString figure(const std::optional<Currency>& v) { return v ? boxForm(*v) : QString(); }

QTreeWidget* list(QWidget* parent, const QString& name, const QStringList& columns)
{
    auto* w = new QTreeWidget(parent);
    w->setObjectName(name);
    w->setRootIsDecorated(false);
    w->setHeaderLabels(columns);
    w->setSelectionMode(QAbstractItemView::SingleSelection);
    w->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return w;
}

} // namespace

// The preview is made before the body runs, since both the working copy of the matches and the
// product box are built from it.
InvoiceImportWindow::InvoiceImportWindow(const app::Session& session, const QStringList& files, QWidget* parent)
    : QDialog(parent), session_(session), preview_(app::previewInvoices(session, files))
{
    setObjectName(QStringLiteral("frmSzamlaBeolvasas"));
    setWindowTitle(QStringLiteral("Számla beolvasása"));
    addHelpKey(this, QStringLiteral("szamla.htm"));
    // lines_ runs parallel to the preview: lines_[i][l] belongs to line l of invoice i. The other
    // methods use the same indexes for both, so entries may be changed but not removed or
    // reordered.
    for (const app::InvoicePreviewItem& item : preview_.items) {
        QList<Line> lines;
        // A match whose source is Chosen starts with its remember flag set; one from another
        // source gets the flag when the user takes a correction.
        for (const invoice::LineMatch& m : item.matches) lines.append({m, m.source == invoice::MatchSource::Chosen});
        lines_.append(lines);
    }
    buildControls();
    // Must come last: selecting the first invoice fires the connected slots, which use the lower
    // table, the edit boxes and lines_.
    fillInvoices();
}

void InvoiceImportWindow::buildControls()
{
    auto* layout = new QVBoxLayout(this);
    lvSzamlak = list(this, QStringLiteral("lvSzamlak"),
                     {"Szállító", "Számlaszám", "Kelt", "Teljesítés", "Bruttó (Ft)", "Állapot"});
    lvTetelek = list(this, QStringLiteral("lvTetelek"),
                     {"Sor", "Megnevezés", "Mennyiség", "Egység", "Termék", "Szorzó", "Bevételez", "Párosítás"});
    lbHibak = new QLabel(this);
    lbHibak->setObjectName(QStringLiteral("lbHibak"));
    lbHibak->setWordWrap(true);
    lbHibak->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(lbHibak);
    layout->addWidget(lvSzamlak, 1);
    layout->addWidget(lvTetelek, 2);

    auto* edit = new QHBoxLayout;
    cmbTermek = new QComboBox(this);
    cmbTermek->setObjectName(QStringLiteral("cmbTermek"));
    // The non-stock entry has to stay at index 0, because lineChosen and takeCorrection treat that
    // position as no product.
    cmbTermek->addItem(invoice::NonStockText);
    cmbTermek->addItems(preview_.products);
    txSzorzo = new QLineEdit(this);
    txSzorzo->setObjectName(QStringLiteral("txSzorzo"));
    txMennyiseg = new QLineEdit(this);
    txMennyiseg->setObjectName(QStringLiteral("txMennyiseg"));
    cmdAtvesz = new QPushButton(QStringLiteral("Á&tvesz"), this);
    cmdAtvesz->setObjectName(QStringLiteral("cmdAtvesz"));
    edit->addWidget(new QLabel(QStringLiteral("Termék:"), this));
    edit->addWidget(cmbTermek, 2);
    edit->addWidget(new QLabel(QStringLiteral("Szorzó:"), this));
    edit->addWidget(txSzorzo);
    edit->addWidget(new QLabel(QStringLiteral("Mennyiség:"), this));
    edit->addWidget(txMennyiseg);
    edit->addWidget(cmdAtvesz);
    layout->addLayout(edit);

    auto* bottom = new QHBoxLayout;
    chkPenztar = new QCheckBox(QStringLiteral("A bruttó összeg a Számlák közé"), this);
    chkPenztar->setObjectName(QStringLiteral("chkPenztar"));
    // The tick starts as it was remembered; book() stores it again after a successful booking.
    chkPenztar->setChecked(app::cashBookTickRemembered(session_));
    cmdBevetelezes = new QPushButton(QStringLiteral("&Bevételezés"), this);
    cmdBevetelezes->setObjectName(QStringLiteral("cmdBevetelezes"));
    cmdMegse = new QPushButton(QStringLiteral("&Mégsem"), this);
    cmdMegse->setObjectName(QStringLiteral("cmdMegse"));
    bottom->addWidget(chkPenztar);
    bottom->addStretch();
    bottom->addWidget(cmdBevetelezes);
    bottom->addWidget(cmdMegse);
    layout->addLayout(bottom);
    layout->addWidget(new MessageLine(this));

    // Selection drives the window from here on: a new invoice refills the lines, and a new current
    // line refills the boxes.
    connect(lvSzamlak, &QTreeWidget::currentItemChanged, this, &InvoiceImportWindow::showLines);
    connect(lvTetelek, &QTreeWidget::currentItemChanged, this, &InvoiceImportWindow::lineChosen);
    connect(cmdAtvesz, &QPushButton::clicked, this, &InvoiceImportWindow::takeCorrection);
    connect(txMennyiseg, &QLineEdit::returnPressed, this, &InvoiceImportWindow::takeCorrection);
    connect(cmdBevetelezes, &QPushButton::clicked, this, &InvoiceImportWindow::book);
    connect(cmdMegse, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 600);
}

// Tells whether an invoice goes into the request. One already imported, or one that needs its
// original, is still listed with its state but is passed over by book().
bool InvoiceImportWindow::bookable(int i) const
{
    const app::InvoicePreviewItem& item = preview_.items.at(i);
    return !item.alreadyImported && !item.needsOriginal;
}

void InvoiceImportWindow::fillInvoices()
{
    QStringList problems;
    // Refused files and a general failure share one label, a line for each problem; the label is
    // hidden when there are none.
    for (const invoice::ReadProblem& p : preview_.refused) problems.append(p.text());
    if (preview_.failure) problems.append(preview_.failure->text());
    lbHibak->setText(problems.join(u'\n'));
    lbHibak->setVisible(!problems.isEmpty());
    for (int i = 0; i < preview_.items.size(); ++i) {
        const app::InvoicePreviewItem& item = preview_.items.at(i);
        const invoice::Invoice& inv = item.invoice;
        // The gross may be absent, in which case its cell stays blank.
        const std::optional<std::int64_t> gross = inv.grossForints();
        auto* row = new QTreeWidgetItem(lvSzamlak, {inv.supplierName, inv.number, dateText(inv.issueDate),
                                                    dateText(inv.deliveryDate),
                                                    gross ? QString::number(*gross) : QString(),
                                                    invoice::invoiceStateText(inv, item.alreadyImported, item.needsOriginal)});
        row->setTextAlignment(4, Qt::AlignRight);
    }
    // Enabled as soon as anything is listed, even if no invoice is bookable; book() answers that
    // case with a message.
    cmdBevetelezes->setEnabled(!preview_.items.isEmpty());
    // Makes the first invoice current, which through showLines and lineChosen also fills the lower
    // table and the boxes.
    if (lvSzamlak->topLevelItemCount() > 0) lvSzamlak->setCurrentItem(lvSzamlak->topLevelItem(0));
}

// Rows are added in preview order and not sorted, so the row number serves directly as the index
// into preview_.items and lines_. It is -1 when nothing is selected.
int InvoiceImportWindow::currentInvoice() const
{
    return lvSzamlak->currentItem() ? lvSzamlak->indexOfTopLevelItem(lvSzamlak->currentItem()) : -1;
}

// Index of the current line within the current invoice, or -1 when there is none, as while the
// table is empty.
int InvoiceImportWindow::currentLine() const
{
    return lvTetelek->currentItem() ? lvTetelek->indexOfTopLevelItem(lvTetelek->currentItem()) : -1;
}

void InvoiceImportWindow::showLines()
{
    const int i = currentInvoice();
    // Read before clear(), which takes the current row away.
    const int keep = currentLine();
    lvTetelek->clear();
    if (i < 0) return;
    const invoice::Invoice& inv = preview_.items.at(i).invoice;
    for (int l = 0; l < inv.lines.size(); ++l) {
        const invoice::InvoiceLine& line = inv.lines.at(l);
        // Taken from lines_, not from the preview's own matches, so that corrections show.
        const invoice::LineMatch& m = lines_.at(i).at(l).match;
        // books() is asked before the quantity is dereferenced; a line that does not book shows an
        // empty cell.
        new QTreeWidgetItem(lvTetelek, {QString::number(line.lineNumber), line.description, figure(line.quantity),
                                        line.unit, m.product.isEmpty() ? QString() : m.product, boxForm(m.factor),
                                        m.books() ? boxForm(*m.quantity) : QString(), invoice::sourceText(m.source)});
    }
    // Returns to the row that was current, so a correction does not throw the user back to the
    // top. The bound covers the change to another invoice: -1 becomes row 0, and row 5 becomes row
    // 2 in an invoice of three lines.
    if (lvTetelek->topLevelItemCount() > 0)
        lvTetelek->setCurrentItem(lvTetelek->topLevelItem(qBound(0, keep, lvTetelek->topLevelItemCount() - 1)));
}

void InvoiceImportWindow::lineChosen()
{
    const int i = currentInvoice();
    const int l = currentLine();
    if (i < 0 || l < 0) return;
    const invoice::LineMatch& m = lines_.at(i).at(l).match;
    // findText gives -1 for a name that is not in the box, and the qMax below turns that into the
    // first entry.
    const int at = m.product.isEmpty() ? 0 : cmbTermek->findText(m.product);
    cmbTermek->setCurrentIndex(qMax(0, at));
    txSzorzo->setText(boxForm(m.factor));
    txMennyiseg->setText(m.quantity ? boxForm(*m.quantity) : QString());
}

// Takes the three boxes over into the current line. Every check comes before the first write to
// the line, so a refused entry leaves the earlier match as it was.
void InvoiceImportWindow::takeCorrection()
{
    const int i = currentInvoice();
    const int l = currentLine();
    if (i < 0 || l < 0) return;
    const invoice::InvoiceLine& line = preview_.items.at(i).invoice.lines.at(l);
    // A reference into lines_, so the assignments at the end change the stored line itself.
    Line& current = lines_[i][l];
    const stock::EntryNumber factor = stock::readNumber(txSzorzo->text());
    // A factor of zero or less, or one without a value, is refused.
    if (!factor.value || factor.value->raw() <= 0) {
        showError(QStringLiteral("A szorzó nem pozitív szám!"));
        txSzorzo->setFocus();
        return;
    }
    // The first entry, or no selection at all, gives an empty product name.
    const QString product = cmbTermek->currentIndex() <= 0 ? QString() : cmbTermek->currentText();
    // Works out a new match from the invoice line, the old match, the product and the factor. No
    // result is reported as a quantity that is too large.
    std::optional<invoice::LineMatch> m = invoice::rematched(line, current.match, product, *factor.value);
    if (!m) {
        showError(QStringLiteral("A mennyiség túl nagy!"));
        txSzorzo->setFocus();
        return;
    }
    // A quantity typed over the computed one is the worker's count of what came.
    const stock::EntryNumber typed = stock::readNumber(txMennyiseg->text());
    // Only a fault stops here. A box without a value and without a fault passes, and the computed
    // quantity then stands.
    if (typed.fault != stock::EntryFault::None) {
        showError(QStringLiteral("A mennyiség nem szám!"));
        txMennyiseg->setFocus();
        return;
    }
    // Has to be compared before current.match is overwritten.
    const bool factorChanged = *factor.value != current.match.factor;
    // The typed quantity counts only while the factor is unchanged, since otherwise the box may
    // still hold the figure for the old one. If the factor goes from 1 to 12 and the box still
    // says 5, the 5 is ignored and the newly computed quantity stays. A match without a quantity
    // does not gain one from the box.
    if (typed.value && !factorChanged && m->quantity) m->quantity = typed.value;
    current.match = *m;
    // The flag travels with the line into the booking request.
    current.remember = true;
    // Redraws the table from lines_ and, by making the same row current again, reloads the boxes
    // with the values taken.
    showLines();
}

void InvoiceImportWindow::book()
{
    app::InvoiceImportRequest request;
    request.toCashBook = chkPenztar->isChecked();
    for (int i = 0; i < preview_.items.size(); ++i) {
        if (!bookable(i)) continue;
        // The invoice's position within the request, which differs from i once one has been
        // skipped: if the second of three is not bookable, the third has i = 2 but at = 1. Its
        // lines must carry at, while lines_ is still read with i.
        const int at = int(request.invoices.size());
        request.invoices.append(preview_.items.at(i).invoice);
        for (int l = 0; l < lines_.at(i).size(); ++l)
            request.lines.append({at, l, lines_.at(i).at(l).match, lines_.at(i).at(l).remember});
    }
    if (request.invoices.isEmpty()) {
        showError(QStringLiteral("Nincs bevételezhető számla!"));
        return;
    }
    // The bookable invoices go over in a single call with their lines, including those that do not
    // book a quantity.
    const app::InvoiceImportOutcome outcome = app::importInvoices(session_, request);
    if (!outcome.booked()) {
        // An outcome without a message is passed over silently. In both cases the window stays
        // open with the corrections kept.
        if (!outcome.message().isEmpty()) showError(outcome.message());
        return;
    }
    (void)app::rememberCashBookTick(session_, chkPenztar->isChecked());
    // Counts the invoices sent and the lines the import reports as booked, which need not be all
    // the lines sent.
    session_.dialogs().message(QStringLiteral("%1 számla bevételezve, %2 tétel.")
                                   .arg(request.invoices.size())
                                   .arg(outcome.linesBooked),
                               Title, Buttons::Ok, Icon::Information);
    accept();
}

// Collects the arguments after the first --szamla up to the next one that starts with two dashes:
// "--szamla a.xml b.xml --x c.xml" gives a.xml and b.xml. Without the option, or with nothing
// after it, the list is empty.
QStringList invoiceFilesOption(const QStringList& arguments)
{
    QStringList files;
    const qsizetype at = arguments.indexOf(QStringLiteral("--szamla"));
    if (at < 0) return files;
    for (qsizetype i = at + 1; i < arguments.size() && !arguments.at(i).startsWith(QLatin1String("--")); ++i)
        files.append(arguments.at(i));
    return files;
}

// Returns true only when invoices were booked, because book() is the one place that accepts the
// window. An empty file list asks the user to choose.
bool importInvoiceFiles(const app::Session& session, QStringList files, QWidget* parent)
{
    if (files.isEmpty()) {
        const std::optional<QStringList> chosen = session.dialogs().openFiles(
            {QStringLiteral("Számla beolvasása"), QDir::homePath(),
             {QStringLiteral("Online Számla számla (*.xml)"), QStringLiteral("Minden fájl (*)")}});
        // Cancelling the chooser ends here, before any file is read or a window opens.
        if (!chosen || chosen->isEmpty()) return false;
        files = *chosen;
    }
    // The window lives on the stack; exec() blocks until it closes, so the session and the parent
    // need to last just for this call.
    InvoiceImportWindow window(session, files, parent);
    return window.exec() == QDialog::Accepted;
}

} // namespace pultavo::ui
