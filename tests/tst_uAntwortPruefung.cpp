/*
 * Checks how a typed text is judged against a card's answers, with hand-written rows for single
 * rules and generated cases that compare the fast judging with a plain reference. The rows write
 * lists as "a|b", which one helper splits into answers and another builds again from the marked
 * stretches, so a row can be read without counting positions. The generator remembers the script
 * it picked for the answers, so the answers must be drawn before the text typed for them. Folding
 * has rows of its own and then serves as a second check on the generated cases. Malformed bytes go
 * through both judgings at the end.
 */
#include "reference/uAntwortPruefung_Plain.h"
#include "training/answers/uAntwortPruefung.h"

#include <QtTest>

#include <random>
#include <string>

using uAntwortPruefung::Urteil;

// Lets the verdict be a column type of the data tables. The macro has to stand outside any
// namespace, at file level.
Q_DECLARE_METATYPE(Urteil)

namespace {

// The answers of a card, written "a|b|c" in a data row.
TStrArray antwortenVon(const QString& text)
{
    // The order of the parts is the index the "antwort" column speaks of: "house|home" gives house
    // as 0 and home as 1. Split keeps empty parts, so an empty text still gives one empty answer.
    TStrArray antworten;
    for (const QString& a : text.split(u'|'))
        antworten.push_back(a.toStdString());
    return antworten;
}

// The marked stretches of text, joined by "|".
QString markiert(const QString& text, const std::vector<uAntwortPruefung::Stelle>& stellen)
{
    // Start and length are taken as QString positions, that is UTF-16 units. Neighbouring
    // stretches stay apart, so two marked letters side by side read "s|s" and not "ss"; no
    // stretches at all give an empty text.
    QStringList teile;
    for (const auto& s : stellen)
        teile.push_back(text.mid(s.anfang, s.laenge));
    return teile.join(u'|');
}

// One element per code point, so that the generator's edits change whole characters and cannot
// split a surrogate pair.
std::u32string ucs4(const QString& s)
{
    const QList<uint> z = s.toUcs4();
    return std::u32string(z.begin(), z.end());
}

const char* name(Urteil u)
{
    // Failed comparisons then print the verdict as a word. Whatever is neither Richtig nor Fast
    // comes out as "Falsch".
    return u == Urteil::Richtig ? "Richtig" : u == Urteil::Fast ? "Fast" : "Falsch";
}

// Made-up answers and typed texts in several scripts, the typed text mostly
// one of the answers with a few things done to it: a bracketed part left out,
// letters changed, dropped, added or swapped, case changed, ä written "ae",
// the text decomposed (NFD), spaces added.
class Erzeuger {
public:
    // A fixed seed repeats the same cases from run to run. The standard leaves the algorithm of
    // uniform_int_distribution open, so another standard library may draw other cases from the
    // same seed.
    explicit Erzeuger(unsigned seed) : rng_(seed) { }

    TStrArray Antworten()
    {
        // The script is chosen once per card and stays set, so the words and letters that Eingabe
        // draws afterwards come from the same script as the answers.
        alphabet_ = &kSchriften[zahl(0, int(std::size(kSchriften)) - 1)];
        TStrArray antworten;
        // One to three answers of one to three words each. The first word is never bracketed; each
        // later one is with a chance of one in four, which gives shapes like "ab (cd) ef".
        // Brackets never nest here.
        for (int k = zahl(1, 3); k > 0; --k) {
            QString a = wort();
            for (int w = zahl(0, 2); w > 0; --w)
                a += (zahl(0, 3) == 0 ? QStringLiteral(" (") + wort() + u')' : u' ' + wort());
            antworten.push_back(a.toStdString());
        }
        return antworten;
    }

