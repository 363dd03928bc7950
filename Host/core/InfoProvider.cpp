/*
 * Keeps notices, research reports and popup notices in an SQLite store and fetches new ones over
 * HTTP on a worker thread. init() reads the addresses, brings the tables up to date and starts
 * run(). A request looks up the newest stored id on the caller's thread and queues a URL; the
 * worker fetches it, stores the reply and emits OnNewInfoNotify, after which the query methods can
 * find the new rows. When its wait times out, the worker polls for a popup id instead. Callers and
 * worker share the database connection, the request queue and lastPopup.
 */
#include "core/InfoProvider.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/HttpRequest.h"
#include "core/JsonConvert.h"
#include "core/SQLite3Exception.h"

#include <Quillon/Quillon.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <chrono>
#include <cstring>

namespace {

// createOrUpgradeTable() compares these definitions with an existing table by the bracketed names
// alone. A changed type or constraint by itself therefore leaves an old store's table as it is.
const char *const InfoColumns =
    "[id] bigint primary key unique not null,[title] char(128) not null,[type] integer not null,[time] bigint not null";
const char *const RelateColumns = "[id] bigint not null,[code] char(32) not null collate nocase";
const char *const ResearchColumns =
    "[id] bigint primary key unique not null,[title] char(128) not null,[time] bigint not null,[type] char(16)";
const char *const PopupColumns =
    "[id] integer primary key on conflict replace unique not null,[time] integer not null,[open] integer not null default 0";

// stop() does not interrupt a running fetch, so this is also about how long it may have to wait
// for one.
const int FetchTimeoutSeconds = 5;

// Codes are stored and looked up by their first six characters, so "600000.SH" and "600000" reach
// the same rows. A shorter code stays whole and null becomes empty.
std::string firstSix(const char *code)
{
    return std::string(code ? code : "").substr(0, 6);
}

// Copies at most size - 1 bytes and never cuts a UTF-8 sequence in two.
void copyText(char *target, size_t size, const char *text)
{
    // size must be at least 1, for the terminating zero. With size 4 and the bytes 61 62 E2 82 AC,
    // length is cut to 3; text[3] is the continuation byte 82, so length drops to 2, where E2
    // starts a character, and "ab" is copied.
    size_t length = text ? std::strlen(text) : 0;
    if (length > size - 1) {
        length = size - 1;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
    }
    if (length)
        std::memcpy(target, text, length);
    target[length] = '\0';
}

// A JSON member as the text SQLite turns into an integer column value.
QByteArray jsonText(const QJsonValue &value)
{
    // Going through a 64-bit integer keeps every digit of a time such as 20240131093000, which
    // QByteArray::number would write as 2.02401e+13 for a double. A value that is neither a number
    // nor a string gives an empty text.
    if (value.isDouble())
        return QByteArray::number(doubleToInt64(value.toDouble()));
    return value.toString().toUtf8();
}

void addQueryValue(QUrlQuery &query, const QString &key, const QString &value)
{
    // Fully encoded, so that '+' and the delimiters reach the server as data.
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
}

// All of a reply goes in or none of it. bindItem binds the item's own columns and
// returns its id for the relate row.
template <typename BindItem>
bool storeWithRelate(CSQLite3DB &db, const char *code, const QJsonDocument &document, const char *insertItemSql,
                     const char *insertRelateSql, BindItem bindItem)
{
    // An error page or an object in place of the list ends here, before a transaction is opened.
    // An empty array passes and counts as stored.
    if (!document.isArray())
        return false;
    const std::string relateCode = code ? code : "";
    try {
        db.execDML("begin;");
        try {
            // Both statements live inside the inner try, so they are destroyed before the commit
            // or the rollback runs.
            CSQLite3Statement insertItem = db.compileStatement(insertItemSql);
            CSQLite3Statement insertRelate = db.compileStatement(insertRelateSql);
            for (const QJsonValue element : document.array()) {
                const std::int64_t id = bindItem(insertItem, element.toObject());
                // This is a plain insert: an id that the table already holds breaks its unique
                // key, and the whole reply is rolled back, the rows before it included.
                insertItem.execDML();
                insertRelate.bindInt64(1, id);
                insertRelate.bind(2, relateCode.c_str(), int(relateCode.size()));
                insertRelate.execDML();
            }
        } catch (const CSQLite3Exception &) {
            // A failing rollback changes nothing in the answer, which is false already, and its
            // exception must not leave this function: the worker calls it with no handler further
            // up.
            try {
                db.execDML("rollback;");
            } catch (const CSQLite3Exception &) {
            }
            return false;
        }
        db.execDML("commit;");
        return true;
    } catch (const CSQLite3Exception &) {
        return false;
    }
}

// Runs sql with the code's first six characters bound to its one parameter; readRow
// fills an item from each row. On failure out is left empty rather than half filled.
template <typename Item, typename ReadRow>
bool queryByCode(CSQLite3DB &db, const char *code, std::vector<Item> &out, const char *sql, ReadRow readRow)
{
    const std::string code6 = firstSix(code);
    try {
        CSQLite3Statement statement = db.compileStatement(sql);
        statement.bind(1, code6.c_str(), int(code6.size()));
        CSQLite3Query query = statement.execQuery();
        out.reserve(128);
        out.clear();
        for (; !query.eof(); query.nextRow()) {
            Item item;
            readRow(query, item);
            out.push_back(item);
        }
        return true;
    } catch (const CSQLite3Exception &) {
        // An exception may come after some rows were read; the caller then gets none of them.
        out.clear();
        return false;
    }
}

} // namespace

