/*
 * Runs the capture of bank returns on a test database and folder, then checks the log lines,
 * totals, rows and file names it leaves. Most tests build bytes with retorno(), write them with
 * grava(), adjust the database or pedido, call captura() and compare. Others call one step
 * directly: the cash link check, the pack's road, the conference report or the naming of captured
 * files. Within a test the order of captures counts, because a settled boleto or a renamed file
 * changes what the next one finds.
 */
#include "collection/captura_escritural.h"

#include "collection/ui/tests/captura_escritural_fixture.h"
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/report/page_dump.h"
#include "framework/testing/two_workstations.h"
#include "receivables/baixa_titulo_receber.h"

#include <QFile>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace tarvo::receivables::testing;
using namespace Qt::StringLiterals;

namespace {

using Fixture = CapturaEscrituralFixture;

// The whole log as one text, for failure messages and for checks that a phrase is nowhere in it.
QString memo(const ResultadoCapturaEscritural &r)
{
    return r.captura.linhas.join(u'\n');
}

QByteArray bytes(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(CapturaEscritural, AReturnOfTwoRemittedTitlesSettlesBothKeepsFileAndReportAndRenamesIt)
{
    // One fixture goes through three captures: the first settles, the second is declined by the
    // user and the third is confirmed. Each stage relies on the rows and file names left by the
    // one before, so the blocks cannot be reordered.
    Fixture f;
    // 8001 is paid at face value and 8002 with 2,50 interest: 100,00 + 102,50 gives the 202,50
    // expected as total paid, against 200,00 original.
    const QByteArray arquivo = Fixture::retorno({{"06", 8001}, {"06", 8002, 10000, 10250, 0, 250}});
    f.grava(arquivo);
    const ResultadoCapturaEscritural r = f.captura();
    EXPECT_EQ(f.pagas(), 2) << memo(r).toStdString();
    const QStringList &l = r.captura.linhas;
    EXPECT_TRUE(l.contains(u"Boleto Número: 8001 Liquidado com Êxito"_s)) << memo(r).toStdString();
    EXPECT_TRUE(l.contains(u"Boleto Número: 8002 Liquidado com Êxito"_s));
    for (const QString &linha :
         {u"**** Totalização ****"_s, u"Valor Total Original dos Títulos Pagos.....: R$ 200,00"_s,
          u"Valor Total Pago...........................: R$ 202,50"_s,
          u"Valor Juros Pago...........................: R$ 2,50"_s,
          u"Valor Total de Despesas Cobrança...........: R$ 0,00"_s,
          u"Quantidade de Boletos Liquidados...........: 2"_s,
          u"Quantidade de Erros na Liquidação..........: 0"_s})
        EXPECT_TRUE(l.contains(linha)) << linha.toStdString();
    // Without a holder there is no cash line.
    EXPECT_FALSE(memo(r).contains(u"integrado ao Caixas e Bancos"_s));
    ASSERT_EQ(r.captura.titulos.size(), 2);
    EXPECT_EQ(r.captura.titulos[0].liquidado, 1);
    // The interest paid becomes the payable of the interest charged.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS WHERE DOC = 8002 AND VR_TOTAL < 0 AND"
                      " OBS LIKE 'REF. A JUROS COBRADOS AO TIT.: 8002%'"_s),
              1);

