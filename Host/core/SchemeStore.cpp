/*
 * Keeps the user's screen schemes as one JSON document, m_document, and brings it to scheme.json.
 * Changes in the windows arrive through arrangementChanged() and start a one-shot timer; when it
 * fires, the windows are described into m_document and a snapshot goes to m_writer in the
 * background. Adding, choosing or removing a scheme instead edits a copy, waits for the write and
 * only then replaces m_document. Tickets tell which write results have been dealt with, whether
 * they were waited for or came back by signal. Toolbox dialogs are kept in a file of their own,
 * outside the writer.
 */
#include "core/SchemeStore.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"
#include "core/LayoutBounds.h"
#include "core/LogCategories.h"
#include "core/SaveFailure.h"

#include <Quillon/SystemConfig.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include <utility>

namespace {

const char *const kToolBoxDlgFile = "toolboxLayoutDlg.json";
const char *const kSchemeFile = "scheme.json";
const char *const kDefaultSchemeFile = "default_scheme.json";

// Stands in when the default scheme file can't be read or holds no JSON object: one CLayoutView
// without panels, selected by "current" 0.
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

// Entries that are not objects are dropped, so the result can be shorter than the array.
QList<QJsonObject> objectsOf(const QJsonArray &array)
{
    QList<QJsonObject> objects;
    for (const QJsonValue &value : array) {
        if (value.isObject())
            objects.append(value.toObject());
    }
    return objects;
}

// A missing "names", or one that is not an array, gives an empty list.
QStringList namesOf(const QJsonObject &document)
{
    QStringList names;
    const QJsonArray list = document.value(QStringLiteral("names")).toArray();
    for (const QJsonValue &name : list)
        names << name.toString();
    return names;
}

} // namespace

// Holds may nest; while one is alive, collectCurrentScheme() describes nothing and only notes that
// a save is due. The store must outlive the hold.
CSchemeStore::SaveHold::SaveHold(CSchemeStore &store)
    : m_store(store)
{
    ++m_store.m_holds;
}

CSchemeStore::SaveHold::~SaveHold()
{
    // The flag is taken only by the last hold: with two alive, the first to end brings the count
    // from 2 to 1 and returns, leaving the flag for the other.
    if (--m_store.m_holds > 0 || !std::exchange(m_store.m_dueAfterHold, false))
        return;
    m_store.scheduleSave();
}

CSchemeStore::CSchemeStore(CHostContext &context)
    : m_context(context)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(scheduledSaveDelay());
    // The timer is also the context object of both connections, so the lambdas run in its thread
    // and are disconnected when it is destroyed.
    QObject::connect(&m_saveTimer, &QTimer::timeout, &m_saveTimer, [this] { runScheduledSave(); });
    // Comes from the writer's thread, queued to this one.
    QObject::connect(&m_writer, &CSchemeWriter::written, &m_saveTimer,
                     [this](quint64 ticket, bool ok, const QString &error) {
                         takeResult(CSchemeWriter::Result{ticket, ok, error}, true);
                     });
}

// cameBack is true for a result delivered by the writer's signal and false for one that was waited
// for; only the former can lead to a message to the user.
void CSchemeStore::takeResult(const CSchemeWriter::Result &result, bool cameBack)
{
    // A caller that waited for this write, or for a newer one, has had its result already.
    if (result.ticket <= m_takenTicket)
        return;
    noteResult(result);
    if (result.ok)
        return;
    HOST_REPEATED_WARNING(m_saveWarnings, QStringLiteral("Scheme not saved: ") + m_lastSaveError);
    // Told once: every change after a failure fails the same way until the cause is gone.
    // A write waited for at a quit is only logged: a quit asks nothing.
    if (!cameBack || m_failureReported)
        return;
    m_failureReported = true;
    emit backgroundSaveFailed(CSaveFailure(tr("屏幕方案“%1”").arg(m_backgroundSchemeName),
                                           QLatin1String(kSchemeFile), m_lastSaveError));
}

// Records a result without logging or telling anyone. Callers that wait for their own write use it
// directly and pass the failure on themselves; the ticket taken here makes takeResult() drop the
// signal for the same write. After waiting for ticket 5, late signals for 4 and 5 are both
// ignored.
void CSchemeStore::noteResult(const CSchemeWriter::Result &result)
{
    m_takenTicket = qMax(m_takenTicket, result.ticket);
    m_lastSaveError = result.ok ? QString() : result.error;
    if (result.ok) {
        m_failureReported = false;
        // A write that landed ends a run of failures: the next one is logged (and told) anew.
        m_saveWarnings.endRuns();
    }
}

