/*
 * Validates, stores, deletes and lists employees, expense types and financial sheet entries of the
 * DP_ tables. A save checks its input, then sizes and rights, and writes inside a transaction that
 * is retried on a conflict. What the user can correct comes back as a RecusaRH holding a message
 * and, where one applies, a column name; an empty one means accepted. The Consulta functions only
 * build SQL with its parameters, which the matching search functions then run. No state is kept
 * between calls: the caller's struct carries the data, and a code or SEQ of 0 in it turns the save
 * into an insert.
 */
#include "hr/depto_pessoal.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// Gives nothing back to test, so a missing right can stop the caller only by an exception. Each
// caller therefore places it ahead of its writes.
void exigeRotina(db::Database &db, const UsuarioRH &quem, int item, app::Direito d)
{
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaDeptoPessoal(), 1, item, d);
}

// The row's company, or nullopt when there is no such row.
std::optional<int> empresaDaLinha(db::Database &db, const QString &tabela, const QString &coluna,
                                  int codigo)
{
    // Table and column names cannot be bound as parameters, so they enter through arg() and must
    // be constants of the code, never typed text.
    QSqlQuery q = db.exec(u"SELECT COD_EMP FROM %1 WHERE %2 = ?"_s.arg(tabela, coluna), {codigo});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

// False for another company's row and also for a row that does not exist, so callers give the same
// message in both cases.
bool daEmpresa(db::Database &db, const QString &tabela, const QString &coluna, int codigo,
               int empresa)
{
    const std::optional<int> e = empresaDaLinha(db, tabela, coluna, codigo);
    return e && *e == empresa;
}

// An invalid QVariant is bound as SQL NULL, so a missing customer is stored as NULL and not as 0.
QVariant opcional(const std::optional<int> &v)
{
    return v ? QVariant(*v) : QVariant();
}

db::RowSet rows(db::Database &db, const QString &sql, const QVariantList &params)
{
    QSqlQuery q = db.exec(sql, params);
    return db::RowSet::fromQuery(q);
}

} // namespace

// The first failing check decides the answer. A salary of 0 passes, since only an absent value is
// refused. GravaColaboradorDP relies on these checks when it dereferences the salary and the date.
RecusaRH ValidaColaboradorDP(const ColaboradorDP &c)
{
    if (c.nome.trimmed().isEmpty())
        return {u"Informe o Nome do Colaborador"_s, u"NOME"_s};
    if (!c.salarioAtual)
        return {u"Informe o Salário Atual do Colaborador"_s, u"SALARIO_ATUAL"_s};
    if (!lerDataBR(c.admissao.trimmed()))
        return {u"Informe a Data de Admissão"_s, u"DT_ADIMISSAO"_s};
    return {};
}

// A blank name returns without a query. Otherwise the name is compared as given, untrimmed, and
// when several customers share it the lowest COD_CLI wins.
std::optional<int> ClienteDoColaborador(db::Database &db, int empresa, const QString &nome)
{
    if (nome.trimmed().isEmpty())
        return std::nullopt;
    QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? AND NOME_FANTASIA = ?"
                          " ORDER BY COD_CLI LIMIT 1"_s,
                          {empresa, nome});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toInt();
}

QString MensagemEmpresaColaborador()
{
    return u"Não é permitido alterar ou excluír este colaborador porque o Código da Empresa que"
           " está logado é diferente da empresa cadastrada"_s;
}

QString MensagemEmpresaDespesa()
{
    return u"Não é permitido alterar ou excluír esta despesa porque o Código da Empresa que está"
           " logado é diferente da empresa cadastrada"_s;
}

