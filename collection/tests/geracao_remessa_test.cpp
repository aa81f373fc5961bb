#include "collection/geracao_remessa.h"
#include "receivables/receivables_menu.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_cobrebem.h"
#include "framework/core/errors.h"
#include "framework/testing/scripted_messages.h"
#include "collection/remessa_escritural.h"
#include "receivables/tests/settlement_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <atomic>
#include <latch>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// Titles 10, 11 and 12 (100,00 due 01/12/2026, customers 10–12) composed into bank 341,
// CobreBem portfolio 109 of branch 1; the portfolio's remittance folder is a temporary "a.b".
struct RemessaFixture : tarvo::receivables::testing::SettlementFixture {
    QTemporaryDir dir;
    QString pasta;
    tarvo::testing::ScriptedMessages boxes;
    collection::MotorCobreBem motor{std::make_unique<collection::ContaCobreBemGravador>()};
    collection::ContaCobreBemGravador &conta =
        static_cast<collection::ContaCobreBemGravador &>(motor.Conta());
    ChaveRemessa chave{1, 1, u"341"_s, u"109"_s};

    RemessaFixture()
    {
        pasta = dir.filePath(u"a.b"_s);
        QDir().mkpath(pasta);
        db.setFixedClock(QDateTime(QDate(2026, 11, 25), QTime(10, 0)));
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '341', CARCOB = '109',"
                " DT_CMP_CAR = '2026-11-20 00:00:00'"_s);
        db.exec(u"UPDATE TCLIENTES SET RAZAO_SOCIAL = NOME_FANTASIA, PESSOA_FJ = 'J',"
                " CNPJ = '11222333000181'"_s);
        db.exec(u"INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
                " AGENCIA, CONTACORRENTE, COD_CEDENTE, NOSSONUMERO, BANCO_EMI_BOL, SEQ_REMESSA,"
                " LAYOUT_ARQ_REM, VLR_MULTA, VLR_JUROS, DIAS_PROTESTO, TEXTOINSTCAIXA, DIRREMESSA)"
                " VALUES (1, '341', '109', 'SIMPLES', 'COBREBEM', '0123', '45678', '123456', 1000,"
                " 'S', 7, 'CNAB400', 2, 3, 5, 'NAO RECEBER APOS 30 DIAS', ?)"_s,
                {pasta});
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM, INCLUIR)"
                " VALUES (1, 1, 'Contas a Receber', ?, ?, 'S')"_s,
                {kMenuCobrancaEscritural, kItemGeracaoRemessa});
    }

    void opcao(const QString &texto)
    {
        db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG)"
                " VALUES (1, '341', '109', ?)"_s,
                {texto});
    }
    ResultadoRemessaEscritural gera() { return gera(motor); }
    ResultadoRemessaEscritural gera(collection::MotorBoleto &m)
    {
        return GerarRemessaMotor(db, m, PedidoRemessaCobreBem(chave, pasta, 1));
    }
    QVariant carteira(const char *coluna)
    {
        return scalar(u"SELECT "_s + QString::fromLatin1(coluna) +
                      u" FROM CB_CARCOB WHERE COD_BAN = '341' AND COD_CAR = '109'"_s);
    }
    int estampadas()
    {
        return count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_GER_ARQ_REM IS NOT NULL"_s);
    }
    QStringList arquivos() const
    {
        return QDir(pasta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QVariant doc(int i, const QString &propriedade)
    {
        return conta.Documento(i).Valor(propriedade);
    }
};

TEST(GeracaoRemessa, TotalsAndFolderOfTheWaitingInstalments)
{
    RemessaFixture f;
    const TotaisRemessa t = ParamGerArqRemessa(f.db, f.chave);
    EXPECT_EQ(t.qtdTitulos, 3);
    EXPECT_DOUBLE_EQ(t.vlrTotal, 300.0);
    EXPECT_EQ(t.dirRemessa, f.pasta);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = '2026-11-21 00:00:00'"_s);
    EXPECT_EQ(ParamGerArqRemessa(f.db, f.chave).qtdTitulos, 0);
}

TEST(GeracaoRemessa, BankIssuedBoletosAreNumberedFromThePortfolioCounter)
{
    RemessaFixture f;
    const ResultadoRemessaEscritural r = f.gera();
    ASSERT_TRUE(r.gerado()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_TRUE(r.deixados.isEmpty());
    ASSERT_EQ(f.conta.QuantidadeDocumentos(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.doc(i, u"NumeroDocumento"_s).toString(), QString::number(1000 + i));
        EXPECT_EQ(f.doc(i, u"NossoNumero"_s).toString(), u"00000"_s);
        EXPECT_EQ(f.doc(i, u"BancoEmiteBoleto"_s).toBool(), true);
    }
    EXPECT_EQ(f.doc(0, u"DataVencimento"_s).toString(), u"01/12/2026"_s);
    EXPECT_EQ(f.doc(0, u"DataProcessamento"_s).toString(), u"25/11/2026"_s);
    EXPECT_DOUBLE_EQ(f.doc(0, u"ValorMultaAtraso"_s).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(f.doc(0, u"ValorJurosDiaAtraso"_s).toDouble(), 0.1);
    EXPECT_EQ(f.doc(0, u"CNPJSacado"_s).toString(), u"11222333000181"_s);
    EXPECT_EQ(f.carteira("NOSSONUMERO").toInt(), 1003);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO IN"
                      " (1000, 1001, 1002) AND COD_BAN = '341'"_s),
              3);
    EXPECT_EQ(f.scalar(u"SELECT BOLID FROM CR_PARCELAS WHERE TITULO = 12"_s).toInt(), 1002);
    EXPECT_EQ(f.estampadas(), 3);
    EXPECT_EQ(f.scalar(u"SELECT DT_GER_ARQ_REM FROM CR_PARCELAS WHERE TITULO = 10"_s)
                  .toDateTime(),
              QDateTime(QDate(2026, 11, 25), QTime(0, 0)));
    // The sequence went to the component and moved on; the file is in the folder itself.
    EXPECT_EQ(f.conta.Valor(u"ArquivoRemessa.Sequencia"_s).toInt(), 7);
    EXPECT_EQ(f.carteira("SEQ_REMESSA").toInt(), 8);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB7.REM"_s});
    EXPECT_TRUE(f.conta.registro.contains(u"GravaArquivoRemessa"_s));
    EXPECT_FALSE(f.conta.Conectado());
    EXPECT_EQ(r.arquivo, QDir(f.pasta).filePath(u"CB7.REM"_s));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Arquivo de cobrança gerado com sucesso!"_s});
    // The CobreBem road keeps no audit copy.
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_AUDIT_REMRET"_s), 0);
}

// The component fails while writing the file, after it wrote part of it.
struct ContaQueFalhaNaGravacao final : collection::ContaCobreBem {
    bool Instalado() const override { return true; }
    void ImprimeBoletos() override {}
    void ImprimeBoletosSemPreview() override {}
    QString GeraHTMLBoleto(int) override { return QString(); }
    void GravaArquivoRemessa() override
    {
        QFile f(QDir(Valor(u"ArquivoRemessa.Diretorio"_s).toString()).filePath(u"CB7.REM"_s));
        if (f.open(QIODevice::WriteOnly))
            f.write("meio arquivo");
        throw Error(u"Layout não suportado"_s);
    }
    void CarregaArquivosRetorno() override {}
};

TEST(GeracaoRemessa, AFailureAtTheFileLeavesNoStampBoletoCounterOrFile)
{
    RemessaFixture f;
    auto propria = std::make_unique<ContaQueFalhaNaGravacao>();
    ContaQueFalhaNaGravacao &conta = *propria;
    collection::MotorCobreBem motor(std::move(propria));
    // The component's failure, shown after the rollback.
    EXPECT_FALSE(f.gera(motor).gerado());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Layout não suportado"_s});
    EXPECT_EQ(f.estampadas(), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA"_s), 0);
    EXPECT_EQ(f.carteira("NOSSONUMERO").toInt(), 1000);
    EXPECT_EQ(f.carteira("SEQ_REMESSA").toInt(), 7);
    EXPECT_TRUE(f.arquivos().isEmpty());
    EXPECT_FALSE(conta.Conectado());
    EXPECT_FALSE(f.db.inTransaction());
}

// In the program the component is not installed: it says so and nothing is stamped.
TEST(GeracaoRemessa, TheProgramsStandInSaysTheComponentIsMissing)
{
    RemessaFixture f;
    collection::MotorCobreBem ausente;
    EXPECT_FALSE(f.gera(ausente).gerado());
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Componente de boleto CobreBem não está instalado nesta estação."_s});
    EXPECT_EQ(f.estampadas(), 0);
    EXPECT_TRUE(f.arquivos().isEmpty());
}

TEST(GeracaoRemessa, CompanyIssuedBoletosOneDocumentPerBoletoAndMissingNumbersListed)
{
    RemessaFixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET BANCO_EMI_BOL = 'N', SEQ_REMESSA = 0"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 4001 WHERE TITULO IN (10, 11)"_s);
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, VLR_BOLETO, DT_EMISSAO)"
              " VALUES (1, 4001, 200, '2026-11-02 00:00:00')"_s);
    const ResultadoRemessaEscritural r = f.gera();
    ASSERT_EQ(f.conta.QuantidadeDocumentos(), 1);
    EXPECT_EQ(f.doc(0, u"NossoNumero"_s).toString(), u"4001"_s);
    EXPECT_EQ(f.doc(0, u"CalculaDacNossoNumero"_s).toBool(), false);
    EXPECT_DOUBLE_EQ(f.doc(0, u"ValorDocumento"_s).toDouble(), 200.0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_GER_ARQ_REM IS NOT NULL AND"
                      " TITULO IN (10, 11)"_s),
              2);
    EXPECT_EQ(r.deixados, QStringList{u"12"_s});
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Atenção! Houve um Erro na Captura dos Títulos: 12."_s});
    // SEQ_REMESSA 0: no sequence sent, none kept.
    EXPECT_TRUE(f.conta.Valor(u"ArquivoRemessa.Sequencia"_s).isNull());
    EXPECT_EQ(f.carteira("SEQ_REMESSA").toInt(), 0);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA"_s), 1);
}

