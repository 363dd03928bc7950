/*
 * Implements the application-wide CHostGlobal singleton, which holds menus, view templates, layout
 * tables, screen schemes, translators, the trade library and the list of open main windows.
 * startup() resets the flags, loads translations and the trade library, then runs a chain of file
 * loaders; shutdown() undoes most of that. The setters change the copy in memory first and then
 * write the whole matching file through one atomic writer, so memory and disk follow the same
 * path. Schemes share a single JSON document, which is loaded by loadSchemeConfigure() outside the
 * start-up chain. The first window in the list is the primary one, and many methods fall back to
 * it.
 */
#include "HostGlobal.h"

#include "HostResources.h"
#include "InputName.h"
#include "MainFrame.h"
#include "MessageBox.h"
#include "TimeClockMonitor.h"
#include "ToolBoxLayoutDlg.h"
#include "ViewContainer.h"
#include "XmlAttribute.h"
#if __has_include("PanelEditor.h")
#include "PanelEditor.h"
#endif

#include <QApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLocale>
#include <QMessageBox>
#include <QRegExp>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <type_traits>

#include <tinyxml.h>

namespace {

// Where each name is looked up matters: paneltoolbox, layout.json, default_view, panel_editor_view
// and default_scheme are read from the system folder and are not written here. comm_menu,
// custom_view, toolboxLayoutDlg and scheme.json belong to the user folder. layout.xml exists in
// both, and only the user's copy is written.
const char *const kCommMenuFile = "comm_menu.dat";
const char *const kPanelToolBoxFile = "paneltoolbox.json";
const char *const kLayoutJsonFile = "layout.json";
const char *const kDefaultViewFile = "default_view.json";
const char *const kCopyItemFile = "panel_editor_view.json";
const char *const kCustomViewFile = "custom_view.json";
const char *const kLayoutXmlFile = "layout.xml";
const char *const kToolBoxDlgFile = "toolboxLayoutDlg.json";
const char *const kSchemeFile = "scheme.json";
const char *const kDefaultSchemeFile = "default_scheme.json";

// Replaces the file in one step: a crash or a full disk mid-write leaves the old
// content in place. False (with a warning) when nothing was written.
bool writeFileAtomically(const QString &path, const QByteArray &content, bool text)
{
    // QSaveFile writes to a temporary file beside the target and replaces the target only in
    // commit(), so each early return below leaves the old file as it was.
    QSaveFile file(path);
    QIODevice::OpenMode mode = QIODevice::WriteOnly;
    // Text mode converts line ends on platforms that need it. The size check further down still
    // holds, because write() reports the bytes it was given rather than the converted ones.
    if (text)
        mode |= QIODevice::Text;
    if (!file.open(mode)) {
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << file.errorString();
        return false;
    }
    // QSaveFile::commit does not see an error of the final flush of its buffer
    // (a full disk), so the flush is checked on its own first.
    if (file.write(content) != content.size() || !file.flush() || !file.commit()) {
        qWarning().noquote() << "Fail to write file:" << path << ",error=" << file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

// Whole-document read; a file that does not open gives false and leaves data alone.
bool readWholeFile(const QString &path, QByteArray &data, QString *error = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Replaces whatever the buffer held, so one buffer can serve several reads in a row.
    data = file.readAll();
    return true;
}

// Fills one id table from the root's children named tag; a later id replaces an earlier one.
void fillElements(const TiXmlElement *root, const char *tag, QHash<int, TiXmlElement *> &table)
{
    for (const TiXmlElement *child = root->FirstChildElement(tag); child; child = child->NextSiblingElement(tag)) {
        int id = 0;
        // An element without a readable id cannot be looked up, so it is left out of the table.
        if (!xmlAttribute(child, "id", &id))
            continue;
        // The table needs its own copy, because the parsed document is a local of loadLayoutXml()
        // and deletes its elements when it goes out of scope. From here on the table owns the
        // clone.
        auto *copy = static_cast<TiXmlElement *>(child->Clone());
        if (TiXmlElement *old = table.value(id, nullptr))
            delete old;
        table.insert(id, copy);
    }
}

// A value that is not an object, or has no label, gives an empty string instead of an error.
QString labelOf(const QJsonValue &value)
{
    return value.toObject().value(QStringLiteral("label")).toString();
}

// Position of the first entry with exactly this label, case included, or -1. The index is valid
// only until the list changes, so callers look it up again after a question or a removal.
int indexOfLabel(const QJsonArray &list, const QString &label)
{
    for (int i = 0; i < list.size(); ++i) {
        if (labelOf(list.at(i)) == label)
            return i;
    }
    return -1;
}

// A name proposed as a file name must not lead out of the folder it is proposed in.
QString safeFileBaseName(QString name)
{
    // The double dot goes first, then both kinds of separator. For example \"a/../b\" becomes
    // \"a/_/b\" and then \"a___b\", while a single dot as in \"v1.2\" stays.
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return name;
}

// Gives an empty string when the user cancels, which the callers take as no export.
QString askExportFile(const QString &proposed)
{
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Export"), proposed,
                                        CHostGlobal::tr("JSON FILES(*.json)"));
}

// Stands in when default_scheme.json is missing or is not a JSON object, so that m_defaultScheme
// has one view to build from. The commands are value-initialised, so fields not set here are zero.
QJsonObject builtInDefaultScheme()
{
    Quillon::ViewCommand cmd{};
    cmd.type = 16;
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

// The main window stores the draw-line settings of a frame scheme; it touches no
// state of its own, so it may be reached before any window is complete.
template <typename Frame, typename = void>
struct DrawLineApplier
{
    // Chosen when the frame class has no applyDrawLineData that can be named from here. An
    // overloaded or private one also fails that test and ends up in this empty version without a
    // compile error.
    static void apply(const QJsonObject &) {}
};

template <typename Frame>
struct DrawLineApplier<Frame, std::void_t<decltype(&Frame::applyDrawLineData)>>
{
    static void apply(const QJsonObject &frameScheme)
    {
        // A member function needs a window, so it is skipped while none is open; a static one is
        // called directly. The branch not taken is never instantiated, which lets both spellings
        // of the function compile.
        if constexpr (std::is_member_function_pointer_v<decltype(&Frame::applyDrawLineData)>) {
            if (Frame *frame = CHostGlobal::instance().mainFrame())
                frame->applyDrawLineData(frameScheme);
        } else {
            Frame::applyDrawLineData(frameScheme);
        }
    }
};

QJsonObject panelDescriptionOf(QDialog *dialog)
{
#if __has_include("PanelEditor.h")
    // Only a direct child counts, so an editor nested deeper in the dialog is not picked up.
    // Without an editor the result is an empty object, to which the caller adds its own fields.
    if (auto *panel = dialog->findChild<CPanelEditor *>(QString(), Qt::FindDirectChildrenOnly))
        return panel->configure();
#else
    Q_UNUSED(dialog)
#endif
    return QJsonObject();
}

} // namespace

// Built on the first call and destroyed at program exit. The language guarantees that concurrent
// first calls still construct it once.
CHostGlobal &CHostGlobal::instance()
{
    static CHostGlobal global;
    return global;
}

CHostGlobal::CHostGlobal()
    : m_defaultFrameSize(1024, 768)
    , m_tradeLocked(false)
    , m_quitting(false)
    , m_restart(false)
    , m_autoSaveScheme(true)
    , m_schemeModified(false)
{
    initHostResources();
    // Value initialisation zeroes the whole structure before the market code is set to -1, the
    // mark for no stock.
    m_emptyStock = Quillon::tagCodeWithName();
    m_emptyStock.setcode = -1;
    // The wrappers at the end test these pointers before calling, so they must be null before any
    // library has been loaded.
    nullTradeEntries();
}

CHostGlobal::~CHostGlobal()
{
    // The four tables hold plain pointers to cloned elements, which the hashes would not delete
    // themselves.
    freeAllElements();
}

// A missing info store, translation or trade library is not fatal. The return value is that of the
// loader chain alone.
bool CHostGlobal::startup()
{
    collectDefaultMenuItems();

    if (!m_infoProvider.init(m_systemConfig.userConfigPath().absoluteFilePath(QStringLiteral("info"))))
        qCritical() << "Init InfoProvider fail!";

    // The system locale may have no translation files; then the load gives false and English is
    // installed instead.
    if (!loadLanguageTranslator(QLocale::system().name()))
        loadLanguageTranslator(QStringLiteral("en_US"));

    // Puts the state back to that of a fresh start, because shutdown() leaves auto-save off and an
    // earlier quit leaves its flags set.
    m_mainFrames.clear();
    m_restart = false;
    m_quitting = false;
    m_autoSaveScheme = true;
    m_schemeName.clear();

    const QString tradeLibrary = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("librevod.so"));
    if (!loadTradeLibrary(tradeLibrary))
        qCritical() << "load wtdll failed:" << m_tradeLibrary.errorString();
    // Null when the library did not load or does not export the entry, so this one test covers
    // both cases.
    if (m_wtInit)
        m_wtInit();

    TimeClockMonitor::instance().start();

    // The order counts, since the first loader that fails ends the chain. If paneltoolbox.json is
    // missing, for example, loadViews() and loadLayoutXml() do not run and startup() returns
    // false.
    return runLoaderChain({[this] { return loadCustomMenuItems(); },
                           [this] { return loadPanelToolBox(); },
                           [this] { return loadViews(); },
                           [this] { return loadLayoutXml(); }});
}

bool CHostGlobal::shutdown()
{
    // Done first, so that the library's own clean-up runs while the rest of the state still
    // exists.
    unloadTradeLibrary();

    m_mainFrames.clear();
    m_restart = false;
    m_quitting = false;
    // With auto-save off, saveCurrentScheme() returns at once. Otherwise a late change mark could
    // write the emptied scheme document below over the user's file.
    m_autoSaveScheme = false;
    m_schemeName.clear();

    m_defaultScheme = QJsonObject();
    m_schemeDocument = QJsonObject();

    removeTranslators();

    m_infoProvider.stop();

    m_customMenuItems.clear();
    m_panelToolBox = QJsonObject();
    m_customViews = QJsonArray();
    m_defaultViews = QJsonArray();
    m_layouts = QJsonArray();
    return true;
}

void CHostGlobal::quitApplication(QString message, bool restart)
{
    // Both flags are set before the message and the close, so code that runs while the window
    // closes can already see that the program is quitting and whether it restarts.
    m_restart = restart;
    m_quitting = true;
    CMainFrame *primary = mainFrame();
    if (!primary) {
        QCoreApplication::quit();
        return;
    }
    if (!message.isEmpty())
        CMessageBox::showMessage(primary, 1, message, QMessageBox::Ok);
    primary->close();
}

void CHostGlobal::collectDefaultMenuItems()
{
    m_defaultMenuItems.clear();
    const Quillon::MenuItemConfig *root = m_systemConfig.getMenuConfig();
    if (!root)
        return;
    // Depth first, each node before its children, the children in their order.
    QVector<const Quillon::MenuItemConfig *> pending{root};
    // The vector serves as a stack, taken from the back. Children are pushed in reverse so that
    // the first one is taken next: a root with children A and C, where A has child B, is visited
    // as root, A, B, C.
    while (!pending.isEmpty()) {
        const Quillon::MenuItemConfig *node = pending.takeLast();
        // Only nodes of this type give a name, but the children of every node are still walked.
        // Null children are skipped below.
        if (node->type == 1)
            m_defaultMenuItems.append(QString::fromStdString(node->name));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            if (*it)
                pending.append(*it);
        }
    }
}

