/*
 * Turns an address into a QR image and shows it in a dialog, with the address and the fingerprint
 * as selectable text. If encoding fails, the picture stays blank and the texts still show.
 */
#include "qrwindow.h"

#include "ui/common/helpwindow.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <qrencode.h>

namespace pultavo::ui {

QImage qrImage(const QString& text)
{
    // Version 0 lets the library pick the smallest symbol that fits; byte mode encodes the UTF-8
    // as it stands.
    QRcode* code = QRcode_encodeString(text.toUtf8().constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return QImage();
    constexpr int Quiet = 4;
    const int size = code->width + 2 * Quiet;
    QImage image(size, size, QImage::Format_Mono);
    // In a mono image index 1 is white and 0 black: the margin is white from the start, and the
    // loop sets just the dark modules, marked by the lowest bit of each byte.
    image.fill(1);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) image.setPixel(x + Quiet, y + Quiet, 0);
    QRcode_free(code);
    return image;
}

QrWindow::QrWindow(const QString& address, const QString& fingerprint, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTelefonCim"));
    setWindowTitle(QStringLiteral("Telefon címe"));
    addHelpKey(this, QStringLiteral("telefon.htm"));
    auto* code = new QLabel(this);
    code->setObjectName(QStringLiteral("lbQrKod"));
    const QImage image = qrImage(address);
    // A 25-module code with its margin is 33 pixels wide and grows to 264; the whole factor keeps
    // the modules equal.
    if (!image.isNull()) code->setPixmap(QPixmap::fromImage(image.scaled(image.size() * 8)));
    code->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(address, this);
    text->setObjectName(QStringLiteral("lbCim"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setAlignment(Qt::AlignCenter);
    auto* print = new QLabel(QStringLiteral("A tanúsítvány ujjlenyomata (SHA-256):\n") + fingerprint, this);
    print->setObjectName(QStringLiteral("lbUjjlenyomat"));
    print->setWordWrap(true);
    print->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* close = new QPushButton(QStringLiteral("&Bezár"), this);
    close->setObjectName(QStringLiteral("cmdBezar"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(code);
    layout->addWidget(text);
    layout->addWidget(print);
    layout->addWidget(close);
}

} // namespace pultavo::ui
