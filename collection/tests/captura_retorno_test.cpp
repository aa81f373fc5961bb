/*
 * Exercises the capture of a bank return end to end against a test database: scripted occurrences
 * go in, and the tests check the result lines, the totals, the table rows and the name of the file
 * on disk. CapturaFixture prepares the portfolio, the request and a recording account object, and
 * its captura() runs one capture with them. A second group works on ready-made results from
 * capturaConferida() and checks the sorting, the printed report and the PDF path without capturing
 * anything. The last test covers the integration checks that can refuse a request. A successful
 * capture renames the return, so a test that captures again puts the file back first.
 */
#include "collection/captura_retorno.h"
#include "receivables/receivables_menu.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "framework/app/release_password_check.h"
#include "framework/app/usage_log.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/db/transaction.h"
#include "framework/report/page_dump.h"
#include "framework/testing/statement_plans.h"
#include "receivables/tests/settlement_fixture.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Boletos 8001–8003 of titles 10–12 (100,00 each, customers 10–12) in bank 341, CobreBem
// portfolio 109, settlement codes "06" and "17"; the return "CB0101.RET" lies in a folder "a.b".
struct CapturaFixture : tarvo::receivables::testing::SettlementFixture {
    QTemporaryDir dir;
    // The folder is stored as DIRRETORNO and is where arquivoRetorno() writes and arquivos()
    // looks, so all three must keep using this one value.
    QString pasta;
    // Stands in for the bank component: retornoRoteirizado is what the next capture reads as
    // occurrences, and registro collects what was done to the account. It lives as long as the
    // fixture, so a script stays loaded for a second capture until a test replaces it.
    collection::ContaCobreBemGravador conta;
    PedidoCaptura pedido;

    CapturaFixture()
    {
        pasta = dir.filePath(u"a.b"_s);
        QDir().mkpath(pasta);
        // Pairs of title and boleto number. The UPDATE binds them in reverse, b[1] for BOLID and
        // b[0] for TITULO, because the title is the search key.
        const int boletos[][2] = {{10, 8001}, {11, 8002}, {12, 8003}};
        for (const auto &b : boletos) {
            db.exec(u"UPDATE CR_PARCELAS SET BOLID = ?, BANCOB = '341', CARCOB = '109'"
                    " WHERE TITULO = ?"_s,
                    {b[1], b[0]});
            db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, COD_BAN, COD_CAR,"
                    " FLAG, DT_VENCTO, DT_EMISSAO) VALUES (1, ?, '341', '109', '1', ?, ?)"_s,
                    {b[1], QDate(2026, 12, 1).startOfDay(), QDate(2026, 11, 1).startOfDay()});
        }
        // The first eight digits, 11222333, are the CNPJ_BASE of the commercial contract that the
        // discount test inserts; change one and the other must follow.
        db.exec(u"UPDATE TCLIENTES SET CNPJ = '11222333000181'"_s);
        // These values steer the capture: '06' and '17' settle whatever the Pagamento flag says,
        // NOVO_MODELO_CAP 'S' selects the new model, the six characters of COD_CEDENTE matter to
        // the old model's number cut, and '.CAP' replaces '.RET' after a capture.
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
                " AGENCIA, CONTACORRENTE, COD_CEDENTE, LAYOUT_ARQ_REM, NOVO_MODELO_CAP,"
                " COD_OCO_LIQ1, COD_OCO_LIQ2, DIRRETORNO, EXTREMESSA, EXTREMESSAPOSCAP)"
                " VALUES (1, '341', '109', 'SIMPLES', 'COBREBEM', '0123', '45678', '123456',"
                " 'CNAB400', 'S', '06', '17', ?, '.RET', '.CAP')"_s,
                {pasta});
        // Without this row the capture throws before it touches the account, which
        // AUserWithoutTheRightCapturesNothing shows by deleting it.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
                " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                {kMenuCobrancaEscritural, kItemCapturaLiquidacoes});
        app::registerUsageLogRoutines(); // the password check logs its tries
        pedido.usuario = usuario;
        pedido.codUsuario = 1;
        pedido.banco = u"341"_s;
        pedido.carteira = u"109 - SIMPLES"_s;
        pedido.arquivo = u"CB0101.RET"_s;
        pedido.formaPagto = u"001-DINHEIRO"_s;
        // Holder and account together cause the cash posting. Tests that are not about cash clear
        // portador, which skips the posting altogether.
        pedido.portador = u"5-CAIXA"_s;
        pedido.conta = u"101 - RECEBIMENTOS"_s;
        pedido.historico = u"Ref.Liq. de Boletos - ITAU Cart. 109 - SIMPLES"_s;
        // Comes after mkpath and the choice of folder, since opening the file for writing does not
        // create missing directories.
        arquivoRetorno();
    }

    // A void method of its own because ASSERT_TRUE returns from the enclosing function, which a
    // constructor does not allow. WriteOnly truncates, so calling it again gives the same file.
    // The text inside does not decide the outcome; the occurrences come from the account's script.
    void arquivoRetorno()
    {
        QFile f(QDir(pasta).filePath(u"CB0101.RET"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("retorno\r\n");
    }

    // Builds one occurrence as the account delivers it. The credit date is a day after the
    // occurrence date so that a test can tell which one became the payment date. NossoNumero is
    // the document number behind three zeros: "8001" gives "0008001". Tests overwrite single keys
    // for interest, discount or an odd number.
    static QVariantMap ocorrencia(const QString &codigo, const QString &documento, double pago,
                                  bool pagamento, const QString &motivo = QString())
    {
        return {{u"CodigoOcorrencia"_s, codigo},
                {u"NumeroDocumento"_s, documento},
                {u"NossoNumero"_s, u"000"_s + documento},
                {u"DataCredito"_s, u"03/12/2026"_s},
                {u"DataOcorrencia"_s, u"02/12/2026"_s},
                {u"Pagamento"_s, pagamento},
                {u"ValorPago"_s, pago},
                {u"MotivosOcorrencia"_s,
                 QVariantList{QVariantMap{{u"Descricao"_s, motivo}}}}};
    }

    // Each call gets a new engine over the same account, so two calls behave like two separate
    // runs with the same script. An Error from the capture passes through to the test.
    ResultadoCaptura captura()
    {
        collection::MotorCobreBem motor(conta);
        return CapturaRetorno(db, motor, pedido);
    }
    // Hidden files are listed too, so a leftover of either kind makes the comparison with a
    // one-name list fail, not only a wrong name.
    QStringList arquivos() const { return QDir(pasta).entryList(QDir::Files | QDir::Hidden); }
    // Counts over the whole table, not just boletos 8001 to 8003, so the expected figures rely on
    // the base fixture having no paid instalment.
    int pagas() { return count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL"_s); }
    // Adds receipts, cash movements and payable instalments, so one number shows whether a capture
    // posted anything in these three tables.
    int postagens()
    {
        return count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s) +
               count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s) +
               count(u"SELECT COUNT(*) FROM CP_PARCELAS"_s);
    }
};

