#include "core/HttpRequest.h"

#include "core/HostContext.h"
#include "core/ModalWaits.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <climits>
#include <memory>
#include <optional>

bool httpRequest(QUrl url, QByteArray &body, int timeoutSeconds, QMap<QByteArray, QByteArray> headers, QByteArray verb,
                 QByteArray payload, QMap<QByteArray, QByteArray> *responseHeaders, qint64 maxBodySize)
{
    if (!url.isValid())
        return false;

    // The loop comes first so that a thread without an event dispatcher gets one
    // before the manager starts any timer.
    QEventLoop loop;

    // A manager per call: no connection, credential or cache entry outlives it,
    // and destroying it aborts a reply that is still running.
    auto manager = std::make_unique<QNetworkAccessManager>();
    manager->clearAccessCache();

    QNetworkRequest request(url);
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it)
        request.setRawHeader(it.key(), it.value());

    QNetworkReply *reply = manager->sendCustomRequest(request, verb, payload);
    if (!reply)
        return false;

    bool tooLarge = false;
    if (maxBodySize > 0) {
        QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (!tooLarge && (received > maxBodySize || total > maxBodySize)) {
                tooLarge = true;
                reply->abort();
            }
        });
    }
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (timeoutSeconds > 0) {
        const qint64 ms = qint64(timeoutSeconds) * 1000;
        QTimer::singleShot(int(qMin<qint64>(ms, INT_MAX)), &loop, &QEventLoop::quit);
    }
    if (!reply->isFinished()) {
        // On the GUI thread the request is one of the user's waits: what the program does by
        // itself follows its answer, and the user's input (a window manager's close request
        // too) is kept until then, so nothing its caller returns into goes meanwhile.
        std::optional<CModalWaits::Scope> wait;
        QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents;
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            wait.emplace(CHostContext::instance().modalWaits());
            flags |= QEventLoop::ExcludeUserInputEvents;
        }
        loop.exec(flags);
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A 200 whose body did not arrive in full (time-out, dropped connection) is no answer.
    const bool complete = reply->isFinished() && reply->error() == QNetworkReply::NoError && !tooLarge;
    if (status == 200 && complete) {
        body = reply->readAll();
        if (responseHeaders) {
            for (const QNetworkReply::RawHeaderPair &pair : reply->rawHeaderPairs())
                (*responseHeaders)[pair.first] = pair.second;
        }
        reply->deleteLater();
        return true;
    }
    reply->deleteLater();
    return false;
}
