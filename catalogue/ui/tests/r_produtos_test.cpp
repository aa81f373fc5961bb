#include "catalogue/ui/r_produtos.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRadioButton>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The dump against its expected file beside the tests.
void comparaComEsperado(const QString &dump, const QString &arquivo)
{
    tarvo::testing::expectMatchesGolden(dump, QStringLiteral(TARVO_TEST_DATA "/") + arquivo);
}

// Company 1, branches 1 and 2; two active products of two classes and makers; product 10 has
// stock 25 with a pack ("P.E") of 12.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema}};
    ScriptedMessages boxes;
    std::vector<std::pair<QString, QString>> previews;

    Fixture()
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContext::SetUserData({});
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES"
                " (1, 1, 'MATRIZ'), (1, 2, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CE_PARAMETRO (HAB_CUSTOPORFILIAL) VALUES ('N')"_s);
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES"
                " (1, 1, 'BEBIDAS'), (1, 2, 'GRAOS')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES"
                " (1, 1, 'ZETA'), (1, 2, 'ALFA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, CLASSE,"
                " FABRICANTE, INC_ICM, ESTOQUE, PE_QTD, PE_UNID, VR_COMPRA, VR_VENDA, LUCRO)"
                " VALUES (1, 10, 'SUCO UVA', 'UN', 1, 1, 'S', 25, 12, 'CX', 2, 3, 50),"
                " (1, 20, 'ARROZ 5KG', 'FD', 2, 2, 'S', 10, NULL, NULL, 10, 15, 50)"_s);
        report::setPreviewHook([this](const report::Document &doc, const QString &title) {
            previews.emplace_back(report::dumpPages(doc), title);
        });
    }
    ~Fixture() { report::setPreviewHook({}); }

    QPointer<TR_produtos> window()
    {
        QPointer<TR_produtos> w = new TR_produtos(t.db());
        w->show();
        return w;
    }
};

} // namespace

TEST(TR_produtos, OpensOnEveryBranchWithTheLookupsDisabled)
{
    Fixture f;
    QPointer<TR_produtos> w = f.window();
    EXPECT_EQ(w->windowTitle(), u":: Relatório de Produtos I ::"_s);
    EXPECT_EQ(w->cbbFilial->currentText(), u"000-TODAS"_s);
    EXPECT_GE(w->cbbFilial->count(), 3);
    EXPECT_TRUE(w->rbproduto->isChecked());
    EXPECT_FALSE(w->lcbfabric->isEnabled());
    EXPECT_FALSE(w->lcbclasse->isEnabled());
    EXPECT_EQ(w->lcbclasse->itemText(1), u"BEBIDAS"_s);
    EXPECT_EQ(w->lcbfabric->itemText(1), u"ALFA"_s); // by description

    w->rbfabric->click();
    EXPECT_TRUE(w->lcbfabric->isEnabled());
    EXPECT_FALSE(w->lcbclasse->isEnabled());
    w->lcbfabric->setCurrentIndex(1);
    EXPECT_EQ(w->filtro().fabricante.toInt(), 2);
    w->cbbFilial->setCurrentIndex(2);
    w->rbclasse->click(); // reruns the opening: the branch returns to the first item
    EXPECT_EQ(w->cbbFilial->currentIndex(), 0);
    EXPECT_TRUE(w->lcbclasse->isEnabled());
    EXPECT_FALSE(w->lcbfabric->isEnabled());
    EXPECT_TRUE(w->lcbfabric->currentData().isNull());
    w->rbproduto->click();
    EXPECT_FALSE(w->lcbclasse->isEnabled());
    delete w;
}

TEST(TR_produtos, PackQuantityPrintsWholePacks)
{
    Fixture f;
    QPointer<TR_produtos> w = f.window();
    w->wwrdgQtd->button(2)->click(); // "P.E"
    w->BitBtn1Click();
    ASSERT_EQ(f.previews.size(), 1u);
    const QString &dump = f.previews.front().first;
    EXPECT_EQ(f.previews.front().second, u"Relatório de Produtos I"_s);
    for (const QString &text :
         {u"text Relatório de Produtos I\n"_s, u"text 000-TODAS\n"_s, u"text P.E\n"_s,
          u"text SUCO UVA\n"_s, u"text 2,000\n"_s, u"text CX(12)\n"_s, u"text Total: \n"_s,
          u"text 150,00\n"_s /* cost 50 + 100 */, u"text 225,00\n"_s /* sale 75 + 150 */})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
    EXPECT_TRUE(f.boxes.empty());
    delete w;
}

TEST(TR_produtos, NothingToPrint)
{
    Fixture f;
    QPointer<TR_produtos> w = f.window();
    w->wwrgpTabela->button(1)->click(); // inactive: none
    w->BitBtn1Click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Não existem dados a serem impressos de acordo com"
                                           " os parâmetros estabelecidos"_s});
    EXPECT_TRUE(f.previews.empty());
    delete w;
}

TEST(ImprimeRelProdutos, GroupsByClass)
{
    db::RowSet rows;
    rows.columns = {u"FABRICANTE"_s,  u"INC_ICM"_s,    u"CLASSE"_s,      u"COD_PROD"_s,
                    u"DESCRICAO"_s,   u"DCLASSE"_s,    u"DFABRICANTE"_s, u"VR_VENDA"_s,
                    u"LUCRO"_s,       u"VR_COMPRA"_s,  u"ESTOQUE"_s,     u"UNID"_s,
                    u"TOTAL_VENDA"_s, u"TOTAL_CUSTO"_s};
    rows.rows = {{1, u"S"_s, 1, u"10"_s, u"SUCO UVA"_s, u"BEBIDAS"_s, u"ZETA"_s, 3.0, 50.0, 2.0,
                  25.0, u"UN"_s, 75.0, 50.0},
                 {2, u"N"_s, 2, u"20"_s, u"ARROZ"_s, u"GRAOS"_s, u"ALFA"_s, 15.0, 50.0, 10.0,
                  1234.5, u"FD"_s, 18517.5, 12345.0}};
    const report::Document doc = ImprimeRelProdutos(
        rows, AgrupamentoRelProdutos::Classe,
        {u"002-FILIAL SUL"_s, u"Unid. Padrão"_s, QDateTime(QDate(2026, 12, 17), QTime(8, 0))});
    EXPECT_EQ(doc.setup.widthMm, 297.0);
    const QString dump = report::dumpPages(doc);
    comparaComEsperado(dump, u"rel_produtos_pages.txt"_s);
    EXPECT_EQ(dump.count(u"text Classe:\n"_s), 2);
    for (const QString &text :
         {u"text BEBIDAS\n"_s, u"text GRAOS\n"_s, u"text 1.234,500\n"_s, u"text 18.517,50\n"_s,
          u"text 12.395,00\n"_s, u"text 18.592,50\n"_s, u"text 002-FILIAL SUL\n"_s,
          u"text Unid. Padrão\n"_s, u"text Emissão : 17/12/2026 08:00:00\n"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString() << "\n" << dump.toStdString();
}
