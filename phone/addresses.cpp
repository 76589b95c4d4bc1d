/*
 * Matches addresses against a fixed set of local subnets, and filters this machine's interface
 * addresses through that test to get the list the server listens on.
 */
#include "addresses.h"

#include <QNetworkInterface>

namespace pultavo::phone {

bool isVenueAddress(const QHostAddress& address)
{
    if (address.isLoopback()) return true;
    const QPair<QHostAddress, int> ranges[] = {
        QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8")),
        QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12")),
        QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")),
        QHostAddress::parseSubnet(QStringLiteral("fc00::/7")),
    };
    for (const auto& r : ranges)
        if (address.isInSubnet(r)) return true;
    return false;
}

QList<QHostAddress> servedAddresses()
{
    QList<QHostAddress> out{QHostAddress(QHostAddress::LocalHost)};
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && isVenueAddress(a) && a.scopeId().isEmpty()) out.append(a);
    return out;
}

} // namespace pultavo::phone