CMainFrame *CHostGlobal::mainFrame() const
{
    return m_mainFrames.isEmpty() ? nullptr : m_mainFrames.first();
}

// An unknown identifier gives the primary window, so the result is null only when no window is
// open.
CMainFrame *CHostGlobal::findMainFrame(QByteArray frameId) const
{
    for (CMainFrame *frame : m_mainFrames) {
        if (frame->frameId() == frameId)
            return frame;
    }
    return mainFrame();
}

// Asking again while a window exists returns the primary one instead of opening a second.
CMainFrame *CHostGlobal::createMainFrame()
{
    if (!m_mainFrames.isEmpty())
        return m_mainFrames.first();
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), nullptr);
    // The window deletes itself once it is closed, so a pointer kept by a caller does not outlive
    // the close.
    frame->setAttribute(Qt::WA_DeleteOnClose);
    updateWindowTitles();
    frame->showMaximized();
    return frame;
}

CMainFrame *CHostGlobal::createSubFrame(QJsonObject frameScheme, QScreen *screen)
{
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameScheme(frameScheme);
    updateWindowTitles();
    // The window is shown 311 ms later rather than at once. Passing it as the timer's context
    // cancels the call if the window is destroyed before then.
    QTimer::singleShot(311, frame, [frame] { frame->showMaximized(); });
    return frame;
}

