#include "stock/edi_import.h"

#include "framework/app/app_schema.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "receipt/receipt_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::stock;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Company 1 buys from supplier 10; the supplier calls rice "A1" and beans "B2". Company 2 has
// its own "A1".
struct Fixture {
    TestDatabase t{{app::registerAppSchema, invoicing::registerInvoicingSchema,
                    inventory::registerInventorySchema, registerStockSchema,
                    receipt::registerReceiptSchema}};
    QTemporaryDir dir;
    ScriptedMessages boxes;

    Fixture()
    {
        t.db().exec(
            u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, COD_AUX) VALUES"
            " (1, 101, 'ARROZ', 'A1'), (1, 102, 'FEIJÃO', 'B2'), (2, 201, 'OUTRO', 'A1')"_s);
    }

    // The file as the supplier sends it: Windows-1252, CR LF.
    QString file(const QString &text, const QString &name = u"edi.txt"_s)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(toCp1252(QString(text).replace(u"\n"_s, u"\r\n"_s)));
        return path;
    }

    int count(const QString &table)
    {
        return t.db().scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
    }
};

const QString twoGroups = u"1,10,2,X,5001,150324,140324,5102\n"
                          "2,A1,3,10\n"
                          "2,B2,2.5,12.34\n"
                          "3,DUP-1,150424,22.344,,,,\"Boleto nº 5 açúcar\"\n"
                          "1 10 3 X 5002 010424 010424 6102\n"
                          "2,A1,1,4.5\n"
                          "3,DUP-2,300424,4.5\n"_s;

TEST(EdiImport, TwoGroupsBecomeTwoEntriesWithTheirItemsAndBills)
{
    Fixture f;
    const QString path = f.file(twoGroups);
    QStringList streamed;
    const EdiImportResult r = ImportarArquivoEDI(f.t.db(), 1, path, u"NF"_s, QString(),
                                                 [&](const QString &l) { streamed << l; });
    const QStringList memo{u"Iniciando captura do arquivo "_s + path,
                           u"Total de registros Capturados 2"_s,
                           u"Arquivo "_s + path + u" capturado com sucesso"_s};
    EXPECT_EQ(r.memo, memo);
    EXPECT_EQ(streamed, memo);
    EXPECT_TRUE(r.imported);
    EXPECT_EQ(r.headers, 2);
    EXPECT_TRUE(f.boxes.empty());

    QSqlQuery h = f.t.db().exec(
        u"SELECT COD_EMP, COD_FORN, COD_DIV, DOC, DATA, DT_EMISSAO, DT_SAIDA, CFOP, TIPO, FISCAL,"
        " SERIE, ORIGEM, VR_PRODUTOS, VLR_TOT_PRODUTOS, DT_VENCTO, OBS_TITULO_FINANC,"
        " NUM_TITULO_FINANC, FLAG, LANC FROM CE_MOVIM_NPROC ORDER BY LANC"_s);
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 1);
    EXPECT_EQ(h.value(1).toInt(), 10);
    EXPECT_EQ(h.value(2).toInt(), 2);
    EXPECT_EQ(h.value(3).toInt(), 5001);
    EXPECT_EQ(db::toDate(h.value(4)), QDate(2024, 3, 15));
    EXPECT_EQ(db::toDate(h.value(5)), QDate(2024, 3, 15));
    EXPECT_EQ(db::toDate(h.value(6)), QDate(2024, 3, 14));
    EXPECT_EQ(h.value(7).toString(), u"5102"_s);
    EXPECT_EQ(h.value(8).toString(), u"1"_s);
    EXPECT_EQ(h.value(9).toString(), u"S"_s);
    EXPECT_EQ(h.value(10).toString(), u"01"_s);
    EXPECT_EQ(h.value(11).toInt(), 0);
    EXPECT_DOUBLE_EQ(h.value(12).toDouble(), 22.34);
    EXPECT_DOUBLE_EQ(h.value(13).toDouble(), 22.34);
    EXPECT_EQ(db::toDate(h.value(14)), QDate(2024, 4, 15));
    EXPECT_EQ(h.value(15).toString(), u"Boleto nº 5 açúcar"_s);
    EXPECT_EQ(h.value(16).toString(), u"DUP-1"_s);
    EXPECT_EQ(h.value(17).toString(), u"0"_s);
    const qint64 first = h.value(18).toLongLong();
    ASSERT_TRUE(h.next()); // fields separated by spaces
    EXPECT_EQ(h.value(2).toInt(), 3);
    EXPECT_EQ(h.value(3).toInt(), 5002);
    EXPECT_EQ(h.value(7).toString(), u"6102"_s);
    EXPECT_DOUBLE_EQ(h.value(12).toDouble(), 4.5);
    EXPECT_EQ(h.value(16).toString(), u"DUP-2"_s);
    const qint64 second = h.value(18).toLongLong();
    EXPECT_FALSE(h.next());

    QSqlQuery i = f.t.db().exec(u"SELECT LANC, ITEM, PRODUTO, QTD, VRUNIT FROM"
                                " CE_MOVIM_ITEM_NPROC ORDER BY LANC, ITEM"_s);
    const struct {
        qint64 lanc;
        int item;
        const char16_t *product;
        double quantity, unitPrice;
    } items[] = {
        {first, 1, u"101", 3, 3.33}, {first, 2, u"102", 2.5, 4.94}, {second, 1, u"101", 1, 4.5}};
    for (const auto &e : items) {
        ASSERT_TRUE(i.next());
        EXPECT_EQ(i.value(0).toLongLong(), e.lanc);
        EXPECT_EQ(i.value(1).toInt(), e.item);
        EXPECT_EQ(i.value(2).toString(), QString::fromUtf16(e.product));
        EXPECT_DOUBLE_EQ(i.value(3).toDouble(), e.quantity);
        EXPECT_DOUBLE_EQ(i.value(4).toDouble(), e.unitPrice);
    }
    EXPECT_FALSE(i.next());
    // Unprocessed entries wait for processing: no stock moved.
    EXPECT_EQ(f.count(u"CE_MOVIMENTO_ESTOQUE"_s), 0);
}

