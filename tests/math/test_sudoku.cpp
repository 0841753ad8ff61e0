/*
 * Tests the sudoku window through its cell and candidate boxes, the loadlist combo, the cmmd
 * buttons (0 clears, 1 solves, 2 resets) and the pause, continue, cancel and slow-motion controls.
 * open() caches the cell and candidate boxes of the current form, and it must run again whenever
 * the form is reopened. solveWhile clicks Solve while a 2 ms timer plays the user's part: checking
 * continue, cancelling, typing or closing as the status passes each step. Results are read from
 * cell texts, background colours, the status label and the beep count.
 */
#include "sudokuboards.h"
#include "support/loopwaits.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/alert.h"
#include "common/charlimit.h"
#include "common/formbuilder.h"
#include "math/candidatebox.h"
#include "math/math_sudoku.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace sudoku;

namespace {
// Box backgrounds: white when unmarked, given for starting digits, and solved for digits the
// solver fills in.
const QColor white(255, 255, 255), given(0, 255, 0), solved(0, 150, 0);
// The statuses a paused solve holds, once each and in this order, when it needs one pass.
const QStringList stepNames = {"Initial data",         "Initial excludes",     "Block excludes",     "Row excludes",
                               "Column excludes",      "Single R/C Solutions", "Single Col Solutions",
                               "SubSquare Solutions"};
} // namespace

class TestSudoku : public QObject {
    Q_OBJECT
    Math_sudoku& w() { return FormSlots::get<Math_sudoku>(); }
    template <class T>
    T* child(const QString& name)
    {
        // A missing control is logged by name before its null pointer is used, so a renamed
        // control shows up in the log.
        auto* c = w().form()->findChild<T*>(name);
        if (!c)
            qWarning("no control %s", qPrintable(name));
        return c;
    }
    QLineEdit* cell(int i) { return m_cells[i]; }
    CandidateBox* candidate(int k) { return m_candidates[k]; }
    QCheckBox* check(const char* name) { return child<QCheckBox>(name); }
    QPushButton* button(int i) { return child<QPushButton>(arrayName("cmmd", i)); }
    QString status() { return child<QLabel>("status")->text(); }
    // The Base role is the background of an edit box.
    static QColor back(QWidget* box) { return box->palette().color(QPalette::Base); }

    void open()
    {
        popup("Math_sudoku");
        QVERIFY(w().visible());
        // The pointers belong to the form just opened and go stale when it is unloaded.
        for (int i = 0; i < cellCount; ++i)
            m_cells[i] = child<QLineEdit>(arrayName("cellvalue", i));
        for (int k = 0; k < candidateCount; ++k)
            m_candidates[k] = child<CandidateBox>(arrayName("exclusion", k));
    }
    void choosePuzzle(int n)
    {
        auto* list = child<QComboBox>("loadlist");
        list->setCurrentIndex(n);
        // A program-set index does not emit activated, so the test emits it to load the puzzle the
        // way a user's choice would.
        emit list->activated(n);
    }
    void setBoard(const QStringList& cells)
    {
        // Clear comes first, so the board holds only the given texts.
        button(0)->click();
        for (int i = 0; i < cellCount; ++i)
            cell(i)->setText(cells[i]);
    }
    // Clicks Solve; tick() runs every few milliseconds while the solve
    // yields, the way a user's clicks arrive.
    void solveWhile(const std::function<void()>& tick)
    {
        // The timer lives in this frame, so ticks stop once the click returns at the end of the
        // solve.
        QTimer t;
        t.setInterval(2);
        connect(&t, &QTimer::timeout, tick);
        t.start();
        button(1)->click();
    }
    QStringList texts()
    {
        QStringList t;
        for (int i = 0; i < cellCount; ++i)
            t << cell(i)->text();
        return t;
    }
    // Checks the board's digits without looking at any colours.
    bool boardSolved() { return completeAndConsistent(MemoryBoard(texts())); }

