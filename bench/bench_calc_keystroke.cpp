// One keystroke on the calculator page with a 2 000-line document: the key reaches the editor, the
// page recalculates the whole document, writes the results back, refreshes its fields and variable
// panel, and the window is painted. Run offscreen; the figure is wall time per keystroke.
#include "app/BuiltInDictionary.h"
#include "calc/CalcMemo.h"
#include "calc/CalculatorPage.h"
#include "common/Numbers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A working document: inputs, intermediate results with markers, comments, continuations.
QString Document(int lines) {
    QString text;
    for (int i = 0; i < lines; ++i) {
        const int v = i % 150;
        switch (i % 5) {
        case 0:
            text += QStringLiteral("x%1 := %2,5 // исходное значение %1").arg(v).arg(i);
            break;
        case 1:
            text += QStringLiteral("y%1 := x%1*2 + SIN(x%1)/3 =").arg(v);
            break;
        case 2:
            text += QStringLiteral("z%1 := (y%1 - x%1)^2 + \\").arg(v);
            break;
        case 3:
            text += QStringLiteral("  LN(ABS(y%1)+1) = / м3").arg(v);
            break;
        default:
            text += QStringLiteral("k%1*x%1 + 1 =").arg(v);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

struct TPageFixture {
    std::unique_ptr<zc::TCalculatorPage> page;
    TPageFixture() {
        page = std::make_unique<zc::TCalculatorPage>(1);
        page->resize(1000, 640);
        page->show();
        page->SetText(Document(2000));
        QApplication::processEvents();
    }
    void Key(int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(page->Memo(), &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(page->Memo(), &release);
        QApplication::processEvents();
        page->repaint();
    }
    void CaretTo(int line) {
        QTextCursor c(page->Memo()->document()->findBlockByNumber(line));
        c.movePosition(QTextCursor::EndOfBlock);
        page->Memo()->setTextCursor(c);
        page->Memo()->ensureCursorVisible();
        QApplication::processEvents();
    }
};

// Typing a digit into a value near the top changes every result below it.
void BM_KeystrokeChangingResults(benchmark::State& state) {
    TPageFixture f;
    f.CaretTo(0);
    f.page->Memo()->moveCursor(QTextCursor::StartOfBlock);
    for (int i = 0; i < 7; ++i) f.page->Memo()->moveCursor(QTextCursor::NextCharacter);
    bool type = true;
    for (auto _ : state) {
        if (type)
            f.Key(Qt::Key_7, QStringLiteral("7"));
        else
            f.Key(Qt::Key_Backspace, QString());
        type = !type;
    }
}
BENCHMARK(BM_KeystrokeChangingResults)->Unit(benchmark::kMillisecond)->UseRealTime();

// Typing into a comment at the end: the document recalculates, nothing changes.
void BM_KeystrokeInComment(benchmark::State& state) {
    TPageFixture f;
    f.CaretTo(1995);
    bool type = true;
    for (auto _ : state) {
        if (type)
            f.Key(Qt::Key_A, QStringLiteral("a"));
        else
            f.Key(Qt::Key_Backspace, QString());
        type = !type;
    }
}
BENCHMARK(BM_KeystrokeInComment)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    zc::LoadBuiltInDictionary();
    zc::TScopedDecimalSeparator sep(',');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
