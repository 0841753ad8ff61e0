/*
 * Builds the 9064 GPS window and turns the serial controller's events into display updates. The
 * controller calls process, which takes one framed reply per event and sorts it by sentence type.
 * GGA and RMC fill their rows of boxes, the other NMEA types only light an indicator, and "$PDME"
 * replies go to the command panel. Each GGA that holds a fix then passes through analyse, which
 * can take it as the reference, or plot and count its offset from the reference and log it. The
 * ring counts and the last plotted point persist between fixes until resetplot(0) clears them. The
 * chooser's start folder is loaded in onLoad after the serial port and plot are set up, and saved
 * in onUnload before the port is released.
 */
#include "ctrl_9064_gps.h"

#include "common/alert.h"
#include "common/controlchars.h"
#include "common/files.h"
#include "common/formbuilder.h"
#include "common/numtext.h"
#include "common/paths.h"
#include "common/picturebox.h"
#include "common/settingline.h"
#include "common/textlines.h"
#include "common/z_selectfile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

using namespace gps;

// Widget pointers set by build. Each array's size matches the loop in build that fills it, and
// other methods index the arrays directly. Label1 grows by one for each label placed.
struct Ctrl_9064_gps::Ui : Controls {
    QComboBox* portselect = nullptr;
    std::array<QCheckBox*, 6> Check1{};
    QCheckBox* msgticker = nullptr;
    std::array<QLineEdit*, 10> gpgga{};
    std::array<QLineEdit*, 9> gprmc{};
    std::vector<QLabel*> Label1;
    std::array<QPushButton*, 7> cmmd{};
    std::array<QLineEdit*, 4> cmmddata{};
    QPlainTextEdit* cmmdresponse = nullptr;
    std::array<QLineEdit*, 2> latlon{};
    QCheckBox* capture = nullptr;
    QCheckBox* plotpoints = nullptr;
    QCheckBox* logdata = nullptr;
    PictureBox* location = nullptr;
    std::array<QCheckBox*, 2> pointshape{};
    std::array<QCheckBox*, 2> countmode{};
    QLineEdit* poscounts = nullptr;
    std::array<QLineEdit*, 8> variances{};
    QLineEdit* xlaterror = nullptr;
    QLineEdit* xlonerror = nullptr;
};

namespace {

// The mark and fill colour of the newest plotted point; older points are repainted red.
const QColor blue(0, 0, 255);

// A read-only box, 285 units high, for decoded values and statistics.
QLineEdit* outputBox(QWidget* form, const QString& name, double left, double top, double width,
                     const QString& text = QString())
{
    auto* b = place<QLineEdit>(form, name, left, top, width, 285);
    b->setText(text);
    b->setReadOnly(true);
    return b;
}

// A captioned check box, 255 units high.
QCheckBox* checkBox(QWidget* form, const QString& name, const QString& caption, double left, double top,
                    double width)
{
    auto* c = place<QCheckBox>(form, name, left, top, width, 255);
    c->setText(caption);
    return c;
}

// The legend of a point-shape box: the mark it plots.
QIcon shapeIcon(bool square)
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    // The second shape box (i == 1) shows the square and the first shows the circle, matching the
    // box and circle marks in drawPoint.
    if (square)
        p.drawRect(1, 1, 7, 7);
    else
        p.drawEllipse(1, 1, 7, 7);
    return QIcon(pm);
}

} // namespace

// The serial controller is given a line-settings function and a callback that sends every event to
// process.
Ctrl_9064_gps::Ctrl_9064_gps()
    : ToolWindow("Ctrl_9064_gps", QSize(10560, 7860)),
      serial(*this, [] { return QStringLiteral("4800,n,8,1"); },
             [this](int what, const QString& text) { process(what, text); })
{
    // Passes the start marker "$" and the end character 13 to the controller. reply() puts the "$"
    // back in front of a frame when it echoes it.
    serial.setFraming(QStringLiteral("$"), QString(QChar(13)));
}

Ctrl_9064_gps::Ui* Ctrl_9064_gps::ui() const
{
    return controls<Ui>();
}

QString Ctrl_9064_gps::settingsPath()
{
    return joinpath(apppath(), QStringLiteral("Voltaris_9064.ini"));
}

