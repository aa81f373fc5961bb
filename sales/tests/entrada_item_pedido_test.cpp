#include "sales/entrada_item_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/test_database.h"
#include "sales/pedido_estado.h"
#include "sales/sales_schema.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"
#include "stock/stock_routines.h"
#include "stock/stock_schema.h"
#include "stock/tdm_est.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

bool registerServerSide()
{
    stock::registerProductFunctions();
    return true;
}

// Company 1, branch 1 (branch 2 holds stock sector 5). Products of company 1:
//   12  PAO FRANCES, kilo, keyed by scale labels
//   40  QUEIJO: its PROCODBAR is the label-shaped text "20040999995"
//   41  ACUCAR: PROCODBAR "7891000100103"
//   60  inactive in branch 1 (branch row "N"), active product
//   61  active product without a branch row
//   62  inactive product active in branch 1
//   63  product with a null INC_ICM and no branch row
//   70  child of master product 71 (stock served by 71)
//   80  shown by its display code "PAO-01"
// Company 2 has product 50 with PROCODBAR "7890000000050" and CODBARRAS "50", which company 1
// must never find.
struct EntradaDb {
    inline static const bool registered = registerServerSide();
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema}};
    db::Database &db = t.db();
    stock::Tdm_est est{t.db()};
    std::unique_ptr<Tdm_venda> dm;

    EntradaDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM,"
                " PROCODBAR, CODBARRAS, VR_COMPRA, ESTOQUE, PROD_MESTRE, COD_SET) VALUES"
                " (1, 12, 'PAO FRANCES', 'KG', 'S', NULL, '12', 4.5, 0, NULL, 5),"
                " (1, 40, 'QUEIJO', 'UN', 'S', '20040999995', '40', 20, 0, NULL, NULL),"
                " (1, 41, 'ACUCAR', 'UN', 'S', '7891000100103', '41', 3, 0, NULL, NULL),"
                " (1, 60, 'INATIVO NA FILIAL', 'UN', 'S', NULL, '60', 1, 0, NULL, NULL),"
                " (1, 61, 'SEM LINHA NA FILIAL', 'UN', 'S', NULL, '61', 1, 0, NULL, NULL),"
                " (1, 62, 'ATIVO SO NA FILIAL', 'UN', 'N', NULL, '62', 1, 0, NULL, NULL),"
                " (1, 63, 'SEM SITUACAO', 'UN', NULL, NULL, '63', 1, 0, NULL, NULL),"
                " (1, 70, 'FILHO', 'UN', 'S', NULL, '70', 1, 8, 71, NULL),"
                " (1, 71, 'MESTRE', 'UN', 'S', NULL, '71', 1, 0, NULL, NULL),"
                " (1, 80, 'PAO DE FORMA', 'UN', 'S', NULL, '80', 1, 0, NULL, NULL),"
                " (2, 50, 'OUTRA EMPRESA', 'UN', 'S', '7890000000050', '50', 1, 0, NULL, NULL)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO, VR_COMPRA)"
                " VALUES (1, 1, 60, 'N', 1), (1, 1, 62, 'S', 2), (1, 1, 12, 'S', 4.25)"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, COD_FIL, DESCRICAO) VALUES"
                " (1, 5, 2, 'FRIOS'), (1, 6, NULL, 'SECOS'), (2, 7, 3, 'OUTRA')"_s);
        db.exec(u"UPDATE CE_PRODUTOS SET COD_PROD_STRING = 'PAO-01' WHERE COD_PROD = 80"_s);
        dm = std::make_unique<Tdm_venda>(db, &est);
    }
    ~EntradaDb()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }

    // The code field as the window reads it: label or code, then the product.
    std::optional<ProdutoItemPedido> digita(const ParametrosItemPedido &param, const QString &texto,
                                            CodigoDigitado &codigo, QString &mensagem)
    {
        const QString t = texto.trimmed();
        const bool cadastrado = t.length() > 10 && t.startsWith(u'2') &&
                                !ConsultaCodigoBarrasProduto(db, 1, t).isEmpty();
        codigo = InterpretaCodigoDigitado(t, param.QTD_DIG_PROD_ETIQ_PADARIA, cadastrado);
        return LocalizaProdutoPedido(db, 1, 1, param, codigo.codigo, mensagem);
    }

    ProdutoItemPedido produto(int code) { return *LeProdutoItemPedido(db, 1, code); }
};