    std::string Eingabe(const TStrArray& antworten)
    {
        // One text in ten is a fresh word with no tie to the answers, which mostly leads to a
        // wrong verdict.
        if (zahl(0, 9) == 0)
            return wort().toStdString();
        // Needs at least one answer, since an empty list would ask zahl for the range 0 to -1.
        QString t = QString::fromStdString(antworten[std::size_t(zahl(0, int(antworten.size()) - 1))]);
        if (zahl(0, 2) == 0) {
            // As brackets are not nested and no alphabet holds one, the first "(" and the first
            // ")" belong together. The space before the bracket stays: "ab (cd) ef" becomes "ab
            // ef", so the judging also has to make two spaces one.
            const qsizetype auf = t.indexOf(u'('), zu = t.indexOf(u')');
            if (auf >= 0 && zu > auf)
                t.remove(auf, zu - auf + 1);
        }
        std::u32string z = ucs4(t);
        // Up to three edits, each on the result of the one before. A short word can be erased
        // completely, and the loop must stop then because there is no position left to draw.
        for (int e = zahl(0, 3); e > 0 && !z.empty(); --e) {
            const std::size_t i = std::size_t(zahl(0, int(z.size()) - 1));
            switch (zahl(0, 6)) {
            case 0:
                // The new letter may happen to equal the old one, so the number of edits drawn is
                // an upper limit, not the real distance.
                z[i] = buchstabe();
                break;
            case 1:
                z.erase(std::size_t(i), 1);
                break;
            case 2:
                z.insert(std::size_t(i), 1, buchstabe());
                break;
            case 3:
                // At the last position there is no right neighbour, and the edit does nothing.
                if (i + 1 < z.size())
                    std::swap(z[i], z[i + 1]);
                break;
            case 4:
                // Maps one code point to one code point, so ß stays ß and letters without case are
                // unchanged.
                z[i] = QChar::toUpper(z[i]);
                break;
            case 5:
                // Writes ä as "ae" and ß as "ss"; at any other letter this edit does nothing.
                if (z[i] == U'ä' || z[i] == U'ß') {
                    // Must be read before the letter is overwritten, because the letter to insert
                    // depends on it too.
                    const bool ae = z[i] == U'ä';
                    z[i] = ae ? U'a' : U's';
                    z.insert(std::size_t(i) + 1, 1, ae ? U'e' : U's');
                }
                break;
            default:
                z.insert(std::size_t(i), 1, U' ');
                break;
            }
        }
        t = QString::fromUcs4(z.data(), qsizetype(z.size()));
        // Comes after the edits, so they hit composed letters and not loose marks. Decomposing
        // alone must not change a verdict.
        if (zahl(0, 4) == 0)
            t = t.normalized(QString::NormalizationForm_D);
        return t.toStdString();
    }

private:
    // Several rows pair a letter with its marked form, such as a and ä, е and ё, か and が, so a
    // random replacement can also give a text that differs only in its marks. The Hebrew points
    // are entries of their own and can therefore start a word or follow one another.
    static constexpr const char16_t* kSchriften[] = {
        u"aeousnäöüßéłąAEÄ",  // Latin: German, Polish, French
        u"аеёокийТ",          // Cyrillic
        u"αάοόςσλΛ",          // Greek
        u"שלוםָׁ",              // Hebrew with points
        u"かがきぎあいー東",  // Japanese
    };

    // Both ends are included, and von must not be greater than bis.
    int zahl(int von, int bis) { return std::uniform_int_distribution<int>(von, bis)(rng_); }
    char32_t buchstabe()
    {
        const std::u32string z = ucs4(QString::fromUtf16(*alphabet_));
        return z[std::size_t(zahl(0, int(z.size()) - 1))];
    }
    // One to thirteen letters reach both sides of the steps at five and ten letters where the
    // number of allowed edits changes.
    QString wort()
    {
        std::u32string z;
        for (int n = zahl(1, 13); n > 0; --n)
            z.push_back(buchstabe());
        return QString::fromUcs4(z.data(), qsizetype(z.size()));
    }

    // Every draw moves this one generator on, so an added or removed draw changes all the cases
    // after it.
    std::mt19937 rng_;
    // Points at an entry of kSchriften, starting with Latin until Antworten picks one.
    const char16_t* const* alphabet_ = &kSchriften[0];
};

}  // namespace

// QtTest runs the slots in this order and calls a slot ending in _data first to fill the table of
// its partner. Because the class is declared in a source file, the moc output has to be included
// at the end.
class tst_uAntwortPruefung : public QObject {
    Q_OBJECT
private slots:
    void verdicts_data();
    void verdicts();
    void folding_data();
    void folding();
    void agreesWithThePlainJudging();
    void survivesBrokenText();
};

