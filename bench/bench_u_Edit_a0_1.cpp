// The editor window's speed, each figure beside its baseline from the same
// run: one typed key (a space in front of a word, then Backspace, each
// recolouring its line and repainting) in a text of 20,000 lines against the
// same in 200 lines; opening 50,000 entries (ArrayToText, the conversion to
// the editor's text, showing it coloured) against a plain setPlainText of the
// same text into an editor without colouring; saving that text (conversion,
// TextToArray and writing the compressed file) in absolute time. Every
// figure is the median of 5 repetitions; the ratios are of processor time
// (the benchmark thread's), with wall time printed beside them.
//
// Then the peak memory of opening a compressed list of 10,000 and 100,000
// entries through the window's Open command and its file dialog, each in a
// process of its own, against the peak of reading the same file and holding
// its text in a bare QTextDocument. --memory-entries=10000,100000,1000000
// adds the million (a minute or so); --memory-entries= leaves them out. For a
// heap profiler on one side: --memory-list <entries> <file> writes the list,
// --memory-window <file> and --memory-document <file> open it as measured.
//
// Last the resident memory of paging through 100,000 entries, in a process of
// its own for each way: PageDown from the first line to the last, the mouse
// wheel a page at a time, and clicks into the scroll bar's track, each
// painting every page; the resident memory after paging is printed against
// the resident memory right after opening (at most 1.2x).
// --paging-entries=N pages through N entries instead, --paging-entries= not
// at all; --memory-paging <file> keys|wheel|bar runs one way as measured.
// Run with QT_QPA_PLATFORM=offscreen.

#include "editor/u_Edit_a0_1.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "storage/uVokabeldatei.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QWheelEvent>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Made-up words from German-like syllables, with umlauts.
std::string makeWord(std::mt19937& rng, bool capital)
{
    static const char* const syllables[] = {"ha",
                                            "us",
                                            "ba",
                                            "um",
                                            "ka",
                                            "tze",
                                            "schu",
                                            "le",
                                            "wa",
                                            "sser",
                                            "ber",
                                            "ge",
                                            "stra",
                                            "\xC3\x9F"
                                            "e",
                                            "fen",
                                            "ster",
                                            "k\xC3\xBC",
                                            "che",
                                            "ar",
                                            "beit",
                                            "zeit",
                                            "mor",
                                            "gen",
                                            "\xC3\xA4",
                                            "bend",
                                            "hund",
                                            "lich",
                                            "keit"};
    std::uniform_int_distribution<int> count(2, 4), pick(0, int(std::size(syllables)) - 1);
    std::string w;
    for (int i = count(rng); i > 0; --i)
        w += syllables[pick(rng)];
    if (capital && w[0] >= 'a' && w[0] <= 'z')
        w[0] = char(w[0] - 'a' + 'A');
    return w;
}

// A table as TextToArray makes it: entries of one to three translations, and
// after every 20th entry a comment and a blank line as placeholder rows.
TStrArray2D makeTable(int entries)
{
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> count(1, 3);
    TStrArray2D table;
    TStrArray2D placeholders;
    std::size_t line = 0;
    for (int e = 0; e < entries; ++e) {
        if (e % 20 == 0) {
            placeholders.push_back({"1x" + std::to_string(line++), "// Lektion " + std::to_string(e / 20)});
            placeholders.push_back({"2x" + std::to_string(line++), "X"});
        }
        TStrArray row{makeWord(rng, true)};
        for (int t = count(rng); t > 0; --t)
            row.push_back(makeWord(rng, false));
        line += row.size();
        table.push_back(std::move(row));
    }
    table.insert(table.end(), placeholders.begin(), placeholders.end());
    return table;
}