ParametrosItemPedido parametros(const char *ativos, int tipoPesquisa, int digitos = 4)
{
    ParametrosItemPedido p;
    p.PROD_ATI_INA_PED_VEN = QString::fromLatin1(ativos);
    p.TIPO_PESQ_PROD = tipoPesquisa;
    p.QTD_DIG_PROD_ETIQ_PADARIA = digitos;
    return p;
}

// ------------------------------------------------------------------ keyed text

struct TextoCase {
    const char *texto;
    int digitos;
    bool cadastrado;
    bool etiqueta;
    const char *codigo;
    double quantidade;
};

class CodigoDigitadoTable : public ::testing::TestWithParam<TextoCase> {};

TEST_P(CodigoDigitadoTable, SplitsScaleLabelsFromCodes)
{
    const TextoCase &c = GetParam();
    const CodigoDigitado r =
        InterpretaCodigoDigitado(QString::fromLatin1(c.texto), c.digitos, c.cadastrado);
    EXPECT_EQ(r.etiqueta, c.etiqueta);
    EXPECT_EQ(r.codigo, QString::fromLatin1(c.codigo));
    EXPECT_DOUBLE_EQ(r.quantidade, c.quantidade);
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, CodigoDigitadoTable,
    ::testing::Values(
        // "2" + "0012" + "34" + "567" + check digit
        TextoCase{"20012345679", 4, false, true, "0012", 34.567},
        TextoCase{"  20012345679 ", 4, false, true, "0012", 34.567},
        // 13 digits: the weight sits in characters 8-12 for either product width
        TextoCase{"2001200345679", 4, false, true, "0012", 34.567},
        TextoCase{"2000012345679", 6, false, true, "000012", 34.567},
        TextoCase{"2000012999999", 6, false, true, "000012", 99.999},
        // a registered bar code, a short code, another prefix: the text itself
        TextoCase{"20012345679", 4, true, false, "20012345679", 0},
        TextoCase{"2001234567", 4, false, false, "2001234567", 0},
        TextoCase{"7891000100103", 4, false, false, "7891000100103", 0},
        TextoCase{"12", 4, false, false, "12", 0},
        // a weight that is not digits leaves the quantity at 0
        TextoCase{"20012AB5679", 4, false, true, "0012", 0}));

// ------------------------------------------------------------------ product look-up

struct LocalizaCase {
    const char *nome;
    const char *ativos;
    int tipoPesquisa;
    const char *texto;
    int produto; // 0: none
    double quantidade;
    const char *mensagem;
};

class LocalizaProdutoTable : public ::testing::TestWithParam<LocalizaCase> {};

