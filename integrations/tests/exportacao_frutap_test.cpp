/*
 * Runs the Frutap export against a database built for the test and compares the written file byte
 * by byte. The fixture inserts the rows and saves the branch's parameters; a test then picks
 * movement types, and gera runs the export and hands back the file's lines. Tests that expect a
 * refusal call GeraArquivoFrutap themselves and look at the job's outcome, or call the checking
 * and formatting functions directly. The moment of the run is passed in, so file names and date
 * checks do not depend on the clock.
 */
#include "integrations/exportacao_frutap.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "integrations/integrations_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::integrations;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branches 1 and 2; supplier 30 holds Frutap's CNPJ; customer 100. Finalised orders
// of branch 1 in March 2026: 1234567 of type 1 (a two-line note; 2.5 of product 10, linked to
// Frutap's "FR-10", at 1.99), 600 of type 5 (product 11, no link), 700 of type 9; order 800 is
// open. The branch's parameters: customer 45 at Frutap.
struct Frutap {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema,
                                    purchasing::registerPurchasingSchema,
                                    registerIntegrationsSchema}};
    // Refers into t, so t must stay declared above it: members are initialised in declaration
    // order.
    db::Database &db = t.db();
    // The folder is deleted with the fixture, so the exported file has to be read while the
    // fixture is alive.
    QTemporaryDir pasta;
    const QDateTime dia{QDate(2026, 3, 10), QTime(9, 5)};

    Frutap()
    {
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 2, 'FILIAL'), (2, 1, 'OUTRA')"_s);
        // The CNPJ is stored as bare digits while the parameters below hold it with punctuation;
        // product links are found only if the two forms are matched.
        db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 30, 'FRUTAP', '12345678000199')"_s);
        // Thirteen digits: the order line must show it filled to fourteen, as 01234567000190.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ) VALUES"
                " (1, 100, 'MERCADO', '1234567000190')"_s);
        // The seven-digit order number is there for the file's six-digit field, and the CR LF
        // inside the note for a line format that cannot hold a break.
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, TIPO_MOVTO,"
                " SITUACAO, OBS) VALUES (1, 1234567, 1, 100, ?, 1, 'F', ?),"
                " (1, 600, 1, 100, ?, 5, 'F', NULL), (1, 700, 1, 100, ?, 9, 'F', 'X'),"
                " (1, 800, 1, 100, ?, 1, 'A', NULL)"_s,
                {dia, u"ENTREGAR CEDO\r\nPORTAO 2"_s, dia, dia, dia});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, VR_UNIT) VALUES"
                " (1, 1234567, 1, '10', 2.5, 1.99), (1, 600, 1, '11', 1, 3),"
                " (1, 700, 1, '10', 1, 1)"_s);
        db.exec(u"INSERT INTO CC_REL_PROD_FORN (COD_EMP, COD_DIV, COD_PROD, COD_FORN,"
                " COD_PROD_FORN) VALUES (1, 1, 10, 30, 'FR-10')"_s);
        ParametrosFrutap p;
        p.COD_DIV = 1;
        p.COD_CLIENTE_FRUTAP = 45;
        p.CNPJ_FRUTAP = u"12.345.678/0001-99"_s;
        p.CAMINHO_SALVAR_ARQUIVO = pasta.path();
        p.TIPOS_MOVTO_PADRAO = {1, 5};
        GravaParametrosFrutap(db, 1, p, std::nullopt);
    }
    // The last date plays the part of today: a start date after 31/03/2026 counts as in the
    // future.
    FiltrosFrutap filtros(QList<int> tipos) const
    {
        return FiltrosFrutap{1, 1, std::move(tipos), QDate(2026, 3, 1), QDate(2026, 3, 31),
                             QDate(2026, 3, 31)};
    }
    QList<QByteArray> gera(const QList<int> &tipos)
    {
        db::TRyFileExporterValidate r;
        const jobs::JobOutcome fim = GeraArquivoFrutap(
            db, filtros(tipos), QDateTime(QDate(2026, 3, 31), QTime(14, 7, 9)), r);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value;
        // the caller's check on the number of lines catches the rest.
        EXPECT_TRUE(fim.concluido()) << fim.mensagem.toStdString();
        QFile f(r.filePath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // Splitting at LF leaves an empty piece after the last line, dropped here. The CR stays on
        // the lines, hence the size() - 1 in the tests.
        QList<QByteArray> l = f.readAll().split('\n');
        l.removeLast();
        return l;
    }
};

} // namespace

TEST(ExportacaoFrutap, LayoutsAreCheckedAtLoad)
{
    // 50 = "I" and six digits of the order (7), product code 13, quantity 15, price 15; 36 = "P"
    // and order (7), customer 7, CNPJ 14, date 8, with the note after them.
    EXPECT_EQ(LayoutItemFrutap().length(), 50);
    EXPECT_EQ(LayoutPedidoFrutap().length(), 36);
}

TEST(ExportacaoFrutap, OrdersAndItemsAsTheExchangeReadsThem)
{
    Frutap f;
    const QList<QByteArray> l = f.gera({1, 5});
    // An order line and an item line for 600 and for 1234567; 700 has a type not asked for and 800
    // is not finalised.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0], QByteArray("P000600000004501234567000190") + "10032026" + "\r");
    // no product link: "0" and 12 blanks
    EXPECT_EQ(l[1], QByteArray("I000600") + QByteArray("0").leftJustified(13, ' ') +
                        "000000000010000" + "000000000300000" + "\r");
    // Order 1234567 keeps its last six digits, and the note loses its CR LF with no blank put in
    // its place.
    EXPECT_EQ(l[2], QByteArray("P234567000004501234567000190") + "10032026" +
                        "ENTREGAR CEDOPORTAO 2\r");
    EXPECT_EQ(l[3], QByteArray("I234567") + QByteArray("FR-10").leftJustified(13, ' ') +
                        "000000000025000" + "000000000199000" + "\r");
    EXPECT_EQ(l[3].size() - 1, 50);
    EXPECT_TRUE(QFile::exists(QDir(f.pasta.path()).filePath(u"Export_31-03-2026_14-07-09.frutap"_s)));
    // "000-TODOS" among the ticked types: every type.
    EXPECT_EQ(f.gera({0, 1}).size(), 6);
}

