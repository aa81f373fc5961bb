#pragma once

// The road of a sale on the real routines, shared by the tests that walk it: a fiscal case
// (customer, treatment, tax line, order items), the world it needs before its invoice, and the
// checks of an NF-e's totals against its items and against the invoice it was written from.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/rounding.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/nota_digitada_declaracoes.h"
#include "invoicing/nota_digitada_gravacao.h"
#include "invoicing/tdm_nf.h"
#include "logistics/logistics_schema.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/formulario_nf_modelo2.h"
#include "nfe/impressao_nf.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_util_2g_component.h"
#include "nfe/tdm_cancelamento_nfe.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"
#include "nfe/tests/support/test_pki.h"
#include "nfe/tests/support/venda_teste.h"
#include "payables/payables_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/receipt_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "retail/documentos_pronta_entrega.h"
#include "retail/retail_schema.h"
#include "sales/cancelamento_pedido.h"
#include "sales/finalizacao_pedido.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "sales/totais_pedido.h"
#include "stock/stock_schema.h"

#include <QDomDocument>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace tarvo::nfe::testing {

using namespace Qt::StringLiterals;

inline const QDate kDia(2026, 3, 2);

struct ItemCaso {
    double qtd;
    double vrUnit;
    double frete = 0; // the item's freight (VLR_FRETE_PROD)
};

// The figures of a case, asserted alike on both engines; the invariants hold for every case.
struct Figuras {
    double bcIcms, vrIcms, bcSt, vrSt, vrNf, vrPedido, vrProdutos, vrFrete;
};

struct CasoFiscal {
    const char *nome;
    const char *uf;    // the customer's state: SP inside, MG outside
    bool contribuinte; // an ICMS taxpayer with its IE; else no IE
    int indFinal;      // IND_FINAL of the treatment
    const char *cst;   // the fiscal text's ICMS situation
    double aliqIcms = 0;
    double redBcIcms = 0;
    double mva = 0;
    double aliqSt = 0;  // ST internal rate; 0 no ST
    double redBcSt = 0; // the ST base's internal reduction (ST_RED_BCICMS 'S')
    double aliqIpi = 0; // 0: the treatment bears no IPI
    double aliqFcp = 0;
    double aliqDestino = 0;  // internal rate of the destination state for DIFAL; 0 none
    double percDesconto = 0; // the order-wide discount
    bool pisCofins = true;   // TRIB_PIS_COFINS of the treatment
    int prazo = 1;           // payment term 1 (one instalment) or 3 (three)
    double volumes = 1;      // the order's volumes; 0 none
    double freteTotal = 0;   // the order's VLR_FRETE, shared out by the order save's rule
    std::vector<ItemCaso> itens = {{10, 10}};
    std::optional<Figuras> figuras = std::nullopt;
    const char *tipoCalculoSt = nullptr; // TIPO_CALCULO of the tax line; null the default
    const char *modBcSt = nullptr;       // the modBCST every ST item must state; null any
    // Keyed by hand: the order's invoice becomes a keyed one with these header expenses.
    bool digitada = false;
    double seguro = 0;   // VR_SEGURO
    double despesas = 0; // DESP_ACESSOR
    // Keyed as an import (CFOP 3102): the first line with one declaration of two additions.
    bool importacao = false;
    // The import keyed as the entry it is (CFOP 3102 of an entry) from a supplier abroad, the
    // invoice addressed to the supplier.
    bool fornecedorExterior = false;
    // Numbered and posted by the print of model II forms (one item per form) in place of the
    // release; a paper invoice has no NF-e.
    bool modeloII = false;
    // Keyed as a direct export (CFOP 7102, ICMS immune) to a buyer abroad, with the export
    // header (state and place of shipment).
    bool exportacao = false;
    // The generation's refusal of the invoice's NF-e, before any document; null it is written.
    const char *recusaNFe = nullptr;
    // The in-state treatment is the ICMS-ST refund of CFOP 5603: its items do not count towards
    // the document's total (indTot 0).
    bool ressarcimentoSt = false;
    // The distribution centre's order of a van loading, written by the van-sales rules (no item
    // taxes, the forecast of the order total) and invoiced as the boarding invoice of load 50.
    bool van = false;
    // A van closing's return order of the counted quantities (no stock moved, no receivable)
    // and its return invoice of load 50.
    bool retorno = false;
    // PERC_DIFER_ICMS of the tax line, for a deferral (CST 51); 0 leaves it null.
    double percDiferimento = 0;
};

// A case shows as its name in the failure report.
inline void PrintTo(const CasoFiscal &c, std::ostream *os)
{
    *os << c.nome;
}

inline double r2(double v)
{
    return ArredondaValor(v, 2);
}

// The NF-e fiscal world with what a sale needs before its invoice: the sales and stock
// parameters, the in-state (1, 5102) and out-of-state (2, 6102) treatments on movement type 1,
// payment terms 1 (one instalment at 30 days) and 3 (30/60/90), the customer of the case, and
// products 1 to 3 taxed by the case's line. The clock stands at 02/03/2026.
class EstradaFiscal {
protected:
    explicit EstradaFiscal(const CasoFiscal &caso) : c(caso) {}

