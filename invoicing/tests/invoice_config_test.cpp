/*
 * Runs the invoicing lookups and checks against a FiscalDatabase built anew for each test, or for
 * each case where the cases change a parameter. A test writes the rows it needs with plain SQL,
 * calls the function and compares what comes back: a return value, the rows of a dataset, a
 * message box, or how often a supervisor was asked. The literal 1 for company and branch in that
 * SQL matches F::kEmpresa and F::kFilialSP, so the two must change together. Two pieces of state
 * live outside the database, the registered supervisor callback and the default locale, and the
 * tests that set them put them back.
 */
#include "invoicing/negative_stock_release.h"
#include "invoicing/nfe_step_check.h"
#include "invoicing/order_volumes.h"
#include "invoicing/senha_item_saldo_negativo.h"

#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/testing/scripted_messages.h"
#include "invoicing/tests/support/fiscal_fixture.h"

#include <QLocale>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::invoicing::testing::FiscalDatabase;
using F = tarvo::invoicing::testing::FiscalFixture;
using tarvo::testing::ScriptedMessages;

namespace {

TEST(SerieEspecieNF, TheBranchsConfigurationAndZeroForNoSeries)
{
    FiscalDatabase f;
    EXPECT_EQ(invoicing::RetornaSerieNFFilial(f.db(), F::kEmpresa, F::kFilialSP), u"1"_s);
    EXPECT_EQ(invoicing::RetornaSerieNFFilial(f.db(), F::kEmpresa, F::kFilialMG), u"0"_s);
    EXPECT_EQ(invoicing::RetornaSerieNFFilial(f.db(), F::kEmpresa, F::kFilialSemCadastro), u"0"_s);
    EXPECT_EQ(invoicing::RetornaEspecieNFFilial(f.db(), F::kEmpresa, F::kFilialSP), u"NFE"_s);
    // Equality of QString treats null and empty alike, so this accepts either for a branch without
    // a configured species.
    EXPECT_EQ(invoicing::RetornaEspecieNFFilial(f.db(), F::kEmpresa, F::kFilialMG), QString());
}

// Writes an invoice header on branch 1, series '1', with CFOP '5102', which the lookup by number
// joins to the operation table. Columns not named here, such as the protocol and the NF-e status,
// keep the schema's defaults, so tests that depend on them set them afterwards.
void insereNF(db::Database &db, int company, int codLanc, int nf, const char *flag)
{
    db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, FLAG, CFOP, COD_CLI)"
            " VALUES (?, 1, ?, ?, '1', ?, '5102', 2)"_s,
            {company, codLanc, nf, QString::fromLatin1(flag)});
}

TEST(ConsultaNFPorNumero, OneRowPerItemWithTheOperationAndTheUnit)
{
    FiscalDatabase f;
    insereNF(f.db(), F::kEmpresa, 7, 500, "I");
    // A header without items, used below to show that the lookup still returns the invoice itself.
    insereNF(f.db(), F::kEmpresa, 8, 501, "I");
    f.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
                " (1, 1, 7, 1, '100', 3), (1, 1, 7, 2, '200', 4)"_s);
    db::Dataset q(f.db());
    // The number and the series are passed with spaces around them and must still match 500 and
    // '1'.
    invoicing::ConsultaNFPorNumero(q, F::kEmpresa, F::kFilialSP, u" 500 "_s, u" 1"_s);
    ASSERT_EQ(q.RecordCount(), 2);
    q.First();
    EXPECT_EQ(q.FieldByName(u"COD_LANC"_s).AsInteger(), 7);
    EXPECT_EQ(q.FieldByName(u"EST"_s).AsString().trimmed(), u"S"_s);
    EXPECT_EQ(q.FieldByName(u"UNID"_s).AsString().trimmed(), u"UN"_s);
    EXPECT_DOUBLE_EQ(q.FieldByName(u"QTD"_s).AsFloat(), 3);
    invoicing::ConsultaNFPorNumero(q, F::kEmpresa, F::kFilialSP, u"501"_s, u"1"_s);
    ASSERT_EQ(q.RecordCount(), 1); // no items: one row with empty item columns
    EXPECT_TRUE(q.FieldByName(u"PRODUTO"_s).IsNull());
    // The same number asked for company 2 finds nothing, and the rows of the previous call are
    // gone from the reused dataset.
    invoicing::ConsultaNFPorNumero(q, 2, F::kFilialSP, u"500"_s, u"1"_s);
    EXPECT_TRUE(q.IsEmpty());
}

