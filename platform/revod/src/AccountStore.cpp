/*
 * Keeps the accounts in memory as salted digests and checks or changes passwords against them.
 * load() comes first: it remembers the path and fills m_accounts, which find() and check() search
 * and save() writes back to that path. Login and trade passwords each have their own salt and
 * digest, and check() picks the pair by the Secret it is given. A new trade password goes into
 * memory, then to the file, and is undone in memory if the write fails.
 */
#include "AccountStore.h"

#include <SaveFile.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <dlfcn.h>

namespace {

// Equal-time comparison so the digest check does not leak how much of it matched.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    // Differences pile up in diff and cannot cancel out: 0x41 ^ 0x43 gives 0x02, and equal bytes
    // after it only OR in 0.
    for (int i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return diff == 0;
}

} // namespace

// Salt first, then password, hashed as one run of bytes; stored digests match only while this
// order stays.
QByteArray CAccountStore::digestOf(const QByteArray &salt, const QByteArray &password)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(salt);
    hash.addData(password);
    return hash.result();
}

QString CAccountStore::libraryFolder()
{
    // dladdr() names the loaded file that holds this very function, so the folder is the library's
    // own even when the program lives elsewhere; the program's folder is the fallback.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&CAccountStore::libraryFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalPath();
    return QCoreApplication::applicationDirPath();
}

QString CAccountStore::defaultPath()
{
    return libraryFolder() + QStringLiteral("/revod_data/accounts.json");
}

bool CAccountStore::load(const QString &path)
{
    // The path is set and the old list dropped before reading, so a failed load leaves no accounts
    // from an earlier file.
    m_path = path;
    m_accounts.clear();
    // Through the one guard of the user's files: a FIFO or a device in its place is not opened,
    // and a file past the bound is not read.
    QByteArray data;
    if (SaveFile::readFile(path, data) != SaveFile::ReadStatus::Read)
        return false;
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (!doc.isObject())
        return false;
    const QJsonArray list = doc.object().value(QStringLiteral("accounts")).toArray();
    for (const QJsonValue &v : list) {
        const QJsonObject o = v.toObject();
        Account a;
        a.user = o.value(QStringLiteral("user")).toString();
        a.name = o.value(QStringLiteral("name")).toString();
        a.simulated = o.value(QStringLiteral("simulated")).toBool();
        a.salt = QByteArray::fromHex(o.value(QStringLiteral("salt")).toString().toLatin1());
        a.digest = QByteArray::fromHex(o.value(QStringLiteral("sha256")).toString().toLatin1());
        // A SHA-256 digest is 32 bytes, 64 hex digits in the file; an entry of another size, or
        // without user or salt, is left out.
        if (a.user.isEmpty() || a.salt.isEmpty() || a.digest.size() != 32)
            continue;
        a.tradeSalt = QByteArray::fromHex(o.value(QStringLiteral("tradeSalt")).toString().toLatin1());
        a.tradeDigest = QByteArray::fromHex(o.value(QStringLiteral("tradeSha256")).toString().toLatin1());
        // Salt and digest are replaced together, as a digest fits only the salt it was made with.
        if (a.tradeSalt.isEmpty() || a.tradeDigest.size() != 32) {
            a.tradeSalt = a.salt;
            a.tradeDigest = a.digest;
        }
        m_accounts.append(a);
    }
    return true;
}

const CAccountStore::Account *CAccountStore::find(const QString &user) const
{
    for (const Account &a : m_accounts) {
        if (a.user == user)
            return &a;
    }
    return nullptr;
}

CAccountStore::Check CAccountStore::check(const QString &user, const QByteArray &password, Secret secret) const
{
    const Account *a = find(user);
    if (!a)
        return Check::Unknown;
    const bool trade = secret == Secret::Trade;
    return sameBytes(digestOf(trade ? a->tradeSalt : a->salt, password), trade ? a->tradeDigest : a->digest)
               ? Check::Ok
               : Check::WrongPassword;
}

bool CAccountStore::changeTradePassword(const QString &user, const QByteArray &newPassword)
{
    for (Account &a : m_accounts) {
        if (a.user != user)
            continue;
        const Account before = a;
        a.tradeSalt.resize(16);
        // Four 32-bit words fill the 16 bytes. data() detaches the array, so the copy in before
        // keeps the old salt for the rollback.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(a.tradeSalt.data()), 4);
        a.tradeDigest = digestOf(a.tradeSalt, newPassword);
        if (save())
            return true;
        a = before;
        return false;
    }
    return false;
}

bool CAccountStore::save() const
{
    QJsonArray list;
    for (const Account &a : m_accounts) {
        list.append(QJsonObject{{QStringLiteral("user"), a.user},
                                {QStringLiteral("name"), a.name},
                                {QStringLiteral("simulated"), a.simulated},
                                {QStringLiteral("salt"), QString::fromLatin1(a.salt.toHex())},
                                {QStringLiteral("sha256"), QString::fromLatin1(a.digest.toHex())},
                                {QStringLiteral("tradeSalt"), QString::fromLatin1(a.tradeSalt.toHex())},
                                {QStringLiteral("tradeSha256"), QString::fromLatin1(a.tradeDigest.toHex())}});
    }
    return SaveFile::writeFile(m_path, QJsonDocument(QJsonObject{{QStringLiteral("accounts"), list}}).toJson());
}
