/*
 * Holds the shell's shared datasets and the database connection they are read through. Create
 * opens and prepares the connection, and the constructor then describes each dataset (name, SQL,
 * hooks), publishes the connection and opens the tables that are kept open. Most datasets are
 * limited to the current company: a hook binds the company when they open, and a common list lets
 * them be closed when the company changes. Edits are written either by hooks that run generated
 * statements or through an update table named on the dataset. After a reconnection the same
 * opening routine runs again, and the destructor withdraws the connection from the shared context
 * and manager.
 */
#include "shell/tdm_kelm.h"

#include "framework/app/help_schema.h"

#include "catalogue/catalogue_menu.h"
#include "catalogue/fiscal_texts.h"
#include "catalogue/tax_reference_tables.h"
#include "commercial/frm_cpg_rules.h"
#include "commercial/sales_menu_catalogue.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/db/schema.h"
#include "framework/db/text_collation.h"
#include "shell/database_upgrade.h"
#include "shell/kelm_routines.h"
#include "shell/shell_schemas.h"
#include "stock/product_helpers.h"

#include <tuple>
#include <utility>

namespace tarvo::shell {

namespace {

// The company's rows of a dataset are selected with this parameter, bound when it opens.
const QString companyParameter = QStringLiteral("EMPRESA_ATUAL");

using db::currentCompany;

// Asks the application context at each call and keeps no copy, so a change of user takes effect at
// the next rights check or table reload.
int currentUser()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

// Every column of the table except the secrets that only the login and the mail sender read.
QString selectWithoutSecrets(const QString &table)
{
    // Columns are left out by exact name. A new secret column in a table read through this
    // function has to be added here, or it will be selected with the rest.
    static const QStringList secrets = {QStringLiteral("SENHA"),
                                        QStringLiteral("SENHA_CONTROLE_RY"),
                                        QStringLiteral("EMAIL_SENHA")};
    // The column list comes from the declared schema and not from the database, so the table must
    // be registered before this is called; an undeclared one raises the error below.
    const db::TableDef *t = db::findTable(table);
    if (!t)
        throw Error(QStringLiteral("A tabela %1 não está declarada no esquema.").arg(table));
    QStringList columns;
    for (const db::ColumnDef &c : t->columns) {
        if (!secrets.contains(c.name))
            columns << c.name;
    }
    return QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), t->name);
}

// The open instalments of a customer's open titles, due up to now (<=) or later (>).
QString customerInstalments(const char *dueComparison)
{
    // The comparison sign is the only piece of text inserted; company, customer and time stay
    // parameters. With "<=" and ">" an instalment due exactly at :AGORA falls in the first list
    // and not in both. The join repeats the whole title key (company, branch, number, type,
    // series), since a number alone could match several titles and repeat the instalment.
    return QStringLiteral(
               "SELECT P.TITULO, P.TIPO, T.DATA, P.DT_VECTO, P.VR_PAR FROM CR_PARCELAS P "
               "INNER JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV "
               "AND T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE "
               "INNER JOIN TCLIENTES C ON C.COD_EMP = T.COD_EMP AND C.COD_CLI = T.COD_CLI "
               "WHERE P.COD_EMP = :EMPRESA_ATUAL AND C.COD_CLI = :pCliCod "
               "AND P.DT_PAGTO IS NULL AND T.SITUACAO = 'A' AND P.DT_VECTO %1 :AGORA "
               "ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA")
        .arg(QLatin1String(dueComparison));
}

// The caption of a catalogue row in the rights lists: menu headers (item 0) stand out.
void routineCaption(db::Dataset &d)
{
    // An entry "Vendas" with ITEM 0 becomes "->Vendas"; with ITEM 3 it stays "Vendas". Only the
    // calculated DESCRICAO_ROTINA is set, so DESCRICAO keeps the catalogue's text.
    const QString description = d.FieldByName(QStringLiteral("DESCRICAO")).AsString();
    d.FieldByName(QStringLiteral("DESCRICAO_ROTINA"))
        .SetValue(d.FieldByName(QStringLiteral("ITEM")).AsInteger() == 0
                      ? QStringLiteral("->") + description
                      : description);
}

using K = QStringList;

QString sqlTexto(const char *sql)
{
    return QString::fromUtf8(sql);
}

// The order of lists a person reads by name; without a connection the datasets are only
// described.
QString ordemDeLeitura(const std::unique_ptr<db::Database> &db)
{
    // The clause is meant to be appended straight after the last ORDER BY column. An empty string
    // leaves the statement valid, with the database's own ordering.
    return db ? db::textCollationClause(db->engine()) : QString();
}

} // namespace

// Tells writeBack which table a dataset's edits go to, which columns identify the row and which
// kinds of write are wanted. Giving just table and keys allows insert, update and delete with no
// administrator check; callers that need less switch the flags off before passing it on.
struct Tdm_kelm::WriteBack {
    QString table;
    QStringList keys;
    bool insert = true;
    bool update = true;
    bool remove = true;
    bool administrator = false; // rights rows: only the administrator writes them
};

// Gives back an object even when no connection could be configured: its datasets are then
// described but not opened, and Connection() throws when it is asked for. With a connection, the
// upgrade and the secrets have to be finished before the constructor runs, because the constructor
// already reads tables.
std::unique_ptr<Tdm_kelm> Tdm_kelm::Create()
{
    std::unique_ptr<db::Database> connection =
        db::TRyConnectionConfig::ConfigureConnection(QStringLiteral("principal"));
    if (connection) {
        // A new database is created, an older one brought up to date, before anything reads.
        bringDatabaseUpToDate(*connection);
        // The installation's first start makes the secret key; a workstation without it is told
        // which file to copy and starts all the same.
        if (const QString advice = db::prepareInstallationSecrets(*connection); !advice.isEmpty())
            MensagemSistema(advice, QStringLiteral("I"));
    }
    return std::make_unique<Tdm_kelm>(std::move(connection));
}

