#include "taxbooks/efd/sped_fiscal_generator.h"
#include "taxbooks/efd/sped_fiscal_run.h"
#include "taxbooks/efd/sped_pipe_writer.h"
#include "taxbooks/tests/sped_file_checker.h"
#include "taxbooks/tests/sped_fiscal_fixture.h"
#include "taxbooks/tests/sped_recording_destination.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tarvo::taxbooks::efd {
namespace {

TEST_F(SpedFiscalFixture, Layout14FileMatchesItsGoldenCopyAndPassesTheChecker)
{
    documento(1, QDate(2016, 3, 20));
    TParamGeracao p = param();
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado)
        << d.mensagem.toStdString() << d.erros.join(u'\n').toStdString();
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(14)).isEmpty())
        << testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(14))
               .join(u'\n')
               .toStdString();
    EXPECT_TRUE(bytes.startsWith("|0000|014|0|01032016|30042016|Distribuidora Minas|"));
    EXPECT_TRUE(bytes.contains("|C001|0|\r\n|C100|"));
    // the name's "|" is dropped, never a field of its own
    EXPECT_TRUE(bytes.contains("|0150|CLI50|Mercado  Central|1058|11444777000161||"));
    EXPECT_TRUE(bytes.contains("|0200|1|Produto 1|||UN|00|"));
    EXPECT_TRUE(bytes.contains("|0190|UN|Unidade|"));
    if (qEnvironmentVariableIsSet("TARVO_DUMP_SPED")) {
        QFile f(qEnvironmentVariable("TARVO_DUMP_SPED"));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    EXPECT_EQ(bytes, leArquivo(QStringLiteral(TARVO_TEST_DATA "/sped_fiscal_014.txt")));
}

TEST_F(SpedFiscalFixture, TheTimeLimitDoesNotOutliveTheRun)
{
    documento(1, QDate(2016, 3, 20));
    TParamGeracao p = param();
    p.TempoLimite = 120;
    ASSERT_EQ(GeraArquivoSped(db, p, 14).estado, DesfechoSped::Estado::Gerado);
    EXPECT_FALSE(db.inTransaction());
    if (db.engine() == db::Engine::Postgres) {
        EXPECT_EQ(db.scalar(QStringLiteral("SHOW statement_timeout")).toString(),
                  QStringLiteral("0"));
    }
}

TEST_F(SpedFiscalFixture, Layout13WritesTwelveIndicatorsIn1010)
{
    documento(1, QDate(2016, 3, 20));
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoSped(db, p, 13).estado, DesfechoSped::Estado::Gerado);
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(13)).isEmpty());
    EXPECT_TRUE(bytes.startsWith("|0000|013|"));
    EXPECT_TRUE(bytes.contains("|1010|N|N|N|N|N|N|N|N|N|N|N|N|\r\n"));
    TParamGeracao p14 = param();
    ASSERT_EQ(GeraArquivoSped(db, p14, 14).estado, DesfechoSped::Estado::Gerado);
    EXPECT_TRUE(leArquivo(arquivo()).contains("|1010|N|N|N|N|N|N|N|N|N|N|N|N|N|\r\n"));
}

TEST(SpedFiscalDates, WholeMonthsAndTheMonthOfBlockK)
{
    EXPECT_EQ(inicioArquivoSped(QDate(2016, 3, 15)), QDate(2016, 3, 1));
    EXPECT_EQ(fimArquivoSped(QDate(2016, 4, 10)), QDate(2016, 4, 30));
    EXPECT_EQ(mesAnoBlocoK(QDate(2016, 4, 10)), QStringLiteral("04/2016"));
}

TEST(SpedFiscal0460, LinesFollowTheAmountsAndTheCode)
{
    Fonte0460 todos{1, 2, 3, 4, QStringLiteral(" 77 "), QStringLiteral("Observação")};
    const QList<QStringList> l = linhas0460(todos);
    ASSERT_EQ(l.size(), 5);
    const QStringList codigos{l[0][0], l[1][0], l[2][0], l[3][0], l[4][0]};
    EXPECT_EQ(codigos,
              (QStringList{QStringLiteral("VL_IPI"), QStringLiteral("VL_ST"),
                           QStringLiteral("BC_ST"), QStringLiteral("1"), QStringLiteral("77")}));
    EXPECT_EQ(l[3][1], QStringLiteral("Crédito ICMS Simples Nacional"));
    EXPECT_TRUE(linhas0460(Fonte0460{}).isEmpty());
}

