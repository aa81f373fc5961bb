#include "sales/parametros_consorcio.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

#include <algorithm>

namespace tarvo::sales {

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Each treatment once, in code order, none of code 0.
QList<int> tratamentosValidos(const QList<int> &lista)
{
    QList<int> t;
    for (int c : lista)
        if (c > 0 && !t.contains(c))
            t << c;
    std::sort(t.begin(), t.end());
    return t;
}

} // namespace

invoicing::RecusaRegistro ValidaParametroConsorcio(db::Database &db, int company,
                                                   const ParametroConsorcio &p)
{
    if (p.COD_DIV <= 0)
        return {S("Informe a Filial."), QStringLiteral("COD_DIV"), {}};
    // An alteration does not count its own row.
    const bool outraLinha =
        db.exec(QStringLiteral("SELECT COD_DIV FROM CE_PARAM_CONS_EMP WHERE COD_EMP = ? AND"
                               " COD_DIV = ? AND COALESCE(ID_PARAM, 0) <> ?"),
                {company, p.COD_DIV, p.ID_PARAM})
            .next();
    if (outraLinha)
        return {S("Já existe cadastro de parâmetros para a filial indicada."),
                QStringLiteral("COD_DIV"),
                {}};
    if (p.COD_CLI <= 0)
        return {S("Informe o Cliente Padrão."), QStringLiteral("COD_CLI"), {}};
    if (p.COD_LSTPRC.trimmed().isEmpty())
        return {S("Informe a Lista de Preço base."), QStringLiteral("COD_LSTPRC"), {}};
    if (p.COD_TIPO_OP <= 0)
        return {S("Informe o Tipo de Movimento."), QStringLiteral("COD_TIPO_OP"), {}};
    if (tratamentosValidos(p.tratamentos).isEmpty())
        return {S("Informe pelo menos um Tratamento Fiscal para a operação."),
                QStringLiteral("tratamentos"),
                {}};
    return {};
}

int GravaParametroConsorcio(db::Database &db, int company, ParametroConsorcio p,
                            const QString &user)
{
    db::Transaction tx(db);
    const invoicing::RecusaRegistro recusa = ValidaParametroConsorcio(db, company, p);
    if (!recusa.vazia())
        throw Error(recusa.mensagem);
    const QDateTime agora = db.serverDateTime();
    if (p.ID_PARAM <= 0) {
        p.ID_PARAM =
            app::ProximoCodigo(db, QStringLiteral("ID_PARAM"), QStringLiteral("CE_PARAM_CONS_EMP"));
        db.exec(QStringLiteral("INSERT INTO CE_PARAM_CONS_EMP (COD_EMP, COD_DIV, ID_PARAM, COD_CLI,"
                               " COD_LSTPRC, COD_TIPO_OP, USUARIO_CAD, DT_HR_CAD)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {company, p.COD_DIV, p.ID_PARAM, p.COD_CLI, p.COD_LSTPRC.trimmed(), p.COD_TIPO_OP,
                 user.left(30), agora});
    } else {
        db.exec(QStringLiteral("UPDATE CE_PARAM_CONS_EMP SET COD_DIV = ?, COD_CLI = ?, COD_LSTPRC"
                               " = ?, COD_TIPO_OP = ?, USUARIO_ALT = ?, DT_HR_ALT = ? WHERE"
                               " COD_EMP = ? AND ID_PARAM = ?"),
                {p.COD_DIV, p.COD_CLI, p.COD_LSTPRC.trimmed(), p.COD_TIPO_OP, user.left(30), agora,
                 company, p.ID_PARAM});
    }
    db.exec(QStringLiteral("DELETE FROM CE_PARAM_CONS_EMP_FISCAL WHERE COD_EMP = ? AND ID_PARAM"
                           " = ?"),
            {company, p.ID_PARAM});
    for (int t : tratamentosValidos(p.tratamentos))
        db.exec(QStringLiteral("INSERT INTO CE_PARAM_CONS_EMP_FISCAL (COD_EMP, ID_PARAM, COD_DIV,"
                               " COD_TRAT_FISC) VALUES (?, ?, ?, ?)"),
                {company, p.ID_PARAM, p.COD_DIV, t});
    tx.commit();
    return p.ID_PARAM;
}

void ExcluiParametroConsorcio(db::Database &db, int company, int idParam)
{
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CE_PARAM_CONS_EMP_FISCAL WHERE COD_EMP = ? AND ID_PARAM"
                           " = ?"),
            {company, idParam});
    db.exec(QStringLiteral("DELETE FROM CE_PARAM_CONS_EMP WHERE COD_EMP = ? AND ID_PARAM = ?"),
            {company, idParam});
    tx.commit();
}

bool LeParametroConsorcio(db::Database &db, int company, int branch, ParametroConsorcio &p)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT ID_PARAM, COD_DIV, COD_CLI, COD_LSTPRC,"
                                         " COD_TIPO_OP FROM CE_PARAM_CONS_EMP WHERE COD_EMP = ?"
                                         " AND COD_DIV = ?"),
                          {company, branch});
    if (!q.next())
        return false;
    p.ID_PARAM = q.value(0).toInt();
    p.COD_DIV = q.value(1).toInt();
    p.COD_CLI = q.value(2).toInt();
    p.COD_LSTPRC = q.value(3).toString().trimmed();
    p.COD_TIPO_OP = q.value(4).toInt();
    q.finish();
    p.tratamentos.clear();
    QSqlQuery t = db.exec(QStringLiteral("SELECT COD_TRAT_FISC FROM CE_PARAM_CONS_EMP_FISCAL WHERE"
                                         " COD_EMP = ? AND ID_PARAM = ? ORDER BY COD_TRAT_FISC"),
                          {company, p.ID_PARAM});
    while (t.next())
        p.tratamentos << t.value(0).toInt();
    return true;
}

QList<TratamentoConsorcio> TratamentosConsorcio(db::Database &db, int company)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_TRAT_FISC, COD_FISCAL, DESCRICAO FROM"
                                         " NF_TRAT_FISC WHERE COD_EMP = ? ORDER BY COD_TRAT_FISC"),
                          {company});
    QList<TratamentoConsorcio> lista;
    while (q.next())
        lista << TratamentoConsorcio{q.value(0).toInt(), q.value(1).toString().trimmed(),
                                     q.value(2).toString().trimmed()};
    return lista;
}

} // namespace tarvo::sales
