/*
 * Exercises the invoicing data module's datasets and the routines around it against a small test
 * database. Most tests insert rows with SQL, open a dataset of the module and read back its
 * calculated fields, or append a row and let the checks that run on Post accept or refuse it. Item
 * tests go through openItemsOf, because the items depend on an open invoice header. Refusals are
 * expected as exceptions, with no message box shown. The remaining tests call the text functions
 * and the insert routines directly and check the returned text or the stored rows.
 */
#include "invoicing/tdm_nf.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoice_rows.h"
#include "invoicing/invoicing_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// The other areas' tables the module's lookups read, as small as the tests need them.
const QString otherAreas = uR"(
CREATE TABLE CE_PRODUTOS (COD_EMP INTEGER NOT NULL, COD_PROD INTEGER NOT NULL,
  CODBARRAS VARCHAR(25), DESCRICAO VARCHAR(60), PRIMARY KEY (COD_EMP, COD_PROD));
CREATE TABLE VD_TIPOMOVTO (COD_EMP INTEGER NOT NULL, COD_TIPO_OP INTEGER NOT NULL,
  APELIDO VARCHAR(40), PRIMARY KEY (COD_EMP, COD_TIPO_OP));
CREATE TABLE TCLIENTES (COD_EMP INTEGER NOT NULL, COD_CLI INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14), ENDERECO VARCHAR(60), NUMERO VARCHAR(6),
  COMPLEMENTO VARCHAR(60), BAIRRO VARCHAR(40), CIDADE INTEGER, CEP VARCHAR(8), UF VARCHAR(2),
  PRIMARY KEY (COD_EMP, COD_CLI));
CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,
  RAZAO_SOCIAL VARCHAR(50), CNPJ VARCHAR(14), UF VARCHAR(2), PRIMARY KEY (COD_EMP, COD_FORN));
)"_s;

class TdmNfTest : public ::testing::Test {
protected:
    // The module is built on t's database, so t must stay declared before dm: members are
    // constructed in declaration order and destroyed in reverse, which keeps the database alive
    // for as long as the module uses it.
    TdmNfTest()
        : t({app::registerAppSchema, invoicing::registerInvoicingSchema}, otherAreas), dm(t.db())
    {
    }
    db::Database &db() { return t.db(); }

    TestDatabase t;
    invoicing::Tdm_nf dm;
};

// The item dataset over the current header, as the invoice routines set it.
void openItemsOf(invoicing::Tdm_nf &dm, int codLanc)
{
    // The header must be open and on its row before the items open. Only the header's COD_LANC is
    // set here; the three parameters of the item query are not, as they follow from the current
    // header.
    dm.tb_lanc.setSql(u"select * from NF_LANC where COD_LANC = :COD_LANC"_s);
    dm.tb_lanc.ParamByName(u"COD_LANC"_s).SetValue(codLanc);
    dm.tb_lanc.Open();
    dm.tb_Lanc_it.setSql(u"select * from NF_LANC_ITEM where COD_EMP = :COD_EMP and COD_DIV = "
                         ":COD_DIV and COD_LANC = :COD_LANC order by ITEM"_s);
    dm.tb_Lanc_it.Open();
}

TEST_F(TdmNfTest, AnItemWithoutQuantityIsNotPostedAndNothingIsSaid)
{
    // The header is invoice 5, a number the item rows below never receive from the test, so
    // finding it in the stored item proves that it came from the header.
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, DATA) VALUES (1, 1, 5, ?)"_s,
              {QDateTime(QDate(2025, 3, 10), QTime(0, 0))});
    openItemsOf(dm, 5);
    // Records message boxes while it is in scope; staying empty proves that the refusal was
    // silent.
    ScriptedMessages boxes;
    dm.tb_Lanc_it.Append();
    dm.tb_Lanc_it.FieldByName(u"ITEM"_s).SetAsInteger(1);
    dm.tb_Lanc_it.FieldByName(u"VR_TOTAL"_s).SetAsFloat(10);
    EXPECT_THROW(dm.tb_Lanc_it.Post(), db::AbortError);
    // The refused row is still pending after the exception. Cancel drops it, so the count sees an
    // empty table and the next Append starts afresh.
    dm.tb_Lanc_it.Cancel();
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM"_s).toInt(), 0);
    EXPECT_TRUE(boxes.empty());

    // The same row with a quantity of 2 is accepted, which pins the earlier refusal on the missing
    // QTD.
    dm.tb_Lanc_it.Append();
    dm.tb_Lanc_it.FieldByName(u"ITEM"_s).SetAsInteger(1);
    dm.tb_Lanc_it.FieldByName(u"VR_TOTAL"_s).SetAsFloat(10);
    dm.tb_Lanc_it.FieldByName(u"QTD"_s).SetAsFloat(2);
    dm.tb_Lanc_it.Post();
    // COD_LANC was not assigned above: the module fills in the header's key when the item is
    // added.
    EXPECT_EQ(db().scalar(u"SELECT COD_LANC FROM NF_LANC_ITEM"_s).toInt(), 5);
}

