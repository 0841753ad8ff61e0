/*
 * Loads an Ant16 CSV capture and prints a timing chart of its chosen channels to a PDF. Load reads
 * only the header, filling the heading box and renaming each channel's check box after the
 * capture's own channel names. Print reads the whole file again and collects the form's state
 * through options(), so names edited on the form reach the chart. It then checks the capture
 * before the options, asks for the output file and has ant16 build and paint the chart. The PDF is
 * written to disk only after it is complete in memory.
 */
#include "util_ant16print.h"

#include "common/alert.h"
#include "common/commondialog.h"
#include "common/files.h"
#include "common/formbuilder.h"
#include "common/paths.h"
#include "common/regularfile.h"
#include "common/textlines.h"
#include "common/verror.h"
#include "common/z_selectfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QBuffer>
#include <QPdfWriter>
#include <QPushButton>

#include <array>

namespace {
// A capture is about 70 kB; far larger files are read only this far.
constexpr qint64 maxCaptureBytes = 64 * 1024 * 1024;
const QString title = QStringLiteral("Ant16 to PDF printer");
// The tick-marks check box takes the slot just past the last channel, which is why channelselect
// has channels + 1 entries.
constexpr int tickIndex = ant16::channels;
} // namespace

struct Util_ant16print::Ui : Controls {
    // Buttons are placed only at indices 0, 3, 4 and 5, and cmmd_Click switches on those same
    // indices; the other entries stay null.
    std::array<QPushButton*, 6> cmmd{};
    std::array<QCheckBox*, ant16::channels + 1> channelselect{};
    QLineEdit* Heading = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* resolution = nullptr;
    QComboBox* units = nullptr;
    QLineEdit* tickfrequency = nullptr;
};

Util_ant16print::Util_ant16print() : ToolWindow(QStringLiteral("Util_ant16print"), QSize(9000, 3900))
{
}

Util_ant16print::Ui* Util_ant16print::ui() const
{
    return controls<Ui>();
}

void Util_ant16print::build(QWidget* form)
{
    form->setWindowTitle(QStringLiteral("ANT16 CSV to PDF (11x17 @ 1200 DPI)"));
    auto* u = makeControls<Ui>();
    for (int i = 0; i < ant16::channels; ++i) {
        // Channels fill columns of eight, with i / 8 choosing the column and i % 8 the row;
        // channel 10, for example, sits in column 1, row 2, at left 2400 and top 720.
        auto* c = place<QCheckBox>(form, arrayName(QStringLiteral("channelselect"), i), 120 + 2280 * (i / 8),
                                   120 + 300 * (i % 8), 2160, 255);
        c->setText(QStringLiteral("Channel %1").arg(i));
        u->channelselect[size_t(i)] = c;
    }
    auto* ticks = place<QCheckBox>(form, arrayName(QStringLiteral("channelselect"), tickIndex), 4800, 1080, 1800, 255);
    ticks->setText(QStringLiteral("Tick marks"));
    u->channelselect[tickIndex] = ticks;

    const std::pair<int, const char*> buttons[] = {{0, "Load"}, {3, "Print"}, {4, "All"}, {5, "None"}};
    for (const auto& [index, caption] : buttons) {
        // Index 3 maps to slot 1, 4 to 2 and 5 to 3, and slot % 2 and slot / 2 pick column and
        // row: Print lands at (6000, 120) and None at (6000, 600).
        const int slot = index == 0 ? 0 : index - 2; // 0, 1, 2, 3 on the form
        auto* b = place<QPushButton>(form, arrayName(QStringLiteral("cmmd"), index), 4800 + 1200 * (slot % 2),
                                     120 + 480 * (slot / 2), 1095, 375);
        b->setText(QString::fromLatin1(caption));
        // The index is captured by value, so each button keeps its own number after the loop moves
        // on.
        on(b, &QPushButton::clicked, [this, i = index] { cmmd_Click(i); });
        u->cmmd[size_t(index)] = b;
    }

    placeLabel(form, QStringLiteral("Sample time:"), 4800, 1500, 1215, 255, QStringLiteral("Label1"));
    u->resolution = place<QLineEdit>(form, QStringLiteral("resolution"), 6120, 1470, 855, 315);
    u->resolution->setText(QStringLiteral("100"));
    u->units = place<QComboBox>(form, QStringLiteral("units"), 7080, 1470, 855, 315);
    u->units->addItems({QStringLiteral("nS"), QStringLiteral("uS"), QStringLiteral("mS")});
    placeLabel(form, QStringLiteral("Samples/tick:"), 4800, 1920, 1215, 255, QStringLiteral("Label2"));
    u->tickfrequency = place<QLineEdit>(form, QStringLiteral("tickfrequency"), 6120, 1890, 855, 315);
    u->tickfrequency->setText(QStringLiteral("100"));

    placeLabel(form, QStringLiteral("Heading:"), 120, 2640, 1215, 255, QStringLiteral("Label3"));
    u->Heading = place<QLineEdit>(form, QStringLiteral("Heading"), 120, 2880, 8760, 315);
    u->Text1 = place<QLineEdit>(form, QStringLiteral("Text1"), 120, 3360, 8760, 315);
    setOutputBox(u->Text1);
}