// The invoice found by its number is read by its keys, header, items and products apart, and
// gives what the one joined query of them gave: the same rows in item order, each field of the
// same type, size and scale. Items stored out of order, a product the catalogue does not have,
// codes no product key holds (leading zeros, letters), an invoice without items; and the
// dataset reused for a query of the caller's own opens that query.
TEST(ConsultaNFPorNumero, TheRowsAndFieldsOfTheJoinedQuery)
{
    FiscalDatabase f;
    db::Database &db = f.db();
    insereNF(db, F::kEmpresa, 7, 500, "I");
    insereNF(db, F::kEmpresa, 8, 501, "I");
    // Gives product 200 a unit of its own, so a row that took its unit from the wrong product
    // would differ from the expected one.
    db.exec(u"UPDATE CE_PRODUTOS SET UNID = 'CX' WHERE COD_PROD = 200"_s);
    db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD) VALUES"
            " (1, 1, 7, 3, '200', 1.5), (1, 1, 7, 1, ' 100 ', 3), (1, 1, 7, 5, '999', 2),"
            " (1, 1, 7, 2, '0100', 4), (1, 1, 7, 4, 'ABC', 1)"_s);
    // The dialect supplies the SQL that turns the trimmed text code into an integer, so the
    // expected query runs on whichever engine the test uses.
    const QString codigo = db.dialect().integerCode(u"TRIM(I.PRODUTO)"_s);
    // The reference result. The LEFT JOIN to the items keeps invoice 501 as one row with null item
    // columns, while the INNER JOIN needs the invoice's CFOP to exist in TCFO.
    const QString unida =
        u"SELECT N.NF, N.COD_LANC, N.COD_EMP, N.COD_DIV, N.COD_FIL_DEST, N.SERIE, N.ESPECIE_NF,"
        " N.COD_CLI, N.CFOP, N.FLAG, N.NFE_STATUS, N.NFE_SITUACAO, N.NFE_PROTOCOLO_NFE,"
        " I.PRODUTO, I.QTD, C.EST, P.UNID FROM NF_LANC N"
        " LEFT JOIN NF_LANC_ITEM I ON (I.COD_EMP = N.COD_EMP AND I.COD_DIV = N.COD_DIV"
        " AND I.COD_LANC = N.COD_LANC)"
        " INNER JOIN TCFO C ON (C.COD_EMP = N.COD_EMP AND TRIM(C.COD_FISCAL) = TRIM(N.CFOP))"
        " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
        codigo + u") WHERE N.COD_EMP = ? AND N.COD_DIV = ? AND N.NF = ? ORDER BY I.ITEM"_s;
    // Declared outside the loop on purpose: the second invoice is read into a dataset that already
    // holds the first one's rows, while the reference dataset is new each time.
    db::Dataset q(db);
    for (const int nf : {500, 501}) {
        SCOPED_TRACE(nf);
        db::Dataset esperado(db);
        esperado.setSql(unida);
        esperado.setParams({F::kEmpresa, F::kFilialSP, nf});
        esperado.Open();
        invoicing::ConsultaNFPorNumero(q, F::kEmpresa, F::kFilialSP, QString::number(nf), u"1"_s);
        // Fatal, because the loops below index both datasets with the same column number.
        ASSERT_EQ(q.FieldCount(), esperado.FieldCount());
        for (int c = 0; c < q.FieldCount(); ++c) {
            const db::Field &a = q.Fields(c), &b = esperado.Fields(c);
            EXPECT_EQ(a.FieldName(), b.FieldName());
            EXPECT_EQ(a.DataType(), b.DataType()) << b.FieldName().toStdString();
            EXPECT_EQ(a.Size(), b.Size()) << b.FieldName().toStdString();
            EXPECT_EQ(a.Scale(), b.Scale()) << b.FieldName().toStdString();
        }
        // Also fatal: the row loop tests only q for its end, so equal counts are what keep the
        // reference dataset on a valid row.
        ASSERT_EQ(q.RecordCount(), esperado.RecordCount());
        for (q.First(), esperado.First(); !q.Eof(); q.Next(), esperado.Next())
            for (int c = 0; c < q.FieldCount(); ++c)
                EXPECT_EQ(q.Fields(c).Value(), esperado.Fields(c).Value())
                    << q.RecNo() << " " << q.Fields(c).FieldName().toStdString();
    }
    // The loop ended on invoice 501, so q still holds that single row when it is closed and given
    // another statement, this one without parameters.
    ASSERT_EQ(q.RecordCount(), 1);
    q.Close();
    q.setSql(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = 1 ORDER BY COD_PROD"_s);
    q.Open();
    EXPECT_EQ(q.FieldByName(u"COD_PROD"_s).AsInteger(), 100);
}