// An empty script is not an error: the capture ends normally with a message, disconnects the
// account and leaves the file where a later attempt can find it.
TEST(CapturaRetorno, AReturnWithoutOccurrencesSaysSoAndKeepsTheName)
{
    CapturaFixture f;
    const ResultadoCaptura r = f.captura();
    EXPECT_EQ(r.mensagem,
              u"Não há Ocorrências de Cobrança neste arquivo ou arquivo fora das especificações."_s);
    EXPECT_TRUE(r.linhas.isEmpty());
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0101.RET"_s});
    EXPECT_FALSE(f.conta.Conectado());
    EXPECT_TRUE(f.conta.registro.contains(u"ArquivoRetorno.Diretorio="_s + f.pasta));
}

// Traces one boleto through each booking: 100 paid plus 2 interest makes 102 in the receipts and
// in the integrated total, while the interest alone also becomes a title of its own.
TEST(CapturaRetorno, APaidBoletoSettlesBooksInterestPostsCashAndRenamesTheFile)
{
    CapturaFixture f;
    QVariantMap o = CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true, u"Liquidação"_s);
    o.insert(u"ValorJurosPago"_s, 2.0);
    f.conta.retornoRoteirizado = {o};
    const ResultadoCaptura r = f.captura();
    EXPECT_TRUE(r.linhas.contains(u"Boleto Número: 8001 Liquidado com Êxito"_s)) << r.linhas.join(u'\n').toStdString();
    EXPECT_EQ(r.totais.liquidados, 1);
    EXPECT_DOUBLE_EQ(r.totais.juros, 2);
    EXPECT_DOUBLE_EQ(r.totais.integrado, 102);
    EXPECT_TRUE(r.linhas.contains(
        u"Valor Total integrado ao Caixas e Bancos.....: R$ 102,00"_s));
    EXPECT_EQ(f.pagas(), 1);
    EXPECT_EQ(f.scalar(u"SELECT DT_PAGTO FROM CR_PARCELAS WHERE BOLID = 8001"_s).toDate(),
              QDate(2026, 12, 2)); // a settlement code pays on the occurrence date
    // The receipts hold principal and interest together, 100 + 2, so the sum is checked and not
    // the number of rows.
    EXPECT_DOUBLE_EQ(f.scalar(u"SELECT SUM(VALOR_PAGO) FROM CR_RECEBIMENTO_PAGTO"_s).toDouble(),
                     102);
    // The boleto is the source: its number and "BOL", no series.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS WHERE DOC = 8001 AND ESPECIE = 'BOL' AND"
                      " VR_TOTAL = -2 AND OBS = ?"_s,
                      {u"REF. A JUROS COBRADOS AO TIT.: 8001-SÉRIE: -TIPO: BOL"_s}),
              1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
    // Fatal on purpose: indexing an empty list on the next line would abort the test program
    // instead of failing this test.
    ASSERT_EQ(r.titulos.size(), 1);
    EXPECT_EQ(r.titulos[0].liquidado, 1);
    // The folder "a.b" is not where the name is cut.
    EXPECT_EQ(r.arquivoRenomeado, QDir(f.pasta).filePath(u"CB0101.CAP"_s));
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0101.CAP"_s});
}

