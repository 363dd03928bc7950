#pragma once
// The simulated quote of one security as other libraries may read it (the trade library
// values positions and checks orders with it): the name and prices the quote panels show
// and the day's price limits. GUI thread only.

#include <Quillon/QuillonGlobal.h>

#include <QString>

namespace Quillon {

struct QuoteSnapshot
{
    QString name;
    bool index = false; // an index: quoted, not traded
    int decimals = 2;
    double priceStep = 0.01;
    double last = 0;
    double prevClose = 0;
    double limitUp = 0;
    double limitDown = 0;
};

// False, leaving out untouched, for a code the framework's code table does not hold in that market.
QUILLON_EXPORT bool GetQuoteSnapshot(int market, const QString &code, QuoteSnapshot &out);

} // namespace Quillon