QString Ctrl_9064_gps::logPath()
{
    return joinpath(worktemp(), logFileName());
}

void Ctrl_9064_gps::build(QWidget* form)
{
    form->setWindowTitle(QStringLiteral("RVM 9064 GPS RTC module NMEA message decode and analysis "));
    auto* u = makeControls<Ui>();

    // Each label is named Label1 with its index equal to the count so far, so the names run 0, 1,
    // 2 in placement order. Every one of them gets the Label1_Click handler at the end of build.
    const auto label = [&](const QString& text, double left, double top, double width) {
        QLabel* l = placeLabel(form, text, left, top, width, 255, arrayName("Label1", int(u->Label1.size())));
        u->Label1.push_back(l);
        return l;
    };

    // Port and sentence indicators.
    label("Port", 120, 150, 450);
    u->portselect = place<QComboBox>(form, "portselect", 600, 105, 1900, 315);
    u->portselect->addItem(QStringLiteral("Select"));
    // The combo box goes to the controller after its "Select" entry has been added.
    serial.attach(u->portselect);
    label("NMEA Messages", 2640, 150, 1400);
    u->msgticker = place<QCheckBox>(form, "msgticker", 4080, 150, 255, 255);
    // The order of this list fixes the Check1 indices. decodeGga sets slot 0 and decodeRmc sets
    // slot 5, while the other four types use indicatorIndex.
    const char* sentenceNames[6] = {"GPGGA", "GPGSA", "GPGSV", "GPVTG", "GPGLL", "GPRMC"};
    for (int i = 0; i < 6; ++i)
        u->Check1[size_t(i)] = checkBox(form, arrayName("Check1", i), sentenceNames[i], 4380 + i * 1020, 150, 1000);

    // The GGA and RMC rows.
    label("GPGGA MESSAGE", 120, 600, 1800);
    // An empty caption still places a box, but with no label above it.
    const char* ggaLabels[10] = {"UTC", "Latitude", "", "Longitude", "", "Qual", "Sats", "Dilute", "Altitude-M",
                                 "GeoidSep-M"};
    const double ggaWidths[10] = {1200, 1200, 330, 1300, 330, 540, 540, 660, 1020, 1140};
    // x moves right by each box's width plus a 60 unit gap. The second GGA box starts at 120 +
    // 1200 + 60 = 1380.
    double x = 120;
    for (int i = 0; i < 10; ++i) {
        if (*ggaLabels[i]) {
            QLabel* l = label(ggaLabels[i], x, 840, ggaWidths[i]);
            // Index 5 is the "Qual" column.
            if (i == 5)
                l->setToolTip(QStringLiteral("0=No fix / 1=GPS fix / 2=Differential GPS"));
        }
        u->gpgga[size_t(i)] = outputBox(form, arrayName("gpgga", i), x, 1080, ggaWidths[i]);
        x += ggaWidths[i] + 60;
    }
    label("GPRMC MESSAGE", 120, 1500, 1800);
    const char* rmcLabels[9] = {"Date", "UTC", "Latitude", "", "Longitude", "", "Spd-Kn", "Hdg-Deg", "Stat"};
    const double rmcWidths[9] = {960, 1200, 1200, 330, 1300, 330, 780, 840, 540};
    x = 120;
    for (int i = 0; i < 9; ++i) {
        if (*rmcLabels[i]) {
            QLabel* l = label(rmcLabels[i], x, 1740, rmcWidths[i]);
            // Index 8 is the "Stat" column.
            if (i == 8)
                l->setToolTip(QStringLiteral("A=Valid position / V=Invalid position"));
        }
        u->gprmc[size_t(i)] = outputBox(form, arrayName("gprmc", i), x, 1980, rmcWidths[i]);
        x += rmcWidths[i] + 60;
    }

    // Command panel.
    const char* captions[7] = {"Set Mask Deg", "Get Mask Deg",  "Cold Start",   "Warm Start",
                               "Hot Start",    "Get Est Error", "Get Leap Secs"};
    // The buttons are stacked 390 units apart from top 2520. Each button passes its index, which
    // cmmd_Click compares with the command names it uses.
    for (int i = 0; i < 7; ++i) {
        auto* b = place<QPushButton>(form, arrayName("cmmd", i), 120, 2520 + i * 390, 1500, 345);
        b->setText(QString::fromLatin1(captions[i]));
        u->cmmd[size_t(i)] = b;
        on(b, &QPushButton::clicked, [this, i] { cmmd_Click(i); });
    }
    const QString maskTip = QStringLiteral(
        "Satellite angle mask, where 0deg is the horizon and 45deg is the limit.  Satellites below this angle are "
        "ignored.");
    // Only box 0, the mask in degrees, can be edited. Replies fill the other three, and all four
    // get the mask tooltip. Each unit label sits 630 units to the right of its box and 30 units
    // lower.
    const struct {
        double left, top;
        const char* unit;
    } data[4] = {{1680, 2715, "Deg"}, {1680, 4470, "HFt"}, {2700, 4470, "VFt"}, {1680, 4860, "Sec"}};
    for (int i = 0; i < 4; ++i) {
        auto* b = place<QLineEdit>(form, arrayName("cmmddata", i), data[i].left, data[i].top, 600, 285);
        b->setText(QStringLiteral("0"));
        b->setToolTip(maskTip);
        b->setReadOnly(i != 0);
        u->cmmddata[size_t(i)] = b;
        label(data[i].unit, data[i].left + 630, data[i].top + 30, 360);
    }
    // Key presses in the mask box pass through keyinteger.
    onKeyPress(u->cmmddata[0], [](int key) { return keyinteger(key); });
    label("Command response", 120, 5310, 1800);
    u->cmmdresponse = place<QPlainTextEdit>(form, "cmmdresponse", 120, 5550, 3960, 2190);
    u->cmmdresponse->setReadOnly(true);
    u->cmmdresponse->setLineWrapMode(QPlainTextEdit::NoWrap);

    // Scatter plot and statistics.
    u->location = place<PictureBox>(form, "location", 4260, 2520, 3000, 3000);
    u->location->setToolTip(QStringLiteral("Circles are in 10 foot radius steps"));
    u->location->setScale(0, 0, 150, 150);
    // A double-click clears the marks, the point count and the ring statistics.
    onDoubleClick(u->location, [this] { resetplot(0); });
    u->xlaterror = place<QLineEdit>(form, "xlaterror", 5310, 5580, 900, 285);
    u->xlonerror = place<QLineEdit>(form, "xlonerror", 7320, 3878, 900, 285);

    label("Reference", 8400, 2520, 1500);
    for (int i = 0; i < 2; ++i) {
        u->latlon[size_t(i)] = outputBox(form, arrayName("latlon", i), 8400, 2760 + i * 330, 1680);
        // A double-click on either reference box opens the location file chooser.
        onDoubleClick(u->latlon[size_t(i)], [this] { latlon_DblClick(); });
    }
    u->capture = checkBox(form, "capture", "Re-Center", 8400, 3480, 1200);
    // Ticking Re-Center clears the plot. analyse later unticks it when it takes the next fix as
    // the reference, and that toggle clears the plot again.
    on(u->capture, &QCheckBox::toggled, [this] { resetplot(0); });
    u->plotpoints = checkBox(form, "plotpoints", "Map", 8400, 3780, 720);
    u->logdata = checkBox(form, "logdata", "Log", 9180, 3780, 720);
    // The shape boxes use choiceOfOne group 1 and the count-mode boxes use group 0. The first box
    // of each pair starts ticked.
    for (int i = 0; i < 2; ++i) {
        auto* p = place<QCheckBox>(form, arrayName("pointshape", i), 8400 + i * 720, 4080, 600, 255);
        p->setIcon(shapeIcon(i == 1));
        p->setChecked(i == 0);
        u->pointshape[size_t(i)] = p;
        on(p, &QCheckBox::toggled, [this, i] { choiceOfOne(1, i); });
        auto* c = checkBox(form, arrayName("countmode", i), i == 0 ? "%" : "#", 8400 + i * 720, 4380, 600);
        c->setChecked(i == 0);
        u->countmode[size_t(i)] = c;
        on(c, &QCheckBox::toggled, [this, i] { choiceOfOne(0, i); });
    }
    label("Points", 8400, 4740, 600);
    u->poscounts = outputBox(form, "poscounts", 9060, 4710, 900, "0");
    // The last of the eight rings collects every offset of 70 ft or more.
    const char* rings[8] = {"<10 ft", "<20 ft", "<30 ft", "<40 ft", "<50 ft", "<60 ft", "<70 ft", "70 ft+"};
    for (int i = 0; i < 8; ++i) {
        label(rings[i], 8400, 5100 + i * 330, 600);
        u->variances[size_t(i)] = outputBox(form, arrayName("variances", i), 9060, 5070 + i * 330, 900, "0.0");
    }

    // A click on any label clears every sentence indicator and the ticker.
    for (QLabel* l : u->Label1)
        onMouseDown(l, [this] { Label1_Click(); });
}