    std::array<QLineEdit*, cellCount> m_cells{};
    std::array<CandidateBox*, candidateCount> m_candidates{};

private Q_SLOTS:
    void init() { open(); }
    void cleanup()
    {
        w().unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void opensOnPuzzleThree()
    {
        QCOMPARE(w().caption(), QString("Sudoku Puzzle Solver"));
        QCOMPARE(texts(), puzzleCells(puzzleText(3)));
        QCOMPARE(child<QComboBox>("loadlist")->currentText(), QString("Select..."));
        // The list has 21 entries, with "Select..." showing.
        QCOMPARE(child<QComboBox>("loadlist")->count(), 21);
        for (int i = 0; i < cellCount; ++i) {
            QCOMPARE(back(cell(i)), white);
            QVERIFY(!cell(i)->isReadOnly());
            QCOMPARE(charLimit(cell(i)), 1);
        }
        for (int k = 0; k < candidateCount; ++k) {
            QCOMPARE(candidate(k)->backColor(), white);
            // The candidate boxes run in nines per cell, showing digits 1 to 9; for example, k =
            // 10 shows 2.
            QCOMPARE(candidate(k)->text(), QString::number(k % 9 + 1));
        }
        QCOMPARE(back(child<QLineEdit>("ccode_4")), given);
        QCOMPARE(child<QLabel>("Label1_6")->text(), QString("Single R/C Excl"));
        QCOMPARE(child<QLineEdit>("slowmo_factor")->text(), QString("1"));
    }

    void puzzlesSolve_data()
    {
        QTest::addColumn<int>("puzzle");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void puzzlesSolve()
    {
        QFETCH(int, puzzle);
        choosePuzzle(puzzle);
        const QStringList givens = puzzleCells(puzzleText(puzzle));
        QCOMPARE(texts(), givens);
        const int beeps = beepCount();
        button(1)->click();
        QCOMPARE(status(), QString("Puzzle Solved!"));
        // Each finished solve beeps exactly once.
        QCOMPARE(beepCount(), beeps + 1);
        QVERIFY(boardSolved());
        for (int i = 0; i < cellCount; ++i) {
            // Givens keep their colour and filled-in cells take the solved colour; every cell
            // becomes read-only.
            QCOMPARE(back(cell(i)), givens[i].isEmpty() ? solved : given);
            QVERIFY(cell(i)->isReadOnly());
        }
        for (int k = 0; k < candidateCount; ++k)
            QVERIFY(candidate(k)->backColor() != white);
    }

    void cleanUpAndEmptyBoard()
    {
        button(0)->click();
        const QStringList typed = {"0", "a", ".", "7"};
        // Junk typed into cells 20 to 22; the 7 in cell 23 is then cleared, leaving only junk on
        // the board.
        for (int i = 0; i < typed.size(); ++i)
            typeInto(cell(20 + i), typed[i]);
        cell(20 + 3)->clear(); // junk only: the clean-up leaves an empty board
        button(1)->click();
        QCOMPARE(status(), QString("No solution!"));
        for (int i = 0; i < cellCount; ++i)
            QCOMPARE(cell(i)->text(), QString());
        for (int k = 0; k < candidateCount; ++k)
            QCOMPARE(candidate(k)->backColor(), white);

        typeInto(cell(23), "7");
        cell(20)->setText("0"); // the clean-up emptied them before
        cell(21)->setText("a");
        cell(22)->setText(".");
        check("pause")->setChecked(true);
        // The clean-up runs before the first held step, so by "Initial data" the junk is gone and
        // the 7 is already given and locked.
        solveWhile([&] {
            if (status() == "Initial data")
                check("cancelbutton")->setChecked(true);
        });
        for (int i = 20; i < 23; ++i) {
            QCOMPARE(cell(i)->text(), QString());
            QCOMPARE(back(cell(i)), white);
        }
        QCOMPARE(cell(23)->text(), QString("7"));
        QCOMPARE(back(cell(23)), given);
        QVERIFY(cell(23)->isReadOnly());
    }

    void pauseHoldsEachStep()
    {
        choosePuzzle(1);
        button(1)->click(); // solved: a second solve takes one pass
        check("pause")->setChecked(true);
        QStringList held;
        int ticks = 0;
        bool controlsRight = true;
        // Each tick records a new status, and after three ticks on the same status it checks
        // continue. The solver clears continue when it takes it, so a checked box means the step
        // has not moved on yet.
        solveWhile([&] {
            if (status() == "Puzzle Solved!")
                return;
            // While held, Clear, Solve, Reset and the puzzle list must be disabled, and the
            // pause-time controls enabled.
            controlsRight = controlsRight && !button(0)->isEnabled() && !button(1)->isEnabled()
                         && !button(2)->isEnabled() && !child<QComboBox>("loadlist")->isEnabled()
                         && check("continue")->isEnabled() && check("cancelbutton")->isEnabled()
                         && check("slowmo")->isEnabled() && child<QLineEdit>("slowmo_factor")->isEnabled();
            if (check("continue")->isChecked())
                return; // not yet taken by the solver
            if (held.isEmpty() || held.last() != status()) {
                held << status();
                ticks = 0;
            } else if (++ticks == 3) {
                check("continue")->setChecked(true);
            }
        });
        QCOMPARE(held, stepNames);
        QCOMPARE(status(), QString("Puzzle Solved!"));
        QVERIFY(!check("continue")->isChecked());
        QVERIFY(controlsRight);
        QVERIFY(button(1)->isEnabled());
        QVERIFY(child<QComboBox>("loadlist")->isEnabled());
    }

    void cancelLeavesTheBoard()
    {
        check("pause")->setChecked(true);
        QStringList board;
        QList<QColor> marks;
        // Every step before "Row excludes" is continued. There, the board and marks are recorded
        // once and the solve is cancelled.
        solveWhile([&] {
            if (status() != "Row excludes") {
                check("continue")->setChecked(true);
                return;
            }
            if (!board.isEmpty())
                return;
            board = texts();
            for (int k = 0; k < candidateCount; ++k)
                marks << candidate(k)->backColor();
            check("cancelbutton")->setChecked(true);
        });
        QVERIFY(!board.isEmpty());
        // The cancel box is cleared again after the solve stops.
        QVERIFY(!check("cancelbutton")->isChecked());
        QCOMPARE(status(), QString("Row excludes"));
        QCOMPARE(texts(), board);
        for (int k = 0; k < candidateCount; ++k)
            QCOMPARE(candidate(k)->backColor(), marks[k]);
        QVERIFY(button(1)->isEnabled());
    }

    void resetAndClear()
    {
        choosePuzzle(1);
        button(1)->click();
        // Reset restores puzzle 1's givens and clears the status, the colours and the read-only
        // state.
        button(2)->click(); // Reset
        QCOMPARE(texts(), puzzleCells(puzzleText(1)));
        QCOMPARE(status(), QString());
        for (int i = 0; i < cellCount; ++i) {
            QCOMPARE(back(cell(i)), white);
            QVERIFY(!cell(i)->isReadOnly());
        }
        for (int k = 0; k < candidateCount; ++k)
            QCOMPARE(candidate(k)->backColor(), white);

        button(1)->click();
        QCOMPARE(status(), QString("Puzzle Solved!"));
        // Clear empties the cells but leaves the last status.
        button(0)->click(); // Clear
        QCOMPARE(texts().join(QString()), QString());
        QCOMPARE(status(), QString("Puzzle Solved!"));
        for (int i = 0; i < cellCount; ++i)
            QVERIFY(!cell(i)->isReadOnly());
    }

    void marksShowTheirRule()
    {
        setBoard(lonelyOneBoard());
        button(1)->click();
        QCOMPARE(status(), QString("No solution!"));
        const auto colourOf = [&](int row, int column, int digit) {
            // Candidate index is 9 × cell + digit − 1; for example, row 0, column 0, digit 2 is
            // box 9 × cellAt(0, 0) + 1.
            return candidate(9 * cellAt(row, column) + digit - 1)->backColor();
        };
        // The ccode boxes form the legend: each rule's colour must match its legend box.
        const auto legend = [&](int i) { return back(child<QLineEdit>(arrayName("ccode", i))); };
        QCOMPARE(colourOf(3, 1, 5), legend(DataExcl));
        QCOMPARE(colourOf(4, 0, 1), legend(BlockExcl));
        QCOMPARE(colourOf(1, 0, 1), legend(RowExcl));
        QCOMPARE(colourOf(0, 1, 1), legend(ColumnExcl));
        QCOMPARE(colourOf(0, 0, 2), legend(SingleExcl));
        QCOMPARE(colourOf(0, 0, 2), QColor(50, 0, 100));
        QCOMPARE(colourOf(0, 4, 2), white);
        QCOMPARE(cell(cellAt(0, 0))->text(), QString("1"));
        QCOMPARE(back(cell(cellAt(0, 0))), solved);
        QCOMPARE(back(cell(cellAt(3, 1))), given);
    }

    void contradictionHasNoSolution()
    {
        QStringList cells = puzzleCells(puzzleText(1));
        // Two 5s in row 0 make the board contradictory.
        cells[cellAt(0, 0)] = "5";
        cells[cellAt(0, 8)] = "5";
        setBoard(cells);
        const int beeps = beepCount();
        button(1)->click();
        QCOMPARE(status(), QString("No solution!"));
        QCOMPARE(beepCount(), beeps + 1);
    }

    void otherCharacterTypedDuringSolve()
    {
        check("pause")->setChecked(true);
        const int free = 0; // puzzle 3's first cell is empty
        QVERIFY(cell(free)->text().isEmpty());
        solveWhile([&] {
            if (check("continue")->isChecked())
                return;
            // An "x" is put into the empty first cell during the solve. At "Column excludes" the
            // pause is turned off, so the solve runs to the end without stopping.
            if (status() == "Initial excludes" && cell(free)->text().isEmpty())
                cell(free)->setText("x");
            if (status() == "Column excludes")
                check("pause")->setChecked(false);
            else
                check("continue")->setChecked(true);
        });
        QCOMPARE(status(), QString("Puzzle Solved!"));
        QVERIFY(boardSolved());
    }

    void slowMotionWaitsPerMark()
    {
        // One given: 1 input, 9 own, 8 block, 6 row and 6 column marks.
        setBoard(cellsWith({{0, 0, 5}}));
        check("slowmo")->setChecked(true);
        child<QLineEdit>("slowmo_factor")->setText("3.5");
        QElapsedTimer t;
        t.start();
        button(1)->click();
        QCOMPARE(status(), QString("No solution!"));
        // The marks listed above total 1 + 9 + 8 + 6 + 6 = 30, so factor 3.5 must take at least 30
        // × 40 ms.
        QVERIFY2(t.elapsed() >= 30 * 40, qPrintable(QString::number(t.elapsed())));

        // A factor that is not a number gives no wait at all.
        child<QLineEdit>("slowmo_factor")->setText("no number");
        setBoard(cellsWith({{0, 0, 5}}));
        LoopWaits waits;
        button(1)->click();
        QCOMPARE(status(), QString("No solution!"));
        QCOMPARE(waits.count(), 0); // no mark waited
    }

    void closingDuringAWait_data()
    {
        QTest::addColumn<bool>("slowMotion");
        QTest::newRow("paused") << false;
        QTest::newRow("slow motion") << true;
    }
    void closingDuringAWait()
    {
        QFETCH(bool, slowMotion);
        if (slowMotion) {
            check("slowmo")->setChecked(true);
            child<QLineEdit>("slowmo_factor")->setText("100");
        } else {
            check("pause")->setChecked(true);
        }
        QElapsedTimer t;
        t.start();
        LoopWaits waits;
        // Ticks stop acting once the form is gone or the solve has aborted. The close comes after
        // 100 ms of slow motion at factor 100, or at "Block excludes" when paused. The waits
        // counter restarts at the close, so a count of 0 means no wait began after it.
        solveWhile([&] {
            if (!w().isLoaded() || w().aborted())
                return;
            if (slowMotion ? t.elapsed() > 100 : status() == "Block excludes") {
                w().unload();
                waits.restart();
            } else if (!slowMotion) {
                check("continue")->setChecked(true);
            }
        });
        // The wait under way ended with the close, and no other began.
        QCOMPARE(waits.count(), 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w().isLoaded());
        QVERIFY(!w().solving());

        // The reopened form starts on puzzle 3 and solves it.
        open();
        QCOMPARE(texts(), puzzleCells(puzzleText(3)));
        button(1)->click();
        QCOMPARE(status(), QString("Puzzle Solved!"));
    }
};

VOLTARIS_TEST(TestSudoku);
#include "test_sudoku.moc"
