#include "widgets/rtf_edit_ctrl.h"

#include "richtext/text_document_bridge.h"

namespace dravik {

CRtfEditCtrl::CRtfEditCtrl(QWidget* parent)
    : QTextEdit(parent)
{
    setTabChangesFocus(false);
    // Text typed without a format of its own is stored as what the editors start with.
    document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
}

QString CRtfEditCtrl::GetRTF() const
{
    return richtext::getRtf(*document());
}

void CRtfEditCtrl::SetRTF(const QString& rtf)
{
    richtext::setRtf(*document(), rtf);
    moveCursor(QTextCursor::Start);
}

} // namespace dravik
