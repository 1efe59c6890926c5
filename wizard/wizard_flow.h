#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace dravik {
class CodePageCheck;
}

namespace dravik::wizard {

// What the host asks of a page. The base answers are those of a page that has nothing to check.
class WizardPageLogic {
public:
    virtual ~WizardPageLogic() = default;
    virtual int dialogId() const = 0;
    virtual bool OnCreatePage() { return true; }
    virtual void OnDestroyPage() { }
    virtual bool OnKillActive() { return true; }
    virtual void OnSetActive() { }
    virtual bool OnQueryCancel() { return true; }
    // 0: the neighbour in the list; -1: stay; anything else: the dialog id of the page to show.
    virtual int OnWizardBack() { return 0; }
    virtual int OnWizardNext() { return 0; }
    // Before Finish sends anything: the texts the page's save will send go into check, which asks
    // about all pages' texts at once; false (after telling the user) stops Finish with nothing sent.
    virtual bool onWizardCheck(CodePageCheck& check)
    {
        Q_UNUSED(check);
        return true;
    }
    // The page's save; false stops Finish.
    virtual bool OnWizardFinish() { return true; }
    // What the page's saves have stored on the server so far, one entry for each thing, as the
    // user is told it.
    virtual QStringList storedOnServer() const { return {}; }
    // What was stored has been removed from the server: the next Finish starts afresh.
    virtual void onWizardReset() { }
};

// The wizard host without its window: the ordered pages, which one shows, the state of the buttons,
// and Back, Next, Finish and Cancel. Finish checks every page first and asks once about the texts
// the server cannot keep, so that nothing is created unless the user goes on. Pages that saved
// are remembered: after a Finish that stopped part-way the user is told what the server holds, and
// the next Finish completes it or removes it, as the user chooses.
class WizardFlow {
public:
    struct Buttons {
        bool back = false;
        bool next = false;
        bool finish = false;
        friend bool operator==(const Buttons&, const Buttons&) = default;
    };

    void AddPage(WizardPageLogic* page);
    int GetPageCount() const { return int(m_pages.size()); }
    WizardPageLogic* GetPage(int index) const;
    WizardPageLogic* FindPage(int dialogId) const;
    int GetPageIndex(const WizardPageLogic* page) const;
    int GetActivePageIndex() const { return m_active; }
    bool isCreated(int index) const { return m_pages.at(index).created; }
    bool isSaved(int index) const { return m_pages.at(index).saved; }

    // Start: the first page shown, the buttons set by the page count.
    void start();
    bool back();
    bool next();
    // Shows the page at that index, with the buttons as Back and Next leave them there; false when
    // there is no such page or it could not be shown.
    bool showPage(int index);
    // Runs the saves of the created pages not saved yet, in order; step(index) is told before
    // each page (created or not). True when every page is saved.
    bool finish(const std::function<void(int index)>& step = {});
    // What the pages' saves have stored so far, in page order.
    QStringList storedOnServer() const;
    // True when every created page allows it.
    bool cancel();

    const Buttons& buttons() const { return m_buttons; }
    // Pages may change the Finish button when they become active.
    void EnableFinish(bool enable) { m_buttons.finish = enable; }

    // The help keyword of the page that shows.
    QString helpKeyword() const;
    // The progress text of a Finish step.
    static QString stepText(int index);

    // Tells the window which page to show; it is called after the flow made it the active one.
    std::function<void(int index)> onShowPage;
    // Removes from the server what a Finish that stopped part-way left there; false when it stays.
    std::function<bool()> onRemoveStored;

    static const QString kPartlyStored; // %1: what the server holds, one line each
    static const QString kCompleteOrRemove; // %1: the same
    static const QString kRemoved;

private:
    struct Page {
        WizardPageLogic* page;
        bool created = false;
        bool saved = false;
    };
    bool activate(int index);
    bool deactivateCurrent();
    int targetIndex(int result, int neighbour) const;

    QList<Page> m_pages;
    int m_active = -1;
    Buttons m_buttons;
};

} // namespace dravik::wizard
