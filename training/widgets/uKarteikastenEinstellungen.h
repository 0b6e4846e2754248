#pragma once
// "Karteikasten-Einstellungen": the new cards a sitting brings in per day,
// the desired retention (the share of the cards due that the learner should
// still know, with a line beneath on what a higher value costs) and how the
// cards are asked ("Abfrage": Aufdecken, Schreiben, Auswählen) and the
// "Abgleichsordner" through which installations share the progress (typed,
// or chosen with "Wählen…"; empty: none), shown from
// and kept in the program's configuration file (uEinstellungen). Every field
// has its label as access key and its accessible name; "OK" keeps,
// "Abbrechen" and Esc keep nothing.

#include "training/uEinstellungen.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TfrmKarteikastenEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKarteikastenEinstellungen(const uEinstellungen::Karteikasten& einstellungen,
                                           QWidget* parent = nullptr);

    QSpinBox* spnNeuProTag;
    QSpinBox* spnRetention;
    QLabel* lblKosten;  // what a higher retention costs
    QComboBox* cboAbfrage;
    QLineEdit* edtAbgleichsordner;
    QPushButton* cmdAbgleichsordner;  // chooses the folder in a dialog
    QDialogButtonBox* buttons;

    // The settings as the fields show them.
    uEinstellungen::Karteikasten Einstellungen() const;
};