TEST(SpedFiscalCampos, PhonesAndRegistrationsKeepTheirDigits)
{
    const struct {
        const char *telefone, *esperado;
    } telefones[] = {
        {"(11) 3555-1234", "1135551234"},
        {"(11) 93555-1234 / (11) 3555-9999", "11935551234"},
        {"11 3555-1234; 3555-4321", "1135551234"},
        {"", ""},
    };
    for (const auto &c : telefones)
        EXPECT_EQ(telefoneSped(QString::fromUtf8(c.telefone)), QString::fromUtf8(c.esperado))
            << c.telefone;
    const struct {
        const char *ie, *esperado;
    } inscricoes[] = {
        {"ISENTO", ""},
        {"isento", ""},
        {"062.307.904/0081", "0623079040081"},
        {"P-01100424.3/002", "P011004243002"},
        {"", ""},
    };
    for (const auto &c : inscricoes)
        EXPECT_EQ(inscricaoEstadualSped(QString::fromUtf8(c.ie)), QString::fromUtf8(c.esperado))
            << c.ie;
}

// 0005 takes the branch's formatted phone and fax as their digits, and only a number that does
// not fit refuses the record, naming its field; a CPF customer "ISENTO" has no registration.
TEST_F(SpedFiscalFixture, Block0TakesPhonesAsDigitsAndNoExemptRegistration)
{
    db.exec(QStringLiteral("INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, PESSOA_FJ,"
                           " CNPJ, IE, CIDADE, ENDERECO) VALUES (1, 51, 'Maria', 'F',"
                           " '52998224725', 'ISENTO', 10, 'Rua C')"));
    documento(1, QDate(2016, 3, 20), "1");
    documento(2, QDate(2016, 3, 21), "1");
    db.exec(QStringLiteral("UPDATE NF_C100 SET COD_PART = 'CLI51' WHERE ID_C100 = 2"));
    db.exec(QStringLiteral("UPDATE TDIVISAO SET TELEFONES = '(31) 3333-4444 / 3333-4445',"
                           " FAX = '(31) 3333-5555' WHERE COD_EMP = 1 AND COD_DIV = 3"));
    TParamGeracao p = param();
    DesfechoSped d = GeraArquivoSped(db, p, 14);
    ASSERT_EQ(d.estado, DesfechoSped::Estado::Gerado) << d.erros.join(u'\n').toStdString();
    const QString t = QString::fromLatin1(leArquivo(arquivo()));
    EXPECT_TRUE(t.contains(QStringLiteral("|0005|Distribuidora Minas|30140071|Av. Afonso Pena|100||"
                                          "Centro|3133334444|3133335555||\r\n")))
        << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("|0150|CLI51|Maria|1058||52998224725||3106200|")))
        << t.toStdString();

    db.exec(QStringLiteral("UPDATE TDIVISAO SET FAX = '55 31 3333-5555' WHERE COD_EMP = 1"
                           " AND COD_DIV = 3"));
    p = param();
    d = GeraArquivoSped(db, p, 14);
    EXPECT_NE(d.estado, DesfechoSped::Estado::Gerado);
    EXPECT_TRUE(d.erros.join(u'\n').contains(QStringLiteral("Registro 0005 - Campo FAX")))
        << d.erros.join(u'\n').toStdString();
}

