#include "invoicing/tdm_nf.h"

#include "invoicing/gnre_st.h"
#include "invoicing/inventario_fiscal.h"
#include "invoicing/invoice_draft.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/nota_digitada.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/relatorios_fiscais.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/module_holder.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QMetaType>
#include <QObject>

#include <limits>

namespace tarvo::invoicing {

using db::Dataset;
using db::FieldKind;
using db::FieldType;

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

bool blank(const db::Field &f)
{
    return f.IsNull() || f.AsString().trimmed().isEmpty();
}

// The keys of an invoice and of one of its items, as the detail datasets follow them.
const char *const invoiceKey = "COD_EMP;COD_DIV;COD_LANC";
const char *const itemKey = "COD_EMP;COD_DIV;COD_LANC;ITEM";
#define invoiceCondition "COD_EMP = :COD_EMP AND COD_DIV = :COD_DIV AND COD_LANC = :COD_LANC"
#define itemCondition invoiceCondition " AND ITEM = :ITEM"

void overTable(Dataset &d, const char *sql, const char *table, const char *keys)
{
    d.setSql(text(sql));
    d.setUpdateTable(text(table));
    d.setKeyFields(text(keys));
}

// A value read once per opening: the cache is emptied whenever the dataset opens or closes.
void clearedOnOpen(Dataset &d, QHash<QString, QString> &cache)
{
    d.BeforeOpen = [&cache](Dataset &) { cache.clear(); };
    d.AfterClose = [&cache](Dataset &) { cache.clear(); };
}

QString cacheKey(int company, const QString &value)
{
    return QString::number(company) + QLatin1Char('|') + value;
}

// --- Module holder -------------------------------------------------------------------------

Tdm_nf *&programModule()
{
    static Tdm_nf *module = nullptr;
    return module;
}

} // namespace

// --- Texts of the calculated fields ----------------------------------------------------------

QString DescricaoViaTransporte(const QVariant &viaTransp)
{
    static const char *const texts[] = {"1 - MARÍTIMA",       "2 - FLUVIAL",
                                        "3 - LACUSTRE",       "4 - AÉREA",
                                        "5 - POSTAL",         "6 - FERROVIÁRIA",
                                        "7 - RODOVIÁRIA",     "8 - CONDUTO/REDE TRANSMISSAO",
                                        "9 - MEIOS PRÓPRIOS", "10 - ENTRADA/SAÍDA FICTA",
                                        "11 - COURIER",       "12 - HANDCARRY"};
    bool ok = false;
    const int code = viaTransp.toInt(&ok);
    return !viaTransp.isNull() && ok && code >= 1 && code <= 12 ? text(texts[code - 1]) : QString();
}

QString DescricaoTipoIntermedio(const QVariant &tipoIntermedio)
{
    static const char *const texts[] = {"1 - IMPORTAÇÃO POR CONTA PRÓPRIA",
                                        "2 - IMPORTAÇÃO POR CONTA E ORDEM",
                                        "3 - IMPORTAÇÃO POR ENCOMENDA"};
    bool ok = false;
    const int code = tipoIntermedio.toInt(&ok);
    return !tipoIntermedio.isNull() && ok && code >= 1 && code <= 3 ? text(texts[code - 1])
                                                                    : QString();
}

QString SituacaoGnre(const QString &gnreSt)
{
    if (gnreSt == QLatin1String("1"))
        return QStringLiteral("IMPRESSA");
    if (gnreSt == QLatin1String("0"))
        return text("NÃO IMPRESSA");
    return QStringLiteral("INDEFINIDA");
}

QString DescricaoFlagCustoMedio(const QString &flag)
{
    const QString f = flag.trimmed();
    if (f == QLatin1String("S"))
        return QStringLiteral("Sim");
    if (f == QLatin1String("N"))
        return text("Não");
    return QStringLiteral("Sem dados");
}

// --- The module ------------------------------------------------------------------------------

Tdm_nf::Tdm_nf(db::Database &connection) : db_(&connection)
{
    makeInvoiceDatasets();
    makeRegisterDatasets();
    makeWorkLists();
}

Tdm_nf::~Tdm_nf() = default;