// The answer is the writer's last result, even when takeResult() has skipped it as already known.
bool CSchemeStore::waitForSchemeWrites()
{
    const CSchemeWriter::Result result = m_writer.waitIdle();
    takeResult(result, false);
    return result.ok;
}

void CSchemeStore::setSchemeWriteFunction(CSchemeWriter::WriteFunction write)
{
    m_writer.setWriteFunction(std::move(write));
}

QString CSchemeStore::schemeFilePath() const
{
    return m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
}

// Without a change marked in m_modified this does nothing, so callers may use it freely.
void CSchemeStore::scheduleSave()
{
    if (!isSaving() || !m_modified || m_saveTimer.isActive())
        return;
    // Not restarted by later changes: however long the user keeps switching, the file is
    // never more than one delay behind the windows.
    m_saveTimer.start();
    saveOnQuit();
}

void CSchemeStore::saveOnQuit()
{
    // Connected once. Before the application object exists nothing is connected and the flag stays
    // false, so a later call tries again.
    if (m_savesOnQuit || !QCoreApplication::instance())
        return;
    // A quit that closes no window first still keeps the last change, and does not end
    // the program while a write is still on its way to the disk.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &m_saveTimer, [this] {
        // The flush writes only if the timer is running; the wait after it also covers a
        // background write that was submitted earlier.
        flushScheduledSave();
        waitForSchemeWrites();
    });
    m_savesOnQuit = true;
}

// Does now, and waits for, what the timer would have done in the background. True also when
// nothing was pending; false only when the write failed.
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
    saveCurrentSchemeInBackground();
}

void CSchemeStore::setAutoSaveSchemeFlag(bool on)
{
    // Must come before the flag changes: collectCurrentScheme() gathers nothing once m_autoSave is
    // false, and the pending change would be lost.
    if (!on)
        flushScheduledSave();
    m_autoSave = on;
}

void CSchemeStore::setSchemeName(const QString &name)
{
    // The pending arrangement belongs to the old name. When going from A to B, a flush after the
    // assignment would store A's windows under B.
    if (name != m_schemeName)
        flushScheduledSave();
    m_schemeName = name;
}

QStringList CSchemeStore::schemeNames() const
{
    return namesOf(m_document);
}

// An unknown name gives an empty object.
QJsonObject CSchemeStore::scheme(QString name) const
{
    return m_document.value(name).toObject();
}

QString CSchemeStore::currentSchemeName() const
{
    return m_document.value(QStringLiteral("current")).toString();
}

bool CSchemeStore::setCurrentScheme(QString name, CSaveFailure *failure)
{
    // Already chosen: nothing to write.
    if (name == currentSchemeName())
        return m_document.contains(name);
    // Must run before the document is copied: the flush stores the windows in m_document and makes
    // m_schemeName current. A copy taken earlier would undo the stored windows when it is
    // committed.
    flushScheduledSave();
    QJsonObject document = m_document;
    if (!chooseInDocument(document, name))
        return false;
    return commitDocument(document, tr("选用屏幕方案“%1”").arg(LayoutBounds::shownName(name)), failure);
}

// Changes only the document passed in; a name that is not stored leaves it untouched.
bool CSchemeStore::chooseInDocument(QJsonObject &document, const QString &name)
{
    if (!document.contains(name))
        return false;
    document.insert(QStringLiteral("current"), name);
    return true;
}

bool CSchemeStore::addScheme(QJsonObject scheme, CSaveFailure *failure)
{
    QJsonObject document = m_document;
    if (!storeInDocument(document, scheme))
        return false;
    return commitDocument(
        document, tr("屏幕方案“%1”").arg(LayoutBounds::shownName(scheme.value(QStringLiteral("name")).toString())),
        failure);
}

// Schemes sit at the top level under their own names, next to the keys "current" and "names", so a
// scheme called like either would overwrite that key and is refused.
bool CSchemeStore::storeInDocument(QJsonObject &document, const QJsonObject &scheme)
{
    const QString name = scheme.value(QStringLiteral("name")).toString();
    if (name == QLatin1String("current") || name == QLatin1String("names")) {
        qWarning().noquote() << "Scheme name reserved:" << name;
        return false;
    }
    // A known scheme is replaced in place; only a new one is appended to "names", which keeps the
    // list free of duplicates and in order of creation.
    if (!document.contains(name))
        document.insert(QStringLiteral("names"), QJsonArray::fromStringList(namesOf(document) << name));
    document.insert(name, scheme);
    return true;
}

