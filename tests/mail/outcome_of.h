#pragma once

#include <QTest>

#include <functional>
#include <optional>

#include "tests/mail/mail_test_app.h"

namespace mailtest {

// Runs a send that reports its outcome through a callback, with the events flowing until it has
// reported (a mail program answers whenever it ends); nullopt when it never did within timeoutMs.
template <class Outcome>
std::optional<Outcome> outcomeOf(const std::function<void(std::function<void(Outcome)>)>& start, int timeoutMs = 20000)
{
    app();
    std::optional<Outcome> outcome;
    start([&outcome](Outcome o) { outcome = o; });
    QTest::qWaitFor([&outcome] { return outcome.has_value(); }, timeoutMs);
    return outcome;
}

} // namespace mailtest
