#include "tasklist/iconindex.h"

int typeIconIndexForMark(const QString &mark)
{
    for (const TextIcon &entry : TypeMarkIcons) {
        if (mark == entry.text)
            return entry.index;
    }
    return -1;
}

int progressIconIndex(double value)
{
    // Band by band rather than by division, so the limits are exactly the ones the grid
    // documents (10 is the first band, 10.5 the second).
    for (int k = 0; k < ProgressIcon::Count; ++k) {
        if (10.0 * k < value && value <= 10.0 * k + 10.0)
            return k;
    }
    return -1;
}
