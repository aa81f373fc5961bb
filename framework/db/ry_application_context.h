#pragma once

// The one place where the running program keeps its shared state: the main connection, the
// current company and user, the terminating mark and a shared timer thread. Every operation is
// class-level; nothing creates the context.

#include <QString>

#include <functional>

namespace tarvo::db {

class Database;

struct TRyApplicationContextLogo {
    bool exists = false; // a file existed at the path when the record was loaded
    QString path;
};

struct TRyApplicationContextCompanyData {
    int companyCode = 0;                   // TEMPRESA.COD_EMP
    QString corporateName;                 // RAZAO_SOCIAL
    QString tradeName;                     // FANTASIA (read as NOME_FANTASIA)
    TRyApplicationContextLogo companyLogo; // CAMINHO_IMAGEM_LOGO
    TRyApplicationContextLogo defaultLogo; // "logo-corv.png" in the home folder
};

struct TRyApplicationContextUserMenu {
    QString system;                  // always "Principal" once loaded
    int product = 0;                 // always 1 once loaded
    quint8 menuType = 0;             // TIPO_MENU
    quint8 menuStyle = 0;            // ESTILO_MENU minus 1
    quint32 headerBarColour = 0;     // COR_BARRA_SUPERIOR, as an 0xAARRGGBB value
    quint32 headerBarFontColour = 0; // COR_FONTE_BARRA_SUPERIOR, the same way
    bool mainMenuRight = false;      // item 1 of menu 13 held as a visible routine
};

// The user's password never reaches the context: only the login routine reads it.
struct TRyApplicationContextUserData {
    int companyCode = 0; // TUSUARIOS.COD_EMPRESA
    int userCode = 0;    // COD_USER
    QString name;        // NOME
    QString nickname;    // APELIDO
    bool active = false; // ATIVO = 'S'
    // Opens the functions kept for the system's support staff; granted by an explicit right.
    bool supportUser = false;
    TRyApplicationContextUserMenu menu;
};

class TRyApplicationContext {
public:
    TRyApplicationContext() = delete;

    // The main connection (not owned; the context never opens, closes or frees it). The two
    // connections of older versions are this one.
    static void SetConnections(Database *connection);
    // The stored connection; throws Error before SetConnections.
    static Database &ADOConnection();
    static Database &DBXConnection();

    // Fills the company and user records through the installed loader (which reads them from
    // the database and hands them over with SetCompanyData / SetUserData). Throws Error when no
    // loader is installed.
    using ContextLoader = std::function<void(int company, int user, bool force)>;
    static void SetContextLoader(ContextLoader loader);
    static void LoadContext(int company, int user, bool force);
    static void SetCompanyData(const TRyApplicationContextCompanyData &data);
    static void SetUserData(const TRyApplicationContextUserData &data);

    // Copies of the current records; all empty before the first load.
    static void GetCompanyData(TRyApplicationContextCompanyData &data);
    static void GetUserData(TRyApplicationContextUserData &data);

    // A logo record for the file at path; the default logo is "logo-corv.png" in the home folder.
    static TRyApplicationContextLogo MakeLogo(const QString &path);
    static TRyApplicationContextLogo DefaultLogo();

    // Set once when the program is ending; background loops watch it. Never cleared.
    static void SetTerminating();
    static bool IsTerminating();

    // The shared timer thread (60 s interval, an empty handler), created on the first start.
    static void StartTimerThread();
    static void StopTimerThread();
    static bool TimerThreadEnabled();

    // Back to the state of a program that just started (tests only: it clears the
    // terminating mark, which the running program never does).
    static void ResetForTesting();
};

// The code of the context's current company.
int currentCompany();
// The logged-in user's nickname (APELIDO), as stamps and logs record it.
QString currentNickname();

} // namespace tarvo::db
