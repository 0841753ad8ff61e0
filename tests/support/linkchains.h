#pragma once
// Chains of links on the way to a file, for the tests of everything that
// writes through them (a save, an append): a chain is to be followed only
// when each link in it was made by this user, root, or the owner of the
// folder that holds it. Only root can give a link to another user, so a
// test of these rows runs as root (and skips otherwise); to root "this
// user's" and "root's" links are one, which is left to a test that writes
// as another user.
//
// The folders under base: home/ (this user's), shared/ (this user's, open
// to every user), theirs/ (another user's, open to every user), and
// private/ holding secret.ini, the read-only file the chains lead to, and
// the folder private/deep.

#include <QByteArray>
#include <QString>
#include <QStringList>

// Adds the columns "links" (QStringList: "name -> target" under base, "$"
// in a target standing for base itself, "other: " before a link another
// user made), "path" (QString, under base: what is written) and "refusal"
// (QString: words a refusal gives, "" where the chain is followed) and one
// row per chain.
void addLinkChainRows();
// Makes the folders, the file and the row's links under base. False when
// that failed.
bool makeLinkChain(const QString& base, const QStringList& links);
// The file the chains lead to; it holds "kept\r\n" until written through one.
QString linkChainTarget(const QString& base);
// Everything under base, as text to compare before and after: each entry's
// name, owner and mode, and a link's target or a file's bytes. Without the
// target: all that a write through a followed chain must leave as it was.
QByteArray linkChainTree(const QString& base, bool withTarget = true);