void Util_ant16print::onLoad()
{
    auto* u = ui();
    for (int i = 0; i < ant16::channels; ++i)
        u->channelselect[size_t(i)]->setChecked(false);
    // A default path is set before any Load, so Print can run at once when that file exists;
    // printtiming beeps when it does not.
    m_filename = joinpath(worktemp(), QStringLiteral("ant16.csv"));
    u->units->setCurrentIndex(0);
}

void Util_ant16print::cmmd_Click(int index)
{
    auto* u = ui();
    switch (index) {
    case 0:
        load();
        break;
    case 3:
        if (!m_filename.isEmpty())
            printtiming();
        break;
    case 4:
    case 5:
        for (int i = 0; i < ant16::channels; ++i)
            u->channelselect[size_t(i)]->setChecked(index == 4);
        break;
    default:
        break;
    }
}

void Util_ant16print::load()
{
    const QString path =
        selectfile(QString(), QStringLiteral("*.csv"), worktemp(), QStringLiteral("Select Ant16 CSV file"));
    // ui() is checked again because the window may close while the chooser is open.
    if (path.isEmpty() || !ui())
        return;
    const TextLines file = readTextLines(path, maxCaptureBytes, TextLines::NoLines);
    if (file.status == TextLines::TooLarge)
        alertbox(title, toolargetext(path, maxCaptureBytes), 0);
    if (!file.ok())
        return;
    const ant16::Header h = ant16::readHeader(file.lines);
    // A file that is not a capture is ignored without a message, and the previous file and names
    // are kept.
    if (h.status == ant16::Header::NotCapture)
        return;
    if (h.status == ant16::Header::Short) {
        alertbox(title, QStringLiteral("%1 ends at line %2, before the channel names of line %3.")
                            .arg(path)
                            .arg(file.lines.size())
                            .arg(ant16::headerLines),
                 0);
        return;
    }
    auto* u = ui();
    u->Heading->setText(h.heading);
    // These names go into the check box captions, and options() reads them back from there as the
    // chart's channel names.
    for (int i = 0; i < ant16::channels; ++i)
        u->channelselect[size_t(i)]->setText(h.names[size_t(i)]);
    m_filename = path;
    // Only the displayed path is upper-cased; m_filename keeps the case that was chosen.
    u->Text1->setText(path.toUpper());
}

ant16::Options Util_ant16print::options() const
{
    auto* u = ui();
    ant16::Options o;
    for (int i = 0; i < ant16::channels; ++i) {
        o.printed[size_t(i)] = u->channelselect[size_t(i)]->isChecked();
        o.names[size_t(i)] = u->channelselect[size_t(i)]->text();
    }
    o.heading = u->Heading->text();
    o.ticks = u->channelselect[tickIndex]->isChecked();
    o.tickfrequency = u->tickfrequency->text();
    o.resolution = u->resolution->text();
    o.unitIndex = u->units->currentIndex();
    return o;
}

