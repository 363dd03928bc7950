/*
 * Stacks a caption bar above a web view in one frameless window; both are children of the dialog
 * and go with it. The constructor builds and wires them, and load() then passes an address on to
 * the view.
 */
#include "web/WebEngineDialog.h"

#include "web/WebEngineWidget.h"
#include "widgets/CaptionBar.h"

#include <QMetaObject>
#include <QVBoxLayout>

CWebEngineDialog::CWebEngineDialog(QWidget *parent, CAbstractViewContainer *container)
    : QDialog(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CWebEngineDialog"));
    resize(FormWidth, FormHeight);
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    // Built while the dialog still has Qt's ordinary dialog flags: the bar shows
    // logo, title and a close button.
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_caption->setMinimumHeight(30);
    m_caption->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(m_caption);

    m_web = new CWebEngineWidget(this, nullptr, true, true);
    m_web->setObjectName(QStringLiteral("web"));
    m_web->setFocusPolicy(Qt::ClickFocus);
    layout->addWidget(m_web);

    setWindowTitle(QString());
    QMetaObject::connectSlotsByName(this);

    m_caption->setBackgroundVisible(true);
    // The container given here is what the page's bridge later gets from the view to reach its
    // screen group.
    m_web->setContainer(container);
    // Added to the present flags, not put in their place. On a visible window this call would hide
    // it, so it belongs here, before the first show.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

CWebEngineDialog::~CWebEngineDialog() = default;

void CWebEngineDialog::load(const QUrl &url)
{
    m_web->load(url);
}
