/*
 * Free functions that look up securities, read quotes, share the visited stock and browsed range,
 * edit the watch list and fill the search model. They hold no state of their own: securities come
 * from StockTable, settings and menus from ConfigStore, prices from CSimulatedQuotes, server time
 * and watch list edits from CQuillonConnection. What VisitStock and SetCurrentDomainRange store is
 * returned by the matching getters, and ParseWebUrl fills its placeholders from the visited stock.
 */
#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuoteSnapshot.h>
#include <Quillon/SystemConfig.h>

#include "AddPriceNoticeDlg.h"
#include "ConfigStore.h"
#include "SimulatedQuotes.h"
#include "StockTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLabel>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <cstring>

namespace Quillon {

namespace {

// Shared ceiling for one search: securities take their rows first, so 95 of them leave room for 5
// commands.
const int kMaxMatches = 100;

// The length scan stops at the array size, so a code that fills the array without a terminator is
// still read correctly.
QByteArray codeOf(const tagCodeWithName &stock)
{
    return QByteArray(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

const StockEntry *resolve(const tagCodeWithName &stock)
{
    // The key is tried first; a zero or unknown key falls back to market plus code. The result is
    // null when neither finds an entry.
    const StockEntry *entry = stock.key ? StockTable::findByKey(stock.key) : nullptr;
    return entry ? entry : StockTable::find(stock.setcode, codeOf(stock));
}

QString marketName(int market)
{
    switch (market) {
    case 0: return QStringLiteral("深圳");
    case 1: return QStringLiteral("上海");
    case 2: return QStringLiteral("香港");
    default: return QString();
    }
}

// "cmd:" and one to five integers, as the menus write view commands.
bool parseCommand(const QString &text, ViewCommand &cmd)
{
    if (!text.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive) || text.size() < 4)
        return false;
    const QStringList parts = text.mid(4).split(QLatin1Char(','));
    if (parts.isEmpty() || parts.size() > 5)
        return false;
    // The pointers follow the order of the integers: "cmd:2,7" sets type to 2 and param1 to 7 and
    // leaves the other parameters as they were.
    std::int32_t *fields[] = {&cmd.type, &cmd.param1, &cmd.param2, &cmd.param3, &cmd.param4};
    for (int i = 0; i < parts.size(); ++i)
        *fields[i] = parts.at(i).trimmed().toInt();
    return true;
}

// The model takes ownership of the items. The JSON sits on the first column under Qt::UserRole +
// 1, so a reader has to go to column 0 whichever cell was picked. texts must not be empty, because
// row.first() needs an item.
void appendRow(QStandardItemModel *model, const QStringList &texts, const QJsonObject &content)
{
    QList<QStandardItem *> row;
    for (const QString &text : texts) {
        auto *item = new QStandardItem(text);
        item->setEditable(false);
        row.append(item);
    }
    row.first()->setData(content, Qt::UserRole + 1);
    model->appendRow(row);
}

} // namespace

// A null code or an unknown security returns false and leaves out untouched, so a caller can pass
// a default record and test that instead of the result.
bool GetStock(short market, const char *code, tagCodeWithName &out)
{
    if (!code)
        return false;
    const StockEntry *entry = StockTable::find(market, QByteArray(code));
    if (!entry)
        return false;
    out = entry->record;
    return true;
}

bool GetQuoteSnapshot(int market, const QString &code, QuoteSnapshot &out)
{
    const StockEntry *entry = StockTable::find(market, code.toLatin1());
    if (!entry || code.isEmpty())
        return false;
    // Creates the simulated quote if this security has not been asked for before. The fields are
    // then copied, so later ticks do not change the snapshot.
    const SimQuote &q = CSimulatedQuotes::instance().quote(market, code, entry->name);
    out.name = entry->name;
    out.index = q.index;
    out.decimals = q.decimals();
    out.priceStep = q.priceStep();
    out.last = q.last;
    out.prevClose = q.prevClose;
    out.limitUp = q.limitUp();
    out.limitDown = q.limitDown();
    return true;
}

void VisitStock(const tagCodeWithName &stock)
{
    StockTable::setVisited(stock);
}

tagCodeWithName CurrentVisitStock()
{
    return StockTable::visited();
}

QVector<tagCodeWithName> CurrentDomainRange()
{
    return StockTable::domainRange();
}

void SetCurrentDomainRange(const QVector<tagCodeWithName> &stocks)
{
    StockTable::setDomainRange(stocks);
}

QVector<tagCodeWithName> FilterStockCode(const tagCodeWithName &stock)
{
    const StockEntry *entry = resolve(stock);
    if (!entry)
        return {};
    // The market comes from the table's record, which matters when the stock was found by key and
    // its own setcode is not filled in.
    return StockTable::ofMarket(entry->record.setcode);
}

QString GetSetCodeStr(int market)
{
    switch (market) {
    case 0: return QStringLiteral("SZ");
    case 1: return QStringLiteral("SH");
    case 2: return QStringLiteral("HK");
    default: return QString();
    }
}

int GetHQServerDate()
{
    // Packs the date into one decimal number that sorts in date order: day 7 of month 3 adds 307
    // to the year times 10000.
    const QDate today = GetHQServerTime().date();
    return today.year() * 10000 + today.month() * 100 + today.day();
}

QDateTime GetHQServerTime()
{
    return CQuillonConnection::Instance().GetServerTime();
}

bool IsInZXG(qint64 key)
{
    // Zero means that a record has no key; without this test it would match a watch list entry
    // that has none either.
    if (key == 0)
        return false;
    for (const tagCodeWithName &stock : ConfigStore::instance().watchList()) {
        if (stock.key == key)
            return true;
    }
    return false;
}

bool AddZxg(const tagCodeWithName &stock, int group)
{
    Q_UNUSED(group)
    return CQuillonConnection::Instance().addToOptional(stock);
}

bool DeleteZxg(qint64 key)
{
    // The connection removes by record, so the key is turned into one first. An unknown key
    // returns false without reaching the connection.
    const StockEntry *entry = StockTable::findByKey(key);
    return entry && CQuillonConnection::Instance().delFromOptional(entry->record);
}

void ParseWebUrl(const WebFuncInfo &info, QUrl &url)
{
    QString text = QString::fromStdString(info.url);
    if (text.isEmpty()) {
        url = QUrl();
        return;
    }
    const tagCodeWithName stock = CurrentVisitStock();
    // With no visited stock the stock placeholders are replaced by nothing rather than left in the
    // text.
    const bool hasStock = stock.key != 0;
    // A name such as "A&B" goes in as "A%26B". Braces are encoded too, so an inserted value cannot
    // be mistaken for a placeholder handled later in the loop.
    const QString values[][2] = {
        {QStringLiteral("{code}"), hasStock ? QString::fromUtf8(codeOf(stock)) : QString()},
        {QStringLiteral("{setcode}"), hasStock ? QString::number(stock.setcode) : QString()},
        {QStringLiteral("{name}"),
         hasStock ? QString::fromUtf8(stock.name, int(qstrnlen(stock.name, sizeof stock.name))) : QString()},
        {QStringLiteral("{user}"), CSystemConfig().getCurrentUserName()},
    };
    // Values are encoded so that they cannot add query items or path parts.
    for (const auto &pair : values)
        text.replace(pair[0], QString::fromLatin1(QUrl::toPercentEncoding(pair[1])));
    url = QUrl(text, QUrl::TolerantMode);
}

QVector<const QMetaObject *> LayoutDialogClassList()
{
    return {&CAddPriceNoticeDlg::staticMetaObject};
}

// Blocks until the dialog closes. The Close button has the reject role, so the result is
// QDialog::Rejected, which is 0.
int PopupFormularDialog(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("公式管理器"));
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("公式管理器 (模拟)"), &dialog));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return dialog.exec();
}

