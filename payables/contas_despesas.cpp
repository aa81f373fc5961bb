/*
 * Maintains expense groups, expense accounts and the links that say which users may see an
 * account, and builds the queries and lookups their windows use. Each write checks its input and
 * the user's right first, then hands its statements to numaTransacao, which may run them more than
 * once. The Pesquisa functions touch no database: they return SQL with its parameters in matching
 * order for the caller to run. The digit searches share one prefix helper and answer with a code
 * or nothing.
 */
#include "payables/contas_despesas.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// The rights are looked up under this system name, menu and item, so a changed value would check
// the right of a different routine.
const QString kSistema = u"Contas a Pagar"_s;
constexpr int kMenu = 1;
constexpr int kItemContas = 1;
constexpr int kItemGrupos = 5;

// An absent value becomes a null that still carries the integer type, so the binding knows the
// column's type even when there is no number.
QVariant opcional(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant(QMetaType(QMetaType::Int));
}

// Emptiness is judged on the trimmed text but the width on the text as typed, so trailing blanks
// count towards the limit: 30 letters and one blank are refused for a width of 30. An optional
// field may be empty yet still has to fit.
void exigeTexto(const QString &campo, const QString &texto, int largura, bool obrigatorio)
{
    if (obrigatorio && texto.trimmed().isEmpty())
        throw Error(u"%1 deve ser preenchido(a) !"_s.arg(campo));
    if (texto.size() > largura)
        throw Error(
            u"O campo %1 aceita até %2 caracteres (informados %3)."_s.arg(campo).arg(largura).arg(
                texto.size()));
}

// Runs `corpo` in one transaction, retried when another workstation raced it.
void numaTransacao(db::Database &db, const std::function<void()> &corpo)
{
    // The transaction is opened inside the retried body so that each attempt starts a fresh one.
    // The body can therefore run several times and must compute its results anew on each run, not
    // build on what an earlier attempt left in captured variables.
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        corpo();
        tx.commit();
    });
}

// Changing who may see an account counts as altering the account, so the four link writes below
// ask for this right, not for inclusion or deletion.
void exigeAlteracaoConta(db::Database &db, int empresa, int usuario)
{
    app::exigeDireito(db, empresa, usuario, kSistema, kMenu, kItemContas, app::Direito::Alterar);
}

} // namespace

