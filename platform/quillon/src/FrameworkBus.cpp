/*
 * Watches the price notices and serves watch-list requests from the local bus. A tick of the
 * shared simulated quotes runs a check that marks the notices whose price condition holds, saves
 * them and announces them one by one. In the other direction, bus messages that ask to add or
 * remove stocks are handed to the quote connection, and a reply goes out only when there is a
 * refusal to explain. Both paths use the one end point that the constructor opens.
 */
#include "FrameworkBus.h"

#include "ConfigStore.h"
#include "SimulatedQuotes.h"

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>

#include <EndPoint.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Quillon {

namespace {

// Packs a date and time into one decimal number with its digits running from year to millisecond,
// so a later time compares greater. The factor 100000 leaves room for two digits of seconds and
// three of milliseconds: 14:07:09.250 ends the number with 140709250.
qint64 packedNow(const QDateTime &now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return ((((qint64(d.year()) * 100 + d.month()) * 100 + d.day()) * 100 + t.hour()) * 100 + t.minute()) * 100000
           + qint64(t.second()) * 1000 + t.msec();
}

} // namespace

CFrameworkBus::CFrameworkBus(QObject *parent)
    : QObject(parent)
    , m_endPoint(new LocalCommunication::EndPoint(this))
{
    // Without a bus connection no requests arrive, but the price checks set up below still run.
    if (m_endPoint->connect(QCoreApplication::applicationDirPath())) {
        m_endPoint->subscribe(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg"));
        QObject::connect(m_endPoint, &LocalCommunication::EndPoint::messageReceived, this, &CFrameworkBus::onMessage);
    }
    CSimulatedQuotes &quotes = CSimulatedQuotes::instance();
    // Paired with the release in the destructor, which m_retained guards.
    quotes.retain();
    m_retained = true;
    QObject::connect(&quotes, &CSimulatedQuotes::ticked, this, &CFrameworkBus::checkPriceNotices);
}

CFrameworkBus::~CFrameworkBus()
{
    if (m_retained)
        CSimulatedQuotes::instance().release();
    m_endPoint->disconnect();
}

// Returns how many notices fired in this pass; 0 also covers notices that are not loaded yet.
int CFrameworkBus::checkPriceNotices()
{
    ConfigStore &store = ConfigStore::instance();
    // Waits for the notices rather than reading them at a tick: a tick before the login would
    // hold up the login dialog for as long as the file takes.
    if (!store.priceNoticesLoaded())
        return 0;
    const QDateTime now = GetHQServerTime();
    QList<QByteArray> fired;
    for (PriceNotice &notice : store.priceNotices()) {
        // A fired notice is passed over from then on, so a price that stays beyond its limit is
        // announced once and not at every tick.
        if (!notice.active || notice.fired || notice.stock.key == 0)
            continue;
        const SimQuote &quote = CSimulatedQuotes::instance().quote(
            notice.stock.setcode, QString::fromUtf8(notice.stock.code), QString::fromUtf8(notice.stock.name));
        // Both limits are inclusive. The falling case also needs a price above zero, since a last
        // price of 0 would otherwise meet a limit of 10.00.
        const bool holds = (notice.condition == PriceRisesTo && quote.last >= notice.price)
                           || (notice.condition == PriceFallsTo && quote.last > 0 && quote.last <= notice.price);
        if (!holds)
            continue;
        notice.fired = true;
        notice.noticed = true;
        notice.fireTime = packedNow(now);
        fired.append(notice.uID);
    }
    if (fired.isEmpty())
        return 0;
    // Saved once for the whole pass, and before the first announcement goes out.
    store.savePriceNotices();
    const QString time = now.toString(QStringLiteral("hh:mm:ss"));
    for (const QByteArray &uID : fired) {
        const QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("PriceNoticed")},
                                  {QStringLiteral("uID"), QString::fromUtf8(uID)},
                                  {QStringLiteral("time"), time}};
        m_endPoint->sendMessage(QByteArrayLiteral("ToolBoxSet"), QByteArrayLiteral("PriceNotice"),
                                QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
    return fired.size();
}

void CFrameworkBus::onMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel)
{
    if (channel != "Global" || topic != "Zxg")
        return;
    // A payload that does not parse gives an empty object, hence an empty cmd, and the message is
    // dropped below.
    const QJsonObject message = QJsonDocument::fromJson(payload).object();
    const QString cmd = message.value(QStringLiteral("cmd")).toString();
    const bool add = cmd == QLatin1String("AddZxg");
    if (!add && cmd != QLatin1String("DelZxg"))
        return;
    CQuillonConnection &connection = CQuillonConnection::Instance();
    QStringList failed;
    // Each reason once: every stock past the bound is refused for the same one.
    QStringList reasons;
    for (const QJsonValue value : message.value(QStringLiteral("stocks")).toArray()) {
        const QJsonObject o = value.toObject();
        const QByteArray code = o.value(QStringLiteral("code")).toString().toUtf8();
        tagCodeWithName stock;
        // A code that cannot be resolved is only noted, so the rest of the list is still carried
        // out.
        if (!GetStock(short(o.value(QStringLiteral("setcode")).toInt(-1)), code.constData(), stock)) {
            failed << QString::fromUtf8(code);
            continue;
        }
        const bool done = add ? connection.addToOptional(stock) : connection.delFromOptional(stock);
        // The error text is read straight after the call it belongs to, before the next stock can
        // change it.
        if (!done && !connection.optionalError().isEmpty() && !reasons.contains(connection.optionalError()))
            reasons << connection.optionalError();
    }
    if (!failed.isEmpty())
        reasons.prepend(tr("未知代码: %1").arg(failed.join(QStringLiteral(", "))));
    if (!reasons.isEmpty()) {
        const QJsonObject reply{{QStringLiteral("cmd"), QStringLiteral("ZXGData")},
                                {QStringLiteral("type"), add ? 49 : 50},
                                {QStringLiteral("error_info"), reasons.join(QLatin1Char('\n'))}};
        m_endPoint->sendMessage(QByteArrayLiteral("TradeData"), QByteArrayLiteral("ZXGInfo"),
                                QJsonDocument(reply).toJson(QJsonDocument::Compact));
    }
}

} // namespace Quillon
