/*
 * Builds the SQL for two code/description registers that share one table layout, and for the
 * customer links that point at them. The searches only return a Consulta, text plus parameters in
 * placeholder order, for the caller to run; the saves, deletions and link changes run here. Each
 * write that takes an Operador checks the right first and then does its work inside numaTransacao.
 * The deletions clear the links before the register row, and the texts shown before a deletion are
 * built from the same link reads.
 */
#include "integrations/customer_groups.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <functional>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

const QString kSistema = u"Principal"_s;
constexpr int kMenu = 1;

// Runs the body in a transaction that is opened inside the retried block, so a new try starts
// again from nothing. The body may therefore run more than once: it must assign its results, not
// add to them. An exception from the body skips the commit.
void numaTransacao(db::Database &db, const std::function<void()> &corpo)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        corpo();
        tx.commit();
    });
}

// Trims and upper-cases before checking, so the limit applies to the text as it will be stored: "
// abc " becomes "ABC" and counts 3. Upper-casing can lengthen a text (ß becomes SS), which is why
// the size is taken afterwards.
QString descricaoValida(const CadastroDescricao &c)
{
    const QString d = c.descricao.trimmed().toUpper();
    if (d.isEmpty())
        throw Error(u"Informe a descrição!"_s);
    if (d.size() > 100)
        throw Error(u"O campo Descrição aceita até 100 caracteres (informados %1)."_s.arg(d.size()));
    return d;
}

// Insert or change of a code/description row with its stamps; the code of a new row is the
// whole table's largest plus one.
int gravaCadastro(db::Database &db, int empresa, const Operador &op, int item,
                  const QString &tabela, const CadastroDescricao &c)
{
    // Checked ahead of the right and the transaction, so a bad description is refused without
    // touching the database.
    const QString descricao = descricaoValida(c);
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenu, item,
                      c.codigo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    // Starts as the given code and is replaced only for a new row. The tests below look at
    // c.codigo, which stays 0, so a repeated body still inserts and takes a new code instead of
    // turning into an update.
    int codigo = c.codigo;
    numaTransacao(db, [&] {
        const QDateTime agora = db::DataHoraServidor(db);
        if (c.codigo == 0) {
            codigo = app::ProximoCodigo(db, u"CODIGO"_s, tabela);
            db.exec(u"INSERT INTO "_s + tabela +
                        u" (COD_EMP, CODIGO, DESCRICAO, USUARIO_CAD, DATAHORA_CAD)"
                        " VALUES (?, ?, ?, ?, ?)"_s,
                    {empresa, codigo, descricao, op.nome, agora});
        } else {
            db.exec(u"UPDATE "_s + tabela +
                        u" SET DESCRICAO = ?, USUARIO_ALT = ?, DATAHORA_ALT = ?"
                        " WHERE COD_EMP = ? AND CODIGO = ?"_s,
                    {descricao, op.nome, agora, empresa, c.codigo});
        }
    });
    return codigo;
}

// Builds the search for either register. The table name is joined into the text and so must come
// from constants, as both callers do; values travel as parameters. An exact search for code "12"
// in company 1 gives "... WHERE COD_EMP = ? AND CODIGO = ? ORDER BY CODIGO" with {1, 12}.
Consulta pesquisaCadastro(const QString &tabela, int empresa, OpcaoPesquisa opcao,
                          const QString &texto, bool semelhanca, bool todos)
{
    Consulta c{u"SELECT COD_EMP, CODIGO, DESCRICAO, USUARIO_CAD, DATAHORA_CAD, USUARIO_ALT,"
               " DATAHORA_ALT FROM "_s +
                   tabela + u" WHERE COD_EMP = ?"_s,
               {empresa}};
    if (todos)
        return c;
    const bool codigo = opcao == OpcaoPesquisa::Codigo;
    const QString coluna = codigo ? u"CODIGO"_s : u"DESCRICAO"_s;
    if (semelhanca) {
        // The code is compared as text so that part of it can match: "12" finds 12, 120 and 312.
        // The text is upper-cased to meet UPPER(DESCRICAO).
        c.sql += codigo ? u" AND CAST(CODIGO AS VARCHAR(12))"_s + db::likeOperator()
                        : u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
        c.params << db::likeContains(texto.toUpper());
    } else if (codigo) {
        bool ok = false;
        const int n = texto.toInt(&ok);
        c.sql += u" AND CODIGO = ?"_s;
        // Text that is empty, not a number or too large for an int becomes -1, which keeps the
        // statement valid and finds nothing as long as no row has that code.
        c.params << (ok ? n : -1);
    } else {
        // The column needs no UPPER here because gravaCadastro stores descriptions in upper case;
        // only the typed text is converted.
        c.sql += u" AND DESCRICAO = ?"_s;
        c.params << texto.toUpper();
    }
    c.sql += u" ORDER BY "_s + coluna;
    return c;
}

