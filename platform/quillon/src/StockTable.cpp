/*
 * Parses the stock list into a single static state and answers lookups by scanning it. Whatever
 * needs the list goes through entries(), which runs load() on the first call and again after a
 * reset(). The visited stock and the browsed list share that state, so reset() drops them as well.
 * find() and findByKey() return pointers into the list, valid only until reset().
 */
#include "StockTable.h"
#include "ConfigStore.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstring>

namespace Quillon {

namespace {

// What the framework shows before the user has looked at any stock.
const int kOpeningMarket = 1;
const char kOpeningCode[] = "600000";

struct StockState
{
    // Set even when the load finds no stocks, so a missing file is not read again at every lookup.
    bool loaded = false;
    QVector<StockEntry> entries;
    tagCodeWithName visited;
    QVector<tagCodeWithName> domain;
};

StockState &state()
{
    static StockState s;
    return s;
}

void load()
{
    StockState &s = state();
    s.loaded = true;
    s.entries.clear();
    const QJsonArray list = ConfigStore::instance()
                                .readSystemDocument(QStringLiteral("stocks.json"))
                                .object()
                                .value(QStringLiteral("stocks"))
                                .toArray();
    qint64 running = 0;
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        const int market = o.value(QStringLiteral("setcode")).toInt(-1);
        const QByteArray code = o.value(QStringLiteral("code")).toString().toUtf8();
        const QByteArray name = o.value(QStringLiteral("name")).toString().toUtf8();
        // The market must survive the 8-bit cast below, and the code must leave a byte for the
        // terminator, since find() compares it as a C string. A code written as a JSON number
        // reads as empty and is skipped here.
        if (market < -128 || market > 127 || code.isEmpty() || code.size() >= int(sizeof(tagCodeWithName::code)))
            continue;
        StockEntry e;
        e.record.setcode = std::int8_t(market);
        std::memcpy(e.record.code, code.constData(), size_t(code.size()));
        // Names longer than the record holds are cut at a character boundary.
        QByteArray fitted = name.left(int(sizeof(tagCodeWithName::name)) - 1);
        // Bytes cut inside a character decode to a replacement that encodes differently, so two
        // bytes left of a three-byte character are both chopped.
        while (!fitted.isEmpty() && QString::fromUtf8(fitted).toUtf8() != fitted)
            fitted.chop(1);
        std::memcpy(e.record.name, fitted.constData(), size_t(fitted.size()));
        // High half the market plus one, low half the count of accepted entries: the third one, of
        // market 1, gets (2 << 32) | 3. The count alone keeps keys distinct, so reordering the
        // file changes them.
        e.record.key = (qint64(quint8(market) + 1) << 32) | ++running;
        e.name = QString::fromUtf8(name);
        e.initials = o.value(QStringLiteral("py")).toString().toUpper();
        for (const QJsonValue g : o.value(QStringLiteral("groups")).toArray())
            e.groups.append(g.toInt());
        e.index = o.value(QStringLiteral("index")).toBool();
        e.basePrice = o.value(QStringLiteral("price")).toDouble(10.0);
        s.entries.append(e);
    }
}

} // namespace

const QVector<StockEntry> &StockTable::entries()
{
    if (!state().loaded)
        load();
    return state().entries;
}

bool StockTable::loaded()
{
    return !entries().isEmpty();
}

void StockTable::reset()
{
    StockState &s = state();
    s.loaded = false;
    s.entries.clear();
    s.visited = tagCodeWithName();
    s.domain.clear();
}

const StockEntry *StockTable::find(int market, const QByteArray &code)
{
    for (const StockEntry &e : entries()) {
        if (e.record.setcode == market && code == e.record.code)
            return &e;
    }
    return nullptr;
}

const StockEntry *StockTable::findByKey(qint64 key)
{
    for (const StockEntry &e : entries()) {
        if (e.record.key == key)
            return &e;
    }
    return nullptr;
}

QVector<tagCodeWithName> StockTable::ofGroup(int group)
{
    QVector<tagCodeWithName> result;
    for (const StockEntry &e : entries()) {
        if (e.groups.contains(group))
            result.append(e.record);
    }
    return result;
}

QVector<tagCodeWithName> StockTable::ofMarket(int market)
{
    QVector<tagCodeWithName> result;
    for (const StockEntry &e : entries()) {
        if (e.record.setcode == market)
            result.append(e.record);
    }
    return result;
}

void StockTable::setVisited(const tagCodeWithName &stock)
{
    state().visited = stock;
}

tagCodeWithName StockTable::visited()
{
    if (!state().visited.isEmpty())
        return state().visited;
    // The fallback is looked up on each call and not stored, so the visited state stays empty
    // until setVisited().
    const StockEntry *opening = find(kOpeningMarket, QByteArray(kOpeningCode));
    return opening ? opening->record : tagCodeWithName();
}

void StockTable::setDomainRange(const QVector<tagCodeWithName> &stocks)
{
    state().domain = stocks;
}

QVector<tagCodeWithName> StockTable::domainRange()
{
    return state().domain;
}

} // namespace Quillon
