// The SINTEGRA run over the real schema: its checks, the file's lines and record 90, the
// document records' situations and amounts, and a failed run keeping the previous file.
#include "taxbooks/sintegra_file.h"
#include "taxbooks/sintegra_run_context.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "invoicing/invoicing_schema.h"
#include "nfe/nfe_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "taxbooks/taxbooks_schema.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarvo::taxbooks {
namespace {

struct SintegraFixture : ::testing::Test {
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, stock::registerStockSchema, commercial::registerCommercialSchema,
         purchasing::registerPurchasingSchema, invoicing::registerInvoicingSchema,
         inventory::registerInventorySchema, sales::registerSalesSchema,
         nfe::registerNfeSchema, registerTaxbooksSchema}};
    db::Database &db = t.db();
    QTemporaryDir pasta;
    QStringList log;

    SintegraFixture()
    {
        db.exec(QStringLiteral(
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF, CNPJ, IE, COD_CFO, CIDADE,"
            " ENDERECO, NUMERO, BAIRRO, CEP, TELEFONES) VALUES (1, 1, 'DISTRIBUIDORA', 'SP',"
            " '12345678000190', '111222333444', 5102, 'SAO PAULO', 'RUA A', '10', 'CENTRO',"
            " '01001000', '1155551234')"));
        db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, IE, UF) VALUES"
                               " (1, 50, '98765432000110', 'ISENTO', 'MG')"));
        for (int p : {1, 2})
            db.exec(QStringLiteral("INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID,"
                                   " NBM, ICMS, CODBARRAS) VALUES (1, ?, ?, 'UN', '12345678', 18,"
                                   " ?)"),
                    {p, QStringLiteral("Produto %1").arg(p),
                     p == 1 ? QStringLiteral("12345670") : QString()});
    }

    void nota(int lanc, int nf, const QDate &emissao, const char *flag = "I",
              const char *protocolo = "135240000000001", const char *situacao = "5",
              const char *status = "0")
    {
        db.exec(QStringLiteral(
                    "INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI, CFOP,"
                    " DT_EMISSAO, FLAG, NFE_PROTOCOLO_NFE, NFE_SITUACAO, NFE_STATUS, BASE_ICMS)"
                    " VALUES (1, 1, ?, ?, '1', 50, '6.102', ?, ?, ?, ?, ?, 50)"),
                {lanc, nf, QDateTime(emissao, QTime(10, 0)), QString::fromLatin1(flag),
                 QString::fromLatin1(protocolo), QString::fromLatin1(situacao),
                 QString::fromLatin1(status)});
    }
    void item(int lanc, int item, int produto, const char *cfop, double icms, double total)
    {
        db.exec(QStringLiteral(
                    "INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO, QTD,"
                    " VR_TOTAL, ICMS, CFOP_NFS, SIT_TRIB, VR_LV_CONTABIL, VR_LV_BASE_CALC_ICMS,"
                    " VR_LV_ICMS) VALUES (1, 1, ?, ?, ?, 1, ?, ?, ?, '00', ?, ?, ?)"),
                {lanc, item, QString::number(produto), total, icms, QString::fromLatin1(cfop),
                 total, total, total * icms / 100});
    }

    // An NFC-e of one item of product 1 at 18 %.
    void nfce(int ped, int numero, const QDate &dia, bool cancelada = false)
    {
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV) VALUES (1, ?, 1)"),
                {ped});
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO_NFCE (COD_EMP, COD_PED, NFCE, SERIE,"
                               " DT_HR_EMISSAO, NUM_PROTOCOLO_CANC) VALUES (1, ?, ?, 1, ?, ?)"),
                {ped, numero, QDateTime(dia, QTime(9, 0)),
                 cancelada ? QVariant(QStringLiteral("135")) : QVariant()});
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD,"
                               " VR_TOTAL) VALUES (1, ?, 1, '1', 2, 20)"),
                {ped});
        db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM_IMPOSTO (COD_EMP, COD_PED, ITEM, COD_PROD,"
                               " ALIQ_ICMS, BC_ICMS, VR_ICMS) VALUES (1, ?, 1, 1, 18, 20, 3.6)"),
                {ped});
    }

    ParametrosSintegra parametros(const QString &nome = QStringLiteral("SINTEGRA.TXT"))
    {
        ParametrosSintegra p;
        p.empresa = 1;
        p.filial = 1;
        p.dataIni = QDate(2024, 3, 10);
        p.dataFim = QDate(2024, 3, 20);
        p.contato = QStringLiteral("FULANO");
        p.arquivo = pasta.filePath(nome);
        return p;
    }

    ResultadoSintegra gera(const ParametrosSintegra &p)
    {
        return GeraSintegra(db, p, [this](const QString &texto, CorLogSintegra) { log << texto; });
    }

    QByteArray le(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The file's lines, each checked to be 126 columns and CR LF.
    QStringList linhas(const QString &path)
    {
        const QByteArray bytes = le(path);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList r = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
        r.removeLast();
        for (const QString &l : r)
            EXPECT_EQ(l.size(), 126) << l.toStdString();
        return r;
    }
    QStringList doTipo(const QStringList &ls, const char *tipo)
    {
        QStringList r;
        for (const QString &l : ls)
            if (l.startsWith(QString::fromLatin1(tipo)))
                r << l;
        return r;
    }
};

