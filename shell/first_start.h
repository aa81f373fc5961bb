#pragma once

// The program's first start on a workstation: when the home folder holds neither the settings
// file nor the embedded database, it writes settings for the embedded SQLite database, creates
// the database with a demo company, its head-office branch and an administrator. There is no
// built-in password: the person starting the program chooses it at the terminal, or, without a
// terminal, a random one is made and printed once.

#include <QString>

#include <cstdio>

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

inline constexpr int DemoCompany = 1;
inline constexpr int DemoAdministrator = 1;

// The settings file and the database file the first start writes, in the home folder.
QString embeddedDatabaseFile();

// True when the home folder has neither KELM.INI nor the embedded database.
bool isFirstStart();

// Writes the settings and creates the demo database; the administrator gets this exact
// password (which must not be empty) and every routine of the catalogue, the administrator
// right included; the login memory of the workstation is set to the administrator. Throws
// tarvo::Error (or db::DbError) on failure.
void createDemoDatabase(const QString &administratorPassword);

// The demo company, its branches, administrator and demo data on an open database brought up
// to date first: what createDemoDatabase writes, on either engine.
void fillDemoDatabase(db::Database &db, const QString &administratorPassword);

// The home folder owner-only (0700).
void protectHomeFolder();
// Creates the file (empty) owner-only (0600) or makes an existing one so; throws tarvo::Error.
void createOwnerOnlyFile(const QString &path);

// A random password of 16 letters and digits from the system's random source.
QString randomPassword();

// The whole first start. With a terminal on `in`, asks for the password twice (not echoed)
// until both agree and are not empty; otherwise makes a random one and prints it once to
// `out`. False (with the reason on `err`) when nothing could be created.
bool runFirstStart(std::FILE *in, std::FILE *out, std::FILE *err);

} // namespace tarvo::shell
