#pragma once
// What the user does with a page as a user template: saves it, its picture with it, renames
// its tab and the template of its name, deletes that template, exports the page to a file.
// Refusals and questions go through the host's prompts over the page or its window; each
// answers false when refused or declined. Made for one action, on the caller's stack: a page
// may go while a question waits, and nothing of it is used once it has.

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

class CLayoutEditWidget;

class CPageTemplateActions
{
    // The page's actions: their texts stay in the page's translation context.
    Q_DECLARE_TR_FUNCTIONS(CLayoutEditWidget)

public:
    explicit CPageTemplateActions(CLayoutEditWidget &page);

    bool saveAsUserTemplate();
    // taken: the names of the tabs beside the page, its own among them.
    bool renameTab(const QString &oldName, const QStringList &taken, QString &newName);
    bool deleteTemplate();
    bool exportPage();

private:
    bool hasPanels() const;
    // Whether the page may be saved as the template of its label: it holds panels, a new
    // template stays within the bound, and the name is free or the user agreed to replace its
    // template. Each refusal is told over the page. What was checked before the question is
    // checked again after it, of the page as it is then; false once the page has gone.
    bool acceptName();
    // The page's picture as a PNG file's bytes; empty (logged) when it cannot be encoded.
    QByteArray thumbnail() const;
    bool inputTabName(const QString &oldName, const QStringList &taken, QString &newName);

    CLayoutEditWidget &m_page;
};