QList<Dataset *> Tdm_nf::Datasets()
{
    return {&tb_lanc,
            &tb_Lanc_it,
            &tb_Lanc_It_Lote,
            &tb_Lanc_It_DI,
            &tb_Lanc_It_DI_Adi,
            &tb_Lanc_It_Leis,
            &tb_Lanc_It_ICMS_UF_Dest,
            &tb_lanc_item_Exportacao,
            &tb_Cupom_Ref,
            &tb_lanc_Exportacao,
            &tb_NfDevol_Ref,
            &tb_fatura,
            &tb_NF_ped,
            &tb_NF_Dev_Ped,
            &tb_NF_SEGREGACAO,
            &tb_transp,
            &tb_nfp_cfg,
            &tb_geral,
            &cliComMer,
            &adodtsNf_Aliq,
            &adodtsEstado,
            &adodtsNfTratFisc,
            &adodtsTratFisc,
            &adodtsLckTratFisc,
            &adodtsNf_TotEcf,
            &adodtsFiscalSaidas,
            &adodtsFiscalSaidas_Item,
            &adoqryFiscalSaidas,
            &adodtsNFeStatus,
            &adodtsNF_Fatura,
            &adodtsTransp,
            &adodtslckTransportadoras,
            &adodtsGnreSt,
            &adodtsManutencaodeMovto,
            &adodtsIncentivoFiscal,
            &adodtsLckCFOPCodFiscal,
            &adodtsAliqICMSInter,
            &adodtsPercPartilhaICMS,
            &adodtsCustoMedioFechto,
            &adodtsCustoMedioExecucoes,
            &adoprcRelInventarioSTSP,
            &adoqrySelect,
            &adoqrySaidaNFM,
            &adoqrySaidaNFD,
            &adoqryEntradaNFM,
            &adoqryEntradaNFD,
            &adoqryEcfM,
            &adoqryCalcFieldNF,
            &cds_Temp_Pedido,
            &cds_Temp_Ped_Ger_Nf,
            &cdsInv};
}