    // The file takes ".OK" in its own folder, though the home folder's path holds a dot.
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});
    EXPECT_EQ(r.captura.arquivoRenomeado, QDir(f.pasta).filePath(u"CB0212.OK"_s));

    // The PDF is under Log_Cap_Bol and kept with the file, both byte for byte.
    ASSERT_TRUE(QFile::exists(r.pdf)) << r.pdf.toStdString();
    EXPECT_TRUE(r.pdf.startsWith(homePath(u"Log_Cap_Bol"_s) + u"/033_101_CB0212_"_s))
        << r.pdf.toStdString();
    EXPECT_TRUE(r.pdf.endsWith(u".PDF"_s));
    QSqlQuery q = f.db.exec(u"SELECT COD_DIV, QTD_BOL, ARQUIVO, ARQUIVO_PDF, DIR, DIR_PDF FROM"
                            " CB_AUDIT_REMRET WHERE TIPO = 'RET' AND COD_AUDIT = ?"_s,
                            {r.codAudit});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 2);
    EXPECT_EQ(q.value(2).toByteArray(), arquivo);
    EXPECT_EQ(q.value(3).toByteArray(), bytes(r.pdf));
    // bytes() gives an empty array for a file it cannot open, so without this check two empty
    // values would pass as equal above.
    EXPECT_FALSE(q.value(3).toByteArray().isEmpty());
    EXPECT_EQ(q.value(4).toString(), f.pedido.caminho);
    EXPECT_EQ(q.value(5).toString(), r.pdf);
    q.finish();

    // The same bytes again: the user is asked first; "No" touches nothing.
    f.grava(arquivo);
    int perguntas = 0;
    // The comma expression counts the question and then answers false, so the test can check both
    // that it was asked once and that the answer was obeyed.
    f.pedido.confirmaRecaptura = [&] { return ++perguntas, false; };
    const ResultadoCapturaEscritural nao = f.captura();
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(nao.cancelada);
    EXPECT_EQ(f.auditorias(), 1);
    EXPECT_TRUE(f.arquivos().contains(u"CB0212.RET"_s));

    // "Yes": nothing is settled twice, each title is an error, and the name does not replace
    // the first capture's.
    f.pedido.confirmaRecaptura = [] { return true; };
    // The declined capture left CB0212.RET in place, so the file is not written again. CB0212.OK
    // is taken by the first capture, hence the _2 below.
    const ResultadoCapturaEscritural sim = f.captura();
    EXPECT_EQ(sim.captura.totais.liquidados, 0);
    EXPECT_EQ(sim.captura.totais.erros, 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
    EXPECT_EQ(f.arquivos(), (QStringList{u"CB0212.OK"_s, u"CB0212_2.OK"_s}));
}

