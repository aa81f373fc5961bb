#include "sales/tdm_venda.h"

#include "commercial/commercial_schema.h"
#include "commissions/commissions_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "logistics/logistics_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 is current. Company 2 holds rows with the same codes, which must stay untouched.
struct RegistersDb {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, registerSalesSchema,
                    logistics::registerLogisticsSchema, commissions::registerCommissionsSchema}};
    std::unique_ptr<Tdm_venda> dm;

    RegistersDb()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        dm = std::make_unique<Tdm_venda>(t.db());
    }
    ~RegistersDb()
    {
        dm.reset();
        db::TRyApplicationContext::ResetForTesting();
    }
    db::Database &db() { return t.db(); }
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return db().scalar(sql, params);
    }
};

// Runs a post that the rules may abandon: true when it went through.
bool post(db::Dataset &d)
{
    try {
        d.Post();
        return true;
    } catch (const db::AbortError &) {
        return false;
    }
}

// A value as the tests compare it: null apart from every number.
QString shown(const QVariant &v)
{
    return v.isNull() ? u"null"_s : v.toString();
}

// ---------------------------------------------------------------- visit routes

struct RouteCase {
    QVariant type, week, evenOdd;
    const char *message; // nullptr: accepted
    QVariant savedWeek, savedEvenOdd;
};

void PrintTo(const RouteCase &c, std::ostream *os)
{
    *os << "type " << c.type.toString().toStdString() << ", week "
        << c.week.toString().toStdString() << ", even/odd " << c.evenOdd.toString().toStdString();
}

class RouteRules : public ::testing::TestWithParam<RouteCase> {};

TEST_P(RouteRules, CheckedAndClearedByKindOfVisit)
{
    const RouteCase &c = GetParam();
    RegistersDb r;
    ScriptedMessages boxes;
    r.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, CIDADE) VALUES"
                " (1, 20, 'MERCADO BOM', 5)"_s);
    r.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 5, 'LONDRINA')"_s);
    r.db().exec(u"INSERT INTO TROTEIRO_VISITA (COD_EMP, COD_VEND, COD_CLI, VISITA, SEQ_ATEND,"
                " TIPO_VISITA, SEMANA, SEMANA_PAR_IMPAR) VALUES"
                " (1, 10, 20, 'SEGUNDA-FEIRA', 1, 0, NULL, NULL),"
                " (2, 10, 20, 'SEGUNDA-FEIRA', 1, 2, 4, 1)"_s);

    db::Dataset &d = r.dm->adoqryRotVisAjuste;
    d.ParamByName(u"COD_VEND"_s).SetValue(10);
    d.Open();
    ASSERT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(d.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"MERCADO BOM"_s);
    EXPECT_EQ(d.FieldByName(u"CIDADE"_s).AsString(), u"LONDRINA"_s);
    d.Edit();
    d.FieldByName(u"TIPO_VISITA"_s).SetValue(c.type);
    d.FieldByName(u"SEMANA"_s).SetValue(c.week);
    d.FieldByName(u"SEMANA_PAR_IMPAR"_s).SetValue(c.evenOdd);

    const bool posted = post(d);
    const QString row = u"SELECT %1 FROM TROTEIRO_VISITA WHERE COD_EMP = ? AND COD_VEND = 10"_s;
    if (c.message) {
        EXPECT_FALSE(posted);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        EXPECT_EQ(d.State(), db::DatasetState::Edit);
        EXPECT_EQ(r.value(row.arg(u"TIPO_VISITA"_s), {1}).toInt(), 0);
    } else {
        EXPECT_TRUE(posted);
        EXPECT_TRUE(boxes.empty());
        const auto saved = [&](const QString &column) {
            return shown(r.value(row.arg(column), {1}));
        };
        EXPECT_EQ(saved(u"TIPO_VISITA"_s), shown(c.type));
        EXPECT_EQ(saved(u"SEMANA"_s), shown(c.savedWeek));
        EXPECT_EQ(saved(u"SEMANA_PAR_IMPAR"_s), shown(c.savedEvenOdd));
    }
    // The other company's route row never moves.
    EXPECT_EQ(r.value(row.arg(u"SEMANA"_s), {2}).toInt(), 4);
}

