// The São Paulo invoice-programme file: the records handed to the writer for a normal, a
// cancelled and an item-less invoice, value forms, refusals and their log, and our writer's
// file.
#include "taxbooks/nota_fiscal_paulista.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace tarvo::taxbooks {
namespace {

using namespace Qt::StringLiterals;

// Keeps every call; refuses the record types listed (every call of them).
struct EscritorGravado : EscritorNFPaulista {
    QList<QPair<int, QStringList>> registros;
    QSet<int> recusa;
    QStringList chamadas;
    int Inicia(const QString &pasta, const QString &) override
    {
        chamadas << u"Inicia "_s + pasta;
        return 0;
    }
    int Registro(int tipo, const QStringList &valores) override
    {
        registros.append({tipo, valores});
        return recusa.contains(tipo) ? -1 : 1;
    }
    int Finaliza() override
    {
        chamadas << u"Finaliza"_s;
        return 0;
    }
    QList<int> tipos() const
    {
        QList<int> t;
        for (const auto &r : registros)
            t << r.first;
        return t;
    }
    QStringList de(int tipo, int n = 0) const
    {
        for (const auto &r : registros)
            if (r.first == tipo && n-- == 0)
                return r.second;
        return {};
    }
};

struct NotaFiscalPaulistaTest : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         inventory::registerInventorySchema, sales::registerSalesSchema,
         registerTaxbooksSchema}};
    QTemporaryDir pasta;
    QStringList log;
    QStringList avisos;

    NotaFiscalPaulistaTest()
    {
        db::Database &db = t.db();
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CNPJ) VALUES"
                " (1, 1, 'MATRIZ', 'SP', '12345678000190')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
                " (1, 10, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO,"
                " BAIRRO, CIDADE, UF, CEP, IE) VALUES (1, 5, 'MERCADO BOM', '98765432000110',"
                " 'RUA A', '12', 'CENTRO', 10, 'SP', '13000000', '123.456.789.110')"_s);
        db.exec(u"INSERT INTO TCFO (COD_EMP, COD_CFO, COD_FISCAL, DESCRICAO) VALUES"
                " (1, 1, '5102', 'VENDA DE MERCADORIA')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID) VALUES"
                " (1, 77, 'ARROZ 5KG', 'FD')"_s);
        const struct {
            int lanc, nf;
            const char *flag;
            QDateTime emissao;
        } notas[] = {{1, 100, "N", QDateTime(QDate(2024, 3, 5), QTime(10, 30, 15))},
                     {2, 101, "C", QDateTime(QDate(2024, 3, 6), QTime(8, 0))},
                     {3, 102, "N", QDateTime(QDate(2024, 3, 31), QTime(23, 0))},
                     {4, 103, "N", QDateTime(QDate(2024, 4, 1), QTime(0, 0))}};
        for (const auto &n : notas)
            db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                    " DT_EMISSAO, DT_SAIDA, FLAG, BASE_ICMS, VR_ICMS, VR_PRODUTOS, VR_NF,"
                    " NFE_JUSTIFIC_CANCEL) VALUES (1, 1, ?, ?, '1', 5, '5102', ?, ?, ?, 1200.50,"
                    " 216.09, 1200.50, 1200.50, ?)"_s,
                    {n.lanc, n.nf, n.emissao, n.emissao, QString::fromLatin1(n.flag),
                     n.lanc == 2 ? QVariant(u" ERRO DE DIGITACAO "_s) : QVariant()});
        for (int lanc : {1, 2})
            db.exec(u"INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_UNIT, VR_TOTAL, SIT_TRIB, ICMS, PERC_IPI, VR_IPI) VALUES"
                    " (1, 1, ?, 1, '77', 2, 600.25, 1200.50, '60', 18, 0, 0)"_s,
                    {lanc});
    }

    ParametrosNFPaulista parametros(QDate ini = QDate(2024, 3, 1),
                                    QDate fim = QDate(2024, 3, 31)) const
    {
        ParametrosNFPaulista p;
        p.empresa = 1;
        p.filial = 1;
        p.dataIni = ini;
        p.dataFim = QDateTime(fim, QTime(9, 0));
        p.pasta = pasta.path() + u"/"_s;
        return p;
    }
    ResultadoNFPaulista gera(EscritorNFPaulista &e, const ParametrosNFPaulista &p)
    {
        return GeraArquivoNFPaulista(
            t.db(), p, e, [this](const QString &l, CorLogSintegra) { log << l; },
            [this](const QString &a) { avisos << a; });
    }
};

