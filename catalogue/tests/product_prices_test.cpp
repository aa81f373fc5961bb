#include "catalogue/product_prices.h"

#include "catalogue/catalogue_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QSqlRecord>

using namespace tarvo;
using namespace tarvo::catalogue;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The closing table as the fiscal area declares it, and the suppliers of purchasing.
const QString kTabelasVizinhas =
    u"CREATE TABLE NF_FECHTO_ESTOQUE (COD_EMP INTEGER NOT NULL, COD_FIL INTEGER NOT NULL,"
    " COD_PROD INTEGER NOT NULL, MES_ANO VARCHAR(7) NOT NULL, SALDO_QTD NUMERIC(15,3),"
    " CUSTO_MEDIO NUMERIC(15,4), SALDO_VALOR NUMERIC(15,2), USUARIO VARCHAR(30),"
    " DATA_HORA TIMESTAMP, PRIMARY KEY (COD_EMP, COD_FIL, COD_PROD, MES_ANO));"
    " CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
    " RAZAO_SOCIAL VARCHAR(50), FANTASIA VARCHAR(40), PRIMARY KEY (COD_EMP, COD_FORN))"_s;

// Company 1, product 10 (active) with branch rows in branches 1 and 2; company 2 has its own
// product 10 and branch row, which nothing here may touch.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema, registerCatalogueSchema},
                   kTabelasVizinhas};
    db::Database &db = t.db();
    db::Dataset produto{db};

    Fixture()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'LOJA DOIS'), (1, 3, 'LOJA TRES'), (2, 1, 'OUTRA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, INC_ICM,"
                " VR_COMPRA, LUCRO, VR_VENDA) VALUES (1, 10, 'ARROZ', 'UN', 'S', 10, 30, 13),"
                " (2, 10, 'OUTRA', 'UN', 'S', 1, 1, 1)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, SITUACAO) VALUES"
                " (1, 1, 10, 'S'), (1, 2, 10, 'S'), (2, 1, 10, 'S')"_s);
        produto.setSql(u"SELECT * FROM CE_PRODUTOS WHERE COD_EMP = 1 AND COD_PROD = 10"_s);
        produto.Open();
    }

    QVariantList linha(const QString &sql)
    {
        QSqlQuery q = db.exec(sql);
        QVariantList values;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i);
        return values;
    }
};

} // namespace

TEST(ProductPrices, MarginCaptionFollowsThePriceFormula)
{
    EXPECT_EQ(LegendaMargemProduto(0), u"* Lucro %"_s);
    EXPECT_EQ(LegendaMargemProduto(1), u"* MarkUp D"_s);
    EXPECT_EQ(LegendaMargemProduto(2), u"* R$ Fixo"_s);
    EXPECT_EQ(LegendaMargemProduto(7), u"* Lucro %"_s);
    EXPECT_FALSE(PrecoPorFilial(u"N"_s));
    EXPECT_TRUE(PrecoPorFilial(u"S"_s));
    EXPECT_TRUE(PrecoPorFilial(QString())); // only 'N' keeps one price for all branches
}

struct RecalcCase {
    int tipo;
    CampoPreco campo;
    double compra, lucro, venda;     // the record before leaving the edit
    double lucroDepois, vendaDepois; // after
};

class ProductPriceRecalculation : public ::testing::TestWithParam<RecalcCase> {};

TEST_P(ProductPriceRecalculation, LeavingAChangedEditRecomputesTheOtherValue)
{
    const RecalcCase c = GetParam();
    Fixture f;
    f.produto.Edit();
    f.produto.FieldByName(u"VR_COMPRA"_s).SetAsFloat(c.compra);
    f.produto.FieldByName(u"LUCRO"_s).SetAsFloat(c.lucro);
    f.produto.FieldByName(u"VR_VENDA"_s).SetAsFloat(c.venda);
    TextosPrecoLembrados lembrados;
    lembrados.iniciaAlteracao(u"1,0000"_s, u"1,00"_s, u"1,000"_s);

    EXPECT_TRUE(SaidaCampoPreco(f.produto, c.campo, u"9,99"_s, lembrados, c.tipo));
    EXPECT_NEAR(f.produto.FieldByName(u"LUCRO"_s).AsFloat(), c.lucroDepois, 0.0001);
    EXPECT_NEAR(f.produto.FieldByName(u"VR_VENDA"_s).AsFloat(), c.vendaDepois, 0.0001);
}