// Takes ownership of the connection, which may be null. The datasets are described before that is
// checked, so their names and SQL exist in both cases.
Tdm_kelm::Tdm_kelm(std::unique_ptr<db::Database> connection) : db_(std::move(connection))
{
    printerPath_ = db::TRyConnectionConfig::GetPrinterPath();
    makeDatasets();
    if (!db_)
        return;
    // The context and the manager learn of the connection before AbreTabelas, which asks the
    // context for the current company and reads the tables.
    db::TRyApplicationContext::SetConnections(db_.get());
    db::TRyConnectionManager::RegisterConnection(db_.get());
    try {
        // The first opening leaves the company and user cursors where Open puts them; only a later
        // reload looks for the current rows.
        AbreTabelas(false);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the registrations made above
        // are undone by hand. Otherwise the context and the manager would keep a pointer to a
        // connection that is destroyed with db_.
        detach();
        throw;
    }
    // Set last, so that no reload can be triggered while the first opening is still running. The
    // hook holds a bare this pointer, which is why detach clears it.
    db::TRyConnectionManager::SetOnReconnect([this] { ReabreTabelas(); });
}

Tdm_kelm::~Tdm_kelm()
{
    detach();
}

// Shared by the destructor and the failed constructor. It only withdraws the connection from its
// outside users; db_ itself is released afterwards, when the members are destroyed.
void Tdm_kelm::detach()
{
    if (!db_)
        return;
    db::TRyConnectionManager::SetOnReconnect({});
    db::TRyConnectionManager::UnregisterConnection(db_.get());
    try {
        // The context is cleared only if it still points at this connection, so one that another
        // owner has set in the meantime stays in place. ADOConnection() is expected to throw when
        // none is set, and that case needs no work.
        if (&db::TRyApplicationContext::ADOConnection() == db_.get())
            db::TRyApplicationContext::SetConnections(nullptr);
    } catch (const std::exception &) {
        // the context holds no connection
    }
}

// The one checked way to the connection: code that needs the database goes through here and gets a
// readable error instead of a null pointer. The reference is valid only as long as this object
// lives.
db::Database &Tdm_kelm::Connection() const
{
    if (!db_)
        throw Error(QStringLiteral("Não há conexão com o banco de dados."));
    return *db_;
}

// Does two things for a dataset: puts it on the list that followCurrentCompany closes, and binds
// the company each time it opens. It takes over BeforeOpen, so a dataset that needs a hook of its
// own must bind the company in it as well.
void Tdm_kelm::scopeToCompany(db::Dataset &dataset)
{
    companyScoped_ << &dataset;
    // A caller may give the dataset a statement of its own (AbreCondicaoPagamento does).
    dataset.BeforeOpen = [](db::Dataset &d) {
        // FindParam is used because a replaced statement may lack the parameter; the dataset then
        // opens without a company being bound.
        if (db::Param *company = d.FindParam(companyParameter))
            company->SetValue(currentCompany());
    };
}

// Closes the scoped datasets when the current company is no longer the one they were read for. If
// they were read for company 1 and the context now says 2, they are all closed and 2 is
// remembered; a second call then returns at once. Nothing is reopened here: AbreTabelas opens its
// fixed set, and the others stay closed until somebody opens them.
void Tdm_kelm::followCurrentCompany()
{
    const int company = currentCompany();
    if (company == companyRead_)
        return;
    for (db::Dataset *d : std::as_const(companyScoped_))
        d->Close();
    companyRead_ = company;
}

// Takes company and user from the context at the moment of the write. The hooks that call this
// look at no result, so a refusal can stop the write only by throwing.
void Tdm_kelm::requireAdministrator()
{
    app::exigeAdministrador(Connection(), currentCompany(), currentUser());
}

// Connects a dataset's edits to the generated SQL. The hooks take a copy of the description,
// because most callers pass a temporary that is gone by the time a row is posted.
void Tdm_kelm::writeBack(db::Dataset &dataset, const WriteBack &how)
{
    // The key as the row holds it in the database: the values read, not those being edited.
    const auto keyOf = [how](db::Dataset &d) {
        app::RecordKey key;
        // If the user changes a city code from 5 to 7, OldValue still gives 5, and that is the row
        // the statement has to find. With the edited value the update would look for row 7.
        for (const QString &column : how.keys)
            key.append({column, d.FieldByName(column).OldValue()});
        return key;
    };
    dataset.BeforePost = [this, how, keyOf](db::Dataset &d) {
        // The state has to be read here, as it alone tells a new row from a changed one. A kind of
        // write that is switched off leaves the hook before the rights check and sends no
        // statement from it.
        const bool inserting = d.State() == db::DatasetState::Insert;
        if (inserting ? !how.insert : !how.update)
            return;
        if (how.administrator)
            requireAdministrator();
        if (inserting)
            app::InsereRegistroSQL(d, Connection(), how.table);
        else
            app::AtualizaRegistroSQL(d, Connection(), how.table, keyOf(d));
    };
    // Without the remove flag no hook is installed at all, so writeBack sends no delete for that
    // dataset.
    if (how.remove) {
        dataset.BeforeDelete = [this, how, keyOf](db::Dataset &d) {
            if (how.administrator)
                requireAdministrator();
            app::ExcluiRegistroSQL(Connection(), how.table, keyOf(d));
        };
    }
}

