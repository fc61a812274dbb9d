#pragma once

// Tests of what another account may do run as root too: the test takes the
// effective ids of an ordinary account for a while (root can go back), so
// that permissions count. Without root the test cannot become anyone else.

#include <QString>

#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

struct TAccount {
    uid_t Uid;
    gid_t Gid;
};

// Every account: uid and primary group.
inline std::vector<TAccount> Accounts()
{
    std::vector<TAccount> all;
    ::setpwent();
    while (const passwd* p = ::getpwent()) all.push_back(TAccount{p->pw_uid, p->pw_gid});
    ::endpwent();
    return all;
}

// The first account other than root for which Wanted holds.
inline std::optional<TAccount> FindAccount(const std::function<bool(const TAccount&)>& Wanted)
{
    for (const TAccount& a : Accounts())
        if (a.Uid != 0 && Wanted(a)) return a;
    return std::nullopt;
}

// A folder for a test that acts as another account: the temporary folder
// the tests are given lies below one only root may enter, so this one lies
// directly below the system's; the test hands it to the account.
inline QString AccountTestFolderTemplate()
{
    return QStringLiteral("/tmp/kp-konto-XXXXXX");
}

// While it lives, the process acts as Account (effective ids only).
class TActAs
{
public:
    explicit TActAs(const TAccount& Account)
    {
        FOk = ::getuid() == 0 && ::setegid(Account.Gid) == 0 && ::seteuid(Account.Uid) == 0;
    }
    ~TActAs()
    {
        if (::getuid() != 0) return;
        [[maybe_unused]] const int u = ::seteuid(0);
        [[maybe_unused]] const int g = ::setegid(0);
    }
    TActAs(const TActAs&) = delete;
    TActAs& operator=(const TActAs&) = delete;
    bool Ok() const { return FOk; }

private:
    bool FOk = false;
};