INSTANTIATE_TEST_SUITE_P(EveryFormula, ProductPriceRecalculation,
                         ::testing::Values(
                             // 0: margin on cost.
                             RecalcCase{0, CampoPreco::VrCompra, 10, 30, 0, 30, 13},
                             RecalcCase{0, CampoPreco::Lucro, 7.33, 12.5, 0, 12.5,
                                        8.25}, // 8.24625 rounds up
                             RecalcCase{0, CampoPreco::VrVenda, 10, 0, 15, 50, 15},
                             // 1: mark-up divisor; 100 / 80 = 1.25.
                             RecalcCase{1, CampoPreco::Lucro, 10, 80, 0, 80, 12.5},
                             // 100 / (15 / 10) = 66.66667, kept with the column's 2 decimals.
                             RecalcCase{1, CampoPreco::VrVenda, 10, 0, 15, 66.67, 15},
                             // 2: fixed amount.
                             RecalcCase{2, CampoPreco::VrCompra, 10, 3, 0, 3, 13},
                             RecalcCase{2, CampoPreco::VrVenda, 10, 0, 13, 3, 13},
                             // An input not above 0 leaves the record as it was.
                             RecalcCase{0, CampoPreco::Lucro, 10, 0, 11, 0, 11},
                             RecalcCase{0, CampoPreco::VrVenda, 0, 5, 11, 5, 11}));

TEST(ProductPrices, AnUnchangedTextOrABrowsedRecordRecomputesNothing)
{
    Fixture f;
    TextosPrecoLembrados lembrados;
    lembrados.iniciaAlteracao(u"10,0000"_s, u"30,00"_s, u"13,000"_s);
    // Browsing: nothing, whatever the text.
    EXPECT_FALSE(SaidaCampoPreco(f.produto, CampoPreco::VrCompra, u"11,0000"_s, lembrados, 0));

    f.produto.Edit();
    f.produto.FieldByName(u"VR_VENDA"_s).SetAsFloat(99);
    EXPECT_FALSE(SaidaCampoPreco(f.produto, CampoPreco::VrCompra, u" 10,0000 "_s, lembrados, 0));
    EXPECT_DOUBLE_EQ(f.produto.FieldByName(u"VR_VENDA"_s).AsFloat(), 99);

    // A value shown with thousands differs from its remembered text (kept without ".").
    lembrados.iniciaAlteracao(u"1.234,5000"_s, u"30,00"_s, u"13,000"_s);
    EXPECT_EQ(lembrados.vrCompra, u"1234,5000"_s);
    f.produto.FieldByName(u"VR_COMPRA"_s).SetAsFloat(1234.5);
    EXPECT_TRUE(SaidaCampoPreco(f.produto, CampoPreco::VrCompra, u"1.234,5000"_s, lembrados, 0));
    EXPECT_NEAR(f.produto.FieldByName(u"VR_VENDA"_s).AsFloat(), 1604.85, 0.0001);
}

TEST(ProductPrices, RememberedTextsKeepTheirValueWhenAnEditIsEmpty)
{
    TextosPrecoLembrados lembrados;
    lembrados.iniciaAlteracao(u"  "_s, u"30,00"_s, u""_s);
    EXPECT_TRUE(lembrados.vrCompra.isEmpty());
    lembrados.atualiza(u"2.000,0000"_s, QString(), u"2.600,000"_s);
    EXPECT_EQ(lembrados.vrCompra, u"2000,0000"_s);
    EXPECT_EQ(lembrados.lucro, u"30,00"_s);
    EXPECT_EQ(lembrados.vrVenda, u"2.600,000"_s);
    lembrados.limpa();
    EXPECT_TRUE(lembrados.vrCompra.isEmpty() && lembrados.lucro.isEmpty() &&
                lembrados.vrVenda.isEmpty());
}