void Ctrl_9064_gps::onLoad()
{
    serial.load();
    // Draws the axes and rings and zeroes the statistics before any fix can arrive.
    resetplot(0);
    loadSettings();
}

void Ctrl_9064_gps::onUnload()
{
    saveSettings();
    serial.unload();
}

void Ctrl_9064_gps::loadSettings()
{
    // Anything but the name of an existing folder (an empty, binary,
    // oversized or missing file, a folder since removed) starts the chooser
    // in the work folder.
    locfolder = worktemp();
    const QString saved = m_setting.load(settingsPath());
    if (!saved.trimmed().isEmpty() && direxists(saved))
        locfolder = saved;
}

void Ctrl_9064_gps::saveSettings()
{
    // Writes the remembered location folder as the only setting.
    m_setting.save(settingsPath(), locfolder);
}

void Ctrl_9064_gps::process(int what, const QString&)
{
    // Only event 255 is handled; every other event value is ignored.
    if (what != 255)
        return;
    Ui* u = ui();
    if (!u)
        return;
    // One frame is taken per event, and an empty one does nothing.
    const QString frame = serial.nextReply();
    if (frame.isEmpty())
        return;
    const Sentence kind = classify(frame);
    switch (kind) {
    case Sentence::Gga:
        decodeGga(sentenceFields(frame));
        break;
    case Sentence::Rmc:
        decodeRmc(sentenceFields(frame));
        break;
    case Sentence::Gsa:
    case Sentence::Gsv:
    case Sentence::Vtg:
    case Sentence::Gll:
        // These four types only light their indicator and are not decoded.
        u->Check1[size_t(indicatorIndex(kind))]->setChecked(true);
        break;
    case Sentence::Pdme:
        // "$PDME" frames are the module's answers to the command panel.
        reply(frame);
        break;
    case Sentence::Other:
        break;
    }
}