    QTemporaryDir pasta;
    NfeFiscalFixture f{
        pasta.path(),
        {app::registerAppSchema, commercial::registerCommercialSchema,
         invoicing::registerInvoicingSchema, registerNfeSchema, stock::registerStockSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
         pricing::registerPricingSchema, payables::registerPayablesSchema,
         commissions::registerCommissionsSchema, receipt::registerReceiptSchema,
         logistics::registerLogisticsSchema, retail::registerRetailSchema,
         purchasing::registerPurchasingSchema}};
    db::Database &db = f.db();
    tarvo::testing::ScriptedMessages caixas;
    NFeUtilRoteirizado componente;
    LiberadorNF ana{db};
    const CasoFiscal &c;
    bool dentro = QLatin1String(c.uf) == "SP"_L1;
    int cliente = 0;
    static constexpr int kPedido = 500;

    // The world of the case, written once before the road starts.
    void prepara()
    {
        db.setFixedClock(QDateTime(kDia, QTime(9, 0)));
        db::Transaction tx(db);
        invoicing::seedPercPartilhaIcms(db);
        exec("INSERT INTO VD_PARAMETRO (TIPOFORMPED, EXIBE_TRIBUTOS_IMP_PED_VDA,"
             " HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO) VALUES ('1', 'S', 'S', 'S')");
        exec("INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')");
        // The supplier the payable of an order's discount is booked to.
        exec("INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 900)");
        exec("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')");
        exec("INSERT INTO NF_PARAMETROS (COD_EMP, HABFATITESLDNEG, ORIGEM_CFOP_NF,"
             " HAB_PRODUTO_KIT, SEGREGA_PED_FILIAL) VALUES (1, 'N', 'M', 'N', 'N')");
        exec("UPDATE TCFO SET MOV_ESTOQUE = 'S'");
        exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
             " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE) VALUES"
             " (1, 5403, '5403', 'VENDA COM ST RETIDO', 'S', 'N', 'N', 'N', 'S'),"
             " (1, 5405, '5405', 'VENDA COM ST JA RETIDO', 'S', 'N', 'N', 'N', 'S'),"
             " (1, 6403, '6403', 'VENDA COM ST RETIDO P/ FORA', 'S', 'S', 'N', 'N', 'S')");
        for (int trat : {1, 2}) {
            if (trat == 2)
                exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO,"
                     " ATIVO, IPI, RED_BAS_CALC_FE, IND_PRES, RESSARCIMENTO_ST) VALUES"
                     " (1, 2, '6102', 'VENDA FORA DO ESTADO', 'S', 'N', 'N', 1, 'N')");
            exec("UPDATE NF_TRAT_FISC SET TRIB_IPI = ?, IND_FINAL = ?, CALC_DIFAL = 1,"
                 " ICMS_ST_VR_COMPRA = 'N', ST_RED_BCICMS = ?, TRIB_PIS_COFINS = ?,"
                 " OCULTA_ICMS = 'N' WHERE COD_TRAT_FISC = ?",
                 {c.aliqIpi > 0 ? u"S"_s : u"N"_s, c.indFinal, c.redBcSt > 0 ? u"S"_s : u"N"_s,
                  c.pisCofins ? u"S"_s : u"N"_s, trat});
        }
        if (c.ressarcimentoSt) {
            exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
                 " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE) VALUES (1, 5603, '5603',"
                 " 'RESSARCIMENTO DE ICMS RETIDO POR ST', 'S', 'N', 'N', 'N', 'N')");
            exec("UPDATE NF_TRAT_FISC SET COD_FISCAL = '5603', RESSARCIMENTO_ST = 'S',"
                 " DESCRICAO = 'RESSARCIMENTO DE ST' WHERE COD_TRAT_FISC = 1");
        }
        exec("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO,"
             " HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, TIPO_FISC, COD_TRAT_FISC_EST,"
             " COD_TRAT_FISC_FORA) VALUES (1, 1, 'VENDA', 'VENDA', 'S', 'S', 'S', 'S', 0, 1, 2)");
        exec("UPDATE TCPG SET TIPO_VENCIMENTO = 0, PARCELAS = 1 WHERE COD_PAGTO = 1");
        exec("INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, PARCELAS, TIPO_VENCIMENTO,"
             " NFE_INDICADOR_PAG, FPG_NFE, DESCRICAO_MEIODEPAGAMENTO) VALUES"
             " (1, 3, '30/60/90', 3, 0, '1', '15', 'Boleto')");
        exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 1, 1, 100, 30), (1, 3, 1, 33.33, 30), (1, 3, 2, 33.33, 60),"
             " (1, 3, 3, 33.34, 90)");

        cliente =
            f.addCustomer(u"Cliente do Caso Ltda"_s, QLatin1String(c.uf), u"11444777000161"_s);
        exec("UPDATE TCLIENTES SET CONTRIBUINTE_ICMS = ?, IE = ?, DESCONTO = 0 WHERE"
             " COD_CLI = ?",
             {c.contribuinte ? u"S"_s : u"N"_s,
              c.contribuinte ? QVariant(dentro ? u"110042490114"_s : u"0620002000011"_s)
                             : QVariant(),
              cliente});
        if (c.aliqDestino > 0)
            exec("INSERT INTO NF_ALIQ_INTERESTADUAL (COD_EMP, COD_DIV, ESTADO,"
                 " ALIQ_ICMS_INTERNA, ALIQ_ICMS_INTERESTADUAL, ALIQ_FCP) VALUES"
                 " (1, 1, ?, ?, ?, ?)",
                 {QLatin1String(c.uf), c.aliqDestino, c.aliqIcms, c.aliqFcp});

        // Inside the state the ST goods go out under 5403 when the branch retains the ST, under
        // 5405 when it was retained before; outside the state 5403 becomes its twin 6403.
        const QString cst = QLatin1String(c.cst);
        exec("INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS, CFOP_AUX)"
             " VALUES (1, 2, 'SITUACAO DO CASO', ?, ?)",
             {cst, c.ressarcimentoSt ? QVariant()
                   : cst == "60"_L1  ? QVariant(u"5405"_s)
                   : c.aliqSt > 0    ? QVariant(u"5403"_s)
                                     : QVariant()});
        exec("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO, UNID,"
             " NBM, ORIG_MERC) VALUES (1, 3, '7891000100127', '7891000100127',"
             " 'BOLACHA MARIA 400G', 'UN', '19053100', '0')");
        exec("UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1', ALIQ_PIS = 1.65, ALIQ_COFINS = 7.6,"
             " CST_PIS = '01', CST_COFINS = '01', ESTOQUE = 100, EST_FISCAL = 100,"
             " PESO_LIQ = 0.5, PESO_BRUTO = 0.6");
        for (int produto : {1, 2, 3}) {
            exec("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                 " VALUES (1, 1, ?, 100, 100)",
                 {produto});
            exec("INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                 " VALUES (1, 1, ?, 100)",
                 {produto});
            exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                 " RED_BC_ICMS, COD_FISCAL, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA,"
                 " ST_RED_BC_ICMS_INTERNA, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI,"
                 " ALIQ_IPI, COD_ENQUAD_IPI, MOD_BC_ICMS, MOD_BC_ICMS_ST, PERC_FCP,"
                 " TIPO_CALCULO) VALUES"
                 " (1, ?, ?, ?, ?, ?, 2, ?, ?, ?, '01', 1.65, '01', 7.6, ?, ?, '999', '3', ?, ?,"
                 " ?)",
                 {produto,
                  c.ressarcimentoSt ? u"5603"_s
                  : dentro          ? u"5102"_s
                                    : u"6102"_s,
                  QLatin1String(c.uf), c.aliqIcms, c.redBcIcms, c.mva, c.aliqSt, c.redBcSt,
                  c.aliqIpi > 0 ? u"50"_s : u"53"_s, c.aliqIpi,
                  c.aliqSt > 0 ? QVariant(u"4"_s) : QVariant(), c.aliqFcp,
                  c.tipoCalculoSt ? QVariant(QLatin1String(c.tipoCalculoSt)) : QVariant()});
        }
        if (c.percDiferimento > 0)
            exec("UPDATE CE_PRODUTOS_TRIB SET PERC_DIFER_ICMS = ?", {c.percDiferimento});

        exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
             " TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, PERC_DESC_TOTAL,"
             " TIPO_PERC_DESC_TOTAL, VOLUME, ESPECIE) VALUES (1, ?, 1, ?, 1, ?, 1, 'A', 'A', ?,"
             " ?, ?, 0, ?, ?)",
             {kPedido, cliente, c.prazo, QDateTime(kDia, QTime(0, 0)), QDateTime(kDia, QTime(0, 0)),
              c.percDesconto, c.volumes > 0 ? QVariant(c.volumes) : QVariant(),
              c.volumes > 0 ? QVariant(u"CX"_s) : QVariant()});
        exec("INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, ?)",
             {kPedido, QLatin1String(c.uf)});
        if (c.freteTotal > 0)
            exec("UPDATE PV_PEDIDO SET VLR_FRETE = ? WHERE COD_PED = ?", {c.freteTotal, kPedido});
        // The items as the order entry leaves them: the total of the price the row keeps, the
        // freight shared by the save's rule; the price is written as it was keyed.
        sales::CabecalhoTotaisPedido cabecalho;
        cabecalho.VLR_FRETE = c.freteTotal;
        QList<sales::ItemPedido> itens;
        for (const ItemCaso &i : c.itens) {
            sales::ItemPedido item;
            item.QTD = i.qtd;
            item.VR_UNIT = i.vrUnit;
            item.CANCELADO = u"N"_s;
            item.VLR_FRETE_PROD = i.frete;
            double valor = 0;
            sales::AtualizaTotalItem(item, valor);
            cabecalho.VR_PEDIDO += valor;
            itens << item;
        }
        const std::vector<double> fretes = sales::FretesItens(cabecalho, itens);
        for (qsizetype n = 0; n < itens.size(); ++n) {
            const ItemCaso &i = c.itens[std::size_t(n)];
            const double frete = fretes[std::size_t(n)];
            exec("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                 " QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO, TIPO_OPER,"
                 " VLR_FRETE_PROD) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, 0, ?, 5, 'N', 'VDA', ?)",
                 {kPedido, int(n + 1), QString::number(n % 3 + 1), i.qtd, i.qtd, i.vrUnit,
                  itens[n].VR_TOTAL, frete > 0 ? QVariant(frete) : QVariant()});
        }
        tx.commit();
    }

    void exec(const char *sql, const QVariantList &params = {})
    {
        db.exec(QString::fromUtf8(sql), params);
    }
    QVariant valor(const char *sql, const QVariantList &params = {})
    {
        return db.scalar(QString::fromUtf8(sql), params);
    }
    double soma(const char *sql, const QVariantList &params = {})
    {
        return r2(valor(sql, params).toDouble());
    }

    bool finaliza(QString &texto)
    {
        if (c.retorno)
            return pedidoRetorno(texto);
        return c.van ? pedidoVan(texto) : FinalizaPedidoComoCentral(db, 1, kPedido, texto);
    }

    // The van loading's order of the case's items to the customer, in place of the order the
    // world wrote (which gives way to number 499, so the van's takes 500).
    bool pedidoVan(QString &texto)
    {
        exec("UPDATE PV_PEDIDO SET COD_PED = 499 WHERE COD_PED = ?", {kPedido});
        exec("UPDATE PV_PED_ITEM SET COD_PED = 499 WHERE COD_PED = ?", {kPedido});
        exec("UPDATE TCLIENTES SET VENDEDOR = 1, CPG = ? WHERE COD_CLI = ?", {c.prazo, cliente});
        exec("UPDATE TCPG SET INTERVALO = 30");
        QList<retail::ProdutoCarregamento> produtos;
        for (std::size_t n = 0; n < c.itens.size(); ++n)
            produtos << retail::ProdutoCarregamento{.COD_PROD = int(n % 3 + 1),
                                                    .UNID = u"UN"_s,
                                                    .QTD = c.itens[n].qtd,
                                                    .VR_VENDA = c.itens[n].vrUnit,
                                                    .VR_COMPRA = 5};
        db::Transaction tx(db);
        retail::DocumentosCarregamento documentos;
        if (!retail::GeraPedidoVendaProntaEntrega(db,
                                                  {.empresa = 1,
                                                   .filial = 1,
                                                   .cliente = cliente,
                                                   .tipoMovto = 1,
                                                   .data = kDia,
                                                   .usuario = {u"ANA"_s, u"ANA"_s}},
                                                  produtos, documentos, texto))
            return false;
        tx.commit();
        EXPECT_EQ(documentos.COD_PED, kPedido);
        return documentos.COD_PED == kPedido;
    }

    // The closing's return order of the case's items to the customer, numbered as the van's.
    bool pedidoRetorno(QString &texto)
    {
        exec("UPDATE PV_PEDIDO SET COD_PED = 499 WHERE COD_PED = ?", {kPedido});
        exec("UPDATE PV_PED_ITEM SET COD_PED = 499 WHERE COD_PED = ?", {kPedido});
        exec("UPDATE TCLIENTES SET VENDEDOR = 1, CPG = ? WHERE COD_CLI = ?", {c.prazo, cliente});
        exec("UPDATE TCPG SET INTERVALO = 30");
        QList<retail::ProdutoRetorno> produtos;
        for (std::size_t n = 0; n < c.itens.size(); ++n)
            produtos << retail::ProdutoRetorno{.COD_PROD = int(n % 3 + 1),
                                               .UNID = u"UN"_s,
                                               .QTD_CONF = c.itens[n].qtd,
                                               .VR_VENDA = c.itens[n].vrUnit,
                                               .VR_COMPRA = 5};
        db::Transaction tx(db);
        retail::DocumentosCarregamento documentos;
        if (!retail::GeraPedidoNFeRetornoProntaEntrega(
                db,
                {.empresa = 1,
                 .filial = 1,
                 .cliente = cliente,
                 .tipoMovto = 1,
                 .data = kDia,
                 .tipo = QString::fromLatin1(retail::kTipoEncerramento),
                 .usuario = {u"ANA"_s, u"ANA"_s}},
                produtos, documentos, texto))
            return false;
        tx.commit();
        EXPECT_EQ(documentos.COD_PED_NF, kPedido);
        return documentos.COD_PED_NF == kPedido;
    }

    // The order's invoice: the sales rules' one, or the van's boarding or return invoice of
    // load 50.
    int geraNota(QString &erro)
    {
        if (!c.van && !c.retorno)
            return invoicing::GeraNFPedidoVenda(db, argumentos(), erro);
        const char *tipo = c.retorno ? retail::kTipoEncerramento : retail::kTipoCarregamento;
        db::Transaction tx(db);
        int lanc = 0;
        if (!retail::GeraNFeProntaEntrega(db,
                                          {.empresa = 1,
                                           .filialNF = 1,
                                           .filialPedido = 1,
                                           .pedido = kPedido,
                                           .cliente = cliente,
                                           .transportadora = 1,
                                           .idCarregto = 50,
                                           .tratamentoFiscal = dentro ? 1 : 2,
                                           .data = kDia,
                                           .tipo = QString::fromLatin1(tipo),
                                           .usuario = u"ANA"_s},
                                          lanc, erro))
            return 0;
        tx.commit();
        EXPECT_EQ(valor("SELECT COUNT(*) FROM PE_CARREGTO_NFE WHERE ID_CARREGTO = 50 AND"
                        " COD_LANC = ? AND TIPO_ER = ?",
                        {lanc, QString::fromLatin1(tipo)})
                      .toInt(),
                  1);
        return lanc;
    }

    invoicing::PedidoVendaNF argumentos() const
    {
        invoicing::PedidoVendaNF p;
        p.codPed = kPedido;
        p.codEmp = 1;
        p.codCli = cliente;
        p.dataPedido = kDia;
        p.modalidadeFrete = u"0"_s;
        p.codTransp = 1;
        p.filialNF = 1;
        p.codPagto = c.prazo;
        p.codTratFisc = dentro ? u"1"_s : u"2"_s;
        p.filialPedido = 1;
        p.codVend = 1;
        p.dataSaida = kDia;
        p.horaSaida = u"08:30"_s;
        p.usuario = u"ANA"_s;
        return p;
    }

    PedidoLiberacaoNF liberacao() const
    {
        PedidoLiberacaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = kDia;
        p.crtFilial = 3;
        return p;
    }

    // The model II print of the branch's pending invoices, one item per form; its bytes.
    QByteArray imprimeModeloII(ResultadoImpressaoNF &r)
    {
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        exec("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP, PRODUTO)"
             " SELECT 'Nota Fiscal', 1, 3, 'Impressão de NF', 'S', 'S', 1 WHERE NOT EXISTS"
             " (SELECT 1 FROM TMENU WHERE SISTEMA = 'Nota Fiscal' AND MENU = 1 AND ITEM = 3)");
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
                " ALTERAR, EXCLUIR) VALUES (1, ?, 'Nota Fiscal', 1, 3, 'S', 'S', 'N')"_s,
                {u.userCode});
        exec("UPDATE NF_CFG_P SET TOTAL_IT = 1, TAMANHO = 30, L_SAIDA = 1, L_NAT_OP = 3,"
             " L_NOME = 5, L_END = 6, L_CIDADE = 7, L_FATURA = 9, C_FATURA = 2, C_VRFAT_1 = 12,"
             " C_DTV_1 = 24, C_FATURA_2 = 40, C_VRFAT_2 = 50, C_DTV_2 = 62, IMPFATAUT = 'N',"
             " L_ITENS = 12, C_DESCRICAO = 10, C_QTD = 50, C_VRT = 62, L_BICMS = 20,"
             " C_BICMS = 2, C_VRICMS = 14, C_VRP = 40, L_FRETE = 22, C_VRNF = 62, L_OBS = 24,"
             " L_RODAPE = 28, C_OBS = 2");
        const QString arquivo = pasta.filePath(u"modelo2.prn"_s);
        PedidoImpressaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = kDia;
        auto formulario = CriaFormularioModeloII(report::RawDestination::file(arquivo), 6);
        r = ImprimeNotas(db, p, *formulario);
        QFile file(arquivo);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void totaisDoCabecalho(const QDomDocument &nfe, int lanc);

    // The order's invoice keyed again by hand, with the case's header expenses, in its place.
    int digitaComoNota(int lanc)
    {
        std::optional<invoicing::NotaDigitada> aberta = invoicing::AbreLancamento(db, 1, 1, lanc);
        EXPECT_TRUE(aberta.has_value());
        if (!aberta)
            return 0;
        EXPECT_FALSE(invoicing::ExcluiLancamento(db, 1, 1, lanc).has_value());
        invoicing::NotaDigitada n = *aberta;
        n.codLanc = 0;
        n.EmInclusao = true;
        n.pedidos.clear();
        n.parcelas.clear();
        n.segregacoes.clear();
        n.TipoParticipante = u"C"_s;
        n.cabecalho.set(u"VR_SEGURO"_s, c.seguro).set(u"DESP_ACESSOR"_s, c.despesas);
        if (c.importacao)
            declaraImportacao(n);
        if (c.exportacao)
            declaraExportacao(n);
        exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
             " ALTERAR, EXCLUIR) VALUES (1, 1, 'Nota Fiscal', 1, 2, 'S', 'S', 'S')");
        invoicing::InstalaGravacaoNotaDigitada();
        return invoicing::GravaNotaDigitada(db, n, 1);
    }

    // CFOP 3102 of an import register row; the first line's declaration with two additions.
    void declaraImportacao(invoicing::NotaDigitada &n)
    {
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, ESTORNO,"
                " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE) VALUES"
                " (1, 3102, '3102', 'IMPORTACAO', ?, 'N', 'S', 'N', 'S')"_s,
                {c.fornecedorExterior ? u"E"_s : u"S"_s});
        if (c.fornecedorExterior) {
            // The import treatment, for a party outside the state.
            exec("UPDATE TCFO SET FORA_ESTADO = 'S' WHERE COD_FISCAL = '3102'");
            exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO,"
                 " ATIVO, IPI, RED_BAS_CALC_FE, IND_FINAL, IND_PRES, RESSARCIMENTO_ST,"
                 " TRIB_PIS_COFINS, OCULTA_ICMS) VALUES (1, 4, '3102', 'IMPORTACAO', 'S', 'N',"
                 " 'N', 0, 9, 'N', 'S', 'N')");
            n.cabecalho.set(u"COD_TRAT_FISC"_s, 4);
        }
        n.cabecalho.set(u"CFOP"_s, u"3102"_s);
        if (c.fornecedorExterior) {
            exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, PESSOA, RAZAO_SOCIAL, FANTASIA,"
                 " ENDERECO, NUMERO, BAIRRO, CIDADE, UF, TELEFONES, EMAIL, ID_ESTRANGEIRO,"
                 " ATIVO) VALUES (1, 70, 'J', 'FABRICA DEL SUR SA', 'DEL SUR',"
                 " 'AVENIDA CORRIENTES', '1234', 'SAN NICOLAS', 9, 'EX', '541143210000',"
                 " 'ventas@delsur.com.ar', 'AR30712345', 'S')");
            n.TipoParticipante = u"F"_s;
            n.cabecalho.set(u"COD_CLI"_s, 70).set(u"CPG"_s, invoicing::CpgFornecedor);
            for (invoicing::ItemRascunhoNf &i : n.itens)
                i.campos.set(u"CFOP_NFS"_s, u"3102"_s);
        }
        const int item = n.itens.front().item;
        EXPECT_FALSE(
            invoicing::GravaDeclaracaoLinha(n, item,
                                            invoicing::NovaDeclaracaoImportacao(kDia.addDays(-5))
                                                .set(u"NUM_DI"_s, u"2610000001"_s)
                                                .set(u"LOCAL_DESEMB"_s, u"SANTOS"_s)
                                                .set(u"UF_DESEMB"_s, u"SP"_s)
                                                .set(u"COD_EXPORTADOR"_s, u"EXP01"_s)
                                                .set(u"VR_AFRMM"_s, 12.5),
                                            true));
        for (int adicao : {1, 2})
            EXPECT_FALSE(invoicing::GravaAdicaoLinha(n, item, adicaoDaDeclaracao(adicao), true));
    }

    // The sale abroad under the export treatment: its buyer, CFOP 7102 on the header and the
    // lines, the goods immune from ICMS (CST 41), and where they leave the country.
    void declaraExportacao(invoicing::NotaDigitada &n)
    {
        exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
             " IPI, RED_BAS_CALC_FE, IND_FINAL, IND_PRES, RESSARCIMENTO_ST, TRIB_PIS_COFINS,"
             " OCULTA_ICMS) VALUES (1, 3, '7102', 'EXPORTACAO DIRETA', 'S', 'N', 'N', 0, 1, 'N',"
             " 'S', 'N')");
        n.cabecalho.set(u"CFOP"_s, u"7102"_s)
            .set(u"COD_TRAT_FISC"_s, 3)
            .set(u"COD_CLI"_s, f.addCustomer(u"Importadora del Plata SA"_s, u"EX"_s));
        for (invoicing::ItemRascunhoNf &i : n.itens)
            i.campos.set(u"CFOP_NFS"_s, u"7102"_s)
                .set(u"SIT_TRIB"_s, u"041"_s)
                .set(u"ICMS"_s, 0.0)
                .set(u"RED_BASE_ICMS"_s, 0.0);
        n.exportacao = invoicing::RegistroNf(u"NF_LANC_EXPORTACAO"_s)
                           .set(u"UF_SAIDA_PAIS"_s, u"SP"_s)
                           .set(u"LOCAL_EXPORTACAO"_s, u"PORTO DE SANTOS"_s)
                           .set(u"LOCAL_DESPACHO"_s, u"SAO PAULO"_s);
    }

    static invoicing::RegistroNf adicaoDaDeclaracao(int adicao)
    {
        return invoicing::RegistroNf(u"NF_LANC_ITEM_DI_ADI"_s)
            .set(u"NUM_DI"_s, u"2610000001"_s)
            .set(u"NUM_ADICAO"_s, adicao)
            .set(u"NUM_ADICAO_SEQ"_s, 1)
            .set(u"COD_FABRIC"_s, u"FAB0"_s + QString::number(adicao))
            .set(u"VLR_DESC_DI"_s, 0.0);
    }

    // The invoice header's sums against its items', to the cent.
    void cabecalhoSomaItens(int lanc)
    {
        struct Soma {
            const char *cabecalho;
            const char *itens; // an expression over the item I and its destination share D
        };
        const Soma somas[] = {
            {"VR_PRODUTOS", "I.VR_TOTAL + COALESCE(I.VR_DESCONTO, 0)"},
            {"VR_DESCONTO", "I.VR_DESCONTO"},
            {"VR_FRETE", "I.VR_FRETE"},
            {"VR_SEGURO", "I.VR_SEGURO"},
            {"DESP_ACESSOR", "I.VR_DESPACESS"},
            {"VR_IPI", "I.VR_IPI"},
            {"BASE_ICMS", "I.BC_ICMS"},
            // a deferral's item keeps its whole ICMS, the header what the invoice charges
            {"VR_ICMS", "I.VR_ICMS - COALESCE(I.VR_ICMS_DIFERIDO, 0)"},
            {"B_ICMS_SUB", "I.BC_ICMS_ST"},
            {"VR_ICMS_SUB", "I.VR_ICMS_ST"},
            {"VR_PIS", "I.VR_PIS"},
            {"VR_COFINS", "I.VR_COFINS"},
            {"VL_FCP", "CASE WHEN D.ITEM IS NULL THEN I.VL_FCP ELSE D.VL_FCP END"},
            {"VL_FCP_ST", "I.VL_FCP_ST"},
            {"VL_ICMS_UF_DEST", "D.VL_ICMS_UF_DEST"},
            {"VR_LV_CONTABIL", "I.VR_LV_CONTABIL"},
            {"VR_LV_BASE_CALC_ICMS", "I.VR_LV_BASE_CALC_ICMS"},
            {"VR_LV_ICMS", "I.VR_LV_ICMS"},
            {"IPI_DEVOL", "I.IPI_DEVOL"},
            {"VR_NF", "I.VR_TOTAL + COALESCE(I.VR_FRETE, 0) + COALESCE(I.VR_SEGURO, 0)"
                      " + COALESCE(I.VR_IPI, 0) + COALESCE(I.IPI_DEVOL, 0)"
                      " + COALESCE(I.VR_DESPACESS, 0) + COALESCE(I.VR_ICMS_ST, 0)"
                      " + COALESCE(I.VL_FCP_ST, 0)"},
        };
        for (const Soma &s : somas) {
            const double cabecalho = soma((u"SELECT COALESCE("_s + QLatin1String(s.cabecalho) +
                                           u", 0) FROM NF_LANC WHERE COD_LANC = ?"_s)
                                              .toUtf8()
                                              .constData(),
                                          {lanc});
            const double itens = soma(
                (u"SELECT COALESCE(SUM("_s + QLatin1String(s.itens) +
                 u"), 0) FROM NF_LANC_ITEM I LEFT JOIN NF_LANC_ITEM_ICMS_UF_DEST D ON"
                 " (D.COD_EMP = I.COD_EMP AND D.COD_DIV = I.COD_DIV AND D.COD_LANC = I.COD_LANC"
                 " AND D.ITEM = I.ITEM) WHERE I.COD_LANC = ?"_s)
                    .toUtf8()
                    .constData(),
                {lanc});
            EXPECT_DOUBLE_EQ(cabecalho, itens) << "NF_LANC." << s.cabecalho;
        }
    }
};