// The editor's text of a table, as Open shows it.
QString editorText(TStrArray2D table)
{
    QString text = QString::fromUtf8(u_Edit_a0_1::ArrayToText(table));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// Answers every box with OK (questions: Yes) and notes the last text.
class QuietBoxes final : public platform::MessageBoxes {
public:
    platform::MsgAnswer show(const platform::MessageRequest& request) override
    {
        last = request.text;
        return request.buttons == platform::MsgButtons::YesNo ? platform::MsgAnswer::Yes : platform::MsgAnswer::Ok;
    }
    QString last;
};

// Chooses the same file every time.
class FixedFile final : public platform::FileDialogs {
public:
    QStringList show(const platform::FileDialogRequest&) override { return {path}; }
    QString path;
};

void sendKey(QWidget* target, int key, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void BM_TypeKey(benchmark::State& state)
{
    const int lines = int(state.range(0));
    TStrArray2D table;
    std::mt19937 rng(99);
    for (int i = 0; i < lines / 2; ++i)
        table.push_back({makeWord(rng, true), makeWord(rng, false)});
    TfrmEdit_A0_1 editor;
    editor.show();
    editor.PutTable(table);
    QCoreApplication::processEvents();
    // the caret at the start of a word line in the middle, in view
    QTextCursor caret(editor.rtxtLum->document()->findBlockByNumber(lines / 2));
    editor.rtxtLum->setTextCursor(caret);
    editor.rtxtLum->centerCursor();
    QCoreApplication::processEvents();

    bool space = true;
    for (auto _ : state) {
        if (space)
            sendKey(editor.rtxtLum, Qt::Key_Space, QStringLiteral(" "));
        else
            sendKey(editor.rtxtLum, Qt::Key_Backspace, QString());
        space = !space;
        QCoreApplication::processEvents();  // the repaint belongs to the key
    }
    if (editor.rtxtLum->document()->blockCount() != lines)
        state.SkipWithError("the text changed its lines");
}

const TStrArray2D& bigTable()
{
    static const TStrArray2D table = makeTable(50000);
    return table;
}

void BM_Open50000(benchmark::State& state)
{
    TfrmEdit_A0_1 editor;
    editor.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        TStrArray2D table = bigTable();
        state.ResumeTiming();
        editor.PutTable(table);
        QCoreApplication::processEvents();
    }
    state.counters["lines"] = double(editor.rtxtLum->document()->blockCount());
}

void BM_SetPlainText50000(benchmark::State& state)
{
    const QString text = editorText(bigTable());
    QPlainTextEdit plain;
    plain.setLineWrapMode(QPlainTextEdit::NoWrap);
    plain.resize(257, 313);
    plain.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        plain.setPlainText(text);
        QCoreApplication::processEvents();
    }
}

void BM_Save50000(benchmark::State& state)
{
    QTemporaryDir dir;
    QuietBoxes boxes;
    FixedFile file;
    file.path = QDir(dir.path()).filePath(QStringLiteral("vokabeln.lum"));
    platform::SetMessageBoxes(&boxes);
    platform::SetFileDialogs(&file);
    TfrmEdit_A0_1 editor;
    TStrArray2D table = bigTable();
    editor.PutTable(table);
    for (auto _ : state) {
        editor.ffnen1->trigger();
        if (boxes.last != QString::fromUtf8("Die Vokabeln wurden erfolgreich gespeichert."))
            state.SkipWithError("not saved");
    }
    platform::SetFileDialogs(nullptr);
    platform::SetMessageBoxes(nullptr);
}

// ---- peak memory of opening, each figure from a process of its own ----

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM").
double statusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
    }
    return 0;
}

// Gives freed memory back and starts the peak afresh from what the process
// holds now; the resident size it starts from.
double restartPeak()
{
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusBytes("VmRSS");
}

// The child's line: what the process held before, its peak, the editor's lines.
int reportMemory(double rest, int lines)
{
    std::printf("memory %.0f %.0f %d\n", rest, statusBytes("VmHWM"), lines);
    std::fflush(stdout);
    return 0;
}

// The editor window, shown and painted, with every box answered and the
// file dialog choosing file.
struct WindowWithFile {
    explicit WindowWithFile(const QString& file)
    {
        dialog.path = file;
        platform::SetMessageBoxes(&boxes);
        platform::SetFileDialogs(&dialog);
        editor.show();
        QCoreApplication::processEvents();
    }

    // Opens the file through the window's Open command; false, said on
    // stderr, when it was not opened.
    bool Open()
    {
        editor.ffnen2->trigger();
        QCoreApplication::processEvents();
        if (boxes.last == QString::fromUtf8("Die Vokabeln wurden erfolgreich geladen."))
            return true;
        std::fprintf(stderr, "not opened: %s\n", qPrintable(boxes.last));
        return false;
    }

    QuietBoxes boxes;
    FixedFile dialog;
    TfrmEdit_A0_1 editor;
};

// Opens file through the window's Open command with the dialog answered,
// the window shown and painted.
int windowOpenChild(const QString& file)
{
    WindowWithFile window(file);
    const double rest = restartPeak();
    if (!window.Open())
        return 1;
    return reportMemory(rest, window.editor.rtxtLum->document()->blockCount());
}

// The baseline: the same file read, its text made and held by a bare
// document, the table and the UTF-8 text gone before the document takes it.
int bareDocumentChild(const QString& file)
{
    QuietBoxes boxes;
    platform::SetMessageBoxes(&boxes);
    const double rest = restartPeak();
    QString text;
    {
        TStrArray2D table;
        if (!uVokabeldatei::LoadByExtension(QFile::encodeName(file).toStdString(), table)) {
            std::fprintf(stderr, "not read: %s\n", qPrintable(boxes.last));
            return 1;
        }
        text = editorText(std::move(table));
    }
    QTextDocument document;
    document.setPlainText(text);
    text = QString();
    return reportMemory(rest, document.blockCount());
}

