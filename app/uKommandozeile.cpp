/*
 * Turns the program's arguments into a Call and carries out the modes that need no window.
 * Arguments travel as QStrings in which a byte that is no UTF-8 stands as one reserved code point,
 * and NameBytes makes bytes of them again before a file is touched. Parse, HelpText and
 * RunWithoutWindow all work from the table kModes. Parse only records what is wrong with a command
 * line; RunWithoutWindow prints it and chooses the exit code. Modes that read files keep a
 * BoxesOnStream alive meanwhile, so message boxes come out as text.
 */
#include "app/uKommandozeile.h"

#include "platform/FileIO.h"
#include "platform/Memory.h"
#include "platform/MessageBoxes.h"
#include "storage/uVokabeldatei.h"
#include "training/uFaellig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace uKommandozeile {
namespace {

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // Written by length, so a null character within the text would not cut it short.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    // Flushed at once, so output to out and err keeps its order when both end at the same
    // terminal.
    std::fflush(stream);
}

// The message boxes of a run without a window: each box as its caption and
// its text on err. A question cannot be asked, so it is answered No, and the
// answer is written beneath it.
class BoxesOnStream final : public platform::MessageBoxes {
public:
    // Installs itself for as long as it lives. The destructor sets nullptr and does not bring back
    // boxes installed earlier, so two of these must not overlap.
    explicit BoxesOnStream(std::FILE* err) : err_(err) { platform::SetMessageBoxes(this); }
    ~BoxesOnStream() override { platform::SetMessageBoxes(nullptr); }
    // No copies: the registered pointer is this very object, and a copy's destructor would
    // unregister it too early.
    BoxesOnStream(const BoxesOnStream&) = delete;
    BoxesOnStream& operator=(const BoxesOnStream&) = delete;

    platform::MsgAnswer show(const platform::MessageRequest& request) override
    {
        // The caption stands alone and each line of the text is indented by two blanks: caption
        // "Fehler!" with text "a\nb" gives "Fehler!", "  a" and "  b".
        QString text = request.caption.trimmed() + QLatin1Char('\n');
        for (const QString& line : request.text.split(QLatin1Char('\n')))
            text += QStringLiteral("  ") + line + QLatin1Char('\n');
        if (request.buttons == platform::MsgButtons::YesNo)
            text += QString::fromUtf8("  Antwort: Nein (ohne Fenster wird jede Frage mit Nein beantwortet)\n");
        print(err_, text);
        // Has to agree with the answer written above; a box with any other buttons counts as
        // acknowledged.
        return request.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No : platform::MsgAnswer::Ok;
    }

private:
    // Borrowed: not closed here, and it must stay open as long as this object lives.
    std::FILE* err_;
};

QString quoted(const QString& name)
{
    return QString::fromUtf8("„") + name + QString::fromUtf8("“");
}

