/*
 * Checks the sales menu from two sides: the in-memory table that maps a caption to a window class
 * with its placement, and the TMENU rows seeded into a database. The caption is the link between
 * them, so it must be unique in the table and appear once among the visible routines. Group
 * headers are rows with ITEM 0 and must not lead to a window. The menu and item numbers are
 * checked too, since rights are looked up by them and not by caption.
 */
#include "commercial/commercial_schema.h"
#include "commercial/sales_menu_catalogue.h"
#include "commercial/sales_menu_table.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/testing/test_database.h"

#include <QPoint>
#include <QSet>
#include <QSize>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;

TEST(SalesMenuTable, OneHundredFiftyCaptionsMatchedExactly)
{
    const QList<LinhaMenuVendas> &tabela = TabelaMenuVendas();
    EXPECT_EQ(tabela.size(), 150);
    // A set drops repeated captions, so reaching the size of the table proves that none repeats.
    // The lookup by caption would otherwise be ambiguous.
    QSet<QString> captions;
    for (const LinhaMenuVendas &l : tabela) {
        EXPECT_FALSE(l.classe.isEmpty()) << l.caption.toStdString();
        captions.insert(l.caption);
    }
    EXPECT_EQ(captions.size(), 150);

    const LinhaMenuVendas *tipos = LinhaMenuVendasPorCaption(u"Tipos de Movimento"_s);
    // Stops the test on a missing caption, since the next lines read through the pointer.
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->classe, u"TfrmTipoMovVenda"_s);
    EXPECT_FALSE(tipos->unica);
    EXPECT_EQ(QPoint(tipos->left, tipos->top), QPoint(10, 40));
    EXPECT_EQ(LinhaMenuVendasPorCaption(u"Cadastro"_s)->classe, u"TfrmListaPreco2"_s);
    EXPECT_EQ(LinhaMenuVendasPorCaption(u"Impressão"_s)->classe, u"TrptImpRotVisitas"_s);
    const LinhaMenuVendas *corte = LinhaMenuVendasPorCaption(u"Corte"_s);
    EXPECT_TRUE(corte->modal && corte->centralizada);
    const LinhaMenuVendas *leao = LinhaMenuVendasPorCaption(u"Leão Jr.(Mate Leão)"_s);
    EXPECT_EQ(QSize(leao->largura, leao->altura), QSize(268, 391));

    // Letter case, accents and groups' captions match nothing.
    for (const QString &other : {u"tipos de movimento"_s, u"Tipos de Movimento "_s, u"Negociacao"_s,
                                 u"Cadastros"_s, u""_s})
        EXPECT_EQ(LinhaMenuVendasPorCaption(other), nullptr) << other.toStdString();
}

TEST(SalesMenuTable, PrintWindowFollowsTheParameter)
{
    // An empty classe with the place (-1, -1) is the expected answer for a parameter that selects
    // no window.
    struct Caso {
        QString vias;
        QString classe;
        QPoint lugar; // left, top
    };
    // Only 1 and 2 select a window, and blanks around the value are ignored. Anything else,
    // including an empty parameter, gives no class instead of falling back to one of the two.
    const Caso casos[] = {{u"1"_s, u"TfrmImpGraficaPedVenda"_s, {240, 0}},
                          {u"2"_s, u"TfrmImpGraficaPedVenda2"_s, {20, 40}},
                          {u" 2 "_s, u"TfrmImpGraficaPedVenda2"_s, {20, 40}},
                          {u"0"_s, QString(), {-1, -1}},
                          {u"3"_s, QString(), {-1, -1}},
                          {QString(), QString(), {-1, -1}}};
    for (const Caso &c : casos) {
        // The result is a row by value, not a pointer as in the caption lookup, so it can be read
        // even when no window was selected.
        const LinhaMenuVendas l = ImpGraficaPedidoPorParametro(c.vias);
        EXPECT_EQ(l.classe, c.classe) << c.vias.toStdString();
        EXPECT_EQ(QPoint(l.left, l.top), c.lugar) << c.vias.toStdString();
    }
    // The second print window is chosen by parameter, so the class list has to include it for it
    // to be known at all.
    EXPECT_TRUE(ClassesMenuVendas().contains(u"TfrmImpGraficaPedVenda2"_s));
    // removeDuplicates returns how many entries it took out, so 0 means that each class is listed
    // once.
    EXPECT_EQ(ClassesMenuVendas().removeDuplicates(), 0);
}