// Collects the first column of the result; a null value becomes an empty line.
QStringList linhas(db::Database &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << q.value(0).toString();
    return out;
}

// Expects the code in the first column and the name in the second. A null name leaves "12 - ", so
// the customer still appears by his code.
QStringList clientesEmLinhas(db::Database &db, const QString &sql, const QVariantList &params)
{
    QStringList out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out << q.value(0).toString() + u" - "_s + q.value(1).toString();
    return out;
}

// Two items "A" and "B" give "* A\n* B\n". The closing line break is part of the result, and the
// messages count on it for their spacing; an empty list gives an empty text.
QString listaEmLinhas(const QStringList &itens)
{
    QString out;
    for (const QString &i : itens)
        out += u"* "_s + i + u'\n';
    return out;
}

// For 3 it returns "?, ?, ?". The caller must append exactly as many parameters. Zero would leave
// "IN ()", so the link changes return early on an empty list.
QString marcadores(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << u"?"_s;
    return m.join(u", "_s);
}

} // namespace

Consulta PesquisaRedes(int empresa, OpcaoPesquisa opcao, const QString &texto, bool semelhanca,
                       bool todos)
{
    return pesquisaCadastro(u"TREDES"_s, empresa, opcao, texto, semelhanca, todos);
}

Consulta PesquisaGruposEconomicos(int empresa, OpcaoPesquisa opcao, const QString &texto,
                                  bool semelhanca, bool todos)
{
    return pesquisaCadastro(u"TGRUPO_ECONOMICO"_s, empresa, opcao, texto, semelhanca, todos);
}

int GravaRede(db::Database &db, int empresa, const Operador &op, const CadastroDescricao &r)
{
    return gravaCadastro(db, empresa, op, kItemRedes, u"TREDES"_s, r);
}

VinculosRede LeVinculosRede(db::Database &db, int empresa, int rede)
{
    VinculosRede v;
    v.tabelasFrete = linhas(db,
                            u"SELECT DESCRICAO FROM LG_TABELA_FRETE WHERE COD_EMP = ? AND"
                            " COD_REDE = ? ORDER BY COD_FRETE"_s,
                            {empresa, rede});
    // The LEFT JOIN keeps a negotiation row whose customer is not in TCLIENTES; he is then listed
    // with an empty name.
    v.clientesNegociacao = clientesEmLinhas(
        db,
        u"SELECT N.COD_CLI, C.NOME_FANTASIA FROM VD_NEGOCPRECO_REDE_CLIENTE N"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = N.COD_EMP AND C.COD_CLI = N.COD_CLI"
        " WHERE N.COD_EMP = ? AND N.COD_REDE = ? ORDER BY N.COD_CLI"_s,
        {empresa, rede});
    v.clientes = clientesEmLinhas(db,
                                  u"SELECT COD_CLI, NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = ?"
                                  " AND REDE = ? ORDER BY COD_CLI"_s,
                                  {empresa, rede});
    return v;
}

// Builds the refusal for whatever list it gets, even an empty one, so the caller tests for freight
// tables first.
QString MensagemTabelasFrete(const QStringList &tabelas)
{
    return u"Existe vínculo desta rede com a(s) tabela(s): \n"_s + listaEmLinhas(tabelas) +
           u"\nImpossível excluir registro!"_s;
}