// Changes the caller's struct: the name is trimmed and put in upper case, and a new employee
// receives its code and branch.
RecusaRH GravaColaboradorDP(db::Database &db, ColaboradorDP &c, const UsuarioRH &quem)
{
    RecusaRH r = ValidaColaboradorDP(c);
    if (!r.aceita())
        return r;
    // Upper case comes before the size check because it can lengthen a text ("ß" becomes "SS"),
    // and the limit of 50 concerns what is stored.
    c.nome = c.nome.trimmed().toUpper();
    exigeTamanho(u"NOME"_s, c.nome, 50);
    exigeTamanho(u"TELEFONE"_s, c.telefone.trimmed(), 15);
    exigeTamanho(u"USUARIO"_s, quem.apelido, 30);
    // Fixed before the transaction, since c.codigo stops being 0 once a code is reserved and a
    // retry must still take the insert path.
    const bool novo = c.codigo == 0;
    exigeRotina(db, quem, kItemDpColaborador, novo ? app::Direito::Incluir : app::Direito::Alterar);
    // ValidaColaboradorDP has already read this same trimmed text as a date, so the result is
    // dereferenced without a test.
    const QDate admissao = *lerDataBR(c.admissao.trimmed());
    const int original = c.codigo;
    db::runWithRetries(db, [&] {
        // Each attempt starts from the state before the save: a code reserved by a failed attempt,
        // say 57, goes back to 0, and an earlier refusal is cleared.
        c.codigo = original;
        r = {};
        db::Transaction tx(db);
        // The order follows the first eight placeholders of both statements. Company and code are
        // appended after them, which fits the end of the INSERT as well as the WHERE of the
        // UPDATE. An invalid dismissal date becomes NULL.
        const QVariantList valores{c.nome, c.telefone.trimmed(), *c.salarioAtual, admissao,
                                   c.demissao.isValid() ? QVariant(c.demissao) : QVariant(),
                                   opcional(c.codCli), quem.apelido, QDate::currentDate()};
        if (novo) {
            c.codigo = app::ProximoCodigo(db, u"COD_COL"_s, u"DP_COLABORADOR"_s);
            c.filial = quem.filial;
            db.exec(u"INSERT INTO DP_COLABORADOR (NOME, TELEFONE, SALARIO_ATUAL, DT_ADIMISSAO,"
                    " DT_DEMISSAO, COD_CLI, USUARIO, DATA_ULT_ALT, COD_EMP, COD_COL, COD_FIL)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{quem.empresa, c.codigo, c.filial});
        } else {
            // Checked in the same transaction as the UPDATE that depends on it. The return skips
            // commit(), and this attempt has written nothing by then.
            if (!daEmpresa(db, u"DP_COLABORADOR"_s, u"COD_COL"_s, c.codigo, quem.empresa)) {
                r = {MensagemEmpresaColaborador(), {}};
                return;
            }
            // COD_FIL is left out: an altered employee keeps the branch it was created in.
            db.exec(u"UPDATE DP_COLABORADOR SET NOME = ?, TELEFONE = ?, SALARIO_ATUAL = ?,"
                    " DT_ADIMISSAO = ?, DT_DEMISSAO = ?, COD_CLI = ?, USUARIO = ?, DATA_ULT_ALT = ?"
                    " WHERE COD_EMP = ? AND COD_COL = ?"_s,
                    valores + QVariantList{quem.empresa, c.codigo});
        }
        tx.commit();
    });
    return r;
}

// The company check runs before the right, so a missing row or one of another company gives the
// refusal text whatever the user's rights are.
RecusaRH ExcluiColaboradorDP(db::Database &db, int codigo, const UsuarioRH &quem)
{
    if (!daEmpresa(db, u"DP_COLABORADOR"_s, u"COD_COL"_s, codigo, quem.empresa))
        return {MensagemEmpresaColaborador(), {}};
    exigeRotina(db, quem, kItemDpColaborador, app::Direito::Excluir);
    db.exec(u"DELETE FROM DP_COLABORADOR WHERE COD_EMP = ? AND COD_COL = ?"_s,
            {quem.empresa, codigo});
    return {};
}

// The name is normalised before it is tested, so one made of spaces becomes empty and is refused.
// The rest follows the steps of GravaColaboradorDP, including the reset at each retry.
RecusaRH GravaTipoDespesa(db::Database &db, TipoDespesa &t, const UsuarioRH &quem)
{
    t.nome = t.nome.trimmed().toUpper();
    if (t.nome.isEmpty())
        return {u"Informe o Nome da despesa"_s, u"NOME"_s};
    exigeTamanho(u"NOME"_s, t.nome, 50);
    exigeTamanho(u"USUARIO"_s, quem.apelido, 30);
    const bool novo = t.codigo == 0;
    exigeRotina(db, quem, kItemDpTipoDespesa, novo ? app::Direito::Incluir : app::Direito::Alterar);
    const int original = t.codigo;
    RecusaRH r;
    db::runWithRetries(db, [&] {
        t.codigo = original;
        r = {};
        db::Transaction tx(db);
        if (novo) {
            t.codigo = app::ProximoCodigo(db, u"COD_TIPO"_s, u"DP_TIPO_DESPESA"_s);
            db.exec(u"INSERT INTO DP_TIPO_DESPESA (COD_EMP, COD_TIPO, NOME, USUARIO, DATA_ULT_ALT)"
                    " VALUES (?, ?, ?, ?, ?)"_s,
                    {quem.empresa, t.codigo, t.nome, quem.apelido, QDate::currentDate()});
        } else {
            // The refusal leaves through r, captured by reference; the lambda's own return only
            // ends the attempt without a commit.
            if (!daEmpresa(db, u"DP_TIPO_DESPESA"_s, u"COD_TIPO"_s, t.codigo, quem.empresa)) {
                r = {MensagemEmpresaDespesa(), {}};
                return;
            }
            db.exec(u"UPDATE DP_TIPO_DESPESA SET NOME = ?, USUARIO = ?, DATA_ULT_ALT = ? WHERE"
                    " COD_EMP = ? AND COD_TIPO = ?"_s,
                    {t.nome, quem.apelido, QDate::currentDate(), quem.empresa, t.codigo});
        }
        tx.commit();
    });
    return r;
}

// Does not look for sheet entries that use the type; ConsultaFicha can still list an entry whose
// type has no row.
RecusaRH ExcluiTipoDespesa(db::Database &db, int codigo, const UsuarioRH &quem)
{
    if (!daEmpresa(db, u"DP_TIPO_DESPESA"_s, u"COD_TIPO"_s, codigo, quem.empresa))
        return {MensagemEmpresaDespesa(), {}};
    exigeRotina(db, quem, kItemDpTipoDespesa, app::Direito::Excluir);
    db.exec(u"DELETE FROM DP_TIPO_DESPESA WHERE COD_EMP = ? AND COD_TIPO = ?"_s,
            {quem.empresa, codigo});
    return {};
}

db::RowSet ListaColaboradoresDP(db::Database &db, int empresa)
{
    return rows(db, u"SELECT * FROM DP_COLABORADOR WHERE COD_EMP = ? ORDER BY COD_COL"_s, {empresa});
}

db::RowSet ListaTiposDespesa(db::Database &db, int empresa)
{
    return rows(db, u"SELECT * FROM DP_TIPO_DESPESA WHERE COD_EMP = ? ORDER BY COD_TIPO"_s,
                {empresa});
}

// The position is the status number: "PAGO" stands at 1 and is stored as '1'. A change here must
// be matched in the range of ValidaLancamento, the CASE of ConsultaFicha and the texts compared in
// ConsultaPedidosColaborador.
QStringList StatusFicha()
{
    return {u"PROGRAMADO"_s, u"PAGO"_s, u"FINALIZADO"_s};
}

std::optional<ColaboradorFilial> ColaboradorDaFilial(db::Database &db, int empresa, int filial,
                                                     int codigo)
{
    QSqlQuery q = db.exec(u"SELECT COD_COL, NOME, COD_CLI FROM DP_COLABORADOR WHERE COD_EMP = ?"
                          " AND COD_FIL = ? AND COD_COL = ?"_s,
                          {empresa, filial, codigo});
    if (!q.next())
        return std::nullopt;
    ColaboradorFilial c{q.value(0).toInt(), q.value(1).toString(), std::nullopt};
    // toInt() on a NULL would give 0 and pass for a customer code, so the field stays nullopt
    // instead.
    if (!q.value(2).isNull())
        c.codCli = q.value(2).toInt();
    return c;
}

QString MensagemColaboradorInvalido()
{
    return u"Código do colaborador inválido.\rPode ser que não esteja cadastrado nesta Filial ou"
           " click no botão pesquisar"_s;
}

db::RowSet PesquisaColaboradoresFilial(db::Database &db, int empresa, int filial,
                                       const QString &texto, bool semelhanca)
{
    // Text and column are both put in upper case, so "sil" finds "JOSE DA SILVA" when semelhanca
    // is set.
    const QString t = texto.toUpper();
    // likeOperator() must supply the third placeholder, since only two are written here for three
    // parameters.
    return rows(db,
                u"SELECT COD_COL, NOME FROM DP_COLABORADOR WHERE COD_EMP = ? AND COD_FIL = ?"
                " AND UPPER(NOME)"_s +
                    db::likeOperator() + u" ORDER BY NOME, COD_COL"_s,
                {empresa, filial, semelhanca ? db::likeContains(t) : db::likeStartsWith(t)});
}

// An amount of 0 passes, as only an absent one is refused. The status range also catches the
// default -1, so an entry with no status chosen never reaches the table.
RecusaRH ValidaLancamento(const LancamentoFicha &l)
{
    if (l.tipo <= 0)
        return {u"Informe o Tipo"_s, u"COD_TIPO"_s};
    if (!lerDataBR(l.data.trimmed()))
        return {u"Informe a Data do lançamento"_s, u"DATA"_s};
    if (!l.valor)
        return {u"Informe o Valor"_s, u"VALOR"_s};
    if (l.status < 0 || l.status > 2)
        return {u"Informe o Status"_s, u"STATUS"_s};
    return {};
}

RecusaRH GravaLancamento(db::Database &db, LancamentoFicha &l, const UsuarioRH &quem)
{
    // Branch and employee are tested here because ValidaLancamento does not look at them.
    if (l.filial <= 0)
        return {u"Informe a Filial"_s, u"COD_FIL"_s};
    if (l.colaborador <= 0)
        return {u"Informe o código do Colaborador"_s, u"COD_COL"_s};
    RecusaRH r = ValidaLancamento(l);
    if (!r.aceita())
        return r;
    // The branch comes from the entry and the company from the user, so an entry may belong to a
    // branch other than the user's own.
    if (!ColaboradorDaFilial(db, quem.empresa, l.filial, l.colaborador))
        return {MensagemColaboradorInvalido(), u"COD_COL"_s};
    exigeTamanho(u"USUARIO"_s, quem.apelido, 30);
    const bool novo = l.seq == 0;
    exigeRotina(db, quem, kItemDpFichaFinanceira,
                novo ? app::Direito::Incluir : app::Direito::Alterar);
    const QDate data = *lerDataBR(l.data.trimmed());
    const int original = l.seq;
    db::runWithRetries(db, [&] {
        l.seq = original;
        db::Transaction tx(db);
        // The date is stored as midnight of its day, and the status as text, the form in which
        // ConsultaFicha compares it.
        const QVariantList valores{l.filial, l.colaborador, l.tipo, QDateTime(data, QTime(0, 0)),
                                   *l.valor, QString::number(l.status), quem.apelido,
                                   QDate::currentDate()};
        if (novo) {
            l.seq = app::ProximoCodigo(db, u"SEQ"_s, u"DP_FICHAFINANC"_s);
            db.exec(u"INSERT INTO DP_FICHAFINANC (COD_FIL, COD_COL, COD_TIPO, DATA, VALOR, STATUS,"
                    " USUARIO, DATA_ULT_ALT, COD_EMP, SEQ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    valores + QVariantList{quem.empresa, l.seq});
        } else {
            QSqlQuery q = db.exec(u"UPDATE DP_FICHAFINANC SET COD_FIL = ?, COD_COL = ?, COD_TIPO = ?,"
                                  " DATA = ?, VALOR = ?, STATUS = ?, USUARIO = ?, DATA_ULT_ALT = ?"
                                  " WHERE COD_EMP = ? AND SEQ = ?"_s,
                                  valores + QVariantList{quem.empresa, l.seq});
            // The UPDATE doubles as the company check: no row hit means the SEQ does not exist or
            // is another company's. It is raised as an Error, not returned as a refusal, and
            // leaves before commit().
            if (q.numRowsAffected() == 0)
                throw Error(u"Lançamento %1 não encontrado nesta empresa."_s.arg(l.seq));
        }
        tx.commit();
    });
    return {};
}

RecusaRH ExcluiLancamento(db::Database &db, int seq, const UsuarioRH &quem)
{
    if (seq <= 0)
        return {u"Não há registros a serem excluídos"_s, {}};
    exigeRotina(db, quem, kItemDpFichaFinanceira, app::Direito::Excluir);
    QSqlQuery q = db.exec(u"DELETE FROM DP_FICHAFINANC WHERE COD_EMP = ? AND SEQ = ?"_s,
                          {quem.empresa, seq});
    // Covers an entry already gone and one of another company alike, since the WHERE asks for both
    // keys.
    if (q.numRowsAffected() == 0)
        return {u"Não há registros a serem excluídos"_s, {}};
    return {};
}

// Runs nothing. The outer join keeps entries whose type has no row, with TIPONOME NULL. The
// parameters must stay in the order of the placeholders.
ConsultaRH ConsultaFicha(int empresa, int filial, int colaborador, int status, const QDate &de,
                         const QDate &ate)
{
    // The whole last day counts: entries up to (not including) the next midnight.
    return {u"SELECT F.*, T.NOME AS TIPONOME, CASE F.STATUS WHEN '0' THEN '0-PROGRAMADO' WHEN"
            " '1' THEN '1-PAGO' WHEN '2' THEN '2-FINALIZADO' END AS STATUS_TEXTO FROM"
            " DP_FICHAFINANC F LEFT JOIN DP_TIPO_DESPESA T"
            " ON T.COD_EMP = F.COD_EMP AND T.COD_TIPO = F.COD_TIPO WHERE F.COD_EMP = ? AND"
            " F.COD_FIL = ? AND F.COD_COL = ? AND F.STATUS = ? AND F.DATA >= ? AND F.DATA < ?"
            " ORDER BY F.DATA, F.SEQ"_s,
            {empresa, filial, colaborador, QString::number(status), QDateTime(de, QTime(0, 0)),
             QDateTime(ate.addDays(1), QTime(0, 0))}};
}

// Takes its statement from ConsultaFicha, so a caller that uses the ConsultaRH directly gets the
// same selection.
db::RowSet PesquisaFicha(db::Database &db, int empresa, int filial, int colaborador, int status,
                         const QDate &de, const QDate &ate)
{
    const ConsultaRH c = ConsultaFicha(empresa, filial, colaborador, status, de, ate);
    return rows(db, c.sql, c.params);
}

// The period is half-open: 01/03 to 31/03 becomes DATA from 1 March 00:00 to before 1 April 00:00,
// so an order of 31 March at 18:30 counts. The customer is the first parameter, ahead of the
// company, and the branch is matched against COD_DIV.
ConsultaRH ConsultaPedidosColaborador(int empresa, int filial, int codCli, const QDate &de,
                                      const QDate &ate, const QString &status)
{
    // The comparison is exact, so any other text, even "pago" in lower case, selects the paid
    // orders.
    const bool abertos = status == u"PROGRAMADO"_s || status == u"PAGO"_s;
    return {u"SELECT COD_PED, VR_PEDIDO, DATA, DT_VECTO FROM PV_PEDIDO WHERE COD_CLI = ? AND"
            " COD_EMP = ? AND COD_DIV = ? AND DATA >= ? AND DATA < ? AND DT_PG IS "_s +
                (abertos ? u"NULL"_s : u"NOT NULL"_s) + u" ORDER BY DATA, COD_PED"_s,
            {codCli, empresa, filial, QDateTime(de, QTime(0, 0)),
             QDateTime(ate.addDays(1), QTime(0, 0))}};
}

db::RowSet PedidosDoColaborador(db::Database &db, int empresa, int filial, int codCli,
                                const QDate &de, const QDate &ate, const QString &status)
{
    const ConsultaRH c = ConsultaPedidosColaborador(empresa, filial, codCli, de, ate, status);
    return rows(db, c.sql, c.params);
}

} // namespace tarvo::hr
