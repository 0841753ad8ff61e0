/*
 * Window with three columns of seven boxes each. Vout, Iout, Vin and Iin are typed, and Pout, Pin
 * and efficiency are computed from them. All boxes show the number of decimals chosen by seven
 * option buttons. onLoad zeroes every box and then restores values from the configuration file;
 * onUnload writes every box back with six decimals.
 */
#include "psutil_quickeff.h"
#include "quickeffcalc.h"

#include "common/formbuilder.h"
#include "common/numtext.h"
#include "common/paths.h"

#include <QLabel>
#include <QRadioButton>

namespace {
DesignTool::Rules quickeffRules()
{
    DesignTool::Rules r;
    r.enter = DesignTool::Step::ReformatRecalc;
    r.leave = DesignTool::Step::ReformatRecalc;
    r.keyUp = true;
    r.beforeKey = true;
    r.recalcOnOpen = false; // the settings file comes first
    return r;
}
// First box of each column; a column's boxes run from its start (Vout) to start + 6 (Eff).
const int columns[] = {0, 7, 14};
} // namespace

PSUtil_quickeff::PSUtil_quickeff() : DesignTool(QStringLiteral("PSUtil_quickeff"), QSize(5700, 3420), quickeffRules())
{
}

QString PSUtil_quickeff::settingsPath()
{
    return joinpath(apppath(), QStringLiteral("QuickEfficiency.cfg"));
}

void PSUtil_quickeff::build(QWidget* form)
{
    form->setWindowTitle(QStringLiteral("Quick Effiiciency Calculator"));
    auto* ui = makeControls<Ui>();
    const char* captions[] = {"Vout", "Iout", "Vin", "Iin", "Pout", "Pin", "Eff"};
    const char* units[] = {"Volts", "Amps", "Volts", "Amps", "Watts", "Watts", "%"};
    const QString zero = QStringLiteral("0.000");
    Grid grid;
    grid.captionWidth = 600;
    grid.boxWidth = 1100;
    double bottom = 0;
    for (int col = 0; col < 3; ++col) {
        const int c = columns[col];
        std::vector<Box> rows;
        for (int r = 0; r < 7; ++r)
            rows.push_back(Box(c + r, col == 0 ? captions[r] : "", col == 2 ? units[r] : "", zero,
                               r < 4 ? Kind::Decimal : Kind::Result, zero));
        Grid g = grid;
        if (col > 0) {
            // Later columns lose the caption strip and are shifted right, so column 1 starts at
            // left + 600 + gap + 1100.
            g.left = grid.left + grid.captionWidth + grid.gap + col * (grid.boxWidth + grid.gap) - grid.gap;
            g.captionWidth = 0;
        }
        // Each column has the same height, so the last bottom places the Decimals row.
        bottom = addBoxes(form, rows, g);
        // What the user types in an input box lets the close write the
        // file; the results follow from them.
        for (int r = 0; r < 4; ++r)
            m_keep.watch(box(c + r));
    }
    auto* label = place<QLabel>(form, QStringLiteral("Label2"), grid.left, bottom + 60, 900, 285);
    label->setText(QStringLiteral("Decimals"));
    for (int n = 0; n < 7; ++n) {
        auto* opt = place<QRadioButton>(form, arrayName(QStringLiteral("Option1"), n), grid.left + 960 + n * 540,
                                        bottom + 60, 500, 285);
        opt->setText(QString::number(n));
        opt->setChecked(n == 3);
        ui->Option1[size_t(n)] = opt;
        on(opt, &QRadioButton::clicked, [this] { Option1_Click(); });
    }
}

// With no option checked, chosen stays -1 and is passed on as it is; with more than one checked,
// the highest wins.
void PSUtil_quickeff::getformat()
{
    int chosen = -1;
    if (auto* ui = controls<Ui>())
        for (int n = 0; n < 7; ++n)
            if (ui->Option1[size_t(n)]->isChecked())
                chosen = n;
    m_format = decimalsPattern(chosen);
}

// Every box uses the same pattern, whatever its index.
QString PSUtil_quickeff::pattern(int) const
{
    return m_format;
}

void PSUtil_quickeff::Option1_Click()
{
    getformat();
    for (int k = 0; k < boxCount; ++k)
        reformat(k);
}

void PSUtil_quickeff::onLoad()
{
    DesignTool::onLoad();
    getformat();
    for (int k = 0; k < boxCount; ++k)
        put(k, 0, m_format);
    // A short or damaged file gives what it has; the other boxes keep 0.
    // An unreadable one gives nothing, and is not saved over at close.
    const ValueLines saved = m_keep.loadValues(settingsPath(), boxCount);
    // Only the values the file gave overwrite the zeros put above.
    for (size_t k = 0; k < saved.values.size(); ++k)
        if (saved.values[k])
            put(int(k), *saved.values[k], m_format);
    refresh(-1);
}

void PSUtil_quickeff::onUnload()
{
    QStringList lines;
    // Six decimals are saved whatever the display shows, so the file keeps more precision than the
    // boxes.
    for (int k = 0; k < boxCount; ++k)
        lines << fmt(value(k), QStringLiteral("0.000000"));
    m_keep.saveValues(settingsPath(), lines);
}

void PSUtil_quickeff::recalc(int)
{
    for (int c : columns) {
        const EfficiencyPoint p = efficiency(value(c), value(c + 1), value(c + 2), value(c + 3));
        put(c + 4, p.pout, m_format);
        put(c + 5, p.pin, m_format);
        // When efficiency is not valid, dashes take the place of a number in the Eff box.
        if (p.effValid)
            put(c + 6, p.eff, m_format);
        else
            setText(c + 6, QStringLiteral("--------"));
    }
}
