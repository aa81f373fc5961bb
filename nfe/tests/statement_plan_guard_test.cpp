// The statement-plan guard: the main road of a sale (an order of 50 items saved by the entry's
// save, finalised by the billing centre, found by the automatic emission, its invoice, the release,
// the NF-e, the order list and the customer and product lookups) over a catalogue of a real
// distributor's size, every statement recorded. It fails when the plan of a statement reads one
// of the big tables whole (SQLite's plan, or PostgreSQL's over this database without
// statistics), or when a statement that reads or changes rows runs once per item of the order.

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/statistics.h"
#include "framework/db/transaction.h"
#include "framework/testing/postgres_plan.h"
#include "framework/testing/statement_plans.h"
#include "integrations/integrations_schema.h"
#include "invoicing/emissao_automatica.h"
#include "invoicing/invoice_from_order.h"
#include "invoicing/invoicing_schema.h"
#include "invoicing/item_icms_computations.h"
#include "invoicing/return_choice.h"
#include "invoicing/return_search.h"
#include "logistics/logistics_schema.h"
#include "nfe/ajustes_nfe.h"
#include "nfe/cancela_nf.h"
#include "nfe/cancelamento_nf.h"
#include "nfe/cancelamento_nf_routines.h"
#include "nfe/carta_correcao.h"
#include "nfe/danfe_routines.h"
#include "nfe/distribuicao_nfe.h"
#include "nfe/execucao_cancelamento_nfe.h"
#include "nfe/liberacao_nf_formulario.h"
#include "nfe/liberacao_nf_run.h"
#include "nfe/nfe_closing_writer.h"
#include "nfe/nfe_generation_context.h"
#include "nfe/nfe_identification.h"
#include "nfe/nfe_schema.h"
#include "nfe/nfe_source_routines.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/cancelamento_fixture.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/liberacao_nf_fixture.h"
#include "nfe/tests/support/venda_teste.h"
#include "payables/payables_schema.h"
#include "payables/verba_relatorio.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/consulta_cliente.h"
#include "sales/consulta_pedidos.h"
#include "sales/consultas_impressao_pedido.h"
#include "sales/gravacao_pedido.h"
#include "sales/impressao_pedido.h"
#include "sales/lista_pedidos.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/product_query.h"
#include "stock/stock_schema.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int kProdutos = 20000;
constexpr int kClientes = 5000;
constexpr int kItens = 50;
const QDate kDia(2026, 3, 2);

// A statement the guard lets through, found by a part of its text, and why.
struct Excecao {
    const char *trecho;
    const char *motivo;
};

// Statements that run once per item by design: each item's own stock movement (the one stock
// routine reads and moves one product's balance under its lock) and the write of each item's
// own computed figures by its key, the counterpart of one insert per item.
const Excecao kPorItemJustificados[] = {
    {"SELECT PROD_MESTRE FROM CE_PRODUTOS WHERE", "the stock routine's product, per movement"},
    {"UPDATE CE_PRODUTOS SET ESTOQUE = COALESCE(ESTOQUE, 0) + ?",
     "the stock routine's balance, per movement"},
    {"SELECT SEQ_MOVIMENTO, ESTOQUE, EST_FISCAL FROM CE_ESTOQUEFILIAL",
     "the stock routine's branch balance, read under its lock, per movement"},
    {"UPDATE PV_ULTPRECO SET VR_ANTER = VR_VENDA", "each item's last price for the customer"},
    {"UPDATE VD_NEGOCPRECO SET STATUS = 'U'", "each item's price negotiation marked used"},
    {"UPDATE PV_PED_ITEM SET VR_CUSTO = ?, DESCONTO = ?",
     "each item's cost, discount and commission as the finalisation computed them"},
    {"UPDATE NF_LANC_ITEM SET VR_LV_CONTABIL = ?", "each item's exit-book figures"},
    {"UPDATE NF_LANC_ITEM SET VR_ICMS_ME = ?", "each item's Simples ICMS credit"},
    {"P.PERC_TOLERANCIA_FC, P.VR_COMPRA, L.HAB_CAPTPESO_SEPAUT",
     "the product of each item as the clerk keys it (sales/tdm_venda.cpp, calcPedItem): the road"
     " keys its 50 items one by one; the save itself reads none per item"},
};

template <size_t N>
const Excecao *excecaoDe(const Excecao (&tabela)[N], const QString &sql)
{
    for (const Excecao &e : tabela)
        if (sql.contains(QLatin1String(e.trecho)))
            return &e;
    return nullptr;
}

// The product codes of the order's items, spread over the whole catalogue.
int produtoDoItem(int item)
{
    return 1 + (item * 397) % kProdutos;
}

// A new order, as the order list asks for it.
class ListaNovoPedido : public sales::ListaPedidos {
public:
    bool NovoPedido() const override { return true; }
    bool AlteraPedido() const override { return false; }
    QString MarcaReabertura() const override { return u"N"_s; }
    void LimpaMarcaReabertura() override {}
    std::optional<int> LoteDigitacaoAtual() const override { return std::nullopt; }
    void ConsultaLoteDigitacao() override {}
    bool AtualizaStatusPedido(int, const QString &) override { return true; }
    bool PedidoInfracommercePagtoAprovado(int, int) override { return false; }
    void PedidoFechado() override {}
};

