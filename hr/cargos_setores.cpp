/*
 * Keeps the positions and sectors that employees are assigned to, running both through the same
 * helpers, which take a Registro naming the table, its code column and its right. A save validates
 * and normalises the struct in place, checks widths and the user's right, then writes the row in a
 * retried transaction. A deletion checks the right first, then tests for use and deletes inside
 * one transaction. Searches are built as a statement with its bound values, so a window can take
 * the statement itself or have it run into a row set.
 */
#include "hr/cargos_setores.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/transaction.h"
#include "framework/db/transaction_retry.h"

#include <QSqlQuery>

namespace tarvo::hr {

using namespace Qt::StringLiterals;

namespace {

// One description serves both registers.
struct Registro {
    // Table, column and item are put straight into SQL text and the right check, so they come only
    // from the two constants below.
    QString tabela;
    // RH_COLABORADORES carries the same column name, which lets emUso search the employees with
    // it.
    QString coluna;
    int item; // the right's item in menu 1
};

const Registro kCargos{u"RH_CARGOS"_s, u"COD_CARGO"_s, 3};
const Registro kSetores{u"RH_SETORES"_s, u"COD_SETOR"_s, 2};

// Builds the statement without running it. Only names from Registro and fixed fragments enter the
// SQL; the company and the search text are bound.
ConsultaRH consulta(const Registro &r, int empresa, bool porCodigo, const QString &texto,
                    bool semelhanca, bool todos)
{
    QString sql = u"SELECT * FROM %1 WHERE COD_EMP = ?"_s.arg(r.tabela);
    QVariantList params{empresa};
    const QString t = texto.trimmed().toUpper();
    if (!todos && !t.isEmpty()) {
        // The code is compared as text, so part of it can be searched: with semelhanca, "12" finds
        // 12, 112 and 120, without it only 12.
        const QString coluna = porCodigo ? u"CAST(%1 AS VARCHAR(20))"_s.arg(r.coluna)
                                         : u"UPPER(DESCRICAO)"_s;
        sql += semelhanca ? u" AND "_s + coluna + db::likeOperator() : u" AND "_s + coluna + u" = ?"_s;
        params << (semelhanca ? QVariant(db::likeContains(t)) : QVariant(t));
    }
    // The code breaks ties between equal names, so their order stays the same from one listing to
    // the next.
    sql += porCodigo ? u" ORDER BY "_s + r.coluna : u" ORDER BY DESCRICAO, "_s + r.coluna;
    return {sql, params};
}

db::RowSet pesquisa(db::Database &db, const Registro &r, int empresa, bool porCodigo,
                    const QString &texto, bool semelhanca, bool todos)
{
    const ConsultaRH c = consulta(r, empresa, porCodigo, texto, semelhanca, todos);
    QSqlQuery q = db.exec(c.sql, c.params);
    return db::RowSet::fromQuery(q);
}

// Has no company filter because codes are unique over all companies. One row is enough for the
// answer, hence LIMIT 1.
bool emUso(db::Database &db, const QString &coluna, int codigo)
{
    QSqlQuery q = db.exec(
        u"SELECT 1 FROM RH_COLABORADORES WHERE %1 = ? LIMIT 1"_s.arg(coluna),
        {codigo});
    return q.next();
}

RecusaRH exclui(db::Database &db, const Registro &r, int codigo, const UsuarioRH &quem,
                const QString &recusa)
{
    // Checked before the transaction opens, so a user without the right causes no lookup of the
    // row and no deletion.
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaDepartamentoPessoal(), 1, r.item,
                      app::Direito::Excluir);
    RecusaRH out;
    db::runWithRetries(db, [&] {
        // The block may run again after a conflict, so a refusal left by an earlier attempt must
        // not survive into this one.
        out = {};
        db::Transaction tx(db);
        // Looked up in the same transaction as the DELETE and repeated on each attempt; an earlier
        // answer from CargoEmUso or SetorEmUso is not relied on.
        if (emUso(db, r.coluna, codigo)) {
            out = {recusa, {}, {}, true};
            return;
        }
        // The delete is limited to the user's company, although the use check is not. A code the
        // company does not have removes nothing and still returns an empty refusal.
        db.exec(u"DELETE FROM %1 WHERE COD_EMP = ? AND %2 = ?"_s.arg(r.tabela, r.coluna),
                {quem.empresa, codigo});
        tx.commit();
    });
    return out;
}

// Stamps and the insert or update of one row; `colunas` and `valores` are the row's own.
void grava(db::Database &db, const Registro &r, int &codigo, const QStringList &colunas,
           const QVariantList &valores, const UsuarioRH &quem)
{
    exigeTamanho(u"USU_CRIACAO"_s, quem.apelido, 60);
    // Fixed before the retries: once an attempt has drawn a number, codigo is no longer 0 and
    // could not tell an insert from an update.
    const bool novo = codigo == 0;
    app::exigeDireito(db, quem.empresa, quem.usuario, SistemaDepartamentoPessoal(), 1, r.item,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    const int original = codigo;
    db::runWithRetries(db, [&] {
        codigo = original;
        db::Transaction tx(db);
        // Stamps take the database server's clock, so workstations with differing clocks still
        // write comparable times.
        const QDateTime agora = db.serverDateTime();
        if (novo) {
            codigo = app::ProximoCodigo(db, r.coluna, r.tabela);
            QStringList marcas;
            // One marker per own column plus four for company, code, user and time: a position has
            // 4 + 4 = 8, a sector 1 + 4 = 5.
            for (int i = 0; i < colunas.size() + 4; ++i)
                marcas << u"?"_s;
            // The bound values must follow the column list: the row's own first, then company,
            // code, user and time. The creation stamps are written here only; an update leaves
            // them alone.
            db.exec(u"INSERT INTO %1 (%2, COD_EMP, %3, USU_CRIACAO, DATA_CRIACAO) VALUES (%4)"_s
                        .arg(r.tabela, colunas.join(u", "_s), r.coluna, marcas.join(u", "_s)),
                    valores + QVariantList{quem.empresa, codigo, quem.apelido, agora});
        } else {
            QStringList sets;
            for (const QString &c : colunas)
                sets << c + u" = ?"_s;
            QSqlQuery q = db.exec(
                u"UPDATE %1 SET %2, USU_ALTERACAO = ?, DATA_ALTERACAO = ? WHERE COD_EMP = ?"
                " AND %3 = ?"_s.arg(r.tabela, sets.join(u", "_s), r.coluna),
                valores + QVariantList{quem.apelido, agora, quem.empresa, codigo});
            // No row matched both company and code, so the save fails before the commit instead of
            // passing silently.
            if (q.numRowsAffected() == 0)
                throw Error(u"Registro %1 não encontrado nesta empresa."_s.arg(codigo));
        }
        tx.commit();
    });
}

} // namespace

QStringList TiposRemuneracao()
{
    // The position in this list is the stored value, so reordering or inserting an entry would
    // change the meaning of rows already saved.
    return {u"Mensalísta "_s, u"Semanal"_s, u"Comissionado"_s, u"Por Hora "_s, u"Por Tarefa "_s};
}

RecusaRH ValidaCargo(Cargo &c, const QString &apelido)
{
    // Normalised in the caller's struct, so the text that is checked here is also the text that is
    // saved and shown afterwards.
    c.descricao = c.descricao.trimmed().toUpper();
    if (c.descricao.isEmpty())
        return {apelido + u", informe a descrição do Cargo."_s, u"DESCRICAO"_s};
    // Only an unset salary is refused; an entered 0 passes.
    if (!c.salarioPiso)
        return {apelido + u", informe o Salário piso. "_s, u"SALARIO_PISO"_s};
    if (c.tipoHoras.trimmed().isEmpty())
        return {apelido + u", informe o Tipo de Remuneração."_s, u"TIPO_HORAS"_s};
    // The mask's blanks and separator alone count as empty.
    QString horas = c.horasTrabalho;
    // An untouched "  :  " shrinks to nothing, while "00:00" leaves "0000" and counts as filled
    // in.
    horas.remove(u':').remove(u' ');
    if (horas.isEmpty()) {
        if (c.tipoHoras.trimmed() == u"0"_s)
            return {apelido + u", informe o Total de Horas Mensalísta. "_s, u"HORAS_TRABALHO"_s};
        c.horasTrabalho = u"00:00"_s;
    }
    return {};
}

RecusaRH ValidaSetor(Setor &s, const QString &apelido)
{
    s.descricao = s.descricao.trimmed().toUpper();
    if (s.descricao.isEmpty())
        return {apelido + u", informe a descrição do Setor."_s, u"DESCRICAO"_s};
    return {};
}

RecusaRH GravaCargo(db::Database &db, Cargo &c, const UsuarioRH &quem)
{
    RecusaRH r = ValidaCargo(c, quem.apelido);
    if (!r.aceita())
        return r;
    // Widths are measured after the validation, on the trimmed description and on hours that may
    // just have become "00:00".
    exigeTamanho(u"DESCRICAO"_s, c.descricao, 50);
    exigeTamanho(u"HORAS_TRABALHO"_s, c.horasTrabalho, 5);
    exigeTamanho(u"TIPO_HORAS"_s, c.tipoHoras.trimmed(), 30);
    // Values stand in the order of the column names. Dereferencing salarioPiso is valid because
    // ValidaCargo has refused an unset one. A new row's number comes back through c.codigo.
    grava(db, kCargos, c.codigo,
          {u"DESCRICAO"_s, u"SALARIO_PISO"_s, u"HORAS_TRABALHO"_s, u"TIPO_HORAS"_s},
          {c.descricao, *c.salarioPiso, c.horasTrabalho, c.tipoHoras.trimmed()}, quem);
    return {};
}

RecusaRH GravaSetor(db::Database &db, Setor &s, const UsuarioRH &quem)
{
    RecusaRH r = ValidaSetor(s, quem.apelido);
    if (!r.aceita())
        return r;
    exigeTamanho(u"DESCRICAO"_s, s.descricao, 50);
    grava(db, kSetores, s.codigo, {u"DESCRICAO"_s}, {s.descricao}, quem);
    return {};
}

bool CargoEmUso(db::Database &db, int codigo)
{
    return emUso(db, kCargos.coluna, codigo);
}

bool SetorEmUso(db::Database &db, int codigo)
{
    return emUso(db, kSetores.coluna, codigo);
}

RecusaRH ExcluiCargo(db::Database &db, int codigo, const UsuarioRH &quem)
{
    return exclui(db, kCargos, codigo, quem,
                  u"Cargo está vinculado à um ou mais colaboradores. Exclusão não permitida."_s);
}

RecusaRH ExcluiSetor(db::Database &db, int codigo, const UsuarioRH &quem)
{
    return exclui(db, kSetores, codigo, quem,
                  u"Setor está vinculado à um ou mais colaboradores. Exclusão não permitida."_s);
}

db::RowSet PesquisaCargos(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                          bool semelhanca, bool todos)
{
    return pesquisa(db, kCargos, empresa, porCodigo, texto, semelhanca, todos);
}

db::RowSet PesquisaSetores(db::Database &db, int empresa, bool porCodigo, const QString &texto,
                           bool semelhanca, bool todos)
{
    return pesquisa(db, kSetores, empresa, porCodigo, texto, semelhanca, todos);
}

ConsultaRH ConsultaCargos(int empresa, bool porCodigo, const QString &texto, bool semelhanca,
                          bool todos)
{
    return consulta(kCargos, empresa, porCodigo, texto, semelhanca, todos);
}

ConsultaRH ConsultaSetores(int empresa, bool porCodigo, const QString &texto, bool semelhanca,
                           bool todos)
{
    return consulta(kSetores, empresa, porCodigo, texto, semelhanca, todos);
}

namespace {

// Reads by position, so it depends on the column order in kColunasCargo. A null salary stays unset
// and is not turned into 0.
Cargo leCargo(QSqlQuery &q)
{
    Cargo c;
    c.codigo = q.value(0).toInt();
    c.descricao = q.value(1).toString();
    if (!q.value(2).isNull())
        c.salarioPiso = q.value(2).toDouble();
    c.horasTrabalho = q.value(3).toString();
    c.tipoHoras = q.value(4).toString();
    return c;
}

const QString kColunasCargo =
    u"SELECT COD_CARGO, DESCRICAO, SALARIO_PISO, HORAS_TRABALHO, TIPO_HORAS FROM RH_CARGOS"
    " WHERE COD_EMP = ?"_s;

} // namespace

std::optional<Cargo> CargoPorNome(db::Database &db, int empresa, const QString &descricao)
{
    // The name is compared as passed, without trimming or capitals, whereas saved names have both.
    // Among equal names the lowest code is returned.
    QSqlQuery q = db.exec(kColunasCargo + u" AND DESCRICAO = ? ORDER BY COD_CARGO"_s,
                          {empresa, descricao});
    if (!q.next())
        return std::nullopt;
    return leCargo(q);
}

std::optional<Cargo> CargoPorCodigo(db::Database &db, int empresa, int codigo)
{
    QSqlQuery q = db.exec(kColunasCargo + u" AND COD_CARGO = ?"_s, {empresa, codigo});
    if (!q.next())
        return std::nullopt;
    return leCargo(q);
}

std::optional<Setor> SetorPorNome(db::Database &db, int empresa, const QString &descricao)
{
    QSqlQuery q = db.exec(u"SELECT COD_SETOR, DESCRICAO FROM RH_SETORES WHERE COD_EMP = ? AND"
                          " DESCRICAO = ? ORDER BY COD_SETOR"_s,
                          {empresa, descricao});
    if (!q.next())
        return std::nullopt;
    return Setor{q.value(0).toInt(), q.value(1).toString()};
}

} // namespace tarvo::hr
