// The industrial cost analysis: which documents of the month feed a formation and with what
// share, the hand entry's position and months, the monthly value's checks, the spread over the
// products made, and Processar/Reprocessar as single transactions with their audit records.
#include "reports/custo_industrial.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/fake_smtp_server.h"
#include "framework/testing/large_tables.h"
#include "framework/testing/statement_plans.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "payables/payables_schema.h"
#include "production/production_schema.h"
#include "purchasing/purchasing_schema.h"
#include "reports/formacao_custo.h"
#include "reports/reports_schema.h"
#include "reports/tabela_custos.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"
#include "treasury/treasury_schema.h"
#include <QFile>
#include <QTemporaryDir>

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

// One month, March 2024 of company 1 and branch 1, is prepared with cost formations, expense
// titles and production records whose results can be worked out by hand. The tests run the cost
// job through processa, then read back the month's documents, the cost row of a product and the
// audit records. Titles become monthly shares, and the shares are spread over the products by
// their hours. The expected figures of most tests rest on these same rows, so a changed amount
// here changes them together.
struct CustoIndustrialTest : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, sales::registerSalesSchema,
                                    purchasing::registerPurchasingSchema,
                                    invoicing::registerInvoicingSchema,
                                    payables::registerPayablesSchema,
                                    treasury::registerTreasurySchema,
                                    production::registerProductionSchema,
                                    reports::registerReportsSchema}};
    // The reference is bound to the database inside t, so t has to be declared before it.
    db::Database &db = t.db();
    // The fields are company, branch, month and year.
    const MesCusto marco{1, 1, 3, 2024};

    CustoIndustrialTest()
    {
        SemeiaApropriacoesCusto(db, 1);
        FormacaoCusto adm;
        adm.empresa = 1;
        adm.codApropCusto = 4;
        // The pair is an account and the percentage added to its titles: a title of 400 on account
        // 31111 enters the cost as 440.
        adm.contas = {{31111, 10}};
        GravaFormacaoCusto(db, adm, u"ANA"_s);
        FormacaoCusto mo;
        mo.empresa = 1;
        mo.codApropCusto = 1;
        // With 0 nothing is added, so the labour title keeps its 300.
        mo.contas = {{31112, 0}};
        GravaFormacaoCusto(db, mo, u"ANA"_s);
        // Expense account 50 (rent, spread over 4 months), 60 (labour, not spread).
        db.exec(u"INSERT INTO CP_CONTASDESP (COD_EMP, COD_CONTA, DESCRICAO, CONTA_RESULTADO_RED,"
                " RATEIO_CUSTO) VALUES (1, 50, 'ALUGUEL', 31111, 4), (1, 60, 'FOLHA', 31112, NULL),"
                " (1, 70, 'OUTRA', 39999, 1)"_s);
        // The month of issue counts as the first: January 1, February 2, March 3 of 4. Title 104
        // from November has used its four months by February.
        titulo(100, 50, QDate(2024, 1, 15), 400);  // month 3 of 4 in March
        titulo(101, 60, QDate(2024, 3, 5), 300);   // March only
        titulo(102, 60, QDate(2024, 2, 5), 999);   // February only: left out
        titulo(103, 70, QDate(2024, 3, 5), 555);   // no formation: left out
        titulo(104, 50, QDate(2023, 11, 1), 800);  // month 5 of 4: over
        // Two products made in March at post 1: 10 (+2 lost) of 900 in 4 h/unit capacity 3,
        // 30 of 901 at capacity 10; 901 consumed 60 of input 950.
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, VR_COMPRA) VALUES"
                " (1, 900, 'PAO', 'UN', 0), (1, 901, 'BOLO', 'UN', 0), (1, 950, 'FARINHA', 'KG', 2)"_s);
        // The second record falls on 1 April, the first day after the month; its 99 units of
        // product 900 would be unmistakable if the period ran over.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO (COD_EMP, COD_DIV, COD_APONT, COD_POSTO,"
                " DT_HR_APONT) VALUES (1, 1, 1, 1, ?), (1, 1, 2, 1, ?)"_s,
                {QDateTime(QDate(2024, 3, 10), QTime(8, 0)), QDateTime(QDate(2024, 4, 1), QTime(8, 0))});
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_ITENS (COD_EMP, COD_DIV, COD_APONT, COD_PROD,"
                " QTD_PROD_LIQ, QTD_PERDA) VALUES (1, 1, 1, 900, 10, 2), (1, 1, 1, 901, 30, 0),"
                " (1, 1, 2, 900, 99, 0)"_s);
        // The 60 units of 950 at a purchase price of 2 are the 120 of material that product 901
        // carries; product 900 has none.
        db.exec(u"INSERT INTO PCP_APONTAMENTO_PRODUCAO_INSUMOS (COD_EMP, COD_DIV, COD_APONT,"
                " COD_APONT_PROD, COD_PROD, QTD, PERDA) VALUES (1, 1, 1, 901, 950, 60, 0)"_s);
        db.exec(u"INSERT INTO PCP_PROD_POSTO_TRAB (COD_EMP, COD_DIV, COD_PROD, COD_POSTO,"
                " CAPAC_PRODUCAO_HR) VALUES (1, 1, 900, 1, 3), (1, 1, 901, 1, 10)"_s);
    }
    // The expense account is stored in COD_FORN, with FLAG 'D'; the title's own number goes into
    // TITULO. The parameters therefore enter the statement in a different order from the
    // signature.
    void titulo(int numero, int conta, const QDate &emissao, double valor)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV,"
                " DT_EMISSAO, VR_TOTAL, FLAG) VALUES (1, ?, ?, 'DP', 1, ?, ?, 'D')"_s,
                {conta, numero, emissao, valor});
    }
    // A failure inside the job comes back as the outcome's message, and an empty string means
    // success, so callers must check the text.
    QString processa()
    {
        const jobs::JobOutcome r = jobs::runJobHere(JobProcessaCustos(db, marco, u"ANA"_s));
        return r.mensagem;
    }
    // Each document becomes "title formation total share position", where the total already
    // contains the formation's percentage.
    QStringList documentos()
    {
        QStringList out;
        for (const DocumentoCusto &d : DocumentosDoMes(db, marco))
            out << u"%1 %2 %3 %4 %5"_s.arg(d.titulo).arg(d.formCusto).arg(d.vrTotal).arg(d.vrTotRat)
                       .arg(d.rateioCustoParc);
        return out;
    }
    // The nine figures are joined in the order of the SELECT, and tests pick one by its position:
    // field 6, counted from 0, is DESP_ADM. QString::number keeps six significant digits, so
    // 57.143 prints in full. No row gives an empty string, which differs from a row of zeros.
    QString produto(int codigo)
    {
        QSqlQuery q = db.exec(u"SELECT QTD_PROD_BRUTA, QTD_PROD_LIQ, QTD_HRS, PERC_HRS_CONS,"
                              " VLR_MAT_ACUM_ULT_PRC, MO_DIR, DESP_ADM, PROD_LIQ_ULT_PRC,"
                              " PROD_LIQ_ULT_PRC_UNID FROM CT_CUSTO_APROP_DOC WHERE COD_EMP = 1"
                              " AND COD_DIV = 1 AND MES_ANO = '03/2024' AND COD_PROD = ?"_s,
                              {codigo});
        if (!q.next())
            return {};
        QStringList l;
        for (int i = 0; i < 9; ++i)
            l << QString::number(q.value(i).toDouble());
        return l.join(u' ');
    }
    int audits(const QString &acao)
    {
        return db.scalar(u"SELECT COUNT(*) FROM TLOG_CADASTRO WHERE ROTINA = 'UF_frmGeraCustos'"
                         " AND ACAO = ?"_s,
                         {acao})
            .toInt();
    }
};