void tst_uAntwortPruefung::verdicts_data()
{
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QString>("antworten");
    QTest::addColumn<Urteil>("urteil");
    // The index of the answer the verdict is about, -1 when the verdict is Falsch.
    QTest::addColumn<int>("antwort");
    // the marked letters of the typed text and of the answer, "|" between stretches
    QTest::addColumn<QString>("inEingabe");
    QTest::addColumn<QString>("inLoesung");

    const Urteil R = Urteil::Richtig, F = Urteil::Fast, X = Urteil::Falsch;
    // German: exact, spaces, brackets
    QTest::newRow("exact") << "Haus"
                           << "Haus" << R << 0 << ""
                           << "";
    QTest::newRow("spaces trimmed and made one") << "  zu \t Hause "
                                                 << "zu Hause" << R << 0 << ""
                                                 << "";
    QTest::newRow("bracket left out") << "gehen"
                                      << "gehen (ging, gegangen)" << R << 0 << ""
                                      << "";
    QTest::newRow("bracket typed") << "gehen (ging, gegangen)"
                                   << "gehen (ging, gegangen)" << R << 0 << ""
                                   << "";
    QTest::newRow("brackets each on its own") << "(sich) freuen"
                                              << "(sich) freuen (über)" << R << 0 << ""
                                              << "";
    QTest::newRow("both brackets left out") << "freuen"
                                            << "(sich) freuen (über)" << R << 0 << ""
                                            << "";
    // the brackets themselves are letters: left out they are edits
    QTest::newRow("bracketed text without brackets") << "sich freuen"
                                                     << "(sich) freuen" << F << 0 << ""
                                                     << "(|)";
    // Cutting the bracket out leaves two spaces in the answer, which have to count as one.
    QTest::newRow("bracket in the middle") << "Kuchen backen"
                                           << "Kuchen (im Ofen) backen" << R << 0 << ""
                                           << "";
    QTest::newRow("nested bracket as a whole") << "Bank"
                                               << "Bank (Geld (Institut))" << R << 0 << ""
                                               << "";
    QTest::newRow("unclosed bracket is text") << "Bank"
                                              << "Bank (Geld" << X << -1 << ""
                                              << "";
    QTest::newRow("typed bracket is not optional") << "Bank (Geld)"
                                                   << "Bank" << X << -1 << ""
                                                   << "";
    QTest::newRow("second answer") << "home"
                                   << "house|home" << R << 1 << ""
                                   << "";
    // "Hausen" is one letter away and would be almost right, but the search must go on to the
    // exact second answer.
    QTest::newRow("right beats almost") << "Hause"
                                        << "Hausen|Hause" << R << 1 << ""
                                        << "";
    QTest::newRow("nothing typed") << "   "
                                   << "Haus" << X << -1 << ""
                                   << "";
    // German: case, umlauts, ß
    QTest::newRow("case") << "haus"
                          << "Haus" << F << 0 << "h"
                          << "H";
    // ß stands for two letters, so one marked letter in the answer faces two in the typed text,
    // each a stretch of its own.
    QTest::newRow("ss for ß") << "Strasse"
                              << "Straße" << F << 0 << "s|s"
                              << "ß";
    QTest::newRow("ß for ss") << "Straße"
                              << "Strasse" << F << 0 << "ß"
                              << "s|s";
    QTest::newRow("ae for ä") << "Maedchen"
                              << "Mädchen" << F << 0 << "a|e"
                              << "ä";
    // Three letters allow no edit, so this is almost right only because a missing umlaut is not
    // counted as one.
    QTest::newRow("a for ä, short") << "Bar"
                                    << "Bär" << F << 0 << "a"
                                    << "ä";
    // Too short for an edit as well: "ae" has to be taken as a way of writing ä. B is equal on
    // both sides and stays unmarked.
    QTest::newRow("case and umlaut together") << "BAER"
                                              << "Bär" << F << 0 << "A|E|R"
                                              << "ä|r";
    // the thresholds: one edit from five letters, two from ten
    QTest::newRow("swap in four letters") << "Hasu"
                                          << "Haus" << X << -1 << ""
                                          << "";
    QTest::newRow("wrong letter in four") << "Hund"
                                          << "Hand" << X << -1 << ""
                                          << "";
    // Four letters are typed but the answer has five, and the edit is allowed, so the typed length
    // alone does not set the limit.
    QTest::newRow("missing letter in five") << "Kaze"
                                            << "Katze" << F << 0 << ""
                                            << "t";
    QTest::newRow("wrong letter in five") << "Katse"
                                          << "Katze" << F << 0 << "s"
                                          << "z";
    // Seven letters allow one edit, so swapped neighbours must count as one and not as two wrong
    // letters.
    QTest::newRow("swap in seven") << "Fesnter"
                                   << "Fenster" << F << 0 << "s|n"
                                   << "n|s";
    QTest::newRow("extra letter in seven") << "Fennster"
                                           << "Fenster" << F << 0 << "n"
                                           << "";
    // Nine letters are still below the step at ten, so the second missing letter is one too many.
    QTest::newRow("two missing in nine") << "Kartofl"
                                         << "Kartoffel" << X << -1 << ""
                                         << "";
    QTest::newRow("two missing in ten") << "Wochnend"
                                        << "Wochenende" << F << 0 << ""
                                        << "e|e";
    // Twelve letters allow no more than two edits; three are missing.
    QTest::newRow("three missing in twelve") << "Schrbtsch"
                                             << "Schreibtisch" << X << -1 << ""
                                             << "";
    // Without spaces the answer has four letters and allows no edit. Counted with its spaces it
    // would be seven long and pass the step at five.
    QTest::newRow("spaces are no letters") << "a b c"
                                           << "a b c d" << X << -1 << ""
                                           << "";
    // Measured against "gehen" one letter is missing out of five; against the full text far more
    // would be.
    QTest::newRow("the form without brackets counts") << "gehn"
                                                      << "gehen (ging, gegangen)" << F << 0 << ""
                                                      << "e";
    // "Fensterbank" is four letters longer than the typed text, beyond the two edits it allows,
    // while "Fenster" needs a single swap.
    QTest::newRow("closest answer") << "Fenstre"
                                    << "Fensterbank|Fenster" << F << 1 << "r|e"
                                    << "e|r";
    // Polish and French
    QTest::newRow("Polish marks and ł") << "zolw"
                                        << "żółw" << F << 0 << "z|o|l"
                                        << "ż|ó|ł";
    QTest::newRow("Polish ogonek") << "maka"
                                   << "mąka" << F << 0 << "a"
                                   << "ą";
    QTest::newRow("French accent") << "Ecole"
                                   << "école" << F << 0 << "E"
                                   << "é";
    QTest::newRow("French oe") << "coeur"
                               << "cœur" << F << 0 << "o|e"
                               << "œ";
    // Both sides are composed before they are compared, so e with a combining accent is right,
    // whereas a missing accent is only almost right.
    QTest::newRow("decomposed typing is right") << "e\u0301cole"
                                                << "école" << R << 0 << ""
                                                << "";
    QTest::newRow("dotless i") << "kiz"
                               << "kız" << F << 0 << "i"
                               << "ı";
    // Cyrillic
    QTest::newRow("ё as е") << "еж"
                            << "ёж" << F << 0 << "е"
                            << "ё";
    QTest::newRow("Cyrillic case") << "москва"
                                   << "Москва" << F << 0 << "м"
                                   << "М";
    QTest::newRow("Cyrillic wrong letter in six") << "сабака"
                                                  << "собака" << F << 0 << "а"
                                                  << "о";
    QTest::newRow("Cyrillic wrong letter in three") << "кот"
                                                    << "кит" << X << -1 << ""
                                                    << "";
    QTest::newRow("Cyrillic two missing in twelve") << "здравствуй"
                                                    << "здравствуйте" << F << 0 << ""
                                                    << "т|е";
    // Greek
    QTest::newRow("Greek accent") << "καλημερα"
                                  << "καλημέρα" << F << 0 << "ε"
                                  << "έ";
    // The letters differ in case, and one also in its accent. Each is marked singly, as neighbours
    // are not merged.
    QTest::newRow("Greek capitals") << "ΚΑΛΗΜΕΡΑ"
                                    << "καλημέρα" << F << 0 << "Κ|Α|Λ|Η|Μ|Ε|Ρ|Α"
                                    << "κ|α|λ|η|μ|έ|ρ|α";
    QTest::newRow("Greek final sigma") << "λογοσ"
                                       << "λόγος" << F << 0 << "ο|σ"
                                       << "ό|ς";
    QTest::newRow("Greek right") << "ευχαριστώ"
                                 << "ευχαριστώ" << R << 0 << ""
                                 << "";
    // Hebrew (right to left in storage order as typed)
    QTest::newRow("Hebrew without points") << "שלום"
                                           << "שָׁלוֹם" << F << 0 << ""
                                           << "שָׁ|וֹ";
    QTest::newRow("Hebrew right") << "תודה רבה"
                                  << "תודה רבה" << R << 0 << ""
                                  << "";
    QTest::newRow("Hebrew wrong letter in seven") << "תודה רבא"
                                                  << "תודה רבה" << F << 0 << "א"
                                                  << "ה";
    QTest::newRow("Hebrew missing letter in four") << "שלם"
                                                   << "שלום" << X << -1 << ""
                                                   << "";
    // Japanese
    QTest::newRow("Japanese right") << "ありがとう"
                                    << "ありがとう" << R << 0 << ""
                                    << "";
    QTest::newRow("Japanese sound mark") << "ありかとう"
                                         << "ありがとう" << F << 0 << "か"
                                         << "が";
    // か followed by the combining sound mark composes to が, unlike the bare か in the row above.
    QTest::newRow("Japanese decomposed is right") << "ありか\u3099とう"
                                                  << "ありがとう" << R << 0 << ""
                                                  << "";
    QTest::newRow("Japanese missing kana in five") << "ありがと"
                                                   << "ありがとう" << F << 0 << ""
                                                   << "う";
    QTest::newRow("Japanese two kanji") << "京都"
                                        << "東京" << X << -1 << ""
                                        << "";
    QTest::newRow("ideographic space") << "お\u3000はよう"
                                       << "お はよう" << R << 0 << ""
                                       << "";
    // Composing leaves full-width letters as they are, so they are not right, but folding makes
    // them equal to the plain ones. Three letters would allow no edit.
    QTest::newRow("full-width letters") << "ＡＢＣ"
                                        << "ABC" << F << 0 << "Ａ|Ｂ|Ｃ"
                                        << "A|B|C";
}