QString optionName(const QString& name)
{
    // The parser reports unknown names without their dashes, so they are put back by length: "x"
    // becomes "-x" and "foo" becomes "--foo", even if it was typed as "-foo".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

int runHelp(const Call&, std::FILE* out, std::FILE*)
{
    print(out, HelpText());
    return ExitDone;
}

int runVersion(const Call&, std::FILE* out, std::FILE*)
{
    print(out, VersionText());
    return ExitDone;
}

int runConvert(const Call& call, std::FILE*, std::FILE* err)
{
    // Parse has already insisted on two names. Were one missing, value() would give an empty
    // string, which Convert refuses.
    return Convert(call.files.value(0), call.files.value(1), err);
}

int runDue(const Call& call, std::FILE* out, std::FILE* err)
{
    // Must live until RunDue returns, since reading a file may raise message boxes.
    const BoxesOnStream boxes(err);
    std::vector<std::string> files;
    for (const QString& file : call.files)
        files.push_back(NameBytes(file).toStdString());
    return uFaellig::RunDue(files, out, err);
}

// One mode of the command line without a window.
struct ModeRow {
    // What Parse puts into the Call and what RunWithoutWindow finds the row by, so no two rows may
    // share one.
    Mode mode;
    const char* shortName;  // or nullptr
    const char* longName;
    const char* usage;   // its line in "Aufruf:", after "lumerix " (nullptr: none)
    const char* option;  // its option column in the help
    const char* help;    // its help text, one line of the help per "\n"
    // Also decides whether names reach the Call: with 0, Parse accepts names but drops them.
    int minFiles;
    int maxFiles;            // -1: any number
    const char* wrongCount;  // what is wrong when the file names are too few or too many
    // Returns the exit code of the process; the number of file names has been checked by then.
    int (*run)(const Call& call, std::FILE* out, std::FILE* err);
};

// Parse ties its option number i to kModes[i], and the help lists the rows in this order.
// Mode::Window and Mode::Wrong have no row: the first is what remains when no option is given, the
// second is handled before the table is searched.
const ModeRow kModes[] = {
    {Mode::Convert, nullptr, "convert", "--convert EINGABE AUSGABE", "--convert EINGABE AUSGABE",
     "liest die Vokabeln aus EINGABE und schreibt sie\n"
     "nach AUSGABE, ohne Fenster. Die Endung jedes\n"
     "Namens wählt das Format: \".ini\" das alte Format,\n"
     "\".csv\" eine Tabelle mit \";\", \".tsv\" und \".txt\"\n"
     "eine Tabelle mit Tabulatoren (gelesen wird jede\n"
     "Tabelle, Trennzeichen und Zeichensatz werden\n"
     "erkannt), jeder andere Name das komprimierte\n"
     "Format (\".lum\"). AUSGABE wird genau so\n"
     "verwendet, wie angegeben, Byte für Byte; eine\n"
     "vorhandene Datei wird erst ersetzt, wenn die neue\n"
     "vollständig geschrieben ist. Ist AUSGABE dieselbe\n"
     "Datei wie EINGABE (auch unter anderem Namen oder\n"
     "über eine Verknüpfung), wird nichts geschrieben.\n"
     "Meldungen erscheinen auf der Standardfehlerausgabe,\n"
     "Fragen werden mit Nein beantwortet.",
     2, 2, "--convert braucht genau zwei Dateinamen: EINGABE und AUSGABE.", &runConvert},
    {Mode::Due, nullptr, "due", "--due DATEI...", "--due DATEI...",
     "zählt ohne Fenster die Karten des Karteikastens,\n"
     "die eine Sitzung heute abfragt (die fälligen\n"
     "Wiederholungen und neue Karten bis zur Zahl pro\n"
     "Tag aus den Karteikasten-Einstellungen, 20 wenn\n"
     "nichts eingestellt ist): eine Zeile je Datei und\n"
     "eine Zeile \"Gesamt\" für alle zusammen, etwa\n"
     "  liste.lum: 3 fällig, 40 Karten; umgekehrt: 1 fällig, 1 Karte\n"
     "Die erste Zahl jeder Zeile gilt vom Wort zur\n"
     "Übersetzung, die Zahlen nach \"umgekehrt:\" von der\n"
     "Übersetzung zum Wort. Der Lernstand wird nur\n"
     "gelesen, nie angelegt oder verändert; gibt es noch\n"
     "keinen, ist jede Karte neu. Die letzte Zeile ist\n"
     "stets \"Gesamt\"; eine Datei, die nicht gezählt\n"
     "werden kann (auch ein Ordner, eine Pipe oder ein\n"
     "Gerät), fehlt darin, und die Zeile endet dann mit\n"
     "\"(ohne 1 nicht gezählte Datei)\". Im Namen einer\n"
     "Datei steht ein Backslash als \"\\\\\", ein\n"
     "Zeilenumbruch als \"\\n\", ein Wagenrücklauf als\n"
     "\"\\r\", ein Tabulator als \"\\t\" und jedes andere\n"
     "Steuerzeichen und jedes Byte, das kein UTF-8 ist,\n"
     "als \"\\x\" und zwei Hexadezimalziffern (\"\\xe4\");\n"
     "so ist jede Datei genau eine Zeile.",
     1, -1, "Aufruf: lumerix --due DATEI...\nEs wurde keine Vokabeldatei angegeben.", &runDue},
    {Mode::Help, "h", "help", nullptr, "-h, --help", "zeigt diese Hilfe an.", 0, -1, "", &runHelp},
    {Mode::Version, "v", "version", nullptr, "-v, --version", "zeigt die Version an.", 0, -1, "", &runVersion},
};

// The column where the help's texts begin.
constexpr int kHelpColumn = 29;

// An argument's bytes that are no UTF-8 travel as these code points.
constexpr char16_t kByteBase = 0xDC00;

// The length of the UTF-8 sequence at bytes[i], or 0 when none begins there.
int utf8Length(const QByteArray& bytes, qsizetype i)
{
    // Past the end this gives 0, which is no continuation byte, so a sequence cut off by the end
    // of the argument is refused without a bounds check of its own.
    const auto at = [&](qsizetype k) { return k < bytes.size() ? quint8(bytes[k]) : 0; };
    const quint8 lead = at(i);
    int length = 0;
    // low and high bound the second byte only; any later byte may be 0x80 to 0xBF.
    quint8 low = 0x80;
    quint8 high = 0xBF;
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 could only begin an overlong spelling of an ASCII character, so they fall
    // through to 0, as do lone continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0, a second byte below 0xA0 would spell a character that fits in two bytes.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // After 0xF4, a second byte above 0x8F would lie beyond U+10FFFF, the last code point.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    for (int k = 1; k < length; ++k) {
        const quint8 next = at(i + k);
        // For example 0xE4 followed by "r" (0x72): the lead asks for three bytes, but 0x72 is
        // below 0x80, so the result is 0 and the caller treats 0xE4 as a single stray byte.
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return length;
}

}  // namespace