TEST(CapturaRetorno, EachOccurrenceIsHandledByItsKind)
{
    // linha must appear among the result lines. The four counters are instalments paid in the
    // table, then errors, registrations and other occurrences in the totals.
    struct Case {
        const char *nome;
        QVariantMap ocorrencia;
        QString linha;
        int pagas, erros, registros, outras;
    };
    // The first two cases both pay 90 of 100. Code "99" is refused as a shortfall although
    // Pagamento is true; "17" is a settlement code of the portfolio, so it settles although
    // Pagamento is false. An unknown boleto counts as an error when it was paid, but not when it
    // was only being registered, even though that line begins with "Erro!".
    const Case cases[] = {
        {"shortfall without contract",
         CapturaFixture::ocorrencia(u"99"_s, u"8001"_s, 90, true),
         u"Falha na Liquidação do Boleto Número: 8001 Msg.Original : VALOR DO PAGAMENTO"
         " INFERIOR AO VALOR DA PARCELA."_s,
         0, 1, 0, 0},
        {"shortfall with a settlement code",
         CapturaFixture::ocorrencia(u"17"_s, u"8001"_s, 90, false, u"Baixa"_s),
         u"Boleto Número: 8001 Liquidado com motivo 17 - Baixa"_s, 1, 0, 0, 0},
        {"paid boleto unknown", CapturaFixture::ocorrencia(u"06"_s, u"9999"_s, 100, true),
         u"Falha na Liquidação do Boleto Número: 9999 não encontrado no Banco de Dados"_s, 0, 1,
         0, 0},
        {"registration of an unknown boleto",
         CapturaFixture::ocorrencia(u"02"_s, u"9999"_s, 0, false),
         u"Erro! Boleto Número: 9999 não encontrado no Banco de Dados"_s, 0, 0, 0, 0},
        {"registration", CapturaFixture::ocorrencia(u"02"_s, u"8002"_s, 0, false),
         u"Registro de Ocorrência para Boleto 8002 foi gravado com sucesso!"_s, 0, 0, 1, 0},
        {"rejection", CapturaFixture::ocorrencia(u"03"_s, u"8003"_s, 0, false, u"CEP inválido"_s),
         u"Entrada Rejeitada para o Boleto Número: 8003 Motivo : CEP inválido"_s, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        // A new database and folder for each case; otherwise the counts and the renamed file of
        // one case would show up in the next.
        CapturaFixture f;
        f.pedido.portador.clear();
        f.conta.retornoRoteirizado = {c.ocorrencia};
        const ResultadoCaptura r = f.captura();
        EXPECT_TRUE(r.linhas.contains(c.linha)) << r.linhas.join(u'\n').toStdString();
        EXPECT_EQ(f.pagas(), c.pagas);
        EXPECT_EQ(r.totais.erros, c.erros);
        EXPECT_EQ(r.totais.registros, c.registros);
        EXPECT_EQ(r.totais.outras, c.outras);
        // One title is reported in every case, including refused and unknown boletos.
        // ARefusedInterestBookingTakesItsBoletoBack shows the exception, where the settlement is
        // rolled back.
        EXPECT_EQ(r.titulos.size(), 1);
        // The name changes even after error lines, so an occurrence that fails does not hold the
        // file back. Only a failure of the capture as a whole does.
        EXPECT_EQ(f.arquivos(), QStringList{u"CB0101.CAP"_s});
    }
    // A registration must leave its code in both places, the instalment and the boleto record; the
    // table above checks only the message and counters.
    CapturaFixture f;
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"02"_s, u"8002"_s, 0, false)};
    f.captura();
    EXPECT_EQ(f.scalar(u"SELECT OCO_REG FROM CR_PARCELAS WHERE BOLID = 8002"_s).toString(),
              u"02"_s);
    EXPECT_EQ(f.scalar(u"SELECT OCO_REG FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 8002"_s)
                  .toString(),
              u"02"_s);
}

