// The notice store against plain prepared sqlite3 statements doing the same work:
// - a batch of info items from a JSON reply (the store's storeInfo, one transaction)
//   against plain statements that read the same JSON members into the same tables,
//   with the same index, on a connection opened the same way;
// - popup notices, one autocommit insert each, against plain autocommit inserts;
// - listing the notices of one code with 1k and with 100k rows stored, in one run;
// - the main window's popup poll (is there an unopened notice, which is the newest)
//   with 1k and with 100k popup notices stored, in one run.

#include "BenchSupport.h"

#include "core/InfoProvider.h"
#include "core/JsonConvert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Work per timed call. The printed times are divided by these counts, so changing one alters how
// much each round does but keeps the printed figures per item, notice, listing or poll.
const int kBatch = 2000;
const int kPopups = 200;
const int kListings = 2000;
const int kPolls = 2000;
// Rows stored under each code, whatever the size of the table: 1,000 rows make 25 codes and
// 100,000 make 2,500. The listed code therefore has 40 rows in both, and only the rows around it
// differ in number.
const int kRowsPerCode = 40;
// The code that is listed, and the one the batches are stored under. It must be among those
// fillOldStore writes, which count up from 600000, or the listings would find nothing.
const char kCode[] = "600000";

// The plain side's handle on a database file, closed at the end of its scope. It is not copied, as
// two copies would close one handle twice. A failing statement ends the program, so no figure
// comes from work half done.
struct Connection
{
    sqlite3 *db = nullptr;
    explicit Connection(const QString &path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        // A lock held by another connection is waited for up to 60 seconds instead of failing the
        // statement at once.
        sqlite3_busy_timeout(db, 60000);
    }
    ~Connection() { sqlite3_close(db); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    void exec(const char *sql) const
    {
        char *error = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "plain sqlite3: %s: %s\n", sql, error ? error : "?");
            // SQLite allocates the message, so it goes back through sqlite3_free, which accepts
            // null.
            sqlite3_free(error);
            std::exit(1);
        }
    }
    // The caller owns the statement and finalises it before the connection goes: sqlite3_close
    // refuses to close a handle that still has statements.
    sqlite3_stmt *prepare(const char *sql) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "plain sqlite3: %s: %s\n", sql, sqlite3_errmsg(db));
            std::exit(1);
        }
        return statement;
    }
    // For statements that return no rows: a row would come back as SQLITE_ROW and be taken for a
    // failure. The reset lets the same statement be bound and run again, which the loops below
    // rely on.
    void step(sqlite3_stmt *statement) const
    {
        if (sqlite3_step(statement) != SQLITE_DONE) {
            std::fprintf(stderr, "plain sqlite3: %s\n", sqlite3_errmsg(db));
            std::exit(1);
        }
        sqlite3_reset(statement);
    }
};

// The tables as the store makes them, without the store's index: an old store's file.
const char kTables[] = "create table info([id] bigint primary key unique not null,[title] char(128) not null,"
                       "[type] integer not null,[time] bigint not null);"
                       "create table relate([id] bigint not null,[code] char(32) not null collate nocase);"
                       "create table research([id] bigint primary key unique not null,[title] char(128) not null,"
                       "[time] bigint not null,[type] char(16));"
                       "create table relate_r([id] bigint not null,[code] char(32) not null collate nocase);"
                       "create table popup([id] integer primary key on conflict replace unique not null,"
                       "[time] integer not null,[open] integer not null default 0);";

// A reply of `count` items with ids from firstId upwards, the types going round 0, 1, 2. The times
// are strings, so plainStoreInfo takes its string branch for them. The ids go in as doubles, as
// JSON numbers are, and stay exact up to 2^53, far above those used here.
QJsonDocument infoReply(qint64 firstId, int count)
{
    QJsonArray items;
    for (int i = 0; i < count; ++i) {
        const qint64 id = firstId + i;
        items.append(QJsonObject{{"id", double(id)},
                                 {"title", QStringLiteral("公告 %1 notice").arg(id)},
                                 {"type", i % 3},
                                 {"ggtime", QString::number(Q_INT64_C(20240101000000) + id)}});
    }
    return QJsonDocument(items);
}

