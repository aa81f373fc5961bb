#include "stock/validity_adjustment.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QDateTime kNow(QDate(2026, 3, 15), QTime(10, 0));

// Company 1 with product 10 and batches 12, 112 and 1205; company 2 has batch 12 too.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    sales::registerSalesSchema, inventory::registerInventorySchema,
                    registerStockSchema}};
    Fixture()
    {
        db().setFixedClock(kNow);
        db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                  " (1, 10, 'IOGURTE', 'UN'), (2, 20, 'OUTRA EMPRESA', 'UN')"_s);
        db().exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, COD_FIL, COD_PROD,"
                  " NUM_LOTE, LANC, DT_VALIDADE, SLD_INICIAL, SAIDAS, SLD_FINAL, TIPO_INCLUSAO)"
                  " VALUES (1, 1, 1, 10, 12, 500, ?, 10, 0, 10, 1),"
                  " (2, 1, 1, 10, 112, 501, ?, 10, 0, 10, 1),"
                  " (3, 1, 1, 10, 1205, 502, ?, 10, 0.001, 9.999, 3),"
                  " (4, 2, 1, 20, 12, 503, ?, 10, 0, 10, 1),"
                  " (5, 1, 1, 10, 7, 504, ?, 10, 0, 10, 1)"_s,
                  {QDate(2026, 3, 20), QDate(2026, 3, 15), QDate(2026, 4, 1), QDate(2026, 3, 20),
                   QDate(2026, 3, 1)});
    }
    db::Database &db() { return t.db(); }

    LoteValidade novo(double initial, double outputs)
    {
        LoteValidade l;
        l.codFil = 1;
        l.codProd = 10;
        l.numLote = 900;
        l.lanc = 77;
        l.dtFabricacao = QDate(2026, 3, 1);
        l.dtValidade = QDate(2026, 6, 1);
        l.sldInicial = initial;
        l.saidas = outputs;
        return l;
    }
    QList<int> ids(db::Dataset &list)
    {
        QList<int> out;
        for (list.First(); !list.Eof(); list.Next())
            out << list.FieldByName(u"ID_LOTEVALIDADE"_s).AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }
};

} // namespace

TEST(ValidityAdjustment, FinalBalanceTakesOutputsOfEitherSign)
{
    EXPECT_DOUBLE_EQ(SaldoFinalLote(100, 30), 70);
    EXPECT_DOUBLE_EQ(SaldoFinalLote(100, -30), 70);
    EXPECT_DOUBLE_EQ(SaldoFinalLote(0, 0), 0);
    EXPECT_EQ(DescricaoTipoInclusao(0), u"0 - Manual"_s);
    EXPECT_EQ(DescricaoTipoInclusao(2), u"2 - Lanc. XML"_s);
    EXPECT_EQ(DescricaoTipoInclusao(3), QString());
    EXPECT_EQ(DescricaoTipoInclusao(QVariant()), QString());
}

TEST(ValidityAdjustment, DateChecksOfTheSave)
{
    const QDate today(2026, 3, 15);
    struct Case {
        double initial;
        const char *made, *valid;
        CampoDataLote field;
        const char *message;
    };
    const Case cases[] = {
        {100, "  /  /  ", "01/06/26", CampoDataLote::Fabricacao, "Informe a data de fabricação!"},
        {100, "31/02/26", "01/06/26", CampoDataLote::Fabricacao, "A data 31/02/26 é inválida!"},
        {100, "16/03/26", "01/06/26", CampoDataLote::Fabricacao,
         "A data de fabricação é maior que a data atual!"},
        {100, "01/03/26", "", CampoDataLote::Validade, "Informe a data de validade!"},
        {100, "01/03/26", "99/99/99", CampoDataLote::Validade, "A data 99/99/99 é inválida!"},
        {100, "01/03/26", "14/03/26", CampoDataLote::Validade,
         "A data de validade é menor que a data atual!"},
        {100, "01/03/26", "15/03/26", CampoDataLote::Nenhum, ""}, // expiring today is accepted
        {100, "15/03/26", "15/03/26", CampoDataLote::Nenhum, ""}, // made and expiring the same day
        {0, "", "", CampoDataLote::Nenhum, ""},                   // no quantity, no dates needed
    };
    for (const Case &c : cases) {
        QString message;
        EXPECT_EQ(ValidaDatasLote(c.initial, QString::fromUtf8(c.made), QString::fromUtf8(c.valid),
                                  today, &message),
                  c.field)
            << c.made << " " << c.valid;
        EXPECT_EQ(message, QString::fromUtf8(c.message));
    }
    EXPECT_EQ(LeDataLote(u"01/06/26"_s), QDate(2026, 6, 1));
}

TEST(ValidityAdjustment, RequiredFieldsInOrder)
{
    EXPECT_EQ(CampoObrigatorioLote(true, true, false, false, false),
              u"Filial deve ser preenchido(a) !"_s);
    EXPECT_EQ(CampoObrigatorioLote(false, false, true, true, false),
              u"Cód. Produto deve ser preenchido(a) !"_s);
    EXPECT_EQ(CampoObrigatorioLote(false, false, false, false, true),
              u"Saldo Final deve ser preenchido(a) !"_s);
    EXPECT_EQ(CampoObrigatorioLote(false, false, false, false, false), QString());
}

