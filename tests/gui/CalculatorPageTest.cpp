// The calculator page in its window, typed into as a user types: results written behind "=", the
// result and error fields, the variable panel and its marks, splitting lines, undo, find, the function
// library's dialogs, formula sets and compact mode.
#include "calc/CalculatorPage.h"
#include "ModalGuard.h"
#include "app/BuiltInDictionary.h"
#include "app/frmZeltaCalc.h"
#include "calc/CalcMemo.h"
#include "calc/CalcVarPanel.h"
#include "calc/SaveFuncForm.h"
#include "calc/ZtFindDialog.h"
#include "common/Numbers.h"
#include "widgets/QtText.h"
#include "widgets/ZeltaChemicalEdits.h"
#include "widgets/ZeltaDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace zc;

namespace {

// Runs `action`, which opens a modal window; `handle` gets that window once it is up.
void WithModal(test::TModalGuard& guard, const std::function<void()>& action,
               const std::function<void(QWidget*)>& handle) {
    // Kept for the whole call, so the modal that action opens is covered by the guard's allowance.
    auto allow = guard.Allow();
    // Shared with the timer's lambda, so the flag stays valid while deleteLater is pending after
    // this function returns.
    auto done = std::make_shared<bool>(false);
    // The timer has no parent; each branch below stops it and deletes it with deleteLater.
    auto* poll = new QTimer;
    poll->setInterval(10);
    // A modal dialog runs its own event loop inside action(); the timer fires in that loop and
    // finds the dialog.
    QObject::connect(poll, &QTimer::timeout, [poll, handle, done] {
        // A tick already queued when the timer stopped must not call handle a second time.
        if (*done) return;
        if (QWidget* modal = QApplication::activeModalWidget()) {
            *done = true;
            poll->stop();
            poll->deleteLater();
            // handle runs inside the modal's loop; closing the dialog there lets action() return.
            handle(modal);
        }
    });
    poll->start();
    action();
    // action() returned and no modal was ever active.
    if (!*done) {
        poll->stop();
        poll->deleteLater();
        QTest::qFail("no modal window opened", __FILE__, __LINE__);
    }
}

// Joins all label texts with no separator; callers only check what the result contains.
QString ModalText(QWidget* modal) {
    QString text;
    for (QLabel* l : modal->findChildren<QLabel*>()) text += l->text();
    return text;
}

// Only a QDialog is rejected; any other modal window is left open.
void Reject(QWidget* modal) {
    if (auto* d = qobject_cast<QDialog*>(modal)) d->reject();
}

} // namespace

class CalculatorPageTest : public QObject {
    Q_OBJECT
private:
    // Holds the settings directory for the whole run; its path is exported in initTestCase.
    QTemporaryDir dir_;
    test::TModalGuard guard_;
    // Sets the decimal separator to a comma for the whole run, so results read "1,5" and not
    // "1.5".
    std::unique_ptr<TScopedDecimalSeparator> sep_;
    // A new page is built for each test in init and destroyed in cleanup.
    std::unique_ptr<TCalculatorPage> page_;