// What storeInfo does, written plainly: the same JSON reads, statements and transaction.
void plainStoreInfo(const Connection &c, const char *code, const QJsonDocument &reply)
{
    // One transaction around the whole batch. Without it each of the 4,000 inserts of a 2,000-item
    // batch would commit on its own, and the comparison with the store's single transaction would
    // mean nothing.
    c.exec("begin;");
    sqlite3_stmt *info = c.prepare("insert into info([id],[title],[type],[time]) values(?,?,?,?);");
    sqlite3_stmt *relate = c.prepare("insert into relate([id],[code]) values(?,?);");
    const int codeSize = int(std::strlen(code));
    for (const QJsonValue &element : reply.array()) {
        const QJsonObject item = element.toObject();
        // JSON numbers arrive as doubles, so the id is converted back to an integer before it is
        // bound.
        const qint64 id = doubleToInt64(item.value(QStringLiteral("id")).toDouble());
        const QByteArray title = item.value(QStringLiteral("title")).toString().toUtf8();
        const QJsonValue ggtime = item.value(QStringLiteral("ggtime"));
        // The time may come as a number or as a string. Either way it is bound as text, and the
        // column's integer affinity turns the digits into an integer when the row is stored.
        const QByteArray time =
            ggtime.isDouble() ? QByteArray::number(doubleToInt64(ggtime.toDouble())) : ggtime.toString().toUtf8();
        sqlite3_bind_int64(info, 1, id);
        // SQLITE_TRANSIENT makes SQLite copy the bytes. The title lives only for this turn of the
        // loop, while a binding outlasts the reset in step.
        sqlite3_bind_text(info, 2, title.constData(), title.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(info, 3, item.value(QStringLiteral("type")).toInt(0));
        sqlite3_bind_text(info, 4, time.constData(), time.size(), SQLITE_TRANSIENT);
        // A plain insert, so an id already in the table fails here and ends the program. Callers
        // pass fresh ids for every batch.
        c.step(info);
        sqlite3_bind_int64(relate, 1, id);
        sqlite3_bind_text(relate, 2, code, codeSize, SQLITE_TRANSIENT);
        c.step(relate);
    }
    sqlite3_finalize(info);
    sqlite3_finalize(relate);
    c.exec("commit;");
}

// Adds one unopened notice outside any transaction, so the insert commits by itself. The statement
// is prepared and finalised for each notice. An id already stored is replaced and counts as
// unopened again.
void plainAddPopup(const Connection &c, qint64 id)
{
    sqlite3_stmt *insert = c.prepare("insert or replace into popup([id],[time],[open]) values(?,?,0);");
    const QByteArray text = QByteArray::number(id);
    // The id is bound as text, the form addPopup is given it in; the integer primary key converts
    // it.
    sqlite3_bind_text(insert, 1, text.constData(), text.size(), SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert, 2, QDateTime::currentSecsSinceEpoch());
    c.step(insert);
    sqlite3_finalize(insert);
}

// An old store's file with `rows` info items: kRowsPerCode for each of rows / kRowsPerCode
// codes, the listed code among them.
void fillOldStore(const QString &path, int rows)
{
    Connection c(path);
    c.exec(kTables);
    c.exec("begin;");
    // No column names here, so the values follow the column order in kTables: id, title, type,
    // time. Reordering the columns there means reordering the bindings below.
    sqlite3_stmt *info = c.prepare("insert into info values(?,?,?,?);");
    sqlite3_stmt *relate = c.prepare("insert into relate values(?,?);");
    // `rows` must be at least kRowsPerCode, or this is 0 and the remainder below divides by zero.
    // A multiple of it gives every code exactly kRowsPerCode rows.
    const int codes = rows / kRowsPerCode;
    for (int i = 0; i < rows; ++i) {
        // The codes take turns, so one code's rows lie spread over the table: with 25 codes,
        // 600000 gets rows 0, 25, 50 and so on.
        const QByteArray code = QByteArray::number(600000 + (i % codes));
        const QByteArray title = "notice " + QByteArray::number(i);
        sqlite3_bind_int64(info, 1, i + 1);
        sqlite3_bind_text(info, 2, title.constData(), title.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(info, 3, i % 3);
        sqlite3_bind_int64(info, 4, Q_INT64_C(20240101000000) + i);
        c.step(info);
        sqlite3_bind_int64(relate, 1, i + 1);
        sqlite3_bind_text(relate, 2, code.constData(), code.size(), SQLITE_TRANSIENT);
        c.step(relate);
    }
    sqlite3_finalize(info);
    sqlite3_finalize(relate);
    c.exec("commit;");
}

// An old store's file with `rows` popup notices, one a minute, every one opened but one
// in the middle: the poll finds it among all the others.
void fillOldPopups(const QString &path, int rows)
{
    Connection c(path);
    c.exec(kTables);
    c.exec("begin;");
    sqlite3_stmt *insert = c.prepare("insert into popup([id],[time],[open]) values(?,?,?);");
    for (int i = 0; i < rows; ++i) {
        sqlite3_bind_int64(insert, 1, 1000000 + i);
        sqlite3_bind_int64(insert, 2, Q_INT64_C(1700000000) + 60 * i);
        // The unopened notice is neither the oldest nor the newest. Its id is 1000000 + rows / 2,
        // which main checks the poll's answer against.
        sqlite3_bind_int(insert, 3, i == rows / 2 ? 0 : 1);
        c.step(insert);
    }
    sqlite3_finalize(insert);
    c.exec("commit;");
}

// Opens a store on a new file or on one filled above, and ends the program if that fails. The
// caller owns the store and calls stop() when done with it.
std::unique_ptr<CInfoProvider> openStore(const QString &path)
{
    auto store = std::make_unique<CInfoProvider>();
    if (!store->init(path)) {
        std::fprintf(stderr, "cannot open the notice store %s\n", qPrintable(path));
        std::exit(1);
    }
    return store;
}

} // namespace

int main(int argc, char **argv)
{
    Bench::Sandbox sandbox;
    {
        // No popup URL: the store's worker never competes for its connection.
        QFile settings(sandbox.path("system") + QStringLiteral("/quillon.json"));
        if (!settings.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        // The file is flushed and closed as `settings` leaves this block, before the first store
        // is opened.
        settings.write(R"({"popupUrl": "", "popupInterval": 3600})");
    }
    QCoreApplication app(argc, argv);
    const Bench::ProgramLog programLog(sandbox);
    const int rounds = Bench::roundsFrom(argc, argv, 21);

    // --- Batch of info items --------------------------------------------------------
    std::unique_ptr<CInfoProvider> store = openStore(sandbox.workFile("store"));
    {
        // The plain side gets the same tables and the index the store adds to them.
        Connection prepare(sandbox.workFile("plain"));
        prepare.exec(kTables);
    }
    // Opened as a store just once, so that the file gets the store's index. It is stopped and
    // released before the plain connection opens the file, so the two never share it.
    std::unique_ptr<CInfoProvider> indexer = openStore(sandbox.workFile("plain"));
    indexer->stop();
    indexer.reset();
    Connection plain(sandbox.workFile("plain"));

    // Each side writes its own file and counts its own ids, 1 to 2000, then 2001 to 4000: both
    // tables grow alike and no id comes twice.
    qint64 storeNextId = 1;
    qint64 plainNextId = 1;
    bool batchFailed = false;
    const Bench::Figures batch = Bench::alternate(
        2, rounds,
        [&] {
            // The reply is built outside the timed part; only reading it and storing its items is
            // measured.
            const QJsonDocument reply = infoReply(storeNextId, kBatch);
            storeNextId += kBatch;
            // A failure in any round is kept until the end. Unlike ||, |= does not skip the call
            // once the flag is set, so later rounds still do their work.
            return Bench::elapsedNs([&] { batchFailed |= !store->storeInfo(kCode, reply); });
        },
        [&] {
            const QJsonDocument reply = infoReply(plainNextId, kBatch);
            plainNextId += kBatch;
            return Bench::elapsedNs([&] { plainStoreInfo(plain, kCode, reply); });
        });

    // --- Popup notices --------------------------------------------------------------
    qint64 storePopup = 1;
    qint64 plainPopup = 1;
    bool popupFailed = false;
    const Bench::Figures popups = Bench::alternate(
        1, rounds,
        [&] {
            // The whole loop is timed as one, and both sides turn the number into text inside it.
            return Bench::elapsedNs([&] {
                for (int i = 0; i < kPopups; ++i)
                    popupFailed |= !store->addPopup(QString::number(storePopup++));
            });
        },
        [&] {
            return Bench::elapsedNs([&] {
                for (int i = 0; i < kPopups; ++i)
                    plainAddPopup(plain, plainPopup++);
            });
        });
    store->stop();
    store.reset();

    // --- Listing one code's notices, small table against large table ------------------
    fillOldStore(sandbox.workFile("small"), 1000);
    fillOldStore(sandbox.workFile("large"), 100000);
    std::unique_ptr<CInfoProvider> small = openStore(sandbox.workFile("small"));
    std::unique_ptr<CInfoProvider> large = openStore(sandbox.workFile("large"));
    std::vector<InfoItem> items;
    size_t smallCount = 0;
    size_t largeCount = 0;
    // The large table is the first side, so the ratio printed is large over small. The counts hold
    // the size of the last listing and are printed to show that both sides listed the same number
    // of rows.
    const Bench::Figures listing = Bench::alternate(
        2, rounds,
        [&] {
            return Bench::elapsedNs([&] {
                for (int i = 0; i < kListings; ++i)
                    large->queryInfoList(kCode, items, false);
                largeCount = items.size();
            });
        },
        [&] {
            return Bench::elapsedNs([&] {
                for (int i = 0; i < kListings; ++i)
                    small->queryInfoList(kCode, items, false);
                smallCount = items.size();
            });
        });
    small->stop();
    large->stop();

    // --- The popup poll, small table against large table ------------------------------
    fillOldPopups(sandbox.workFile("small popups"), 1000);
    fillOldPopups(sandbox.workFile("large popups"), 100000);
    std::unique_ptr<CInfoProvider> smallPopups = openStore(sandbox.workFile("small popups"));
    std::unique_ptr<CInfoProvider> largePopups = openStore(sandbox.workFile("large popups"));
    // What CMainFrame asks when a notice is announced.
    const auto poll = [](CInfoProvider &notices, QString &found) {
        for (int i = 0; i < kPolls; ++i)
            found = notices.hasUnopenedPopup() ? notices.latestUnopenedPopup() : QString();
    };
    QString smallFound;
    QString largeFound;
    const Bench::Figures polls = Bench::alternate(
        2, rounds, [&] { return Bench::elapsedNs([&] { poll(*largePopups, largeFound); }); },
        [&] { return Bench::elapsedNs([&] { poll(*smallPopups, smallFound); }); });
    smallPopups->stop();
    largePopups->stop();
    // The ids of the middle notices: 1000000 + 1000 / 2 and 1000000 + 100000 / 2. An empty answer
    // is wrong as well, so a poll that finds nothing cannot pass as a fast one.
    const bool pollFailed = smallFound != QStringLiteral("1000500") || largeFound != QStringLiteral("1050000");

    Bench::Sandbox::printBuild();
    std::printf("info items: %d per batch, %d rounds%s\n", kBatch, rounds, batchFailed ? " (a batch FAILED)" : "");
    // Nanoseconds over all rounds, brought down to one item and then to microseconds: 40 ms a
    // round for 2,000 items is 20 us/item.
    std::printf("  store storeInfo:                       %.2f us/item\n", batch.totalA() / rounds / kBatch / 1e3);
    std::printf("  plain sqlite3, same JSON reads:        %.2f us/item\n", batch.totalB() / rounds / kBatch / 1e3);
    batch.print("store / plain", 1.2);
    std::printf("popup notices: %d per round, one autocommit insert each%s\n", kPopups, popupFailed ? " (FAILED)" : "");
    std::printf("  store addPopup:                        %.1f us/notice\n", popups.totalA() / rounds / kPopups / 1e3);
    std::printf("  plain sqlite3, autocommit:             %.1f us/notice\n", popups.totalB() / rounds / kPopups / 1e3);
    popups.print("store / plain");
    std::printf("listing the notices of one code (%zu and %zu rows listed), %d listings per round\n", largeCount,
                smallCount, kListings);
    std::printf("  100k rows stored:                      %.1f us/listing\n",
                listing.totalA() / rounds / kListings / 1e3);
    std::printf("  1k rows stored:                        %.1f us/listing\n",
                listing.totalB() / rounds / kListings / 1e3);
    // A hundred times the rows may take at most three times as long; a listing that read the whole
    // table would go far beyond that.
    listing.print("100k rows / 1k rows", 3.0);
    std::printf("popup poll (unopened notice %s and %s found), %d polls per round%s\n", qPrintable(largeFound),
                qPrintable(smallFound), kPolls, pollFailed ? " (WRONG notice)" : "");
    std::printf("  100k notices stored:                   %.1f us/poll\n", polls.totalA() / rounds / kPolls / 1e3);
    std::printf("  1k notices stored:                     %.1f us/poll\n", polls.totalB() / rounds / kPolls / 1e3);
    polls.print("100k notices / 1k notices", 3.0);
    // The exit code tells of failed or wrong work only; a ratio over its goal does not change it
    // here.
    return batchFailed || popupFailed || pollFailed ? 1 : 0;
}
