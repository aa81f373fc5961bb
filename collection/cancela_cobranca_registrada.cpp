#include "collection/cancela_cobranca_registrada.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "receivables/receivables_menu.h"

#include <QSqlQuery>

namespace tarvo::receivables {

namespace {

using namespace Qt::StringLiterals;

QDate data(const QVariant &v)
{
    return v.isNull() ? QDate() : db::toDate(v);
}

} // namespace

db::RowSet SP_ERP_CONSARQCOBREGISTRADA(db::Database &db, const SP_ERP_CONSARQCOBREGISTRADA_Args &a)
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
    QVariantList params{a.pEMPRESA, a.pBANCO.trimmed(), a.pCARTEIRA.trimmed(),
                        QDateTime(a.pDAT_INI.date(), QTime(0, 0)),
                        QDateTime(a.pDAT_FIM.date().addDays(1), QTime(0, 0))};
    if (a.pFILIAL != 0) {
        sql += u" AND P.COD_DIV = ?"_s;
        params << a.pFILIAL;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY P.DT_VECTO, P.TITULO, P.PARCELA"_s, params);
    return db::RowSet::fromQuery(q);
}

void SP_ERP_CANCOBREGISTRADA(db::Database &db, int BOLID)
{
    QSqlQuery b = db.exec(u"SELECT COD_EMP, NOSSONUMERO FROM CB_BOLETOCOBRANCA WHERE BOLID = ?"_s,
                          {BOLID});
    if (!b.next())
        throw Error(u"Boleto "_s + QString::number(BOLID) + u" não encontrado."_s);
    const QVariant empresa = b.value(0), nosso = b.value(1);
    b.finish();
    db::Transaction tx(db);
    // Still composed into its portfolio: the next file takes it again.
    db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = NULL, OCO_REG = NULL, DT_OCO_REG = NULL"
            " WHERE COD_EMP = ? AND BOLID = ? AND DT_PAGTO IS NULL"_s,
            {empresa, nosso});
    db.exec(u"UPDATE CB_BOLETOCOBRANCA SET OCO_REG = NULL WHERE BOLID = ?"_s, {BOLID});
    tx.commit();
}

QList<ParcelaRegistrada> ConsultaCobRegistrada(db::Database &db, const FiltroCobRegistrada &f)
{
    const db::RowSet rows =
        SP_ERP_CONSARQCOBREGISTRADA(db, {.pBANCO = f.banco.trimmed(),
                                         .pCARTEIRA = f.carteira.trimmed(),
                                         .pEMPRESA = f.empresa,
                                         .pFILIAL = f.filial,
                                         .pDAT_INI = QDateTime(f.inicio, QTime(0, 0)),
                                         .pDAT_FIM = QDateTime(f.fim, QTime(0, 0))});
    QList<ParcelaRegistrada> out;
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
    SP_ERP_CANCOBREGISTRADA(db, bolId);
}

} // namespace tarvo::receivables
