#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "core/server/server_records.h"

namespace dravik::mail {

// Result codes the server gives a mail request besides success.
inline constexpr int kBadToAddress = -2206;
inline constexpr int kBadFromAddress = -2207;
inline constexpr int kMailNotSent = -2208;

// The mail request text the server delivers: "to:" line, "subject:" line (left out when the subject is
// empty), then the body. Line breaks in the address list separate addresses like ","; in the subject
// they become blanks, so the body can never be taken for a header line.
QString reportMailRequest(const QString& to, const QString& subject, const QString& body);
// The recommend form's request: "to:%s\nsubject:%s\n%s\n%s", with the same care for the first two lines.
QString recommendMailRequest(
    const QStringList& addresses, const QString& subject, const QString& bodyFirst, const QString& bodySecond);

// The address list on one line: a run of line breaks separates like "," (none at either end).
QString cleanAddressList(const QString& to);

// The report mail dialog's texts after the user chose addresses in User Addresses.
QString appendChosenAddresses(const QString& to, const QString& chosen);

// What User Addresses lists: (name, address) of every user whose id doesn't begin with "*".
struct AddressRow {
    QString name;
    QString address;
};
QList<AddressRow> addressRows(const QList<UserRecord>& users);
// The chosen rows' addresses, leading blanks removed, empty ones left out, joined by ",".
QString joinChosenAddresses(const QStringList& selectedAddresses);

// Send on the report mail dialog: the checks, the request and the message for the result. sent tells
// whether the dialog may close.
struct ReportMailOutcome {
    bool sent = false;
    QString message; // empty when nothing is to be shown (the user went back to edit the texts)
};
// Removes the leading white space of the three texts, checks them and sends through the server.
ReportMailOutcome sendReportMail(const QString& to, const QString& subject, const QString& body);

// The text for a mail request's status.
QString mailStatusMessage(int status);

} // namespace dravik::mail
