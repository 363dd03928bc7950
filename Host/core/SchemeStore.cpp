#include "core/SchemeStore.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"

#include <Quillon/SystemConfig.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const char *const kToolBoxDlgFile = "toolboxLayoutDlg.json";
const char *const kSchemeFile = "scheme.json";
const char *const kDefaultSchemeFile = "default_scheme.json";

QJsonObject builtInDefaultScheme()
{
    Quillon::ViewCommand cmd{};
    cmd.type = ViewCommandType::MarketBoard;
    cmd.param1 = 9002;
    cmd.param2 = -1;
    QJsonObject view{{QStringLiteral("class"), QStringLiteral("CLayoutView")},
                     {QStringLiteral("cmd"), viewCommandToJson(cmd)},
                     {QStringLiteral("panels"), QJsonArray()},
                     {QStringLiteral("stock"), QJsonObject()},
                     {QStringLiteral("page"), 1},
                     {QStringLiteral("propertys"), QJsonObject()}};
    return QJsonObject{{QStringLiteral("current"), 0},
                       {QStringLiteral("views"), QJsonArray{view}},
                       {QStringLiteral("custom"), viewCommandToJson(Quillon::ViewCommand{})},
                       {QStringLiteral("menus"), QJsonArray{QJsonObject{{QStringLiteral("main_title_select"), 0}},
                                                            QJsonObject{{QStringLiteral("sub_title_select"), 0}}}}};
}

QList<QJsonObject> objectsOf(const QJsonArray &array)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &value : array) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

} // namespace

void CSchemeStore::OnDisk::remember(const QString &filePath, const QJsonObject &fileDocument, const QByteArray &readText)
{
    const QFileInfo info(filePath);
    path = filePath;
    document = fileDocument;
    text = readText;
    size = info.size();
    modified = info.lastModified();
}

// Whether the file still holds the text of the document as it is now. The document is
// compared first, which is cheap; the text only once, for a file read from disk. A file
// removed or replaced by someone else since it was read or written does not count.
bool CSchemeStore::fileHoldsDocument(const QString &path, QByteArray &content)
{
    if (m_onDisk.path.isEmpty() || m_onDisk.path != path || m_onDisk.document != m_document)
        return false;
    const QFileInfo info(path);
    if (!info.exists() || info.size() != m_onDisk.size || info.lastModified() != m_onDisk.modified)
        return false;
    if (!m_onDisk.text.isNull()) {
        content = QJsonDocument(m_document).toJson();
        if (content != m_onDisk.text)
            return false;
        m_onDisk.text = QByteArray();
    }
    return true;
}

CSchemeStore::CSchemeStore(CHostContext &context)
    : m_context(context)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(scheduledSaveDelay());
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { runScheduledSave(); });
}

void CSchemeStore::scheduleSave()
{
    if (!m_autoSave || !m_modified || m_saveTimer.isActive())
        return;
    // Not restarted by later changes: however long the user keeps switching, the file is
    // never more than one delay behind the windows.
    m_saveTimer.start();
    if (!m_savesOnQuit && QCoreApplication::instance()) {
        // A quit that closes no window first still keeps the last change.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_saveTimer,
                         [this] { flushScheduledSave(); });
        m_savesOnQuit = true;
    }
}

bool CSchemeStore::flushScheduledSave()
{
    if (!m_saveTimer.isActive())
        return true;
    m_saveTimer.stop();
    // With the windows gone there is no arrangement left to describe; an empty one
    // would only replace the user's.
    if (m_context.mainWindows().isEmpty())
        return true;
    return saveCurrentScheme();
}

void CSchemeStore::runScheduledSave()
{
    if (m_context.mainWindows().isEmpty())
        return;
    if (!saveCurrentScheme())
        qWarning().noquote() << "Scheme not saved:" << m_lastSaveError;
}

void CSchemeStore::setAutoSaveSchemeFlag(bool on)
{
    if (!on)
        flushScheduledSave();
    m_autoSave = on;
}

