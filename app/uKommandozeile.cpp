#include "app/uKommandozeile.h"

#include "app/uFaellig.h"
#include "platform/FileIO.h"
#include "platform/MessageBoxes.h"
#include "storage/uVokabeldatei.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace uKommandozeile {
namespace {

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

// The message boxes of a run without a window: each box as its caption and
// its text on err. A question cannot be asked, so it is answered No, and the
// answer is written beneath it.
class BoxesOnStream final : public platform::MessageBoxes {
public:
    explicit BoxesOnStream(std::FILE* err) : err_(err) { platform::SetMessageBoxes(this); }
    ~BoxesOnStream() override { platform::SetMessageBoxes(nullptr); }
    BoxesOnStream(const BoxesOnStream&) = delete;
    BoxesOnStream& operator=(const BoxesOnStream&) = delete;

    platform::MsgAnswer show(const platform::MessageRequest& request) override
    {
        QString text = request.caption.trimmed() + QLatin1Char('\n');
        for (const QString& line : request.text.split(QLatin1Char('\n')))
            text += QStringLiteral("  ") + line + QLatin1Char('\n');
        if (request.buttons == platform::MsgButtons::YesNo)
            text += QString::fromUtf8("  Antwort: Nein (ohne Fenster wird jede Frage mit Nein beantwortet)\n");
        print(err_, text);
        return request.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::No : platform::MsgAnswer::Ok;
    }

private:
    std::FILE* err_;
};

// The bytes of a name given on the command line, or empty when the name holds
// characters that do not name a file exactly (bytes that are no text).
std::string pathOf(const QString& name)
{
    return platform::ShownNameIsExact(name) ? QFile::encodeName(name).toStdString() : std::string();
}

QString quoted(const QString& name)
{
    return QString::fromUtf8("„") + name + QString::fromUtf8("“");
}

QString optionName(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

}  // namespace

QStringList ArgumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

Call Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    // "-help" is the option "help", not the letters h, e, l and p
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption convert(QStringLiteral("convert"));
    const QCommandLineOption due(QStringLiteral("due"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // a further mode adds its option here
    parser.addOptions({convert, due, help, version});

    Call call;
    if (!parser.parse(arguments)) {
        call.mode = Mode::Wrong;
        const QStringList unknown = parser.unknownOptionNames();
        call.error =
            unknown.isEmpty()
                ? QString::fromUtf8("Die Befehlszeile ist fehlerhaft (eine Option ohne Wert bekam einen Wert).")
                : QString::fromUtf8("Unbekannte Option %1.").arg(quoted(optionName(unknown.first())));
        return call;
    }
    const QStringList files = parser.positionalArguments();
    const int modes =
        int(parser.isSet(convert)) + int(parser.isSet(due)) + int(parser.isSet(help)) + int(parser.isSet(version));
    if (modes > 1) {
        call.mode = Mode::Wrong;
        call.error = QString::fromUtf8("Die Optionen --convert, --due, --help und --version schließen einander aus.");
    } else if (parser.isSet(help)) {
        call.mode = Mode::Help;
    } else if (parser.isSet(version)) {
        call.mode = Mode::Version;
    } else if (parser.isSet(convert)) {
        if (files.size() == 2) {
            call.mode = Mode::Convert;
            call.files = files;
        } else {
            call.mode = Mode::Wrong;
            call.error = QString::fromUtf8("--convert braucht genau zwei Dateinamen: EINGABE und AUSGABE.");
        }
    } else if (parser.isSet(due)) {
        if (!files.isEmpty()) {
            call.mode = Mode::Due;
            call.files = files;
        } else {
            call.mode = Mode::Wrong;
            call.error = QString::fromUtf8("Aufruf: lumerix --due DATEI...\nEs wurde keine Vokabeldatei angegeben.");
        }
    } else {
        call.files = files;
    }
    return call;
}

QString HelpText()
{
    return QString::fromUtf8("Aufruf: lumerix [DATEI...]\n"
                             "        lumerix --convert EINGABE AUSGABE\n"
                             "        lumerix --due DATEI...\n"
                             "\n"
                             "Lumerix, ein Programm zum Lernen von Vokabeln.\n"
                             "\n"
                             "Ohne Optionen startet das Programm mit seinem Hauptfenster; die genannten\n"
                             "Dateien stehen dann schon auf der Liste (Dateien, die es nicht gibt, werden\n"
                             "übergangen und genannt). Läuft das Programm bereits, startet es kein zweites Mal.\n"
                             "\n"
                             "Optionen:\n"
                             "  --convert EINGABE AUSGABE  liest die Vokabeln aus EINGABE und schreibt sie\n"
                             "                             nach AUSGABE, ohne Fenster. Die Endung jedes\n"
                             "                             Namens wählt das Format: \".ini\" das alte Format,\n"
                             "                             \".csv\" eine Tabelle mit \";\", \".tsv\" und \".txt\"\n"
                             "                             eine Tabelle mit Tabulatoren (gelesen wird jede\n"
                             "                             Tabelle, Trennzeichen und Zeichensatz werden\n"
                             "                             erkannt), jeder andere Name das komprimierte\n"
                             "                             Format (\".lum\"). AUSGABE wird genau so\n"
                             "                             verwendet, wie angegeben; eine vorhandene Datei\n"
                             "                             wird erst ersetzt, wenn die neue vollständig\n"
                             "                             geschrieben ist. Meldungen erscheinen auf der\n"
                             "                             Standardfehlerausgabe, Fragen werden mit Nein\n"
                             "                             beantwortet.\n"
                             "  --due DATEI...             zählt ohne Fenster die Karten des Karteikastens,\n"
                             "                             die heute fällig sind: eine Zeile je Datei und\n"
                             "                             eine Zeile \"Gesamt\" für alle zusammen.\n"
                             "  -h, --help                 zeigt diese Hilfe an.\n"
                             "  -v, --version              zeigt die Version an.\n"
                             "  --                         alles Folgende sind Dateinamen.\n"
                             "\n"
                             "Rückgabewerte ohne Fenster:\n"
                             "  0  erledigt (AUSGABE vollständig geschrieben)\n"
                             "  1  die Umwandlung ist fehlgeschlagen; AUSGABE blieb, wie sie war\n"
                             "     (bei --due: eine Datei konnte nicht gelesen werden)\n"
                             "  2  die Befehlszeile ist fehlerhaft\n");
}

QString VersionText()
{
    return QStringLiteral("Lumerix Alpha 0.2.03 12.02.'06\n");
}

int Convert(const QString& input, const QString& output, std::FILE* err)
{
    const BoxesOnStream boxes(err);
    const std::string in = pathOf(input);
    const std::string out = pathOf(output);
    if (in.empty() || out.empty()) {
        platform::Tell("Fehler!",
                       QString::fromUtf8("Der Name %1 enthält Zeichen, die das Programm nicht lesen kann.")
                           .arg(quoted(in.empty() ? input : output)),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }
    // a folder, a pipe or a device is no list; the reader would only call it missing
    if (const QFileInfo info(input); info.exists() && !info.isFile()) {
        platform::Tell("Fehler!",
                       QString::fromUtf8("%1 ist keine gewöhnliche Datei (sondern ein Ordner, eine Pipe oder ein "
                                         "Gerät) und wird nicht gelesen.")
                           .arg(quoted(input)),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }

    TStrArray2D table;
    if (!uVokabeldatei::LoadByExtension(in, table)) {
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT eingelesen werden."),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }
    if (!uVokabeldatei::SaveByExtension(out, table)) {
        platform::Tell("Fehler!", QString::fromUtf8("Die Vokabeln konnten NICHT gespeichert werden."),
                       platform::MsgIcon::Error);
        return ExitFailed;
    }
    return ExitDone;
}

int RunWithoutWindow(const Call& call, std::FILE* out, std::FILE* err)
{
    // Qt Core only: no window system is asked for, so no display is needed
    static char name[] = "lumerix";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    const QCoreApplication app(argc, argv);
    switch (call.mode) {
    case Mode::Help:
        print(out, HelpText());
        return ExitDone;
    case Mode::Version:
        print(out, VersionText());
        return ExitDone;
    case Mode::Convert:
        return Convert(call.files.value(0), call.files.value(1), err);
    case Mode::Due: {
        const BoxesOnStream boxes(err);
        return uFaellig::RunDue(call.files, out, err);
    }
    case Mode::Wrong:
        print(err, QStringLiteral("lumerix: ") + call.error
                       + QString::fromUtf8("\nEine Übersicht gibt „lumerix --help“.\n"));
        return ExitWrongCall;
    case Mode::Window:
        break;
    }
    return ExitWrongCall;
}

}  // namespace uKommandozeile