// The description of an item: the product whose bar code is the item's PRODUTO, else the one
// whose code it is, else nothing; read once while the items stay open.
TEST_F(TdmNfTest, ItemDescriptionByBarcodeThenByCodeReadOncePerOpening)
{
    // Item 1 matches a bar code; item 2's '20' is both the bar code and the code of product 20;
    // item 3 finds product 30 by code, since its bar code is null. Item 4 matches no product, and
    // item 5's product 40 belongs to company 2, so both descriptions stay empty.
    db().exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, CODBARRAS, DESCRICAO) VALUES "
              "(1, 10, '7891000100103', 'ARROZ 5KG'), (1, 20, '20', 'FEIJÃO POR BARRAS'), "
              "(1, 30, NULL, 'ACUCAR'), (2, 40, NULL, 'OUTRA EMPRESA')"_s);
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC) VALUES (1, 1, 1)"_s);
    db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO) VALUES "
              "(1, 1, 1, 1, '7891000100103'), (1, 1, 1, 2, '20'), (1, 1, 1, 3, '30'), "
              "(1, 1, 1, 4, '99'), (1, 1, 1, 5, '40')"_s);
    openItemsOf(dm, 1);
    const QStringList expected = {u"ARROZ 5KG"_s, u"FEIJÃO POR BARRAS"_s, u"ACUCAR"_s, QString(),
                                  QString()};
    for (const QString &description : expected) {
        EXPECT_EQ(dm.tb_Lanc_it.FieldByName(u"DESCRICAO"_s).AsString(), description);
        dm.tb_Lanc_it.Next();
    }

    // The product is renamed behind the open dataset. Going back to the first row still shows the
    // text read earlier; closing and reopening the items discards it and reads the new one.
    db().exec(u"UPDATE CE_PRODUTOS SET DESCRICAO = 'ARROZ 1KG' WHERE COD_PROD = 10"_s);
    dm.tb_Lanc_it.First();
    EXPECT_EQ(dm.tb_Lanc_it.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 5KG"_s);
    dm.tb_Lanc_it.Close();
    dm.tb_Lanc_it.Open();
    EXPECT_EQ(dm.tb_Lanc_it.FieldByName(u"DESCRICAO"_s).AsString(), u"ARROZ 1KG"_s);
}