QString ArgumentText(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size();) {
        const int length = utf8Length(bytes, i);
        if (length == 0) {
            // Only bytes from 0x80 up get here, as utf8Length accepts all ASCII, so the result
            // lies in U+DC80 to U+DCFF: byte 0xE4 becomes U+DCE4.
            text += QChar(char16_t(kByteBase + quint8(bytes[i])));
            // Just one byte is passed over, because a valid sequence may begin at the very next
            // one.
            ++i;
        } else {
            text += QString::fromUtf8(bytes.constData() + i, length);
            i += length;
        }
    }
    return text;
}

QByteArray NameBytes(const QString& argument)
{
    QByteArray bytes;
    qsizetype from = 0;
    // Runs one step past the last character so that the same branch also writes the final stretch.
    // For "a", U+DCE4, "b" it appends "a" and 0xE4 at i = 1, then "b" at i = 3.
    for (qsizetype i = 0; i <= argument.size(); ++i) {
        const bool escaped = i < argument.size() && argument[i].unicode() >= kByteBase + 0x80
                             && argument[i].unicode() <= kByteBase + 0xFF;
        if (escaped || i == argument.size()) {
            bytes += argument.mid(from, i - from).toUtf8();
            if (escaped)
                bytes += char(argument[i].unicode() - kByteBase);
            from = i + 1;
        }
    }
    return bytes;
}

QStringList ArgumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    // The program name stays in front, because QCommandLineParser takes the first entry for it and
    // skips it.
    for (int i = 0; i < argc; ++i)
        arguments << ArgumentText(QByteArray(argv[i]));
    return arguments;
}

// Neither prints nor exits: a faulty command line comes back as Mode::Wrong with error filled in,
// and the caller decides what to do with it.
Call Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-help" is the option "help", not the letters h, e, l and p
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Kept in step with kModes, one option per row in the same order; the search for the chosen
    // mode below depends on it.
    std::vector<QCommandLineOption> options;
    for (const ModeRow& row : kModes) {
        QStringList names{QString::fromLatin1(row.longName)};
        if (row.shortName)
            names.prepend(QString::fromLatin1(row.shortName));
        options.emplace_back(names);
        parser.addOption(options.back());
    }

    Call call;
    // parse() merely returns false, whereas process() would print a message of its own and end the
    // program.
    if (!parser.parse(arguments)) {
        call.mode = Mode::Wrong;
        // If no name is unknown, the fault lies in a value, as in "--help=x": none of these
        // options takes one. Otherwise only the first unknown option is reported.
        const QStringList unknown = parser.unknownOptionNames();
        call.error =
            unknown.isEmpty()
                ? QString::fromUtf8("Die Befehlszeile ist fehlerhaft (eine Option ohne Wert bekam einen Wert).")
                : QString::fromUtf8("Unbekannte Option %1.").arg(quoted(optionName(unknown.first())));
        return call;
    }
    const QStringList files = parser.positionalArguments();
    const ModeRow* chosen = nullptr;
    int modes = 0;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (parser.isSet(options[i])) {
            chosen = &kModes[i];
            // Counts different modes, not occurrences: "--due --due a" still makes one.
            ++modes;
        }
    }
    // The message lists every mode, not just those given. The last name is taken off the list to
    // stand after "und".
    if (modes > 1) {
        QStringList names;
        for (const ModeRow& row : kModes)
            names << QStringLiteral("--") + QString::fromLatin1(row.longName);
        const QString last = names.takeLast();
        call.mode = Mode::Wrong;
        call.error = QString::fromUtf8("Die Optionen %1 und %2 schließen einander aus.")
                         .arg(names.join(QStringLiteral(", ")), last);
    } else if (!chosen) {
        // Without an option the mode stays Window, and any number of names is fine, none included.
        call.files = files;
    } else if (files.size() < chosen->minFiles || (chosen->maxFiles >= 0 && files.size() > chosen->maxFiles)) {
        // For example "--convert a" brings one name where the row asks for at least two.
        call.mode = Mode::Wrong;
        call.error = QString::fromUtf8(chosen->wrongCount);
    } else {
        call.mode = chosen->mode;
        if (chosen->minFiles > 0)
            call.files = files;
    }
    return call;
}