TEST_P(LocalizaProdutoTable, FindsTheProductTheCodeFieldNames)
{
    const LocalizaCase &c = GetParam();
    EntradaDb f;
    CodigoDigitado codigo;
    QString mensagem = u"anterior"_s;
    const auto p = f.digita(parametros(c.ativos, c.tipoPesquisa), QString::fromLatin1(c.texto),
                            codigo, mensagem);
    ASSERT_EQ(p.has_value(), c.produto != 0) << c.nome;
    if (p) {
        EXPECT_EQ(p->COD_PROD, c.produto) << c.nome;
    }
    EXPECT_DOUBLE_EQ(codigo.quantidade, c.quantidade) << c.nome;
    EXPECT_EQ(mensagem, QString::fromUtf8(c.mensagem)) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, LocalizaProdutoTable,
    ::testing::Values(
        LocalizaCase{"label keys product 12", "S", 1, "20012345679", 12, 34.567, ""},
        LocalizaCase{"label by CODBARRAS only", "S", 0, "20012345679", 12, 34.567, ""},
        LocalizaCase{"label-shaped PROCODBAR", "S", 1, "20040999995", 40, 0, ""},
        LocalizaCase{"plain code", "S", 0, "41", 41, 0, ""},
        LocalizaCase{"display code", "S", 0, " PAO-01 ", 80, 0, ""},
        LocalizaCase{"long bar code", "S", 1, "7891000100103", 41, 0, ""},
        LocalizaCase{"bar code not searched in mode 0", "S", 0, "7891000100103", 0, 0,
                     "Produto não cadastrado !"},
        LocalizaCase{"another company's PROCODBAR", "S", 1, "7890000000050", 0, 0,
                     "Produto não cadastrado !"},
        LocalizaCase{"another company's CODBARRAS", "S", 1, "50", 0, 0, "Produto não cadastrado !"},
        LocalizaCase{"inactive in branch, every product allowed", "S", 0, "60", 60, 0, ""},
        LocalizaCase{"inactive in branch hidden", "N", 0, "60", 0, 0,
                     "Produto não cadastrado ou Inativo !"},
        LocalizaCase{"active without branch row kept", "N", 0, "61", 61, 0, ""},
        LocalizaCase{"branch row decides over INC_ICM", "N", 1, "62", 62, 0, ""},
        LocalizaCase{"label in active-only mode", "N", 1, "20012345679", 12, 34.567, ""},
        LocalizaCase{"injection-shaped text is a value", "S", 1, "1' OR '1'='1", 0, 0,
                     "Produto não cadastrado !"}));

TEST(EntradaItemPedido, ConsultaCodigoBarrasStaysInTheCompany)
{
    EntradaDb f;
    EXPECT_EQ(ConsultaCodigoBarrasProduto(f.db, 1, u" 20040999995 "_s), u"20040999995"_s);
    EXPECT_EQ(ConsultaCodigoBarrasProduto(f.db, 1, u"20012345679"_s), QString());
    EXPECT_EQ(ConsultaCodigoBarrasProduto(f.db, 1, u"7890000000050"_s), QString());
    EXPECT_EQ(ConsultaCodigoBarrasProduto(f.db, 2, u"7890000000050"_s), u"7890000000050"_s);
    EXPECT_EQ(ConsultaCodigoBarrasProduto(f.db, 1, u"   "_s), QString());
}

TEST(EntradaItemPedido, LabelTextIsTheBarCodeOfTheProductCarryingIt)
{
    EntradaDb f;
    const auto param = parametros("S", 1);
    CodigoDigitado codigo;
    QString mensagem;
    auto p = f.digita(param, u"20012345679"_s, codigo, mensagem);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->COD_PROD, 12);
    EXPECT_TRUE(codigo.etiqueta);

    f.db.exec(u"UPDATE CE_PRODUTOS SET PROCODBAR = '20012345679' WHERE COD_EMP = 1"
              " AND COD_PROD = 41"_s);
    p = f.digita(param, u"20012345679"_s, codigo, mensagem);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->COD_PROD, 41);
    EXPECT_FALSE(codigo.etiqueta);
    EXPECT_DOUBLE_EQ(codigo.quantidade, 0);
}

// ------------------------------------------------------------------ activity, cancel, cost

TEST(EntradaItemPedido, ActivityMessagesOnlyWhenInactiveProductsAreRefused)
{
    EntradaDb f;
    const auto soAtivos = parametros("N", 0);
    EXPECT_EQ(VerificaAtividadeProduto(f.db, 1, 1, soAtivos, f.produto(60)),
              u"Produto inativo na filial selecionada, utilização não permitida !"_s);
    EXPECT_EQ(VerificaAtividadeProduto(f.db, 1, 1, soAtivos, f.produto(62)),
              u"Produto inativo, utilização não permitida !"_s);
    EXPECT_EQ(VerificaAtividadeProduto(f.db, 1, 1, soAtivos, f.produto(61)), QString());
    // Branch 2 holds no row for product 60.
    EXPECT_EQ(VerificaAtividadeProduto(f.db, 1, 2, soAtivos, f.produto(60)), QString());
    EXPECT_EQ(VerificaAtividadeProduto(f.db, 1, 1, parametros("S", 0), f.produto(60)), QString());
}