// The NF-e fiscal world of the road test (in-state sale, treatment 1, one instalment at 30
// days) over 20,000 products, each with its branch stock, and 5,000 customers, written in one
// transaction of prepared inserts.
class GuardaPlanos {
public:
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path(),
                       {app::registerAppSchema, commercial::registerCommercialSchema,
                        invoicing::registerInvoicingSchema, registerNfeSchema,
                        stock::registerStockSchema, sales::registerSalesSchema,
                        catalogue::registerCatalogueSchema,
                        integrations::registerIntegrationsSchema,
                        receivables::registerReceivablesSchema, pricing::registerPricingSchema,
                        payables::registerPayablesSchema, commissions::registerCommissionsSchema,
                        logistics::registerLogisticsSchema,
                        purchasing::registerPurchasingSchema}};
    db::Database &db = f.db();
    tarvo::testing::ScriptedMessages caixas;
    NFeUtilRoteirizado componente;
    LiberadorNF ana{db};
    db::StatementRecorder gravador;

    GuardaPlanos()
    {
        db.setFixedClock(QDateTime(kDia, QTime(9, 0)));
        db::Transaction tx(db);
        invoicing::seedPercPartilhaIcms(db);
        exec(u"INSERT INTO VD_PARAMETRO (TIPOFORMPED, EXIBE_TRIBUTOS_IMP_PED_VDA,"
             " HAB_DATA_FATURAMENTO, ALTERA_DATA_FATURAMENTO, IMPPEDVENFIN)"
             " VALUES ('1', 'S', 'S', 'S', 'N')"_s);
        exec(u"INSERT INTO CR_PARAMETROS (HAB_DEF_VENC_PED) VALUES ('N')"_s);
        exec(u"INSERT INTO TPARAMETROS (COD_EMP, DESPESAS_EXTRAS) VALUES (1, 900)"_s);
        exec(u"INSERT INTO CE_PARAMETRO (TIPO_CALC_VR_VENDA, HAB_EMPENHO) VALUES (0, 'N')"_s);
        exec(u"INSERT INTO NF_PARAMETROS (COD_EMP, HABFATITESLDNEG, ORIGEM_CFOP_NF,"
             " HAB_PRODUTO_KIT, SEGREGA_PED_FILIAL) VALUES (1, 'N', 'M', 'N', 'N')"_s);
        exec(u"UPDATE TCFO SET MOV_ESTOQUE = 'S'"_s);
        exec(u"UPDATE NF_TRAT_FISC SET TRIB_IPI = 'N', IND_FINAL = 0, CALC_DIFAL = 1,"
             " ICMS_ST_VR_COMPRA = 'N', ST_RED_BCICMS = 'N', TRIB_PIS_COFINS = 'S',"
             " OCULTA_ICMS = 'N'"_s);
        exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, DESCRICAO, TIPO,"
             " HAB_VENDA, HAB_ESTOQUE, HAB_FINANCEIRO, TIPO_FISC, COD_TRAT_FISC_EST,"
             " COD_TRAT_FISC_FORA) VALUES (1, 1, 'VENDA', 'VENDA', 'S', 'S', 'S', 'S', 0, 1, 1)"_s);
        exec(u"UPDATE TCPG SET TIPO_VENCIMENTO = 0, PARCELAS = 1 WHERE COD_PAGTO = 1"_s);
        exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
             " VALUES (1, 1, 1, 100, 30)"_s);
        exec(u"INSERT INTO CE_FISCAL (COD_EMP, COD_FISCAL, DESCRICAO, TRIB_ICMS)"
             " VALUES (1, 2, 'TRIBUTADA', '00')"_s);
        exec(u"UPDATE TCLIENTES SET CONTRIBUINTE_ICMS = 'S', DESCONTO = 0 WHERE COD_CLI = 1"_s);
        const int cidade =
            db.scalar(u"SELECT CIDADE FROM TCLIENTES WHERE COD_EMP = 1 AND COD_CLI = 1"_s).toInt();
        exec(u"INSERT INTO TCLIENTES_ENDERECOS (COD_EMP, COD_CLI, COD_ENDERECO, ENDERECO,"
             " COD_CID, UF, TIPO, PADRAO, ATIVO) VALUES (1, 1, 1, 'RUA DO COMERCIO', ?, 'SP',"
             " 'E', 'S', 'S')"_s,
             {cidade});
        catalogo();
        clientes(cidade);
        for (int item = 1; item <= kItens; ++item)
            exec(u"INSERT INTO CE_PRODUTOS_TRIB (COD_EMP, COD_PROD, CFOP, UF, ALIQ_ICMS,"
                 " RED_BC_ICMS, COD_FISCAL, ST_PERC_MVA, ST_ALIQ_ICMS_INTERNA,"
                 " ST_RED_BC_ICMS_INTERNA, CST_PIS, ALIQ_PIS, CST_COFINS, ALIQ_COFINS, CST_IPI,"
                 " ALIQ_IPI, COD_ENQUAD_IPI, MOD_BC_ICMS, PERC_FCP) VALUES"
                 " (1, ?, '5102', 'SP', 18, 0, 2, 0, 0, 0, '01', 1.65, '01', 7.6, '53', 0,"
                 " '999', '3', 0)"_s,
                 {produtoDoItem(item)});
        tx.commit();
    }

    void exec(const QString &sql, const QVariantList &params = {}) { db.exec(sql, params); }

    // Products 3 to 20,000 beside the fixture's two; every product has its branch stock.
    void catalogo()
    {
        QSqlQuery produto = db.prepare(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, PROCODBAR, DESCRICAO, UNID,"
            " NBM, ORIG_MERC) VALUES (1, ?, ?, ?, ?, 'UN', '21069090', '0')"_s);
        for (int p = 3; p <= kProdutos; ++p) {
            const QString barras = u"789%1"_s.arg(p, 10, 10, QLatin1Char('0'));
            db.execPrepared(produto, {p, barras, barras, u"PRODUTO DE LINHA %1"_s.arg(p)});
        }
        exec(u"UPDATE CE_PRODUTOS SET TIPO_INF_FISC = '1', ALIQ_PIS = 1.65, ALIQ_COFINS = 7.6,"
             " CST_PIS = '01', CST_COFINS = '01', ESTOQUE = 1000, EST_FISCAL = 1000,"
             " PESO_LIQ = 0.5, PESO_BRUTO = 0.6, VR_COMPRA = 5"_s);
        QSqlQuery filial = db.prepare(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD,"
                                      " ESTOQUE, EST_FISCAL) VALUES (1, 1, ?, 1000, 1000)"_s);
        QSqlQuery fiscal = db.prepare(u"INSERT INTO CE_ESTOQUE_FILIAL_FISCAL (COD_EMP, COD_FIL,"
                                      " COD_PROD, ESTOQUE) VALUES (1, 1, ?, 1000)"_s);
        for (int p = 1; p <= kProdutos; ++p) {
            db.execPrepared(filial, {p});
            db.execPrepared(fiscal, {p});
        }
    }

    // Customers 2 to 5,000 beside the fixture's one.
    void clientes(int cidade)
    {
        QSqlQuery cliente = db.prepare(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, RAZAO_SOCIAL, NOME_FANTASIA,"
            " CNPJ, CIDADE, UF, ENDERECO, BAIRRO) VALUES (1, ?, 'J', ?, ?, ?, ?, 'SP',"
            " 'RUA DA FEIRA', 'CENTRO')"_s);
        for (int c = 2; c <= kClientes; ++c)
            db.execPrepared(cliente, {c, u"CLIENTE %1 LTDA"_s.arg(c), u"CLIENTE %1"_s.arg(c),
                                      u"%1"_s.arg(c, 14, 10, QLatin1Char('0')), cidade});
    }

    // The entry window's save of a new open order of 50 items.
    int gravaPedido()
    {
        sales::Tdm_venda dm(db);
        sales::EstadoPedido estado;
        ListaNovoPedido lista;
        db::Dataset enderecos(&db);
        enderecos.setSql(u"SELECT * FROM TCLIENTES_ENDERECOS WHERE COD_EMP = 1 AND COD_CLI = 1"_s);
        enderecos.Open();
        dm.tbPedido.ParamByName(u"COD_EMP"_s).SetValue(1);
        dm.tbPedido.ParamByName(u"COD_PED"_s).SetValue(0);
        dm.tbPedido.Open();
        dm.tbPedido.Insert();
        const auto campo = [&](const char *nome, const QVariant &valor) {
            dm.tbPedido.FieldByName(QString::fromLatin1(nome)).SetValue(valor);
        };
        campo("COD_EMP", 1);
        campo("COD_PED", 0);
        campo("COD_DIV", 1);
        campo("COD_CLI", 1);
        campo("COD_VEND", 1);
        campo("COD_PAGTO", 1);
        campo("COD_ENDERECO", 1);
        campo("DATA", QDateTime(kDia, QTime(0, 0)));
        campo("DT_ENTREGA", QDateTime(kDia, QTime(0, 0)));
        campo("SITUACAO", u"A"_s);
        campo("STATUS_PED", u"A"_s);
        campo("TIPO_MOVTO", 1);
        campo("PERC_DESC_TOTAL", 0);
        campo("TIPO_PERC_DESC_TOTAL", 0);
        campo("VOLUME", 1);
        campo("ESPECIE", u"CX"_s);
        db::Dataset &i = dm.tbPed_item;
        i.Open();
        for (int item = 1; item <= kItens; ++item) {
            const double qtd = item % 7 + 1;
            const double preco = 2.5 + item % 13;
            i.Append();
            i.FieldByName(u"ITEM"_s).SetValue(item);
            i.FieldByName(u"COD_PROD"_s).SetValue(QString::number(produtoDoItem(item)));
            i.FieldByName(u"UNID"_s).SetValue(u"UN"_s);
            i.FieldByName(u"QTD"_s).SetValue(qtd);
            i.FieldByName(u"QTD_SOLIC"_s).SetValue(qtd);
            i.FieldByName(u"VR_UNIT"_s).SetValue(preco);
            i.FieldByName(u"VR_VENDA_ORIG"_s).SetValue(preco);
            i.FieldByName(u"VR_TOTAL"_s).SetValue(qtd * preco);
            i.FieldByName(u"VR_CUSTO"_s).SetValue(5);
            i.FieldByName(u"CANCELADO"_s).SetValue(u"N"_s);
            i.FieldByName(u"TIPO_OPER"_s).SetValue(u"VDA"_s);
            i.FieldByName(u"COD_FIL_EST_FISICO"_s).SetValue(1);
            i.Post();
        }
        sales::ContextoGravacaoPedido ctx{dm, estado, lista};
        ctx.enderecos = &enderecos;
        ctx.filialJanela = 1;
        ctx.clienteDigitado = 1;
        if (sales::GravaPedido(ctx) != sales::ResultadoGravacaoPedido::Gravado)
            return 0;
        return estado.NumeroPedidoGravado;
    }

    invoicing::PedidoVendaNF argumentos(int pedido) const
    {
        invoicing::PedidoVendaNF p;
        p.codPed = pedido;
        p.codEmp = 1;
        p.codCli = 1;
        p.dataPedido = kDia;
        p.modalidadeFrete = u"0"_s;
        p.codTransp = 1;
        p.filialNF = 1;
        p.codPagto = 1;
        p.codTratFisc = u"1"_s;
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
};