// Code 0 asks for the right to include and any other code for the right to alter. Both checks come
// before the transaction, so a refused save takes no number.
int GravaGrupoDespesa(db::Database &db, int empresa, int usuario, const GrupoDespesa &g)
{
    exigeTexto(u"Descrição"_s, g.nome, 40, true);
    app::exigeDireito(db, empresa, usuario, kSistema, kMenu, kItemGrupos,
                      g.codigo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    int codigo = g.codigo;
    numaTransacao(db, [&] {
        // The test reads the caller's code, not the local one. After a failed first attempt the
        // local variable already holds a number, and testing it would turn the retry of a new
        // group into an update.
        if (g.codigo == 0) {
            codigo = app::ProximoCodigo(db, u"COD_GRUPO"_s, u"CP_GRUPO_CTADESP"_s);
            db.exec(u"INSERT INTO CP_GRUPO_CTADESP (COD_EMP, COD_GRUPO, NOME) VALUES (?, ?, ?)"_s,
                    {empresa, codigo, g.nome.trimmed()});
        } else {
            db.exec(u"UPDATE CP_GRUPO_CTADESP SET NOME = ? WHERE COD_EMP = ? AND COD_GRUPO = ?"_s,
                    {g.nome.trimmed(), empresa, g.codigo});
        }
    });
    return codigo;
}

int GravaContaDespesa(db::Database &db, int empresa, int usuario, const ContaDespesa &c)
{
    exigeTexto(u"Descrição"_s, c.descricao, 30, true);
    exigeTexto(u"Cód. Int. CTB"_s, c.codIntCtb, 15, false);
    app::exigeDireito(db, empresa, usuario, kSistema, kMenu, kItemContas,
                      c.codigo == 0 ? app::Direito::Incluir : app::Direito::Alterar);
    // Only S, blanks around it ignored, restricts the account to its linked users; an empty text,
    // a lowercase s or anything else is stored as N.
    const QString visivel = c.habVisulPorUsuario.trimmed() == u"S"_s ? u"S"_s : u"N"_s;
    int codigo = c.codigo;
    numaTransacao(db, [&] {
        // One list serves both statements, so its order must match the first seven columns of the
        // INSERT and the SET clause of the UPDATE alike. Company and code are appended last, as
        // the final two columns of the one and the WHERE of the other. A new column has to be
        // added in all three places.
        const QVariantList valores{c.descricao.trimmed(),  opcional(c.grupo),
                                   c.codIntCtb.trimmed(),  opcional(c.contaResultadoRed),
                                   opcional(c.histPadrao), visivel,
                                   opcional(c.rateioCusto)};
        if (c.codigo == 0) {
            // The number is taken again on each attempt, so a retry does not reuse one that
            // another workstation may have taken meanwhile.
            codigo = app::ProximoCodigo(db, u"COD_CONTA"_s, u"CP_CONTASDESP"_s);
            db.exec(u"INSERT INTO CP_CONTASDESP (DESCRICAO, COD_GRUPO, COD_INTCTB,"
                    " CONTA_RESULTADO_RED, COD_HIST_PADRAO, HAB_VISUL_POR_USUARIO, RATEIO_CUSTO,"
                    " COD_EMP, COD_CONTA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{empresa, codigo});
        } else {
            db.exec(u"UPDATE CP_CONTASDESP SET DESCRICAO = ?, COD_GRUPO = ?, COD_INTCTB = ?,"
                    " CONTA_RESULTADO_RED = ?, COD_HIST_PADRAO = ?, HAB_VISUL_POR_USUARIO = ?,"
                    " RATEIO_CUSTO = ? WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                    valores + QVariantList{empresa, c.codigo});
        }
    });
    return codigo;
}

// In titles flagged D, COD_FORN holds an expense account instead of a supplier, hence the flag in
// the condition; without it, a supplier with the same number would block the deletion.
bool ContaDespesaGerouTitulos(db::Database &db, int conta)
{
    return db.scalar(u"SELECT COUNT(*) FROM CP_TITULOS WHERE FLAG = 'D' AND COD_FORN = ?"_s,
                     {conta})
               .toInt() > 0;
}

void ExcluiContaDespesa(db::Database &db, int empresa, int usuario, int conta)
{
    app::exigeDireito(db, empresa, usuario, kSistema, kMenu, kItemContas, app::Direito::Excluir);
    numaTransacao(db, [&] {
        // Checked inside the transaction and ahead of both deletes, so a refusal leaves the links
        // and the account in place, and a retry looks at the titles again.
        if (ContaDespesaGerouTitulos(db, conta))
            throw Error(u"Não é possível excluir uma despesa que gerou títulos!"_s);
        // The links go before the account, so that no link is left pointing to an account that is
        // gone.
        db.exec(u"DELETE FROM CP_CONTASDESP_USUARIOS WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                {empresa, conta});
        db.exec(u"DELETE FROM CP_CONTASDESP WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                {empresa, conta});
    });
}

db::RowSet UsuariosSemPermissaoConta(db::Database &db, int empresa, int conta)
{
    QSqlQuery q = db.exec(u"SELECT U.COD_USER, U.NOME FROM TUSUARIOS U WHERE U.COD_EMPRESA = ?"
                          " AND NOT EXISTS (SELECT 1 FROM CP_CONTASDESP_USUARIOS L"
                          " WHERE L.COD_EMP = U.COD_EMPRESA AND L.COD_CONTA = ?"
                          " AND L.COD_USER = U.COD_USER) ORDER BY U.NOME, U.COD_USER"_s,
                          {empresa, conta});
    return db::RowSet::fromQuery(q);
}

// The inner join leaves out links whose user is no longer registered in the company; such links
// stay in the table until they are removed.
db::RowSet UsuariosComPermissaoConta(db::Database &db, int empresa, int conta)
{
    QSqlQuery q = db.exec(u"SELECT U.COD_USER, U.NOME FROM CP_CONTASDESP_USUARIOS L JOIN"
                          " TUSUARIOS U ON (U.COD_EMPRESA = L.COD_EMP AND U.COD_USER = L.COD_USER)"
                          " WHERE L.COD_EMP = ? AND L.COD_CONTA = ? ORDER BY U.NOME, U.COD_USER"_s,
                          {empresa, conta});
    return db::RowSet::fromQuery(q);
}

void IncluiUsuarioConta(db::Database &db, int empresa, int usuario, int conta, int codUser)
{
    exigeAlteracaoConta(db, empresa, usuario);
    numaTransacao(db, [&] {
        // Selecting the values under NOT EXISTS makes a repeated inclusion harmless: a user
        // already linked adds no row and raises no error. The three keys are bound twice, first
        // for the row and then for the test. The casts give the placeholders of the select list a
        // type, since no column there supplies one.
        db.exec(u"INSERT INTO CP_CONTASDESP_USUARIOS (COD_EMP, COD_CONTA, COD_USER)"
                " SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER)"
                " WHERE NOT EXISTS (SELECT 1 FROM CP_CONTASDESP_USUARIOS WHERE COD_EMP = ?"
                " AND COD_CONTA = ? AND COD_USER = ?)"_s,
                {empresa, conta, codUser, empresa, conta, codUser});
    });
}

void IncluiTodosUsuariosConta(db::Database &db, int empresa, int usuario, int conta)
{
    exigeAlteracaoConta(db, empresa, usuario);
    numaTransacao(db, [&] {
        // The values bound are the company and account of the new rows, then the company whose
        // users are read, then the account tested for links. Running it again adds only the users
        // who still have none.
        db.exec(u"INSERT INTO CP_CONTASDESP_USUARIOS (COD_EMP, COD_CONTA, COD_USER)"
                " SELECT DISTINCT CAST(? AS INTEGER), CAST(? AS INTEGER), U.COD_USER FROM "
                "TUSUARIOS U WHERE U.COD_EMPRESA = ?"
                " AND NOT EXISTS (SELECT 1 FROM CP_CONTASDESP_USUARIOS L WHERE L.COD_CONTA = ?"
                " AND L.COD_USER = U.COD_USER)"_s,
                {empresa, conta, empresa, conta});
    });
}

void RemoveUsuarioConta(db::Database &db, int empresa, int usuario, int conta, int codUser)
{
    exigeAlteracaoConta(db, empresa, usuario);
    numaTransacao(db, [&] {
        db.exec(u"DELETE FROM CP_CONTASDESP_USUARIOS WHERE COD_EMP = ? AND COD_CONTA = ?"
                " AND COD_USER = ?"_s,
                {empresa, conta, codUser});
    });
}

void RemoveTodosUsuariosConta(db::Database &db, int empresa, int usuario, int conta)
{
    exigeAlteracaoConta(db, empresa, usuario);
    numaTransacao(db, [&] {
        // Works on the links alone, without joining the users, so links of users no longer
        // registered are removed too.
        db.exec(u"DELETE FROM CP_CONTASDESP_USUARIOS WHERE COD_EMP = ? AND COD_CONTA = ?"_s,
                {empresa, conta});
    });
}

void ExcluiGrupoDespesa(db::Database &db, int empresa, int usuario, int grupo)
{
    app::exigeDireito(db, empresa, usuario, kSistema, kMenu, kItemGrupos, app::Direito::Excluir);
    numaTransacao(db, [&] {
        // The accounts of the group are not touched; the outer join in PesquisaContasDespesas is
        // what keeps them in the list afterwards.
        db.exec(u"DELETE FROM CP_GRUPO_CTADESP WHERE COD_EMP = ? AND COD_GRUPO = ?"_s,
                {empresa, grupo});
    });
}

namespace {

// The filter on one column: a code compares numbers (or its text, "Por Semelhança"); a text
// equals or contains the typed one. Only digits reach a code.
void filtra(ConsultaDespesas &c, const QString &coluna, bool codigo, const QString &texto,
            bool semelhanca)
{
    // An exact code is bound as a number: "12" looks for 12, while "1a" does not convert and looks
    // for -1, which leaves the list empty where a dropped filter would show everything.
    if (codigo && !semelhanca) {
        bool ok = false;
        const int n = texto.toInt(&ok);
        c.sql += u" AND "_s + coluna + u" = ?"_s;
        c.params << (ok ? n : -1);
    } else if (semelhanca) {
        // By likeness, a code is compared through its text, so "12" finds 12, 112 and 120. A text
        // has both sides put in upper case, which makes that search ignore case, unlike the exact
        // comparison below.
        c.sql += codigo ? u" AND CAST("_s + coluna + u" AS VARCHAR(12))"_s + db::likeOperator()
                        : u" AND UPPER("_s + coluna + u")"_s + db::likeOperator();
        c.params << db::likeContains(texto.toUpper());
    } else {
        c.sql += u" AND "_s + coluna + u" = ?"_s;
        c.params << texto;
    }
}

} // namespace

// The company is the first parameter and filtra appends its own after it, in the order of the
// placeholders. An empty text drops the filter just as asking for all does. An option other than
// the code searches by name.
ConsultaDespesas PesquisaGruposDespesas(int empresa, OpcaoPesquisaDespesa opcao,
                                        const QString &texto, bool semelhanca, bool todos)
{
    ConsultaDespesas c{u"SELECT COD_EMP, COD_GRUPO, NOME FROM CP_GRUPO_CTADESP WHERE COD_EMP = ?"_s,
                       {empresa}};
    const bool codigo = opcao == OpcaoPesquisaDespesa::Codigo;
    if (!todos && !texto.isEmpty())
        filtra(c, codigo ? u"COD_GRUPO"_s : u"NOME"_s, codigo, texto, semelhanca);
    c.sql += codigo ? u" ORDER BY COD_GRUPO"_s : u" ORDER BY NOME, COD_GRUPO"_s;
    return c;
}

ConsultaDespesas PesquisaContasDespesas(int empresa, OpcaoPesquisaDespesa opcao,
                                        const QString &texto, bool semelhanca, bool todos)
{
    ConsultaDespesas c{
        u"SELECT C.COD_EMP, C.COD_CONTA, C.DESCRICAO, C.COD_GRUPO, G.NOME AS DESC_GRUPO,"
        " C.COD_INTCTB, C.CONTA_RESULTADO_RED, C.COD_HIST_PADRAO, C.HAB_VISUL_POR_USUARIO,"
        " C.RATEIO_CUSTO FROM CP_CONTASDESP C LEFT JOIN CP_GRUPO_CTADESP G ON"
        " (G.COD_EMP = C.COD_EMP AND G.COD_GRUPO = C.COD_GRUPO) WHERE C.COD_EMP = ?"_s,
        {empresa}};
    const bool codigo = opcao == OpcaoPesquisaDespesa::Codigo;
    // Filtering by group name also drops the accounts without a group, since their joined name is
    // NULL and matches nothing.
    if (!todos && !texto.isEmpty())
        filtra(c,
               codigo                                   ? u"C.COD_CONTA"_s
               : opcao == OpcaoPesquisaDespesa::Grupo ? u"G.NOME"_s
                                                        : u"C.DESCRICAO"_s,
               codigo, texto, semelhanca);
    // The code closes the order by description, so accounts with equal descriptions keep a fixed
    // sequence.
    c.sql += codigo ? u" ORDER BY C.COD_CONTA"_s : u" ORDER BY C.DESCRICAO, C.COD_CONTA"_s;
    return c;
}

// Lists analytic accounts even when they have no COD_REDUZIDO; ContaResultadoPorDigitos skips
// those, as it would have no code to return.
db::RowSet ContasResultadoAnaliticas(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_REDUZIDO, COD_CONTA, DESCRICAO FROM TS_CONTARESULTADO"
                          " WHERE COD_EMP = ? AND FLAG_SINTANALIT = 'A' ORDER BY COD_CONTA"_s,
                          {empresa});
    return db::RowSet::fromQuery(q);
}

db::RowSet HistoricosPadrao(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_HIST, APELIDO, DESCRICAO FROM TS_HISTORICOPADRAO"
                          " WHERE COD_EMP = ? ORDER BY COD_HIST"_s,
                          {empresa});
    return db::RowSet::fromQuery(q);
}

namespace {

std::optional<int> primeiroPorPrefixo(db::Database &db, const QString &sql, int empresa,
                                      const QString &digitos)
{
    // QChar::isDigit also accepts the digits of other scripts, so the second test keeps only 0 to
    // 9. An empty text passes the loop and goes on as an empty prefix.
    for (const QChar ch : digitos)
        if (!ch.isDigit() || ch.unicode() > 127)
            return std::nullopt;
    const QVariant v = db.scalar(sql, {empresa, db::likeStartsWith(digitos)});
    // A null or invalid value means no row matched, and it must not reach toInt, which would turn
    // it into code 0.
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return v.toInt();
}

} // namespace

// The first match is taken in order of COD_CONTA, as in the list, so the result need not be the
// lowest COD_REDUZIDO that begins with the digits.
std::optional<int> ContaResultadoPorDigitos(db::Database &db, int empresa, const QString &digitos)
{
    return primeiroPorPrefixo(
        db,
        u"SELECT COD_REDUZIDO FROM TS_CONTARESULTADO WHERE COD_EMP = ? AND FLAG_SINTANALIT = 'A'"
        " AND COD_REDUZIDO IS NOT NULL AND CAST(COD_REDUZIDO AS VARCHAR(12))"_s +
            db::likeOperator() + u" ORDER BY COD_CONTA LIMIT 1"_s,
        empresa, digitos);
}

// The prefix is matched on text but the order is by the code itself: with 2, 10 and 15 stored,
// typing 1 gives 10.
std::optional<int> HistoricoPorDigitos(db::Database &db, int empresa, const QString &digitos)
{
    return primeiroPorPrefixo(db,
                              u"SELECT COD_HIST FROM TS_HISTORICOPADRAO WHERE COD_EMP = ? AND"
                              " CAST(COD_HIST AS VARCHAR(12))"_s +
                                  db::likeOperator() + u" ORDER BY COD_HIST LIMIT 1"_s,
                              empresa, digitos);
}

} // namespace tarvo::payables
