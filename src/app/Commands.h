#pragma once

#include <QString>
#include <functional>

class QMenu;
class frmDoc;

// Routes menu items, shortcuts and toolbar buttons to their commands by key.
namespace Commands {

// Runs the command of a key; doc is the window whose menu was used (nullptr: the
// frame's active document window, if any). An unknown key does nothing.
void run(const QString &key, frmDoc *doc = nullptr);
// Every key that run() knows, in table order.
QStringList keys();

// Sees every key before it runs; returning true swallows it (tests check the routing
// of menus, shortcuts and buttons this way without running the commands).
using Interceptor = std::function<bool(const QString &key)>;
void setInterceptor(Interceptor interceptor);

// The "&Okno" menu: its items, then one entry per open document window.
void fillWindowList(QMenu *menu);

// The frame's arrange operation: 0 cascade, 1 one under another, 2 side by side,
// 3 the icons of minimised windows.
void Arrange(int code);

} // namespace Commands