void Tdm_nf::makeInvoiceDatasets()
{
    tb_lanc.setName(QStringLiteral("tb_lanc"));
    overTable(tb_lanc, "select * from NF_LANC", "NF_LANC", invoiceKey);
    tb_lanc.addCalculatedText("DESC_CFO", 40);
    tb_lanc.OnCalcFields = [this](Dataset &d) { tb_lancCalcFields(d); };
    clearedOnOpen(tb_lanc, cfoDescricoes_);

    tb_Lanc_it.setName(QStringLiteral("tb_Lanc_it"));
    // Following the header: its items only, none while no header is current.
    overTable(tb_Lanc_it,
              "select * from NF_LANC_ITEM where COD_EMP = :COD_EMP and COD_DIV = :COD_DIV and "
              "COD_LANC = :COD_LANC",
              "NF_LANC_ITEM", itemKey);
    tb_Lanc_it.addCalculatedText("DESCRICAO", 60);
    tb_Lanc_it.OnCalcFields = [this](Dataset &d) { tb_Lanc_itCalcFields(d); };
    tb_Lanc_it.BeforePost = [this](Dataset &d) { tb_Lanc_itBeforePost(d); };
    clearedOnOpen(tb_Lanc_it, produtoDescricoes_);

    tb_Lanc_It_Lote.setName(QStringLiteral("tb_Lanc_It_Lote"));
    overTable(tb_Lanc_It_Lote, "SELECT * FROM NF_LANC_ITEM_LOTE_MED WHERE " itemCondition,
              "NF_LANC_ITEM_LOTE_MED", "COD_EMP;COD_DIV;COD_LANC;ITEM;SEQ");
    tb_Lanc_It_Lote.BeforePost = [this](Dataset &d) { tb_Lanc_It_LoteBeforePost(d); };

    tb_Lanc_It_DI.setName(QStringLiteral("tb_Lanc_It_DI"));
    overTable(tb_Lanc_It_DI, "SELECT * FROM NF_LANC_ITEM_DI WHERE " itemCondition,
              "NF_LANC_ITEM_DI", "COD_EMP;COD_DIV;COD_LANC;ITEM;NUM_DI");
    tb_Lanc_It_DI.addCalculatedText("VIA_TRANSP_DESC", 35);
    tb_Lanc_It_DI.addCalculatedText("TIPO_INTERMEDIO_DESC", 35);
    tb_Lanc_It_DI.OnCalcFields = [this](Dataset &d) { tb_Lanc_It_DICalcFields(d); };

    tb_Lanc_It_DI_Adi.setName(QStringLiteral("tb_Lanc_It_DI_Adi"));
    overTable(tb_Lanc_It_DI_Adi,
              "SELECT * FROM NF_LANC_ITEM_DI_ADI WHERE " itemCondition " AND NUM_DI = :NUM_DI",
              "NF_LANC_ITEM_DI_ADI",
              "COD_EMP;COD_DIV;COD_LANC;ITEM;NUM_DI;NUM_ADICAO;NUM_ADICAO_SEQ");

    tb_Lanc_It_Leis.setName(QStringLiteral("tb_Lanc_It_Leis"));
    overTable(tb_Lanc_It_Leis, "SELECT * FROM NF_LANC_ITEM_LEIS WHERE " itemCondition,
              "NF_LANC_ITEM_LEIS", itemKey);
    tb_Lanc_It_ICMS_UF_Dest.setName(QStringLiteral("tb_Lanc_It_ICMS_UF_Dest"));
    overTable(tb_Lanc_It_ICMS_UF_Dest,
              "SELECT * FROM NF_LANC_ITEM_ICMS_UF_DEST WHERE " itemCondition,
              "NF_LANC_ITEM_ICMS_UF_DEST", itemKey);
    tb_lanc_item_Exportacao.setName(QStringLiteral("tb_lanc_item_Exportacao"));
    overTable(tb_lanc_item_Exportacao, "SELECT * FROM NF_LANC_ITEM_EXPORTACAO WHERE " itemCondition,
              "NF_LANC_ITEM_EXPORTACAO", "COD_EMP;COD_DIV;COD_LANC;ITEM;SEQ");
    tb_Cupom_Ref.setName(QStringLiteral("tb_Cupom_Ref"));
    overTable(tb_Cupom_Ref, "SELECT * FROM NF_LANC_CUPOM_REF WHERE " invoiceCondition,
              "NF_LANC_CUPOM_REF", "COD_EMP;COD_DIV;COD_LANC;COD_ECF;NUM_CUPOM");
    tb_lanc_Exportacao.setName(QStringLiteral("tb_lanc_Exportacao"));
    overTable(tb_lanc_Exportacao, "SELECT * FROM NF_LANC_EXPORTACAO WHERE " invoiceCondition,
              "NF_LANC_EXPORTACAO", invoiceKey);
    tb_NfDevol_Ref.setName(QStringLiteral("tb_NfDevol_Ref"));
    overTable(tb_NfDevol_Ref, "SELECT * FROM NF_LANC_DEVOL_REF WHERE " invoiceCondition,
              "NF_LANC_DEVOL_REF", "COD_EMP;COD_DIV;COD_LANC;COD_DIV_REF;COD_LANC_REF");

    // The items follow the header; the item sub-rows follow the item, the additions their
    // declaration, the header sub-rows the header.
    tb_Lanc_it.SetMasterSource(&tb_lanc, text(invoiceKey));
    for (Dataset *d : {&tb_Lanc_It_Lote, &tb_Lanc_It_DI, &tb_Lanc_It_Leis, &tb_Lanc_It_ICMS_UF_Dest,
                       &tb_lanc_item_Exportacao})
        d->SetMasterSource(&tb_Lanc_it, text(itemKey));
    tb_Lanc_It_DI_Adi.SetMasterSource(&tb_Lanc_It_DI,
                                      QStringLiteral("COD_EMP;COD_DIV;COD_LANC;ITEM;NUM_DI"));
    for (Dataset *d : {&tb_Cupom_Ref, &tb_lanc_Exportacao, &tb_NfDevol_Ref})
        d->SetMasterSource(&tb_lanc, text(invoiceKey));

    tb_fatura.setName(QStringLiteral("tb_fatura"));
    overTable(tb_fatura, "select * from NF_FATURA", "NF_FATURA",
              "COD_EMP;COD_DIV;COD_LANC;PARCELA");
    tb_NF_ped.setName(QStringLiteral("tb_NF_ped"));
    overTable(tb_NF_ped, "select * from NF_PEDIDO", "NF_PEDIDO",
              "COD_EMP;COD_DIV;COD_LANC;COD_PED");
    tb_NF_Dev_Ped.setName(QStringLiteral("tb_NF_Dev_Ped"));
    overTable(tb_NF_Dev_Ped, "select * from NF_DEV_TOTAL_PEDNF", "NF_DEV_TOTAL_PEDNF",
              "COD_EMP;COD_DIV;COD_LANC;COD_PED");
    tb_NF_SEGREGACAO.setName(QStringLiteral("tb_NF_SEGREGACAO"));
    overTable(tb_NF_SEGREGACAO, "SELECT * FROM NF_SEGREGACAO", "NF_SEGREGACAO",
              "COD_EMP;COD_DIV_NF;COD_LANC;COD_DIV_PED;COD_PED");

    // Carriers and configuration are written by their keys through the dataset's own
    // statements; the company leads the carrier's key so that one company's change never
    // reaches another's carrier of the same code.
    tb_transp.setName(QStringLiteral("tb_transp"));
    overTable(tb_transp, "select * from NF_TRANSP", "NF_TRANSP", "COD_EMP;COD_TRANSP");
    tb_nfp_cfg.setName(QStringLiteral("tb_nfp_cfg"));
    overTable(tb_nfp_cfg, "select * from NF_CFG_P", "NF_CFG_P", "COD_EMP;COD_DIV");

    tb_geral.setName(QStringLiteral("tb_geral"));
    cliComMer.setName(QStringLiteral("cliComMer"));
}