// The text of the first child element `tag` under `e`, as a value; 0 when absent.
inline double filho(const QDomElement &e, const char *tag)
{
    return e.firstChildElement(QLatin1String(tag)).text().toDouble();
}

// The first element named `tag` anywhere under `e`.
inline QDomElement abaixo(const QDomElement &e, const char *tag)
{
    return e.elementsByTagName(QLatin1String(tag)).item(0).toElement();
}

// The group of ICMS under the item's tax: ICMS00, ICMS10, …
inline QDomElement grupoIcms(const QDomElement &det)
{
    return abaixo(det, "ICMS").firstChildElement();
}

// The products of the items whose value does not count towards the total (indTot 0).
inline double produtosForaDoTotal(const QDomDocument &nfe)
{
    const QDomNodeList dets = nfe.elementsByTagName(u"det"_s);
    double fora = 0;
    for (int i = 0; i < dets.size(); ++i) {
        const QDomElement prod = abaixo(dets.item(i).toElement(), "prod");
        if (prod.firstChildElement(u"indTot"_s).text() == u"0"_s)
            fora += filho(prod, "vProd");
    }
    return fora;
}

// ICMSTot against the sum of the det, tag by tag.
inline void totaisSomaItens(const QDomDocument &nfe, double vrNf)
{
    struct Total {
        const char *tot;
        std::function<double(const QDomElement &)> item;
    };
    const auto icms = [](const char *tag) {
        return [tag](const QDomElement &det) { return filho(grupoIcms(det), tag); };
    };
    const auto prod = [](const char *tag) {
        return [tag](const QDomElement &det) { return filho(abaixo(det, "prod"), tag); };
    };
    const auto em = [](const char *grupo, const char *tag) {
        return [grupo, tag](const QDomElement &det) {
            return filho(abaixo(det, grupo).firstChildElement(), tag);
        };
    };
    const std::vector<Total> totais{
        {"vBC", icms("vBC")},
        {"vICMS", icms("vICMS")},
        {"vBCST", icms("vBCST")},
        {"vST", icms("vICMSST")},
        {"vFCP", icms("vFCP")},
        {"vFCPST", icms("vFCPST")},
        {"vProd", prod("vProd")},
        {"vFrete", prod("vFrete")},
        {"vSeg", prod("vSeg")},
        {"vDesc", prod("vDesc")},
        {"vOutro", prod("vOutro")},
        {"vIPI", [](const QDomElement &det) { return filho(abaixo(det, "IPITrib"), "vIPI"); }},
        {"vIPIDevol",
         [](const QDomElement &det) {
             return filho(abaixo(det, "impostoDevol").firstChildElement(u"IPI"_s), "vIPIDevol");
         }},
        {"vPIS", em("PIS", "vPIS")},
        {"vCOFINS", em("COFINS", "vCOFINS")},
        {"vICMSUFDest",
         [](const QDomElement &det) { return filho(abaixo(det, "ICMSUFDest"), "vICMSUFDest"); }},
        {"vFCPUFDest",
         [](const QDomElement &det) { return filho(abaixo(det, "ICMSUFDest"), "vFCPUFDest"); }},
    };
    const QDomElement tot = abaixo(nfe.documentElement(), "ICMSTot");
    ASSERT_FALSE(tot.isNull());
    const QDomNodeList dets = nfe.elementsByTagName(u"det"_s);
    ASSERT_GT(dets.size(), 0);
    const double foraDoTotal = produtosForaDoTotal(nfe);
    for (const Total &t : totais) {
        double s = 0;
        for (int i = 0; i < dets.size(); ++i)
            s += t.item(dets.item(i).toElement());
        if (QLatin1String(t.tot) == "vProd"_L1)
            s -= foraDoTotal;
        EXPECT_DOUBLE_EQ(r2(filho(tot, t.tot)), r2(s)) << "ICMSTot/" << t.tot;
    }
    // The authority's sum: the products that count, less the discount, plus the taxes and
    // charges that are added to them.
    double vNF = 0;
    for (const char *mais :
         {"vProd", "vST", "vFCPST", "vFrete", "vSeg", "vOutro", "vII", "vIPI", "vIPIDevol"})
        vNF += filho(tot, mais);
    vNF -= filho(tot, "vDesc") + filho(tot, "vICMSDeson");
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vNF")), r2(vNF)) << "ICMSTot/vNF against its parts";
    EXPECT_DOUBLE_EQ(r2(filho(tot, "vNF")), r2(vrNf - foraDoTotal)) << "ICMSTot/vNF";
}

