#include "shell/tip_file.h"

#include "core/files/text_store.h"
#include "platform/file/user_file.h"

#include <QFileInfo>

#include <ctime>

namespace dravik {

TipFile::TipFile(const QString& path)
    : m_path(path)
{
    // A pipe in its place would hold the start-up for good, and a file far larger than any list of
    // tips is not one: either is no tips file.
    if (platform::UserFile::open(path, m_file) != platform::UserFile::Result::Opened)
        return;
    if (m_file.size() > TextStore::rule(TextFile::Tips).limit)
        m_file.close();
    else
        m_file.setTextModeEnabled(true);
}

QString TipFile::timeStamp() const
{
    const std::time_t t = static_cast<std::time_t>(QFileInfo(m_path).lastModified().toSecsSinceEpoch());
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
            return TextStore::decode(TextFile::Tips, line).trimmed();
    }
}

} // namespace dravik