// Runs once, from the constructor, and must not need a connection: it can run while db_ is null.
// Anything that has to query the database belongs inside a hook, which runs later.
void Tdm_kelm::makeDatasets()
{
    makeCoreRegisters();
    makeTermAndBankRegisters();
    makeParameterDatasets();
    makeRightsDatasets();
    makeRegisterDatasets();
    makeLookupDatasets();
    makeScaleDatasets();
}

void Tdm_kelm::makeCoreRegisters()
{
    // --- Registers written back through the generated statements.
    define(tbEmpresa, "tbEmpresa", sqlTexto("SELECT * FROM TEMPRESA ORDER BY COD_EMP"), false);
    writeBack(tbEmpresa, {QStringLiteral("TEMPRESA"), K{QStringLiteral("COD_EMP")}});

    // selectWithoutSecrets throws for an undeclared table, and that would stop the whole object
    // from being built; the check avoids the call in that case.
    if (db::findTable(QStringLiteral("TUSUARIOS"))) {
        define(tbUsuario, "tbUsuario",
               selectWithoutSecrets(QStringLiteral("TUSUARIOS")) +
                   sqlTexto(" WHERE COD_EMPRESA = :EMPRESA_ATUAL ORDER BY COD_USER"),
               true);
        define(adodtsUsuarios, "adodtsUsuarios",
               selectWithoutSecrets(QStringLiteral("TUSUARIOS")) +
                   sqlTexto(" WHERE COD_EMPRESA = :EMPRESA_ATUAL ORDER BY COD_USER"),
               true);
    }
    writeBack(tbUsuario, {QStringLiteral("TUSUARIOS"),
                          K{QStringLiteral("COD_USER"), QStringLiteral("COD_EMPRESA")}});
    // This second view of the users has no write hooks. It names the table that its changes belong
    // to, while tbUsuario sends its edits through writeBack.
    adodtsUsuarios.setUpdateTable(QStringLiteral("TUSUARIOS"));

    define(tbumenu, "tbumenu",
           sqlTexto("SELECT * FROM TUSUARIOS_MENU WHERE COD_EMPRESA = :EMPRESA_ATUAL "
             "ORDER BY COD_USER, SISTEMA, MENU, ITEM"),
           true);
    // A calculated field, filled from the menu catalogue for each row, since TUSUARIOS_MENU is
    // read without a join here.
    tbumenu.addField(QStringLiteral("DESCRICAO"), db::FieldType::String, db::FieldKind::Calculated,
                     60);
    tbumenu.OnCalcFields = [this](db::Dataset &d) {
        db::Field &description = d.FieldByName(QStringLiteral("DESCRICAO"));
        // Cleared first, so that a rights row with no catalogue entry shows an empty description
        // and not a value left from an earlier calculation.
        description.SetValue(QString());
        // Runs one query for each row calculated, so a long list costs as many round trips. The
        // values are bound by position and must stay in the order SISTEMA, MENU, ITEM.
        const QVariant found =
            Connection().scalar(QStringLiteral("SELECT DESCRICAO FROM TMENU WHERE ") +
                                    app::sameTextCondition(QStringLiteral("SISTEMA")) +
                                    QStringLiteral(" AND MENU = ? AND ITEM = ?"),
                                {d.FieldByName(QStringLiteral("SISTEMA")).Value(),
                                 d.FieldByName(QStringLiteral("MENU")).Value(),
                                 d.FieldByName(QStringLiteral("ITEM")).Value()});
        if (!found.isNull())
            description.SetValue(found.toString());
    };
    // Insert and update stay on and ask for an administrator; writeBack installs no delete hook
    // for this dataset. The key takes all five columns, since one user has many rights rows.
    WriteBack rights{QStringLiteral("TUSUARIOS_MENU"),
                     K{QStringLiteral("COD_EMPRESA"), QStringLiteral("COD_USER"),
                       QStringLiteral("SISTEMA"), QStringLiteral("MENU"), QStringLiteral("ITEM")}};
    rights.remove = false;
    rights.administrator = true;
    writeBack(tbumenu, rights);

    define(tbCliente, "tbCliente", sqlTexto("SELECT * FROM TCLIENTES WHERE COD_EMP = :EMPRESA_ATUAL"),
           true);
    writeBack(tbCliente, {QStringLiteral("TCLIENTES"),
                          K{QStringLiteral("COD_EMP"), QStringLiteral("COD_CLI")}});

    define(tbForn, "tbForn", sqlTexto("SELECT * FROM TFORNECEDOR WHERE COD_EMP = :EMPRESA_ATUAL"), true);
    writeBack(tbForn, {QStringLiteral("TFORNECEDOR"),
                       K{QStringLiteral("COD_FORN"), QStringLiteral("COD_EMP")}});
    // A document of more than 11 digits is a CNPJ, otherwise a CPF.
    tbForn.AfterScroll = [](db::Dataset &d) {
        // The text is measured as stored, so the choice relies on documents kept without
        // punctuation: 14 characters take the CNPJ mask, 11 or fewer, an empty one included, the
        // CPF mask. It is set again at each scroll because neighbouring suppliers can differ.
        if (db::Field *document = d.FindField(QStringLiteral("CNPJ")))
            document->SetEditMask(document->AsString().length() > 11
                                      ? QStringLiteral("00.000.000/0000-00;0;_")
                                      : QStringLiteral("000.000.000-00;0;_"));
    };

    define(tbVendedor, "tbVendedor", sqlTexto("SELECT * FROM VD_VENDEDOR WHERE COD_EMP = :EMPRESA_ATUAL"),
           true);

    define(tb_cfo, "tb_cfo",
           sqlTexto("SELECT * FROM TCFO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_FISCAL"), true);
    writeBack(tb_cfo,
              {QStringLiteral("TCFO"), K{QStringLiteral("COD_CFO"), QStringLiteral("COD_EMP")}});

    define(tbCida, "tbCida", sqlTexto("SELECT * FROM TCIDADES WHERE COD_EMP = :EMPRESA_ATUAL"), true);
    writeBack(tbCida, {QStringLiteral("TCIDADES"),
                       K{QStringLiteral("COD_EMP"), QStringLiteral("COD_CID")}});

    define(TBAtiv, "TBAtiv", sqlTexto("SELECT * FROM TATIVIDADES WHERE COD_EMP = :EMPRESA_ATUAL"), true);
    writeBack(TBAtiv, {QStringLiteral("TATIVIDADES"),
                       K{QStringLiteral("COD_EMP"), QStringLiteral("COD_ATIV")}});
}