// Entries are dated by their receipt: a supplier's invoice (record 50) and a freight bill
// taken (record 70) issued in the previous month and received in this one both carry the
// day they came in.
TEST_F(SintegraFixture, EntriesAndTransportTakenAreDatedByTheirReceipt)
{
    db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, IE, UF) VALUES"
                           " (1, 70, '17155730000164', '7023871770001', 'MG')"));
    for (const auto &[lanc, modelo] : {std::pair{10, "55"}, std::pair{11, "57"}})
        db.exec(QStringLiteral("INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC,"
                               " SERIE, DT_EMISSAO, DATA, TIPO, FLAG, MODELO, CFOP,"
                               " VLR_TOT_PRODUTOS) VALUES (1, ?, 1, 70, ?, '1', ?, ?, '1', 'F',"
                               " ?, '2353', 150)"),
                {lanc, 500 + lanc, QDateTime(QDate(2024, 2, 27), QTime(0, 0)),
                 QDateTime(QDate(2024, 3, 12), QTime(0, 0)), QString::fromLatin1(modelo)});
    ParametrosSintegra p = parametros();
    p.registro70 = true;
    const ResultadoSintegra r = gera(p);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList r50 = doTipo(ls, "50");
    const QStringList r70 = doTipo(ls, "70");
    ASSERT_EQ(r50.size(), 1);
    ASSERT_EQ(r70.size(), 1);
    EXPECT_EQ(r50[0].mid(30, 8), QStringLiteral("20240312"));
    EXPECT_EQ(r70[0].mid(30, 8), QStringLiteral("20240312"));
}

TEST_F(SintegraFixture, ChecksInTheirOrder)
{
    struct Caso {
        const char *esperado;
        std::function<void(ParametrosSintegra &)> muda;
    };
    const Caso casos[] = {
        {"Informe a filial", [](ParametrosSintegra &p) { p.filial = 0; }},
        {"CFOP de operação interna não está cadastrado na filial",
         [this](ParametrosSintegra &) {
             db.exec(QStringLiteral("UPDATE TDIVISAO SET COD_CFO = NULL"));
         }},
        {"Contato de geração do arquivo deve ser informado!",
         [](ParametrosSintegra &p) { p.contato = QStringLiteral("   "); }},
        {"Selecione a UF para emissão das Notas Fiscais de saídas!",
         [](ParametrosSintegra &p) { p.somenteSaidasUf = true; }},
        {"Informe mês e ano base para o Inventário!",
         [](ParametrosSintegra &p) { p.registro74 = true; }},
        {"Informação de data incorreta para Inventário!",
         [](ParametrosSintegra &p) {
             p.registro74 = true;
             p.mesInventario = QStringLiteral("13/2024");
         }},
        {"", [](ParametrosSintegra &p) {
             p.registro74 = true;
             p.mesInventario = QStringLiteral("05/0000");
         }},
        {"Informe o diretório de saída", [](ParametrosSintegra &p) { p.arquivo = QString(); }},
        {"A data inicial é maior que a data final",
         [](ParametrosSintegra &p) { p.dataIni = p.dataFim.addDays(1); }},
    };
    for (const Caso &c : casos) {
        ParametrosSintegra p = parametros();
        c.muda(p);
        SCOPED_TRACE(c.esperado);
        EXPECT_EQ(ConfereParametrosSintegra(db, p).mensagem, QString::fromUtf8(c.esperado));
        db.exec(QStringLiteral("UPDATE TDIVISAO SET COD_CFO = 5102"));
    }
    ParametrosSintegra p = parametros();
    p.contato.clear();
    EXPECT_EQ(ConfereParametrosSintegra(db, p).controle, QStringLiteral("edtContato"));
}

