/*
 * Builds the tree the link-chain test rows run against. addLinkChainRows gives the rows, and
 * makeLinkChain makes the folders with fixed owners and modes, the read-only target, and each
 * link, handing "other: " links to OtherProgram::anotherUser with lchown. linkChainTree turns the
 * tree into sorted text, so a test can compare it before and after a write. The rows' paths assume
 * a tree made by makeLinkChain under the same base, with linkChainTarget as the file the chains
 * lead to.
 */
#include "linkchains.h"

#include "otherprogram.h"
#include "tempfolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Expected in a row's refusal column; an empty refusal means the chain is followed.
const char* const another = "link another user made";
const char* const tooMany = "more than 40 links";

// A chain of this user's links in home/, n of them, ending at the file.
QStringList ownChain(int n)
{
    QStringList links;
    // For n = 2: "home/l0 -> l1" and "home/l1 -> ../private/secret.ini", each target relative to
    // home/, so the last one lands on the target.
    for (int i = 0; i < n; ++i)
        links << QStringLiteral("home/l%1 -> %2").arg(i).arg(i + 1 < n ? QStringLiteral("l%1").arg(i + 1)
                                                                         : QStringLiteral("../private/secret.ini"));
    return links;
}
} // namespace

void addLinkChainRows()
{
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("refusal");
    // shared/ is this user's folder, open to all, so the other user's link in it is neither this
    // user's nor the folder owner's.
    QTest::newRow("own link to another user's link")
        << QStringList{"home/tabs.ini -> ../shared/x.ini", "other: shared/x.ini -> ../private/secret.ini"}
        << "home/tabs.ini" << another;
    // theirs/ belongs to the other user, so their link there is the folder owner's and is
    // followed.
    QTest::newRow("own link to the folder owner's link")
        << QStringList{"home/tabs.ini -> ../theirs/x.ini", "other: theirs/x.ini -> ../private/secret.ini"}
        << "home/tabs.ini" << "";
    // '$' becomes base in makeLinkChain, so both targets are absolute.
    QTest::newRow("absolute targets")
        << QStringList{"home/tabs.ini -> $/shared/x.ini", "other: shared/x.ini -> $/private/secret.ini"}
        << "home/tabs.ini" << another;
    QTest::newRow("another user's link at the path")
        << QStringList{"other: shared/x.ini -> ../private/secret.ini"} << "shared/x.ini" << another;
    QTest::newRow("the folder owner's link at the path")
        << QStringList{"other: theirs/x.ini -> ../private/secret.ini"} << "theirs/x.ini" << "";
    // A link standing for a folder part-way along the path is judged as well, even where the last
    // name does not exist yet.
    QTest::newRow("another user's link to a folder")
        << QStringList{"other: shared/dir -> ../private"} << "shared/dir/secret.ini" << another;
    QTest::newRow("a new file through another user's link to a folder")
        << QStringList{"other: shared/dir -> ../private"} << "shared/dir/new.ini" << another;
    QTest::newRow("the folder owner's link to a folder")
        << QStringList{"other: theirs/dir -> ../private"} << "theirs/dir/secret.ini" << "";
    // Up from where the link led, as the system goes, not up the path's text.
    QTest::newRow("another user's link past '..'")
        << QStringList{"home/in -> ../private", "other: shared/x.ini -> ../private/secret.ini"}
        << "home/in/../shared/x.ini" << another;
    // The other user's link leads to a file that does not exist, and it is still refused.
    QTest::newRow("own link to another user's dangling link")
        << QStringList{"home/tabs.ini -> ../shared/new.ini", "other: shared/new.ini -> ../private/new.ini"}
        << "home/tabs.ini" << another;
    // A relative target goes on from the folder a link really stands in:
    // after a folder link, "../" goes up from where that link led, not up
    // the path's text (home/secret.ini), where anything may stand.
    QTest::newRow("'..' at the name after a folder link")
        << QStringList{"home/alias -> ../private/deep", "private/deep/x.ini -> ../secret.ini"} << "home/alias/x.ini"
        << "";
    // The planted link stands where going up the path's text would land; the empty refusal shows
    // it is never reached.
    QTest::newRow("'..' at the name after a folder link, another user's link up the text")
        << QStringList{"shared/alias -> ../private/deep", "private/deep/x.ini -> ../secret.ini",
                       "other: shared/secret.ini -> ../home/planted.ini"}
        << "shared/alias/x.ini" << "";
    // Forty links are expected to be followed and forty-one refused, the same refusal a loop gets.
    QTest::newRow("40 links") << ownChain(40) << "home/l0" << "";
    QTest::newRow("41 links") << ownChain(41) << "home/l0" << tooMany;
    // a and b lead to each other, so following never ends and counts as too many links.
    QTest::newRow("a loop") << QStringList{"home/a -> b", "home/b -> a"} << "home/a" << tooMany;
}

