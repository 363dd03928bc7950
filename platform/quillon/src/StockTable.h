#pragma once
// The sample code table ("stocks.json" of the system folder) and the stock
// state the framework keeps for the whole process: the visited stock and the
// browsed list. Also used by the framework's panels.

#include <Quillon/QuillonTypes.h>

#include <QString>
#include <QVector>

namespace Quillon {

struct StockEntry
{
    tagCodeWithName record;
    QString name;
    QString initials;    // pinyin initials, upper case
    QVector<int> groups; // stock group numbers (see gptype.json)
    bool index = false;
    double basePrice = 0; // reference price for simulated quotes
};

class StockTable
{
public:
    // Loads on first use; an empty table when the file is missing.
    static const QVector<StockEntry> &entries();
    static bool loaded();
    static void reset();

    static const StockEntry *find(int market, const QByteArray &code);
    static const StockEntry *findByKey(qint64 key);
    static QVector<tagCodeWithName> ofGroup(int group);
    static QVector<tagCodeWithName> ofMarket(int market);

    static void setVisited(const tagCodeWithName &stock);
    // The stock the user looks at: the one last visited, or, before any, the one the panels
    // open with (empty only when the table lacks it).
    static tagCodeWithName visited();
    static void setDomainRange(const QVector<tagCodeWithName> &stocks);
    static QVector<tagCodeWithName> domainRange();
};

} // namespace Quillon
