#include "invoicing/invoice_draft.h"

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"

#include <gtest/gtest.h>

#include <QSqlQuery>

#include <future>
#include <thread>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

// Unit values of up to 15 significant digits, the most a double holds, keep every declared
// decimal on both engines; SQLite keeps them as binary values and the reads round to scale.
TEST(InvoiceRecords, UnitValuesKeepTheirTenDecimalsOnBothEngines)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    struct Case {
        double vrUnit;
        double vlrUnitTrib;
    };
    const Case cases[] = {
        {18.1234567891, 0.1234567891},
        {12345.6789012345, 99999.9999999999},
        {0.0000000001, 1.5},
    };
    int item = 0;
    for (const Case &c : cases)
        t.db().exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, VR_UNIT, "
                    "VLR_UNIT_TRIB) VALUES (1, 1, 1, ?, ?, ?)"_s,
                    {++item, c.vrUnit, c.vlrUnitTrib});

    db::Dataset items(&t.db());
    items.setSql(u"SELECT ITEM, VR_UNIT, VLR_UNIT_TRIB FROM NF_LANC_ITEM ORDER BY ITEM"_s);
    items.Open();
    ASSERT_EQ(items.RecordCount(), 3);
    for (const Case &c : cases) {
        EXPECT_EQ(items.FieldByName(u"VR_UNIT"_s).AsFloat(), c.vrUnit);
        EXPECT_EQ(items.FieldByName(u"VLR_UNIT_TRIB"_s).AsFloat(), c.vlrUnitTrib);
        items.Next();
    }
    if (TestDatabase::onPostgres()) {
        EXPECT_EQ(t.db()
                      .scalar(u"SELECT CAST(VR_UNIT AS VARCHAR(40)) FROM NF_LANC_ITEM WHERE ITEM "
                              "= 2"_s)
                      .toString(),
                  u"12345.6789012345"_s);
    }
}

// A value with more decimals than the column's is rounded to the column's scale by the writer,
// the same on both engines.
TEST(InvoiceRecords, DatasetWritesUnitValuesRoundedToTheColumnsScale)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    db::Dataset items(&t.db());
    items.setSql(u"SELECT * FROM NF_LANC_ITEM WHERE COD_LANC = 7"_s);
    items.setUpdateTable(u"NF_LANC_ITEM"_s);
    items.setKeyFields(u"COD_EMP;COD_DIV;COD_LANC;ITEM"_s);
    items.Open();
    items.Append();
    items.FieldByName(u"COD_EMP"_s).SetAsInteger(1);
    items.FieldByName(u"COD_DIV"_s).SetAsInteger(1);
    items.FieldByName(u"COD_LANC"_s).SetAsInteger(7);
    items.FieldByName(u"ITEM"_s).SetAsInteger(1);
    items.FieldByName(u"VR_UNIT"_s).SetAsFloat(1.23456789016);
    items.FieldByName(u"VLR_UNIT_TRIB"_s).SetAsFloat(2.00000000004);
    items.Post();

    items.Close();
    items.Open();
    EXPECT_EQ(items.FieldByName(u"VR_UNIT"_s).AsFloat(), 1.2345678902);
    EXPECT_EQ(items.FieldByName(u"VLR_UNIT_TRIB"_s).AsFloat(), 2.0);
}

// A draft of one item with a batch, a law row, an order link and an instalment.
invoicing::RascunhoNf rascunho(int company)
{
    invoicing::RascunhoNf r;
    r.codEmp = company;
    r.codDiv = 1;
    r.cabecalho.set(u"DATA"_s, QDateTime(QDate(2025, 3, 10), QTime(0, 0)))
        .set(u"NF"_s, 0)
        .set(u"FLAG"_s, u"A"_s)
        .set(u"VR_NF"_s, 36.005)
        .set(u"OBS_CORPONF"_s, QVariant());
    invoicing::ItemRascunhoNf item;
    item.item = 1;
    item.campos.set(u"PRODUTO"_s, u"10"_s).set(u"QTD"_s, 24).set(u"VR_UNIT"_s, 1.5);
    item.lotes.push_back(invoicing::RegistroNf().set(u"LOTE"_s, u"A1"_s).set(u"QTD"_s, 24));
    item.lei = invoicing::RegistroNf().set(u"COD_LEI"_s, 3).set(u"CST_ORIG"_s, u"000"_s);
    r.itens.push_back(item);
    r.pedidos.push_back(invoicing::RegistroNf().set(u"COD_PED"_s, 500));
    r.parcelas.push_back(invoicing::RegistroNf().set(u"PARCELA"_s, 1).set(u"VALOR"_s, 36.01));
    return r;
}

