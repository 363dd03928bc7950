#pragma once
// The questions the stores put to the user. The application answers them with
// the program's dialogs; tests answer them without any window.

#include <QString>

class QWidget;

class IHostPrompts
{
public:
    virtual ~IHostPrompts() = default;

    // A yes/no question with a warning icon; true for yes.
    virtual bool confirm(QWidget *parent, const QString &text) = 0;
    // A warning; an empty title stands for the application's name.
    virtual void warn(QWidget *parent, const QString &title, const QString &text) = 0;
    // A message with an information icon.
    virtual void inform(QWidget *parent, const QString &text) = 0;
    // A file name to write to; empty when the user cancelled.
    virtual QString saveFileName(QWidget *parent, const QString &title, const QString &proposed,
                                 const QString &filter) = 0;
    // A name typed into the name-input dialog; false when the user cancelled. Typing is held to
    // typingLimit characters, the bound the caller's check applies; a longer initial text comes
    // in whole and stays so unless the user changes it.
    virtual bool inputName(QWidget *parent, const QString &title, const QString &label, const QString &initial,
                           int typingLimit, QString &name) = 0;
    // An existing file to read; empty when the user cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &start,
                                 const QString &filter) = 0;
    // An existing directory; empty when the user cancelled.
    virtual QString existingDirectory(QWidget *parent, const QString &caption, const QString &start) = 0;

protected:
    IHostPrompts() = default;
    IHostPrompts(const IHostPrompts &) = default;
    IHostPrompts &operator=(const IHostPrompts &) = default;
};