TEST_F(CustoIndustrialTest, ProcessarTakesTheMonthsShareOfEachFormationsDocuments)
{
    EXPECT_EQ(processa(), QString());
    // Rent 400 + 10 % = 440 over 4 months, March the third; labour 300 in March.
    EXPECT_EQ(documentos(), QStringList({u"100 DESPESAS ADMINISTRATIVAS 440 110 3/4"_s,
                                         u"101 MÃO DE OBRA DIRETA 300 300 1/1"_s}));
    // Hours 12/3 = 4 and 30/10 = 3: labour and rent spread 4 to 3, to the cent.
    EXPECT_EQ(produto(900), u"12 10 4 57.143 0 171.43 62.86 234.29 23.429"_s);
    // Material 120 plus 128.57 of labour and 47.14 of rent make 295.71, or 9.857 for each of the
    // 30 net units. With product 900 the shares add up exactly to 300 and 110. For 900 the unit
    // cost divides by the 10 net units and not by the 12 made, so the lost ones are paid for by
    // the good ones.
    EXPECT_EQ(produto(901), u"30 30 3 42.857 120 128.57 47.14 295.71 9.857"_s);
    // One run of Processar leaves two audit records.
    EXPECT_EQ(audits(u"PROCESSAR"_s), 2);
    EXPECT_TRUE(MesProcessado(db, marco));
}

