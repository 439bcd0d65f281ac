// The shared controls: typing into the decimal edit and its check colours, the formula edit's keys,
// mouse and text, the labels' sizes, and Enter moving through the inputs of a panel.
// With ZC_CONTROLS_SHOTS=DIR set, a picture of every control is saved into DIR for looking at.
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "common/Numbers.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaChemicalLabels.h"
#include "widgets/ZeltaChemicalNav.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace zc;

namespace {

// The Base colour an edit must show while it is marked invalid, compared exactly.
const QColor kInvalid(255, 221, 221);
// The Base colour a result field must show, before and after a check.
const QColor kResult(221, 221, 255);

// The widget's own palette Base, which a tint changes.
QColor Base(const QWidget& w) {
    return w.palette().color(QPalette::Base);
}

// The application's Base for this widget's class, which is what an untinted edit shows.
QColor WindowBase(const QWidget& w) {
    return QApplication::palette(&w).color(QPalette::Base);
}

// Types text as a keyboard would, Cyrillic included.
void TypeText(QWidget* w, const QString& text) {
    // Each character is sent as text with key code 0, so characters that have no Qt key code
    // arrive the same way as Latin ones and the widget must work from the text alone.
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Converts a UTF-8 literal into the program's std::string through FromQs, for calls that take
// std::string.
std::string R(const char* utf8) {
    return FromQs(QString::fromUtf8(utf8));
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private:
    test::TModalGuard guard_;

private slots:
    void initTestCase() {
        // A fixed 9 pt application font keeps the expected sizes and widths below independent of
        // the platform's default font.
        QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        LoadBuiltInDictionary();
    }
    void cleanup() { ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_); }

    void decimalEditShowsThePointWhateverWasTyped() {
        TChDecEdit edit;
        // Counts Changed signals, one per typed key.
        QSignalSpy changed(&edit, &TChDecEdit::Changed);
        QTest::keyClicks(&edit, QStringLiteral("1,5"));
        QCOMPARE(edit.text(), QStringLiteral("1.5"));
        QCOMPARE(changed.count(), 3); // one per key, after the text was put right
        // Replacing the comma must not move the caret, which stays after the third character.
        QCOMPARE(edit.cursorPosition(), 3);

        // A comma typed in the middle keeps the caret after it.
        edit.setText(QStringLiteral("125"));
        // The caret goes between the "1" and the "2".
        edit.setCursorPosition(1);
        QTest::keyClick(&edit, ',');
        QCOMPARE(edit.text(), QStringLiteral("1.25"));
        // The new point is inserted at the caret, and the caret moves one place to sit after it.
        QCOMPARE(edit.cursorPosition(), 2);

        // Pasted or set text is put right too, and the handlers see only the final text.
        QStringList seen;
        // Recording the text on each Changed shows that handlers never see the comma form. "3,1,4"
        // arrives as "3.1.4" in a single signal, even though it is not a number.
        connect(&edit, &TChDecEdit::Changed, &edit, [&] { seen << edit.text(); });
        edit.setText(QStringLiteral("3,1,4"));
        QCOMPARE(seen, QStringList{QStringLiteral("3.1.4")});

        // Whichever separator TScopedDecimalSeparator puts in place for the scope, the text "1,5"
        // is read as 1.5.
        for (char sep : {'.', ','}) {
            TScopedDecimalSeparator scoped(sep);
            edit.setText(QStringLiteral("1,5"));
            QVERIFY(edit.CheckValue());
            QCOMPARE(static_cast<double>(edit.Value()), 1.5);
        }
    }

    void checkValueMarksAndClearsTheInvalidColour() {
        TChDecEdit edit;
        QCOMPARE(Base(edit), WindowBase(edit));
        // All steps run in order on one edit, so a failing step shows that the value is kept from
        // the step before.
        struct Step {
            const char* text;
            bool ok;
            double value; // the value after the step
        } steps[] = {
            {"", false, 0},   {"2,5", true, 2.5}, {"abc", false, 2.5},    {" - ", true, 0},
            {"1e", false, 0}, {"-", true, 0},     {"-7.25", true, -7.25},
        };
        // Traced: "" fails with 0 still in place, "2,5" gives 2.5, "abc" fails and 2.5 stays, " -
        // " and "-" pass as 0, "1e" fails, and "-7.25" passes. Each pass restores the window Base
        // and each failure sets kInvalid.
        for (const Step& s : steps) {
            edit.setText(QString::fromUtf8(s.text));
            QCOMPARE(edit.CheckValue(), s.ok);
            QCOMPARE(static_cast<double>(edit.Value()), s.value);
            QCOMPARE(Base(edit), s.ok ? WindowBase(edit) : kInvalid);
            QCOMPARE(edit.IsInvalidMarked(), !s.ok);
        }

        // A result field keeps its tint through a successful check.
        TChDecEdit result;
        // A result field is read-only, out of the Tab order and tinted with kResult.
        result.MakeResultField();
        QVERIFY(result.isReadOnly());
        QVERIFY(!(result.focusPolicy() & Qt::TabFocus));
        QCOMPARE(Base(result), kResult);
        result.setText(QStringLiteral("12.5"));
        // On a normal edit a passing check resets the colour to the window Base, but a result
        // field keeps its kResult tint.
        QVERIFY(result.CheckValue());
        QCOMPARE(Base(result), kResult);
    }

    void formulaEditTypesTheInternalForm() {
        struct Case {
            const char* keys; // "^" is the up arrow, "<" backspace, "{" home, "}" end, ">" delete
            const char* text;
        } cases[] = {
            {"Na+", "Na\\+"}, {"SO4^2-", "SO4\\2\\-"}, {"Mg^2+", "Mg\\2\\+"}, {"CaSO4*2H2O", "CaSO4*2H2O"},
            {"Pраб", "Pраб"}, {"H2O.=", "H2O"}, // "." and "=" do nothing
            {"H2O<<", "H"},   {"Na+{>", "a\\+"},       {"HO{}<2", "H2"},
        };
        // Each case gets a fresh edit. The edits counter counts keys that change the text and must
        // equal the Changed count, so Home, End and the ignored "." and "=" add nothing.
        for (const Case& c : cases) {
            TZeltaChemFEdit edit;
            QSignalSpy changed(&edit, &TZeltaChemFEdit::Changed);
            int edits = 0;
            for (const QChar ch : QString::fromUtf8(c.keys)) {
                switch (ch.unicode()) {
                // Per these cases, a digit typed after Up is stored as "\2". A sign is stored as
                // "\+" or "\-" with or without Up, for example "Na+" gives "Na\+".
                case '^':
                    QTest::keyClick(&edit, Qt::Key_Up);
                    ++edits;
                    break;
                // Backspace removes the character before the caret: "H2O<<" drops "O" and then
                // "2", leaving "H". In "HO{}<2", Home, End and Backspace drop "O", and then "2"
                // gives "H2".
                case '<':
                    QTest::keyClick(&edit, Qt::Key_Backspace);
                    ++edits;
                    break;
                // Delete removes the character after the caret: in "Na+{>", Home followed by
                // Delete drops "N" and leaves "a\+".
                case '>':
                    QTest::keyClick(&edit, Qt::Key_Delete);
                    ++edits;
                    break;
                case '{':
                    QTest::keyClick(&edit, Qt::Key_Home);
                    break;
                case '}':
                    QTest::keyClick(&edit, Qt::Key_End);
                    break;
                default:
                    // Letters, Cyrillic ones included, go through TypeText as text-only key
                    // events.
                    TypeText(&edit, QString(ch));
                    if (ch != QLatin1Char('.') && ch != QLatin1Char('=')) ++edits;
                }
            }
            // QText returns the stored internal form, with its backslashes, not the drawn formula.
            QCOMPARE(edit.QText(), QString::fromUtf8(c.text));
            QCOMPARE(changed.count(), edits);
        }
    }

    void formulaEditTextPropertyAndMouse() {
        TZeltaChemFEdit edit;
        // The edit uses its own 12 pt font and an 80 by 31 size, not the 9 pt application font.
        QCOMPARE(edit.font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(edit.font().pointSize(), 12);
        QCOMPARE(edit.size(), QSize(80, 31));
        QSignalSpy changed(&edit, &TZeltaChemFEdit::Changed);
        edit.SetText("=H2O"); // "=" comes in through the property and is drawn
        // SetText emits Changed once for the whole text.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(edit.QText(), QStringLiteral("=H2O"));
        // The "=" gets a glyph of its own, so "=H2O" lays out four glyphs.
        QCOMPARE(edit.Editor().Container().Layout().Glyphs.size(), std::size_t(4));

        edit.SetText("H2O");
        edit.show();
        // Click positions come from the laid-out caret list, so the edit is shown and exposed
        // before the list is read.
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        const TCursorPosInfoList& carets = edit.Editor().Container().Carets();
        // "H2O" has six caret places, more than the four positions between three characters,
        // because some places share a column.
        QCOMPARE(carets.size(), std::size_t(6));
        struct Case {
            int x, index;
        } clicks[] = {
            {carets[1].X + 2, 1},  // "H2" places 1 and 2 share a column: the earlier wins
            {carets[3].X + 2, 3},  // so do places 3 and 4
            {carets[5].X + 60, 5}, // beyond the end: the last place
            {0, 0},
        };
        for (const auto& c : clicks) {
            // Every click lands at y = 12; only x changes from case to case.
            QTest::mouseClick(&edit, Qt::LeftButton, {}, QPoint(c.x, 12));
            QCOMPARE(edit.Editor().CaretIndex(), c.index);
        }
        QVERIFY(edit.hasFocus()); // a click takes the focus
    }

    void formulaEditFollowsItsFont() {
        TZeltaChemFEdit edit;
        edit.SetText("CaSO4*2H2O");
        // The layout width in pixels at 12 pt. At 20 pt it must be wider, which shows that setFont
        // rebuilds the layout without touching the text.
        const int before = edit.Editor().Container().Layout().Width;
        QFont big = edit.font();
        big.setPointSize(20);
        edit.setFont(big);
        QVERIFY(edit.Editor().Container().Layout().Width > before);
        QCOMPARE(edit.QText(), QStringLiteral("CaSO4*2H2O"));
    }

    void formulaLabelShowsChargesOverCounts() {
        TZeltaChemFLabel label;
        // A new label starts with the caption "H2O" and an 80 by 27 size.
        QCOMPARE(label.Container().Data(), std::string("H2O"));
        QCOMPARE(label.size(), QSize(80, 27));
        // Caption returns exactly the text that was set, while the container's data keeps the
        // internal form with the sign escaped.
        label.SetQCaption(QStringLiteral("SO4\\2-"));
        QCOMPARE(label.Caption(), std::string("SO4\\2-"));
        const TChemLayout& l = label.Container().Layout();
        QCOMPARE(label.Container().Data(), std::string("SO4\\2\\-"));
        // Five glyphs: S, O, 4, 2, -. Index 2, the "4", is a subscript and index 3, the "2", a
        // superscript at the same x.
        QCOMPARE(l.Glyphs.size(), std::size_t(5));
        QCOMPARE(l.Glyphs[2].Level, int(clSub));
        QCOMPARE(l.Glyphs[3].Level, int(clSuper));
        QCOMPARE(l.Glyphs[3].X, l.Glyphs[2].X); // "2" stands right above "4"
        // Only the raised and lowered glyphs are drawn small; index 1, the "O", stays full size.
        QVERIFY(l.Glyphs[2].Small && !l.Glyphs[1].Small);
        // The image fits the designed size; a longer formula asks for more room.
        QVERIFY(l.Height <= 27);
        // The hint stays at the designed size while the layout fits inside it. A wider layout
        // makes the hint width equal to the layout width.
        QCOMPARE(label.sizeHint(), QSize(80, 27));
        label.SetCaption("Ca(HCO3)2*6H2O");
        QVERIFY(label.sizeHint().width() > 80);
        QCOMPARE(label.sizeHint().width(), label.Container().Layout().Width);
    }

    void relationLabelSizesToItsFraction() {
        struct Case {
            const char *caption, *num, *den;
        } cases[] = {{"м/сек", "м", "сек"}, {"кг/м", "кг", "м"}, {"м", "м", ""}};
        for (const Case& c : cases) {
            TRelationLabel label;
            label.SetQCaption(QString::fromUtf8(c.caption));
            const QFontMetrics fm(label.font());
            // The expected size is the wider of the two parts plus 2, and two text lines plus 3.
            const int w = std::max(fm.horizontalAdvance(QString::fromUtf8(c.num)),
                                   fm.horizontalAdvance(QString::fromUtf8(c.den))) +
                          2;
            QCOMPARE(label.size(), QSize(w, 2 * fm.height() + 3));
            QCOMPARE(label.sizeHint(), label.size());
        }
        TRelationLabel fixed;
        // With auto size off, changing the caption keeps the size given by resize.
        fixed.SetAutoSize(false);
        fixed.resize(40, 30);
        fixed.SetQCaption(QRu("м3/сек"));
        QCOMPARE(fixed.size(), QSize(40, 30));
    }

    void markupLabelWidths() {
        TZtUniLabel label;
        QCOMPARE(label.font().family(), QStringLiteral("Liberation Sans"));
        const QFontMetrics full(label.font());
        QFont smallFont = label.font();
        // 9 pt * 4 / 5 with integer division gives a 7 pt small font.
        smallFont.setPointSize(label.font().pointSize() * 4 / 5);
        const QFontMetrics small(smallFont);
        QVERIFY(small.height() < full.height());
        // fw and sw add single-character advances, and the expected label widths are built from
        // these sums.
        auto fw = [&](const char* utf8) {
            int w = 0;
            for (QChar ch : QString::fromUtf8(utf8)) w += full.horizontalAdvance(ch);
            return w;
        };
        auto sw = [&](const char* utf8) {
            int w = 0;
            for (QChar ch : QString::fromUtf8(utf8)) w += small.horizontalAdvance(ch);
            return w;
        };
        struct Case {
            const char* caption;
            int width;
        } cases[] = {
            {"г/м#u3#", fw("г/м3")},          // a raised character keeps its full width
            {"P#dраб#", fw("P") + sw("раб")}, // a lowered one takes its small width
            {"#w8730#x", fw("√x")},           {"ab#xcd", fw("ab")}, {"м#u2#/с", fw("м2/с")},
        };
        for (const Case& c : cases) {
            label.SetQCaption(QString::fromUtf8(c.caption));
            QCOMPARE(label.MeasureWidth(), c.width);
            QCOMPARE(label.LastWidth(), c.width);
        }
        // A layout gives the label at least the room its caption needs.
        label.SetQCaption(QRu("Па#w183#с/м#u2# при 20 #w176#C"));
        QVERIFY(label.MeasureWidth() > 80);
        QCOMPARE(label.minimumSizeHint().width(), label.LastWidth());
        QCOMPARE(label.sizeHint().width(), label.LastWidth());
        label.SetQCaption(QRu("м/с"));
        // A short caption keeps the designed 80 by 14 hint, made taller only if the font's line is
        // taller.
        QCOMPARE(label.sizeHint(), QSize(80, 14).expandedTo(QSize(0, full.height())));
        // grab paints the label, and after painting LastWidth holds the width of "м/с".
        label.grab(); // painting keeps the width as well
        QCOMPARE(label.LastWidth(), fw("м/с"));
    }

    void enterMovesToTheNextInputOfThePanel() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        // Two sibling panels; only this one gets the navigator, and other holds the edit that must
        // not be affected.
        auto* panel = new QWidget;
        auto* other = new QWidget;
        layout->addWidget(panel);
        layout->addWidget(other);
        auto* p = new QVBoxLayout(panel);
        // The inputs are added to the panel's layout in order: first, result, disabled, formula,
        // last, memo.
        auto* first = new TChDecEdit;
        auto* result = new TChDecEdit;
        result->MakeResultField();
        auto* disabled = new TChDecEdit;
        disabled->setEnabled(false);
        auto* formula = new TZeltaChemFEdit;
        auto* last = new TChDecEdit;
        last->setText(QStringLiteral("7"));
        auto* memo = new QPlainTextEdit;
        for (QWidget* w :
             {static_cast<QWidget*>(first), static_cast<QWidget*>(result), static_cast<QWidget*>(disabled),
              static_cast<QWidget*>(formula), static_cast<QWidget*>(last), static_cast<QWidget*>(memo)})
            p->addWidget(w);
        auto* o = new QVBoxLayout(other);
        auto* outside = new TChDecEdit;
        o->addWidget(outside);
        // Installed on panel only, so Enter in the edit inside other is left alone.
        TEnterNavigator::Install(panel);
        window.show();
        window.activateWindow();
        // Focus checks need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        first->setFocus();
        // The focus can arrive only after events are processed, so QTRY waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), formula); // past the result field and the disabled edit
        // Keypad Enter moves on as well.
        QTest::keyClick(formula, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), last);
        QCOMPARE(last->selectedText(), QStringLiteral("7")); // entered as by Tab
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_Return); // a memo keeps Enter for its lines
        QCOMPARE(QApplication::focusWidget(), memo);
        // The Return went into the memo as a line break.
        QCOMPARE(memo->toPlainText(), QStringLiteral("\n"));
        // With the memo disabled, last is the final enabled input, so Enter from it wraps round to
        // first.
        memo->setEnabled(false);
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), first); // round to the start of the panel
        QTest::keyClick(first, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), first); // only a plain Enter moves

        outside->setFocus();
        QTest::keyClick(outside, Qt::Key_Return); // another panel is not watched
        QCOMPARE(QApplication::focusWidget(), outside);
    }

    void screenshots() {
        const QString dir = qEnvironmentVariable("ZC_CONTROLS_SHOTS");
        // The test is skipped unless the environment variable names a directory.
        if (dir.isEmpty()) QSKIP("set ZC_CONTROLS_SHOTS=DIR to save pictures of the controls");
        // mkpath creates the directory and any missing parents.
        QDir().mkpath(dir);
        QWidget window;
        window.setWindowTitle(QStringLiteral("controls"));
        auto* grid = new QGridLayout(&window);
        int row = 0;
        // Each row holds a title and the control, aligned left so the control keeps its own size
        // instead of stretching.
        auto add = [&](const QString& title, QWidget* w) {
            grid->addWidget(new QLabel(title), row, 0);
            grid->addWidget(w, row++, 1, Qt::AlignLeft | Qt::AlignVCenter);
        };
        for (const char* f :
             {"H2SO4", "SO4\\2-", "Mg\\2+", "CaSO4*2H2O", "Pраб", "\\0C", "Fe2(SO4)3", "Na+"}) {
            auto* label = new TZeltaChemFLabel;
            label->SetCaption(R(f));
            add(QStringLiteral("TZeltaChemFLabel ") + QString::fromUtf8(f), label);
        }
        auto* edit = new TZeltaChemFEdit;
        // At 140 pixels the formula fits. The 80-pixel edit below is too narrow for its longer
        // formula and has to scroll.
        edit->setFixedSize(140, 31);
        edit->SetText("CaSO4*2H2O");
        add(QStringLiteral("TZeltaChemFEdit"), edit);
        auto* longEdit = new TZeltaChemFEdit;
        longEdit->setFixedSize(80, 31);
        longEdit->SetText(R("Ca(HCO3)2*6H2O+SO4\\2-"));
        add(QStringLiteral("TZeltaChemFEdit scrolled"), longEdit);
        for (const char* c : {"м/сек", "кг/м", "г/м3", "м"}) {
            auto* rel = new TRelationLabel;
            rel->SetQCaption(QString::fromUtf8(c));
            // The minimum is set to the auto size so the grid cannot squeeze the relation label.
            rel->setMinimumSize(rel->size());
            add(QStringLiteral("TRelationLabel ") + QString::fromUtf8(c), rel);
        }
        for (const char* c : {"г/м#u3#", "м#u2#/с", "P#dраб#", "#w8730#x + t#w176#C", "ab#xcd"}) {
            auto* uni = new TZtUniLabel;
            uni->SetQCaption(QString::fromUtf8(c));
            add(QStringLiteral("TZtUniLabel ") + QString::fromUtf8(c), uni);
        }
        auto* dec = new TChDecEdit;
        dec->setText(QStringLiteral("1,5"));
        add(QStringLiteral("TChDecEdit"), dec);
        auto* bad = new TChDecEdit;
        bad->setText(QStringLiteral("1,5x"));
        // The check marks "1,5x" invalid, so the picture shows the invalid tint.
        bad->CheckValue();
        add(QStringLiteral("TChDecEdit invalid"), bad);
        auto* res = new TChDecEdit;
        res->MakeResultField();
        res->setText(QStringLiteral("98.0785"));
        add(QStringLiteral("TChDecEdit result"), res);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Focus goes to the long edit so End scrolls it to the end of its formula. Then the short
        // edit gets its caret two places before the end, so the caret is visible in the picture.
        edit->setFocus();
        longEdit->setFocus();
        QTest::keyClick(longEdit, Qt::Key_End);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Left);
        // save returns false when writing fails, which fails the test.
        QVERIFY(window.grab().save(dir + QStringLiteral("/controls.png")));
        QVERIFY(edit->grab().save(dir + QStringLiteral("/formula-edit.png")));
        QVERIFY(longEdit->grab().save(dir + QStringLiteral("/formula-edit-scrolled.png")));
    }
};

QTEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
