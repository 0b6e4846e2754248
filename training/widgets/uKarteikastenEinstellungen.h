#pragma once
// "Karteikasten-Einstellungen": the new cards a sitting brings in per day and
// the desired retention, shown from and kept in the program's configuration
// file (uEinstellungen). Every field has its label as access key and its
// accessible name; "OK" keeps, "Abbrechen" and Esc keep nothing.

#include "training/uEinstellungen.h"

#include <QDialog>

class QDialogButtonBox;
class QSpinBox;

class TfrmKarteikastenEinstellungen : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKarteikastenEinstellungen(const uEinstellungen::Karteikasten& einstellungen,
                                           QWidget* parent = nullptr);

    QSpinBox* spnNeuProTag;
    QSpinBox* spnRetention;
    QDialogButtonBox* buttons;

    // The settings as the fields show them.
    uEinstellungen::Karteikasten Einstellungen() const;
};