// The job must replace the month as a whole or not at all. The first run gives a state to compare
// with, and the second is made to fail while it writes the product rows.
TEST_F(CustoIndustrialTest, AFailingRoutineInProcessarLeavesTheMonthAsItWas)
{
    ASSERT_EQ(processa(), QString());
    const QStringList antes = documentos();
    // The raised title makes the comparison meaningful: had the second run kept its documents,
    // title 101 would show 1000 and not 300.
    db.exec(u"UPDATE CP_TITULOS SET VR_TOTAL = 1000 WHERE TITULO = 101"_s);
    {
        // The block limits the life of the failure to the one run, so the checks that follow read
        // through an undisturbed database.
        tarvo::testing::FalhaAoGravar falha(db, u"CT_CUSTO_APROP_DOC"_s, u"disco cheio"_s);
        EXPECT_TRUE(processa().contains(u"disco cheio"_s));
    }
    EXPECT_EQ(documentos(), antes);
    EXPECT_FALSE(produto(900).isEmpty());
    // The count stays at the first run's two, so the failed run leaves no audit record behind.
    EXPECT_EQ(audits(u"PROCESSAR"_s), 2);
}

TEST_F(CustoIndustrialTest, AHandEntryAndItsMonthsAreCheckedAndReprocessed)
{
    ASSERT_EQ(processa(), QString());
    QList<DocumentoCusto> docs = DocumentosDoMes(db, marco);
    // The hand entry takes its 4 months from account 50 and is issued on the first day of the
    // processed month, which makes its position 1/4.
    DocumentoCusto d = DocumentoManual(db, marco, 50, 777, 4, u"DESPESAS ADMINISTRATIVAS"_s,
                                       u"ANA"_s);
    EXPECT_EQ(d.rateioCustoParc, u"1/4"_s);
    EXPECT_EQ(d.tipoTitulo, u"IM"_s);
    EXPECT_EQ(d.emissao, QDate(2024, 3, 1));
    d.vrTotal = 1000;
    // The month count is refused at 0 before the share, which is a division by it, is calculated
    // again.
    d.rateioCusto = 0;
    EXPECT_EQ(RecusaDocumentoCusto(d), u"Meses para Rateio deve ser maior que zero."_s);
    d.rateioCusto = 4;
    // The share becomes 1000 / 4 = 250. The formation's 10 percent is not added to a hand entry,
    // or the result would be 275.
    RecalculaDocumento(d);
    EXPECT_EQ(d.vrTotRat, 250);
    EXPECT_EQ(d.rateioCustoParc, u"1/4"_s);
    struct Caso {
        double mensal;
        const char *recusa;
    };
    // A monthly value can be refused although it is above zero: 0.40 does not pass and 0.60 does.
    for (const Caso c : {Caso{0.40, "Preencha todas as informações antes de salvar."},
                         Caso{0.60, ""}}) {
        DocumentoCusto v = d;
        v.vrTotRat = c.mensal;
        EXPECT_EQ(RecusaDocumentoCusto(v), QString::fromUtf8(c.recusa)) << c.mensal;
    }
    // Reprocessing receives the full list, the two documents already there and the new one, and
    // works from that list.
    docs << d;
    EXPECT_EQ(jobs::runJobHere(JobReprocessaCustos(db, marco, docs, u"BIA"_s)).mensagem, QString());
    EXPECT_EQ(documentos().size(), 3);
    // Administrative expenses 110 + 250 now spread 4 to 3.
    EXPECT_EQ(produto(900).section(u' ', 6, 6), u"205.71"_s);
    EXPECT_EQ(audits(u"REPROCESSAR"_s), 2);
    // All three rows carry BIA, including the two that ANA's run had created.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CT_CUSTO_DOCUMENTO WHERE USUARIO_ALT = 'BIA'"_s)
                  .toInt(),
              3);
}

TEST(MesesDeCusto, PositionAndTheMonthChosenAtOpening)
{
    // The day does not matter, just the distance in months plus one: December 2023 to March 2024
    // is 3 months, so position 4.
    EXPECT_EQ(PosicaoNoRateio(QDate(2024, 3, 20), 3, 2024), 1);
    EXPECT_EQ(PosicaoNoRateio(QDate(2023, 12, 1), 3, 2024), 4);
    // The months come newest first. With several the second is chosen, and a single one is taken
    // as it is.
    EXPECT_EQ(MesEscolhidoAoAbrir({u"03/2024"_s}), u"03/2024"_s);
    EXPECT_EQ(MesEscolhidoAoAbrir({u"03/2024"_s, u"02/2024"_s, u"12/2023"_s}), u"02/2024"_s);
}

