/*
 * Copies release news from an external tracker into the local tables and answers the queries about
 * them. startReleaseNews prepares the options on the calling thread and starts TThreadVersoes,
 * which waits, opens its own connection and runs ImportaNovidades. Import then checks whether a
 * run is due, reads the tracker's connection data and copies versions, tasks, modules and
 * sub-modules in one transaction, logging each failed step to a text file. The remaining functions
 * build the version tree, filter tasks, mark versions read and compute the unread counter, all
 * from the tables the import fills.
 */
#include "shell/release_news.h"

#include "framework/app/address_lookups.h"
#include "framework/core/app_home.h"
#include "framework/core/environment.h"
#include "framework/core/errors.h"
#include "framework/core/registry_store.h"
#include "framework/core/text_scrambler.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_manager.h"
#include "framework/db/transaction.h"
#include "shell/release_news_source.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSqlQuery>
#include <QThread>

namespace tarvo::shell {

namespace {

using namespace Qt::StringLiterals;

// The products that have a tab of their own in the news window; "Outros" is every other one.
constexpr int productSystem = 1;
constexpr int productRetail = 9;
constexpr int productHandheld = 10;

// DbError is tested first so that the database's own message is the one logged; other exceptions
// fall back to the project's message and finally to what(), taken as local 8-bit text.
QString errorText(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->originalMessage();
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

// The driver's text may quote the server, database or user; none of them reaches the log.
QString withoutCredentials(QString text, const TrackerConnection &c)
{
    // Runs over text already put together, so a value is masked wherever the driver placed it. The
    // values come from the tracker connection, not from the local database.
    for (const QString &secret : {c.password, c.user, c.host, c.database}) {
        // Replacing an empty string would insert the stars between all characters, so unset fields
        // must be skipped.
        if (!secret.isEmpty())
            text.replace(secret, QStringLiteral("***"));
    }
    return text;
}

// Logging is best effort: when the file cannot be opened the message is dropped without an error,
// so that a failing log cannot break the step being reported.
void writeNewsLog(const QString &userName, const QString &message)
{
    const QString folder = releaseNewsLogFolder();
    QDir().mkpath(folder);
    const QString name = QStringLiteral("Log_novidades_") +
                         QDateTime::currentDateTime().toString(u"dd_MM_yy_hh_mm_ss"_s) +
                         QStringLiteral(".txt");
    QFile file(QDir(folder).filePath(name));
    // Two failures in the same second share the file rather than replace each other.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    const QString stars(108, u'*');
    const QString text = stars + u'\n' + QStringLiteral("*** USUÁRIO   : ") + userName + u'\n' +
                         QStringLiteral("*** ESTAÇÃO   : ") + NomeComputador() + u'\n' +
                         QStringLiteral("*** MENSAGEM  : ") + message + u'\n' + stars + u'\n';
    file.write(text.toUtf8());
}

// --- The news routines.

void insereValor(db::Database &db, const QString &table,
                 const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS_Args &args)
{
    // The table name is joined into the SQL text, so callers must pass a fixed name, as the two
    // below do. A row already present is left as it is, which lets an import meet known values
    // again without failing.
    db.exec(u"INSERT INTO "_s + table +
                u" (COD_EMP, PRODUTO, VERSAO, ID_TAREFA, DESCRICAO) "
                "VALUES (?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
            {args.PCOD_EMP, args.PPRODUTO, args.PVERSAO.left(30), args.PID_TAREFA,
             args.PDESCRICAO.trimmed().left(500)});
}

} // namespace

// The version is cut to 30 characters here and in the task, module and sub-module inserts alike.
// The cuts must stay equal, or the joins on VERSAO would stop matching for longer names. A version
// already stored keeps its first release date.
void PRC_ERP_INSERE_TNOVIDADES_VERSOES(db::Database &db, int PCOD_EMP, int PPRODUTO,
                                       const QString &PVERSAO, const QDate &PDATA_LIBERACAO)
{
    db.exec(u"INSERT INTO TNOVIDADES_VERSOES (COD_EMP, PRODUTO, VERSAO, DATA_LIBERACAO) "
            "VALUES (?, ?, ?, ?) ON CONFLICT DO NOTHING"_s,
            {PCOD_EMP, PPRODUTO, PVERSAO.left(30), PDATA_LIBERACAO});
}

// Texts are cut to fixed lengths rather than rejected, so one long description does not fail the
// whole import. An existing task is not updated; changed text arrives only after the old rows were
// deleted by a total import.
void PRC_ERP_INSERE_TNOVIDADES_TAREFAS(db::Database &db,
                                       const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_Args &args)
{
    // An absent link is bound as an invalid QVariant, which is stored as NULL instead of an empty
    // string.
    db.exec(u"INSERT INTO TNOVIDADES_TAREFAS (COD_EMP, PRODUTO, VERSAO, ID, TITULO, "
            "DESCRICAO, CAMINHO, LINK_AUX, SOLICITANTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT DO NOTHING"_s,
            {args.PCOD_EMP, args.PPRODUTO, args.PVERSAO.left(30), args.PID,
             args.PTITULO.left(255), args.PDESCRICAO.left(1000), args.PCAMINHO.left(500),
             args.PLINK_AUX ? QVariant(args.PLINK_AUX->left(500)) : QVariant(),
             args.PSOLICITANTE.left(1)});
}

void PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS(
    db::Database &db, const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS_Args &args)
{
    insereValor(db, u"TNOVIDADES_TAREFAS_MODULOS"_s, args);
}

void PRC_ERP_INSERE_TNOVIDADES_TAREFAS_SUBMODULOS(
    db::Database &db, const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_SUBMODULOS_Args &args)
{
    insereValor(db, u"TNOVIDADES_TAREFAS_SUBMODULOS"_s, args);
}

// The version tree: a "Todas" root, a group per release year (TIPO "T"), the versions under
// it, newest first. LIDA "N" when the user has not read the version (or one of the group's).
db::RowSet PRC_ERP_CONSULTA_NOVIDADES_VERSOES(db::Database &db, int PCOD_EMP, int PPRODUTO,
                                              int PCOD_USUARIO)
{
    // The first placeholder stands in the SELECT list, so the user comes before the company and
    // product in the bound values. Versions released on the same day are ordered by name,
    // descending.
    QSqlQuery q = db.exec(
        u"SELECT V.VERSAO, V.DATA_LIBERACAO, CASE WHEN EXISTS (SELECT 1 FROM "
        "TUSUARIOS_LEITURA_VERSOES L WHERE L.COD_EMP = V.COD_EMP AND L.COD_USUARIO = ? "
        "AND L.PRODUTO = V.PRODUTO AND L.VERSAO = V.VERSAO) THEN 'S' ELSE 'N' END "
        "FROM TNOVIDADES_VERSOES V WHERE V.COD_EMP = ? AND V.PRODUTO = ? "
        "ORDER BY V.DATA_LIBERACAO DESC, V.VERSAO DESC"_s,
        {PCOD_USUARIO, PCOD_EMP, PPRODUTO});
    struct Version {
        QString name;
        QDate date;
        bool read;
    };
    QList<Version> versions;
    while (q.next())
        versions.append(
            {q.value(0).toString(), db::toDate(q.value(1)), q.value(2).toString() == u"S"});

    // ORDEM numbers the rows in display order across all levels. Two versions of 2024 and one of
    // 2023 give R 0, T 1 (2024), V 2, V 3, T 4 (2023), V 5. Without versions the set has its
    // columns but no rows, not even the root.
    db::RowSet rows;
    rows.columns = QStringList{u"TIPO"_s, u"ORDEM"_s, u"DESCRICAO"_s, u"DATA"_s, u"LIDA"_s};
    if (!versions.isEmpty()) {
        int order = 0;
        const auto flag = [](bool read) { return read ? u"S"_s : u"N"_s; };
        bool allRead = true;
        // The root counts as read only when no version is unread.
        for (const Version &v : versions)
            allRead = allRead && v.read;
        rows.rows.append({u"R"_s, order++, u"Todas"_s, QVariant(), flag(allRead)});
        qsizetype i = 0;
        // Groups are runs of equal years, which works because the query sorted by date. Each round
        // first scans to the end of the run, since the group row goes before its versions and
        // needs their combined read flag.
        while (i < versions.size()) {
            // Year 0 stands for a missing date and becomes the "Sem data" group.
            const int year = versions[i].date.isValid() ? versions[i].date.year() : 0;
            qsizetype end = i;
            bool groupRead = true;
            while (end < versions.size() &&
                   (versions[end].date.isValid() ? versions[end].date.year() : 0) == year) {
                groupRead = groupRead && versions[end].read;
                ++end;
            }
            rows.rows.append({u"T"_s, order++, year ? QString::number(year) : u"Sem data"_s,
                              QVariant(), flag(groupRead)});
            // Advances i itself up to end, which is what moves the outer loop on to the next year.
            for (; i < end; ++i)
                rows.rows.append(
                    {u"V"_s, order++, versions[i].name, versions[i].date, flag(versions[i].read)});
        }
    }
    return rows;
}

namespace {

// Drops blank entries and trims the others, so a list holding only blanks counts as no filter.
QStringList filterItems(const QStringList &value)
{
    QStringList items;
    for (const QString &item : value) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

// The tasks of a version ("Todas": every version; a year group: that year's), filtered by
// module and sub-module (the ticked items; "Todos" or none: no filter) and by a keyword in the
// title or description.
} // namespace

// The SQL text and the bound values grow side by side: each block that adds placeholders must
// append its values at the same point, or every later value shifts. The inner join brings in the
// release date used by the year filter and the sort.
db::RowSet PRC_ERP_CONSULTA_NOVIDADES_TAREFAS(db::Database &db,
                                              const PRC_ERP_CONSULTA_NOVIDADES_TAREFAS_Args &args)
{
    const int company = args.PCOD_EMP;
    const int product = args.PPRODUTO;
    const QString version = args.PVERSAO.trimmed();
    QString sql = u"SELECT T.VERSAO, T.ID, T.TITULO, T.DESCRICAO, T.CAMINHO, T.LINK_AUX, "
                  "T.SOLICITANTE, V.DATA_LIBERACAO FROM TNOVIDADES_TAREFAS T "
                  "INNER JOIN TNOVIDADES_VERSOES V ON (V.COD_EMP = T.COD_EMP AND "
                  "V.PRODUTO = T.PRODUTO AND V.VERSAO = T.VERSAO) "
                  "WHERE T.COD_EMP = ? AND T.PRODUTO = ?"_s;
    QVariantList params{company, product};
    if (version != u"Todas") {
        // The exact version is looked up before the text is tried as a year, so a version that is
        // itself named "2024" is not mistaken for the 2024 group.
        const bool isVersion =
            !db.scalar(u"SELECT 1 FROM TNOVIDADES_VERSOES WHERE COD_EMP = ? AND PRODUTO = ? "
                       "AND VERSAO = ?"_s,
                       {company, product, version})
                 .isNull();
        bool isYear = false;
        const int year = version.toInt(&isYear);
        if (!isVersion && isYear) {
            // A half-open range: 2024 becomes from 1 January 2024 up to, but not including, 1
            // January 2025, which also covers any time of day on 31 December.
            sql += u" AND V.DATA_LIBERACAO >= ? AND V.DATA_LIBERACAO < ?"_s;
            params << QDate(year, 1, 1) << QDate(year + 1, 1, 1);
        } else {
            sql += u" AND T.VERSAO = ?"_s;
            params << version;
        }
    }
    const auto addFilter = [&](const QStringList &ticked, const QString &table) {
        const QStringList items = filterItems(ticked);
        if (items.isEmpty() || items.contains(u"Todos"_s))
            return;
        QStringList marks;
        for (const QString &item : items) {
            marks << u"?"_s;
            params << item;
        }
        sql += u" AND EXISTS (SELECT 1 FROM "_s + table +
               u" M WHERE M.COD_EMP = T.COD_EMP AND M.PRODUTO = T.PRODUTO AND "
               "M.VERSAO = T.VERSAO AND M.ID_TAREFA = T.ID AND M.DESCRICAO IN ("_s +
               marks.join(u", "_s) + u"))"_s;
    };
    // Both filters apply together: a task needs a ticked module and a ticked sub-module, which
    // need not be related to each other.
    addFilter(args.PMODULO, u"TNOVIDADES_TAREFAS_MODULOS"_s);
    addFilter(args.PSUBMODULO, u"TNOVIDADES_TAREFAS_SUBMODULOS"_s);
    // Cut before the pattern is built, so the cut cannot split what likeContains adds.
    const QString keyword = args.PPALAVRA_CHAVE.trimmed().left(30);
    if (!keyword.isEmpty()) {
        const QString pattern = db::likeContains(keyword);
        // The column and the bound pattern go through the same fold expression, so both sides are
        // compared in the same form.
        const db::Dialect &d = db.dialect();
        const QString value = d.foldExpression(u"?"_s);
        sql += u" AND ("_s + d.foldExpression(u"T.TITULO"_s) + db::likeOperator(value) + u" OR "_s +
               d.foldExpression(u"T.DESCRICAO"_s) + db::likeOperator(value) + u")"_s;
        // Bound twice, once for the title and once for the description.
        params << pattern << pattern;
    }
    sql += u" ORDER BY V.DATA_LIBERACAO DESC, T.VERSAO DESC, T.ID"_s;
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

// Marks every version of the product read for the user; product 0 stands for the products
// without a tab of their own.
void PRC_ERP_ATUALIZA_LEITURA_NOVIDADES(db::Database &db, int PCOD_EMP, int PPRODUTO,
                                        int PCOD_USUARIO)
{
    const int product = PPRODUTO;
    QString sql = u"INSERT INTO TUSUARIOS_LEITURA_VERSOES (COD_EMP, COD_USUARIO, PRODUTO, VERSAO) "
                  "SELECT V.COD_EMP, ?, V.PRODUTO, V.VERSAO FROM TNOVIDADES_VERSOES V "
                  "WHERE V.COD_EMP = ? AND "_s;
    QVariantList params{PCOD_USUARIO, PCOD_EMP};
    if (product == 0) {
        // The three marks match the three product constants; a further product with its own tab
        // needs another mark and another value.
        sql += u"V.PRODUTO NOT IN (?, ?, ?)"_s;
        params << productSystem << productRetail << productHandheld;
    } else {
        sql += u"V.PRODUTO = ?"_s;
        params << product;
    }
    // Leaves out versions already marked, so repeated calls add no second row for the same user
    // and version.
    sql += u" AND NOT EXISTS (SELECT 1 FROM TUSUARIOS_LEITURA_VERSOES L WHERE "
           "L.COD_EMP = V.COD_EMP AND L.COD_USUARIO = ? AND L.PRODUTO = V.PRODUTO AND "
           "L.VERSAO = V.VERSAO)"_s;
    params << PCOD_USUARIO;
    db.exec(sql, params);
}

namespace {

// --- The import.

class Import {
public:
    Import(db::Database &db, ReleaseNewsSource &source, const ReleaseNewsContext &context)
        : db_(db), source_(source), context_(context)
    {
    }

    // Everything before inTransaction() runs outside the import's transaction: the due check, the
    // total flag and the connection data. Results come back through captured variables, because
    // step() itself reports only success or failure.
    ReleaseNewsOutcome run()
    {
        bool due = false;
        bool total = false;
        if (!step("ERRO ao consultar necessidade de atualização de novidades da versão!\r "
                  "Msg.Original: ",
                  [&] { due = importDue(); }))
            return ReleaseNewsOutcome::Failed;
        // Asked before the tracker settings are read, so a second start on the same day costs one
        // query and no connection to the tracker.
        if (!due)
            return ReleaseNewsOutcome::NotDue;
        if (!step(
                "ERRO consultar ATUALIZAÇÃO TOTAL das novidades da versão!\r Msg.Original: ", [&] {
                    total =
                        db_.scalar(
                               u"SELECT ATUALIZACAO_TOTAL FROM TCONTROLE_NOVIDADES WHERE ID = 1"_s)
                            .toString() == u"S";
                }))
            return ReleaseNewsOutcome::Failed;

        std::optional<TrackerConnection> connection;
        if (!step(
                "ERRO ao pesquisar dados de conexão com o servidor de novidades!\r Msg.Original: ",
                [&] { connection = trackerConnection(); }))
            return ReleaseNewsOutcome::Failed;
        if (!connection)
            return ReleaseNewsOutcome::NotConfigured;
        // Stored in the member before connecting, because step() masks these values in the
        // messages of later failures.
        connection_ = *connection;

        // A failed connect is logged; the queries below then fail and roll the run back.
        step("ERRO ao atribuir dados de conexão ao servidor de novidades da versão!\r "
             "Msg.Original: ",
             [&] { source_.connect(connection_); });
        const ReleaseNewsOutcome outcome = inTransaction(total);
        source_.disconnect();
        return outcome;
    }

private:
    // True at most until a run succeeds on a given server day, because the time is written only by
    // a run that commits. A failed run leaves the old time and is tried again at the next start.
    bool importDue()
    {
        QSqlQuery q = db_.exec(u"SELECT DATAHORA FROM TCONTROLE_NOVIDADES WHERE ID = 1"_s);
        if (!q.next()) {
            // A database without the control row has never imported.
            db_.exec(u"INSERT INTO TCONTROLE_NOVIDADES (ID, DATAHORA, ATUALIZACAO_TOTAL) "
                     "VALUES (1, NULL, 'N')"_s);
            return true;
        }
        const QDateTime last = db::toDateTime(q.value(0));
        // Compares dates, not elapsed hours: a run at 23:50 makes another one due at 00:05. The
        // server's clock is used, so workstations with different clocks agree. A NULL time reads
        // as invalid and counts as due.
        return !last.isValid() || last.date() < db_.serverDateTime().date();
    }

    // Uses the row with the lowest ID. The result is nullopt, reported as NotConfigured rather
    // than as a failure, when there is no row or when both host and database are blank.
    std::optional<TrackerConnection> trackerConnection()
    {
        QSqlQuery q = db_.exec(u"SELECT HOST_ALTERACOES, DATABASE_ALTERACOES, USUARIO_ALTERACOES, "
                               "SENHA_ALTERACOES, ID FROM TCONEXOES_CORVANE ORDER BY ID"_s);
        if (!q.next())
            return std::nullopt;
        // Empty values skip the unscrambling and stay empty, so the blank test at the end sees
        // them as blank.
        const auto plain = [&](int column) {
            const QString stored = q.value(column).toString();
            return stored.isEmpty() ? QString() : CriptografaTexto(stored, u"D"_s);
        };
        // The password is a credential of the secret store; host, database and user stay
        // scrambled as they were.
        const QString storedPassword = q.value(3).toString();
        const int id = q.value(4).toInt();
        TrackerConnection c{plain(0), plain(1), plain(2), {}};
        // All needed columns have been read by now. The query is closed first because the callback
        // below may open a transaction and write to the same table on the same connection.
        q.finish();
        c.password =
            db::revealCredential(db_, storedPassword, [&](const QString &sealed) {
                db::Transaction tx(db_);
                // The old value is part of the condition, so a password changed by someone else in
                // the meantime is not overwritten with the sealed form of the previous one.
                db_.exec(u"UPDATE TCONEXOES_CORVANE SET SENHA_ALTERACOES = ? WHERE ID = ? "
                         "AND SENHA_ALTERACOES = ?"_s,
                         {sealed, id, storedPassword});
                tx.commit();
            });
        if (c.host.trimmed().isEmpty() && c.database.trimmed().isEmpty())
            return std::nullopt;
        return c;
    }

    // Either all products are imported and the check time is updated, or nothing is kept. The
    // chain of ok flags skips the remaining work after the first failure and goes straight to the
    // rollback.
    ReleaseNewsOutcome inTransaction(bool total)
    {
        // Held in an optional so that the transaction can begin inside step(), where a failure is
        // logged, and still live until the end of the method.
        std::optional<db::Transaction> tx;
        if (!step("ERRO ao iniciar transação no banco de dados para atualização das novidades da "
                  "versão! Msg.Original: ",
                  [&] { tx.emplace(db_); }))
            return ReleaseNewsOutcome::Failed;

        bool ok = true;
        if (total) {
            // Inside the transaction: a failed re-import keeps the news it would replace.
            ok = step("ERRO ao remover novidades da base de dados para atualização "
                      "total!\rMsg.Original: ",
                      [&] {
                          // Detail rows go before the tasks and versions they refer to. The users'
                          // read marks are not in this list, so a version imported again under the
                          // same product and name still counts as read.
                          for (const char *table :
                               {"TNOVIDADES_TAREFAS_SUBMODULOS", "TNOVIDADES_TAREFAS_MODULOS",
                                "TNOVIDADES_TAREFAS", "TNOVIDADES_VERSOES"})
                              db_.exec(u"DELETE FROM "_s + QLatin1String(table) +
                                           u" WHERE COD_EMP = ?"_s,
                                       {context_.company});
                      });
        }
        ok = ok && importProducts();
        ok =
            ok &&
            step("ERRO ao atualizar dara/hora de última verificação de novidades!\r Msg.Original: ",
                 [&] {
                     // Written inside the transaction, so the request for a total import is
                     // cleared only when that import is committed; after a failure it stays "S"
                     // for the next run.
                     db_.exec(u"UPDATE TCONTROLE_NOVIDADES SET DATAHORA = ?, "
                              "ATUALIZACAO_TOTAL = 'N'"_s,
                              {db_.serverDateTime()});
                 });
        if (ok) {
            // A failed commit has already rolled back.
            return step("ERRO ao concluir transação no banco de dados para atualização das "
                        "novidades da versão! Msg.Original: ",
                        [&] { tx->commit(); })
                       ? ReleaseNewsOutcome::Imported
                       : ReleaseNewsOutcome::Failed;
        }
        step("ERRO ao retornar transação no banco de dados para atualização das novidades da "
             "versão! Msg.Original: ",
             [&] {
                 // Rolls back only a transaction that this object began and that is still open;
                 // otherwise there is nothing for it to undo.
                 if (tx->ownsTransaction() && db_.inTransaction())
                     tx->rollback();
             });
        return ReleaseNewsOutcome::Failed;
    }

    // Products without an external code are not imported. The list is read completely before the
    // first product is handled, so no open query overlaps the inserts.
    bool importProducts()
    {
        QList<QPair<int, int>> products; // (COD_SISTEMA, project)
        if (!step("ERRO ao pesquisar as versões do Tarvo!\r Msg.Original: ", [&] {
                QSqlQuery q = db_.exec(u"SELECT COD_SISTEMA, COD_SISTEMA_EXTERNO FROM TSISTEMAS "
                                       "WHERE COD_EMP = ? AND COD_SISTEMA_EXTERNO IS NOT NULL "
                                       "ORDER BY COD_SISTEMA"_s,
                                       {context_.company});
                while (q.next())
                    products.append({q.value(0).toInt(), q.value(1).toInt()});
            }))
            return false;
        for (const auto &[product, project] : products) {
            if (!importProduct(product, project))
                return false;
        }
        return true;
    }

    // Copies versions first, then tasks, then modules and sub-modules, all with the same filter.
    // The start date is read before the inserts, so versions stored during this run do not narrow
    // the queries that follow.
    bool importProduct(int product, int project)
    {
        TrackerFilter filter;
        filter.project = project;
        filter.installationId = installationId();
        // The check for an empty maker identifier is needed: without it, an installation lacking
        // an identifier would equal an unset maker identifier and be given the news of all
        // installations.
        filter.allInstallations = !context_.makerInstallationId.isEmpty() &&
                                  filter.installationId == context_.makerInstallationId;
        if (!step("ERRO ao consultar data da última atualização das versões! \r Msg.Original: ",
                  [&] {
                      // The newest stored release date becomes the lower limit, for each product
                      // separately. With no stored versions, as after the deletion of a total
                      // import, MAX gives NULL and the filter keeps no limit, so the full history
                      // is requested.
                      const QVariant last =
                          db_.scalar(u"SELECT MAX(DATA_LIBERACAO) FROM TNOVIDADES_VERSOES "
                                     "WHERE COD_EMP = ? AND PRODUTO = ?"_s,
                                     {context_.company, product});
                      if (!last.isNull())
                          filter.newerThan = db::toDate(last);
                  }))
            return false;

        QList<TrackerVersion> versions;
        if (!step("ERRO ao pesquisar as versões do Tarvo!\r Msg.Original: ",
                  [&] { versions = source_.versions(filter); }))
            return false;
        for (const TrackerVersion &v : versions) {
            // The product code comes from the project named in the row itself, not from the
            // product argument, which serves only the date query. A missing code means the lookup
            // failed and was already logged.
            std::optional<int> code = translate(v.project);
            if (!code ||
                !step("ERRO ao inserir VERSÕES relacionadas às novidades!\r Msg.Original: ", [&] {
                    PRC_ERP_INSERE_TNOVIDADES_VERSOES(db_, context_.company, *code, v.version,
                                                      v.date);
                }))
                return false;
        }

        QList<TrackerTask> tasks;
        if (!step("ERRO ao pesquisar as TAREFAS relacionadas às novidades!\r Msg.Original: ",
                  [&] { tasks = source_.tasks(filter); }))
            return false;
        for (const TrackerTask &t : tasks) {
            std::optional<int> code = translate(t.project);
            if (!code ||
                !step("ERRO ao inserir TAREFAS relacionadas às novidades!\r Msg.Original: ", [&] {
                    // A link made of blanks is passed as nullopt and ends up as NULL.
                    PRC_ERP_INSERE_TNOVIDADES_TAREFAS(
                        db_, {.PCOD_EMP = context_.company,
                              .PPRODUTO = *code,
                              .PVERSAO = t.version,
                              .PID = t.id,
                              .PTITULO = t.subject,
                              .PDESCRICAO = t.description,
                              .PCAMINHO = t.path,
                              .PLINK_AUX = t.link.trimmed().isEmpty() ? std::nullopt
                                                                      : std::optional(t.link),
                              .PSOLICITANTE = t.requester});
                }))
                return false;
        }

        // The && keeps the order and stops before the sub-modules if the modules failed.
        return importValues(filter, false) && importValues(filter, true);
    }

    // One routine for both levels, since they differ only in the source method, the target table
    // and the messages.
    bool importValues(const TrackerFilter &filter, bool sub)
    {
        QList<TrackerValue> values;
        if (!step(
                sub ? "ERRO ao pesquisar os SUBMÓDULOS relacionados às novidades!\r Msg.Original: "
                    : "ERRO ao pesquisar os MÓDULOS relacionados às novidades!\r Msg.Original: ",
                [&] { values = sub ? source_.subModules(filter) : source_.modules(filter); }))
            return false;
        for (const TrackerValue &v : values) {
            std::optional<int> code = translate(v.project);
            if (!code ||
                !step(sub ? "ERRO ao inserir SUBMÓDULOS relacionados às novidades!\r Msg.Original: "
                          : "ERRO ao inserir MÓDULOS relacionados às novidades!\r Msg.Original: ",
                      [&] {
                          const PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS_Args args{
                              .PCOD_EMP = context_.company,
                              .PPRODUTO = *code,
                              .PVERSAO = v.version,
                              .PID_TAREFA = v.task,
                              .PDESCRICAO = v.value};
                          if (sub)
                              PRC_ERP_INSERE_TNOVIDADES_TAREFAS_SUBMODULOS(db_, args);
                          else
                              PRC_ERP_INSERE_TNOVIDADES_TAREFAS_MODULOS(db_, args);
                      }))
                return false;
        }
        return true;
    }

    // The product code of a tracker project (0 when none); nullopt after a logged failure.
    std::optional<int> translate(int project)
    {
        // Each project is looked up once per run and then taken from the map, as a tracker answer
        // can repeat the same project in many rows.
        if (const auto it = products_.constFind(project); it != products_.constEnd())
            return *it;
        std::optional<int> code;
        step("ERRO ao traduzir código de produto! (TSISTEMAS)\r Msg.Original: ", [&] {
            // A project without a product yields an empty value, which toInt() turns into 0. That
            // 0 is cached as well, so it counts as an answer and not as a failure.
            code = db_.scalar(u"SELECT COD_SISTEMA FROM TSISTEMAS WHERE COD_EMP = ? AND "
                              "COD_SISTEMA_EXTERNO = ?"_s,
                              {context_.company, project})
                       .toInt();
        });
        if (code)
            products_.insert(project, *code);
        return code;
    }

    // Fetched on first use and kept for the other products. The optional separates "not asked yet"
    // from an empty identifier, which is not asked for again.
    QString installationId()
    {
        if (!installationId_) {
            QString id;
            app::RetornaIdAutenticacaoCliente(db_, context_.company, id);
            installationId_ = id.trimmed();
        }
        return *installationId_;
    }

    // Runs the work and turns any std::exception into a log entry plus false, so callers decide by
    // the return value. The text is masked with connection_, whose fields must be set before a
    // tracker call can fail.
    template <typename F> bool step(const char *message, F &&work)
    {
        try {
            work();
            return true;
        } catch (const std::exception &e) {
            writeNewsLog(context_.userName, QString::fromUtf8(message) +
                                                withoutCredentials(errorText(e), connection_));
            return false;
        }
    }

    db::Database &db_;
    ReleaseNewsSource &source_;
    const ReleaseNewsContext &context_;
    TrackerConnection connection_;
    QMap<int, int> products_;
    std::optional<QString> installationId_;
};

// --- The thread.

class TThreadVersoes final : public QThread {
public:
    explicit TThreadVersoes(ReleaseNewsOptions options) : options_(std::move(options)) {}

protected:
    void run() override
    {
        ReleaseNewsOutcome outcome = ReleaseNewsOutcome::Failed;
        // Sleeps in slices of at most 100 ms so that a request to stop is noticed quickly: a delay
        // of 250 ms becomes 100, 100 and 50. A delay of zero or less goes straight on.
        for (int waited = 0; waited < options_.delayMs && !isInterruptionRequested(); waited += 100)
            QThread::msleep(static_cast<unsigned long>(std::min(100, options_.delayMs - waited)));
        if (!isInterruptionRequested()) {
            try {
                // Opened here and not by the starter, because a Qt SQL connection may be used only
                // in the thread that created it. Both objects are destroyed at the end of the try
                // block, the source before the database.
                std::unique_ptr<db::Database> db = options_.openConnection();
                std::unique_ptr<ReleaseNewsSource> source = options_.makeSource();
                outcome = ImportaNovidades(*db, *source, *options_.context);
            } catch (const std::exception &e) {
                writeNewsLog(
                    options_.context->userName,
                    u"ERRO ao consultar necessidade de atualização de novidades da versão!\r Msg.Original: "_s +
                        errorText(e));
            }
        }
        // The counter is a widget: it is changed on the main thread.
        auto imported = options_.onImported;
        auto finished = options_.onFinished;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [outcome, imported, finished] {
                // onImported is called only when news was committed, whereas onFinished is called
                // for every outcome, including Failed after an interrupted wait.
                if (outcome == ReleaseNewsOutcome::Imported && imported)
                    imported();
                if (finished)
                    finished(outcome);
            },
            Qt::QueuedConnection);
    }

private:
    ReleaseNewsOptions options_;
};

} // namespace

// Exceptions do not leave this function. Most failures are already handled inside Import; the
// catch takes those raised outside a step, such as while fetching the installation identifier.
ReleaseNewsOutcome ImportaNovidades(db::Database &db, ReleaseNewsSource &source,
                                    const ReleaseNewsContext &context)
{
    try {
        return Import(db, source, context).run();
    } catch (const std::exception &e) {
        writeNewsLog(context.userName, errorText(e));
        return ReleaseNewsOutcome::Failed;
    }
}

QString releaseNewsLogFolder()
{
    return homePath(u"logs_novidades"_s);
}

// Callers may supply their own context, connection or source; only missing parts get defaults.
// True means the thread was started, not that news was imported: the outcome arrives through
// onFinished.
bool startReleaseNews(ReleaseNewsOptions options)
{
    // The application context is read here, before the thread starts, so the worker uses a copy
    // that does not change under it.
    if (!options.context) {
        db::TRyApplicationContextCompanyData company;
        db::TRyApplicationContext::GetCompanyData(company);
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        ReleaseNewsContext context;
        context.company = company.companyCode;
        context.userName = user.name;
        context.makerInstallationId = registryRead(u"Novidades"_s, u"IdInstalacaoFabricante"_s)
                                          .value_or(QVariant())
                                          .toString();
        options.context = context;
    }
    const QString failure =
        u"ERRO ao iniciar Thread para download de novidades das versões!\r Msg.Original: "_s;
    if (!options.openConnection) {
        // The thread opens its own connection with the main one's settings, read here on the
        // main thread.
        db::Database *main = db::TRyConnectionManager::GetMainConnection();
        if (!main) {
            writeNewsLog(options.context->userName,
                         failure + u"Sem conexão principal com o banco de dados."_s);
            return false;
        }
        // Captured by value, so the worker never touches the main connection and is not affected
        // if it is closed later.
        const db::ConnectionSettings settings = main->settings();
        options.openConnection = [settings] {
            return db::Database::open(settings, u"novidades"_s);
        };
    }
    if (!options.makeSource)
        options.makeSource = [] { return makeTrackerSource(); };
    try {
        auto *thread = new TThreadVersoes(std::move(options));
        // The thread object has no other owner; it deletes itself once run() has returned.
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // Without the wait the application could end while the thread is still running. Naming
            // the thread as context object drops this connection when it is deleted, so the lambda
            // never sees a dangling pointer. run() looks at the request only during the delay and
            // just before the import, so quitting waits for an import already under way.
            QObject::connect(app, &QCoreApplication::aboutToQuit, thread, [thread] {
                thread->requestInterruption();
                thread->wait();
            });
        }
        thread->start(QThread::NormalPriority);
        return true;
    } catch (const std::exception &e) {
        // The options may have been moved into the thread by now, so the entry is written without
        // a user name.
        writeNewsLog(QString(), failure + errorText(e));
        return false;
    }
}

// Any matching row means access: COD_USER equals the bound user and so cannot be NULL in a row
// that was found.
bool UsuarioAcessaNovidades(db::Database &db, int company, int user)
{
    return !db.scalar(u"SELECT COD_USER"
                      "  FROM TUSUARIOS_MENU UM"
                      " INNER JOIN TMENU M ON (M.SISTEMA = UM.SISTEMA AND M.MENU = UM.MENU AND "
                      "M.ITEM = UM.ITEM)"
                      " WHERE UM.COD_EMPRESA = ?"
                      "   AND UM.COD_USER = ?"
                      "   AND UM.SISTEMA = 'Principal'"
                      "   AND M.ROTINA_VISIVEL = 'S'"
                      "   AND M.PRODUTO = 1"
                      "   AND M.MENU = 6"
                      "   AND M.ITEM = 12"_s,
                      {company, user})
                .isNull();
}

// Tells "no news stored" from "all read": −1 when the company has no versions at all, 0 when each
// one is marked read. The count spans all products, including those without a tab of their own.
int ContadorNovidades(db::Database &db, int company, int user)
{
    if (db.scalar(u"SELECT 1 FROM TNOVIDADES_VERSOES WHERE COD_EMP = ?"_s, {company}).isNull())
        return -1;
    return db
        .scalar(u"SELECT COUNT(*) FROM TNOVIDADES_VERSOES V WHERE V.COD_EMP = ? AND NOT EXISTS "
                "(SELECT 1 FROM TUSUARIOS_LEITURA_VERSOES L WHERE L.COD_EMP = V.COD_EMP AND "
                "L.COD_USUARIO = ? AND L.PRODUTO = V.PRODUTO AND L.VERSAO = V.VERSAO)"_s,
                {company, user})
        .toInt();
}

// Maps the result of ContadorNovidades to an image index: −1 stays −1, 0 to 10 map to themselves,
// and larger counts share image 10, so 3 gives 3 and 27 gives 10.
int ImagemContadorNovidades(int count)
{
    if (count < 0)
        return -1;
    return std::min(count, 10);
}

} // namespace tarvo::shell