void tst_uAntwortPruefung::verdicts()
{
    QFETCH(QString, eingabe);
    QFETCH(QString, antworten);
    QFETCH(Urteil, urteil);
    QFETCH(int, antwort);
    QFETCH(QString, inEingabe);
    QFETCH(QString, inLoesung);

    const TStrArray liste = antwortenVon(antworten);
    const auto e = uAntwortPruefung::Pruefen(eingabe.toStdString(), liste);
    QCOMPARE(name(e.urteil), name(urteil));
    QCOMPARE(e.antwort, antwort);
    // The positions refer to the texts in the result, not to the row's own, which may differ in
    // spaces or composition.
    QCOMPARE(markiert(e.eingabe, e.eingabeStellen), inEingabe);
    QCOMPARE(markiert(e.loesung, e.loesungStellen), inLoesung);
    // With Falsch the index is -1 and must not be used to look up an answer. Otherwise the
    // solution is the chosen answer in composed form with its brackets still in it.
    if (urteil != Urteil::Falsch)
        QCOMPARE(e.loesung,
                 QString::fromStdString(liste[std::size_t(antwort)]).normalized(QString::NormalizationForm_C));
    // The short question has to agree with the full judging, and an almost counts as not right.
    QCOMPARE(uAntwortPruefung::IstRichtig(eingabe.toStdString(), liste), urteil == Urteil::Richtig);
}

