// Answers the learner produces.
//
// 1. Judging a typed answer (uAntwortPruefung::Pruefen) against the plain
//    judging in the same run, per judgement: a mix of 1,000 cards in Latin,
//    Cyrillic, Greek, Hebrew and Japanese with answers of 20 to 200 letters,
//    typed right, almost or wrong; and a hard case: three answers of 200
//    letters with a long common start and six bracketed parts each (64 forms
//    apiece), typed almost. Target: at most 1 ms a judgement.
// 2. Choosing three other answers (uAuswahl) for a card of a set of 10^6 cards,
//    against a plain scan of the set for each card (the same preference:
//    script, then nearest length). Target: at most 1 ms a choice, no scan. Also
//    the index's build time and its bytes per card.

#include "BenchSupport.h"
#include "reference/uAntwortPruefung_Plain.h"
#include "training/answers/uAntwortPruefung.h"
#include "training/answers/uAuswahl.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <QChar>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Fall {
    std::string eingabe;
    TStrArray antworten;
};

const char16_t* const kSchriften[] = {u"aeinorstuläöüßéąłAEST", u"аеинострлкёйЕ", u"αεινοστρλάέςΣ", u"אבגדהוזחטילמנםשָׁ",
                                      u"あいうえおかがきぎくこさしすー東京"};

class Erzeuger {
public:
    explicit Erzeuger(unsigned seed) : rng_(seed) { }

    int Zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(rng_); }
    void Schrift(int s) { alphabet_ = QString::fromUtf16(kSchriften[s]).toUcs4(); }
    QString Wort(int laenge)
    {
        std::u32string w;
        for (int i = 0; i < laenge; ++i)
            w += char32_t(alphabet_[Zahl(0, int(alphabet_.size()) - 1)]);
        return QString::fromUcs4(w.data(), qsizetype(w.size()));
    }
    // words and now and then a bracketed part, about laenge letters
    QString Text(int laenge, int klammern)
    {
        QString t;
        while (t.size() < laenge) {
            if (!t.isEmpty())
                t += u' ';
            t += klammern-- > 0 ? u'(' + Wort(Zahl(2, 8)) + u')' : Wort(Zahl(2, 10));
        }
        return t;
    }
    // text with up to edits letters changed, dropped or added, or its case changed
    QString Verschrieben(QString t, int edits)
    {
        for (int e = 0; e < edits && !t.isEmpty(); ++e) {
            const qsizetype i = Zahl(0, int(t.size()) - 1);
            switch (Zahl(0, 3)) {
            case 0:
                t[i] = QChar(alphabet_[0]);
                break;
            case 1:
                t.remove(i, 1);
                break;
            case 2:
                t.insert(i, QChar(alphabet_[1]));
                break;
            default:
                t = t.toUpper();
                break;
            }
        }
        return t;
    }

private:
    std::mt19937 rng_;
    QList<uint> alphabet_;
};

std::vector<Fall> gemischt()
{
    Erzeuger e(2718);
    std::vector<Fall> faelle;
    for (int k = 0; k < 1000; ++k) {
        e.Schrift(k % int(std::size(kSchriften)));
        Fall f;
        std::vector<QString> antworten;
        for (int a = e.Zahl(1, 3); a > 0; --a)
            antworten.push_back(e.Text(e.Zahl(20, 200), e.Zahl(0, 2)));
        for (const QString& a : antworten)
            f.antworten.push_back(a.toStdString());
        const int art = e.Zahl(0, 2);
        const QString& eine = antworten[std::size_t(e.Zahl(0, int(antworten.size()) - 1))];
        f.eingabe = (art == 0 ? eine : art == 1 ? e.Verschrieben(eine, 2) : e.Text(e.Zahl(20, 200), 0)).toStdString();
        faelle.push_back(std::move(f));
    }
    return faelle;
}

Fall schwer()
{
    Erzeuger e(1414);
    e.Schrift(0);
    const QString anfang = e.Text(120, 0);
    Fall f;
    for (int a = 0; a < 3; ++a) {
        QString t = anfang;
        for (int g = 0; g < 6; ++g)
            t += QStringLiteral(" (") + e.Wort(8) + u')';
        f.antworten.push_back(t.left(200).toStdString());
    }
    const QString eine = QString::fromStdString(f.antworten[2]);
    f.eingabe = (eine.left(150) + u'x' + eine.mid(151)).toStdString();
    return f;
}

const std::vector<Fall>& faelle()
{
    static const std::vector<Fall> f = gemischt();
    return f;
}
const Fall& schwererFall()
{
    static const Fall f = schwer();
    return f;
}

void BM_Pruefen(benchmark::State& state)
{
    for (auto _ : state)
        for (const Fall& f : faelle())
            benchmark::DoNotOptimize(uAntwortPruefung::Pruefen(f.eingabe, f.antworten).urteil);
    state.SetItemsProcessed(std::int64_t(state.iterations() * faelle().size()));
}
void BM_PruefenPlain(benchmark::State& state)
{
    for (auto _ : state)
        for (const Fall& f : faelle())
            benchmark::DoNotOptimize(uAntwortPruefung::Plain::Pruefen(f.eingabe, f.antworten).first);
    state.SetItemsProcessed(std::int64_t(state.iterations() * faelle().size()));
}
void BM_PruefenSchwer(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(uAntwortPruefung::Pruefen(schwererFall().eingabe, schwererFall().antworten).urteil);
}
void BM_PruefenSchwerPlain(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            uAntwortPruefung::Plain::Pruefen(schwererFall().eingabe, schwererFall().antworten).first);
}

