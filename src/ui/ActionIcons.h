#pragma once
// The icons of the program's actions, in one table keyed by the operation an action runs.
//
// Standard operations (open, save, print, undo, zoom in ...) take the desktop theme's icon of
// their freedesktop name when the theme has one; every operation also has a drawing of the
// program's own (data/icons, compiled into the program), which shows on any desktop. The
// program's own operations (unfold, node mode, split, the views, the pattern steps, the torch)
// always show the program's drawings.
#include <QIcon>
#include <QString>

class QAction;
class QObject;

/// The operation an action runs, from its object name: the trailing number and a "ToolButton"
/// suffix dropped, blanks removed, and the few names that differ between windows mapped to one
/// ("WindowCascade1" and "Cascade1" both run "Cascade"), and the one name that means another
/// operation in one window kind (the layout window's "Cut1" runs the torch).
QString OperationOf(const QAction& action);

/// The icon of an operation; null for an operation the table does not know.
QIcon OperationIcon(const QString& operation);

/// Gives every action below `root` its operation's icon (menus and separators excluded).
/// An action of an operation the table does not know keeps the icon it has.
void ApplyActionIcons(QObject* root);

/// The actions below `root` that carry an icon (not menus, not separators).
QList<QAction*> IconActions(QObject* root);

/// The program's own icon (window icon, about box), from data/ovenna.svg.
QIcon ApplicationIcon();
