// The slices of the windows' long work that serves the event loop, run
// through the windows at full size: the CPU time of the longest stretch
// between two passes of the event loop, its share of the work's CPU time
// (what the tests judge, at a smaller size) and the longest wall-clock gap
// a user would see.
//
//   bench_slices              every one at full size
//   bench_slices pkp|net|units|checksum|fill
//                             one of them
//   bench_slices --smoke      all at a small size, their results checked
//
// pkp: a pick-and-place export of 200,000 placements read, merged with its
// parts list and written; net: a netlist of 200,000 nets read, sorted and
// listed; units: a 15 MB unit table read as the converter loads; checksum:
// an 8 MB HEX file hashed, checked and shown; fill: a 16 MB text into a
// text box. The prime list, the tab stripper and the pulse timer report
// theirs in bench_textruns and bench_pulsetimer.

#include "bench/benchkit.h"
#include "bench/program.h"
#include "support/filechoice.h"
#include "support/findcontrol.h"
#include "support/tempfolders.h"

#include "app/a_main.h"
#include "common/paths.h"
#include "common/slicedtext.h"
#include "common/timeslice.h"
#include "common/toolwindow.h"
#include "math/math_unit.h"
#include "math/pic_checksummer.h"
#include "utilities/util_netcruncher.h"
#include "utilities/util_pkptocohu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <cstdio>

