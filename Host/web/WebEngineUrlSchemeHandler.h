#pragma once
// Answers the program's own URL schemes: "mrlo" fetches the same address over
// HTTP, "mrlossl" serves a Base64-encoded file of the program folder decoded,
// "mrlofile" serves a file of the program folder as it is. One instance per
// scheme is installed on the default profile by the first web view.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace WebScheme {
inline const QByteArray Mrlo = QByteArrayLiteral("mrlo");
inline const QByteArray MrloSsl = QByteArrayLiteral("mrlossl");
inline const QByteArray MrloFile = QByteArrayLiteral("mrlofile");
} // namespace WebScheme

class CWebEngineUrlSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static constexpr int FetchTimeoutSeconds = 15;

    // What a file request resolves to: the canonical path to read, or the job's error.
    struct FileTarget
    {
        QString path;
        QWebEngineUrlRequestJob::Error error = QWebEngineUrlRequestJob::NoError;
    };

    // The body a file scheme answers with, or its error.
    struct FileAnswer
    {
        QByteArray body;
        QWebEngineUrlRequestJob::Error error = QWebEngineUrlRequestJob::NoError;
    };

    explicit CWebEngineUrlSchemeHandler(QObject *parent = nullptr);
    ~CWebEngineUrlSchemeHandler() override;

    void requestStarted(QWebEngineUrlRequestJob *job) override;

    // Declares the three schemes to the web engine; must run before the application object exists.
    static void registerSchemes();
    static const QList<QByteArray> &schemeNames();
    // Case-insensitive; -1 for any other scheme.
    static int schemeIndex(const QString &scheme);

    // The folder the file schemes serve from; the executable's folder unless set (tests).
    static QString programDir();
    static void setProgramDir(const QString &folder);
    // Pages served from here count as the program's own.
    static QString webContentDir();

    // The http address a "mrlo" address stands for.
    static QUrl httpAddress(const QUrl &url);
    // A path (decoded, relative to programDir or absolute) resolved with symlinks followed;
    // outside programDir, inside one of its private folders (logs, crash reports, the trade
    // library's data, settings) or missing counts as not found.
    static FileTarget resolveProgramFile(const QString &programDir, const QString &path);
    static FileAnswer readProgramFile(const QString &programDir, const QUrl &url, bool base64);

private:
    void startFetch(QWebEngineUrlRequestJob *job);
};