TEST(ProductPrices, SituationChoiceStampsAndClearsTheInactivation)
{
    Fixture f;
    const QDate hoje(2026, 3, 9);
    EXPECT_FALSE(AplicaMudancaSituacao(f.produto, u"N"_s, hoje, u"MARIA"_s)); // browsing

    f.produto.Edit();
    EXPECT_TRUE(AplicaMudancaSituacao(f.produto, u"N"_s, hoje, u"MARIA"_s));
    EXPECT_EQ(f.produto.FieldByName(u"INC_ICM"_s).AsString(), u"N"_s);
    EXPECT_EQ(f.produto.FieldByName(u"DT_DESATIVACAO"_s).AsDateTime(),
              QDateTime(hoje, QTime(0, 0)));
    EXPECT_EQ(f.produto.FieldByName(u"USUARIO_INATIVACAO"_s).AsString(), u"MARIA"_s);

    // "Inativo" then "Ativo" before saving leaves no inactivation date or user.
    EXPECT_TRUE(AplicaMudancaSituacao(f.produto, u"S"_s, hoje, u"MARIA"_s));
    EXPECT_EQ(f.produto.FieldByName(u"INC_ICM"_s).AsString(), u"S"_s);
    EXPECT_TRUE(f.produto.FieldByName(u"DT_DESATIVACAO"_s).IsNull());
    EXPECT_TRUE(f.produto.FieldByName(u"USUARIO_INATIVACAO"_s).IsNull());
}

TEST(ProductPrices, SituationWriteTouchesTheProductRowOnlyUnlessTheBranchesAreIncluded)
{
    Fixture f;
    f.db.setFixedClock(QDateTime(QDate(2026, 3, 9), QTime(15, 42, 10)));

    GravaSituacaoProduto(f.db, u"S"_s, 10, 1, u"MARIA"_s);
    EXPECT_EQ(f.linha(u"SELECT INC_ICM, USUARIO_INATIVACAO FROM CE_PRODUTOS WHERE COD_EMP = 1"
                      " AND COD_PROD = 10"_s),
              (QVariantList{u"N"_s, u"MARIA"_s}));
    EXPECT_EQ(db::toDateTime(f.db.scalar(u"SELECT DT_DESATIVACAO FROM CE_PRODUTOS WHERE"
                                         " COD_EMP = 1 AND COD_PROD = 10"_s)),
              QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    EXPECT_EQ(
        f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE SITUACAO = 'S'"_s).toInt(), 3);

    // The other way, with the branch rows: all active again, stamps emptied.
    f.db.exec(u"UPDATE CE_PRODUTOS_FILIAL SET SITUACAO = 'N', USUARIO_INATIVACAO = 'ANA'"
              " WHERE COD_EMP = 1"_s);
    GravaSituacaoProduto(f.db, u"N"_s, 10, 1, u"MARIA"_s, true);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS WHERE COD_EMP = 1 AND"
                          " COD_PROD = 10 AND INC_ICM = 'S' AND DT_DESATIVACAO IS NULL AND"
                          " USUARIO_INATIVACAO IS NULL"_s)
                  .toInt(),
              1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = 1 AND"
                          " SITUACAO = 'S' AND USUARIO_INATIVACAO IS NULL"_s)
                  .toInt(),
              2);
    // Another company's product of the same code is never touched.
    EXPECT_EQ(f.linha(u"SELECT INC_ICM FROM CE_PRODUTOS WHERE COD_EMP = 2"_s),
              QVariantList{u"S"_s});
}

