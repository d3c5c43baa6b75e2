/*
 * Holds the document window's menu bar as static data and flattens a menu with its submenus into
 * one ordered list. Each menu is a name, a caption and its items. An item with a null caption is a
 * separator. An item with a submenu points to a separate item list instead of naming a command.
 * The language submenu is such a list, and the Tools menu refers to it by pointer, so the table
 * holds no copy of it.
 */
#include "host/CommandTable.h"

namespace CommandTable {

namespace {

// "Nástroje" > "Jazyk textu": the language the text at the caret is spell checked in.
const QList<Item> languageItems = {
    {"mTlangcs", "Če&ština", "", "langcs", true},
    {"mTlangen", "&Angličtina", "", "langen", true},
};

// Walks depth first: each item is appended before the items of its submenu, and a submenu's own
// submenus are walked the same way, so nesting of any depth ends up in one flat list.
void collect(const QList<Item> &items, QList<Item> &out)
{
    for (const Item &it : items) {
        out << it;
        // Only the submenu pointer decides whether to descend; the command key and the checkable
        // flag play no part.
        if (it.submenu)
            collect(*it.submenu, out);
    }
}

} // namespace

// Example: the Tools menu has twelve items, one of them the language submenu with two items of its
// own. The result has fourteen, with the two language items right after the submenu item and
// before the separator that follows it.
QList<Item> allItems(const Menu &menu)
{
    QList<Item> out;
    collect(menu.items, out);
    return out;
}

// The table is built on the first call and the same list is returned to every later caller, so
// references to it stay valid for the rest of the run.
const QList<Menu> &documentMenus()
{
    // Items given only four values keep checkable false and submenu null. A command key can appear
    // twice: the File menu's new item and the Window menu's new window item both dispatch new.
    static const QList<Menu> menus = {
        {"mFile",
         "&Soubor",
         {{"mFnew", "&Nový", "Ctrl+N", "new"},
          {"mFopen", "&Otevřít...", "Ctrl+O", "open"},
          {"mFclose", "&Zavřít", "Ctrl+W", "close"},
          {"mFcloseall", "Zavřít vše", "", "closeall"},
          {"mFsep0", nullptr, "", ""},
          {"mFsave", "&Uložit", "Ctrl+S", "save"},
          {"mFsaveas", "Uložit j&ako...", "Ctrl+J", "saveas"},
          {"mFsaveall", "Uložit vše", "", "saveall"},
          {"mFsep1", nullptr, "", ""},
          {"mFsend", "Poslat jako E-mail...", "", "send"},
          {"mFsep2", nullptr, "", ""},
          {"mFprint", "&Tisk", "Ctrl+P", "print"},
          {"mFprintsetup", "Nastavení t&isku...", "", "printsetup"},
          {"mFprintview", "Náhled tisku...", "", "printview"},
          {"mFsep3", nullptr, "", ""},
          {"mFexit", "&Konec", "F4", "docexit"}}},
        {"mEdit",
         "Úpr&ava",
         {{"mEundo", "&Zpět", "Ctrl+Z", "undo"},
          {"mEredo", "&Nazpět", "Ctrl+Y", "redo"},
          {"mEsep0", nullptr, "", ""},
          {"mEcut", "Vyjmou&t", "Ctrl+X", "cut"},
          {"mEcopy", "&Kopírovat", "Ctrl+C", "copy"},
          {"mEpaste", "&Vložit", "Ctrl+V", "paste"},
          {"mEpastespecial", "Vložit speciálně...", "", "pastespecial"},
          {"mEsep1", nullptr, "", ""},
          {"mEdelete", "Vy&mazat", "Del", "delete"},
          {"mEselectall", "Vybr&at vše", "Ctrl+A", "selectall"},
          {"mEdatetime", "&Datum a čas", "", "datetime"}}},
        {"mSearch",
         "&Hledání",
         {{"mSfind", "&Najít...", "Ctrl+F", "find"},
          {"mSfindnext", "Najít &další...", "F3", "findnext"},
          {"mSsep0", nullptr, "", ""},
          {"mSreplace", "Nah&radit", "Ctrl+H", "replace"},
          {"mSreplacenext", "Nahradit další", "F8", "replacenext"},
          {"mSsep1", nullptr, "", ""},
          {"mSdocstart", "Začátek dokumentu", "", "docstart"},
          {"mSdocend", "Konec dokumentu", "", "docend"}}},
        {"mFormat",
         "F&ormát",
         {{"mOsymbol", "Symboly...", "", "symbol"},
          {"mOsep0", nullptr, "", ""},
          {"mOfonttype", "Nastavení písma...", "Ctrl+D", "fonttype"},
          {"mOfontcolor", "Barva písma...", "", "fontcolor"},
          {"mOsep1", nullptr, "", ""},
          {"mObold", "&Tučné písmo", "Ctrl+B", "bold"},
          {"mOitalic", "&Kurzíva", "Ctrl+I", "italic"},
          {"mOunderline", "&Podtržené písmo", "Ctrl+U", "underline"},
          {"mOsep2", nullptr, "", ""},
          {"mOucase", "Velké písmo", "", "ucase"},
          {"mOlcase", "Malé písmo", "", "lcase"},
          {"mOsep3", nullptr, "", ""},
          {"mOleft", "Zarovnání vlevo", "Ctrl+L", "left"},
          {"mOcenter", "Zarovnání na střed", "Ctrl+E", "center"},
          {"mOright", "Zarovnání vpravo", "Ctrl+R", "right"},
          {"mObullets", "Odrážka", "", "bullets"},
          {"mOsep4", nullptr, "", ""},
          {"mOinsertimage", "Vložit obrázek...", "", "insertimage"},
          {"mOole", "Vložit OLE objekt...", "", "ole"}}},
        {"mTools",
         "&Nástroje",
         {{"mTmainp", "&Hlavní panel", "", "toolmain", true},
          {"mTformatp", "&Formátový panel", "", "toolformat", true},
          {"mTfilep", "Souborový &panel", "", "toolfile", true},
          {"mTstatusbar", "&Stavový řádek", "", "toolstatus", true},
          {"mTsep0", nullptr, "", ""},
          {"mTconvert", "&Převést RTF na HTML", "Ctrl+F2", "convert"},
          {"mTsep1", nullptr, "", ""},
          {"mTspell", "&Kontrola pravopisu", "", "spellcheck", true},
          {"mTnextspell", "&Další chyba", "F7", "nextspell"},
          {"mTlang", "&Jazyk textu", "", "", false, &languageItems},
          {"mSep1", nullptr, "", ""},
          {"mToptions", "&Možnosti...", "", "options"}}},
        {"mWindow",
         "&Okno",
         {{"mWnew", "&Nové okno", "", "new"},
          {"mWsep0", nullptr, "", ""},
          {"mWcascade", "&Kaskádově", "", "cascade"},
          {"mWtilev", "&Vedle sebe", "", "tilev"},
          {"mWtileh", "&Pod sebou", "", "tileh"},
          {"mWicons", "Podle &ikony", "", "icons"}}},
        {"mHelp",
         "Nápově&da",
         {{"mHvorna", "Pelvano &Text...", "F1", "help"},
          {"mHsep0", nullptr, "", ""},
          {"mHabout", "&O Pelvano Textu...", "", "about"}}},
    };
    return menus;
}

} // namespace CommandTable