// Before the month is processed the table is empty and the e-mail is refused; afterwards the same
// check returns an empty text.
TEST_F(CustoIndustrialTest, TheCostTableReadsTheMonthWithItsTotals)
{
    EXPECT_TRUE(LeTabelaCustos(db, 1, 1, u"03/2024"_s).isEmpty());
    EXPECT_EQ(RecusaEmailSemDados(LeTabelaCustos(db, 1, 1, u"03/2024"_s)),
              u"Não há dados a serem enviados por e-mail!"_s);
    ASSERT_EQ(processa(), QString());
    const db::RowSet t = LeTabelaCustos(db, 1, 1, u"03/2024"_s);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(RecusaEmailSemDados(t), QString());
    const db::RowSet totais = TotaisTabelaCustos(db, 1, 1, u"03/2024"_s);
    // The totals give back what was spread: 171.43 + 128.57 is 300, 62.86 + 47.14 is 110, and 12 +
    // 30 made is 42. Branch 2 has no rows and its total still reads as 0.
    EXPECT_DOUBLE_EQ(totais.value(0, u"MO_DIR"_s).toDouble(), 300);
    EXPECT_DOUBLE_EQ(totais.value(0, u"DESP_ADM"_s).toDouble(), 110);
    EXPECT_DOUBLE_EQ(totais.value(0, u"QTD_PROD_BRUTA"_s).toDouble(), 42);
    EXPECT_DOUBLE_EQ(TotaisTabelaCustos(db, 1, 2, u"03/2024"_s).value(0, u"MO_DIR"_s).toDouble(), 0);
}

TEST(ColunasCusto, OnlyTheSwitchedCostColumnsShow)
{
    // The first two switches stand for BRUTA and LIQ, the next two for PRC_MED and ULT_PRC, and
    // the fifth for the _UNID columns. A column needs a switch from each of the first two pairs,
    // which is why the last case, with no price switch on, shows nothing even though _UNID is on.
    EXPECT_EQ(ColunasCustoVisiveis(false, true, false, true, true),
              QStringList({u"PROD_LIQ_ULT_PRC"_s, u"PROD_LIQ_ULT_PRC_UNID"_s}));
    EXPECT_EQ(ColunasCustoVisiveis(true, true, true, true, true), ColunasCusto());
    EXPECT_EQ(ColunasCustoVisiveis(true, false, true, false, false),
              QStringList{u"PROD_BRUTA_PRC_MED"_s});
    EXPECT_TRUE(ColunasCustoVisiveis(true, true, false, false, true).isEmpty());
}

// User 5 sends from vendas@exemplo.com.br; user 6 has no sender address.
TEST(EnvioTabelaCustosTest, TwoRecipientsAsTypedAndAnIncompleteAccountRefused)
{
    tarvo::testing::TestDatabase t{app::registerAppSchema};
    db::Database &db = t.db();
    tarvo::testing::FakeSmtpServer smtp;
    // The two accounts differ in the sender address alone, so the refusal of user 6 can come from
    // nothing else. The password is stored sealed, and the port is the one the fake server was
    // given.
    db.exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, SENHA, EMAIL_HOST,"
            " EMAIL_ENDERECO, EMAIL_SENHA, EMAIL_PORTA, EMAIL_CRIPTOGRAFIA) VALUES"
            " (1, 5, 'ANA', 'x', '127.0.0.1', 'vendas@exemplo.com.br', ?, ?, 'TLS'),"
            " (1, 6, 'BETO', 'x', '127.0.0.1', '', ?, ?, 'TLS')"_s,
            {db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port()),
             db::sealCredential(db, u"s3nha-secreta"_s), int(smtp.port())});
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(u"Custo.slk"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("ID;PWXL;N;E\nE\n");
    // The file is closed first so that its buffered content is on disk before it is attached.
    f.close();
    EnvioTabelaCustos envio;
    envio.arquivo = arquivo;
    envio.remetente = u"DISTRIBUIDORA MODELO"_s;
    EXPECT_EQ(RecusaEnvioTabela(envio), u"Informe o e-mail do destinatário!"_s);
    envio.destinatarios = u"a@exemplo.com.br,b@exemplo.com.br"_s;
    // With the recipients filled in and the subject emptied, the refusal moves on to the subject.
    envio.assunto.clear();
    EXPECT_EQ(RecusaEnvioTabela(envio), u"Informe o assunto do e-mail!"_s);
    envio.assunto = u"Tabela de Custos"_s;
    EmailOptions o;
    // The fake server's certificate is given as the authority to check against, so the TLS
    // connection to it can be verified.
    o.caFile = tarvo::testing::FakeSmtpServer::certificateFile();
    EXPECT_EQ(EnviaTabelaCustos(db, 1, 6, envio, o),
              u"Verifique os parâmetros de e-mail no cadastro de usuários!"_s);
    // The incomplete account is refused before any connection is opened.
    EXPECT_EQ(smtp.connectionCount(), 0);
    EXPECT_EQ(EnviaTabelaCustos(db, 1, 5, envio, o), QString());
    const auto mails = smtp.messages();
    // Both addresses travel in one message; the comma-separated text is split into two recipients,
    // not sent as two mails.
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].authenticatedUser, u"vendas@exemplo.com.br"_s);
    EXPECT_TRUE(mails[0].data.contains("Custo.slk"));
    EXPECT_EQ(mails[0].recipients.size(), 2);
}

