#include "nfe/liberacao_nf_estoque.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/routines.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nfe_step_check.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_falha.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

namespace tarvo::nfe {

namespace {

bool entradaTransfVazio(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// The invoice's header as stored now: the run may not have read it yet at this step.
QVariantMap entradaTransfCabecalho(NotaEmLiberacao &nota)
{
    QSqlQuery q = nota.db->exec(
        QStringLiteral("SELECT CFOP, COD_FIL_DEST, DATA, COD_CLI, COD_DIV, VR_PRODUTOS, VR_ICMS,"
                       " BASE_ICMS, OBS, VR_TOT_IPI, ESPECIE_NF, B_ICMS_SUB, VR_ICMS_SUB,"
                       " VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS, VR_LV_OUTRAS, VR_LV_ISENTAS,"
                       " VR_LV_ICMS, NFE_CHAVEACESSO, COD_LANC, VR_PIS, VR_COFINS, CPG"
                       " FROM NF_LANC WHERE COD_EMP = ? AND COD_LANC = ?"),
        {nota.empresa, nota.codLanc});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    QVariantMap row;
    if (!rows.isEmpty())
        for (qsizetype c = 0; c < rows.columns.size(); ++c)
            row.insert(rows.columns[c], rows.rows[0].value(c));
    return row;
}

} // namespace

void IncluiEntradaTransferencia(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    nota.lancTransferencia = 0;
    const QVariantMap nf = entradaTransfCabecalho(nota);
    if (nf.isEmpty())
        return;
    // Only an exit CFOP registered as a transfer sends goods to another branch.
    QSqlQuery cfop =
        db.exec(QStringLiteral("SELECT COD_FISCAL_CP_TRANSF FROM TCFO WHERE COD_EMP = ?"
                               " AND TRIM(COD_FISCAL) = ? AND TRANSFERENCIA = 'S'"
                               " AND EST = 'S'"),
                {nota.empresa, nf.value(QStringLiteral("CFOP")).toString().trimmed()});
    if (!cfop.next())
        return;
    const QVariant cfopEntrada = cfop.value(0);
    cfop.finish();
    const QVariant destino = nf.value(QStringLiteral("COD_FIL_DEST"));
    if (destino.isNull())
        return;

    db::StoredProc proc(db, QStringLiteral("SP_ERP_INCCE_MOVIM_NPROC"));
    const auto campo = [&nf](const char *name) { return nf.value(QLatin1String(name)); };
    proc.setParam(QStringLiteral("@PCOD_EMP"), nota.empresa);
    for (const char *p : {"@PDATA", "@PDT_EMISSAO", "@PDT_SAIDA"})
        proc.setParam(QLatin1String(p), campo("DATA"));
    proc.setParam(QStringLiteral("@PCOD_DIV"), destino);
    proc.setParam(QStringLiteral("@PCOD_FORN"), campo("COD_CLI"));
    proc.setParam(QStringLiteral("@PDOC"), nota.numero);
    proc.setParam(QStringLiteral("@PCFOP"), cfopEntrada);
    proc.setParam(QStringLiteral("@PTIPO"), 1);
    proc.setParam(QStringLiteral("@PFISCAL"), QStringLiteral("S"));
    proc.setParam(QStringLiteral("@PVR_PRODUTOS"), campo("VR_PRODUTOS"));
    proc.setParam(QStringLiteral("@PVLR_TOT_PRODUTOS"), campo("VR_PRODUTOS"));
    proc.setParam(QStringLiteral("@PVR_ICMS"), campo("VR_ICMS"));
    proc.setParam(QStringLiteral("@POBS"), campo("OBS"));
    proc.setParam(QStringLiteral("@PBC_ICMS"), campo("BASE_ICMS"));
    proc.setParam(QStringLiteral("@PSERIE"), nota.serie);
    proc.setParam(QStringLiteral("@PVLR_TOT_IPI"), campo("VR_TOT_IPI"));
    proc.setParam(QStringLiteral("@PCOD_FIL_ORIG"), campo("COD_DIV"));
    proc.setParam(QStringLiteral("@PDT_VENCTO"), QVariant());
    proc.setParam(QStringLiteral("@PST_ICMS_ANTECIP"), QVariant());
    proc.setParam(QStringLiteral("@POBS_TITULO_FINANC"), QString());
    proc.setParam(QStringLiteral("@PNUM_TITULO_FINANC"), QString());
    proc.setParam(QStringLiteral("@PORIGEM"), 1);
    proc.setParam(QStringLiteral("@PESPECIE"), campo("ESPECIE_NF"));
    proc.setParam(QStringLiteral("@PST_BASE_ICMS"), campo("B_ICMS_SUB"));
    proc.setParam(QStringLiteral("@PST_VR_ICMS"), campo("VR_ICMS_SUB"));
    for (const char *c : {"VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_OUTRAS", "VR_LV_ISENTAS",
                          "VR_LV_ICMS", "VR_PIS", "VR_COFINS", "CPG"})
        proc.setParam(QStringLiteral("@P") + QLatin1String(c), campo(c));
    for (const char *p : {"@PCOBRANCA", "@PESTOQUE_NF", "@PNF_USOCONSUMO"})
        proc.setParam(QLatin1String(p), QStringLiteral("N"));
    proc.setParam(QStringLiteral("@PCHAVEACESSO"), campo("NFE_CHAVEACESSO"));
    proc.setParam(QStringLiteral("@PCOD_LANC_ORIG"), campo("COD_LANC"));
    proc.ExecProc();
    nota.lancTransferencia = proc.param(QStringLiteral("@PLANC")).toInt();
}

void IncluiItensEntradaTransferencia(NotaEmLiberacao &nota)
{
    if (nota.lancTransferencia == 0)
        return;
    db::Database &db = *nota.db;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT ITEM, PRODUTO, QTD, VR_UNIT, ICMS, RED_BASE_ICMS, PERC_IPI, VR_IPI,"
                       " COD_DIV, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA, CFOP_NFS, SIT_TRIB,"
                       " ST_RED_BC_ICMS_INTERNA, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
                       " VR_LV_OUTRAS, VR_LV_ISENTAS, VR_LV_ICMS, VR_TOTAL, CST_PIS, CST_COFINS,"
                       " ALIQ_PIS, ALIQ_COFINS, VR_PIS, VR_COFINS FROM NF_LANC_ITEM"
                       " WHERE COD_EMP = ? AND COD_DIV = ? AND COD_LANC = ? ORDER BY ITEM"),
        {nota.empresa, nota.filial, nota.codLanc});
    const db::RowSet itens = db::RowSet::fromQuery(q);
    // The entry numbers its items 1, 2, 3 in the order the invoice prints them.
    for (qsizetype i = 0; i < itens.size(); ++i) {
        const auto campo = [&](const char *name) { return itens.value(i, QLatin1String(name)); };
        const int numero = int(i) + 1;
        try {
            db::StoredProc proc(db, QStringLiteral("SP_ERP_INCCE_MOVIM_ITEM_NPROC"));
            proc.setParam(QStringLiteral("@PCOD_EMP"), nota.empresa);
            proc.setParam(QStringLiteral("@PLANC"), nota.lancTransferencia);
            proc.setParam(QStringLiteral("@PITEM"), numero);
            proc.setParam(QStringLiteral("@PPRODUTO"), campo("PRODUTO"));
            proc.setParam(QStringLiteral("@PQTD"), campo("QTD"));
            proc.setParam(QStringLiteral("@PVRUNIT"), campo("VR_UNIT"));
            proc.setParam(QStringLiteral("@PICMS"), campo("ICMS"));
            proc.setParam(QStringLiteral("@PRED_BASE_ICMS"), campo("RED_BASE_ICMS"));
            proc.setParam(QStringLiteral("@PPERC_IPI"), campo("PERC_IPI"));
            proc.setParam(QStringLiteral("@PVLR_IPI"), campo("VR_IPI"));
            proc.setParam(QStringLiteral("@PCOD_FIL_EST_FISICO"), campo("COD_DIV"));
            proc.setParam(QStringLiteral("@PST_PERC_MVA"), campo("ST_PERC_MVA"));
            proc.setParam(QStringLiteral("@PST_ALIQ_ICMS_INTERNA"), campo("ST_ALIQ_ICMS_INTERNA"));
            const QVariant cfopItem = campo("CFOP_NFS");
            proc.setParam(QStringLiteral("@PCFOP_NFE"),
                          entradaTransfVazio(cfopItem) ? QVariant() : cfopItem);
            proc.setParam(QStringLiteral("@PCST"), campo("SIT_TRIB"));
            proc.setParam(QStringLiteral("@PST_RED_BC_OPER_PROP"), campo("ST_RED_BC_ICMS_INTERNA"));
            for (const char *c :
                 {"VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_OUTRAS", "VR_LV_ISENTAS",
                  "VR_LV_ICMS", "VR_TOTAL", "ALIQ_PIS", "ALIQ_COFINS", "VR_PIS", "VR_COFINS"})
                proc.setParam(QStringLiteral("@P") + QLatin1String(c), campo(c));
            for (const char *c : {"CST_PIS", "CST_COFINS"}) {
                const QVariant cst = campo(c);
                proc.setParam(QStringLiteral("@P") + QLatin1String(c),
                              cst.isNull() ? cst : QVariant(cst.toString().trimmed()));
            }
            proc.ExecProc();
        } catch (const std::exception &e) {
            // An entry short of an item must not leave with the invoice: the run rolls it back.
            throw FalhaDeExcecaoLiberacaoNF(
                QStringLiteral("Erro ao incluir o item %1 (produto %2) na entrada de "
                               "transferência da NF %3.")
                    .arg(numero)
                    .arg(campo("PRODUTO").toString().trimmed())
                    .arg(nota.numero),
                e);
        }
    }
}