TEST_F(NotaFiscalPaulistaTest, EachInvoiceGivesItsRecordsAndACancelledOneOnlyRecord20)
{
    EscritorGravado e;
    const ResultadoNFPaulista r = gera(e, parametros());
    // 100 with its item, 101 cancelled, 102 without items (late on the last day); 103 is April's.
    EXPECT_EQ(e.tipos(), (QList<int>{10, 20, 30, 40, 50, 60, 20, 20, 40, 50, 60, 90}));
    EXPECT_EQ(e.de(10), (QStringList{u"1,00"_s, u"12345678000190"_s, u"01/03/2024"_s,
                                     u"31/03/2024"_s}));
    const QStringList r20 = e.de(20);
    ASSERT_EQ(r20.size(), 23);
    EXPECT_EQ(r20.mid(0, 9), (QStringList{u"I"_s, QString(), u"VENDA DE MERCADORIA"_s, u"1"_s,
                                          u"100"_s, u"05/03/2024 10:30:15"_s,
                                          u"05/03/2024 10:30:15"_s, u"1"_s, u"5102"_s}));
    EXPECT_EQ(r20.mid(9), (QStringList{QString(), u"000000000000"_s, u"98765432000110"_s,
                                       u"MERCADO BOM"_s, u"RUA A"_s, u"12"_s, QString(),
                                       u"CENTRO"_s, u"CAMPINAS"_s, u"SP"_s, u"13000000"_s,
                                       u"Brasil"_s, u"0000000000"_s, u"123456789110"_s}));
    EXPECT_EQ(e.de(30), (QStringList{u"77"_s, u"ARROZ 5KG"_s, QString(), u"FD"_s, u"2,00"_s,
                                     u"600,25"_s, u"1.200,50"_s, u"060"_s, u"18,00"_s, u"0,00"_s,
                                     u"0,00"_s}));
    const QStringList r40 = e.de(40);
    ASSERT_EQ(r40.size(), 14);
    EXPECT_EQ(r40[0], u"1.200,50"_s);
    EXPECT_EQ(r40[1], u"216,09"_s);
    EXPECT_EQ(r40[7], u"0,00"_s);
    EXPECT_EQ(r40[10], u"1.200,50"_s);
    EXPECT_EQ(e.de(50).size(), 15);
    EXPECT_EQ(e.de(60), (QStringList{QString(), QString(), QString()}));
    const QStringList cancelada = e.de(20, 1);
    EXPECT_EQ(cancelada[0], u"C"_s);
    EXPECT_EQ(cancelada[1], u"ERRO DE DIGITACAO"_s);

    EXPECT_TRUE(r.sucesso);
    EXPECT_EQ(r.gravados, 12);
    EXPECT_EQ(r.recusados, 0);
    EXPECT_EQ(avisos, QStringList{u"Verifique os arquivo de saída em "_s + parametros().pasta});
    EXPECT_TRUE(log.contains(u"3 Registro(s) tipo 20 gerado(s) com sucesso."_s));
    EXPECT_TRUE(log.contains(u"1 Registro(s) tipo 30 gerado(s) com sucesso."_s));
    EXPECT_TRUE(log.contains(u"2 Registro(s) tipo 60 gerado(s) com sucesso."_s));
    EXPECT_TRUE(log.contains(u"12 Registro(s) gerado(s) com sucesso."_s));
    EXPECT_TRUE(log.first().startsWith(
        u"Geração de arquivo magnético do Nota Fiscal Paulista iniciada em "_s));
    EXPECT_EQ(e.chamadas, (QStringList{u"Inicia "_s + parametros().pasta, u"Finaliza"_s}));
}


// On a database never analysed each invoice's items and totals are read by its key through the
// invoice's own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST_F(NotaFiscalPaulistaTest, EachInvoiceIsReadByItsKeyNeverAnalysed)
{
    db::StatementRecorder gravador;
    t.db().setStatementRecorder(&gravador);
    const db::RowSet itens = SP_ERP_CONSCAT30_SAIDA(t.db(), 1, 1, 1);
    const db::RowSet totais = SP_ERP_CONSCAT40_SAIDA(t.db(), 1, 1, 1);
    t.db().setStatementRecorder(nullptr);
    ASSERT_EQ(itens.size(), 1);
    ASSERT_EQ(totais.size(), 1);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(t.db(), gravador.statements(), {u"NF_LANC"_s}));
}