struct CanceladoCase {
    int produto;
    const char *ativos;
    const char *vendeCancelado;
    const char *cancelado;
};

class CanceladoTable : public ::testing::TestWithParam<CanceladoCase> {};

TEST_P(CanceladoTable, InactiveProductsEnterAsCancelledItems)
{
    const CanceladoCase &c = GetParam();
    EntradaDb f;
    auto param = parametros(c.ativos, 0);
    param.ITEM_INATIVO_VENDE_CANCEL = QString::fromLatin1(c.vendeCancelado);
    EXPECT_EQ(CanceladoInicialItem(f.db, 1, 1, param, f.produto(c.produto)),
              QString::fromLatin1(c.cancelado))
        << c.produto;
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, CanceladoTable,
    ::testing::Values(CanceladoCase{60, "S", "S", "S"}, CanceladoCase{62, "S", "S", "N"},
                      CanceladoCase{61, "S", "S", "N"}, CanceladoCase{63, "S", "S", "S"},
                      CanceladoCase{60, "S", "N", "N"}, CanceladoCase{60, "N", "S", "N"}));

TEST(EntradaItemPedido, CostComesFromTheBranchOrTheProduct)
{
    EntradaDb f;
    ParametrosItemPedido param;
    param.HAB_CUSTOPORFILIAL = u"S"_s;
    EXPECT_DOUBLE_EQ(RetornaCustoFilial(f.db, 1, 1, 12), 4.25);
    EXPECT_DOUBLE_EQ(RetornaCustoFilial(f.db, 1, 2, 12), 0);
    EXPECT_DOUBLE_EQ(CustoInicialItem(f.db, 1, 1, param, f.produto(12), false), 4.25);
    EXPECT_DOUBLE_EQ(CustoInicialItem(f.db, 1, 1, param, f.produto(12), true), 0);
    param.HAB_CUSTOPORFILIAL = u"N"_s;
    EXPECT_DOUBLE_EQ(CustoInicialItem(f.db, 1, 1, param, f.produto(12), false), 4.5);
    EXPECT_DOUBLE_EQ(CustoInicialItem(f.db, 1, 1, param, f.produto(12), true), 0);
}

TEST(EntradaItemPedido, PhysicalStockBranchFollowsTheSector)
{
    EntradaDb f;
    EXPECT_EQ(AtribuiFilialEstoqueFisico(f.db, 1, 5, 1), 2);
    EXPECT_EQ(AtribuiFilialEstoqueFisico(f.db, 1, 6, 1), 1);          // sector without branch
    EXPECT_EQ(AtribuiFilialEstoqueFisico(f.db, 1, 7, 1), 1);          // another company's
    EXPECT_EQ(AtribuiFilialEstoqueFisico(f.db, 1, QVariant(), 1), 1); // no sector
}

// ------------------------------------------------------------------ stock

TEST(EntradaItemPedido, AvailableStockAddsBackTheItemsOwnReservation)
{
    EntradaDb f;
    ParametrosItemPedido param;
    param.HAB_EMPENHO = u"S"_s;
    param.EMPENHO_ABERTO = u"A"_s;
    param.EMPENHO_EMPROCESSO = u"P"_s;
    // 13 in stock, 10 reserved by the order being altered: 3 real.
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, QTD_EMPENHO)"
              " VALUES (1, 1, 41, 13, 10)"_s);
    const ProdutoItemPedido acucar = f.produto(41);
    SituacaoEstoqueItem editado{true, QString(), false, 10};
    const double disponivel = EstoqueDisponivelItem(*f.dm, 1, 1, param, acucar, editado);
    EXPECT_DOUBLE_EQ(disponivel, 13);

    param.BLOQ_PED_ESTQ_ZER = u"S"_s;
    const EstadoPedido estado;
    EXPECT_TRUE(
        AvaliaEstoqueItem(param, estado, false, 12, disponivel, u"41"_s, u"ACUCAR"_s).passa);

    // A new item, or an order whose status holds no reservation, gets the real stock only.
    SituacaoEstoqueItem novo{true, u"A"_s, true, 0};
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, acucar, novo), 3);
    SituacaoEstoqueItem faturado{true, u"F"_s, false, 10};
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, acucar, faturado), 3);
    SituacaoEstoqueItem emProcesso{true, u"P"_s, false, 10};
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, acucar, emProcesso), 13);
}