TEST_F(TdmNfTest, BatchChecksAgainstTheServersTime)
{
    const QDateTime now(QDate(2025, 3, 10), QTime(14, 30, 5));
    // The checks take the current time from the database object, so fixing its clock makes the
    // one-second boundary below repeatable.
    db().setFixedClock(now);
    struct Case {
        QDateTime fabric;
        QDateTime validade;
        QString refusal;
    };
    // Both limits are inclusive. Manufacture at exactly the current time passes and one second
    // later is refused; expiry equal to manufacture passes and one day earlier is refused. The
    // last case has no manufacture date at all, which is refused with its own message.
    const Case cases[] = {
        {now, now.addDays(30), QString()},
        {now.addSecs(1), now.addDays(30), u"Data de Fabricação maior que a data atual!"_s},
        {now.addDays(-2), now.addDays(-2), QString()},
        {now.addDays(-2), now.addDays(-3),
         u"Data de Fabricação deve ser anterior à Data de Validade!"_s},
        {QDateTime(), now, u"Informe a Data de Fabricação!"_s},
    };
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC) VALUES (1, 1, 1)"_s);
    db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, QTD, VR_TOTAL) "
              "VALUES (1, 1, 1, 1, 1, 10)"_s);
    openItemsOf(dm, 1);
    // Opened after the items, because the batches shown are those of the item the dataset stands
    // on.
    dm.tb_Lanc_It_Lote.Open(); // the batches of the current item
    int seq = 0;
    for (const Case &c : cases) {
        ScriptedMessages boxes;
        dm.tb_Lanc_It_Lote.Append();
        // The key is assigned by hand. SEQ advances for refused cases too, so no two cases share a
        // key and the accepted rows end up with SEQ 1 and 3.
        for (const auto &[name, value] : {std::pair{u"COD_EMP"_s, 1},
                                          {u"COD_DIV"_s, 1},
                                          {u"COD_LANC"_s, 1},
                                          {u"ITEM"_s, 1},
                                          {u"SEQ"_s, ++seq}})
            dm.tb_Lanc_It_Lote.FieldByName(name).SetAsInteger(value);
        dm.tb_Lanc_It_Lote.FieldByName(u"LOTE"_s).SetAsString(u"L1"_s);
        dm.tb_Lanc_It_Lote.FieldByName(u"QTD"_s).SetAsFloat(1);
        // An invalid date is not written, so the field stays unset and the missing-date check is
        // the one that answers.
        if (c.fabric.isValid())
            dm.tb_Lanc_It_Lote.FieldByName(u"DT_FABRIC"_s).SetAsDateTime(c.fabric);
        dm.tb_Lanc_It_Lote.FieldByName(u"DT_VALIDADE"_s).SetAsDateTime(c.validade);
        if (c.refusal.isEmpty()) {
            dm.tb_Lanc_It_Lote.Post();
            EXPECT_TRUE(boxes.empty()) << seq;
        } else {
            try {
                dm.tb_Lanc_It_Lote.Post();
                // Records the failure without leaving the block, so the row is still cancelled
                // below and the remaining cases run.
                ADD_FAILURE() << "posted " << seq;
            } catch (const Error &e) {
                EXPECT_EQ(e.message(), c.refusal) << seq;
            }
            // Drops the refused row; otherwise it would still be pending when the next case
            // appends.
            dm.tb_Lanc_It_Lote.Cancel();
            EXPECT_TRUE(boxes.empty()) << seq;
        }
    }
    // Two of the five cases are accepted, the first and the third, and the refused ones must leave
    // nothing behind.
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM_LOTE_MED"_s).toInt(), 2);
}

TEST_F(TdmNfTest, GnreRowWithoutMarkReadsIndefinida)
{
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, UF) VALUES "
              "(1, 7, 'MERCADO BOM', 'MG')"_s);
    const QDateTime saida(QDate(2025, 3, 10), QTime(0, 0));
    // Invoice 100 has ST and a null mark, invoice 101 has ST and mark '1', and invoice 102 has
    // mark '0' but no ST.
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, CPG, DT_SAIDA, "
              "VR_ICMS_SUB, GNRE_ST) VALUES (1, 1, 1, 100, 7, 1, ?, 12.5, NULL), "
              "(1, 1, 2, 101, 7, 1, ?, 3, '1'), (1, 1, 3, 102, 7, 1, ?, 0, '0')"_s,
              {saida, saida, saida});
    // Company, branch, state and departure date select the rows, so they must be set before Open.
    dm.adodtsGnreSt.ParamByName(u"pCOD_EMP"_s).SetValue(1);
    dm.adodtsGnreSt.ParamByName(u"pCOD_DIV"_s).SetValue(1);
    dm.adodtsGnreSt.ParamByName(u"pUF"_s).SetValue(u"MG"_s);
    dm.adodtsGnreSt.ParamByName(u"pDATA"_s).SetValue(saida);
    dm.adodtsGnreSt.Open();
    // An ASSERT, because the reads below rely on there being a first and a second row.
    ASSERT_EQ(dm.adodtsGnreSt.RecordCount(), 2); // the invoice without ST is left out
    EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"SIT_GNRE"_s).AsString(), u"INDEFINIDA"_s);
    EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"RAZAO_SOCIAL_DEST"_s).AsString(), u"MERCADO BOM"_s);
    dm.adodtsGnreSt.Next();
    EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"SIT_GNRE"_s).AsString(), u"IMPRESSA"_s);
    // The row marked '0' is not in the list, so that text is checked by calling the function
    // itself.
    EXPECT_EQ(invoicing::SituacaoGnre(u"0"_s), u"NÃO IMPRESSA"_s);
}