void Tdm_nf::makeRegisterDatasets()
{
    adodtsNf_Aliq.setName(QStringLiteral("adodtsNf_Aliq"));
    overTable(adodtsNf_Aliq, "SELECT COD_EMP, ESTADO, ALIQ_ICMS, SIT_TRIB FROM NF_ALIQ", "NF_ALIQ",
              "COD_EMP;ESTADO");
    adodtsEstado.setName(QStringLiteral("adodtsEstado"));
    adodtsEstado.setSql(
        QStringLiteral("SELECT DISTINCT UF FROM TCIDADES WHERE UF IS NOT NULL ORDER BY UF"));
    for (Dataset *d : {&adodtsNfTratFisc, &adodtsTratFisc})
        overTable(*d, "SELECT * FROM NF_TRAT_FISC", "NF_TRAT_FISC", "COD_EMP;COD_TRAT_FISC");
    adodtsNfTratFisc.setName(QStringLiteral("adodtsNfTratFisc"));
    adodtsTratFisc.setName(QStringLiteral("adodtsTratFisc"));
    adodtsLckTratFisc.setName(QStringLiteral("adodtsLckTratFisc"));
    adodtsLckTratFisc.setSql(QStringLiteral("SELECT * FROM NF_TRAT_FISC WHERE ATIVO = 'S' "));
    adodtsLckTratFisc.SetReadOnly(true);

    adodtsNf_TotEcf.setName(QStringLiteral("adodtsNf_TotEcf"));
    overTable(adodtsNf_TotEcf, "SELECT * FROM NF_TOTECF", "NF_TOTECF",
              "COD_EMP;COD_FIL;COD_CXA;DATA");
    adodtsNf_TotEcf.AfterInsert = [this](Dataset &d) { adodtsNf_TotEcfAfterInsert(d); };

    // The adjustment of fiscal output entries edits one header and its items, written when
    // the window applies them.
    adodtsFiscalSaidas.setName(QStringLiteral("adodtsFiscalSaidas"));
    overTable(adodtsFiscalSaidas, "SELECT * FROM NF_LANC WHERE COD_LANC IS NULL", "NF_LANC",
              invoiceKey);
    adodtsFiscalSaidas.SetCachedUpdates(true);
    adodtsFiscalSaidas_Item.setName(QStringLiteral("adodtsFiscalSaidas_Item"));
    overTable(adodtsFiscalSaidas_Item, "SELECT * FROM NF_LANC_ITEM WHERE COD_LANC IS NULL",
              "NF_LANC_ITEM", itemKey);
    adodtsFiscalSaidas_Item.SetCachedUpdates(true);
    adodtsFiscalSaidas_Item.BeforeEdit = [this](Dataset &d) {
        adodtsFiscalSaidas_ItemBeforeEdit(d);
    };
    adodtsFiscalSaidas_Item.BeforePost = [this](Dataset &d) {
        adodtsFiscalSaidas_ItemBeforePost(d);
    };
    adodtsFiscalSaidas_Item.AfterPost = [this](Dataset &) {
        if (TotalizaItensFiscalSaidas)
            TotalizaItensFiscalSaidas();
    };
    adoqryFiscalSaidas.setName(QStringLiteral("adoqryFiscalSaidas"));

    adodtsNFeStatus.setName(QStringLiteral("adodtsNFeStatus"));
    adodtsNFeStatus.setSql(
        text("SELECT TIMEOUT_SERVICO, AMBIENTE, TIPO_OPERACAO, CASE WHEN TIPO_OPERACAO = '1' THEN "
             "'Normal' WHEN TIPO_OPERACAO = '2' THEN 'Contingência' END AS DESC_TIPO_OPERACAO "
             "FROM NFE_STATUS"));
    adodtsNF_Fatura.setName(QStringLiteral("adodtsNF_Fatura"));
    overTable(adodtsNF_Fatura, "SELECT * FROM NF_FATURA", "NF_FATURA",
              "COD_EMP;COD_DIV;COD_LANC;PARCELA");
    adodtsNF_Fatura.SetCachedUpdates(true);
    for (Dataset *d : {&adodtsTransp, &adodtslckTransportadoras})
        overTable(*d, "SELECT * FROM NF_TRANSP", "NF_TRANSP", "COD_EMP;COD_TRANSP");
    adodtsTransp.setName(QStringLiteral("adodtsTransp"));
    adodtslckTransportadoras.setName(QStringLiteral("adodtslckTransportadoras"));

    // The counterpart is the customer, or the supplier of the same code for invoices whose
    // payment term is 99.
    adodtsGnreSt.setName(QStringLiteral("adodtsGnreSt"));
    adodtsGnreSt.setSql(QStringLiteral(
        "SELECT L.COD_EMP, L.COD_DIV, L.COD_LANC, L.NF, L.SERIE, L.COD_CLI, L.CPG, L.DT_SAIDA, "
        "L.VR_ICMS_SUB, L.GNRE_ST, L.DATA_GERACAO_GNRE_ST, L.NFE_CHAVEACESSO, "
        "CASE WHEN L.CPG = 99 THEN F.RAZAO_SOCIAL ELSE C.RAZAO_SOCIAL END AS RAZAO_SOCIAL_DEST, "
        "CASE WHEN L.CPG = 99 THEN F.CNPJ ELSE C.CNPJ END AS CNPJ_DEST, "
        "CASE WHEN L.CPG = 99 THEN F.UF ELSE C.UF END AS UF_DEST, "
        "D.RAZAO_SOCIAL AS RAZAO_SOCIAL_FIL, D.CNPJ AS CNPJ_FIL, D.ENDERECO AS ENDERECO_FIL, "
        "D.CIDADE AS CIDADE_FIL, D.UF AS UF_FIL "
        "FROM NF_LANC L "
        "LEFT JOIN TCLIENTES C ON C.COD_EMP = L.COD_EMP AND C.COD_CLI = L.COD_CLI "
        "LEFT JOIN TFORNECEDOR F ON F.COD_EMP = L.COD_EMP AND F.COD_FORN = L.COD_CLI "
        "LEFT JOIN TDIVISAO D ON D.COD_EMP = L.COD_EMP AND D.COD_DIV = L.COD_DIV "
        "WHERE L.COD_EMP = :pCOD_EMP AND L.COD_DIV = :pCOD_DIV "
        "AND CASE WHEN L.CPG = 99 THEN F.UF ELSE C.UF END = :pUF "
        "AND L.DT_SAIDA = :pDATA AND L.VR_ICMS_SUB <> 0 ORDER BY L.NF"));
    adodtsGnreSt.addCalculatedText("SIT_GNRE", 20);
    adodtsGnreSt.OnCalcFields = [this](Dataset &d) { adodtsGnreStCalcFields(d); };

    adodtsManutencaodeMovto.setName(QStringLiteral("adodtsManutencaodeMovto"));
    adodtsManutencaodeMovto.setSql(QStringLiteral("SELECT * FROM NF_RESS_271_2000"));

    adodtsIncentivoFiscal.setName(QStringLiteral("adodtsIncentivoFiscal"));
    adodtsIncentivoFiscal.setSql(
        QStringLiteral("SELECT * FROM NF_INCENTIVO_FISCAL_PROD WHERE COD_EMP = :pCOD_EMP"));
    adodtsIncentivoFiscal.setUpdateTable(QStringLiteral("NF_INCENTIVO_FISCAL_PROD"));
    adodtsIncentivoFiscal.setKeyFields(QStringLiteral("COD_EMP;COD_DIV;COD_PROD;COD_TRAT_FISC"));
    adodtsIncentivoFiscal.addCalculatedText("PRODUTO", 60);
    adodtsIncentivoFiscal.OnCalcFields = [this](Dataset &d) { adodtsIncentivoFiscalCalcFields(d); };
    clearedOnOpen(adodtsIncentivoFiscal, incentivoProdutos_);

    adodtsLckCFOPCodFiscal.setName(QStringLiteral("adodtsLckCFOPCodFiscal"));
    adodtsLckCFOPCodFiscal.setSql(QStringLiteral("SELECT * FROM TCFO ORDER BY COD_FISCAL"));

    adodtsAliqICMSInter.setName(QStringLiteral("adodtsAliqICMSInter"));
    overTable(adodtsAliqICMSInter, "SELECT * FROM NF_ALIQ_INTERESTADUAL", "NF_ALIQ_INTERESTADUAL",
              "COD_EMP;COD_DIV;ESTADO");
    adodtsAliqICMSInter.SetCachedUpdates(true);
    adodtsAliqICMSInter.BeforePost = [this](Dataset &d) { adodtsAliqICMSInterBeforePost(d); };
    adodtsPercPartilhaICMS.setName(QStringLiteral("adodtsPercPartilhaICMS"));
    overTable(adodtsPercPartilhaICMS, "SELECT ANO, PERCENTUAL, COD_EMP FROM NF_PERC_PARTILHA_ICMS",
              "NF_PERC_PARTILHA_ICMS", "COD_EMP;ANO");
    adodtsPercPartilhaICMS.SetCachedUpdates(true);
    adodtsPercPartilhaICMS.BeforePost = [this](Dataset &d) { adodtsPercPartilhaICMSBeforePost(d); };

    adodtsCustoMedioFechto.setName(QStringLiteral("adodtsCustoMedioFechto"));
    overTable(adodtsCustoMedioFechto,
              "SELECT * FROM NF_FECHTO_CUSTOMEDIO ORDER BY ANO DESC, MES DESC",
              "NF_FECHTO_CUSTOMEDIO", "COD_EMP;COD_DIV;MES;ANO");
    adodtsCustoMedioExecucoes.setName(QStringLiteral("adodtsCustoMedioExecucoes"));
    overTable(adodtsCustoMedioExecucoes, "SELECT * FROM NF_FECHTO_EXECUCOES", "NF_FECHTO_EXECUCOES",
              "COD_EMP;COD_DIV;MES;ANO;REG_EXECUCAO");
    for (const char *name : {"DESC_INC_VARCALC_ST", "DESC_INC_VARCALC_IPI",
                             "DESC_INC_VARCALC_PISCOF", "DESC_INC_VARCALC_ICMS"})
        adodtsCustoMedioExecucoes.addField(text(name), FieldType::String, FieldKind::InternalCalc,
                                           9);
    adodtsCustoMedioExecucoes.addField(QStringLiteral("DESC_TIPO_DATA_EMITIDAS"), FieldType::String,
                                       FieldKind::InternalCalc, 10);
    adodtsCustoMedioExecucoes.OnCalcFields = [this](Dataset &d) {
        adodtsCustoMedioExecucoesCalcFields(d);
    };

    adoprcRelInventarioSTSP.setName(QStringLiteral("adoprcRelInventarioSTSP"));
    adoprcRelInventarioSTSP.BeforePost = [this](Dataset &d) {
        adoprcRelInventarioSTSPBeforePost(d);
    };

    adoqrySelect.setName(QStringLiteral("adoqrySelect"));
    adoqrySaidaNFM.setName(QStringLiteral("adoqrySaidaNFM"));
    adoqrySaidaNFD.setName(QStringLiteral("adoqrySaidaNFD"));
    adoqryEntradaNFM.setName(QStringLiteral("adoqryEntradaNFM"));
    adoqryEntradaNFD.setName(QStringLiteral("adoqryEntradaNFD"));
    adoqryEcfM.setName(QStringLiteral("adoqryEcfM"));
    adoqryCalcFieldNF.setName(QStringLiteral("adoqryCalcFieldNF"));

    adodtsLckTratFisc.Open();
}