void Ctrl_9064_gps::decodeGga(const QStringList& fields)
{
    Ui* u = ui();
    // The ticker flips on every GGA sentence, so it toggles as sentences arrive.
    u->msgticker->setChecked(!u->msgticker->isChecked());
    u->Check1[0]->setChecked(true);
    const auto boxes = ggaBoxes(fields);
    // The number of boxes written comes from ggaBoxes, and it must not exceed the 10 GGA boxes.
    for (size_t i = 0; i < boxes.size(); ++i)
        u->gpgga[i]->setText(boxes[i]);
    // The raw fields are analysed, not the box texts.
    analyse(fields);
}

void Ctrl_9064_gps::decodeRmc(const QStringList& fields)
{
    Ui* u = ui();
    // RMC sentences fill their row but are never analysed.
    u->Check1[5]->setChecked(true);
    const auto boxes = rmcBoxes(fields);
    for (size_t i = 0; i < boxes.size(); ++i)
        u->gprmc[i]->setText(boxes[i]);
}

void Ctrl_9064_gps::Label1_Click()
{
    Ui* u = ui();
    if (!u)
        return;
    // Unticks all six indicators and the ticker.
    for (QCheckBox* c : u->Check1)
        c->setChecked(false);
    u->msgticker->setChecked(false);
}

