#include "receipt/entrada/transferencia_movimento.h"

#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "stock/entrada_nproc_routines.h"

#include <QSqlQuery>

namespace tarvo::receipt {

namespace {

// The copies of one movement: its company, DOC the movement's number, ORIGEM 2.
const QString kCopias = QStringLiteral("FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND DOC = ? AND"
                                       " ORIGEM = 2");

QString texto(const QVariantMap &r, const char *c)
{
    const QVariant v = r.value(QString::fromLatin1(c));
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

bool VerificaIntegracao(db::Database &db, int empresa, int lanc)
{
    // Outside a transaction (the window's check after the question) a plain read.
    const QString sql = QStringLiteral("SELECT LANC, FLAG ") + kCopias;
    QSqlQuery q = db.inTransaction() ? db::lockRows(db, sql, {empresa, lanc})
                                     : db.exec(sql, {empresa, lanc});
    bool integrado = false;
    while (q.next())
        integrado = integrado || q.value(1).toString().trimmed() == QLatin1String("1");
    q.finish();
    return integrado;
}

void ExcluiMovIntegrado(db::Database &db, int empresa, int lanc)
{
    const QString copias = QStringLiteral(" AND LANC IN (SELECT LANC ") + kCopias +
                           QStringLiteral(" AND (FLAG IS NULL OR FLAG <> '1'))");
    const QVariantList chave{empresa, empresa, lanc};
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM_NPROC WHERE COD_EMP = ?") + copias, chave);
    db.exec(QStringLiteral("DELETE FROM CE_LOTEVALIDADE_NPROC WHERE COD_EMP = ?") + copias, chave);
    db.exec(QStringLiteral("DELETE ") + kCopias +
                QStringLiteral(" AND (FLAG IS NULL OR FLAG <> '1')"),
            {empresa, lanc});
}

stock::SP_ERP_INCCE_MOVIM_NPROC_Args
ParametrosCopiaTransferencia(int empresa, const QVariantMap &h, int lanc,
                             const QString &cfopContrapartida,
                             const OpcoesCabecalhoMovimento &opcoes)
{
    // What the copy takes of the movement as it stands.
    const auto v = [&h](const char *c) { return h.value(QString::fromLatin1(c)); };
    return {.PCOD_EMP = empresa,
            .PDATA = stock::DataNproc(v("DATA"), "PDATA"),
            .PCOD_DIV = stock::InteiroNproc(v("COD_FIL_DEST"), "PCOD_DIV"),
            .PCOD_FORN = stock::InteiroNproc(v("COD_FORN"), "PCOD_FORN"),
            .PDOC = lanc,
            .PDT_EMISSAO = stock::DataNproc(v("DT_EMISSAO"), "PDT_EMISSAO"),
            .PDT_SAIDA = stock::DataNproc(v("DT_SAIDA"), "PDT_SAIDA"),
            .PCFOP = cfopContrapartida.trimmed(),
            .PTIPO = stock::TextoNproc(v("TIPO")),
            .PFISCAL = stock::TextoNproc(v("FISCAL")),
            .PVR_PRODUTOS = stock::NumeroNproc(v("VR_PRODUTOS"), "PVR_PRODUTOS"),
            .PVR_ICMS = stock::NumeroNproc(v("VR_ICMS"), "PVR_ICMS"),
            .POBS = stock::TextoNproc(v("OBS")),
            .PBC_ICMS = stock::NumeroNproc(v("BC_ICMS"), "PBC_ICMS"),
            .PSERIE = stock::TextoNproc(v("SERIE")),
            .PVLR_TOT_IPI = stock::NumeroNproc(v("VLR_TOT_IPI"), "PVLR_TOT_IPI"),
            .PVLR_TOT_PRODUTOS = stock::NumeroNproc(v("VLR_TOT_PRODUTOS"), "PVLR_TOT_PRODUTOS"),
            .PCOD_FIL_ORIG = stock::InteiroNproc(v("COD_DIV"), "PCOD_FIL_ORIG"),
            .POBS_TITULO_FINANC = QString(),
            .PNUM_TITULO_FINANC = QString(),
            .PORIGEM = 2,
            .PESPECIE = stock::TextoNproc(v("ESPECIE")),
            .PST_BASE_ICMS = stock::NumeroNproc(v("ST_BASE_ICMS"), "PST_BASE_ICMS"),
            .PST_VR_ICMS = stock::NumeroNproc(v("ST_VR_ICMS"), "PST_VR_ICMS"),
            .PST_ICMS_ANTECIP = stock::NumeroNproc(v("ST_ICMS_ANTECIP"), "PST_ICMS_ANTECIP"),
            .PVR_LV_CONTABIL = stock::NumeroNproc(v("VR_LV_CONTABIL"), "PVR_LV_CONTABIL"),
            .PVR_LV_BASE_CALC_ICMS =
                stock::NumeroNproc(v("VR_LV_BASE_CALC_ICMS"), "PVR_LV_BASE_CALC_ICMS"),
            .PVR_LV_OUTRAS = stock::NumeroNproc(v("VR_LV_OUTRAS"), "PVR_LV_OUTRAS"),
            .PVR_LV_ISENTAS = stock::NumeroNproc(v("VR_LV_ISENTAS"), "PVR_LV_ISENTAS"),
            .PVR_LV_ICMS = stock::NumeroNproc(v("VR_LV_ICMS"), "PVR_LV_ICMS"),
            .PVLR_TOT_FCP_ST = stock::NumeroNproc(v("VLR_TOT_FCP_ST"), "PVLR_TOT_FCP_ST"),
            .PVLR_TOT_FCP = stock::NumeroNproc(v("VLR_TOT_FCP"), "PVLR_TOT_FCP"),
            .PCOBRANCA = stock::TextoNproc(v("COBRANCA")),
            .PESTOQUE_NF = stock::TextoNproc(v("ESTOQUE_NF")),
            .PNF_USOCONSUMO = stock::TextoNproc(v("NF_USOCONSUMO")),
            .PCHAVEACESSO = stock::TextoNproc(v("CHAVE_FISCAL_ELETRONICA")),
            // The boleto line as the movement's own header takes it.
            .PCOD_BARRAS = stock::TextoNproc(
                ParametrosCabecalhoMovimento(h, lanc, opcoes).value(u"COD_BARRAS"_qs))};
}

stock::SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args
ParametrosItemCopiaTransferencia(int empresa, int copia, int item, const QVariant &filialDestino,
                                 const QVariantMap &i)
{
    const auto v = [&i](const char *c) { return i.value(QString::fromLatin1(c)); };
    const QString cfop = texto(i, "CFOP_NFE");
    return {.PCOD_EMP = empresa,
            .PLANC = copia,
            .PITEM = item,
            .PPRODUTO = texto(i, "PRODUTO"),
            .PQTD = stock::NumeroNproc(v("QTD"), "PQTD"),
            .PVRUNIT = stock::NumeroNproc(v("VRUNIT"), "PVRUNIT"),
            .PICMS = stock::NumeroNproc(v("ICMS"), "PICMS"),
            .PRED_BASE_ICMS = stock::NumeroNproc(v("RED_BASE_ICMS"), "PRED_BASE_ICMS"),
            .PPERC_IPI = stock::NumeroNproc(v("PERC_IPI"), "PPERC_IPI"),
            .PVLR_IPI = stock::NumeroNproc(v("VLR_IPI"), "PVLR_IPI"),
            // The goods arrive in the receiving branch: the sender's physical branch, which its
            // exit moved, would take them back in when the copy is processed.
            .PCOD_FIL_EST_FISICO = stock::InteiroNproc(filialDestino, "PCOD_FIL_EST_FISICO"),
            .PST_PERC_MVA = stock::NumeroNproc(v("ST_PERC_MVA"), "PST_PERC_MVA"),
            .PST_ALIQ_ICMS_INTERNA =
                stock::NumeroNproc(v("ST_ALIQ_ICMS_INTERNA"), "PST_ALIQ_ICMS_INTERNA"),
            .PCFOP_NFE = cfop.isEmpty() ? QString() : cfop,
            .PCST = stock::TextoNproc(v("CST")),
            .PST_RED_BC_OPER_PROP =
                stock::NumeroNproc(v("ST_RED_BC_OPER_PROP"), "PST_RED_BC_OPER_PROP"),
            .PVR_LV_CONTABIL = stock::NumeroNproc(v("VR_LV_CONTABIL"), "PVR_LV_CONTABIL"),
            .PVR_LV_BASE_CALC_ICMS =
                stock::NumeroNproc(v("VR_LV_BASE_CALC_ICMS"), "PVR_LV_BASE_CALC_ICMS"),
            .PVR_LV_OUTRAS = stock::NumeroNproc(v("VR_LV_OUTRAS"), "PVR_LV_OUTRAS"),
            .PVR_LV_ISENTAS = stock::NumeroNproc(v("VR_LV_ISENTAS"), "PVR_LV_ISENTAS"),
            .PVR_LV_ICMS = stock::NumeroNproc(v("VR_LV_ICMS"), "PVR_LV_ICMS"),
            .PVR_TOTAL = stock::NumeroNproc(v("VR_TOTAL"), "PVR_TOTAL"),
            .PVLR_BC_FCP_ST = stock::NumeroNproc(v("VLR_BC_FCP_ST"), "PVLR_BC_FCP_ST"),
            .PVLR_FCP_ST = stock::NumeroNproc(v("VLR_FCP_ST"), "PVLR_FCP_ST"),
            .PPERC_FCP_ST = stock::NumeroNproc(v("PERC_FCP_ST"), "PPERC_FCP_ST"),
            .PVLR_BC_FCP = stock::NumeroNproc(v("VLR_BC_FCP"), "PVLR_BC_FCP"),
            .PVLR_FCP = stock::NumeroNproc(v("VLR_FCP"), "PVLR_FCP"),
            .PPERC_FCP = stock::NumeroNproc(v("PERC_FCP"), "PPERC_FCP")};
}

int GravaCopiaTransferencia(db::Database &db, int empresa, const QVariantMap &h, int lanc,
                            const QString &cfopContrapartida,
                            const OpcoesCabecalhoMovimento &opcoes)
{
    return int(stock::SP_ERP_INCCE_MOVIM_NPROC(
                   db, ParametrosCopiaTransferencia(empresa, h, lanc, cfopContrapartida, opcoes))
                   .PLANC);
}

void GravaItemCopiaTransferencia(db::Database &db, int empresa, int copia, int item,
                                 const QVariant &filialDestino, const QVariantMap &itemMovimento)
{
    stock::SP_ERP_INCCE_MOVIM_ITEM_NPROC(
        db, ParametrosItemCopiaTransferencia(empresa, copia, item, filialDestino, itemMovimento));
}

} // namespace tarvo::receipt