// The file is written although a title was left out: its number moves on with it.
TEST(GeracaoRemessa, TheSequenceMovesOnWhenAFileIsWrittenWithErrors)
{
    RemessaFixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET BANCO_EMI_BOL = 'N'"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET BOLID = 4001 WHERE TITULO = 10"_s);
    const ResultadoRemessaEscritural r = f.gera();
    EXPECT_EQ(r.deixados, (QStringList{u"11"_s, u"12"_s}));
    EXPECT_EQ(f.carteira("SEQ_REMESSA").toInt(), 8);
    EXPECT_EQ(f.arquivos(), QStringList{u"CB7.REM"_s});
}

// Two workstations generate the bank-issued portfolio's file at once: the portfolio's row lock
// makes them take turns, so one file numbers the three boletos and the other finds nothing.
TEST(GeracaoRemessa, TwoWorkstationsNumberEachBankIssuedBoletoOnce)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    RemessaFixture f;
    const db::ConnectionSettings settings = f.t.settings();
    // The workers' boxes go to the log: the scripted double is the main thread's.
    installMessagePresenter(nullptr);
    QTemporaryDir pastas[2];
    std::atomic<int> falhas{0};
    std::latch largada(2);
    std::vector<ResultadoRemessaEscritural> resultados(2);
    std::vector<int> documentos(2);
    const auto estacao = [&](int i) {
        std::unique_ptr<db::Database> db;
        try {
            db = db::Database::open(settings, u"estacao"_s);
        } catch (...) {
            ++falhas;
        }
        largada.arrive_and_wait();
        if (!db)
            return;
        try {
            auto conta = std::make_unique<collection::ContaCobreBemGravador>();
            collection::ContaCobreBemGravador &gravador = *conta;
            collection::MotorCobreBem motor(std::move(conta));
            resultados[size_t(i)] =
                GerarRemessaMotor(*db, motor, PedidoRemessaCobreBem(f.chave, pastas[i].path(), 1));
            documentos[size_t(i)] = gravador.QuantidadeDocumentos();
        } catch (...) {
            ++falhas;
        }
    };
    std::thread a(estacao, 0);
    std::thread b(estacao, 1);
    a.join();
    b.join();
    installMessagePresenter(&f.boxes);
    ASSERT_EQ(falhas.load(), 0);
    int gerados = 0;
    for (size_t i = 0; i < 2; ++i) {
        if (resultados[i].gerado()) {
            ++gerados;
            EXPECT_EQ(documentos[i], 3);
        } else {
            EXPECT_EQ(resultados[i].parada, ResultadoRemessaEscritural::Parada::SemTitulos);
        }
    }
    EXPECT_EQ(gerados, 1);
    EXPECT_EQ(f.carteira("NOSSONUMERO").toInt(), 1003);
    EXPECT_EQ(f.carteira("SEQ_REMESSA").toInt(), 8);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA"_s), 3);
    EXPECT_EQ(f.count(u"SELECT COUNT(DISTINCT BOLID) FROM CR_PARCELAS WHERE BOLID BETWEEN 1000"
                      " AND 1002"_s),
              3);
    EXPECT_EQ(f.estampadas(), 3);
}

