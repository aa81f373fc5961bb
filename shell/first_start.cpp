/*
 * Creates the embedded demo database on a workstation that has neither settings nor database.
 * runFirstStart obtains the administrator's password, createDemoDatabase prepares an owner-only
 * file and opens it, and fillDemoDatabase brings the schema up to date and writes the rows. The
 * order matters: permissions come before SQLite opens the file, the schema before the rows, and
 * the settings file after the connection is closed. Failures travel as exceptions up to
 * runFirstStart, which reports them and removes the database file.
 */
#include "shell/first_start.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/fiscal_texts.h"
#include "catalogue/tax_reference_tables.h"
#include "collection/carteira_cobranca.h"
#include "commercial/sales_menu_catalogue.h"
#include "framework/app/help_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/senha_usuario.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/schema.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "invoicing/item_icms_computations.h"
#include "logistics/registro_entrega.h"
#include "purchasing/parametros_compras.h"
#include "shell/database_upgrade.h"
#include "shell/demo_data.h"
#include "shell/shell_schemas.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <exception>
#include <string>

namespace tarvo::shell {

namespace {

// Goes bare into the settings as Path, while embeddedDatabaseFile joins it to the home folder for
// the first-start test and the clean-up after a failure.
const QString databaseFileName = QStringLiteral("tarvo.db");

// One line from the terminal with echo turned off.
bool readHiddenLine(std::FILE *in, std::FILE *out, const char *prompt, std::string &line)
{
    std::fputs(prompt, out);
    std::fflush(out);
    const int fd = fileno(in);
    termios saved{};
    // tcgetattr fails when the stream is not a terminal. The line is then read without touching
    // any mode, and nothing is restored afterwards.
    const bool canHide = tcgetattr(fd, &saved) == 0;
    if (canHide) {
        termios hidden = saved;
        // Only the echo bit is cleared, so the terminal's own line editing, such as backspace,
        // keeps working while the password is typed.
        hidden.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(fd, TCSANOW, &hidden);
    }
    line.clear();
    int c = 0;
    while ((c = std::fgetc(in)) != EOF && c != '\n')
        line.push_back(char(c));
    // The saved mode goes back on after end of input too; otherwise the shell would be left
    // without echo.
    if (canHide)
        tcsetattr(fd, TCSANOW, &saved);
    // The Enter that ended the line was not echoed either, so the cursor is moved to a new line
    // here.
    std::fputs("\n", out);
    // False only when the input ended before any character. A bare Enter gives true with an empty
    // line, and "abc" cut off by end of input gives true with "abc".
    return c != EOF || !line.empty();
}

} // namespace

QString embeddedDatabaseFile()
{
    return homePath(databaseFileName);
}

bool isFirstStart()
{
    // Either file alone is enough to make this false, so an existing database without settings is
    // not overwritten by a new demo.
    return !QFile::exists(db::TRyConnectionConfig::IniFilePath()) &&
           !QFile::exists(embeddedDatabaseFile());
}

void createDemoDatabase(const QString &administratorPassword)
{
    // Checked before the folder, the file or the settings are touched. fillDemoDatabase repeats
    // the test because it can also be called directly on an open database.
    if (administratorPassword.isEmpty())
        throw Error(QStringLiteral("A senha do administrador não pode ficar em branco."));

    db::TRyIniParameters settings;
    db::TRyConnectionConfig::ReadIniFile(settings); // the defaults when the file is missing
    settings.Driver = db::Engine::Sqlite;
    settings.Path = databaseFileName;
    settings.Loaded = true;

    protectHomeFolder();
    const db::ConnectionSettings connectionSettings =
        db::TRyConnectionConfig::MakeConnectionParameters(settings).Settings;
    createOwnerOnlyFile(connectionSettings.sqliteFile);
    std::unique_ptr<db::Database> connection =
        db::Database::open(connectionSettings, QStringLiteral("primeira_inicializacao"));
    fillDemoDatabase(*connection, administratorPassword);
    // Closes the connection before the settings that point to the file are written.
    connection.reset();
    // Written last: a start that failed half-way is a first start again.
    db::TRyConnectionConfig::WriteIniFile(settings);
    // The first login finds the administrator already chosen.
    GravaCodEmpresaRegistro(DemoCompany);
    GravaCodUsuarioRegistro(DemoAdministrator);
    // Later writes replace the file keeping its mode.
    QFile::setPermissions(homePath(QStringLiteral("registro.ini")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void fillDemoDatabase(db::Database &db, const QString &administratorPassword)
{
    if (administratorPassword.isEmpty())
        throw Error(QStringLiteral("A senha do administrador não pode ficar em branco."));
    // Must come before the inserts: they need the tables, and the administrator's rights are
    // copied from the rows of TMENU, so an empty menu table would leave the administrator without
    // rights.
    bringDatabaseUpToDate(db);
    {
        // The company, its branch, the parameters, the administrator and the seeds below become
        // visible together at the commit.
        db::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO TEMPRESA (COD_EMP, RAZAO_SOCIAL, FANTASIA, CIDADE, UF) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {DemoCompany, QStringLiteral("Distribuidora Demonstração Ltda"),
                 QStringLiteral("Distribuidora Demonstração"), QStringLiteral("São Paulo"),
                 QStringLiteral("SP")});
        db.exec(QStringLiteral("INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, "
                               "NOME_FANTASIA, UF, MATRIZ) VALUES (?, ?, ?, ?, ?, ?)"),
                {DemoCompany, 1, QStringLiteral("Distribuidora Demonstração Ltda - Matriz"),
                 QStringLiteral("Matriz"), QStringLiteral("SP"), QStringLiteral("S")});
        db.exec(QStringLiteral("INSERT INTO TPARAMETROS (COD_EMP) VALUES (?)"), {DemoCompany});
        // The demo products have numeric codes only: the lists show those, not the empty
        // alphanumeric ones.
        db.exec(QStringLiteral("INSERT INTO CE_PARAMETRO (QTD_CASAS_DECIM_CUST_REPOS, "
                               "HAB_DIG_COD_PROD, EXIBE_COD_PROD_ALFANUMERICO) VALUES (2, 'N', 'N')"));
        // One copy of the graphic and of the text order prints.
        db.exec(QStringLiteral("INSERT INTO VD_PARAMETRO (QTDVIASIMPGRAFPED, QTD_IMP) VALUES (1, 1)"));
        // The price list every new product enters when it is saved; readjusted on the standard
        // sale price, as the register's new list is, so the price update window lists it.
        db.exec(QStringLiteral("INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO, ATIVO, "
                               "HAB_INC_AUTPROD, PERCREAJUSTEPADRAO, PERCDESCONTOMAXIMO, "
                               "PERCCOMISSAO, TIPO_ALTERACAO) VALUES (?, 'A', ?, 'S', 'S', 0, 5, "
                               "2, 0)"),
                {DemoCompany, QStringLiteral("Lista Demonstração")});
        db.exec(QStringLiteral("INSERT INTO NF_PARAMETROS (COD_EMP) VALUES (?)"), {DemoCompany});
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, SENHA, NOME, "
                               "APELIDO, ATIVO, TIPO_MENU) VALUES (?, ?, ?, ?, ?, 'S', 0)"),
                {DemoCompany, DemoAdministrator, app::HashSenhaUsuario(administratorPassword),
                 QStringLiteral("Administrador"), QStringLiteral("ADMIN")});
        // Every routine of the catalogue, the administrator right among them.
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, "
                               "MENU, ITEM, INCLUIR, ALTERAR, EXCLUIR, PRODUTO) "
                               "SELECT ?, ?, SISTEMA, MENU, ITEM, 'S', 'S', 'S', PRODUTO FROM "
                               "TMENU"),
                {DemoCompany, DemoAdministrator});
        invoicing::seedPercPartilhaIcms(db);
        purchasing::SemeiaParametrosCompras(db);
        collection::SemeiaTiposCobrancaRy(db, DemoCompany);
        logistics::SemeiaLayoutRegistroEntrega(db);
        tx.commit();
    }
    // Runs after the commit, outside that transaction. A failure here leaves the base rows in the
    // database, so the caller has to discard it, as runFirstStart does by deleting the file.
    PreencheDadosDemonstracao(db, {DemoCompany, DemoAdministrator, QStringLiteral("Administrador"),
                                   QStringLiteral("ADMIN")},
                              administratorPassword);
    // The demo company's rows are the database's first: plans start from them.
    db::updateStatistics(db);
}

