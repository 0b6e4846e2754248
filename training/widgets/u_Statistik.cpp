#include "training/widgets/u_Statistik.h"

#include "platform/widgets/WindowLook.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QFontInfo>
#include <QGraphicsLayout>
#include <QGraphicsTextItem>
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
// words beneath them, "&Schließen" at the bottom right. The window, with a
// title bar above it, stays within a screen of 768 lines: the charts give up
// height to long figures in words, down to a height that still shows them.
constexpr int kWidth = 1000;
constexpr int kMargin = 8;
constexpr int kChartWidth = (kWidth - 3 * kMargin) / 2;
constexpr int kChartHeight = 240;
constexpr int kLeastChartHeight = 180;
constexpr int kMostHeight = 768 - 48;
constexpr int kButtonHeight = 25;
constexpr int kLeastWordsHeight = 56;
constexpr int kWordsPixelSize = 11;
constexpr int kLeastWordsPixelSize = 8;
// The smallest face the days' names and the bars' values are set in.
constexpr int kLeastPixelSize = 7;

// The digits a bar's value is shown with; more than any count has.
constexpr int kWholeDigits = 15;
// Bars more than this many to a chart are too narrow for a value beside
// another: their values stand upright.
constexpr int kUprightFrom = 10;

// One series of bars: its name, its values, its colour.
struct Reihe {
    QString name;
    QList<qreal> values;
    QColor colour;
};

// A bar chart of its series (several stacked), its bars named by categories,
// with whole numbers on the value axis (yTitle) and the axes' titles. A single
// series shows each bar's value whole and in black, so that it reads on the
// chart's white and on the bar's colour alike: above the bar, or upright at
// its foot where the bars are narrow.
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
        set->setLabelColor(Qt::black);
        series->append(set);
        for (qsizetype i = 0; i < reihe.values.size() && i < values.size(); ++i)
            values[i] += reihe.values[i];
    }
    series->setLabelsVisible(reihen.size() == 1);
    series->setLabelsPrecision(kWholeDigits);  // every digit of a count, never "2.56789e+07"
    if (categories.size() > kUprightFrom) {
        // upright at the bar's foot: never past the top of the chart, where
        // Qt Charts would cut a value off, nor over a neighbour's value
        series->setLabelsAngle(-90);
        series->setLabelsPosition(QAbstractBarSeries::LabelsInsideBase);
        series->setBarWidth(0.9);  // as wide as a value's line, so it stands on its bar
    } else {
        series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    }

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
    // room above the highest bar for its value, ticks on round numbers of cards
    if (hoechstens > 0) {
        // a scale of its own (per cent): ticks every quarter of a hundred, none in the room above
        y->setRange(0, hoechstens);
        y->setTickType(QValueAxis::TicksDynamic);
        y->setTickAnchor(0);
        y->setTickInterval(25);
    } else {
        y->setRange(0, std::max<qreal>(4, most * 1.25));
        y->applyNiceNumbers();
    }
    y->setLabelFormat(QStringLiteral("%d"));
    y->setTitleText(yTitle);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);

    auto* view = new QChartView(chart, parent);
    view->setObjectName(QString::fromLatin1(name));
    view->setRenderHint(QPainter::Antialiasing);
    // the room inside the view goes to the bars and their names, not to a frame
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    view->setAccessibleName(title);
    view->viewport()->setAccessibleName(title);  // what a screen reader reaches inside the view
    return view;
}

// How many of the days' names Qt Charts shows beneath the bars: it hides a
// name that reaches past the room of the bars at either end.
qsizetype ShownNames(const QChartView* view, const QStringList& namen)
{
    qsizetype shown = 0;
    for (const QGraphicsItem* item : view->scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text && text->isVisible() && namen.contains(text->toPlainText()))
            ++shown;
    }
    return shown;
}

