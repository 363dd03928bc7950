#pragma once
// Helpers shared by the panel tests: a page that records what its panels ask of
// it, a view container that records the commands they send, and the framework
// folders and trade library the panels build from.

#include "core/HostContext.h"
#include "core/TradeLibrary.h"
#include "panels/PanelEditor.h"
#include "panels/PanelOwner.h"
#include "support/FakeHost.h"
#include "support/TestSupport.h"

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QApplication>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMouseEvent>
#include <QPair>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace PanelFixture {

class FakeContainer : public TestSupport::FakeViewContainer
{
public:
    FakeContainer() { group = QByteArrayLiteral("screen"); }
    QWidget *openView(const Quillon::ViewCommand &cmd) override
    {
        views.append(cmd);
        return nullptr;
    }
    QWidget *openF10View(bool front) override
    {
        f10.append(front);
        return nullptr;
    }
    QWidget *openLayoutDialog(int dialogType, const PanelAttributes &attrs) override
    {
        dialogs.append(dialogType);
        dialogAttributes.append(attrs.size());
        return nullptr;
    }
    void setViewPanelAttribute(QWidget *view, int id, const QJsonValue &value) override
    {
        viewAttributes.append({view, {id, value}});
    }
    void removeView(QWidget *view) override { removed.append(view); }

    QList<Quillon::ViewCommand> views;
    QList<bool> f10;
    QList<int> dialogs;
    QList<int> dialogAttributes;
    QList<QPair<QWidget *, QPair<int, QJsonValue>>> viewAttributes;
    QList<QWidget *> removed;
};

// A page with its own pair of bus groups, so tests never hear each other.
class TestPage : public CPanelOwner
{
public:
    explicit TestPage(const QByteArray &screen = QUuid::createUuid().toByteArray())
        : m_screen(screen)
        , m_message(QUuid::createUuid().toByteArray())
    {
        resize(1200, 900);
        m_endPoint.connect(QCoreApplication::applicationDirPath());
    }
    ~TestPage() override { m_endPoint.disconnect(); }

    QByteArray screenGroup() const override { return m_screen; }
    QByteArray messageGroup() const override { return m_message; }
    CPanelEditor *currentPanel() const override { return current; }
    QList<CPanelEditor *> panels() const override { return findChildren<CPanelEditor *>(); }
    void adjustContentSize() override { ++adjusted; }
    void releaseViewType(int viewtype) override { released.append(viewtype); }
    void setViewId(const QString &id) override { viewId = id; }
    void sendUnlockTrade() override
    {
        ++unlockRequests;
        m_endPoint.sendMessage(m_screen, QByteArrayLiteral("Trade"), QByteArrayLiteral("{\"cmd\":\"UnlockTrade\"}"));
    }
    CAbstractViewContainer *viewContainer() const override { return container; }

    CPanelEditor *current = nullptr;
    int adjusted = 0;
    QList<int> released;
    QString viewId;
    int unlockRequests = 0;
    CAbstractViewContainer *container = nullptr;

private:
    QByteArray m_screen;
    QByteArray m_message;
    LocalCommunication::EndPoint m_endPoint;
};

// A main window as the core knows one: it registers itself while it lives, lends
// its watch-list notice to whoever asks and builds its frame scheme with a callback.
class FakeWindow : public TestSupport::FakeMainWindow
{
public:
    FakeWindow()
        : TestSupport::FakeMainWindow(QByteArrayLiteral("fake"))
    {
    }

    QJsonObject frameScheme() const override { return scheme ? scheme() : QJsonObject(); }
    QMetaObject::Connection connectWatchListChanged(QObject *receiver, std::function<void()> slot) override
    {
        watchers.append({QPointer<QObject>(receiver), std::move(slot)});
        return QMetaObject::Connection();
    }
    void watchListChanged()
    {
        for (auto &watcher : watchers) {
            if (watcher.first)
                watcher.second();
        }
    }

    std::function<QJsonObject()> scheme;
    QList<QPair<QPointer<QObject>, std::function<void()>>> watchers;
};