TEST(EdiImport, DocumentTypeAndCfopChoiceFillEveryHeader)
{
    const struct {
        const char16_t *type, *cfop, *tipo, *fiscal, *firstCfop, *secondCfop;
    } cases[] = {
        {u"NF", u"", u"1", u"S", u"5102", u"6102"},
        {u"PD", u"", u"2", u"N", u"5102", u"6102"},
        {u"PD", u"1102", u"2", u"N", u"1102", u"1102"},
    };
    Fixture f;
    const QString path = f.file(twoGroups);
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index++);
        f.t.db().exec(u"DELETE FROM CE_MOVIM_ITEM_NPROC"_s);
        f.t.db().exec(u"DELETE FROM CE_MOVIM_NPROC"_s);
        const EdiImportResult r = ImportarArquivoEDI(f.t.db(), 1, path, QString::fromUtf16(c.type),
                                                     QString::fromUtf16(c.cfop));
        ASSERT_TRUE(r.imported) << r.memo.join(u'\n').toStdString();
        QSqlQuery h =
            f.t.db().exec(u"SELECT TIPO, FISCAL, CFOP FROM CE_MOVIM_NPROC ORDER BY LANC"_s);
        for (const char16_t *cfop : {c.firstCfop, c.secondCfop}) {
            ASSERT_TRUE(h.next());
            EXPECT_EQ(h.value(0).toString(), QString::fromUtf16(c.tipo));
            EXPECT_EQ(h.value(1).toString(), QString::fromUtf16(c.fiscal));
            EXPECT_EQ(h.value(2).toString(), QString::fromUtf16(cfop));
        }
    }
}

TEST(EdiImport, AnyFaultRollsTheWholeFileBack)
{
    const QString good = u"1,10,2,X,5001,150324,140324,5102\n2,A1,3,10\n3,D1,150424,10\n"_s;
    const struct {
        QString tail;
        QString reason;
    } cases[] = {
        {u"1,10,2,X,5002,150324,140324,5102\n2,ZZ9,1,1\n3,D2,150424,1\n"_s,
         u"O código : ZZ9 não possui um produto associado!"_s},
        {u"1,10,2,X,5002,150324,140324,5102\n2,B2,0,5\n3,D2,150424,5\n"_s,
         u"Linha 5: o item do código B2 tem quantidade zero; não é possível calcular o valor "
         "unitário."_s},
        {u"1,10,2,X,5002,150324,140324,5102\n2,B2,1,5\n"_s,
         u"Linha 4: o arquivo termina sem o registro \"3\" (fatura) do documento 5002."_s},
        {u"2,B2,1,5\n3,D2,150424,5\n"_s,
         u"Linha 4: o grupo deve começar por um registro \"1\" (cabeçalho do movimento), mas "
         "começa por \"2\"."_s},
        {u"1,10,2,X,5002,150324,140324,5102\n2,B2,1,5\n1,10,2,X,5003,150324,140324,5102\n"_s,
         u"Linha 6: esperado o registro \"3\" (fatura) do documento 5002, mas a linha começa "
         "por \"1\"."_s},
        {u"1,10,2,X,5002,310224,140324,5102\n3,D2,150424,5\n"_s,
         u"Linha 4: data inválida: \"310224\"."_s},
        {u"1,10,2,X,5002,150324,140324,5102\n2,B2,um,5\n3,D2,150424,5\n"_s,
         u"Linha 5: quantidade inválido: \"um\"."_s},
    };
    // One database for every case: each must leave it as empty as it found it.
    Fixture f;
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index);
        const QString path = f.file(good + c.tail, u"edi%1.txt"_s.arg(index++));
        const EdiImportResult r = ImportarArquivoEDI(f.t.db(), 1, path, u"NF"_s);
        EXPECT_EQ(r.memo, (QStringList{u"Iniciando captura do arquivo "_s + path,
                                       u"Erro na captura do arquivo "_s + path, c.reason,
                                       u"Captura cancelada"_s}));
        EXPECT_FALSE(r.imported);
        EXPECT_EQ(r.headers, 0);
        EXPECT_EQ(f.count(u"CE_MOVIM_NPROC"_s), 0);
        EXPECT_EQ(f.count(u"CE_MOVIM_ITEM_NPROC"_s), 0);
    }
}