void CHostGlobal::removeMainFrame(CMainFrame *frame)
{
    m_mainFrames.removeAll(frame);
    // The scheme is saved again without the closed window. When the last window goes nothing is
    // saved, so the stored scheme keeps its frames instead of receiving an empty list.
    if (!m_mainFrames.isEmpty())
        saveCurrentScheme();
}

int CHostGlobal::closeSubFrames()
{
    while (m_mainFrames.size() > 1) {
        // Works from the back so the primary window at index 0 is never touched. Each round takes
        // one entry off the list, whatever close() did, so the loop ends and the result is 1, or 0
        // if there was no window.
        CMainFrame *last = m_mainFrames.last();
        last->close();
        m_mainFrames.removeAll(last);
    }
    return m_mainFrames.size();
}

void CHostGlobal::updateWindowTitles()
{
    const QString appName = m_systemConfig.getAppName();
    for (int i = 0; i < m_mainFrames.size(); ++i)
        m_mainFrames.at(i)->setWindowTitle(i == 0 ? appName : tr("%1[副屏]").arg(appName));
}

bool CHostGlobal::loadCustomMenuItems()
{
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kCommMenuFile));
    // No file means the user has no custom items yet, which counts as success.
    if (!QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << file.errorString();
        return false;
    }
    // The names are separated by semicolons and empty parts are dropped, so an empty file gives an
    // empty list. A name must not contain a semicolon itself, or it would come back as two items.
    m_customMenuItems = QString::fromUtf8(file.readAll()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    return true;
}

// The new list applies in memory even when writing it fails; false tells the caller only that the
// file was not updated.
bool CHostGlobal::setCustomMenuItems(QStringList names)
{
    m_customMenuItems = names;
    return saveCustomMenuItems();
}

bool CHostGlobal::saveCustomMenuItems()
{
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kCommMenuFile));
    return writeFileAtomically(path, m_customMenuItems.join(QLatin1Char(';')).toUtf8(), true);
}

bool CHostGlobal::loadPanelToolBox()
{
    const QString path = m_systemConfig.systemConfigPath().absoluteFilePath(QLatin1String(kPanelToolBoxFile));
    QByteArray data;
    QString error;
    if (!readWholeFile(path, data, &error)) {
        qWarning().noquote() << "Fail to open file:" << path << ",error=" << error;
        return false;
    }
    // Text that does not parse gives an empty object, so the test below rejects both broken JSON
    // and a toolbox without members. This file is required: false here stops the start-up chain.
    m_panelToolBox = QJsonDocument::fromJson(data).object();
    if (m_panelToolBox.isEmpty()) {
        qWarning().noquote() << "Empty panel toolbox:" << path;
        return false;
    }
    return true;
}