TEST(CapturaEscritural, EachOccurrenceIsHandledByItsKind)
{
    // Each row gives one detail, the start of the log line it must produce and the expected
    // counters. preparo is SQL run before the capture; rows that leave it out keep the null and
    // use the fixture's portfolio unchanged.
    struct Case {
        const char *nome;
        DetalheRetorno d;
        bool contrato;
        QString linha;
        int pagas, erros, registros, outras;
        const char *preparo = nullptr;
    };
    // The fee is left out of the paid value, so that only NEGATIV_VR_DESP_COB counts it.
    const char *semTarifa = "UPDATE CB_CARCOB SET VR_DESPESA_COBRANCA = 'N'";
    // With the fee counted, 95,00 received plus 5,00 reaches the face value of 100,00; without it
    // the same detail is 5,00 short and is refused.
    const char *tarifaNegativada =
        "UPDATE CB_CARCOB SET VR_DESPESA_COBRANCA = 'N', NEGATIV_VR_DESP_COB = 'S'";
    // The contract row and the code 09 row both pay 90,00 of 100,00. The contract inserted below
    // allows 10 percent, which makes 90,00 enough; 09 is the portfolio's COD_OCO_LIQ1 and settles
    // without a contract.
    const Case cases[] = {
        {"a fee the portfolio does not pass on is an underpayment",
         {"06", 8001, 10000, 9500, 0, 0, 500},
         false,
         u"Falha na Liquidação do Boleto Número: 8001 Msg.Original : VALOR DO PAGAMENTO"
         " INFERIOR AO VALOR DA PARCELA."_s,
         0,
         1,
         0,
         0,
         semTarifa},
        {"a fee the portfolio passes on completes the value",
         {"06", 8001, 10000, 9500, 0, 0, 500},
         false,
         u"Boleto Número: 8001 Liquidado com Êxito"_s,
         1,
         0,
         0,
         0,
         tarifaNegativada},
        {"underpayment without contract",
         {"06", 8001, 10000, 9000},
         false,
         u"Falha na Liquidação do Boleto Número: 8001 Msg.Original : VALOR DO PAGAMENTO"
         " INFERIOR AO VALOR DA PARCELA."_s,
         0,
         1,
         0,
         0},
        {"underpayment with a contract",
         {"06", 8001, 10000, 9000},
         true,
         u"Boleto Número: 8001 Liquidado com Êxito"_s,
         1,
         0,
         0,
         0},
        {"the portfolio's own liquidation code",
         {"09", 8001, 10000, 9000},
         false,
         u"Boleto Número: 8001 Liquidado com motivo 09 - "_s,
         1,
         0,
         0,
         0},
        {"paid boleto unknown",
         {"06", 9999},
         false,
         u"Falha na Liquidação do Boleto Número: 9999 não encontrado no Banco de Dados"_s,
         0,
         1,
         0,
         0},
        {"registration",
         {"02", 8002},
         false,
         u"Registro de Ocorrência para Boleto 8002 foi gravado com sucesso!"_s,
         0,
         0,
         1,
         0},
        {"rejection",
         {"03", 8003},
         false,
         u"Entrada Rejeitada para o Boleto Número: 8003"_s,
         0,
         0,
         0,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // A fresh database for each row, since several rows reuse boleto 8001 and one already
        // settled would count as an error.
        Fixture f;
        if (c.preparo)
            f.db.exec(QString::fromLatin1(c.preparo));
        // CNPJ_BASE holds the first eight digits of the document the fixture gives to the
        // customers; that is what links the contract to the boleto.
        if (c.contrato)
            f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ,"
                      " CNPJ_BASE, PERC_DESCONTO) VALUES (1, 1, 'B', '55666777', 10)"_s);
        f.grava(Fixture::retorno({c.d}));
        const ResultadoCapturaEscritural r = f.captura();
        const QStringList &l = r.captura.linhas;
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const QString &x) {
            return x.startsWith(c.linha);
        })) << memo(r).toStdString();
        EXPECT_EQ(f.pagas(), c.pagas);
        EXPECT_EQ(r.captura.totais.erros, c.erros);
        EXPECT_EQ(r.captura.totais.registros, c.registros);
        EXPECT_EQ(r.captura.totais.outras, c.outras);
        // An unknown or refused boleto still yields its entry in titulos and its audit row; the
        // counters are what tell the outcomes apart.
        EXPECT_EQ(r.captura.titulos.size(), 1);
        EXPECT_EQ(f.auditorias(), 1);
    }
    // The refused underpayment enters no total: the totals count what was settled.
    Fixture f;
    f.grava(Fixture::retorno({{"06", 8001, 10000, 9000}}));
    const ResultadoCapturaEscritural r = f.captura();
    EXPECT_DOUBLE_EQ(r.captura.totais.pago, 0);
    EXPECT_DOUBLE_EQ(r.captura.totais.original, 0);
    EXPECT_EQ(r.captura.totais.erros, 1);
    // A portfolio code settles on the occurrence date.
    Fixture g;
    g.grava(Fixture::retorno({{"09", 8001}}));
    g.captura();
    // The 2nd is the occurrence date at position 111 of the detail. Position 296 holds the 3rd, so
    // taking the wrong field would show here.
    EXPECT_EQ(g.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE BOLID = 8001"_s).toDate(),
              QDate(2026, 12, 2));
}

