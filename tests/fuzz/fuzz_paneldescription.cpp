// Arbitrary bytes as one panel description, built into a panel and written back.
//
// The input is parsed as JSON; an object is handed to a fresh panel on a page of
// its own. The built panel is then driven the way a page drives it (a wizard stock,
// a link group, page switches, the trade lock, a resize), written back, and its
// description built once more into a second panel.

#include "PanelFuzzSupport.h"

#include "core/HostContext.h"

#include "core/AbstractViewContainer.h"
#include "panels/PanelEditor.h"
#include "panels/PanelOwner.h"

#include <QJsonObject>

namespace {

class Page : public CPanelOwner
{
public:
    QByteArray screenGroup() const override { return QByteArrayLiteral("fuzz-screen"); }
    QByteArray messageGroup() const override { return QByteArrayLiteral("{fuzz-message}"); }
    CPanelEditor *currentPanel() const override { return nullptr; }
    QList<CPanelEditor *> panels() const override { return findChildren<CPanelEditor *>(); }
    void adjustContentSize() override {}
    void releaseViewType(int) override {}
    void setViewId(const QString &) override {}
    void sendUnlockTrade() override {}
    CAbstractViewContainer *viewContainer() const override { return nullptr; }
};

void exercise(CPanelEditor &panel)
{
    panel.keyguyFinished(QJsonObject{{QStringLiteral("content_type"), 3},
                                     {QStringLiteral("setcode"), 1},
                                     {QStringLiteral("code"), QStringLiteral("600000")}});
    panel.setGroup(QByteArrayLiteral("A"));
    for (int i = -1; i < 3; ++i)
        panel.onMultiTitleChanged(i);
    CTradeLockState &lock = CHostContext::instance().tradeLock();
    lock.setLocked(true);
    lock.setLocked(false);
    panel.resize(320, 240);
}

} // namespace

// Fontconfig keeps its caches for the life of the process and Qt never frees them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PanelFuzzSupport::application("fuzz_paneldescription");
    const QJsonDocument document = PanelFuzzSupport::parse(data, size);
    if (!document.isObject())
        return 0;

    Page page;
    QJsonObject written;
    {
        CPanelEditor panel(&page, &page);
        panel.createWidget(document.object());
        exercise(panel);
        written = panel.configure();
    }
    {
        CPanelEditor again(&page, &page);
        again.createWidget(written);
        again.configure();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