void TravaEstoqueNotaNF(NotaEmLiberacao &nota)
{
    db::Database &db = *nota.db;
    QSqlQuery q = db.exec(QStringLiteral("SELECT PRODUTO FROM NF_LANC_ITEM WHERE COD_EMP = ? AND"
                                         " COD_DIV = ? AND COD_LANC = ?"),
                          {nota.empresa, nota.filial, nota.codLanc});
    QList<int> produtos;
    while (q.next()) {
        bool numerico = false;
        const int codigo = q.value(0).toString().trimmed().toInt(&numerico);
        if (numerico)
            produtos << codigo;
    }
    stock::lockStockRows(db, nota.empresa, produtos);
    nota.estoqueTravado = true;
}

void MovimentaEstoqueNF(NotaEmLiberacao &nota, const QString &tipoBaixa)
{
    if (nota.complementar)
        return;
    db::Database &db = *nota.db;
    db::Dataset nf(db);
    invoicing::ConsultaNFPorNumero(nf, nota.empresa, nota.filial, QString::number(nota.numero),
                                   nota.serie);
    if (nf.IsEmpty())
        return;
    nf.First();
    const QString cfop = nf.FieldByName(QStringLiteral("CFOP")).AsString().trimmed();
    // The release has just read the invoice's CFOP row.
    const bool cfopLido =
        !cfop.isEmpty() &&
        nota.cfop.value(QStringLiteral("COD_FISCAL")).toString().trimmed() == cfop;
    const QVariant movimenta =
        cfopLido ? nota.cfop.value(QStringLiteral("MOV_ESTOQUE"))
                 : db.scalar(QStringLiteral("SELECT MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ? AND"
                                            " TRIM(COD_FISCAL) = ?"),
                             {nota.empresa, cfop});
    if (movimenta.toString().trimmed() != QLatin1String("S"))
        return;
    // Every row this invoice moves, locked in code order before the first movement, so a desk
    // moving the same products in another order waits instead of deadlocking.
    QList<int> produtos;
    for (; !nf.Eof(); nf.Next()) {
        bool numerico = false;
        const int codigo =
            nf.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed().toInt(&numerico);
        if (numerico)
            produtos << codigo;
    }
    // Locked before the number on the release and print roads.
    if (!nota.estoqueTravado)
        stock::lockStockRows(db, nota.empresa, produtos);
    nf.First();
    const QString usuario = db::currentNickname();
    for (; !nf.Eof(); nf.Next()) {
        const auto texto = [&nf](const char *name) {
            return nf.FieldByName(QLatin1String(name)).AsString().trimmed();
        };
        const QString est = texto("EST");
        const QString produto = texto("PRODUTO");
        // An invoice without items still gives its header row.
        if (produto.isEmpty() || (est != QLatin1String("S") && est != QLatin1String("E")))
            continue;
        bool numerico = false;
        const int codigo = produto.toInt(&numerico);
        if (!numerico)
            throw FalhaLiberacaoNF(QStringLiteral("Produto %1 da NF %2 não é um código de produto.")
                                       .arg(produto)
                                       .arg(nota.numero),
                                   QString(), QStringLiteral("Error"));
        const QString historico =
            (est == QLatin1String("S") ? QStringLiteral("Saída de produto pela NF %1 filial %2")
                                       : QStringLiteral("Entrada de produto pela NF %1 filial %2"))
                .arg(texto("NF"), texto("COD_DIV"));
        stock::MovimentaEstoque(
            db, nota.empresa, nf.FieldByName(QStringLiteral("COD_DIV")).AsInteger(), codigo,
            texto("UNID"), est, nf.FieldByName(QStringLiteral("QTD")).AsFloat(), historico, usuario,
            tipoBaixa, QStringLiteral("N"), QStringLiteral("S"));
    }
}

} // namespace tarvo::nfe