// One rule for what a payment books: the excess over the instalment is interest with a memo
// line, an amount beyond what the columns hold is refused by field, and the totals count only
// what was settled.
TEST(CapturaRetorno, WhatIsPaidIsWhatIsBookedAndTotalled)
{
    struct Caso {
        const char *nome;
        double pago, juros;
        QStringList linhas;
        QString parcela; // VR_PAGO and JUROS of the instalment, or "aberta"
        // totalPago leaves the interest out: 150 paid on an instalment of 100 gives 100 here and
        // 50 in totalJuros, while VR_PAGO holds the full 150.
        double totalPago, totalJuros;
        int liquidados, erros;
    };
    const QString exito = u"Boleto Número: 8001 Liquidado com Êxito"_s;
    // Each boleto is worth 100. Paying 100 with 2 interest stores 102.00 and 2.00; paying 150
    // without stated interest stores 150.00 and 50.00 and adds a warning line. The two refused
    // cases leave the instalment open and each total at zero, with one error.
    const Caso casos[] = {
        {"in full", 100, 0, {exito}, u"100.00 0.00"_s, 100, 0, 1, 0},
        {"with the bank's interest", 100, 2, {exito}, u"102.00 2.00"_s, 100, 2, 1, 0},
        {"above the instalment: the excess is interest", 150, 0,
         {exito, u"AVISO : Valor pago (R$ 150,00) maior que o valor das parcelas com juros e descontos"
                 " (R$ 100,00) no boleto(8001): a diferença de R$ 50,00 foi lançada como juros."_s},
         u"150.00 50.00"_s, 100, 50, 1, 0},
        {"below the instalment: refused and not totalled", 90, 0,
         {u"Falha na Liquidação do Boleto Número: 8001 Msg.Original : VALOR DO PAGAMENTO INFERIOR AO"
          " VALOR DA PARCELA."_s},
         u"aberta"_s, 0, 0, 0, 1},
        {"beyond what the columns hold", 99999999999.99, 0,
         {u"Falha na Liquidação do Boleto Número: 8001 Msg.Original : Valor Pago de R$"
          " 99.999.999.999,99 maior que o máximo de R$ 9.999.999,99 do campo."_s},
         u"aberta"_s, 0, 0, 0, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        CapturaFixture f;
        f.pedido.portador.clear();
        // "99" is no settlement code of the portfolio: the underpayment rule applies.
        QVariantMap o = CapturaFixture::ocorrencia(u"99"_s, u"8001"_s, c.pago, true);
        o.insert(u"ValorJurosPago"_s, c.juros);
        f.conta.retornoRoteirizado = {o};
        const ResultadoCaptura r = f.captura();
        // Compares the first lines as a list, so their order counts too: the success line must
        // come before the warning. What follows them, such as the summary, is not compared.
        EXPECT_EQ(r.linhas.mid(0, int(c.linhas.size())), c.linhas) << r.linhas.join(u'\n').toStdString();
        QSqlQuery q = f.db.exec(u"SELECT DT_PAGTO, VR_PAGO, JUROS FROM CR_PARCELAS WHERE BOLID = 8001"_s);
        ASSERT_TRUE(q.next());
        // A null DT_PAGTO means not paid and reads as "aberta". QString::number always writes a
        // decimal point, so the expected text does not depend on the locale.
        EXPECT_EQ(q.value(0).isNull() ? u"aberta"_s
                                      : QString::number(q.value(1).toDouble(), 'f', 2) + u' ' +
                                            QString::number(q.value(2).toDouble(), 'f', 2),
                  c.parcela);
        EXPECT_DOUBLE_EQ(r.totais.pago, c.totalPago);
        EXPECT_DOUBLE_EQ(r.totais.juros, c.totalJuros);
        // The face value is totalled only for settled boletos: 100 for each success and 0 for a
        // refusal.
        EXPECT_DOUBLE_EQ(r.totais.original, c.liquidados * 100.0);
        EXPECT_EQ(r.totais.liquidados, c.liquidados);
        EXPECT_EQ(r.totais.erros, c.erros);
    }
}

// The old capture model: the bank's own number, cut by the bank's rule, names the boleto.
TEST(CapturaRetorno, TheOldModelCutsTheBankNumber)
{
    struct Case {
        const char *banco, *nosso, *credito;
        QString linha;
        int pagas;
    };
    // In "12345608003" the digits 7 to 11 are "08003", which names boleto 8003. The second number
    // also leads to 8003, but its credit date "00/00/2026" is no valid date, so nothing is paid
    // and the occurrence's reason is reported.
    const Case cases[] = {
        // 6-character COD_CEDENTE: digits 7 to 11.
        {"001", "12345608003", "03/12/2026", u"Boleto Número: 8003 Liquidado com Êxito"_s, 1},
        // A paid 237 without credit date is no settlement: an other occurrence.
        {"237", "00100008003", "00/00/2026",
         u"Entrada Rejeitada para o Boleto Número: 8003 Motivo : Sem crédito"_s, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.banco);
        CapturaFixture f;
        const QString banco = QString::fromLatin1(c.banco);
        f.pedido.portador.clear();
        f.pedido.banco = banco;
        // The portfolio has to carry the same bank as the request, or it would not match the
        // request's key; 'N' switches the capture to the old model.
        f.db.exec(u"UPDATE CB_CARCOB SET COD_BAN = ?, NOVO_MODELO_CAP = 'N'"_s, {banco});
        // Code "03" is no settlement code of the portfolio, so the Pagamento flag and the credit
        // date decide between payment and other occurrence.
        QVariantMap o = CapturaFixture::ocorrencia(u"03"_s, u"8003"_s, 100, true, u"Sem crédito"_s);
        o.insert(u"NossoNumero"_s, QString::fromLatin1(c.nosso));
        o.insert(u"DataCredito"_s, QString::fromLatin1(c.credito));
        f.conta.retornoRoteirizado = {o};
        const ResultadoCaptura r = f.captura();
        EXPECT_TRUE(r.linhas.contains(c.linha)) << r.linhas.join(u'\n').toStdString();
        EXPECT_EQ(f.pagas(), c.pagas);
    }
}

TEST(CapturaRetorno, AReturnCapturedTwicePostsNothingTheSecondTime)
{
    CapturaFixture f;
    QVariantMap o = CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true);
    o.insert(u"ValorJurosPago"_s, 2.0);
    f.conta.retornoRoteirizado = {o};
    f.captura();
    const int antes = f.postagens();
    // Makes sure the first capture did post something; with zero postings the comparison after the
    // second one would prove nothing.
    ASSERT_GT(antes, 0);
    // The first capture renamed the file to CB0101.CAP, so the same return is laid down again
    // under its old name.
    f.arquivoRetorno();
    const ResultadoCaptura r = f.captura();
    EXPECT_EQ(f.postagens(), antes);
    EXPECT_EQ(r.totais.liquidados, 0);
    EXPECT_EQ(r.totais.erros, 1);
    EXPECT_DOUBLE_EQ(r.totais.integrado, 0);
    EXPECT_TRUE(r.linhas.contains(u"Falha na Liquidação do Boleto Número: 8001 Msg.Original :"
                                  " Boleto já liquidado anteriormente; nada foi lançado."_s))
        << r.linhas.join(u'\n').toStdString();
}

// Three reported titles of two sellers, as a capture leaves them.
ResultadoCaptura capturaConferida()
{
    // A settled title gets interest 2 and fine 1, which with its 100 explains the 103 passed as
    // paid; a rejected one gets neither, but a reason.
    const auto titulo = [](const char *tit, const char *bol, const char *vend, QDate venc,
                           const char *ocor, double pago, int liq, int reg, int rej) {
        TituloBaixadoCR t;
        t.titulo = QString::fromLatin1(tit);
        t.tipo = u"DP"_s;
        t.nomeFantasia = u"10 - MERCADO BOM PRECO"_s;
        t.bolId = QString::fromLatin1(bol);
        t.vendedor = QString::fromLatin1(vend);
        t.dtVenctoOrig = venc;
        t.dtEmissao = QDate(2026, 11, 1).startOfDay();
        t.codOcor = QString::fromLatin1(ocor);
        t.vrOriginal = 100.0;
        t.vrPago = pago;
        t.vrJuros = liq ? 2.0 : 0.0;
        t.vrMulta = liq ? 1.0 : 0.0;
        t.liquidado = liq;
        t.registrado = reg;
        t.rejeitado = rej;
        if (rej)
            t.motivoOcorrencia = u"CEP INVALIDO"_s;
        return t;
    };
    ResultadoCaptura r;
    // The boletos 10, 9 and 8 are chosen for the sort tests: captured in falling order, and with
    // 10 and 9 sorting differently as text and as numbers. Two share a due date and a code, and
    // two share a seller.
    r.titulos = {titulo("10/1", "10", "2-BETO", QDate(2026, 12, 5), "06", 103, 1, 0, 0),
                 titulo("11/1", "9", "1-ANA", QDate(2026, 12, 5), "06", 103, 1, 0, 0),
                 titulo("12/1", "8", "2-BETO", QDate(2026, 12, 1), "03", 0, 0, 0, 1)};
    // Set by hand, not computed, so a change to the titles needs a matching one here. Only the two
    // settled titles count: 2 × 100 face value, 2 × 103 paid, 2 × (2 + 1) interest and fine.
    r.totais.original = 200;
    r.totais.pago = 206;
    r.totais.juros = 6;
    r.totais.liquidados = 2;
    r.totais.outras = 1;
    return r;
}