// A customer tied both by the negotiation and by his own REDE appears in both lists. Freight
// tables are left out because they refuse the deletion instead of asking about it.
QString PerguntaVinculosRede(const VinculosRede &v)
{
    QString texto;
    if (!v.clientesNegociacao.isEmpty())
        texto += u"Existe vínculo desta rede através da Negociação de Preços por Rede com o(s)"
                 " cliente(s): \n"_s +
                 listaEmLinhas(v.clientesNegociacao) + u'\n';
    if (!v.clientes.isEmpty())
        texto += u"Existe vínculo desta rede com o(s) cliente(s): \n"_s +
                 listaEmLinhas(v.clientes) + u'\n';
    if (texto.isEmpty())
        return texto;
    return texto + u"Deseja realmente excluir esse registro?"_s;
}

// Any type other than 0 takes the second branch. It neither checks a right nor opens a
// transaction; ExcluiRede does both around it.
void SP_ERP_EXCLUI_VINCULO_REDE(db::Database &db, int PCOD_EMP, int PCOD_REDE, int PTIPO_EXCL)
{
    if (PTIPO_EXCL == 0)
        db.exec(u"DELETE FROM VD_NEGOCPRECO_REDE_CLIENTE WHERE COD_EMP = ? AND COD_REDE = ?"_s,
                {PCOD_EMP, PCOD_REDE});
    else
        db.exec(u"UPDATE TCLIENTES SET REDE = NULL WHERE COD_EMP = ? AND REDE = ?"_s,
                {PCOD_EMP, PCOD_REDE});
}

void ExcluiRede(db::Database &db, int empresa, const Operador &op, int rede)
{
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenu, kItemRedes, app::Direito::Excluir);
    numaTransacao(db, [&] {
        // Read inside the transaction, since a freight table may have been tied after the user was
        // asked. The error leaves the body before the first delete.
        const QStringList fretes = LeVinculosRede(db, empresa, rede).tabelasFrete;
        if (!fretes.isEmpty())
            throw Error(MensagemTabelasFrete(fretes));
        // Both link kinds go before the TREDES row, so that no customer or negotiation is left
        // naming a network that is gone.
        SP_ERP_EXCLUI_VINCULO_REDE(db, empresa, rede, 0);
        SP_ERP_EXCLUI_VINCULO_REDE(db, empresa, rede, 1);
        db.exec(u"DELETE FROM TREDES WHERE COD_EMP = ? AND CODIGO = ?"_s, {empresa, rede});
    });
}

int GravaGrupoEconomico(db::Database &db, int empresa, const Operador &op,
                        const CadastroDescricao &g)
{
    return gravaCadastro(db, empresa, op, kItemGruposEconomicos, u"TGRUPO_ECONOMICO"_s, g);
}

QStringList ClientesDoGrupoEconomico(db::Database &db, int empresa, int grupo)
{
    return clientesEmLinhas(db,
                            u"SELECT COD_CLI, NOME_FANTASIA FROM TCLIENTES WHERE COD_EMP = ? AND"
                            " GRUPO_ECONOMICO = ? ORDER BY COD_CLI"_s,
                            {empresa, grupo});
}

QString PerguntaExclusaoGrupo(const QStringList &clientes)
{
    if (clientes.isEmpty())
        return QString();
    return u"Existe vínculo deste Grupo Econômico com o(s) cliente(s): \n"_s +
           listaEmLinhas(clientes) + u"\nDeseja realmente excluir esse registro?"_s;
}

void SP_ERP_EXCLUI_VINCULO_GRUPO_ECONOMICO(db::Database &db, int PCOD_EMP, int PCOD_GRUPO)
{
    db.exec(u"UPDATE TCLIENTES SET GRUPO_ECONOMICO = NULL WHERE COD_EMP = ? AND"
            " GRUPO_ECONOMICO = ?"_s,
            {PCOD_EMP, PCOD_GRUPO});
}

void ExcluiGrupoEconomico(db::Database &db, int empresa, const Operador &op, int grupo)
{
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenu, kItemGruposEconomicos,
                      app::Direito::Excluir);
    // Clearing the customers and deleting the group share one transaction: a failure in the second
    // statement must not leave the customers unlinked from a group that still exists.
    numaTransacao(db, [&] {
        SP_ERP_EXCLUI_VINCULO_GRUPO_ECONOMICO(db, empresa, grupo);
        db.exec(u"DELETE FROM TGRUPO_ECONOMICO WHERE COD_EMP = ? AND CODIGO = ?"_s,
                {empresa, grupo});
    });
}

