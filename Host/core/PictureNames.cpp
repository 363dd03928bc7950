#include "core/PictureNames.h"

#include "core/ViewTemplateStore.h"

#include <SaveFile.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

namespace {

// "{" a uuid's 36 characters "}", as QUuid writes it.
constexpr int kPictureNameLength = 38;

} // namespace

void CPictureNames::addTemplatesFile(const QString &path)
{
    add(path, NotAList::Unknown);
}

void CPictureNames::addKeptCopies(const QString &templatesFile, const std::atomic<bool> *stop)
{
    for (const QString &copy : SaveFile::keptCopies(templatesFile)) {
        if (stop && stop->load()) {
            setUnknown(copy, QStringLiteral("not read: stopped"));
            return;
        }
        addKeptCopy(copy);
    }
}

void CPictureNames::addKeptCopy(const QString &path)
{
    add(path, NotAList::NamesItsText);
}

void CPictureNames::add(const QString &path, NotAList notAList)
{
    QByteArray data;
    if (!readWhole(path, data))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(data);
    if (doc.isArray())
        addList(doc.array());
    else if (notAList == NotAList::NamesItsText)
        addText(data);
    else
        setUnknown(path, QStringLiteral("not a JSON array"));
}

bool CPictureNames::readWhole(const QString &path, QByteArray &data)
{
    QString cause;
    switch (SaveFile::readRegularFile(path, data, SaveFile::MaxReadBytes, &cause)) {
    case SaveFile::ReadStatus::Read: return true;
    case SaveFile::ReadStatus::Missing:
        // A link that leads nowhere or to itself is no missing file: a synced folder or a
        // mount not there yet holds what it leads to. Nothing at all names nothing (a copy
        // gone since the folder was listed).
        if (QFileInfo(path).isSymLink())
            setUnknown(path, QStringLiteral("a link that leads nowhere"));
        return false;
    case SaveFile::ReadStatus::Unreadable:
    case SaveFile::ReadStatus::TooLarge: setUnknown(path, cause); return false;
    }
    return false;
}

void CPictureNames::addList(const QJsonArray &list)
{
    for (const QJsonValue &value : list) {
        const QJsonObject view = value.toObject();
        m_labels.insert(view.value(QStringLiteral("icon")).toString(), view.value(QStringLiteral("label")).toString());
    }
}

void CPictureNames::addText(const QByteArray &text)
{
    // A damaged copy (cut short, edited by hand) is no list to read templates from: what it
    // names is every picture name its text holds, whatever is around it.
    for (int at = text.indexOf('{'); at >= 0 && at + kPictureNameLength <= text.size();
         at = text.indexOf('{', at + 1)) {
        const QString name = QString::fromLatin1(text.constData() + at, kPictureNameLength);
        if (CViewTemplateStore::isPictureName(name))
            m_labels.insert(name, QString());
    }
}

bool CPictureNames::namesApartFrom(const QString &picture, const QString &label) const
{
    for (auto it = m_labels.constFind(picture); it != m_labels.constEnd() && it.key() == picture; ++it) {
        if (it.value().isEmpty() || it.value() != label)
            return true;
    }
    return false;
}

void CPictureNames::setUnknown(const QString &file, const QString &cause)
{
    if (!m_known)
        return;
    m_known = false;
    m_unknownFile = file;
    m_unknownCause = cause;
}