// One leg of the road: its name, the statements it ran and whether it ran through.
struct Trecho {
    const char *nome;
    std::vector<db::RecordedStatement> comandos;
};

// The branch's pending NF-e generated as the desk does, its statements in `gravador`.
ResultadoGeracaoNFe geraGravando(db::Database &db, db::StatementRecorder &gravador)
{
    tarvo::testing::ScriptedMessages caixas;
    NFeUtilRoteirizado componente;
    db.setStatementRecorder(&gravador);
    TdmNFe dm{db};
    ValoresNFe valores;
    LogGravado log;
    const ResultadoGeracaoNFe gerada = GeracaoNFe(dm, valores, log).GeraArquivosNFe(1, 1);
    db.setStatementRecorder(nullptr);
    return gerada;
}

// The order finalised and invoiced, then its invoice released and its NF-e made under the
// fixture's recorder (cleared first): the release's result.
ResultadoLiberacaoNF liberaEGeraNFe(GuardaPlanos &g, int pedido)
{
    db::Database &db = g.db;
    QString texto;
    EXPECT_TRUE(FinalizaPedidoComoCentral(db, 1, pedido, texto)) << texto.toStdString();
    QString erro;
    EXPECT_GT(invoicing::GeraNFPedidoVenda(db, g.argumentos(pedido), erro), 0)
        << erro.toStdString();
    g.gravador.clear();
    db.setStatementRecorder(&g.gravador);
    FormularioNFGravado formulario;
    const ResultadoLiberacaoNF liberada = EmiteNotasServidorNFe(db, g.liberacao(), formulario);
    EXPECT_EQ(liberada.liberadas, 1) << g.caixas.texts().join(u'|').toStdString();
    TdmNFe dm{db};
    ValoresNFe valores;
    LogGravado log;
    const ResultadoGeracaoNFe gerada = GeracaoNFe(dm, valores, log).GeraArquivosNFe(1, 1);
    db.setStatementRecorder(nullptr);
    EXPECT_EQ(gerada.geradas, 1) << gerada.falhas.join(u'|').toStdString();
    return liberada;
}

} // namespace

