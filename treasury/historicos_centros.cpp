/*
 * Saves and deletes standard histories and cost centres, turning each broken rule into an Error
 * with a message for the user. Text checks run before the retried block, since repeating them
 * could not change their result. Inside it each attempt opens its own transaction, and a throw
 * leaves before the commit. Deletes lock the row, look for references and only then remove it, all
 * in that one transaction.
 */
#include "treasury/historicos_centros.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

#include <limits>
#include <utility>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

const QString kNaoPermitida = u"\rExclusão não permitida!"_s;
const QString kNaoProcessadas = u"não processadas (Transferência, XML Entrada, etc)."_s;

// Measures the trimmed text, because the callers store it trimmed: surrounding blanks do not count
// towards the limit.
void cabe(const QString &valor, int tamanho, const QString &campo)
{
    if (valor.trimmed().size() > tamanho)
        throw Error(u"O campo %1 aceita no máximo %2 caracteres."_s.arg(campo).arg(tamanho));
}

// The queries passed here select a constant 1, so a null scalar can only mean that no row matched.
bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return !db.scalar(sql, params).isNull();
}

// The first of the references that holds, empty when none.
QString primeiraLigacao(db::Database &db, const QList<std::pair<QString, QString>> &ligacoes,
                        const QVariantList &params)
{
    // The same parameters are bound to each query, so each one must take the company and then the
    // code, in that order. The list's order decides which message is shown when several references
    // hold.
    for (const auto &[sql, mensagem] : ligacoes)
        if (existe(db, sql, params))
            return mensagem;
    return {};
}

} // namespace

int GravaHistoricoPadrao(db::Database &db, const HistoricoPadrao &h)
{
    if (h.descricao.trimmed().isEmpty())
        throw Error(u"Informe a descrição!"_s);
    cabe(h.descricao, 250, u"Descrição"_s);
    cabe(h.apelido, 50, u"Apelido"_s);
    // Declared outside the lambda so that the number taken by the successful attempt can be
    // returned.
    int codigo = h.codHist;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Each attempt starts again from the caller's code. Without this, a retry after a failed
        // insert would find the number drawn by the earlier attempt, take the update branch and
        // report a missing history.
        codigo = h.codHist;
        const QString descricao = h.descricao.trimmed().toUpper();
        const QString apelido = h.apelido.trimmed().toUpper();
        if (codigo == 0) {
            codigo = app::ProximoCodigo(db, u"COD_HIST"_s, u"TS_HISTORICOPADRAO"_s);
            db.write(u"INSERT INTO TS_HISTORICOPADRAO (COD_EMP, COD_HIST, DESCRICAO, APELIDO)"
                     " VALUES (?, ?, ?, ?)"_s,
                     {h.codEmp, codigo, descricao, apelido});
        } else if (db.write(u"UPDATE TS_HISTORICOPADRAO SET DESCRICAO = ?, APELIDO = ?"
                            " WHERE COD_EMP = ? AND COD_HIST = ?"_s,
                            {descricao, apelido, h.codEmp, codigo}) == 0) {
            // No row updated means the company has no history of that code; an update never
            // creates one.
            throw Error(u"Histórico não encontrado."_s);
        }
        tx.commit();
    });
    return codigo;
}

QString RecusaExclusaoHistorico(db::Database &db, int codEmp, int codHist)
{
    return primeiraLigacao(
        db,
        {{u"SELECT 1 FROM CP_CONTASDESP WHERE COD_EMP = ? AND COD_HIST_PADRAO = ?"_s,
          u"Histórico vinculado a um ou mais contas de despesa."_s + kNaoPermitida},
         {u"SELECT 1 FROM NF_TITULOS_NPROC WHERE COD_EMP = ? AND COD_HIST_PADRAO = ?"_s,
          u"Histórico vinculado a um ou mais títulos das movimentaçãos\r"_s + kNaoProcessadas +
              kNaoPermitida},
         {u"SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND COD_HIST_PADRAO = ?"_s,
          u"Histórico vinculado a um ou mais títulos do Contas a Pagar."_s + kNaoPermitida}},
        {codEmp, codHist});
}

