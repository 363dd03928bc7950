#include "core/LayoutDocuments.h"

#include "core/FileAccess.h"
#include "core/XmlAttribute.h"
#include "core/XmlParse.h"

#include <Quillon/SystemConfig.h>

#include <QDebug>
#include <QJsonDocument>

#include <tinyxml.h>

#include <algorithm>

namespace {

const char *const kPanelToolBoxFile = "paneltoolbox.json";
const char *const kLayoutXmlFile = "layout.xml";

// Fills one id table from the root's children named tag; a later id replaces an earlier one.
void fillElements(const TiXmlElement *root, const char *tag, QHash<int, TiXmlElement *> &table)
{
    for (const TiXmlElement *child = root->FirstChildElement(tag); child; child = child->NextSiblingElement(tag)) {
        int id = 0;
        if (!xmlAttribute(child, "id", &id))
            continue;
        auto *copy = static_cast<TiXmlElement *>(child->Clone());
        if (TiXmlElement *old = table.value(id, nullptr))
            delete old;
        table.insert(id, copy);
    }
}

void freeElements(QHash<int, TiXmlElement *> &elements)
{
    qDeleteAll(elements);
    elements.clear();
}

} // namespace

CLayoutDocuments::CLayoutDocuments(Quillon::CSystemConfig &config)
    : m_config(config)
{
}

CLayoutDocuments::~CLayoutDocuments()
{
    freeAllElements();
}

bool CLayoutDocuments::loadPanelToolBox()
{
    const QString path = m_config.systemConfigPath().absoluteFilePath(QLatin1String(kPanelToolBoxFile));
    QByteArray data;
    QString error;
    if (!readWholeFile(path, data, &error)) {
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << error;
        return false;
    }
    m_panelToolBox = QJsonDocument::fromJson(data).object();
    if (m_panelToolBox.isEmpty()) {
        qWarning().noquote() << "Empty panel toolbox:" << path;
        return false;
    }
    return true;
}

void CLayoutDocuments::freeAllElements()
{
    freeElements(m_userDialogElements);
    freeElements(m_systemDialogElements);
    freeElements(m_userViewElements);
    freeElements(m_systemViewElements);
}

bool CLayoutDocuments::loadLayoutXml()
{
    freeAllElements();

    const QString systemPath = m_config.systemConfigPath().absoluteFilePath(QLatin1String(kLayoutXmlFile));
    TiXmlDocument systemDoc;
    QString error;
    if (!loadXmlFile(systemDoc, systemPath, TIXML_DEFAULT_ENCODING, &error)) {
        qWarning().noquote() << "Fail to load layout:" << systemPath << error;
        return false;
    }
    fillElements(systemDoc.RootElement(), "View", m_systemViewElements);
    fillElements(systemDoc.RootElement(), "Dialog", m_systemDialogElements);

    const QString userPath = m_config.userConfigPath().absoluteFilePath(QLatin1String(kLayoutXmlFile));
    QByteArray data;
    switch (SaveFile::readFile(userPath, data, &error)) {
    case SaveFile::ReadStatus::Missing: return true;
    case SaveFile::ReadStatus::Unreadable:
        // A FIFO, a device or a file without read permission: never opened here, nor written over.
        qWarning().noquote() << "Fail to load layout:" << userPath << error;
        return false;
    case SaveFile::ReadStatus::TooLarge:
        // Marked damaged by the read: kept aside by the empty file that takes its place.
        qWarning().noquote() << "Fail to load layout:" << userPath << error;
        saveLayoutXml();
        return false;
    case SaveFile::ReadStatus::Read: break;
    }
    TiXmlDocument userDoc;
    if (!parseXmlFile(userDoc, userPath, data, TIXML_DEFAULT_ENCODING, &error)) {
        qWarning().noquote() << "Fail to load layout:" << userPath << error;
        // A file that reads but does not parse is kept as ".bad" and replaced by an
        // empty one at once: nothing else writes the file, and the next start must not
        // meet it again.
        SaveFile::markDamaged(userPath, error);
        saveLayoutXml();
        return false;
    }
    fillElements(userDoc.RootElement(), "View", m_userViewElements);
    fillElements(userDoc.RootElement(), "Dialog", m_userDialogElements);
    return true;
}

bool CLayoutDocuments::saveLayoutXml()
{
    TiXmlDocument doc;
    auto *root = new TiXmlElement("config");
    doc.LinkEndChild(root);
    // Sorted by id so that an unchanged table writes an unchanged file.
    for (const QHash<int, TiXmlElement *> *table : {&m_userViewElements, &m_userDialogElements}) {
        QList<int> ids = table->keys();
        std::sort(ids.begin(), ids.end());
        for (int id : qAsConst(ids))
            root->InsertEndChild(*table->value(id));
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const QString path = m_config.userConfigPath().absoluteFilePath(QLatin1String(kLayoutXmlFile));
    return writeFileAtomically(path, QByteArray(printer.CStr(), int(printer.Size())), true);
}

TiXmlElement *CLayoutDocuments::viewElement(int id) const
{
    if (TiXmlElement *element = m_userViewElements.value(id, nullptr))
        return element;
    return m_systemViewElements.value(id, nullptr);
}

TiXmlElement *CLayoutDocuments::dialogElement(int id) const
{
    if (TiXmlElement *element = m_userDialogElements.value(id, nullptr))
        return element;
    return m_systemDialogElements.value(id, nullptr);
}

bool CLayoutDocuments::removeViewElement(int id)
{
    return removeUserElement(m_userViewElements, id);
}

bool CLayoutDocuments::removeDialogElement(int id)
{
    return removeUserElement(m_userDialogElements, id);
}

bool CLayoutDocuments::removeUserElement(QHash<int, TiXmlElement *> &table, int id)
{
    TiXmlElement *element = table.take(id);
    if (!element)
        return false;
    // Gone only once the file says so: a failed write keeps it, as the file does.
    if (!saveLayoutXml()) {
        table.insert(id, element);
        return false;
    }
    delete element;
    return true;
}

void CLayoutDocuments::clear()
{
    m_panelToolBox = QJsonObject();
}