INSTANTIATE_TEST_SUITE_P(
    VisitRoutes, RouteRules,
    ::testing::Values(
        // 0: week above 6 refused; 1: week 6 accepted, even/odd emptied.
        RouteCase{2, 7, 1, "A semana não pode ser maior que 6!", {}, {}},
        RouteCase{2, 6, 1, nullptr, 6, {}},
        // 2, 3: a monthly visit needs its week.
        RouteCase{2, 0, 1, "Informe a semana da visita antes de prosseguir!", {}, {}},
        RouteCase{2, {}, {}, "Informe a semana da visita antes de prosseguir!", {}, {}},
        // 4: fortnightly without its weeks; 5, 6: with them (0 is "Par"), the week emptied.
        RouteCase{1, 3, {}, "Informe em quais semanas a visita quinzenal ocorrerá!", {}, {}},
        RouteCase{1, 3, 1, nullptr, {}, 1},
        RouteCase{1, 3, 0, nullptr, {}, 0},
        // 7, 8: weekly (0 or none) empties both.
        RouteCase{0, 3, 1, nullptr, {}, {}},
        RouteCase{{}, 3, 1, nullptr, {}, {}},
        // 9: any other kind is saved as typed.
        RouteCase{5, 9, 1, nullptr, 9, 1}));

// ---------------------------------------------------------------- commission ranges

struct RangeCase {
    QVariant from, to, percent;
    const char *message; // nullptr: accepted
};

void PrintTo(const RangeCase &c, std::ostream *os)
{
    *os << c.from.toString().toStdString() << " to " << c.to.toString().toStdString() << ", "
        << c.percent.toString().toStdString() << "%";
}

class CommissionRanges : public ::testing::TestWithParam<RangeCase> {};

TEST_P(CommissionRanges, CheckedInOrderBeforePost)
{
    const RangeCase &c = GetParam();
    RegistersDb r;
    ScriptedMessages boxes;
    db::Dataset &d = r.dm->adodtsComDescItem;
    d.ParamByName(u"COD_COM"_s).SetValue(3);
    d.ParamByName(u"COD_VEND"_s).SetValue(10);
    d.Open();
    d.Append();
    for (const auto &[field, value] :
         {std::pair{u"COD_EMP"_s, QVariant(1)}, std::pair{u"COD_COM"_s, QVariant(3)},
          std::pair{u"COD_VEND"_s, QVariant(10)}, std::pair{u"COD_COM_IT"_s, QVariant(1)},
          std::pair{u"VR_INI"_s, c.from}, std::pair{u"VR_FIM"_s, c.to},
          std::pair{u"PERC_COM"_s, c.percent}})
        d.FieldByName(field).SetValue(value);

    const bool posted = post(d);
    if (c.message) {
        EXPECT_FALSE(posted);
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(boxes.last().icon, MessageIcon::Information);
        EXPECT_EQ(d.State(), db::DatasetState::Insert);
    } else {
        ASSERT_TRUE(posted);
        EXPECT_TRUE(boxes.empty());
        // The ranges are saved with their rule.
        EXPECT_EQ(r.value(u"SELECT COUNT(*) FROM VD_COMISSAO_VENDDESC_ITEM"_s).toInt(), 0);
        d.ApplyUpdates();
        EXPECT_DOUBLE_EQ(r.value(u"SELECT VR_FIM FROM VD_COMISSAO_VENDDESC_ITEM WHERE COD_EMP = 1"
                                 " AND COD_COM = 3 AND COD_VEND = 10 AND COD_COM_IT = 1"_s)
                             .toDouble(),
                         c.to.toDouble());
    }
}

INSTANTIATE_TEST_SUITE_P(
    DiscountRanges, CommissionRanges,
    ::testing::Values(RangeCase{100, 100, 5, nullptr},
                      RangeCase{100, 99.99, 5, "Valor inicial maior que o final!"},
                      RangeCase{{}, {}, {}, "Informe o valor inicial."},
                      RangeCase{{}, 2, 5, "Informe o valor inicial."},
                      RangeCase{1, {}, {}, "Informe o valor final."},
                      RangeCase{1, 2, {}, "Informe o valor percentual de comissão!"},
                      RangeCase{0, 0.01, 0, nullptr}));

// ---------------------------------------------------------------- registers written back

