#pragma once

#include "core/prompt.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace dravik {

// The failures of one plan save, told to the user once at its end. While it is installed it
// stands in as the program's prompt: the message boxes the single server calls would show are kept
// as the reasons of the failure noted next instead of interrupting the save one by one; questions
// still go to the prompt it replaced.
class SaveFailureLog final : public Prompt {
public:
    SaveFailureLog();
    ~SaveFailureLog() override;
    SaveFailureLog(const SaveFailureLog&) = delete;
    SaveFailureLog& operator=(const SaveFailureLog&) = delete;

    // Puts the replaced prompt back; later boxes go to the user directly.
    void uninstall();

    using Prompt::message;
    PromptAnswer message(const QString& caption, const QString& text, PromptButtons buttons, PromptIcon icon,
        PromptAnswer defaultAnswer) override;
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override;

    // A failed step: what failed and why, the why being the texts the calls showed since the last
    // note, or the text of the result code when they showed none (code 0: no code came back).
    void note(const QString& what, int code);
    // Drops the texts shown since the last note: a failure the save recovers from.
    void forget();

    bool isEmpty() const { return m_failures.isEmpty(); }
    const QStringList& failures() const { return m_failures; }
    // The one message that tells the user what failed.
    QString summary() const;

private:
    Prompt* m_previous = nullptr;
    bool m_installed = false;
    QStringList m_pending;
    QStringList m_failures;
};

} // namespace dravik
