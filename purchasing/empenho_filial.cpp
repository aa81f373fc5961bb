/*
 * Checks, writes, lists and deletes the commitment headers of a company's branches together with
 * their stock branches. SalvaEmpenho is the centre: inside one transaction it takes a row lock,
 * runs ValidaEmpenho, writes the header and then brings the stored branch list in line with the
 * edited one, which it reads through CarregaFiliais. The lock has to come before the check,
 * because the check counts headers that another desk could be adding. Refusals come back as a
 * message and the field concerned, and an empty message means accepted. PesquisaEmpenhos only
 * builds the search command and its parameters, and leaves running it to the caller.
 */
#include "purchasing/empenho_filial.h"

#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/like_pattern.h"
#include "framework/db/row_lock.h"
#include "framework/db/text_collation.h"
#include "framework/db/transaction.h"

#include <QSet>
#include <QSqlQuery>

namespace tarvo::purchasing {

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

RecusaEmpenho recusa(const QString &mensagem, CampoEmpenho campo)
{
    return RecusaEmpenho{mensagem, campo};
}

int cabecalhos(db::Database &db, int empresa, int filial)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_EMPENHO WHERE COD_EMP = ?"
                                    " AND COD_DIV = ?"),
                     {empresa, filial})
        .toInt();
}

} // namespace

// Also serves a single row while the list is being edited. A `linha` outside the list reads as 0
// through QList::value, so it gets the same refusal as a row with no branch.
QString ValidaFilialOrigem(const QList<int> &origens, int linha)
{
    const int filial = origens.value(linha);
    if (filial == 0)
        return S("Informe a filial!");
    // The count includes the row itself, so only a second occurrence refuses it. With {3, 5, 3},
    // row 0 counts two 3s and is refused, while row 1 counts one 5 and passes.
    if (origens.count(filial) > 1)
        return S("Filial já cadastrada!");
    return {};
}

RecusaEmpenho ValidaEmpenho(db::Database &db, const EmpenhoFilial &empenho, bool inserindo)
{
    if (empenho.filial == 0)
        return recusa(S("Informe a filial!"), CampoEmpenho::Filial);
    const int existentes = cabecalhos(db, empenho.empresa, empenho.filial);
    // An insert accepts no header at all for the branch. On a change the header being edited is
    // itself counted, so one is expected and only a second is refused.
    if (inserindo ? existentes > 0 : existentes > 1)
        return recusa(S("Cadastro de Empenho por Filial já existente para a filial selecionada!"),
                      CampoEmpenho::Filial);
    if (empenho.origens.isEmpty())
        return recusa(S("Informe ao menos uma filial para origem da pesquisa de estoque!"),
                      CampoEmpenho::Origens);
    // Stops at the first bad row, so the message concerns one row even when several are wrong.
    for (int i = 0; i < empenho.origens.size(); ++i)
        if (const QString r = ValidaFilialOrigem(empenho.origens, i); !r.isEmpty())
            return recusa(r, CampoEmpenho::Origens);
    return {};
}