bool CSchemeStore::removeScheme(QString name, CSaveFailure *failure)
{
    if (!m_document.contains(name))
        return false;
    // Works on a copy, so a failed write leaves the scheme both in memory and on disk.
    QJsonObject document = m_document;
    QStringList names = namesOf(document);
    names.removeOne(name);
    document.remove(name);
    document.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    return commitDocument(document, tr("删除屏幕方案“%1”").arg(LayoutBounds::shownName(name)), failure);
}

// Blocks until the write is done. m_document takes the new content only on success, and failure,
// which may be null, is filled only on an error.
bool CSchemeStore::commitDocument(const QJsonObject &document, const QString &what, CSaveFailure *failure)
{
    // Through the writer like every save, so that no older snapshot lands after this one.
    const CSchemeWriter::Result result = m_writer.wait(m_writer.submit(schemeFilePath(), document));
    noteResult(result);
    if (!result.ok) {
        if (failure)
            *failure = CSaveFailure(what, QLatin1String(kSchemeFile), result.error);
        return false;
    }
    m_document = document;
    return true;
}

bool CSchemeStore::saveCurrentScheme()
{
    // This save covers whatever the timer was waiting for.
    m_saveTimer.stop();
    // Having nothing to collect counts as success, also when a hold has only postponed the save.
    return collectCurrentScheme() ? saveSchemeFile() : true;
}

void CSchemeStore::saveCurrentSchemeInBackground()
{
    m_saveTimer.stop();
    if (!collectCurrentScheme())
        return;
    // Hooked up before the write is submitted, so that a quit right afterwards waits for it.
    saveOnQuit();
    // Kept apart because m_schemeName may have changed by the time a failure comes back, and the
    // message must name the scheme that was being saved.
    m_backgroundSchemeName = m_schemeName;
    m_writer.submit(schemeFilePath(), m_document);
}

// Describes the main windows into m_document without writing it; true means there is something to
// write. m_modified is not reset here, so later view changes keep scheduling saves.
bool CSchemeStore::collectCurrentScheme()
{
    // Tested before the hold, so that a hold is not marked due when there is nothing to save.
    if (!m_autoSave || !m_modified)
        return false;
    // Not half built: described once the hold ends.
    if (m_holds > 0) {
        m_dueAfterHold = true;
        return false;
    }
    // Nothing is ever stored under an empty name: it would only stand in for the user's scheme.
    if (m_schemeName.isEmpty()) {
        qCDebug(lcHostScheme) << "SaveCurrentScheme: no scheme name yet";
        return false;
    }
    m_collecting = true;
    QJsonArray frames;
    const QList<IMainWindow *> windows = m_context.mainWindows();
    for (IMainWindow *frame : windows)
        frames.append(frame->frameScheme());
    m_collecting = false;

    const QString name = m_schemeName;
    // Both changes in one write: the file ends as storing the scheme and then choosing
    // it as current, each written at once, would leave it.
    const bool stored =
        storeInDocument(m_document, QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("frames"), frames}});
    const bool chosen = chooseInDocument(m_document, name);
    qCDebug(lcHostScheme).noquote() << "SaveCurrentScheme:name=" + name;
    return stored || chosen;
}

// An edit is marked in any case, but starts the timer only if the configuration asks for saving. A
// change of views marks nothing and is saved only if something was marked before. A choice of
// views is marked only while saving is on.
void CSchemeStore::arrangementChanged(ArrangementChange change)
{
    switch (change) {
    case ArrangementChange::Edited:
        m_modified = true;
        if (m_context.systemConfig().getSaveSchemeConfig())
            scheduleSave();
        break;
    case ArrangementChange::ViewsChanged: scheduleSave(); break;
    case ArrangementChange::ViewsChosen:
        if (isSaving())
            m_modified = true;
        scheduleSave();
        break;
    }
}

// Counts as an edit only while saving is on; otherwise opening a view leaves m_modified alone.
void CSchemeStore::viewOpened()
{
    if (isSaving())
        arrangementChanged(ArrangementChange::Edited);
}

// Writes m_document as it stands. After a failure the memory keeps the newer content, unlike in
// commitDocument(), and the next save tries again with it.
bool CSchemeStore::saveSchemeFile()
{
    // Through the writer like every save, so that no older snapshot lands after this one.
    const CSchemeWriter::Result result = m_writer.wait(m_writer.submit(schemeFilePath(), m_document));
    noteResult(result);
    return result.ok;
}

