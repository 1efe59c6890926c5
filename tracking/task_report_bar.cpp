/*
 * Builds a row of icon buttons from a table, above a label for the task's name. Each button is
 * kept under its command id, which serves both ways: a press hands the id to m_runCommand, and the
 * view looks the button up by the id of a command to enable or disable it. The view also fills in
 * the name, so the label is empty until then.
 */
#include "tracking/task_report_bar.h"

#include "tracking/tracking_commands.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace dravik {

CReadTaskDetailsBar::CReadTaskDetailsBar(QWidget* parent)
    : QWidget(parent)
    , m_pName(new QLabel(this))
{
    struct Button {
        int id;
        const char* text;
        const char* tip;
        QStyle::StandardPixmap picture;
        bool shown;
    };
    // The order here is the order in the row. An entry with false at the end still gets a button
    // and a place in the hash, so button() finds it although it is hidden.
    const Button buttons[] = {
        { trackcmd::kReadAttachments, "Read Attachments", "Read Attachments of this Task", QStyle::SP_DirOpenIcon,
            true },
        { trackcmd::kOwnerResponse, "Owner's Response", "Owner's response to the task",
            QStyle::SP_FileDialogContentsView, true },
        { trackcmd::kModifyStatusButton, "Modify Task Status", "Owner can modify the status of this task",
            QStyle::SP_DialogApplyButton, true },
        { trackcmd::kTaskDetails, "Task Details", "Task Details", QStyle::SP_FileDialogDetailedView, true },
        { trackcmd::kReviewerResponse, "Reviewer's Response", "Reviewer's Response", QStyle::SP_FileIcon, false },
        { trackcmd::kReviewStatus, "Reviewers Response", "Reviewer can modify the review status of a task",
            QStyle::SP_FileIcon, false },
    };
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    for (const Button& b : buttons) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("button%1").arg(b.id));
        button->setIcon(style()->standardIcon(b.picture));
        button->setText(QString::fromLatin1(b.text));
        button->setToolTip(QString::fromLatin1(b.tip));
        button->setStatusTip(QString::fromLatin1(b.tip));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setVisible(b.shown);
        button->setEnabled(b.shown);
        // Copied because b refers to the local table, which is gone by the time a button is
        // pressed.
        const int id = b.id;
        connect(button, &QToolButton::clicked, this, [this, id] {
            // Tested at each press, since the handler is set only after the bar is built.
            if (m_runCommand)
                m_runCommand(id);
        });
        m_buttons.insert(id, button);
        row->addWidget(button);
    }
    row->addStretch();
    m_pName->setObjectName(QStringLiteral("static1047"));
    // The task's name as the server keeps it.
    m_pName->setTextFormat(Qt::PlainText);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 4, 6, 4);
    column->addLayout(row);
    column->addWidget(m_pName);
}

} // namespace dravik