// Reduces a list to its boleto numbers, which are unique in capturaConferida() and therefore show
// the order completely.
QStringList boletos(const QList<TituloBaixadoCR> &l)
{
    QStringList out;
    for (const TituloBaixadoCR &t : l)
        out << t.bolId;
    return out;
}

// By due date, boleto 8 leads because it falls due on 1 December and the other two on the 5th. By
// seller, "1-ANA" comes first, then the second seller's 10 before 8: the sort must keep the
// captured order within a seller and not fall back on number or date.
TEST(ConferenciaCaptura, TheChosenOrderArrangesTheTitles)
{
    const struct {
        OrdemConferencia ordem;
        QStringList esperado;
    } casos[] = {
        {OrdemConferencia::Captura, {u"10"_s, u"9"_s, u"8"_s}},
        // due date, then occurrence, then the boleto as a number (9 before 10)
        {OrdemConferencia::Vencimento, {u"8"_s, u"9"_s, u"10"_s}},
        // each seller's titles as captured
        {OrdemConferencia::Vendedor, {u"9"_s, u"10"_s, u"8"_s}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(boletos(OrdenaConferencia(capturaConferida().titulos, c.ordem)), c.esperado)
            << static_cast<int>(c.ordem);
}

TEST(ConferenciaCaptura, TheCaptureReportListsEachTitleAndTheSummary)
{
    ResultadoCaptura r = capturaConferida();
    // The memo is filled by hand because no capture runs here; the second print below uses a
    // result whose memo was left untouched.
    r.memo1.visivel = true;
    r.memo1.linhas = QStringList{u" Boletos com divergência no DESCONTO:"_s,
                                 u" - Boleto: 10 - Com valor de desconto(R$ 6,00), sem Contrato"
                                 " Comercial especificado, CNPJ: 11222333000181"_s};
    const QString dump = report::dumpPages(ImprimeConferenciaCaptura(
        r, u"109 - SIMPLES"_s, OrdemConferencia::Vencimento, QDateTime(QDate(2026, 12, 2), {})));
    // Of the long memo line only the tail is looked for, so a line wrap before "Comercial" does
    // not break the check.
    for (const QString &t :
         {u":: ERP - Tarvo ::"_s, u"Conferência de Captura das Ocorrências dos Boletos"_s,
          u"Carteira: 109 - SIMPLES"_s, u"Data/Hora :"_s, u"Página : 1"_s, u"Num. Bol."_s,
          u"text Dt.Registro/"_s, u"text Dt Pagto"_s, u"Motivo Rejeição"_s, u"CEP INVALIDO"_s,
          u"-- Resumo da Captura de Ocorrências --"_s, u"206,00"_s,
          u"Qtd. Outras Instruções Bancárias...............:"_s,
          u"Comercial especificado, CNPJ: 11222333000181"_s})
        EXPECT_TRUE(dump.contains(t)) << t.toStdString() << "\n" << dump.toStdString();
    // One amount for each settled title; the rejected one has paid 0. Matching with "text " in
    // front takes only items that begin with the amount.
    EXPECT_EQ(dump.count(u"text 103,00"_s), 2);
    // The issue date prints without its time, which ran into the due date.
    EXPECT_TRUE(dump.contains(u"text 01/11/2026\n"_s)) << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"01/11/2026 00:00"_s));
    // Title 12/1 was captured last but falls due first, so its place before 11/1 shows that the
    // report sorts the titles itself.
    EXPECT_LT(dump.indexOf(u"text 12/1"_s), dump.indexOf(u"text 11/1"_s)); // by due date
    EXPECT_FALSE(dump.contains(u"Vendedor:"_s));
    // Without divergences the memo stays out.
    const QString semMemo = report::dumpPages(ImprimeConferenciaCaptura(
        capturaConferida(), u"109 - SIMPLES"_s, OrdemConferencia::Captura, QDateTime()));
    EXPECT_FALSE(semMemo.contains(u"DESCONTO:"_s));
}

