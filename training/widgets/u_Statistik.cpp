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
#include <QStackedBarSeries>
#include <QStringList>
#include <QValueAxis>

#include <algorithm>

TfrmStatistik* frmStatistik = nullptr;

namespace {

using uKarteikasten::AnzahlKarten;

// Where the parts of the window lie: the charts two by two, the figures in
// words beneath them, "&Schließen" at the bottom right.
constexpr int kWidth = 1000;
constexpr int kMargin = 8;
constexpr int kChartWidth = (kWidth - 3 * kMargin) / 2;
constexpr int kChartHeight = 240;
constexpr int kWordsTop = 2 * kChartHeight + 2 * kMargin + 6;
constexpr int kLeastWordsHeight = 56;

// One series of bars: its name, its values, its colour.
struct Reihe {
    QString name;
    QList<qreal> values;
    QColor colour;
};

// A bar chart of its series (several stacked), its bars named by categories,
// with whole numbers on the value axis (yTitle) and the axes' titles.
QChartView* MakeBarChart(QWidget* parent, const char* name, const QString& title, const QStringList& categories,
                         const QList<Reihe>& reihen, const QString& xTitle,
                         const QString& yTitle = QStringLiteral("Karten"), qreal hoechstens = 0)
{
    QAbstractBarSeries* series = reihen.size() > 1 ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                                   : static_cast<QAbstractBarSeries*>(new QBarSeries);
    QList<qreal> values(categories.size(), 0);
    for (const Reihe& reihe : reihen) {
        auto* set = new QBarSet(reihe.name);
        set->append(reihe.values);
        set->setColor(reihe.colour);
        series->append(set);
        for (qsizetype i = 0; i < reihe.values.size() && i < values.size(); ++i)
            values[i] += reihe.values[i];
    }
    series->setLabelsVisible(reihen.size() == 1);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->setTitle(title);
    chart->legend()->setVisible(reihen.size() > 1);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* x = new QBarCategoryAxis;
    x->append(categories);
    x->setTitleText(xTitle);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    const qreal most = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    // room above the highest bar for its number, ticks on round numbers of cards
    if (hoechstens > 0) {
        // a scale of its own (per cent): ticks every quarter of a hundred, none in the room above
        y->setRange(0, hoechstens);
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(25);
    } else {
        y->setRange(0, std::max<qreal>(4, most * 1.15));
        y->applyNiceNumbers();
    }
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(yTitle);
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

namespace {

// The share known of an answer count, in whole per cent.
int Prozent(std::size_t gewusst, std::size_t alle)
{
    return alle == 0 ? 0 : int((gewusst * 100 + alle / 2) / alle);
}

QString Antworten(std::size_t anzahl)
{
    return anzahl == 1 ? QStringLiteral("1 Antwort") : QStringLiteral("%1 Antworten").arg(anzahl);
}

}  // namespace

QString TfrmStatistik::InWorten(const uKarteikasten::Statistik& statistik, const uLernstand::Rueckblick& rueckblick,
                                qint64 heute)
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
    QStringList zurueck;
    std::size_t gewusst = 0, alle = 0;
    for (int i = 0; i < uLernstand::Rueckblick::kTage; ++i) {
        const std::size_t g = rueckblick.gewusst[std::size_t(i)];
        const std::size_t n = g + rueckblick.nichtGewusst[std::size_t(i)];
        gewusst += g;
        alle += n;
        if (n == 0)
            continue;
        const qint64 tag = heute - (uLernstand::Rueckblick::kTage - 1) + i;
        zurueck << QString::fromUtf8("%1 %2, %3 gewusst (%4 %)")
                       .arg(tag == heute
                                ? QStringLiteral("heute")
                                : QStringLiteral("am ") + QDate::fromJulianDay(tag).toString(QStringLiteral("d.M.")))
                       .arg(Antworten(n))
                       .arg(g)
                       .arg(Prozent(g, n));
    }
    if (alle == 0)
        saetze << QString::fromUtf8("In den letzten %1 Tagen wurde nichts beantwortet.")
                      .arg(uLernstand::Rueckblick::kTage);
    else
        saetze << QString::fromUtf8("In den letzten %1 Tagen %2, davon %3 gewusst (%4 %): ")
                          .arg(uLernstand::Rueckblick::kTage)
                          .arg(Antworten(alle))
                          .arg(gewusst)
                          .arg(Prozent(gewusst, alle))
                      + zurueck.join(QStringLiteral("; ")) + QLatin1Char('.');
    return saetze.join(QLatin1Char(' '));
}

TfrmStatistik::TfrmStatistik(const uKarteikasten::Statistik& statistik, const QString& trainer, QWidget* parent,
                             qint64 heute, const uLernstand::Rueckblick& rueckblick)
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
    chtFaecher = MakeBarChart(this, "chtFaecher", QStringLiteral("Karten je Fach"), faecher,
                              {{QStringLiteral("Karten je Fach"), proFach, QColor(0, 128, 0)}}, QStringLiteral("Fach"));
    chtFaecher->setGeometry(kMargin, kMargin, kChartWidth, kChartHeight);