TEST(InvoiceDraft, FirstInvoiceOfAnEmptyTableIsOneAndCompaniesNeverShareACode)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    auto other = t.openAnother();
    invoicing::RascunhoNf first = rascunho(1);
    EXPECT_EQ(invoicing::GravaRascunhoNf(t.db(), first), 1);
    EXPECT_EQ(first.codLanc, 1);
    invoicing::RascunhoNf second = rascunho(2);
    EXPECT_EQ(invoicing::GravaRascunhoNf(*other, second), 2);
    invoicing::RascunhoNf third = rascunho(1);
    EXPECT_EQ(invoicing::GravaRascunhoNf(t.db(), third), 3);

    // Every row carries the draft's keys; a column left null is absent and stays null.
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_LANC_ITEM_LOTE_MED WHERE COD_LANC = 2 "
                          "AND COD_EMP = 2 AND ITEM = 1 AND SEQ = 1"_s)
                  .toInt(),
              1);
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT COUNT(*) FROM NF_PEDIDO WHERE COD_LANC = 3 AND COD_PED = "
                          "500 AND PED_DESC IS NULL"_s)
                  .toInt(),
              1);
    EXPECT_TRUE(t.db().scalar(u"SELECT OBS_CORPONF FROM NF_LANC WHERE COD_LANC = 1"_s).isNull());
    EXPECT_EQ(t.db().scalar(u"SELECT VR_NF FROM NF_LANC WHERE COD_LANC = 1"_s).toDouble(), 36.01);
}

TEST(InvoiceDraft, AnUnknownColumnWritesNothing)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    invoicing::RascunhoNf r = rascunho(1);
    r.parcelas.front().set(u"NAO_EXISTE"_s, 1);
    EXPECT_THROW(invoicing::GravaRascunhoNf(t.db(), r), Error);
    EXPECT_EQ(t.db().scalar(u"SELECT COUNT(*) FROM NF_LANC"_s).toInt(), 0);
    EXPECT_EQ(r.codLanc, 0);
}

// While one workstation's invoice transaction is open, another's waits for its code and gets
// the next one.
TEST(InvoiceDraft, TwoConnectionsWritingAtOnceGetDifferentCodes)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "two connections writing at once: PostgreSQL";
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    invoicing::RascunhoNf first = rascunho(1);
    // Joined to the open transaction, which keeps the code reserved until the commit.
    db::Transaction tx(t.db());
    invoicing::GravaRascunhoNf(t.db(), first);
    std::promise<int> started;
    auto other = std::async(std::launch::async, [&t, &started] {
        auto db = t.openAnother(u"segunda estação"_s);
        invoicing::RascunhoNf second = rascunho(2);
        started.set_value(0);
        return invoicing::GravaRascunhoNf(*db, second);
    });
    started.get_future().wait();
    tx.commit();
    EXPECT_EQ(first.codLanc, 1);
    EXPECT_EQ(other.get(), 2);
}

// A computation that asks an invoice record for a column its table does not declare stops
// with the column's name; a declared column left unset still reads as null (0).
TEST(InvoiceRecords, AColumnTheTableDoesNotDeclareThrows)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    invoicing::ItemRascunhoNf item;
    item.campos.set(u"VR_TOTAL"_s, 10.0);
    EXPECT_EQ(item.campos.value(u"VR_TOTAL"_s).toDouble(), 10.0);
    EXPECT_TRUE(item.campos.value(u"VR_IPI"_s).isNull());
    EXPECT_FALSE(item.campos.has(u"VR_IPI"_s));
    try {
        item.campos.value(u"VR_TOTAL_ITEM"_s);
        FAIL() << "an undeclared column was read";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Campo 'VR_TOTAL_ITEM' não encontrado na tabela NF_LANC_ITEM."_s);
    }
    invoicing::RascunhoNf nf;
    EXPECT_THROW(nf.cabecalho.has(u"BASE_ICMS_TOTAL"_s), Error);
}

// A record holding a distinct value in every column of its table, as the column keeps it.
QVariantMap registroCompleto(const QString &tabela, const QVariantMap &chaves)
{
    QVariantMap r = chaves;
    int n = 0;
    for (const db::ColumnDef &c : db::findTable(tabela)->columns) {
        ++n;
        if (r.contains(c.name))
            continue;
        switch (c.kind) {
        case db::ColumnKind::Integer:
            r.insert(c.name, 1000 + n);
            break;
        case db::ColumnKind::Numeric:
        case db::ColumnKind::Float:
            r.insert(c.name, n + 0.25);
            break;
        case db::ColumnKind::Date:
        case db::ColumnKind::Timestamp:
            r.insert(c.name, QDateTime(QDate(2026, 1, 1).addDays(n), QTime(10, 30)));
            break;
        default:
            // Short columns take one letter of their own.
            r.insert(c.name, c.length > 0 && c.length < 4 ? QString(QChar(0x100 + n))
                                                          : QString::number(1000 + n));
        }
    }
    return r;
}

