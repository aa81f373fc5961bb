#include "nfe/liberacao_nf_estoque.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/nfe_step_check.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_falha.h"
#include "stock/entrada_nproc_routines.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <optional>

namespace tarvo::nfe {

namespace {

bool entradaTransfVazio(const QVariant &value)
{
    return value.isNull() || value.toString().trimmed().isEmpty();
}

// The invoice's header: the row the run read for this invoice when it holds one (nothing has
// written these columns since), else as stored now.
QVariantMap entradaTransfCabecalho(NotaEmLiberacao &nota)
{
    const QVariantMap &lido = nota.lancamento;
    if (!lido.isEmpty() && lido.value(QStringLiteral("COD_EMP")).toInt() == nota.empresa &&
        lido.value(QStringLiteral("COD_DIV")).toInt() == nota.filial &&
        lido.value(QStringLiteral("COD_LANC")).toInt() == nota.codLanc)
        return lido;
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

// The entry CFOP of an exit CFOP registered as a transfer (null when the row leaves it empty);
// none when the CFOP is no transfer. The run's CFOP row serves when it is this one.
std::optional<QVariant> cfopEntradaTransferencia(NotaEmLiberacao &nota, const QString &cfop)
{
    const QVariantMap &lido = nota.cfop;
    if (!cfop.isEmpty() &&
        lido.value(QStringLiteral("COD_FISCAL")).toString().trimmed() == cfop) {
        const auto sim = [&lido](const char *coluna) {
            return lido.value(QLatin1String(coluna)).toString() == QLatin1String("S");
        };
        if (!sim("TRANSFERENCIA") || !sim("EST"))
            return std::nullopt;
        return lido.value(QStringLiteral("COD_FISCAL_CP_TRANSF"));
    }
    QSqlQuery q =
        nota.db->exec(QStringLiteral("SELECT COD_FISCAL_CP_TRANSF FROM TCFO WHERE COD_EMP = ?"
                                     " AND TRIM(COD_FISCAL) = ? AND TRANSFERENCIA = 'S'"
                                     " AND EST = 'S'"),
                      {nota.empresa, cfop});
    if (!q.next())
        return std::nullopt;
    return q.value(0);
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
    const std::optional<QVariant> transferencia =
        cfopEntradaTransferencia(nota, nf.value(QStringLiteral("CFOP")).toString().trimmed());
    if (!transferencia)
        return;
    const QVariant cfopEntrada = *transferencia;
    const QVariant destino = nf.value(QStringLiteral("COD_FIL_DEST"));
    if (destino.isNull())
        return;

    const auto campo = [&nf](const char *name) { return nf.value(QLatin1String(name)); };
    const QVariant data = campo("DATA");
    nota.lancTransferencia = int(
        stock::SP_ERP_INCCE_MOVIM_NPROC(
            db, {.PCOD_EMP = nota.empresa,
                 .PDATA = stock::DataNproc(data, "PDATA"),
                 .PCOD_DIV = stock::InteiroNproc(destino, "PCOD_DIV"),
                 .PCOD_FORN = stock::InteiroNproc(campo("COD_CLI"), "PCOD_FORN"),
                 .PDOC = nota.numero,
                 .PDT_EMISSAO = stock::DataNproc(data, "PDT_EMISSAO"),
                 .PDT_SAIDA = stock::DataNproc(data, "PDT_SAIDA"),
                 .PCFOP = stock::TextoNproc(cfopEntrada),
                 .PCPG = stock::InteiroNproc(campo("CPG"), "PCPG"),
                 .PTIPO = QStringLiteral("1"),
                 .PFISCAL = QStringLiteral("S"),
                 .PVR_PRODUTOS = stock::NumeroNproc(campo("VR_PRODUTOS"), "PVR_PRODUTOS"),
                 .PVR_ICMS = stock::NumeroNproc(campo("VR_ICMS"), "PVR_ICMS"),
                 .POBS = stock::TextoNproc(campo("OBS")),
                 .PBC_ICMS = stock::NumeroNproc(campo("BASE_ICMS"), "PBC_ICMS"),
                 .PSERIE = nota.serie,
                 .PVLR_TOT_IPI = stock::NumeroNproc(campo("VR_TOT_IPI"), "PVLR_TOT_IPI"),
                 .PVLR_TOT_PRODUTOS = stock::NumeroNproc(campo("VR_PRODUTOS"), "PVLR_TOT_PRODUTOS"),
                 .PCOD_FIL_ORIG = stock::InteiroNproc(campo("COD_DIV"), "PCOD_FIL_ORIG"),
                 .POBS_TITULO_FINANC = QString(),
                 .PNUM_TITULO_FINANC = QString(),
                 .PORIGEM = 1,
                 .PESPECIE = stock::TextoNproc(campo("ESPECIE_NF")),
                 .PST_BASE_ICMS = stock::NumeroNproc(campo("B_ICMS_SUB"), "PST_BASE_ICMS"),
                 .PST_VR_ICMS = stock::NumeroNproc(campo("VR_ICMS_SUB"), "PST_VR_ICMS"),
                 .PVR_LV_CONTABIL = stock::NumeroNproc(campo("VR_LV_CONTABIL"), "PVR_LV_CONTABIL"),
                 .PVR_LV_BASE_CALC_ICMS =
                     stock::NumeroNproc(campo("VR_LV_BASE_CALC_ICMS"), "PVR_LV_BASE_CALC_ICMS"),
                 .PVR_LV_OUTRAS = stock::NumeroNproc(campo("VR_LV_OUTRAS"), "PVR_LV_OUTRAS"),
                 .PVR_LV_ISENTAS = stock::NumeroNproc(campo("VR_LV_ISENTAS"), "PVR_LV_ISENTAS"),
                 .PVR_LV_ICMS = stock::NumeroNproc(campo("VR_LV_ICMS"), "PVR_LV_ICMS"),
                 .PCOBRANCA = QStringLiteral("N"),
                 .PESTOQUE_NF = QStringLiteral("N"),
                 .PNF_USOCONSUMO = QStringLiteral("N"),
                 .PCHAVEACESSO = stock::TextoNproc(campo("NFE_CHAVEACESSO")),
                 .PCOD_LANC_ORIG = stock::InteiroNproc(campo("COD_LANC"), "PCOD_LANC_ORIG"),
                 .PVR_PIS = stock::NumeroNproc(campo("VR_PIS"), "PVR_PIS"),
                 .PVR_COFINS = stock::NumeroNproc(campo("VR_COFINS"), "PVR_COFINS")})
            .PLANC);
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
            const QVariant cfopItem = campo("CFOP_NFS");
            const auto cst = [&](const char *c) {
                const QVariant value = campo(c);
                return value.isNull() ? value : QVariant(value.toString().trimmed());
            };
            stock::SP_ERP_INCCE_MOVIM_ITEM_NPROC(
                db,
                {.PCOD_EMP = nota.empresa,
                 .PLANC = nota.lancTransferencia,
                 .PITEM = numero,
                 .PPRODUTO = stock::TextoNproc(campo("PRODUTO")),
                 .PQTD = stock::NumeroNproc(campo("QTD"), "PQTD"),
                 .PVRUNIT = stock::NumeroNproc(campo("VR_UNIT"), "PVRUNIT"),
                 .PICMS = stock::NumeroNproc(campo("ICMS"), "PICMS"),
                 .PRED_BASE_ICMS = stock::NumeroNproc(campo("RED_BASE_ICMS"), "PRED_BASE_ICMS"),
                 .PPERC_IPI = stock::NumeroNproc(campo("PERC_IPI"), "PPERC_IPI"),
                 .PVLR_IPI = stock::NumeroNproc(campo("VR_IPI"), "PVLR_IPI"),
                 .PCOD_FIL_EST_FISICO =
                     stock::InteiroNproc(campo("COD_DIV"), "PCOD_FIL_EST_FISICO"),
                 .PST_PERC_MVA = stock::NumeroNproc(campo("ST_PERC_MVA"), "PST_PERC_MVA"),
                 .PST_ALIQ_ICMS_INTERNA =
                     stock::NumeroNproc(campo("ST_ALIQ_ICMS_INTERNA"), "PST_ALIQ_ICMS_INTERNA"),
                 .PCFOP_NFE =
                     entradaTransfVazio(cfopItem) ? QString() : stock::TextoNproc(cfopItem),
                 .PCST = stock::TextoNproc(campo("SIT_TRIB")),
                 .PST_RED_BC_OPER_PROP =
                     stock::NumeroNproc(campo("ST_RED_BC_ICMS_INTERNA"), "PST_RED_BC_OPER_PROP"),
                 .PVR_LV_CONTABIL = stock::NumeroNproc(campo("VR_LV_CONTABIL"), "PVR_LV_CONTABIL"),
                 .PVR_LV_BASE_CALC_ICMS =
                     stock::NumeroNproc(campo("VR_LV_BASE_CALC_ICMS"), "PVR_LV_BASE_CALC_ICMS"),
                 .PVR_LV_OUTRAS = stock::NumeroNproc(campo("VR_LV_OUTRAS"), "PVR_LV_OUTRAS"),
                 .PVR_LV_ISENTAS = stock::NumeroNproc(campo("VR_LV_ISENTAS"), "PVR_LV_ISENTAS"),
                 .PVR_LV_ICMS = stock::NumeroNproc(campo("VR_LV_ICMS"), "PVR_LV_ICMS"),
                 .PVR_TOTAL = stock::NumeroNproc(campo("VR_TOTAL"), "PVR_TOTAL"),
                 .PCST_PIS = stock::TextoNproc(cst("CST_PIS")),
                 .PCST_COFINS = stock::TextoNproc(cst("CST_COFINS")),
                 .PALIQ_PIS = stock::NumeroNproc(campo("ALIQ_PIS"), "PALIQ_PIS"),
                 .PALIQ_COFINS = stock::NumeroNproc(campo("ALIQ_COFINS"), "PALIQ_COFINS"),
                 .PVR_PIS = stock::NumeroNproc(campo("VR_PIS"), "PVR_PIS"),
                 .PVR_COFINS = stock::NumeroNproc(campo("VR_COFINS"), "PVR_COFINS")});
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
    QStringList lidos;
    if (nota.itensLidosDe == nota.codLanc && nota.codLanc != 0) {
        for (const invoicing::ItemLidoNF &i : std::as_const(nota.itensLidos))
            lidos << i.produto; // the release's CFOP check has just read them
    } else {
        QSqlQuery q = db.exec(QStringLiteral("SELECT PRODUTO FROM NF_LANC_ITEM WHERE COD_EMP = ?"
                                             " AND COD_DIV = ? AND COD_LANC = ?"),
                              {nota.empresa, nota.filial, nota.codLanc});
        while (q.next())
            lidos << q.value(0).toString();
    }
    QList<int> produtos;
    for (const QString &produto : std::as_const(lidos)) {
        bool numerico = false;
        const int codigo = produto.trimmed().toInt(&numerico);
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
    // The items' movements posted together: the same rows as one movement per item, in a few
    // statements for the whole invoice.
    QList<stock::MovimentoEstoque> movimentos;
    QString tipo;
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
        if (!tipo.isEmpty() && tipo != est) {
            stock::MovimentaEstoqueLote(db, nota.empresa, movimentos, tipo, db::currentNickname(),
                                        tipoBaixa);
            movimentos.clear();
        }
        tipo = est;
        const QString historico =
            (est == QLatin1String("S") ? QStringLiteral("Saída de produto pela NF %1 filial %2")
                                       : QStringLiteral("Entrada de produto pela NF %1 filial %2"))
                .arg(texto("NF"), texto("COD_DIV"));
        movimentos << stock::MovimentoEstoque{nf.FieldByName(QStringLiteral("COD_DIV")).AsInteger(),
                                              codigo,
                                              texto("UNID"),
                                              nf.FieldByName(QStringLiteral("QTD")).AsFloat(),
                                              historico,
                                              QVariant()};
    }
    if (!movimentos.isEmpty())
        stock::MovimentaEstoqueLote(db, nota.empresa, movimentos, tipo, db::currentNickname(),
                                    tipoBaixa);
}

} // namespace tarvo::nfe
