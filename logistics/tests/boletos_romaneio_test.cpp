#include "logistics/boletos_romaneio.h"

#include "logistics/tests/boletos_romaneio_fixture.h"
#include "collection/collection_schema.h"
#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"
#include "collection/motor_cobrebem.h"
#include "collection/tdm_cobranca.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "receivables/tdm_crp.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

class BoletosRomaneioTest : public ::testing::Test,
                            public boletos_romaneio_fixture::BoletosRomaneioFixture {};

TEST_F(BoletosRomaneioTest, TheLoadsOpenInstalmentsWithoutBoletoOneEachOrOnePerCustomer)
{
    db.exec(u"UPDATE CR_PARCELAS SET BOLID = 99 WHERE TITULO = 901"_s);
    const struct {
        const char *agrupa;
        QList<double> valores;
    } casos[] = {{"N", {100, 100}}, {"S", {200}}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.agrupa);
        parametros(u"HAB_AGRUPAMENTO_BOL_ROMCARGA = '"_s + QString::fromLatin1(c.agrupa) + u"'"_s);
        const db::RowSet rs = BoletosDoRomaneio(db, 1, 20, 0);
        QList<double> valores;
        for (qsizetype i = 0; i < rs.size(); ++i)
            valores << rs.value(i, u"BOLVLR"_s).toDouble();
        EXPECT_EQ(valores, c.valores);
        ASSERT_GE(rs.size(), 1);
        EXPECT_EQ(rs.value(0, u"COD_BAN"_s).toString(), u"001"_s);
        EXPECT_EQ(rs.value(0, u"NOME_CAR"_s).toString(), u"COBRANCA SIMPLES"_s);
        EXPECT_EQ(rs.value(0, u"CLICID"_s).toString(), u"CURITIBA"_s);
    }
    EXPECT_EQ(TotalBoletosRomaneio(db, 1, 21, 0), 80.0);
    EXPECT_EQ(TotalBoletosRomaneio(db, 1, 20, 2), 0.0);
}

TEST_F(BoletosRomaneioTest, PairsOfTheLoadCountItsBoletosAndReadBackFromTheirText)
{
    const QList<ParBoletosRomaneio> pares = ParesBoletosRomaneio(dm, 1, 20);
    ASSERT_EQ(pares.size(), 1);
    const QString texto = TextoParBoletos(pares.first());
    EXPECT_EQ(texto, u"Banco-Carteira : 001-17   - Quantidade de Boletos (003)"_s);
    EXPECT_EQ(ParDoTexto(texto).banco, u"001"_s);
    EXPECT_EQ(ParDoTexto(texto).carteira, u"17"_s);
    // below the payment condition's minimum: not counted
    db.exec(u"UPDATE TCPG_COBRANCA SET VLR_MIN_EMI = 150"_s);
    EXPECT_EQ(ParesBoletosRomaneio(dm, 1, 20).first().quantidade, 1);

    const struct {
        const char *texto;
        std::optional<int> filial;
    } filiaisCombo[] = {{"000-TODAS", 0}, {"001-MATRIZ", 1}, {"12", 12}, {"MATRIZ", {}},
                        {"-MATRIZ", {}}, {"", {}}};
    for (const auto &c : filiaisCombo)
        EXPECT_EQ(FilialDoTexto(QString::fromLatin1(c.texto)), c.filial) << c.texto;
}

TEST_F(BoletosRomaneioTest, ChosenBankRefusalsWriteNothing)
{
    parametros(u"DEF_BAN_CAR_BOLETOS = 'S'"_s);
    const struct {
        int romId;
        const char16_t *banco;
        const char16_t *mensagem;
        bool faltaBanco;
    } casos[] = {{99, u"001", u"Não há boletos a serem impressos!", false},
                 {20, u"", u"Informe o banco!", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.romId);
        boxes.clear();
        const ResultadoBoletosRomaneio r = emite(c.romId, QString::fromUtf16(c.banco));
        EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        EXPECT_EQ(r.faltaBanco, c.faltaBanco);
        EXPECT_EQ(r.emitidos, 0);
        EXPECT_EQ(boletos(), 0);
        EXPECT_EQ(nossoNumero(), 300);
        EXPECT_FALSE(conta->registro.contains(u"ImprimeBoletos"_s));
    }
}

