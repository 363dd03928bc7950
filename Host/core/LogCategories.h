#pragma once
// The host's logging categories. Their debug messages (traces, whole descriptions and
// schemes) are off unless the user turns them on through Qt's logging rules, for example
// QT_LOGGING_RULES="host.scheme.debug=true" or the same line in a qtlogging.ini; the log
// file keeps no debug message either way.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcHostApp)     // "host.app": start-up, translations
Q_DECLARE_LOGGING_CATEGORY(lcHostScheme)  // "host.scheme": schemes saved, restored and their contents
Q_DECLARE_LOGGING_CATEGORY(lcHostFrame)   // "host.frame": main windows, floating dialogs, module messages
Q_DECLARE_LOGGING_CATEGORY(lcHostViews)   // "host.views": fixed views and the layout engine
Q_DECLARE_LOGGING_CATEGORY(lcHostPages)   // "host.pages": custom pages
Q_DECLARE_LOGGING_CATEGORY(lcHostPanels)  // "host.panels": panels and their content
Q_DECLARE_LOGGING_CATEGORY(lcHostWidgets) // "host.widgets": shared widgets
Q_DECLARE_LOGGING_CATEGORY(lcHostWeb)     // "host.web": web views and their script bridge
Q_DECLARE_LOGGING_CATEGORY(lcHostLogin)   // "host.login": login and registration