void Tdm_kelm::makeTermAndBankRegisters()
{
    // The master of the instalments defined next; its current row supplies their company and
    // payment term.
    define(tb_cpg, "tb_cpg",
           sqlTexto("SELECT * FROM TCPG WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_PAGTO"), true);
    writeBack(tb_cpg,
              {QStringLiteral("TCPG"), K{QStringLiteral("COD_EMP"), QStringLiteral("COD_PAGTO")}});

    // Not marked as scoped, because its parameters are COD_EMP and COD_PAGTO, filled from the
    // master row, and there is no :EMPRESA_ATUAL to bind. It is put on the company list by hand
    // instead.
    define(tb_cpg_it, "tb_cpg_it",
           sqlTexto("SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND COD_PAGTO = :COD_PAGTO "
             "ORDER BY PARCELA"),
           false);
    tb_cpg_it.SetMasterSource(&tb_cpg, QStringLiteral("COD_EMP;COD_PAGTO"));
    companyScoped_ << &tb_cpg_it; // read again with its master
    writeBack(tb_cpg_it, {QStringLiteral("TCPG_ITENS"),
                          K{QStringLiteral("COD_PAGTO"), QStringLiteral("COD_EMP"),
                            QStringLiteral("PARCELA")}});

    define(tb_divisao, "tb_divisao",
           sqlTexto("SELECT * FROM TDIVISAO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_DIV"), true);
    writeBack(tb_divisao, {QStringLiteral("TDIVISAO"),
                           K{QStringLiteral("COD_EMP"), QStringLiteral("COD_DIV")}});

    define(tb_param, "tb_param", sqlTexto("SELECT * FROM TPARAMETROS WHERE COD_EMP = :EMPRESA_ATUAL"),
           true);
    // The company's parameter row can be changed here but neither created nor deleted, so the hook
    // acts on updates only.
    WriteBack updateOnly{QStringLiteral("TPARAMETROS"), K{QStringLiteral("COD_EMP")}};
    updateOnly.insert = false;
    updateOnly.remove = false;
    writeBack(tb_param, updateOnly);

    define(TB_FPG, "TB_FPG", sqlTexto("SELECT * FROM PV_FPG WHERE COD_EMP = :EMPRESA_ATUAL"), true);

    // Overdue and upcoming instalments share one statement and differ only in the comparison with
    // the current time.
    for (auto [dataset, name, comparison] :
         {std::tuple{&tb_TitVcd, "tb_TitVcd", "<="}, std::tuple{&tb_TitAbe, "tb_TitAbe", ">"}}) {
        // Defined as not scoped because the hook below takes the place of the one scopeToCompany
        // would install; the list entry it would have made is added by hand.
        define(*dataset, name, customerInstalments(comparison), false);
        companyScoped_ << dataset;
        dataset->BeforeOpen = [this](db::Dataset &d) {
            d.ParamByName(companyParameter).SetValue(currentCompany());
            // The time comes from the database server, so a workstation's wrong clock does not
            // move the boundary. It is fixed when the dataset opens: an instalment that falls due
            // later changes lists only after both are opened again. The customer, :pCliCod, is not
            // bound here and has to be set before opening.
            d.ParamByName(QStringLiteral("AGORA")).SetValue(Connection().serverDateTime());
        };
    }

    define(tb_Itinerario, "tb_Itinerario",
           sqlTexto("SELECT * FROM LG_ITINERARIO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY ITNCOD"), true);
    // The menu catalogue is shared by all companies, so it is neither filtered nor closed when the
    // company changes.
    define(cdsCarregaMenu, "cdsCarregaMenu", sqlTexto("SELECT * FROM TMENU ORDER BY SISTEMA, MENU, ITEM"),
           false);

    define(tb_Banco, "tb_Banco", sqlTexto("SELECT * FROM CB_BANCOB WHERE COD_EMP = :EMPRESA_ATUAL"), true);
    writeBack(tb_Banco, {QStringLiteral("CB_BANCOB"),
                         K{QStringLiteral("COD_EMP"), QStringLiteral("COD_BAN")}});
    define(tb_CarCob, "tb_CarCob", sqlTexto("SELECT * FROM CB_CARCOB WHERE COD_EMP = :EMPRESA_ATUAL"),
           true);
    writeBack(tb_CarCob,
              {QStringLiteral("CB_CARCOB"),
               K{QStringLiteral("COD_EMP"), QStringLiteral("COD_BAN"), QStringLiteral("COD_CAR")}});
    define(tb_CpgCob, "tb_CpgCob", sqlTexto("SELECT * FROM TCPG_COBRANCA WHERE COD_EMP = :EMPRESA_ATUAL"),
           true);
    // One payment term can have several rows here, so branch and document type are part of the key
    // along with term and company.
    writeBack(tb_CpgCob, {QStringLiteral("TCPG_COBRANCA"),
                          K{QStringLiteral("COD_PAGTO"), QStringLiteral("COD_FIL"),
                            QStringLiteral("COD_EMP"), QStringLiteral("TIPO")}});
}

