// The picking lists and lot prints: which orders they print and move into processing, what the
// product summary and weights count, the box markers, and how lot print II lays orders out on
// its pages.

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/testing/two_workstations.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/romaneio_lote.h"
#include "sales/romaneio_separacao.h"
#include "sales/romaneio_separacao_impressao.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

class RomaneioSeparacaoTest : public ::testing::Test {
protected:
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, commercial::registerCommercialSchema, stock::registerStockSchema,
         sales::registerSalesSchema, pricing::registerPricingSchema,
         receivables::registerReceivablesSchema, logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;

    RomaneioSeparacaoTest()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
        db.exec(u"INSERT INTO VD_PARAMETRO (BLOQ_ALT_EMPROCESSO, TIPOFORMPED) VALUES ('S', '1')"_s);
        for (int emp : {1, 2}) {
            db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (?, 1, 'CURITIBA')"_s,
                    {emp});
            db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                    " (?, 3, 'CARLA', 'S')"_s,
                    {emp});
            db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO)"
                    " VALUES (?, 1, 'VENDA', 'S', 'S')"_s,
                    {emp});
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA,"
                    " CIDADE, BAIRRO) VALUES (?, 7, 'MERCADO SETE LTDA', 'MERCADO SETE', 1,"
                    " 'CENTRO'), (?, 8, 'BAR OITO ME', 'BAR OITO', 1, 'VILA')"_s,
                    {emp, emp});
            db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO, SETOR_ABREV,"
                    " CONS_SEPARACAOCXAPAL) VALUES (?, 1, 'PALETES', 'PAL', 'S'),"
                    " (?, 2, 'MIUDEZAS', 'MIU', 'N')"_s,
                    {emp, emp});
            db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                    " (?, 1, 'ALIMENTOS')"_s,
                    {emp});
            // The bar code column holds another product's code: items match by COD_PROD.
            db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO, UNID,"
                    " COD_SET, CLASSE, PESO_BRUTO, PESO_LIQ, PE_QTD, PE_UNID, FATOR, FATORUN)"
                    " VALUES (?, 100, '200', 'ARROZ 5KG', 'UN', 1, 1, 5.2, 5, 6, 'CX', 2, 'FD'),"
                    " (?, 200, '100', 'BALA', NULL, 2, 1, 0.1, 0.08, NULL, NULL, 0, NULL)"_s,
                    {emp, emp});
        }
    }
    ~RomaneioSeparacaoTest() override
    {
        db::TRyApplicationContext::SetConnections(nullptr);
        db::TRyApplicationContext::ResetForTesting();
    }

    // An order with `itens` items of (product, quantity, unit, cancelled).
    struct Item {
        int produto = 100;
        double qtd = 1;
        QVariant unid = u"UN"_s;
        bool cancelado = false;
    };
    void pedido(int emp, int numero, const QString &situacao, const QList<Item> &itens,
                int cliente = 7)
    {
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, COD_VEND, SITUACAO,"
                " STATUS_PED, TIPO_MOVTO, DATA, DT_ENTREGA, OBS) VALUES (?, ?, 1, ?, 3, ?, 'D', 1,"
                " ?, ?, 'ENTREGAR CEDO')"_s,
                {emp, numero, cliente, situacao, QDateTime(QDate(2026, 12, 17), QTime(9, 0)),
                 QDateTime(QDate(2026, 12, 20), QTime(0, 0))});
        int n = 0;
        for (const Item &i : itens)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, UNID,"
                    " CANCELADO, TIPO_OPER) VALUES (?, ?, ?, ?, ?, ?, ?, 'VDA')"_s,
                    {emp, numero, ++n, QString::number(i.produto), i.qtd, i.unid,
                     i.cancelado ? u"S"_s : u"N"_s});
    }
    void muitos(int numero, int itens, const QString &situacao = u"S"_s)
    {
        pedido(1, numero, situacao, QList<Item>(itens, Item{}));
    }
    QString situacao(int emp, int numero)
    {
        QSqlQuery q = db.exec(u"SELECT SITUACAO FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                              {emp, numero});
        return q.next() ? q.value(0).toString() : QString();
    }
    QList<PedidoRomaneio> impressos(const QString &sit, const FiltroPedidos &f = {})
    {
        SelecaoRomaneio s;
        s.situacao = sit;
        s.filtro = f;
        return PedidosRomaneio(db, 1, s, 2);
    }
};