TEST(CapturaEscritural, AReturnThatCannotBeTakenWholeLeavesNothing)
{
    // A row sets either mensagem, for a refusal returned in the result, or erro, for one that is
    // thrown. The other stays empty and is checked to be so.
    struct Case {
        const char *nome;
        QByteArray arquivo;
        QString mensagem; // shown as information
        QString erro;     // thrown
        const char *preparo = nullptr;
        qint64 tamanho = 0; // the file grown to this size (sparse), past what a bank sends
    };
    QList<QByteArray> linhas =
        Fixture::retorno({{"06", 8001}, {"06", 8002}, {"06", 8003}}).split('\n');
    linhas[3] = linhas[3].left(239) + "\r";
    const Case cases[] = {
        {"no titles", Fixture::retorno({}),
         u"Não há Ocorrências de Cobrança neste arquivo ou arquivo fora das especificações."_s,
         QString()},
        {"a short fourth line", linhas.join('\n'), QString(),
         u"Linha 4: o registro tem 239 posições; o arquivo pede 400."_s},
        // The entries are checked before the first title, not halfway.
        {"an entry the number rules cannot read", Fixture::retorno({{"06", 8001}}), QString(),
         u"POSICAONOSSONUMERO.X.7"_s,
         "INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES (1, '033',"
         " '101', 'POSICAONOSSONUMERO.X.7')"},
        {"a file past 128 MB", Fixture::retorno({{"06", 8001}}),
         u"O arquivo %1 passa de 128 MB, o maior que se lê."_s, QString(), nullptr,
         128ll * 1024 * 1024 + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        Fixture f;
        if (c.preparo)
            f.db.exec(QString::fromLatin1(c.preparo));
        f.grava(c.arquivo);
        // The size is 134217729 bytes, one more than 128 MB. Growing the file on disk spares the
        // test from building that many bytes itself.
        if (c.tamanho) {
            ASSERT_TRUE(QFile(f.pedido.caminho).resize(c.tamanho));
        }
        QString erro;
        ResultadoCapturaEscritural r;
        try {
            r = f.captura();
        } catch (const Error &e) {
            erro = e.message();
        }
        // The path is known only once the fixture exists, so it is filled in here. arg() is called
        // just where a %1 is present, because Qt warns about an argument without a place.
        EXPECT_EQ(r.captura.mensagem,
                  c.mensagem.contains(u"%1"_s) ? c.mensagem.arg(f.pedido.caminho) : c.mensagem);
        EXPECT_TRUE(erro.contains(c.erro)) << erro.toStdString();
        // contains() is true for an empty search text, so this line is what fails when an error
        // arrives in a row that expects none.
        EXPECT_EQ(erro.isEmpty(), c.erro.isEmpty());
        EXPECT_EQ(f.pagas(), 0);
        EXPECT_EQ(f.auditorias(), 0);
        EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.RET"_s});
    }
}

TEST(CapturaEscritural, WithoutAnyInstalmentFoundTheAuditRowIsOfBranchOne)
{
    Fixture f;
    // Instalments and titles go to branch 2, so a 1 in the result cannot have come from them.
    // Neither 9998 nor 9999 is a boleto of the fixture.
    f.db.exec(u"UPDATE CR_PARCELAS SET COD_DIV = 2"_s);
    f.db.exec(u"UPDATE CR_TITULO SET COD_DIV = 2"_s);
    f.grava(Fixture::retorno({{"06", 9998}, {"06", 9999}}));
    ResultadoCapturaEscritural r = f.captura();
    EXPECT_EQ(r.filialCaptura, 1);
    EXPECT_EQ(f.count(u"SELECT COD_DIV FROM CB_AUDIT_REMRET"_s), 1);
    // With one found, its branch.
    f.grava(Fixture::retorno({{"02", 9999}, {"02", 8001}}), u"CB0213.RET"_s);
    // In this file 9999 is not found and 8001 is, in branch 2, so an unknown boleto ahead of it
    // does not decide the branch. The request has to follow the new file name by hand.
    f.pedido.caminho = QDir(f.pasta).filePath(u"CB0213.RET"_s);
    r = f.captura();
    EXPECT_EQ(r.filialCaptura, 2);
}

TEST(CapturaEscritural, TheCashLinkIsCheckedBeforeTheCapture)
{
    // Calls the check alone: no return file is written and nothing is captured. The rows share one
    // database, but each sets the parameter, holder, branch and password again, so nothing carries
    // over from the row before.
    Fixture f;
    app::registerUsageLogRoutines();
    app::ReleasePasswordCheck senhas([] { return qint64(0); });
    struct Case {
        const char *nome;
        const char *obrigatorio;
        QString portador;
        int filial;
        QString senha;
        ValidacaoCaptura estado;
        QString mensagem;
    };
    f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 6"_s,
              {hashPassword(u"segredo"_s)});
    // Holder 5 is refused for branch 2, while holder 6 passes the branch check there and gets as
    // far as the password. A wrong one gives PedeSenha without a message, not a refusal.
    const Case cases[] = {
        {"no holder where one is required", "S", QString(), 1, QString(),
         ValidacaoCaptura::Recusada, u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s},
        {"no holder, none required", "N", QString(), 1, QString(), ValidacaoCaptura::Aceita,
         QString()},
        {"a holder of another branch", "N", u"005-CAIXA"_s, 2, QString(),
         ValidacaoCaptura::Recusada,
         u"O portador de integração do Caixa e Bancos deve ser da mesma filial de captura do"
         " arquivo Retorno!"_s},
        {"a wrong password", "N", u"006-BANCO"_s, 2, u"errada"_s, ValidacaoCaptura::PedeSenha,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        f.db.exec(u"UPDATE CR_PARAMETROS SET OBRIG_VINC_CXBC = ?"_s,
                  {QString::fromLatin1(c.obrigatorio)});
        f.pedido.portador = c.portador;
        f.pedido.filial = c.filial;
        f.pedido.senha = c.senha;
        const ResultadoValidacao v = ValidaIntegracaoCaixa(f.db, f.pedido, senhas);
        EXPECT_EQ(v.estado, c.estado);
        EXPECT_EQ(v.mensagem, c.mensagem);
    }
}

TEST(CapturaEscritural, ThePackRoadReadsThroughItsEngine)
{
    Fixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'ACBR'"_s);
    f.grava(Fixture::retorno({{"06", 8001}}));
    // The stand-in refuses before the file is looked at.
    collection::MotorBoletoNaoInstalado ausente(tarvo::collection::TipoMotorBoleto::ACBr);
    try {
        ProcessarRetornoACBr(f.db, ausente, f.pedido);
        ADD_FAILURE() << "no refusal";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), u"Componente de boleto ACBr não está instalado nesta estação."_s);
    }
    // The recorder returns what is put in retorno, not the details of the file, and notes in
    // retornosLidos each path it is given to read. An empty list therefore shows that the capture
    // stopped before the engine was used.
    collection::MotorBoletoGravador motor(tarvo::collection::TipoMotorBoleto::ACBr);
    collection::TituloRetornoMotor pago;
    pago.seuNumero = u"8001"_s;
    pago.tipoOcorrencia = 51;
    pago.codigoOcorrencia = u"06"_s;
    pago.descricaoOcorrencia = u"06-Liquidação"_s;
    pago.dataOcorrencia = QDate(2026, 12, 2);
    pago.dataCredito = QDate(2026, 12, 3);
    pago.valorDocumento = 100;
    pago.valorRecebido = 100;
    collection::TituloRetornoMotor outro = pago;
    outro.seuNumero = u"8002"_s;
    outro.tipoOcorrencia = 154; // the own engine's settlement is no settlement of the pack
    outro.codigoOcorrencia = u"03"_s;
    motor.retorno = {pago, outro};

    // "CapturaCNPJExistente": the file's document must be a branch of this company.
    f.db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES"
              " (1, '033', '101', 'CapturaCNPJExistente')"_s);
    QByteArray alheio = Fixture::retorno({{"06", 8001}});
    // The header takes 400 bytes plus a two-byte line end, so 402 + 3 is position 4 of the first
    // detail, where the 14 digits of the document stand. This number is registered, but for
    // company 2.
    alheio.replace(402 + 3, 14, "99888777000166");
    f.grava(alheio);
    ResultadoCapturaEscritural r = ProcessarRetornoACBr(f.db, motor, f.pedido);
    EXPECT_EQ(r.captura.mensagem,
              u"ANA, CNPJ do arquivo retorno inexistente no cadastro de filial!"_s);
    EXPECT_TRUE(motor.retornosLidos.isEmpty());
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.RET"_s});

    // A branch whose document is not a valid CNPJ cannot be the assignor.
    f.db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, CNPJ) VALUES (1, 3,"
              " 'ERRADA', '12345678000100')"_s);
    // The number is now registered as branch 3, so the search finds it and only the check digits
    // refuse it: 123456780001 would need 95, not 00.
    QByteArray invalido = Fixture::retorno({{"06", 8001}});
    invalido.replace(402 + 3, 14, "12345678000100");
    f.grava(invalido);
    r = ProcessarRetornoACBr(f.db, motor, f.pedido);
    EXPECT_EQ(r.captura.mensagem, u"ANA, CNPJ Inválido!"_s);
    EXPECT_TRUE(motor.retornosLidos.isEmpty());

    // Another branch of the company is accepted.
    QByteArray filial = Fixture::retorno({{"06", 8001}});
    filial.replace(402 + 3, 14, "11444777000161");
    f.grava(filial);
    r = ProcessarRetornoACBr(f.db, motor, f.pedido);
    EXPECT_EQ(motor.retornosLidos, QStringList{f.pedido.caminho});
    // One settled and one other come from the two prepared titles, though the file itself has a
    // single detail.
    EXPECT_EQ(r.captura.totais.liquidados, 1) << memo(r).toStdString();
    EXPECT_EQ(r.captura.totais.outras, 1);
    EXPECT_EQ(f.pagas(), 1);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.OK"_s});
}

