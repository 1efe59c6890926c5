#pragma once

#include "planstore/plan_save_progress.h"

#include <QString>

#include <string>
#include <vector>

namespace planstoretest {

// A progress window that writes what happens to it into a journal the server's calls are written
// to as well, so that a test sees which came first.
class JournalProgress final : public dravik::PlanSaveProgress {
public:
    explicit JournalProgress(std::vector<std::string>& journal)
        : m_journal(journal)
    {
    }

    void start(int, const QString&, const QString&, const QString& status) override
    {
        m_journal.push_back((m_up ? "progress stage: " : "progress up: ") + status.toStdString());
        m_up = true;
    }
    void setStatus(const QString&) override { }
    void step(int) override { }
    void finish() override
    {
        if (m_up)
            m_journal.push_back("progress closed");
        m_up = false;
    }
    void stepAside() override
    {
        if (m_up)
            m_journal.push_back("progress aside");
    }
    void comeBack() override
    {
        if (m_up)
            m_journal.push_back("progress back");
    }

private:
    std::vector<std::string>& m_journal;
    bool m_up = false;
};

// A prompt that writes each box into the same journal and lets another answer it.
class JournalPrompt final : public dravik::Prompt {
public:
    JournalPrompt(std::vector<std::string>& journal, dravik::Prompt& answers)
        : m_journal(journal)
        , m_answers(answers)
    {
    }

    using Prompt::message;
    dravik::PromptAnswer message(const QString& caption, const QString& text, dravik::PromptButtons buttons,
        dravik::PromptIcon icon, dravik::PromptAnswer defaultAnswer) override
    {
        m_journal.push_back("box");
        return m_answers.message(caption, text, buttons, icon, defaultAnswer);
    }
    std::optional<QString> askText(const QString& caption, const QString& label, const QString& initial) override
    {
        m_journal.push_back("box");
        return m_answers.askText(caption, label, initial);
    }

private:
    std::vector<std::string>& m_journal;
    dravik::Prompt& m_answers;
};

} // namespace planstoretest