TEST(ConferenciaCaptura, ThePerSellerReportSumsEachSellerAndTheWhole)
{
    const QString dump = report::dumpPages(ImprimeConferenciaCaptura(
        capturaConferida(), u"109 - SIMPLES"_s, OrdemConferencia::Vendedor, QDateTime()));
    // Two sellers give two headings and two partial summaries, but one grand total. The plain
    // summary heading of the other orders must not appear beside them.
    EXPECT_EQ(dump.count(u"text Vendedor:"_s), 2);
    EXPECT_EQ(dump.count(u"text -- Resumo da Captura de Ocorrências Por Vendedor --"_s), 2);
    EXPECT_EQ(dump.count(u"text -- Resumo Total da Captura de Ocorrências --"_s), 1);
    EXPECT_FALSE(dump.contains(u"text -- Resumo da Captura de Ocorrências --"_s));
    // BETO: 200,00 original, 103,00 paid, 3,00 interest and fine.
    const qsizetype beto = dump.indexOf(u"text 2-BETO"_s);
    ASSERT_GE(beto, 0);
    // Takes the text from the second seller's name onward, which drops the first seller's group
    // printed before it. The 3,00 is interest 2 plus fine 1 of the one settled title; the whole
    // report has 6,00, so the figure cannot come from the grand total.
    const QString grupoBeto = dump.mid(beto);
    EXPECT_TRUE(grupoBeto.contains(u"text 200,00"_s)) << dump.toStdString();
    EXPECT_TRUE(grupoBeto.contains(u"text 3,00"_s));
    EXPECT_LT(dump.indexOf(u"text 1-ANA"_s), beto);
}

TEST(ConferenciaCaptura, ThePdfGoesUnderTheHomeFolderCutAtTheFileNamesFirstDot)
{
    // Single-digit minutes and hours that differ from each other show both the zero padding and
    // the order: day, month, two-digit year, hour, minute, second. The blanks around the bank code
    // are trimmed, and "CB01.01.RET" contributes only "CB01".
    const QDateTime quando(QDate(2026, 12, 29), QTime(4, 10, 5));
    EXPECT_EQ(CaminhoPdfConferencia(u" 341 "_s, u"109 - SIMPLES"_s, u"CB01.01.RET"_s, quando),
              homePath(u"Log_Cap_Bol"_s) + u"/341_109 - SIMPLES_CB01_29_12_26_04_10_05.PDF"_s);
}

TEST(CapturaRetorno, TheStatusIsToldJustBeforeTheCashPosting)
{
    CapturaFixture f;
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true)};
    QList<int> movimentosNoAviso;
    // Runs inside CapturaRetorno and counts the movements at that moment. It holds references to
    // the fixture and the list, so both must outlive each capture made with this request.
    f.pedido.aoIntegrarCaixa = [&f, &movimentosNoAviso] {
        movimentosNoAviso << f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s);
    };
    f.captura();
    // A list with a single 0 says two things: the notice came once, and no movement was there yet.
    EXPECT_EQ(movimentosNoAviso, QList<int>{0});
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 1);
    // No holder, no posting and no notice.
    movimentosNoAviso.clear();
    f.pedido.portador.clear();
    f.arquivoRetorno();
    // Another boleto, because 8001 is already settled; this way the second capture really settles
    // something and the missing notice is due to the missing holder alone.
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8002"_s, 100, true)};
    f.captura();
    EXPECT_TRUE(movimentosNoAviso.isEmpty());
}

TEST(CapturaRetorno, TwoWorkstationsCapturingOneReturnSettleItOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    CapturaFixture f;
    f.pedido.portador.clear();
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true)};
    // The first holds its capture open while the second captures the same return.
    db::Transaction tx(f.db);
    // This capture runs inside the transaction opened above, so its settlement stays uncommitted
    // until tx.commit(). A failure here returns before the thread exists; a fatal check between
    // starting and joining it would destroy a joinable thread and end the program.
    ASSERT_EQ(f.captura().totais.liquidados, 1);
    ResultadoCaptura segunda;
    // The second workstation needs its own connection, account and engine, since a Qt SQL
    // connection may be used only in the thread that opened it. The script and request are only
    // read here, while the main thread sleeps.
    std::thread t([&] {
        auto db = db::Database::open(f.t.settings(), u"concorrente"_s);
        collection::ContaCobreBemGravador conta;
        conta.retornoRoteirizado = f.conta.retornoRoteirizado;
        collection::MotorCobreBem motor(conta);
        segunda = CapturaRetorno(*db, motor, f.pedido);
    });
    // Gives the second capture time to run into the first one's locks. The expected result does
    // not depend on it: a late start merely finds the boleto already settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The commit must come before join(): the second capture may be waiting for the locks this
    // transaction holds, and joining first would leave both waiting for ever.
    tx.commit();
    t.join();
    // segunda is written by the other thread, so it may be read only after join().
    EXPECT_EQ(segunda.totais.liquidados, 0);
    EXPECT_EQ(segunda.totais.erros, 1);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 1);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0101.CAP"_s});
}

// Each boleto was committed as it was settled; the refused posting books nothing in cash and
// keeps the name, and a second capture settles nothing again.
TEST(CapturaRetorno, AFailedCashPostingKeepsTheSettlementsAndTheName)
{
    CapturaFixture f;
    f.pedido.conta = u"999-NENHUMA"_s;
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true),
                                  CapturaFixture::ocorrencia(u"06"_s, u"8002"_s, 100, true)};
    // The throw means there is no ResultadoCaptura to inspect, so the following checks read the
    // tables, the folder and the account. The account must be disconnected even on this path.
    EXPECT_THROW(f.captura(), Error);
    EXPECT_EQ(f.pagas(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CX_MOVIMENTO"_s), 0);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0101.RET"_s});
    EXPECT_FALSE(f.conta.Conectado());
    // Without a holder the second run skips the posting that failed. The file needs no rewriting
    // because it kept its .RET name.
    f.pedido.portador.clear();
    const ResultadoCaptura r = f.captura();
    EXPECT_EQ(r.totais.liquidados, 0);
    EXPECT_EQ(r.totais.erros, 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
}

