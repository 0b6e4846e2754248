#include "training/answers/uAntwortPruefung.h"

#include <QChar>
#include <QList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace uAntwortPruefung {

namespace {

// One code point of a compared text, with what the comparison asks of it.
struct Zeichen {
    char32_t c = 0;
    char32_t schluessel = 0;           // Faltschluessel(c)
    char32_t erster = 0, zweiter = 0;  // Zweier(c), or 0
    qsizetype anfang = 0, ende = 0;    // the letter with its marks, in UTF-16 units of the text
};

struct Text {
    QString s;
    std::vector<Zeichen> z;
};

constexpr char32_t kLeer = U' ';

char32_t berechnen(char32_t c)
{
    if (c < 0x80)
        return c >= U'A' && c <= U'Z' ? c + 32 : c;
    switch (c) {
    case U'ł':
    case U'Ł':
        return U'l';
    case U'ø':
    case U'Ø':
        return U'o';
    case U'đ':
    case U'Đ':
        return U'd';
    case U'ı':
        return U'i';
    case U'ħ':
    case U'Ħ':
        return U'h';
    case U'ŧ':
    case U'Ŧ':
        return U't';
    case U'ẞ':
        return U'ß';
    default:
        break;
    }
    if (c >= 0xFF01 && c <= 0xFF5E)  // full-width ASCII
        return berechnen(c - 0xFEE0);
    const QChar::Category kategorie = QChar::category(c);
    if (kategorie == QChar::Mark_NonSpacing || kategorie == QChar::Mark_Enclosing)
        return 0;
    // the base letter: the compatibility decomposition without its marks,
    // when that is one code point (not for ligatures like "ﬁ")
    const QString zerlegt = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    char32_t basis = 0;
    int basen = 0;
    for (const char32_t d : zerlegt.toUcs4()) {
        const QChar::Category k = QChar::category(d);
        if (k == QChar::Mark_NonSpacing || k == QChar::Mark_Enclosing)
            continue;
        basis = d;
        ++basen;
    }
    if (basen == 0)  // a mark of its own (the half-width sound marks)
        return 0;
    if (basen != 1)
        basis = c;
    basis = QChar::toCaseFolded(basis);
    // a base letter of its own may fold further (Ł to ł to l)
    return basis != c ? berechnen(basis) : basis;
}

// The keys of the scripts most vocabulary is written in (Latin, Greek,
// Cyrillic, Hebrew, Arabic), worked out once.
const std::array<char32_t, 0x800>& tabelle()
{
    static const std::array<char32_t, 0x800> t = [] {
        std::array<char32_t, 0x800> a{};
        for (char32_t c = 0; c < a.size(); ++c)
            a[c] = berechnen(c);
        return a;
    }();
    return t;
}

bool istMarke(char32_t c)
{
    const QChar::Category k = QChar::category(c);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_Enclosing || k == QChar::Mark_SpacingCombining;
}

Text lesen(QStringView roh)
{
    Text t;
    t.s = Normalisieren(roh);
    const QString& s = t.s;
    t.z.reserve(std::size_t(s.size()));
    qsizetype buchstabe = 0;  // where the letter the next marks belong to starts
    for (qsizetype i = 0; i < s.size();) {
        Zeichen z;
        const qsizetype anfang = i;
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            z.c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            i += 2;
        } else {
            z.c = s[i].unicode();
            i += 1;
        }
        z.schluessel = Faltschluessel(z.c);
        Zweier(z.c, z.erster, z.zweiter);
        if (z.c < 0x80 || !istMarke(z.c) || t.z.empty() || t.z.back().c == kLeer) {
            buchstabe = anfang;
        } else {
            // a mark marks with its letter; the letter's stretch takes it in
            for (auto v = t.z.rbegin(); v != t.z.rend() && v->anfang == buchstabe; ++v)
                v->ende = i;
        }
        z.anfang = buchstabe;
        z.ende = i;
        t.z.push_back(z);
    }
    return t;
}