// Each element's page and top, for the page checks.
struct Posicao {
    int pagina;
    double y;
};
std::optional<Posicao> acha(const report::Document &d, const QString &texto)
{
    for (size_t p = 0; p < d.pages.size(); ++p)
        for (const report::Element &e : d.pages[p].elements)
            if (e.kind == report::ElementKind::Text && e.text == texto)
                return Posicao{int(p) + 1, e.yMm};
    return std::nullopt;
}

} // namespace

TEST_F(RomaneioSeparacaoTest, APickingListMovesExactlyTheOrdersItPrinted)
{
    // Five orders for picking; the customer filter prints three of them.
    for (int n : {10, 11, 12})
        pedido(1, n, u"S"_s, {Item{}}, 7);
    for (int n : {13, 14})
        pedido(1, n, u"S"_s, {Item{}}, 8);
    pedido(2, 10, u"S"_s, {Item{}}, 7); // the other company's order of the same number
    FiltroPedidos f;
    f.cliente = 7;
    const QList<PedidoRomaneio> lista = impressos(u"S"_s, f);
    ASSERT_EQ(NumerosPedidos(lista), (QList<int>{10, 11, 12}));
    // Another desk took order 12 meanwhile: it is left alone.
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'P' WHERE COD_EMP = 1 AND COD_PED = 12"_s);
    const MovimentoRomaneio m =
        MovePedidosImpressos(db, 1, NumerosPedidos(lista), u"S"_s, 4, u"ANA"_s);
    EXPECT_EQ(m.movidos, 2);
    EXPECT_EQ(m.ignorados, 1);
    for (auto [emp, n, sit] : {std::tuple(1, 10, "P"), std::tuple(1, 11, "P"),
                               std::tuple(1, 13, "S"), std::tuple(1, 14, "S"),
                               std::tuple(2, 10, "S")})
        EXPECT_EQ(situacao(emp, n), QString::fromLatin1(sit)) << emp << "/" << n;
    QSqlQuery q = db.exec(u"SELECT COD_USUARIO_EMPROCESSO, USUARIO_EMPROCESSO,"
                          " DT_STATUS_EMPROCESSO FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_PED = 10"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 4);
    EXPECT_EQ(q.value(1).toString(), u"ANA"_s);
    EXPECT_EQ(q.value(2).toDateTime(), QDateTime(QDate(2026, 12, 18), QTime(10, 30)));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(RomaneioSeparacaoTest, AListOfOrdersInProcessMovesNothing)
{
    pedido(1, 10, u"P"_s, {Item{}});
    pedido(1, 11, u"S"_s, {Item{}});
    const QList<PedidoRomaneio> lista = impressos(u"P"_s);
    ASSERT_EQ(NumerosPedidos(lista), QList<int>{10});
    // Even handed an order still for picking, a reprint moves nothing.
    const MovimentoRomaneio m = MovePedidosImpressos(db, 1, {10, 11}, u"P"_s, 4, u"ANA"_s);
    EXPECT_EQ(m.movidos, 0);
    EXPECT_EQ(situacao(1, 11), u"S"_s);
}

TEST_F(RomaneioSeparacaoTest, WithoutOwnerRecordingOnlyTheSituationMoves)
{
    db.exec(u"UPDATE VD_PARAMETRO SET BLOQ_ALT_EMPROCESSO = 'N'"_s);
    pedido(1, 10, u"S"_s, {Item{}});
    EXPECT_EQ(MovePedidosImpressos(db, 1, {10}, u"S"_s, 4, u"ANA"_s).movidos, 1);
    QSqlQuery q = db.exec(u"SELECT SITUACAO, COD_USUARIO_EMPROCESSO FROM PV_PEDIDO"
                          " WHERE COD_EMP = 1 AND COD_PED = 10"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"P"_s);
    EXPECT_TRUE(q.value(1).isNull());
}

TEST_F(RomaneioSeparacaoTest, SummaryAndWeightsCountTheCompanysLiveItemsKeepingNullUnits)
{
    pedido(1, 10, u"S"_s,
           {Item{100, 13}, Item{200, 4, QVariant()}, Item{100, 50, u"UN"_s, true}});
    pedido(1, 11, u"S"_s, {Item{100, 1}, Item{200, 2, QVariant()}});
    pedido(2, 10, u"S"_s, {Item{100, 99}});
    const QList<PedidoRomaneio> lista = impressos(u"S"_s);
    ASSERT_EQ(lista.size(), 2);
    // Cancelled items are not on the list.
    EXPECT_EQ(lista[0].itens.size(), 2);
    EXPECT_DOUBLE_EQ(lista[0].itens[0].PE_QTD, 2);    // 13 of 6 a box
    EXPECT_DOUBLE_EQ(lista[0].itens[0].FATOR_QTD, 6); // 13 of 2 a pack
    EXPECT_EQ(lista[0].itens[0].PE_UND, u"CX"_s);
    EXPECT_DOUBLE_EQ(lista[0].itens[1].PE_QTD, 0);

    const QList<ProdutoRomaneio> p =
        ProdutosRomaneio(lista, false, AgrupamentoProdutos::SetorClasse);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].SETOR, u"MIUDEZAS"_s);
    EXPECT_EQ(p[0].COD_PROD, 200);
    EXPECT_EQ(p[0].UNID, QString()); // the item without unit is kept
    EXPECT_DOUBLE_EQ(p[0].QT, 6);
    EXPECT_EQ(p[1].COD_PROD, 100);
    EXPECT_DOUBLE_EQ(p[1].QT, 14);
    EXPECT_DOUBLE_EQ(p[1].PEQT, 2);
    EXPECT_DOUBLE_EQ(p[1].FCQT, 7);
    EXPECT_DOUBLE_EQ(p[1].PESO_LIQ, 70);

    const PesosRomaneio w = PesosPedidosRomaneio(lista, false);
    EXPECT_DOUBLE_EQ(w.PESO_BRUTO, 14 * 5.2 + 6 * 0.1);
    EXPECT_DOUBLE_EQ(w.PESO_LIQ, 14 * 5 + 6 * 0.08);
    // Box or pallet: only the pallet sector's items.
    EXPECT_DOUBLE_EQ(PesosPedidosRomaneio(lista, true).PESO_LIQ, 70);
    EXPECT_EQ(ProdutosRomaneio(lista, true, AgrupamentoProdutos::ClasseSetor).size(), 1);
}