TEST(ProductPrices, RightsAreReadInTheCurrentCompanyWhateverTheCaseOfTheSystem)
{
    Fixture f;
    // User 5: item 17 in company 1 (system spelt in capitals), item 20 only in company 2.
    f.db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM) VALUES"
              " (1, 5, 'ESTOQUES', 1, 17), (2, 5, 'Estoques', 1, 20),"
              " (1, 6, 'Estoques', 1, 20), (1, 6, 'Compras', 1, 17)"_s);

    const PermissoesProduto u5c1 = VerificaPermissoesProduto(f.db, 1, 5);
    EXPECT_TRUE(u5c1.reiniciaEstoque);
    EXPECT_FALSE(u5c1.alteraSituacao); // held in company 2 only

    const PermissoesProduto u5c2 = VerificaPermissoesProduto(f.db, 2, 5);
    EXPECT_FALSE(u5c2.reiniciaEstoque);
    EXPECT_TRUE(u5c2.alteraSituacao);

    const PermissoesProduto u6 = VerificaPermissoesProduto(f.db, 1, 6);
    EXPECT_FALSE(u6.reiniciaEstoque); // another system's item 17
    EXPECT_TRUE(u6.alteraSituacao);
}

TEST(ProductPrices, AverageCostShowsTheLatestClosingOfEachBranch)
{
    Fixture f;
    // Branch 1: three closings, the latest by year then month is 01/2026; branch 2: one;
    // branch 3 has none; company 2's closing is not ours.
    f.db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, SALDO_QTD,"
              " SALDO_VALOR, CUSTO_MEDIO, USUARIO, DATA_HORA) VALUES"
              " (1, 1, 10, '11/2025', 5, 50, 10, 'ANA', NULL),"
              " (1, 1, 10, '01/2026', 8, 96, 12, 'JOSE', '2026-02-01 08:30:00'),"
              " (1, 1, 10, '12/2025', 6, 66, 11, 'ANA', NULL),"
              " (1, 2, 10, '10/2025', 2, 30, 15, 'BIA', NULL),"
              " (2, 1, 10, '02/2026', 1, 1, 1, 'X', NULL)"_s);
    db::Dataset resumo{&f.db, db::Dataset::Kind::Client};
    EXPECT_EQ(CarregaCustoMedioFiliais(f.db, resumo, 1, 10),
              u"Custo Médio - Últimos 12 meses (apenas informativo)"_s);
    ASSERT_EQ(resumo.RecordCount(), 2);
    EXPECT_EQ(resumo.RecNo(), 1);
    EXPECT_EQ(resumo.FieldByName(u"FILIAL"_s).AsString(), u"001 - MATRIZ"_s);
    EXPECT_EQ(resumo.FieldByName(u"MES_ANO"_s).AsString(), u"01/2026"_s);
    EXPECT_DOUBLE_EQ(resumo.FieldByName(u"CUSTO_MEDIO"_s).AsFloat(), 12);
    EXPECT_EQ(resumo.FieldByName(u"USUARIO"_s).AsString(), u"JOSE"_s);
    EXPECT_EQ(resumo.FieldByName(u"DATA_HORA"_s).AsDateTime(),
              QDateTime(QDate(2026, 2, 1), QTime(8, 30)));
    resumo.Next();
    EXPECT_EQ(resumo.FieldByName(u"FILIAL"_s).AsString(), u"002 - LOJA DOIS"_s);
    EXPECT_EQ(resumo.FieldByName(u"MES_ANO"_s).AsString(), u"10/2025"_s);
    EXPECT_TRUE(resumo.FieldByName(u"DATA_HORA"_s).IsNull());

    // Expanding the first branch lists its closings, most recent first.
    resumo.First();
    db::Dataset detalhe{f.db};
    EXPECT_EQ(AbreCustoMedioUltimosMeses(resumo, detalhe), QString());
    ASSERT_EQ(detalhe.RecordCount(), 3);
    EXPECT_EQ(detalhe.FieldByName(u"MES_ANO"_s).AsString(), u"01/2026"_s);
    detalhe.Last();
    EXPECT_EQ(detalhe.FieldByName(u"MES_ANO"_s).AsString(), u"11/2025"_s);

    // Reloading for a product without closings empties the summary and closes the detail.
    EXPECT_EQ(CarregaCustoMedioFiliais(f.db, resumo, 1, 99),
              u"Custo Médio - Últimos 12 meses (apenas informativo)"_s);
    EXPECT_TRUE(resumo.IsEmpty());
    AbreCustoMedioUltimosMeses(resumo, detalhe);
    EXPECT_FALSE(detalhe.Active());
}