// Sets the days' names beneath the bars, the numbers beside them and the
// bars' values in the largest face, from the chart's own down to
// kLeastPixelSize pixels, in which every day's name shows (today's is first
// or last, where a name is hidden first): upright, a name needs a bar's room
// as wide as a line of its face.
void FitDays(QChartView* view)
{
    QChart* chart = view->chart();
    auto* tage = static_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    QAbstractAxis* zahlen = chart->axes(Qt::Vertical).value(0);
    const auto* series = static_cast<const QAbstractBarSeries*>(chart->series().value(0));
    tage->setLabelsAngle(-90);
    tage->setTruncateLabels(false);
    QFont schrift = tage->labelsFont();
    for (int size = QFontInfo(schrift).pixelSize(); size >= kLeastPixelSize; --size) {
        schrift.setPixelSize(size);
        tage->setLabelsFont(schrift);
        zahlen->setLabelsFont(schrift);
        for (QBarSet* set : series->barSets())
            set->setLabelFont(schrift);
        // laid out now, at the view's size, to see which names show
        chart->resize(view->size());
        chart->layout()->activate();
        if (ShownNames(view, tage->categories()) == tage->count())
            break;
    }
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
    const QString anteilTitel = QString::fromUtf8("Anteil gewusst je Tag");
    chtAnteil = MakeBarChart(this, "chtAnteil", anteilTitel, vorher, {{anteilTitel, anteil, QColor(100, 149, 237)}},
                             QStringLiteral("Tag"), QStringLiteral("Prozent"), 115);

    lblZahlen = platform::MakeLabel(this, "lblZahlen", QColor(255, 255, 255), kWordsPixelSize, false);
    lblZahlen->setWordWrap(true);
    lblZahlen->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblZahlen->setText(InWorten(statistik, rueckblick, heute));
    lblZahlen->setAccessibleName(QStringLiteral("Zahlen"));
    lblZahlen->setAccessibleDescription(lblZahlen->text());
    // the figures in words whole, as tall as their lines need; the charts give
    // up height to them, and where that is not enough the words take a
    // smaller face (a window taller than the screen only past that)
    constexpr int kWordsWidth = kWidth - 2 * kMargin;
    constexpr int kAround = 2 * kMargin + 6 + kMargin + kButtonHeight + kMargin + 1;
    constexpr int kMostWordsHeight = kMostHeight - kAround - 2 * kLeastChartHeight;
    int wordsHeight = std::max(kLeastWordsHeight, lblZahlen->heightForWidth(kWordsWidth));
    if (wordsHeight > kMostWordsHeight) {
        lblZahlen->resize(kWordsWidth, kMostWordsHeight);
        platform::FitWrappedText(lblZahlen, kWordsPixelSize, kLeastWordsPixelSize);
        wordsHeight = std::max(kMostWordsHeight, lblZahlen->heightForWidth(kWordsWidth));
    }
    const int chartHeight = std::clamp((kMostHeight - kAround - wordsHeight) / 2, kLeastChartHeight, kChartHeight);
    const int wordsTop = 2 * chartHeight + 2 * kMargin + 6;
    lblZahlen->setGeometry(kMargin, wordsTop, kWordsWidth, wordsHeight);

    chtFaecher->setGeometry(kMargin, kMargin, kChartWidth, chartHeight);
    chtFaellig->setGeometry(kMargin, chartHeight + 2 * kMargin, kChartWidth, chartHeight);
    chtAntworten->setGeometry(2 * kMargin + kChartWidth, kMargin, kChartWidth, chartHeight);
    chtAnteil->setGeometry(2 * kMargin + kChartWidth, chartHeight + 2 * kMargin, kChartWidth, chartHeight);
    for (QChartView* tageweise : {chtFaellig, chtAntworten, chtAnteil})
        FitDays(tageweise);
    // the charts are read out as their figures in words
    for (QChartView* chart : {chtFaecher, chtFaellig, chtAntworten, chtAnteil}) {
        chart->setAccessibleDescription(lblZahlen->text());
        chart->viewport()->setAccessibleDescription(lblZahlen->text());
    }

    const int buttonTop = wordsTop + wordsHeight + kMargin;
    cmdClose = platform::MakeButton(this, "cmdClose", kWidth - kMargin - 75, buttonTop);
    setFixedSize(kWidth, buttonTop + kButtonHeight + kMargin + 1);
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
