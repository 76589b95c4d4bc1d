/*
 * Builds a self-signed certificate with OpenSSL, keeps it and its key as PEM files, and reads the
 * pair back on later starts. loadOrMakeIdentity returns the stored pair when both files exist and
 * the certificate parses; otherwise makeIdentity builds a new pair and both files are replaced.
 * The key, the certificate and the memory buffers are held by unique_ptr, while the serial's
 * BIGNUM and the extensions are freed by hand.
 */
#include "identity.h"

#include "phone/addresses.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSslCertificate>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace pultavo::phone {

namespace {

template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Freer<X509, X509_free>>;
using Bio = std::unique_ptr<BIO, Freer<BIO, BIO_free_all>>;

// The pointer leads into the BIO's own buffer, so the bytes are copied out before the BIO is
// freed.
QByteArray bioBytes(BIO* bio)
{
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(n));
}

void addExtension(X509* cert, int nid, const QByteArray& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Issuer and subject are the same certificate, as it signs itself.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    if (X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData())) {
        // X509_add_ext appends a copy (-1: at the end), so this one is still ours to free.
        X509_add_ext(cert, ext, -1);
        X509_EXTENSION_free(ext);
    }
}

QByteArray subjectAltNames()
{
    QStringList names{QStringLiteral("DNS:localhost")};
    for (const QHostAddress& a : servedAddresses()) names.append(QStringLiteral("IP:") + a.toString());
    return names.join(u',').toLatin1();
}

} // namespace

Identity makeIdentity()
{
    const Key key(EVP_EC_gen("P-256"));
    const Cert cert(X509_new());
    // The field counts from zero: 2 means X.509 v3, which the extensions below need.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit set, DER would put a zero byte in front to keep the number positive;
    // cleared, the serial stays within 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from a day back, so that a phone whose clock is some hours behind accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -24 * 3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 10L * 366 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Pultavo telefon"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_subject_alt_name, subjectAltNames());
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    // Signed last: the signature covers the names, dates and extensions set above.
    X509_sign(cert.get(), key.get(), EVP_sha256());

    Identity id;
    const Bio keyBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    id.keyPem = bioBytes(keyBio.get());
    const Bio certBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certBio.get(), cert.get());
    id.certificatePem = bioBytes(certBio.get());
    return id;
}

FileResult<Identity> loadOrMakeIdentity(const DataRoot& root)
{
    const QString keyPath = root.inProgramDir(QString::fromLatin1(KeyFile));
    const QString certPath = root.inProgramDir(QString::fromLatin1(CertificateFile));
    if (QFileInfo::exists(keyPath) && QFileInfo::exists(certPath)) {
        FileResult<QByteArray> key = readWhole(keyPath);
        if (!key) return key.error();
        FileResult<QByteArray> cert = readWhole(certPath);
        if (!cert) return cert.error();
        // A certificate that does not parse leads on to a new pair; a file that cannot be read
        // returned its error above, and nothing was overwritten.
        if (!QSslCertificate(*cert).isNull()) return Identity{*key, *cert};
    }
    const Identity made = makeIdentity();
    // The certificate is written last: a key without it is made again.
    if (FileStatus s = replaceFile(keyPath, made.keyPem, OwnerOnly); !s) return s.error();
    if (FileStatus s = replaceFile(certPath, made.certificatePem, OwnerOnly); !s) return s.error();
    return made;
}

QString fingerprint(const QByteArray& certificatePem)
{
    const QSslCertificate cert(certificatePem);
    if (cert.isNull()) return QString();
    const QByteArray digest = cert.digest(QCryptographicHash::Sha256).toHex().toUpper();
    QStringList pairs;
    // The 32-byte digest is 64 hex digits, so 32 pairs and 95 characters with the colons.
    for (int i = 0; i < digest.size(); i += 2) pairs.append(QString::fromLatin1(digest.mid(i, 2)));
    return pairs.join(u':');
}

} // namespace pultavo::phone
