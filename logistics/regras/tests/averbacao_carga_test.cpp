// The Porto Seguro cargo-insurance file: the loads and invoices the search gives, the records
// byte for byte, and the loads marked only with a complete file.

#include "logistics/regras/averbacao_carga.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "framework/testing/xlsx_reader.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

// Branch 1 of company 1. On 05/03/2025 loads 1 and 2 go with plate ABC-1234 and load 3 with
// XYZ-9876; load 1 carries invoices 123 (1234.50) and 124 (0.25, series "10", a customer of MG).
// Load 4 was registered already.
struct Fixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    invoicing::registerInvoicingSchema, registerLogisticsSchema,
                    purchasing::registerPurchasingSchema}};
    db::Database &db = t.db();
    QTemporaryDir dir;

    Fixture()
    {
        db.setFixedClock(QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA, CNPJ, UF) VALUES"
                " (1, 1, 'MATRIZ', '12345678000199', 'SP')"_s);
        db.exec(
            u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, UF) VALUES (1, 1, 'SP'), (1, 2, 'MG')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, PLACA) VALUES (1, 1, 'ABC-1234'),"
                " (1, 2, 'XYZ-9876')"_s);
        const QDateTime dia(QDate(2025, 3, 5), QTime(7, 0));
        const struct {
            int romid, veiculo;
        } cargas[] = {{1, 1}, {2, 1}, {3, 2}, {4, 2}};
        for (const auto &c : cargas)
            db.exec(
                u"INSERT INTO LG_ROMANEIO (COD_EMP, ROMID, DATA, COD_VEI) VALUES (1, ?, ?, ?)"_s,
                {c.romid, dia, c.veiculo});
        db.exec(u"UPDATE LG_ROMANEIO SET USUARIO_AVERBACAO = 'JOSE', DT_HR_AVERBACAO = ?"
                " WHERE ROMID = 4"_s,
                {dia});
        const struct {
            int romid, nf;
            const char *serie;
            double valor;
            int cliente;
        } notas[] = {{1, 123, "1", 1234.5, 1},
                     {1, 124, "10", 0.25, 2},
                     {2, 125, "1", 10, 1},
                     {3, 126, "1", 99999.99, 1},
                     {4, 127, "1", 5, 1}};
        for (const auto &n : notas) {
            db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
                    " COD_FIL) VALUES (1, ?, ?, 'NF', ?, 1)"_s,
                    {n.romid, n.nf, QString::fromLatin1(n.serie)});
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, VR_LV_CONTABIL,"
                    " COD_CLI) VALUES (1, 1, ?, ?, ?, ?, ?)"_s,
                    {n.nf, n.nf, QString::fromLatin1(n.serie), n.valor, n.cliente});
        }
    }
    FiltroAverbacao dia() const
    {
        FiltroAverbacao f;
        f.filial = 1;
        f.inicio = f.fim = QDate(2025, 3, 5);
        return f;
    }
    int marcadas()
    {
        return db.scalar(u"SELECT COUNT(*) FROM LG_ROMANEIO WHERE USUARIO_AVERBACAO = 'ANA'"_s)
            .toInt();
    }
};

} // namespace

TEST(AverbacaoPortoSeguro, TheSearchListsTheInvoicesOfLoadsStillToRegister)
{
    Fixture f;
    const db::RowSet r = ConsultaAverbacao(f.db, 1, f.dia());
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.value(0, u"ROMID"_s).toInt(), 1);
    EXPECT_EQ(r.value(0, u"CNPJ"_s).toString(), u"12345678000199"_s);
    EXPECT_EQ(r.value(1, u"UF"_s).toString(), u"MG"_s);
    EXPECT_EQ(r.value(3, u"PLACA_DESC"_s).toString(), u"XYZ-9876"_s);
    EXPECT_EQ(QuantidadeRomaneiosAverbacao(f.db, 1, f.dia()), 3);

    FiltroAverbacao averbados = f.dia();
    averbados.averbados = true;
    EXPECT_EQ(ConsultaAverbacao(f.db, 1, averbados).value(0, u"ROMID"_s).toInt(), 4);
    FiltroAverbacao faixa = f.dia();
    faixa.porRomaneio = true;
    faixa.romaneioInicial = 2;
    faixa.romaneioFinal = 3;
    EXPECT_EQ(QuantidadeRomaneiosAverbacao(f.db, 1, faixa), 2);
    faixa.filial = 0;
    EXPECT_EQ(QuantidadeRomaneiosAverbacao(f.db, 1, faixa), 2);
}