TEST_F(BoletosRomaneioTest, EachBoletoTakesTheNextNumberAndLinksItsInstalment)
{
    const ResultadoBoletosRomaneio r = emite(20);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(r.emitidos, 3);
    EXPECT_TRUE(r.impresso);
    EXPECT_EQ(bolIds(), (QList<qint64>{300, 301, 302, 0}));
    EXPECT_EQ(nossoNumero(), 303);
    EXPECT_EQ(registro(u"ImprimeBoletos"_s).size(), 1);
    EXPECT_EQ(registro(u"DocumentosCobranca.Add"_s).size(), 3);
    QSqlQuery q = db.exec(u"SELECT NOSSONUMERO, SEUNUMERO, VLR_BOLETO, TEXTO_INSTCAIXA, FLAG"
                          " FROM CB_BOLETOCOBRANCA ORDER BY NOSSONUMERO"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 300);
    EXPECT_EQ(q.value(1).toString(), u"300"_s);
    EXPECT_EQ(q.value(2).toDouble(), 100.0);
    EXPECT_EQ(q.value(3).toString(), u"Não receber após 30 dias"_s);
    EXPECT_EQ(q.value(4).toString(), u"0"_s);
}

TEST_F(BoletosRomaneioTest, ANumberAlreadyUsedAtTheThirdBoletoKeepsTheFirstTwoPrinted)
{
    db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, BOLID, FLAG) VALUES"
            " (1, 302, 5000, '0')"_s);
    const ResultadoBoletosRomaneio r = emite(20);
    EXPECT_EQ(boxes.texts(),
              QStringList{u"ERRO! Só foi possível gerar alguns boletos do romaneio, já existe"
                          " boleto com o mesmo número que está para ser impresso, após o término"
                          " da geração entre em contato com o suporte técnico antes de tentar"
                          " novamente!"_s});
    EXPECT_EQ(r.emitidos, 2);
    EXPECT_EQ(bolIds(), (QList<qint64>{300, 301, 0, 0}));
    EXPECT_EQ(nossoNumero(), 302);
    EXPECT_EQ(registro(u"ImprimeBoletos"_s).size(), 1);
    EXPECT_EQ(registro(u"DocumentosCobranca.Add"_s).size(), 2);

    // met at the first boleto: nothing is kept and nothing prints
    db.exec(u"UPDATE CR_PARCELAS SET BOLID = NULL"_s);
    db.exec(u"DELETE FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO <> 302"_s);
    boxes.clear();
    conta->registro.clear();
    EXPECT_EQ(emite(20).emitidos, 0);
    EXPECT_EQ(boxes.last().text.left(42), u"Não foi possível gerar os boletos do roman"_s);
    EXPECT_EQ(bolIds(), (QList<qint64>{0, 0, 0, 0}));
    EXPECT_TRUE(registro(u"ImprimeBoletos"_s).isEmpty());
}

TEST_F(BoletosRomaneioTest, GroupedBoletosLinkEveryInstalmentOfTheGroupAndSplitTheCost)
{
    parametros(u"HAB_AGRUPAMENTO_BOL_ROMCARGA = 'S'"_s);
    carteira(u"VLR_CUSEMIBOL = 3.00, VLR_MINCUSEMI = 100000"_s);
    const ResultadoBoletosRomaneio r = emite(20, u"001"_s, u"17"_s);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(r.emitidos, 2);
    EXPECT_EQ(bolIds(), (QList<qint64>{300, 300, 301, 0}));
    QSqlQuery q = db.exec(u"SELECT VR_CUSEMIBOL FROM CR_PARCELAS WHERE TITULO = 900 ORDER BY"
                          " PARCELA"_s);
    double custo = 0;
    while (q.next())
        custo += q.value(0).toDouble();
    EXPECT_DOUBLE_EQ(custo, 3.0);
    EXPECT_EQ(db.scalar(u"SELECT VLR_BOLETO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 300"_s)
                  .toDouble(),
              203.0);
    const QString demo =
        db.scalar(u"SELECT TEXTO_DEMONSTRATIVO FROM CB_BOLETOCOBRANCA WHERE NOSSONUMERO = 300"_s)
            .toString();
    EXPECT_EQ(demo, u" Título: 900 1 R$100,00 Título: 900 2 R$100,00"_s);
}