// ICMSTot against the invoice header the NF-e was written from.
inline void EstradaFiscal::totaisDoCabecalho(const QDomDocument &nfe, int lanc)
{
    struct Par {
        const char *cabecalho;
        std::vector<const char *> tot; // summed
    };
    const Par pares[] = {
        {"BASE_ICMS", {"vBC"}},
        {"VR_ICMS", {"vICMS"}},
        {"B_ICMS_SUB", {"vBCST"}},
        {"VR_ICMS_SUB", {"vST"}},
        {"VR_PRODUTOS", {"vProd"}}, // with what does not count (indTot 0)
        {"VR_FRETE", {"vFrete"}},
        {"VR_SEGURO", {"vSeg"}},
        {"DESP_ACESSOR", {"vOutro"}},
        {"VR_DESCONTO", {"vDesc"}},
        {"VR_IPI", {"vIPI"}},
        {"IPI_DEVOL", {"vIPIDevol"}},
        {"VR_PIS", {"vPIS"}},
        {"VR_COFINS", {"vCOFINS"}},
        // The header keeps the destination's poverty fund with the own one.
        {"VL_FCP", {"vFCP", "vFCPUFDest"}},
        {"VL_FCP_ST", {"vFCPST"}},
        {"VL_ICMS_UF_DEST", {"vICMSUFDest"}},
    };
    const QDomElement tot = abaixo(nfe.documentElement(), "ICMSTot");
    for (const Par &p : pares) {
        double s = 0;
        for (const char *tag : p.tot)
            s += filho(tot, tag);
        if (QLatin1String(p.cabecalho) == "VR_PRODUTOS"_L1)
            s += produtosForaDoTotal(nfe);
        EXPECT_DOUBLE_EQ(r2(s), soma((u"SELECT COALESCE("_s + QLatin1String(p.cabecalho) +
                                      u", 0) FROM NF_LANC WHERE COD_LANC = ?"_s)
                                         .toUtf8()
                                         .constData(),
                                     {lanc}))
            << "ICMSTot against NF_LANC." << p.cabecalho;
    }
}

} // namespace tarvo::nfe::testing