void protectHomeFolder()
{
    // The execute bit lets the owner enter the folder; without it the files inside could not be
    // opened.
    QFile::setPermissions(homeFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
}

void createOwnerOnlyFile(const QString &path)
{
    // SQLite gives its journal, WAL and shared-memory files the mode of the database file, so
    // the database is made owner-only before SQLite first opens it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        throw Error(QStringLiteral("Não foi possível criar o arquivo %1.").arg(path));
    // The mode given to open applies only to a file it creates, so fchmod is what tightens an
    // existing one. Without O_TRUNC the content of an existing file is kept.
    const bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    // Tested after the close, so the descriptor is not leaked when this throws.
    if (!ok)
        throw Error(QStringLiteral("Não foi possível proteger o arquivo %1.").arg(path));
}

QString randomPassword()
{
    // Leaves out I, O, l, o, 0 and 1, which are easily confused when a printed password is copied.
    // That leaves 24 capitals, 24 small letters and 8 digits, 56 in all.
    static const QString alphabet =
        QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789");
    QRandomGenerator *random = QRandomGenerator::system();
    QString password;
    // bounded(56) gives 0 to 55, so the index stays inside the alphabet even if its length
    // changes.
    for (int i = 0; i < 16; ++i)
        password.append(alphabet.at(int(random->bounded(quint32(alphabet.size())))));
    return password;
}

bool runFirstStart(std::FILE *in, std::FILE *out, std::FILE *err)
{
    QString password;
    // Only the input decides: with a terminal on `in` the person is asked even if `out` goes to a
    // file.
    const bool terminal = isatty(fileno(in)) != 0;
    if (terminal) {
        std::fputs("Primeira inicialização: criando o banco de dados de demonstração.\n"
                   "Escolha a senha do usuário ADMIN.\n",
                   out);
        // A blank or differing pair starts again from the first prompt; end of input at either
        // prompt cancels before anything is created.
        for (;;) {
            std::string first;
            std::string second;
            if (!readHiddenLine(in, out, "Senha: ", first) ||
                !readHiddenLine(in, out, "Repita a senha: ", second)) {
                std::fputs("Inicialização cancelada.\n", err);
                return false;
            }
            // Comes before the comparison, since two bare Enters agree with each other and would
            // otherwise pass as a password.
            if (first.empty()) {
                std::fputs("A senha não pode ficar em branco.\n", out);
                continue;
            }
            if (first != second) {
                std::fputs("As senhas não conferem; tente de novo.\n", out);
                continue;
            }
            password = QString::fromStdString(first);
            break;
        }
    } else {
        password = randomPassword();
    }

    try {
        createDemoDatabase(password);
    } catch (const std::exception &e) {
        std::fprintf(err, "Não foi possível criar o banco de dados: %s\n", e.what());
        // A half-filled database left in place would make isFirstStart false at the next start,
        // and the creation would not be tried again.
        QFile::remove(embeddedDatabaseFile());
        return false;
    }

    // Printed only once the creation has succeeded, and only for the random password; the one
    // typed at a terminal is not shown.
    if (!terminal) {
        std::fprintf(out,
                     "Banco de dados de demonstração criado.\n"
                     "Usuário: ADMIN  Senha: %s\n"
                     "Guarde esta senha: ela não será mostrada novamente.\n",
                     password.toUtf8().constData());
    }
    std::fflush(out);
    return true;
}

} // namespace tarvo::shell