void Tdm_nf::makeWorkLists()
{
    struct Def {
        const char *name;
        FieldType type;
        int size;
    };
    const Def pedidoFields[] = {{"SEQ", FieldType::Integer, 0},
                                {"Cod_Ped", FieldType::Integer, 0},
                                {"Cod_Cli", FieldType::Integer, 0},
                                {"Nome_Fantasia", FieldType::String, 50},
                                {"Data", FieldType::DateTime, 0},
                                {"Vlr_Pedido", FieldType::Float, 0},
                                {"Cod_Emp", FieldType::Integer, 0},
                                {"Filial", FieldType::Integer, 0},
                                {"COD_PAGTO", FieldType::Integer, 0},
                                {"Cidade", FieldType::String, 40},
                                {"Estado", FieldType::String, 2},
                                {"Tipo_Movto", FieldType::Integer, 0},
                                {"PERC_DESC_TOTAL", FieldType::Float, 0},
                                {"FilialNF", FieldType::Integer, 0},
                                {"COD_VEND", FieldType::Integer, 0},
                                {"ATEND_INTERNO", FieldType::String, 1},
                                {"TIPO_PERC_DESC_TOTAL", FieldType::String, 1}};
    cds_Temp_Pedido.setName(QStringLiteral("cds_Temp_Pedido"));
    cds_Temp_Ped_Ger_Nf.setName(QStringLiteral("cds_Temp_Ped_Ger_Nf"));
    for (const Def &f : pedidoFields) {
        cds_Temp_Pedido.addField(text(f.name), f.type, FieldKind::Data, f.size);
        if (qstrcmp(f.name, "FilialNF") != 0)
            cds_Temp_Ped_Ger_Nf.addField(text(f.name), f.type, FieldKind::Data, f.size);
    }
    cds_Temp_Pedido.addCalculatedText("Apelido_Movto", 40);
    cds_Temp_Pedido.OnCalcFields = [this](Dataset &d) { cds_Temp_PedidoCalcFields(d); };
    clearedOnOpen(cds_Temp_Pedido, apelidosMovto_);

    cds_Temp_Ped_Ger_Nf.addField(QStringLiteral("FilialPedido"), FieldType::Integer);
    cds_Temp_Ped_Ger_Nf.addField(QStringLiteral("TipoInt"), FieldType::Integer);
    cds_Temp_Ped_Ger_Nf.addField(QStringLiteral("Cod_Trat_Fisc"), FieldType::Integer);
    cds_Temp_Ped_Ger_Nf.addField(QStringLiteral("Desconto"), FieldType::String, FieldKind::Data, 1);
    const struct {
        const char *field;
        const char *label;
    } labels[] = {{"FilialPedido", "Fil.Ped"}, {"Filial", "Fil.NF"},
                  {"Cod_Ped", "Pedido"},       {"Cod_Cli", "Cliente"},
                  {"Vlr_Pedido", "Vlr.Docto"}, {"TipoInt", "Total (X) Cópia (  )"},
                  {"SEQ", "Sequência"}};
    for (const auto &l : labels)
        cds_Temp_Ped_Ger_Nf.FieldByName(text(l.field)).SetDisplayLabel(text(l.label));

    cds_Temp_Pedido.CreateDataSet();
    cds_Temp_Ped_Ger_Nf.CreateDataSet();

    cdsInv.setName(QStringLiteral("cdsInv"));
    cdsInv.BeforePost = [this](Dataset &d) { cdsInvBeforePost(d); };
}