TEST(RegisterWriteBack, EditingASellerUpdatesOnlyThatSellerOfTheCurrentCompany)
{
    RegistersDb r;
    r.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COM1) VALUES"
                " (1, 10, 'ANA', 2), (1, 11, 'BETO', 3), (2, 10, 'ANA DA FILIAL', 4)"_s);
    db::Dataset &d = r.dm->tbVendedor;
    d.Open();
    ASSERT_EQ(d.RecordCount(), 2);
    ASSERT_TRUE(d.Locate(u"COD_VEND"_s, 10));
    d.Edit();
    d.FieldByName(u"NOME"_s).SetValue(u"ANA MARIA"_s);
    d.Post();

    const QString name = u"SELECT NOME FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s;
    EXPECT_EQ(r.value(name, {1, 10}).toString(), u"ANA MARIA"_s);
    EXPECT_EQ(r.value(name, {1, 11}).toString(), u"BETO"_s);
    EXPECT_EQ(r.value(name, {2, 10}).toString(), u"ANA DA FILIAL"_s);
    // The client dataset keeps the change in memory: nothing is left to apply.
    EXPECT_EQ(d.FieldByName(u"NOME"_s).AsString(), u"ANA MARIA"_s);
    EXPECT_FALSE(d.UpdatesPending());

    // A changed code finds the row by the code it was read with.
    ASSERT_TRUE(d.Locate(u"COD_VEND"_s, 11));
    d.Edit();
    d.FieldByName(u"COD_VEND"_s).SetValue(12);
    d.Post();
    EXPECT_EQ(r.value(name, {1, 12}).toString(), u"BETO"_s);
    EXPECT_TRUE(r.value(name, {1, 11}).isNull());
    EXPECT_EQ(r.value(u"SELECT COUNT(*) FROM VD_VENDEDOR"_s).toInt(), 3);
}

TEST(RegisterWriteBack, InsertAndDeleteGoThroughTheGeneratedStatements)
{
    RegistersDb r;
    r.db().exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG) VALUES (1, 1), (2, 1), (2, 3)"_s);
    db::Dataset &d = r.dm->tbFPG;
    d.Open();
    ASSERT_EQ(d.RecordCount(), 1);

    // A new row belongs to the current company whatever the record said.
    d.Append();
    d.FieldByName(u"COD_EMP"_s).SetValue(2);
    d.FieldByName(u"COD_FPG"_s).SetValue(3);
    d.Post();
    const QString count = u"SELECT COUNT(*) FROM PV_FPG WHERE COD_EMP = ? AND COD_FPG = ?"_s;
    EXPECT_EQ(r.value(count, {1, 3}).toInt(), 1);
    EXPECT_EQ(d.RecordCount(), 2);

    ASSERT_TRUE(d.Locate(u"COD_FPG"_s, 1));
    d.Delete();
    EXPECT_EQ(r.value(count, {1, 1}).toInt(), 0);
    EXPECT_EQ(r.value(count, {2, 1}).toInt(), 1);
    EXPECT_EQ(r.value(count, {2, 3}).toInt(), 1);
    EXPECT_EQ(d.RecordCount(), 1);
}

TEST(RegisterWriteBack, AFailingStatementKeepsNothing)
{
    RegistersDb r;
    r.db().exec(
        u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO) VALUES (1, 1, 'CAIXA 1')"_s);
    db::Dataset &d = r.dm->TbCaixas;
    d.Open();
    // Neither the release passwords nor the sealed SAT code are ever read into the dataset.
    EXPECT_FALSE(d.FindField(u"SENHA_CANC_ITEM"_s));
    EXPECT_FALSE(d.FindField(u"SENHA_DESCONTO_INCOND"_s));
    EXPECT_FALSE(d.FindField(u"SAT_COD_ATIVACAO"_s));
    EXPECT_TRUE(d.FindField(u"SAT_AMBIENTE_OPERACAO"_s));
    d.Append();
    d.FieldByName(u"COD_CAIXA"_s).SetValue(1);
    d.FieldByName(u"DESCRICAO"_s).SetValue(u"REPETIDO"_s);
    EXPECT_THROW(d.Post(), db::DbError);
    EXPECT_EQ(d.State(), db::DatasetState::Insert);
    d.Cancel();
    EXPECT_EQ(d.RecordCount(), 1);
    EXPECT_EQ(r.value(u"SELECT DESCRICAO FROM PV_CAIXAS"_s).toString(), u"CAIXA 1"_s);

    // Edits of the cash desk reach the database the same way.
    d.Edit();
    d.FieldByName(u"DESCRICAO"_s).SetValue(u"CAIXA CENTRAL"_s);
    d.Post();
    EXPECT_EQ(r.value(u"SELECT DESCRICAO FROM PV_CAIXAS"_s).toString(), u"CAIXA CENTRAL"_s);
}

// ---------------------------------------------------------------- calculated fields