void Tdm_kelm::makeParameterDatasets()
{
    // The single rows of the sales and stock parameters: every row is the row.
    define(tb_VD_Param, "tb_VD_Param", sqlTexto("SELECT * FROM VD_PARAMETRO"), false);
    define(tb_CE_Param, "tb_CE_Param", sqlTexto("SELECT * FROM CE_PARAMETRO"), false);
    for (auto [dataset, table] :
         {std::pair{&tb_VD_Param, "VD_PARAMETRO"}, std::pair{&tb_CE_Param, "CE_PARAMETRO"}}) {
        // With no key columns keyOf returns an empty key, so nothing tells one row from another.
        // This holds only while each of these tables has a single row, which is also why insert
        // and delete are switched off.
        WriteBack single{QString::fromUtf8(table), K{}};
        single.insert = false;
        single.remove = false;
        writeBack(*dataset, single);
    }

    // --- Company, user and parameters.
    define(adodtsNfParametros, "adodtsNfParametros",
           sqlTexto("SELECT * FROM NF_PARAMETROS WHERE COD_EMP = :PCOD_EMP"), false);
    define(adodts_TipoDocto, "adodts_TipoDocto",
           sqlTexto("SELECT * FROM CR_TIPODOCTO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_TIP"), true);
    define(adodtsEmpresa, "adodtsEmpresa", sqlTexto("SELECT * FROM TEMPRESA ORDER BY COD_EMP"), false);
    adodtsEmpresa.setUpdateTable(QStringLiteral("TEMPRESA"));
    define(adodtsFiliais, "adodtsFiliais",
           sqlTexto("SELECT * FROM TDIVISAO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY RAZAO_SOCIAL") +
               ordemDeLeitura(db_),
           true);
    // The "00" is a fixed prefix and not padding: branch 3 gives "003-" plus the name, branch 12
    // gives "0012-". COALESCE is needed because joining text with a null name would make the whole
    // label null.
    define(adodtsFilial, "adodtsFilial",
           sqlTexto("SELECT COD_EMP, COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' || "
             "COALESCE(RAZAO_SOCIAL, '') AS FILIAL FROM TDIVISAO WHERE COD_EMP = :pcod_emp "
             "ORDER BY COD_DIV"),
           false);
    define(adodtsAuditoria, "adodtsAuditoria",
           sqlTexto("SELECT * FROM TAUDITORIA_USUARIOS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DATA DESC"),
           true);
}

void Tdm_kelm::makeRightsDatasets()
{
    // --- Rights.
    define(adodtsSistema, "adodtsSistema", sqlTexto("SELECT DISTINCT SISTEMA FROM TMENU ORDER BY SISTEMA"),
           false);
    // The routines a user does not have yet, the counterpart of the permitted list below. Both
    // take the same :PCOD_EMP and :PCOD_USER and have to be given the same values to match. System
    // names are compared without regard to case, so "Principal" and "PRINCIPAL" count as one.
    define(adodtsRotinas, "adodtsRotinas",
           sqlTexto("SELECT M.* FROM TMENU M WHERE NOT EXISTS (SELECT 1 FROM TUSUARIOS_MENU U "
             "WHERE U.COD_EMPRESA = :PCOD_EMP AND U.COD_USER = :PCOD_USER "
             "AND UPPER(U.SISTEMA) = UPPER(M.SISTEMA) AND U.MENU = M.MENU AND U.ITEM = M.ITEM) "
             "ORDER BY M.SISTEMA, M.MENU, M.ITEM"),
           false);
    // The inner join drops a rights row whose routine is no longer in the catalogue; such a row
    // shows up in neither of the two lists.
    define(adodtsRotinasPermitidas, "adodtsRotinasPermitidas",
           sqlTexto("SELECT U.COD_EMPRESA, U.COD_USER, U.SISTEMA, U.MENU, U.ITEM, U.INCLUIR, U.ALTERAR, "
             "U.EXCLUIR, M.DESCRICAO FROM TUSUARIOS_MENU U INNER JOIN TMENU M "
             "ON UPPER(M.SISTEMA) = UPPER(U.SISTEMA) AND M.MENU = U.MENU AND M.ITEM = U.ITEM "
             "WHERE U.COD_EMPRESA = :PCOD_EMP AND U.COD_USER = :PCOD_USER "
             "ORDER BY U.SISTEMA, U.MENU, U.ITEM"),
           false);
    for (db::Dataset *d : {&adodtsRotinas, &adodtsRotinasPermitidas}) {
        d->addField(QStringLiteral("DESCRICAO_ROTINA"), db::FieldType::String,
                    db::FieldKind::Calculated, 45);
        d->OnCalcFields = routineCaption;
    }
    // Deleting a row of the joined list deletes only the rights row.
    adodtsRotinasPermitidas.setUpdateTable(QStringLiteral("TUSUARIOS_MENU"));
    // These hooks only check the user; the write itself is left to the dataset and its update
    // table. They are needed because writeBack, with its own administrator flag, is not used for
    // this list.
    adodtsRotinasPermitidas.BeforePost = [this](db::Dataset &) { requireAdministrator(); };
    adodtsRotinasPermitidas.BeforeDelete = [this](db::Dataset &) { requireAdministrator(); };
    // Two steps of one menu: this gives the headers (ITEM 0), and adoqryAuxItem gives the entries
    // below the header whose number is set in :pMenu.
    define(adoqryAuxMenu, "adoqryAuxMenu",
           sqlTexto("SELECT * FROM TMENU WHERE UPPER(SISTEMA) = 'PRINCIPAL' AND ITEM = 0 ORDER BY MENU"),
           false);
    define(adoqryAuxItem, "adoqryAuxItem",
           sqlTexto("SELECT * FROM TMENU WHERE UPPER(SISTEMA) = 'PRINCIPAL' AND MENU = :pMenu "
             "AND ITEM <> 0 ORDER BY ITEM"),
           false);
}