TEST(CapturaEscritural, TwoWorkstationsCapturingOneFileSettleItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    const QByteArray arquivo = Fixture::retorno({{"06", 8001}, {"06", 8002}});
    // Two names with the same bytes: each workstation has its own file to rename, and they compete
    // only for the titles.
    f.grava(arquivo, u"A.RET"_s);
    f.grava(arquivo, u"B.RET"_s);
    ResultadoCapturaEscritural r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"captura"_s, [&](int w, db::Database &db) {
        // Each side works with its own copy of the request, its own engines and its own element of
        // r, so the threads of the test share no result.
        PedidoCapturaEscritural p = f.pedido;
        p.caminho = QDir(f.pasta).filePath(w == 0 ? u"A.RET"_s : u"B.RET"_s);
        // Whichever capture comes second may find these bytes captured already. Answering yes lets
        // it go on to the titles, where the double settlement has to be stopped.
        p.confirmaRecaptura = [] { return true; };
        collection::MotorRyBoleto ry;
        collection::MotorBoletoNaoInstalado acbr(collection::TipoMotorBoleto::ACBr);
        r[w] = CapturaRetornoEscritural(db, ry, acbr, p);
    });
    // Four attempts are made on two titles. Which side wins each one is open, 2 + 0 or 1 + 1, so
    // only the sums are fixed.
    EXPECT_EQ(r[0].captura.totais.liquidados + r[1].captura.totais.liquidados, 2);
    EXPECT_EQ(r[0].captura.totais.erros + r[1].captura.totais.erros, 2);
    EXPECT_EQ(f.pagas(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
}

TEST(CapturaEscritural, ANumberShownThatIsNoWholeNumberIsWrittenAsItCame)
{
    Fixture f;
    // The company's own number "8001/1" names boleto 8001 due on the occurrence date.
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET SEUNUMERO = TRIM(CAST(NOSSONUMERO AS VARCHAR(10)))"
              " || '/1', DT_VENCTO = ? WHERE NOSSONUMERO IN (8001, 8003)"_s,
              {QDate(2026, 12, 2).startOfDay()});
    // The due date set above replaces the fixture's 1 December with the 2nd, the occurrence date
    // in each detail. Boleto 8002 keeps its plain number and its old date.
    QByteArray arquivo = Fixture::retorno({{"06", 8001}, {"06", 8002}, {"02", 8003}});
    // Position 38 is offset 37 of a line, and the details start at 402, 804 and 1206. Six
    // characters replace six, which keeps the lines at 400. Position 63 still carries the plain
    // number, yet X8002 must not be found.
    arquivo.replace(402 + 37, 6, "8001/1");
    arquivo.replace(804 + 37, 6, "X8002 ");
    arquivo.replace(1206 + 37, 6, "8003/1");
    f.grava(arquivo);
    const ResultadoCapturaEscritural r = f.captura();
    const QStringList &l = r.captura.linhas;
    EXPECT_TRUE(l.contains(u"Boleto Número: 8001/1 Liquidado com Êxito"_s))
        << memo(r).toStdString();
    EXPECT_TRUE(l.contains(u"Boleto: X8002 não encontrado no Banco de Dados"_s));
    // A registration needs the system's own number as a whole number; not counted as an error.
    EXPECT_TRUE(l.contains(u"Erro! Boleto Número: 8003/1 não encontrado no Banco de Dados"_s));
    EXPECT_EQ(r.captura.totais.registros, 0);
    EXPECT_EQ(r.captura.totais.erros, 1);
    EXPECT_EQ(f.pagas(), 1);
}