TEST(RegisterCalculations, SellerCityIsTheCurrentCompanysCity)
{
    RegistersDb r;
    r.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES"
                " (1, 5, 'CURITIBA'), (2, 5, 'OUTRA CIDADE')"_s);
    r.db().exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, CIDADE) VALUES"
                " (1, 1, 'ANA', 5), (1, 2, 'BETO', 0), (1, 3, 'CAIO', 9), (1, 4, 'DORA', NULL)"_s);
    db::Dataset &d = r.dm->adodtsVendedores;
    d.Open();
    QStringList cities;
    for (d.First(); !d.Eof(); d.Next())
        cities << d.FieldByName(u"NOME"_s).AsString() + u'=' +
                      d.FieldByName(u"DESC_CIDADE"_s).AsString();
    EXPECT_EQ(cities, (QStringList{u"ANA=CURITIBA"_s, u"BETO="_s, u"CAIO="_s, u"DORA="_s}));
}

TEST(RegisterCalculations, BatchesShowSituationItineraryAndVehicleOfTheirCompany)
{
    RegistersDb r;
    r.db().exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO) VALUES"
                " (1, 7, 'VW 24.280'), (2, 7, 'OUTRO CAMINHAO')"_s);
    r.db().exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES"
                " (1, 3, 'CENTRO'), (2, 3, 'OUTRO ROTEIRO')"_s);
    r.db().exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, SITUACAO)"
                " VALUES (1, 1, 3, 7, '0'), (1, 2, 0, 0, '1'), (1, 3, 99, 99, '0'),"
                " (1, 4, NULL, NULL, NULL)"_s);

    db::Dataset &d = r.dm->adodtsCadLote;
    d.Open();
    QStringList rows;
    for (d.First(); !d.Eof(); d.Next())
        rows << QStringList{d.FieldByName(u"SIT"_s).AsString(),
                            d.FieldByName(u"ITNDES"_s).AsString(),
                            d.FieldByName(u"MODELO"_s).AsString()}
                    .join(u'|');
    EXPECT_EQ(rows, (QStringList{u"ABERTO|CENTRO|VW 24.280"_s, u"FECHADO||"_s, u"ABERTO||"_s,
                                 u"||"_s}));

    db::Dataset &plain = r.dm->adodtsCadLotPed;
    plain.Open();
    ASSERT_TRUE(plain.Locate(u"COD_LOTE"_s, 2));
    EXPECT_EQ(plain.FieldByName(u"SIT"_s).AsString(), u"FECHADO"_s);
}

TEST(RegisterCalculations, DeliverySequenceSituationAndSortClearedOnScroll)
{
    RegistersDb r;
    r.db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA) VALUES"
                " (1, 1, 'ZECA'), (1, 2, 'ALFA')"_s);
    r.db().exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_CLI, SITUACAO, COD_LOTE,"
                " SEQ_ENTREGA) VALUES (1, 100, 1, 'F', 4, 1), (1, 101, 2, 'F', 4, 2),"
                " (1, 102, 2, 'A', 4, 3), (1, 103, 2, 'F', 5, 1), (2, 104, 1, 'F', 4, 0)"_s);
    db::Dataset &d = r.dm->adodtsAjuSeq;
    d.ParamByName(u"COD_LOTE"_s).SetValue(4);
    d.Open();
    const auto orders = [&d] {
        QList<int> codes;
        for (int row = 0; row < d.viewRowCount(); ++row)
            codes << d.valueAt(row, d.FieldByName(u"COD_PED"_s)).toInt();
        return codes;
    };
    EXPECT_EQ(orders(), (QList<int>{100, 101}));
    EXPECT_EQ(d.FieldByName(u"NOME_FANTASIA"_s).AsString(), u"ZECA"_s);
    EXPECT_EQ(d.FieldByName(u"DESCR_SITUACAO"_s).AsString(), u"FINALIZADO"_s);

    d.SetIndexFieldNames(u"NOME_FANTASIA"_s);
    EXPECT_EQ(orders(), (QList<int>{101, 100}));
    d.Next();
    EXPECT_TRUE(d.IndexFieldNames().isEmpty());
    EXPECT_EQ(orders(), (QList<int>{100, 101}));

    d.Edit();
    d.FieldByName(u"SITUACAO"_s).SetValue(u"A"_s);
    EXPECT_EQ(d.FieldByName(u"DESCR_SITUACAO"_s).AsString(), u"ABERTO"_s);
    d.FieldByName(u"SITUACAO"_s).SetValue(u"C"_s);
    EXPECT_EQ(d.FieldByName(u"DESCR_SITUACAO"_s).AsString(), QString());
    d.Cancel();
}

} // namespace