// A return to supplier 7 (RJ) on payment term 99 holds the supplier's code where customer 7
// (MG) would be: its ST guide is listed under the supplier's state, with the supplier's name.
TEST_F(TdmNfTest, GnreOfAnInvoiceToASupplierIsListedUnderTheSuppliersState)
{
    // Customer and supplier share code 7 on purpose: the code alone cannot tell whose name, CNPJ
    // and state belong to the invoice, and the payment term has to decide.
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, UF) VALUES "
              "(1, 7, 'MERCADO BOM', '11111111000191', 'MG')"_s);
    db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, UF) VALUES "
              "(1, 7, 'FABRICA RIO', '22333444000190', 'RJ')"_s);
    const QDateTime saida(QDate(2025, 3, 10), QTime(0, 0));
    db().exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, COD_CLI, CPG, DT_SAIDA, "
              "VR_ICMS_SUB) VALUES (1, 1, 1, 100, 7, 1, ?, 12.5), (1, 1, 2, 101, 7, 99, ?, 4)"_s,
              {saida, saida});
    struct Caso {
        const char *uf;
        int nf;
        const char *nome, *cnpj;
    };
    for (const Caso &c : {Caso{"MG", 100, "MERCADO BOM", "11111111000191"},
                          Caso{"RJ", 101, "FABRICA RIO", "22333444000190"}}) {
        SCOPED_TRACE(c.uf);
        // The dataset is reused for both states, so it is closed before its parameters change and
        // the query runs again with the new state.
        dm.adodtsGnreSt.Close();
        dm.adodtsGnreSt.ParamByName(u"pCOD_EMP"_s).SetValue(1);
        dm.adodtsGnreSt.ParamByName(u"pCOD_DIV"_s).SetValue(1);
        dm.adodtsGnreSt.ParamByName(u"pUF"_s).SetValue(QString::fromLatin1(c.uf));
        dm.adodtsGnreSt.ParamByName(u"pDATA"_s).SetValue(saida);
        dm.adodtsGnreSt.Open();
        // A single row for MG also proves that invoice 101 is not listed there through customer 7,
        // who has the same code as its supplier.
        ASSERT_EQ(dm.adodtsGnreSt.RecordCount(), 1);
        EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"NF"_s).AsInteger(), c.nf);
        EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"RAZAO_SOCIAL_DEST"_s).AsString(),
                  QString::fromLatin1(c.nome));
        EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"CNPJ_DEST"_s).AsString(),
                  QString::fromLatin1(c.cnpj));
        EXPECT_EQ(dm.adodtsGnreSt.FieldByName(u"UF_DEST"_s).AsString(), QString::fromLatin1(c.uf));
    }
}

TEST(TdmNfTexts, CalculatedTexts)
{
    // Known codes give the number followed by the text. Code 13 and a null value give an empty
    // string, not an error. The cost flag is trimmed before it is compared, so " S " reads as Sim,
    // and an empty flag has a text of its own, Sem dados.
    EXPECT_EQ(invoicing::DescricaoViaTransporte(4), u"4 - AÉREA"_s);
    EXPECT_EQ(invoicing::DescricaoViaTransporte(12), u"12 - HANDCARRY"_s);
    EXPECT_EQ(invoicing::DescricaoViaTransporte(13), QString());
    EXPECT_EQ(invoicing::DescricaoViaTransporte(QVariant()), QString());
    EXPECT_EQ(invoicing::DescricaoTipoIntermedio(2), u"2 - IMPORTAÇÃO POR CONTA E ORDEM"_s);
    EXPECT_EQ(invoicing::DescricaoFlagCustoMedio(u" S "_s), u"Sim"_s);
    EXPECT_EQ(invoicing::DescricaoFlagCustoMedio(u"N"_s), u"Não"_s);
    EXPECT_EQ(invoicing::DescricaoFlagCustoMedio(QString()), u"Sem dados"_s);
}