// A set of 10^6 cards in one direction: each card's translations from the
// benchmarks' made-up lists, every fourth card in Cyrillic letters.
struct Satz {
    TStrArray2D karten;
    std::unique_ptr<uAuswahl::Auswahl> auswahl;
    double bauSekunden = 0;

    Satz()
    {
        ListMaker maker;
        TStrArray2D rows = maker.Rows(1000000);
        karten.reserve(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            TStrArray antworten(rows[k].begin() + 1, rows[k].end());
            if (k % 4 == 0)
                for (std::string& a : antworten) {
                    QString q = QString::fromStdString(a);
                    for (QChar& c : q)
                        if (c >= u'a' && c <= u'z')
                            c = QChar(char16_t(0x430 + (c.unicode() - u'a')));
                    a = q.toStdString();
                }
            karten.push_back(std::move(antworten));
        }
        const double start = processSeconds();
        auswahl = std::make_unique<uAuswahl::Auswahl>(karten);
        bauSekunden = processSeconds() - start;
    }
};

bool satzGebaut = false;

// Built on first use, before the first timed iteration of a choice.
Satz& satz()
{
    static Satz s;
    satzGebaut = true;
    return s;
}

// The script of a text's first letter that has one, and its length in code
// points without spaces.
std::pair<int, int> artVon(const std::string& text)
{
    int schrift = QChar::Script_Common, laenge = 0;
    for (const uint c : QString::fromStdString(text).toUcs4()) {
        if (c != ' ')
            ++laenge;
        const int s = QChar::script(c);
        if (schrift == QChar::Script_Common && s != QChar::Script_Common && s != QChar::Script_Inherited)
            schrift = s;
    }
    return {schrift, laenge};
}

// The plain way: a scan of the whole set for the answers in the card's script
// of the nearest length, three of them drawn at random.
TStrArray waehlenPlain(const TStrArray2D& karten, std::size_t karte, std::mt19937& random)
{
    const auto [schrift, laenge] = artVon(karten[karte].front());
    std::vector<const std::string*> naechste;
    int abstand = 1 << 30;
    for (std::size_t k = 0; k < karten.size(); ++k) {
        if (k == karte)
            continue;
        for (const std::string& a : karten[k]) {
            const auto [s, l] = artVon(a);
            const int d = std::abs(l - laenge);
            if (s != schrift || d > abstand || uAntwortPruefung::IstRichtig(a, karten[karte]))
                continue;
            if (d < abstand)
                naechste.clear(), abstand = d;
            naechste.push_back(&a);
        }
    }
    std::shuffle(naechste.begin(), naechste.end(), random);
    TStrArray gewaehlt;
    for (std::size_t i = 0; i < naechste.size() && gewaehlt.size() < 3; ++i)
        gewaehlt.push_back(*naechste[i]);
    return gewaehlt;
}

void BM_Waehlen(benchmark::State& state)
{
    const Satz& s = satz();
    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> karte(0, s.karten.size() - 1);
    for (auto _ : state) {
        const TStrArray gewaehlt = s.auswahl->Waehlen(karte(random), random);
        if (gewaehlt.size() != 3)
            state.SkipWithError("fewer than three");
        benchmark::DoNotOptimize(gewaehlt.data());
    }
}
void BM_WaehlenPlain(benchmark::State& state)
{
    const Satz& s = satz();
    std::mt19937 random(99);
    std::uniform_int_distribution<std::size_t> karte(0, s.karten.size() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(waehlenPlain(s.karten, karte(random), random).data());
}

BENCHMARK(BM_Pruefen)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_PruefenPlain)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_PruefenSchwer)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_PruefenSchwerPlain)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_Waehlen)->Unit(benchmark::kMicrosecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_WaehlenPlain)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    faelle();
    schwererFall();
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();

    const auto ratio = [&](const char* name, const char* baseline, double teile) {
        const double us = reporter.cpuSeconds(name) * 1e6 / teile, base = reporter.cpuSeconds(baseline) * 1e6 / teile;
        if (us > 0 && base > 0)
            std::printf("  %-18s %9.2f us  %.3gx %s (%.2f us)\n", name, us, us / base, baseline, base);
    };
    std::printf("\n%s build; medians of CPU time.\n", LUMERIX_BUILD_TYPE);
    std::printf("Judging, per judgement (1,000 mixed cards; the hard case):\n");
    ratio("BM_Pruefen", "BM_PruefenPlain", double(faelle().size()));
    ratio("BM_PruefenSchwer", "BM_PruefenSchwerPlain", 1);
    if (satzGebaut) {
        const Satz& s = satz();
        std::printf("Choosing three other answers, per choice, %zu cards:\n", s.karten.size());
        ratio("BM_Waehlen", "BM_WaehlenPlain", 1);
        std::printf("  index built in %.0f ms, %.1f bytes per card\n", s.bauSekunden * 1e3,
                    double(s.auswahl->Bytes()) / double(s.karten.size()));
    }
    std::printf("Target: at most 1000 us a judgement and a choice.\n");
    return 0;
}