TEST_F(SintegraFixture, FileLinesAndRecord90Agree)
{
    nota(1, 7654321, QDate(2024, 3, 5)); // outside the days asked
    nota(2, 1234567, QDate(2024, 3, 15));
    item(2, 1, 1, "6102", 12, 100);
    item(2, 2, 2, "6403", 0, 50);
    item(2, 3, 1, "6102", 12, 20);
    nota(3, 77, QDate(2024, 3, 16), "C"); // cancelled, three totals rows
    item(3, 1, 1, "6102", 12, 10);
    item(3, 2, 2, "6403", 0, 10);
    item(3, 3, 1, "6949", 7, 10);
    nota(4, 78, QDate(2024, 3, 17), "I", ""); // no protocol
    nota(5, 79, QDate(2024, 3, 18), "I", "", "8", "2"); // denied

    db.exec(QStringLiteral("UPDATE TDIVISAO SET FAX = '(31) 3333-4444'"));

    ParametrosSintegra p = parametros();
    p.registro88Ean = true;
    const ResultadoSintegra r = gera(p);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.recusados, 0) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);

    // The whole month declared though the documents are the 10th to the 20th.
    ASSERT_EQ(doTipo(ls, "10").size(), 1);
    EXPECT_EQ(ls[0].mid(97, 10), QStringLiteral("3133334444")); // the branch's fax, digits only
    EXPECT_EQ(ls[0].mid(107, 16), QStringLiteral("2024030120240331"));
    EXPECT_EQ(ls[1].left(2), QStringLiteral("11"));

    const QStringList r50 = doTipo(ls, "50");
    ASSERT_EQ(r50.size(), 5);
    // Cancelled: one record, the invoice's CFOP, zero amounts, "S".
    const QString zeros = QString(69, QLatin1Char('0'));
    EXPECT_EQ(r50[0].mid(45, 6), QStringLiteral("000077"));
    EXPECT_EQ(r50[0].mid(51, 4), QStringLiteral("6102"));
    EXPECT_EQ(r50[0].mid(56, 69), zeros);
    EXPECT_EQ(r50[0].right(1), QStringLiteral("S"));
    EXPECT_EQ(r50[1].right(1), QStringLiteral("4"));
    EXPECT_EQ(r50[2].right(1), QStringLiteral("2"));
    // Two CFOP and rate combinations, the number's last six digits.
    EXPECT_EQ(r50[3].mid(45, 6), QStringLiteral("234567"));
    EXPECT_EQ(r50[3].mid(51, 4), QStringLiteral("6102"));
    EXPECT_EQ(r50[3].mid(56, 13), QStringLiteral("0000000012000"));
    EXPECT_EQ(r50[3].mid(121, 5), QStringLiteral("1200N"));
    EXPECT_EQ(r50[4].mid(51, 4), QStringLiteral("6403"));
    EXPECT_EQ(r50[4].mid(56, 13), QStringLiteral("0000000005000"));

    // Record 54: one per item, and "997" for the invoices without items.
    const QStringList r54 = doTipo(ls, "54");
    ASSERT_EQ(r54.size(), 8);
    EXPECT_EQ(r54[0].mid(34, 3), QStringLiteral("001"));
    EXPECT_EQ(r54[3].mid(34, 3), QStringLiteral("997"));

    EXPECT_EQ(doTipo(ls, "75").size(), 2);
    ASSERT_EQ(doTipo(ls, "88EAN").size(), 1);
    EXPECT_EQ(doTipo(ls, "88EAN")[0].mid(5, 2), QStringLiteral("08"));

    // Record 90 agrees with the lines.
    const QStringList r90 = doTipo(ls, "90");
    ASSERT_EQ(r90.size(), 1);
    EXPECT_EQ(ls.last(), r90[0]);
    QMap<QString, int> contados;
    for (const QString &l : ls)
        if (!l.startsWith(QLatin1String("10")) && !l.startsWith(QLatin1String("11")) &&
            !l.startsWith(QLatin1String("90")))
            ++contados[l.left(2)];
    QString esperado;
    for (auto it = contados.cbegin(); it != contados.cend(); ++it)
        esperado += it.key() + QStringLiteral("%1").arg(it.value(), 8, 10, QLatin1Char('0'));
    esperado += QStringLiteral("99%1").arg(ls.size(), 8, 10, QLatin1Char('0'));
    EXPECT_EQ(r90[0].mid(30, esperado.size()), esperado);
    EXPECT_EQ(r90[0].right(1), QStringLiteral("1"));
    EXPECT_EQ(r.gravados, ls.size());

    // "NCM.RES" in the home folder.
    GeraArquivoNCM(db, 1);
    EXPECT_EQ(le(homePath(QStringLiteral("NCM.RES"))),
              QString::fromUtf8("Códigos NCM para validação da DLL do Sintegra.\r\n12345678\r\n")
                  .toLatin1());
}

// An NF-e cancelled at the authority whose reversal has not run yet is already cancelled ("S",
// no amounts); a voided number is declared as such ("4"), model 55, in the informant's name.
TEST_F(SintegraFixture, CancelledAtTheAuthorityAndVoidedNumbers)
{
    nota(2, 100, QDate(2024, 3, 15), "I", "135240000000001", "5", "1");
    item(2, 1, 1, "6102", 12, 100);
    db.exec(QStringLiteral("INSERT INTO NF_LANC_INU (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CFOP,"
                           " COD_CLI, DT_EMISSAO) VALUES (1, 1, 3, 101, '1', '6.102', 50, ?)"),
            {QDateTime(QDate(2024, 3, 16), QTime(9, 0))});
    const ParametrosSintegra p = parametros();
    const ResultadoSintegra r = gera(p);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.recusados, 0) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList r50 = doTipo(linhas(p.arquivo), "50");
    ASSERT_EQ(r50.size(), 2);
    EXPECT_EQ(r50[0].mid(45, 6), QStringLiteral("000100"));
    EXPECT_EQ(r50[0].mid(56, 69), QString(69, QLatin1Char('0')));
    EXPECT_EQ(r50[0].right(1), QStringLiteral("S"));
    EXPECT_EQ(r50[1].mid(2, 14), QStringLiteral("12345678000190"));
    EXPECT_EQ(r50[1].mid(30, 10), QStringLiteral("20240316SP"));
    EXPECT_EQ(r50[1].mid(40, 2), QStringLiteral("55"));
    EXPECT_EQ(r50[1].mid(45, 6), QStringLiteral("000101"));
    EXPECT_EQ(r50[1].mid(56, 69), QString(69, QLatin1Char('0')));
    EXPECT_EQ(r50[1].right(1), QStringLiteral("4"));
}