TEST(ValidaEtapaNFe, GenerationRefusesAProtocolAndNothingPassesUnreleased)
{
    FiscalDatabase f;
    insereNF(f.db(), F::kEmpresa, 7, 500, "I");
    // There is no WHERE in these updates, so they change every row of NF_LANC. Here the situation
    // stays '1' and only the protocol decides: step 0 is refused with one and accepted once it is
    // NULL.
    f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '1', NFE_PROTOCOLO_NFE = '135240000000001'"_s);
    EXPECT_FALSE(invoicing::ValidaEtapaNFe(f.db(), F::kEmpresa, F::kFilialSP, 500, 0));
    f.db().exec(u"UPDATE NF_LANC SET NFE_PROTOCOLO_NFE = NULL"_s);
    EXPECT_TRUE(invoicing::ValidaEtapaNFe(f.db(), F::kEmpresa, F::kFilialSP, 500, 0));
    // Each row holds the status, situation and protocol with which its step passes, so the
    // invoice's FLAG is the one thing left to decide the result.
    const struct {
        const char *status, *situacao, *protocolo;
        int etapa;
    } passaria[] = {
        {nullptr, "1", nullptr, 0}, {nullptr, "4", nullptr, 1}, {"0", "5", "135240000000001", 2}};
    for (const auto &c : passaria) {
        // A null pointer becomes an empty QVariant instead of an empty string, which keeps "no
        // value" apart from a blank text.
        const auto t = [](const char *v) {
            return v ? QVariant(QString::fromLatin1(v)) : QVariant();
        };
        // FLAG goes back to 'A' on each pass because the previous one left it at 'I'. The step
        // must fail now and succeed after the flag alone is changed.
        f.db().exec(u"UPDATE NF_LANC SET FLAG = 'A', NFE_STATUS = ?, NFE_SITUACAO = ?,"
                    " NFE_PROTOCOLO_NFE = ?"_s,
                    {t(c.status), t(c.situacao), t(c.protocolo)});
        EXPECT_FALSE(invoicing::ValidaEtapaNFe(f.db(), F::kEmpresa, F::kFilialSP, 500, c.etapa))
            << c.etapa;
        f.db().exec(u"UPDATE NF_LANC SET FLAG = 'I'"_s);
        EXPECT_TRUE(invoicing::ValidaEtapaNFe(f.db(), F::kEmpresa, F::kFilialSP, 500, c.etapa))
            << c.etapa;
    }
}

TEST(ValidaTituloNFExistente, OnlyAnInvoiceTitleOfThatNumberAndSeriesBlocks)
{
    FiscalDatabase f;
    ScriptedMessages boxes;
    // Title 500 has the right series but type 'PD', and title 501 is of type 'NF' in series 1. The
    // first two calls each miss on one point, the type or the series, and must return false
    // without a message.
    f.db().exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE) VALUES"
                " (1, 1, 500, 'PD', '1'), (1, 1, 501, 'NF', '1')"_s);
    EXPECT_FALSE(
        invoicing::ValidaTituloNFExistente(f.db(), F::kEmpresa, F::kFilialSP, 500, u"1"_s));
    EXPECT_FALSE(
        invoicing::ValidaTituloNFExistente(f.db(), F::kEmpresa, F::kFilialSP, 501, u"2"_s));
    EXPECT_TRUE(boxes.empty());
    // True means the title blocks the invoice. The series ' 1' matches the stored '1', yet the
    // message prints it as passed, which is where the second space in "série  1" comes from.
    EXPECT_TRUE(
        invoicing::ValidaTituloNFExistente(f.db(), F::kEmpresa, F::kFilialSP, 501, u" 1"_s));
    EXPECT_EQ(boxes.texts(),
              QStringList{u"Não foi possível  gerar a NF. Já existe um titulo com o número 501 do "
                          "tipo NF, com série  1. Favor verificar o módulo Financeiro antes de "
                          "tentar novamente!"_s});
    EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
}

TEST(AbreLancamentoNF, ReopensTheHeaderOnThatEntry)
{
    FiscalDatabase f;
    insereNF(f.db(), F::kEmpresa, 7, 500, "I");
    // The same invoice number under another company, told apart by its entry code 8. The call
    // takes no company, so the entry code alone has to select the row.
    insereNF(f.db(), 2, 8, 500, "A");
    db::Dataset header(f.db());
    invoicing::AbreLancamentoNF(header, 7);
    ASSERT_EQ(header.RecordCount(), 1);
    EXPECT_EQ(header.FieldByName(u"COD_EMP"_s).AsInteger(), 1);
    invoicing::AbreLancamentoNF(header, 8);
    ASSERT_EQ(header.RecordCount(), 1);
    EXPECT_EQ(header.FieldByName(u"FLAG"_s).AsString().trimmed(), u"A"_s);
}

