/*
 * Judges a typed answer against a list of answers by brute force. Pruefen normalises both sides,
 * formen writes out each answer with its bracketed parts kept or dropped, and a first pass looks
 * for an identical string. Only when there is none does a second pass run the edit table of
 * abstand over the forms and keep the nearest one within Schwelle. The passes must stay in this
 * order, so that an exact match on a late answer beats a near match on an early one.
 */
#include "reference/uAntwortPruefung_Plain.h"

#include <QList>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

namespace uAntwortPruefung::Plain {

namespace {

QString normal(const QString& s)
{
    return s.normalized(QString::NormalizationForm_C).simplified();
}

// Every form of the answer: each of its first MaxKlammern top-level bracketed
// parts kept or left out, the spaces made one again.
QStringList formen(const QString& antwort)
{
    // Nested brackets belong to their outermost pair and a stray closing bracket is ignored. An
    // opening one that is never closed keeps tiefe above 0, so no group after it is recorded.
    std::vector<std::pair<qsizetype, qsizetype>> gruppen;
    int tiefe = 0;
    qsizetype auf = 0;
    for (qsizetype i = 0; i < antwort.size(); ++i) {
        if (antwort[i] == u'(') {
            if (tiefe++ == 0)
                auf = i;
        } else if (antwort[i] == u')' && tiefe > 0 && --tiefe == 0) {
            gruppen.emplace_back(auf, i);
        }
    }
    const std::size_t frei = std::min<std::size_t>(gruppen.size(), MaxKlammern);
    QStringList liste;
    // Bit g of ohne drops group g: "(to) go (away)" gives the whole text, "go (away)", "(to) go"
    // and "go" for ohne 0 to 3.
    for (unsigned ohne = 0; ohne < (1u << frei); ++ohne) {
        QString form = antwort;
        for (std::size_t g = frei; g-- > 0;)  // from the back, so the positions hold
            if ((ohne >> g & 1u) != 0)
                form.remove(gruppen[g].first, gruppen[g].second - gruppen[g].first + 1);
        liste.push_back(form.simplified());
    }
    return liste;
}

std::u32string ucs4(const QString& s)
{
    // Whole code points, so that a character outside the BMP counts as one letter and not as two
    // surrogates.
    const QList<uint> z = s.toUcs4();
    return std::u32string(z.begin(), z.end());
}

int buchstaben(const std::u32string& a)
{
    return int(std::count_if(a.begin(), a.end(), [](char32_t c) { return c != U' ' && Faltschluessel(c) != 0; }));
}

bool gleichGefaltet(char32_t x, char32_t y)
{
    return x == y || (Faltschluessel(x) == Faltschluessel(y) && Faltschluessel(x) != 0);
}

// x written as the two letters y z
bool paar(char32_t x, char32_t y, char32_t z)
{
    char32_t erster = 0, zweiter = 0;
    return Zweier(x, erster, zweiter) && Faltschluessel(y) == erster && Faltschluessel(z) == zweiter;
}

// The fewest edits from t to a: a letter wrong, missing, extra, or two
// neighbours swapped cost one; letters alike when folded, a mark alone, and ä
// against "ae" (ß against "ss") cost nothing.
int abstand(const std::u32string& t, const std::u32string& a)
{
    const std::size_t n = std::size_t(t.size()), m = std::size_t(a.size());
    std::vector<std::vector<int>> d(n + 1, std::vector<int>(m + 1, INT_MAX / 2));
    auto ueber = [](char32_t c) { return Faltschluessel(c) == 0 ? 0 : 1; };
    for (std::size_t i = 0; i <= n; ++i) {
        for (std::size_t j = 0; j <= m; ++j) {
            // w becomes the lowest cost of turning the first i characters of t into the first j of
            // a. It reads only cells with smaller indices, which the loops have already filled.
            int& w = d[i][j];
            if (i == 0 && j == 0)
                w = 0;
            if (i > 0 && j > 0)
                w = std::min(w, d[i - 1][j - 1] + (gleichGefaltet(t[i - 1], a[j - 1]) ? 0 : 1));
            if (i > 0)
                w = std::min(w, d[i - 1][j] + ueber(t[i - 1]));
            if (j > 0)
                w = std::min(w, d[i][j - 1] + ueber(a[j - 1]));
            if (i > 1 && j > 1 && gleichGefaltet(t[i - 1], a[j - 2]) && gleichGefaltet(t[i - 2], a[j - 1]))
                w = std::min(w, d[i - 2][j - 2] + 1);
            if (i > 1 && j > 0 && paar(a[j - 1], t[i - 2], t[i - 1]))
                w = std::min(w, d[i - 2][j - 1]);
            if (i > 0 && j > 1 && paar(t[i - 1], a[j - 2], a[j - 1]))
                w = std::min(w, d[i - 1][j - 2]);
        }
    }
    return d[n][m];
}

}  // namespace

std::pair<Urteil, int> Pruefen(const std::string& eingabe, const TStrArray& antworten)
{
    const QString t = normal(QString::fromStdString(eingabe));
    if (t.isEmpty())
        return {Urteil::Falsch, -1};
    std::vector<QStringList> alle;
    for (const std::string& antwort : antworten)
        alle.push_back(formen(normal(QString::fromStdString(antwort))));
    for (std::size_t k = 0; k < alle.size(); ++k)
        if (alle[k].contains(t))
            return {Urteil::Richtig, int(k)};
    int bester = INT_MAX, beste = -1;
    const std::u32string tz = ucs4(t);
    for (std::size_t k = 0; k < alle.size(); ++k) {
        for (const QString& form : alle[k]) {
            const std::u32string az = ucs4(form);
            const int d = abstand(tz, az);
            // The limit depends on the letters of the form, not of the typed text, and the strict
            // comparison leaves a tie with the earlier answer. Even a distance of 0 gives only
            // Fast.
            if (d <= Schwelle(buchstaben(az)) && d < bester)
                bester = d, beste = int(k);
        }
    }
    return beste < 0 ? std::pair{Urteil::Falsch, -1} : std::pair{Urteil::Fast, beste};
}

}  // namespace uAntwortPruefung::Plain
