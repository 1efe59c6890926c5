#pragma once

#include <QDialog>
#include <QList>

#include "wizard/wizard_flow.h"

class QPushButton;
class QStackedWidget;

namespace dravik::wizard {

class CWizardHostDlg;

// A page of the wizard: a widget the host shows in its page area, with the host's questions.
class CWizardPage : public QWidget, public WizardPageLogic {
    Q_OBJECT
public:
    CWizardPage(int dialogId, QWidget* parent = nullptr);
    int dialogId() const override { return m_dialogId; }
    CWizardHostDlg* host() const { return m_host; }
    void setHost(CWizardHostDlg* host) { m_host = host; }

private:
    int m_dialogId;
    CWizardHostDlg* m_host = nullptr;
};

// The wizard's window: the pages one at a time over a stack, and a row of "< Back", "Next >",
// "Help", "Cancel" and "Finish". Finish saves the pages in order behind a progress window.
class CWizardHostDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFinished = 12325;

    explicit CWizardHostDlg(QWidget* parent = nullptr);

    // The caller keeps the pages alive while the host runs.
    void AddPage(CWizardPage* page);
    CWizardPage* GetPage(int index) const;
    int GetPageCount() const { return int(m_pages.size()); }
    int GetActivePageIndex() const { return m_flow.GetActivePageIndex(); }

    // Shows that page, with the buttons as Back and Next leave them there.
    bool showPage(CWizardPage* page);
    void EnableFinish(bool enable);
    void SetTitle(const QString& title);

    void OnBack();
    void OnNext();
    void OnFinish();
    void OnHelp();
    void reject() override;

    QPushButton* backButton() const { return m_back; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* finishButton() const { return m_finish; }

protected:
    void showEvent(QShowEvent* event) override;
    WizardFlow& flow() { return m_flow; }

private:
    void syncButtons();

    WizardFlow m_flow;
    QList<CWizardPage*> m_pages;
    QStackedWidget* m_stack;
    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_help;
    QPushButton* m_cancel;
    QPushButton* m_finish;
    bool m_started = false;
};

} // namespace dravik::wizard