// Creates the table, or rebuilds it when its column names differ from those in the definition. A
// rebuild makes a new table under a passing name, copies the columns both have, drops the old
// table and renames the new one. Names in columns must stand in square brackets, and no other text
// there may use brackets, since the brackets are all that is parsed. Database errors reach the
// caller as CSQLite3Exception.
void createOrUpgradeTable(CSQLite3DB &db, const char *name, const char *columns, bool temp)
{
    const std::string prefix = temp ? "temp." : "main.";
    const std::string createWord = std::string("create ") + (temp ? "temp" : "") + " table ";
    if (!db.tableExists(name, temp)) {
        db.execDML((createWord + name + "(" + columns + ");").c_str());
        return;
    }

    std::string common;
    int found = 0;
    bool missing = false;
    int existingColumns = 0;
    {
        // Only the column names are wanted, no row is read. The block closes the query before the
        // table is dropped below, because SQLite refuses to drop a table that a statement still
        // reads.
        CSQLite3Query query = db.execQuery(("select * from " + prefix + name).c_str());
        existingColumns = query.numFields();
        const std::string definition = columns;
        size_t close = 0;
        for (;;) {
            // For "[id] bigint not null,[code] char(32)" the passes yield "id" and then "code";
            // each search starts at the bracket that closed the name before.
            const size_t open = definition.find('[', close);
            if (open == std::string::npos)
                break;
            close = definition.find(']', open + 1);
            if (close == std::string::npos)
                break;
            const std::string column = definition.substr(open + 1, close - open - 1);
            if (query.fieldExists(column.c_str())) {
                common += "[" + column + "],";
                ++found;
            } else {
                missing = true;
            }
        }
    }
    // Both tests are needed: missing tells of a column the old table lacks, the count of one it
    // has too many. With four columns in the table and three defined, found is 3 and the table is
    // rebuilt without the fourth.
    if (!missing && existingColumns == found)
        return;

    // Takes off the comma after the last name; the list serves both as the insert's columns and as
    // the select's.
    if (!common.empty())
        common.pop_back();
    // The clock reading keeps the passing name apart from the tables already there.
    const std::string suffix = std::to_string(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
    const std::string newName = std::string(name) + "_" + suffix;

    db.beginTransaction();
    try {
        db.execDML((createWord + newName + "(" + columns + ");").c_str());
        // Columns new to the definition are not in the list and take their default. One that is
        // "not null" without a default makes the copy fail as soon as the old table has a row, so
        // a column added later needs a default or must allow null.
        if (!common.empty())
            db.execDML(("insert into " + prefix + newName + "(" + common + ") select " + common + " from " + prefix
                        + name + ";")
                           .c_str());
        db.execDML(("drop table " + prefix + name + ";").c_str());
        // The new name goes without the prefix: SQLite takes no schema name there and leaves the
        // table in its own schema.
        db.execDML(("alter table " + prefix + newName + " rename to " + name + ";").c_str());
        db.commitTransaction();
    } catch (const CSQLite3Exception &) {
        try {
            db.rollbackTransaction();
        } catch (const CSQLite3Exception &) {
        }
        // Passes on the error that stopped the rebuild, not one of the rollback. With the
        // transaction undone, the old table and its rows are still in place.
        throw;
    }
}

// The interval of 15 is in seconds and holds until init() reads the configured one; a negative
// pollIntervalMs means that popupInterval decides.
CInfoProvider::CInfoProvider()
    : popupInterval(15)
    , pollIntervalMs(-1)
    , stopRequested(false)
    , workerRunning(false)
{
    // The worker emits OnNewInfoNotify to receivers of other threads, and Qt can queue an argument
    // only when its type is registered.
    qRegisterMetaType<InfoProviderNotifyType>("InfoProviderNotifyType");
}

CInfoProvider::~CInfoProvider()
{
    // Destroying a running std::thread would end the process.
    stop();
}

// Opens the store and starts the worker. While a worker exists a further call changes nothing, not
// even for another path. On false no worker runs, so nothing is fetched or polled.
bool CInfoProvider::init(QString dbPath)
{
    if (worker.joinable())
        return true;

    Quillon::CSystemConfig config;
    infoUrl = config.getInfoUrl();
    infoPopupUrl = config.getInfoPopupUrl();
    researchUrl = config.getResearchUrl();
    researchPopupUrl = config.getResearchPopupUrl();
    popupInterval = config.getPopupInterval();
    popupUrl = config.getPopupUrl();

    // SQLite opens what holds the name: a FIFO would hold the start until a writer came, and
    // a device is no store. Only a regular file is opened, or none, which SQLite makes; the
    // look is the user files' guard, which itself never waits on what it finds.
    QString notRegular;
    if (QFileInfo::exists(dbPath) && !SaveFile::isRegularFile(dbPath, &notRegular)) {
        qWarning().noquote() << "Notice store not opened:" << dbPath << "," << notRegular;
        return false;
    }
    try {
        // The tables come before the indexes below: a rebuild drops the old table, and SQLite
        // drops its indexes with it.
        db.open(dbPath.toUtf8().constData());
        createOrUpgradeTable(db, "info", InfoColumns, false);
        createOrUpgradeTable(db, "relate", RelateColumns, false);
        createOrUpgradeTable(db, "research", ResearchColumns, false);
        createOrUpgradeTable(db, "relate_r", RelateColumns, false);
        createOrUpgradeTable(db, "popup", PopupColumns, false);
        // Listing a stock's notices looks rows up by code; a store made before the index gains it.
        db.execDML("create index if not exists [relate_code] on relate([code]);");
        // The main window's poll asks for the newest unopened notice, the start for the newest
        // of all: neither may read the whole table, which is never pruned.
        db.execDML("create index if not exists [popup_open_time] on popup([open],[time]);");
        db.execDML("create index if not exists [popup_time] on popup([time]);");
        // Starting from the newest stored id keeps pollPopup() from announcing again a notice that
        // an earlier run already received.
        CSQLite3Query query = db.execQuery("select [id] from popup order by [time] desc limit 1;");
        QMutexLocker lock(&lastPopupMutex);
        lastPopup = query.eof() ? QByteArray() : QByteArray(query.getStringField(0, ""));
    } catch (const CSQLite3Exception &) {
        return false;
    }

    // Both flags are set before the thread starts. If run() set workerRunning itself, a stop()
    // soon after could still see it false, skip the delivery loop and block in join() while the
    // worker waits for this thread. Clearing stopRequested lets a stopped provider be started
    // again.
    stopRequested = false;
    workerRunning = true;
    worker = std::thread(&CInfoProvider::run, this);
    return true;
}

// Ends the worker and returns only when its thread is gone. It may be called repeatedly and
// without a successful init(); there is then no thread to join.
void CInfoProvider::stop()
{
    // A window that still listens must not be called while it goes down.
    disconnect(this, &CInfoProvider::OnNewInfoNotify, nullptr, nullptr);
    {
        // Under the worker's mutex, so the wake cannot fall between its test of the flag and its wait.
        QMutexLocker lock(&waitMutex);
        stopRequested = true;
        wakeCondition.wakeAll();
    }
    if (!worker.joinable())
        return;
    // An announcement already on its way holds the worker until this thread
    // has delivered it; deliver it rather than wait for each other.
    const bool ownThread = QThread::currentThread() == thread();
    while (workerRunning) {
        // Only queued slot calls are delivered; other posted events stay for the event loop and do
        // not run in the middle of stopping.
        if (ownThread)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
}

// The worker's loop: wait for a request or the interval's end, poll after a time-out, then empty
// the queue. Network calls and signals happen with no lock held, so callers can queue further
// requests meanwhile.
void CInfoProvider::run()
{
    // Settled once per thread start. A pollIntervalMs of 0 or more is taken as it is; otherwise a
    // popupInterval of 15 gives 15000 ms, and a negative one counts as 0.
    const unsigned long intervalMs = pollIntervalMs >= 0 ? static_cast<unsigned long>(pollIntervalMs)
                                                         : static_cast<unsigned long>(qMax(0, popupInterval)) * 1000UL;
    for (;;) {
        bool timedOut = false;
        {
            QMutexLocker lock(&waitMutex);
            if (stopRequested)
                break;
            // A request queued before this wait began would otherwise wait a whole interval.
            bool pending = false;
            {
                // The order here is waitMutex, then queueMutex. Code that needs both must keep to
                // it or never hold them together, as queueRequest() does.
                QMutexLocker queueLock(&queueMutex);
                pending = !requests.empty();
            }
            // wait() answers false only when the interval has passed. A wake by a request
            // therefore skips the poll, and the next wait starts a whole interval again.
            if (!pending)
                timedOut = !wakeCondition.wait(&waitMutex, intervalMs);
            if (stopRequested)
                break;
        }
        if (timedOut)
            pollPopup();
        // Every queued fetch, not just one per wake.
        for (;;) {
            InfoRequest request;
            {
                QMutexLocker lock(&queueMutex);
                if (requests.empty())
                    break;
                request = requests.front();
                requests.pop_front();
            }
            // The request just taken is dropped, those behind it stay in the queue. The outer loop
            // then sees the same flag and ends.
            if (stopRequested)
                break;
            fetchRequest(request);
        }
    }
    // This comes last, after the final signal: stop() delivers queued calls only while the flag is
    // set, then joins.
    workerRunning = false;
}

// A request that fails or times out ends silently, without a signal and without a second try.
void CInfoProvider::fetchRequest(const InfoRequest &request)
{
    QByteArray body;
    if (!httpRequest(QUrl(request.url), body, FetchTimeoutSeconds, {}, QByteArrayLiteral("GET"), {}, nullptr,
                     MaxReplySize))
        return;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    if (request.type == 0) {
        // The result of storing is not looked at: a reply that added nothing is announced too.
        storeInfo(request.code.c_str(), document);
        emit OnNewInfoNotify(InfoNotifyInfo);
    } else {
        storeResearch(request.code.c_str(), document);
        emit OnNewInfoNotify(InfoNotifyResearch);
    }
}

// The reply's whole text is the id of the current popup notice. Without an address there is no
// polling.
void CInfoProvider::pollPopup()
{
    if (popupUrl.isEmpty())
        return;
    QByteArray body;
    if (!httpRequest(QUrl(popupUrl, QUrl::TolerantMode), body, FetchTimeoutSeconds, {}, QByteArrayLiteral("GET"), {},
                     nullptr, MaxReplySize))
        return;
    // A trailing line break must not make a known notice look new.
    body = body.trimmed();
    {
        QMutexLocker lock(&lastPopupMutex);
        // The lock covers only the comparison and the change. It is released before the signal,
        // because a listener that calls latestUnopenedPopup() takes the same mutex.
        if (body == lastPopup)
            return;
        lastPopup = body;
    }
    addPopup(QString::fromUtf8(body));
    emit OnNewInfoNotify(InfoNotifyPopup);
}

// Stores the notice as unopened, whether it is new or known. SQLite turns the text into the
// integer key; an id that is not a whole number is refused, and the answer is false.
bool CInfoProvider::addPopup(QString id)
{
    try {
        const QByteArray text = id.toUtf8();
        // The id's separate unique index would abort despite the key's replace clause;
        // a known notice is meant to come back unopened.
        CSQLite3Statement statement =
            db.compileStatement("insert or replace into popup([id],[time],[open]) values(?,?,0);");
        statement.bind(1, text.constData(), text.size());
        // The time is that of arrival on this machine, in seconds, so "newest" among popups means
        // last received.
        statement.bindInt64(2, QDateTime::currentSecsSinceEpoch());
        statement.execDML();
        return true;
    } catch (const CSQLite3Exception &) {
        return false;
    }
}

// A failed query counts as nothing unopened.
bool CInfoProvider::hasUnopenedPopup()
{
    try {
        return db.execScalar("select exists(select 1 from popup where open=0);") > 0;
    } catch (const CSQLite3Exception &) {
        return false;
    }
}

// Falls back to the last id received when no notice is unopened or the query fails. The answer can
// thus be a notice already opened, or empty when none was ever received; hasUnopenedPopup() tells
// whether one is waiting.
QString CInfoProvider::latestUnopenedPopup()
{
    try {
        CSQLite3Query query = db.execQuery("select id from popup where open=0 order by time desc limit 1;");
        if (!query.eof())
            return QString::fromUtf8(query.getStringField(0, ""));
    } catch (const CSQLite3Exception &) {
    }
    QMutexLocker lock(&lastPopupMutex);
    return QString::fromUtf8(lastPopup);
}

// SQLite counts the rows the update matches, so marking an opened notice again is still true;
// false means an unknown id or a database error.
bool CInfoProvider::setPopupOpened(std::string id)
{
    try {
        CSQLite3Statement statement = db.compileStatement("update popup set open=1 where id=?;");
        statement.bind(1, id.c_str(), int(id.size()));
        return statement.execDML() > 0;
    } catch (const CSQLite3Exception &) {
        return false;
    }
}

// Returns at once; the outcome arrives later as OnNewInfoNotify(InfoNotifyInfo). The type 0 must
// match the test in fetchRequest(), which picks the table by it.
void CInfoProvider::requestInfo(const char *code)
{
    queueRequest(
        0, infoUrl,
        "select info.id from info inner join relate on info.id=relate.id where relate.code=? order by info.id desc limit 1;",
        code);
}

void CInfoProvider::requestResearch(const char *code)
{
    queueRequest(
        1, researchUrl,
        "select research.id from research inner join relate_r on research.id=relate_r.id where relate_r.code=? order by research.id desc limit 1;",
        code);
}

// newestSql takes the code as its one parameter and gives one id. If the store cannot be read,
// nothing is queued. Equal requests are not merged: each is fetched on its own.
void CInfoProvider::queueRequest(int type, const QString &baseUrl, const char *newestSql, const char *code)
{
    if (baseUrl.isEmpty())
        return;
    const std::string code6 = firstSix(code);
    // Sent as the id when the store has nothing for this code.
    QString newest = QStringLiteral("0");
    try {
        CSQLite3Statement statement = db.compileStatement(newestSql);
        statement.bind(1, code6.c_str(), int(code6.size()));
        CSQLite3Query query = statement.execQuery();
        if (!query.eof())
            newest = QString::fromUtf8(query.getStringField(0, "0"));
    } catch (const CSQLite3Exception &) {
        return;
    }

    QUrl url(baseUrl, QUrl::TolerantMode);
    // Starts from the query the address already has. With "a=1" there, code 600000 and newest id
    // 812, the result is "a=1&stockcode=600000&id=812".
    QUrlQuery query(url);
    addQueryValue(query, QStringLiteral("stockcode"), QString::fromStdString(code6));
    addQueryValue(query, QStringLiteral("id"), newest);
    url.setQuery(query);

    InfoRequest request;
    request.type = type;
    request.url = url.toString(QUrl::FullyEncoded);
    // The shortened code goes into the relate row, where queryByCode() looks for the same six
    // characters.
    request.code = code6;
    {
        // This lock ends before waitMutex is taken. run() takes queueMutex while holding
        // waitMutex, so holding both here in the opposite order could block the two threads on
        // each other.
        QMutexLocker lock(&queueMutex);
        requests.push_back(request);
    }
    // Under the worker's mutex: the wake cannot fall between its look at the queue and its wait.
    QMutexLocker lock(&waitMutex);
    wakeCondition.wakeOne();
}

bool CInfoProvider::storeInfo(const char *code, QJsonDocument document)
{
    return storeWithRelate(db, code, document, "insert into info([id],[title],[type],[time]) values(?,?,?,?);",
                           "insert into relate([id],[code]) values(?,?);",
                           [](CSQLite3Statement &insert, const QJsonObject &item) {
                               // JSON numbers are doubles, exact for whole numbers up to 2^53. An
                               // id that is missing or sent as a string reads as 0.
                               const std::int64_t id = doubleToInt64(item.value(QStringLiteral("id")).toDouble());
                               const QByteArray title = item.value(QStringLiteral("title")).toString().toUtf8();
                               const QByteArray time = jsonText(item.value(QStringLiteral("ggtime")));
                               insert.bindInt64(1, id);
                               insert.bind(2, title.constData(), title.size());
                               insert.bindInt(3, item.value(QStringLiteral("type")).toInt(0));
                               insert.bind(4, time.constData(), time.size());
                               return id;
                           });
}

bool CInfoProvider::storeResearch(const char *code, QJsonDocument document)
{
    // The parameters follow this column list, where time is third and type fourth; in storeInfo()
    // the two are the other way round.
    return storeWithRelate(db, code, document, "insert into research([id],[title],[time],[type]) values(?,?,?,?);",
                           "insert into relate_r([id],[code]) values(?,?);",
                           [](CSQLite3Statement &insert, const QJsonObject &item) {
                               const std::int64_t id = doubleToInt64(item.value(QStringLiteral("id")).toDouble());
                               const QByteArray title = item.value(QStringLiteral("title")).toString().toUtf8();
                               const QByteArray time = jsonText(item.value(QStringLiteral("reporttime")));
                               const QByteArray type = jsonText(item.value(QStringLiteral("ybType")));
                               insert.bindInt64(1, id);
                               insert.bind(2, title.constData(), title.size());
                               insert.bind(3, time.constData(), time.size());
                               insert.bind(4, type.constData(), type.size());
                               return id;
                           });
}

// Answers from the store as it is now, at most the 30 latest by time. With fetchFirst the request
// is only queued, so its rows show up in a later call, after InfoNotifyInfo. A listener to that
// signal should pass false: every answered fetch is announced, even one without news, and asking
// again each time would never end.
bool CInfoProvider::queryInfoList(const char *code, std::vector<InfoItem> &out, bool fetchFirst)
{
    if (fetchFirst)
        requestInfo(code);
    return queryByCode(db, code, out,
                       "select info.id,info.title,info.type,info.time from info inner join relate on info.id=relate.id"
                       " where relate.code=? order by info.time desc limit 30;",
                       [](CSQLite3Query &query, InfoItem &item) {
                           item.id = query.getInt64Field(0, 0);
                           copyText(item.title, sizeof item.title, query.getStringField(1, ""));
                           item.type = query.getIntField(2, 0);
                           item.time = query.getInt64Field(3, 0);
                       });
}

// Works as queryInfoList() does, with InfoNotifyResearch as the signal to read again.
bool CInfoProvider::queryResearchList(const char *code, std::vector<ResearchItem> &out, bool fetchFirst)
{
    if (fetchFirst)
        requestResearch(code);
    return queryByCode(db, code, out,
                       "select research.id,research.title,research.type,research.time from research inner join relate_r"
                       " on research.id=relate_r.id where relate_r.code=? order by research.time desc limit 30;",
                       [](CSQLite3Query &query, ResearchItem &item) {
                           item.id = query.getInt64Field(0, 0);
                           copyText(item.title, sizeof item.title, query.getStringField(1, ""));
                           copyText(item.type, sizeof item.type, query.getStringField(2, ""));
                           item.time = query.getInt64Field(3, 0);
                       });
}

namespace {

// popupUrl has to end with its separator, since the day is appended directly. Time 20240131093000
// and id 812 give 20240131093000 / 1000000 = 20240131 and so the ending "20240131/812.html". True
// means that the page was handed to the dialog, not that it loaded.
bool openItemPage(const QString &popupUrl, std::int64_t time, std::int64_t id)
{
    if (popupUrl.isEmpty())
        return false;
    // time is yyyymmddhhmmss: the page lives under its day.
    const QUrl url(QStringLiteral("%1%2/%3.html").arg(popupUrl).arg(time / 1000000).arg(id));
    CHostContext::instance().openWebDialog(nullptr, nullptr, url, QString(), 800, 600, true);
    return true;
}

} // namespace

bool CInfoProvider::openInfoItem(const InfoItem &item)
{
    // The address is read from the configuration by init(); before that it is empty and the answer
    // is false.
    return openItemPage(infoPopupUrl, item.time, item.id);
}

bool CInfoProvider::openResearchItem(const ResearchItem &item)
{
    return openItemPage(researchPopupUrl, item.time, item.id);
}