QString HelpText()
{
    // The window mode has no row in the table, so its usage line is written out here.
    QString text = QStringLiteral("Aufruf: lumerix [DATEI...]\n");
    for (const ModeRow& row : kModes)
        if (row.usage)
            text += QStringLiteral("        lumerix ") + QString::fromUtf8(row.usage) + QLatin1Char('\n');
    text += QString::fromUtf8("\n"
                              "Lumerix, ein Programm zum Lernen von Vokabeln.\n"
                              "\n"
                              "Ohne Optionen startet das Programm mit seinem Hauptfenster; die genannten\n"
                              "Dateien stehen dann schon auf der Liste (Dateien, die es nicht gibt, werden\n"
                              "übergangen und genannt). Läuft das Programm bereits, startet es kein zweites Mal.\n"
                              "\n"
                              "Optionen:\n");
    // Lays out one option: two blanks, the option padded to 28 characters in all, one more blank,
    // then the help from column 29. The longest, "--convert EINGABE AUSGABE", takes 27 with its
    // blanks. A longer one would not be cut but would push its first help line to the right.
    const auto entry = [&](const QString& option, const QString& help) {
        const QString indent(kHelpColumn, QLatin1Char(' '));
        text += (QStringLiteral("  ") + option).leftJustified(kHelpColumn - 1) + QLatin1Char(' ');
        text += help.split(QLatin1Char('\n')).join(QLatin1Char('\n') + indent) + QLatin1Char('\n');
    };
    for (const ModeRow& row : kModes)
        entry(QString::fromUtf8(row.option), QString::fromUtf8(row.help));
    // The parser itself understands "--", so it has no row and is added by hand.
    entry(QStringLiteral("--"), QString::fromUtf8("alles Folgende sind Dateinamen."));
    text += QString::fromUtf8("\n"
                              "Rückgabewerte ohne Fenster:\n"
                              "  0  erledigt (AUSGABE vollständig geschrieben, jede Datei gezählt)\n"
                              "  1  die Umwandlung ist fehlgeschlagen; AUSGABE blieb, wie sie war\n"
                              "     (bei --due: eine Datei oder der Lernstand konnte nicht gelesen werden)\n"
                              "  2  die Befehlszeile ist fehlerhaft (auch: AUSGABE ist dieselbe Datei\n"
                              "     wie EINGABE)\n");
    return text;
}

QString VersionText()
{
    // Ends with its own line feed, since print adds none.
    return QStringLiteral("Lumerix Alpha 0.2.03 12.02.'06\n");
}