namespace {

void click(ToolWindow& w, const char* button, const QString& chosen)
{
    FileChoiceAnswer pick(chosen);
    controlOf<QPushButton>(w, button)->click();
}

void pkp(int n, const TempFolders& folders)
{
    QByteArray board, parts;
    for (int i = 1; i <= n; ++i) {
        board += "\"R" + QByteArray::number(i) + "\",\"1k\",\"R\"," + (i % 2 ? "TOP" : "BOT") + ",0," +
                 QByteArray::number(i) + ",0\r\n";
        parts += "R" + QByteArray::number(i) + ",P" + QByteArray::number(i) + "\r\n";
    }
    const QString boardFile = writeFile(folders.workFile("big.pkp"), board);
    const QString partsFile = writeFile(folders.workFile("big.csv"), parts + "X1,extra\r\n");
    popup("Util_pkptocohu");
    auto& w = FormSlots::get<Util_pkptocohu>();
    bench::reportSlices(qPrintable(QStringLiteral("pkp %1 placements").arg(n)), [&] {
        click(w, "Command1_0", boardFile);
        click(w, "Command1_1", partsFile);
        controlOf<QPushButton>(w, "Command1_2")->click();
    });
    const QByteArray top = readFile(folders.workFile("big_TOP.TXT"));
    const QByteArray last = "R" + QByteArray::number(n - 1) + '\t' + QByteArray::number(n - 1) + "\t0\t0\tP" +
                            QByteArray::number(n - 1) + "\r\n";
    bench::Verdict& v = bench::verdict();
    v.check(top.count('\n') == n / 2 + 3 && top.endsWith(last), "pkp: %lld top file lines of %d",
            qint64(top.count('\n')), n / 2 + 3);
    v.check(controlOf<QPlainTextEdit>(w, "topdata")->document()->blockCount() == n / 2 + 3, "pkp: %d top lines shown",
            controlOf<QPlainTextEdit>(w, "topdata")->document()->blockCount());
    const QString orphans = controlOf<QPlainTextEdit>(w, "orphans")->toPlainText();
    v.check(orphans == QStringLiteral("X1\textra"), "pkp: orphans \"%s\"", qPrintable(orphans.left(60)));
    w.unload();
}

void net(int n, const TempFolders& folders)
{
    QByteArray big = "*netlist\n";
    for (int i = n; i > 0; --i)
        big += "N" + QByteArray::number(i) + ",2\nU" + QByteArray::number(i) + ",1\nR" + QByteArray::number(i) +
               ",2\n\n";
    big += "*gates\n";
    const QString path = writeFile(folders.workFile("large.TXT"), big);
    popup("Util_netcruncher");
    auto& w = FormSlots::get<Util_netcruncher>();
    controlOf<QCheckBox>(w, "asort")->setChecked(true);
    bench::reportSlices(qPrintable(QStringLiteral("net %1 nets").arg(n)), [&] { click(w, "cmmd_0", path); });
    auto* nets = controlOf<QComboBox>(w, "netlister");
    const QString nodes = controlOf<QPlainTextEdit>(w, "netspec_3")->toPlainText();
    bench::verdict().check(nets->count() == n && nets->itemText(0) == QStringLiteral("N1") &&
                               nodes == QStringLiteral("R1,2\nU1,1"),
                           "net: %d nets listed of %d, first \"%s\" with \"%s\"", int(nets->count()), n,
                           qPrintable(nets->itemText(0)), qPrintable(nodes.left(40)));
    w.unload();
}

void units(int bytes)
{
    // 90 units of group 1 among the first 9000 lines, headings after them,
    // and a furlong last.
    QByteArray big;
    for (int i = 0; big.size() < bytes; ++i)
        big += i % 100 || i >= 9000 ? QByteArray("# padding line of a very long unit table, skipped as a heading\r\n")
                                    : "1 u" + QByteArray::number(i / 100) + " 1\r\n";
    writeFile(joinpath(apppath(), QStringLiteral("units.udb")), big + "1 furlong 0.004970969538\r\n");
    auto& w = FormSlots::get<Math_unit>();
    w.unload();
    bench::reportSlices(qPrintable(QStringLiteral("units %1 bytes").arg(big.size())), [] { popup("Math_unit"); });
    auto* first = w.form()->findChild<QComboBox*>(QStringLiteral("unitselector_0"));
    auto* second = w.form()->findChild<QComboBox*>(QStringLiteral("unitselector_1"));
    bench::verdict().check(first->count() == 91 && second->itemText(90) == QStringLiteral("furlong"),
                           "units: %d units, the last \"%s\"", int(first->count()), qPrintable(second->itemText(90)));
    w.unload();
}

void checksum(int bytes, const TempFolders& folders)
{
    // Program records over and over, a comment after each.
    QByteArray hex;
    for (int i = 0; hex.size() < bytes; ++i) {
        const int address = (i * 16) % 0x800;
        QByteArray line = ":10" + QByteArray::number(address, 16).rightJustified(4, '0').toUpper() + "00";
        int sum = 0x10 + (address & 0xFF) + (address >> 8);
        for (int b = 0; b < 16; ++b) {
            line += QByteArray::number((i + b) & 0x0F, 16).rightJustified(2, '0').toUpper();
            sum += (i + b) & 0x0F;
        }
        line += QByteArray::number((0x100 - (sum & 0xFF)) & 0xFF, 16).rightJustified(2, '0').toUpper();
        hex += line + "\r\n; record " + QByteArray::number(i) + "\r\n";
    }
    hex += ":00000001FF\r\n";
    const int records = int(hex.count(':')) - 1;
    const QString path = writeFile(folders.workFile("large.hex"), hex);
    popup("PIC_checksummer");
    auto& w = FormSlots::get<PIC_checksummer>();
    bench::reportSlices(qPrintable(QStringLiteral("checksum %1 bytes").arg(hex.size())),
                        [&] { click(w, "Command1", path); });
    auto* comments = controlOf<QPlainTextEdit>(w, "comment");
    const QString errors = controlOf<QPlainTextEdit>(w, "errorbox")->toPlainText();
    bench::verdict().check(comments->blockCount() == records + 1 && errors.startsWith(u"No errors detected"),
                           "checksum: %d comment lines of %d records, \"%s\"", comments->blockCount(), records,
                           qPrintable(errors.left(60)));
    w.unload();
}

void fill(int bytes)
{
    QByteArray text;
    int lines = 0;
    for (; text.size() < bytes; ++lines)
        text += QByteArray(lines % 50, 'z') + QByteArray::number(lines) + "\r\n";
    QPlainTextEdit box;
    bool done = false;
    bench::reportSlices(qPrintable(QStringLiteral("fill %1 bytes").arg(text.size())), [&] {
        TimeSlicer slicer;
        done = fillTextBox(&box, text, false, slicer);
    });
    const QString last = box.document()->findBlockByNumber(lines - 1).text();
    bench::verdict().check(done && box.blockCount() == lines + 1 && last.endsWith(QString::number(lines - 1)),
                           "fill: %d blocks for %d lines, the last \"%s\"", box.blockCount(), lines,
                           qPrintable(last.right(20)));
}

} // namespace

int main(int argc, char** argv)
{
    bench::Program program(argc, argv);
    const TempFolders& folders = program.folders;
    mainWindow().show();
    const bool smoke = bench::smokeRun(argc, argv);
    const QString only = argc > 1 && !smoke ? QString::fromLatin1(argv[1]) : QString();
    const auto wanted = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    if (wanted("pkp"))
        pkp(smoke ? 2000 : 200000, folders);
    if (wanted("net"))
        net(smoke ? 2000 : 200000, folders);
    if (wanted("units"))
        units(smoke ? 1 << 20 : 15 << 20);
    if (wanted("checksum"))
        checksum(smoke ? 64 << 10 : 8 << 20, folders);
    if (wanted("fill"))
        fill(smoke ? 64 << 10 : 16 << 20);
    destroyMainWindow();
    return bench::verdict().exitCode();
}