void Tdm_kelm::makeRegisterDatasets()
{
    // --- Registers.
    define(adodtsCFO, "adodtsCFO",
           sqlTexto("SELECT * FROM TCFO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_FISCAL"), true);
    adodtsCFO.setUpdateTable(QStringLiteral("TCFO"));
    adodtsCFO.addField(QStringLiteral("Desc_Est"), db::FieldType::String, db::FieldKind::Calculated,
                       8);
    adodtsCFO.OnCalcFields = [](db::Dataset &d) {
        // Trimmed because a fixed-width column can return "S" with trailing blanks, which would
        // match neither letter. A value other than S or E gives an empty caption.
        const QString movement = d.FieldByName(QStringLiteral("EST")).AsString().trimmed();
        d.FieldByName(QStringLiteral("Desc_Est"))
            .SetValue(movement == QLatin1String("S")   ? QStringLiteral("Saídas")
                      : movement == QLatin1String("E") ? QStringLiteral("Entradas")
                                                       : QString());
    };
    define(adodtsCPG, "adodtsCPG",
           sqlTexto("SELECT * FROM TCPG WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_PAGTO"), true);
    adodtsCPG.setUpdateTable(QStringLiteral("TCPG"));
    define(adodtsCPG_Itens, "adodtsCPG_Itens",
           sqlTexto("SELECT * FROM TCPG_ITENS WHERE COD_EMP = :COD_EMP AND COD_PAGTO = :COD_PAGTO "
             "ORDER BY PARCELA"),
           false);
    // The same master and detail arrangement as tb_cpg and tb_cpg_it, but with its own pair of
    // cursors, so moving in one pair does not move the other.
    adodtsCPG_Itens.SetMasterSource(&adodtsCPG, QStringLiteral("COD_EMP;COD_PAGTO"));
    companyScoped_ << &adodtsCPG_Itens;
    adodtsCPG_Itens.setUpdateTable(QStringLiteral("TCPG_ITENS"));
    // Every posted instalment returns the open payment-term window's instalment buttons to
    // browsing.
    adodtsCPG_Itens.BeforePost = [](db::Dataset &) {
        commercial::HabilitaEdicaoParcelasNaJanelaAberta(true);
    };
    define(adodtsCidades, "adodtsCidades",
           sqlTexto("SELECT * FROM TCIDADES WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO") +
               ordemDeLeitura(db_),
           true);
    adodtsCidades.setUpdateTable(QStringLiteral("TCIDADES"));
    // Left joins keep a supplier in the list when its city or payment term is missing; the
    // description is then null. An inner join would hide that supplier.
    define(adodtsFornecedores, "adodtsFornecedores",
           sqlTexto("SELECT F.*, C.DESCRICAO AS DESC_CIDADE, P.DESCRICAO AS DESC_CPG FROM TFORNECEDOR F "
             "LEFT JOIN TCIDADES C ON C.COD_EMP = F.COD_EMP AND C.COD_CID = F.CIDADE "
             "LEFT JOIN TCPG P ON P.COD_EMP = F.COD_EMP AND P.COD_PAGTO = F.CPG "
             "WHERE F.COD_EMP = :EMPRESA_ATUAL ORDER BY F.COD_FORN, F.RAZAO_SOCIAL"),
           true);
    // The rows mix columns of three tables, so the update table has to say which one the edits
    // belong to.
    adodtsFornecedores.setUpdateTable(QStringLiteral("TFORNECEDOR"));
    // The collation clause must directly follow DESCRICAO, the column it applies to, and so comes
    // before the comma. COD_ATIV then settles the order of equal names, which would otherwise be
    // free to change between readings.
    define(
        adodtsAtividades, "adodtsAtividades",
        sqlTexto("SELECT * FROM TATIVIDADES WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO") +
            ordemDeLeitura(db_) + QStringLiteral(", COD_ATIV"),
        true);
    adodtsAtividades.setUpdateTable(QStringLiteral("TATIVIDADES"));
    define(adodtsBancos, "adodtsBancos",
           sqlTexto("SELECT * FROM CB_BANCOB WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY NOME") +
               ordemDeLeitura(db_) + QStringLiteral(", COD_BAN"),
           true);
    adodtsBancos.setUpdateTable(QStringLiteral("CB_BANCOB"));
    define(adodtsCarteiraCobranca, "adodtsCarteiraCobranca",
           sqlTexto("SELECT W.*, B.NOME AS NOME_BANCO FROM CB_CARCOB W LEFT JOIN CB_BANCOB B "
             "ON B.COD_EMP = W.COD_EMP AND B.COD_BAN = W.COD_BAN "
             "WHERE W.COD_EMP = :EMPRESA_ATUAL ORDER BY W.COD_BAN, W.COD_CAR"),
           true);
    adodtsCarteiraCobranca.setUpdateTable(QStringLiteral("CB_CARCOB"));
    // The portfolio is joined on bank and code together, because its code is unique only within a
    // bank. Joined on the code alone, a row would be repeated for each bank that uses the same
    // one.
    define(adodtsParametrosBoleto, "adodtsParametrosBoleto",
           sqlTexto("SELECT PB.*, P.DESCRICAO AS DESC_CPG, W.DESCRICAO AS DESC_CARTEIRA, "
             "B.NOME AS NOME_BANCO, D.RAZAO_SOCIAL AS NOME_FILIAL FROM TCPG_COBRANCA PB "
             "LEFT JOIN TCPG P ON P.COD_EMP = PB.COD_EMP AND P.COD_PAGTO = PB.COD_PAGTO "
             "LEFT JOIN CB_CARCOB W ON W.COD_EMP = PB.COD_EMP AND W.COD_BAN = PB.COD_BAN "
             "AND W.COD_CAR = PB.COD_CAR "
             "LEFT JOIN CB_BANCOB B ON B.COD_EMP = PB.COD_EMP AND B.COD_BAN = PB.COD_BAN "
             "LEFT JOIN TDIVISAO D ON D.COD_EMP = PB.COD_EMP AND D.COD_DIV = PB.COD_FIL "
             "WHERE PB.COD_EMP = :EMPRESA_ATUAL ORDER BY PB.COD_PAGTO, PB.COD_FIL, PB.TIPO"),
           true);
    adodtsParametrosBoleto.setUpdateTable(QStringLiteral("TCPG_COBRANCA"));
    define(adodtsEstados, "adodtsEstados", sqlTexto("SELECT * FROM T_ESTADOS ORDER BY SIGLA"),
           false);
    adodtsEstados.setUpdateTable(QStringLiteral("T_ESTADOS"));
    // Follows the branch selected in adodtsFiliais and lists its rows by state. Company and branch
    // come from that master row, hence no scoping in define.
    define(adodtsFilialFiscal, "adodtsFilialFiscal",
           sqlTexto("SELECT * FROM TDIVISAO_FISCAL WHERE COD_EMP = :COD_EMP AND COD_DIV = :COD_DIV "
                    "ORDER BY UF"),
           false);
    adodtsFilialFiscal.SetMasterSource(&adodtsFiliais, QStringLiteral("COD_EMP;COD_DIV"));
    companyScoped_ << &adodtsFilialFiscal;
}