// The texts the CobreBem account receives, as its recording log shows them.
TEST_F(BoletosRomaneioTest, TheCobreBemAccountGetsThePortfoliosSettingsAndEscapedTexts)
{
    struct Caso {
        const char *nome;
        QString carteira;
        QStringList presentes;
        QStringList ausentes;
    };
    const QList<Caso> casos = {
        {"no layout file", u"DIRCONFIGBOLETO = NULL"_s,
         {u"PadroesBoleto.PadroesBoletoImpresso.LayoutBoleto=Padrao"_s},
         {u"PadroesBoleto.PadroesBoletoImpresso.HTMLReciboPersonalizado="_s}},
        {"bank 748, second datum 2", u"COD_BAN = '748', OUT_DAD_CONF2 = '2'"_s,
         {u"Documento[0].MeusDados.NumeroBancoXMaiusculo=X"_s},
         {u"OutroDadoConfiguracao2="_s}},
        {"bank 748, second datum 1", u"COD_BAN = '748', OUT_DAD_CONF2 = '1'"_s,
         {u"OutroDadoConfiguracao2=1"_s}, {}},
    };
    db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '748', 'SICREDI')"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        db.exec(u"UPDATE CB_CARCOB SET COD_BAN = '001', OUT_DAD_CONF2 = NULL"_s);
        db.exec(u"UPDATE CR_PARCELAS SET BOLID = NULL"_s);
        db.exec(u"DELETE FROM CB_BOLETOCOBRANCA"_s);
        carteira(c.carteira);
        const QString banco = db.scalar(u"SELECT COD_BAN FROM CB_CARCOB"_s).toString();
        db.exec(u"UPDATE TCPG_COBRANCA SET COD_BAN = ?"_s, {banco});
        conta->registro.clear();
        boxes.clear();
        EXPECT_EQ(emite(21, banco).emitidos, 1) << boxes.texts().join(u'|').toStdString();
        for (const QString &p : c.presentes)
            EXPECT_TRUE(conta->registro.contains(p)) << p.toStdString();
        for (const QString &a : c.ausentes)
            EXPECT_TRUE(registro(a).isEmpty()) << a.toStdString();
    }
}

TEST_F(BoletosRomaneioTest, AProtestDaysTextDatesTheInstructionsSixDaysAfterTheDueDate)
{
    carteira(u"DIAS_PROTESTO_IMP = 5, TEXTO_PROTESTO = 'Sujeito a protesto em'"_s);
    ASSERT_EQ(emite(21).emitidos, 1) << boxes.texts().join(u'|').toStdString();
    const QStringList instrucoes = registro(u"Documento[0].PadroesBoleto.InstrucoesCaixa="_s);
    ASSERT_EQ(instrucoes.size(), 1);
    EXPECT_TRUE(instrucoes.first().startsWith(
        u"Documento[0].PadroesBoleto.InstrucoesCaixa=Sujeito a protesto em 26/04/2026"_s))
        << instrucoes.first().toStdString();
    const QStringList demo = registro(u"Documento[0].PadroesBoleto.Demonstrativo="_s);
    ASSERT_EQ(demo.size(), 1);
    EXPECT_TRUE(demo.first().endsWith(u"<br>Sujeito a protesto em 26/04/2026"_s))
        << demo.first().toStdString();
}

