#include "views/WebViewHolder.h"

#include "core/HostContext.h"
#include "core/IdleWorkQueue.h"
#include "web/WebEngineWidget.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// GUI thread only, as every widget.
int placeCount = 0;

} // namespace

CWebViewHolder::CWebViewHolder(QWidget *parent, bool keyGuy, bool shown, Build build)
    : QWidget(parent)
    , m_build(std::move(build))
    , m_keyGuy(keyGuy)
{
    ++placeCount;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!shown) {
        // Takes no room, as the hidden web view would; its page may show it, so it is built
        // without waiting to be shown.
        setVisible(false);
        request();
    }
}

CWebViewHolder::~CWebViewHolder()
{
    --placeCount;
}

int CWebViewHolder::placesAlive()
{
    return placeCount;
}

CWebEngineWidget *CWebViewHolder::webView() const
{
    return m_web;
}

bool CWebViewHolder::isKeyGuyEnabled() const
{
    return m_web ? m_web->isKeyGuyEnabled() : m_keyGuy;
}

void CWebViewHolder::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_requested)
        request();
}

void CWebViewHolder::request()
{
    m_requested = true;
    CHostContext::instance().idleWorkQueue().enqueue(this, [](QWidget &holder) {
        static_cast<CWebViewHolder &>(holder).build();
    });
}

void CWebViewHolder::build()
{
    if (m_web || !m_build)
        return;
    const Build build = std::move(m_build);
    m_build = nullptr;
    CWebEngineWidget *web = build(*this);
    if (!web)
        return;
    m_web = web;
    // From now on the place is as large as the web view may be, which its page may fix.
    layout()->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout()->addWidget(web);
    // A child added to a shown widget waits for a show of its own; one its element hid
    // stays hidden.
    if (!(web->testAttribute(Qt::WA_WState_ExplicitShowHide) && web->isHidden()))
        web->show();
    web->installEventFilter(this);
    emit built(web);
}

bool CWebViewHolder::eventFilter(QObject *watched, QEvent *event)
{
    // The web view shown or hidden on its own (its page asks for it, a switch of the view):
    // the holder with it, so that a hidden one takes no room.
    if (watched == m_web) {
        if (event->type() == QEvent::HideToParent)
            setVisible(false);
        else if (event->type() == QEvent::ShowToParent)
            setVisible(true);
    }
    return QWidget::eventFilter(watched, event);
}