TEST(GuardaPlanosComandos, TheMainRoadReadsNoBigTableWholeAndRunsNothingPerItem)
{
    GuardaPlanos g;
    db::Database &db = g.db;
    std::vector<Trecho> trechos;
    const auto grava = [&](const char *nome, const std::function<void()> &trecho) {
        g.gravador.clear();
        db.setStatementRecorder(&g.gravador);
        trecho();
        db.setStatementRecorder(nullptr);
        trechos.push_back({nome, g.gravador.statements()});
    };

    int pedido = 0;
    grava("order save", [&] { pedido = g.gravaPedido(); });
    ASSERT_GT(pedido, 0) << g.caixas.texts().join(u'|').toStdString();
    ASSERT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ?"_s,
                        {pedido})
                  .toInt(),
              kItens);

    QString texto;
    bool finalizado = false;
    grava("finalisation", [&] {
        finalizado = FinalizaPedidoComoCentral(db, 1, pedido, texto);
    });
    ASSERT_TRUE(finalizado) << texto.toStdString();

    // The automatic emission's search finds the finalised order and moves it to the run.
    grava("automatic emission search", [&] {
        const invoicing::ParametrosEmissaoNF par = invoicing::ParametrosEmissaoNF::le(db, 1);
        const std::vector<invoicing::PedidoEncontradoNF> achados =
            invoicing::PesquisaPedidosPeriodo(db, 1, par, kDia, kDia, 1, u"ANA"_s);
        ASSERT_EQ(achados.size(), 1u);
        EXPECT_FALSE(invoicing::PedidoPossuiNF(db, 1, par, pedido, 1));
        EXPECT_TRUE(invoicing::ReservaPedidoGeracaoNF(db, 1, pedido, u"ANA"_s));
        invoicing::LiberaReservaPedidoGeracaoNF(db, 1, pedido, u"ANA"_s, par.minutosReserva);
    });

    int lanc = 0;
    QString erro;
    grava("invoice from order",
          [&] { lanc = invoicing::GeraNFPedidoVenda(db, g.argumentos(pedido), erro); });
    ASSERT_GT(lanc, 0) << erro.toStdString();

    ResultadoLiberacaoNF liberada;
    grava("release", [&] {
        FormularioNFGravado formulario;
        liberada = EmiteNotasServidorNFe(db, g.liberacao(), formulario);
    });
    ASSERT_EQ(liberada.liberadas, 1) << g.caixas.texts().join(u'|').toStdString();

    // The return wizard: the search of the released invoice by its number and day, and the
    // loading of its items.
    const QDate emissao =
        db::toDate(db.scalar(u"SELECT DT_EMISSAO FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc}));
    grava("return search and items", [&] {
        invoicing::DevolucaoRascunho devolucao;
        invoicing::FiltroBuscaDevolucao filtro;
        filtro.filial = 1;
        filtro.numero = QString::number(liberada.ultimoNumero);
        filtro.dataInicial = filtro.dataFinal = emissao;
        EXPECT_FALSE(invoicing::BuscaDocumentosDevolucao(db, 1, devolucao, filtro));
        ASSERT_EQ(devolucao.documentos.size(), 1);
        devolucao.documentos[0].selecionado = true;
        const invoicing::EscolhaDevolucao e =
            invoicing::EscolheDocumentosDevolucao(db, 1, 1, devolucao);
        EXPECT_FALSE(e.aviso) << (e.aviso ? e.aviso->mensagem.toStdString() : std::string());
        EXPECT_EQ(devolucao.itens.size(), kItens);
    });

    ResultadoGeracaoNFe gerada;
    grava("NF-e generation", [&] {
        // The window lists the branch's pending invoices first.
        EXPECT_EQ(SP_NFE_CONSNOTASPARAXML(db, 1, 1).rows.size(), 1);
        TdmNFe dm{db};
        ValoresNFe valores;
        LogGravado log;
        GeracaoNFe geracao(dm, valores, log);
        gerada = geracao.GeraArquivosNFe(1, 1);
    });
    ASSERT_EQ(gerada.geradas, 1) << gerada.falhas.join(u'|').toStdString() << " | "
                                 << g.caixas.texts().join(u'|').toStdString();

    // A full page of the generation: its reads, checks and writes over a hundred invoice keys
    // (the road's invoice and keys beyond it), in a transaction taken back.
    grava("NF-e page", [&] {
        db::Transaction tx(db);
        QList<qint64> notas;
        QHash<qint64, QString> numeros;
        for (int n = 0; n < 100; ++n) {
            notas << lanc + n;
            numeros.insert(lanc + n, QString::number(lanc + n));
        }
        for (const LeituraNotas leitura :
             {LeituraNotas::Parcelas, LeituraNotas::TextosReducoes, LeituraNotas::Cupons,
              LeituraNotas::Devolucoes, LeituraNotas::ReferenciasCFe,
              LeituraNotas::ObservacoesPedido, LeituraNotas::LotesMedicamento})
            EXPECT_EQ(LeNotasPorChave(db, leitura, 1, 1, notas).size(), 100);
        EXPECT_TRUE(RecusasParaGeracao(db, 1, 1, numeros).value(lanc).isEmpty());
        TdmNFe dm{db};
        ValoresNFe valores;
        ContextoGeracaoNFe c(dm, valores, 1);
        GravaTextosDaPaginaNFe(c, 1, notas);
        QList<IdentificacaoNFe> identificacoes;
        for (const qint64 nota : std::as_const(notas)) {
            IdentificacaoNFe id;
            for (const QString &p : TdmNFe::AtualizaParametros(u"adoUpDateChaveAcesso"_s))
                id.parametros.insert(p, QVariant());
            id.parametros.insert(u"pCOD_LANC"_s, nota);
            id.parametros.insert(u"pCOD_DIV"_s, 1);
            identificacoes << id;
        }
        GravaIdentificacoesNFe(c, 1, identificacoes.mid(0, 32));
    });

    grava("order list", [&] {
        db::Dataset lista(db);
        sales::ReabreListaPedidos(
            lista, sales::MontaConsultaPedidos(db.dialect(), 1, {}, QString(), false));
    });

    // What the order's print reads: its header, the invoice's weights and the title's
    // instalments, and its total quantity.
    grava("order print", [&] {
        EXPECT_TRUE(sales::ContextoImpressaoDoPedido(db, 1, pedido, 1).has_value());
        sales::ConsultaPesoPedidoOuNF(db, 1, 1, u"1"_s, u"NF"_s, liberada.ultimoNumero);
        sales::ConsultaParcelasTitulo(db, 1, 1, true, u"1"_s, u"NF"_s, liberada.ultimoNumero);
        sales::TotalQuantidadePedido(db, 1, pedido);
    });

    grava("customer lookup", [&] {
        EXPECT_TRUE(sales::CarregaCliente(db, 2500).has_value());
        sales::FiltroConsultaCliente filtro;
        filtro.company = 1;
        for (const auto &[campo, busca] :
             {std::pair{sales::CampoConsultaCliente::Codigo, u"2500"_s},
              std::pair{sales::CampoConsultaCliente::Cnpj, u"00000000002500"_s}}) {
            filtro.campo = campo;
            filtro.texto = busca;
            const sales::ComandoConsultaCliente c = sales::MontaConsultaCliente(db.dialect(), filtro);
            db::Dataset lista(&db, db::Dataset::Kind::Client);
            lista.setSql(c.sql);
            lista.setParams(c.params);
            lista.Open();
            EXPECT_EQ(lista.RecordCount(), 1) << busca.toStdString();
        }
    });

    grava("product lookup", [&] {
        EXPECT_TRUE(sales::CarregaProduto(db, 12345).has_value());
        stock::FiltroConsultaProduto filtro;
        filtro.company = 1;
        filtro.tipo = stock::TipoConsulta::Codigo;
        filtro.semelhanca = false; // the whole code keyed, not a part of one
        filtro.texto = u"12345"_s;
        db::Dataset lista(&db, db::Dataset::Kind::Client);
        stock::AbreConsultaProduto(lista, stock::MontaConsultaProduto(db.dialect(), filtro));
        EXPECT_EQ(lista.RecordCount(), 1);
    });
    // The allowance statement report's product search by its whole code.
    grava("allowance report's product search", [&] {
        EXPECT_EQ(payables::PesquisaProdutosExtratoVerba(db, 1, 12345, {}).size(), 1);
    });

    // The NF-e desk's reads of the invoices it generates, planned as on a database never
    // analysed (a restore, an import): none reads a company's rows again for each row.
    // So does the release.
    const char *const lidosSemEstatisticas[] = {"NF-e generation", "NF-e page", "release"};
    for (const Trecho &t : trechos) {
        if (std::none_of(std::begin(lidosSemEstatisticas), std::end(lidosSemEstatisticas),
                         [&](const char *nome) { return qstrcmp(nome, t.nome) == 0; }))
            continue;
        for (const tarvo::testing::PlanScan &s :
             tarvo::testing::ScansPerRowWhenFresh(db, t.comandos)) {
            ADD_FAILURE() << t.nome << ": reads " << s.table.toStdString() << " per row ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
        }
    }
    // The pre-validation's reads of the page's invoices and of their customers by their keys ran
    // in the generation, so the check above planned them.
    for (const char *leitura :
         {"L.COD_LANC >= (SELECT MIN(X.K) FROM (", " FROM TCLIENTES C LEFT JOIN TCIDADES CC "}) {
        const auto lida = [&](const Trecho &t) {
            return qstrcmp(t.nome, "NF-e generation") == 0 &&
                   std::any_of(t.comandos.begin(), t.comandos.end(),
                               [&](const db::RecordedStatement &r) {
                                   return r.sql.contains(QLatin1String(leitura));
                               });
        };
        EXPECT_TRUE(std::any_of(trechos.begin(), trechos.end(), lida)) << leitura;
    }
    // The product of each item as the clerk keys it, by its whole key: beside the company a
    // database never analysed reads all the company's products for each item.
    std::vector<db::RecordedStatement> produtosDigitados;
    for (const Trecho &t : trechos)
        for (const db::RecordedStatement &r : t.comandos)
            if (r.sql.contains(u"P.PERC_TOLERANCIA_FC, P.VR_COMPRA, L.HAB_CAPTPESO_SEPAUT"_s))
                produtosDigitados.push_back(r);
    EXPECT_FALSE(produtosDigitados.empty());
    for (const tarvo::testing::PlanScan &s :
         tarvo::testing::ScansWhenFreshAtAnySize(db, produtosDigitados, {u"CE_PRODUTOS"_s}))
        ADD_FAILURE() << "keyed item's product: " << s.planLine.toStdString() << "\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    // The release's refresh of the exit book reads the invoice's items alone by its whole key:
    // by the company and launch alone a database never analysed reads the company's items.
    std::vector<db::RecordedStatement> livro;
    for (const Trecho &t : trechos)
        if (qstrcmp(t.nome, "release") == 0)
            for (const db::RecordedStatement &r : t.comandos)
                if (r.sql.contains(u"VR_ICMS_DIFERIDO, VR_LV_CONTABIL"_s))
                    livro.push_back(r);
    EXPECT_FALSE(livro.empty());
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansWhenFreshAtAnySize(
             db, livro, {u"NF_LANC_ITEM"_s}))
        ADD_FAILURE() << "release's book: reads " << s.table.toStdString() << " ("
                      << s.planLine.toStdString() << ")\n  "
                      << tarvo::testing::OneLine(s.sql).toStdString();
    // A seller's orders of a day, the orders waiting for their invoice's time and a day's titles
    // repeat their keys: an index of them stored once per key grows shallower than the table's
    // key, and a database never analysed reads an order or a title by its key through it, with
    // all the company's rows. Their entries end with the row's key, and no read of the road
    // takes them for one. The capture moment and the register sale number hold only the orders
    // that have one.
    const QStringList indicesDeData{
        u"pv_pedido_emp_vend_data"_s,   u"pv_pedido_emp_vend_data_ped"_s,
        u"cr_titulo_emp_data_div"_s,    u"cr_titulo_emp_data_div_titulo"_s,
        u"pv_pedido_emp_geracaonf"_s,   u"pv_pedido_emp_geracaonf_ped"_s,
        u"pv_pedido_emp_captura_pda"_s, u"pv_pedido_emp_capturado_pda"_s,
        u"pv_pedido_emp_numvenpdv"_s};
    for (const Trecho &t : trechos) {
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansWhenFreshAtAnySize(
                 db, t.comandos, {u"PV_PEDIDO"_s, u"CR_TITULO"_s})) {
            const QString indice =
                s.planLine.section(u" using "_s, 1).section(u' ', 0, 0).toLower();
            if (!indicesDeData.contains(indice))
                continue;
            ADD_FAILURE() << t.nome << ": reads " << s.table.toStdString() << " by a date ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
        }
    }
    // Indexes led by the company and a column most rows share (an exit day, an unpaid
    // instalment's empty payment date, the code as users see it): a database never analysed
    // takes the company and branch for a couple of rows, and would read a list of keys through
    // them with all the company's rows. No road read takes them. (Over a table of a few pages
    // every index reads one row alike and PostgreSQL takes the one created last: that size is
    // not asked here.)
    const QStringList indicesRasos{u"nf_lanc_emp_saida"_s, u"nf_lanc_emp_div_saida"_s,
                                   u"cr_parcelas_emp_pagto_titulo"_s,
                                   u"ce_produtos_codigo_exibicao"_s};
    for (const Trecho &t : trechos) {
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansWhenFresh(
                 db, t.comandos, {u"NF_LANC"_s, u"CR_PARCELAS"_s, u"CE_PRODUTOS"_s})) {
            static const QRegularExpression usando(
                u" using (?:covering index |index )?(\\S+)"_s,
                QRegularExpression::CaseInsensitiveOption);
            const QString indice = usando.match(s.planLine).captured(1).toLower();
            if (!indicesRasos.contains(indice))
                continue;
            ADD_FAILURE() << t.nome << ": reads " << s.table.toStdString() << " through "
                          << indice.toStdString() << " (" << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
        }
    }
    for (const Trecho &t : trechos) {
        for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(db, t.comandos)) {
            ADD_FAILURE() << t.nome << ": reads " << s.table.toStdString() << " whole ("
                          << s.planLine.toStdString() << ")\n  "
                          << tarvo::testing::OneLine(s.sql).toStdString();
        }
        for (const db::RecordedStatement &r :
             tarvo::testing::StatementsRunPerRow(t.comandos, kItens)) {
            if (excecaoDe(kPorItemJustificados, r.sql))
                continue;
            ADD_FAILURE() << t.nome << ": runs " << r.runs << " times for " << kItens
                          << " items\n  " << tarvo::testing::OneLine(r.sql).toStdString();
        }
    }
}

