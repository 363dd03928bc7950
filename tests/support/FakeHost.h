/*
 * Lets code that needs a main window run in a test without one. FakeMainWindow enters itself in
 * the host context on construction and leaves it on destruction, and hands out whichever view
 * container it was given, possibly none. Its answers are mostly null, false or empty, but it owns
 * a real widget, so questions about window membership get true answers.
 */
#pragma once
// Stand-ins for the main window and its view container, as the layers below the
// frame see them. Every operation does nothing; tests derive and override what
// they watch, so a new operation of the faces needs one change here only.

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/IMainWindow.h"
#include "core/JsonConvert.h"

#include <QByteArray>
#include <QJsonObject>
#include <QWidget>

namespace TestSupport {

// The only state is group, which a test may change at any time; the open calls return null, so
// callers see that no view came up.
class FakeViewContainer : public CAbstractViewContainer
{
public:
    using CAbstractViewContainer::CAbstractViewContainer;

    QByteArray screenGroup() const override { return group; }
    QWidget *customView() const override { return nullptr; }
    QWidget *openView(const Quillon::ViewCommand &) override { return nullptr; }
    QWidget *openF10View(bool) override { return nullptr; }
    QWidget *openWebView(const QJsonObject &, bool) override { return nullptr; }
    QWidget *openLayoutDialog(int, const PanelAttributes &) override { return nullptr; }
    bool setViewPanelAttributes(QWidget *, const PanelAttributes &) override { return false; }
    bool notifyViewActivated(QWidget *) override { return false; }
    void setViewPanelAttribute(QWidget *, int, const QJsonValue &) override {}
    void removeView(QWidget *) override {}
    QDialog *openToolBoxDialog(const QJsonObject &) override { return nullptr; }
    QList<QWidget *> toolBoxDialogs() const override { return {}; }

    // The same default as the frame id of FakeMainWindow, so the two agree unless a test changes
    // one; it must then change the other too if they are to match.
    QByteArray group = QByteArrayLiteral("{fake-frame}");
};

// Registered with the application context for as long as it lives.
class FakeMainWindow : public IMainWindow
{
public:
    explicit FakeMainWindow(const QByteArray &frameId = QByteArrayLiteral("{fake-frame}"),
                            CAbstractViewContainer *container = nullptr)
        : m_frameId(frameId)
        , m_container(container)
    {
        // Runs before a derived class is constructed, so a virtual call made during registration
        // would reach the versions here, not a test's overrides.
        CHostContext::instance().registerFrame(this);
    }
    ~FakeMainWindow() override { CHostContext::instance().unregisterFrame(this); }

    // Points at a member, so the caller must not delete it.
    QWidget *windowWidget() override { return &window; }
    QByteArray frameId() const override { return m_frameId; }
    CAbstractViewContainer *viewHost() const override { return m_container; }
    // True for the window itself and for widgets nested in it; false for null and for a child that
    // is a window of its own, such as a dialog, because window() stops there.
    bool holdsWindow(QWidget *other) const override { return other && other->window() == &window; }
    QJsonObject frameScheme() const override { return QJsonObject(); }
    void setFrameScheme(QJsonObject) override {}
    void clearViews() override {}
    QList<QWidget *> viewPages() const override { return {}; }
    QWidget *currentPage() const override { return nullptr; }
    PanelOpenCounts panelCounts() const override { return PanelOpenCounts(); }
    ArrangementCounts arrangement() const override { return ArrangementCounts(); }
    bool executeCommand(QString, QString) override { return false; }
    bool toggleTradeWindow() override { return false; }
    void syncNavigationToCurrentView() override {}
    QMetaObject::Connection connectWatchListChanged(QObject *, std::function<void()>) override
    {
        // A default connection tests as false, and the callback is never kept or called.
        return QMetaObject::Connection();
    }
    QWidget *showToolBoxDialog(int) override { return nullptr; }

    // Being a real widget, it needs a QApplication to exist before the fake is built.
    QWidget window;

protected:
    // For a derived class that holds the container as its own member, which does not exist yet
    // when this base is constructed.
    void setViewHost(CAbstractViewContainer *container) { m_container = container; }

private:
    QByteArray m_frameId;
    // Not owned: it may be null, and otherwise must stay alive as long as viewHost() is used.
    CAbstractViewContainer *m_container;
};

} // namespace TestSupport
