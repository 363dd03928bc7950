// Inserting 10,000 popup notices: through the notice store's own insert path
// (one autocommit statement per notice, as each poll stores one) against plain
// prepared sqlite3 statements in one transaction; plain statements in autocommit
// show how much of the gap is the per-notice transaction and how much the store.
// The store's batch path (info items in one transaction) is measured the same way.

#include "core/InfoProvider.h"

#include <Quillon/Quillon.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

const int Count = 10000;
const char *const PopupTable = "create table popup([id] integer primary key on conflict replace unique not null,"
                               "[time] integer not null,[open] integer not null default 0);";

double rate(qint64 nanoseconds)
{
    return Count / (double(nanoseconds) / 1e9);
}

qint64 plainPopups(const QByteArray &path, bool oneTransaction)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_exec(db, PopupTable, nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    if (oneTransaction)
        sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "insert or replace into popup([id],[time],[open]) values(?,?,0);", -1, &insert, nullptr);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    for (int i = 1; i <= Count; ++i) {
        const QByteArray id = QByteArray::number(i);
        sqlite3_bind_text(insert, 1, id.constData(), id.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 2, now);
        if (sqlite3_step(insert) != SQLITE_DONE)
            std::fprintf(stderr, "plain insert failed: %s\n", sqlite3_errmsg(db));
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (oneTransaction)
        sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
    const qint64 elapsed = timer.nsecsElapsed();
    sqlite3_close(db);
    return elapsed;
}

qint64 plainInfoItems(const QByteArray &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(path.constData(), &db);
    sqlite3_exec(db, "create table info([id] bigint primary key unique not null,[title] char(128) not null,"
                     "[type] integer not null,[time] bigint not null);"
                     "create table relate([id] bigint not null,[code] char(32) not null collate nocase);",
                 nullptr, nullptr, nullptr);
    QElapsedTimer timer;
    timer.start();
    sqlite3_exec(db, "begin;", nullptr, nullptr, nullptr);
    sqlite3_stmt *info = nullptr;
    sqlite3_stmt *relate = nullptr;
    sqlite3_prepare_v2(db, "insert into info values(?,?,?,?);", -1, &info, nullptr);
    sqlite3_prepare_v2(db, "insert into relate values(?,?);", -1, &relate, nullptr);
    for (int i = 1; i <= Count; ++i) {
        const QByteArray title = "notice " + QByteArray::number(i);
        sqlite3_bind_int64(info, 1, i);
        sqlite3_bind_text(info, 2, title.constData(), title.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int(info, 3, i % 3);
        sqlite3_bind_int64(info, 4, Q_INT64_C(20240101000000) + i);
        sqlite3_step(info);
        sqlite3_reset(info);
        sqlite3_bind_int64(relate, 1, i);
        sqlite3_bind_text(relate, 2, "600000", 6, SQLITE_TRANSIENT);
        sqlite3_step(relate);
        sqlite3_reset(relate);
    }
    sqlite3_finalize(info);
    sqlite3_finalize(relate);
    sqlite3_exec(db, "commit;", nullptr, nullptr, nullptr);
    const qint64 elapsed = timer.nsecsElapsed();
    sqlite3_close(db);
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QTemporaryDir system;
    if (!dir.isValid() || !system.isValid())
        return 1;
    // No popup URL: the worker never competes for the connection.
    QFile settings(system.filePath("quillon.json"));
    settings.open(QIODevice::WriteOnly);
    settings.write(R"({"popupUrl": "", "popupInterval": 3600})");
    settings.close();
    Quillon::CSystemConfig::setSystemConfigDir(system.path());
    Quillon::CSystemConfig::setUserConfigDir(dir.path());

    CInfoProvider store;
    if (!store.init(dir.filePath("info"))) {
        std::fprintf(stderr, "cannot open the notice store\n");
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    int failed = 0;
    for (int i = 1; i <= Count; ++i) {
        if (!store.addPopup(QString::number(i)))
            ++failed;
    }
    const qint64 storeNs = timer.nsecsElapsed();

    QJsonArray items;
    for (int i = 1; i <= Count; ++i)
        items.append(QJsonObject{{"id", i}, {"title", QStringLiteral("notice %1").arg(i)}, {"type", i % 3},
                                 {"ggtime", QString::number(Q_INT64_C(20240101000000) + i)}});
    const QJsonDocument document(items);
    timer.restart();
    const bool batchStored = store.storeInfo("600000", document);
    const qint64 storeBatchNs = timer.nsecsElapsed();
    store.stop();

    const qint64 plainOneNs = plainPopups(dir.filePath("plain-one").toUtf8(), true);
    const qint64 plainEachNs = plainPopups(dir.filePath("plain-each").toUtf8(), false);
    const qint64 plainBatchNs = plainInfoItems(dir.filePath("plain-batch").toUtf8());

    std::printf("popup notices, %d inserts%s\n", Count, failed ? " (some failed)" : "");
    std::printf("  store addPopup (one transaction each):   %10.0f rows/s\n", rate(storeNs));
    std::printf("  plain sqlite3, one transaction:          %10.0f rows/s  (baseline)\n", rate(plainOneNs));
    std::printf("  plain sqlite3, one transaction each:     %10.0f rows/s\n", rate(plainEachNs));
    std::printf("  ratio store / baseline:                  %10.2fx  (goal <= 1.2x)\n", double(storeNs) / plainOneNs);
    std::printf("  ratio store / plain with same commits:   %10.2fx\n", double(storeNs) / plainEachNs);
    std::printf("info items, %d in one batch%s\n", Count, batchStored ? "" : " (failed)");
    std::printf("  store storeInfo (JSON, one transaction): %10.0f rows/s\n", rate(storeBatchNs));
    std::printf("  plain sqlite3, one transaction:          %10.0f rows/s  (baseline)\n", rate(plainBatchNs));
    std::printf("  ratio store / baseline:                  %10.2fx\n", double(storeBatchNs) / plainBatchNs);
    return failed || !batchStored ? 1 : 0;
}
