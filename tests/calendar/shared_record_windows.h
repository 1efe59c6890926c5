#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace dravik::recordwindows {

// One shared record's window as far as the tests of saves need it, signed in as the session is: open
// reads the record as its window does and makes change n (false when the record could not be read),
// save saves it as the window's Ok does (true when stored).
//   calendar   a holiday on the Nth day after 2027-01-04
//   risks      a risk named "risk N"
//   resources  a resource with the id "rN"
//   phases     a phase named "phase N"
//   details    the purpose (N even) or the contract number (N odd) set to "N"
//   risklog    the plan save's risk-log event, its risks named "event N"
struct RecordWindow {
    std::function<bool(int n)> open;
    std::function<bool()> save;
};

// The window of kind (the names above); nullopt for another name.
std::optional<RecordWindow> windowFor(const QString& kind);

} // namespace dravik::recordwindows