// A new company's first generation: a few hundred pending invoices of a few items, the tables a
// few pages, never analysed. The reads of a page's invoices and of their items go by the
// invoices' keys, also as the plans PostgreSQL keeps for a prepared statement after its fifth
// run; read by the company and branch alone, each item reads the branch's invoices again.
TEST(GuardaPlanosComandos, ASmallCompanysGenerationReadsItsInvoicesByTheirKeys)
{
    constexpr int notas = 500;
    constexpr int itensPorNota = 5;
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    db::Database &db = f.db();
    {
        db::Transaction tx(db);
        for (int n = 0; n < notas; ++n) {
            FixtureInvoice nota;
            for (int i = 0; i < itensPorNota; ++i) {
                FixtureItem item;
                item.produto = i % 2 ? u"7891000100103"_s : u"7891000100110"_s;
                item.qtd = 1 + i;
                nota.items << item;
            }
            f.addInvoice(nota);
        }
        tx.commit();
    }
    db::StatementRecorder gravador;
    const ResultadoGeracaoNFe gerada = geraGravando(db, gravador);
    EXPECT_EQ(gerada.geradas, notas) << gerada.falhas.join(u'|').toStdString();
    const QStringList grandes{u"NF_LANC"_s, u"NF_LANC_ITEM"_s};
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), grandes,
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
    // The reads and writes of every few invoices (the validation's items and headers, the fiscal
    // texts' items and invoices, the bills, the keys and closing written back), by the invoices'
    // keys: beside the company and branch, a database never analysed reads all the branch's rows
    // rather than look up the few invoices.
    const QStringList porNotas{u"SELECT COD_LANC, ITEM, PRODUTO, CST_PIS, CST_COFINS FROM"_s,
                               u"L.COD_LANC, L.CFOP, D.COD_CID_IBGE,"_s,
                               u"F.COD_FISCAL, F.APL_TXT_FIS_TODOS_CLI,"_s,
                               u"L.COD_LANC, TRIM(L.CFOP), L.COD_CLI,"_s,
                               u"COD_LANC, PARCELA, VALOR, DT_VENCTO,"_s,
                               u"UPDATE NF_LANC SET NFE_CHAVEACESSO = CASE COD_LANC"_s,
                               u"NFE_DADOSADICIONAIS = CASE COD_LANC"_s};
    for (const QString &trecho : porNotas) {
        std::vector<db::RecordedStatement> leituras;
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(trecho))
                leituras.push_back(r);
        EXPECT_FALSE(leituras.empty()) << trecho.toStdString();
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFresh(db, leituras,
                                           {u"NF_LANC"_s, u"NF_LANC_ITEM"_s, u"NF_FATURA"_s},
                                           tarvo::testing::PlanRuns::AlsoGeneric),
            "every few invoices when fresh");
    }
}

