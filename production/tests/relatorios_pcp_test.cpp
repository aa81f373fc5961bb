// The registers' printed lists: grouped by branch whatever the list's order, the values masked
// and the item types as text, the count at the end; the trees' print follows the list's search
// and leaves out trees without a post.

#include "production/postos_trabalho.h"
#include "production/relatorio_ordem_producao.h"
#include "production/relatorio_plano_vendas.h"
#include "production/relatorios_pcp.h"

#include "producao_fixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace tarvo;
using namespace tarvo::production;
using namespace tarvo::production::testing;
using namespace Qt::StringLiterals;

namespace {

// A fixed time and user let the tests compare the printed heading word for word, as in "15/03/2026
// 10:00:00" and "ANA".
const EmissaoPcp kEmissao{QDateTime(kHoje, QTime(10, 0)), u"ANA"_s};

// Each printed line: its texts from left to right joined by " | ", pages one after the other.
QStringList linhas(const report::Document &d)
{
    QStringList saida;
    for (const report::Page &p : d.pages) {
        // Both maps sort by key, so the result runs top to bottom and left to right however the
        // elements were added. The multimap keeps texts that start at the same x. A new map for
        // each page stops lines at equal heights on different pages from merging.
        std::map<int, std::multimap<double, QString>> porAltura;
        // Heights are grouped by rounded half millimetres, so small differences of baseline stay
        // on one line: 10.0 and 10.2 mm both give 20, while 10.4 mm gives 21. Empty texts are
        // dropped, so a blank cell leaves no separator behind.
        for (const report::Element &e : p.elements)
            if (e.kind == report::ElementKind::Text && !e.text.isEmpty())
                porAltura[qRound(e.yMm * 2)].emplace(e.xMm, e.text);
        for (const auto &[y, textos] : porAltura) {
            QStringList l;
            for (const auto &[x, t] : textos)
                l << t;
            saida << l.join(u" | "_s);
        }
    }
    return saida;
}

TEST(RelatoriosPcp, PostsPrintByBranchInTheListsOrderWithTheirCount)
{
    ProducaoFixture f;
    // Post 2 gets values unlike the others', so the print must show both words, SIM and NÃO, and a
    // real fraction: 2.5 becomes 2,500 beside 1,000.
    f.db.exec(u"UPDATE PCP_POSTO_TRAB SET ESTOQUE_INTER = 'S', EQUIPE_QTD = 2.5 WHERE"
              " COD_POSTO = 2"_s);
    // The list is by name: FORNO (1), FORNO DOIS (2), MISTURADOR (1).
    const db::RowSet lista = PesquisaPostosTrabalho(f.db, 1, QString(), true, true);
    // In the name order, branch 2's FORNO DOIS stands between two posts of branch 1. Printing the
    // rows as they come would open branch 1 twice; the expected text has it once, with FORNO and
    // MISTURADOR still in the list's order.
    const report::Document d = ImprimePostosTrabalho(lista, kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    // The titles are expected again under each branch, hence the variable used twice below.
    const QString titulos = u"Posto de Trabalho | Estoque Intermediário | Equipe (Qtd de Pessoas)"_s;
    EXPECT_EQ(linhas(d), (QStringList{u":: ERP - Tarvo :: | Data/Hora Emissão : 15/03/2026 10:00:00"_s,
                                      u":: PCP - Postos de Trabalho ::"_s,
                                      u"Usuário Emissão   : ANA"_s,
                                      u"Filial | 1 - FILIAL 1"_s,
                                      titulos,
                                      u"1 | FORNO | NÃO | 1,000"_s,
                                      u"2 | MISTURADOR | SIM | 2,500"_s,
                                      u"Filial | 2 - FILIAL 2"_s,
                                      titulos,
                                      u"3 | FORNO DOIS | NÃO | 1,000"_s,
                                      u"Total de Registros : | 3"_s}));
}

TEST(RelatoriosPcp, ProductsPerPostShowTheItemTypeTextAndTheSwitchesAsWords)
{
    ProducaoFixture f;
    // The arguments are branch, product and post. Branch 2 is inserted first, so the order of
    // insertion can't give the expected grouping by itself.
    f.vinculo(2, 10, 3);
    f.vinculo(1, 10, 1);
    f.vinculo(1, 30, 2);
    // This touches every link, and the next update then changes product 30 alone. In the other
    // order the zeros would wipe out product 30's values.
    f.db.exec(u"UPDATE PCP_PROD_POSTO_TRAB SET SETUP_MIN = 0, CAPAC_PRODUCAO_HR = 0, LOTE_MIN ="
              " 0, ESTAGIO_FINAL = 'S', EXIGE_APONTAMENTO = 'N'"_s);
    // Each switch is the opposite of product 10's, so a swap of the two columns would show:
    // product 10 prints NÃO then SIM, product 30 prints SIM then NÃO.
    f.db.exec(u"UPDATE PCP_PROD_POSTO_TRAB SET TIPO_ITEM = '01', EXIGE_APONTAMENTO = 'S',"
              " ESTAGIO_FINAL = 'N', SETUP_MIN = 15, CAPAC_PRODUCAO_HR = 1200.5, LOTE_MIN = 50"
              " WHERE COD_PROD = 30"_s);
    const db::RowSet lista =
        ExecutaConsultaPcp(f.db, ConsultaProdutosPostoCadastro(1, false, QString(), true, true));
    const report::Document d = ImprimeProdutosPostoTrabalho(lista, kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    EXPECT_GT(d.setup.widthMm, d.setup.heightMm); // landscape
    const QStringList l = linhas(d);
    const qsizetype filial1 = l.indexOf(u"Filial | 1 - FILIAL 1"_s);
    const qsizetype filial2 = l.indexOf(u"Filial | 2 - FILIAL 2"_s);
    // indexOf gives -1 for a missing heading, and the offsets below would then read the wrong
    // lines. The test stops here instead.
    ASSERT_GE(filial1, 0);
    ASSERT_GT(filial2, filial1);
    // The three widest titles take two lines.
    EXPECT_EQ(l.at(filial1 + 1), u"Capac. | Exige | Estágio"_s);
    EXPECT_EQ(l.at(filial1 + 2), u"Produto | Unid | Tipo do Item | Posto de Trabalho | Setup (min)"
                                 " | Prod./Hr | Lote Mínimo | Apont. | Final"_s);
    // The body starts three lines after the branch heading, because the titles take two. The masks
    // show in product 30: 1200.5 prints as 1.200,500 and 50 as 50,000, while the setup minutes
    // stay whole.
    EXPECT_EQ(l.mid(filial1 + 3, 2),
              (QStringList{u"10 | PAO DE QUEIJO | KG | 04-PRODUTO ACABADO | FORNO | 0 | 0,000 |"
                           " 0,000 | NÃO | SIM"_s,
                           u"30 | POLVILHO | KG | 01-MATÉRIA-PRIMA | MISTURADOR | 15 | 1.200,500"
                           " | 50,000 | SIM | NÃO"_s}));
    // The same offset holds in branch 2, so both title lines are repeated there.
    EXPECT_EQ(l.at(filial2 + 3), u"10 | PAO DE QUEIJO | KG | 04-PRODUTO ACABADO | FORNO DOIS | 0 |"
                                 " 0,000 | 0,000 | NÃO | SIM"_s);
    EXPECT_EQ(l.last(), u"Total de Registros : | 3"_s);
}

// Trees 1 and 2 have posts and can be printed; tree 3, of cheese 40, has none. Product 20 is an
// input of tree 1 and the master of tree 2, and cheese 40 is an input of tree 2, so the tests can
// tell a master from an input.
struct ArvoresFixture : ProducaoFixture {
    ArvoresFixture()
    {
        arvore(1, 10, 1, {{20, 2.0}, {30, 0.5}});
        arvore(2, 20, 2, {{40, 1.25}});
        // No post: left out of the print.
        arvore(3, 40, 0, {{30, 1.0}});
    }
    // A posto of 0 is stored as NULL, which is how a tree without a post is made. Product 10 alone
    // is marked as a final product, so the print shows one SIM and one NÃO. Type 'C' comes out as
    // COMPOSIÇÃO.
    void arvore(int cod, int prod, int posto, const QList<std::pair<int, double>> &insumos)
    {
        db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD, UNID,"
                " QTD, TIPO, PROD_FINAL, COD_POSTO) VALUES (1, 1, ?, ?, 'KG', 10, 'C', ?, ?)"_s,
                {cod, prod, prod == 10 ? u"S"_s : u"N"_s,
                 posto == 0 ? QVariant() : QVariant(posto)});
        // One row for each input, with no loss. The quantity is what the print shows with three
        // decimals, so 0.5 becomes 0,500.
        for (const auto &[insumo, qtd] : insumos)
            db.exec(u"INSERT INTO PCP_ARVORE_PRODUTOS_ITENS (COD_EMP, COD_DIV, COD_ARVORE, COD_PROD,"
                    " UNID, QTD, PERDA) VALUES (1, 1, ?, ?, 'KG', ?, 0)"_s,
                    {cod, insumo, qtd});
    }
};

TEST(RelatoriosPcp, TreesPrintTheirInputsUnderTheMasterAndCountTrees)
{
    ArvoresFixture f;
    const report::Document d =
        ImprimeArvoresProdutos(ArvoresParaImpressao(f.db, 1, false, QString(), true, true),
                               kEmissao);
    ASSERT_EQ(d.pages.size(), 1u);
    // These three title lines come back for each tree, since every master is followed by its own
    // data and its own inputs.
    const QString mestre = u"Produto | Posto de Trabalho"_s;
    const QString titulos = u"Unid | Qtd | Estrutura | Prod Final"_s;
    const QString colunas = u"Item | Tipo do Item | Unid | Qtd Padrão"_s;
    // mid(3) skips the three heading lines, whose wording the test of the posts covers. The last
    // line counts 2 trees although three input lines are printed. Tree 3 appears nowhere, neither
    // as a master nor in the count.
    EXPECT_EQ(linhas(d).mid(3), (QStringList{u"Filial | 1 - FILIAL 1"_s,
                                             mestre,
                                             u"10 | PAO DE QUEIJO | FORNO"_s,
                                             titulos,
                                             u"KG | 10,000 | COMPOSIÇÃO | SIM"_s,
                                             colunas,
                                             u"20 | MASSA | 03-PRODUTO EM PROCESSO | KG | 2,000"_s,
                                             u"30 | POLVILHO | 01-MATÉRIA-PRIMA | KG | 0,500"_s,
                                             mestre,
                                             u"20 | MASSA | MISTURADOR"_s,
                                             titulos,
                                             u"KG | 10,000 | COMPOSIÇÃO | NÃO"_s,
                                             colunas,
                                             u"40 | QUEIJO | 01-MATÉRIA-PRIMA | KG | 1,250"_s,
                                             u"Total de Registros : | 2"_s}));
}

TEST(RelatoriosPcp, TreesPrintFollowsTheListsSearch)
{
    ArvoresFixture f;
    const struct {
        bool porCodigo;
        const char16_t *texto;
        bool semelhanca;
        bool todos;
        // Products whose trees are printed, in the order expected; the comparison of the lists
        // checks the order too.
        QList<int> mestres;
    } casos[] = {
        {true, u"20", false, false, {20}},
        {true, u"20", false, true, {10, 20}},
        {false, u"queijo", true, false, {10}}, // QUEIJO's own tree has no post
        {false, u"queijo", false, false, {}},
        {false, u"", false, false, {10, 20}},
        {false, u"%", true, false, {}}, // typed literally
    };
    for (const auto &c : casos) {
        const db::RowSet r = ArvoresParaImpressao(f.db, 1, c.porCodigo,
                                                  QString::fromUtf16(c.texto), c.semelhanca,
                                                  c.todos);
        QList<int> mestres;
        // The print query gives one row for each input, so a master comes back as often as it has
        // inputs. Rows for 10, 10 and 20 become {10, 20}, keeping the order of first appearance.
        for (qsizetype i = 0; i < r.size(); ++i)
            if (!mestres.contains(r.value(i, u"COD_PROD"_s).toInt()))
                mestres << r.value(i, u"COD_PROD"_s).toInt();
        EXPECT_EQ(mestres, c.mestres) << QString::fromUtf16(c.texto).toStdString() << c.todos;
    }
}

// Plan 7 of company 1 (mode 2 over 3 months) with three items; company 2 has a plan 7 too.
struct PlanoFixture : ProducaoFixture {
    PlanoFixture()
    {
        // The plan refers to parameter 2, and this row gives the description printed as "2 -
        // MARCO".
        db.exec(u"INSERT INTO PCP_PARAM (COD_EMP, COD_DIV, COD_PARAM, DESCRICAO, DT_PLANO_INI,"
                " DT_PLANO_FIM) VALUES (1, 1, 2, 'MARCO', ?, ?)"_s,
                {QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // Both companies get plan 7 with the same dates, and just the description differs. A read
        // that forgot the company would mix the two plans.
        for (int empresa : {1, 2})
            db.exec(u"INSERT INTO PCP_PLANO_VENDAS (COD_EMP, COD_DIV, COD_PLANO, DESCRICAO,"
                    " COD_PARAM, DT_INI, DT_FIM, SUGESTAO_QTD, ULT_X_MESES) VALUES (?, 1, 7, ?, 2,"
                    " ?, ?, 2, 3)"_s,
                    {empresa, empresa == 1 ? u"META DE MARCO"_s : u"OUTRA EMPRESA"_s,
                     QDateTime(QDate(2026, 3, 1), QTime()), QDateTime(QDate(2026, 3, 31), QTime())});
        // The quantities are chosen for the totals: 30 + 12.5 + 1000 = 1042.5, and the suggested
        // ones 30 + 800 = 830. Product 20 has suggestion 0 and a NULL suggested quantity, the case
        // where nothing was suggested.
        db.exec(u"INSERT INTO PCP_PLANO_VENDAS_ITENS (COD_EMP, COD_DIV, COD_PLANO, COD_PROD, UNID,"
                " QTD, SUGESTAO_QTD, ULT_X_MESES, QTD_SUGERIDA) VALUES (1, 1, 7, 10, 'KG', 30, 2, 3,"
                " 30), (1, 1, 7, 20, 'KG', 12.5, 0, NULL, NULL), (1, 1, 7, 30, 'KG', 1000, 2, 3,"
                " 800), (2, 1, 7, 40, 'KG', 99, 0, NULL, NULL)"_s);
    }
};

TEST(RelatoriosPcp, TheSalesPlanPrintsItsItemsWithTheirTotal)
{
    PlanoFixture f;
    const db::RowSet itens = PRC_ERP_PCP_CONS_PLANO_VENDAS(f.db, 1, 7);
    // Company 2's item, product 40, must not be among them, so three rows and not four.
    ASSERT_EQ(itens.size(), 3);
    EXPECT_EQ(itens.value(0, u"PLANO_VENDAS"_s).toString(), u"7 - META DE MARCO"_s);
    EXPECT_EQ(itens.value(0, u"PARAM_PRODUCAO"_s).toString(), u"2 - MARCO"_s);
    EXPECT_EQ(itens.value(0, u"FILIAL"_s).toString(), u"1 - FILIAL 1"_s);
    EXPECT_EQ(itens.value(0, u"SUGESTAO_QTD_MESTRE"_s).toString(),
              u"2 - Média de venda nos últimos X meses"_s);
    // The item has its own suggestion, which can differ from the plan's: here 0 against the plan's
    // 2.
    EXPECT_EQ(itens.value(1, u"SUGESTAO_QTD_ITENS"_s).toString(), u"0 - Nenhuma"_s);
    // The missing suggestion stays NULL and isn't turned into a quantity of 0.
    EXPECT_TRUE(itens.value(1, u"QTD_SUGERIDA"_s).isNull());
    EXPECT_EQ(PRC_ERP_PCP_CONS_PLANO_VENDAS(f.db, 2, 7).size(), 1);
    // An unknown plan gives an empty set, not an error.
    EXPECT_TRUE(PRC_ERP_PCP_CONS_PLANO_VENDAS(f.db, 1, 8).isEmpty());

    // The false asks for the short form, printed as "Sintético"; true, further down, gives the
    // form with the suggestion columns.
    const QStringList sintetico = linhas(ImprimePlanoVendas(itens, false, kEmissao));
    const QStringList esperado{u"Plano de Vendas        : 7 - META DE MARCO"_s,
                               u"Parâmetro da Produção  : 2 - MARCO"_s,
                               u"Período: 01/03/2026 à 31/03/2026"_s,
                               u"Sugestão de Quantidade : 2 - Média de venda nos últimos X meses"_s,
                               u"Tipo   : Sintético"_s,
                               u"Produto | Unid | Qtd"_s,
                               u"10 | PAO DE QUEIJO | KG | 30,000"_s,
                               u"20 | MASSA | KG | 12,500"_s,
                               u"30 | POLVILHO | KG | 1.000,000"_s,
                               u"Quantidade Total : | 1.042,500"_s,
                               u"Total de Produtos : | 3"_s};
    // The end of the print is compared as one block, from the plan's line to the count of
    // products, so the order of these eleven lines is fixed as well as their text.
    EXPECT_EQ(sintetico.mid(sintetico.size() - esperado.size()), esperado);
    EXPECT_EQ(sintetico.mid(0, 4), (QStringList{u":: ERP - Tarvo :: | Página            : 1"_s,
                                                u"Data/Hora Emissão : 15/03/2026 10:00:00"_s,
                                                u":: PCP - Plano de Vendas ::"_s,
                                                u"Usuário Emissão   : ANA"_s}));

    const report::Document analitico = ImprimePlanoVendas(itens, true, kEmissao);
    // The two extra columns go with a page wider than it is high.
    EXPECT_GT(analitico.setup.widthMm, analitico.setup.heightMm);
    const QStringList a = linhas(analitico);
    // Just the lines that differ from the short form are looked for, wherever they stand.
    EXPECT_TRUE(a.contains(u"Produto | Unid | Qtd | Qtd Sugerida | Sugestão de Quantidade"_s));
    EXPECT_TRUE(a.contains(u"30 | POLVILHO | KG | 1.000,000 | 800,000 | 2 - Média de venda nos"
                           " últimos X meses"_s));
    // The suggested total is 830,000: product 20's NULL adds nothing and doesn't make the sum
    // NULL.
    EXPECT_TRUE(a.contains(u"Quantidade Total : | 1.042,500 | 830,000"_s));
}

TEST(RelatoriosPcp, TheProductionOrderPrintsOnePagePerProductMade)
{
    // The rows are built by hand, so this test needs no database and covers the layout alone.
    db::RowSet op;
    op.columns = QStringList{u"COD_DIV"_s,   u"COD_OP"_s,      u"DESC_OP"_s,  u"COD_ELAB"_s,
                             u"DESC_ELAB"_s, u"QTD_ELAB"_s,    u"COD_ITEM"_s, u"QTD_ITENS"_s,
                             u"DESC_ITEM"_s, u"razao_social"_s};
    // The values must follow the order of op.columns, since a row is read by the position of its
    // column's name. Branch, order number, order description and company name are the same in each
    // row; the parameters are what varies.
    const auto linha = [&](int elab, const char *descElab, double qtdElab, int item,
                           const char *descItem, double qtdItem) {
        op.rows << QVariantList{1,
                                5,
                                u"FORNADA"_s,
                                elab,
                                QString::fromUtf8(descElab),
                                qtdElab,
                                item,
                                qtdItem,
                                QString::fromUtf8(descItem),
                                u"FILIAL 1"_s};
    };
    // Two rows share product 10 and must land on one page. Starch 30 is in both products, and each
    // page must show its own quantity, 10 and 1250.5.
    linha(10, "PAO DE QUEIJO", 40, 30, "POLVILHO", 10);
    linha(10, "PAO DE QUEIJO", 40, 40, "QUEIJO", 4);
    linha(20, "BISCOITO", 1500, 30, "POLVILHO", 1250.5);
    const report::Document d = ImprimeOrdemProducao(op, 5, kEmissao);
    // Three rows give two pages: a new page follows a change of product, not a new row.
    ASSERT_EQ(d.pages.size(), 2u);
    const QStringList cabecalho{u":: ERP - Tarvo :: | Página            : 1"_s,
                                u"Data/Hora Emissão : 15/03/2026 10:00:00"_s,
                                u":: PCP - Ordem de Produção ::"_s,
                                u"Usuário Emissão   : ANA"_s,
                                u"Filial            : FILIAL 1"_s,
                                u"Ordem de Produção : 5 FORNADA"_s,
                                u"Produto Elaborado | Quantidade"_s};
    const struct {
        // Counted from 0, as in d.pages, while the printed page number starts at 1.
        std::size_t pagina;
        QStringList corpo;
    } casos[] = {
        {0,
         {u"10 | PAO DE QUEIJO | 40,000"_s, u"Itens"_s, u"30 | POLVILHO | 10,000"_s,
          u"40 | QUEIJO | 4,000"_s}},
        {1, {u"20 | BISCOITO | 1.500,000"_s, u"Itens"_s, u"30 | POLVILHO | 1.250,500"_s}},
    };
    for (const auto &c : casos) {
        // A copy of the document holding one page lets linhas return that page's lines alone, so a
        // line on the wrong page is noticed.
        report::Document uma = d;
        uma.pages = {d.pages.at(c.pagina)};
        QStringList esperado = cabecalho;
        // Just the page number changes in the heading; the order and the column titles are
        // expected again on the second page.
        esperado[0] = u":: ERP - Tarvo :: | Página            : %1"_s.arg(c.pagina + 1);
        EXPECT_EQ(linhas(uma), esperado + c.corpo) << c.pagina;
    }

    // No order chosen: order 0 prints the layout without lines.
    const report::Document vazio = ImprimeOrdemProducao(db::RowSet{op.columns, {}}, 0, kEmissao);
    // Without rows there is still one page, with the heading and the product titles but neither
    // "Itens" nor a line below.
    ASSERT_EQ(vazio.pages.size(), 1u);
    QStringList semLinhas = cabecalho;
    // The branch name comes from the rows, so its label stands alone here, with the blanks after
    // the colon kept. The order number comes from the argument and still prints, as 0 with no
    // description.
    semLinhas[4] = u"Filial            : "_s;
    semLinhas[5] = u"Ordem de Produção : 0"_s;
    EXPECT_EQ(linhas(vazio), semLinhas);
}

} // namespace
