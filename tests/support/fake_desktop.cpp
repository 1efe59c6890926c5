/*
 * Records desktop requests instead of carrying them out, and answers with results the test sets
 * beforehand. It is installed while the object lives, then the previous actions return; callbacks
 * run before the call returns.
 */
#include "tests/support/fake_desktop.h"

namespace testsupport {

FakeDesktop::FakeDesktop()
    : m_previous(dravik::setDesktopActions(this))
{
}

FakeDesktop::~FakeDesktop()
{
    dravik::setDesktopActions(m_previous);
}

void FakeDesktop::openFile(const QString& file, const QObject*, Opened answered)
{
    opened.append(file);
    if (answered)
        answered(opensFiles);
}

void FakeDesktop::openUrl(const QUrl& url, const QObject*, Opened answered)
{
    urls.append(url.toString());
    if (answered)
        answered(opensUrls);
}

std::optional<QString> FakeDesktop::chooseProgram(const QString& caption)
{
    captions.append(caption);
    return chosenProgram;
}

bool FakeDesktop::startProgram(const QString& program, const QStringList& arguments)
{
    // Program "a" with "b" and "c" gives "a|b|c"; without arguments it gives "a|".
    started.append(program + u'|' + arguments.join(u'|'));
    return true;
}

} // namespace testsupport