// A small company's pending invoices among the few hundred of the same branch it issued long ago,
// each with its order, one in ten a return naming the invoice it returns, its catalogue a few
// hundred products, never analysed: the page's keys go by the pending rule's index, the page's
// invoices, the invoices' orders and returned keys and the products of the items' bar codes by
// their keys, in the first run's plans and the reused ones, fresh and once analysed. Beside the
// company and branch a database never analysed takes any index led by them for a row or two,
// and reads every invoice the branch ever issued (every product of the company) for each page
// and each few invoices; a fixture of pending invoices alone does not show it.
TEST(GuardaPlanosComandos, ASmallCompanysPendingInvoicesAmongItsIssuedOnesAreReadByTheirKeys)
{
    constexpr int emitidas = 400;
    constexpr int pendentes = 40;
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    db::Database &db = f.db();
    {
        db::Transaction tx(db);
        for (int n = 0; n < emitidas + pendentes; ++n) {
            FixtureInvoice nota;
            nota.codVend = 1; // its order linked
            nota.situacao = n < emitidas ? u"7"_s : u"0"_s;
            nota.emissao = QDate(2024, 1, 2).addDays(n % 300);
            if (n % 10 == 0)
                nota.chaveNFDevol = u"3524049988877700016655001%1"_s.arg(n, 19, 10, QChar(u'0'));
            for (int i = 0; i < 2; ++i) {
                FixtureItem item;
                item.produto = i % 2 ? u"7891000100103"_s : u"7891000100110"_s;
                nota.items << item;
            }
            f.addInvoice(nota);
        }
        // A catalogue of a few hundred products beside the two the items name by bar code.
        db.exec(u"WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N WHERE X < 300)"
                " INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID)"
                " SELECT 1, X + 5000, 'B' || (X + 5000), 'PRODUTO', 'UN' FROM N"_s);
        tx.commit();
    }
    db::StatementRecorder gravador;
    const ResultadoGeracaoNFe gerada = geraGravando(db, gravador);
    ASSERT_EQ(gerada.geradas, pendentes) << gerada.falhas.join(u'|').toStdString();
    // The page's keys (alone and inside the pre-validation's read), the page's invoices with
    // their items, the invoices' orders, the keys of the invoices they return and the
    // validation's products named by bar code.
    const char *const leituras[] = {"L.COD_LANC + 0 AS K FROM NF_LANC L",
                                    "WITH NOTAS AS MATERIALIZED",
                                    "SELECT COD_LANC, COD_PED FROM NF_PEDIDO",
                                    "TRIM(NFE_CHAVEACESSO_NFDEVOL) FROM NF_LANC",
                                    "SELECT CODBARRAS, COD_PROD, NBM FROM CE_PRODUTOS"};
    std::vector<db::RecordedStatement> lidas;
    for (const char *trecho : leituras) {
        const auto antes = lidas.size();
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(QLatin1String(trecho)))
                lidas.push_back(r);
        EXPECT_GT(lidas.size(), antes) << trecho;
    }
    const QStringList grandes{u"NF_LANC"_s, u"NF_PEDIDO"_s, u"CE_PRODUTOS"_s};
    tarvo::testing::ReportScans(tarvo::testing::ScansOfBigTables(db, lidas, grandes),
                                "pending among issued, at real size");
    tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, lidas, grandes,
                                                         "pending among issued");
}

// The same small company with a few hundred products, its items naming them by their codes and
// by bar codes: each item's product is read by its key, also in the plans kept after the fifth
// run, not among all of the company's products once per item.
TEST(GuardaPlanosComandos, ASmallCompanysGenerationReadsEachItemsProductByItsKey)
{
    constexpr int notas = 100;
    constexpr int itensPorNota = 4;
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    db::Database &db = f.db();
    {
        db::Transaction tx(db);
        for (int n = 0; n < notas; ++n) {
            FixtureInvoice nota;
            for (int i = 0; i < itensPorNota; ++i) {
                FixtureItem item;
                const int produto = 1000 + n * itensPorNota + i;
                // One item in four keyed by a bar code of its own, the rest by their codes.
                item.produto = i == 0 ? u"789%1"_s.arg(produto, 10, 10, QChar(u'0'))
                                      : QString::number(produto);
                nota.items << item;
            }
            f.addInvoice(nota);
        }
        tx.commit();
    }
    db::StatementRecorder gravador;
    const ResultadoGeracaoNFe gerada = geraGravando(db, gravador);
    EXPECT_EQ(gerada.geradas, notas) << gerada.falhas.join(u'|').toStdString();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), {u"CE_PRODUTOS"_s},
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
    // The fiscal texts of a page's items, planned also with the tables' rows counted from their
    // pages (a restore): each item's product is read by its code or bar code, never the whole
    // catalogue once per slice of invoices.
    std::vector<db::RecordedStatement> textos;
    for (const db::RecordedStatement &r : gravador.statements())
        if (r.sql.contains(u"F.APL_TXT_FIS_TODOS_CLI"_s))
            textos.push_back(r);
    EXPECT_FALSE(textos.empty());
    tarvo::testing::ReportScans(
        tarvo::testing::WholeReadsWhenFresh(db, textos, {u"CE_PRODUTOS"_s}), "fiscal texts");
}