// --- Handlers ----------------------------------------------------------------------------------

void Tdm_nf::tb_lancCalcFields(Dataset &d)
{
    const QString cfop = d.FieldByName(QStringLiteral("CFOP")).AsString().trimmed();
    const int company = d.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    QString description;
    if (!cfop.isEmpty()) {
        const QString key = cacheKey(company, cfop);
        auto it = cfoDescricoes_.constFind(key);
        if (it == cfoDescricoes_.constEnd())
            it = cfoDescricoes_.insert(
                key, db_->scalar(QStringLiteral("SELECT DESCRICAO FROM TCFO WHERE COD_EMP = ? AND "
                                                "COD_FISCAL = ? ORDER BY COD_CFO LIMIT 1"),
                                 {company, cfop})
                         .toString());
        description = *it;
    }
    d.FieldByName(QStringLiteral("DESC_CFO")).SetValue(description);
}

void Tdm_nf::tb_Lanc_itCalcFields(Dataset &d)
{
    // Bulk work on the header (tag 1) skips the description.
    if (tb_lanc.Tag() == 1)
        return;
    const QString produto = d.FieldByName(QStringLiteral("PRODUTO")).AsString().trimmed();
    const int company = d.FieldByName(QStringLiteral("COD_EMP")).AsInteger();
    QString description;
    if (!produto.isEmpty()) {
        const QString key = cacheKey(company, produto);
        auto it = produtoDescricoes_.constFind(key);
        if (it == produtoDescricoes_.constEnd()) {
            QString found;
            try {
                const QVariant byBarcode = db_->scalar(
                    QStringLiteral("SELECT DESCRICAO FROM CE_PRODUTOS WHERE COD_EMP = ? AND "
                                   "CODBARRAS = ? ORDER BY COD_PROD LIMIT 1"),
                    {company, produto});
                if (!byBarcode.isNull()) {
                    found = byBarcode.toString();
                } else {
                    bool isCode = false;
                    const qlonglong code = produto.toLongLong(&isCode);
                    if (isCode && code > 0 && code <= std::numeric_limits<int>::max())
                        found = app::DescricaoProduto(*db_, company, static_cast<int>(code))
                                    .value_or(QString());
                }
            } catch (const std::exception &) {
                found.clear(); // any failure leaves the description empty
            }
            it = produtoDescricoes_.insert(key, found);
        }
        description = *it;
    }
    d.FieldByName(QStringLiteral("DESCRICAO")).SetValue(description);
}

