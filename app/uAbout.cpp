#include "app/uAbout.h"

#include "platform/WindowLook.h"

#include <QLabel>
#include <QShowEvent>

TfrmAbout* frmAbout = nullptr;

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("frmAbout"));
    resize(338, 214);
    setSizeGripEnabled(false);

    platform::ApplyFormLook(this, platform::Navy);

    using platform::FixLabel;
    using platform::MakeLabel;
    lblAusgabe = MakeLabel(this, "lblAusgabe", platform::Green, 13, true);
    lblAusgabe->move(31, 16);
    lblAppName = MakeLabel(this, "lblAppName", platform::Red, 24, true);
    FixLabel(lblAppName, QRect(8, 64, 321, 25));
    lblAppVers = MakeLabel(this, "lblAppVers", platform::Green, 13, true);
    FixLabel(lblAppVers, QRect(8, 96, 321, 17));
    lblBy = MakeLabel(this, "lblBy", platform::Red, 13, true);
    FixLabel(lblBy, QRect(7, 128, 322, 57));

    FormCreate();
}

TfrmAbout::~TfrmAbout()
{
    if (frmAbout == this)
        frmAbout = nullptr;
}

void TfrmAbout::FormCreate()
{
    setWindowTitle(QString::fromUtf8("Über ..."));
    // the line feed and carriage return between the two parts show as one line
    // break: a carriage return inside a label would show as a stray blank
    lblAusgabe->setText(QString::fromUtf8("Was zum Henker hast du erwartet ? ...^^\nne, also ...:"));
    lblAusgabe->adjustSize();
    lblAppName->setText(QStringLiteral("Lumerix"));
    lblAppVers->setText(QStringLiteral("Alpha 0.2.03"));
    lblBy->setText(QStringLiteral("Lumerix-Team\nkontakt@example.org\nwww.example.org"));
}

void TfrmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        platform::CentreOnScreen(this);
}