// Invoice 124 turned into a purchase returned to supplier 2 (RJ; payment term 99, whose code
// COD_CLI holds, where customer 2 is of MG): both searches give the supplier's state.
TEST(AverbacaoPortoSeguro, AReturnToASupplierGoesToTheSuppliersState)
{
    Fixture f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, UF) VALUES"
              " (1, 2, 'FABRICA RIO LTDA', 'RJ')"_s);
    f.db.exec(u"UPDATE NF_LANC SET CPG = 99 WHERE NF = 124"_s);
    const db::RowSet r = ConsultaAverbacao(f.db, 1, f.dia());
    ASSERT_EQ(r.size(), 4);
    EXPECT_EQ(r.value(0, u"UF"_s).toString(), u"SP"_s);
    EXPECT_EQ(r.value(1, u"COD_PED"_s).toInt(), 124);
    EXPECT_EQ(r.value(1, u"UF"_s).toString(), u"RJ"_s);
    const db::RowSet oriente = ConsultaAverbacaoOriente(f.db, 1, f.dia());
    bool achou = false;
    for (qsizetype i = 0; i < oriente.size(); ++i)
        if (oriente.value(i, u"COD_PED"_s).toInt() == 124) {
            achou = true;
            EXPECT_EQ(oriente.value(i, u"UF_DESTINO"_s).toString(), u"RJ"_s);
        }
    EXPECT_TRUE(achou);
}

// Loads 1 and 2 share plate and day (sequences 1 and 2), load 3 has another plate (1 again).
TEST(AverbacaoPortoSeguro, TheFileByteForByte)
{
    Fixture f;
    const QByteArray arquivo =
        ArquivoAverbacaoPortoSeguro(NotasAverbacao(ConsultaAverbacao(f.db, 1, f.dia())));
    tarvo::testing::expectBytesMatchGolden(
        arquivo, QStringLiteral(TARVO_TEST_DATA "/porto_seguro_averbacao.txt"));
    for (const QByteArray &linha : arquivo.split('\n'))
        if (!linha.isEmpty()) {
            EXPECT_TRUE(linha.size() == 85 || linha.size() == 42) << linha.constData();
        }
}

TEST(AverbacaoPortoSeguro, AValueThatDoesNotFitIsRefusedNamingTheRecordAndTheLoad)
{
    NotaAverbacao n;
    n.romid = 8;
    n.data = QDate(2025, 3, 5);
    n.valor = 12345678901.0;
    try {
        ArquivoAverbacaoPortoSeguro({n});
        FAIL() << "the value was cut";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(
            u"Erro na geração do registro A - Registro de Averbação, do Romaneio: 8. Msg Org: "_s))
            << e.message().toStdString();
    }
}

TEST(AverbacaoPortoSeguro, ACompleteFileMarksEveryLoadOfTheRunAtOnce)
{
    Fixture f;
    const QString caminho = f.dir.filePath(u"averbacao.txt"_s);
    QFile antigo(caminho);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("antigo");
    antigo.close();
    GravaArquivoEMarca(f.db, 1, caminho, "E\r\n", {1, 2, 3}, u"ANA"_s);
    QFile lido(caminho);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("E\r\n"));
    EXPECT_EQ(f.marcadas(), 3);
    EXPECT_EQ(
        db::toDateTime(f.db.scalar(u"SELECT DT_HR_AVERBACAO FROM LG_ROMANEIO WHERE ROMID = 2"_s)),
        QDateTime(QDate(2025, 3, 6), QTime(8, 0)));
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files), QStringList{u"averbacao.txt"_s});
    EXPECT_TRUE(ConsultaAverbacao(f.db, 1, f.dia()).isEmpty());
}

