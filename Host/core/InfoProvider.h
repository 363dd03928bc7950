#pragma once
// The local notice store: a small SQLite database of popup notices (and of
// per-stock info items and research reports) kept in the user configuration
// folder, and a worker thread that polls the popup-notice URL at the configured
// interval and announces what is new. Main windows connect to OnNewInfoNotify
// with Qt::BlockingQueuedConnection, so the worker waits until each has handled it.

#include "core/SQLite3DB.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <thread>
#include <vector>

enum InfoProviderNotifyType {
    InfoNotifyPopup = 0,   // a new popup notice was stored
    InfoNotifyInfo = 1,    // info items were fetched for a stock
    InfoNotifyResearch = 2 // research reports were fetched for a stock
};
Q_DECLARE_METATYPE(InfoProviderNotifyType)

struct InfoRequest
{
    int type = 0; // 0 info, 1 research
    QString url;
    std::string code; // at most 6 characters
};

struct InfoItem
{
    std::int64_t id = 0;
    char title[128] = {}; // UTF-8, zero-terminated
    int type = 0;
    std::int64_t time = 0; // yyyymmddhhmmss
};

struct ResearchItem
{
    std::int64_t id = 0;
    char title[128] = {};
    char type[16] = {};
    std::int64_t time = 0;
};

// Creates the table, or rebuilds it when its columns differ from the bracketed
// names of columns: columns still defined keep their data. The rebuild runs in
// one transaction, so a failure leaves the old table as it was. Throws CSQLite3Exception.
void createOrUpgradeTable(CSQLite3DB &db, const char *name, const char *columns, bool temp);

class CInfoProvider : public QObject
{
    Q_OBJECT

public:
    // Replies larger than this are dropped unread.
    static constexpr qint64 MaxReplySize = qint64(10) * 1024 * 1024;

    CInfoProvider();
    ~CInfoProvider() override;

    // Reads the URLs and the interval from the framework configuration, opens
    // and prepares the database and starts the worker. False on a database error.
    bool init(QString dbPath);
    // Disconnects every receiver, then ends the worker and waits for it.
    void stop();
    // Polls every `milliseconds` instead of the configured interval (whole seconds);
    // takes effect at the next init. Negative restores the configured interval.
    void setPollInterval(int milliseconds) { pollIntervalMs = milliseconds; }

    // Popup notices (GUI thread).
    bool hasUnopenedPopup();
    QString latestUnopenedPopup();
    bool setPopupOpened(std::string id);

    // Info items and research reports of one stock, newest first, at most 30.
    bool queryInfoList(const char *code, std::vector<InfoItem> &out, bool fetchFirst);
    bool queryResearchList(const char *code, std::vector<ResearchItem> &out, bool fetchFirst);
    // Shows the item's page ("<popup url><yyyymmdd>/<id>.html") in a web dialog;
    // false when no page address is configured.
    bool openInfoItem(const InfoItem &item);
    bool openResearchItem(const ResearchItem &item);

    // Queue a fetch of what is newer than the newest stored item.
    void requestInfo(const char *code);
    void requestResearch(const char *code);

    // The worker's steps, also driven directly by tests and benchmarks.
    void pollPopup();
    bool addPopup(QString id);
    bool storeInfo(const char *code, QJsonDocument document);
    bool storeResearch(const char *code, QJsonDocument document);

signals:
    void OnNewInfoNotify(InfoProviderNotifyType type);

private:
    void run();
    void queueRequest(int type, const QString &baseUrl, const char *newestSql, const char *code);
    void fetchRequest(const InfoRequest &request);

    QString infoUrl;
    QString infoPopupUrl;
    QString researchUrl;
    QString researchPopupUrl;
    int popupInterval;
    int pollIntervalMs;
    QString popupUrl;
    QByteArray lastPopup;
    CSQLite3DB db;
    std::thread worker;
    std::atomic<bool> stopRequested;
    QMutex waitMutex;
    QWaitCondition wakeCondition;
    QMutex queueMutex;
    std::deque<InfoRequest> requests;
    // lastPopup is written by the worker and read by the GUI thread.
    mutable QMutex lastPopupMutex;
    std::atomic<bool> workerRunning;
};