// An empty text counts as no filter here, unlike in pesquisaCadastro, and the order stays in
// either case.
Consulta ClientesSemGrupo(int empresa, OpcaoCliente opcao, const QString &texto, bool semelhanca,
                          bool todos)
{
    Consulta c{u"SELECT COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ FROM TCLIENTES WHERE"
               " COD_EMP = ? AND GRUPO_ECONOMICO IS NULL"_s,
               {empresa}};
    if (!todos && !texto.isEmpty()) {
        // Anything other than the two names searches by CNPJ.
        const QString coluna = opcao == OpcaoCliente::NomeFantasia ? u"NOME_FANTASIA"_s
                               : opcao == OpcaoCliente::RazaoSocial ? u"RAZAO_SOCIAL"_s
                                                                    : u"CNPJ"_s;
        if (semelhanca) {
            c.sql += u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
            c.params << db::likeContains(texto.toUpper());
        } else {
            // The exact search compares the text as typed, so case and punctuation must match the
            // stored value; only the search by similarity ignores case.
            c.sql += u" AND "_s + coluna + u" = ?"_s;
            c.params << texto;
        }
    }
    c.sql += u" ORDER BY COD_CLI, RAZAO_SOCIAL"_s;
    return c;
}

Consulta ClientesComGrupo(int empresa, int grupo)
{
    return {u"SELECT COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, GRUPO_ECONOMICO FROM TCLIENTES"
            " WHERE COD_EMP = ? AND GRUPO_ECONOMICO = ? ORDER BY COD_CLI, RAZAO_SOCIAL"_s,
            {empresa, grupo}};
}

int VinculaClientesGrupo(db::Database &db, int empresa, const Operador &op, int grupo,
                         const QList<int> &clientes)
{
    // Checked even for an empty list, so a user without the right is refused in either case.
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenu, kItemGruposEconomicos,
                      app::Direito::Alterar);
    if (clientes.isEmpty())
        return 0;
    int feitos = 0;
    numaTransacao(db, [&] {
        // The order follows the placeholders: group, name, date, company, then the customers.
        // Group 3, company 1 and customers 7 and 9 give {3, name, date, 1, 7, 9} with "IN (?, ?)".
        // The list is built inside the body so that a retry does not append the codes twice.
        QVariantList params{grupo, op.nome, db::DataServidor(db).date(), empresa};
        for (int c : clientes)
            params << c;
        // A customer linked meanwhile by another user keeps his group.
        feitos = db.exec(u"UPDATE TCLIENTES SET GRUPO_ECONOMICO = ?, USUARIO = ?,"
                                 " DT_ALTERACAO = ? WHERE COD_EMP = ? AND GRUPO_ECONOMICO IS NULL"
                                 " AND COD_CLI IN ("_s +
                                     marcadores(clientes.size()) + u")"_s,
                                 params)
                     .numRowsAffected();
    });
    // Fewer than the list's size when a customer already had a group, belongs to another company
    // or was listed twice.
    return feitos;
}

int DesvinculaClientesGrupo(db::Database &db, int empresa, const Operador &op, int grupo,
                            const QList<int> &clientes)
{
    app::exigeDireito(db, empresa, op.codigo, kSistema, kMenu, kItemGruposEconomicos,
                      app::Direito::Alterar);
    if (clientes.isEmpty())
        return 0;
    int feitos = 0;
    numaTransacao(db, [&] {
        // The group comes after the company here, because the NULL is written in the statement and
        // the group only filters: a customer moved to another group meanwhile is left there.
        QVariantList params{op.nome, db::DataServidor(db).date(), empresa, grupo};
        for (int c : clientes)
            params << c;
        feitos = db.exec(u"UPDATE TCLIENTES SET GRUPO_ECONOMICO = NULL, USUARIO = ?,"
                                 " DT_ALTERACAO = ? WHERE COD_EMP = ? AND GRUPO_ECONOMICO = ?"
                                 " AND COD_CLI IN ("_s +
                                     marcadores(clientes.size()) + u")"_s,
                                 params)
                     .numRowsAffected();
    });
    return feitos;
}

} // namespace tarvo::integrations
