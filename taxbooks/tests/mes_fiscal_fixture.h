/*
 * Building one MesFiscal object plays the whole month on a single database and leaves the finished
 * files in memory for the checks to read. The constructor runs five stages in a fixed order: base
 * data, sales, documents from outside, the stock closing and the files, and each stage reads rows
 * that the earlier ones wrote. A step that is refused usually adds a text to one shared list and
 * the month goes on, so a caller should look at that list before trusting the files. Invoices are
 * passed between steps by their COD_LANC, and the invoice number is looked up only where it is
 * needed.
 */
#pragma once

// A whole month of a distributor in São Paulo (March 2026, branch 1), made through the
// program's own routines wherever they exist, and every tax file of the month made from it:
//
// - sales from orders (finalised, invoiced, released with their number and titles, their NF-e
//   written): in the state with a discount, out of the state, in the state with ST, IPI and
//   the order's freight; one sale cancelled through the ERP's reversal after the authority's
//   cancellation; one denied by the authority; one number voided through the ERP's voiding of
//   a confirmed range;
// - keyed invoices: a 5949 shipment and a complementary one, written by the keyed invoice's
//   save over an order's invoice;
// - what the authority and other systems hand in, written as their readers leave it: the
//   authorisation protocols, an NFC-e to a consumer, two supplier entries, an own 1202 return,
//   a freight bill, the inventory count and the month's paid instalment; on request, the
//   first supplier entry sent back whole (5202) through the return wizard's rules, and the
//   month's electricity bill (model 06) keyed in the stock movement window;
// - the EFD processing of the month, then SPED Fiscal in every layout, EFD Contribuições per
//   document and consolidated, SINTEGRA, the fiscal books and the accounting file.
//
// The clock is fixed on the day of each step, so the files are the same on every run and
// on both engines.

#include "invoicing/fechamento_custo_medio.h"
#include "invoicing/return_choice.h"
#include "invoicing/return_effectuation.h"
#include "invoicing/return_page.h"
#include "invoicing/return_search.h"
#include "nfe/inutilizacao_erp.h"
#include "nfe/tests/order_to_nfe_road_fixture.h"
#include "production/production_schema.h"

#include "framework/app/job_runner.h"
#include "inventory/inventory_schema.h"
#include "invoicing/livros_fiscais.h"
#include "invoicing/tdm_nf.h"
#include "purchasing/purchasing_schema.h"
#include "receipt/entrada/conhecimento_transporte.h"
#include "receipt/entrada/movimento_entrada.h"
#include "receipt/entrada/salva_movimento.h"
#include "receivables/baixa_receber.h"
#include "sales/pedido_pdv.h"
#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/gerador_contribuicoes.h"
#include "taxbooks/efd_contribuicoes/rotinas_contribuicoes.h"
#include "taxbooks/efd_processing.h"
#include "taxbooks/integracao_contabil/geracao_integracao.h"
#include "taxbooks/sintegra_file.h"
#include "taxbooks/taxbooks_schema.h"
#include "treasury/treasury_schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

namespace tarvo::taxbooks::mes {

using namespace Qt::StringLiterals;

// Days are those of March 2026; a number outside 1 to 31 gives an invalid date.
inline QDate diaMes(int d)
{
    return QDate(2026, 3, d);
}

// A file that cannot be read gives empty bytes and adds nothing to the list of failures, so an
// empty file among the results is worth a check of its own.
inline QByteArray leBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One line of an order: product, quantity, unit price.
struct LinhaPedido {
    // Products 1 and 2 are taxed in full; 3 is the one with ST and IPI when sold in the state.
    int produto;
    double qtd;
    double vrUnit;
};

// An order of the month and what became of its invoice.
struct PedidoMes {
    // Used only as the prefix of a failure text, to tell which order was refused.
    const char *nome;
    int dia;
    bool dentro = true; // the customer in SP; else the one in MG
    std::vector<LinhaPedido> linhas;
    // A percentage over the whole order; the lines themselves are stored with no discount.
    double percDesconto = 0;
    // Zero is stored as null, both on the order and on its items.
    double frete = 0;
    // The code of the payment terms and not a number of days: code 1 is set up as a single
    // instalment of 100 per cent with an interval of 30.
    int prazo = 1;
};

// A supplier's document of the month as keyed in the stock movement window.
struct EntradaMes {
    // With flag "F" this is a supplier's code; with "C" it is a customer's, as in the return keyed
    // with clienteSp.
    int forn, doc;
    const char *flag, *cfop;
    int dia;
    // The total leaves the IPI out. The book value is the sum of the two: a total of 100 with IPI
    // 10 is entered in the books at 110.
    double total, icms, aliq, ipi;
    // Only "55" is given an access key on saving; another model is saved with none.
    const char *modelo = "55";
};

// The files of the month, made once and kept for every check.
struct ArquivosMes {
    // Filled for layouts 13 to 18. A layout that was refused still has its entry, with empty
    // bytes.
    QMap<int, QByteArray> sped; // by layout
    QByteArray contribuicoesDocumental;
    QByteArray contribuicoesConsolidado;
    QByteArray sintegra;
    QByteArray livros;
    QByteArray contabil;
    // Order and invoice refusals, return notices and file errors all land here, each with a prefix
    // naming its step. The list should be empty after a good month.
    QStringList falhas; // what a step refused, in the order met
    // The NF-e files the generation refused (the invoice stays released, with its key).
    QStringList nfeRecusadas;
};

// The invoices of the month by what they stand for.
struct NotasMes {
    // These are COD_LANC values, not invoice numbers. Zero means that the step was refused or, for
    // devolucaoCompra, not asked for. The row behind inutilizada is deleted by the voiding, so
    // that code is of no use for a later lookup in NF_LANC.
    int dentroDesconto = 0, fora = 0, st = 0, cancelada = 0, denegada = 0, inutilizada = 0,
        remessa = 0, complementar = 0, devolvida = 0, devolucao = 0, devolucaoCompra = 0;
};

// Members are built from top to bottom and several depend on an earlier one: the fiscal fixture
// needs the folder's path, the reference db needs the fixture, and ana needs db. Moving one of
// them up would use something not yet built.
class MesFiscal {
public:
    QTemporaryDir pasta;
    // All the schemas the month touches are registered here at once; a routine added to the month
    // that uses tables of another module needs that module's registration in this list.
    nfe::testing::NfeFiscalFixture f{
        pasta.path(),
        {app::registerAppSchema, commercial::registerCommercialSchema,
         invoicing::registerInvoicingSchema, nfe::registerNfeSchema, stock::registerStockSchema,
         sales::registerSalesSchema, catalogue::registerCatalogueSchema,
         integrations::registerIntegrationsSchema, receivables::registerReceivablesSchema,
         pricing::registerPricingSchema, payables::registerPayablesSchema,
         commissions::registerCommissionsSchema, receipt::registerReceiptSchema,
         logistics::registerLogisticsSchema, retail::registerRetailSchema,
         purchasing::registerPurchasingSchema, inventory::registerInventorySchema,
         treasury::registerTreasurySchema, registerTaxbooksSchema,
         production::registerProductionSchema}};
    db::Database &db = f.db();
    // Collects the texts of the message boxes. Release and cancellation report a refusal that way,
    // so their failure entries are joined from here.
    tarvo::testing::ScriptedMessages caixas;
    // Stands in for the component that talks to the authority; the cancellation writes into its
    // script the answer it should give.
    nfe::testing::NFeUtilRoteirizado componente;
    nfe::testing::LiberadorNF ana{db};
    // The tax files go here and not into the folder used for the NF-e, and they are read back into
    // memory as soon as each is written.
    QTemporaryDir saida;
    int clienteSp = 0;
    int clienteMg = 0;
    NotasMes notas;
    // From the order's number to the invoice first made from it. An order that could not be
    // finalised has no entry, and for an order keyed again by hand the code stays that of the
    // invoice that was replaced.
    QMap<int, int> lancDoPedido;
    ArquivosMes arquivos;

private:
    // Set in the initialiser list, so they already hold their values when the constructor's body
    // starts the stages that read them.
    bool comFrete_ = false;
    bool comDevolucaoCompra_ = false;
    bool comContaEnergia_ = false;

public:
    // `comFrete`: the month also has the freight bill over the first supplier entry;
    // `comDevolucaoCompra`: the first supplier entry is sent back whole on the 19th;
    // `comContaEnergia`: the month's electricity bill (model 06) is keyed on the 21st.
    explicit MesFiscal(bool comFrete = false, bool comDevolucaoCompra = false,
                       bool comContaEnergia = false)
        : comFrete_(comFrete), comDevolucaoCompra_(comDevolucaoCompra),
          comContaEnergia_(comContaEnergia)
    {
        // The order matters: sales need the base data, the closing must see all stock movements,
        // and the files read the closing. The clock does not run straight through, though: the
        // sales end on the 25th with the receipt, and the supplier entries then go back to the
        // 12th.
        mundo();
        vendas();
        documentosDeFora();
        fechaMes();
        geraArquivos();
    }

    // The literal is read as UTF-8 and the values replace the question marks in order.
    void exec(const char *sql, const QVariantList &v = {}) { db.exec(QString::fromUtf8(sql), v); }
    // Reads a single value; callers convert it themselves, and a null turns into 0 or an empty
    // text.
    QVariant valor(const char *sql, const QVariantList &v = {})
    {
        return db.scalar(QString::fromUtf8(sql), v);
    }
    // Records and returns. It neither throws nor stops the month, so later steps may fail too
    // because of the first one.
    void falha(const QString &texto) { arquivos.falhas << texto; }
    // Nine in the morning of the day, fixed until the next call. Each step must set it before it
    // writes, or its rows would carry the day of the step before.
    void relogio(int d) { db.setFixedClock(QDateTime(diaMes(d), QTime(9, 0))); }

