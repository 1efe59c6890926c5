#pragma once

#include "resources/resource_editing.h"

#include <QDate>
#include <QDialog>

class QTabWidget;

namespace dravik {

class CCostPage;
class CInformationPage;
class CTypeAhead;

// The modal sheet in which one resource is added or edited: the Information page and the Cost page.
// OK is refused while the Information page finds a fault; the Cost page is made only when it is
// first shown, and a sheet confirmed without it leaves the resource's periods as they were.
class CResourcePropSheet : public QDialog {
    Q_OBJECT
public:
    CResourcePropSheet(const ResourceSheetSetup& setup, int role, int focusColumn, QDate projectStart, QDate projectEnd,
        QWidget* parent = nullptr);

    // After OK.
    ResourceSheetResult sheetResult() const;

    CInformationPage* informationPage() const { return m_information; }
    // Shows the Cost page (made on first use); nullptr until then.
    CCostPage* showCostPage();
    CCostPage* costPage() const { return m_cost; }
    QTabWidget* tabs() const { return m_tabs; }

    void accept() override;
    void done(int result) override;
    void setVisible(bool visible) override;

    // The keys typed after the key or double click that opened the sheet: they reach its focused
    // field once it has the keyboard, after the typed key the ID starts with.
    void takeTypedKeys(CTypeAhead* keys) { m_typedKeys = keys; }

private:
    void onTabChanged(int index);
    double rate() const;

    ResourceSheetSetup m_setup;
    QDate m_projectStart;
    QDate m_projectEnd;
    QTabWidget* m_tabs;
    CInformationPage* m_information;
    CCostPage* m_cost = nullptr;
    QWidget* m_costHolder;
    double m_rate = 0.0;
    int m_currentTab = 0;
    CTypeAhead* m_typedKeys = nullptr;
};

} // namespace dravik
