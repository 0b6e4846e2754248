#include "training/widgets/u_Statistik.h"

#include "platform/widgets/WindowLook.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QValueAxis>

#include <algorithm>

TfrmStatistik* frmStatistik = nullptr;

namespace {

using uKarteikasten::AnzahlKarten;

// Where the parts of the window lie: the charts one above the other, the
// figures in words beneath them, "&Schließen" at the bottom right.
constexpr int kWidth = 640;
constexpr int kMargin = 8;
constexpr int kChartHeight = 220;
constexpr int kWordsTop = 2 * kChartHeight + 2 * kMargin + 6;
constexpr int kLeastWordsHeight = 56;

// A bar chart of one series, its bars named by categories, with whole
// numbers on the value axis and the axes' titles.
QChartView* MakeBarChart(QWidget* parent, const char* name, const QString& title, const QStringList& categories,
                         const QList<qreal>& values, const QColor& colour, const QString& xTitle)
{
    auto* set = new QBarSet(title);
    set->append(values);
    set->setColor(colour);
    auto* series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(xTitle);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    const qreal most = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // room above the highest bar for its number, ticks on round numbers of cards
    y->setRange(0, std::max<qreal>(4, most * 1.15));
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(QStringLiteral("Karten"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    auto* view = new QChartView(chart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(title);
    view->viewport()->setAccessibleName(title);  // what a screen reader reaches inside the view
    return view;
}

}  // namespace

QString TfrmStatistik::InWorten(const uKarteikasten::Statistik& statistik)
{
    using uKarteikasten::kFaecher;
    QStringList saetze;
    saetze << QStringLiteral("%1 insgesamt, davon %2 neu.").arg(AnzahlKarten(statistik.karten)).arg(statistik.neu);
    QStringList faecher;
    for (int fach = 1; fach <= kFaecher; ++fach) {
        std::size_t anzahl = statistik.proFach[std::size_t(fach - 1)];
        if (fach == 1)
            anzahl -= std::min(anzahl, statistik.neu);  // the new cards are told apart
        faecher << QStringLiteral("Fach %1: %2").arg(fach).arg(AnzahlKarten(anzahl));
    }
    saetze << faecher.join(QStringLiteral(", ")) + QLatin1Char('.');
    saetze << QString::fromUtf8("Heute fällig: %1.").arg(AnzahlKarten(statistik.FaelligHeute()));
    QStringList tage;
    for (int tag = 1; tag < uKarteikasten::Statistik::kTage; ++tag)
        if (const std::size_t anzahl = statistik.faelligAm[std::size_t(tag)])
            tage << (tag == 1 ? QStringLiteral("morgen %1").arg(AnzahlKarten(anzahl))
                              : QStringLiteral("in %1 Tagen %2").arg(tag).arg(AnzahlKarten(anzahl)));
    if (tage.isEmpty())
        saetze << QString::fromUtf8("In den nächsten %1 Tagen wird sonst keine Karte fällig.")
                      .arg(uKarteikasten::Statistik::kTage - 1);
    else
        saetze << QString::fromUtf8("Danach fällig: ") + tage.join(QStringLiteral(", ")) + QLatin1Char('.');
    return saetze.join(QLatin1Char(' '));
}

TfrmStatistik::TfrmStatistik(const uKarteikasten::Statistik& statistik, const QString& trainer, QWidget* parent,
                             qint64 heute)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmStatistik"));
    setWindowTitle(QString::fromUtf8("Statistik – ") + trainer);
    platform::ApplyFormLook(this, platform::Navy);
    setAccessibleName(windowTitle());

    QStringList faecher{QStringLiteral("neu")};
    QList<qreal> proFach{qreal(statistik.neu)};
    for (int fach = 1; fach <= uKarteikasten::kFaecher; ++fach) {
        faecher << QStringLiteral("Fach %1").arg(fach);
        std::size_t anzahl = statistik.proFach[std::size_t(fach - 1)];
        if (fach == 1)
            anzahl -= std::min(anzahl, statistik.neu);
        proFach << qreal(anzahl);
    }
    chtFaecher = MakeBarChart(this, "chtFaecher", QStringLiteral("Karten je Fach"), faecher, proFach, QColor(0, 128, 0),
                              QStringLiteral("Fach"));
    chtFaecher->setGeometry(kMargin, kMargin, kWidth - 2 * kMargin, kChartHeight);

    QStringList tage;
    QList<qreal> faellig;
    for (int tag = 0; tag < uKarteikasten::Statistik::kTage; ++tag) {
        tage << (tag == 0 ? QStringLiteral("heute")
                          : QDate::fromJulianDay(heute + tag).toString(QStringLiteral("d.M.")));
        faellig << qreal(statistik.faelligAm[std::size_t(tag)]);
    }
    chtFaellig = MakeBarChart(this, "chtFaellig", QString::fromUtf8("Fällige Karten der nächsten 14 Tage"), tage,
                              faellig, QColor(255, 0, 0), QStringLiteral("Tag"));
    chtFaellig->setGeometry(kMargin, kChartHeight + 2 * kMargin, kWidth - 2 * kMargin, kChartHeight);
    // the days' names stand upright between the narrow bars
    chtFaellig->chart()->axes(Qt::Horizontal).value(0)->setLabelsAngle(-90);

    lblZahlen = platform::MakeLabel(this, "lblZahlen", QColor(255, 255, 255), 11, false);
    lblZahlen->setWordWrap(true);
    lblZahlen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblZahlen->setText(InWorten(statistik));
    // as tall as its lines need: the window grows with it, so no figure is cut
    const int wordsHeight = std::max(kLeastWordsHeight, lblZahlen->heightForWidth(kWidth - 2 * kMargin));
    lblZahlen->setGeometry(kMargin, kWordsTop, kWidth - 2 * kMargin, wordsHeight);
    lblZahlen->setAccessibleName(QStringLiteral("Zahlen"));
    lblZahlen->setAccessibleDescription(lblZahlen->text());
    // the charts are read out as their figures in words
    chtFaecher->setAccessibleDescription(lblZahlen->text());
    chtFaellig->setAccessibleDescription(lblZahlen->text());
    chtFaecher->viewport()->setAccessibleDescription(lblZahlen->text());
    chtFaellig->viewport()->setAccessibleDescription(lblZahlen->text());

    const int buttonTop = kWordsTop + wordsHeight + kMargin;
    cmdClose = platform::MakeButton(this, "cmdClose", kWidth - kMargin - 75, buttonTop);
    setFixedSize(kWidth, buttonTop + cmdClose->height() + kMargin + 1);
    cmdClose->setText(QString::fromUtf8("&Schließen"));
    cmdClose->setDefault(true);
    cmdClose->setAccessibleDescription(QString::fromUtf8("Schließt die Statistik"));
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    cmdClose->setFocus();
}

TfrmStatistik::~TfrmStatistik()
{
    if (frmStatistik == this)
        frmStatistik = nullptr;
}