TEST(EntradaItemPedido, AvailableStockOfAMasterProductWithoutReservations)
{
    EntradaDb f;
    ParametrosItemPedido param;
    param.HAB_EMPENHO = u"N"_s;
    const SituacaoEstoqueItem novo;
    // No branch row of the master: the product's own ESTOQUE (8).
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, f.produto(70), novo), 8);
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE) VALUES"
              " (1, 1, 71, 25), (1, 2, 71, 99), (1, 1, 70, 1), (1, 1, 41, 6)"_s);
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, f.produto(70), novo), 25);
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, f.produto(41), novo), 6);
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, f.produto(12), novo), 0);
    EXPECT_DOUBLE_EQ(EstoqueFilial(f.db, 1, 2, 71), 99);
    // With reservations the master's real stock is read.
    param.HAB_EMPENHO = u"S"_s;
    EXPECT_DOUBLE_EQ(EstoqueDisponivelItem(*f.dm, 1, 1, param, f.produto(70), novo), 25);
}

struct EstoqueCase {
    const char *nome;
    const char *bloqueio;
    bool liberado;
    int tipoLiberacao;
    bool reverificacao;
    bool kit;
    bool broker;
    double solicitada;
    double disponivel;
    bool passa;
    bool comMensagem;
};

class AvaliaEstoqueTable : public ::testing::TestWithParam<EstoqueCase> {};

TEST_P(AvaliaEstoqueTable, BlocksItemsWithoutStockUnlessReleased)
{
    const EstoqueCase &c = GetParam();
    ParametrosItemPedido param;
    param.BLOQ_PED_ESTQ_ZER = QString::fromLatin1(c.bloqueio);
    param.TIPO_DESBLOQ_PED_ESTOQUE_ZERADO = c.tipoLiberacao;
    EstadoPedido estado;
    estado.DesbloqueioEstoque = c.liberado;
    estado.ComposicaoKitAplicada = c.kit;
    estado.OperacaoBrokerAtiva = c.broker;
    const VerificacaoEstoque r = AvaliaEstoqueItem(param, estado, c.reverificacao, c.solicitada,
                                                   c.disponivel, u"41"_s, u"ACUCAR"_s);
    EXPECT_EQ(r.passa, c.passa) << c.nome;
    EXPECT_EQ(!r.mensagem.isEmpty(), c.comMensagem) << c.nome;
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, AvaliaEstoqueTable,
    ::testing::Values(
        EstoqueCase{"block off", "N", false, 0, false, false, false, 5, 0, true, false},
        EstoqueCase{"enough", "S", false, 0, false, false, false, 5, 5, true, false},
        EstoqueCase{"short", "S", false, 0, false, false, false, 5, 3, false, true},
        // Merely entering a product without stock: the dialog without the message.
        EstoqueCase{"nothing asked, nothing held", "S", false, 0, false, false, false, 0, 0, false,
                    false},
        EstoqueCase{"negative stock", "S", false, 0, false, false, false, 0, -2, false, false},
        EstoqueCase{"released", "S", true, 0, false, false, false, 5, 0, true, false},
        EstoqueCase{"released, re-check of type 0", "S", true, 0, true, false, false, 5, 0, true,
                    false},
        EstoqueCase{"released, entry check of type 1", "S", true, 1, false, false, false, 5, 0,
                    true, false},
        EstoqueCase{"released, re-check of type 1", "S", true, 1, true, false, false, 5, 0, false,
                    true},
        EstoqueCase{"kit wizard applying prices", "S", false, 0, false, true, false, 5, 0, true,
                    false},
        EstoqueCase{"broker wizard driving", "S", false, 0, false, false, true, 5, 0, true,
                    false}));

