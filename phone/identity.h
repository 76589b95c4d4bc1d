#pragma once
// The phone server's own key and self-signed certificate, made at first use
// and kept owner-only beside Pultavo.ini (telefon-kulcs.pem,
// telefon-tanusitvany.pem). The worker compares the certificate's SHA-256
// fingerprint shown in the settings with what the phone's browser shows.

#include "core/fileops.h"
#include "core/paths.h"

#include <QByteArray>
#include <QString>

namespace pultavo::phone {

inline const char* const KeyFile = "telefon-kulcs.pem";
inline const char* const CertificateFile = "telefon-tanusitvany.pem";

struct Identity {
    QByteArray keyPem;
    QByteArray certificatePem;
};

// The stored key and certificate, or new ones (written owner-only) when
// there are none; a failure when they cannot be read or written.
FileResult<Identity> loadOrMakeIdentity(const DataRoot& root);
// A new key (EC P-256) and a certificate for ten years naming this
// machine's loopback and private network addresses.
Identity makeIdentity();
// "AB:CD:..." of the certificate's DER bytes; empty when it does not parse.
QString fingerprint(const QByteArray& certificatePem);

} // namespace pultavo::phone
