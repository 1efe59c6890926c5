#pragma once

#include "shell/report_mail.h"

#include <QString>
#include <QStringList>

namespace dravik {

// The report mail, recording what it was asked to send: subject, then body.
class RecordedMail : public ReportMail {
public:
    explicit RecordedMail(QStringList& sent)
        : m_sent(sent)
    {
    }
    void send(const QString& subject, const QString& body) override { m_sent << subject << body; }

private:
    QStringList& m_sent;
};

} // namespace dravik
