/*
 * Opens web and layout dialogs for a main window, on a button click or when the notice store
 * reports a popup. The two buttons call straight into their open methods. A notice takes a longer
 * path: it is marked as opened inside the store's call, then a zero timer on the window fetches
 * its description and shows the page it names. The news centre and the notices share one warning
 * collector.
 */
#include "frame/StatusTools.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/HttpRequest.h"
#include "views/ViewContainer.h"
#include "web/WebHelpers.h"
#include "widgets/ImageButton.h"
#include "widgets/MessageBox.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

CStatusTools::CStatusTools(QWidget &frame, CViewContainer &views)
    : m_frame(frame)
    , m_views(views)
{
    m_newsButton = new CImageButton(nullptr);
    m_newsButton->setImages(QStringLiteral("message"), QString(), QString(), QString());
    m_newsButton->setFixedSize(15, 15);
    m_newsButton->setToolTip(tr("个股公告"));
    m_newsButton->setFlat(true);
    // The lambda uses this object; the button that triggers it is deleted in the destructor, so no
    // click arrives afterwards.
    QObject::connect(m_newsButton, &QPushButton::clicked, &m_frame, [this] { openNewsCenter(); });
    m_alertButton = new CImageButton(nullptr);
    m_alertButton->setImages(QStringLiteral("stockYj"), QString(), QString(), QString());
    m_alertButton->setFixedSize(12, 16);
    m_alertButton->setToolTip(tr("股票预警"));
    m_alertButton->setFlat(true);
    QObject::connect(m_alertButton, &QPushButton::clicked, &m_frame, [this] { openStockAlert(); });
}

CStatusTools::~CStatusTools()
{
    // The pointers turn null if something else has deleted a button first, and deleting null does
    // nothing.
    delete m_newsButton;
    delete m_alertButton;
}

CImageButton *CStatusTools::newsButton() const
{
    return m_newsButton;
}

CImageButton *CStatusTools::alertButton() const
{
    return m_alertButton;
}

void CStatusTools::openNewsCenter()
{
    // Half a second without clicks keeps a double click from opening two dialogs. The timer is set
    // before the early return below, so the button comes back even when no address is configured.
    m_newsButton->setEnabled(false);
    QPointer<CImageButton> button = m_newsButton;
    QTimer::singleShot(500, m_newsButton, [button] {
        if (button)
            button->setEnabled(true);
    });
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    const Quillon::WebFuncInfo info = config.getWebFunction(QStringLiteral("个股公告_全部"));
    if (info.url.empty())
        return;
    QUrl url;
    Quillon::ParseWebUrl(info, url);
    openWebDialog(nullptr, &m_views, url, tr("%1消息中心").arg(config.getAppName()), 992, 693, true, m_warnings);
}

void CStatusTools::openStockAlert()
{
    // The question appears only while the state is not 1; an answer other than Yes leaves the
    // state alone and opens nothing.
    if (Quillon::GetYjState() != 1
        && CMessageBox::showMessage(&m_frame, CMessageBox::Warning, tr("条件预警没有启动，您是否启动？"),
                                    QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    Quillon::SetYjState(1);
    if (QWidget *dialog = m_views.openLayoutDialog(LayoutDialogType::StockAlert, PanelAttributes()))
        dialog->show();
}

void CStatusTools::onNewInfoNotify(InfoProviderNotifyType type)
{
    if (type != InfoNotifyPopup)
        return;
    CInfoProvider &store = CHostContext::instance().infoProvider();
    if (!store.hasUnopenedPopup())
        return;
    const QString id = store.latestUnopenedPopup();
    // Marked before it is shown, so a further notification does not pick the same notice again
    // while this one is still being fetched.
    store.setPopupOpened(id.toStdString());
    // The notice store's thread waits for this call: fetch and show once it has returned.
    QTimer::singleShot(0, &m_frame, [this, id] { showNoticePopup(id); });
}

void CStatusTools::showNoticePopup(const QString &id)
{
    QUrl url(CHostContext::instance().systemConfig().getPopupWebUrl());
    QUrlQuery query(url);
    // Added to whatever query the configured address already has: k=1 with the id 7 becomes
    // k=1&id=7.
    query.addQueryItem(QStringLiteral("id"), id);
    url.setQuery(query);

    // The tools go with the window.
    QPointer<QWidget> frame(&m_frame);
    QByteArray body;
    const bool fetched = httpRequest(url, body, 5, {}, QByteArrayLiteral("GET"), QByteArray());
    // The request waited in a nested event loop: the window may be gone.
    if (!frame || !fetched)
        return;
    // A body that is not valid JSON gives a null document, which fails the object test as an array
    // does.
    const QJsonDocument reply = QJsonDocument::fromJson(body);
    if (!reply.isObject())
        return;
    // A missing content field, or one that is not a string, becomes an empty address, which counts
    // as invalid and is refused below.
    const QUrl content(reply.object().value(QStringLiteral("content")).toString());
    const QString scheme = content.scheme().toLower();
    if (!content.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Only the scheme: the address may carry a user's parameters.
        HOST_REPEATED_WARNING(m_warnings,
                              QStringLiteral("popup notice: content refused, scheme ") + content.scheme().left(32));
        return;
    }
    openWebDialog(&m_frame, &m_views, content, QString(), 800, 600, true, m_warnings);
}
