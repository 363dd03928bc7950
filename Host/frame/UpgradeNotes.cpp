/*
 * Fills a frameless box with the program's name, version, release date and change record, and
 * opens help files from its links. The constructor sets the texts once; after that the link slots
 * do the work. Both slots go through openHelpFile(), which asks webFunctionPath() for the file and
 * warns the user when it cannot be opened. The static helpers use no member, so they work without
 * a box on screen.
 */
#include "frame/UpgradeNotes.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/VersionText.h"

#include <Quillon/Quillon.h>
#include <Skin.h>

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

UpgradeNotes::UpgradeNotes(QWidget *parent)
    : QDialog(parent)
{
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    const QString name = QCoreApplication::applicationName();
    // The release the about box names too.
    const QString version = tr("%1V%2").arg(name, programVersion());
    m_ui.label->setText(version);
    m_ui.label_7->setText(version);
    m_ui.label_9->setText(releaseDate().toString(Qt::ISODate));
    m_ui.label_3->setText(tr("欢迎使用%1").arg(name));

    const QString color = linkColorText(QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("LinkColor")));
    // QLabel reports a click on the anchor through linkActivated. The connected slots take no
    // argument, so the href text is dropped; it is there to make the words a link.
    m_ui.label_4->setText(tr("<a style='color: %1;font-size:12pt' href = 网址> 常用快捷键</a>").arg(color));
    connect(m_ui.label_4, &QLabel::linkActivated, this, &UpgradeNotes::onCommonShortcuts);
    m_ui.label_5->setText(tr("<a style='color: %1;font-size:12pt' href = 网址> 帮助手册</a>").arg(color));
    connect(m_ui.label_5, &QLabel::linkActivated, this, &UpgradeNotes::onHelpManual);
    m_ui.label_5->hide();

    m_ui.line->setProperty("Line", false);
    m_ui.line_2->setProperty("Line", false);

    m_ui.textEdit->setPlainText(changeRecord());
}

QString UpgradeNotes::changeRecord()
{
    return tr("V%1 更新内容：\n1. 自定义工作区：在页签上选中面板后直接输入代码或简拼，即可打开键盘精灵。\n2. 导入页、复制当前页与添加面板一样计入工具数量上限；超出上限时整页不添加，并提示文件名和原因。\n3. 新添加的面板放在页面的空白处，页面没有空位时才层叠摆放。\n4. 锁定交易后，交易面板模糊显示并加锁；锁只画在该面板上，不会盖住叠放在它上面的面板。\n5. 页面画布铺满整个工作区。")
        .arg(programVersion());
}

UpgradeNotes::~UpgradeNotes() = default;

QString UpgradeNotes::webFunctionPath(const QString &name)
{
    const Quillon::WebFuncInfo info = CHostContext::instance().systemConfig().getWebFunction(name);
    if (info.url.empty())
        return QString();
    QUrl url;
    Quillon::ParseWebUrl(info, url);
    // The parsed URL is read as a path below the program folder: one that comes out as
    // help/keys.chm gives the program folder followed by /help/keys.chm.
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + url.toString();
}

// Opacity is left out: QColor(10, 145, 228) gives #0a91e4 whatever its alpha.
QString UpgradeNotes::linkColorText(const QColor &color)
{
    return color.name(QColor::HexRgb).toLower();
}

bool UpgradeNotes::openHelpFile(QWidget *parent, const QString &name, const QString &title)
{
    IHostPrompts &prompts = CHostContext::instance().prompts();
    const QString path = webFunctionPath(name);
    if (path.isEmpty()) {
        qWarning().noquote() << "no help file configured for" << name;
        prompts.warn(parent, QString(), tr("未配置帮助文件“%1”。").arg(title));
        return false;
    }
    // No compiled-help viewer on this platform: the desktop's handler opens the file. A
    // handler may accept a file that is not there and fail later where nobody sees it.
    if (QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    qWarning().noquote() << "cannot open the help file" << path;
    // Both values go in with one arg() call, so a percent sign in the title cannot be taken as the
    // place marker for the path.
    prompts.warn(parent, QString(), tr("无法打开帮助文件“%1”：\n%2").arg(title, QDir::toNativeSeparators(path)));
    return false;
}

void UpgradeNotes::onCommonShortcuts()
{
    openHelpFile(this, QStringLiteral("commonShortcuts_vrn"), tr("常用快捷键"));
}

void UpgradeNotes::onHelpManual()
{
    openHelpFile(this, QStringLiteral("helpManual_vrn"), tr("帮助手册"));
}