// A supervisor double that answers as told and counts how often it was asked.
class SupervisorRoteirizado {
public:
    // The callback is registered globally and captures this, so the object must stay alive and in
    // place while the release function can be called.
    explicit SupervisorRoteirizado(bool answer)
    {
        invoicing::DefinePedidoLiberacaoItemNegativo([this, answer](db::Database &, int company) {
            ++asked;
            EXPECT_EQ(company, F::kEmpresa);
            return answer;
        });
    }
    // Clears the callback; left registered, it would point to a destroyed object and would also
    // answer in later tests.
    ~SupervisorRoteirizado() { invoicing::DefinePedidoLiberacaoItemNegativo({}); }
    int asked = 0;
};

TEST(LiberaFaturamentoItemSaldoNegativo, TheSupervisorDecidesOnlyWhenTheParameterAsks)
{
    // Only an upper-case 'S' sends the question to the supervisor. With 'N' or 's' the release is
    // granted without asking, even though the double would answer false.
    const struct {
        const char *parametro;
        bool answer;
        bool expected;
        int asked;
    } cases[] = {
        {"N", false, true, 0}, {"s", false, true, 0}, {"S", true, true, 1}, {"S", false, false, 1}};
    for (const auto &c : cases) {
        FiscalDatabase f;
        f.db().exec(u"UPDATE NF_PARAMETROS SET HABFATITESLDNEG = ?"_s,
                    {QString::fromLatin1(c.parametro)});
        // Created inside the loop so that the count starts at zero for each case.
        SupervisorRoteirizado supervisor(c.answer);
        EXPECT_EQ(invoicing::LiberaFaturamentoItemSaldoNegativo(f.db(), F::kEmpresa), c.expected)
            << c.parametro << c.answer;
        EXPECT_EQ(supervisor.asked, c.asked) << c.parametro << c.answer;
    }
}

// Relies on no callback being registered, which the double's destructor ensures after the test
// above.
TEST(LiberaFaturamentoItemSaldoNegativo, NobodyToAskMeansNoRelease)
{
    FiscalDatabase f;
    f.db().exec(u"UPDATE NF_PARAMETROS SET HABFATITESLDNEG = 'S'"_s);
    EXPECT_FALSE(invoicing::LiberaFaturamentoItemSaldoNegativo(f.db(), F::kEmpresa));
}

class QtdVolumePedido : public ::testing::Test {
protected:
    void SetUp() override
    {
        db::Database &db = f.db();
        // Company 2 reuses order number 1 with volume 9, so a sum that ignored the company would
        // show it.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, VOLUME) VALUES"
                " (1, 1, 1, NULL), (1, 2, 1, '4'), (1, 3, 1, NULL), (1, 4, 2, '1,5'),"
                " (2, 1, 1, '9')"_s);
        // Order 1 counts 2 + 3 = 5: a NULL in CANCELADO counts as not cancelled, and the 5 volumes
        // marked 'S' are left out. Order 3 has an item, but with zero volumes.
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, QTD_VOLUMES_IT, CANCELADO)"
                " VALUES (1, 1, 1, 2, 'N'), (1, 1, 2, 3, NULL), (1, 1, 3, 5, 'S'),"
                " (1, 3, 1, 0, 'N')"_s);
    }
    FiscalDatabase f;
};

TEST_F(QtdVolumePedido, TheItemsVolumesElseTheOrdersOwnWithADecimalPoint)
{
    // Whatever the workstation's number format, the text uses a point.
    const QLocale previous;
    // German formatting writes 5,00, so a result built with the default locale would fail the
    // comparison.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Branch 0 takes orders of any branch: orders 4 and 2 give 1.5 + 4 = 5.50. In branch 1, orders
    // 1 and 2 give 5 + 4 = 9.00. Where nothing adds up, as for order 3 or an empty list, the
    // answer is 1.00, not zero.
    const struct {
        const char *name;
        int branch;
        QList<int> orders;
        const char *expected;
    } cases[] = {
        {"items, the cancelled one left out", 1, {1}, "5.00"},
        {"the order's own volume", 1, {2}, "4.00"},
        {"a list adds up", 1, {1, 2}, "9.00"},
        {"nothing counted", 1, {3}, "1.00"},
        {"empty list", 1, {}, "1.00"},
        {"another branch's order is left out", 1, {4}, "1.00"},
        {"every branch, a volume written with a comma", 0, {4, 2}, "5.50"},
        {"an unknown order", 0, {99}, "1.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(invoicing::CalculaQtdVolumePedido(f.db(), F::kEmpresa, c.branch, c.orders),
                  QString::fromLatin1(c.expected))
            << c.name;
    // The default locale belongs to the whole process. The checks above are non-fatal, so a failed
    // case still reaches this line.
    QLocale::setDefault(previous);
}

} // namespace