void Tdm_kelm::makeLookupDatasets()
{
    // --- Lookups.
    define(adodtsLckCPG, "adodtsLckCPG",
           sqlTexto("SELECT * FROM TCPG WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO") +
               ordemDeLeitura(db_),
           true);
    define(adodtsLckFil, "adodtsLckFil",
           sqlTexto("SELECT COD_DIV, '00' || CAST(COD_DIV AS VARCHAR(10)) || '-' || "
             "COALESCE(RAZAO_SOCIAL, '') AS FILIAL, UF, COD_CFO, HABREG53SINTEGRA FROM TDIVISAO "
             "WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_DIV"),
           true);
    define(adodtsLckCfo, "adodtsLckCfo",
           sqlTexto("SELECT * FROM TCFO WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_FISCAL"), true);
    define(adodtsLckPdas_Pda, "adodtsLckPdas_Pda",
           sqlTexto("SELECT * FROM PDAS_PDA WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY ID_PDA"), true);
    // The label is code and description without a prefix: sector 4 named "Loja" gives "4-Loja". A
    // missing description leaves "4-" rather than a null label.
    define(adodtsLckSetEst, "adodtsLckSetEst",
           sqlTexto("SELECT COD_SET, COD_FIL, DESCRICAO, CAST(COD_SET AS VARCHAR(10)) || '-' || "
             "COALESCE(DESCRICAO, '') AS SETOR FROM CE_SETORESTOQUE "
             "WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_SET"),
           true);
    define(adodtsLckCidades, "adodtsLckCidades",
           sqlTexto("SELECT * FROM TCIDADES WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY DESCRICAO") +
               ordemDeLeitura(db_),
           true);
    define(adodtsLckBancos, "adodtsLckBancos",
           sqlTexto("SELECT * FROM CB_BANCOB WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY NOME") +
               ordemDeLeitura(db_),
           true);
    define(adodtslckPaises, "adodtslckPaises",
           sqlTexto("SELECT * FROM TPAISES ORDER BY NOME") + ordemDeLeitura(db_), false);
    define(adodtslckCanalDistribuicao, "adodtslckCanalDistribuicao",
           sqlTexto("SELECT * FROM VD_CANALDISTRIB WHERE COD_EMP = :EMPRESA_ATUAL "
                    "ORDER BY DESCRICAO") +
               ordemDeLeitura(db_) + QStringLiteral(", COD_CANAL"),
           true);
    define(adodtslckFormaPagtoIntegracao, "adodtslckFormaPagtoIntegracao",
           sqlTexto("SELECT * FROM TFORMAPAGTO WHERE COD_EMP = :EMPRESA_ATUAL "
                    "ORDER BY DESCRICAO") +
               ordemDeLeitura(db_) + QStringLiteral(", COD_FORMA_PAGTO"),
           true);
}

void Tdm_kelm::makeScaleDatasets()
{
    define(adodtsBalanca, "adodtsBalanca",
           sqlTexto("SELECT * FROM TBALANCAS WHERE COD_EMP = :EMPRESA_ATUAL ORDER BY COD_BALANCA"),
           true);
    // The routines of the scale selected in adodtsBalanca, tied to it by company and scale code
    // and closed with it when the company changes.
    define(adodtsRotinasBalanca, "adodtsRotinasBalanca",
           sqlTexto("SELECT * FROM TBALANCAS_ROTINAS WHERE COD_EMP = :COD_EMP "
                    "AND COD_BALANCA = :COD_BALANCA ORDER BY ROTINA, ESTACAO"),
           false);
    adodtsRotinasBalanca.SetMasterSource(&adodtsBalanca, QStringLiteral("COD_EMP;COD_BALANCA"));
    companyScoped_ << &adodtsRotinasBalanca;
}