void Ctrl_9064_gps::cmmd_Click(int index)
{
    Ui* u = ui();
    if (!u || index < 0 || index > 6)
        return;
    // commandText gets the mask text on every button. The alert below is titled for Set Mask Deg
    // because an empty result means the mask text could not be used.
    const std::optional<QString> text = commandText(index, u->cmmddata[0]->text());
    if (!text) {
        alertbox(QStringLiteral("Set Mask Deg"),
                 QStringLiteral("The elevation mask must be a number of degrees.  Nothing was sent."), 0);
        return;
    }
    // Each Get command marks its answer box "---" until a reply fills it.
    if (index == GetMask)
        u->cmmddata[0]->setText(QStringLiteral("---"));
    if (index == GetEstError) {
        u->cmmddata[1]->setText(QStringLiteral("---"));
        u->cmmddata[2]->setText(QStringLiteral("---"));
    }
    if (index == GetLeapSecs)
        u->cmmddata[3]->setText(QStringLiteral("---"));
    // Replaces the panel with the outgoing line. "[O]" marks it as sent and "[CR][LF]" stands for
    // the terminator added on the next line.
    u->cmmdresponse->setPlainText(QStringLiteral("[O] ") + *text + QStringLiteral("[CR][LF]\n"));
    serial.comwrite(*text + QStringLiteral("\r\n"), 0);
}

void Ctrl_9064_gps::reply(const QString& frame)
{
    Ui* u = ui();
    QPlainTextEdit* box = u->cmmdresponse;
    // Incoming lines are appended below the sent line; "[I]" marks them as received.
    box->moveCursor(QTextCursor::End);
    box->insertPlainText(QStringLiteral("[I]   $") + frame + QStringLiteral("[CR][LF]\n"));
    // Each value names the cmmddata box (0..3) that it fills.
    for (const BoxValue& v : replyValues(frame))
        u->cmmddata[size_t(v.box)]->setText(v.text);
}

void Ctrl_9064_gps::takeReference(const Position& fix)
{
    Ui* u = ui();
    // The reference is stored as text with eight decimals, and analyse reads it back from these
    // boxes.
    u->latlon[0]->setText(fmt(fix.lat, QStringLiteral("0.00000000")));
    u->latlon[1]->setText(fmt(fix.lon, QStringLiteral("0.00000000")));
}

void Ctrl_9064_gps::analyse(const QStringList& fields)
{
    Ui* u = ui();
    // A sentence without a fix (short, no position, quality 0) is shown
    // but never taken as a position: it would plot the far side of the
    // earth, or become the reference.
    const std::optional<Position> fix = ggaFix(fields);
    if (!fix)
        return;
    // Capture takes priority over plotting: the fix becomes the reference and nothing is plotted
    // or counted.
    if (u->capture->isChecked()) {
        u->capture->setChecked(false);
        takeReference(*fix);
        return;
    }
    if (!u->plotpoints->isChecked())
        return;
    // With Map ticked but no reference yet, the first fix becomes the reference.
    if (u->latlon[0]->text().isEmpty() || u->latlon[1]->text().isEmpty()) {
        takeReference(*fix);
        return;
    }
    // The reference comes from the box text, so a loaded file and a captured fix are handled the
    // same way.
    const Position reference{numval(u->latlon[0]->text()), numval(u->latlon[1]->text())};
    const Errors errors = positionErrors(reference, *fix);

    if (u->logdata->isChecked()) {
        // The log takes the decoded texts as shown. The RMC values come from the latest RMC
        // sentence, which may be older than this GGA.
        const LogBoxes boxes{u->gprmc[0]->text(), u->gprmc[1]->text(), u->gpgga[2]->text(), u->gpgga[4]->text(),
                             u->gpgga[8]->text(), u->gpgga[5]->text(), u->gpgga[6]->text(), u->gpgga[7]->text(),
                             u->gprmc[6]->text(), u->gprmc[7]->text()};
        const QString path = logPath();
        if (m_log.append(path, logHeader(), logLine(boxes, *fix, errors)) == LogSequence::Failed) {
            alertbox(QStringLiteral("Log file error"), QStringLiteral("Cannot write ") + path, 0);
            // The alert is modal and the window may be gone when it returns, so the controls are
            // checked again before drawing.
            if (!ui())
                return;
        }
    }

    // The clamped offsets are what get plotted, shown and counted in the rings.
    const Errors clamped{clampError(errors.lat), clampError(errors.lon)};
    PictureBox* plot = u->location;
    plot->setFillSolid(true);
    plot->setFillColor(colors::white);
    // Repaints the previous point red with a white fill and draws the new one blue. After a reset
    // lastpoint is (1000, 1000), so the first repaint lands far outside the 0..150 plot.
    drawPoint(lastpoint.lat, lastpoint.lon, colors::red);
    plot->setFillColor(blue);
    drawPoint(clamped.lat, clamped.lon, blue);
    plot->setFillSolid(false);
    lastpoint = clamped;
    // Redraws the axes and rings over the marks without clearing them.
    resetplot(1);

    // The point total is read back from its box, so it counts from wherever resetplot(0) last set
    // it.
    const int total = int(numval(u->poscounts->text())) + 1;
    u->poscounts->setText(QString::number(total));
    u->xlaterror->setText(fmt(clamped.lat, QStringLiteral("0.0")));
    u->xlonerror->setText(fmt(clamped.lon, QStringLiteral("0.0")));
    ++ringcount[size_t(ringIndex(clamped))];
    // The ring boxes show a percentage of the total or a plain count, depending on the "%" box. A
    // change of mode shows at the next fix.
    const bool percent = u->countmode[0]->isChecked();
    for (size_t i = 0; i < ringcount.size(); ++i)
        u->variances[i]->setText(ringText(ringcount[i], total, percent));
}