TEST(EdiImport, ProductsAreTheCompanysOwn)
{
    Fixture f;
    const QString path = f.file(u"1,10,2,X,5001,150324,140324,5102\n2,B2,1,1\n3,D,150424,1\n"_s);
    const EdiImportResult r = ImportarArquivoEDI(f.t.db(), 2, path, u"PD"_s);
    EXPECT_FALSE(r.imported);
    EXPECT_EQ(r.memo.value(2), u"O código : B2 não possui um produto associado!"_s);
}

TEST(EdiImport, NoEntryNumberCancelsWithItsMessage)
{
    Fixture f;
    // The only entry there is numbered -1: the counter starts above it and gives number 0.
    f.t.db().exec(u"INSERT INTO CE_MOVIM_NPROC (COD_EMP, LANC) VALUES (7, -1)"_s);
    const QString path = f.file(twoGroups);
    const EdiImportResult r = ImportarArquivoEDI(f.t.db(), 1, path, u"NF"_s);
    EXPECT_EQ(r.memo,
              (QStringList{u"Iniciando captura do arquivo "_s + path,
                           u"Erro na captura do arquivo "_s + path, u"Captura cancelada"_s}));
    // The window shows it once the file is rolled back.
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(r.message, u"Erro, Lançamento nulo!"_s);
    EXPECT_FALSE(r.imported);
    EXPECT_EQ(f.t.db().scalar(u"SELECT COUNT(*) FROM CE_MOVIM_NPROC WHERE COD_EMP = 1"_s).toInt(),
              0);
}

TEST(EdiImport, SplitsFieldsAtCommasAndUnquotedBlanks)
{
    const struct {
        const char16_t *line;
        QStringList fields;
    } cases[] = {
        {u"1,10,2", {u"1"_s, u"10"_s, u"2"_s}},
        {u"1 10  2", {u"1"_s, u"10"_s, u"2"_s}},
        {u"  1 , 10 ,2  ", {u"1"_s, u"10"_s, u"2"_s}},
        {u"3,,x", {u"3"_s, QString(), u"x"_s}},
        {u"3,x,", {u"3"_s, u"x"_s, QString()}},
        {u"3,\"a, b c\",d", {u"3"_s, u"a, b c"_s, u"d"_s}},
        {u"3,\"diz \"\"oi\"\"\"", {u"3"_s, u"diz \"oi\""_s}},
        {u"3,\"\",z", {u"3"_s, QString(), u"z"_s}},
        {u"2,AB\tC", {u"2"_s, u"AB"_s, u"C"_s}},
        {u"", {}},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(index++);
        EXPECT_EQ(splitEdiLine(QString::fromUtf16(c.line)), c.fields);
    }
}

TEST(EdiImport, SixDigitDatesReadAsDayMonthYear)
{
    EXPECT_EQ(FormatDateCSV(u"150324"_s), u"2024-03-15"_s);
    EXPECT_EQ(FormatDateCSV(u"311299"_s), u"1999-12-31"_s);
    EXPECT_EQ(FormatDateCSV(u"010100"_s), u"2000-01-01"_s);
    for (const QString &bad :
         {u""_s, u"15032"_s, u"1503245"_s, u"320324"_s, u"150a24"_s, u"291023x"_s, u"290223"_s})
        EXPECT_THROW(FormatDateCSV(bad), ConversionError) << bad.toStdString();
}

} // namespace