// The numbers of a range the authority confirmed in the month are voided numbers too, each once
// (the archived one is not repeated), and an invoice still holding one is no longer a sale.
TEST_F(SintegraFixture, EveryNumberOfAConfirmedVoidedRangeIsARecord50)
{
    db.exec(QStringLiteral("INSERT INTO NF_LANC_INU (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, CFOP,"
                           " COD_CLI, DT_EMISSAO) VALUES (1, 1, 3, 101, '1', '6.102', 50, ?)"),
            {QDateTime(QDate(2024, 3, 16), QTime(9, 0))});
    nota(4, 104, QDate(2024, 3, 17), "I", "", "0", ""); // rejected, never authorized
    item(4, 1, 1, "6102", 12, 100);
    for (const auto &[inicio, fim] : {std::pair{101, 103}, std::pair{104, 104}})
        db.exec(QStringLiteral("INSERT INTO NF_INUTILIZACAO_DADOS (INUT_COD_EMP, INUT_COD_DIV,"
                               " INUT_SERIE, INUT_INICIO, INUT_FIM, INUT_SITUACAO,"
                               " INUT_DTHR_PROTOCOLO) VALUES (1, 1, '1', ?, ?, 'C', ?)"),
                {inicio, fim, QDateTime(QDate(2024, 3, 20), QTime(11, 0))});
    const ParametrosSintegra p = parametros();
    const ResultadoSintegra r = gera(p);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.recusados, 0) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList r50 = doTipo(ls, "50");
    ASSERT_EQ(r50.size(), 4);
    const QStringList numeros{QStringLiteral("000101"), QStringLiteral("000102"), QStringLiteral("000103"), QStringLiteral("000104")};
    for (qsizetype i = 0; i < r50.size(); ++i) {
        EXPECT_EQ(r50[i].mid(2, 14), QStringLiteral("12345678000190")) << i;
        EXPECT_EQ(r50[i].mid(40, 2), QStringLiteral("55")) << i;
        EXPECT_EQ(r50[i].mid(45, 6), numeros[i]) << i;
        EXPECT_EQ(r50[i].mid(56, 69), QString(69, QLatin1Char('0'))) << i;
        EXPECT_EQ(r50[i].right(1), QStringLiteral("4")) << i;
    }
    EXPECT_TRUE(doTipo(ls, "54").isEmpty());
}

// Record 54 carries an item's product value gross (quantity times unit value) and its
// discount beside it, never the discount twice.
TEST_F(SintegraFixture, Record54TakesTheGrossProductValueBesideItsDiscount)
{
    nota(2, 100, QDate(2024, 3, 15));
    item(2, 1, 1, "6102", 12, 95);
    item(2, 2, 2, "6102", 12, 40);
    db.exec(QStringLiteral("UPDATE NF_LANC_ITEM SET QTD = 10, VR_DESCONTO = 5,"
                           " VR_LV_BASE_CALC_ICMS = 95 WHERE COD_LANC = 2 AND ITEM = 1"));
    const ParametrosSintegra p = parametros();
    const ResultadoSintegra r = gera(p);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList r54 = doTipo(linhas(p.arquivo), "54");
    ASSERT_EQ(r54.size(), 2);
    const struct {
        const char *valor, *desconto, *base;
    } esperados[] = {{"000000010000", "000000000500", "000000009500"},
                     {"000000004000", "000000000000", "000000004000"}};
    for (qsizetype k = 0; k < r54.size(); ++k) {
        EXPECT_EQ(r54[k].mid(62, 12), QLatin1String(esperados[k].valor)) << k;
        EXPECT_EQ(r54[k].mid(74, 12), QLatin1String(esperados[k].desconto)) << k;
        EXPECT_EQ(r54[k].mid(86, 12), QLatin1String(esperados[k].base)) << k;
    }
}

