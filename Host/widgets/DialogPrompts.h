/*
 * Implements the host's prompt interface with message boxes, file dialogs and a name dialog, so
 * callers can ask the user without knowing these classes.
 */
#pragma once
// The stores' questions answered with the program's own dialogs.

#include "core/IHostPrompts.h"

class CDialogPrompts final : public IHostPrompts
{
public:
    bool confirm(QWidget *parent, const QString &text) override;
    void warn(QWidget *parent, const QString &title, const QString &text) override;
    void inform(QWidget *parent, const QString &text) override;
    QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                         const QString &filter) override;
    // name is written only when the user accepts; it stays untouched on cancel or when the dialog
    // is destroyed with its parent while waiting.
    bool inputName(QWidget *parent, const QString &title, const QString &label, const QString &initial, int typingLimit,
                   QString &name) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &start, const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &start) override;
};
