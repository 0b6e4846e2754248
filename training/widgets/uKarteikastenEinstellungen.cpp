/*
 * Shows the Karteikasten settings in a dialog and reads them back as a new value. The constructor
 * fills the fields from the settings it is given, and Einstellungen builds its result from what
 * the fields hold at the time of the call. Nothing is saved here: OK and Abbrechen only end the
 * dialog with a different result, so the caller has to look at that result before using the
 * values.
 */
#include "training/widgets/uKarteikastenEinstellungen.h"

#include "platform/FileDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

// What a higher retention costs, in one line beneath its field.
const QString kKosten =
    QString::fromUtf8("Höher heißt: Karten kommen früher wieder, jeden Tag gibt es mehr Wiederholungen.");

// The range must be set before the value, because a spin box clamps to its current range, 0 to 99
// by default: a value of 150 set first would become 99. A setting outside min and max is likewise
// pulled to the nearer bound. The parent owns the field.
QSpinBox* Feld(QWidget* parent, const char* name, int min, int max, int wert, const QString& text,
               const QString& beschreibung)
{
    auto* feld = new QSpinBox(parent);
    feld->setObjectName(QString::fromLatin1(name));
    feld->setRange(min, max);
    feld->setValue(wert);
    feld->setAccessibleName(text);
    feld->setAccessibleDescription(beschreibung);
    return feld;
}

}  // namespace

TfrmKarteikastenEinstellungen::TfrmKarteikastenEinstellungen(const uEinstellungen::Karteikasten& einstellungen,
                                                             QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKarteikastenEinstellungen"));
    setWindowTitle(QStringLiteral("Karteikasten-Einstellungen"));
    setAccessibleName(windowTitle());

    spnNeuProTag = Feld(this, "spnNeuProTag", 0, uEinstellungen::kNeuProTagMax, einstellungen.neuProTag,
                        QStringLiteral("Neue Karten pro Tag"),
                        QString::fromUtf8("So viele neue Karten nimmt eine Sitzung je Richtung und Tag hinzu"));
    // the desired retention in the learner's terms: the share of the cards due
    // that they should still know; "Behalten" is the trainers' button for a card
    // not known, so the setting is named apart from it
    spnRetention = Feld(this, "spnRetention", uEinstellungen::kRetentionMin, uEinstellungen::kRetentionMax,
                        einstellungen.retentionProzent, QString::fromUtf8("Fällige Karten noch gewusst in Prozent"),
                        QString::fromUtf8("So viele der fälligen Karten sollen Sie noch wissen. ") + kKosten);
    spnRetention->setSuffix(QStringLiteral(" %"));

    // For a row given as text and a widget, the form makes the label and ties it to the widget, so
    // Alt with the marked letter reaches the field. The letters in use are N, g, A, o and W; a new
    // row needs another one.
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Neue Karten pro Tag:"), spnNeuProTag);
    form->addRow(QString::fromUtf8("Fällige Karten noch &gewusst (%1 bis %2 %):")
                     .arg(uEinstellungen::kRetentionMin)
                     .arg(uEinstellungen::kRetentionMax),
                 spnRetention);
    lblKosten = new QLabel(kKosten, this);
    lblKosten->setObjectName(QStringLiteral("lblKosten"));
    lblKosten->setTextFormat(Qt::PlainText);
    form->addRow(lblKosten);
    cboAbfrage = new QComboBox(this);
    cboAbfrage->setObjectName(QStringLiteral("cboAbfrage"));
    // The number of the Abfrage travels as item data, so reading the choice back depends neither
    // on the wording nor on the position of an entry. A kind not listed here would not be found
    // below, and the box would show no selection.
    for (const uLernstand::Abfrage abfrage :
         {uLernstand::Abfrage::Aufdecken, uLernstand::Abfrage::Schreiben, uLernstand::Abfrage::Auswaehlen})
        cboAbfrage->addItem(uEinstellungen::AbfrageName(abfrage), int(abfrage));
    // The tooltips are set by position and have to follow the order of the list above.
    cboAbfrage->setItemData(0, QString::fromUtf8("Die Antworten aufdecken und selbst sagen, ob sie gewusst waren"),
                            Qt::ToolTipRole);
    cboAbfrage->setItemData(1, QStringLiteral("Die Antwort eintippen; das Programm vergleicht sie"), Qt::ToolTipRole);
    cboAbfrage->setItemData(2, QString::fromUtf8("Die Antwort unter vier auswählen"), Qt::ToolTipRole);
    cboAbfrage->setCurrentIndex(cboAbfrage->findData(int(einstellungen.abfrage)));
    cboAbfrage->setAccessibleName(QStringLiteral("Abfrage"));
    cboAbfrage->setAccessibleDescription(
        QString::fromUtf8("Wie der Karteikasten fragt: Aufdecken, Schreiben oder Auswählen"));
    form->addRow(QStringLiteral("&Abfrage:"), cboAbfrage);
    edtAbgleichsordner = new QLineEdit(QDir::toNativeSeparators(einstellungen.abgleichsordner), this);
    edtAbgleichsordner->setObjectName(QStringLiteral("edtAbgleichsordner"));
    edtAbgleichsordner->setClearButtonEnabled(true);
    edtAbgleichsordner->setPlaceholderText(QStringLiteral("kein Abgleich"));
    edtAbgleichsordner->setAccessibleName(QStringLiteral("Abgleichsordner"));
    edtAbgleichsordner->setAccessibleDescription(
        QString::fromUtf8("Ein Ordner, den Sie schon mit Ihren anderen Rechnern abgleichen (ein Cloud-Ordner, ein "
                          "Sync-Programm oder ein USB-Stick): darüber teilen die Rechner ihren Lernstand. Leer: kein "
                          "Abgleich"));
    cmdAbgleichsordner = new QPushButton(QString::fromUtf8("&Wählen…"), this);
    cmdAbgleichsordner->setObjectName(QStringLiteral("cmdAbgleichsordner"));
    cmdAbgleichsordner->setAccessibleDescription(QString::fromUtf8("Wählt den Abgleichsordner in einem Dialog"));
    connect(cmdAbgleichsordner, &QPushButton::clicked, this, [this] {
        // The dialog is handed the folder typed so far. An empty answer leaves the field as it
        // was.
        const QStringList gewaehlt = platform::ShowFileDialog(
            platform::FileDialogRequest{platform::FileDialogKind::Folder, edtAbgleichsordner->text().trimmed(), {}});
        if (!gewaehlt.isEmpty())
            edtAbgleichsordner->setText(QDir::toNativeSeparators(gewaehlt.first()));
    });
    auto* ordner = new QHBoxLayout;
    ordner->addWidget(edtAbgleichsordner, 1);
    ordner->addWidget(cmdAbgleichsordner);
    form->addRow(QStringLiteral("Abgleichs&ordner:"), ordner);
    // This row holds a layout, for which the form ties its label to no field; without the buddy
    // the marked letter would not lead to the folder field.
    if (auto* label = qobject_cast<QLabel*>(form->labelForField(ordner)))
        label->setBuddy(edtAbgleichsordner);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    spnNeuProTag->setFocus();
}

uEinstellungen::Karteikasten TfrmKarteikastenEinstellungen::Einstellungen() const
{
    // Spaces around the path are dropped, so a field of spaces alone counts as empty and means no
    // Abgleich.
    const QString ordner = edtAbgleichsordner->text().trimmed();
    return uEinstellungen::Karteikasten{
        spnNeuProTag->value(), spnRetention->value(), uLernstand::Abfrage(cboAbfrage->currentData().toInt()),
        ordner.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(ordner))};
}