void CSchemeStore::setSchemeName(const QString &name)
{
    if (name != m_schemeName)
        flushScheduledSave();
    m_schemeName = name;
}

QStringList CSchemeStore::schemeNames() const
{
    QStringList names;
    const QJsonArray list = m_document.value(QStringLiteral("names")).toArray();
    for (const QJsonValue &name : list)
        names << name.toString();
    return names;
}

QJsonObject CSchemeStore::scheme(QString name) const
{
    return m_document.value(name).toObject();
}

QString CSchemeStore::currentSchemeName() const
{
    return m_document.value(QStringLiteral("current")).toString();
}

void CSchemeStore::setCurrentScheme(QString name)
{
    if (name != currentSchemeName())
        flushScheduledSave();
    if (chooseInDocument(name))
        saveSchemeFile();
}

bool CSchemeStore::chooseInDocument(const QString &name)
{
    if (!m_document.contains(name))
        return false;
    m_document.insert(QStringLiteral("current"), name);
    return true;
}

void CSchemeStore::addScheme(QJsonObject scheme)
{
    if (storeInDocument(scheme))
        saveSchemeFile();
}

bool CSchemeStore::storeInDocument(const QJsonObject &scheme)
{
    const QString name = scheme.value(QStringLiteral("name")).toString();
    if (name == QLatin1String("current") || name == QLatin1String("names")) {
        qWarning().noquote() << "Scheme name reserved:" << name;
        return false;
    }
    if (m_document.contains(name)) {
        m_document.insert(name, scheme);
    } else {
        const QStringList names = schemeNames() << name;
        m_document.insert(name, scheme);
        m_document.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    }
    return true;
}

void CSchemeStore::removeScheme(QString name)
{
    if (!m_document.contains(name))
        return;
    QStringList names = schemeNames();
    names.removeOne(name);
    m_document.remove(name);
    m_document.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    saveSchemeFile();
}

bool CSchemeStore::saveCurrentScheme()
{
    m_saveTimer.stop();
    if (!m_autoSave || !m_modified)
        return true;
    // Nothing is ever stored under an empty name: it would only stand in for the user's scheme.
    if (m_schemeName.isEmpty()) {
        qDebug() << "SaveCurrentScheme: no scheme name yet";
        return true;
    }
    m_collecting = true;
    QJsonArray frames;
    const QList<IMainWindow *> windows = m_context.mainWindows();
    for (IMainWindow *frame : windows)
        frames.append(frame->frameScheme());
    m_collecting = false;

    const QString name = m_schemeName;
    m_lastSaveError.clear();
    // Both changes in one write: the file ends as storing the scheme and then choosing
    // it as current, each written at once, would leave it.
    const bool stored = storeInDocument(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("frames"), frames}});
    const bool chosen = chooseInDocument(name);
    const bool saved = (stored || chosen) ? saveSchemeFile() : true;
    qDebug().noquote() << "SaveCurrentScheme:name=" + name;
    return saved;
}

void CSchemeStore::markSchemeModified()
{
    m_modified = true;
    if (m_context.systemConfig().getSaveSchemeConfig())
        scheduleSave();
}

bool CSchemeStore::saveSchemeFile()
{
    const QString path = m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    m_lastSaveError.clear();
    // Writing and syncing the very bytes the file holds already gains nothing.
    QByteArray content;
    if (fileHoldsDocument(path, content))
        return true;
    if (content.isNull())
        content = QJsonDocument(m_document).toJson();
    if (writeFileAtomically(path, content, false, &m_lastSaveError)) {
        m_onDisk.remember(path, m_document, QByteArray());
        return true;
    }
    m_onDisk = {};
    if (m_lastSaveError.isEmpty())
        m_lastSaveError = QStringLiteral("unknown error");
    return false;
}

