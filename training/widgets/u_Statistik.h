#pragma once
// The Karteikasten's statistics: a bar chart of the cards per Fach (the new
// cards apart) and one of the cards due on each of the next days, with the
// same figures in words beneath, for whoever cannot see the bars.

#include "training/uKarteikasten.h"

#include <QDialog>

class QChartView;
class QLabel;
class QPushButton;

class TfrmStatistik : public QDialog {
    Q_OBJECT
public:
    // heute: the day number the figures count from (the labels of the days).
    explicit TfrmStatistik(const uKarteikasten::Statistik& statistik, QWidget* parent = nullptr,
                           qint64 heute = uKarteikasten::Heute());
    ~TfrmStatistik() override;

    QChartView* chtFaecher;
    QChartView* chtFaellig;
    QLabel* lblZahlen;
    QPushButton* cmdClose;

    // The figures in words, as lblZahlen shows them.
    static QString InWorten(const uKarteikasten::Statistik& statistik);
};

extern TfrmStatistik* frmStatistik;
