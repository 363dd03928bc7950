/*
 * Fetches an http address for a web engine request job and answers the job from the reply. The
 * answer, the time-out and the loss of the job all end in the reply's finished signal, whose
 * handler deletes the fetch.
 */
#include "web/WebEngineHttpFetch.h"

#include <QBuffer>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QWebEngineUrlRequestJob>

namespace {
// Counted by constructor and destructor, so an address refused at once in start() never shows up
// here.
int g_pending = 0;
} // namespace

CWebEngineHttpFetch::CWebEngineHttpFetch(QWebEngineUrlRequestJob *job, int timeoutSeconds)
    : m_job(job)
{
    ++g_pending;
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutSeconds * 1000);
}

CWebEngineHttpFetch::~CWebEngineHttpFetch()
{
    --g_pending;
}

int CWebEngineHttpFetch::pendingCount()
{
    return g_pending;
}

void CWebEngineHttpFetch::start(QWebEngineUrlRequestJob *job, const QUrl &url, const QByteArray &verb,
                                int timeoutSeconds)
{
    if (!url.isValid() || url.host().isEmpty()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    auto *fetch = new CWebEngineHttpFetch(job, timeoutSeconds);
    QNetworkRequest request(url);
    // Like the program's other HTTP calls: a redirect is an answer other than 200.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // The reply belongs to the fetch's own network manager and is freed with it.
    fetch->m_reply = fetch->m_network.sendCustomRequest(request, verb.isEmpty() ? QByteArrayLiteral("GET") : verb);
    connect(fetch->m_reply, &QNetworkReply::finished, fetch, &CWebEngineHttpFetch::onFinished);
    // Aborting emits finished with an error, so a time-out fails the job through onFinished().
    connect(&fetch->m_timer, &QTimer::timeout, fetch->m_reply, &QNetworkReply::abort);
    connect(job, &QObject::destroyed, fetch, &CWebEngineHttpFetch::onJobDestroyed);
    fetch->m_timer.start();
}

void CWebEngineHttpFetch::replyWithBody(QWebEngineUrlRequestJob *job, const QByteArray &body)
{
    auto *buffer = new QBuffer;
    buffer->setData(body);
    connect(job, &QObject::destroyed, buffer, &QObject::deleteLater);
    job->reply(QByteArrayLiteral("text/html"), buffer);
}

void CWebEngineHttpFetch::onFinished()
{
    m_timer.stop();
    if (m_job) {
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (m_reply->error() == QNetworkReply::NoError && status == 200)
            replyWithBody(m_job, m_reply->readAll());
        else
            m_job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    }
    // Deferred, because this runs inside a signal of the reply, which the fetch owns.
    deleteLater();
}

void CWebEngineHttpFetch::onJobDestroyed()
{
    // Cleared before the abort below, which can call onFinished() at once; that must find no job.
    m_job.clear();
    m_timer.stop();
    // The reply's finished signal still arrives and ends the fetch.
    if (m_reply && m_reply->isRunning())
        m_reply->abort();
}