// The road's order among a company's 2,000 earlier orders, never analysed: the release locks,
// reads and writes the invoice's orders by their keys, and the NF-e reads their notes by them,
// in the first run's plans and in the ones the server reuses. By the company and the order every
// index led by the company looks as cheap as the key's own there, and from about 2,000 orders a
// shallower one is taken, bounded by the company alone; the road's own few orders do not show it.
TEST(GuardaPlanosComandos, TheReleaseAndNfeOfACompanyWithThousandsOfOrdersTakeThemByTheirKeys)
{
    GuardaPlanos g;
    db::Database &db = g.db;
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
            " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO)"
            " SELECT 1, 100000 + I, 1, 2 + I % 100, 1, 'F' FROM N"_s);
    const int pedido = g.gravaPedido();
    ASSERT_GT(pedido, 0) << g.caixas.texts().join(u'|').toStdString();
    const ResultadoLiberacaoNF liberada = liberaEGeraNFe(g, pedido);
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(db.scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = ?"_s, {pedido})
                  .toInt(),
              liberada.ultimoNumero);
    std::vector<db::RecordedStatement> doPedido;
    for (const db::RecordedStatement &st : g.gravador.statements())
        if (st.sql.contains(u" PV_PEDIDO "_s))
            doPedido.push_back(st);
    ASSERT_GE(doPedido.size(), 2u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(db, doPedido, {u"PV_PEDIDO"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "release's and NF-e's orders");
    tarvo::testing::ReportScans(
        tarvo::testing::ReadsOfRecordedNotThroughIndexes(db, doPedido, u"pv_pedido"_s,
                                                         {u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s}),
        "release's and NF-e's orders through another index");
}

// The road's customer among the company's 5,000, never analysed: the release reads the
// invoice's recipient and the NF-e its recipients and their addresses by the customer's whole
// key, in the first run's plans and the ones the server reuses. Without statistics a customer's
// row is planned thousands of bytes wide, every index led by the company ties with the key, and
// the shallowest was taken: all the company's customers read for the one.
TEST(GuardaPlanosComandos, TheReleaseAndNfeOfACompanyWithThousandsOfCustomersTakeOneByItsKey)
{
    GuardaPlanos g;
    db::Database &db = g.db;
    const int pedido = g.gravaPedido();
    ASSERT_GT(pedido, 0) << g.caixas.texts().join(u'|').toStdString();
    liberaEGeraNFe(g, pedido);
    ASSERT_FALSE(::testing::Test::HasFailure());
    std::vector<db::RecordedStatement> doCliente;
    for (const db::RecordedStatement &st : g.gravador.statements())
        if (st.sql.contains(u"TCLIENTES"_s))
            doCliente.push_back(st);
    ASSERT_GE(doCliente.size(), 4u);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshFromAnyKey(db, doCliente, {u"TCLIENTES"_s},
                                                 tarvo::testing::PlanRuns::AlsoGeneric),
        "release's and NF-e's customer");
}

// An invoice of a company of thousands of orders never analysed, unlinked from its order and,
// a paper one, cancelled: the order is read again for its titles and freed by its key, in the
// first run's plan and in the one PostgreSQL reuses after the fifth, never through an index led
// by the company with a free column before the order.
TEST(GuardaPlanosComandos, AnInvoiceOfACompanyWithThousandsOfOrdersFreesItsOrderByItsKey)
{
    for (const ModoCancelaNF modo : {ModoCancelaNF::Desvinculacao, ModoCancelaNF::Cancelamento}) {
        SCOPED_TRACE(modo == ModoCancelaNF::Desvinculacao ? "unlinked" : "cancelled");
        Estorno e;
        db::Database &db = e.f.db();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Nota Fiscal', 1, 8, 'Desvincular NF-Ped.de Venda', 'S', 'S',"
                " 1)"_s);
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 1, 8, 'N', 'S', 'N')"_s);
        db.exec(u"UPDATE NF_LANC SET NFE_CHAVEACESSO = NULL, NFE_SITUACAO = NULL, NFE_STATUS ="
                " NULL, NFE_STATUS_RET_CANC = NULL WHERE COD_LANC = ?"_s,
                {e.lanc});
        db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 2000)"
                " INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, SITUACAO, NF, SERIE,"
                " COD_FIL_NF) SELECT 1, 100000 + I, 1, 1, 'F', 100000 + I, '1', 1 FROM N"_s);
        const NotaCancelaNF nota = PesquisaNotaCancelaNF(db, 1, 1, e.lanc, u"1 "_s);
        ASSERT_EQ(ValidaCancelaNF(db, nota, modo), QString());
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        const ResultadoCancelaNF r = ExecutaCancelaNF(e.dm, *e.dmc, nota, modo);
        db.setStatementRecorder(nullptr);
        ASSERT_TRUE(r.concluido) << r.mensagem.toStdString();
        EXPECT_EQ(
            db.scalar(u"SELECT NF FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 50"_s).toInt(), 0);
        EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE NF = COD_PED"_s).toInt(), 2000);
        std::vector<db::RecordedStatement> doPedido;
        for (const db::RecordedStatement &st : gravador.statements())
            // The order read again for its titles, and freed of the reversed invoice.
            if (st.sql.startsWith(u"SELECT * FROM PV_PEDIDO WHERE"_s) ||
                st.sql.contains(u"COD_PED = ? AND NF = ? AND SERIE = ?"_s) ||
                st.sql.startsWith(u"UPDATE PV_PEDIDO SET NF = 0, SERIE = '0'"_s))
                doPedido.push_back(st);
        ASSERT_FALSE(doPedido.empty());
        tarvo::testing::ReportScans(
            tarvo::testing::ScansWhenFreshAtAnySize(db, doPedido, {u"PV_PEDIDO"_s},
                                                    tarvo::testing::PlanRuns::AlsoGeneric),
            "invoice's order freed");
        // By the order's number, or by the invoice's that the freeing names too.
        tarvo::testing::ReportScans(
            tarvo::testing::ReadsOfRecordedNotThroughIndexes(
                db, doPedido, u"pv_pedido"_s,
                {u"pv_pedido_pkey"_s, u"pv_pedido_ped"_s, u"pv_pedido_nf"_s}),
            "invoice's order freed through another index");
        db::updateStatistics(db);
        tarvo::testing::ReportScans(
            tarvo::testing::ScansOfBigTables(db, doPedido, {u"PV_PEDIDO"_s},
                                             tarvo::testing::PlanRuns::AlsoGeneric),
            "invoice's order freed, analysed");
    }
}