TEST_F(TdmNfTest, AverageCostRunsDescribeTheirFlags)
{
    // INC_VARCALC_ICMS is left out of the insert, so its description has to be the one for a
    // missing flag, while the ST and IPI flags show the two known values.
    db().exec(u"INSERT INTO NF_FECHTO_EXECUCOES (COD_EMP, COD_DIV, MES, ANO, REG_EXECUCAO, "
              "INC_VARCALC_ST, INC_VARCALC_IPI, TIPO_DATA_EMITIDAS) VALUES "
              "(1, 1, 3, 2025, 1, 'S', 'N', 1)"_s);
    dm.adodtsCustoMedioExecucoes.Open();
    EXPECT_EQ(dm.adodtsCustoMedioExecucoes.FieldByName(u"DESC_INC_VARCALC_ST"_s).AsString(),
              u"Sim"_s);
    EXPECT_EQ(dm.adodtsCustoMedioExecucoes.FieldByName(u"DESC_INC_VARCALC_IPI"_s).AsString(),
              u"Não"_s);
    EXPECT_EQ(dm.adodtsCustoMedioExecucoes.FieldByName(u"DESC_INC_VARCALC_ICMS"_s).AsString(),
              u"Sem dados"_s);
    EXPECT_EQ(dm.adodtsCustoMedioExecucoes.FieldByName(u"DESC_TIPO_DATA_EMITIDAS"_s).AsString(),
              u"Saída"_s);
}

TEST_F(TdmNfTest, OrderListShowsTheMovementTypesNickname)
{
    // The nickname lookup takes its company from the application context, which must therefore be
    // set before the row is posted. Type 3 exists in companies 1 and 9 with different nicknames,
    // so a lookup by type alone could return OUTRA.
    db::TRyApplicationContextCompanyData company;
    company.companyCode = 1;
    db::TRyApplicationContext::SetCompanyData(company);
    db().exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO) VALUES "
              "(1, 3, 'VENDA'), (9, 3, 'OUTRA')"_s);
    // The test never opens this dataset: the module has it ready for appending as soon as it is
    // constructed.
    ASSERT_TRUE(dm.cds_Temp_Pedido.Active());
    dm.cds_Temp_Pedido.Append();
    dm.cds_Temp_Pedido.FieldByName(u"Cod_Ped"_s).SetAsInteger(55);
    dm.cds_Temp_Pedido.FieldByName(u"Tipo_Movto"_s).SetAsInteger(3);
    dm.cds_Temp_Pedido.Post();
    // Apelido_Movto is not assigned above; it is derived from Tipo_Movto.
    EXPECT_EQ(dm.cds_Temp_Pedido.FieldByName(u"Apelido_Movto"_s).AsString(), u"VENDA"_s);
}

TEST_F(TdmNfTest, CommercialUnitOfAnItemIsWrittenAndReplaced)
{
    // Both passes use the same key, so the second call must replace the row instead of failing or
    // adding another. Its price has ten decimals, to show that the stored unit value is not
    // rounded.
    for (double unitValue : {18.0, 18.1234567891}) {
        invoicing::PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM(db(), {.PCOD_EMP = 1,
                                                              .PCOD_DIV = 1,
                                                              .PCOD_LANC = 9,
                                                              .PCOD_PROD = 10,
                                                              .PITEM = 1,
                                                              .PUNID = u"CX"_s,
                                                              .PVR_UNIT = unitValue,
                                                              .PQTD = 2.0});
    }
    db::Dataset rows(db());
    rows.setSql(u"SELECT UNID, VR_UNIT, QTD FROM NF_LANC_ITEM_INF_COM"_s);
    rows.Open();
    ASSERT_EQ(rows.RecordCount(), 1);
    EXPECT_EQ(rows.FieldByName(u"UNID"_s).AsString(), u"CX"_s);
    // Compared exactly, without a tolerance: any rounding to fewer decimals on the way to the
    // table would fail here.
    EXPECT_EQ(rows.FieldByName(u"VR_UNIT"_s).AsFloat(), 18.1234567891);
    EXPECT_EQ(rows.FieldByName(u"QTD"_s).AsFloat(), 2.0);
}

