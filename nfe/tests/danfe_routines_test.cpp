#include "nfe/danfe_routines.h"

#include "framework/db/statement_recorder.h"
#include "framework/testing/statement_plans.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

struct Mundo {
    QTemporaryDir dir;
    NfeFiscalFixture f{dir.path()};

    // An authorised note (or one in the given state) of customer `cli` on the day.
    int nota(int nf, const char *situacao, const char *protocolo, const char *tipoEmissao = "1",
             QDate emissao = {2024, 5, 2}, int cli = 1)
    {
        FixtureInvoice inv;
        inv.nf = nf;
        inv.codCli = cli;
        inv.emissao = emissao;
        inv.items = {FixtureItem{}};
        const int lanc = f.addInvoice(inv);
        f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = ?, NFE_STATUS = ?, NFE_PROTOCOLO_NFE = ?,"
                    " NFE_TIPOEMISSAO = ? WHERE COD_LANC = ?"_s,
                    {QString::fromLatin1(situacao),
                     QString::fromLatin1(situacao) == u"5"_s ? u"0"_s : QString(),
                     QString::fromLatin1(protocolo), QString::fromLatin1(tipoEmissao), lanc});
        return lanc;
    }

    db::RowSet notas(SP_NFE_CONSNOTAS_Args p)
    {
        p.PCOD_EMP = 1;
        p.PCOD_DIV = 1;
        return SP_NFE_CONSNOTAS(f.db(), p);
    }

    QList<int> nfs(const SP_NFE_CONSNOTAS_Args &p)
    {
        const db::RowSet r = notas(p);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"NF"_s).toInt();
        return out;
    }
};

} // namespace

TEST(DanfeRoutines, NotesToPrintAndToReprintByFilter)
{
    Mundo m;
    const int nf10 = m.nota(10, "5", "135240000000010");
    m.nota(11, "5", "135240000000011", "1", {2024, 5, 20});
    m.nota(12, "4", "", "2"); // contingency, sent, waiting for its protocol
    m.nota(13, "4", "", "1"); // normal emission still waiting: not printable
    m.nota(14, "6", "");      // rejected
    m.f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '7', NFE_DANFE_IMPRESSO = 'S'"
                  " WHERE NF = 15"_s);
    m.nota(15, "7", "135240000000015");
    m.f.db().exec(u"UPDATE NF_LANC SET NFE_DANFE_IMPRESSO = 'S' WHERE NF = 15"_s);
    const int outro = m.f.addCustomer(u"Mercado Boa Vista Ltda"_s);
    m.f.db().exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'BOA VISTA' WHERE COD_CLI = ?"_s, {outro});
    m.nota(16, "5", "135240000000016", "1", {2024, 5, 2}, outro);

    const QDateTime dia(QDate(2024, 5, 2), QTime(0, 0));
    const struct Caso {
        const char *nome;
        SP_NFE_CONSNOTAS_Args p;
        QList<int> esperado;
    } casos[] = {
        {"I sem filtro", {.PTIPO = u"I"_s}, {10, 11, 12, 16}},
        {"R", {.PTIPO = u"R"_s}, {15}},
        {"período de um dia", {.PTIPO = u"I"_s, .PDT_INICIAL = dia, .PDT_FINAL = dia}, {10, 12, 16}},
        {"intervalo", {.PTIPO = u"I"_s, .PNF_INICIAL = 11, .PNF_FINAL = 12}, {11, 12}},
        {"razão social", {.PTIPO = u"I"_s, .PCONS_CLI = 1, .PNOME_CLI = u"boa vista"_s}, {16}},
        {"nome fantasia", {.PTIPO = u"I"_s, .PCONS_CLI = 2, .PNOME_CLI = u"VISTA"_s}, {16}},
        {"texto sem opção",
         {.PTIPO = u"I"_s, .PCONS_CLI = 0, .PNOME_CLI = u"VISTA"_s},
         {10, 11, 12, 16}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(m.nfs(c.p), c.esperado) << c.nome;

    const db::RowSet r =
        m.notas({.PTIPO = u"I"_s, .PNF_INICIAL = 10, .PNF_FINAL = 10});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.columns, (QStringList{u"NF"_s, u"RAZAO_SOCIAL"_s, u"DT_EMISSAO"_s, u"VR_NF"_s,
                                      u"CFOP"_s, u"NFE_PROTOCOLO_NFE"_s, u"NFE_TIPOEMISSAO"_s,
                                      u"COD_LANC"_s, u"NFE_DESC_TIPOEMISSAO"_s, u"SERIE"_s}));
    EXPECT_EQ(r.value(0, u"COD_LANC"_s).toInt(), nf10);
    EXPECT_EQ(r.value(0, u"SERIE"_s).toString(), u"1"_s);
    EXPECT_EQ(r.value(0, u"NFE_DESC_TIPOEMISSAO"_s).toString(), u"Normal"_s);
}