    // ---- the world before the month ----------------------------------------------------------

    void mundo()
    {
        // Everything up to the commit is one transaction, including the customers and the tax
        // parameters, so the sales start from the complete set.
        relogio(1);
        db::Transaction tx(db);
        invoicing::seedPercPartilhaIcms(db);
        exec("INSERT INTO VD_PARAMETRO (TIPOFORMPED, EXIBE_TRIBUTOS_IMP_PED_VDA,"
             " HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO) VALUES ('1', 'S', 'S', 'S')");
        exec("INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')");
        exec("INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 900)");
        exec("INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')");
        exec("INSERT INTO NF_PARAMETROS (COD_EMP, HABFATITESLDNEG, ORIGEM_CFOP_NF,"
             " HAB_PRODUTO_KIT, SEGREGA_PED_FILIAL) VALUES (1, 'N', 'M', 'N', 'N')");
        // Runs before the next insert on purpose. It switches stock movement on for the CFOPs
        // already there; run afterwards, it would also switch it on for 5949 and 1353, which are
        // inserted with 'N'.
        exec("UPDATE TCFO SET MOV_ESTOQUE = 'S'");
        exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
             " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE) VALUES"
             " (1, 5403, '5403', 'VENDA COM ST RETIDO', 'S', 'N', 'N', 'N', 'S'),"
             " (1, 5949, '5949', 'OUTRA SAIDA NAO ESPECIFICADA', 'S', 'N', 'N', 'N', 'N'),"
             " (1, 1102, '1102', 'COMPRA PARA COMERCIALIZACAO', 'E', 'N', 'N', 'N', 'S'),"
             " (1, 2102, '2102', 'COMPRA FORA DO ESTADO', 'E', 'S', 'N', 'N', 'S'),"
             " (1, 1202, '1202', 'DEVOLUCAO DE VENDA', 'E', 'N', 'N', 'N', 'S'),"
             " (1, 1353, '1353', 'AQUISICAO DE SERVICO DE TRANSPORTE', 'E', 'N', 'N', 'N', 'N')");
        exec("INSERT INTO NF_CFOP (CFOP, DESCRICAO, TIPO) VALUES"
             " ('5102', 'VENDA DE MERCADORIA', 'S'), ('6102', 'VENDA FORA DO ESTADO', 'S'),"
             " ('5403', 'VENDA COM ST RETIDO', 'S'), ('5949', 'OUTRA SAIDA', 'S'),"
             " ('1102', 'COMPRA PARA COMERCIALIZACAO', 'E'), ('2102', 'COMPRA FORA', 'E'),"
             " ('1202', 'DEVOLUCAO DE VENDA', 'E')");
        // Treatment 1 in the state bears IPI; 2 out of the state does not.
        exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
             " IPI, RED_BAS_CALC_FE, IND_PRES, RESSARCIMENTO_ST) VALUES"
             " (1, 2, '6102', 'VENDA FORA DO ESTADO', 'S', 'N', 'N', 1, 'N')");
        // Has no condition, so it covers the treatment already present as well as the one just
        // added. Only treatment 1 gets TRIB_IPI 'S'. Treatments 7 and 8, for the returns, are
        // inserted later and bring their own values.
        exec("UPDATE NF_TRAT_FISC SET TRIB_IPI = CASE WHEN COD_TRAT_FISC = 1 THEN 'S' ELSE 'N'"
             " END, IND_FINAL = 0, CALC_DIFAL = 1, ICMS_ST_VR_COMPRA = 'N', ST_RED_BCICMS = 'N',"
             " TRIB_PIS_COFINS = 'S', OCULTA_ICMS = 'N', CST_PIS_COMPL = '49',"
             " CST_COFINS_COMPL = '49'");
        // Ties the sale to treatment 1 in the state and 2 outside it. The function fatura makes
        // the same choice by hand, so the two must stay in step.
        exec("INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO,"
             " HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, TIPO_FISC, COD_TRAT_FISC_EST,"
             " COD_TRAT_FISC_FORA) VALUES (1, 1, 'VENDA', 'VENDA', 'S', 'S', 'S', 'S', 0, 1, 2)");
        // One instalment carrying the whole value, which is why the receipt later pays instalment
        // 1 with the full value of the invoice.
        exec("UPDATE TCPG SET TIPO_VENCIMENTO = 0, PARCELAS = 1 WHERE COD_PAGTO = 1");
        exec("INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 1, 1, 100, 30)");

        // One customer per state, which is enough to choose the CFOP, the rate and the treatment
        // of each order.
        clienteSp = f.addCustomer(u"Mercado Paulista Ltda"_s, u"SP"_s, u"11444777000161"_s);
        clienteMg = f.addCustomer(u"Atacado Mineiro Ltda"_s, u"MG"_s, u"11222333000262"_s);
        // Reaches the customers that exist now. The final consumer is added on the 20th and is not
        // touched by it.
        exec("UPDATE TCLIENTES SET CONTRIBUINTE_ICMS = 'S', DESCONTO = 0");
        exec("UPDATE TCLIENTES SET IE = '0620002000011' WHERE COD_CLI = ?", {clienteMg});