RecusaEmpenho SalvaEmpenho(db::Database &db, const EmpenhoFilial &empenho, bool inserindo,
                           const QString &usuario)
{
    // Each early return below leaves without reaching commit, so a refusal writes nothing.
    db::Transaction tx(db);
    if (inserindo) {
        // The branch's row is held so that two desks adding its header take turns: the second
        // sees the first's header and is refused with the message.
        db::lockRows(db,
                     QStringLiteral("SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                     {empenho.empresa, empenho.filial});
    } else {
        // The header is held while its list is replaced.
        QSqlQuery q = db::lockRows(db,
                                   QStringLiteral("SELECT COD_DIV FROM CE_EMPENHO"
                                                  " WHERE COD_EMP = ? AND COD_DIV = ?"),
                                   {empenho.empresa, empenho.filial});
        // No row came back to lock: the header was deleted after this desk loaded it, and an
        // UPDATE would silently change nothing.
        if (!q.next())
            return recusa(S("O registro não existe mais; pesquise novamente."),
                          CampoEmpenho::Filial);
    }
    // Runs after the lock, so a desk that waited for its turn counts the header the other one has
    // just committed.
    const RecusaEmpenho r = ValidaEmpenho(db, empenho, inserindo);
    if (r.recusado())
        return r;
    const QDateTime agora = db.serverDateTime();
    if (inserindo)
        db.exec(QStringLiteral("INSERT INTO CE_EMPENHO (COD_EMP, COD_DIV, USUARIO_CAD,"
                               " DATAHORA_CAD) VALUES (?, ?, ?, ?)"),
                {empenho.empresa, empenho.filial, usuario, agora});
    else
        db.exec(QStringLiteral("UPDATE CE_EMPENHO SET USUARIO_ALT = ?, DATAHORA_ALT = ?"
                               " WHERE COD_EMP = ? AND COD_DIV = ?"),
                {usuario, agora, empenho.empresa, empenho.filial});
    // Only the difference is written. With 1, 2, 3 stored and 2, 3, 4 edited, 1 is deleted, 4 is
    // inserted, and the rows of 2 and 3 are not touched. The list is read once, before the
    // deletes, and both loops compare against it.
    const QList<int> guardadas = CarregaFiliais(db, empenho.empresa, empenho.filial);
    for (int origem : guardadas)
        if (!empenho.origens.contains(origem))
            db.exec(QStringLiteral("DELETE FROM CE_EMPENHO_FILIAL WHERE COD_EMP = ?"
                                   " AND COD_DIV = ? AND COD_DIV_ORIGEM = ?"),
                    {empenho.empresa, empenho.filial, origem});
    // The edited list has no repeats by now, since ValidaEmpenho refused them; a repeated branch
    // would be inserted twice here.
    for (int origem : empenho.origens)
        if (!guardadas.contains(origem))
            db.exec(QStringLiteral("INSERT INTO CE_EMPENHO_FILIAL (COD_EMP, COD_DIV,"
                                   " COD_DIV_ORIGEM) VALUES (?, ?, ?)"),
                    {empenho.empresa, empenho.filial, origem});
    tx.commit();
    return {};
}

QList<int> CarregaFiliais(db::Database &db, int empresa, int filial)
{
    QList<int> origens;
    QSqlQuery q = db.exec(QStringLiteral("SELECT COD_DIV_ORIGEM FROM CE_EMPENHO_FILIAL"
                                         " WHERE COD_EMP = ? AND COD_DIV = ?"
                                         " ORDER BY COD_DIV_ORIGEM"),
                          {empresa, filial});
    while (q.next())
        origens << q.value(0).toInt();
    return origens;
}

void ExcluiEmpenho(db::Database &db, int empresa, int filial)
{
    db::Transaction tx(db);
    // The list goes before its header, so at no step do branch rows stand without one. Deleting a
    // header that is already gone affects no rows and is not reported.
    db.exec(QStringLiteral("DELETE FROM CE_EMPENHO_FILIAL WHERE COD_EMP = ? AND COD_DIV = ?"),
            {empresa, filial});
    db.exec(QStringLiteral("DELETE FROM CE_EMPENHO WHERE COD_EMP = ? AND COD_DIV = ?"),
            {empresa, filial});
    tx.commit();
}

ComandoEmpenho PesquisaEmpenhos(db::Database &db, int empresa, const QString &texto,
                                bool semelhanca, bool todos)
{
    ComandoEmpenho c;
    c.sql = QStringLiteral("SELECT E.COD_DIV, D.RAZAO_SOCIAL AS FILIAL_DESC, E.USUARIO_CAD,"
                           " E.DATAHORA_CAD, E.USUARIO_ALT, E.DATAHORA_ALT, E.COD_EMP"
                           " FROM CE_EMPENHO E LEFT JOIN TDIVISAO D ON D.COD_EMP = E.COD_EMP"
                           " AND D.COD_DIV = E.COD_DIV WHERE E.COD_EMP = ?");
    c.params << empresa;
    if (!todos) {
        const db::Dialect &d = db.dialect();
        // Column and typed text go through the same folding expression, so both sides of the
        // comparison are in the same form.
        const QString valor = d.foldExpression(QStringLiteral("?"));
        c.sql += QStringLiteral(" AND ") + d.foldExpression(QStringLiteral("D.RAZAO_SOCIAL")) +
                 (semelhanca ? db::likeOperator(valor) : QStringLiteral(" = ") + valor);
        // Added after the company because its placeholder comes later in the statement; the two
        // orders must stay equal.
        c.params << (semelhanca ? db::likeContains(texto) : texto);
    }
    // The branch code settles equal names, so the order is the same on each run.
    c.sql += QStringLiteral(" ORDER BY D.RAZAO_SOCIAL") + db::textCollationClause(db.engine()) +
             QStringLiteral(", E.COD_DIV");
    return c;
}

} // namespace tarvo::purchasing
