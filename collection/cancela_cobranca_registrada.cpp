#include "collection/cancela_cobranca_registrada.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/transaction.h"
#include "receivables/receivables_menu.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

void consulta(db::RoutineContext &c)
{
    QString sql =
        u"SELECT P.TITULO, P.TIPO, P.PARCELA, P.DT_VECTO, T.DATA, P.VR_PAR, P.BANCOB, P.CARCOB,"
        " G.VLR_MIN_EMI, P.COD_EMP, B.BOLID, P.DT_GER_ARQ_REM, B.NOSSONUMERO AS NUM_BOLETO,"
        " B.SEUNUMERO FROM CR_PARCELAS P"
        " JOIN CR_TITULO T ON T.COD_EMP = P.COD_EMP AND T.COD_DIV = P.COD_DIV AND"
        " T.TITULO = P.TITULO AND T.TIPO = P.TIPO AND T.SERIE = P.SERIE"
        " JOIN CB_BOLETOCOBRANCA B ON B.COD_EMP = P.COD_EMP AND B.NOSSONUMERO = P.BOLID"
        " LEFT JOIN TCPG_COBRANCA G ON G.COD_EMP = P.COD_EMP AND G.COD_PAGTO = T.COD_PAGTO AND"
        " G.COD_FIL = T.COD_DIV AND G.TIPO = P.TIPO"
        " WHERE P.COD_EMP = ? AND P.BANCOB = ? AND P.CARCOB = ? AND"
        " P.DT_GER_ARQ_REM >= ? AND P.DT_GER_ARQ_REM < ?"_s;
    QVariantList params{c.param(u"@pEMPRESA"_s), c.param(u"@pBANCO"_s).toString().trimmed(),
                        c.param(u"@pCARTEIRA"_s).toString().trimmed(),
                        QDateTime(db::toDate(c.param(u"@pDAT_INI"_s)), QTime(0, 0)),
                        QDateTime(db::toDate(c.param(u"@pDAT_FIM"_s)).addDays(1), QTime(0, 0))};
    if (c.param(u"@pFILIAL"_s).toInt() != 0) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << c.param(u"@pFILIAL"_s).toInt();
    }
    QSqlQuery q = c.db().exec(sql + u" ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA"_s, params);
    c.addResultSet(db::RowSet::fromQuery(q));
}

void cancela(db::RoutineContext &c)
{
    db::Database &db = c.db();
    QSqlQuery b = db.exec(u"SELECT COD_EMP, NOSSONUMERO FROM CB_BOLETOCOBRANCA WHERE BOLID = ?"_s,
                          {c.param(u"@BOLID"_s)});
    if (!b.next())
        throw Error(u"Boleto "_s + c.param(u"@BOLID"_s).toString() + u" não encontrado."_s);
    const QVariant empresa = b.value(0), nosso = b.value(1);
    db::Transaction tx(db);
    // Still composed into its portfolio: the next file takes it again.
    db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = NULL, OCO_REG = NULL, DT_OCO_REG = NULL"
            " WHERE COD_EMP = ? AND BOLID = ? AND DT_PAGTO IS NULL"_s,
            {empresa, nosso});
    db.exec(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = NULL WHERE BOLID = ?"_s,
            {c.param(u"@BOLID"_s)});
    tx.commit();
}

QDate data(const QVariant &v)
{
    return v.isNull() ? QDate() : db::toDate(v);
}

} // namespace

void registerCancelaCobRegistradaRoutines()
{
    using P = db::RoutineParameter;
    db::registerRoutine({u"SP_ERP_CONSARQCOBREGISTRADA"_s,
                         {P{u"@pBANCO"_s, QMetaType::QString}, P{u"@pCARTEIRA"_s, QMetaType::QString},
                          P{u"@pEMPRESA"_s, QMetaType::Int}, P{u"@pFILIAL"_s, QMetaType::Int},
                          P{u"@pDAT_INI"_s, QMetaType::QDateTime},
                          P{u"@pDAT_FIM"_s, QMetaType::QDateTime}},
                         consulta});
    db::registerRoutine(
        {u"SP_ERP_CANCOBREGISTRADA"_s, {P{u"@BOLID"_s, QMetaType::Int}}, cancela});
}

QList<ParcelaRegistrada> ConsultaCobRegistrada(db::Database &db, const FiltroCobRegistrada &f)
{
    const db::RoutineResult r = db::callRoutine(
        db, u"SP_ERP_CONSARQCOBREGISTRADA"_s,
        {{u"@pBANCO"_s, f.banco.trimmed()},
         {u"@pCARTEIRA"_s, f.carteira.trimmed()},
         {u"@pEMPRESA"_s, f.empresa},
         {u"@pFILIAL"_s, f.filial},
         {u"@pDAT_INI"_s, QDateTime(f.inicio, QTime(0, 0))},
         {u"@pDAT_FIM"_s, QDateTime(f.fim, QTime(0, 0))}});
    QList<ParcelaRegistrada> out;
    if (r.resultSets.isEmpty())
        return out;
    const db::RowSet &rows = r.resultSets.first();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
        ParcelaRegistrada p;
        p.titulo = v("TITULO").toString().trimmed();
        p.tipo = v("TIPO").toString().trimmed();
        p.parcela = v("PARCELA").toInt();
        p.dtVecto = data(v("DT_VECTO"));
        p.data = data(v("DATA"));
        p.dtGerArqRem = data(v("DT_GER_ARQ_REM"));
        p.vrPar = ArredondaValor(v("VR_PAR").toDouble(), 2);
        p.bancob = v("BANCOB").toString().trimmed();
        p.carcob = v("CARCOB").toString().trimmed();
        p.bolId = v("BOLID").toInt();
        p.numBoleto = v("NUM_BOLETO").toString().trimmed();
        p.seuNumero = v("SEUNUMERO").toString().trimmed();
        out.append(p);
    }
    return out;
}

void ExigeDireitoCancelamentoRemessa(db::Database &db, int empresa, int usuario)
{
    app::exigeDireito(db, empresa, usuario, SistemaContasReceber(), kMenuCobrancaEscritural,
                      kItemCancelamentoRemessa, app::Direito::Alterar);
}

void CancelaCobRegistrada(db::Database &db, int bolId, int empresa, int usuario)
{
    ExigeDireitoCancelamentoRemessa(db, empresa, usuario);
    db::callRoutine(db, u"SP_ERP_CANCOBREGISTRADA"_s, {{u"@BOLID"_s, bolId}});
}

} // namespace tarvo::receivables