// Opens file through the window's Open command, then pages from the first
// line to the last, painting every page: by PageDown ("keys"), by the mouse
// wheel a page at a turn ("wheel") or by clicks into the scroll bar's track
// below the handle ("bar"). Its line: the resident memory right after opening,
// after paging, the peak while paging, the pages and the lines.
int pagingChild(const QString& file, const std::string& how)
{
    WindowWithFile window(file);
    if (!window.Open())
        return 1;
    QPlainTextEdit* edit = window.editor.rtxtLum;
    QScrollBar* bar = edit->verticalScrollBar();
    const double opened = statusBytes("VmRSS");
    std::ofstream("/proc/self/clear_refs") << "5";

    const int lines = edit->document()->blockCount();
    int pages = 0;
    if (how == "keys") {
        QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::ControlModifier);
        QApplication::sendEvent(edit, &home);
        QCoreApplication::processEvents();
        while (edit->textCursor().blockNumber() < lines - 1 && pages <= lines) {
            sendKey(edit, Qt::Key_PageDown, QString());
            QCoreApplication::processEvents();
            ++pages;
        }
    } else if (how == "wheel") {
        bar->setValue(0);
        QCoreApplication::processEvents();
        // as many notches as one page takes: the wheel scrolls at most a page at a turn
        const int notches = std::max(1, bar->pageStep() / std::max(1, QApplication::wheelScrollLines()));
        const QPointF at(edit->viewport()->rect().center());
        while (bar->value() < bar->maximum() && pages <= lines) {
            QWheelEvent wheel(at, edit->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(edit->viewport(), &wheel);
            QCoreApplication::processEvents();
            ++pages;
        }
    } else if (how == "bar") {
        bar->setValue(0);
        QCoreApplication::processEvents();
        while (bar->value() < bar->maximum() && pages <= lines) {
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            QCoreApplication::processEvents();
            ++pages;
        }
    } else {
        std::fprintf(stderr, "no such way of paging: %s\n", how.c_str());
        return 1;
    }
    if (bar->value() != bar->maximum()) {
        std::fprintf(stderr, "paging %s stopped short of the end\n", how.c_str());
        return 1;
    }
    QCoreApplication::processEvents();
    std::printf("paging %.0f %.0f %.0f %d %d\n", opened, statusBytes("VmRSS"), statusBytes("VmHWM"), pages, lines);
    std::fflush(stdout);
    return 0;
}

struct MemoryFigure {
    double rest = 0, peak = 0;  // bytes
    int lines = 0;
    bool ok = false;
    double cost() const { return peak - rest; }
};

MemoryFigure runChild(const char* mode, const QString& file)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(mode), file});
    MemoryFigure figure;
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return figure;
    std::istringstream line(child.readAllStandardOutput().toStdString());
    std::string word;
    line >> word >> figure.rest >> figure.peak >> figure.lines;
    figure.ok = word == "memory" && bool(line);
    return figure;
}

void reportOpenMemory(const std::vector<int>& sizes)
{
    if (sizes.empty())
        return;
    QTemporaryDir dir;
    constexpr double MiB = 1024.0 * 1024.0;
    std::printf("\nPeak memory of opening a list (resident, above what the process held before; Open through the "
                "window and its file dialog, against reading the file into a bare QTextDocument):\n");
    for (const int entries : sizes) {
        const QString file = QDir(dir.path()).filePath(QStringLiteral("liste%1.lum").arg(entries));
        if (!uVokabeldatei::SaveByExtension(QFile::encodeName(file).toStdString(), makeTable(entries))) {
            std::printf("  %d entries: the list could not be written\n", entries);
            continue;
        }
        const MemoryFigure window = runChild("--memory-window", file);
        const MemoryFigure bare = runChild("--memory-document", file);
        QFile::remove(file);
        if (!window.ok || !bare.ok || window.lines != bare.lines) {
            std::printf("  %d entries: a measuring process failed\n", entries);
            continue;
        }
        std::printf("  %7d entries (%d lines): window %.1f MiB (%.0f bytes per entry; peak resident %.1f MiB), "
                    "bare document %.1f MiB (%.0f bytes per entry): ratio %.2f\n",
                    entries, window.lines, window.cost() / MiB, window.cost() / entries, window.peak / MiB,
                    bare.cost() / MiB, bare.cost() / entries, window.cost() / bare.cost());
    }
}

