/*
 * Answers the engine's requests for the program's own URL schemes. requestStarted chooses by the
 * scheme's position in schemeNames: the first is fetched over http, the other two are read from
 * the program folder, and an unknown one is aborted. For files, resolveProgramFile settles whether
 * and where a path may be read before readProgramFile opens it, and both hand back an error code
 * that ends in the job's failure. registerSchemes has to run before the application object is
 * created, as Qt requires for custom schemes.
 */
#include "web/WebEngineUrlSchemeHandler.h"

#include "web/WebEngineHttpFetch.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWebEngineUrlScheme>

namespace {

// One static string behind a reference serves both reading and writing; while it is empty,
// programDir uses the application's folder.
QString &programDirOverride()
{
    static QString folder;
    return folder;
}

// Folders of the program folder with private data, never served whatever the page asks:
// the logs, the crash reports, the trade library's account data (beside the library)
// and the program's settings, the access-token constant among them.
const char *const kPrivateFolders[] = {"Log", "crash_dump", "revod_data", "config"};

bool isPrivateFolder(const QString &name)
{
    for (const char *folder : kPrivateFolders) {
        // Case is ignored because on a file system such as that of Windows "LOG" and "Log" are the
        // same folder.
        if (name.compare(QLatin1String(folder), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

CWebEngineUrlSchemeHandler::CWebEngineUrlSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

CWebEngineUrlSchemeHandler::~CWebEngineUrlSchemeHandler() = default;

const QList<QByteArray> &CWebEngineUrlSchemeHandler::schemeNames()
{
    // The order matters: requestStarted treats index 0 as the http scheme and the rest as files,
    // so a new file scheme belongs at the end.
    static const QList<QByteArray> names{WebScheme::Mrlo, WebScheme::MrloSsl, WebScheme::MrloFile};
    return names;
}

int CWebEngineUrlSchemeHandler::schemeIndex(const QString &scheme)
{
    const QList<QByteArray> &names = schemeNames();
    for (int i = 0; i < names.size(); ++i) {
        if (scheme.compare(QLatin1String(names.at(i)), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void CWebEngineUrlSchemeHandler::registerSchemes()
{
    // "mrlo" stands for an http address; the file schemes name paths of the program
    // folder, relative ones included ("mrlofile:web/info.html").
    QWebEngineUrlScheme mrlo(WebScheme::Mrlo);
    mrlo.setSyntax(QWebEngineUrlScheme::Syntax::HostAndPort);
    // The same default as http, so an address without a port keeps its meaning when httpAddress
    // swaps the scheme.
    mrlo.setDefaultPort(80);
    QWebEngineUrlScheme::registerScheme(mrlo);
    for (const QByteArray &name : {WebScheme::MrloSsl, WebScheme::MrloFile}) {
        QWebEngineUrlScheme scheme(name);
        // This syntax has no host part: what follows the colon is the path.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

QString CWebEngineUrlSchemeHandler::programDir()
{
    const QString &folder = programDirOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void CWebEngineUrlSchemeHandler::setProgramDir(const QString &folder)
{
    // Setting an empty folder restores the application's own.
    programDirOverride() = folder;
}

QString CWebEngineUrlSchemeHandler::webContentDir()
{
    return programDir() + QStringLiteral("/web");
}

QUrl CWebEngineUrlSchemeHandler::httpAddress(const QUrl &url)
{
    QUrl http(url);
    // Only the scheme is replaced; host, port, path and query stay as requested.
    http.setScheme(QStringLiteral("http"));
    return http;
}

CWebEngineUrlSchemeHandler::FileTarget CWebEngineUrlSchemeHandler::resolveProgramFile(const QString &programDir,
                                                                                      const QString &path)
{
    FileTarget target;
    // Starting from an error means that each early return refuses; a private file gives the same
    // answer as a missing one.
    target.error = QWebEngineUrlRequestJob::UrlNotFound;
    const QString root = QFileInfo(programDir).canonicalFilePath();
    if (path.isEmpty() || root.isEmpty())
        return target;
    // An absolute path is taken as it stands and still has to pass the folder test. With the
    // program folder "/opt/app", "web/../config/a.ini" becomes "/opt/app/config/a.ini", whose
    // first folder is "config", so it is refused.
    const QString candidate = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : programDir + QLatin1Char('/') + path);
    // Symlinks are followed before the folder test, so a link cannot lead outside.
    const QString canonical = QFileInfo(candidate).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist.
    if (canonical.isEmpty())
        return target;
    if (canonical != root) {
        // The slash is part of the comparison, otherwise "/opt/app2/x" would pass as lying inside
        // "/opt/app".
        if (!canonical.startsWith(root + QLatin1Char('/')))
            return target;
        // Decided on the canonical path: no spelling, step or link reaches them.
        if (isPrivateFolder(canonical.mid(root.size() + 1).section(QLatin1Char('/'), 0, 0)))
            return target;
    }
    target.path = canonical;
    target.error = QWebEngineUrlRequestJob::NoError;
    return target;
}

CWebEngineUrlSchemeHandler::FileAnswer CWebEngineUrlSchemeHandler::readProgramFile(const QString &programDir,
                                                                                   const QUrl &url, bool base64)
{
    FileAnswer answer;
    // Percent codes are decoded before the path is checked: "web/a%20b.html" is looked up as
    // "web/a b.html".
    const FileTarget target = resolveProgramFile(programDir, url.path(QUrl::FullyDecoded));
    if (target.error != QWebEngineUrlRequestJob::NoError) {
        answer.error = target.error;
        return answer;
    }
    // Only regular files: a folder or a pipe is refused rather than read.
    QFile file(target.path);
    if (!QFileInfo(target.path).isFile() || !file.open(QIODevice::ReadOnly)) {
        answer.error = QWebEngineUrlRequestJob::RequestDenied;
        return answer;
    }
    answer.body = base64 ? QByteArray::fromBase64(file.readAll()) : file.readAll();
    // An empty file, or base64 content that decodes to nothing, is reported as denied, not as an
    // empty page.
    if (answer.body.isEmpty())
        answer.error = QWebEngineUrlRequestJob::RequestDenied;
    return answer;
}

void CWebEngineUrlSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const int index = schemeIndex(url.scheme());
    if (index == 0) {
        CWebEngineHttpFetch::start(job, httpAddress(url), job->requestMethod(), FetchTimeoutSeconds);
        return;
    }
    if (index < 0) {
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        return;
    }
    // MrloSsl files hold base64 text and are decoded; MrloFile files are served as they are.
    const FileAnswer answer = readProgramFile(programDir(), url, schemeNames().at(index) == WebScheme::MrloSsl);
    if (answer.error != QWebEngineUrlRequestJob::NoError)
        job->fail(answer.error);
    else
        CWebEngineHttpFetch::replyWithBody(job, answer.body);
}
