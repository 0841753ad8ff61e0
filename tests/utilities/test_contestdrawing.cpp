/*
 * Drives the contest-drawing window through its controls and checks its helpers directly. Each
 * test opens the window over fresh temporary folders. load() answers the file chooser that
 * Command1 raises. draw() sets the count in wselects and clicks Command2, and the tests read both
 * text boxes back line by line. contestantLine, winnerLine and drawWinners are called on their
 * own, with a seeded RandomSource. Limits are covered too: a 40,000-line list, cost growth over
 * sizes, a file refused past 16 MiB, and binary or very long input.
 */
#include "support/costgrowth.h"
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/modal.h"
#include "support/tempfolders.h"
#include "support/testmain.h"
#include "support/typing.h"

#include "common/randomsource.h"
#include "utilities/contestlist.h"
#include "utilities/util_contestdrawing.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <set>

namespace {
// The one form instance that popup() loads in init() and cleanup() unloads.
Util_contestdrawing& window()
{
    return FormSlots::get<Util_contestdrawing>();
}

template <class W>
W* ctl(const QString& name)
{
    return controlOf<W>(window(), name);
}

QLineEdit* wselects()
{
    return ctl<QLineEdit>("wselects");
}

QStringList boxLines(const char* name)
{
    // A final newline leaves an empty last piece, dropped so that an empty box gives an empty list
    // rather than one empty line.
    QStringList lines = ctl<QPlainTextEdit>(name)->toPlainText().split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void draw(const QString& wanted)
{
    wselects()->setText(wanted);
    ctl<QPushButton>("Command2")->click();
}

QByteArray contestantList(int n)
{
    QByteArray list;
    // Each line has two words, so n lines give n contestants.
    for (int i = 1; i <= n; ++i)
        list += "Contestant" + QByteArray::number(i) + " X\r\n";
    return list;
}

// The positions of the winner lines shown.
std::vector<int> winners()
{
    std::vector<int> out;
    for (const QString& line : boxLines("winnerlist"))
        out.push_back(line.section(u' ', 0, 0).toInt());
    return out;
}
} // namespace

class TestContestDrawing : public QObject {
    Q_OBJECT
    std::unique_ptr<TempFolders> folders;

    void load(const QByteArray& bytes)
    {
        // The list is always written as list.txt in the work folder, so the chooser's start folder
        // can be compared with it.
        const QString path = QDir::toNativeSeparators(writeFile(folders->workFile("list.txt"), bytes));
        FileChoiceAnswer pick(path);
        ctl<QPushButton>("Command1")->click();
        // The chooser must be asked exactly once, with this title, the work folder and a *.txt
        // mask.
        QCOMPARE(pick.asked(), 1);
        QCOMPARE(pick.choosers.at(0).title, QStringLiteral("Select contestant file"));
        QCOMPARE(QDir(pick.choosers.at(0).folder), QDir(folders->work()));
        QCOMPARE(pick.choosers.at(0).mask, QStringLiteral("*.txt"));
    }

private Q_SLOTS:
    void init()
    {
        // The folders exist before the window loads and are released only after it unloads in
        // cleanup().
        folders = std::make_unique<TempFolders>();
        popup("Util_contestdrawing");
        QVERIFY(window().isLoaded());
    }
    void cleanup()
    {
        window().unload();
        folders.reset();
    }