Text lesen(const std::string& utf8)
{
    return lesen(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// The top-level bracketed parts of a text: the positions of "(" and its ")".
std::vector<std::pair<std::size_t, std::size_t>> klammern(const std::vector<Zeichen>& z)
{
    std::vector<std::pair<std::size_t, std::size_t>> gruppen;
    std::size_t tiefe = 0, auf = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (z[i].c == U'(') {
            if (tiefe++ == 0)
                auf = i;
        } else if (z[i].c == U')' && tiefe > 0) {
            if (--tiefe == 0)
                gruppen.emplace_back(auf, i);
        }
    }
    return gruppen;
}

// The form of an answer with the bracketed parts whose bit is set in ohne left
// out, spaces trimmed and made one again.
void formBilden(const std::vector<Zeichen>& z, const std::vector<std::pair<std::size_t, std::size_t>>& gruppen,
                unsigned ohne, std::vector<Zeichen>& form)
{
    form.clear();
    std::size_t g = 0;
    for (std::size_t i = 0; i < z.size(); ++i) {
        if (g < gruppen.size() && i == gruppen[g].first && (ohne >> g & 1u) != 0) {
            i = gruppen[g++].second;
            continue;
        }
        if (g < gruppen.size() && i == gruppen[g].second)
            ++g;
        if (z[i].c == kLeer && (form.empty() || form.back().c == kLeer))
            continue;
        form.push_back(z[i]);
    }
    if (!form.empty() && form.back().c == kLeer)
        form.pop_back();
}

bool gleich(const std::vector<Zeichen>& a, const std::vector<Zeichen>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const Zeichen& x, const Zeichen& y) { return x.c == y.c; });
}

int buchstaben(const std::vector<Zeichen>& z)
{
    return int(std::count_if(z.begin(), z.end(), [](const Zeichen& x) { return x.c != kLeer && x.schluessel != 0; }));
}

// What bounds the edits between two texts from below: their letters (marks
// not counted) and those of them that may stand for two ("ä" for "ae").
struct Umfang {
    int zeichen = 0, zweier = 0;

    explicit Umfang(const std::vector<Zeichen>& z)
    {
        for (const Zeichen& x : z) {
            zeichen += x.schluessel != 0;
            zweier += x.erster != 0;
        }
    }
};

// Whether t and a differ in length by more than grenze edits can make up: an
// edit adds or drops one letter, a letter standing for two one more.
bool zuVerschieden(const Umfang& t, const Umfang& a, int grenze)
{
    return t.zeichen - a.zeichen > grenze + a.zweier || a.zeichen - t.zeichen > grenze + t.zweier;
}

// The rows of the edit table, each only where its values stay within the
// limit: a band around the alignments worth following. The rows lie one after
// the other in one buffer, kept from one comparison to the next.
struct Zeile {
    std::size_t lo = 0;      // the first column held
    std::size_t anfang = 0;  // where its values begin in the buffer
    std::size_t laenge = 0;  // how many
};