void ExcluiHistoricoPadrao(db::Database &db, int codEmp, int codHist)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // The row is locked before the references are read, so two deletes of the same history run
        // one after the other and the second finds no row.
        QSqlQuery q = db::lockRows(
            db, u"SELECT COD_HIST FROM TS_HISTORICOPADRAO WHERE COD_EMP = ? AND COD_HIST = ?"_s,
            {codEmp, codHist});
        if (!q.next())
            throw Error(u"Histórico não encontrado."_s);
        // The refusal is evaluated here even if the caller has already asked for it, because a
        // reference may have been added since.
        if (const QString r = RecusaExclusaoHistorico(db, codEmp, codHist); !r.isEmpty())
            throw Error(r);
        db.write(u"DELETE FROM TS_HISTORICOPADRAO WHERE COD_EMP = ? AND COD_HIST = ?"_s,
                 {codEmp, codHist});
        tx.commit();
    });
}

// Stops at the first rule broken, in the order code, type, description, short name, and names the
// field concerned. The database is queried last, once the code is known to be a usable number, and
// only for a new centre.
RecusaCentroCusto ValidaCentroCusto(db::Database &db, const CentroCusto &c, bool novo)
{
    const QString codigo = c.codigo.trimmed();
    if (codigo.isEmpty())
        return {u"Informe o código!"_s, u"codigo"_s};
    bool ok = false;
    // Parsed wider than the int it ends up in, so that 3000000000 gets the message about the
    // maximum and not the one about digits. "12a" fails the parse, while "-5" parses and is caught
    // by the sign test.
    const qlonglong valor = codigo.toLongLong(&ok);
    if (!ok || valor < 0)
        return {u"O campo Código aceita apenas números."_s, u"codigo"_s};
    if (valor == 0)
        return {u"O código deve ser diferente de 0"_s, u"codigo"_s};
    if (valor > std::numeric_limits<int>::max())
        return {u"O campo Código aceita no máximo %1."_s.arg(std::numeric_limits<int>::max()),
                u"codigo"_s};
    // The flag is compared exactly, without trimming or changing case: "s" or "S " is refused.
    if (c.flagSintAnalit != u"S"_s && c.flagSintAnalit != u"A"_s)
        return {u"Informe o tipo! (Sintético / Analítico)"_s, u"tipo"_s};
    if (c.descricao.trimmed().isEmpty())
        return {u"Informe a descrição!"_s, u"descricao"_s};
    if (c.descricao.trimmed().size() > 250)
        return {u"O campo Descrição aceita no máximo 250 caracteres."_s, u"descricao"_s};
    if (c.apelido.trimmed().size() > 50)
        return {u"O campo Apelido aceita no máximo 50 caracteres."_s, u"apelido"_s};
    // The cast cannot cut the value, as anything above the int maximum was refused before. When
    // editing, the code is expected to exist, so the lookup is skipped.
    if (novo && existe(db, u"SELECT 1 FROM CP_CUSTOS WHERE COD_EMPR = ? AND COD_CUSTOS = ?"_s,
                       {c.codEmp, int(valor)}))
        return {u"O código %1 já está em uso! Insira outro código."_s.arg(valor), u"codigo"_s,
                u"E"_s};
    return {};
}