TEST(EntradaItemPedido, StockMessageNamesProductAndQuantities)
{
    ParametrosItemPedido param;
    param.BLOQ_PED_ESTQ_ZER = u"S"_s;
    const VerificacaoEstoque r =
        AvaliaEstoqueItem(param, EstadoPedido{}, false, 12, 3.5, u"A-001"_s, u"ACUCAR"_s);
    EXPECT_FALSE(r.passa);
    EXPECT_EQ(r.mensagem, u"Produto: A-001-ACUCAR.\rQuantidade no estoque insuficiente.\r"
                          "Qtd Solic.: 12,000\rQtd Estoq.: 3,500"_s);
}

// ------------------------------------------------------------------ quantity

TEST(EntradaItemPedido, ReturnsAreNegativeEverythingElsePositive)
{
    struct Caso {
        const char *tipo;
        double digitada;
        double gravada;
    };
    for (const Caso &c : {Caso{"DEV", 5, -5}, Caso{"DEV", -5, -5}, Caso{"VDA", -5, 5},
                          Caso{"VDA", 5, 5}, Caso{"TRC", -2.5, 2.5}, Caso{"DEV", 0, 0}})
        EXPECT_DOUBLE_EQ(AjustaSinalQuantidade(c.digitada, QString::fromLatin1(c.tipo)), c.gravada)
            << c.tipo << ' ' << c.digitada;
}

ProdutoItemPedido caixaEFardo(double fator, double peQtd)
{
    ProdutoItemPedido p;
    p.UNID = u"UN"_s;
    p.FATORUN = u"FD"_s;
    p.FATOR = fator;
    p.PE_UNID = u"CX "_s;
    p.PE_QTD = peQtd;
    p.FAT_OBRGMULTUNDSAUX = u"S"_s;
    return p;
}

struct UnidadeCase {
    const char *unidade;
    double fator;
    double peQtd;
    double quantidade;
    bool converte;
    const char *unidadeFinal;
    double quantidadeFinal;
};

class ConverteUnidadeTable : public ::testing::TestWithParam<UnidadeCase> {};

TEST_P(ConverteUnidadeTable, ConvertsToTheBaseUnit)
{
    const UnidadeCase &c = GetParam();
    ItemPedido item;
    item.UNID = QString::fromLatin1(c.unidade);
    item.QTD = c.quantidade;
    EXPECT_EQ(ConverteUnidadeItem(item, caixaEFardo(c.fator, c.peQtd)), c.converte);
    EXPECT_EQ(item.UNID, QString::fromLatin1(c.unidadeFinal));
    EXPECT_DOUBLE_EQ(item.QTD, c.quantidadeFinal);
}

INSTANTIATE_TEST_SUITE_P(Entrada, ConverteUnidadeTable,
                         ::testing::Values(UnidadeCase{"FD", 12, 6, 2, true, "UN", 24},
                                           UnidadeCase{"CX", 12, 6, 3, true, "UN", 18},
                                           UnidadeCase{"UN", 12, 6, 3, false, "UN", 3},
                                           UnidadeCase{"PC", 12, 6, 3, false, "PC", 3},
                                           // a factor of 0 does not convert
                                           UnidadeCase{"FD", 0, 6, 3, false, "FD", 3},
                                           // four decimals, half away from zero
                                           UnidadeCase{"FD", 0.333, 6, 1.5, true, "UN", 0.4995},
                                           UnidadeCase{"CX", 12, 0.3333, 1.5, true, "UN", 0.5}));

struct MultiploCase {
    double fator;
    double peQtd;
    double quantidade;
    const char *direitoUsuario;
    bool recusa;
};