TEST_F(BoletosRomaneioTest, CustomerTextsAreKeptWholeNamesEscapedAndATooLongAgencyRefused)
{
    carteira(u"IMP_NOMEFANTASIA = 'S', IMP_DESCR_CLI = 'R'"_s);
    db.exec(u"DELETE FROM LG_ROMANEIO_ITENS WHERE COD_PED = 900"_s);
    ASSERT_EQ(emite(20).emitidos, 1) << boxes.texts().join(u'|').toStdString();
    QSqlQuery q = db.exec(u"SELECT CLI_RAZAOSOCIAL, CLI_CIDADE FROM CB_BOLETOCOBRANCA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"EMPORIO <B>SAO JOAO</B> COMERCIO DE ALIMENTOS"_s);
    EXPECT_EQ(q.value(1).toString(), u"SAO JOSE DOS PINHAIS DO SUL"_s);
    q.finish();
    const QStringList demo = registro(u"Documento[0].PadroesBoleto.Demonstrativo="_s);
    ASSERT_EQ(demo.size(), 1);
    EXPECT_TRUE(demo.first().contains(u"&lt;B&gt;SAO JOAO&lt;/B&gt;"_s))
        << demo.first().toStdString();
    EXPECT_FALSE(demo.first().contains(u"<B>"_s));

    // The portfolio's agency is longer than the boleto keeps: refused by name, never cut.
    db.exec(u"DELETE FROM CB_BOLETOCOBRANCA"_s);
    db.exec(u"UPDATE CR_PARCELAS SET BOLID = NULL"_s);
    boxes.clear();
    carteira(u"AGENCIA = '12345678901'"_s);
    EXPECT_EQ(emite(20).emitidos, 0);
    EXPECT_TRUE(boxes.texts().join(u'|').contains(u"O campo AGENCIA do boleto aceita 10 caracteres"_s))
        << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM CB_BOLETOCOBRANCA"_s).toInt(), 0);
}

TEST_F(BoletosRomaneioTest, NewGenerationPortfoliosPrintTheRunOnceThroughTheirEngine)
{
    QTemporaryDir pasta;
    for (const char *nome : {"001.bmp", "boleto.fr3"}) {
        QFile arquivo(pasta.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    }
    carteira(u"TIPO_IMPRESSAO = 'Ry', DIRARQLOGOTIPO = '"_s + pasta.path() +
             u"/', DIR_IMPRESSAO_ACBR = '"_s + pasta.filePath(u"boleto.fr3"_s) + u"'"_s);
    auto ry = std::make_unique<collection::MotorBoletoGravador>(collection::TipoMotorBoleto::Ry);
    collection::MotorBoletoGravador *gravador = ry.get();
    dm.InstalaMotores(nullptr, nullptr, std::move(ry));
    const ResultadoBoletosRomaneio r = emite(20);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(r.emitidos, 3);
    EXPECT_EQ(bolIds(), (QList<qint64>{300, 301, 302, 0}));
    ASSERT_EQ(gravador->impressos.size(), 1u);
    EXPECT_EQ(gravador->impressos[0].ListadeBoletos.size(), 3u);
    EXPECT_TRUE(gravador->Lote().ListadeBoletos.empty());
    EXPECT_TRUE(conta->registro.isEmpty());
}

TEST_F(BoletosRomaneioTest, WithoutTheCobreBemComponentTheRunWritesNothing)
{
    dm.InstalaMotores(std::make_unique<collection::MotorCobreBem>(), nullptr, nullptr);
    EXPECT_EQ(emite(20).emitidos, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.startsWith(
        u"Erro na inclusão do boleto ! Componente de boleto CobreBem não está instalado nesta"
        " estação."_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boletos(), 0);
    EXPECT_EQ(nossoNumero(), 300);
}

TEST_F(BoletosRomaneioTest, AValueTheBoletoCannotHoldIsRefusedNamingTheField)
{
    db.exec(u"UPDATE CR_PARCELAS SET VR_PAR = 12345678.90 WHERE TITULO = 902"_s);
    EXPECT_EQ(emite(21).emitidos, 0);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_TRUE(boxes.last().text.contains(
        u"Valor 12.345.678,90 não cabe no campo VLR_BOLETO do boleto."_s))
        << boxes.last().text.toStdString();
    EXPECT_EQ(boletos(), 0);
    EXPECT_EQ(nossoNumero(), 300);
    EXPECT_TRUE(registro(u"ImprimeBoletos"_s).isEmpty());
}

// Two workstations issuing the boletos of two loads on one portfolio: the second waits for the
// first's portfolio row and takes the numbers after its.
TEST_F(BoletosRomaneioTest, TwoDesksOnOnePortfolioNeverShareANossoNumero)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    db::Transaction tx(db);
    ASSERT_EQ(emite(20).emitidos, 3);
    std::atomic<int> processo{0};
    std::atomic<bool> terminou{false};
    int emitidos = 0;
    std::thread segunda([&] {
        auto outra = t.openAnother(u"segunda_estacao"_s);
        processo = outra->scalar(u"SELECT pg_backend_pid()"_s).toInt();
        collection::TdmCobranca dm2(*outra);
        collection::ContaCobreBemGravador *conta2 = nullptr;
        instalaConta(dm2, conta2);
        receivables::Tdm_crp crp2(*outra);
        db::Dataset filiais2(*outra);
        filiais2.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = 1"_s);
        filiais2.Open();
        EmissaoBoletosRomaneio e(dm2, crp2, filiais2, 1);
        emitidos = e.Executa({21, 0, u"001"_s, u"17"_s}).emitidos;
        terminou = true;
    });
    auto vigia = t.openAnother(u"vigia"_s);
    bool esperou = false;
    for (int i = 0; i < 6000 && !esperou && !terminou; ++i) {
        esperou = processo != 0 &&
                  vigia->scalar(u"SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND"
                                " wait_event_type = 'Lock'"_s,
                                {processo.load()})
                          .toInt() > 0;
        if (!esperou)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    tx.commit();
    segunda.join();
    EXPECT_TRUE(esperou);
    EXPECT_EQ(emitidos, 1);
    EXPECT_EQ(bolIds(), (QList<qint64>{300, 301, 302, 303}));
    EXPECT_EQ(nossoNumero(), 304);
    EXPECT_EQ(boletos(), 4);
}

} // namespace