TEST(CapturaEscritural, WithAHolderTheSettledBoletosGoToCashAndBanks)
{
    Fixture f;
    f.pedido.portador = u"005-CAIXA"_s;
    f.pedido.conta = u"101       -RECEBIMENTOS"_s;
    f.pedido.historico = u"Ref.Liq. de Boletos - 033 - SANTANDER Cart. 101-SIMPLES"_s;
    int avisos = 0;
    f.pedido.aoIntegrarCaixa = [&] { ++avisos; };
    // 8001 pays its 100,00, while 8002 offers 90,00 without a contract and is refused. Cash
    // therefore receives one movement of 100,00, not 190,00.
    f.grava(Fixture::retorno({{"06", 8001}, {"06", 8002, 10000, 9000}}));
    const ResultadoCapturaEscritural r = f.captura();
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(
        r.captura.linhas.contains(u"Valor Total integrado ao Caixas e Bancos...: R$ 100,00"_s))
        << memo(r).toStdString();
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT SUM(VR_MOVIM) FROM CX_MOVIMENTO"_s).toDouble(), 100);
}

TEST(CapturaEscritural, TheConferenceReportGroupsSellersInTheCaptureOrder)
{
    ResultadoCaptura r;
    // The number serves as due day and as title name, giving T3, T1, T2 in capture order. That
    // differs from the order by due date, so the two can be told apart.
    const std::pair<const char *, int> vendedores[] = {{"JOAO", 3}, {"MARIA", 1}, {"JOAO", 2}};
    for (const auto &[vendedor, dia] : vendedores) {
        TituloBaixadoCR t;
        t.vendedor = QString::fromLatin1(vendedor);
        t.titulo = u"T"_s + QString::number(dia);
        t.dtVenctoOrig = QDate(2026, 12, dia);
        t.vrOriginal = 100.0;
        t.vrDespCob = 1.5;
        t.liquidado = 1;
        r.titulos << t;
    }
    r.totais.despesa = 4.5;
    r.totais.abatimento = 1;
    const QDateTime quando(QDate(2026, 12, 2), QTime(9, 30));
    const QString porVendedor = report::dumpPages(
        ImprimeConferenciaEscritural(r, u"101-SIMPLES"_s, OrdemConferencia::Vendedor, quando));
    // A seller who comes back after another opens a group again.
    EXPECT_EQ(porVendedor.count(u"text Vendedor:"_s), 3) << porVendedor.toStdString();
    // JOAO, MARIA, JOAO gives three groups with a summary each: the rows keep the capture order
    // and are not gathered by seller.
    EXPECT_EQ(porVendedor.count(u"-- Resumo da Captura de Ocorrências Por Vendedor --"_s), 3);
    EXPECT_TRUE(porVendedor.contains(u"-- Resumo Total da Captura de Ocorrências --"_s));
    EXPECT_TRUE(porVendedor.contains(u"Valor Total Abatimentos/Desp.Cobrança...: R$"_s));
    EXPECT_TRUE(porVendedor.contains(u"text Dt. Registro/"_s));
    EXPECT_TRUE(porVendedor.contains(u"text Dt. Pagto"_s));
    const QString captura = report::dumpPages(
        ImprimeConferenciaEscritural(r, u"101-SIMPLES"_s, OrdemConferencia::Captura, quando));
    // The two layouts space their labels differently, "Dt. Registro/" by seller and "Dt.Registro/"
    // here, so these texts have to match to the character.
    EXPECT_TRUE(captura.contains(u"text Carteira: 101-SIMPLES"_s));
    EXPECT_TRUE(captura.contains(u"text Desp.Cob."_s));
    EXPECT_TRUE(captura.contains(u"Valor Total Despesas de Cobrança.............: R$"_s));
    EXPECT_TRUE(captura.contains(u"text Dt.Registro/"_s));
    EXPECT_TRUE(captura.contains(u"text Dt Pagto"_s));
    // By due date the rows come T1, T2, T3.
    const QString vencimento = report::dumpPages(
        ImprimeConferenciaEscritural(r, u"101-SIMPLES"_s, OrdemConferencia::Vencimento, quando));
    EXPECT_LT(vencimento.indexOf(u"T1"_s), vencimento.indexOf(u"T2"_s));
    EXPECT_LT(vencimento.indexOf(u"T2"_s), vencimento.indexOf(u"T3"_s));
    EXPECT_LT(captura.indexOf(u"T3"_s), captura.indexOf(u"T1"_s));
}