TEST_F(SpedFiscalFixture, EntriesWithAdjustmentsList0460WhenTheBranchNeedsThem)
{
    db.exec(QStringLiteral("UPDATE NF_PARAM_EFDPISCOFINS SET IGNORA_ENF_DECLA_ICMS_ST = 'N'"));
    documento(1, QDate(2016, 3, 20), "0", 5, 6, 7, 8, 1);
    TParamGeracao p = param();
    ASSERT_EQ(GeraArquivoSped(db, p, 14).estado, DesfechoSped::Estado::Gerado);
    EXPECT_TRUE(
        leArquivo(arquivo()).contains(QStringLiteral("|0460|VL_IPI|Ajuste Documento Fiscal|\r\n"
                                                     "|0460|VL_ST|Ajuste Documento Fiscal|\r\n"
                                                     "|0460|BC_ST|Ajuste Documento Fiscal|\r\n"
                                                     "|0460|1|Crédito ICMS Simples Nacional|\r\n")
                                          .toLatin1()));
}

TEST_F(SpedFiscalFixture, InventoryOfDecemberWritesBlockHFromTheStockClosing)
{
    documento(1, QDate(2020, 1, 10));
    db.exec(QStringLiteral("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                           " SALDO_QTD, CUSTO_MEDIO, SALDO_VALOR) VALUES"
                           " (1, 3, 2, '12/2019', 4, 2.5, 10), (1, 3, 3, '12/2019', 0, 1, 0),"
                           " (1, 12, 1, '12/2019', 9, 1, 9)"));
    db.exec(QStringLiteral("INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO,"
                           " FLAG_SINTANALIT, NAT_CONTAS, DT_CADASTRO, EFD, COD_CONTA_EFD)"
                           " VALUES (1, '113', 'Estoques', 'A', '01', ?, 'S', ' 1.1.3 ')"),
            {QDateTime(QDate(2019, 1, 2), QTime(9, 0))});
    TParamGeracao p = param(QDate(2020, 1, 1), QDate(2020, 1, 31));
    p.registros[QStringLiteral("H005")] = true;
    p.MesAnoInventario = QStringLiteral("12/2019");
    ASSERT_EQ(GeraArquivoSped(db, p, 14).estado, DesfechoSped::Estado::Gerado);
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(14)).isEmpty());
    EXPECT_TRUE(bytes.contains("|H001|0|\r\n|H005|31122019|10,00|01|\r\n"
                               "|H010|2|UN|4,000|2,500000|10,00|0|||1.1.3||\r\n|H990|4|"));
    // its account, at the level its dots give
    EXPECT_TRUE(bytes.contains("|0500|02012019|01|A|3|1.1.3|Estoques|\r\n"));
    // the inventory's product is listed in block 0
    EXPECT_TRUE(bytes.contains("|0200|2|Produto 2|"));
}

// 0500's level is one more than the dots of the account's code, in layout 18 as well.
TEST_F(SpedFiscalFixture, TheAccountsLevelFollowsItsDotsInLayout18)
{
    documento(1, QDate(2020, 1, 10));
    db.exec(QStringLiteral("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO,"
                           " SALDO_QTD, CUSTO_MEDIO, SALDO_VALOR) VALUES"
                           " (1, 3, 2, '12/2019', 4, 2.5, 10)"));
    db.exec(QStringLiteral("UPDATE CE_PRODUTOS SET COD_CTCONT_INVENTARIO = '3.1.01.0001'"
                           " WHERE COD_EMP = 1 AND COD_PROD = 2"));
    db.exec(QStringLiteral("INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, DESCRICAO,"
                           " FLAG_SINTANALIT, NAT_CONTAS, DT_CADASTRO, EFD, COD_CONTA_EFD)"
                           " VALUES (1, '31010001', 'Mercadorias', 'A', '01', ?, 'S',"
                           " '3.1.01.0001')"),
            {QDateTime(QDate(2019, 1, 2), QTime(9, 0))});
    TParamGeracao p = param(QDate(2020, 1, 1), QDate(2020, 1, 31));
    p.registros[QStringLiteral("H005")] = true;
    p.MesAnoInventario = QStringLiteral("12/2019");
    ASSERT_EQ(GeraArquivoSped(db, p, 18).estado, DesfechoSped::Estado::Gerado);
    const QByteArray bytes = leArquivo(arquivo());
    EXPECT_TRUE(testing::verificaArquivoSped(bytes, CatalogoSped::doLeiaute(18)).isEmpty());
    EXPECT_TRUE(bytes.contains("|0500|02012019|01|A|4|3.1.01.0001|Mercadorias|\r\n"));
}