bool makeLinkChain(const QString& base, const QStringList& links)
{
    const uid_t other = OtherProgram::anotherUser;
    const auto folder = [&](const char* name, mode_t mode, uid_t owner) {
        const QString path = base + u'/' + QLatin1String(name);
        const QByteArray p = QFile::encodeName(path);
        // Each folder needs mkpath, chmod and chown to succeed; the chown to another user needs
        // root.
        return QDir().mkpath(path) && ::chmod(p.constData(), mode) == 0 && ::chown(p.constData(), owner, owner) == 0;
    };
    // Any folder that fails ends the whole set-up with false, before any link is made.
    if (!folder("home", 0755, ::geteuid()) || !folder("shared", 0777, ::geteuid()) || !folder("theirs", 0777, other)
        || !folder("private", 0755, ::geteuid()) || !folder("private/deep", 0755, ::geteuid()))
        return false;
    const QString target = writeFile(linkChainTarget(base), "kept\r\n");
    if (::chmod(QFile::encodeName(target).constData(), 0444) != 0)
        return false;
    // Copied by value so the "other: " prefix, seven characters, can be cut off.
    for (QString link : links) {
        const bool theirs = link.startsWith(QLatin1String("other: "));
        if (theirs)
            link.remove(0, 7);
        const QStringList ends = link.split(QStringLiteral(" -> "));
        // An entry without exactly one " -> " makes the set-up fail.
        if (ends.size() != 2)
            return false;
        QString to = ends[1];
        // '$' is replaced only in the target, never in the link's name.
        to.replace(u'$', base);
        const QByteArray at = QFile::encodeName(base + u'/' + ends[0]);
        // The target text is stored as given, so a relative one resolves from the link's own
        // folder; lchown changes the link itself, not what it leads to.
        if (::symlink(QFile::encodeName(to).constData(), at.constData()) != 0
            || (theirs && ::lchown(at.constData(), other, other) != 0))
            return false;
    }
    return true;
}

QString linkChainTarget(const QString& base)
{
    return base + QStringLiteral("/private/secret.ini");
}

QByteArray linkChainTree(const QString& base, bool withTarget)
{
    const QString target = linkChainTarget(base);
    QByteArrayList entries;
    // Hidden and System list links too, dangling ones among them; without FollowSymlinks the walk
    // does not go down through folder links, so each entry appears once.
    QDirIterator it(base, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Left out when the caller compares everything but the file a followed chain may write.
        if (!withTarget && path == target)
            continue;
        const QByteArray p = QFile::encodeName(path);
        struct stat st {};
        // lstat, so a link gives its own owner and mode, not those of the file it leads to.
        if (::lstat(p.constData(), &st) != 0)
            continue;
        // Name relative to base, owner uid, mode in octal, for example "/home/tabs.ini 0 120777 ->
        // ../shared/x.ini" for root's link.
        QByteArray entry = QFile::encodeName(path.mid(base.size())) + ' ' + QByteArray::number(st.st_uid) + ' '
                         + QByteArray::number(st.st_mode, 8);
        if (S_ISLNK(st.st_mode)) {
            char to[PATH_MAX];
            // readlink does not end the text with a null, so only n bytes are taken; a failure
            // gives an empty target.
            const ssize_t n = ::readlink(p.constData(), to, sizeof to);
            entry += " -> " + QByteArray(to, n > 0 ? int(n) : 0);
        } else if (S_ISREG(st.st_mode)) {
            // Percent-encoded so "kept\r\n" becomes "kept%0D%0A" and cannot break the join on
            // newlines.
            entry += ' ' + readFile(path).toPercentEncoding();
        }
        entries << entry;
    }
    // Sorted so the walk's order cannot make two equal trees compare unequal.
    std::sort(entries.begin(), entries.end());
    return entries.join('\n');
}
