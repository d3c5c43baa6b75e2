#pragma once

#include <QList>
#include <QString>

// The document window's menu bar, as a table: each item's name, caption, shortcut
// and the command key it dispatches.
namespace CommandTable {

struct Item
{
    const char *name;     // objectName of the item, e.g. "mFnew"
    const char *caption;  // nullptr: a separator
    const char *shortcut; // "" for none
    const char *command;  // key given to Commands::run; "" for a submenu
    bool checkable = false;
    // A submenu's items; its checkable items are choices of which one is checked.
    const QList<Item> *submenu = nullptr;
};

struct Menu
{
    const char *name;
    const char *caption;
    QList<Item> items;
};

const QList<Menu> &documentMenus();

// The items of a menu and of its submenus, in order (separators included); submenus
// come before their items.
QList<Item> allItems(const Menu &menu);

} // namespace CommandTable