    void reading_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("shown");
        // The first word fills a field of 24: "Ada" plus 20 pad plus one blank is 24, then two
        // blanks and the second word.
        const QString pad(20, u' ');
        QTest::newRow("two words")
            << QByteArray("Ada Lovelace\r\nAlan Turing\r\n")
            << QStringList{"Ada" + pad + " " + "  Lovelace", "Alan" + pad + "  Turing"};
        // Leading blanks and blank or all-blank lines give no contestant, a third word is dropped,
        // and a lone CR ends a line; "X" with no second word still gets its two blanks.
        QTest::newRow("blanks and further words")
            << QByteArray("   Grace    Hopper  USN\n\n   \nX\r")
            << QStringList{"Grace" + QString(19, u' ') + "  Hopper", "X" + QString(23, u' ') + "  "};
        // A 30-character first word is cut to its first 24.
        QTest::newRow("long first word")
            << QByteArray("Abcdefghijklmnopqrstuvwxyz0123 second")
            << QStringList{"Abcdefghijklmnopqrstuvwx  second"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    // Through the window: the list box shows each contestant's line.
    void reading()
    {
        QFETCH(QByteArray, bytes);
        load(bytes);
        QTEST(boxLines("ctext"), "shown");
    }

    void lines()
    {
        const Contestant c{QStringLiteral("Abcdefghijklmnopqrstuvwxyz0123"), QStringLiteral("B")};
        QCOMPARE(contestantLine(c), QStringLiteral("Abcdefghijklmnopqrstuvwx  B\r\n"));
        // A winner line is the position padded to four digits, a blank, then the contestant line;
        // 12345 keeps all five digits.
        QCOMPARE(winnerLine(7, {QStringLiteral("A"), QString()}), "0007 A" + QString(23, u' ') + "  \r\n");
        QCOMPARE(winnerLine(12345, {QStringLiteral("A"), QStringLiteral("B")}).left(6), QStringLiteral("12345 "));
    }

    // Distinct winners from a partial shuffle: all positions, each once,
    // in every order the seeds give.
    void drawIsDistinct()
    {
        // A fixed seed makes the run repeat, and 200 draws of four should reach all 4! = 24
        // orders.
        RandomSource random(7);
        std::set<std::vector<int>> orders;
        for (int i = 0; i < 200; ++i) {
            const std::vector<int> w = drawWinners(4, 4, random);
            QCOMPARE(std::set<int>(w.begin(), w.end()), std::set<int>({1, 2, 3, 4}));
            orders.insert(w);
        }
        QCOMPARE(int(orders.size()), 24);
        // For these calls the result is as long as the smaller argument, and empty when either is
        // 0 or -1.
        QCOMPARE(drawWinners(3, 9, random).size(), size_t(3));
        QVERIFY(drawWinners(0, 5, random).empty());
        QVERIFY(drawWinners(5, -1, random).empty());
    }

    // Before any list: the count becomes "0" and nothing is listed.
    void drawBeforeLoad()
    {
        // Stale text shows that a draw with no list still empties the winner box.
        ctl<QPlainTextEdit>("winnerlist")->setPlainText("stale");
        draw("1");
        QCOMPARE(wselects()->text(), QStringLiteral("0"));
        QCOMPARE(boxLines("winnerlist"), QStringList());
    }

    void drawAll_data()
    {
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("drawn");
        // setText skips the box's key filtering, as a paste would. A count above the list's three
        // is cut to 3, even 1e300. Letters or a negative number draw nothing and stay as they
        // were.
        QTest::newRow("5 of 3") << "5" << "3" << 3;
        QTest::newRow("3 of 3") << "3" << "3" << 3;
        QTest::newRow("2 of 3") << "2" << "2" << 2;
        QTest::newRow("pasted huge") << "1e300" << "3" << 3;
        QTest::newRow("pasted letters") << "abc" << "abc" << 0;
        QTest::newRow("pasted negative") << "-4" << "-4" << 0;
    }
    void drawAll()
    {
        QFETCH(QString, wanted);
        QFETCH(int, drawn);
        // The two "Ann A" lines stay separate contestants at positions 1 and 3; Bob is 2.
        load("Ann A\r\nBob B\r\nAnn A\r\n");
        draw(wanted);
        QTEST(wselects()->text(), "after");
        const std::vector<int> w = winners();
        QCOMPARE(int(w.size()), drawn);
        QCOMPARE(int(std::set<int>(w.begin(), w.end()).size()), drawn);
        const QStringList lines = boxLines("winnerlist");
        for (size_t k = 0; k < w.size(); ++k) {
            // For example, a winner at 2 is expected as "0002 Bob", 21 blanks, two blanks and "B".
            const QString name = w[k] == 2 ? QStringLiteral("Bob") : QStringLiteral("Ann");
            QCOMPARE(lines[qsizetype(k)], QStringLiteral("%1 ").arg(w[k], 4, 10, QChar('0')) + name
                                              + QString(21, u' ') + "  " + name.left(1));
        }
    }

    // Two draws in a row differ (no re-seed from the clock between them).
    void drawsDiffer()
    {
        QByteArray list;
        for (int i = 1; i <= 50; ++i)
            list += "Name" + QByteArray::number(i) + "\n";
        load(list);
        draw("10");
        const std::vector<int> first = winners();
        draw("10");
        QVERIFY(winners() != first);
    }

    // The winner count box: digits only; Enter or leaving it turns a count
    // of 0 into 1.
    void winnerCountBox()
    {
        QLineEdit* box = wselects();
        // Only digits get in, so of "a0-." just "0" is left.
        retype(box, "a0-.");
        QCOMPARE(box->text(), QStringLiteral("0"));
        pressEnter(box);
        QCOMPARE(box->text(), QStringLiteral("1"));
        retype(box, "12");
        pressEnter(box);
        QCOMPARE(box->text(), QStringLiteral("12"));
        retype(box, "0");
        leaveBox(box);
        QCOMPARE(box->text(), QStringLiteral("1"));
        giveFocus(box);
        // An empty paste followed by leaving the box still leaves 1.
        paste(box, "");
        leaveBox(box);
        QCOMPARE(box->text(), QStringLiteral("1"));
    }

    // Thousands of contestants, no cap at 1,000 or 32,767, all drawn at once.
    void largeList()
    {
        load(contestantList(40000));
        QCOMPARE(int(window().contestants().size()), 40000);
        draw("40000");
        const std::vector<int> w = winners();
        QCOMPARE(int(std::set<int>(w.begin(), w.end()).size()), 40000);
        // The second field of a winner line is the contestant's first word.
        QVERIFY(boxLines("winnerlist").first().section(u' ', 1, 1).startsWith(QStringLiteral("Contestant")));
    }

    // Loading a list and drawing every contestant costs in proportion to the
    // list's length: the draw does not slow down as the list is used up, nor
    // do the boxes as they fill.
    void costGrowsWithTheList()
    {
#ifdef __SANITIZE_ADDRESS__
        // The checked build holds freed memory back and takes fresh pages
        // for every allocation, whose cost swings with the machine's load.
        QSKIP("costs are compared in the normal build");
#endif
        auto size = [this](int n) {
            const QByteArray list = contestantList(n);
            // Each run reloads and draws the whole list, and counts as done only when both sizes
            // match n, so a run that did nothing fails.
            return CostGrowth::Size{QStringLiteral("%1 contestants").arg(n), [this, list, n] {
                                        load(list);
                                        draw(QString::number(n));
                                        return int(window().contestants().size()) == n &&
                                               int(boxLines("winnerlist").size()) == n;
                                    }};
        };
        // Each size is eight times the last, so cost linear in the list grows about eightfold per
        // step.
        const CostGrowth g = CostGrowth::measure({size(625), size(5000), size(40000)}, 24);
        QVERIFY2(g.ok, qPrintable(g.report));
        qInfo("%s", qPrintable(g.report));
    }

    // A list past the cap is refused whole, with the cap named; the list
    // shown before stays.
    void oversizedList()
    {
        load("Alice A\r\nBob B\r\n");
        QCOMPARE(int(window().contestants().size()), 2);
        // Set up before the load, so the alert that the load raises is answered.
        ModalAnswer alert("Command1_0");
        alert.setWindowName("Z_alert");
        // "Carol C\r\n" adds 9 bytes, putting the file just over 16 MiB.
        load("Carol C\r\n" + QByteArray(16 * 1024 * 1024, 'w'));
        QTRY_VERIFY(alert.answered());
        QVERIFY(alert.text().contains("list.txt"));
        QVERIFY(alert.text().contains("16 MiB"));
        // The refused file leaves the earlier two contestants.
        QCOMPARE(int(window().contestants().size()), 2);
    }

    // Files that are no list: loaded as far as they hold words, never a crash.
    void oddFiles()
    {
        // 4096 bytes of varied values, control and high bytes among them.
        QByteArray binary;
        for (int i = 0; i < 4096; ++i)
            binary += char(i * 37 % 256);
        load(binary);
        QVERIFY(!window().contestants().empty());
        // A first word of 2 MiB, under the cap, is kept whole in the list, though its box line
        // shows only 24 characters.
        load(QByteArray(2 * 1024 * 1024, 'w') + " second\nnext line\n");
        QCOMPARE(int(window().contestants().size()), 2);
        QCOMPARE(window().contestants()[0].first.size(), 2 * 1024 * 1024);
        QCOMPARE(boxLines("ctext").at(0), QString(24, u'w') + "  second");
        draw("2");
        QCOMPARE(winners().size(), size_t(2));
        // A folder chosen in place of a file keeps the list.
        FileChoiceAnswer pick(QDir::toNativeSeparators(folders->work()));
        ctl<QPushButton>("Command1")->click();
        QCOMPARE(int(window().contestants().size()), 2);
    }
};

VOLTARIS_TEST(TestContestDrawing);
#include "test_contestdrawing.moc"