TEST_F(SpedFiscalFixture, AnEmptyPeriodIsRefusedBeforeAnyFile)
{
    const TParamGeracao p = param();
    EXPECT_TRUE(periodoSemLancamentosSped(db, p));
    EXPECT_EQ(mensagemPeriodoSemLancamentos(),
              QStringLiteral("Período informado sem lançamentos processados para geração do "
                             "arquivo SPED Fiscal!"));
    documento(1, QDate(2016, 3, 20));
    EXPECT_FALSE(periodoSemLancamentosSped(db, p));
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(SpedFiscalFixture, ARefusedNameLogsItAndKeepsTheOlderFile)
{
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo de outro mes\r\n");
    }
    // a 13-digit CNPJ: the writer refuses the participant and the run goes on to 9999
    db.exec(QStringLiteral("UPDATE TCLIENTES SET CNPJ = '1144477700016' WHERE COD_CLI = 50"));
    documento(1, QDate(2016, 3, 20));
    TParamGeracao p = param();
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::ComErros);
    EXPECT_TRUE(p.ErroGeracao);
    ASSERT_EQ(d.erros.size(), 1) << d.erros.join(u'\n').toStdString();
    EXPECT_EQ(
        d.erros[0],
        QStringLiteral("Linha 5 - Registro 0150 - Campo CNPJ: deve ter 14 caracteres, tem 13"));
    EXPECT_EQ(d.linhas, 73); // the golden file's 75 lines less the 0150 and its 9900
    EXPECT_EQ(leArquivo(arquivo()), QByteArray("arquivo de outro mes\r\n"));
    EXPECT_TRUE(leArquivo(erros()).contains("Registro 0150 - Campo CNPJ"));
}

struct Cancela : jobs::JobPresenter {
    jobs::JobOutcome present(const jobs::Job &job) override
    {
        jobs::JobControl ctl;
        ctl.requestCancel();
        return jobs::runJobHere(job, ctl);
    }
};

TEST_F(SpedFiscalFixture, ACancelledRunLeavesTheOlderFileAsItWas)
{
    {
        QFile f(arquivo());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior\r\n");
    }
    documento(1, QDate(2016, 3, 20));
    Cancela cancela;
    jobs::installJobPresenter(&cancela);
    TParamGeracao p = param();
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    jobs::installJobPresenter(nullptr);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::Cancelado);
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_EQ(leArquivo(arquivo()), QByteArray("anterior\r\n"));
}

