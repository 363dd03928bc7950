#pragma once
// Helpers shared by the main-window tests: framework folders, layout lookups from
// the shipped layout file, and a main window whose close question is answered
// by the test.

#include "support/ConfigFolders.h"
#include "support/ModalGuard.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/IdleSteps.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "core/XmlParse.h"
#include "frame/FloatingDialogs.h"
#include "frame/MainFrame.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "views/ViewContainer.h"
#include "widgets/IconButton.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

#include <tinyxml.h>

namespace FrameFixture {

inline void useFolders(const QString &systemDir, const QTemporaryDir &userDir)
{
    Quillon::CSystemConfig::setSystemConfigDir(systemDir);
    Quillon::CSystemConfig::setUserConfigDir(userDir.path());
    Quillon::CSystemConfig::reload();
}

inline QString shippedSystemDir()
{
    return TestSupport::programDir() + QStringLiteral("/quillon/system");
}

// A copy of the shipped system folder in dir, with the named files replaced by
// the given JSON objects, or changed member by member when merge is true.
inline bool copySystemDir(const QTemporaryDir &dir, const QHash<QString, QJsonObject> &files, bool merge = false)
{
    const QDir shipped(shippedSystemDir());
    for (const QString &name : shipped.entryList(QDir::Files)) {
        if (!QFile::copy(shipped.absoluteFilePath(name), QDir(dir.path()).absoluteFilePath(name)))
            return false;
    }
    for (auto it = files.begin(); it != files.end(); ++it) {
        QFile file(QDir(dir.path()).absoluteFilePath(it.key()));
        QJsonObject content = it.value();
        if (merge) {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            QJsonObject shippedContent = QJsonDocument::fromJson(file.readAll()).object();
            file.close();
            for (auto member = content.begin(); member != content.end(); ++member)
                shippedContent.insert(member.key(), member.value());
            content = shippedContent;
        }
        QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        if (file.write(QJsonDocument(content).toJson()) <= 0)
            return false;
    }
    return true;
}

// The usual system folder of the main-window tests: the shipped one copied into dir with
// saving on every marked change switched off (only the window's direct saves write), made
// current, with its layouts and view templates loaded.
inline bool useSystemDirWithoutMarkedSaves(const QTemporaryDir &dir)
{
    if (!copySystemDir(dir, {{QStringLiteral("quillon.json"), QJsonObject{{"saveScheme", false}}}}, true))
        return false;
    Quillon::CSystemConfig::setSystemConfigDir(dir.path());
    CHostContext &context = CHostContext::instance();
    return context.layouts().loadLayoutXml() && context.templates().loadViews();
}

// A new empty user folder for the next test, made current, with no scheme chosen yet.
inline bool useFreshUserFolder(std::unique_ptr<QTemporaryDir> &dir)
{
    // The last test's scheme may still be on its way to the folder from the writer's thread
    // (a quit saves it): the folder goes once that write has landed, never under it.
    CHostContext::instance().schemes().waitForSchemeWrites();
    dir.reset(new QTemporaryDir);
    if (!dir->isValid())
        return false;
    Quillon::CSystemConfig::setUserConfigDir(dir->path());
    Quillon::CSystemConfig::reload();
    CHostContext::instance().schemes().setSchemeName(QString());
    return true;
}

// The views and dialogs of the shipped layout file, by id.
class Layouts
{
public:
    bool load()
    {
        const QString path = shippedSystemDir() + QStringLiteral("/layout.xml");
        if (!loadXmlFile(m_doc, path, TIXML_ENCODING_UTF8))
            return false;
        for (TiXmlElement *e = m_doc.RootElement() ? m_doc.RootElement()->FirstChildElement() : nullptr; e;
             e = e->NextSiblingElement()) {
            int id = 0;
            if (e->QueryIntAttribute("id", &id) != TIXML_SUCCESS)
                continue;
            if (std::string(e->Value()) == "View")
                m_views.insert(id, e);
            else if (std::string(e->Value()) == "Dialog")
                m_dialogs.insert(id, e);
        }
        return !m_views.isEmpty();
    }

    CViewContainer::Lookups lookups()
    {
        CViewContainer::Lookups l;
        l.viewElement = [this](int id) { return m_views.value(id); };
        l.dialogElement = [this](int id) { return m_dialogs.value(id); };
        l.findView = [this](const QString &label) { return templates.value(label); };
        l.findLayout = [](int) { return QJsonObject(); };
        return l;
    }

    // Custom-page templates by label.
    QHash<QString, QJsonObject> templates;

private:
    TiXmlDocument m_doc;
    QHash<int, TiXmlElement *> m_views;
    QHash<int, TiXmlElement *> m_dialogs;
};

// A main window whose close question returns a preset answer and counts the asks.
class TestFrame : public CMainFrame
{
public:
    explicit TestFrame(QScreen *screen = nullptr, int presetAnswer = QMessageBox::Cancel)
        : CMainFrame(Quillon::CQuillonConnection::Instance(), screen)
        , answer(presetAnswer)
    {
    }