bool CHostGlobal::loadViews()
{
    const QDir system = m_systemConfig.systemConfigPath();
    const QDir user = m_systemConfig.userConfigPath();
    QByteArray data;
    QJsonDocument doc;

    // Each of the four files is optional. One that is missing, or whose top level is not an array,
    // leaves its member as it was, and the method returns true in every case so the chain goes on.
    if (readWholeFile(system.absoluteFilePath(QLatin1String(kLayoutJsonFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        m_layouts = doc.array();
    if (readWholeFile(system.absoluteFilePath(QLatin1String(kDefaultViewFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        m_defaultViews = doc.array();
    if (readWholeFile(system.absoluteFilePath(QLatin1String(kCopyItemFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        loadCopyItems(doc.array());
    if (readWholeFile(user.absoluteFilePath(QLatin1String(kCustomViewFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isArray())
        m_customViews = doc.array();
    return true;
}

bool CHostGlobal::loadCopyItems(QJsonArray items)
{
    // Both tables are rebuilt from scratch. An item without an id or with another type is ignored,
    // and a later item replaces an earlier one of the same id and type.
    m_copyObjects.clear();
    m_copyArrays.clear();
    for (const QJsonValue &value : qAsConst(items)) {
        const QJsonObject item = value.toObject();
        const QString id = item.value(QStringLiteral("CopyItemID")).toString();
        if (id.isEmpty())
            continue;
        const QString type = item.value(QStringLiteral("Type")).toString();
        const QJsonValue content = item.value(QStringLiteral("Value"));
        if (type == QLatin1String("JsonObject"))
            m_copyObjects.insert(id, content.toObject());
        else if (type == QLatin1String("JsonArray"))
            m_copyArrays.insert(id, content.toArray());
    }
    return true;
}

QJsonObject CHostGlobal::copyObject(QString id) const
{
    return m_copyObjects.value(id);
}

QJsonArray CHostGlobal::copyArray(QString id) const
{
    return m_copyArrays.value(id);
}

// An object with a \"JsonObject\" member is a reference: the member's text is a copy item id, and
// the stored object replaces the whole input, including its other members. An unknown id gives an
// empty object, and the result is not resolved a second time.
QJsonObject CHostGlobal::resolveCopyObject(QJsonObject object) const
{
    const auto it = object.constFind(QStringLiteral("JsonObject"));
    if (it == object.constEnd())
        return object;
    return copyObject(it.value().toString());
}

bool CHostGlobal::saveCustomViews()
{
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kCustomViewFile));
    return writeFileAtomically(path, QJsonDocument(m_customViews).toJson(), true);
}

// Deletes the elements before emptying the table, so every pointer handed out earlier for these
// ids becomes invalid.
void CHostGlobal::freeElements(QHash<int, TiXmlElement *> &elements)
{
    qDeleteAll(elements);
    elements.clear();
}

void CHostGlobal::freeAllElements()
{
    freeElements(m_userDialogElements);
    freeElements(m_systemDialogElements);
    freeElements(m_userViewElements);
    freeElements(m_systemViewElements);
}

bool CHostGlobal::loadLayoutXml()
{
    // Pointers from viewElement() and dialogElement() must not be kept across a reload, because
    // the old elements are deleted here before anything is read.
    freeAllElements();

    const QString systemPath = m_systemConfig.systemConfigPath().absoluteFilePath(QLatin1String(kLayoutXmlFile));
    TiXmlDocument systemDoc;
    // TinyXML takes a byte path, hence the conversion to the file system's encoding. A document
    // without a root element is refused too, since fillElements() reads from the root without a
    // test.
    if (!systemDoc.LoadFile(QFile::encodeName(systemPath).constData()) || !systemDoc.RootElement()) {
        qWarning().noquote() << "Fail to load layout:" << systemPath << systemDoc.ErrorDesc();
        return false;
    }
    fillElements(systemDoc.RootElement(), "View", m_systemViewElements);
    fillElements(systemDoc.RootElement(), "Dialog", m_systemDialogElements);

    const QString userPath = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kLayoutXmlFile));
    // The user's file is optional, but one that exists must parse. If it does not, the method
    // gives false with the system tables already filled.
    if (!QFile::exists(userPath))
        return true;
    TiXmlDocument userDoc;
    if (!userDoc.LoadFile(QFile::encodeName(userPath).constData()) || !userDoc.RootElement()) {
        qWarning().noquote() << "Fail to load layout:" << userPath << userDoc.ErrorDesc();
        return false;
    }
    fillElements(userDoc.RootElement(), "View", m_userViewElements);
    fillElements(userDoc.RootElement(), "Dialog", m_userDialogElements);
    return true;
}

bool CHostGlobal::saveLayoutXml()
{
    TiXmlDocument doc;
    auto *root = new TiXmlElement("config");
    // The document takes ownership of the root and deletes it at the end of this method.
    doc.LinkEndChild(root);
    // Sorted by id so that an unchanged table writes an unchanged file.
    for (const QHash<int, TiXmlElement *> *table : {&m_userViewElements, &m_userDialogElements}) {
        QList<int> ids = table->keys();
        std::sort(ids.begin(), ids.end());
        // InsertEndChild() stores a copy, so the table keeps its own element. Linking the element
        // directly would let the document delete it as well.
        for (int id : qAsConst(ids))
            root->InsertEndChild(*table->value(id));
    }
    TiXmlPrinter printer;
    doc.Accept(&printer);
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kLayoutXmlFile));
    return writeFileAtomically(path, QByteArray(printer.CStr(), int(printer.Size())), true);
}

// A user element hides the system one with the same id. The table still owns the result, so
// callers must not delete it.
TiXmlElement *CHostGlobal::viewElement(int id) const
{
    if (TiXmlElement *element = m_userViewElements.value(id, nullptr))
        return element;
    return m_systemViewElements.value(id, nullptr);
}

TiXmlElement *CHostGlobal::dialogElement(int id) const
{
    if (TiXmlElement *element = m_userDialogElements.value(id, nullptr))
        return element;
    return m_systemDialogElements.value(id, nullptr);
}

bool CHostGlobal::removeViewElement(int id)
{
    // Only user elements can be removed. If both tables hold id 5, removing it makes
    // viewElement(5) return the system's element again; if only the system has it, the result is
    // false and no file is written.
    TiXmlElement *element = m_userViewElements.take(id);
    if (!element)
        return false;
    delete element;
    return saveLayoutXml();
}

bool CHostGlobal::removeDialogElement(int id)
{
    // Works like removeViewElement(), on the dialog table.
    TiXmlElement *element = m_userDialogElements.take(id);
    if (!element)
        return false;
    delete element;
    return saveLayoutXml();
}

bool CHostGlobal::loadToolBoxLayoutDlg()
{
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
    if (!QFile::exists(path))
        return true;
    qDebug() << path;
    QByteArray data;
    // The result is true whether or not the file can be read. Text that is not a JSON array leaves
    // an empty list.
    if (readWholeFile(path, data))
        m_toolBoxLayoutDlgs = QJsonDocument::fromJson(data).array();
    return true;
}

void CHostGlobal::saveToolBoxLayoutDlg()
{
    CMainFrame *primary = mainFrame();
    // Without a primary window or its container the open dialogs cannot be known, so the file
    // stays untouched. With a container but no dialogs, an empty array is written.
    if (!primary || !primary->viewContainer())
        return;
    QJsonArray dialogs;
    const QList<QWidget *> open = primary->viewContainer()->toolBoxDialogs();
    for (QWidget *widget : open) {
        auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(widget);
        if (!dialog)
            continue;
        QJsonObject object = panelDescriptionOf(dialog);
        const QRect g = dialog->geometry();
        int market = -1;
        QString code;
        dialog->currentStock(market, code);
        // These fields are added after the panel's own description, so they win over members of
        // the same name.
        object.insert(QStringLiteral("class"), QStringLiteral("CToolBoxLayoutDlg"));
        object.insert(QStringLiteral("geometry"),
                      QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        // Narrowed to a signed byte, so market 255 is stored as -1, the value used for no stock.
        object.insert(QStringLiteral("setcode"), int(qint8(market)));
        object.insert(QStringLiteral("code"), code);
        dialogs.append(object);
    }
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kToolBoxDlgFile));
    writeFileAtomically(path, QJsonDocument(dialogs).toJson(), false);
}

// --- Screen schemes ----------------------------------------------------------

QStringList CHostGlobal::schemeNames() const
{
    QStringList names;
    const QJsonArray list = m_schemeDocument.value(QStringLiteral("names")).toArray();
    for (const QJsonValue &name : list)
        names << name.toString();
    return names;
}

// An unknown name gives an empty object, as do \"current\" and \"names\", whose values are not
// objects.
QJsonObject CHostGlobal::scheme(QString name) const
{
    return m_schemeDocument.value(name).toObject();
}

QString CHostGlobal::currentSchemeName() const
{
    return m_schemeDocument.value(QStringLiteral("current")).toString();
}

void CHostGlobal::setCurrentScheme(QString name)
{
    // A name not yet in the document is ignored, so a new scheme has to be added before it can be
    // made current.
    if (!m_schemeDocument.contains(name))
        return;
    m_schemeDocument.insert(QStringLiteral("current"), name);
    saveSchemeFile();
}

void CHostGlobal::addScheme(QJsonObject scheme)
{
    const QString name = scheme.value(QStringLiteral("name")).toString();
    // Such a scheme would overwrite the document's own members.
    if (name == QLatin1String("current") || name == QLatin1String("names")) {
        qWarning().noquote() << "Scheme name reserved:" << name;
        return;
    }
    // Replacing a scheme keeps its place in the list of names; only a new one is appended, so no
    // name is listed twice.
    if (m_schemeDocument.contains(name)) {
        m_schemeDocument.insert(name, scheme);
    } else {
        const QStringList names = schemeNames() << name;
        m_schemeDocument.insert(name, scheme);
        m_schemeDocument.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    }
    saveSchemeFile();
}

void CHostGlobal::removeScheme(QString name)
{
    if (!m_schemeDocument.contains(name))
        return;
    // The member and its entry in the list go together, so that schemeNames() does not offer a
    // scheme that is gone.
    QStringList names = schemeNames();
    names.removeOne(name);
    m_schemeDocument.remove(name);
    m_schemeDocument.insert(QStringLiteral("names"), QJsonArray::fromStringList(names));
    saveSchemeFile();
}

void CHostGlobal::saveCurrentScheme()
{
    // Nothing is written while auto-save is off or before the first change has been marked.
    if (!m_autoSaveScheme || !m_schemeModified)
        return;
    // The flag is set exactly while the windows describe themselves, and cleared before the
    // document is changed.
    m_collectingScheme = true;
    QJsonArray frames;
    for (CMainFrame *frame : qAsConst(m_mainFrames))
        frames.append(frame->frameScheme());
    m_collectingScheme = false;

    // The scheme is added first because setCurrentScheme() ignores unknown names. Each of the two
    // calls writes the file.
    addScheme(QJsonObject{{QStringLiteral("name"), m_schemeName}, {QStringLiteral("frames"), frames}});
    setCurrentScheme(m_schemeName);
    qDebug().noquote() << "SaveCurrentScheme:name=" + m_schemeName;
}

void CHostGlobal::markSchemeModified()
{
    // The mark stays even when the configuration does not save at once; the change is then written
    // by a later saveCurrentScheme(), such as the one in removeMainFrame().
    m_schemeModified = true;
    if (m_systemConfig.getSaveSchemeConfig())
        saveCurrentScheme();
}

bool CHostGlobal::saveSchemeFile()
{
    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    // A scheme file that could not be parsed is moved to scheme.json.bad before the first save
    // replaces it, so its content can still be recovered.
    if (m_schemeFileDamaged && QFile::exists(path)) {
        const QString aside = path + QStringLiteral(".bad");
        // QFile::rename() does not overwrite, so a copy kept earlier has to go first.
        QFile::remove(aside);
        if (QFile::rename(path, aside)) {
            qWarning().noquote() << "Damaged scheme file kept as" << aside;
        } else {
            qWarning().noquote() << "Damaged scheme file cannot be kept aside:" << path;
            // Better not to save than to destroy the only copy. The damage flag stays set, so the
            // next save tries the move again.
            return false;
        }
    }
    // Cleared once the old file is out of the way; otherwise the next save would move the good
    // file aside.
    m_schemeFileDamaged = false;
    return writeFileAtomically(path, QJsonDocument(m_schemeDocument).toJson(), false);
}

bool CHostGlobal::loadSchemeConfigure()
{
    const QDir system = m_systemConfig.systemConfigPath();
    QByteArray data;
    QJsonDocument doc;
    if (readWholeFile(system.absoluteFilePath(QLatin1String(kDefaultSchemeFile)), data)
        && (doc = QJsonDocument::fromJson(data)).isObject())
        m_defaultScheme = doc.object();
    else
        m_defaultScheme = builtInDefaultScheme();

    const QString path = m_systemConfig.userConfigPath().absoluteFilePath(QLatin1String(kSchemeFile));
    m_schemeDocument = QJsonObject();
    m_schemeFileDamaged = false;
    if (QFile::exists(path)) {
        qDebug().noquote() << path;
        if (readWholeFile(path, data)) {
            doc = QJsonDocument::fromJson(data);
            m_schemeDocument = doc.object();
            // Text that does not parse and a top level that is not an object both count as
            // damaged. The document is empty then, and saveSchemeFile() uses the flag to keep the
            // old file.
            m_schemeFileDamaged = !doc.isObject();
            // Every step tolerates a missing part: without that scheme or without frames, at(0) is
            // undefined and the result is an empty object.
            const QJsonObject first =
                scheme(QStringLiteral("默认")).value(QStringLiteral("frames")).toArray().at(0).toObject();
            DrawLineApplier<CMainFrame>::apply(first);
        }
    }
    return true;
}

PanelOpenCounts CHostGlobal::openPanelCounts() const
{
    PanelOpenCounts counts;
    for (CMainFrame *frame : m_mainFrames) {
        const PanelOpenCounts own = frame->panelCounts();
        // Adds window by window, so 2 panels of a type in one window and 1 in another give 3.
        // Types that no window reports do not appear.
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            counts[it.key()] += it.value();
    }
    return counts;
}

// --- View templates ----------------------------------------------------------

QJsonObject CHostGlobal::findView(const QString &label) const
{
    // Default templates come first, so a custom one with the same label is not reached from here;
    // findCustomView() does reach it.
    int i = indexOfLabel(m_defaultViews, label);
    if (i >= 0)
        return m_defaultViews.at(i).toObject();
    i = indexOfLabel(m_customViews, label);
    return i >= 0 ? m_customViews.at(i).toObject() : QJsonObject();
}

QJsonObject CHostGlobal::findCustomView(const QString &label) const
{
    const int i = indexOfLabel(m_customViews, label);
    return i >= 0 ? m_customViews.at(i).toObject() : QJsonObject();
}

QJsonObject CHostGlobal::findLayout(int id) const
{
    for (const QJsonValue &value : m_layouts) {
        const QJsonObject layout = value.toObject();
        // A missing or non-numeric id reads as 0, so asking for 0 finds the first layout without
        // one. hasLayout() compares in the same way.
        if (layout.value(QStringLiteral("id")).toInt() == id)
            return layout;
    }
    return QJsonObject();
}

bool CHostGlobal::hasDefaultView(const QString &label) const
{
    return indexOfLabel(m_defaultViews, label) >= 0;
}

bool CHostGlobal::hasCustomView(const QString &label) const
{
    return customViewIndex(label) >= 0;
}

bool CHostGlobal::hasLayout(int id) const
{
    for (const QJsonValue &value : m_layouts) {
        if (value.toObject().value(QStringLiteral("id")).toInt() == id)
            return true;
    }
    return false;
}

int CHostGlobal::customViewIndex(const QString &label) const
{
    return indexOfLabel(m_customViews, label);
}

bool CHostGlobal::saveCustomView(QJsonObject view)
{
    // The label is the key: a view with a known label replaces the old one in place, any other is
    // appended.
    const int i = customViewIndex(view.value(QStringLiteral("label")).toString());
    if (i >= 0)
        m_customViews.replace(i, view);
    else
        m_customViews.append(view);
    // Sent before the file is written, so listeners hear of the change even if the method then
    // returns false.
    emit fileSaveEnd(view);
    return saveCustomViews();
}

bool CHostGlobal::deleteCustomView(QString label, bool force)
{
    if (customViewIndex(label) < 0)
        return false;
    // With force the question is skipped; renameCustomView() uses this after it has asked its own.
    if (!force && CMessageBox::question(nullptr, CMessageBox::Warning, tr("确认永久删除模板 %1 吗？").arg(label))
                      != QMessageBox::Yes)
        return false;
    // The list may have changed while the question was open.
    const int i = customViewIndex(label);
    if (i < 0)
        return false;
    m_customViews.removeAt(i);
    emit viewDelete(label);
    return saveCustomViews();
}

bool CHostGlobal::relabelCustomView(const QString &oldLabel, const QString &newLabel)
{
    // Does not check whether the new label is taken. Callers remove a template of that name first,
    // or two entries would share a label and only the first would be found.
    const int i = customViewIndex(oldLabel);
    if (i < 0)
        return false;
    QJsonObject view = m_customViews.at(i).toObject();
    view.insert(QStringLiteral("label"), newLabel);
    m_customViews.replace(i, view);
    emit viewRenameEnd(oldLabel, newLabel);
    return saveCustomViews();
}

bool CHostGlobal::renameCustomView(QString oldLabel, QString newLabel)
{
    // Checked before anything is deleted, so that a rename that cannot happen
    // never costs the template of the new name.
    if (oldLabel == newLabel || customViewIndex(oldLabel) < 0)
        return false;
    if (customViewIndex(newLabel) >= 0) {
        if (CMessageBox::question(nullptr, CMessageBox::Warning, tr("模板 %1 已存在，确定要覆盖吗？").arg(newLabel))
            != QMessageBox::Yes)
            return false;
        deleteCustomView(newLabel, true);
    }
    // The old label is looked up again inside, because the deletion may have shifted it. In a list
    // A, B, C, renaming C to A first removes A, and C moves from index 2 to 1.
    return relabelCustomView(oldLabel, newLabel);
}

bool CHostGlobal::renameCustomViewWithDialog(QString oldLabel, QString &newLabel)
{
    // Anything but these characters, and no white space.
    static const QRegExp allowed(QStringLiteral("[^\\^\\?？\\*\\|”<>:/\\\\\"\\s]*"), Qt::CaseSensitive);
    QString name;
    for (;;) {
        // A new dialog for each round, always starting from the old label. Only a name that is too
        // long leads to another round; cancelling, an empty name or a forbidden character ends the
        // rename.
        CInputName input(nullptr);
        input.setInfo(tr("编辑"), tr("输入新的模板名称"), oldLabel);
        if (input.exec() != QDialog::Accepted)
            return false;
        name = input.text();
        if (name.isEmpty()) {
            CMessageBox::showMessageWithTitle(nullptr, CMessageBox::Warning, tr("模板名不允许为空！"), tr("模板"),
                                              QMessageBox::Ok);
            return false;
        }
        if (!allowed.exactMatch(name)) {
            CMessageBox::showMessageWithTitle(nullptr, CMessageBox::Warning, tr("模板名称不允许包含特殊字符！"),
                                              tr("模板"), QMessageBox::Ok);
            return false;
        }
        // Counts UTF-16 units, so ten common Chinese characters pass and eleven do not.
        if (name.length() <= 10)
            break;
        CMessageBox::showMessageWithTitle(nullptr, CMessageBox::Warning,
                                          tr("模板名长度不正确，请限制在1-10个字符！"), tr("模板"), QMessageBox::Ok);
    }

    // Looked up only after the dialogs have closed, since the template may have gone while they
    // were open. An unchanged name counts as no rename.
    if (name == oldLabel || customViewIndex(oldLabel) < 0)
        return false;
    if (customViewIndex(name) >= 0) {
        if (CMessageBox::question(nullptr, CMessageBox::Warning, tr("模板 %1 已存在，确定要覆盖吗？").arg(name))
            != QMessageBox::Yes)
            return false;
        deleteCustomView(name, true);
    }
    // The caller's variable is written only here, so it keeps its value when the user cancels or a
    // check fails before this point.
    newLabel = name;
    return relabelCustomView(oldLabel, name);
}

bool CHostGlobal::setCustomViewText(QString label, QString text)
{
    const int i = customViewIndex(label);
    if (i < 0)
        return false;
    QJsonObject view = m_customViews.at(i).toObject();
    view.insert(QStringLiteral("text"), text);
    // JSON values are copies, so the changed view must be put back into the list to take effect.
    m_customViews.replace(i, view);
    emit viewReTextEnd(label, text);
    return saveCustomViews();
}

void CHostGlobal::exportCustomViews(QString label)
{
    if (customViewIndex(label) < 0)
        return;
    const QJsonObject view = findCustomView(label);
    const QDir desktop(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    const QString path = askExportFile(desktop.absoluteFilePath(safeFileBaseName(label) + QStringLiteral(".json")));
    if (path.isEmpty())
        return;
    // Written as an array with one view, the same shape as custom_view.json, whereas exportView()
    // writes the bare object. A failed write is reported to the user, a cancelled dialog is not.
    if (!writeFileAtomically(path, QJsonDocument(QJsonArray{view}).toJson(), true))
        CMessageBox::showMessage(nullptr, CMessageBox::Warning, tr("导出模板失败：%1").arg(path));
}

bool CHostGlobal::exportView(QString name, QString folder, QJsonObject view)
{
    // False covers an empty view, a cancelled dialog and a failed write alike.
    if (view.isEmpty())
        return false;
    const QString path = askExportFile(QDir(folder).absoluteFilePath(safeFileBaseName(name) + QStringLiteral(".json")));
    if (path.isEmpty())
        return false;
    return writeFileAtomically(path, QJsonDocument(view).toJson(), true);
}

void CHostGlobal::recentCustomViews(QStringList &out) const
{
    // Splits a date kept as a decimal number: 20240315 gives year 2024, month 315 / 100 = 3 and
    // day 15.
    const auto toDate = [](int d) { return QDate(d / 10000, (d % 10000) / 100, d % 100); };
    const QDate server = toDate(Quillon::GetHQServerDate());
    for (const QJsonValue &value : m_customViews) {
        const QJsonObject view = value.toObject();
        const QDate date = toDate(view.value(QStringLiteral("date")).toInt());
        // Keeps views up to seven days old: with a server date of 20240315, 20240308 is listed and
        // 20240307 is not. Later dates give a negative distance and are listed too, as are views
        // without a valid date, for which daysTo() gives 0. Labels are appended, so the list is
        // not emptied first.
        if (date.daysTo(server) <= 7)
            out << view.value(QStringLiteral("label")).toString();
    }
}

bool CHostGlobal::runLoaderChain(const QVector<std::function<bool()>> &loaders)
{
    // Later loaders are not called once one has failed; an empty chain counts as success.
    for (const auto &loader : loaders) {
        if (!loader())
            return false;
    }
    return true;
}

bool CHostGlobal::loadLanguageTranslator(QString locale)
{
    if (locale == m_locale)
        return true;
    // The old language is taken out first, so that texts missing from the new one do not appear in
    // the previous language.
    removeTranslators();

    const QFileInfoList entries = QDir(QStringLiteral(":/QM/") + locale).entryInfoList();
    QStringList names;
    for (const QFileInfo &entry : entries)
        names << entry.fileName();
    qDebug() << names;

    for (const QFileInfo &entry : entries) {
        auto *translator = new QTranslator;
        if (translator->load(entry.absoluteFilePath(), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""))) {
            const bool installed = QCoreApplication::installTranslator(translator);
            qDebug() << "installTranslator:" << entry.fileName() << installed;
            // The application does not take ownership of a translator, so the list keeps it until
            // removeTranslators() deletes it.
            m_translators.append(translator);
        } else {
            delete translator;
        }
    }
    m_locale = locale;
    qDebug() << "translate:" << locale << QCoreApplication::translate("CMainFrame", "语言");
    // False when no file of this locale could be loaded, which makes startup() try English.
    return !m_translators.isEmpty();
}

void CHostGlobal::removeTranslators()
{
    for (QTranslator *translator : qAsConst(m_translators)) {
        // Detached from the application before it is deleted, so no lookup can reach a deleted
        // translator.
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    m_translators.clear();
    // Without this, loading the same locale again would return early with no translator installed.
    m_locale.clear();
}

bool CHostGlobal::loadTradeLibrary(const QString &filePath)
{
    // Runs the clean-up of a library loaded before and drops its entries, since pointers into it
    // would be invalid after the switch.
    unloadTradeLibrary();
    // An absolute path keeps the loader away from the library search path.
    m_tradeLibrary.setFileName(QFileInfo(filePath).absoluteFilePath());
    if (!m_tradeLibrary.load()) {
        nullTradeEntries();
        return false;
    }
    // An entry that the library does not export resolves to null on its own, without failing the
    // load. The casts are not checked, so each function type must match the exported function
    // exactly.
    m_wtInit = reinterpret_cast<WtInitFunc>(m_tradeLibrary.resolve("WT_FUNC_INIT"));
    m_wtUninit = reinterpret_cast<WtUninitFunc>(m_tradeLibrary.resolve("WT_FUNC_UNINIT"));
    m_wtOpen = reinterpret_cast<WtOpenFunc>(m_tradeLibrary.resolve("WT_FUNC_OPEN"));
    m_wtMainWnd = reinterpret_cast<WtMainWndFunc>(m_tradeLibrary.resolve("WT_FUNC_MAINWND"));
    m_wtModule = reinterpret_cast<WtModuleFunc>(m_tradeLibrary.resolve("WT_FUNC_MODULE"));
    m_wtIsLogin = reinterpret_cast<WtIsLoginFunc>(m_tradeLibrary.resolve("WT_FUNC_ISLOGIN"));
    return true;
}

void CHostGlobal::unloadTradeLibrary()
{
    if (!m_tradeLibrary.isLoaded())
        return;
    // The order is fixed: the library's clean-up needs its code still loaded, and the pointers are
    // cleared before the code they point to goes away.
    if (m_wtUninit)
        m_wtUninit();
    nullTradeEntries();
    m_tradeLibrary.unload();
}

void CHostGlobal::nullTradeEntries()
{
    m_wtInit = nullptr;
    m_wtUninit = nullptr;
    m_wtOpen = nullptr;
    m_wtMainWnd = nullptr;
    m_wtModule = nullptr;
    m_wtIsLogin = nullptr;
}

bool CHostGlobal::isWtLoaded() const
{
    return m_tradeLibrary.isLoaded();
}

QString CHostGlobal::wtErrorString() const
{
    return m_tradeLibrary.errorString();
}

bool CHostGlobal::wtIsLogin()
{
    // Without the library or this entry nobody counts as logged in. The wrappers below give null
    // in the same case, so their callers have to test the widget.
    return m_wtIsLogin ? m_wtIsLogin() : false;
}

QWidget *CHostGlobal::wtOpen(QByteArray frameId, bool flag)
{
    return m_wtOpen ? m_wtOpen(frameId, flag) : nullptr;
}

QWidget *CHostGlobal::wtMainWnd(QByteArray frameId)
{
    return m_wtMainWnd ? m_wtMainWnd(frameId) : nullptr;
}

QWidget *CHostGlobal::wtModule(QJsonObject config)
{
    return m_wtModule ? m_wtModule(config) : nullptr;
}