    QStringList tage;
    QList<qreal> faellig;
    for (int tag = 0; tag < uKarteikasten::Statistik::kTage; ++tag) {
        tage << (tag == 0 ? QStringLiteral("heute")
                          : QDate::fromJulianDay(heute + tag).toString(QStringLiteral("d.M.")));
        faellig << qreal(statistik.faelligAm[std::size_t(tag)]);
    }
    const QString faelligTitel =
        QString::fromUtf8("Fällige Karten der nächsten %1 Tage").arg(uKarteikasten::Statistik::kTage);
    chtFaellig = MakeBarChart(this, "chtFaellig", faelligTitel, tage, {{faelligTitel, faellig, QColor(255, 0, 0)}},
                              QStringLiteral("Tag"));
    chtFaellig->setGeometry(kMargin, kChartHeight + 2 * kMargin, kChartWidth, kChartHeight);

    QStringList vorher;
    QList<qreal> gewusst, nichtGewusst, anteil;
    for (int i = 0; i < uLernstand::Rueckblick::kTage; ++i) {
        const qint64 tag = heute - (uLernstand::Rueckblick::kTage - 1) + i;
        vorher << (tag == heute ? QStringLiteral("heute") : QDate::fromJulianDay(tag).toString(QStringLiteral("d.M.")));
        const std::size_t g = rueckblick.gewusst[std::size_t(i)];
        const std::size_t n = rueckblick.nichtGewusst[std::size_t(i)];
        gewusst << qreal(g);
        nichtGewusst << qreal(n);
        anteil << qreal(Prozent(g, g + n));
    }
    chtAntworten =
        MakeBarChart(this, "chtAntworten",
                     QString::fromUtf8("Antworten der letzten %1 Tage").arg(uLernstand::Rueckblick::kTage), vorher,
                     {{QStringLiteral("gewusst"), gewusst, QColor(0, 128, 0)},
                      {QStringLiteral("nicht gewusst"), nichtGewusst, QColor(255, 0, 0)}},
                     QStringLiteral("Tag"), QStringLiteral("Anzahl"));
    chtAntworten->setGeometry(2 * kMargin + kChartWidth, kMargin, kChartWidth, kChartHeight);
    const QString anteilTitel = QString::fromUtf8("Anteil gewusst je Tag");
    chtAnteil = MakeBarChart(this, "chtAnteil", anteilTitel, vorher, {{anteilTitel, anteil, QColor(0, 0, 192)}},
                             QStringLiteral("Tag"), QStringLiteral("Prozent"), 115);
    chtAnteil->setGeometry(2 * kMargin + kChartWidth, kChartHeight + 2 * kMargin, kChartWidth, kChartHeight);
    // the days' names stand upright between the narrow bars, whole: upright,
    // a name needs the height beneath the chart, not its bar's width
    for (QChartView* tageweise : {chtFaellig, chtAntworten, chtAnteil}) {
        QAbstractAxis* tage = tageweise->chart()->axes(Qt::Horizontal).value(0);
        tage->setLabelsAngle(-90);
        tage->setTruncateLabels(false);
        // a name is shown only where it fits within the chart's width: a
        // slightly smaller face keeps the first and the last day ("heute")
        QFont schrift = tage->labelsFont();
        schrift.setPixelSize(9);
        tage->setLabelsFont(schrift);
        // and the room for the bars as wide as the chart allows: the numbers
        // beside them small as well, and no margin left and right
        QAbstractAxis* zahlen = tageweise->chart()->axes(Qt::Vertical).value(0);
        zahlen->setLabelsFont(schrift);
        tageweise->chart()->setMargins(QMargins(0, 4, 0, 4));
    }

    lblZahlen = platform::MakeLabel(this, "lblZahlen", QColor(255, 255, 255), 11, false);
    lblZahlen->setWordWrap(true);
    lblZahlen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblZahlen->setText(InWorten(statistik, rueckblick, heute));
    // as tall as its lines need: the window grows with it, so no figure is cut
    const int wordsHeight = std::max(kLeastWordsHeight, lblZahlen->heightForWidth(kWidth - 2 * kMargin));
    lblZahlen->setGeometry(kMargin, kWordsTop, kWidth - 2 * kMargin, wordsHeight);
    lblZahlen->setAccessibleName(QStringLiteral("Zahlen"));
    lblZahlen->setAccessibleDescription(lblZahlen->text());
    // the charts are read out as their figures in words
    for (QChartView* chart : {chtFaecher, chtFaellig, chtAntworten, chtAnteil}) {
        chart->setAccessibleDescription(lblZahlen->text());
        chart->viewport()->setAccessibleDescription(lblZahlen->text());
    }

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
