/*
 * Copies a title and its instalments into the cancellation log under one sequence number, and
 * removes such copies again. The title copy has to come first, because the instalment copy finds
 * its creditors through the title rows logged under that sequence. Each routine opens a
 * transaction object and commits it as its last step, so an exception leaves before the commit.
 */
#include "payables/payables_routines.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"

namespace tarvo::payables {

namespace {

// Returns the type trimmed and refuses a blank one, so that no statement here runs with an empty
// type.
QString requiredType(const QString &PTIPO)
{
    const QString type = PTIPO.trimmed();
    if (type.isEmpty())
        throw Error(QStringLiteral("Parâmetro @PTIPO inválido."));
    return type;
}

} // namespace

void SP_ERP_INSERE_TITULO_EXC_CP(db::Database &db, const SP_ERP_INSERE_TITULO_EXC_CP_Args &args)
{
    db::Transaction tx(db);
    const int company = args.PCOD_EMP;
    const int branch = args.PCOD_DIV;
    const int title = args.PTITULO;
    const int seq = args.PSEQ;
    const QString type = requiredType(args.PTIPO);
    const QString user = args.PUSUARIO;
    // The reason is cut to its first 80 characters; a longer text is shortened without an error.
    const QString reason = args.PMOTIVO.left(80);
    // The values follow the placeholders: the sequence stands second in the SELECT list, the four
    // cancellation columns close it, and the WHERE keys come last. The title's own COD_DIV is
    // copied as it is, while the branch argument goes to COD_DIV_EXC.
    const QSqlQuery q = db.exec(
        QStringLiteral(
            "INSERT INTO CP_TITULOS_EXC (COD_EMP, SEQ, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
            " DT_EMISSAO, VR_TOTAL, OBS, FLAG, DOC, ESPECIE, SERIE, CENTRO_CUSTOS, FPG, SITUACAO,"
            " USUARIO, DT_ALTERA, OPERACAO, COD_DIV_EXC, USUARIO_EXC, MOTIVO_EXC, DATA_EXC)"
            " SELECT COD_EMP, ?, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, DT_EMISSAO, VR_TOTAL,"
            " OBS, FLAG, DOC, ESPECIE, SERIE, CENTRO_CUSTOS, FPG, SITUACAO, USUARIO, DT_ALTERA,"
            " OPERACAO, ?, ?, ?, ?"
            " FROM CP_TITULOS WHERE COD_EMP = ? AND TITULO = ? AND TIPO_TITULO = ?"),
        {seq, branch, user, reason, db.serverDateTime(), company, title, type});
    // An INSERT from a SELECT that matches nothing is no SQL error, so the row count has to be
    // tested for the missing title to be noticed.
    if (q.numRowsAffected() <= 0)
        throw Error(QStringLiteral("Título %1 (%2) não encontrado.").arg(title).arg(type));
    tx.commit();
}

void SP_ERP_INSERE_PARCELA_EXC_CP(db::Database &db, int PCOD_EMP, int PTITULO, int PSEQ,
                                  const QString &PTIPO)
{
    db::Transaction tx(db);
    const int company = PCOD_EMP;
    const int title = PTITULO;
    const int seq = PSEQ;
    const QString type = requiredType(PTIPO);
    // The subquery limits the copy to creditors whose title is already logged under this sequence;
    // with none logged, it inserts nothing and raises no error.
    db.exec(QStringLiteral(
                "INSERT INTO CP_PARCELAS_EXC (COD_EMPR, SEQ, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO, JUROS, DESCONTOS, BOLETO,"
                " DT_VENCTO_ORIG)"
                " SELECT P.COD_EMPR, ?, P.COD_FORN, P.COD_TITULO, P.TIPO, P.PARCELA, P.VR_PARCELA,"
                " P.DT_VENCTO, P.DT_PAGTO, P.VR_PAGO, P.JUROS, P.DESCONTOS, P.BOLETO,"
                " P.DT_VENCTO_ORIG"
                " FROM CP_PARCELAS P"
                " WHERE P.COD_EMPR = ? AND P.COD_TITULO = ? AND P.TIPO = ?"
                " AND P.COD_FORN IN (SELECT E.COD_FORN FROM CP_TITULOS_EXC E"
                " WHERE E.COD_EMP = ? AND E.SEQ = ? AND E.TITULO = ?)"),
            {seq, company, title, type, company, seq, title});
    tx.commit();
}

void SP_ERP_EXCLUI_TITULO_EXC_CP(db::Database &db, int PCOD_EMP, int PCOD_DIV, int PTITULO,
                                 int PSEQ, const QString &PTIPO)
{
    db::Transaction tx(db);
    // A copy that is not there is not reported: no row count is looked at here.
    db.write(QStringLiteral("DELETE FROM CP_TITULOS_EXC WHERE COD_EMP = ? AND COD_DIV = ? AND"
                            " TITULO = ? AND SEQ = ? AND TIPO_TITULO = ?"),
             {PCOD_EMP, PCOD_DIV, PTITULO, PSEQ, requiredType(PTIPO)});
    tx.commit();
}

void SP_ERP_EXCLUI_PARCELA_EXC_CP(db::Database &db, int PCOD_EMP, int PTITULO, int PSEQ,
                                  const QString &PTIPO)
{
    db::Transaction tx(db);
    // The instalment copies are matched without a branch, which this routine does not take.
    db.write(QStringLiteral("DELETE FROM CP_PARCELAS_EXC WHERE COD_EMPR = ? AND COD_TITULO = ?"
                            " AND SEQ = ? AND TIPO = ?"),
             {PCOD_EMP, PTITULO, PSEQ, requiredType(PTIPO)});
    tx.commit();
}

} // namespace tarvo::payables
