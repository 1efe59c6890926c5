#include "shell/tip_file.h"

#include <QFileInfo>

#include <ctime>

namespace dravik {

TipFile::TipFile(const QString& path)
    : m_file(path)
{
    m_file.open(QIODevice::ReadOnly | QIODevice::Text);
}

QString TipFile::timeStamp() const
{
    const std::time_t t = static_cast<std::time_t>(QFileInfo(m_file).lastModified().toSecsSinceEpoch());
    char buffer[64] = {};
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(buffer, sizeof buffer, "%a %b %e %H:%M:%S %Y", &local);
    return QString::fromLatin1(buffer).trimmed();
}

bool TipFile::seek(qint64 pos)
{
    return m_file.seek(pos);
}

bool TipFile::isUsable(const QByteArray& line)
{
    if (line.isEmpty())
        return false;
    const char first = line.at(0);
    return first != ' ' && first != '\t' && first != '\n' && first != ';';
}

QString TipFile::nextTip(bool* seekFailed)
{
    if (seekFailed)
        *seekFailed = false;
    if (!isOpen())
        return QString();
    bool rewound = false;
    for (;;) {
        if (m_file.atEnd()) {
            // One full pass from the start is the most a search takes.
            if (rewound)
                return QString();
            if (!m_file.seek(0)) {
                if (seekFailed)
                    *seekFailed = true;
                return QString();
            }
            rewound = true;
            if (m_file.atEnd())
                return QString();
        }
        const QByteArray line = m_file.readLine(kMaxLine + 1);
        if (isUsable(line))
            return QString::fromLocal8Bit(line).trimmed();
    }
}

} // namespace dravik
