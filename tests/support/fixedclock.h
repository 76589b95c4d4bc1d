#pragma once
// A clock standing still at a given moment, installed by the tests.

#include "core/clock.h"

#include <QDateTime>

#include <utility>

namespace pultavo::test {

class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime at) : at_(std::move(at)) {}
    QDateTime now() const override { return at_; }
    void set(QDateTime at) { at_ = std::move(at); }
    void advance(qint64 seconds) { at_ = at_.addSecs(seconds); }

private:
    QDateTime at_;
};

} // namespace pultavo::test
