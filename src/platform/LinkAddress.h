#pragma once

#include <QString>

// Addresses of links in documents. A document comes from outside, so a click on its link
// opens only web, FTP and mail addresses; a file, a program or a script it might name is
// never started.
namespace LinkAddress {

// The address of a HYPERLINK field instruction ("HYPERLINK \"url\" \\l \"mark\""), a link
// into the document as "#mark", or an empty text for any other field.
QString fromFieldInstruction(const QString &instruction);

// True for an http, https or ftp address with a host, and a mailto address.
bool isOpenable(const QString &address);

} // namespace LinkAddress