// A commercial unit is kept trimmed; one longer than its five positions (an NF-e uCom of six)
// is refused naming the field and writes nothing.
TEST_F(TdmNfTest, CommercialUnitLongerThanItsColumnIsRefusedNotCut)
{
    struct Caso {
        QString unid;
        bool cabe;
    };
    // The length is measured after trimming: " PCT5 " has six characters as given but four once
    // trimmed, so it fits. "UNIDA" fills the five positions exactly, and "CAIXA6" is one too long.
    const QList<Caso> casos{{u" PCT5 "_s, true}, {u"UNIDA"_s, true}, {u"CAIXA6"_s, false}};
    int item = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.unid.toStdString());
        // Each case gets its own item number, so the queries below see that case's row and not one
        // written earlier.
        ++item;
        const invoicing::PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM_Args a{.PCOD_EMP = 1,
                                                                    .PCOD_DIV = 1,
                                                                    .PCOD_LANC = 9,
                                                                    .PCOD_PROD = 10,
                                                                    .PITEM = item,
                                                                    .PUNID = c.unid,
                                                                    .PVR_UNIT = 1.0,
                                                                    .PQTD = 1.0};
        if (c.cabe) {
            invoicing::PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM(db(), a);
            EXPECT_EQ(db().scalar(u"SELECT UNID FROM NF_LANC_ITEM_INF_COM WHERE ITEM = ?"_s, {item})
                          .toString(),
                      c.unid.trimmed());
            continue;
        }
        try {
            invoicing::PRC_ERP_INSERE_NF_LANC_ITEM_INF_COM(db(), a);
            ADD_FAILURE() << "a unit of six positions was written";
        } catch (const Error &e) {
            EXPECT_EQ(e.message(), u"O campo Unidade aceita até 5 caracteres (informados 6)."_s);
        }
        // The refusal must come before the write: no row may remain for this item, not even one
        // with a shortened unit.
        EXPECT_EQ(
            db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM_INF_COM WHERE ITEM = ?"_s, {item}).toInt(),
            0);
    }
}

TEST_F(TdmNfTest, InvoiceAddressFallsBackToTheCustomersWhenTheOrderHasNone)
{
    db().exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, ENDERECO, NUMERO, BAIRRO, CIDADE, CEP, "
              "UF) VALUES (1, 7, 'RUA A', '10', 'CENTRO', 3106200, '30110000', 'MG')"_s);
    // Order 0 matches no order, so there is no order address to copy and the one of customer 7 is
    // used.
    const invoicing::PRC_ERP_INSERE_ENDERECO_NF_Args endereco{.PCOD_EMP = 1,
                                                              .PCOD_DIV = 1,
                                                              .PCOD_PED = 0,
                                                              .PCOD_LANC = 9,
                                                              .PCOD_CLI = 7,
                                                              .PTIPO_END = u"P"_s};
    invoicing::PRC_ERP_INSERE_ENDERECO_NF(db(), endereco);
    invoicing::PRC_ERP_INSERE_ENDERECO_NF(db(), endereco); // written again: still one address
    EXPECT_EQ(db().scalar(u"SELECT COUNT(*) FROM NF_LANC_ENDERECO"_s).toInt(), 1);
    EXPECT_EQ(db().scalar(u"SELECT ENDERECO FROM NF_LANC_ENDERECO WHERE COD_LANC = 9"_s).toString(),
              u"RUA A"_s);
}

// A corrected row of the ST inventory is recomputed on post: the total from the last purchase,
// then the ST owed on it, unrounded.
TEST_F(TdmNfTest, ACorrectedStInventoryRowIsRecomputedOnPost)
{
    // The fields are declared by hand and the dataset is created empty, so the recalculation on
    // Post can be tested without running the report that normally supplies the rows.
    db::Dataset &d = dm.adoprcRelInventarioSTSP;
    for (const char *campo : {"QTD", "VR_ULT_AQUIS", "VALOR_TOTAL", "ST_ALIQ_INT", "IVA_ST",
                              "VLR_IMP_DEV"})
        d.addFieldDef(QString::fromLatin1(campo), db::FieldType::Float);
    d.CreateDataSet();
    d.Append();
    // VALOR_TOTAL and VLR_IMP_DEV are left unset, so the values checked below can come only from
    // the recalculation.
    d.FieldByName(u"QTD"_s).SetAsFloat(3);
    d.FieldByName(u"VR_ULT_AQUIS"_s).SetAsFloat(10.333);
    d.FieldByName(u"ST_ALIQ_INT"_s).SetAsFloat(18);
    d.FieldByName(u"IVA_ST"_s).SetAsFloat(40);
    d.Post();
    // 3 x 10.333 = 30.999, and the ST on it is 30.999 x 0.18 x 1.4 = 7.811748. The tolerance is
    // tight enough to catch rounding: a total rounded to 31.00 would give 7.812 and fail.
    EXPECT_NEAR(d.FieldByName(u"VALOR_TOTAL"_s).AsFloat(), 30.999, 1e-9);
    EXPECT_NEAR(d.FieldByName(u"VLR_IMP_DEV"_s).AsFloat(), 30.999 * 0.18 * 1.4, 1e-9);
}

} // namespace