// An invoice addressed to a supplier (CPG 99, a purchase returned) names the supplier of its
// code, not the customer that shares the number, in records 50 and 54, and goes with the
// supplier's state when only the outputs to a state are asked (record 75 alike).
TEST_F(SintegraFixture, AnInvoiceToASupplierNamesTheSupplier)
{
    db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, IE, UF) VALUES"
                           " (1, 50, '55666777000181', '987654321', 'RJ')"));
    nota(2, 100, QDate(2024, 3, 15));
    item(2, 1, 1, "6102", 12, 95);
    nota(3, 101, QDate(2024, 3, 16));
    item(3, 1, 2, "6202", 12, 40);
    db.exec(QStringLiteral("UPDATE NF_LANC SET CPG = 99, CFOP = '6202' WHERE COD_LANC = 3"));
    ParametrosSintegra p = parametros();
    ASSERT_TRUE(gera(p).gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList r50 = doTipo(ls, "50"), r54 = doTipo(ls, "54");
    ASSERT_EQ(r50.size(), 2);
    ASSERT_EQ(r54.size(), 2);
    const struct {
        const char *cnpj, *ie, *uf, *numero;
    } esperados[] = {{"98765432000110", "ISENTO        ", "MG", "000100"},
                     {"55666777000181", "987654321     ", "RJ", "000101"}};
    for (qsizetype k = 0; k < 2; ++k) {
        EXPECT_EQ(r50[k].mid(2, 14), QLatin1String(esperados[k].cnpj)) << r50[k].toStdString();
        EXPECT_EQ(r50[k].mid(16, 14), QLatin1String(esperados[k].ie)) << r50[k].toStdString();
        EXPECT_EQ(r50[k].mid(38, 2), QLatin1String(esperados[k].uf)) << r50[k].toStdString();
        EXPECT_EQ(r50[k].mid(45, 6), QLatin1String(esperados[k].numero)) << r50[k].toStdString();
        EXPECT_EQ(r54[k].mid(2, 14), QLatin1String(esperados[k].cnpj)) << r54[k].toStdString();
    }

    p = parametros(QStringLiteral("RJ.TXT"));
    p.somenteSaidasUf = true;
    p.uf = QStringLiteral("RJ");
    ASSERT_TRUE(gera(p).gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList rj = linhas(p.arquivo);
    ASSERT_EQ(doTipo(rj, "50").size(), 1);
    EXPECT_EQ(doTipo(rj, "50")[0].mid(2, 14), QLatin1String("55666777000181"));
    ASSERT_EQ(doTipo(rj, "75").size(), 1);
    EXPECT_EQ(doTipo(rj, "75")[0].mid(18, 14).trimmed(), QLatin1String("2"));
}

// Records 50 and 54 read the month's invoices a page of keys at a time: across pages each
// invoice is written once, in number order, with its own totals and items.
TEST_F(SintegraFixture, AMonthOfManyInvoicesKeepsEachInvoiceWithItsOwnLines)
{
    constexpr int notas = 1203;
    {
        db::Transaction tx(db);
        for (int n = 1; n <= notas; ++n) {
            // keys in the opposite order of the numbers: the file follows the numbers
            nota(notas + 1 - n, n, QDate(2024, 3, 10 + n % 10));
            item(notas + 1 - n, 1, 1 + n % 2, "6102", 12, n);
        }
        tx.commit();
    }
    ParametrosSintegra p = parametros();
    const ResultadoSintegra r = gera(p);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList r50 = doTipo(ls, "50");
    const QStringList r54 = doTipo(ls, "54");
    ASSERT_EQ(r50.size(), notas);
    ASSERT_EQ(r54.size(), notas);
    for (int n = 1; n <= notas; ++n) {
        const QString numero = QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
        EXPECT_EQ(r50[n - 1].mid(45, 6), numero) << n;
        EXPECT_EQ(r54[n - 1].mid(21, 6), numero) << n;
        // the invoice's own total: its one item's value
        EXPECT_EQ(r50[n - 1].mid(56, 13), QStringLiteral("%1").arg(n * 100, 13, 10, QLatin1Char('0')))
            << n;
    }
}

TEST_F(SintegraFixture, ConsumerReceiptRecords)
{
    db.exec(QStringLiteral("INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, COD_DIV, TIPO_EMISSAO,"
                           " NR_SERIE_EQP) VALUES (1, 1, 1, 0, 'BE0512345678'), (1, 2, 1, 2, NULL)"));
    for (int caixa : {1, 2})
        db.exec(QStringLiteral("INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, CONT_INI,"
                               " CONT_FIM, CONT_REDUCAO, CONT_REINICIO, VLR_TOTAL, VLR_VENDA_BRT,"
                               " VLR_TOT_CANC, ALIQ_18_BC_ICMS, VR_SUBST_TRIB_F) VALUES (1, 1, ?, ?,"
                               " 500, 502, 10, 1, 300, 310, 10, 200, 100)"),
                {caixa, QDate(2024, 3, 15)});
    // Two NFC-e of the 15th, one of them cancelled, and one of the 16th.
    const struct {
        int ped, nfce, dia;
        bool cancelada;
    } notas[] = {{1, 101, 15, false}, {2, 102, 15, true}, {3, 103, 16, false}};
    for (const auto &n : notas)
        nfce(n.ped, n.nfce, QDate(2024, 3, n.dia), n.cancelada);
    const ParametrosSintegra p = parametros();
    ASSERT_TRUE(gera(p).gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList m = doTipo(ls, "60M");
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0].mid(11, 20), QStringLiteral("BE0512345678        "));
    EXPECT_EQ(m[0].mid(36, 6), QStringLiteral("000500"));
    EXPECT_EQ(m[0].right(53).left(16), QStringLiteral("0000000000031000"));
    const QStringList a = doTipo(ls, "60A");
    ASSERT_EQ(a.size(), 3);
    EXPECT_EQ(a[0].mid(31, 4), QStringLiteral("1800"));
    EXPECT_EQ(a[1].mid(31, 4), QStringLiteral("F   "));
    EXPECT_EQ(a[2].mid(31, 4), QStringLiteral("CANC"));
    const QStringList r61 = doTipo(ls, "61");
    ASSERT_EQ(r61.size(), 3); // two days of 61, one product of 61R
    EXPECT_EQ(r61[0].mid(30, 8), QStringLiteral("20240315"));
    EXPECT_EQ(r61[0].mid(45, 12), QStringLiteral("000101000101"));
    EXPECT_EQ(doTipo(ls, "61R").size(), 1);
    EXPECT_EQ(doTipo(ls, "61R")[0].mid(3, 6), QStringLiteral("032024"));
    EXPECT_EQ(doTipo(ls, "61R")[0].mid(23, 13), QStringLiteral("0000000004000"));
}

