#pragma once
// "Telefon címe": the phone page's address as a QR code for the phone's
// camera, the address in text below it, and the certificate's fingerprint
// to compare with what the phone's browser shows the first time.

#include <QDialog>
#include <QImage>

namespace pultavo::ui {

// The text as a QR code, one pixel a module with a quiet zone of four;
// a null image when it cannot be encoded.
QImage qrImage(const QString& text);

class QrWindow : public QDialog {
    Q_OBJECT
public:
    QrWindow(const QString& address, const QString& fingerprint, QWidget* parent = nullptr);
};

} // namespace pultavo::ui