TEST(SalesMenuCatalogue, EveryTableCaptionIsOneVisibleRoutineAndTheRightsKeysHold)
{
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerCommercialSchema}};
    db::Database &db = t.db();
    // The general catalogue is seeded first and the sales menu on top of it, because the last
    // checks need the 'Principal' rows as well as the 'Vendas' ones.
    app::seedMenuCatalogue(db);
    seedSalesMenu(db);
    seedSalesMenu(db); // brought back to the same rows

    QStringList routines;
    // ITEM above 0 leaves out the group headers; the other conditions keep only the routines that
    // are shown.
    QSqlQuery q = db.exec(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Vendas' AND ITEM > 0"
                          " AND ROTINA_VISIVEL = 'S' AND USO_ERP = 'S' AND PRODUTO = 1"_s);
    while (q.next())
        routines << q.value(0).toString();
    // The table's routines and the rows of the order list's own rights.
    EXPECT_EQ(routines.size(), 150 + LinhasDireitosListaPedidos().size());
    // Exactly 1 matters in both directions: 0 would be a routine missing from the menu, and 2 a
    // row duplicated by the repeated seeding.
    for (const LinhaMenuVendas &l : TabelaMenuVendas() + LinhasDireitosListaPedidos())
        EXPECT_EQ(routines.count(l.caption), 1) << l.caption.toStdString();

    QSqlQuery groups = db.exec(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Vendas'"
                               " AND ITEM = 0"_s);
    // A group caption that also existed in the table would open a window where only a branch of
    // the menu is meant.
    while (groups.next())
        EXPECT_EQ(LinhaMenuVendasPorCaption(groups.value(0).toString()), nullptr)
            << groups.value(0).toString().toStdString();

    // The keys the routine windows read their rights from.
    struct Chave {
        int menu;
        int item;
        QString descricao;
    };
    // These pairs must stay fixed: inserting a routine in the middle and shifting the later ones
    // would make a window read the rights of its neighbour. For example, if Feriados left 1/10,
    // the row found there would carry another caption and fail.
    const Chave chaves[] = {{1, 8, u"Supervisor de Vendas"_s},
                            {1, 9, u"Contrato Comercial"_s},
                            {1, 10, u"Feriados"_s},
                            {1, 11, u"Promotor de Vendas"_s},
                            {1, 12, u"Tipos de Movimento"_s},
                            {1, 13, u"Classif. Clientes"_s},
                            {1, 14, u"Motivos de Não Venda"_s},
                            {1, 15, u"Múltiplas Listas por Cidade"_s},
                            {1, 16, u"Clientes(Pré-Cadastro)"_s},
                            {1, 18, u"Clientes(Cliente PDV)"_s},
                            {2, 2, u"Gestão do Pedido"_s},
                            {2, 15, u"Atendimento - Cliente"_s},
                            {7, 1, u"Negociação"_s},
                            {7, 2, u"Preço Dif. por Cliente"_s},
                            {7, 3, u"Preço Negociado por Rede"_s},
                            {9, 1, u"Abertura"_s},
                            {10, 1, u"Cadastro"_s},
                            {13, 6, u"Equipamentos para Exposição"_s},
                            {17, 5, u"Layout do Pedido de Venda"_s}};
    // A pair with no row gives an empty string, so a missing routine fails here as well as a
    // renumbered one.
    for (const Chave &c : chaves)
        EXPECT_EQ(db.scalar(u"SELECT DESCRICAO FROM TMENU WHERE SISTEMA = 'Vendas' AND MENU = ?"
                            " AND ITEM = ?"_s,
                            {c.menu, c.item})
                      .toString(),
                  c.descricao)
            << c.menu << "/" << c.item;
    // Every routine sits under a group header.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM TMENU R WHERE R.SISTEMA = 'Vendas' AND R.ITEM > 0"
                        " AND NOT EXISTS (SELECT 1 FROM TMENU G WHERE G.SISTEMA = R.SISTEMA"
                        " AND G.MENU = R.MENU AND G.ITEM = 0)"_s)
                  .toInt(),
              0);
    // The main tree opens the sales menu by its class.
    QSqlQuery main = db.exec(u"SELECT FORMUL, BPL FROM TMENU WHERE SISTEMA = 'Principal'"
                             " AND DESCRICAO = 'Vendas'"_s);
    // Without this row the class and BPL values below could not be read.
    ASSERT_TRUE(main.next());
    EXPECT_EQ(main.value(0).toString(), u"TF_vendas"_s);
    EXPECT_FALSE(main.value(1).isNull());
    EXPECT_TRUE(ClassesCatalogoVendas().contains(u"TF_vendas"_s));
}