// The coupons captured from an ECF register: each day's products summed by situation (60D)
// and each item under its coupon's order counter from the reading's first one (60I).
TEST_F(SintegraFixture, CapturedCouponsGiveTheirDaysProductsAndItems)
{
    db.exec(QStringLiteral("INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, COD_DIV, TIPO_EMISSAO,"
                           " NR_SERIE_EQP) VALUES (1, 1, 1, 0, 'BE0512345678')"));
    db.exec(QStringLiteral("INSERT INTO NF_TOTECF (COD_EMP, COD_FIL, COD_CXA, DATA, CONT_INI,"
                           " CONT_FIM, CONT_REDUCAO, CONT_REINICIO, VLR_TOTAL, VLR_VENDA_BRT,"
                           " ALIQ_18_BC_ICMS) VALUES (1, 1, 1, ?, 500, 502, 10, 1, 26, 26, 20)"),
            {QDate(2024, 3, 15)});
    const struct {
        int ped;
        const char *identidade;
        QList<std::tuple<const char *, double, double>> itens; // product, quantity, rate
    } cupons[] = {{7001, "81-1", {{"10", 2, 18}, {"11", 1, 99}}}, {7002, "82-1", {{"10", 1, 18}}}};
    for (const auto &c : cupons) {
        db.exec(QStringLiteral("INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, SITUACAO, DATA,"
                               " COD_CAIXA, NUMVENPDV) VALUES (1, ?, 1, 'F', ?, 1, ?)"),
                {c.ped, QDateTime(QDate(2024, 3, 15), QTime(0, 0)),
                 QString::fromLatin1(c.identidade)});
        int item = 0;
        for (const auto &[produto, qtd, aliquota] : c.itens) {
            ++item;
            db.exec(QStringLiteral("INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD,"
                                   " QTD, VR_UNIT, VR_TOTAL, PERC_ICMS, CANCELADO) VALUES"
                                   " (1, ?, ?, ?, ?, 5, ?, ?, 'N')"),
                    {c.ped, item, QString::fromLatin1(produto), qtd, qtd * 5, aliquota});
        }
    }
    const ParametrosSintegra p = parametros();
    ASSERT_TRUE(gera(p).gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList d = doTipo(ls, "60D");
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d[0].mid(31, 14).trimmed(), QStringLiteral("10"));
    EXPECT_EQ(d[0].mid(45, 13), QStringLiteral("0000000003000"));
    EXPECT_EQ(d[0].mid(90, 4), QStringLiteral("1800"));
    EXPECT_EQ(d[1].mid(90, 4), QStringLiteral("F   "));
    const QStringList i = doTipo(ls, "60I");
    ASSERT_EQ(i.size(), 3);
    QStringList ordens;
    for (const QString &l : i)
        ordens << l.mid(33, 6) + u'/' + l.mid(39, 3);
    EXPECT_EQ(ordens, QStringList({QStringLiteral("000500/001"), QStringLiteral("000500/002"),
                                   QStringLiteral("000501/001")}));
}

TEST_F(SintegraFixture, AnEmptyPeriodHasTheEstablishmentAndClosingRecords)
{
    const ParametrosSintegra p = parametros();
    ASSERT_TRUE(gera(p).gerado);
    const QStringList ls = linhas(p.arquivo);
    ASSERT_EQ(ls.size(), 3);
    EXPECT_EQ(ls[2].mid(30, 10), QStringLiteral("9900000003"));
}

TEST_F(SintegraFixture, AFailedRunKeepsThePreviousFile)
{
    nota(2, 100, QDate(2024, 3, 15));
    item(2, 1, 1, "6102", 12, 100);
    const ParametrosSintegra p = parametros();
    {
        QFile f(p.arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo anterior\r\n");
    }
    // Record 54 reads a column the database lost: the run stops there.
    db.exec(QStringLiteral("ALTER TABLE NF_LANC_ITEM DROP COLUMN ST_ALIQ_ICMS_INTERNA"));
    const ResultadoSintegra r = gera(p);
    EXPECT_FALSE(r.gerado);
    EXPECT_EQ(le(p.arquivo), QByteArray("arquivo anterior\r\n"));
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{QStringLiteral("SINTEGRA.TXT")});
    bool logou = false;
    for (const QString &l : log)
        logou = logou || l.startsWith(QString::fromUtf8("Arquivo de saída não gerado"));
    EXPECT_TRUE(logou) << log.join(QLatin1Char('\n')).toStdString();
}

