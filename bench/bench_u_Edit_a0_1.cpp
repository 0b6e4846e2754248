// The editor window's speed, each figure beside its baseline from the same
// run: one typed key (a space in front of a word, then Backspace, each
// recolouring its line and repainting) in a text of 20,000 lines against the
// same in 200 lines; opening 50,000 entries (ArrayToText, the conversion to
// the editor's text, showing it coloured) against a plain setPlainText of the
// same text into an editor without colouring; saving that text (conversion,
// TextToArray and writing the compressed file) in absolute time.
// Run with QT_QPA_PLATFORM=offscreen.

#include "editor/u_Edit_a0_1.h"
#include "editor/widgets/u_Edit_a0_1_Window.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"

#include "bench/support/Figures.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>

#include <cstdio>
#include <iostream>
#include <memory>
#include <random>
#include <string>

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
                                            "\xDF"
                                            "e",
                                            "fen",
                                            "ster",
                                            "k\xFC",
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

BENCHMARK(BM_TypeKey)->Arg(200)->Arg(20000)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Open50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SetPlainText50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Save50000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bigTable();  // made before any timing
    bench::FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::cout.flush();

    if (reporter.has("BM_TypeKey/200") && reporter.has("BM_TypeKey/20000")) {
        const double small = reporter.seconds("BM_TypeKey/200"), large = reporter.seconds("BM_TypeKey/20000");
        std::printf("\nOne key: %.3f ms at 200 lines, %.3f ms at 20,000 lines: ratio %.2f (at most 2; CPU time %.2f)\n",
                    small * 1e3, large * 1e3, large / small,
                    reporter.cpuSeconds("BM_TypeKey/20000") / reporter.cpuSeconds("BM_TypeKey/200"));
    }
    if (reporter.has("BM_Open50000") && reporter.has("BM_SetPlainText50000")) {
        const double open = reporter.seconds("BM_Open50000"), plain = reporter.seconds("BM_SetPlainText50000");
        std::printf(
            "Opening 50,000 entries: %.0f ms, plain setPlainText %.0f ms: ratio %.2f (at most 3; CPU time %.2f)\n",
            open * 1e3, plain * 1e3, open / plain,
            reporter.cpuSeconds("BM_Open50000") / reporter.cpuSeconds("BM_SetPlainText50000"));
    }
    if (reporter.has("BM_Save50000"))
        std::printf("Saving 50,000 entries: %.0f ms (under 1000 ms; CPU time %.0f ms)\n",
                    reporter.seconds("BM_Save50000") * 1e3, reporter.cpuSeconds("BM_Save50000") * 1e3);
    return 0;
}