// Loads the default scheme first, then the user's file. Returns true in each case: problems show
// up in the log and as an empty document.
bool CSchemeStore::loadSchemeConfigure()
{
    Quillon::CSystemConfig &config = m_context.systemConfig();
    QByteArray data;
    QJsonDocument doc;
    // doc is parsed only if the read succeeded; either failure leads to the built-in scheme.
    if (readWholeFile(config.systemConfigPath().absoluteFilePath(QLatin1String(kDefaultSchemeFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isObject())
        m_defaultScheme = doc.object();
    else
        m_defaultScheme = builtInDefaultScheme();

    const QString path = config.userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    // The file is read only once the writes of the document read before are on disk.
    waitForSchemeWrites();
    // Emptied before reading, so a missing, oversized or unreadable file leaves no schemes of an
    // earlier load behind.
    m_document = QJsonObject();
    m_writer.forgetFile();
    QString error;
    switch (SaveFile::readFile(path, data, &error)) {
    case SaveFile::ReadStatus::Missing:
    case SaveFile::ReadStatus::TooLarge: break;
    case SaveFile::ReadStatus::Unreadable:
        // Saving refuses to write over it, so the user's schemes stay on disk.
        qWarning().noquote() << "Fail to read file:" << path << ",error=" << error;
        break;
    case SaveFile::ReadStatus::Read:
        qCDebug(lcHostScheme).noquote() << path;
        doc = QJsonDocument::fromJson(data);
        if (doc.isObject())
            m_writer.rememberFile(path, doc.object(), data);
        else
            SaveFile::markDamaged(path, QStringLiteral("not a JSON object"));
        // For anything but a JSON object this is an empty document.
        m_document = doc.object();
        // Kept whole: a scheme is found by its name. Only the menus show them cut.
        LayoutBounds::reportLongNames(namesOf(m_document), "scheme names", path);
        // Takes the first frame of the scheme with the default name, whichever scheme is current.
        // If the scheme or its frames are missing, the chain ends in an empty object and nothing
        // is applied.
        applyDrawLineData(scheme(defaultSchemeName()).value(QStringLiteral("frames")).toArray().at(0).toObject());
        break;
    }
    return true;
}

QString CSchemeStore::defaultSchemeName()
{
    return QStringLiteral("默认");
}

// Walks views, panels and attributes of one frame and hands the drawn lines of chart panels in
// chart views to the system configuration.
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
                // An empty list is skipped, so the configuration keeps the lines it has.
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

QString CSchemeStore::toolBoxDialogFilePath() const
{
    return m_context.systemConfig().userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
}

// Only a file that was read replaces m_toolBoxLayoutDlgs; in the other cases the list keeps its
// content. A file that is no JSON array is marked damaged and gives an empty list.
bool CSchemeStore::loadToolBoxLayoutDlg()
{
    const QString path = toolBoxDialogFilePath();
    QByteArray data;
    QString error;
    switch (SaveFile::readFile(path, data, &error)) {
    case SaveFile::ReadStatus::Missing:
    case SaveFile::ReadStatus::TooLarge: break;
    case SaveFile::ReadStatus::Unreadable:
        qWarning().noquote() << "Fail to read file:" << path << ",error=" << error;
        break;
    case SaveFile::ReadStatus::Read: {
        qCDebug(lcHostScheme) << path;
        const QJsonDocument doc = QJsonDocument::fromJson(data);
        if (!doc.isArray())
            SaveFile::markDamaged(path, QStringLiteral("not a JSON array"));
        m_toolBoxLayoutDlgs = doc.array();
        break;
    }
    }
    return true;
}

// Writes the list it is given, directly and not through m_writer; m_toolBoxLayoutDlgs is not
// touched. The caller gets the reason for a failure in error.
bool CSchemeStore::saveToolBoxLayoutDlgs(const QJsonArray &dialogs, QString *error)
{
    const QString path = toolBoxDialogFilePath();
    return writeFileAtomically(path, QJsonDocument(dialogs).toJson(), false, error);
}

// Returns the scheme state to empty. A change still waiting for the timer is dropped, not saved,
// so a caller who wants it kept must flush first.
void CSchemeStore::clear()
{
    m_saveTimer.stop();
    // Writes already submitted are finished before the writer is told to forget the file.
    waitForSchemeWrites();
    m_autoSave = false;
    m_modified = false;
    m_failureReported = false;
    m_schemeName.clear();
    m_defaultScheme = QJsonObject();
    m_document = QJsonObject();
    m_writer.forgetFile();
}