TEST(ValidityAdjustment, NewBatchGetsTheNextKeyTheStampsAndTheBalance)
{
    Fixture f;
    LoteValidade l = f.novo(100, -30);
    EXPECT_EQ(GravaLote(f.db(), l, 1, u"MARIA"_s), 6);
    const std::optional<LoteValidade> back = CarregaLote(f.db(), 1, 6);
    ASSERT_TRUE(back.has_value());
    EXPECT_DOUBLE_EQ(back->sldFinal, 70);
    EXPECT_DOUBLE_EQ(back->saidas, -30);
    EXPECT_EQ(back->usrCadastro, u"MARIA"_s);
    EXPECT_EQ(back->dtCadastro, kNow);
    EXPECT_EQ(back->tipoInclusao, 0);
    EXPECT_EQ(back->dtFabricacao, QDate(2026, 3, 1));

    LoteValidade altered = *back;
    altered.saidas = 40;
    GravaLote(f.db(), altered, 1, u"JOAO"_s);
    const std::optional<LoteValidade> again = CarregaLote(f.db(), 1, 6);
    EXPECT_DOUBLE_EQ(again->sldFinal, 60);
    EXPECT_EQ(again->usrAlteracao, u"JOAO"_s);
    EXPECT_EQ(again->dtAlteracao, kNow);
    EXPECT_EQ(again->usrCadastro, u"MARIA"_s);
}

TEST(ValidityAdjustment, ProductionBatchCannotBeAltered)
{
    Fixture f;
    LoteValidade pcp = *CarregaLote(f.db(), 1, 3);
    pcp.obs = u"X"_s;
    try {
        GravaLote(f.db(), pcp, 1, u"MARIA"_s);
        ADD_FAILURE() << "altered";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Lote criado pela rotina de Apontamento de Produção - PCP. "
                               "Alteração não permitida."_s);
    }
}

TEST(ValidityAdjustment, DeleteIsRefusedWhenTheBatchHasOutputsOfEitherSign)
{
    Fixture f;
    LoteValidade negative = f.novo(100, -30);
    const int id = GravaLote(f.db(), negative, 1, u"MARIA"_s);
    for (int refused : {id, 3}) { // outputs −30, and 0.001
        try {
            ExcluiLote(f.db(), 1, refused);
            ADD_FAILURE() << "deleted " << refused;
        } catch (const Error &e) {
            EXPECT_EQ(e.message(),
                      u"Não é possível exluir o lote pois o mesmo já possui saídas!"_s);
        }
    }
    ExcluiLote(f.db(), 1, 1);
    EXPECT_FALSE(CarregaLote(f.db(), 1, 1).has_value());
    EXPECT_THROW(ExcluiLote(f.db(), 1, 4), Error); // company 2's
    EXPECT_TRUE(
        f.db().scalar(u"SELECT 1 FROM CE_LOTEVALIDADE WHERE ID_LOTEVALIDADE = 4"_s).isValid());
}

TEST(ValidityAdjustment, SearchesStayInTheCompany)
{
    Fixture f;
    db::Dataset list(f.db());
    const QDate today = kNow.date();
    PesquisaLotes(list, 1, PesquisaLote::NumLote, u"12"_s, true, {}, false);
    EXPECT_EQ(f.ids(list), QList<int>({1, 2, 3}));
    PesquisaLotes(list, 1, PesquisaLote::NumLote, u"12"_s, false, {}, false);
    EXPECT_EQ(f.ids(list), QList<int>({1}));
    PesquisaLotes(list, 1, PesquisaLote::Lancamento, u"502"_s, false, {}, false);
    EXPECT_EQ(f.ids(list), QList<int>({3}));
    PesquisaLotes(list, 1, PesquisaLote::DataValidade, {}, false, QDate(2026, 3, 20), false);
    EXPECT_EQ(f.ids(list), QList<int>({1}));
    PesquisaLotes(list, 1, PesquisaLote::NumLote, {}, false, {}, false, true, today);
    EXPECT_EQ(f.ids(list), QList<int>({1, 2, 3})); // batch 5 expired on 01/03
    PesquisaLotes(list, 1, PesquisaLote::NumLote, {}, false, {}, true);
    EXPECT_EQ(f.ids(list), QList<int>({1, 2, 3, 5}));
    PesquisaLotes(list, 1, PesquisaLote::Produto, u""_s, false, {}, false);
    EXPECT_EQ(list.RecordCount(), 0);
}

TEST(ValidityAdjustment, ProductCheckIsTheCompanys)
{
    Fixture f;
    EXPECT_EQ(ConsultaProdutoLote(f.db(), 1, 10).value_or(QString()), u"IOGURTE"_s);
    EXPECT_FALSE(ConsultaProdutoLote(f.db(), 1, 20).has_value());
}
