#pragma once

#include "core/files/desktop_actions.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace testsupport {

// The desktop of a test: records what the program asked of it and answers from the test's
// settings, so nothing is ever opened or started. It is the current desktop while it lives and
// puts the previous one back when it goes, whatever the test did in between.
class FakeDesktop final : public dravik::DesktopActions {
public:
    FakeDesktop();
    ~FakeDesktop() override;
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;

    // Answered at once.
    void openFile(const QString& file, const QObject* context, Opened answered) override;
    void openUrl(const QUrl& url, const QObject* context, Opened answered) override;
    std::optional<QString> chooseProgram(const QString& caption) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;

    // The answers.
    bool opensFiles = true; // a program is associated with every file
    bool opensUrls = true;
    std::optional<QString> chosenProgram; // nullopt: the user cancels the choice

    // What was asked, in order: files, links (as text), captions of the program choice, and the
    // programs started, each as "program|argument|argument...".
    QStringList opened, urls, captions, started;

private:
    dravik::DesktopActions* m_previous = nullptr;
};

} // namespace testsupport