TEST_F(RomaneioSeparacaoTest, BoxMarkersTakeOneLinePerNineBoxes)
{
    const struct {
        double caixas;
        bool marcacao;
        int linhas;
    } casos[] = {{30, true, 4}, {9, true, 1}, {10, true, 2}, {0, true, 0}, {30, false, 0}};
    for (const auto &c : casos)
        EXPECT_EQ(MarcadoresCaixas(c.caixas, c.marcacao).size(), c.linhas) << c.caixas;
    EXPECT_EQ(MarcadoresCaixas(30, true).last(), u"________  "_s.repeated(3));

    // On the page: the memo lines sit under the item, one Courier line (5.08 mm) apart.
    pedido(1, 10, u"S"_s, {Item{100, 180}, Item{100, 54}}); // 30 and 9 boxes
    const report::Document d =
        MontaRomaneioPedidos(impressos(u"S"_s), CabecalhoRomaneio{}, true, {}, false);
    QList<double> marcas;
    for (const report::Element &e : d.pages[0].elements)
        if (e.text.startsWith(u"________"_s))
            marcas << e.yMm;
    ASSERT_EQ(marcas.size(), 5);
    EXPECT_NEAR(marcas[1] - marcas[0], 5.08, 1e-6);
    EXPECT_NEAR(marcas[3] - marcas[2], 5.08, 1e-6);
    // The second item starts below the first one's four memo lines.
    EXPECT_NEAR(marcas[4] - marcas[3], 6.35 + 5.08, 1e-6);
}