void Util_ant16print::printtiming()
{
    // The file is checked again because it may have been moved or deleted since it was loaded.
    if (m_filename.isEmpty() || !fileexists(m_filename)) {
        beep();
        return;
    }
    const TextLines file = readTextLines(m_filename, maxCaptureBytes, TextLines::NoLines);
    if (file.status == TextLines::TooLarge) {
        // Grown past the cap since it was chosen: no partial chart.
        alertbox(title, toolargetext(m_filename, maxCaptureBytes), 0);
        return;
    }
    if (file.status != TextLines::Ok) {
        beep();
        return;
    }
    const ant16::Options o = options();
    const ant16::Capture capture = ant16::readCapture(file.lines, o.printed);
    // Faults in the capture are reported before faults in the options, so a bad file gets its
    // message first.
    if (!capture.problem.isEmpty()) {
        alertbox(title, QStringLiteral("Cannot print %1: %2.").arg(m_filename, capture.problem), 0);
        return;
    }
    const QString problem = ant16::optionsProblem(o);
    if (!problem.isEmpty()) {
        alertbox(title, problem, 0);
        return;
    }

    CommonDialog box;
    box.DialogTitle = QStringLiteral("Save the timing chart as PDF");
    box.InitDir = worktemp();
    box.FileName = pathpart(m_filename, 1) + QStringLiteral(".pdf");
    box.Filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
    box.DefaultExt = QStringLiteral("pdf");
    box.Flags = cdl::OverwritePrompt | cdl::HideReadOnly | cdl::PathMustExist;
    box.CancelError = true;
    // CancelError makes a cancel throw a VError with number cdl::Cancel, which ends the print
    // quietly; any other VError propagates to the caller.
    try {
        box.ShowSave();
    } catch (const VError& e) {
        if (e.number() != cdl::Cancel)
            throw;
        return;
    }
    if (box.FileName.isEmpty())
        return;
    printPdf(box.FileName, ant16::buildChart(capture.levels, o));
}

bool Util_ant16print::printPdf(const QString& path, const ant16::Chart& chart)
{
    // notafile gives a reason when the path cannot be written as a file, and empty text when it
    // can.
    const QString why = notafile(path);
    if (!why.isEmpty()) {
        alertbox(title, QStringLiteral("Cannot write %1: %2.").arg(path, why), 0);
        return false;
    }
    // The chart is drawn in memory and replaces the named file only when
    // complete, so a failed print leaves an old PDF whole.
    QBuffer pdf;
    pdf.open(QBuffer::WriteOnly);
    {
        // The writer lives only in this block, so the document is finished before pdf.data() is
        // read below.
        QPdfWriter writer(&pdf);
        writer.setResolution(ant16::dpi);
        // The page dimensions are given in dots at ant16::dpi and divided down to inches;
        // ExactMatch keeps that exact size instead of snapping to a near standard page.
        writer.setPageLayout(QPageLayout(
            QPageSize(QSizeF(ant16::pageWidth, ant16::pageHeight) / ant16::dpi, QPageSize::Inch,
                      QStringLiteral("Ledger"), QPageSize::ExactMatch),
            QPageLayout::Portrait, QMarginsF()));
        QPainter painter;
        // When the painter cannot start, nothing has reached the disk and any existing PDF at the
        // path is left as it was.
        if (!painter.begin(&writer)) {
            alertbox(title, QStringLiteral("Cannot write %1: the print could not start.").arg(path), 0);
            return false;
        }
        ant16::paintChart(painter, chart);
        painter.end();
    }
    try {
        // writefile reports failure by throwing a VError, whose description is shown; false then
        // tells the caller that nothing was printed.
        writefile(path, pdf.data());
    } catch (const VError& e) {
        alertbox(title, e.description(), 0);
        return false;
    }
    return true;
}
