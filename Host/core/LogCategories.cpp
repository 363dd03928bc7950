#include "core/LogCategories.h"

// Debug is off by default: a user who wants the traces asks for them by rule.
Q_LOGGING_CATEGORY(lcHostApp, "host.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostScheme, "host.scheme", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostFrame, "host.frame", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostViews, "host.views", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostPages, "host.pages", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostPanels, "host.panels", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostWidgets, "host.widgets", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostWeb, "host.web", QtInfoMsg)
Q_LOGGING_CATEGORY(lcHostLogin, "host.login", QtInfoMsg)