bool CSchemeStore::loadSchemeConfigure()
{
    Quillon::CSystemConfig &config = m_context.systemConfig();
    QByteArray data;
    QJsonDocument doc;
    if (readWholeFile(config.systemConfigPath().absoluteFilePath(QLatin1String(kDefaultSchemeFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isObject())
        m_defaultScheme = doc.object();
    else
        m_defaultScheme = builtInDefaultScheme();

    const QString path = config.userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    m_document = QJsonObject();
    m_onDisk = {};
    QString error;
    switch (SaveFile::readFile(path, data, &error)) {
    case SaveFile::ReadStatus::Missing:
        break;
    case SaveFile::ReadStatus::Unreadable:
        // Saving refuses to write over it, so the user's schemes stay on disk.
        qWarning().noquote() << "Fail to read file:" << path << ",error=" << error;
        break;
    case SaveFile::ReadStatus::Read:
        qDebug().noquote() << path;
        doc = QJsonDocument::fromJson(data);
        if (doc.isObject())
            m_onDisk.remember(path, doc.object(), data);
        else
            SaveFile::markDamaged(path, QStringLiteral("not a JSON object"));
        m_document = doc.object();
        applyDrawLineData(scheme(QStringLiteral("默认")).value(QStringLiteral("frames")).toArray().at(0).toObject());
        break;
    }
    return true;
}

void CSchemeStore::applyDrawLineData(const QJsonObject &frameScheme) const
{
    const QString group = QStringLiteral("view_type_chart");
    const QJsonArray views = frameScheme.value(QStringLiteral("views")).toArray();
    for (const QJsonValue &viewValue : views) {
        const QJsonObject view = viewValue.toObject();
        if (view.value(QStringLiteral("class")).toString() != QLatin1String("CLayoutView"))
            continue;
        Quillon::ViewCommand cmd{};
        jsonToViewCommand(view.value(QStringLiteral("cmd")).toObject(), cmd);
        if (cmd.type != ViewCommandType::Chart)
            continue;
        const QJsonArray panels = view.value(QStringLiteral("panels")).toArray();
        for (const QJsonValue &panelValue : panels) {
            const QJsonObject panel = panelValue.toObject();
            if (panel.value(QStringLiteral("type")).toInt() != Quillon::PanelTypeChart)
                continue;
            const QJsonArray attrs = panel.value(QStringLiteral("attrs")).toArray();
            for (const QJsonValue &attrValue : attrs) {
                const QJsonObject attr = attrValue.toObject();
                const int key = attr.value(QStringLiteral("key")).toInt();
                const QList<QJsonObject> lines = objectsOf(attr.value(QStringLiteral("value")).toArray());
                if (lines.isEmpty())
                    continue;
                if (key == Quillon::PanelAttrDrawLines)
                    m_context.systemConfig().setDrawLineData(group, lines);
                else if (key == Quillon::PanelAttrTradeDrawLines)
                    m_context.systemConfig().setTradeDrawLineData(group, lines);
            }
        }
    }
}

bool CSchemeStore::loadToolBoxLayoutDlg()
{
    const QString path = m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
    QByteArray data;
    QString error;
    switch (SaveFile::readFile(path, data, &error)) {
    case SaveFile::ReadStatus::Missing:
        break;
    case SaveFile::ReadStatus::Unreadable:
        qWarning().noquote() << "Fail to read file:" << path << ",error=" << error;
        break;
    case SaveFile::ReadStatus::Read: {
        qDebug() << path;
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        if (!doc.isArray())
            SaveFile::markDamaged(path, QStringLiteral("not a JSON array"));
        m_toolBoxLayoutDlgs = doc.array();
        break;
    }
    }
    return true;
}

bool CSchemeStore::saveToolBoxLayoutDlgs(const QJsonArray &dialogs, QString *error)
{
    const QString path = m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
    return writeFileAtomically(path, QJsonDocument(dialogs).toJson(), false, error);
}

void CSchemeStore::clear()
{
    m_saveTimer.stop();
    m_autoSave = false;
    m_schemeName.clear();
    m_defaultScheme = QJsonObject();
    m_document = QJsonObject();
    m_onDisk = {};
}
