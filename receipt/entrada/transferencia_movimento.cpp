#include "receipt/entrada/transferencia_movimento.h"

#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/row_lock.h"
#include "receipt/unprocessed_entry_routines.h"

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

void registraRotinas()
{
    if (!db::findRoutine(QStringLiteral("SP_ERP_INCCE_MOVIM_NPROC")))
        registerUnprocessedEntryRoutines();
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

QVariantMap ParametrosCopiaTransferencia(int empresa, const QVariantMap &h, int lanc,
                                         const QString &cfopContrapartida,
                                         const OpcoesCabecalhoMovimento &opcoes)
{
    QVariantMap p{{u"@PCOD_EMP"_qs, empresa},
                  {u"@PCOD_DIV"_qs, h.value(u"COD_FIL_DEST"_qs)},
                  {u"@PDOC"_qs, lanc},
                  {u"@PCFOP"_qs, cfopContrapartida.trimmed()},
                  {u"@PCOD_FIL_ORIG"_qs, h.value(u"COD_DIV"_qs)},
                  {u"@POBS_TITULO_FINANC"_qs, QString()},
                  {u"@PNUM_TITULO_FINANC"_qs, QString()},
                  {u"@PORIGEM"_qs, 2},
                  {u"@PCHAVEACESSO"_qs, h.value(u"CHAVE_FISCAL_ELETRONICA"_qs)}};
    // What the copy takes of the movement as it stands.
    for (const char *c : {"DATA",
                          "COD_FORN",
                          "DT_EMISSAO",
                          "DT_SAIDA",
                          "TIPO",
                          "FISCAL",
                          "VR_PRODUTOS",
                          "VR_ICMS",
                          "OBS",
                          "BC_ICMS",
                          "SERIE",
                          "VLR_TOT_IPI",
                          "VLR_TOT_PRODUTOS",
                          "ESPECIE",
                          "ST_BASE_ICMS",
                          "ST_VR_ICMS",
                          "ST_ICMS_ANTECIP",
                          "VR_LV_CONTABIL",
                          "VR_LV_BASE_CALC_ICMS",
                          "VR_LV_OUTRAS",
                          "VR_LV_ISENTAS",
                          "VR_LV_ICMS",
                          "VLR_TOT_FCP_ST",
                          "VLR_TOT_FCP",
                          "COBRANCA",
                          "ESTOQUE_NF",
                          "NF_USOCONSUMO"})
        p.insert(QStringLiteral("@P") + QString::fromLatin1(c), h.value(QString::fromLatin1(c)));
    // The boleto line as the movement's own header takes it.
    p[u"@PCOD_BARRAS"_qs] = ParametrosCabecalhoMovimento(h, lanc, opcoes).value(u"@PCOD_BARRAS"_qs);
    return p;
}

QVariantMap ParametrosItemCopiaTransferencia(int empresa, int copia, int item,
                                             const QVariant &filialDestino, const QVariantMap &i)
{
    // The goods arrive in the receiving branch: the sender's physical branch, which its exit
    // moved, would take them back in when the copy is processed.
    QVariantMap p{{u"@PCOD_EMP"_qs, empresa},
                  {u"@PLANC"_qs, copia},
                  {u"@PITEM"_qs, item},
                  {u"@PPRODUTO"_qs, texto(i, "PRODUTO")},
                  {u"@PCOD_FIL_EST_FISICO"_qs, filialDestino}};
    for (const char *c : {"QTD",
                          "VRUNIT",
                          "ICMS",
                          "RED_BASE_ICMS",
                          "PERC_IPI",
                          "VLR_IPI",
                          "ST_PERC_MVA",
                          "ST_ALIQ_ICMS_INTERNA",
                          "CST",
                          "ST_RED_BC_OPER_PROP",
                          "VR_LV_CONTABIL",
                          "VR_LV_BASE_CALC_ICMS",
                          "VR_LV_OUTRAS",
                          "VR_LV_ISENTAS",
                          "VR_LV_ICMS",
                          "VR_TOTAL",
                          "VLR_BC_FCP_ST",
                          "VLR_FCP_ST",
                          "PERC_FCP_ST",
                          "VLR_BC_FCP",
                          "VLR_FCP",
                          "PERC_FCP"})
        p.insert(QStringLiteral("@P") + QString::fromLatin1(c), i.value(QString::fromLatin1(c)));
    const QString cfop = texto(i, "CFOP_NFE");
    p[u"@PCFOP_NFE"_qs] = cfop.isEmpty() ? QVariant() : QVariant(cfop);
    return p;
}

int GravaCopiaTransferencia(db::Database &db, int empresa, const QVariantMap &h, int lanc,
                            const QString &cfopContrapartida,
                            const OpcoesCabecalhoMovimento &opcoes)
{
    registraRotinas();
    const db::RoutineResult r =
        db::callRoutine(db, QStringLiteral("SP_ERP_INCCE_MOVIM_NPROC"),
                        ParametrosCopiaTransferencia(empresa, h, lanc, cfopContrapartida, opcoes));
    return r.parameters.value(QStringLiteral("@PLANC")).toInt();
}

void GravaItemCopiaTransferencia(db::Database &db, int empresa, int copia, int item,
                                 const QVariant &filialDestino, const QVariantMap &itemMovimento)
{
    registraRotinas();
    db::callRoutine(
        db, QStringLiteral("SP_ERP_INCCE_MOVIM_ITEM_NPROC"),
        ParametrosItemCopiaTransferencia(empresa, copia, item, filialDestino, itemMovimento));
}

} // namespace tarvo::receipt