// The list of orders on two pages, against its page dump: the program's own name in the header,
// "n de N" on every page, the seller's and customer's names cut to their columns, and each
// quantity a blank before its unit ("10,000 FD"), with or without prices.
TEST_F(RomaneioSeparacaoTest, TheListOfOrdersReadsWellOnItsPages)
{
    const auto pedidoLongo = [](int numero, int itens) {
        PedidoRomaneio p;
        p.COD_PED = numero;
        p.COD_CLI = 7;
        p.RAZAO_SOCIAL = u"SUPERMERCADO E PADARIA PAO QUENTE DO BAIRRO ALTO LTDA"_s;
        p.NOME_FANTASIA = u"PAO QUENTE DO BAIRRO ALTO"_s;
        p.BAIRRO = u"CENTRO"_s;
        p.CIDADE = u"CURITIBA"_s;
        p.DATA = QDate(2026, 12, 17);
        p.DT_ENTREGA = QDate(2026, 12, 20);
        p.VENDEDOR = u"MARIA APARECIDA DOS SANTOS OLIVEIRA"_s;
        p.APELIDO_TIPO_MOVTO = u"VENDA"_s;
        for (int n = 1; n <= itens; ++n) {
            ItemRomaneio i;
            i.COD_PROD = QString::number(100 + n);
            i.DESCRICAO = u"REFRIGERANTE DE GUARANA GARRAFA PET DE DOIS LITROS E MEIO"_s;
            i.QTD = 10;
            i.UNID = u"FD"_s;
            i.VR_UNIT = 1234.5;
            p.itens << i;
        }
        return p;
    };
    const QList<PedidoRomaneio> pedidos{pedidoLongo(10, 30), pedidoLongo(11, 25)};
    CabecalhoRomaneio cabecalho;
    cabecalho.emissao = QDateTime(QDate(2026, 12, 18), QTime(10, 30));
    cabecalho.usuario = u"ANA"_s;
    cabecalho.situacao = u"S"_s;
    const report::Document d = MontaRomaneioPedidos(pedidos, cabecalho, false, {120.5, 130}, false);
    tarvo::testing::expectMatchesGolden(report::dumpPages(d),
                                        TARVO_TEST_DATA "/romaneio_pedidos_2_paginas.txt"_L1);
    ASSERT_EQ(d.pages.size(), 2u);
    EXPECT_EQ(acha(d, u":: ERP - Tarvo ::"_s)->pagina, 1);
    EXPECT_EQ(acha(d, u"1 de 2"_s)->pagina, 1);
    EXPECT_EQ(acha(d, u"2 de 2"_s)->pagina, 2);
    EXPECT_TRUE(acha(d, u"MARIA APARECIDA"_s)); // 15 Courier 9 characters in 29 mm

    const double folha = 210.0 - 6.35;
    for (const bool comPreco : {false, true}) {
        SCOPED_TRACE(comPreco);
        const report::Document l =
            MontaRomaneioPedidos(pedidos, cabecalho, false, {}, false, comPreco);
        for (const report::Page &pagina : l.pages) {
            const report::Element *quantidade = nullptr;
            for (const report::Element &e : pagina.elements) {
                if (e.kind != report::ElementKind::Text)
                    continue;
                // Courier: 0.6 of the size per character.
                const double largura = e.text.size() * 0.6 * e.font.pointSize * 25.4 / 72;
                const double fim = e.align == report::Align::Left   ? e.xMm + largura
                                   : e.align == report::Align::Center ? e.xMm + (e.widthMm + largura) / 2
                                                                      : e.xMm + e.widthMm;
                EXPECT_LE(fim, folha + 0.01) << e.text.toStdString();
                if (e.widthMm > 0) {
                    EXPECT_LE(largura, e.widthMm + 0.01) << e.text.toStdString();
                }
                if (e.text == u"10,000"_s)
                    quantidade = &e;
                if (e.text == u"FD"_s && quantidade && qAbs(quantidade->yMm - e.yMm) < 0.01) {
                    EXPECT_GE(e.xMm - (quantidade->xMm + quantidade->widthMm), 1.5);
                }
            }
            EXPECT_NE(quantidade, nullptr);
        }
    }
}

TEST_F(RomaneioSeparacaoTest, LotPrintTwoPutsTheOrderAfterALongOneOnANewPage)
{
    // Positions on the paper: the routine's 8 and 140 from the printable area 4 mm in.
    const struct {
        int itens;
        int paginaSegundo;
        double ySegundo; // the rule the block starts with
    } casos[] = {{21, 2, 12}, {20, 1, 144}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.itens);
        db.exec(u"DELETE FROM PV_PED_ITEM"_s);
        db.exec(u"DELETE FROM PV_PEDIDO"_s);
        muitos(10, c.itens);
        muitos(11, 3);
        OpcoesRomaneioLote o;
        const report::Document d = MontaRomaneioLote(impressos(u"S"_s), {}, {}, o);
        const auto segundo = acha(d, u"Número : 11"_s);
        ASSERT_TRUE(segundo);
        EXPECT_EQ(segundo->pagina, c.paginaSegundo);
        EXPECT_NEAR(segundo->y + 3.4 - 5, c.ySegundo, 1e-6);
    }
}

