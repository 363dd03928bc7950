#include "panels/PanelCaptionBar.h"

#include "widgets/ImageButton.h"
#include "ui_PanelCaptionBar.h"

#include <Quillon/TabBarEX.h>
#include <Skin.h>

#include <QKeySequence>
#include <QPainter>
#include <QShortcut>

CPanelCaptionBar::CPanelCaptionBar(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CPanelCaptionBar)
{
    m_ui->setupUi(this);

    m_ui->multi_title->ModifyCloseButtonSize(0, 0);
    m_ui->multi_title->SetMode(2);
    m_ui->multi_title->SetSpace(4);
    m_ui->multi_title->SetItemMargin(8, 8, 0, 0);
    m_ui->multi_title->SetLayoutStyle(4);
    m_ui->multi_title->hide();

    m_ui->help->setImages(QStringLiteral("panel/PanelHelp"), QString(), QString(), QString());
    m_ui->refresh->setImages(QStringLiteral("Refresh"), QStringLiteral("RefreshSel"), QStringLiteral("RefreshSel"),
                             QString());
    m_ui->group->setImages(QStringLiteral("panel/PanelGroup"), QString(), QString(), QString());
    m_ui->group->setRadius(2);
    m_ui->setting->setImages(QStringLiteral("panel/PanelSetting"), QString(), QString(), QString());
    m_ui->minimize->setImages(QStringLiteral("/Button/Min"), QString(), QString(), QString());
    m_ui->maximize->setImages(QStringLiteral("/Button/Max"), QString(), QString(), QString());
    m_ui->close->setImages(QStringLiteral("panel/PanelClose"), QString(), QString(), QString());
    m_ui->help->hide();
    m_ui->refresh->hide();
    m_ui->setting->hide();
    m_ui->expansion->hide();

    QObject::connect(m_ui->multi_title, &Quillon::CTabBarEX::currentChanged, this,
                     &CPanelCaptionBar::multiTitleChanged);
    QObject::connect(m_ui->help, &QPushButton::clicked, this, &CPanelCaptionBar::clickHelp);
    QObject::connect(m_ui->refresh, &QPushButton::clicked, this, &CPanelCaptionBar::clickRefresh);
    QObject::connect(m_ui->setting, &QPushButton::clicked, this, &CPanelCaptionBar::clickSetting);
    QObject::connect(m_ui->minimize, &QPushButton::clicked, this, &CPanelCaptionBar::clickMinimize);
    QObject::connect(m_ui->maximize, &QPushButton::clicked, this, &CPanelCaptionBar::clickMaximize);
    QObject::connect(m_ui->close, &QPushButton::clicked, this, &CPanelCaptionBar::clickClose);
    QObject::connect(m_ui->group, &QPushButton::clicked, this,
                     [this] { emit clickGroup(m_ui->group->frameGeometry().bottomLeft()); });
}

CPanelCaptionBar::~CPanelCaptionBar()
{
    delete m_ui;
}

void CPanelCaptionBar::hideWindowButtons()
{
    m_ui->group->hide();
    m_ui->setting->hide();
    m_ui->minimize->hide();
    m_ui->maximize->hide();
    m_ui->close->hide();
}

void CPanelCaptionBar::setMultiTitleMode(bool multi)
{
    if (multi == m_multiTitle)
        return;
    m_multiTitle = multi;
    m_ui->multi_title->setVisible(multi);
    m_ui->title->setVisible(!multi);
}

void CPanelCaptionBar::addTitle(const QString &title, const QString &shortcut)
{
    const QString text = title + shortcut;
    QWidget *target = parentWidget();
    if (m_multiTitle) {
        const int index = m_ui->multi_title->AddTab(text);
        if (!shortcut.isEmpty() && target) {
            auto *key = new QShortcut(QKeySequence(shortcut, QKeySequence::NativeText), target);
            key->setContext(Qt::WindowShortcut);
            Quillon::CTabBarEX *tabs = m_ui->multi_title;
            QObject::connect(key, &QShortcut::activated, tabs, [tabs, index] { tabs->SetCurrentIndex(index); });
        }
        return;
    }
    m_ui->title->setText(text);
    if (!shortcut.isEmpty() && target) {
        auto *key = new QShortcut(QKeySequence(shortcut, QKeySequence::NativeText), target);
        key->setContext(Qt::WindowShortcut);
        QObject::connect(key, &QShortcut::activated, target, [target] { target->setFocus(); });
    }
}

QString CPanelCaptionBar::title() const
{
    return m_ui->title->text();
}

void CPanelCaptionBar::setTitleProperty(const QString &name, const QVariant &value)
{
    m_ui->title->setProperty(name.toUtf8().constData(), value);
}

void CPanelCaptionBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin::Instance().fillRect(&painter, QRectF(rect()), QStringLiteral("PanelCaption"));
}