// The mark takes a note out of the "I" list; an authorised one becomes '7', a contingency note
// not yet authorised keeps its place in the sending.
TEST(DanfeRoutines, PrintedMarkLeavesContingencyNotesInTheSending)
{
    Mundo m;
    const int autorizada = m.nota(20, "5", "135240000000020");
    const int contingencia = m.nota(21, "4", "", "2");
    for (const auto &[lanc, nf] : {std::pair{autorizada, 20}, std::pair{contingencia, 21}})
        SP_NFE_ATUALIZA_STATUS_PARA_DANFE_IMPRESSO(m.f.db(), 1, 1, lanc, nf);
    const auto coluna = [&m](int lanc, const char *c) {
        return m.f.db()
            .scalar(u"SELECT %1 FROM NF_LANC WHERE COD_LANC = ?"_s.arg(QLatin1String(c)), {lanc})
            .toString()
            .trimmed();
    };
    EXPECT_EQ(coluna(autorizada, "NFE_SITUACAO"), u"7"_s);
    EXPECT_EQ(coluna(contingencia, "NFE_SITUACAO"), u"4"_s);
    EXPECT_EQ(coluna(autorizada, "NFE_DANFE_IMPRESSO"), u"S"_s);
    EXPECT_EQ(coluna(contingencia, "NFE_DANFE_IMPRESSO"), u"S"_s);
    EXPECT_EQ(m.nfs({.PTIPO = u"I"_s}), QList<int>{});
    EXPECT_EQ(m.nfs({.PTIPO = u"R"_s}), (QList<int>{20, 21}));
}

