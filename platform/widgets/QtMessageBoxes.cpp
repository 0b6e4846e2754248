#include "platform/widgets/QtMessageBoxes.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

namespace platform {
namespace {

QMessageBox::Icon toQt(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Error:
        return QMessageBox::Critical;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MsgAnswer QtMessageBoxes::show(const MessageRequest& request)
{
    QMessageBox box;  // no owner window
    box.setWindowTitle(request.caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(request.text);
    box.setIcon(toQt(request.icon));
    if (request.buttons == MsgButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(request.defaultButton == MsgAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    if (request.topmost) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // once the box is up, bring it to the front and give it the focus
        QTimer::singleShot(0, &box, [&box] {
            box.raise();
            box.activateWindow();
        });
    }
    box.exec();

    if (request.buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    // closing the box without a button counts as No
    return box.clickedButton() == box.button(QMessageBox::Yes) ? MsgAnswer::Yes : MsgAnswer::No;
}

}  // namespace platform