// A small branch's 300 issued invoices of series 1, never analysed: each road that finds one by
// its number (the cancellation's searches and the cancellation itself, the NF-e adjustment and
// its window's lookup, the correction letter's invoice, the distribution's mark and check) runs
// six times, and its reads go by the number, in the first run's plans and the reused ones, fresh
// and once analysed.
// Without statistics every index led by the company costs alike for one invoice, and the
// shallowest was taken: all the branch's invoices read to find one.
TEST(GuardaPlanosComandos, ASmallBranchsInvoiceIsFoundByItsNumberOnEveryRoad)
{
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    db::Database &db = f.db();
    db.exec(u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 300)"
            " INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, NFE_SITUACAO,"
            " NFE_STATUS, NFE_CHAVEACESSO, DT_EMISSAO, DT_SAIDA, VR_NF) SELECT 1, 1, 7000 + I, I,"
            " '1', 'I', '7', '0', 'CHAVE' || I, ?, ?, 10 FROM N"_s,
            {QDate(2024, 5, 2), QDate(2024, 5, 2)});
    db::TRyApplicationContextCompanyData empresa;
    empresa.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(empresa);
    // The NF-e adjustment window's user, allowed to change invoices.
    db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
            " PRODUTO) VALUES ('Nota Fiscal', 2, 8, 'Ajustes NF-e', 'S', 'S', 1)"_s);
    db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR,"
            " ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 8, 'N', 'S', 'N')"_s);
    db::TRyApplicationContextUserData usuario;
    usuario.companyCode = 1;
    usuario.userCode = 7;
    db::TRyApplicationContext::SetUserData(usuario);
    // The DANFE's product, 12 to a box.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, PE_QTD, CODBARRAS) VALUES"
            " (1, 98765, 12, '7890000098765')"_s);
    TdmNFe dm{db};
    const auto codLanc = [&db](int nf, const char *coluna) {
        return db.scalar(u"SELECT %1 FROM NF_LANC WHERE COD_EMP = 1 AND COD_LANC = ?"_s.arg(
                             QLatin1String(coluna)),
                         {7000 + nf});
    };
    struct Caminho {
        const char *nome;
        std::function<void(int nf)> roda; // finds invoice `nf` of branch 1, series 1
    };
    const Caminho caminhos[] = {
        {"the cancellation's search",
         [&](int nf) {
             const db::RowSet r =
                 PesquisaNFeCancelamento(db, 1, 1, false, QString::number(nf), u" 1"_s);
             ASSERT_EQ(r.rows.size(), 1);
             EXPECT_EQ(r.rows[0][0].toInt(), 7000 + nf);
         }},
        {"the cancel window's search",
         [&](int nf) {
             EXPECT_EQ(PesquisaNotaCancelaNF(db, 1, 1, nf, u"1"_s).codLanc, 7000 + nf);
         }},
        {"the correction letter's invoice",
         [&](int nf) {
             EXPECT_EQ(CarregaInfNFe(db, 1, 1, QString::number(nf), u"1"_s, {}).codLanc, 7000 + nf);
         }},
        {"the cancellation",
         [&](int nf) {
             const SP_ERP_CancelNF_Result r =
                 SP_ERP_CancelNF(db, {.pCOD_FIL = 1,
                                      .pCOD_EMP = 1,
                                      .pNF = nf,
                                      .pSERIE = u"1 "_s,
                                      .PUSER_CANC = u"ANA"_s,
                                      .HR_CANC = u"10:00"_s,
                                      .DT_CANC = QDateTime(QDate(2024, 5, 3), QTime(10, 0))});
             EXPECT_EQ(r.rCOD_LANC, 7000 + nf);
             EXPECT_EQ(codLanc(nf, "FLAG").toString(), u"C"_s);
         }},
        {"the NF-e adjustment",
         [&](int nf) {
             SP_ERP_REPOE_NFE_GERACAO(
                 db, {.PCOD_EMP = 1, .PCOD_DIV = 1, .PNF = nf, .PSERIE = u"1"_s, .POPER = u"R"_s});
             EXPECT_EQ(codLanc(nf, "NFE_SITUACAO").toString(), u"0"_s);
         }},
        {"the NF-e adjustment window's lookup",
         [&](int nf) {
             AjustaNFe(db, 1, QString::number(nf), u"1 "_s, AjusteNFe::Gerar);
             EXPECT_EQ(codLanc(nf, "NFE_SITUACAO").toString(), u"0"_s);
         }},
        {"the distribution's mark and the cancellation's check",
         [&](int nf) {
             MarcaNFeDistribuida(dm, 1, 1, u"A@B.COM"_s, u"1"_s, nf);
             EXPECT_EQ(codLanc(nf, "NFE_FLAG_DISTRIB").toString(), u"S"_s);
             NotaCancelamentoNF nota;
             nota.filial = u"1"_s;
             nota.nf = QString::number(nf);
             nota.serie = u"1"_s;
             nota.chave = u"CHAVE"_s + QString::number(nf);
             db.exec(u"UPDATE NF_LANC SET NFE_FLAG_DISTRIB = 'N' WHERE COD_EMP = 1"
                     " AND COD_LANC = ?"_s,
                     {7000 + nf});
             DistribuiCancelamento(dm, nota);
         }},
        {"the DANFE's boxes of a product",
         [&](int nf) {
             // 29 by its code and 7 by its bar code: three whole boxes.
             db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD)"
                     " VALUES (1, 1, ?, 1, '98765', 29), (1, 1, ?, 2, '7890000098765', 7)"_s,
                     {7000 + nf, 7000 + nf});
             const db::RowSet v = SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6(
                 db,
                 {.PCOD_EMP = 1, .PCOD_DIV = 1, .PNF = nf, .PSERIE = u"1 "_s, .PCOD_PROD = 98765});
             EXPECT_EQ(v.value(0, u"VOLUME"_s).toInt(), 3);
         }},
    };
    const QStringList grandes{u"NF_LANC"_s};
    int nf = 0;
    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome);
        db::StatementRecorder gravador;
        db.setStatementRecorder(&gravador);
        for (int vez = 0; vez < 6; ++vez)
            c.roda(++nf);
        db.setStatementRecorder(nullptr);
        std::vector<db::RecordedStatement> leituras;
        for (const db::RecordedStatement &r : gravador.statements())
            if (r.sql.contains(u"NF = ?"_s))
                leituras.push_back(r);
        EXPECT_FALSE(leituras.empty());
        tarvo::testing::ReportScansFreshRestoredThenAnalysed(db, leituras, grandes, c.nome);
    }
}