void Tdm_nf::tb_Lanc_itBeforePost(Dataset &d)
{
    if (d.FieldByName(QStringLiteral("QTD")).IsNull() ||
        d.FieldByName(QStringLiteral("VR_TOTAL")).IsNull())
        db::Abort();
}

void Tdm_nf::tb_Lanc_It_LoteBeforePost(Dataset &d)
{
    // A refusal for the caller to show (kind "I"), not a box: the post may run inside its
    // transaction.
    auto refuse = [](const char *message) { throw Error(text(message)); };
    if (blank(d.FieldByName(QStringLiteral("LOTE"))))
        refuse("Informe o código do lote!");
    const db::Field &qtd = d.FieldByName(QStringLiteral("QTD"));
    if (qtd.IsNull() || !(qtd.AsFloat() > 0))
        refuse("Informe a quantidade do lote!");
    const db::Field &fabric = d.FieldByName(QStringLiteral("DT_FABRIC"));
    if (fabric.IsNull())
        refuse("Informe a Data de Fabricação!");
    if (fabric.AsDateTime() > db::DataHoraServidor(*db_))
        refuse("Data de Fabricação maior que a data atual!");
    const db::Field &validade = d.FieldByName(QStringLiteral("DT_VALIDADE"));
    if (validade.IsNull())
        refuse("Informe a Data de Validade!");
    if (validade.AsDateTime() < fabric.AsDateTime())
        refuse("Data de Fabricação deve ser anterior à Data de Validade!");
}

void Tdm_nf::tb_Lanc_It_DICalcFields(Dataset &d)
{
    d.FieldByName(QStringLiteral("VIA_TRANSP_DESC"))
        .SetValue(DescricaoViaTransporte(d.FieldByName(QStringLiteral("VIA_TRANSP")).Value()));
    d.FieldByName(QStringLiteral("TIPO_INTERMEDIO_DESC"))
        .SetValue(
            DescricaoTipoIntermedio(d.FieldByName(QStringLiteral("TIPO_INTERMEDIO")).Value()));
}

void Tdm_nf::adodtsNf_TotEcfAfterInsert(Dataset &d)
{
    d.FieldByName(QStringLiteral("COD_EMP")).SetAsInteger(db::currentCompany());
}

void Tdm_nf::adodtsAliqICMSInterBeforePost(Dataset &d)
{
    for (const char *name : {"ALIQ_ICMS_INTERNA", "ALIQ_ICMS_INTERESTADUAL", "ALIQ_FCP"}) {
        db::Field &f = d.FieldByName(text(name));
        if (f.IsNull())
            f.SetAsFloat(0);
    }
}

void Tdm_nf::adodtsPercPartilhaICMSBeforePost(Dataset &d)
{
    db::Field &percentual = d.FieldByName(QStringLiteral("PERCENTUAL"));
    if (percentual.IsNull())
        percentual.SetAsFloat(0);
    d.FieldByName(QStringLiteral("COD_EMP")).SetAsInteger(db::currentCompany());
}

void Tdm_nf::adodtsGnreStCalcFields(Dataset &d)
{
    d.FieldByName(QStringLiteral("SIT_GNRE"))
        .SetValue(SituacaoGnre(d.FieldByName(QStringLiteral("GNRE_ST")).AsString()));
}

