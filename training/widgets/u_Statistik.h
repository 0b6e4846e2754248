#pragma once
// The Karteikasten's statistics: a bar chart of the cards per Fach (the new
// cards apart), one of the cards due on each of the next 30 days, one of the
// answers of each of the last 30 days (gewusst and nicht gewusst stacked) and
// one of the share known on each of those days, each with the titles of its
// axes, and the same figures in words beneath, whole, for whoever cannot see
// the bars.

#include "platform/Clock.h"
#include "training/scheduler/uKarteikasten.h"
#include "training/progress/uLernstand.h"

#include <QDialog>

class QChartView;
class QLabel;
class QPushButton;

class TfrmStatistik : public QDialog {
    Q_OBJECT
public:
    // trainer: the trainer and direction the figures are of, for the title;
    // heute: the day number the figures count from (the labels of the days).
    // The window is as tall as the figures in words need.
    TfrmStatistik(const uKarteikasten::Statistik& statistik, const QString& trainer, QWidget* parent = nullptr,
                  qint64 heute = platform::Today(), const uLernstand::Rueckblick& rueckblick = {});
    ~TfrmStatistik() override;

    QChartView* chtFaecher;
    QChartView* chtFaellig;
    QChartView* chtAntworten;
    QChartView* chtAnteil;
    QLabel* lblZahlen;
    QPushButton* cmdClose;

    // The figures in words, as lblZahlen shows them: the cards and the days
    // ahead, then the answers of the last days (heute the last of them).
    static QString InWorten(const uKarteikasten::Statistik& statistik, const uLernstand::Rueckblick& rueckblick = {},
                            qint64 heute = platform::Today());
};

extern TfrmStatistik* frmStatistik;