void tst_uAntwortPruefung::folding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gefaltet");

    // ä folds to a, not to "ae", so a typed "ae" does not fold equal to ä and has to be handled
    // apart from the folding.
    QTest::newRow("German") << "Straße Ärger"
                            << "strasse arger";
    QTest::newRow("Polish") << "Łódź źdźbło"
                            << "lodz zdzblo";
    QTest::newRow("French") << "ÉCOLE cœur Æther"
                            << "ecole coeur aether";
    // Unicode has no decomposition for these letters, so stripping marks would leave them
    // unchanged; they need a mapping of their own.
    QTest::newRow("no decomposition") << "Øre đak ı Ħ"
                                      << "ore dak i h";
    QTest::newRow("Cyrillic") << "Ёлка Йод"
                              << "елка иод";
    QTest::newRow("Greek") << "Καλημέρα ΐ ς"
                           << "καλημερα ι σ";
    QTest::newRow("Hebrew points") << "שָׁלוֹם"
                                   << "שלום";
    // The half-width ｶﾞ becomes カ and not か: width and sound mark go, but katakana stays katakana.
    QTest::newRow("Japanese sound marks and width") << "がｶﾞＡ"
                                                    << "かカa";
    QTest::newRow("spaces and decomposed") << "  e\u0301  te\u0301 "
                                           << "e te";
}

