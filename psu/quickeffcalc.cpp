/*
 * Computes output power, input power and percent efficiency of one operating point, and builds
 * digit patterns for a chosen decimal count.
 */
#include "quickeffcalc.h"

EfficiencyPoint efficiency(double vout, double iout, double vin, double iin)
{
    EfficiencyPoint p;
    p.pout = vout * iout;
    p.pin = vin * iin;
    if (vin > 0 && iin > 0) {
        p.eff = vout * iout * 100 / (vin * iin);
        p.effValid = true;
    }
    return p;
}

QString decimalsPattern(int decimals)
{
    if (decimals < 0)
        return QStringLiteral("0");
    return QStringLiteral("0.") + QString(decimals, u'0');
}