void Tdm_nf::adodtsIncentivoFiscalCalcFields(Dataset &d)
{
    const db::Field &produto = d.FieldByName(QStringLiteral("COD_PROD"));
    if (produto.IsNull())
        return;
    const int company = db::currentCompany();
    const QString key = cacheKey(company, QString::number(produto.AsLargeInt()));
    auto it = incentivoProdutos_.constFind(key);
    if (it == incentivoProdutos_.constEnd())
        it = incentivoProdutos_.insert(
            key, app::DescricaoProduto(*db_, company, static_cast<int>(produto.AsLargeInt()))
                     .value_or(QString()));
    d.FieldByName(QStringLiteral("PRODUTO")).SetValue(*it);
}

void Tdm_nf::cds_Temp_PedidoCalcFields(Dataset &d)
{
    const db::Field &tipo = d.FieldByName(QStringLiteral("Tipo_Movto"));
    if (tipo.IsNull())
        return;
    const int company = db::currentCompany();
    // The company's movement types are few: one read keeps all their nicknames.
    if (apelidosMovto_.isEmpty() || !apelidosMovto_.contains(cacheKey(company, QString()))) {
        apelidosMovto_.insert(cacheKey(company, QString()), QString());
        QSqlQuery q = db_->exec(
            QStringLiteral("SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"),
            {company});
        while (q.next())
            apelidosMovto_.insert(cacheKey(company, q.value(0).toString()), q.value(1).toString());
    }
    d.FieldByName(QStringLiteral("Apelido_Movto"))
        .SetValue(apelidosMovto_.value(cacheKey(company, QString::number(tipo.AsInteger()))));
}

void Tdm_nf::adodtsCustoMedioExecucoesCalcFields(Dataset &d)
{
    static const char *const flags[][2] = {{"DESC_INC_VARCALC_ST", "INC_VARCALC_ST"},
                                           {"DESC_INC_VARCALC_IPI", "INC_VARCALC_IPI"},
                                           {"DESC_INC_VARCALC_PISCOF", "INC_VARCALC_PISCOF"},
                                           {"DESC_INC_VARCALC_ICMS", "INC_VARCALC_ICMS"}};
    for (const auto &f : flags) {
        db::Field &desc = d.FieldByName(text(f[0]));
        if (blank(desc))
            desc.SetValue(DescricaoFlagCustoMedio(d.FieldByName(text(f[1])).AsString()));
    }
    db::Field &tipoData = d.FieldByName(QStringLiteral("DESC_TIPO_DATA_EMITIDAS"));
    if (blank(tipoData))
        tipoData.SetValue(d.FieldByName(QStringLiteral("TIPO_DATA_EMITIDAS")).AsInteger() != 0
                              ? text("Saída")
                              : text("Emissão"));
}

void Tdm_nf::adoprcRelInventarioSTSPBeforePost(Dataset &d)
{
    // A corrected row is recomputed by the inventory's own rule, never a copy of it.
    LinhaInventarioST l;
    l.qtd = d.FieldByName(QStringLiteral("QTD")).AsFloat();
    l.vrUltAquis = d.FieldByName(QStringLiteral("VR_ULT_AQUIS")).AsFloat();
    l.valorTotal = d.FieldByName(QStringLiteral("VALOR_TOTAL")).AsFloat();
    l.stAliqInt = d.FieldByName(QStringLiteral("ST_ALIQ_INT")).AsFloat();
    l.ivaSt = d.FieldByName(QStringLiteral("IVA_ST")).AsFloat();
    l.vlrImpDev = d.FieldByName(QStringLiteral("VLR_IMP_DEV")).AsFloat();
    RecalculaLinhaInventarioST(l);
    if (l.vrUltAquis != 0)
        d.FieldByName(QStringLiteral("VALOR_TOTAL")).SetAsFloat(l.valorTotal);
    if (l.valorTotal != 0)
        d.FieldByName(QStringLiteral("VLR_IMP_DEV")).SetAsFloat(l.vlrImpDev);
}

void Tdm_nf::cdsInvBeforePost(Dataset &d)
{
    if (d.State() != db::DatasetState::Edit)
        return;
    // The branch columns follow the four fixed ones.
    double sum = 0;
    for (int i = 4; i < d.FieldCount(); ++i)
        sum += d.Fields(i).AsFloat();
    d.FieldByName(QStringLiteral("Estoque")).SetAsFloat(ArredondaValor(sum, 3));
}

void Tdm_nf::adodtsFiscalSaidas_ItemBeforeEdit(Dataset &)
{
    if (adodtsFiscalSaidas.State() != db::DatasetState::Edit)
        db::Abort();
}

void Tdm_nf::adodtsFiscalSaidas_ItemBeforePost(Dataset &d)
{
    db::Field &cfop = d.FieldByName(QStringLiteral("CFOP_NFS"));
    if (blank(cfop))
        cfop.Clear();
}

Tdm_nf &CriaDmNf(db::Database &connection, QObject &owner)
{
    return db::criaModulo<Tdm_nf>(connection, owner, QStringLiteral("dm_nf"), &programModule());
}

Tdm_nf *dm_nf()
{
    return programModule();
}

} // namespace tarvo::invoicing
