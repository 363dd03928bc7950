#pragma once
// One "mrlo" request: the http address fetched without blocking, bound to the
// engine's request job. When the job goes away first, the fetch is dropped and
// the job is never touched; otherwise the job gets the body of a 200 answer or
// fails as not found (other status, network error, time-out).

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

class QNetworkReply;
class QWebEngineUrlRequestJob;

class CWebEngineHttpFetch : public QObject
{
    Q_OBJECT

public:
    // Lives until the answer or the job's end, then deletes itself.
    static void start(QWebEngineUrlRequestJob *job, const QUrl &url, const QByteArray &verb, int timeoutSeconds);
    // Hands the job the body as "text/html" in a buffer that lives as long as the job.
    static void replyWithBody(QWebEngineUrlRequestJob *job, const QByteArray &body);
    // Fetches still waiting for their answer.
    static int pendingCount();

private:
    CWebEngineHttpFetch(QWebEngineUrlRequestJob *job, int timeoutSeconds);
    ~CWebEngineHttpFetch() override;
    void onFinished();
    void onJobDestroyed();

    QPointer<QWebEngineUrlRequestJob> m_job;
    QNetworkAccessManager m_network;
    QNetworkReply *m_reply = nullptr;
    QTimer m_timer;
};
