#include "tests/support/fake_desktop.h"

namespace testsupport {

FakeDesktop::FakeDesktop()
    : previous_(dravik::setDesktopActions(this))
{
}

FakeDesktop::~FakeDesktop()
{
    dravik::setDesktopActions(previous_);
}

bool FakeDesktop::openFile(const QString& file)
{
    opened.append(file);
    return opensFiles;
}

bool FakeDesktop::openUrl(const QUrl& url)
{
    urls.append(url.toString());
    return opensUrls;
}

std::optional<QString> FakeDesktop::chooseProgram(const QString& caption)
{
    captions.append(caption);
    return chosenProgram;
}

bool FakeDesktop::startProgram(const QString& program, const QStringList& arguments)
{
    started.append(program + u'|' + arguments.join(u'|'));
    return true;
}

} // namespace testsupport
