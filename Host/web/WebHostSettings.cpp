/*
 * Reads the web settings from the program folder's JSON file and checks the token constant before
 * accepting it. Every failure leaves the defaults in place, so load has no error result.
 */
#include "web/WebHostSettings.h"

#include "core/FileAccess.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

bool isTokenConstant(const QByteArray &text)
{
    // The length counts UTF-8 bytes. Bytes above 0x7e fail the range test whether char is signed
    // or not.
    if (text.size() != CWebHostSettings::TokenConstantLength)
        return false;
    for (char c : text) {
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

} // namespace

CWebHostSettings CWebHostSettings::load(const QString &programDir)
{
    CWebHostSettings settings;
    QByteArray data;
    if (!readWholeFile(programDir + QStringLiteral("/config/web.json"), data))
        return settings;
    // Malformed JSON gives an empty object, so the lookups below fall back to their defaults.
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    settings.m_remoteDebugging = object.value(QStringLiteral("remoteDebugging")).toBool(false);
    // A value that is not a string reads as empty and is reported like one of the wrong length.
    const QByteArray constant = object.value(QStringLiteral("accessTokenKey")).toString().toUtf8();
    // The value itself is never quoted: it is a secret shared with the pages' servers.
    if (isTokenConstant(constant))
        settings.m_tokenConstant = constant;
    else if (object.contains(QStringLiteral("accessTokenKey")))
        settings.m_tokenProblem =
            QStringLiteral("config/web.json: accessTokenKey is not 12 printable characters; no access tokens");
    return settings;
}