TEST(DanfeRoutines, DanfeDataOfOneNoteWithItsHeaderOnEveryItem)
{
    Mundo m;
    FixtureInvoice inv;
    inv.nf = 12345;
    FixtureItem a, b;
    a.qtd = 24;
    b.qtd = 5;
    inv.items = {a, b};
    inv.pesoBruto = u"1.200,50"_s;
    const int lanc = m.f.addInvoice(inv);
    m.f.db().exec(
        u"UPDATE NF_LANC SET NFE_CHAVEACESSO = '35240512345678000195550010000123451000123458',"
        " NFE_PROTOCOLO_NFE = '135240000012345', NFE_DADOSFATURA = 'FAT 001'"
        " WHERE COD_LANC = ?"_s,
        {lanc});
    m.f.db().exec(u"UPDATE CE_PRODUTOS SET PE_QTD = 12, PE_UNID = 'CX'"_s);
    m.f.db().exec(u"INSERT INTO NF_LANC_ITEM_LOTE_MED (COD_EMP, COD_DIV, COD_LANC, ITEM, SEQ,"
                  " LOTE, DT_VALIDADE) VALUES (1, 1, ?, 1, 1, 'L77', ?)"_s,
                  {lanc, QDateTime(QDate(2027, 5, 31), QTime(0, 0))});
    const db::RowSet r = SP_NFE_CONSNFPARADANFE(m.f.db(), {.PCOD_EMP = 1,
                                                           .PCOD_DIV = 1,
                                                           .PCOD_LANC = lanc,
                                                           .PLEI_TRANSP = u"N"_s,
                                                           .PTIPO_EXIB = 0,
                                                           .PVALOR_TRIB = 0});
    ASSERT_EQ(r.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        EXPECT_EQ(r.value(i, u"NNF"_s).toString(), u"000.012.345"_s);
        EXPECT_EQ(r.value(i, u"NFE_CHAVEACESSO_2"_s).toString(),
                  u"3524 0512 3456 7800 0195 5500 1000 0123 4510 0012 3458"_s);
        EXPECT_EQ(r.value(i, u"NFE_PROTOCOLO_NFE"_s).toString(), u"135240000012345"_s);
        EXPECT_EQ(r.value(i, u"NFE_DADOSFATURA"_s).toString(), u"FAT 001"_s);
        EXPECT_DOUBLE_EQ(r.value(i, u"PESO_BRUTO"_s).toDouble(), 1200.5);
    }
    EXPECT_EQ(r.value(0, u"PD_ENCAIX"_s).toString(), u"- 2 CX"_s);
    EXPECT_EQ(r.value(0, u"LOTE_VALIDADE"_s).toString(), u"LT:L77 VAL:31/05/2027"_s);
    EXPECT_EQ(r.value(1, u"LOTE_CODEBAR"_s).toString(), QString());

    const db::RowSet v = SP_NFE_CONSVOLUMEPORITEM_IMPDANFE6(
        m.f.db(), {.PCOD_EMP = 1,
                   .PCOD_DIV = 1,
                   .PNF = 12345,
                   .PSERIE = u"1"_s,
                   .PCOD_PROD = r.value(0, u"COD_PROD"_s).toInt()});
    EXPECT_EQ(v.value(0, u"VOLUME"_s).toInt(), 2) << "29 of 12 per box: two whole boxes";
}

// A purchase returned to supplier 1 (payment term 99, whose code COD_CLI holds) beside an
// invoice to customer 1: the print list names and finds each by its own addressee, and the
// DANFE's stub takes the supplier's trade name.
TEST(DanfeRoutines, AnInvoiceToASupplierIsListedAndPrintedUnderTheSupplier)
{
    Mundo m;
    m.f.db().exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'BOM PRECO' WHERE COD_CLI = 1"_s);
    m.f.db().exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, PESSOA, RAZAO_SOCIAL, FANTASIA,"
                  " CNPJ, UF, ATIVO) VALUES (1, 1, 'J', 'FABRICA RIO LTDA', 'FABRICA',"
                  " '22333444000190', 'RJ', 'S')"_s);
    m.nota(30, "5", "135240000000030");
    const int devolucao = m.nota(31, "5", "135240000000031");
    m.f.db().exec(u"UPDATE NF_LANC SET CPG = 99 WHERE COD_LANC = ?"_s, {devolucao});

    const db::RowSet lista = m.notas({.PTIPO = u"I"_s});
    ASSERT_EQ(lista.size(), 2);
    EXPECT_EQ(lista.value(0, u"RAZAO_SOCIAL"_s).toString(), u"Mercado Bom Preço Ltda"_s);
    EXPECT_EQ(lista.value(1, u"RAZAO_SOCIAL"_s).toString(), u"FABRICA RIO LTDA"_s);
    const struct Caso {
        int cons;
        QString nome;
        QList<int> esperado;
    } casos[] = {{1, u"fabrica"_s, {31}},
                 {1, u"mercado"_s, {30}},
                 {2, u"FABRICA"_s, {31}},
                 {2, u"BOM PRECO"_s, {30}}};
    for (const Caso &c : casos)
        EXPECT_EQ(m.nfs({.PTIPO = u"I"_s, .PCONS_CLI = c.cons, .PNOME_CLI = c.nome}), c.esperado)
            << c.nome.toStdString();

    const db::RowSet danfe = SP_NFE_CONSNFPARADANFE(m.f.db(), {.PCOD_EMP = 1,
                                                               .PCOD_DIV = 1,
                                                               .PCOD_LANC = devolucao,
                                                               .PLEI_TRANSP = u"N"_s,
                                                               .PTIPO_EXIB = 0,
                                                               .PVALOR_TRIB = 0});
    ASSERT_GT(danfe.size(), 0);
    EXPECT_EQ(danfe.value(0, u"NOME_FANTASIA_DEST"_s).toString(), u"FABRICA"_s);
    EXPECT_EQ(danfe.value(0, u"RAZAO_SOCIAL_DEST"_s).toString(), u"FABRICA RIO LTDA"_s);
}

