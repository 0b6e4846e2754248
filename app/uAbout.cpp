#include "app/uAbout.h"

#include "app/u_Select.h"

#include <QLabel>
#include <QShowEvent>

TfrmAbout* frmAbout = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QColor& colour, int pixelSize)
{
    auto* label = new QLabel(QString::fromLatin1(name), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// A centred label of fixed size on the window's background.
void Fix(QLabel* label, int left, int top, int width, int height)
{
    label->setGeometry(left, top, width, height);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAutoFillBackground(false);
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("frmAbout"));
    resize(338, 214);
    setSizeGripEnabled(false);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(colours);
    setAutoFillBackground(true);

    const QColor red(255, 0, 0);
    const QColor green(0, 128, 0);
    lblAusgabe = MakeLabel(this, "lblAusgabe", green, 13);
    lblAusgabe->move(31, 16);
    lblAppName = MakeLabel(this, "lblAppName", red, 24);
    Fix(lblAppName, 8, 64, 321, 25);
    lblAppVers = MakeLabel(this, "lblAppVers", green, 13);
    Fix(lblAppVers, 8, 96, 321, 17);
    lblBy = MakeLabel(this, "lblBy", red, 13);
    Fix(lblBy, 7, 128, 322, 57);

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
        CentreOnScreen(this);
}
