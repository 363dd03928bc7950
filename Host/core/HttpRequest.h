#pragma once
// One HTTP call, waited for in place: the calling thread keeps delivering its
// events (timers, replies) in a nested event loop until the reply finishes or the
// time-out passes. On the GUI thread the call is one of the user's waits
// (CModalWaits): the user's input waits for the answer, and what the program does
// by itself follows it. Usable on the GUI thread and on any thread that can run a
// Qt event loop; calls share nothing.

#include <QByteArray>
#include <QMap>
#include <QUrl>

// True only when the whole reply arrived with HTTP status 200 (redirects are
// not followed); body and responseHeaders are written only then.
// timeoutSeconds <= 0 waits until the reply finishes. maxBodySize > 0 gives up
// on a reply whose body grows beyond it.
bool httpRequest(QUrl url, QByteArray &body, int timeoutSeconds, QMap<QByteArray, QByteArray> headers = {},
                 QByteArray verb = QByteArrayLiteral("GET"), QByteArray payload = {},
                 QMap<QByteArray, QByteArray> *responseHeaders = nullptr, qint64 maxBodySize = 0);