// Every column of the record comes back from its own column of the row.
void confereLinha(db::Database &db, const QString &tabela, const QString &onde,
                  const QVariantMap &registro)
{
    QSqlQuery q = db.exec(u"SELECT * FROM "_s + tabela + u" WHERE "_s + onde);
    ASSERT_TRUE(q.next());
    for (const db::ColumnDef &c : db::findTable(tabela)->columns) {
        SCOPED_TRACE(c.name.toStdString());
        const QVariant lido = q.value(c.name), esperado = registro.value(c.name);
        switch (c.kind) {
        case db::ColumnKind::Integer:
            EXPECT_EQ(lido.toInt(), esperado.toInt());
            break;
        case db::ColumnKind::Numeric:
        case db::ColumnKind::Float:
            EXPECT_DOUBLE_EQ(lido.toDouble(), esperado.toDouble());
            break;
        case db::ColumnKind::Date:
        case db::ColumnKind::Timestamp:
            EXPECT_EQ(db::toDateTime(lido), esperado.toDateTime());
            break;
        default:
            EXPECT_EQ(lido.toString().trimmed(), esperado.toString());
        }
    }
}

// The header's and the item's writers take every column of their tables, each reaching its
// own column, from a record as from the typed arguments it fills.
TEST(InvoiceRowWriters, EveryColumnOfARecordReachesItsOwnColumn)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    const QVariantMap cabecalho =
        registroCompleto(u"NF_LANC"_s, {{u"COD_EMP"_s, 1}, {u"COD_DIV"_s, 2}, {u"COD_LANC"_s, 50}});
    EXPECT_EQ(invoicing::SP_ERP_INSERE_NF_LANC(t.db(), invoicing::ArgumentosCabecalhoNf(cabecalho))
                  .PCOD_LANC,
              50);
    confereLinha(t.db(), u"NF_LANC"_s, u"COD_LANC = 50"_s, cabecalho);

    const QVariantMap item = registroCompleto(
        u"NF_LANC_ITEM"_s,
        {{u"COD_EMP"_s, 1}, {u"COD_DIV"_s, 2}, {u"COD_LANC"_s, 50}, {u"ITEM"_s, 3}});
    invoicing::SP_ERP_INSERE_NF_LANC_ITEM(t.db(), invoicing::ArgumentosItemNf(item));
    confereLinha(t.db(), u"NF_LANC_ITEM"_s, u"COD_LANC = 50 AND ITEM = 3"_s, item);
}

// A record's value is read by its column's rule: what is no number or date, a text longer than
// its column, a name the writer does not take or a key left out is refused, naming it; a blank
// number is not given, and the header may leave its code out to have one reserved.
TEST(InvoiceRowWriters, ARecordsValueThatDoesNotFitItsColumnIsRefusedNamingIt)
{
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema}};
    const struct {
        bool item;
        QString coluna;
        QVariant valor;
        QString recusa; // empty: accepted
    } casos[] = {
        {false, u"VR_NF"_s, u"12a"_s, u"Valor inválido para VR_NF: \"12a\"."_s},
        {false, u"COD_CLI"_s, 3.7, u"Valor inválido para COD_CLI: \"3.7\"."_s},
        {false, u"DT_EMISSAO"_s, u"amanhã"_s, u"Valor inválido para DT_EMISSAO: \"amanhã\"."_s},
        {false, u"SERIE"_s, u"1234"_s,
         u"Valor longo demais para a coluna SERIE: 4 caracteres, o máximo é 3."_s},
        {false, u"NAO_EXISTE"_s, 1,
         u"Parâmetro NAO_EXISTE não existe no procedimento SP_ERP_INSERE_NF_LANC."_s},
        {false, u"COD_DIV"_s, QVariant(), u"Chave incompleta para incluir NF_LANC."_s},
        {false, u"VR_NF"_s, u"  "_s, {}},
        {false, u"COD_LANC"_s, QVariant(), {}},
        {true, u"QTD"_s, u"três"_s, u"Valor inválido para QTD: \"três\"."_s},
        {true, u"PRODUTO"_s, QString(26, u'7'),
         u"Valor longo demais para a coluna PRODUTO: 26 caracteres, o máximo é 25."_s},
        {true, u"COLUNA_QUE_NAO_HA"_s, 1,
         u"Parâmetro COLUNA_QUE_NAO_HA não existe no procedimento SP_ERP_INSERE_NF_LANC_ITEM."_s},
        {true, u"ITEM"_s, QVariant(), u"Chave incompleta para incluir NF_LANC_ITEM."_s},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.coluna.toStdString());
        QVariantMap r{{u"COD_EMP"_s, 1}, {u"COD_DIV"_s, 1}};
        if (c.item)
            r.insert({{u"COD_LANC"_s, 1}, {u"ITEM"_s, 1}});
        r.insert(c.coluna, c.valor);
        QString recusa;
        try {
            if (c.item)
                invoicing::ArgumentosItemNf(r);
            else
                invoicing::ArgumentosCabecalhoNf(r);
        } catch (const Error &e) {
            recusa = e.message();
        }
        EXPECT_EQ(recusa, c.recusa);
    }
    const invoicing::SP_ERP_INSERE_NF_LANC_Args a = invoicing::ArgumentosCabecalhoNf(
        {{u"COD_EMP"_s, 1}, {u"COD_DIV"_s, 1}, {u"VR_NF"_s, u" "_s}});
    EXPECT_EQ(a.PCOD_LANC, 0);
    EXPECT_FALSE(a.PVR_NF.has_value());
}

} // namespace