TEST_F(RomaneioSeparacaoTest, ALongOrderInTheLowerHalfGoesOnOnANewPage)
{
    muitos(10, 2);
    muitos(11, 40); // from 140: 40 lines do not fit below
    muitos(12, 1);
    OpcoesRomaneioLote o;
    const report::Document d =
        MontaRomaneioLote(impressos(u"S"_s), {}, {}, o);
    for (size_t p = 0; p < d.pages.size(); ++p)
        for (const report::Element &e : d.pages[p].elements)
            EXPECT_LT(e.yMm + e.heightMm, 297.0 - 5) << p << " " << e.text.toStdString();
    // The order's block is repeated at the top of the next page and its items go on there.
    int blocos = 0;
    for (size_t p = 0; p < d.pages.size(); ++p)
        for (const report::Element &e : d.pages[p].elements)
            if (e.text == u"Número : 11"_s)
                ++blocos;
    EXPECT_EQ(blocos, 2);
    EXPECT_EQ(acha(d, u"Número : 11"_s)->pagina, 1);
    // The continuation page counts its lines afresh: its 16 items leave the lower half free
    // for the next order. The summary follows on a page of its own.
    const auto proximo = acha(d, u"Número : 12"_s);
    EXPECT_EQ(proximo->pagina, 2);
    EXPECT_NEAR(proximo->y + 3.4 - 5, 144, 1e-6);
    EXPECT_EQ(acha(d, u"PRODUTOS PARA SEPARAÇÃO"_s)->pagina, 3);
}

// Two desks print the same orders for picking at once: each order moves once.
TEST_F(RomaneioSeparacaoTest, TwoDesksMoveEachPrintedOrderOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "two workstations need PostgreSQL";
    for (int n = 10; n < 15; ++n)
        pedido(1, n, u"S"_s, {Item{}});
    std::atomic<int> movidos{0};
    tarvo::testing::onTwoWorkstations(t, u"romaneio"_s, [&](int w, db::Database &conn) {
        const MovimentoRomaneio m =
            MovePedidosImpressos(conn, 1, {10, 11, 12, 13, 14}, u"S"_s, w + 1, u"DESK"_s);
        movidos += m.movidos;
        EXPECT_EQ(m.movidos + m.ignorados, 5);
    });
    EXPECT_EQ(movidos.load(), 5);
    QSqlQuery q = db.exec(u"SELECT COUNT(*) FROM PV_PEDIDO WHERE SITUACAO = 'P'"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 5);
}

// List V shows the price and no boxes, with the remark after the items; list VII heads its
// products with the order numbers.
TEST_F(RomaneioSeparacaoTest, ListsFiveAndSevenShowTheirOwnColumns)
{
    pedido(1, 10, u"S"_s, {Item{100, 13}});
    pedido(1, 11, u"S"_s, {Item{100, 1}});
    db.exec(u"UPDATE PV_PED_ITEM SET VR_UNIT = 12.5"_s);
    const QList<PedidoRomaneio> lista = impressos(u"S"_s);
    const report::Document v =
        MontaRomaneioPedidos(lista, CabecalhoRomaneio{}, false, {}, false, true);
    const report::Document i = MontaRomaneioPedidos(lista, CabecalhoRomaneio{}, false, {}, false);
    struct Caso {
        const report::Document *d;
        const char *texto;
        bool tem;
    };
    for (const Caso &c : {Caso{&v, "Preço", true}, Caso{&v, "12,50", true},
                          Caso{&v, "Encaix.", false}, Caso{&v, "Cliente:", true},
                          Caso{&i, "Encaix.", true}, Caso{&i, "Preço", false},
                          Caso{&v, "7 MERCADO SETE", true},
                          Caso{&i, "7 MERCADO SETE LTDA - MERCADO SETE", true}})
        EXPECT_EQ(acha(*c.d, QString::fromUtf8(c.texto)).has_value(), c.tem) << c.texto;
    // V's remark comes below the order's item.
    EXPECT_GT(acha(v, u"ENTREGAR CEDO"_s)->y, acha(v, u"ARROZ 5KG"_s)->y);
    EXPECT_LT(acha(i, u"ENTREGAR CEDO"_s)->y, acha(i, u"ARROZ 5KG"_s)->y);

    const QList<ProdutoRomaneio> p =
        ProdutosRomaneio(lista, false, AgrupamentoProdutos::SetorClasse);
    const report::Document vii = MontaRomaneioProdutos(p, CabecalhoRomaneio{},
                                                       AgrupamentoProdutos::SetorClasse, false, {},
                                                       NumerosPedidos(lista));
    EXPECT_EQ(acha(vii, u"Pedidos: 10 | 11"_s)->pagina, 1);
    EXPECT_FALSE(acha(MontaRomaneioProdutos(p, CabecalhoRomaneio{},
                                            AgrupamentoProdutos::SetorClasse, false, {}),
                      u"Pedidos: 10 | 11"_s));
}