// All checks come before the reading, and the output is not touched until the whole table is
// loaded. Each failure is told on err before its exit code is returned.
int Convert(const QString& input, const QString& output, std::FILE* err)
{
    // Has to exist before the first Tell below, or that message would not reach err.
    const BoxesOnStream boxes(err);
    const std::string in = NameBytes(input).toStdString();
    const std::string out = NameBytes(output).toStdString();
    // An argument given as "" counts as a name in Parse, so it can get this far.
    if (in.empty() || out.empty()) {
        platform::Tell("Fehler!", QString::fromUtf8("Ein leerer Dateiname kann weder gelesen noch geschrieben werden."),
                       platform::MsgIcon::Error);
        return ExitWrongCall;
    }
    const QString shownIn = quoted(platform::DisplayName(in));
    // a folder, a pipe or a device is no list; the reader would only call it missing
    struct stat inStatus { };
    // A missing input is not reported here: it skips both file checks and is left for the load to
    // fail on. stat follows links, so a link to an ordinary file is accepted.
    const bool inExists = ::stat(in.c_str(), &inStatus) == 0;
    if (inExists && !S_ISREG(inStatus.st_mode)) {
        platform::Tell("Fehler!",
                       QString::fromUtf8("%1 ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe oder ein "
                                         "Gerät) und wird nicht gelesen.")
                           .arg(shownIn),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }
    // the same file under another spelling, a link or a second hard link:
    // writing it would replace the list it was read from
    struct stat outStatus { };
    // Device and inode together identify a file whatever its name. An output that does not exist
    // yet makes stat fail and passes.
    if (inExists && ::stat(out.c_str(), &outStatus) == 0 && outStatus.st_dev == inStatus.st_dev
        && outStatus.st_ino == inStatus.st_ino) {
        platform::Tell("Fehler!",
                       QString::fromUtf8("AUSGABE %1 ist dieselbe Datei wie EINGABE %2. Die Vokabeln werden nicht "
                                         "über die Datei geschrieben, aus der sie gelesen werden; bitte einen "
                                         "anderen Namen für AUSGABE angeben.")
                           .arg(quoted(platform::DisplayName(out)), shownIn),
                       platform::MsgIcon::Error);
        // Counts as a mistake in the call, not as a failed conversion, hence a different code from
        // the refusals around it.
        return ExitWrongCall;
    }

    // a list whose conversion would not fit in memory is refused before a
    // byte of it is read, not after the machine has begun to swap
    const std::uint64_t needed = uVokabeldatei::MemoryToConvert(in);
    if (const std::uint64_t available = platform::AvailableMemory(); needed > available) {
        constexpr std::uint64_t mib = 1024 * 1024;
        // The need is rounded up and the available memory down, so the two numbers never look
        // equal: 10.2 MiB needed with 10.1 available reads as 11 and 10.
        platform::Tell("Fehler!",
                       QString::fromUtf8("Die Datei %1 ist zu groß für den verfügbaren Arbeitsspeicher: Das Umwandeln "
                                         "bräuchte etwa %2 MiB, verfügbar sind nur %3 MiB. Die Datei wurde nicht "
                                         "eingelesen.")
                           .arg(shownIn)
                           .arg((needed + mib - 1) / mib)
                           .arg(available / mib),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }

    TStrArray2D table;
    if (!uVokabeldatei::LoadByExtension(in, table)) {
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }
    // the table is needed no more once written: the writer may let it go as it goes
    if (!uVokabeldatei::SaveByExtensionReleasing(out, table)) {
        QString text = QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden.");
        // The reason gets a line of its own, and only when there is one to give.
        if (const QString cause = platform::SaveErrorCause(platform::LastSaveError()); !cause.isEmpty())
            text += QString::fromUtf8("\nGrund: ") + cause;
        platform::Tell("Fehler!", text, platform::MsgIcon::Error);
        return ExitFailed;
    }
    return ExitDone;
}

int RunWithoutWindow(const Call& call, std::FILE* out, std::FILE* err)
{
    // Qt Core only: no window system is asked for, so no display is needed
    static char name[] = "lumerix";
    // Static, because QCoreApplication goes on using argv for as long as it exists. The real
    // arguments were parsed earlier, so Qt sees only the name.
    static char* argv[] = {name, nullptr};
    // Declared before app, which keeps a reference to it, and so destroyed after it.
    int argc = 1;
    const QCoreApplication app(argc, argv);
    // the program's data folder, whatever the name this process was started by
    QCoreApplication::setApplicationName(QStringLiteral("Lumerix"));
    // Handled before the search, as Wrong has no row and would otherwise end without its message.
    if (call.mode == Mode::Wrong) {
        print(err, QStringLiteral("lumerix: ") + call.error
                       + QString::fromUtf8("\nEine Übersicht gibt „lumerix --help“.\n"));
        return ExitWrongCall;
    }
    for (const ModeRow& row : kModes)
        if (row.mode == call.mode)
            return row.run(call, out, err);
    // Reached only by a mode without a row, such as Window, which main does not pass on.
    return ExitWrongCall;
}

}  // namespace uKommandozeile