class MultiplosTable : public ::testing::TestWithParam<MultiploCase> {};

TEST_P(MultiplosTable, SellsOnlyWholeMultiplesOfTheAuxiliaryUnits)
{
    const MultiploCase &c = GetParam();
    ParametrosItemPedido param;
    param.HAB_FAT_FORAMULTIPLOS_FATOR_PE = QString::fromLatin1(c.direitoUsuario);
    EXPECT_EQ(!ValidaMultiplosItem(c.quantidade, caixaEFardo(c.fator, c.peQtd), param).isEmpty(),
              c.recusa)
        << c.fator << ' ' << c.peQtd << ' ' << c.quantidade;
}

INSTANTIATE_TEST_SUITE_P(
    Entrada, MultiplosTable,
    ::testing::Values(MultiploCase{12, 6, 18, "N", true}, MultiploCase{12, 6, 24, "N", false},
                      MultiploCase{12, 6, -24, "N", false}, MultiploCase{0, 6, 18, "N", false},
                      MultiploCase{0, 6, 20, "N", true}, MultiploCase{0, 0, 7, "N", false},
                      MultiploCase{0.25, 0, 1.5, "N", false}, MultiploCase{0.25, 0, 1.3, "N", true},
                      MultiploCase{12, 6, 18, "S", false}));

TEST(EntradaItemPedido, MultiplesMessageShowsPackingAndFactor)
{
    ParametrosItemPedido param;
    auto p = caixaEFardo(12, 1200);
    p.PE_UNID = u"CX"_s;
    EXPECT_EQ(ValidaMultiplosItem(18, p, param),
              u"Não é permitido o faturamento desta quantidade para este produto.\r"
              "Padrão de Encaixotamento: CX 1.200,000 UN\r"
              "Fator de Conversão: FD 12,000 UN"_s);
    p.FAT_OBRGMULTUNDSAUX = u"N"_s;
    EXPECT_EQ(ValidaMultiplosItem(18, p, param), QString());
}

// ------------------------------------------------------------------ inclusion

TEST(EntradaItemPedido, AlteredOrderKeepsToTheItemLimit)
{
    EstadoPedido estado;
    estado.QtdItensPedido = 5; // an altered order opened with 5 items
    QString mensagem;
    EXPECT_FALSE(IniciaInclusaoItem(estado, false, 5, mensagem));
    EXPECT_EQ(mensagem, u"Alteração do pedido de venda não pode conter mais de 5 itens"_s);
    EXPECT_EQ(estado.QtdItensPedido, 5);
    EXPECT_EQ(estado.InclusaoItem, 0);
    EXPECT_FALSE(estado.BuscaListaPrecoItem);

    --estado.QtdItensPedido; // an item deleted
    EXPECT_TRUE(IniciaInclusaoItem(estado, false, 5, mensagem));
    EXPECT_EQ(mensagem, QString());
    EXPECT_EQ(estado.QtdItensPedido, 5);
    EXPECT_EQ(estado.InclusaoItem, 5);
    EXPECT_TRUE(estado.BuscaListaPrecoItem);

    EXPECT_FALSE(IniciaInclusaoItem(estado, false, 5, mensagem));
    EXPECT_EQ(estado.QtdItensPedido, 5);
}

TEST(EntradaItemPedido, NewOrdersAndUnsetLimitsIncludeFreely)
{
    EstadoPedido novo;
    novo.QtdItensPedido = 40;
    QString mensagem;
    EXPECT_TRUE(IniciaInclusaoItem(novo, true, 5, mensagem));
    EXPECT_EQ(novo.InclusaoItem, 1);
    EXPECT_EQ(novo.QtdItensPedido, 40);

    EstadoPedido alterado;
    alterado.QtdItensPedido = 7;
    EXPECT_TRUE(IniciaInclusaoItem(alterado, false, 0, mensagem));
    EXPECT_EQ(alterado.InclusaoItem, 8);
}

} // namespace