// On a database never analysed the period's invoices are read through their issue days, not
// through one of the branch's indexes whole.
TEST_F(NotaFiscalPaulistaTest, ThePeriodsInvoicesAreReadByTheirIssueDaysNeverAnalysed)
{
    db::StatementRecorder gravador;
    t.db().setStatementRecorder(&gravador);
    const db::RowSet notas =
        SP_ERP_CONSCAT20_SAIDA(t.db(), 1, 1, QDate(2024, 3, 1), QDate(2024, 3, 31));
    t.db().setStatementRecorder(nullptr);
    ASSERT_EQ(notas.size(), 3);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(t.db(), gravador.statements(), {u"NF_LANC"_s}));
}

// Invoice 100 returned instead to supplier 5 (payment term 99, whose code COD_CLI holds) of
// another city: its record 20 names the supplier with its CNPJ, address, city, state and IE,
// never customer 5 of the same code.
TEST_F(NotaFiscalPaulistaTest, AnInvoiceToASupplierNamesTheSupplierInItsRecord20)
{
    db::Database &db = t.db();
    db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES"
            " (1, 20, 'RIO DE JANEIRO', 'RJ')"_s);
    db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, CNPJ, ENDERECO, NUMERO,"
            " COMPLEMENTO, BAIRRO, CIDADE, UF, CEP, IE) VALUES (1, 5, 'FABRICA RIO LTDA',"
            " '22333444000190', 'AV BRASIL', '900', 'GALPAO 2', 'PENHA', 20, 'RJ', '21000000',"
            " '77.123.456')"_s);
    db.exec(u"UPDATE NF_LANC SET CPG = 99, CFOP = '6202' WHERE COD_LANC = 1"_s);
    EscritorGravado e;
    gera(e, parametros());
    const QStringList r20 = e.de(20);
    ASSERT_EQ(r20.size(), 23);
    EXPECT_EQ(r20.mid(11, 9), (QStringList{u"22333444000190"_s, u"FABRICA RIO LTDA"_s,
                                           u"AV BRASIL"_s, u"900"_s, u"GALPAO 2"_s, u"PENHA"_s,
                                           u"RIO DE JANEIRO"_s, u"RJ"_s, u"21000000"_s}));
    EXPECT_EQ(r20[22], u"77123456"_s);
    // The cancelled invoice of the same code on its own term is still customer 5's.
    EXPECT_EQ(e.de(20, 1)[12], u"MERCADO BOM"_s);
}

TEST_F(NotaFiscalPaulistaTest, APeriodWithoutInvoicesWritesTheHeaderAndClosingAndIsNoSuccess)
{
    EscritorGravado e;
    const ResultadoNFPaulista r = gera(e, parametros(QDate(2024, 1, 1), QDate(2024, 1, 31)));
    EXPECT_EQ(e.tipos(), (QList<int>{10, 90}));
    EXPECT_FALSE(r.sucesso);
    EXPECT_EQ(ArquivoSaidaNFPaulista(u"C:\\NFP\\"_s, r.sucesso), u"C:\\NFP\\erro_NFPaulista.txt"_s);
    EXPECT_EQ(ArquivoSaidaNFPaulista(u"C:\\NFP\\"_s, true), u"C:\\NFP\\NFPaulista.txt"_s);
}

TEST_F(NotaFiscalPaulistaTest, RefusedRecordsAreCountedLoggedWithTheirArgumentsAndTheRunGoesOn)
{
    EscritorGravado e;
    e.recusa = {30, 60};
    const ResultadoNFPaulista r = gera(e, parametros());
    EXPECT_EQ(e.tipos().last(), 90);
    EXPECT_EQ(r.recusados, 3); // one item and two records 60
    EXPECT_FALSE(r.sucesso);
    EXPECT_FALSE(log.contains(u"1 Registro(s) tipo 30 gerado(s) com sucesso."_s));
    const QString recusa30 = log.filter(u"tipo 30 não gerado(s) por Erro"_s).value(0);
    EXPECT_TRUE(recusa30.startsWith(u"1 Registro(s) tipo 30 não gerado(s) por Erro\r Log de Erros: "
                                    "    Cód. Produto: 77\r    Produto: ARROZ 5KG"_s))
        << recusa30.toStdString();
    EXPECT_TRUE(log.contains(u"3 Registro(s) não gerado(s) por Erro."_s));

    EXPECT_EQ(LogArgumentosNFPaulista(10, {u"1,00"_s, u"1"_s, u"a"_s, u"b"_s}),
              u"    Versão: 1,00\r    CNPJ: 1\r    Data Inicial: a\r    Data Final: b"_s);
}

