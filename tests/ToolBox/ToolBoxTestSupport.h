#pragma once
// Helpers of the toolbox tests: framework folders in a temporary user folder, a
// stand-in main window with its view container, and a watcher that answers modal
// windows as they come up.

#include "core/HostContext.h"
#include "support/FakeHost.h"
#include "support/ModalGuard.h"
#include "support/TestSupport.h"
#include "widgets/MessageBox.h"

#include <Quillon/Quillon.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace ToolBoxTest {

// The shipped system folder of the build and a fresh user folder; drops whatever
// the framework had loaded.
inline void useFolders(const QTemporaryDir &userDir)
{
    Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    Quillon::CSystemConfig::setUserConfigDir(userDir.path());
    Quillon::CSystemConfig::reload();
}

class FakeContainer : public TestSupport::FakeViewContainer
{
public:
    QWidget *openLayoutDialog(int dialogType, const PanelAttributes &attrs) override
    {
        requested.append(dialogType);
        attributes = attrs;
        return makeDialog ? makeDialog(dialogType) : nullptr;
    }

    QList<int> requested;
    QHash<Quillon::PanelAttibute, QJsonValue> attributes;
    std::function<QWidget *(int)> makeDialog;
};

// Registered with the application context for as long as it lives.
class FakeMainWindow : public TestSupport::FakeMainWindow
{
public:
    explicit FakeMainWindow(const QByteArray &frameId, CAbstractViewContainer *container = nullptr)
        : TestSupport::FakeMainWindow(frameId)
    {
        setViewHost(container ? container : &m_ownContainer);
    }

    bool executeCommand(QString cmd, QString title) override
    {
        commands.append({cmd, title});
        return true;
    }

    FakeContainer &fakeContainer() { return m_ownContainer; }

    QList<QPair<QString, QString>> commands;

private:
    FakeContainer m_ownContainer;
};

// Calls `handle` once for every new modal window of type T while it lives; message
// boxes are answered with `answer` after their text is kept.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(5);
    }

    int boxAnswer = QMessageBox::Ok;
    QStringList boxTexts;
    // Any other modal dialog; must close it.
    std::function<void(QDialog *)> onDialog;

private:
    void poll()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Marked on the window itself: a later one may reuse the address of a closed one.
        if (!dialog || !dialog->isVisible() || dialog->property("__answered_by_test__").toBool())
            return;
        dialog->setProperty("__answered_by_test__", true);
        if (auto *box = qobject_cast<CMessageBox *>(dialog)) {
            boxTexts.append(box->msg->text());
            box->done(boxAnswer);
        } else if (onDialog) {
            onDialog(dialog);
        } else {
            dialog->reject();
        }
    }

    TestSupport::ExpectModal m_expected;
    QTimer m_timer;
};

} // namespace ToolBoxTest