TEST(CapturaEscritural, TheCapturedNameChangesOnlyTheExtensionAndReplacesNothing)
{
    // Needs only a folder, one with a dot in its own name. A search for the last dot over the
    // whole path would go wrong on RETORNO, which has no extension.
    QTemporaryDir dir;
    const QString pasta = dir.filePath(u"a.b"_s);
    QDir().mkpath(pasta);
    // Opening for writing creates the two empty files. With CB01.OK and CB01_2.OK taken, the next
    // free name is CB01_3.OK.
    QFile(QDir(pasta).filePath(u"CB01.OK"_s)).open(QIODevice::WriteOnly);
    QFile(QDir(pasta).filePath(u"CB01_2.OK"_s)).open(QIODevice::WriteOnly);
    const std::pair<QString, QString> casos[] = {
        {u"CB02.RET"_s, u"CB02.OK"_s},
        {u"RET.2026.TXT"_s, u"RET.2026.OK"_s},
        {u"RETORNO"_s, u"RETORNO.OK"_s},
        {u"CB01.RET"_s, u"CB01_3.OK"_s},
    };
    // The extension is passed with blanks around it, and the expected names have none. In
    // RET.2026.TXT only the last part changes.
    for (const auto &[nome, novo] : casos)
        EXPECT_EQ(NomeLivreAposCaptura(QDir(pasta).filePath(nome), u" .OK "_s),
                  QDir(pasta).filePath(novo))
            << nome.toStdString();
}

TEST(CapturaEscritural, AnAuditRowThatCannotBeWrittenKeepsTheNameButNotTheSettlementsUndone)
{
    Fixture f;
    f.grava(Fixture::retorno({{"06", 8001}}));
    // The row the counter gives next is taken already.
    f.db.exec(u"INSERT INTO CB_AUDIT_REMRET (COD_AUDIT, COD_EMP, TIPO) VALUES (1, 1, 'REM')"_s);
    // The planted row holds COD_AUDIT 1, so the audit insert fails after the title has been
    // settled and before the file is renamed.
    EXPECT_THROW(f.captura(), Error);
    // Each title was its own unit: the boleto stays settled, and the file may be captured
    // again, which then finds it paid.
    EXPECT_EQ(f.pagas(), 1);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0212.RET"_s});
}