// One occurrence per transaction: a boleto whose settlement fails in the middle, a number with a
// letter and one naming no boleto are error lines, and the boletos around them stay settled.
TEST(CapturaRetorno, AFailingOccurrenceInTheMiddleLeavesTheOthersSettled)
{
    CapturaFixture f;
    f.pedido.portador.clear();
    // Marks 8002 as paid directly, without a receipt, so its settlement fails while the receipt
    // count at the end still reflects only this capture.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_PAGTO = ? WHERE BOLID = 8002"_s,
              {QDate(2026, 12, 1).startOfDay()});
    QVariantMap letra = CapturaFixture::ocorrencia(u"06"_s, u"8003"_s, 100, true);
    letra.insert(u"NossoNumero"_s, u"0008003A"_s);
    // With the old model the boleto comes from NossoNumero, which is where the letter was put;
    // NumeroDocumento of that occurrence is a valid 8003.
    f.db.exec(u"UPDATE CB_CARCOB SET NOVO_MODELO_CAP = 'N'"_s);
    QVariantMap primeiro = CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true);
    QVariantMap segundo = CapturaFixture::ocorrencia(u"06"_s, u"8002"_s, 100, true);
    QVariantMap desconhecido = CapturaFixture::ocorrencia(u"06"_s, u"9999"_s, 100, true);
    QVariantMap ultimo = CapturaFixture::ocorrencia(u"06"_s, u"8003"_s, 100, true);
    // The three failures sit between two good boletos. The lettered number stands before the real
    // 8003, so the last success also shows that the bad entry did not settle or block that boleto.
    f.conta.retornoRoteirizado = {primeiro, segundo, letra, desconhecido, ultimo};
    const ResultadoCaptura r = f.captura();
    const QString memo = r.linhas.join(u'\n');
    EXPECT_TRUE(r.linhas.contains(u"Boleto Número: 8001 Liquidado com Êxito"_s))
        << memo.toStdString();
    EXPECT_TRUE(r.linhas.contains(u"Boleto Número: 8003 Liquidado com Êxito"_s));
    EXPECT_TRUE(memo.contains(u"Falha na Liquidação do Boleto Número: 8002 Msg.Original"_s));
    EXPECT_TRUE(r.linhas.contains(u"Boleto: 0008003A não encontrado no Banco de Dados"_s));
    EXPECT_TRUE(r.linhas.contains(
        u"Falha na Liquidação do Boleto Número: 9999 não encontrado no Banco de Dados"_s));
    EXPECT_EQ(r.totais.liquidados, 2);
    // One error each for the already paid 8002, the lettered number and the unknown 9999.
    EXPECT_EQ(r.totais.erros, 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_RECEBIMENTO_PAGTO"_s), 2);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB0101.CAP"_s});
}

// The interest of a boleto is booked with its settlement: a refused booking takes the boleto
// back whole, which is then neither reported nor counted as settled.
TEST(CapturaRetorno, ARefusedInterestBookingTakesItsBoletoBack)
{
    CapturaFixture f;
    f.pedido.portador.clear();
    QVariantMap comJuros = CapturaFixture::ocorrencia(u"06"_s, u"8002"_s, 100, true);
    comJuros.insert(u"ValorJurosPago"_s, 2.0);
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true),
                                  comJuros,
                                  CapturaFixture::ocorrencia(u"06"_s, u"8003"_s, 100, true)};
    // Makes the interest booking fail at the database. Only 8002 brings interest, so the boletos
    // before and after it never need the table. postagens() reads it too and cannot be used from
    // here on.
    f.db.exec(u"ALTER TABLE CP_PARCELAS RENAME TO CP_PARCELAS_FORA"_s);
    const ResultadoCaptura r = f.captura();
    EXPECT_EQ(r.totais.liquidados, 2) << r.linhas.join(u'\n').toStdString();
    EXPECT_EQ(r.totais.erros, 1);
    EXPECT_FALSE(r.linhas.contains(u"Boleto Número: 8002 Liquidado com Êxito"_s));
    // The rolled-back boleto leaves no title at all, only its error.
    EXPECT_EQ(r.titulos.size(), 2);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_PAGTO IS NOT NULL AND"
                      " BOLID = 8002"_s),
              0);
    EXPECT_EQ(f.pagas(), 2);
}

TEST(CapturaRetorno, ADiscountBeyondTheContractIsFlaggedInBothMemos)
{
    CapturaFixture f;
    f.pedido.portador.clear();
    // The contract allows 5 percent and covers all of 2026, including the dates of the occurrence.
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " PERC_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA) VALUES (1, 1, 'B',"
              " '11222333', 5, ?, ?)"_s,
              {QDate(2026, 1, 1), QDate(2026, 12, 31)});
    // 94 paid and 6 discount add up to the 100 of the instalment, so the boleto settles without a
    // shortfall. The discount is 6 percent of it, above the agreed 5, which brings the memo line
    // but no refusal.
    QVariantMap o = CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 94, true);
    o.insert(u"ValorDesconto"_s, 6.0);
    f.conta.retornoRoteirizado = {o};
    const ResultadoCaptura r = f.captura();
    EXPECT_EQ(r.totais.liquidados, 1);
    const QString linha = u" - Boleto: 8001 - Com valor de desconto(R$ 6,00), maior que o"
                          " especificado no Contrato Comercial, de 5,00%."_s;
    EXPECT_TRUE(r.memo1.visivel);
    EXPECT_TRUE(r.memo1.linhas.contains(linha)) << r.memo1.linhas.join(u'\n').toStdString();
    EXPECT_TRUE(r.memo2.linhas.contains(linha));
    // The discount is booked as a positive title of 6, whereas the interest in the first
    // settlement test is booked as -2: the sign tells the two apart.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CP_TITULOS WHERE DOC = 8001 AND ESPECIE = 'BOL' AND"
                      " VR_TOTAL = 6 AND OBS = ?"_s,
                      {u"REF. A DESCONTO CONCEDIDO AO TIT.: 8001-SÉRIE: -TIPO: BOL"_s}),
              1);
}

