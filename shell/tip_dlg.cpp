/*
 * Shows one tip at a time from a text file and carries the reading place from one showing to the
 * next through the program settings. The constructor restores the place and reads the first tip
 * before it fills the label; the Next Tip button reads on in the same open file, and the
 * destructor stores where reading stopped. The start-up choice takes another path: it is stored
 * only when the dialog is accepted.
 */
#include "shell/tip_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSettings>

#include "core/files/program_settings.h"
#include "core/prompt.h"
#include "core/session.h"
#include "shell/install_dir.h"
#include "shell/tip_file.h"

namespace dravik {

const QString CTipDlg::kDidYouKnow = QStringLiteral("Did you know...");
const QString CTipDlg::kNoTipsFile = QStringLiteral("Tips file does not exist in the prescribed directory");
const QString CTipDlg::kTroubleReading = QStringLiteral("Trouble reading the tips file");

namespace {

const QString kSection = QStringLiteral("Tip/");

QPixmap bulbPicture()
{
    QPixmap pix(36, 48);
    pix.fill(Qt::white);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 100, 0), 1.5));
    p.setBrush(QColor(255, 230, 80));
    p.drawEllipse(QRectF(6, 4, 24, 24));
    p.setBrush(QColor(170, 170, 170));
    p.drawRect(QRectF(12, 28, 12, 10));
    p.drawLine(QPointF(12, 32), QPointF(24, 32));
    p.drawLine(QPointF(12, 35), QPointF(24, 35));
    return pix;
}

// The white band at the top: the bulb and "Did you know...".
class TipHeader : public QWidget {
public:
    explicit TipHeader(QWidget* parent)
        : QWidget(parent)
    {
        // A plain number serves as object name here, as it does for the other named widgets of the
        // dialog.
        setObjectName(QStringLiteral("1000"));
        setMinimumHeight(52);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        const QPixmap bulb = bulbPicture();
        p.drawPixmap(0, 0, bulb);
        QFont f = font();
        f.setBold(true);
        // The heading scales with the widget's own font: 10 points become 14.
        f.setPointSizeF(f.pointSizeF() * 1.4);
        p.setFont(f);
        // Starts 8 pixels right of the 36 pixel wide bulb, at x 44, and is centred on the bulb's
        // 48 pixels of height, which the minimum height of 52 has room for.
        p.drawText(QRect(bulb.width() + 8, 0, width() - bulb.width() - 8, bulb.height()),
            Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, CTipDlg::kDidYouKnow);
    }
};

} // namespace

CTipDlg::CTipDlg(QWidget* parent, const QString& tipsFile)
    : QDialog(parent)
    , m_lblTip(new QLabel(this))
    , m_chkStartup(new QCheckBox(QStringLiteral("&Show Tips on StartUp"), this))
    , m_btnNext(new QPushButton(QStringLiteral("&Next Tip"), this))
{
    setObjectName(QString::number(kDialogId));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    QSettings settings = ProgramSettings::open();
    // The profile holds the option inverted: 0 or no entry means tips are shown, any other number
    // means they are not. accept() writes it the same way round.
    m_bStartup = settings.value(kSection + QStringLiteral("StartUp"), 0).toInt() == 0;
    const qint64 filePos = settings.value(kSection + QStringLiteral("FilePos"), 0).toLongLong();

    const QString path = tipsFile.isEmpty() ? InstallDir::locate() + QStringLiteral("tips.txt") : tipsFile;
    m_file = std::make_unique<TipFile>(path);
    if (m_file->isOpen()) {
        const QString stamp = m_file->timeStamp();
        qint64 start = filePos;
        // A replaced file starts again at its first tip.
        if (stamp != settings.value(kSection + QStringLiteral("TimeStamp")).toString()) {
            // The new stamp is stored at once, while the place follows only in the destructor;
            // both belong to the same file, so a new key should keep this pairing.
            settings.setValue(kSection + QStringLiteral("TimeStamp"), stamp);
            start = 0;
        }
        // On a failed seek no tip is read and the label starts empty, but Next Tip stays enabled
        // because the file is open.
        if (!m_file->seek(start))
            showMessage(kTroubleReading, PromptIcon::Warning);
        else
            getNextTipString();
    } else {
        m_strTip = kNoTipsFile;
        m_btnNext->setEnabled(false);
    }

    // The white frame holds the header and the tip.
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    // A child widget does not paint its palette's window colour by itself; without this the white
    // set below would not show.
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    frame->setMinimumSize(380, 200);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(new TipHeader(frame));
    m_lblTip->setParent(frame);
    m_lblTip->setObjectName(QStringLiteral("1004"));
    m_lblTip->setWordWrap(true);
    m_lblTip->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblTip->setText(m_strTip);
    frameLayout->addWidget(m_lblTip, 1);

    m_chkStartup->setObjectName(QStringLiteral("1001"));
    m_chkStartup->setChecked(m_bStartup);
    m_btnNext->setObjectName(QStringLiteral("1002"));
    connect(m_btnNext, &QPushButton::clicked, this, &CTipDlg::onNextTip);
    auto* close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("1"));
    // Enter therefore closes through accept(), which stores the check box. Escape goes through
    // reject() and leaves the stored option as it was.
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &CTipDlg::accept);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_chkStartup);
    bottom->addStretch(1);
    bottom->addWidget(m_btnNext);
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(bottom);
}

CTipDlg::~CTipDlg()
{
    // The place is just behind the last line read, so the next showing continues with the line
    // after it: a first line of 40 bytes, line end included, leaves 40. Without an open file the
    // stored place is left untouched. The destructor stands here because the header only declares
    // TipFile, and the unique_ptr needs the full type to delete it.
    if (m_file && m_file->isOpen())
        ProgramSettings::open().setValue(kSection + QStringLiteral("FilePos"), m_file->pos());
}

void CTipDlg::getNextTipString()
{
    bool seekFailed = false;
    // The flag is cleared by nextTip itself before it searches. A failed rewind gives an empty tip
    // and the message; a file without a usable line gives an empty tip and no message.
    m_strTip = m_file->nextTip(&seekFailed);
    if (seekFailed)
        showMessage(kTroubleReading, PromptIcon::Warning);
}

void CTipDlg::onNextTip()
{
    getNextTipString();
    m_lblTip->setText(m_strTip);
}

void CTipDlg::accept()
{
    m_bStartup = m_chkStartup->isChecked();
    ProgramSettings::open().setValue(kSection + QStringLiteral("StartUp"), m_bStartup ? 0 : 1);
    QDialog::accept();
}

} // namespace dravik