TEST(GeracaoRemessa, PortfolioOptionsOnTheDocument)
{
    RemessaFixture f;
    f.db.exec(u"UPDATE CB_CARCOB SET TEXTOINSTCAIXA = 'NAOGERMSGPROTESTO=PROTESTAR'"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_VECTO = '2027-03-10 00:00:00'"_s);
    f.db.exec(u"INSERT INTO VD_CONTRATOCOMERCIAL (COD_EMP, COD_CONTRATO, TIPO_CNPJ, CNPJ_BASE,"
              " PERC_DESCONTO, TIPO_INSTRUCAO_DESCONTO, DT_INICIAL_VIGENCIA, DT_FINAL_VIGENCIA)"
              " VALUES (1, 1, 'B', '11222333', 5, '0', '2026-01-01 00:00:00',"
              " '2027-12-31 00:00:00')"_s);
    f.opcao(u"DescDataValorContComercial.5"_s);
    f.opcao(u"MeusDados.Remessa.Nome.a.b"_s);
    f.opcao(u"NumeroControle"_s);
    f.gera();
    ASSERT_EQ(f.conta.QuantidadeDocumentos(), 3);
    EXPECT_EQ(f.doc(0, u"PadroesBoleto.InstrucoesCaixa"_s).toString().left(10),
              u"PROTESTAR\r"_s);
    EXPECT_DOUBLE_EQ(f.doc(0, u"ValorDesconto"_s).toDouble(), 5.0);
    EXPECT_EQ(f.doc(0, u"DataLimiteDesconto"_s).toString(), u"15/03/2027"_s);
    EXPECT_EQ(f.doc(1, u"NumeroControle"_s).toString(), u"1001"_s);
    const auto &dados = f.conta.Documento(2).MeusDados();
    ASSERT_EQ(dados.size(), 1u);
    EXPECT_EQ(dados.front().Nome, u"Nome"_s);
    EXPECT_EQ(dados.front().Valor, u"a.b"_s);
}

TEST(GeracaoRemessa, AUserWithoutTheRightWritesNothing)
{
    RemessaFixture f;
    f.db.exec(u"UPDATE TUSUARIOS_MENU SET INCLUIR = 'N'"_s);
    EXPECT_FALSE(f.gera().gerado());
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_EQ(f.boxes.last().icon, MessageIcon::Error);
    EXPECT_EQ(f.conta.QuantidadeDocumentos(), 0);
    EXPECT_EQ(f.estampadas(), 0);
    EXPECT_TRUE(f.arquivos().isEmpty());
}

TEST(GeracaoRemessa, NoWaitingInstalmentsWritesNothing)
{
    RemessaFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = '2026-11-21 00:00:00'"_s);
    EXPECT_EQ(f.gera().parada, ResultadoRemessaEscritural::Parada::SemTitulos);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Erro ao Carregar Títulos para Geração do Arquivo."_s});
    EXPECT_EQ(f.conta.QuantidadeDocumentos(), 0);
    EXPECT_TRUE(f.arquivos().isEmpty());
}

} // namespace
