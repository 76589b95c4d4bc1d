#pragma once
// A recording device put in place of the windows' print job for as long as
// it lives: a window's print menu then draws its report here, where a test
// reads it, instead of opening the preview. Header only: the tests that use
// it link the window libraries.

#include "print/recording.h"
#include "print/session.h"
#include "ui/print/printjob.h"

#include <QStringList>

namespace pultavo::test {

struct RecordedReport {
    explicit RecordedReport(QStringList printers = {QStringLiteral("Irodai lézer"), QStringLiteral("PDF")})
    {
        device.installed = std::move(printers);
        print::resetSession();
        ui::ReportTarget::substitute(&device);
    }
    ~RecordedReport() { ui::ReportTarget::substitute(nullptr); }
    RecordedReport(const RecordedReport&) = delete;
    RecordedReport& operator=(const RecordedReport&) = delete;

    // The texts drawn, in order.
    QStringList texts() const
    {
        QStringList out;
        for (const print::DrawCall& call : device.calls())
            if (call.kind == print::DrawCall::Text) out << call.text;
        return out;
    }
    // The listing lines of the texts drawn on `page`: "12.00 39.00 "Sör"".
    QStringList placed(int page) const
    {
        QStringList out;
        for (const print::DrawCall& call : device.calls())
            if (call.kind == print::DrawCall::Text && call.page == page)
                out << QStringLiteral("%1 %2 \"%3\"").arg(call.x1, 0, 'f', 2).arg(call.y1, 0, 'f', 2).arg(call.text);
        return out;
    }

    print::RecordingDevice device;
};

} // namespace pultavo::test
