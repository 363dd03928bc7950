// Building view 2 ("个股分析") of the sample layout file from its XML element,
// against building the same widget tree directly in code. Both paths create the
// same panels, splitter, caption bar, stacked pages and switch bar.

#include "panels/PanelCaptionBar.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>
#include <tinyxml.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextStream>
#include <QUuid>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

TiXmlElement *findView(TiXmlDocument &doc, int id)
{
    TiXmlElement *root = doc.RootElement();
    for (TiXmlElement *e = root ? root->FirstChildElement("View") : nullptr; e; e = e->NextSiblingElement("View")) {
        int value = 0;
        if (e->QueryIntAttribute("id", &value) == TIXML_SUCCESS && value == id)
            return e;
    }
    return nullptr;
}

Quillon::CQuillonWidget *panel(QWidget *parent, QWidget *host, const char *name, int type, int style,
                               const QByteArray &messageGroup)
{
    auto *p = new Quillon::CQuillonWidget(parent, host);
    p->setFocusPolicy(Qt::StrongFocus);
    p->setAttribute(Qt::WA_InputMethodEnabled);
    p->setMessageGroup(messageGroup);
    p->setObjectName(QString::fromUtf8(name));
    p->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    Quillon::CQuillonWidget::Attributes attributes;
    p->createPanel(type, style, &attributes);
    return p;
}

// View 2 written out by hand, the way a developer would without a layout file.
void buildDirect(QWidget *host)
{
    const QByteArray messageGroup = QUuid::createUuid().toByteArray();
    QList<Quillon::CQuillonWidget *> panels;
    auto *root = new QVBoxLayout;
    root->setSpacing(0);
    root->setContentsMargins(0, 0, 0, 0);

    auto *splitter = new QSplitter(host);
    panels << panel(splitter, host, "mainChart", 7, 2, messageGroup);
    splitter->addWidget(panels.last());

    auto *side = new QWidget(splitter, Qt::SubWindow | Qt::FramelessWindowHint);
    auto *column = new QVBoxLayout;
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    auto *caption = new CPanelCaptionBar(side);
    caption->hideWindowButtons();
    caption->setMultiTitleMode(false);
    caption->addTitle(QStringLiteral("五档盘口"), QString());
    auto *captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    qobject_cast<QBoxLayout *>(caption->layout())->insertLayout(2, captionRow, 1);
    caption->setObjectName(QStringLiteral("orderBookCaption"));
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    caption->setFixedHeight(24);
    column->addWidget(caption);
    panels << panel(side, host, "orderBook", 3, 1, messageGroup);
    column->addWidget(panels.last(), 2);

    auto *pages = new QStackedLayout;
    const char *names[] = {"分笔", "分价", "明细", "资料"};
    const int types[] = {5, 9, 10, 24};
    for (int i = 0; i < 4; ++i) {
        panels << panel(side, host, names[i], types[i], 1, messageGroup);
        pages->addWidget(panels.last());
    }
    column->addLayout(pages, 3);

    auto *bar = new Quillon::CSwitchEx(side, Qt::Horizontal, QMargins());
    bar->setFocusPolicy(Qt::ClickFocus);
    bar->changeMode(2);
    bar->setItemSize(60);
    bar->setObjectName(QStringLiteral("detailPages"));
    bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    bar->setFixedHeight(24);
    column->addWidget(bar);
    side->setLayout(column);
    side->setObjectName(QStringLiteral("stockSide"));
    side->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    side->setMinimumWidth(260);
    side->setMaximumWidth(380);
    splitter->addWidget(side);

    splitter->setObjectName(QStringLiteral("stockSplitter"));
    splitter->setOrientation(Qt::Horizontal);
    splitter->setHandleWidth(2);
    splitter->setChildrenCollapsible(false);
    splitter->setSizes({980, 320});
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    splitter->refresh();
    root->addWidget(splitter, 1);

    for (Quillon::CQuillonWidget *p : panels)
        p->setInnerGroup(QByteArrayLiteral("view_type_chart"));
    host->setLayout(root);

    Quillon::SwitchItem *first = nullptr;
    for (int i = 0; i < pages->count(); ++i) {
        QPointer<QStackedLayout> layout(pages);
        QWidget *page = pages->widget(i);
        auto *item = bar->AddNormalSwitch(page->objectName(), [layout, i, page] {
            if (layout)
                layout->setCurrentIndex(i);
            page->setFocus();
        });
        if (!first)
            first = item;
    }
    bar->SetCurSel(first, true);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 300;

    const QString path = QStringLiteral(HOST_PROGRAM_DIR) + QStringLiteral("/quillon/system/layout.xml");
    Quillon::CSystemConfig::setSystemConfigDir(QStringLiteral(HOST_PROGRAM_DIR) + QStringLiteral("/quillon/system"));
    TiXmlDocument doc;
    if (!doc.LoadFile(QFile::encodeName(path).constData(), TIXML_ENCODING_UTF8) || !findView(doc, 2)) {
        std::fprintf(stderr, "cannot read view 2 of %s\n", qPrintable(path));
        return 1;
    }
    TiXmlElement *element = findView(doc, 2);

    // One warm-up round each so that first-use costs (fonts, skin) fall on neither side.
    {
        QWidget host;
        CLayoutImplement engine(nullptr);
        engine.loadXml(2, element, &host);
        QWidget direct;
        buildDirect(&direct);
    }

    QElapsedTimer timer;
    qint64 xmlNs = 0;
    qint64 directNs = 0;
    // Interleaved so that drift of the machine spreads over both sides.
    for (int i = 0; i < rounds; ++i) {
        timer.start();
        {
            QWidget host;
            CLayoutImplement engine(nullptr);
            engine.loadXml(2, element, &host);
        }
        xmlNs += timer.nsecsElapsed();

        timer.start();
        {
            QWidget host;
            buildDirect(&host);
        }
        directNs += timer.nsecsElapsed();
    }

    const double xmlMs = double(xmlNs) / rounds / 1e6;
    const double directMs = double(directNs) / rounds / 1e6;
    std::printf("view 2, %d builds each (build and destroy)\n", rounds);
    std::printf("  from XML element : %.3f ms per view\n", xmlMs);
    std::printf("  direct in code   : %.3f ms per view\n", directMs);
    std::printf("  ratio XML/direct : %.2fx (goal <= 1.50x)\n", xmlMs / directMs);
    return 0;
}