TEST_F(SpedFiscalFixture, UnknownLayoutsFailWithAMessageAndNoFile)
{
    documento(1, QDate(2016, 3, 20));
    const struct {
        int versao;
        const char *mensagem;
    } casos[] = {{19, "Versão de leiaute do SPED Fiscal não suportada: 19."},
                 {9, "Versão de leiaute do SPED Fiscal não suportada: 9."}};
    for (const auto &c : casos) {
        TParamGeracao p = param();
        const DesfechoSped d = GeraArquivoSped(db, p, c.versao);
        EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
        EXPECT_EQ(d.mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(p.ErroGeracao);
    }
    EXPECT_FALSE(QFile::exists(arquivo()));
}

TEST_F(SpedFiscalFixture, AMissingOutputFolderStopsTheRunAtItsStart)
{
    documento(1, QDate(2016, 3, 20));
    TParamGeracao p = param();
    p.pastaSaida = QDir(pasta.path()).filePath(QStringLiteral("nao_existe"));
    const DesfechoSped d = GeraArquivoSped(db, p, 14);
    EXPECT_EQ(d.estado, DesfechoSped::Estado::Falhou);
    EXPECT_TRUE(d.informacao);
    EXPECT_EQ(d.mensagem, QStringLiteral("Erro durante chamada da função Inicia_SPED."));
}

TEST_F(SpedFiscalFixture, CheckListRulesFollowTheBranchParameters)
{
    const ParametrosListaSped lp = ParametrosListaSped::le(db, 1, 3);
    QMap<QString, bool> e = marcacaoInicialSped(lp);
    EXPECT_EQ(itensRegistrosSped().size(), 64);
    // LEIAUTE_K010 0 with block K by default: K235, K255, K275 stay unchecked
    EXPECT_TRUE(e.value(QStringLiteral("K010")));
    EXPECT_FALSE(e.value(QStringLiteral("K235")));
    e[QStringLiteral("K010")] = false;
    aplicaRegrasMarcacaoSped(e, QStringLiteral("K010"), lp);
    EXPECT_FALSE(e.value(QStringLiteral("K200")));
    e[QStringLiteral("K010")] = true;
    aplicaRegrasMarcacaoSped(e, QStringLiteral("K010"), lp);
    for (const char *k : {"K100", "K200", "K220", "K230", "K250", "K270", "K280"})
        EXPECT_TRUE(e.value(QString::fromLatin1(k))) << k;
    for (const char *k : {"K235", "K255", "K275"})
        EXPECT_FALSE(e.value(QString::fromLatin1(k))) << k;
    // H010 follows H005; checking C170 checks C176 with the notice
    e[QStringLiteral("H005")] = false;
    aplicaRegrasMarcacaoSped(e, QStringLiteral("H005"), lp);
    EXPECT_FALSE(e.value(QStringLiteral("H010")));
    e[QStringLiteral("C170")] = true;
    EXPECT_TRUE(aplicaRegrasMarcacaoSped(e, QStringLiteral("C170"), lp));
    EXPECT_TRUE(e.value(QStringLiteral("C176")));
}

TEST(SpedFiscalInventoryMonth, MonthAndYearAreChecked)
{
    const struct {
        const char *texto, *mensagem;
    } casos[] = {{"12/2019", ""},
                 {"13/2020", "Informação de data incorreta para Inventário!"},
                 {"00/2020", "Informação de data incorreta para Inventário!"},
                 {"  /    ", "Informe mês e ano base para o Inventário!"},
                 {"", "Informe mês e ano base para o Inventário!"}};
    for (const auto &c : casos)
        EXPECT_EQ(validaMesAnoInventario(QString::fromLatin1(c.texto)),
                  QString::fromUtf8(c.mensagem))
            << c.texto;
}

TEST_F(SpedFiscalFixture, TimeOutIsTheCompanysOwn)
{
    EXPECT_EQ(ObtemTempoLimite(db, 1), 90);
    db.exec(
        QStringLiteral("INSERT INTO NF_PARAM_EFDPISCOFINS (COD_EMP, TMP_TIME_OUT) VALUES (0, 5)"));
    db.exec(
        QStringLiteral("UPDATE NF_PARAM_EFDPISCOFINS SET TMP_TIME_OUT = 300 WHERE COD_EMP = 1"));
    EXPECT_EQ(ObtemTempoLimite(db, 1), 300);
    EXPECT_EQ(versaoLeiauteSpedFiscal(db, 1), 14);
    EXPECT_EQ(pastaSpedFiscalDoContabilista(db, 1, QStringLiteral("MG-12345")), pasta.path());
}

TEST_F(SpedFiscalFixture, ClosingsAreThoseOfTheCompanysBranch)
{
    EXPECT_EQ(VerificaFechamentoCustoMedio(db, 1, 3, QStringLiteral("  /    ")),
              QStringLiteral("-"));
    EXPECT_TRUE(VerificaFechamentoCustoMedio(db, 1, 3, QStringLiteral("12/2019"))
                    .startsWith(QStringLiteral("Não existe registro de fechamento")));
    // another company's closing of branch 3 is not this one's
    db.exec(QStringLiteral("INSERT INTO NF_FECHTO_CUSTOMEDIO (COD_EMP, COD_DIV, MES, ANO,"
                           " STATUS_FECHADO) VALUES (2, 3, 12, 2019, 'Fechado'),"
                           " (1, 3, 12, 2019, 'Aberto')"));
    EXPECT_TRUE(VerificaFechamentoCustoMedio(db, 1, 3, QStringLiteral("12/2019"))
                    .contains(QStringLiteral("\"Aberto\"")));
    db.exec(QStringLiteral("UPDATE NF_FECHTO_CUSTOMEDIO SET STATUS_FECHADO = 'Fechado'"));
    EXPECT_EQ(VerificaFechamentoCustoMedio(db, 1, 3, QStringLiteral("12/2019")), QString());

    EXPECT_FALSE(ExisteFechamentoEstoque(db, 1, 3, QDate(2019, 12, 1)));
    db.exec(QStringLiteral("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO)"
                           " VALUES (2, 3, 1, '12/2019')"));
    EXPECT_FALSE(ExisteFechamentoEstoque(db, 1, 3, QDate(2019, 12, 1)));
    db.exec(QStringLiteral("INSERT INTO NF_FECHTO_ESTOQUE (COD_EMP, COD_FIL, COD_PROD, MES_ANO)"
                           " VALUES (1, 3, 1, '12/2019')"));
    EXPECT_TRUE(ExisteFechamentoEstoque(db, 1, 3, QDate(2019, 12, 15)));
    EXPECT_TRUE(existeParametrizacaoSped(db, 1));
    EXPECT_FALSE(existeParametrizacaoSped(db, 2));
}

TEST_F(SpedFiscalFixture, TheRunSendsEachRecordItsArgumentsInFileOrder)
{
    documento(1, QDate(2016, 3, 20));
    for (int versao : {13, 14}) {
        testing::GravadorSped gravador(versao);
        TParamGeracao p = param();
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, versao, gravador);
        EXPECT_FALSE(p.ErroGeracao);
        EXPECT_TRUE(gravador.finalizado);
        EXPECT_EQ(
            gravador.registros().join(u' '),
            QStringLiteral(
                "0000 0001 0005 0100 0150 0190 0200 0990 B001 B990 C001 C100 "
                "C170 C190 C191 C990 D001 D990 E001 E100 E110 E116 E200 E210 E990 G001 G990 "
                "H001 H990 K001 K990 1001 1010 1990 9001 9900 9990 9999"));
        const QVariantList r0000 = gravador.campos(QStringLiteral("0000"));
        EXPECT_EQ(r0000.value(0).toString(),
                  versao == 14 ? QStringLiteral("014") : QStringLiteral("013"));
        EXPECT_EQ(r0000.value(2).toDate(), QDate(2016, 3, 1));
        EXPECT_EQ(r0000.value(3).toDate(), QDate(2016, 4, 30));
        EXPECT_TRUE(r0000.value(6).isNull()); // CPF
        EXPECT_EQ(gravador.campos(QStringLiteral("C001")), QVariantList{QStringLiteral("0")});
        EXPECT_EQ(gravador.campos(QStringLiteral("B001")), QVariantList{QStringLiteral("1")});
    }
}