TEST_F(NotaFiscalPaulistaTest, AnEmptyFolderOrAReversedPeriodNeverStarts)
{
    ParametrosNFPaulista p = parametros();
    p.pasta = u"   "_s;
    EXPECT_EQ(ConfereParametrosNFPaulista(p).mensagem, u"Informe o diretório de saída"_s);
    EXPECT_EQ(ConfereParametrosNFPaulista(p).controle, u"edtArqSaida"_s);
    p = parametros(QDate(2024, 3, 2), QDate(2024, 3, 1));
    EXPECT_FALSE(ConfereParametrosNFPaulista(p).mensagem.isEmpty());
    EXPECT_TRUE(ConfereParametrosNFPaulista(parametros()).mensagem.isEmpty());
}

TEST_F(NotaFiscalPaulistaTest, OurWriterWritesThePipeFileOrTheErrorFile)
{
    std::unique_ptr<EscritorNFPaulista> e = CriaEscritorNFPaulista();
    const ResultadoNFPaulista r = gera(*e, parametros());
    EXPECT_EQ(r.recusados, 0);
    QFile f(QDir(pasta.path()).filePath(u"NFPaulista.txt"_s));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = fromCp1252(f.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas[0], u"10|1,00|12345678000190|01/03/2024|31/03/2024"_s);
    EXPECT_EQ(linhas[2], u"30|77|ARROZ 5KG||FD|2,00|600,25|1.200,50|060|18,00|0,00|0,00"_s);
    EXPECT_EQ(linhas.last(), u"90"_s);

    // A value holding the separator is refused, named, and the run ends in the error file.
    t.db().exec(u"UPDATE TCLIENTES SET BAIRRO = 'VILA|NOVA'"_s);
    std::unique_ptr<EscritorNFPaulista> e2 = CriaEscritorNFPaulista();
    const ResultadoNFPaulista r2 = gera(*e2, parametros());
    EXPECT_EQ(r2.recusados, 3);
    QFile erro(QDir(pasta.path()).filePath(u"erro_NFPaulista.txt"_s));
    ASSERT_TRUE(erro.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fromCp1252(erro.readAll())
                    .contains(u"Registro tipo 20: o campo \"Bairro\" contém um separador"_s));
}

// A write the disk refuses (here the process's file-size limit, answered as a full disk is) is
// an error, and the file of the last run stays as it was.
TEST_F(NotaFiscalPaulistaTest, AFullDiskIsAnErrorAndTheLastFileStays)
{
    const QString caminho = QDir(pasta.path()).filePath(u"NFPaulista.txt"_s);
    {
        QFile anterior(caminho);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write("anterior\r\n");
    }
    std::unique_ptr<EscritorNFPaulista> e = CriaEscritorNFPaulista();
    e->Inicia(pasta.path(), QString());
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(e->Registro(10, {u"1,00"_s, u"12345678000190"_s, u"01/03/2024"_s,
                                   u"31/03/2024"_s}),
                  0);

    rlimit antes{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &antes), 0);
    rlimit pouco = antes;
    pouco.rlim_cur = 64;
    const auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &pouco), 0);
    QString erro;
    try {
        e->Finaliza();
    } catch (const Error &falha) {
        erro = falha.message();
    }
    setrlimit(RLIMIT_FSIZE, &antes);
    std::signal(SIGXFSZ, sinal);

    EXPECT_TRUE(erro.startsWith(u"Não foi possível gravar o arquivo "_s)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(u"NFPaulista.txt"_s)) << erro.toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("anterior\r\n"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{u"NFPaulista.txt"_s});
}

} // namespace
} // namespace tarvo::taxbooks