// Appends suggestions without clearing the model, so a caller that wants a fresh list empties it
// first. Mode 1 stops after the securities; other modes go on to menu commands.
void BuildCompleteModelEx(const QString &input, QStandardItemModel *model, int mode)
{
    if (!model)
        return;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return;

    // Holds pointers into the table's entries, which also serve as the duplicate test, so
    // entries() must hand out the same storage on each call.
    QVector<const StockEntry *> matches;
    // Each call is one ranking pass. A security that matches by code and by name is listed once,
    // among the code matches.
    auto take = [&](auto predicate) {
        for (const StockEntry &e : StockTable::entries()) {
            if (matches.size() >= kMaxMatches)
                return;
            if (!matches.contains(&e) && predicate(e))
                matches.append(&e);
        }
    };
    // Code prefixes first, then initials, then names: the order a user expects.
    take([&](const StockEntry &e) { return QString::fromUtf8(e.record.code).startsWith(text, Qt::CaseInsensitive); });
    take(
        [&](const StockEntry &e) { return !e.initials.isEmpty() && e.initials.startsWith(text, Qt::CaseInsensitive); });
    take([&](const StockEntry &e) { return e.name.contains(text, Qt::CaseInsensitive); });

    for (const StockEntry *e : matches) {
        QJsonObject content;
        content.insert(QStringLiteral("content_type"), 3);
        content.insert(QStringLiteral("setcode"), int(e->record.setcode));
        content.insert(QStringLiteral("code"), QString::fromUtf8(e->record.code));
        content.insert(QStringLiteral("name"), e->name);
        appendRow(model, {QString::fromUtf8(e->record.code), e->name, marketName(e->record.setcode)}, content);
    }
    if (mode == 1)
        return;

    int rows = matches.size();
    for (MenuItemConfig *item : ConfigStore::instance().allMenuItems()) {
        if (rows >= kMaxMatches)
            break;
        ViewCommand cmd;
        // A menu item without a view command has nothing to put into the fields below, so it is
        // skipped even if its name matches.
        if (!parseCommand(QString::fromStdString(item->command), cmd))
            continue;
        const QString name = QString::fromStdString(item->name);
        const QString keys = QString::fromStdString(item->keys);
        const bool byKeys = !keys.isEmpty() && keys.startsWith(text, Qt::CaseInsensitive);
        if (!byKeys && !name.contains(text, Qt::CaseInsensitive))
            continue;
        QJsonObject content;
        content.insert(QStringLiteral("content_type"), 1);
        content.insert(QStringLiteral("type"), cmd.type);
        content.insert(QStringLiteral("param1"), cmd.param1);
        content.insert(QStringLiteral("param2"), cmd.param2);
        content.insert(QStringLiteral("param3"), cmd.param3);
        content.insert(QStringLiteral("param4"), cmd.param4);
        content.insert(QStringLiteral("name"), name);
        appendRow(model, {keys, name, QStringLiteral("功能")}, content);
        ++rows;
    }
}

// True for a press that types one ASCII letter or digit. Shift is not excluded, so "A" passes as
// well as "a".
bool IsCharFastKey(QKeyEvent *event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar ch = text.at(0);
    // isLetterOrNumber also accepts Chinese characters, which the limit of 128 keeps out.
    return ch.unicode() < 128 && ch.isLetterOrNumber();
}

void GetBlock(QVector<UserBlock> &blocks)
{
    blocks = ConfigStore::instance().blocks();
}

int GetYjState()
{
    return ConfigStore::instance().yjState;
}

void SetYjState(int state)
{
    ConfigStore::instance().yjState = state;
}

void GetYjData(int &stocks, int &conditions)
{
    stocks = StockTable::entries().size();
    conditions = 0;
}

bool IsHasFomulaYj()
{
    // A missing or non-boolean setting counts as false.
    return ConfigStore::instance().settings().value(QStringLiteral("hasFormulaAlert")).toBool(false);
}

} // namespace Quillon
