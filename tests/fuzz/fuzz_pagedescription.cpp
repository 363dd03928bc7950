// Arbitrary bytes as one page description, read into a page and written back.
//
// The input is parsed as JSON; an object is read into a fresh page (free or
// self-adapting, with layouts, splitters and copy references), written back, and
// what was written read into a second page and written once more.

#include "PanelFuzzSupport.h"

#include "core/HostContext.h"
#include "pages/LayoutEditWidget.h"

#include <QJsonObject>

// Fontconfig keeps its caches for the life of the process and Qt never frees them.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    PanelFuzzSupport::application("fuzz_pagedescription");
    const QJsonDocument document = PanelFuzzSupport::parse(data, size);
    if (!document.isObject())
        return 0;

    QJsonObject written;
    {
        CLayoutEditWidget page(QByteArrayLiteral("fuzz-screen"), nullptr);
        page.resize(800, 600);
        page.setConfigure(document.object());
        CTradeLockState &lock = CHostContext::instance().tradeLock();
        lock.setLocked(true);
        lock.setLocked(false);
        written = page.configure();
    }
    {
        CLayoutEditWidget again(QByteArrayLiteral("fuzz-screen"), nullptr);
        again.setConfigure(written);
        again.configure();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