// The month's titles read along the branch's issue dates, the table by its month's key.
TEST_F(CustoIndustrialTest, TheMonthsReadsGoThroughTheirIndexes)
{
    // Sixty titles spread over 2020 to 2023 and over the three accounts make the table much wider
    // than the month that is read. The remainders keep month and day within 1 to 12 and 1 to 27,
    // so each date is valid.
    for (int i = 200; i < 260; ++i)
        titulo(i, 50 + 10 * (i % 3), QDate(2020 + i % 4, 1 + i % 12, 1 + i % 27), 10);
    db::StatementRecorder gravador;
    db.setStatementRecorder(&gravador);
    ASSERT_EQ(processa(), QString());
    LeTabelaCustos(db, 1, 1, u"03/2024"_s);
    TotaisTabelaCustos(db, 1, 1, u"03/2024"_s);
    // The recorder is detached before the plans are examined, so the recorded statements are just
    // those of the job and the two reads.
    db.setStatementRecorder(nullptr);
    // CT_CUSTO_APROP_DOC is added to the usual large tables. ADD_FAILURE does not stop the loop,
    // so one run names each whole-table read with its plan line and statement.
    for (const tarvo::testing::PlanScan &s : tarvo::testing::ScansOfBigTables(
             db, gravador.statements(),
             tarvo::testing::LargeTables() + QStringList{u"CT_CUSTO_APROP_DOC"_s}))
        ADD_FAILURE() << "reads " << s.table.toStdString() << " whole ("
                      << s.planLine.toStdString() << ") in "
                      << tarvo::testing::OneLine(s.sql).toStdString();
}

TEST_F(CustoIndustrialTest, TheProductSearchListsProductsOfEitherMonth)
{
    ASSERT_EQ(processa(), QString());
    // Product 950 is given a row in January alone and 900 one in both months, to show that the
    // second month widens the list and that PAO is not repeated.
    db.exec(u"INSERT INTO CT_CUSTO_APROP_DOC (COD_EMP, COD_DIV, COD_PROD, MES_ANO) VALUES"
            " (1, 1, 950, '01/2024'), (1, 1, 900, '01/2024')"_s);
    // The arguments are the other month, whether the text is a code, the text itself, and whether
    // to list all products regardless of the text.
    const auto produtos = [&](const QString &outro, bool codigo, const QString &t, bool todos) {
        const db::RowSet r =
            PesquisaProdutosCusto(db, 1, u"03/2024"_s, outro, codigo, t, true, todos);
        QStringList out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"PRODUTO"_s).toString();
        return out.join(u',');
    };
    // February has no rows, so March's two products remain, sorted by name.
    EXPECT_EQ(produtos(u"02/2024"_s, false, QString(), true), u"BOLO,PAO"_s);
    EXPECT_EQ(produtos(u"01/2024"_s, false, QString(), true), u"BOLO,FARINHA,PAO"_s);
    // The name search ignores case. With the last argument true the same "pa" no longer narrows
    // the list, and in a search by code the blanks around 950 are dropped.
    EXPECT_EQ(produtos(u"01/2024"_s, false, u"pa"_s, false), u"PAO"_s);
    EXPECT_EQ(produtos(u"01/2024"_s, false, u"pa"_s, true), u"BOLO,FARINHA,PAO"_s);
    EXPECT_EQ(produtos(u"01/2024"_s, true, u" 950 "_s, false), u"FARINHA"_s);
}

} // namespace