// The common first step for the datasets. Pass scoped as true when the SQL uses :EMPRESA_ATUAL,
// unless the caller binds it in a hook of its own. Hooks are to be assigned after this call, since
// scoping sets BeforeOpen and would overwrite an earlier one.
void Tdm_kelm::define(db::Dataset &d, const char *name, const QString &sql, bool scoped)
{
    d.setName(QString::fromUtf8(name));
    d.setSql(sql);
    if (scoped)
        scopeToCompany(d);
}

// The list is kept by hand: a dataset added to one of the make methods has to be added here too,
// or callers that walk the list will miss it. The pointers lead to members of this object, so they
// must not be deleted or kept after it is gone.
QList<db::Dataset *> Tdm_kelm::Datasets()
{
    return {&tbEmpresa,
            &tbUsuario,
            &tbumenu,
            &tbCliente,
            &tbForn,
            &tbVendedor,
            &tb_cfo,
            &tbCida,
            &TBAtiv,
            &tb_cpg,
            &tb_cpg_it,
            &tb_divisao,
            &tb_param,
            &TB_FPG,
            &tb_TitVcd,
            &tb_TitAbe,
            &tb_Itinerario,
            &cdsCarregaMenu,
            &tb_Banco,
            &tb_CarCob,
            &tb_CpgCob,
            &tb_VD_Param,
            &tb_CE_Param,
            &adodtsNfParametros,
            &adodts_TipoDocto,
            &adodtsEmpresa,
            &adodtsUsuarios,
            &adodtsFiliais,
            &adodtsFilial,
            &adodtsAuditoria,
            &adodtsSistema,
            &adodtsRotinas,
            &adodtsRotinasPermitidas,
            &adoqryAuxMenu,
            &adoqryAuxItem,
            &adodtsCFO,
            &adodtsCPG,
            &adodtsCPG_Itens,
            &adodtsCidades,
            &adodtsFornecedores,
            &adodtsAtividades,
            &adodtsBancos,
            &adodtsCarteiraCobranca,
            &adodtsParametrosBoleto,
            &adodtsEstados,
            &adodtsFilialFiscal,
            &adodtsLckCPG,
            &adodtsLckFil,
            &adodtsLckCfo,
            &adodtsLckPdas_Pda,
            &adodtsLckSetEst,
            &adodtsLckCidades,
            &adodtsLckBancos,
            &adodtslckPaises,
            &adodtslckCanalDistribuicao,
            &adodtslckFormaPagtoIntegracao,
            &adodtsBalanca,
            &adodtsRotinasBalanca};
}

// Opens the tables that the shell keeps open; used for the first opening and for each reload. With
// locateCurrent the cursors are moved to the current company and user.
void Tdm_kelm::AbreTabelas(bool locateCurrent)
{
    // Called only for its check: without a connection it throws here, before any dataset has been
    // touched.
    Connection();
    // Must come before the first Open, so that datasets still holding another company's rows are
    // closed and read again with the new one.
    followCurrentCompany();
    tbEmpresa.Open();
    tbUsuario.Open();
    if (locateCurrent) {
        const int company = currentCompany();
        // tbEmpresa lists every company, so its cursor has to be moved to the current one. This
        // also decides which company's NF parameters are read at the end.
        tbEmpresa.Locate(QStringLiteral("COD_EMP"), company);
        tbUsuario.Locate(QStringLiteral("COD_EMPRESA;COD_USER"),
                         QVariantList{company, currentUser()});
    }
    for (db::Dataset *d : {&tb_divisao, &adodtsLckCPG, &adodtsLckFil, &adodtsLckCfo,
                           &adodtsLckPdas_Pda, &adodtsLckSetEst, &tb_param, &tb_VD_Param,
                           &tb_CE_Param, &TBAtiv, &cdsCarregaMenu, &adodts_TipoDocto})
        d->Open();
    // Closed first because a new parameter value takes effect only when the dataset is opened
    // again, and followCurrentCompany does not close this one.
    adodtsNfParametros.Close();
    // With no company registered the parameter is null. In SQL COD_EMP = NULL is true for no row,
    // so the dataset opens empty instead of failing.
    adodtsNfParametros.ParamByName(QStringLiteral("PCOD_EMP"))
        .SetValue(tbEmpresa.IsEmpty() ? QVariant()
                                      : tbEmpresa.FieldByName(QStringLiteral("COD_EMP")).Value());
    adodtsNfParametros.Open();
}

// Also the reconnect hook. Errors are passed on to the caller; RecarregaTabelas is the variant
// that handles them.
void Tdm_kelm::ReabreTabelas()
{
    AbreTabelas(true);
}

// For callers that cannot deal with an exception: a standard one goes to the connection manager's
// handler. A failure halfway leaves the tables opened up to that point open and the rest as they
// were.
void Tdm_kelm::RecarregaTabelas()
{
    try {
        ReabreTabelas();
    } catch (const std::exception &e) {
        db::TRyConnectionManager::HandleException(e);
    }
}

// Needs a connection and throws without one, since the format is worked out by the stock helper
// from the database it is given.
QString Tdm_kelm::FormatoCustoReposicao()
{
    return stock::FormatoCustoReposicao(Connection());
}

} // namespace tarvo::shell