// Framework folders: the built program's system folder and a temporary user folder.
inline void useFolders(const QTemporaryDir &userDir)
{
    Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    Quillon::CSystemConfig::setUserConfigDir(userDir.path());
    Quillon::CSystemConfig::reload();
}

inline bool loadTradeLibrary(const QString &path = TestSupport::programDir() + QStringLiteral("/librevod.so"))
{
    CTradeLibrary &library = CHostContext::instance().tradeLibrary();
    if (library.isLoaded())
        library.unload();
    return library.load(path);
}

inline QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// Another trade library in place of the stand-in for the scope's life. Declared before
// the panels it builds, so that they go while its code is still loaded.
class TradeLibraryScope
{
public:
    explicit TradeLibraryScope(const QString &path) { loaded = loadTradeLibrary(path); }
    ~TradeLibraryScope()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        loadTradeLibrary();
    }
    Q_DISABLE_COPY(TradeLibraryScope)
    bool loaded = false;
};

// The trade panel of the recording trade library (tests/panels/fixtures/RecordingRevod.cpp):
// it takes every key press offered to it and records the parameters and stocks handed to it.
inline QJsonObject recordingTrade()
{
    return QJsonObject{{"PanelType", "Trade"}, {"params", QJsonObject{{"module", "recording"}}}};
}

// What a recording trade panel was handed, in order: "param:<json>", "stock:<json>".
inline QStringList callsOf(const QObject *trade)
{
    return trade ? trade->property("calls").toStringList() : QStringList();
}

inline QJsonObject quote(int type, const QString &title = QString())
{
    QJsonObject element{{QStringLiteral("PanelType"), QStringLiteral("Quote")}, {QStringLiteral("type"), type}};
    if (!title.isEmpty())
        element.insert(QStringLiteral("title"), title);
    return element;
}

// A panel of a quote above a trade panel of the recording trade library.
inline QJsonObject quoteOverRecordingTrade()
{
    return QJsonObject{
        {QStringLiteral("content"), QJsonObject{{QStringLiteral("PanelType"), QStringLiteral("Layout")},
                                                {QStringLiteral("layout"), QStringLiteral("vbox")},
                                                {QStringLiteral("items"), QJsonArray{quote(1), recordingTrade()}}}}};
}

inline QJsonObject stock(int market, const char *code)
{
    return QJsonObject{{QStringLiteral("setcode"), market}, {QStringLiteral("code"), QString::fromLatin1(code)}};
}

// A left-button mouse event at a global position, sent to w.
inline void sendMouse(QWidget *w, QEvent::Type type, const QPoint &global)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, w->mapFromGlobal(global), global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

// A left-button drag on bar from local, by the given distance: press, one move, release.
inline void drag(QWidget *bar, const QPoint &local, const QPoint &by)
{
    const QPoint start = bar->mapToGlobal(local);
    sendMouse(bar, QEvent::MouseButtonPress, start);
    sendMouse(bar, QEvent::MouseMove, start + by);
    sendMouse(bar, QEvent::MouseButtonRelease, start + by);
}

// Attribute lists come back in the framework's own order; compare them sorted by key.
inline QJsonValue normalized(const QJsonValue &value)
{
    if (value.isArray()) {
        QJsonArray array;
        for (const QJsonValue &item : value.toArray())
            array.append(normalized(item));
        return array;
    }
    if (!value.isObject())
        return value;
    QJsonObject object;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (it.key() == QLatin1String("attributes") && it.value().isArray()) {
            QList<QJsonObject> entries;
            for (const QJsonValue &entry : it.value().toArray())
                entries.append(normalized(entry).toObject());
            std::sort(entries.begin(), entries.end(), [](const QJsonObject &a, const QJsonObject &b) {
                return a.value(QStringLiteral("key")).toInt() < b.value(QStringLiteral("key")).toInt();
            });
            QJsonArray sorted;
            for (const QJsonObject &entry : entries)
                sorted.append(entry);
            object.insert(it.key(), sorted);
        } else {
            object.insert(it.key(), normalized(it.value()));
        }
    }
    return object;
}

} // namespace PanelFixture