TEST(AverbacaoPortoSeguro, AFileThatCannotBeWrittenMarksNothing)
{
    Fixture f;
    EXPECT_THROW(GravaArquivoEMarca(f.db, 1, f.dir.filePath(u"nao/existe/averbacao.txt"_s), "E\r\n",
                                    {1, 2, 3}, u"ANA"_s),
                 Error);
    EXPECT_EQ(f.marcadas(), 0);
    EXPECT_FALSE(f.db.inTransaction());
}

// Load 1's invoices plus a third one: three sheet rows, one marked load.
TEST(AverbacaoOriente, OneRowPerInvoiceAndTheLoadMarkedOnceTheWorkbookIsSaved)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_ROMANEIO_ITENS (COD_EMP, ROMID, COD_PED, TIPO_DOCTO, SERIE,"
              " COD_FIL) VALUES (1, 1, 128, 'NF', '1', 1)"_s);
    f.db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, VR_LV_CONTABIL,"
              " COD_CLI) VALUES (1, 1, 128, 128, '1', 2, 1)"_s);
    FiltroAverbacao faixa = f.dia();
    faixa.porRomaneio = true;
    faixa.romaneioInicial = faixa.romaneioFinal = 1;
    const db::RowSet rows = ConsultaAverbacaoOriente(f.db, 1, faixa);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(RomaneiosDaConsulta(rows), QList<int>{1});
    const QString caminho = f.dir.filePath(u"oriente.xlsx"_s);
    GravaPlanilhaEMarca(f.db, 1, PlanilhaAverbacaoOriente(rows), caminho, RomaneiosDaConsulta(rows),
                        u"ANA"_s);
    const tarvo::testing::PlanilhaLida lida = tarvo::testing::LePlanilha(caminho);
    EXPECT_EQ(lida.nome, u"Averbação de Carga - Oriente"_s);
    EXPECT_EQ(lida.celulas, (QStringList{u"A1\tDATA\tb"_s,
                                         u"B1\tN° SERIE\tb"_s,
                                         u"C1\tN° NOTA FISCAL\tb"_s,
                                         u"D1\tUF ORIGEM\tb"_s,
                                         u"E1\tUF DESTINO\tb"_s,
                                         u"F1\tPLACA\tb"_s,
                                         u"G1\tVR MERCADORIA\tb"_s,
                                         u"A2\t05/03/2025"_s,
                                         u"B2\t1"_s,
                                         u"C2\t123"_s,
                                         u"D2\tSP"_s,
                                         u"E2\tSP"_s,
                                         u"F2\tABC-1234"_s,
                                         u"G2\t1234.5\tf=#,##0.00"_s,
                                         u"A3\t05/03/2025"_s,
                                         u"B3\t10"_s,
                                         u"C3\t124"_s,
                                         u"D3\tSP"_s,
                                         u"E3\tMG"_s,
                                         u"F3\tABC-1234"_s,
                                         u"G3\t0.25\tf=#,##0.00"_s,
                                         u"A4\t05/03/2025"_s,
                                         u"B4\t1"_s,
                                         u"C4\t128"_s,
                                         u"D4\tSP"_s,
                                         u"E4\tSP"_s,
                                         u"F4\tABC-1234"_s,
                                         u"G4\t2\tf=#,##0.00"_s}));
    EXPECT_EQ(f.marcadas(), 1);
}

TEST(AverbacaoOriente, AWorkbookThatCannotBeSavedMarksNothing)
{
    Fixture f;
    const db::RowSet rows = ConsultaAverbacaoOriente(f.db, 1, f.dia());
    EXPECT_THROW(GravaPlanilhaEMarca(f.db, 1, PlanilhaAverbacaoOriente(rows),
                                     f.dir.filePath(u"nao/existe/oriente.xlsx"_s),
                                     RomaneiosDaConsulta(rows), u"ANA"_s),
                 Error);
    EXPECT_EQ(f.marcadas(), 0);
}