TEST_F(SpedFiscalFixture, ARefusedRecordLeavesTheRunGoingToItsEnd)
{
    documento(1, QDate(2016, 3, 20));
    testing::GravadorSped gravador(14);
    gravador.recusar = {QStringLiteral("0150")};
    TParamGeracao p = param();
    p.Geracao = 0;
    jobs::JobControl ctl;
    GeraSpedFiscal(db, p, ctl, 14, gravador);
    EXPECT_TRUE(p.ErroGeracao);
    EXPECT_EQ(gravador.registros().constLast(), QStringLiteral("9999"));
    EXPECT_TRUE(gravador.finalizado);
}

TEST_F(SpedFiscalFixture, BlockKRunsAndPointOfSaleLeaveOutTheParticipants)
{
    documento(1, QDate(2016, 3, 20));
    const struct {
        bool completo;
        int geracao;
        bool tem0150;
    } casos[] = {{true, 0, true}, {true, 3, false}, {false, 0, false}};
    for (const auto &c : casos) {
        testing::GravadorSped gravador(14);
        TParamGeracao p = param();
        p.GeraCompleto = c.completo;
        p.Geracao = c.geracao;
        jobs::JobControl ctl;
        GeraSpedFiscal(db, p, ctl, 14, gravador);
        EXPECT_EQ(gravador.registros().contains(QStringLiteral("0150")), c.tem0150) << c.geracao;
        EXPECT_TRUE(gravador.registros().contains(QStringLiteral("9999")));
    }
}

} // namespace
} // namespace tarvo::taxbooks::efd