// The engine's return among the company's thousands of customers of twenty sellers, never
// analysed and analysed: each settled boleto's instalments are read with their customer by the
// customer's whole key. Without statistics every index led by the company ties with the key and
// the sellers' one entry a seller is a level shallower: all the customers read for each boleto.
TEST(CapturaRetorno, EachBoletosCustomerIsReadByItsKeyAmongThousands)
{
    CapturaFixture f;
    // Adds customers 5001 to 8000, 3000 in all, clear of the codes 10 to 12 of the fixture. X % 20
    // spreads them evenly, 150 to each of twenty sellers.
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 5001 UNION ALL SELECT X + 1 FROM N WHERE X < 8000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, PESSOA_FJ, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'J', 'CLIENTE ' || X, X % 20 FROM N"_s);
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true),
                                  CapturaFixture::ocorrencia(u"06"_s, u"8002"_s, 100, true)};
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const ResultadoCaptura r = f.captura();
    // Detached as soon as the capture ends: the recorder is destroyed before the fixture, and
    // statements run by the check below must not join the recorded ones.
    f.db.setStatementRecorder(nullptr);
    // If the boletos did not settle, the recorded statements would not cover the reads in question
    // and the plan check would mean little.
    EXPECT_EQ(r.totais.liquidados, 2) << r.linhas.join(u'\n').toStdString();
    tarvo::testing::ReportScansFreshThenAnalysed(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                 "return's customers");
}

TEST(CapturaRetorno, AUserWithoutTheRightCapturesNothing)
{
    CapturaFixture f;
    f.db.exec(u"DELETE FROM TUSUARIOS_MENU"_s);
    f.conta.retornoRoteirizado = {CapturaFixture::ocorrencia(u"06"_s, u"8001"_s, 100, true)};
    EXPECT_THROW(f.captura(), Error);
    EXPECT_EQ(f.pagas(), 0);
    // An empty log shows that the right is checked before anything is done with the account, not
    // just before the first booking.
    EXPECT_TRUE(f.conta.registro.isEmpty());
}

// The dot in the folder "a.b" must not count, the second dot of "CB01.01.RET" is dropped with the
// rest, and a name without a dot simply gets the new extension appended.
TEST(CapturaRetorno, TheNewNameCutsAtTheFileNamesFirstDot)
{
    EXPECT_EQ(NomeAposCaptura(u"/ret/a.b/CB01.01.RET"_s, u".CAP"_s), u"/ret/a.b/CB01.CAP"_s);
    EXPECT_EQ(NomeAposCaptura(u"/ret/a.b/CB0101"_s, u".CAP"_s), u"/ret/a.b/CB0101.CAP"_s);
}

TEST(CapturaRetorno, IntegrationChecksBeforeTheCapture)
{
    struct Case {
        // The name is more than a label: cases ending in " password" give the holder a password
        // further down. preparo is an SQL statement to run first, or null.
        const char *nome;
        const char *preparo;
        QString portador, conta, senha;
        ValidacaoCaptura estado;
        QString mensagem;
    };
    // The cases also fix the order of the checks. Without a holder the request passes unless the
    // parameter demands one. "no account" inserts a closing so that the opening check is passed
    // and the account check is reached. The right password ends in the missing opening, while the
    // wrong one only asks again, so the password is checked first.
    const Case cases[] = {
        {"no holder", nullptr, QString(), QString(), QString(), ValidacaoCaptura::Aceita, {}},
        {"holder demanded", "UPDATE CR_PARAMETROS SET OBRIG_VINC_CXBC = 'S'", QString(),
         QString(), QString(), ValidacaoCaptura::Recusada,
         u"Obrigatório vínculo de Portador(Caixa e Bancos)"_s},
        {"never opened", nullptr, u"5-CAIXA"_s, u"101"_s, QString(), ValidacaoCaptura::Recusada,
         u"Inicialização do portador não encontrada!"_s},
        {"no account", "INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA)"
                       " VALUES (1, 1, 5, '2026-11-30')",
         u"5-CAIXA"_s, QString(), QString(), ValidacaoCaptura::Recusada,
         u"Conta de integração Caixa e Bancos deve ser preenchida !"_s},
        {"wrong password", nullptr, u"5-CAIXA"_s, u"101"_s,
         u"errada"_s, ValidacaoCaptura::PedeSenha, {}},
        {"right password", nullptr, u"5-CAIXA"_s, u"101"_s, u"caixa-5"_s,
         ValidacaoCaptura::Recusada, u"Inicialização do portador não encontrada!"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        CapturaFixture f;
        if (c.preparo)
            f.db.exec(QString::fromLatin1(c.preparo));
        // The table stores the hash while the request carries the typed text, so the comparison
        // goes through the real hashing.
        if (QString::fromLatin1(c.nome).endsWith(u" password"_s))
            f.db.exec(u"UPDATE CX_PORTADOR SET SENHA = ? WHERE COD_PORT = 5"_s,
                      {hashPassword(u"caixa-5"_s)});
        f.pedido.portador = c.portador;
        f.pedido.conta = c.conta;
        f.pedido.senha = c.senha;
        // A new check object for each case, so the wrong try of one case cannot influence the
        // next.
        app::ReleasePasswordCheck senhas([] { return qint64(0); });
        const ResultadoValidacao v = ValidaIntegracao(f.db, f.pedido, senhas);
        EXPECT_EQ(v.estado, c.estado);
        EXPECT_EQ(v.mensagem, c.mensagem);
    }
}

} // namespace