TEST(DanfeRoutines, NumberAndKeyAsTheDanfePrintsThem)
{
    EXPECT_EQ(NumeroNFDanfe(1), u"000.000.001"_s);
    EXPECT_EQ(NumeroNFDanfe(123456789), u"123.456.789"_s);
    EXPECT_EQ(ChaveAcessoAgrupada(u"12345678"_s), u"1234 5678"_s);
}

// On a database never analysed the DANFE's header read and its printed mark find the invoice
// through its own index, not through one of the branch's (framework/testing/statement_plans.h).
TEST(DanfeRoutines, ThePrintReadsAndMarksTheInvoiceByItsKeyNeverAnalysed)
{
    Mundo m;
    const int lanc = m.nota(30, "5", "135240000000030");
    db::StatementRecorder gravador;
    m.f.db().setStatementRecorder(&gravador);
    const db::RowSet r = SP_NFE_CONSNFPARADANFE(
        m.f.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = lanc, .PLEI_TRANSP = u"N"_s});
    SP_NFE_ATUALIZA_STATUS_PARA_DANFE_IMPRESSO(m.f.db(), 1, 1, lanc, 30);
    m.f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(m.f.db()
                  .scalar(u"SELECT NFE_SITUACAO FROM NF_LANC WHERE COD_LANC = ?"_s, {lanc})
                  .toString(),
              u"7"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(m.f.db(), gravador.statements(), {u"NF_LANC"_s}));
}

// The notes to print and the DANFE of one, of a customer among the company's 3,000 of twenty
// sellers, never analysed: each note's customer is read by the customer's whole key, in the
// first run's plans and the reused ones, never through the sellers' index (one entry a seller,
// shallower than the key's) with all the company's customers read for each note.
TEST(DanfeRoutines, TheNotesCustomerIsReadByItsKeyAmongThousandsNeverAnalysed)
{
    Mundo m;
    m.f.db().exec(u"WITH RECURSIVE N (X) AS (SELECT 2 UNION ALL SELECT X + 1 FROM N"
                  " WHERE X < 3000) INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ,"
                  " NOME_FANTASIA, VENDEDOR) SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    m.f.db().exec(u"UPDATE TCLIENTES SET NOME_FANTASIA = 'BOA VISTA' WHERE COD_CLI = 2500"_s);
    const int lanc = m.nota(30, "5", "135240000000030", "1", {2024, 5, 2}, 2500);
    db::StatementRecorder gravador;
    m.f.db().setStatementRecorder(&gravador);
    const db::RowSet lista = m.notas({.PTIPO = u"I"_s,
                                      .PDT_INICIAL = QDate(2024, 5, 1).startOfDay(),
                                      .PDT_FINAL = QDate(2024, 5, 3).startOfDay()});
    const db::RowSet r = SP_NFE_CONSNFPARADANFE(
        m.f.db(), {.PCOD_EMP = 1, .PCOD_DIV = 1, .PCOD_LANC = lanc, .PLEI_TRANSP = u"N"_s});
    m.f.db().setStatementRecorder(nullptr);
    ASSERT_EQ(lista.size(), 1);
    ASSERT_EQ(r.size(), 1);
    tarvo::testing::ReportScans(tarvo::testing::ScansWhenFreshAtAnySize(
        m.f.db(), gravador.statements(), {u"TCLIENTES"_s}, tarvo::testing::PlanRuns::AlsoGeneric));
}