class Tafel {
public:
    // The fewest edits that turn t into a, or the limit plus one when more.
    // The rows belong to the letters of t: when the last call had the same a
    // and limit, the rows of the start t shares with its t are kept (the forms
    // of an answer share their start up to the first bracket left out).
    int Abstand(const std::vector<Zeichen>& t, const std::vector<Zeichen>& a, int grenze)
    {
        std::size_t ab = 0;
        const bool weiter = a_ == &a && zuViel_ == grenze + 1 && gueltig_ > 0;
        if (weiter) {
            const std::size_t gemeinsam =
                std::size_t(std::mismatch(t.begin(), t.end(), zeilenText_.begin(), zeilenText_.end(),
                                          [](const Zeichen& x, char32_t c) { return x.c == c; })
                                .first
                            - t.begin());
            ab = std::min(gemeinsam, gueltig_ - 1);
            werte_.resize(zeilen_[ab].anfang + zeilen_[ab].laenge);
        } else {
            werte_.clear();
        }
        t_ = &t, a_ = &a;
        zuViel_ = std::uint8_t(grenze + 1);
        zeilen_.resize(t.size() + 1);
        zeilenText_.clear();
        for (const Zeichen& x : t)
            zeilenText_ += x.c;
        const std::size_t n = t.size(), m = a.size();
        for (std::size_t i = weiter ? ab + 1 : 0; i <= n; ++i) {
            std::size_t lo = 0, hi = 0;  // the columns to work out, at least
            if (i > 0) {
                bool irgendeine = false;
                lo = m + 1;
                for (std::size_t k = 1; k <= 2 && k <= i; ++k) {
                    const Zeile& z = zeilen_[i - k];
                    if (z.laenge == 0)
                        continue;
                    irgendeine = true;
                    lo = std::min(lo, z.lo);
                    hi = std::max(hi, z.lo + z.laenge - 1 + 2);
                }
                if (!irgendeine) {
                    gueltig_ = i;
                    return zuViel_;
                }
                hi = std::min(hi, m);
            }
            Zeile& zeile = zeilen_[i];
            zeile.lo = lo;
            zeile.anfang = werte_.size();
            zeile.laenge = 0;
            for (std::size_t j = lo; j <= m; ++j) {
                const std::uint8_t w = wert(i, j);
                if (j > hi && w >= zuViel_)
                    break;
                werte_.push_back(w);
                ++zeile.laenge;
            }
            // only the values within the limit
            const auto von = werte_.begin() + std::ptrdiff_t(zeile.anfang);
            const auto erste = std::find_if(von, werte_.end(), [&](std::uint8_t w) { return w < zuViel_; });
            if (erste == werte_.end()) {
                zeile.laenge = 0;
                continue;
            }
            const auto letzte =
                std::find_if(werte_.rbegin(), werte_.rend(), [&](std::uint8_t w) { return w < zuViel_; }).base();
            zeile.lo += std::size_t(erste - von);
            zeile.anfang = std::size_t(erste - werte_.begin());
            zeile.laenge = std::size_t(letzte - erste);
        }
        gueltig_ = n + 1;
        return hole(n, m);
    }

    // After Abstand() within the limit: the letters of t and a that one of the
    // cheapest alignments does not pair with an equal letter.
    void Stellen(std::vector<Stelle>& inT, std::vector<Stelle>& inA) const
    {
        const std::vector<Zeichen>& t = *t_;
        const std::vector<Zeichen>& a = *a_;
        std::size_t i = t.size(), j = a.size();
        auto markT = [&](std::size_t k) { inT.push_back({t[k].anfang, t[k].ende - t[k].anfang}); };
        auto markA = [&](std::size_t k) { inA.push_back({a[k].anfang, a[k].ende - a[k].anfang}); };
        while (i > 0 || j > 0) {
            const int w = hole(i, j);
            if (i > 0 && j > 0 && t[i - 1].c == a[j - 1].c && hole(i - 1, j - 1) == w) {
                --i, --j;
            } else if (i > 0 && j > 0 && hole(i - 1, j - 1) + kosten(t[i - 1], a[j - 1]) == w) {
                markT(--i), markA(--j);
            } else if (i > 1 && j > 0 && paar(a[j - 1], t[i - 2], t[i - 1]) && hole(i - 2, j - 1) == w) {
                markT(--i), markT(--i), markA(--j);
            } else if (i > 0 && j > 1 && paar(t[i - 1], a[j - 2], a[j - 1]) && hole(i - 1, j - 2) == w) {
                markT(--i), markA(--j), markA(--j);
            } else if (i > 1 && j > 1 && getauscht(i, j) && hole(i - 2, j - 2) + 1 == w) {
                markT(--i), markT(--i), markA(--j), markA(--j);
            } else if (i > 0 && hole(i - 1, j) + ueber(t[i - 1]) == w) {
                markT(--i);
            } else {
                markA(--j);
            }
        }
    }

private:
    static int kosten(const Zeichen& x, const Zeichen& y)
    {
        return x.c == y.c || (x.schluessel == y.schluessel && x.schluessel != 0) ? 0 : 1;
    }
    // what a letter costs that one side has and the other not: nothing for a mark
    static int ueber(const Zeichen& x) { return x.schluessel == 0 ? 0 : 1; }
    // x written as the two letters y z ("ä" as "ae")
    static bool paar(const Zeichen& x, const Zeichen& y, const Zeichen& z)
    {
        return x.erster != 0 && x.erster == y.schluessel && x.zweiter == z.schluessel;
    }
    bool getauscht(std::size_t i, std::size_t j) const
    {
        const std::vector<Zeichen>& t = *t_;
        const std::vector<Zeichen>& a = *a_;
        return kosten(t[i - 1], a[j - 2]) == 0 && kosten(t[i - 2], a[j - 1]) == 0;
    }

