#include "ToolBox/ToolBoxLayoutDlg.h"

#include "core/HostContext.h"
#include "core/JsonConvert.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"

#include <Quillon/KeyGuy.h>
#include <Skin.h>

#include <QAction>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

CToolBoxLayoutDlg::CToolBoxLayoutDlg(const QByteArray &frameId, QWidget *parent)
    : QDialog(parent)
    , m_frameId(frameId)
    , m_stock(CHostContext::instance().emptyStock())
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(2, 2, 2, 2);
    // Never shown: the panels leave it for the dialog's layout in attachPanels.
    m_content = new QWidget;
    m_content->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setFocusPolicy(Qt::ClickFocus);
    m_endPoint.connect(QCoreApplication::applicationDirPath());
}

CToolBoxLayoutDlg::~CToolBoxLayoutDlg()
{
    delete m_content;
    m_endPoint.disconnect();
}

void CToolBoxLayoutDlg::setStock(int market, const QString &code)
{
    Quillon::GetStock(static_cast<short>(market), code.toUtf8().constData(), m_stock);
}

bool CToolBoxLayoutDlg::hasStock() const
{
    return m_stock != CHostContext::instance().emptyStock();
}

void CToolBoxLayoutDlg::currentStock(int &market, QString &code) const
{
    market = static_cast<int>(m_stock.setcode);
    code = QString::fromUtf8(m_stock.code);
}

QList<CPanelEditor *> CToolBoxLayoutDlg::panelEditors(QWidget *root) const
{
    return root->findChildren<CPanelEditor *>();
}

void CToolBoxLayoutDlg::attachPanels()
{
    const QList<CPanelCaptionBar *> bars = m_content->findChildren<CPanelCaptionBar *>();
    for (CPanelCaptionBar *bar : bars) {
        QObject::connect(bar, &CPanelCaptionBar::clickClose, this, &QWidget::close);
        QObject::connect(bar, &CPanelCaptionBar::clickMinimize, this, &QWidget::showMinimized);
        QObject::connect(bar, &CPanelCaptionBar::clickMaximize, this, [this] {
            if (isMaximized())
                showNormal();
            else
                showMaximized();
        });
        bar->setFocusPolicy(Qt::StrongFocus);
        m_layout->addWidget(bar);

        auto *edit = new QLineEdit(this);
        edit->setFixedHeight(25);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PlaceholderText")));
        edit->setPalette(palette);
        edit->addAction(QuillonSkin::CSkin::Instance().GetIcon(QStringLiteral("Search")), QLineEdit::LeadingPosition);
        edit->setPlaceholderText(tr("请输入名称/代码"));
        if (hasStock())
            edit->setText(QString::fromUtf8(m_stock.code));
        edit->hide();
        m_layout->addWidget(edit);
        m_searchEdit = edit;
    }

    for (QWidget *panel : panelEditors(m_content))
        m_layout->addWidget(panel);
    m_layout->update();
}

QLineEdit *CToolBoxLayoutDlg::searchEdit() const
{
    return m_searchEdit;
}

void CToolBoxLayoutDlg::createKeyGuy(int type)
{
    if (!m_searchEdit)
        return;
    m_searchEdit->show();
    m_keyGuy = new CKeyGuy(this);
    m_keyGuy->setKeyGuyType(type);
    m_keyGuy->bindEdit(m_searchEdit, KEYGUY_DIRECTION_DOWN);
    QObject::connect(m_keyGuy, &CKeyGuy::keyguyFinished, this, &CToolBoxLayoutDlg::OnKeyGuyFinished);
}

void CToolBoxLayoutDlg::addToolButtons(const QJsonArray &buttons)
{
    if (buttons.isEmpty())
        return;
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    for (const QJsonValue &value : buttons) {
        const QJsonObject button = value.toObject();
        auto *push = new QPushButton(this);
        push->setObjectName(QStringLiteral("ToolBoxBtn"));
        push->setFixedSize(60, 30);
        push->setIcon(QuillonSkin::CSkin::Instance().GetIcon(
            QStringLiteral("toolButton/%1").arg(button.value(QStringLiteral("icon")).toString())));
        push->setText(button.value(QStringLiteral("title")).toString());
        push->setIconSize(QSize(16, 16));
        const int viewid = button.value(QStringLiteral("viewid")).toInt(0);
        QObject::connect(push, &QPushButton::clicked, this, [this, viewid] { onToolButtonClicked(viewid); });
        row->addWidget(push);
    }
    row->addItem(new QSpacerItem(0, 30, QSizePolicy::Expanding, QSizePolicy::Fixed));
    m_layout->addLayout(row);
}

void CToolBoxLayoutDlg::onToolButtonClicked(int viewid)
{
    if (viewid == 906) {
        QJsonObject stock;
        stock.insert(QStringLiteral("setcode"), static_cast<int>(m_stock.setcode));
        stock.insert(QStringLiteral("code"), QString::fromUtf8(m_stock.code));
        QJsonObject message;
        message.insert(QStringLiteral("cmd"), Quillon::IsInZXG(m_stock.key) ? QStringLiteral("DelZxg")
                                                                              : QStringLiteral("AddZxg"));
        message.insert(QStringLiteral("stocks"), QJsonArray{stock});
        m_endPoint.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Zxg"),
                               QJsonDocument(message).toJson(QJsonDocument::Compact));
    }
}

void CToolBoxLayoutDlg::broadcastStock()
{
    QJsonObject content;
    content.insert(QStringLiteral("setcode"), static_cast<int>(m_stock.setcode));
    content.insert(QStringLiteral("code"), QString::fromUtf8(m_stock.code));
    content.insert(QStringLiteral("content_type"), 3);
    for (CPanelEditor *panel : panelEditors(this))
        panel->keyguyFinished(content);
}

void CToolBoxLayoutDlg::OnKeyGuyFinished(const QJsonObject &content)
{
    if (content.value(QStringLiteral("content_type")).toInt() != 3)
        return;
    for (CPanelEditor *panel : panelEditors(this)) {
        panel->keyguyFinished(content);
        if (m_searchEdit) {
            m_searchEdit->setText(content.value(QStringLiteral("code")).toString());
            m_searchEdit->clearFocus();
        }
        jsonToStock(content, m_stock);
    }
}