// List IV: a bonus order prints inside the order it belongs to, with the items of both, and
// both move into processing; the list's sort column orders the blocks.
TEST_F(RomaneioSeparacaoTest, LotPrintFourPrintsABonusOrderInsideItsOrder)
{
    pedido(1, 10, u"S"_s, {Item{100, 1}}, 8);
    pedido(1, 11, u"S"_s, {Item{200, 2}}, 8); // order 10's bonus order
    pedido(1, 12, u"S"_s, {Item{100, 3}}, 7);
    db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG) VALUES (1, 11, 10)"_s);
    SelecaoRomaneio s;
    s.situacao = u"S"_s;
    s.bonificacoes = true;
    s.colunaOrdem = u"NOME_CLI"_s; // BAR OITO before MERCADO SETE
    const QList<PedidoRomaneio> lista = PedidosRomaneio(db, 1, s, 2);
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista[0].COD_PED, 10);
    EXPECT_EQ(lista[0].COD_PED_BON, 11);
    ASSERT_EQ(lista[0].itens.size(), 2);
    EXPECT_EQ(lista[0].itens[1].DESCRICAO, u"BALA"_s);
    EXPECT_EQ(NumerosPedidos(lista), (QList<int>{10, 11, 12}));

    OpcoesRomaneioLote o;
    o.modo = 4;
    const report::Document d = MontaRomaneioLote(lista, {}, {}, o);
    EXPECT_TRUE(acha(d, u"Número : 10/11"_s));
    EXPECT_FALSE(acha(d, u"Número : 11"_s));
    EXPECT_EQ(acha(d, u"Número : 12"_s)->pagina, 1);
    EXPECT_TRUE(acha(d, u"Página 1"_s));
    EXPECT_FALSE(acha(d, u"PRODUTOS PARA SEPARAÇÃO"_s));
    EXPECT_EQ(MovePedidosImpressos(db, 1, NumerosPedidos(lista), u"S"_s, 4, u"ANA"_s).movidos, 3);
}

// List VI's small sheet: a description of 36 characters or more takes a second line with
// characters 36 to 60, the item band growing from 9.00 to 13.49 mm; the lot's itinerary shows.
TEST_F(RomaneioSeparacaoTest, ThePickingSheetBreaksLongDescriptions)
{
    db.exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = 'ARROZ AGULHINHA TIPO 1 PACOTE DE 5 KG"
            " MARCA BOA', PROCODBAR = '7891234567895' WHERE COD_PROD = 100"_s);
    db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'ZONA NORTE')"_s);
    db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, SITUACAO) VALUES"
            " (1, 9, 4, '0')"_s);
    pedido(1, 10, u"S"_s, {Item{100, 2}, Item{200, 3}, Item{100, 4}});
    db.exec(u"UPDATE PV_PEDIDO SET COD_LOTE = 9"_s);
    SelecaoRomaneio s;
    s.situacao = u"S"_s;
    s.itinerarioLote = true;
    const QList<PedidoRomaneio> lista = PedidosRomaneio(db, 1, s, 2);
    ASSERT_EQ(lista.size(), 1);
    EXPECT_EQ(lista[0].ITNDES, u"ZONA NORTE"_s);
    const report::Document d = MontaFichaSeparacao(lista, QDateTime(), false);
    EXPECT_DOUBLE_EQ(d.setup.widthMm, 80);
    EXPECT_DOUBLE_EQ(d.setup.heightMm, 105);
    EXPECT_TRUE(acha(d, u"ZONA NORTE"_s));
    QList<double> linhas;
    for (const report::Element &e : d.pages[0].elements)
        if (e.text.startsWith(u"ARROZ AGULHINHA"_s) || e.text == u"BALA"_s)
            linhas << e.yMm;
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_NEAR(linhas[1] - linhas[0], 13.49, 1e-6);
    EXPECT_NEAR(linhas[2] - linhas[1], 9.00, 1e-6);
    EXPECT_TRUE(acha(d, u"KG MARCA BOA"_s)); // characters 36 to 60
    EXPECT_TRUE(acha(d, u"2,00"_s));
    for (const report::Page &p : d.pages)
        for (const report::Element &e : p.elements)
            EXPECT_LE(e.yMm + e.heightMm, 105.0) << e.text.toStdString();
}