void Ctrl_9064_gps::drawPoint(double x, double y, const QColor& color)
{
    Ui* u = ui();
    // The +75 offsets put zero error at the plot centre. An error of (10, -5) gives a square from
    // (83, 68) to (87, 72), or a circle of radius 2 at (85, 70).
    if (u->pointshape[1]->isChecked())
        u->location->box(x + 73, y + 73, x + 77, y + 77, color);
    else
        u->location->circle(x + 75, y + 75, 2, color);
}

void Ctrl_9064_gps::resetplot(int which)
{
    Ui* u = ui();
    if (!u)
        return;
    PictureBox* plot = u->location;
    // which 0 also clears the marks and statistics. Any other value only redraws the axes and the
    // rings from 10 to 70 over what is already drawn.
    if (which == 0) {
        plot->cls();
        u->poscounts->setText(QStringLiteral("0"));
        for (QLineEdit* v : u->variances)
            v->setText(QStringLiteral("0.0"));
        ringcount.fill(0);
        lastpoint = {1000, 1000};
    }
    plot->line(0, 75, 150, 75, colors::black);
    plot->line(75, 0, 75, 150, colors::black);
    for (int r = 10; r <= 70; r += 10)
        plot->circle(75, 75, r, colors::black);
}

void Ctrl_9064_gps::choiceOfOne(int group, int index)
{
    Ui* u = ui();
    // The flag stops the setChecked calls below from re-entering through the other box's toggled
    // signal.
    bool& busy = m_choiceBusy[size_t(group)];
    if (!u || busy || index < 0 || index > 1)
        return;
    busy = true;
    // Any toggle, including an untick of the ticked box, leaves the toggled box ticked and its
    // partner unticked.
    auto& pair = group == 0 ? u->countmode : u->pointshape;
    pair[size_t(index)]->setChecked(true);
    pair[size_t(1 - index)]->setChecked(false);
    busy = false;
}

void Ctrl_9064_gps::latlon_DblClick()
{
    const QString path = selectfile(QString(), QStringLiteral("*.txt"), locfolder, QStringLiteral("Select location file"));
    // An empty path means the chooser was cancelled. The window is checked again because the modal
    // chooser may outlive it.
    if (path.isEmpty() || !ui())
        return;
    // The folder is kept even when the file is then refused.
    locfolder = pathpart(path, 3);
    m_setting.chosen();
    // A location file is two lines; one past this size is no location file,
    // and is refused whole rather than read in part.
    constexpr qint64 cap = 1024 * 1024;
    const TextLines file = readTextLines(path, cap, TextLines::NoLines);
    if (file.status == TextLines::TooLarge) {
        alertbox(QStringLiteral("Location file error"),
                 toolargetext(path, cap) + QStringLiteral("  The reference was not changed."), 0);
        return;
    }
    // A file that could not be read, or whose first two lines are not a position, leaves the
    // reference as it was.
    const std::optional<Position> ref = file.ok() ? locationLines(file.lines) : std::nullopt;
    if (!ref) {
        alertbox(QStringLiteral("Location file error"),
                 QStringLiteral("\"") + path +
                     QStringLiteral("\" does not hold a latitude and a longitude in decimal degrees on its first two "
                                    "lines.  The reference was not changed."),
                 0);
        return;
    }
    takeReference(*ref);
}