    int hole(std::size_t i, std::size_t j) const
    {
        const Zeile& z = zeilen_[i];
        return j >= z.lo && j - z.lo < z.laenge ? werte_[z.anfang + j - z.lo] : zuViel_;
    }

    std::uint8_t wert(std::size_t i, std::size_t j) const
    {
        const std::vector<Zeichen>& t = *t_;
        const std::vector<Zeichen>& a = *a_;
        if (i == 0 && j == 0)
            return 0;
        int w = zuViel_;
        if (i > 0 && j > 0)
            w = std::min(w, hole(i - 1, j - 1) + kosten(t[i - 1], a[j - 1]));
        if (i > 0)
            w = std::min(w, hole(i - 1, j) + ueber(t[i - 1]));
        if (j > 0)
            w = std::min(w, hole(i, j - 1) + ueber(a[j - 1]));  // the row so far
        if (i > 1 && j > 1 && getauscht(i, j))
            w = std::min(w, hole(i - 2, j - 2) + 1);
        if (i > 1 && j > 0 && paar(a[j - 1], t[i - 2], t[i - 1]))
            w = std::min(w, hole(i - 2, j - 1));
        if (i > 0 && j > 1 && paar(t[i - 1], a[j - 2], a[j - 1]))
            w = std::min(w, hole(i - 1, j - 2));
        return std::uint8_t(std::min<int>(w, zuViel_));
    }

    const std::vector<Zeichen>* t_ = nullptr;
    const std::vector<Zeichen>* a_ = nullptr;
    std::uint8_t zuViel_ = 1;
    std::vector<Zeile> zeilen_;
    std::vector<std::uint8_t> werte_;
    std::size_t gueltig_ = 0;  // the rows worked out by the last call
    std::u32string zeilenText_;
};

void ordnen(std::vector<Stelle>& stellen)
{
    std::sort(stellen.begin(), stellen.end(), [](const Stelle& x, const Stelle& y) { return x.anfang < y.anfang; });
    stellen.erase(std::unique(stellen.begin(), stellen.end()), stellen.end());
}

// Each form of an answer in turn, all its bracketed parts kept first; stops
// when tu returns true.
template <typename Tu>
bool jedeForm(const Text& antwort, std::vector<Zeichen>& form, Tu tu)
{
    const auto gruppen = klammern(antwort.z);
    const std::size_t frei = std::min<std::size_t>(gruppen.size(), MaxKlammern);
    for (unsigned zahl = 0; zahl < 1u << frei; ++zahl) {
        // the last part changes fastest, so that one form shares the longest
        // start with the next
        unsigned ohne = 0;
        for (std::size_t g = 0; g < frei; ++g)
            ohne |= (zahl >> (frei - 1 - g) & 1u) << g;
        if (ohne == 0 && gruppen.empty())
            form = antwort.z;
        else
            formBilden(antwort.z, gruppen, ohne, form);
        if (tu(form))
            return true;
    }
    return false;
}

}  // namespace

int Schwelle(int buchstaben)
{
    return buchstaben >= 10 ? 2 : buchstaben >= 5 ? 1 : 0;
}