void tst_uAntwortPruefung::folding()
{
    QFETCH(QString, text);
    QFETCH(QString, gefaltet);
    QCOMPARE(uAntwortPruefung::Falten(text), gefaltet);
}

// The fast judging (the band of the edit table, forms built from code points,
// its short cuts) gives the verdict and the answer of the plain one; a text
// that folds like an answer is never wrong, and every almost marks letters.
void tst_uAntwortPruefung::agreesWithThePlainJudging()
{
    Erzeuger erzeuger(4711);
    // Counted by the numeric value of the verdict, so the enum's values have to stay within 0 to
    // 2.
    int verdicts[3] = {};
    for (int fall = 0; fall < 20000; ++fall) {
        const TStrArray antworten = erzeuger.Antworten();
        const std::string eingabe = erzeuger.Eingabe(antworten);
        const auto e = uAntwortPruefung::Pruefen(eingabe, antworten);
        const auto [urteil, antwort] = uAntwortPruefung::Plain::Pruefen(eingabe, antworten);
        // Shown when a check fails; it names the typed text and the first answer, even if the card
        // has more.
        const QByteArray fallText = QByteArray::fromStdString(eingabe + " / " + antworten[0]);
        // The index must agree too, so both judgings have to settle ties between answers in the
        // same way.
        QVERIFY2(e.urteil == urteil && e.antwort == antwort, fallText.constData());
        ++verdicts[int(e.urteil)];
        if (e.urteil == Urteil::Fast) {
            // One marked side is enough: a missing letter marks the answer alone, an extra letter
            // the typed text alone.
            QVERIFY2(!e.eingabeStellen.empty() || !e.loesungStellen.empty(), fallText.constData());
            for (const auto& s : e.eingabeStellen)
                QVERIFY(s.laenge > 0 && s.anfang + s.laenge <= e.eingabe.size());
            for (const auto& s : e.loesungStellen)
                QVERIFY(s.laenge > 0 && s.anfang + s.laenge <= e.loesung.size());
        }
        // A text of nothing but spaces or points can fold to nothing. It is skipped below, since
        // it would match an answer that also folds to nothing although no letter was typed.
        const QString gefaltet = uAntwortPruefung::Falten(QString::fromStdString(eingabe));
        for (const std::string& a : antworten)
            if (!gefaltet.isEmpty() && gefaltet == uAntwortPruefung::Falten(QString::fromStdString(a)))
                QVERIFY2(e.urteil != Urteil::Falsch, fallText.constData());
    }
    // the generated cases reach every verdict often
    for (const int n : verdicts)
        QVERIFY(n > 1000);
}

// Bytes that are not UTF-8, lone surrogates' encodings, marks without a
// letter, brackets without a partner: a verdict, no crash.
void tst_uAntwortPruefung::survivesBrokenText()
{
    // Each entry serves as typed text and as answer, which gives 36 pairs, among them each text
    // against itself.
    const std::string kaputt[] = {"\xff\xfe", "\xed\xa0\x80", "\xcc\x81\xcc\x81", ")(", "((((", "a\xc3"};
    for (const std::string& t : kaputt)
        for (const std::string& a : kaputt) {
            const auto e = uAntwortPruefung::Pruefen(t, {a});
            // Compares the verdict alone, so the index and the marked stretches are left open for
            // such input.
            QCOMPARE(name(e.urteil), name(uAntwortPruefung::Plain::Pruefen(t, {a}).first));
        }
}

// No application object is created, as these tests need neither windows nor an event loop.
QTEST_APPLESS_MAIN(tst_uAntwortPruefung)
#include "tst_uAntwortPruefung.moc"