TEST(ProductPrices, AverageCostDetailKeepsTwelveMonths)
{
    Fixture f;
    for (int m = 0; m < 14; ++m) {
        const QDate mes = QDate(2025, 1, 1).addMonths(m);
        f.db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                  " CUSTO_MEDIO) VALUES (1, 2, 10, ?, ?)"_s,
                  {mes.toString(u"MM/yyyy"_s), m});
    }
    db::Dataset resumo{&f.db, db::Dataset::Kind::Client};
    CarregaCustoMedioFiliais(f.db, resumo, 1, 10);
    db::Dataset detalhe{f.db};
    AbreCustoMedioUltimosMeses(resumo, detalhe);
    ASSERT_EQ(detalhe.RecordCount(), 12);
    EXPECT_EQ(detalhe.FieldByName(u"MES_ANO"_s).AsString(), u"02/2026"_s);
    detalhe.Last();
    EXPECT_EQ(detalhe.FieldByName(u"MES_ANO"_s).AsString(), u"03/2025"_s);
}

// A failed read of the closings is handed back for the window to show; the detail stays closed.
TEST(ProductPrices, AverageCostDetailReadFailureIsHandedBack)
{
    Fixture f;
    f.db.exec(u"INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO, CUSTO_MEDIO)"
              " VALUES (1, 2, 10, '01/2026', 3)"_s);
    db::Dataset resumo{&f.db, db::Dataset::Kind::Client};
    CarregaCustoMedioFiliais(f.db, resumo, 1, 10);
    ASSERT_FALSE(resumo.IsEmpty());
    f.db.exec(u"DROP TABLE NF_FECHTO_ESTOQUE"_s);
    ScriptedMessages boxes;
    db::Dataset detalhe{f.db};
    EXPECT_TRUE(AbreCustoMedioUltimosMeses(resumo, detalhe)
                    .startsWith(u"Custo Médio - ERRO AO CARREGAR ÚLTIMOS 12 MESES! "
                                "Msg.Original: "_s));
    EXPECT_FALSE(detalhe.Active());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
}

TEST(ProductPrices, AverageCostReadFailureGoesToTheCaption)
{
    Fixture f;
    f.db.exec(u"DROP TABLE NF_FECHTO_ESTOQUE"_s);
    db::Dataset resumo{&f.db, db::Dataset::Kind::Client};
    EXPECT_TRUE(CarregaCustoMedioFiliais(f.db, resumo, 1, 10)
                    .startsWith(u"Custo Médio - ERRO AO PESQUISAR FILIAIS COM CUSTO MÉDIO "
                                "PROCESSADO! Msg.Original: "_s));
}

TEST(ProductPrices, DefaultSupplierMustExistInTheCompany)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, FANTASIA) VALUES (1, 7, 'ACME '),"
              " (2, 8, 'OUTRA')"_s);
    ScriptedMessages boxes;
    QString fantasia = u"antes"_s;
    QString recusa = u"antes"_s;
    EXPECT_TRUE(ValidaFornecedorPadrao(f.db, 1, QString(), fantasia, recusa));
    EXPECT_TRUE(fantasia.isEmpty());
    EXPECT_TRUE(ValidaFornecedorPadrao(f.db, 1, u"0"_s, fantasia, recusa));
    EXPECT_TRUE(ValidaFornecedorPadrao(f.db, 1, u"7"_s, fantasia, recusa));
    EXPECT_EQ(fantasia, u"ACME"_s);
    EXPECT_EQ(recusa, QString());

    for (const QString &codigo : {u"8"_s /* company 2's */, u"x1"_s}) {
        recusa.clear();
        EXPECT_FALSE(ValidaFornecedorPadrao(f.db, 1, codigo, fantasia, recusa));
        EXPECT_EQ(recusa, u"Fornecedor não cadastrado !"_s);
    }
    // The window shows the refusal.
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(fantasia.isEmpty());
}