QString Normalisieren(QStringView text)
{
    QString s = text.toString();
    bool ascii = true;
    for (const QChar c : s)
        if (c.unicode() >= 0x80)
            ascii = false;
    if (!ascii)
        s = s.normalized(QString::NormalizationForm_C);
    return s.simplified();
}

char32_t Faltschluessel(char32_t c)
{
    if (c < 0x800)
        return tabelle()[c];
    return berechnen(c);
}

bool Zweier(char32_t c, char32_t& erster, char32_t& zweiter)
{
    switch (c) {
    case U'ä':
    case U'Ä':
    case U'æ':
    case U'Æ':
        erster = U'a', zweiter = U'e';
        return true;
    case U'ö':
    case U'Ö':
    case U'œ':
    case U'Œ':
        erster = U'o', zweiter = U'e';
        return true;
    case U'ü':
    case U'Ü':
        erster = U'u', zweiter = U'e';
        return true;
    case U'ß':
    case U'ẞ':
        erster = U's', zweiter = U's';
        return true;
    default:
        return false;
    }
}

QString Falten(QStringView text)
{
    const QString s = Normalisieren(text);
    std::u32string gefaltet;
    gefaltet.reserve(std::size_t(s.size()));
    for (const char32_t c : s.toUcs4()) {
        char32_t erster, zweiter;
        const char32_t k = Faltschluessel(c);
        if (k == 0)
            continue;
        // ä folds to its base letter a; ß, æ and œ have none and fold to two
        if (Zweier(c, erster, zweiter) && k != erster)
            gefaltet += {erster, zweiter};
        else
            gefaltet += k;
    }
    return QString::fromUcs4(gefaltet.data(), qsizetype(gefaltet.size()));
}

bool IstRichtig(const std::string& eingabe, const TStrArray& antworten)
{
    const Text t = lesen(eingabe);
    if (t.z.empty())
        return false;
    std::vector<Zeichen> form;
    for (const std::string& a : antworten) {
        if (a == eingabe)
            return true;
        if (jedeForm(lesen(a), form, [&](const std::vector<Zeichen>& f) { return gleich(f, t.z); }))
            return true;
    }
    return false;
}

Ergebnis Pruefen(const std::string& eingabe, const TStrArray& antworten)
{
    Ergebnis e;
    const Text t = lesen(eingabe);
    e.eingabe = t.s;
    if (t.z.empty())
        return e;
    std::vector<Text> texte;
    texte.reserve(antworten.size());
    std::vector<Zeichen> form;
    for (std::size_t k = 0; k < antworten.size(); ++k) {
        texte.push_back(lesen(antworten[k]));
        if (jedeForm(texte.back(), form, [&](const std::vector<Zeichen>& f) { return gleich(f, t.z); })) {
            e.urteil = Urteil::Richtig;
            e.antwort = int(k);
            e.loesung = texte.back().s;
            return e;
        }
    }
    // the closest form of any answer within its limit
    int besterAbstand = 3, beste = -1;
    std::vector<Zeichen> besteForm;
    const Umfang umfang(t.z);
    Tafel tafel;
    for (std::size_t k = 0; k < texte.size(); ++k) {
        jedeForm(texte[k], form, [&](const std::vector<Zeichen>& f) {
            const int grenze = std::min(Schwelle(buchstaben(f)), besterAbstand - 1);
            if (grenze < 0)
                return true;
            if (zuVerschieden(umfang, Umfang(f), grenze))
                return false;
            const int d = tafel.Abstand(f, t.z, grenze);
            if (d <= grenze) {
                besterAbstand = d, beste = int(k);
                besteForm = f;
            }
            return false;
        });
    }
    if (beste < 0)
        return e;
    e.urteil = Urteil::Fast;
    e.antwort = beste;
    e.loesung = texte[std::size_t(beste)].s;
    tafel.Abstand(besteForm, t.z, besterAbstand);
    tafel.Stellen(e.loesungStellen, e.eingabeStellen);
    ordnen(e.eingabeStellen);
    ordnen(e.loesungStellen);
    return e;
}

}  // namespace uAntwortPruefung