    TciCalcMemo* Memo() { return page_->Memo(); }
    QString Line(int i) { return Memo()->document()->findBlockByNumber(i).text(); }
    QString Result() { return page_->findChild<QLineEdit*>(QStringLiteral("edCalcResult"))->text(); }
    QString Error() { return page_->findChild<QLabel*>(QStringLiteral("edCalcErr"))->text(); }
    // The highlighter's text colour at a position of a line (black where it set none).
    QColor ColorAt(int line, int column) {
        const QTextBlock block = Memo()->document()->findBlockByNumber(line);
        for (const QTextLayout::FormatRange& r : block.layout()->formats())
            if (column >= r.start && column < r.start + r.length &&
                r.format.hasProperty(QTextFormat::ForegroundBrush))
                return r.format.foreground().color();
        return Qt::black;
    }
    void Type(const QString& text) {
        // Focus first, so the key clicks reach the editor.
        Memo()->setFocus();
        // Key clicks carry Latin-1 only; other letters arrive as typed text, as an input method sends them.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(Memo(), c.toLatin1());
            else
                Memo()->insertPlainText(QString(c));
        }
    }
    void TypeLines(const QStringList& lines) {
        for (int i = 0; i < lines.size(); ++i) {
            // Return goes only between lines, so the caret ends on the last typed line.
            if (i) QTest::keyClick(Memo(), Qt::Key_Return);
            Type(lines[i]);
        }
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Set before any page is built, so settings and the function library go to the temporary
        // directory.
        qputenv("ZELTACALC_SETTINGS_DIR", dir_.path().toUtf8());
        LoadBuiltInDictionary();
        sep_ = std::make_unique<TScopedDecimalSeparator>(',');
    }
    void init() {
        // Removed before each test, so no saved user function carries over.
        QFile::remove(dir_.filePath(QStringLiteral("z_calc.fns")));
        page_ = std::make_unique<TCalculatorPage>(1);
        page_->resize(900, 600);
        page_->show();
        QVERIFY(QTest::qWaitForWindowExposed(page_.get()));
    }
    void cleanup() {
        // The page is destroyed before the check, so any modal it opens while closing is also
        // caught.
        page_.reset();
        ZC_VERIFY_NO_UNEXPECTED_MODAL(guard_);
    }

    void typingCalculatesEveryKeystroke() {
        TypeLines({QStringLiteral("a := 1.5"), QStringLiteral("b := a*2 =")});
        QCOMPARE(Line(0), QStringLiteral("a := 1,5")); // the point became the separator at once
        // The result goes after "=" with a trailing space, and the result field shows the same
        // value.
        QCOMPARE(Line(1), QStringLiteral("b := a*2 =3 "));
        QCOMPARE(Result(), QStringLiteral("3"));
        QVERIFY(Error().isEmpty());
        // Enter after the marker starts a new line; the result stays on its own.
        QCOMPARE(Memo()->textCursor().blockNumber(), 1);
        QTest::keyClick(Memo(), Qt::Key_Return);
        Type(QStringLiteral("'a.b' // 1.5"));
        QCOMPARE(Line(1), QStringLiteral("b := a*2 =3 "));
        // The point inside quotes and after "//" is not turned into the separator.
        QCOMPARE(Line(2), QStringLiteral("'a.b' // 1.5"));
        QCOMPARE(Result(), QStringLiteral("a.b"));

        // Changing a value earlier rewrites the result; one undo takes back the keystroke and its result.
        QTextCursor c(Memo()->document()->findBlockByNumber(0));
        c.movePosition(QTextCursor::EndOfBlock);
        Memo()->setTextCursor(c);
        QTest::keyClick(Memo(), Qt::Key_5);
        QCOMPARE(Line(0), QStringLiteral("a := 1,55"));
        QCOMPARE(Line(1), QStringLiteral("b := a*2 =3,1 "));
        // The rewritten result is coloured as a number, like the rest of the line.
        QCOMPARE(ColorAt(1, Line(1).indexOf(QStringLiteral("3,1"))), QColor(0, 0, 255));
        // Index + 2 is the "1" of "3,1", so both ends of the rewritten number are checked.
        QCOMPARE(ColorAt(1, Line(1).indexOf(QStringLiteral("3,1")) + 2), QColor(0, 0, 255));
        // One undo takes back both the keystroke and the rewritten result.
        Memo()->undo();
        QCOMPARE(Line(0), QStringLiteral("a := 1,5"));
        QCOMPARE(Line(1), QStringLiteral("b := a*2 =3 "));
    }

    void errorsAndTheErrorButton() {
        TypeLines({QStringLiteral("x := 2"), QStringLiteral("y := (x")});
        QVERIFY(!Error().isEmpty());
        auto* button = page_->findChild<QToolButton*>(QStringLiteral("sbCalcFindError"));
        QVERIFY(button->isEnabled());
        QVERIFY(page_->VarPanel()->isHidden()); // a parse error hides the panel
        Memo()->moveCursor(QTextCursor::Start);
        button->click();
        QCOMPARE(Memo()->textCursor().blockNumber(), 1);
        QCOMPARE(Memo()->textCursor().positionInBlock(), 0);

        page_->SetText(QStringLiteral("x := 2\ny := 1/0 ="));
        // An evaluation error reports its line as "(Строка 2)", and the result stays empty.
        QVERIFY(Error().contains(QRu("(Строка 2)")));
        QVERIFY(Result().isEmpty());
        QVERIFY(page_->VarPanel()->isVisible()); // an evaluation error keeps it
    }

    void baseAndAngleGroups() {
        // The radio buttons are reached by position: 2 is decimal, 3 is hexadecimal, 4 is degrees.
        auto* hex = page_->findChildren<QRadioButton*>().at(3);
        QCOMPARE(hex->text(), QRu("Шестнадцатиричная"));
        hex->click();
        Type(QStringLiteral("0FF+1 ="));
        // 0xFF + 1 = 256, which is 100 in hexadecimal.
        QCOMPARE(Line(0), QStringLiteral("0FF+1 =100 "));
        QCOMPARE(Result(), QStringLiteral("100"));
        page_->findChildren<QRadioButton*>().at(2)->click(); // back to decimal
        QVERIFY(!Error().isEmpty());                         // 0FF is no number in decimal
        QVERIFY(Result().isEmpty());
        page_->SetText(QStringLiteral("SIN(30) ="));
        page_->findChildren<QRadioButton*>().at(4)->click(); // degrees
        // Switching the angle unit recalculates text that is already there: the sine of 30 degrees
        // is 0,5.
        QCOMPARE(Line(0), QStringLiteral("SIN(30) =0,5 "));
    }

    void variablePanelInputsOutputsAndMarks() {
        TypeLines({QStringLiteral("y := x*2 ="), QStringLiteral("s := a+b+c+d")});
        TCalcVarPanel* panel = page_->VarPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->RowCount(), 7); // a b c d s x y
        const int x = panel->RowOf(QStringLiteral("x"));
        QCOMPARE(panel->Label(x)->text(), QStringLiteral("x = "));
        // y is computed, so its edit is read-only.
        QVERIFY(panel->ValueEdit(panel->RowOf(QStringLiteral("y")))->isReadOnly());
        panel->ValueEdit(x)->setFocus();
        panel->ValueEdit(x)->selectAll();
        QTest::keyClicks(panel->ValueEdit(x), QStringLiteral("2,5"));
        QCOMPARE(Line(0), QStringLiteral("y := x*2 =5 "));
        QCOMPARE(panel->ValueEdit(panel->RowOf(QStringLiteral("y")))->text(), QStringLiteral("5"));
        panel->ValueEdit(x)->clear();
        QTest::keyClicks(panel->ValueEdit(x), QStringLiteral("abc"));
        // Text that is not a number turns the edit red and counts as 0, so y becomes 0.
        QCOMPARE(panel->ValueEdit(x)->Color(), QColor(255, 153, 153));
        QCOMPARE(Line(0), QStringLiteral("y := x*2 =0 "));

        // A unit typed beside a value is kept for the variable.
        panel->MeasureEdit(x)->insert(QRu("м"));
        QCOMPARE(page_->Model().InputValues.FindOther("x")->Measure, Ru("м"));

        // Marking: four slots, the fifth label takes slot 1 and the first loses its colour.
        const QColor panelColor = panel->Label(x)->palette().color(QPalette::Window);
        // Marking a, b, c and d fills the four slots.
        for (const char* name : {"a", "b", "c", "d"})
            QTest::mouseClick(panel->Label(panel->RowOf(QString::fromLatin1(name))), Qt::LeftButton);
        QVERIFY(panel->Label(panel->RowOf(QStringLiteral("a")))->palette().color(QPalette::Window) !=
                panelColor);
        QTest::mouseClick(panel->Label(panel->RowOf(QStringLiteral("s"))), Qt::LeftButton);
        // The fifth mark takes slot 1 away from "a", the first one marked.
        QCOMPARE(page_->Model().Syn.MarkSlotOf("s"), 1);
        QCOMPARE(panel->Label(panel->RowOf(QStringLiteral("a")))->palette().color(QPalette::Window),
                 panelColor);
        QVERIFY(panel->Label(panel->RowOf(QStringLiteral("s")))->palette().color(QPalette::Window) !=
                panelColor);
    }

    void markedVariableKeepsItsColourOnTheCaretLine() {
        TypeLines({QStringLiteral("qq := 4"), QStringLiteral("w := qq*2 =")});
        TCalcVarPanel* panel = page_->VarPanel();
        QTest::mouseClick(panel->Label(panel->RowOf(QStringLiteral("qq"))), Qt::LeftButton);
        QCOMPARE(page_->Model().Syn.MarkSlotOf("qq"), 1);
        const QColor mark(255, 102, 102); // slot 1's background
        // The caret stands on the second line; "qq" there starts at column 5.
        QCOMPARE(Memo()->textCursor().blockNumber(), 1);
        // Lets the highlight repaint before the viewport is grabbed.
        QApplication::processEvents();
        const QImage shot = Memo()->viewport()->grab().toImage();
        QTextCursor at(Memo()->document()->findBlockByNumber(1));
        // "w := qq*2": "qq" starts at column 5.
        at.setPosition(at.position() + 5);
        const QRect caretLine = Memo()->cursorRect(at);
        // Half a line height right of the caret's centre falls inside "qq".
        const QPoint inMark = caretLine.center() + QPoint(caretLine.height() / 2, 0);
        // The grabbed image is in device pixels, so the point is scaled by its ratio.
        QCOMPARE(shot.pixelColor(inMark * shot.devicePixelRatio()), mark);
        // Beside the text the line keeps its tint.
        const QPoint beyond(Memo()->viewport()->width() - 5, caretLine.center().y());
        QVERIFY(shot.pixelColor(beyond * shot.devicePixelRatio()) != QColor(Qt::white));
    }

    void splittingLines() {
        Type(QStringLiteral("abc+def"));
        QTextCursor c = Memo()->textCursor();
        // The caret goes between "abc" and "+def"; the split ends the first part with a "\"
        // continuation.
        c.setPosition(3);
        Memo()->setTextCursor(c);
        page_->findChild<QToolButton*>(QStringLiteral("spbCalcSpliteLine"))->click();
        QCOMPARE(Line(0), QStringLiteral("abc\\"));
        QCOMPARE(Line(1), QStringLiteral("+def"));
        QVERIFY(Error().isEmpty());

        QString longLine;
        // 12 copies of a 16-character piece plus "1": one line long enough to need splitting.
        for (int i = 0; i < 12; ++i) longLine += QStringLiteral("alpha+beta*12,5-");
        longLine += QStringLiteral("1");
        page_->SetText(QStringLiteral("alpha := 1\nbeta := 2\n") + longLine + QStringLiteral(" ="));
        c = QTextCursor(Memo()->document()->findBlockByNumber(2));
        Memo()->setTextCursor(c);
        page_->findChild<QToolButton*>(QStringLiteral("spbCalcAutoSpliteLine"))->click();
        QVERIFY(Memo()->document()->blockCount() > 3);
        QVERIFY(Line(2).endsWith(QLatin1Char('\\')));
        QVERIFY(Error().isEmpty());
        QCOMPARE(Result(), QStringLiteral("289")); // 1 + 12·25 − 11·1 − 1, calculated across the lines
    }

    void pasteJoinsDigitGroups() {
        QApplication::clipboard()->setText(QRu("1 000 000.5 + x 2 + 5 мм"));
        Memo()->setFocus();
        Memo()->paste();
        // Spaces between digit groups and between a name and its digit are dropped, and the point
        // becomes a comma; the unit's space stays.
        QCOMPARE(Line(0), QRu("1000000,5 + x2 + 5 мм"));
        // The clipboard also holds the rewritten text after pasting.
        QCOMPARE(QApplication::clipboard()->text(), QRu("1000000,5 + x2 + 5 мм"));
        QCOMPARE(NormalizePastedQText(QRu("ω 1.5"), ','),
                 QRu("ω 1,5")); // characters outside the code page stay
    }

    void findDialog() {
        TypeLines({QStringLiteral("alpha := 1"), QStringLiteral("beta := alpha*2"),
                   QStringLiteral("alphabet := 3")});
        Memo()->moveCursor(QTextCursor::Start);
        TZtFindDialog* dialog = Memo()->FindDialog();
        // The search ignores case: "ALPHA" matches "alpha".
        dialog->SetSearchText(QStringLiteral("ALPHA"));
        page_->FindNext();
        QCOMPARE(Memo()->textCursor().selectedText(), QStringLiteral("alpha"));
        QCOMPARE(Memo()->textCursor().blockNumber(), 0);
        page_->FindNext();
        QCOMPARE(Memo()->textCursor().blockNumber(), 1);
        dialog->findChild<QCheckBox*>(QStringLiteral("cbWordsOnly"))->setChecked(true);
        // No whole word below ("alphabet" is not one): the search goes on from the top and says so.
        page_->FindNext();
        QCOMPARE(Memo()->textCursor().blockNumber(), 0);
        QCOMPARE(Memo()->textCursor().selectedText(), QStringLiteral("alpha"));
        QCOMPARE(dialog->Status(), QRu("Достигнут конец документа, поиск продолжен с начала"));
        page_->FindNext();
        QCOMPARE(Memo()->textCursor().blockNumber(), 1);
        // A find that does not wrap clears the status.
        QCOMPARE(dialog->Status(), QString());
        dialog->SetSearchText(QStringLiteral("gamma"));
        QString message;
        // "gamma" is nowhere in the text, so a message box opens.
        WithModal(
            guard_, [this] { page_->FindNext(); },
            [&message](QWidget* modal) {
                message = ModalText(modal);
                Reject(modal);
            });
        QVERIFY2(message.contains(QRu("Ничего не найдено")), qPrintable(message));

        // Ctrl+F opens the dialog with the focus in its text, beside the caret's line, not over it;
        // a match found under it moves it away.
        Memo()->moveCursor(QTextCursor::Start);
        WithModal(
            guard_, [this] { QTest::keyClick(Memo(), Qt::Key_F, Qt::ControlModifier); },
            [this](QWidget* modal) {
                auto* find = qobject_cast<TZtFindDialog*>(modal);
                QVERIFY(find);
                QVERIFY(!find->frameGeometry().intersects(Memo()->CaretLineOnScreen()));
                find->SetSearchText(QStringLiteral("alphabet"));
                // Placed 40 pixels below the caret line, over the line where "alphabet" will be
                // found.
                find->move(Memo()->CaretLineOnScreen().topLeft() + QPoint(0, 40)); // over line 3
                find->FindButton()->click();
                QCOMPARE(Memo()->textCursor().blockNumber(), 2);
                // After the find the dialog has moved clear of the new caret line.
                QVERIFY(!find->frameGeometry().intersects(Memo()->CaretLineOnScreen()));
                Reject(modal);
            });
    }

    void functionSavedInsertedEditedDeleted() {
        TypeLines({QStringLiteral("b*x"), QStringLiteral("+a")});
        WithModal(
            guard_, [this] { page_->findChild<QToolButton*>(QStringLiteral("btnFuncSave"))->click(); },
            [](QWidget* modal) {
                auto* form = qobject_cast<TSaveFuncForm*>(modal);
                QVERIFY(form);
                // The form lists the three names a, b and x in alphabetical order.
                QCOMPARE(form->Args()->count(), 3);
                QCOMPARE(form->Args()->item(0)->text(), QStringLiteral("a"));
                // Moving x up twice puts it first; at the top, Up is disabled.
                form->Args()->setCurrentRow(2); // x up twice
                form->UpButton()->click();
                form->UpButton()->click();
                QVERIFY(!form->UpButton()->isEnabled());
                form->NameEdit()->setText(QStringLiteral("lin"));
                QCOMPARE(form->Preview()->text(), QStringLiteral(" lin(x;a;b)"));
                form->SaveClicked();
            });
        // Looked up by the upper-case name, although it was saved as "lin".
        const TZtFuncInfo* f = page_->Model().Engine.Functions.FindUser("LIN");
        QVERIFY(f);
        // The two lines are joined with one space.
        QCOMPARE(f->Body, std::string("b*x +a"));
        QVERIFY(QFile::exists(dir_.filePath(QStringLiteral("z_calc.fns"))));
        QCOMPARE(page_->FunctionList()->currentItem()->text(), QStringLiteral("lin"));

        // Insert puts the call at the caret with the caret after "(".
        page_->SetText(QString());
        page_->InsertCall();
        QCOMPARE(Line(0), QStringLiteral("lin(x;a;b)"));
        // Column 4 is just after "lin(".
        QCOMPARE(Memo()->textCursor().positionInBlock(), 4);

        // A built-in name is refused.
        QString refused;
        WithModal(
            guard_, [this] { page_->SaveAsFunction(); },
            [this, &refused](QWidget* modal) {
                auto* form = qobject_cast<TSaveFuncForm*>(modal);
                QVERIFY(form);
                form->NameEdit()->setText(QStringLiteral("sin"));
                // Nested: the refusal opens inside the form's own modal loop.
                WithModal(
                    guard_, [form] { form->SaveClicked(); },
                    [&refused](QWidget* message) {
                        refused = ModalText(message);
                        Reject(message);
                    });
                // The form is rejected once the message is closed, so the outer WithModal can
                // return.
                form->reject();
            });
        QVERIFY2(refused.contains(QRu("системная функция")), qPrintable(refused));

        page_->EditFunction();
        QCOMPARE(page_->Text(), QStringLiteral("b*x +a"));

        // Saved again under the name it was loaded with: the dialog offers it and asks before replacing.
        page_->SetText(QStringLiteral("b*x + a*2"));
        WithModal(
            guard_, [this] { page_->SaveAsFunction(); },
            [this](QWidget* modal) {
                auto* form = qobject_cast<TSaveFuncForm*>(modal);
                QVERIFY(form);
                QCOMPARE(form->NameEdit()->text(), QStringLiteral("lin"));
                QCOMPARE(form->Preview()->text(), QStringLiteral(" lin(x;a;b)")); // the order it had
                WithModal(
                    guard_, [form] { form->SaveClicked(); },
                    [](QWidget* question) {
                        // Answering Yes to the replace question saves the new body over the old
                        // one.
                        question->findChild<QPushButton*>(QStringLiteral("Yes"))->click();
                    });
            });
        QCOMPARE(page_->Model().Engine.Functions.FindUser("LIN")->Body, std::string("b*x + a*2"));
        // The parameter order chosen earlier, x first, is kept.
        QCOMPARE(page_->Model().Engine.Functions.FindUser("LIN")->Params,
                 (std::vector<std::string>{"x", "a", "b"}));
        WithModal(
            guard_, [this] { page_->DeleteFunction(); },
            [](QWidget* modal) {
                auto* yes = modal->findChild<QPushButton*>(QStringLiteral("Yes"));
                QVERIFY(yes);
                yes->click();
            });
        // After Yes the function is gone from the library and from the list.
        QVERIFY(!page_->Model().Engine.Functions.FindUser("LIN"));
        QVERIFY(page_->FunctionList()->findItems(QStringLiteral("lin"), Qt::MatchExactly).isEmpty());
    }

    void settingsDialogAndDescriptions() {
        WithModal(
            guard_, [this] { page_->findChild<QToolButton*>(QStringLiteral("sbOptions"))->click(); },
            [](QWidget* modal) {
                auto* gutter = modal->findChild<QCheckBox*>(QStringLiteral("cbViewGutter"));
                auto* numbers = modal->findChild<QCheckBox*>(QStringLiteral("cbViewLineNumbers"));
                QVERIFY(gutter && numbers && numbers->isEnabled());
                gutter->setChecked(false);
                // Turning the gutter off disables the line numbers check box.
                QVERIFY(!numbers->isEnabled()); // line numbers need the gutter
                modal->findChild<QCheckBox*>(QStringLiteral("cbViewMainVars"))->setChecked(false);
                modal->findChild<QPushButton*>(QStringLiteral("btnOk"))->click();
            });
        QVERIFY(!Memo()->GutterVisible());
        QVERIFY(!page_->Model().ViewGutter);
        // Without intermediate variables the panel lists the inputs only.
        Type(QStringLiteral("y := x*2"));
        // Only x is listed, because intermediate variables are hidden now.
        QCOMPARE(page_->VarPanel()->RowCount(), 1);

        // The label menu's description becomes the label's hint and the editor's.
        page_->VarPanel()->OnLabelEntered("x");
        WithModal(
            guard_, [this] { page_->EditDescription(); },
            [](QWidget* modal) {
                auto* edit = modal->findChild<QLineEdit*>();
                QVERIFY(edit);
                edit->setText(QRu("длина трубы"));
                qobject_cast<QDialog*>(modal)->accept();
            });
        // x is the only row, so its label is row 0.
        QCOMPARE(page_->VarPanel()->Label(0)->toolTip(), QRu("длина трубы"));

        // Without a mouse: the name is reached by Tab, Space marks it, Shift+F10 opens its menu, and
        // the description box is wide enough for its caption and a sentence.
        TCalcVarLabel* label = page_->VarPanel()->Label(0);
        page_->activateWindow();
        // The window must be active for focus and key events to reach the label.
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
        label->setFocus(Qt::TabFocusReason);
        // A focused label is underlined.
        QVERIFY(label->font().underline());
        QTest::keyClick(label, Qt::Key_Space);
        QCOMPARE(page_->Model().Syn.MarkSlotOf("x"), 1);
        // A second Space removes the mark: slot 0.
        QTest::keyClick(label, Qt::Key_Space);
        QCOMPARE(page_->Model().Syn.MarkSlotOf("x"), 0);
        auto* menu = page_->findChild<QMenu*>(QStringLiteral("mnuVarName"));
        QTest::keyClick(label, Qt::Key_F10, Qt::ShiftModifier);
        // QTRY_VERIFY waits for the menu to pop up.
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        WithModal(
            guard_, [this] { page_->EditDescription(); },
            [](QWidget* modal) {
                QVERIFY(modal->width() >= CaptionRoom(modal->windowTitle()));
                auto* edit = modal->findChild<QLineEdit*>();
                QVERIFY(edit->width() > edit->fontMetrics().horizontalAdvance(edit->text()));
                qobject_cast<QDialog*>(modal)->reject();
            });
        std::string description;
        // Looked up by the upper-case name "X".
        QVERIFY(Memo()->DescriptionOf("X", description));
        QCOMPARE(description, Ru("длина трубы"));
        page_->CopyVariableName();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("x"));
    }

    void damagedLibraryIsReportedAndKept() {
        QFile file(dir_.filePath(QStringLiteral("z_calc.fns")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("ZTSF garbage that is no library");
        file.close();
        QString message;
        WithModal(
            guard_,
            [this] {
                page_->LoadLibrary();
                // The message appears only after the event loop runs, so the wait happens inside
                // action.
                QTest::qWait(50); // told once the event loop runs
            },
            [&message](QWidget* modal) {
                message = ModalText(modal);
                Reject(modal);
            });
        QVERIFY(!message.isEmpty());
        // All 20 built-in functions are still listed after the damaged file fails to load.
        QCOMPARE(page_->FunctionList()->count(), 20); // the built-ins are all there
    }

    void formulaSetSavedAndLoaded() {
        // An empty line and a comment line must survive the save and the load.
        TypeLines({QStringLiteral("s := a*b ="), QString(), QRu("// площадь")});
        TCalcVarPanel* panel = page_->VarPanel();
        for (const auto& [name, value] : {std::pair{"a", "3"}, std::pair{"b", "4"}}) {
            // As a user does: into the edit, its "0" selected, the value typed over it.
            TChDecEdit* edit = panel->ValueEdit(panel->RowOf(QString::fromLatin1(name)));
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QString::fromLatin1(value));
        }
        const QString path = dir_.filePath(QStringLiteral("set.zcf"));
        // Returns the path directly, so no file dialog opens.
        page_->AskSaveFile = [&](const QString&, bool) { return path; };
        page_->SaveFormulaSet();

        TCalculatorPage other(1);
        other.AskOpenFile = [&](const QString&) { return path; };
        other.LoadFormulaSet();
        // The loaded set is recalculated: 3 × 4 = 12, written after "=".
        QCOMPARE(other.Text(), QRu("s := a*b =12 \n\n// площадь"));
        QCOMPARE(other.findChild<QLineEdit*>(QStringLiteral("edCalcResult"))->text(), QStringLiteral("12"));

        // A set that cannot be read leaves the document alone.
        QFile bad(dir_.filePath(QStringLiteral("bad.zcf")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        // q's value "abc" is not a number, so the set cannot be loaded.
        bad.write("[formula]\r\nCount=1\r\n1=q\r\n[vars]\r\nq=abc\r\n");
        bad.close();
        other.AskOpenFile = [&](const QString&) { return bad.fileName(); };
        WithModal(
            guard_, [&other] { other.LoadFormulaSet(); }, Reject);
        // The failed load leaves the earlier text unchanged.
        QCOMPARE(other.Text(), QRu("s := a*b =12 \n\n// площадь"));
    }

    // Where the page's parts stand in the window.
    static QList<QRect> Layout(QWidget& form) {
        QList<QRect> out;
        for (const char* name : {"CalcMemo", "edCalcResult", "edCalcErr", "lbFuncList", "rgCalcAngle"}) {
            auto* w = form.findChild<QWidget*>(QString::fromLatin1(name));
            // Positions are mapped into the form's coordinates, so two Layout results can be
            // compared directly.
            out << QRect(w->mapTo(&form, QPoint(0, 0)), w->size());
        }
        return out;
    }

    void compactModeInTheWindow() {
        // The form builds its own calculator page; the fixture's page is dropped so only one is
        // shown.
        page_.reset();
        TZeltaCalcForm form(dir_.filePath(QStringLiteral("z_calc.opt")).toStdString(), {});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QSize full = form.size();
        TCalculatorPage* calc = form.Calculator();
        QApplication::processEvents();
        const QList<QRect> before = Layout(form);
        // Kept to check that collapsing and expanding restore the minimum height.
        const int minimumHeight = form.minimumHeight();
        auto* button = calc->findChild<QPushButton*>(QStringLiteral("btnCalcCompact"));
        button->click();
        QVERIFY(calc->IsCompact());
        QCOMPARE(button->text(), QRu("Развернуть"));
        // Collapsed, the window is more than 150 pixels shorter, but the editor and the result
        // stay visible.
        QVERIFY(form.height() < full.height() - 150);
        QVERIFY(calc->Memo()->isVisible());
        QVERIFY(calc->findChild<QLineEdit*>(QStringLiteral("edCalcResult"))->isVisible());
        // Another page gets the whole window back; returning collapses again.
        form.Pages()->setCurrentIndex(2);
        QCOMPARE(form.size(), full);
        form.Pages()->setCurrentIndex(0);
        QVERIFY(form.height() < full.height() - 150);
        QVERIFY(calc->Memo()->height() > 150);
        button->click();
        QCOMPARE(button->text(), QRu("Свернуть"));
        QCOMPARE(form.height(), full.height());
        // Expanded again, the page is laid out as before: nothing lower, nothing cut.
        QApplication::processEvents();
        // Expanded, every part is back where it was.
        QCOMPARE(Layout(form), before);

        // The state is kept in the options and comes back at the next start.
        calc->Collapse();
        QVERIFY(form.SaveOptions());
        TZeltaCalcForm again(dir_.filePath(QStringLiteral("z_calc.opt")).toStdString(), {});
        QVERIFY(again.LoadOptions());
        again.show();
        // Applies the loaded state after show, so the window comes up collapsed.
        again.ApplyShownState();
        QVERIFY(again.Calculator()->IsCompact());
        QVERIFY(again.height() < full.height() - 150);
        // The full height is remembered, so expanding can restore it.
        QCOMPARE(again.Calculator()->Model().UnCompH, full.height());
        // Started collapsed, expanded: laid out as a normal start is.
        again.Calculator()->Expand();
        QApplication::processEvents();
        QCOMPARE(Layout(again), before);
        QCOMPARE(again.minimumHeight(), minimumHeight);
        // Another page gets the window's own minimum height as well.
        again.Pages()->setCurrentIndex(2); // another page gets the window's own minimum too
        QCOMPARE(again.minimumHeight(), minimumHeight);
        // Removed so the saved options do not carry into a later run.
        QFile::remove(dir_.filePath(QStringLiteral("z_calc.opt")));
    }
};

QTEST_MAIN(CalculatorPageTest)
#include "CalculatorPageTest.moc"