// Pages through a list of entries in each way, each in a process of its own.
void reportPagingMemory(int entries)
{
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("liste%1.lum").arg(entries));
    if (!uVokabeldatei::SaveByExtension(QFile::encodeName(file).toStdString(), makeTable(entries))) {
        std::printf("\nPaging: the list of %d entries could not be written\n", entries);
        return;
    }
    constexpr double MiB = 1024.0 * 1024.0;
    std::printf("\nResident memory of paging through %d entries, painting every page, against the resident "
                "memory right after opening (at most 1.2x):\n",
                entries);
    for (const char* how : {"keys", "wheel", "bar"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--memory-paging"), file, QString::fromLatin1(how)});
        std::string word;
        double opened = 0, after = 0, peak = 0;
        int pages = 0, lines = 0;
        if (child.waitForFinished(-1) && child.exitCode() == 0) {
            std::istringstream line(child.readAllStandardOutput().toStdString());
            line >> word >> opened >> after >> peak >> pages >> lines;
            if (!line)
                word.clear();
        }
        if (word != "paging") {
            std::printf("  %-5s: the measuring process failed\n", how);
            continue;
        }
        const double ratio = after / opened;
        std::printf("  %-5s: %d pages over %d lines: after opening %.1f MiB, after paging %.1f MiB (peak %.1f MiB; "
                    "%.0f bytes more per line): ratio %.2f (%s)\n",
                    how, pages, lines, opened / MiB, after / MiB, peak / MiB, (after - opened) / lines, ratio,
                    ratio <= 1.2 ? "met" : "MISSED");
    }
    std::fflush(stdout);
}

BENCHMARK(BM_TypeKey)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(BM_Open50000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_SetPlainText50000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);
BENCHMARK(BM_Save50000)->Unit(benchmark::kMillisecond)->MinTime(0.5)->Repetitions(5);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--memory-window")
        return windowOpenChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && std::string(argv[1]) == "--memory-document")
        return bareDocumentChild(QString::fromLocal8Bit(argv[2]));
    if (argc == 4 && std::string(argv[1]) == "--memory-paging")
        return pagingChild(QString::fromLocal8Bit(argv[2]), argv[3]);
    if (argc == 4 && std::string(argv[1]) == "--memory-list")
        return uVokabeldatei::SaveByExtension(argv[3], makeTable(std::stoi(argv[2]))) ? 0 : 1;
    std::vector<int> memorySizes{10000, 100000};
    std::vector<int> pagingSizes{100000};
    // --memory-entries=... and --paging-entries=... are ours, the rest the benchmark library's
    const auto sizesOption = [](const std::string& arg, const std::string& option, std::vector<int>& sizes) {
        if (arg.rfind(option, 0) != 0)
            return false;
        sizes.clear();
        std::istringstream list(arg.substr(option.size()));
        for (std::string size; std::getline(list, size, ',');)
            if (!size.empty())
                sizes.push_back(std::stoi(size));
        return true;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!sizesOption(arg, "--memory-entries=", memorySizes) && !sizesOption(arg, "--paging-entries=", pagingSizes))
            continue;
        for (int j = i; j + 1 < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        --i;
    }
    benchmark::Initialize(&argc, argv);
    bigTable();  // made before any timing
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();
    std::printf("\nFigures of a %s build:\n", LUMERIX_BUILD_TYPE);

    std::printf("Ratios from processor time (medians of 5 repetitions); wall time beside them.\n");
    // a run against its baseline, in processor time and in wall time
    const auto ratio = [&](const char* what, const char* run, const char* baseline, const char* target) {
        if (!reporter.has(run) || !reporter.has(baseline))
            return;
        const double cpu = reporter.cpuSeconds(run), cpuBase = reporter.cpuSeconds(baseline);
        const double wall = reporter.seconds(run), wallBase = reporter.seconds(baseline);
        std::printf("%s: CPU time %.3f ms against %.3f ms: ratio %.2f (%s; wall time %.3f ms against %.3f ms, ratio "
                    "%.2f)\n",
                    what, cpu * 1e3, cpuBase * 1e3, cpu / cpuBase, target, wall * 1e3, wallBase * 1e3, wall / wallBase);
    };
    ratio("\nOne key at 20,000 lines against 200 lines", "BM_TypeKey/20000", "BM_TypeKey/200", "at most 2");
    ratio("Opening 50,000 entries against a plain setPlainText", "BM_Open50000", "BM_SetPlainText50000", "at most 3");
    if (reporter.has("BM_Save50000"))
        std::printf("Saving 50,000 entries: CPU time %.0f ms (under 1000 ms; wall time %.0f ms)\n",
                    reporter.cpuSeconds("BM_Save50000") * 1e3, reporter.seconds("BM_Save50000") * 1e3);
    std::fflush(stdout);
    reportOpenMemory(memorySizes);
    for (const int entries : pagingSizes)
        reportPagingMemory(entries);
    return 0;
}