// The invoices read a page at a time by the stretch of their keys: an invoice of that stretch
// off the period's list (another month, another branch, one not yet numbered) has no record.
TEST_F(SintegraFixture, AnInvoiceAmongThePeriodsKeysButOffItHasNoRecord)
{
    nota(1, 101, QDate(2024, 3, 15));
    nota(3, 103, QDate(2024, 4, 15));
    nota(5, 105, QDate(2024, 3, 16));
    db.exec(QStringLiteral("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI,"
                           " CFOP, DT_EMISSAO, FLAG) VALUES (1, 2, 2, 102, '1', 50, '6.102', ?, 'I'),"
                           " (1, 1, 4, NULL, '1', 50, '6.102', ?, 'I')"),
            {QDateTime(QDate(2024, 3, 15), QTime(10, 0)),
             QDateTime(QDate(2024, 3, 15), QTime(11, 0))});
    for (int lanc : {1, 3, 4, 5})
        item(lanc, 1, 1, "6102", 12, 100);
    item(5, 2, 2, "6102", 12, 50);
    db.exec(QStringLiteral("INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM, PRODUTO,"
                           " QTD, VR_TOTAL, ICMS, CFOP_NFS, VR_LV_CONTABIL) VALUES"
                           " (1, 2, 2, 1, '1', 1, 70, 12, '6102', 70)"));
    const ParametrosSintegra p = parametros();
    ASSERT_TRUE(gera(p).gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList ls = linhas(p.arquivo);
    const QStringList r50 = doTipo(ls, "50");
    ASSERT_EQ(r50.size(), 2);
    EXPECT_EQ(r50[0].mid(45, 6), QStringLiteral("000101"));
    EXPECT_EQ(r50[0].mid(56, 13), QStringLiteral("0000000010000"));
    EXPECT_EQ(r50[1].mid(45, 6), QStringLiteral("000105"));
    EXPECT_EQ(r50[1].mid(56, 13), QStringLiteral("0000000015000"));
    const QStringList r54 = doTipo(ls, "54");
    ASSERT_EQ(r54.size(), 3);
    EXPECT_EQ(r54[0].mid(21, 6) + r54[0].mid(34, 3), QStringLiteral("000101001"));
    EXPECT_EQ(r54[1].mid(21, 6) + r54[1].mid(34, 3), QStringLiteral("000105001"));
    EXPECT_EQ(r54[2].mid(21, 6) + r54[2].mid(34, 3), QStringLiteral("000105002"));
    // The recipient, read apart from the invoices, is still each one's.
    EXPECT_EQ(r50[1].mid(2, 14), QStringLiteral("98765432000110"));
}

// Each document's own work, read by its key: its items and its totals per CFOP and rate.
bool porDocumento(const QString &sql)
{
    return sql.contains(QLatin1String("FROM NF_LANC_ITEM I")) ||
           sql.contains(QLatin1String("FROM CE_MOVIM_ITEM I"));
}

TEST_F(SintegraFixture, ARunReadsNoLargeTableWhole)
{
    constexpr int kNotas = 12;
    int lanc = 1;
    for (int mes : {2, 3, 4})
        for (int n = 0; n < kNotas; ++n, ++lanc) {
            nota(lanc, lanc, QDate(2024, mes, 10 + n % 10));
            item(lanc, 1, 1 + n % 2, "6102", 12, 10);
            nfce(lanc, lanc, QDate(2024, mes, 10 + n % 10));
        }
    db.exec(QStringLiteral("INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, CNPJ, UF) VALUES"
                           " (1, 9, '11222333000181', 'PR')"));
    for (int n = 0; n < 4; ++n)
        db.exec(QStringLiteral("INSERT INTO CE_MOVIM (COD_EMP, LANC, COD_DIV, COD_FORN, DOC, SERIE,"
                               " DT_EMISSAO, DATA, TIPO, FLAG, MODELO) VALUES (1, ?, 1, 9, ?, '1',"
                               " ?, ?, '1', 'F', ?)"),
                {500 + n, 900 + n, QDateTime(QDate(2024, 3, 11), QTime(0, 0)),
                 QDateTime(QDate(2024, 3, 12), QTime(0, 0)),
                 n == 3 ? QStringLiteral("57") : QStringLiteral("55")});
    // The big tables have a size to plan by: another company's rows, which the run never reads.
    tarvo::testing::FillAnotherCompany(db);
    ParametrosSintegra p = parametros();
    p.registro53 = p.registro70 = p.registro74 = p.registro88Ean = true;
    p.mesInventario = QStringLiteral("03/2024");
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const ResultadoSintegra r = gera(p);
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();

    const auto &comandos = gravador.statements();
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(db, comandos))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole (" << s.planLine.toStdString()
                      << ")\n  " << tarvo::testing::OneLine(s.sql).toStdString();
    for (const db::RecordedStatement &c : tarvo::testing::StatementsRunPerRow(comandos, kNotas)) {
        if (porDocumento(c.sql))
            continue;
        ADD_FAILURE() << "runs " << c.runs << " times for " << kNotas << " documents\n  "
                      << tarvo::testing::OneLine(c.sql).toStdString();
    }
}

// A new company's first month: 300 invoices of 5 items at two rates, all in the file's
// period.
void mesDeEmpresaNova(db::Database &db)
{
    const QString n = QStringLiteral("WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1"
                                     " FROM N WHERE X < 1500) ");
    db.exec(n + QStringLiteral("INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE,"
                               " COD_CLI, CFOP, DT_EMISSAO, FLAG, NFE_PROTOCOLO_NFE, NFE_SITUACAO,"
                               " NFE_STATUS, BASE_ICMS) SELECT 1, 1, X, X, '1', 50, '6.102',"
                               " '2024-03-15 10:00:00', 'I', '135240000000001', '5', '0', 50"
                               " FROM N WHERE X <= 300"));
    db.exec(n + QStringLiteral("INSERT INTO NF_LANC_ITEM (COD_EMP, COD_DIV, COD_LANC, ITEM,"
                               " PRODUTO, QTD, VR_TOTAL, ICMS, CFOP_NFS, SIT_TRIB, VR_LV_CONTABIL,"
                               " VR_LV_BASE_CALC_ICMS, VR_LV_ICMS) SELECT 1, 1, (X - 1) / 5 + 1,"
                               " (X - 1) % 5 + 1, '1', 1, 10, 12 + 6 * (X % 2), '6102', '00', 10,"
                               " 10, 1.2 + 0.6 * (X % 2) FROM N"));
}

// A new company's first month: 300 invoices of 5 items, the tables a few pages and never
// analysed. The run's reads of the invoices and their totals, planned also as the plan
// PostgreSQL keeps for a prepared statement after its fifth run, read no table again for each
// row of another.
TEST_F(SintegraFixture, ASmallCompanysMonthIsReadByTheKeys)
{
    mesDeEmpresaNova(db);
    // Every large table with rows of another company, so that each has a size to plan by.
    tarvo::testing::FillAnotherCompany(db);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const ResultadoSintegra r = gera(parametros());
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    // Each invoice's two rates: two records 50 of it.
    EXPECT_EQ(doTipo(linhas(parametros().arquivo), "50").size(), 600);
    // Left out: the customers of the entries, read by their whole key, which never analysed
    // still go through the company's index of sellers (TCLIENTES has no full index led by the
    // customer's code).
    QStringList grandes = tarvo::testing::LargeTables();
    grandes.removeAll(QStringLiteral("TCLIENTES"));
    tarvo::testing::ReportScans(
        tarvo::testing::ScansPerRowWhenFresh(db, gravador.statements(), grandes,
                                             tarvo::testing::PlanRuns::AlsoGeneric),
        "per row when fresh");
}

// The same month with its customers, never analysed: each page of invoices, of their
// recipients and of their items is read by the page's keys, never through the company's or the
// branch's rows alone, which a month of many pages would read again for each page.
TEST_F(SintegraFixture, ASmallCompanysPagesAreReadByTheirKeys)
{
    mesDeEmpresaNova(db);
    // Every large table with rows of another company, so that each has a size to plan by.
    tarvo::testing::FillAnotherCompany(db);
    db.exec(QStringLiteral("WITH RECURSIVE N (X) AS (SELECT 1 UNION ALL SELECT X + 1 FROM N"
                           " WHERE X < 300) INSERT INTO TCLIENTES (COD_EMP, COD_CLI, CNPJ, IE, UF)"
                           " SELECT 1, X + 100, '98765432000110', 'ISENTO', 'MG' FROM N"));
    db.exec(QStringLiteral("UPDATE NF_LANC SET COD_CLI = COD_LANC + 100 WHERE COD_EMP = 1"));
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    const ResultadoSintegra r = gera(parametros());
    db.setStatementRecorder(nullptr);
    ASSERT_TRUE(r.gerado) << log.join(QLatin1Char('\n')).toStdString();
    const QStringList linhas50 = doTipo(linhas(parametros().arquivo), "50");
    ASSERT_EQ(linhas50.size(), 600);
    EXPECT_EQ(linhas50.first().mid(2, 14), QStringLiteral("98765432000110"));
    const QStringList &grandes = tarvo::testing::LargeTables();
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFresh(db, gravador.statements(), grandes,
                                       tarvo::testing::PlanRuns::AlsoGeneric),
        "a page's read when fresh");
    // Counted from their pages, an index led by the company whose dates repeat stays shallower
    // than the key's own: a page's read still goes by the page's keys.
    std::vector<db::RecordedStatement> paginas;
    for (const db::RecordedStatement &s : gravador.statements())
        if (s.sql.contains(QLatin1String("COD_LANC BETWEEN")))
            paginas.push_back(s);
    ASSERT_FALSE(paginas.empty());
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
                                    db, paginas, grandes, tarvo::testing::PlanRuns::AlsoGeneric),
                                "a page's read when fresh, at any size");
}