TEST(ExportacaoFrutap, ANoteWholeAndNoSupplierGivesOrdersOnly)
{
    Frutap f;
    f.db.exec(u"UPDATE PV_PEDIDO SET OBS = ? WHERE COD_PED = 600"_s, {QString(200, u'N')});
    // No supplier matches the parameters' CNPJ any more, so the item lines go and the two order
    // lines stay.
    f.db.exec(u"UPDATE TFORNECEDOR SET CNPJ = '1' WHERE COD_FORN = 30"_s);
    const QList<QByteArray> l = f.gera({1, 5});
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].size() - 1, 36 + 200);
}

// The exchange's note holds 255 characters: a note of that length goes whole, a longer one (a
// captured order's note may reach 301) stops the file naming the order and the field.
TEST(ExportacaoFrutap, ANoteLongerThanTheExchangesFieldIsRefusedNeverCut)
{
    // The limit itself, one past it, and the longest captured note.
    const struct {
        int tamanho;
        bool aceita;
    } casos[] = {{255, true}, {256, false}, {301, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tamanho);
        Frutap f;
        f.db.exec(u"UPDATE PV_PEDIDO SET OBS = ? WHERE COD_PED = 600"_s,
                  {QString(c.tamanho, u'N')});
        db::TRyFileExporterValidate r;
        const jobs::JobOutcome fim = GeraArquivoFrutap(
            f.db, f.filtros({5}), QDateTime(QDate(2026, 3, 31), QTime(14, 7, 9)), r);
        if (c.aceita) {
            ASSERT_TRUE(fim.concluido()) << fim.mensagem.toStdString();
            QFile arquivo(r.filePath);
            ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
            // readLine keeps both CR and LF, so two bytes come off here.
            EXPECT_EQ(arquivo.readLine().size() - 2, 36 + c.tamanho);
        } else {
            // The refusal arrives as a failed outcome carrying the message, not as an exception.
            EXPECT_TRUE(fim.falhou());
            EXPECT_TRUE(fim.mensagem.contains(
                u"Pedido 600: a observação tem %1 caracteres; o campo OBSERVACAO aceita 255."_s.arg(
                    c.tamanho)))
                << fim.mensagem.toStdString();
        }
    }
}

TEST(ExportacaoFrutap, ChecksAndRefusals)
{
    Frutap f;
    // No types, an end before the start and a start after today: the three problems must come back
    // together in one text.
    FiltrosFrutap errado = f.filtros({});
    errado.fim = QDate(2026, 2, 1);
    errado.inicio = QDate(2026, 4, 1);
    EXPECT_EQ(ConfereFiltrosFrutap(f.db, errado),
              u"Há problemas na paremetrização:\r\n"
              "\r\n - A Data Final não pode ser anterior a Data Inicial"
              "\r\n - A Data Inicial não pode ser posterior a data atual"
              "\r\n - É obrigatório selecionar um Tipo de Movimento"_s);
    ParametrosFrutap outra = LeParametrosFrutap(f.db, 1, 1);
    // The last argument is the branch whose configuration is being edited, so its own row is no
    // duplicate; with std::nullopt the same data counts as a new configuration and clashes.
    EXPECT_TRUE(ConfereParametrosFrutap(f.db, 1, outra, 1).isEmpty());
    EXPECT_TRUE(ConfereParametrosFrutap(f.db, 1, outra, std::nullopt)
                    .contains(u" - Já existe uma configuração para essa filial"_s));
    EXPECT_EQ(ListaParametrosFrutap(f.db, 1).size(), 1);
    EXPECT_TRUE(ListaParametrosFrutap(f.db, 2).isEmpty());
    // A branch without parameters is reported through encontrado, not by an error.
    EXPECT_FALSE(LeParametrosFrutap(f.db, 1, 2).encontrado);

    // A number too wide for its field is refused, never cut.
    EXPECT_EQ(NumeroImplicitoFrutap(2.5, 4, 15), u"000000000025000"_s);
    EXPECT_EQ(NumeroImplicitoFrutap(1.99, 5, 15), u"000000000199000"_s);
    // 123456789012 with four decimals needs 16 digits, one more than the field has.
    EXPECT_THROW(NumeroImplicitoFrutap(123456789012.0, 4, 15), Error);
    EXPECT_THROW(NumeroImplicitoFrutap(-1, 4, 15), Error);

    // A file that cannot be written ends the run; nothing is left under its name.
    const QString pasta = f.pasta.filePath(u"sumiu"_s);
    QDir().mkpath(pasta);
    // Written straight to the table, and the folder is then removed, so the run meets a path that
    // no longer exists.
    f.db.exec(u"UPDATE VD_PARAM_FRUTAP SET CAMINHO_SALVAR_ARQUIVO = ? WHERE COD_EMP = 1"_s,
              {pasta});
    QDir(pasta).removeRecursively();
    db::TRyFileExporterValidate r;
    const jobs::JobOutcome fim =
        GeraArquivoFrutap(f.db, f.filtros({1}), QDateTime(QDate(2026, 3, 31), QTime(14, 7, 9)), r);
    EXPECT_TRUE(fim.falhou());
    // The export must not create the missing folder either.
    EXPECT_FALSE(QDir(pasta).exists());
}
