#pragma once
// "Karten": every card of the files on the list, both directions, with its
// progress: searched as the learner types (case and marks on letters do not
// count, in any script), filtered by due, overdue, new, set aside and Fach,
// sorted by any column; the history of the selected card with its chance of
// recall today; and the learner's hand on the selected cards (set aside,
// bring back, learn anew, due today), each kept in the progress store at
// once. A card opens in the editor where it stands in its file, and the rows
// shown export as a .csv file.
//
// The cards and their Stand show first; the answer counts from the history
// and the search index are read on worker threads meanwhile and come in when
// they are ready. Every step works by keys alone.

#include "training/progress/uLernstand.h"

#include <QDialog>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace uKartenliste {
class Kartenliste;
}

class TfrmKarten : public QDialog {
    Q_OBJECT
public:
    // The cards of the list's files with their progress kept in datei.
    explicit TfrmKarten(QWidget* parent = nullptr, const QString& datei = uLernstand::StandardDatei());
    ~TfrmKarten() override;

    QLabel* lblSuche;
    QLineEdit* edtSuche;
    QLabel* lblTreffer;
    QCheckBox* chkFaellig;
    QCheckBox* chkUeberfaellig;
    QCheckBox* chkNeu;
    QCheckBox* chkZurueckgestellt;
    QLabel* lblFach;
    QComboBox* cboFach;
    QLabel* lblSortierung;
    QComboBox* cboSortierung;
    QCheckBox* chkAbsteigend;
    QLabel* lblKarten;
    QTableView* grdKarten;
    QLabel* lblVerlauf;
    QTreeWidget* lstVerlauf;
    QLabel* lblAbruf;
    QPushButton* cmdZurueckstellen;
    QPushButton* cmdZurueckholen;
    QPushButton* cmdNeuLernen;
    QPushButton* cmdHeuteFaellig;
    QPushButton* cmdEditor;
    QPushButton* cmdExportieren;
    QPushButton* cmdClose;
    QAction* mnuZurueckstellen;
    QAction* mnuZurueckholen;
    QAction* mnuNeuLernen;
    QAction* mnuHeuteFaellig;
    QAction* mnuEditor;
    QAction* mnuExportieren;

    // The model of the table (null until the cards are read).
    uKartenliste::Kartenliste* Liste() const { return liste_; }
    // Whether the answer counts and the search index have come in.
    bool Vollstaendig() const { return kennzahlenDa_ && indexDa_; }

    // Opens a vocabulary file in the editor at the entry of word wort with
    // translation uebersetzung (either may be empty); the program installs it
    // (the editor's window is not this library's). False when nothing opened.
    using EditorOeffnen = std::function<bool(QWidget* parent, const std::string& datei, std::string_view wort,
                                             std::string_view uebersetzung)>;
    static void SetEditorOeffnen(EditorOeffnen oeffnen);

    void Suchen();
    void Eingreifen(uLernstand::Eingriff eingriff);
    void cmdEditorClick();
    void cmdExportierenClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Reads the list's files and the store, and shows the cards.
    void FormShow();
    // Shows the history of the card on show (the current row).
    void VerlaufZeigen();
    void SortierungGeaendert();
    void AktionenFreigeben();
    void TrefferZeigen();

    QString datei_;
    std::unique_ptr<uLernstand::Lernstand> lernstand_;
    uKartenliste::Kartenliste* liste_ = nullptr;
    qint64 heute_ = 0;
    bool gezeigt_ = false;
    bool kennzahlenDa_ = false;
    bool indexDa_ = false;
    std::atomic<bool> abbrechen_{false};
    std::thread kennzahlenFaden_;
    std::thread indexFaden_;
};

extern TfrmKarten* frmKarten;