void GravaCentroCusto(db::Database &db, const CentroCusto &c, bool novo)
{
    if (const RecusaCentroCusto r = ValidaCentroCusto(db, c, novo))
        throw Error(r.mensagem);
    // Cannot fail here: the validation accepted the same trimmed text as a number within int
    // range.
    const int codigo = c.codigo.trimmed().toInt();
    // One list serves both statements, which is why the insert names its key columns last: the
    // order must match the update's SET columns followed by its WHERE keys.
    const QVariantList valores{c.descricao.trimmed().toUpper(), c.apelido.trimmed().toUpper(),
                               c.flagSintAnalit, c.codEmp, codigo};
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        if (novo)
            db.write(u"INSERT INTO CP_CUSTOS (DESCRICAO, APELIDO, FLAG_SINTANALIT, COD_EMPR,"
                     " COD_CUSTOS) VALUES (?, ?, ?, ?, ?)"_s,
                     valores);
        else if (db.write(u"UPDATE CP_CUSTOS SET DESCRICAO = ?, APELIDO = ?, FLAG_SINTANALIT = ?"
                          " WHERE COD_EMPR = ? AND COD_CUSTOS = ?"_s,
                          valores) == 0)
            throw Error(u"Centro de custo não encontrado."_s);
        tx.commit();
    });
}

// Touches only the description of an existing centre; its short name and type stay as they were. A
// new centre is stored as analytic ("A") and without a short name.
int GravaCentroCustoSimples(db::Database &db, int codEmp, int codCustos, const QString &descricao)
{
    if (descricao.trimmed().isEmpty())
        throw Error(u"Informe a descrição"_s);
    cabe(descricao, 250, u"Descrição"_s);
    int codigo = codCustos;
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Reset for each attempt, so that a retried insert draws a number again and does not turn
        // into an update.
        codigo = codCustos;
        const QString texto = descricao.trimmed().toUpper();
        if (codigo == 0) {
            codigo = app::ProximoCodigo(db, u"COD_CUSTOS"_s, u"CP_CUSTOS"_s);
            db.write(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO, FLAG_SINTANALIT)"
                     " VALUES (?, ?, ?, 'A')"_s,
                     {codEmp, codigo, texto});
        } else if (db.write(u"UPDATE CP_CUSTOS SET DESCRICAO = ? WHERE COD_EMPR = ? AND"
                            " COD_CUSTOS = ?"_s,
                            {texto, codEmp, codigo}) == 0) {
            throw Error(u"Centro de custo não encontrado."_s);
        }
        tx.commit();
    });
    return codigo;
}

// The title tables name their company column COD_EMP, whereas the centres' own table uses
// COD_EMPR; keep the two apart when adding a reference.
QString RecusaExclusaoCentroCusto(db::Database &db, int codEmp, int codCustos)
{
    return primeiraLigacao(
        db,
        {{u"SELECT 1 FROM NF_TITULOS_NPROC WHERE COD_EMP = ? AND COD_CUSTOS = ?"_s,
          u"Histórico vinculado a um ou mais títulos das movimentações\r"_s + kNaoProcessadas +
              kNaoPermitida},
         {u"SELECT 1 FROM CP_TITULOS WHERE COD_EMP = ? AND COD_CUSTOS = ?"_s,
          u"Custo vinculado a um ou mais títulos em contas a pagar."_s + kNaoPermitida}},
        {codEmp, codCustos});
}

void ExcluiCentroCusto(db::Database &db, int codEmp, int codCustos)
{
    db::runWithRetries(db, [&] {
        db::Transaction tx(db);
        // Locking first makes a second delete of this centre wait and then end in the not-found
        // error. The reference check and the delete run under the same lock.
        QSqlQuery q = db::lockRows(
            db, u"SELECT COD_CUSTOS FROM CP_CUSTOS WHERE COD_EMPR = ? AND COD_CUSTOS = ?"_s,
            {codEmp, codCustos});
        if (!q.next())
            throw Error(u"Centro de custo não encontrado."_s);
        if (const QString r = RecusaExclusaoCentroCusto(db, codEmp, codCustos); !r.isEmpty())
            throw Error(r);
        db.write(u"DELETE FROM CP_CUSTOS WHERE COD_EMPR = ? AND COD_CUSTOS = ?"_s,
                 {codEmp, codCustos});
        tx.commit();
    });
}

} // namespace tarvo::treasury
