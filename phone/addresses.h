#pragma once
// Where the phone server listens: the loopback and this machine's addresses
// on the venue's own network (the private ranges), never a public one.

#include <QHostAddress>
#include <QList>

namespace pultavo::phone {

bool isVenueAddress(const QHostAddress& address);
// 127.0.0.1 first, then the private addresses of the machine's interfaces.
QList<QHostAddress> servedAddresses();

} // namespace pultavo::phone