        // Fiscal text 2 taxes in full, 3 retains the ST (CFOP 5403).
        exec("INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS, CFOP_AUX) VALUES"
             " (1, 2, 'TRIBUTADA', '00', NULL), (1, 3, 'COM ST', '10', '5403')");
        // Only product 3 is inserted; 1 and 2 are used as rows that the base fixture already
        // holds.
        exec("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO, UNID,"
             " NBM, ORIG_MERC) VALUES (1, 3, '7891000100127', '7891000100127',"
             " 'BOLACHA MARIA 400G', 'UN', '19053100', '0')");
        // No condition again: all three products get the same PIS and COFINS rates, weights and
        // stock. Account '1.1.3' is created further down with the ledger accounts.
        exec("UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1', ALIQ_PIS = 1.65, ALIQ_COFINS = 7.6,"
             " CST_PIS = '01', CST_COFINS = '01', ESTOQUE = 100, EST_FISCAL = 100,"
             " PESO_LIQ = 0.5, PESO_BRUTO = 0.6, TIPO_ITEM = '00', COD_CTCONT_INVENTARIO ="
             " '1.1.3'");
        exec("INSERT INTO CE_UNIDADES (COD_EMP, COD_UNID, DESCRICAO) VALUES (1, 'UN', 'Unidade')");
        // A stock of 100 per product covers the month. Product 1, the most sold, leaves 10 + 5 + 2
        // + 1 + 4 + 1 = 23 units by order and 2 more at the point of sale.
        for (int produto : {1, 2, 3}) {
            exec("INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
                 " VALUES (1, 1, ?, 100, 100)",
                 {produto});
            exec("INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE)"
                 " VALUES (1, 1, ?, 100)",
                 {produto});
            // The tax rows are one for SP with CFOP 5102 at 18 per cent and one for MG with 6102
            // at 12. Only product 3 in SP differs: fiscal text 3, a margin of 40, an ST rate of 18
            // and IPI at 10 per cent. Its row still says 5102, and 5403 comes from the fiscal
            // text's CFOP_AUX.
            const bool st = produto == 3;
            for (const bool dentro : {true, false})
                exec("INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                     " RED_BC_ICMS, COD_FISCAL, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA,"
                     " ST_RED_BC_ICMS_INTERNA, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS,"
                     " CST_IPI, ALIQ_IPI, COD_ENQUAD_IPI, MOD_BC_ICMS, MOD_BC_ICMS_ST, PERC_FCP)"
                     " VALUES (1, ?, ?, ?, ?, 0, ?, ?, ?, 0, '01', 1.65, '01', 7.6, ?, ?, '999',"
                     " '3', ?, 0)",
                     {produto, dentro ? u"5102"_s : u"6102"_s, dentro ? u"SP"_s : u"MG"_s,
                      dentro ? 18 : 12, st && dentro ? 3 : 2, st && dentro ? 40 : 0,
                      st && dentro ? 18 : 0, st && dentro ? u"50"_s : u"53"_s,
                      st && dentro ? 10 : 0, st && dentro ? QVariant(u"4"_s) : QVariant()});
        }
        // Called before the commit, so these rows belong to the same transaction.
        parametrosFiscais();
        tx.commit();
    }

    // What the tax files of branch 1 read: the SPED and EFD parameters, the accountant, the
    // ledger accounts, the branch's bank accounts.
    void parametrosFiscais()
    {
        exec("UPDATE TDIVISAO SET TIPO_DATAFISCAL = 0, MATRIZ = 'S', VIRTUAL = 'N'"
             " WHERE COD_EMP = 1 AND COD_DIV = 1");
        // Contribuições is set to layout 6, the same number that contribuicoes passes on. The SPED
        // Fiscal layout here is one single value, while the month's files ask for theirs through
        // the version given to spedFiscal.
        exec("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, VERSAO_LAYOUT, VERSAO_LAYOUT_SPED_FISCAL,"
             " IND_SIT_ESP, IND_NAT_PJ, IND_TIPO_ATIV, COD_INC_TRIB, COD_IND_MET_CRED_COMUM,"
             " COD_IND_TIPO_CONTR_PER, IND_REG_CUM_0110, TMP_TIME_OUT, IGNORA_ENF_DECLA_ICMS_ST,"
             " BLOCO_K_PADRAO) VALUES (1, '6', '14', '', '00', '1', '1', '1', '1', '', 0, 'S',"
             " 'S')");
        exec("INSERT INTO NF_PARAM_SPED_FILIAL (COD_EMP, COD_DIV, PERFIL, ENV_C197_RJ,"
             " LEIAUTE_K010, DIAS_VENCTO, COD_OR_E116, DIAS_VENCTO_E250, COD_RECEITA_E250) VALUES"
             " (1, 1, 'A', 'N', 0, 10, '000', 9, '063-2')");
        // Both output paths point at the folder from which the files are read back.
        db.exec(u"INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME, CPF, COD_CID, CEP, EMAIL,"
                " PATH_ARQUIVO, PATH_ARQUIVO_SPED_FISCAL) VALUES (1, 'SP-12345', 'Contador Um',"
                " '52998224725', 1, '01001000', 'contador@exemplo.com.br', ?, ?)"_s,
                {saida.path(), saida.path()});
        // Parents come before their children. Each entry holds code, flag and name, but the insert
        // binds code, name and flag, so the indexes below are not in sequence. The code is bound a
        // second time as the account's code for the EFD.
        const char *contas[][3] = {
            {"1", "A", "Ativo"}, {"1.1", "A", "Circulante"}, {"1.1.3", "A", "Estoques"}};
        for (const auto &c : contas)
            db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO, NAT_CONTAS,"
                    " FLAG_SINTANALIT, DT_CADASTRO, EFD, COD_CONTA_EFD) VALUES (1, ?, ?, '01', ?,"
                    " ?, 'S', ?)"_s,
                    {QString::fromLatin1(c[0]), QString::fromLatin1(c[2]),
                     QString::fromLatin1(c[1]), QDateTime(QDate(2020, 1, 2), QTime(9, 0)),
                     QString::fromLatin1(c[0])});
        // Supplier 9 in SP and 10 in RJ send the two entries, and 11 is the carrier of the freight
        // bill. The states matter: they go with CFOP 1102 for the first and 2102 for the second.
        exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ, IE, UF,"
             " CIDADE, ENDERECO) VALUES"
             " (1, 9, 'Atacado Sul Ltda', 'J', '17155730000164', '110042490114', 'SP', 1,"
             " 'Rua C'),"
             " (1, 10, 'Fabrica Rio Ltda', 'J', '33000167000101', '81281780', 'RJ', 2, 'Rua D'),"
             " (1, 11, 'Transportes Ligeiro Ltda', 'J', '04252011000110', '110042490115', 'SP',"
             " 1, 'Rua E')");
    }

    // ---- the sales -----------------------------------------------------------------------

    // The order with its items as the order entry leaves them; the freight shared by the
    // order save's rule.
    void pedido(int codPed, const PedidoMes &p)
    {
        // The customer, the address's state and, in fatura, the treatment all follow the same
        // flag, so an order cannot mix the two states.
        const int cliente = p.dentro ? clienteSp : clienteMg;
        const QDateTime dia(diaMes(p.dia), QTime(0, 0));
        exec("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, COD_PAGTO,"
             " TIPO_MOVTO, SITUACAO, STATUS_PED, DATA, DT_ENTREGA, PERC_DESC_TOTAL,"
             " TIPO_PERC_DESC_TOTAL, VOLUME, ESPECIE, VLR_FRETE) VALUES (1, ?, 1, ?, 1, ?, 1,"
             " 'A', 'A', ?, ?, ?, 0, 1, 'CX', ?)",
             {codPed, cliente, p.prazo, dia, dia, p.percDesconto,
              p.frete > 0 ? QVariant(p.frete) : QVariant()});
        exec("INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, UF) VALUES (1, ?, ?)",
             {codPed, p.dentro ? u"SP"_s : u"MG"_s});
        // This header is never stored. It exists to give the freight rule the order's total and
        // its freight.
        sales::CabecalhoTotaisPedido cabecalho;
        cabecalho.VLR_FRETE = p.frete;
        QList<sales::ItemPedido> itens;
        // The totals of all items must be known before the freight can be shared, hence one loop
        // to add up and another to insert. For the order with ST the goods are 7 × 13.31 = 93.17
        // and 2 × 10 = 20.00, and the freight to share is 9.99.
        for (const LinhaPedido &l : p.linhas) {
            sales::ItemPedido item;
            item.QTD = l.qtd;
            item.VR_UNIT = l.vrUnit;
            item.CANCELADO = u"N"_s;
            double valorItem = 0;
            // Works out the item's total from quantity and price. It is stored in the item, from
            // where the insert takes it, and handed back to be added to the order.
            sales::AtualizaTotalItem(item, valorItem);
            cabecalho.VR_PEDIDO += valorItem;
            itens << item;
        }
        const std::vector<double> fretes = sales::FretesItens(cabecalho, itens);
        // Items are numbered from 1 while the lists start at 0. The three lists run in parallel,
        // so none of them may be sorted or filtered in between.
        for (qsizetype n = 0; n < itens.size(); ++n) {
            const LinhaPedido &l = p.linhas[std::size_t(n)];
            const double frete = fretes[std::size_t(n)];
            exec("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD,"
                 " QTD_SOLIC, VR_UNIT, DESCONTO, VR_TOTAL, VR_CUSTO, CANCELADO, TIPO_OPER,"
                 " VLR_FRETE_PROD, COD_FIL_EST_FISICO) VALUES (1, ?, ?, ?, 'UN', ?, ?, ?, 0, ?,"
                 " 5, 'N', 'VDA', ?, 1)",
                 {codPed, int(n + 1), QString::number(l.produto), l.qtd, l.qtd, l.vrUnit,
                  itens[n].VR_TOTAL, frete > 0 ? QVariant(frete) : QVariant()});
        }
    }

    // The order's road to its invoice: finalised, invoiced. Returns the invoice's COD_LANC.
    int fatura(int codPed, const PedidoMes &p)
    {
        // The day is set before the order is written, so that order, finalisation and invoice all
        // carry it.
        relogio(p.dia);
        {
            // The order is committed in a block of its own, so the finalisation starts with no
            // transaction of this step still open.
            db::Transaction tx(db);
            pedido(codPed, p);
            tx.commit();
        }
        QString texto;
        // A refusal ends here with 0, which the later steps receive as the invoice's code.
        if (!nfe::testing::FinalizaPedidoComoCentral(db, 1, codPed, texto)) {
            falha(QString::fromLatin1(p.nome) + u": "_s + texto);
            return 0;
        }
        invoicing::PedidoVendaNF a;
        a.codPed = codPed;
        a.codEmp = 1;
        a.codCli = p.dentro ? clienteSp : clienteMg;
        a.dataPedido = diaMes(p.dia);
        a.modalidadeFrete = u"0"_s;
        a.codTransp = 1;
        a.filialNF = 1;
        a.codPagto = p.prazo;
        // Treatment 1 in the state and 2 outside, agreeing with the operation type set up in
        // mundo.
        a.codTratFisc = p.dentro ? u"1"_s : u"2"_s;
        a.filialPedido = 1;
        a.codVend = 1;
        a.dataSaida = diaMes(p.dia);
        a.horaSaida = u"08:30"_s;
        a.usuario = u"ANA"_s;
        QString erro;
        const int lanc = invoicing::GeraNFPedidoVenda(db, a, erro);
        // Either sign of trouble is recorded, a missing code or an error text, but the code is
        // kept and returned all the same.
        if (lanc <= 0 || !erro.isEmpty())
            falha(QString::fromLatin1(p.nome) + u": "_s + erro);
        lancDoPedido[codPed] = lanc;
        return lanc;
    }

    // The release of the invoices waiting on the day: their numbers and titles; then their
    // NF-e written and, as the authority answers, authorised.
    void libera(int dia)
    {
        // Handles what is waiting in the branch and not one invoice, so each sale is released
        // before the next is invoiced if the numbers are to follow the orders. The closing update
        // gives a protocol only to invoices without one: number 7 gets 135261000000007. Its IS
        // NULL condition also keeps the denial written on the 6th from being overwritten by later
        // releases.
        relogio(dia);
        nfe::PedidoLiberacaoNF p;
        p.empresa = 1;
        p.filial = 1;
        p.filialEntrada = u"001-Distribuidora Teste Ltda"_s;
        p.serie = u"1"_s;
        p.emissao = diaMes(dia);
        p.crtFilial = 3;
        nfe::FormularioNFGravado formulario;
        const nfe::ResultadoLiberacaoNF r = nfe::EmiteNotasServidorNFe(db, p, formulario);
        // An incomplete release and one with single invoices refused are treated alike; the reason
        // is taken from the message boxes.
        if (!r.concluida || !r.recusadas.isEmpty())
            falha(u"liberação do dia %1: "_s.arg(dia) + caixas.texts().join(u'|'));
        // The files are made after the release because only then do the invoices have their
        // numbers.
        nfe::TdmNFe dm{db};
        nfe::ValoresNFe valores;
        nfe::testing::LogGravado log;
        nfe::GeracaoNFe geracao(dm, valores, log);
        const nfe::ResultadoGeracaoNFe gerada = geracao.GeraArquivosNFe(1, 1);
        // Kept apart from falhas: a refused NF-e file does not undo the release, and the update
        // below still marks the invoice as authorised.
        if (!gerada.falhas.isEmpty())
            arquivos.nfeRecusadas << u"NF-e do dia %1: "_s.arg(dia) + gerada.falhas.join(u'|');
        // The authority's answer, as the batch return's reading writes it.
        exec("UPDATE NF_LANC SET NFE_STATUS = '0', NFE_SITUACAO = '5', NFE_PROTOCOLO_NFE ="
             " '13526' || CAST(1000000000 + NF AS VARCHAR(10)) WHERE COD_EMP = 1 AND"
             " COD_DIV = 1 AND FLAG = 'I' AND NF > 0 AND NFE_PROTOCOLO_NFE IS NULL");
    }

    // The invoice number given by the release; 0 while the column is still null. Call it only
    // after libera for that invoice.
    int numero(int lanc)
    {
        return valor("SELECT NF FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toInt();
    }

    // Plays the sales one by one, invoicing and releasing each on its day. The steps cannot be
    // regrouped: cancelling, denying and voiding need a number, the complementary invoice needs
    // the key of the first sale, and the return searches for a sale already released.
    void vendas()
    {
        // clang-format off
        const PedidoMes dentro{.nome = "dentro com desconto", .dia = 2,
                               .linhas = {{1, 10, 10}, {2, 3, 7.77}}, .percDesconto = 5};
        // A single taxed line out of the state, so the 6102 and 12 per cent rules appear without
        // anything else mixed in.
        const PedidoMes fora{.nome = "fora do estado", .dia = 3, .dentro = false,
                             .linhas = {{1, 5, 20}}};
        // Pairs product 3, with ST and IPI, with the plain product 1, so one invoice holds items
        // under two tax rules and shares the freight between them.
        const PedidoMes st{.nome = "com ST, IPI e frete", .dia = 4,
                           .linhas = {{3, 7, 13.31}, {1, 2, 10}}, .frete = 9.99};
        const PedidoMes cancelada{.nome = "cancelada", .dia = 5, .linhas = {{2, 2, 12.5}}};
        const PedidoMes denegada{.nome = "denegada", .dia = 6, .linhas = {{1, 1, 30}}};
        const PedidoMes inutilizada{.nome = "inutilizada", .dia = 9, .linhas = {{2, 1, 8}}};
        const PedidoMes remessa{.nome = "remessa 5949", .dia = 10, .linhas = {{1, 4, 5}}};
        const PedidoMes complementar{.nome = "complementar", .dia = 11, .linhas = {{1, 1, 3}}};
        const PedidoMes devolvida{.nome = "devolvida", .dia = 13, .linhas = {{2, 2, 15}}};
        // clang-format on
        notas.dentroDesconto = fatura(501, dentro);
        // Gives the first sale its number and key. The complementary invoice reads that key on the
        // 11th and the receipt reads the number on the 25th.
        libera(2);
        notas.fora = fatura(502, fora);
        libera(3);
        notas.st = fatura(503, st);
        libera(4);
        notas.cancelada = fatura(504, cancelada);
        libera(5);
        // Dated the 7th, although the next order goes back to the 6th: a step sets its own day and
        // does not rely on the calendar moving forward.
        cancela(notas.cancelada, 7);
        notas.denegada = fatura(505, denegada);
        libera(6);
        // The authority denied it: the batch return's reading writes the denial.
        exec("UPDATE NF_LANC SET NFE_STATUS = '2', NFE_SITUACAO = '8', NFE_PROTOCOLO_NFE ="
             " '135260000009999' WHERE COD_LANC = ?",
             {notas.denegada});
        notas.inutilizada = fatura(506, inutilizada);
        libera(9);
        // Voids the number on the 12th, before the sales of the 10th and 11th are made. By then
        // the row is gone from NF_LANC, so the releases that follow do not find it.
        inutiliza(notas.inutilizada, 12);
        // The order's invoice is replaced by the keyed one before the release, so the number goes
        // to the keyed invoice.
        notas.remessa = digitada(fatura(507, remessa), u"5949"_s, QString());
        libera(10);
        // The key is read from the first sale and trimmed, so that padding in the column does not
        // get into the new invoice.
        notas.complementar = digitada(
            fatura(508, complementar), u"5102"_s,
            valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {notas.dentroDesconto})
                .toString()
                .trimmed());
        libera(11);
        notas.devolvida = fatura(509, devolvida);
        libera(13);
        // The return searches by date alone, which works because this order is the only sale dated
        // the 13th. Another sale on that day would be returned along with it.
        notas.devolucao = devolve(diaMes(13), 14);
        libera(14);
        // Comes last because it settles the title that the release of the first sale created.
        recebe(notas.dentroDesconto, 25);
    }

    // The whole of the day's sale returned through the return wizard's rules: CFOP 5102
    // comes back as the company's own entry invoice of 1202.
    int devolve(QDate venda, int dia)
    {
        // The CFOP's return code, treatment 7 and the type of return movement are set up here and
        // not in mundo, just before the wizard's rules read them.
        relogio(dia);
        exec("UPDATE TCFO SET COD_FISCAL_DEVOL = '1202' WHERE COD_FISCAL = '5102'");
        exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
             " IPI, RED_BAS_CALC_FE, IND_PRES, IND_FINAL, RESSARCIMENTO_ST, TRIB_PIS_COFINS,"
             " OCULTA_ICMS) VALUES (1, 7, '1202', 'DEVOLUCAO DE VENDA', 'S', 'N', 'N', 1, 0,"
             " 'N', 'S', 'N')");
        exec("UPDATE NF_PARAMETROS SET TIPO_MOV_DEVOL = 2 WHERE COD_EMP = 1");
        // Start and end are the same day, so the search takes in that day's invoices and nothing
        // else.
        invoicing::FiltroBuscaDevolucao filtro;
        filtro.dataInicial = filtro.dataFinal = venda;
        return efetivaDevolucao(invoicing::TipoNotaDevolucao::Emitida, filtro, 7,
                                u"DEVOLUCAO DE VENDA"_s, u"1202"_s, dia);
    }

    // The whole of a supplier's entry sent back through the return wizard's rules: CFOP 1102
    // leaves as the company's own exit invoice of 5202, waiting for its release.
    int devolveAoFornecedor(int documento, QDate emissao, int dia)
    {
        // CFOP 5202 has to exist before 1102 can be pointed at it as its return code.
        relogio(dia);
        exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
             " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE) VALUES (1, 5202, '5202',"
             " 'DEVOLUCAO DE COMPRA', 'S', 'N', 'N', 'N', 'S')");
        exec("INSERT INTO NF_CFOP (CFOP, DESCRICAO, TIPO) VALUES ('5202', 'DEVOLUCAO DE COMPRA',"
             " 'S')");
        exec("UPDATE TCFO SET COD_FISCAL_DEVOL = '5202' WHERE COD_FISCAL = '1102'");
        // The supplier was inserted without payment terms or a street number; both are filled in
        // before its goods are sent back.
        exec("UPDATE TFORNECEDOR SET CPG = 1, NUMERO = '100' WHERE COD_EMP = 1 AND COD_FORN = 9");
        exec("INSERT INTO NF_TRAT_FISC (COD_EMP, COD_TRAT_FISC, COD_FISCAL, DESCRICAO, ATIVO,"
             " IPI, RED_BAS_CALC_FE, IND_PRES, IND_FINAL, RESSARCIMENTO_ST, TRIB_PIS_COFINS,"
             " OCULTA_ICMS) VALUES (1, 8, '5202', 'DEVOLUCAO DE COMPRA', 'S', 'N', 'N', 1, 0,"
             " 'N', 'S', 'N')");
        // The date searched is the day of issue, which salvaEntrada sets two days before the
        // entry: document 555 entered on the 12th is found under the 10th. The number then narrows
        // the search to that one document.
        invoicing::FiltroBuscaDevolucao filtro;
        filtro.dataInicial = filtro.dataFinal = emissao;
        filtro.numero = QString::number(documento);
        return efetivaDevolucao(invoicing::TipoNotaDevolucao::Entrada, filtro, 8,
                                u"DEVOLUCAO DE COMPRA"_s, u"5202"_s, dia);
    }

    // The wizard's road for every document the search finds, all of it returned.
    int efetivaDevolucao(invoicing::TipoNotaDevolucao tipo,
                         const invoicing::FiltroBuscaDevolucao &filtro, int codTratamento,
                         const QString &tratamento, const QString &cfop, int dia)
    {
        using namespace tarvo::invoicing;
        // One draft passes through search, choice, check and effectuation, each step working on
        // what the one before left in it. A notice from any of the first three ends the road with
        // 0.
        DevolucaoRascunho r;
        r.tipo = tipo;
        if (const auto aviso = BuscaDocumentosDevolucao(db, 1, r, filtro)) {
            falha(u"devolução: "_s + aviso->mensagem);
            return 0;
        }
        // Marking the documents must come before the choice, which works on the selected ones.
        for (DocumentoDevolucao &doc : r.documentos)
            doc.selecionado = true;
        if (const EscolhaDevolucao e = EscolheDocumentosDevolucao(db, 1, codTratamento, r);
            e.aviso) {
            falha(u"devolução: "_s + e.aviso->mensagem);
            return 0;
        }
        // The header is completed only after the choice has gone through, and before the check,
        // which reads it.
        r.dataSaida = diaMes(dia);
        r.cabecalho.tratamento = tratamento;
        r.cabecalho.cfop = cfop;
        bool painel = false;
        // The check may answer that the financial panel has to be shown. Nobody is there to fill
        // it in, so the code sets the panel's answers in the draft and checks a second time,
        // passing the same painel variable to both calls.
        ConferenciaDevolucao conf = ConfereDevolucao(db, 1, r, painel, false, r.dataSaida);
        if (conf.mostraPainel && !conf.aviso) {
            // The financial panel: the credit goes to the supplier's payables.
            r.cabecalho.geraFinanceiro = true;
            r.cabecalho.tipoIntegracaoFinanceiro = 1;
            conf = ConfereDevolucao(db, 1, r, painel, false, r.dataSaida);
        }
        // Without a notice the only thing left to report is that the panel is still asked for,
        // hence the fixed word.
        if (!conf.ok()) {
            falha(u"devolução: "_s + (conf.aviso ? conf.aviso->mensagem : u"painel"_s));
            return 0;
        }
        const DevolucaoEfetivada d = EfetivaDevolucao(db, 1, 7, r);
        // The failure takes the first message, or none when the list is empty. The code returned
        // is whatever the effectuation gave.
        if (!d.ok)
            falha(u"devolução: "_s +
                  (d.mensagens.isEmpty() ? QString() : d.mensagens.first().mensagem));
        return d.codLanc;
    }

    // The instalment of the invoice paid in cash on the day, through the settlement's save.
    void recebe(int lanc, int dia)
    {
        relogio(dia);
        // The title carries the invoice's number, so the release must have run before this.
        const int nf = numero(lanc);
        // The batch and cheque counters, the result accounts, the payment form and the cash
        // account are set up here because this is the only step of the month that settles a title.
        exec("UPDATE TPARAMETROS SET LOTE_CR = 100, LOTE_LG = 0, LOTE_COB = 0, CHEQUE_ID_CR ="
             " 500, COD_BAIXA_CB = 10 WHERE COD_EMP = 1");
        exec("UPDATE CR_PARAMETROS SET CONTA_RESULTADO_JUROS_COB = 31,"
             " CONTA_RESULTADO_JUROS_COB_TIPO = 'DP', CONTA_RESULTADO_DESC_CONC = 32,"
             " CONTA_RESULTADO_DESC_CONC_TIPO = 'DP', OBRIG_VINC_CXBC = 'N',"
             " LIBERA_DTMOV_BXAUT = 'S'");
        exec("INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO, CHEQUE) VALUES (1, 1, 'DINHEIRO',"
             " 'N')");
        exec("INSERT INTO CX_GRUPO (COD_EMP, COD_FIL, COD_GRUPO, DESCRICAO) VALUES (1, 1, 1,"
             " 'RECEITAS')");
        exec("INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, COD_GRUPO, DESCRICAO, DEB_CRED)"
             " VALUES (1, 1, '101', 1, 'RECEBIMENTOS', 'C')");
        exec("INSERT INTO CX_PARAMETROS (COD_EMP, COD_FIL, HAB_LANCPARTIDADOBRADA, DT_INTEGRACAO)"
             " VALUES (1, 1, 'N', 0)");
        // Company aside, the instalment is found by branch, title, type, series and number, so
        // these must match what the release wrote: type NF, series 1, instalment 1.
        receivables::ParcelaBaixa p;
        p.codFil = 1;
        p.titulo = nf;
        p.tipo = u"NF"_s;
        p.serie = u"1"_s;
        p.parcela = 1;
        p.dataPagto = diaMes(dia);
        // The sale has a single instalment, so paying it in full means paying the value of the
        // invoice. The payment form below carries the same amount, which keeps the two sides of
        // the settlement equal.
        p.valorPago = vrNfDe(lanc);
        p.tipoLiq = u"LIQ.TOT"_s;
        receivables::PagamentoBaixa pg;
        pg.codFpg = 1;
        pg.valorPago = p.valorPago;
        pg.dtPagto = diaMes(dia);
        pg.dtMovto = diaMes(dia);
        pg.usuario = u"ANA"_s;
        receivables::OpcoesBaixa o;
        o.conta = u"101"_s;
        o.historico = u"RECEBIMENTO"_s;
        // Only the program's own Error becomes an entry in the list; another kind of exception
        // would end the construction of the month.
        try {
            receivables::GravaBaixaReceber(db, {1, u"ANA"_s, u"ANA MARIA"_s}, {p}, {pg}, o);
        } catch (const Error &e) {
            falha(u"baixa: "_s + e.message());
        }
    }

    // Read from the invoice and not worked out from the order, so discount and taxes are already
    // in it.
    double vrNfDe(int lanc)
    {
        return valor("SELECT VR_NF FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toDouble();
    }

    // The ERP's reversal of an NF-e the authority cancelled (answer 135), through the
    // cancellation window's routine, the situation query giving back the event.
    void cancela(int lanc, int dia)
    {
        // The invoice must be released, as its key and number are both needed here.
        relogio(dia);
        const QString chave =
            valor("SELECT NFE_CHAVEACESSO FROM NF_LANC WHERE COD_LANC = ?", {lanc})
                .toString()
                .trimmed();
        // Puts the invoice in the state of one that was authorised and then cancelled at the
        // authority, which is where the ERP's own reversal starts.
        exec("UPDATE NF_LANC SET NFE_STATUS = '0', NFE_SITUACAO = '5',"
             " NFE_STATUS_RET_CANC = '135' WHERE COD_LANC = ?",
             {lanc});
        // The scripted answer has code 101 and an event of type 110111, the NF-e cancellation, for
        // this very key. The key is put into the text at run time because it is not known before
        // the release.
        componente.roteiro().situacaoCodigo = 101;
        componente.roteiro().situacaoResposta =
            u"<retConsSitNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<cStat>101</cStat><procEventoNFe versao=\"1.00\"><evento versao=\"1.00\">"
            "<infEvento><chNFe>"_s +
            chave +
            u"</chNFe><tpEvento>110111</tpEvento></infEvento></evento></procEventoNFe>"
            "</retConsSitNFe>"_s;
        // The cancellation module is built over the three others, so they are declared first and
        // outlive it. Creating an object does not run its DataModuleCreate; that is called by
        // hand, for crp before it is passed on.
        nfe::TdmNFe nfe{db};
        nfe::CarregaParametrosNFe(nfe, 1);
        sales::Tdm_venda venda{db};
        receivables::Tdm_crp crp{db};
        crp.DataModuleCreate();
        nfe::TUdm_CancelamentoNFe dmc(nfe, venda, crp);
        dmc.DataModuleCreate();
        // The fields the window would hold for the selected row are read from the invoice itself,
        // so they agree with what the routine finds in the table.
        nfe::NotaCancelamentoNF nota;
        nota.filial = u"1"_s;
        nota.nf = QString::number(numero(lanc));
        nota.serie = valor("SELECT SERIE FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
        nota.cfop = valor("SELECT CFOP FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
        nota.codCli = valor("SELECT COD_CLI FROM NF_LANC WHERE COD_LANC = ?", {lanc}).toString();
        nota.codLanc = QString::number(lanc);
        nota.nfeStatus = u"0"_s;
        nota.chave = chave;
        nota.justificativa = u"CLIENTE DESISTIU DA COMPRA"_s;
        // A refusal shows a message box and raises AbortError, so the reason is in the collected
        // texts and not in the exception.
        try {
            nfe::ProcessaCancelamentoNF(nfe, dmc, nota, {});
        } catch (const db::AbortError &) {
            falha(u"cancelamento: "_s + caixas.texts().join(u'|'));
        }
    }

    // The authority confirmed the voiding of the invoice's number (its range as the voiding
    // window records it); the ERP's voiding archives the invoice and deletes it.
    void inutiliza(int lanc, int dia)
    {
        relogio(dia);
        // Read first, because the voiding deletes the invoice and its number with it.
        const int nf = numero(lanc);
        // The release marked this invoice as authorised. Protocol, key and status are cleared so
        // that it looks like a number that was never used at the authority.
        exec("UPDATE NF_LANC SET NFE_SITUACAO = '0', NFE_STATUS = NULL, NFE_PROTOCOLO_NFE = NULL,"
             " NFE_CHAVEACESSO = NULL WHERE COD_LANC = ?",
             {lanc});
        // A range of one number: start and end are the same, given once as numbers and once as
        // text.
        db.exec(u"INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV, INUT_SERIE,"
                " INUT_INICIO, INUT_FIM, INUT_SITUACAO, INUT_NUM_INICIAL, INUT_NUM_FINAL,"
                " INUT_JUSTIFICATIVA, INUT_NOME_USUARIO) VALUES (1, 1, '1', ?, ?, 'C', ?, ?, ?,"
                " 'ANA MARIA')"_s,
                {nf, nf, QString::number(nf), QString::number(nf),
                 u"NUMERO PULADO POR FALHA NO SISTEMA DE EMISSAO"_s});
        // The menu entry and the right of user 7 to include in it are created for this step, ahead
        // of the voiding.
        exec("INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
             " PRODUTO) VALUES ('Nota Fiscal', 2, 7, 'Inutilizar NFe', 'S', 'S', 1)");
        exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
             " ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 7, 'S', 'N', 'N')");
        nfe::TdmNFe nfe{db};
        nfe::CarregaParametrosNFe(nfe, 1);
        sales::Tdm_venda venda{db};
        receivables::Tdm_crp crp{db};
        crp.DataModuleCreate();
        nfe::TUdm_CancelamentoNFe dmc(nfe, venda, crp);
        dmc.DataModuleCreate();
        // The pending ranges are searched and voided in one call. The function at the end answers
        // yes to whatever it is asked, as there is no user to confirm.
        const nfe::ResultadoInutilizacaoERP r =
            nfe::InutilizaNFsPendentes(nfe, dmc, nfe::ConsultaPendentesInutilizacao(db, 1),
                                       [](const QString &) { return true; });
        if (r.recusa || !r.erros.isEmpty())
            falha(u"inutilização: "_s + r.resumo());
    }

    // The order's invoice keyed again by hand in its place, with the CFOP given and, for a
    // complementary one, the key of the invoice it complements; the keyed invoice's save writes
    // it waiting for its release.
    int digitada(int lanc, const QString &cfop, const QString &chaveComplementada)
    {
        // A refused order arrives here as 0 and is passed on as 0; its reason is already in the
        // list.
        if (lanc <= 0)
            return 0;
        // The invoice is opened before it is deleted, since the copy made below is the only source
        // for the keyed one.
        std::optional<invoicing::NotaDigitada> aberta = invoicing::AbreLancamento(db, 1, 1, lanc);
        if (!aberta) {
            falha(u"nota digitada: lançamento não aberto"_s);
            return 0;
        }
        // A refusal to delete is recorded but does not stop the step, so the list may then hold a
        // second entry from the save.
        if (const auto recusa = invoicing::ExcluiLancamento(db, 1, 1, lanc))
            falha(u"nota digitada: "_s + recusa->mensagem);
        // Code 0 and EmInclusao make the copy a new invoice. Its links to the order, the
        // instalments and the segregations are emptied, so that only header and items are carried
        // over.
        invoicing::NotaDigitada n = *aberta;
        n.codLanc = 0;
        n.EmInclusao = true;
        n.pedidos.clear();
        n.parcelas.clear();
        n.segregacoes.clear();
        n.TipoParticipante = u"C"_s;
        // The CFOP is set in the header here and on each item below; changing one alone would
        // leave the items with the order's CFOP.
        n.cabecalho.set(u"CFOP"_s, cfop);
        if (!chaveComplementada.isEmpty())
            n.cabecalho.set(u"NFE_CHAVEACESSO_NFCOMP"_s, chaveComplementada);
        for (auto &i : n.itens)
            i.campos.set(u"CFOP_NFS"_s, cfop);
        // This runs for both keyed invoices, and the NOT EXISTS keeps the second from adding the
        // same right again.
        exec("INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
             " ALTERAR, EXCLUIR) SELECT 1, 1, 'Nota Fiscal', 1, 2, 'S', 'S', 'S' WHERE NOT"
             " EXISTS (SELECT 1 FROM TUSUARIOS_MENU WHERE COD_USER = 1 AND ITEM = 2)");
        // Puts the save routine in place, so it has to come before the call that follows.
        invoicing::InstalaGravacaoNotaDigitada();
        try {
            // The result is a new COD_LANC. The caller must use it from here on, because the
            // order's invoice no longer exists.
            return invoicing::GravaNotaDigitada(db, n, 1);
        } catch (const Error &e) {
            falha(u"nota digitada: "_s + e.message());
            return 0;
        }
    }

    // ---- what other systems hand in ---------------------------------------------------------

    void documentosDeFora()
    {
        // The entries come first, and within them the options that build on the first one.
        entradas();
        consumidor();
        contagem();
    }

    // Two supplier entries (in the state, and from RJ with IPI) and a customer's return of a
    // sale (1202, the customer's own invoice), keyed in the stock movement window and saved by
    // its save.
    void entradas()
    {
        // Touches the entry CFOPs only and marks 1202 alone as a reversal. CFOP 1253 is inserted
        // further down with its own values for these columns.
        exec("UPDATE TCFO SET ESTORNO = CASE WHEN COD_FISCAL = '1202' THEN 'S' ELSE 'N' END,"
             " CONTAS = 'N', TRANSFERENCIA = 'N', DEVOLUCAO_PEDVDA = 'N' WHERE EST = 'E'");
        // The ICMS follows from total and rate: 200 × 18% = 36, 100 × 12% = 12, 25 × 18% = 4.5.
        // The save is given these amounts ready made, so a changed total needs its tax changed as
        // well.
        const EntradaMes es[] = {
            {9, 555, "F", "1102", 12, 200, 36, 18, 0},
            {10, 777, "F", "2102", 16, 100, 12, 12, 10},
            {clienteSp, 88, "C", "1202", 18, 25, 4.5, 18, 0},
        };
        for (const EntradaMes &e : es)
            salvaEntrada(e);
        // Must follow the loop, because the freight bill is linked to the saved entry 555.
        if (comFrete_)
            freteDaEntrada();
        if (comDevolucaoCompra_) {
            // The 10th is the day of issue of document 555 and the 19th the day the goods leave.
            // The release then gives the return its number.
            notas.devolucaoCompra = devolveAoFornecedor(555, diaMes(10), 19);
            libera(19);
        }
        // The supplier and the CFOP are created only when the bill is asked for, so the other
        // months do not have them. The tax is 150 × 18% = 27.
        if (comContaEnergia_) {
            exec("INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO, EST, FORA_ESTADO,"
                 " HAB_IMPORTACAO, HAB_EXPORTACAO, MOV_ESTOQUE, ESTORNO, CONTAS, TRANSFERENCIA,"
                 " DEVOLUCAO_PEDVDA) VALUES (1, 1253, '1253', 'COMPRA DE ENERGIA ELETRICA', 'E',"
                 " 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N')");
            exec("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, PESSOA, CNPJ, IE, UF,"
                 " CIDADE, ENDERECO) VALUES (1, 12, 'Energia Paulista SA', 'J', '61695227000193',"
                 " '110042490116', 'SP', 1, 'Rua F')");
            salvaEntrada({12, 98765, "F", "1253", 21, 150, 27, 18, 0, "06"});
        }
    }

    // One supplier's document keyed in the stock movement window and saved by its save.
    void salvaEntrada(const EntradaMes &e)
    {
        // The key built next has a fixed start of 29 digits and the document number padded to 15,
        // which makes the 44 digits of an access key: 555 ends it as 000000000000555.
        relogio(e.dia);
        // a bill of model 06 has no access key
        const QVariant chave =
            e.modelo == std::string_view("55")
                ? QVariant(u"35260317155730000164550010000%1"_s.arg(e.doc, 15, 10, QChar(u'0')))
                : QVariant();
        receipt::MovimentoSalvar m;
        m.empresa = 1;
        m.apelido = u"ANA"_s;
        m.nomeUsuario = u"ANA MARIA"_s;
        // The CFOP is taken from the program's own list of entry CFOPs. A code missing from the
        // list would leave the field at its default, without an entry in the failures.
        for (const receipt::CFOPEntrada &c : receipt::ListaCFOPEntrada(db, 1))
            if (c.COD_FISCAL == QLatin1String(e.cfop))
                m.cfop = c;
        // The issue is dated two days before the entry, so an entry of the 1st or 2nd would get an
        // invalid date. COBRANCA is 'S' for a supplier's document only, so the customer's return
        // asks for no title.
        m.cabecalho = {{u"DATA"_s, QDateTime(diaMes(e.dia), QTime(0, 0))},
                       {u"DT_EMISSAO"_s, QDateTime(diaMes(e.dia - 2), QTime(0, 0))},
                       {u"COD_DIV"_s, 1},
                       {u"COD_FORN"_s, e.forn},
                       {u"DOC"_s, e.doc},
                       {u"SERIE"_s, u"1"_s},
                       {u"CFOP"_s, QString::fromLatin1(e.cfop)},
                       {u"LOTE"_s, 0},
                       {u"TIPO"_s, u"1"_s},
                       {u"FISCAL"_s, u"S"_s},
                       {u"FLAG"_s, QString::fromLatin1(e.flag)},
                       {u"MODELO"_s, QString::fromLatin1(e.modelo)},
                       {u"VR_PRODUTOS"_s, e.total},
                       {u"VLR_TOT_PRODUTOS"_s, e.total},
                       {u"VLR_TOT_IPI"_s, e.ipi},
                       {u"BC_ICMS"_s, e.total},
                       {u"VR_ICMS"_s, e.icms},
                       {u"VR_LV_CONTABIL"_s, e.total + e.ipi},
                       {u"CHAVE_FISCAL_ELETRONICA"_s, chave},
                       {u"COBRANCA"_s, QString::fromLatin1(e.flag) == u"F"_s ? u"S"_s : u"N"_s},
                       {u"ESTOQUE_NF"_s, u"N"_s},
                       {u"NF_USOCONSUMO"_s, u"N"_s}};
        // Each document has one item, ten units of product 1, with the price worked back from the
        // total: 200 gives 20 each. The header and the item repeat the same amounts, and the
        // second list gives the tax values of the item.
        m.itens = {receipt::ItemMovimentoSalvar{
            {{u"ITEM"_s, 1},
             {u"PRODUTO"_s, u"1"_s},
             {u"QTD"_s, 10.0},
             {u"VRUNIT"_s, e.total / 10},
             {u"VR_TOTAL"_s, e.total},
             {u"COD_FIL_EST_FISICO"_s, 1},
             {u"CST"_s, u"00"_s},
             {u"CFOP_NFE"_s, QString::fromLatin1(e.cfop)},
             {u"ICMS"_s, e.aliq},
             {u"VLR_IPI"_s, e.ipi},
             {u"VR_LV_CONTABIL"_s, e.total + e.ipi},
             {u"VR_LV_BASE_CALC_ICMS"_s, e.total},
             {u"VR_LV_ICMS"_s, e.icms},
             {u"CST_PIS"_s, u"50"_s},
             {u"CST_COFINS"_s, u"50"_s}},
            {{u"VL_BC_ICMS"_s, e.total}, {u"ALIQ_ICMS"_s, e.aliq}, {u"VL_ICMS"_s, e.icms}}}};
        const receipt::ResultadoSalvarMovimento r = receipt::SalvaMovimentoEntrada(db, m);
        if (!r.gravado)
            falha(u"entrada %1: "_s.arg(e.doc) + r.mensagem);
    }

    // The carrier's freight bill (CT-e) of the 13th over the entry of the 12th, saved by the
    // freight bill window's save after its checks.
    void freteDaEntrada()
    {
        relogio(13);
        // Entered on the 13th and issued on the 12th, the day of the goods it carried.
        receipt::ConhecimentoTransporte c;
        c.empresa = 1;
        c.filial = 1;
        c.fornecedor = 11;
        c.data = diaMes(13);
        c.emissao = c.saida = diaMes(12);
        c.doc = 4321;
        // The text holds 43 digits; the last is worked out, so the number can be changed without
        // redoing it by hand.
        c.chave = comDigito(u"3526030425201100011057001000004321100004321"_s);
        c.cfop = u"1353"_s;
        c.cpg = 1;
        c.tipoFrete = u"1"_s;
        c.natFrete = u"0"_s;
        c.vrProdutos = 30;
        // The tax agrees with base and rate: 30 × 12% = 3.60.
        c.bcIcms = 30;
        c.cst = u"00"_s;
        c.icms = 12;
        c.vrIcms = 3.6;
        c.cstPis = u"50"_s;
        c.aliqPis = 1.65;
        c.aliqCofins = 7.6;
        // The entry is looked up by its document number, so it has to be saved already. The link
        // needs the internal number LANC as well as the document.
        const int lancEntrada =
            valor("SELECT LANC FROM CE_MOVIM WHERE COD_EMP = 1 AND DOC = 555").toInt();
        c.vinculos.push_back({1, lancEntrada, 555});
        // The window's checks run first, and a refusal there keeps the bill from being saved.
        if (const auto recusa = receipt::ValidaConhecimento(db, c, u"ANA MARIA"_s)) {
            falha(u"conhecimento: "_s + recusa->mensagem);
            return;
        }
        const receipt::ResultadoConhecimento r = receipt::SalvaConhecimento(db, c, u"ANA"_s);
        if (!r.gravado)
            falha(u"conhecimento: "_s + r.mensagem);
    }

    // The 43 digits of an access key with their module-11 check digit.
    static QString comDigito(const QString &chave)
    {
        // Weights 2 to 9 run from the right and start again at 2. The remainder by 11 is taken
        // from 11; remainders 0 and 1 give 0, as 11 and 10 are not single digits. For the freight
        // bill's key the sum is 358, the remainder 6 and the digit 5.
        int soma = 0, peso = 2;
        for (qsizetype i = chave.size() - 1; i >= 0; --i) {
            soma += chave[i].digitValue() * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        return chave + QString::number(resto < 2 ? 0 : 11 - resto);
    }

    // One record of a register's capture: its fields typed by the values.
    static void registro(db::Dataset &ds, const QList<std::pair<QString, QVariant>> &campos)
    {
        // The first record defines the fields and opens the set; later ones reuse them and must
        // bring the same names. The type comes from the C++ value, so an amount has to be written
        // 20.0: a plain 20 would make the column an integer. Texts get 60 characters, enough for
        // the 44 of an access key.
        if (!ds.Active()) {
            for (const auto &[nome, v] : campos) {
                const int tipo = v.typeId();
                ds.addFieldDef(nome,
                               tipo == QMetaType::Int         ? db::FieldType::Integer
                               : tipo == QMetaType::Double    ? db::FieldType::Float
                               : tipo == QMetaType::QDateTime ? db::FieldType::DateTime
                                                              : db::FieldType::String,
                               tipo == QMetaType::QString ? 60 : 0);
            }
            ds.CreateDataSet();
        }
        ds.Append();
        for (const auto &[nome, v] : campos)
            ds.FieldByName(nome).SetValue(v);
        ds.Post();
    }

    // An NFC-e of the 20th to a consumer, as the point of sale's capture hands it in and its
    // save writes it: the finalised sale, its item and taxes, the cash payment and the NFC-e.
    void consumidor()
    {
        // The sale, its items, taxes, payment and NFC-e are built as separate sets tied together
        // by company 1 and order 900, so that number must be the same in the sets that carry it.
        relogio(20);
        const int consumidorFinal = f.addCustomer(u"Consumidor Final"_s, u"SP"_s, u""_s);
        // The consumer is a natural person with no document. The empty text given on creation is
        // replaced by null.
        exec("UPDATE TCLIENTES SET PESSOA_FJ = 'F', IE = NULL, CNPJ = NULL WHERE COD_CLI = ?",
             {consumidorFinal});
        // This is a global of the sales module. It is put back to 0 right after the save, before
        // the result is looked at, so it does not remain set for the code that follows.
        sales::CodClientePadraoCaixa = consumidorFinal;
        const QDateTime quando(diaMes(20), QTime(15, 0));
        // The coupon set is passed on without fields or records, as this sale has an NFC-e
        // instead.
        db::Dataset pedido, itens, impostos, formas, cupom, nfce;
        // The text 31-2 joins the NFC-e's number and series, which are given again in the nfce set
        // below.
        registro(pedido, {{u"COD_EMP"_s, 1},
                          {u"COD_PED"_s, 900},
                          {u"COD_DIV"_s, 1},
                          {u"COD_CLI"_s, consumidorFinal},
                          {u"SITUACAO"_s, u"F"_s},
                          {u"DATA"_s, quando},
                          {u"VR_DESC"_s, 0.0},
                          {u"AUTORIZACAO"_s, u"SEMGERVDA"_s},
                          {u"NUMVENPDV"_s, u"31-2"_s},
                          {u"COD_VEND"_s, 1},
                          {u"USUARIO"_s, u"ANA"_s}});
        // Two units at 10 give the 20 that taxes, payment and NFC-e all repeat; a change here has
        // to be made in each of them.
        registro(itens, {{u"COD_EMP"_s, 1},
                         {u"COD_PED"_s, 900},
                         {u"ITEM"_s, 1},
                         {u"COD_PROD"_s, u"1"_s},
                         {u"UNID"_s, u"UN"_s},
                         {u"QTD"_s, 2.0},
                         {u"VR_UNIT"_s, 10.0},
                         {u"DESCONTO"_s, 0.0},
                         {u"VR_TOTAL"_s, 20.0},
                         {u"VR_CUSTO"_s, 5.0},
                         {u"COMISSAO"_s, 0.0},
                         {u"CANCELADO"_s, u"N"_s},
                         {u"SIT_TRIB"_s, u"000"_s},
                         {u"PERC_ICMS"_s, 18.0}});
        // Worked on a base of 20: ICMS 18% is 3.60, PIS 1.65% is 0.33 and COFINS 7.6% is 1.52.
        registro(impostos, {{u"COD_EMP"_s, 1},
                            {u"COD_PED"_s, 900},
                            {u"ITEM"_s, 1},
                            {u"COD_PROD"_s, 1},
                            {u"CFOP"_s, u"5102"_s},
                            {u"SIT_TRIB"_s, u"000"_s},
                            {u"ALIQ_ICMS"_s, 18.0},
                            {u"BC_ICMS"_s, 20.0},
                            {u"VR_ICMS"_s, 3.6},
                            {u"CST_PIS"_s, u"01"_s},
                            {u"BC_PIS"_s, 20.0},
                            {u"ALIQ_PIS"_s, 1.65},
                            {u"VR_PIS"_s, 0.33},
                            {u"CST_COFINS"_s, u"01"_s},
                            {u"BC_COFINS"_s, 20.0},
                            {u"ALIQ_COFINS"_s, 7.6},
                            {u"VR_COFINS"_s, 1.52}});
        registro(formas, {{u"COD_EMP"_s, 1},
                          {u"COD_PED"_s, 900},
                          {u"COD_FORMA"_s, 1},
                          {u"SEQ"_s, 1},
                          {u"VALOR"_s, 20.0}});
        // Return code 100 is the authority's answer for an authorised document, so the NFC-e is
        // already final when it is handed in.
        registro(nfce, {{u"NFCE"_s, 31},
                        {u"SERIE"_s, 2},
                        {u"CHAVE_ACESSO"_s, u"35260312345678000195650020000000311000000318"_s},
                        {u"VR_TOT_PRODUTOS"_s, 20.0},
                        {u"VR_TOT_DESCONTO"_s, 0.0},
                        {u"VR_TOT_NF"_s, 20.0},
                        {u"VR_ICMS"_s, 3.6},
                        {u"BC_ICMS"_s, 20.0},
                        {u"TIPO_AMBIENTE"_s, 1},
                        {u"TIPO_EMISSAO"_s, 1},
                        {u"DT_HR_EMISSAO"_s, quando},
                        {u"DT_HR_PROTOCOLO"_s, quando},
                        {u"NUMERO_PROTOCOLO"_s, u"135260000000031"_s},
                        {u"COD_RETORNO"_s, 100}});
        // Holds the addresses of the sets above, so they have to stay alive until the save
        // returns.
        sales::VendaPDV venda{&pedido, &itens, &impostos, &formas, &cupom, &nfce, false};
        const QString erro =
            sales::InserePedidoVendaPDV(db, venda, sales::CaixaPDV{u"2"_s, 0, {}, {}, 2});
        sales::CodClientePadraoCaixa = 0;
        if (!erro.isEmpty())
            falha(u"venda do PDV: "_s + erro);
    }

    // The count of February (the inventory), as February's closing left it.
    void contagem()
    {
        // Each value is quantity times average cost: 100 × 5 = 500, 100 × 4 = 400, 100 × 6 = 600.
        // The month is stored as text, and SPED Fiscal and SINTEGRA ask for the inventory with the
        // same '02/2026'.
        exec("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
             " CUSTO_MEDIO, SALDO_VALOR) VALUES (1, 1, 1, '02/2026', 100, 5, 500),"
             " (1, 1, 2, '02/2026', 100, 4, 400), (1, 1, 3, '02/2026', 100, 6, 600)");
    }

    // March's average-cost closing: the month-end stock the K200 declares.
    void fechaMes()
    {
        // Dated the last day and run after the sales and the entries, so that the month's
        // movements are all in the balance.
        relogio(31);
        const invoicing::ResultadoFechamentoCustoMedio r =
            invoicing::FechaCustoMedioFiscal(db, 1, 1, 3, 2026, u"ANA"_s);
        if (!r.desfecho.concluido())
            falha(u"fechamento do mês: "_s + r.mensagem);
    }

    // ---- the files ---------------------------------------------------------------------------

    void geraArquivos()
    {
        // The EFD processing fills the records the files are made from, so it comes first. If it
        // fails, the files are still tried and the list then shows both.
        relogio(31);
        const PedidoProcessamentoEFD pedido{1, {1}, diaMes(1), diaMes(31), 0};
        jobs::JobControl controle;
        const ResultadoProcessamentoEFD r =
            ProcessaRegistrosEFD(db, pedido, PreparaProcessamentoEFD(db, pedido), controle);
        if (!r.sucesso())
            falha(u"processamento EFD: "_s + r.erros.join(u'|'));
        // All layouts are written to the same SPED.TXT. Each call reads the file back before the
        // next one replaces it, and this is why the contents are kept in memory.
        for (int versao : {13, 14, 15, 16, 17, 18})
            arquivos.sped[versao] = spedFiscal(versao);
        arquivos.contribuicoesDocumental =
            contribuicoes(efd_contribuicoes::ModoGeracao::Documental);
        arquivos.contribuicoesConsolidado =
            contribuicoes(efd_contribuicoes::ModoGeracao::Consolidado);
        arquivos.sintegra = sintegra();
        arquivos.livros = livros();
        arquivos.contabil = contabil();
    }

    // Makes the file in one layout and returns its bytes; a refusal returns none.
    QByteArray spedFiscal(int versao)
    {
        efd::TParamGeracao p;
        p.empresa = 1;
        p.CodFilial = 1;
        p.DataInicial = diaMes(1);
        p.DataFinal = diaMes(31);
        p.usuario = u"ADMIN"_s;
        p.pastaSaida = saida.path();
        p.crcContabilista = u"SP-12345"_s;
        // Starts from the records the window would tick for this branch's parameters, then adds
        // the inventory, H005, which also needs its month below.
        p.registros = efd::marcacaoInicialSped(efd::ParametrosListaSped::le(db, 1, 1));
        p.registros[u"H005"_s] = true;
        p.MesAnoInventario = u"02/2026"_s;
        const efd::DesfechoSped d = efd::GeraArquivoSped(db, p, versao);
        // Leaving here on a refusal matters: SPED.TXT may still hold the layout made just before,
        // and reading it would pass off the old file as the new one.
        if (d.estado != efd::DesfechoSped::Estado::Gerado) {
            falha(u"SPED Fiscal %1: "_s.arg(versao) + d.mensagem + u" "_s + d.erros.join(u'|'));
            return {};
        }
        return leBytes(QDir(saida.path()).filePath(u"SPED.TXT"_s));
    }

    // Makes the same month in the mode given. The file name does not depend on the mode, so one
    // result has to be read before the next is made.
    QByteArray contribuicoes(efd_contribuicoes::ModoGeracao modo)
    {
        efd_contribuicoes::TParamGeracao p;
        p.ListaFiliais = u"(1)"_s;
        // The day in the middle only picks the month; the routine gives back the pair used as
        // first and last day.
        const auto m = efd_contribuicoes::mesDaGeracao(diaMes(15));
        p.DataInicial = m.first;
        p.DataFinal = m.second;
        p.Modo = modo;
        p.empresa = 1;
        p.usuario = u"FISCAL"_s;
        p.pastaSaida = saida.path();
        p.contabilista = u"Contador Um"_s;
        // Ticks all entries of the selection, so no record is missing from the file for want of a
        // mark.
        p.selecao = QList<bool>(efd_contribuicoes::kEntradas, true);
        const efd_contribuicoes::DesfechoContribuicoes d =
            efd_contribuicoes::GeraArquivoContribuicoes(db, p, 6,
                                                        efd_contribuicoes::temMovimento(db, p));
        if (d.estado != efd_contribuicoes::DesfechoContribuicoes::Estado::Gerado) {
            falha(u"EFD Contribuições: "_s + d.mensagem + u" "_s + d.erros.join(u'|'));
            return {};
        }
        return leBytes(QDir(saida.path()).filePath(efd_contribuicoes::nomeArquivoContribuicoes()));
    }

    // Includes records 70 and 74, the second with the inventory of February.
    QByteArray sintegra()
    {
        ParametrosSintegra p;
        p.empresa = 1;
        p.filial = 1;
        p.dataIni = diaMes(1);
        p.dataFim = diaMes(31);
        p.contato = u"FULANO"_s;
        p.registro70 = true;
        p.registro74 = true;
        p.mesInventario = u"02/2026"_s;
        p.arquivo = QDir(saida.path()).filePath(u"SINTEGRA.TXT"_s);
        QStringList log;
        // The progress lines are gathered without their colour and are used only when the file is
        // refused, to say why.
        const ResultadoSintegra r =
            GeraSintegra(db, p, [&log](const QString &texto, CorLogSintegra) { log << texto; });
        if (!r.gerado) {
            falha(u"SINTEGRA: "_s + log.join(u'|'));
            return {};
        }
        return leBytes(p.arquivo);
    }

    // The simple exit book and the analytic exit and entry registers as the windows list them,
    // one line per row:
    // "routine|column=value|…" in the routine's column order.
    QByteArray livros()
    {
        QByteArray out;
        const QDate ini = diaMes(1);
        const QDate fim = diaMes(31);
        // The three books take the same branch and period, so differences between them come from
        // the routines. Each pairs its name, used as the prefix of its lines, with its rows.
        const std::pair<QString, db::RowSet> livros[] = {
            {u"SP_ERP_CONSRELLIVSAI"_s,
             invoicing::SP_ERP_CONSRELLIVSAI(
                 db,
                 {.PCOD_EMP = 1, .PCOD_DIV = 1, .PDT_INI = ini, .PDT_FIM = fim, .PTIPO_DATA = 0})},
            {u"SP_ERP_CONS_LIVRO_SAIDA"_s,
             invoicing::SP_ERP_CONS_LIVRO_SAIDA(db, {.PCOD_EMP = 1,
                                                     .PCOD_DIV = 1,
                                                     .PDT_INI = ini,
                                                     .PDT_FIM = fim,
                                                     .PCFOP = u"0000"_s,
                                                     .PTIPO_DATA = 0})},
            {u"SP_ERP_CONS_LIVRO_ENTRADA"_s,
             invoicing::SP_ERP_CONS_LIVRO_ENTRADA(db, {.PCOD_EMP = 1,
                                                       .PCOD_DIV = 1,
                                                       .PDT_INI = ini,
                                                       .PDT_FIM = fim,
                                                       .PCFOP = u"0000"_s})}};
        // The columns are written in the order the routine returns them, so a column renamed or
        // moved changes the text even when the values are the same. A book without rows adds
        // nothing, not even its name.
        for (const auto &[rotina, rows] : livros) {
            for (qsizetype i = 0; i < rows.size(); ++i) {
                QStringList campos{rotina};
                for (const QString &coluna : rows.columns)
                    campos << coluna + u'=' + texto(rows.value(i, coluna));
                out += campos.join(u'|').toUtf8() + "\r\n";
            }
        }
        return out;
    }

    // A value as the golden copy keeps it: numbers with two decimals, dates as dd/MM/yyyy.
    static QString texto(const QVariant &v)
    {
        // A null becomes an empty text, so the line keeps its column and shows nothing after the
        // equals sign.
        if (v.isNull())
            return {};
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            // The two fixed decimals give 36 as 36.00 and hide the small differences with which
            // the two engines may return the same sum.
            return QString::number(v.toDouble(), 'f', 2);
        case QMetaType::QDateTime:
            // The time of day is dropped, so two moments of the same day read alike.
            return v.toDateTime().toString(u"dd/MM/yyyy"_s);
        case QMetaType::QDate:
            return v.toDate().toString(u"dd/MM/yyyy"_s);
        default:
            // Whole numbers and texts end up here; trimming removes the padding of fixed-width
            // columns.
            return v.toString().trimmed();
        }
    }

    // Simple entry for the receivables, as partidaDobrada is left at its default. The receipt of
    // the 25th is the settlement made for it, so it depends on recebe having gone through.
    QByteArray contabil()
    {
        PedidoIntegracao p;
        p.empresa = 1;
        p.filial = 1;
        p.inicio = diaMes(1);
        p.fim = diaMes(31);
        p.layout = LayoutIntegracao::Prosoft;
        p.movimento = MovimentoIntegracao::Receber;
        p.usuario = 7;
        p.nomeUsuario = u"ANA"_s;
        try {
            // Only the content is taken. Nothing is saved through the integration's own routine,
            // so this file is never written to disk.
            return GeraIntegracaoContabil(db, p).conteudo;
        } catch (const Error &e) {
            falha(u"integração contábil: "_s + e.message());
            return {};
        }
    }
};

} // namespace tarvo::taxbooks::mes