// Where the next order goes: III breaks the second order of a page at its 20th item; the compact
// installation puts the second order at 136, breaks a first order every 44 items and prints no
// summary.
TEST_F(RomaneioSeparacaoTest, LotPrintBreaksOfListThreeAndOfTheCompactInstallation)
{
    muitos(10, 2);
    muitos(11, 25);
    const QList<PedidoRomaneio> lista = impressos(u"S"_s);
    const auto paginasDe = [](const report::Document &d, const QString &texto) {
        QList<int> paginas;
        for (size_t p = 0; p < d.pages.size(); ++p)
            for (const report::Element &e : d.pages[p].elements)
                if (e.text == texto)
                    paginas << int(p) + 1;
        return paginas;
    };
    OpcoesRomaneioLote iii;
    iii.modo = 3;
    const report::Document d3 = MontaRomaneioLote(lista, ItensResumoRomaneio(lista), {}, iii);
    EXPECT_EQ(paginasDe(d3, u"Número : 11"_s), (QList<int>{1, 2}));
    EXPECT_EQ(paginasDe(d3, u"PRODUTOS PARA SEPARAÇÃO"_s), QList<int>{3});

    db.exec(u"DELETE FROM PV_PED_ITEM"_s);
    db.exec(u"DELETE FROM PV_PEDIDO"_s);
    muitos(20, 50);
    muitos(21, 1);
    OpcoesRomaneioLote compacta;
    compacta.compacta = true;
    const report::Document dc = MontaRomaneioLote(impressos(u"S"_s), {}, {}, compacta);
    // 44 items, then the order goes on; the next one takes the lower half at 136 (+4).
    EXPECT_EQ(paginasDe(dc, u"Número : 20"_s), (QList<int>{1, 2}));
    const auto proximo = acha(dc, u"Número : 21"_s);
    EXPECT_EQ(proximo->pagina, 2);
    EXPECT_NEAR(proximo->y + 3.4 - 5, 140, 1e-6);
    EXPECT_TRUE(paginasDe(dc, u"PRODUTOS PARA SEPARAÇÃO"_s).isEmpty());
}

// "CXA/PAL": the picking list keeps only items of sectors picked by box or pallet; the lot
// prints skip only items of a sector that is not, and print one whose sector is not found.
TEST_F(RomaneioSeparacaoTest, BoxOrPalletKeepsTheItemsOfItsSectors)
{
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
            " (1, 300, 'SEM SETOR', 'UN')"_s);
    pedido(1, 10, u"S"_s, {Item{100, 1}, Item{200, 1}, Item{300, 1}});
    const QList<PedidoRomaneio> lista = impressos(u"S"_s);
    const report::Document i =
        MontaRomaneioPedidos(lista, CabecalhoRomaneio{}, false, {}, true);
    OpcoesRomaneioLote o;
    o.cxaPal = true;
    const report::Document ii = MontaRomaneioLote(lista, {}, {}, o);
    const struct {
        const report::Document *d;
        const char *produto;
        bool impresso;
    } casos[] = {{&i, "ARROZ 5KG", true},  {&i, "BALA", false},  {&i, "SEM SETOR", false},
                 {&ii, "ARROZ 5KG", true}, {&ii, "BALA", false}, {&ii, "SEM SETOR", true}};
    for (const auto &c : casos)
        EXPECT_EQ(acha(*c.d, QString::fromLatin1(c.produto)).has_value(), c.impresso)
            << (c.d == &i ? "I " : "II ") << c.produto;
}