TEST(SintegraRules, NumberAndSituation)
{
    EXPECT_EQ(NumeroDocumentoSintegra(QStringLiteral("1234567")), QStringLiteral("234567"));
    EXPECT_EQ(NumeroDocumentoSintegra(QStringLiteral("123")), QStringLiteral("123"));
    struct Caso {
        const char *flag, *situacao, *status, *protocolo, *esperado;
    };
    // Status "1": cancelled at the authority, its reversal in the ERP still to run.
    const Caso casos[] = {{"I", "5", "0", "1352", "N"}, {"I", "5", "0", "", "4"},
                          {"I", "8", "2", "", "2"},     {"C", "5", "0", "1352", "S"},
                          {"I", "8", "0", "1352", "S"}, {"I", "5", "2", "1352", "S"},
                          {"I", "5", "1", "1352", "S"}, {"C", "5", "1", "1352", "S"}};
    for (const Caso &c : casos)
        EXPECT_EQ(SituacaoSaidaSintegra(QString::fromLatin1(c.flag), QString::fromLatin1(c.situacao),
                                        QString::fromLatin1(c.status),
                                        QString::fromLatin1(c.protocolo)),
                  QString::fromLatin1(c.esperado))
            << c.flag << c.situacao << c.status << c.protocolo;
}

TEST(SintegraRules, ReceiptCounterOfRecord60I)
{
    EXPECT_EQ(ContadoresDocumento60I(500, {1, 2, 3, 1, 2, 1, 2, 3, 4}),
              (QList<int>{500, 500, 500, 501, 501, 502, 502, 502, 502}));
    EXPECT_EQ(ContadoresDocumento60I(7, {}), QList<int>{});
    EXPECT_EQ(ContadoresDocumento60I(7, {2, 1}), (QList<int>{7, 8}));
}

TEST(SintegraRules, Record54ValuesWithAndWithoutSTRecords)
{
    struct Caso {
        bool com53;
        double icms, red, mva, interna, redInterna;
        QVariant bcSt;
        double valor, base, baseSt;
    };
    const Caso casos[] = {
        {true, 12, 0, 40, 18, 0, QVariant(), 113.20, 100, 0},
        {true, 12, 0, 40, 18, 10, QVariant(), 106.48, 100, 0},
        {true, 12, 10, 0, 18, 0, QVariant(), 100, 90, 0},
        {true, 0, 0, 0, 0, 0, QVariant(), 100, 0, 0},
        {false, 12, 0, 40, 18, 0, QVariant(), 100, 95, 140},
        {false, 12, 0, 40, 18, 0, QVariant(135.5), 100, 95, 135.5},
        {false, 0, 0, 0, 0, 0, QVariant(), 100, 0, 0},
    };
    for (const Caso &c : casos) {
        double valor = 0, base = 0, baseSt = 0;
        ValoresItemSaida54(c.com53, 100, c.icms, c.red, 95, c.mva, c.bcSt, c.interna,
                           c.redInterna, valor, base, baseSt);
        SCOPED_TRACE(::testing::Message() << c.com53 << " " << c.mva << " " << c.redInterna);
        EXPECT_DOUBLE_EQ(valor, c.valor);
        EXPECT_DOUBLE_EQ(base, c.base);
        EXPECT_DOUBLE_EQ(baseSt, c.baseSt);
    }
}

} // namespace
} // namespace tarvo::taxbooks