    int answer;
    int asked = 0;

protected:
    int askSaveAndQuit() override
    {
        ++asked;
        return answer;
    }
};

// The open main windows, the primary one first.
inline QList<CMainFrame *> frames()
{
    QList<CMainFrame *> result;
    const QList<IMainWindow *> windows = CHostContext::instance().mainWindows();
    for (IMainWindow *window : windows) {
        if (auto *frame = dynamic_cast<CMainFrame *>(window))
            result.append(frame);
    }
    return result;
}

// True once no main window has a step left to run when the loop is idle (CIdleSteps): whatever
// one of them had to tell has been told.
inline bool idleStepsDone()
{
    for (CMainFrame *frame : frames()) {
        const QList<CIdleSteps *> steps = frame->findChildren<CIdleSteps *>();
        for (const CIdleSteps *step : steps) {
            if (step->pending() > 0)
                return false;
        }
    }
    return true;
}

// Deletes every main window, and the objects their deletion leaves for later.
inline void deleteFrames()
{
    qDeleteAll(frames());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The button of the toolbox palette's tool named text in the window, or null.
inline CIconButton *paletteButton(CMainFrame *frame, const QString &text)
{
    for (CIconButton *button : frame->floatingDialogs().palette()->itemButtons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The window's floating panel dialogs, in the order of its toolbox dialogs.
inline QList<CToolBoxLayoutDlg *> floatingDialogs(CMainFrame *frame)
{
    QList<CToolBoxLayoutDlg *> result;
    for (QWidget *widget : frame->viewContainer()->toolBoxDialogs()) {
        if (auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(widget))
            result.append(dialog);
    }
    return result;
}

// What the toolbox palette shows its tools with, as in the program: the program folder's
// configuration, the trade library (the order tools are trade panels) and the sample user's
// menu rights. False when one of them cannot be had.
inline bool usePaletteOfTheProgram()
{
    CToolBoxDlg::setProgramDir(TestSupport::programDir());
    CHostContext &context = CHostContext::instance();
    if (!context.tradeLibrary().isLoaded()
        && !context.tradeLibrary().load(TestSupport::programDir() + QStringLiteral("/librevod.so")))
        return false;
    QFile rights(TestSupport::sourceDir() + QStringLiteral("/platform/revod/data/menurights.json"));
    if (!rights.open(QIODevice::ReadOnly))
        return false;
    context.setMenuRights(jsonToMenuRights(QJsonDocument::fromJson(rights.readAll()).object()));
    return true;
}

// Every main window goes with its floating panel dialogs (they have no parent).
inline void deleteFramesAndDialogs()
{
    for (CMainFrame *frame : frames())
        qDeleteAll(floatingDialogs(frame));
    deleteFrames();
}

// The life of a main-window test case that keeps its screen schemes on disk: a copy of the
// shipped system folder saving only when a window asks (useSystemDirWithoutMarkedSaves), a
// user folder of its own for every test with no scheme chosen yet, and the test's prompts in
// place of the user's answers. Call each step from the test slot of that name.
class SchemeCase
{
public:
    // prompts: the answers to every question and warning of the program; null for none.
    explicit SchemeCase(IHostPrompts *prompts = nullptr)
        : m_prompts(prompts)
    {
    }
    Q_DISABLE_COPY(SchemeCase)

    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(useSystemDirWithoutMarkedSaves(m_systemDir));
        CHostContext::instance().setPrompts(m_prompts);
    }

    void init() { QVERIFY(useFreshUserFolder(m_userDir)); }

    // Every window goes, with saving held off so that their going writes nothing; the flags
    // are as a start leaves them, and no warning went unannounced.
    void cleanup()
    {
        CHostContext &context = CHostContext::instance();
        context.schemes().setAutoSaveSchemeFlag(false);
        deleteFrames();
        context.setQuittingFlag(false);
        context.schemes().setAutoSaveSchemeFlag(true);
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    // A file of the current test's user folder.
    QString userFile(const QString &name) const { return QDir(m_userDir->path()).absoluteFilePath(name); }

    // The current test's "scheme.json" holding one scheme of these frames, of that name,
    // chosen as current.
    void writeScheme(const QString &name, const QJsonArray &frames) const
    {
        const QJsonObject scheme{{QStringLiteral("name"), name}, {QStringLiteral("frames"), frames}};
        TestConfig::writeFile(userFile(QStringLiteral("scheme.json")),
                              QJsonDocument(QJsonObject{{QStringLiteral("names"), QJsonArray{name}},
                                                        {QStringLiteral("current"), name},
                                                        {name, scheme}})
                                  .toJson());
    }

private:
    IHostPrompts *m_prompts;
    QTemporaryDir m_systemDir;
    std::unique_ptr<QTemporaryDir> m_userDir;
};

// A new primary main window of 1280 x 800, shown, whose close question gets answer.
inline TestFrame *showPrimaryFrame(int answer = QMessageBox::Save)
{
    auto *frame = new TestFrame(nullptr, answer);
    frame->resize(1280, 800);
    frame->show();
    return frame;
}

inline Quillon::ViewCommand command(int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0)
{
    Quillon::ViewCommand cmd;
    cmd.type = type;
    cmd.param1 = p1;
    cmd.param2 = p2;
    cmd.param3 = p3;
    cmd.param4 = p4;
    return cmd;
}

// The menu item of that name in the loaded system configuration; null when there is none.
inline Quillon::MenuItemConfig *menuItem(const QString &name)
{
    const QVector<Quillon::MenuItemConfig *> items = CHostContext::instance().systemConfig().GetAllMenuInfo();
    for (Quillon::MenuItemConfig *item : items) {
        if (QString::fromStdString(item->name) == name)
            return item;
    }
    return nullptr;
}

// Runs work; the first modal window it opens goes to inspect and is then closed.
inline void whileModal(const std::function<void()> &work, const std::function<void(QWidget *)> &inspect)
{
    bool seen = false;
    TestSupport::ExpectModal expected;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&]() {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (!seen) {
            seen = true;
            inspect(modal);
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    });
    poll.start();
    work();
    poll.stop();
    QVERIFY2(seen, "no modal window opened");
}

} // namespace FrameFixture
