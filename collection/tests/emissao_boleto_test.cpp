#include "collection/emissao_boleto.h"

#include "collection/cobranca_rotinas.h"
#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"
#include "collection/motor_cobrebem.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/statement_recorder.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/statement_plans.h"
#include "collection/tests/emissao_fixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <optional>
#include <thread>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using collection::MotorBoletoGravador;
using emissao_fixture::EmissaoFixture;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

TEST(EmissaoBoletos, TheListHoldsOpenInstalmentsWithoutBoletoGroupedAsChosen)
{
    EmissaoFixture f;
    struct Caso {
        int agrupamento;
        int linhas;
        double primeiroValor;
        QDate primeiroVencimento;
    };
    for (const Caso &c : {Caso{0, 1, 300, QDate(2024, 5, 10)}, Caso{1, 3, 100, QDate(2024, 3, 10)},
                          Caso{2, 3, 100, QDate(2024, 3, 10)}}) {
        SCOPED_TRACE(c.agrupamento);
        const QList<BoletoEmissao> l = f.lista(c.agrupamento);
        ASSERT_EQ(l.size(), c.linhas);
        const BoletoEmissao &b = l.first();
        EXPECT_DOUBLE_EQ(b.valor, c.primeiroValor);
        EXPECT_EQ(b.vencimento, c.primeiroVencimento);
        EXPECT_EQ(b.linha.codBan, u"001"_s);
        EXPECT_EQ(b.linha.codCar, u"17"_s);
        EXPECT_EQ(b.linha.cliRazSoc, u"MERCADO BOM PRECO"_s);
        EXPECT_EQ(b.linha.cliCid, u"CURITIBA"_s);
        EXPECT_EQ(b.linha.titTip, u"NF"_s);
        EXPECT_EQ(b.linha.descCodPagto, u"30/60/90"_s);
        // paid, with boleto and forecast instalments never come
        EXPECT_EQ(b.parcelas.size(), c.agrupamento == 0 ? 3 : 1);
        for (const ParcelaEmissao &p : b.parcelas) {
            EXPECT_TRUE(p.seleciona);
            EXPECT_EQ(p.titulo, 1520);
        }
    }
}

TEST(EmissaoBoletos, EachRowGetsOnlyTheInstalmentsOfItsOwnWallet)
{
    EmissaoFixture f;
    // the third instalment was composed into wallet 18; the others follow the condition's 17
    f.db.exec(u"UPDATE CR_PARCELAS SET BANCOB = '001', CARCOB = '18' WHERE TITULO = 1520"
              " AND PARCELA = 3"_s);
    const QList<BoletoEmissao> l = f.lista(0);
    ASSERT_EQ(l.size(), 2);
    for (const BoletoEmissao &b : l) {
        SCOPED_TRACE(b.linha.codCar.toStdString());
        double soma = 0;
        for (const ParcelaEmissao &p : b.parcelas)
            soma += p.valor;
        EXPECT_DOUBLE_EQ(soma, b.valor);
        EXPECT_EQ(b.parcelas.size(), b.linha.codCar == u"18"_s ? 1 : 2);
    }
}

TEST(EmissaoBoletos, UntickingInstalmentsRecomputesValueDatesAndDiscountMessage)
{
    EmissaoFixture f;
    f.db.exec(u"UPDATE CR_PARCELAS SET VR_DESC_ORIG_PEDIDO = 10 WHERE PARCELA = 1"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET VR_DESC_ORIG_PEDIDO = 2.5 WHERE PARCELA = 2"_s);
    BoletoEmissao b = f.lista().first();
    b.parcelas[2].seleciona = false;
    RecalculaBoletoEmissao(f.crp, b);
    EXPECT_DOUBLE_EQ(b.valor, 200);
    EXPECT_EQ(b.vencimento, QDate(2024, 4, 10));
    EXPECT_EQ(b.msgBoleto, u"Conceder desconto de R$ 12,50 até 10/04/2024"_s);
    EXPECT_TRUE(b.seleciona);

    for (ParcelaEmissao &p : b.parcelas)
        p.seleciona = false;
    RecalculaBoletoEmissao(f.crp, b);
    EXPECT_DOUBLE_EQ(b.valor, 0);
    EXPECT_FALSE(b.vencimento.isValid());
    EXPECT_FALSE(b.emissao.isValid());
    EXPECT_TRUE(b.msgBoleto.isEmpty());
    EXPECT_FALSE(b.seleciona);
    b.parcelas[0].seleciona = true;
    RecalculaBoletoEmissao(f.crp, b);
    EXPECT_DOUBLE_EQ(b.valor, 100);
    EXPECT_FALSE(b.seleciona); // the row's tick is not given back
}

TEST(EmissaoBoletos, TheIssuingCostIsSpreadInCentsTheLastTakingTheRemainder)
{
    struct Caso {
        double custo;
        int quantidade;
        QList<double> partes;
    };
    for (const Caso &c : {Caso{10, 3, {3.33, 3.33, 3.34}}, Caso{3, 3, {1, 1, 1}},
                          Caso{0.05, 2, {0.02, 0.03}}, Caso{0, 2, {0, 0}}, Caso{5, 0, {}}}) {
        SCOPED_TRACE(c.custo);
        EXPECT_EQ(RateiaCustoEmissao(c.custo, c.quantidade), c.partes);
    }
}

TEST(EmissaoBoletos, RefusalsBeforeTheTransactionStoreNothing)
{
    struct Caso {
        const char *nome;
        std::function<void(EmissaoFixture &, BoletoEmissao &)> prepara;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {"every instalment unticked",
         [](EmissaoFixture &f, BoletoEmissao &b) {
             for (ParcelaEmissao &p : b.parcelas)
                 p.seleciona = false;
             RecalculaBoletoEmissao(f.crp, b);
         },
         u"Valor do boleto é R$0,00 ou negativo. Impossível continuar!"_s},
        {"under the minimum",
         [](EmissaoFixture &f, BoletoEmissao &) {
             f.db.exec(u"UPDATE TCPG_COBRANCA SET VLR_MIN_EMI = 300.01"_s);
         },
         u"Valor do título não atinge valor mínimo para emissão do boleto. Impossível "
         "continuar!"_s},
        {"new generation without engine",
         [](EmissaoFixture &f, BoletoEmissao &) {
             f.db.exec(u"UPDATE CB_CARCOB SET NOVA_GERACAO = 'S', TIPO_IMPRESSAO = ''"_s);
         },
         u"ATENÇÃO! Boleto NÃO gerado! Carteira de cobrança não possui tipo de impressão "
         "configurado (ACBr/CobreBem/Ry)! Entre em contato com o Suporte Técnico!"_s},
        {"no wallet row",
         [](EmissaoFixture &f, BoletoEmissao &) {
             f.db.exec(u"DELETE FROM CB_CARCOB WHERE COD_CAR = '17'"_s);
         },
         u"Não há configurações de Carteira de Cobrança disponíveis para o Banco e a Carteira "
         "informados!"_s},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EmissaoFixture f;
        ScriptedMessages boxes;
        BoletoEmissao b = f.lista().first();
        c.prepara(f, b);
        const qint64 antes = f.nossoNumero();
        EXPECT_EQ(f.emissao().ImprimeBoletosPorCodCli(b, u"001"_s, u"17"_s),
                  ResultadoEmissao::Recusado);
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f.boletos(), 0);
        EXPECT_EQ(f.nossoNumero(), antes);
        EXPECT_EQ(f.bolIds(), (QList<qint64>{0, 0, 0}));
        EXPECT_TRUE(f.ry->Lote().ListadeBoletos.empty());
    }
}

TEST(EmissaoBoletos, EnginesNotInstalledAreRefusedBeforeAnythingIsStored)
{
    struct Caso {
        const char *set;
        QString mensagem;
    };
    for (const Caso &c : {Caso{"TIPO_IMPRESSAO = 'ACBR'",
                               u"Componente de boleto ACBr não está instalado nesta estação."_s},
                          Caso{"TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'S'",
                               u"Componente de boleto CobreBem não está instalado nesta "
                               "estação."_s},
                          Caso{"TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'N'",
                               u"Componente de boleto CobreBem não está instalado nesta "
                               "estação."_s}}) {
        SCOPED_TRACE(c.set);
        EmissaoFixture f(false);
        ScriptedMessages boxes;
        f.db.exec(u"UPDATE CB_CARCOB SET "_s + QString::fromLatin1(c.set));
        const BoletoEmissao b = f.lista().first();
        EXPECT_EQ(f.emissao().ImprimeBoletosPorCodCli(b, u"001"_s, u"17"_s),
                  ResultadoEmissao::Recusado);
        EXPECT_EQ(boxes.texts(), QStringList{c.mensagem});
        EXPECT_EQ(f.boletos(), 0);
        EXPECT_EQ(f.nossoNumero(), 300);
    }
}

TEST(EmissaoBoletos, ARunPrintsOneBatchPerWalletWithConsecutiveNumbers)
{
    EmissaoFixture f;
    ScriptedMessages boxes;
    QList<BoletoEmissao> l = f.lista(2);
    ASSERT_EQ(l.size(), 3);
    l[2].linha.codCar = u"18"_s; // the last instalment goes to the other wallet
    ASSERT_TRUE(f.emissao().EmiteLista(l, QString(), QString()));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.ry->impressos.size(), 2u);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos.size(), 2u);
    EXPECT_EQ(f.ry->impressos[1].ListadeBoletos.size(), 1u);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos[0].NossoNumero, u"300"_s);
    EXPECT_EQ(f.ry->impressos[0].ListadeBoletos[1].NossoNumero, u"301"_s);
    EXPECT_EQ(f.bolIds(), (QList<qint64>{300, 301, 700}));
    EXPECT_EQ(f.nossoNumero("17"), 302);
    EXPECT_EQ(f.nossoNumero("18"), 701);
    EXPECT_TRUE(f.ry->Lote().ListadeBoletos.empty());
    EXPECT_TRUE(f.acbr->Lote().ListadeBoletos.empty());
    EXPECT_TRUE(f.lista().isEmpty());
    // one bank and wallet chosen for the whole run: one batch
    EmissaoFixture g;
    QList<BoletoEmissao> m = g.lista(2);
    m[1].linha.codCar = u"18"_s;
    ASSERT_TRUE(g.emissao().EmiteLista(m, u"001"_s, u"17"_s));
    ASSERT_EQ(g.ry->impressos.size(), 1u);
    EXPECT_EQ(g.ry->impressos[0].ListadeBoletos.size(), 3u);
    EXPECT_EQ(g.bolIds(), (QList<qint64>{300, 301, 302}));
}

TEST(EmissaoBoletos, TheBoletoRowCarriesTheValuesAndTheCostIsSharedInCents)
{
    EmissaoFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"UPDATE CB_CARCOB SET VLR_CUSEMIBOL = 10, VLR_MINCUSEMI = 1000, VLR_MULTA = 2,"
              " VLR_JUROS = 3 WHERE COD_CAR = '17'"_s);
    EmissaoBoletos e = f.emissao();
    ASSERT_EQ(e.ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s),
              ResultadoEmissao::Emitido);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    QSqlQuery q = f.db.exec(u"SELECT VR_CUSEMIBOL FROM CR_PARCELAS WHERE TITULO = 1520 AND"
                            " PARCELA <= 3 ORDER BY PARCELA"_s);
    QList<double> custos;
    while (q.next())
        custos << q.value(0).toDouble();
    EXPECT_EQ(custos, (QList<double>{3.33, 3.33, 3.34}));
    QSqlQuery b = f.db.exec(u"SELECT NOSSONUMERO, SEUNUMERO, VLR_BOLETO, VR_ORIG_BOL,"
                            " VR_CUSEMIBOL, VLR_MULTA, VLR_JUROSMORA, TEXTO_DEMONSTRATIVO,"
                            " DT_VENCTO, COD_CLI FROM CB_BOLETOCOBRANCA"_s);
    ASSERT_TRUE(b.next());
    EXPECT_EQ(b.value(0).toLongLong(), 300);
    EXPECT_EQ(b.value(1).toString().trimmed(), u"300"_s);
    EXPECT_DOUBLE_EQ(b.value(2).toDouble(), 310);
    EXPECT_DOUBLE_EQ(b.value(3).toDouble(), 300);
    EXPECT_DOUBLE_EQ(b.value(4).toDouble(), 10);
    EXPECT_DOUBLE_EQ(b.value(5).toDouble(), 6.2);
    EXPECT_DOUBLE_EQ(b.value(6).toDouble(), 0.31);
    EXPECT_EQ(b.value(7).toString(),
              u" Título: 1520 1 R$100,00 Título: 1520 2 R$100,00 Título: 1520 3 R$100,00"_s);
    EXPECT_EQ(b.value(8).toDate(), QDate(2024, 5, 10));
    EXPECT_EQ(b.value(9).toInt(), 10);
    EXPECT_FALSE(b.next());
    // waits in the batch until the run prints it
    EXPECT_EQ(f.ry->Lote().ListadeBoletos.size(), 1u);
    EXPECT_TRUE(e.ImprimeLoteBoletos());
    EXPECT_EQ(f.ry->impressos.size(), 1u);
}

TEST(EmissaoBoletos, AFailureAtTheInstalmentLinkLeavesNoBoletoAndTheCountersAsTheyWere)
{
    EmissaoFixture f;
    ScriptedMessages boxes;
    std::optional<tarvo::testing::FalhaAoGravar> falha;
    falha.emplace(f.db, u"CR_PARCELAS"_s, u"parcela bloqueada"_s,
                  tarvo::testing::FalhaAoGravar::Altera);
    const ResultadoEmissao r =
        f.emissao().ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s);
    falha.reset();
    EXPECT_EQ(r, ResultadoEmissao::Recusado);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(u"Erro ao atualizar valores no boleto emitido"
                                                  " (por data de emissão)! Msg.Original: "_s))
        << boxes.texts().first().toStdString();
    EXPECT_TRUE(boxes.texts().first().contains(u"parcela bloqueada"_s));
    EXPECT_EQ(f.boletos(), 0);
    EXPECT_EQ(f.nossoNumero(), 300);
    EXPECT_EQ(f.bolIds(), (QList<qint64>{0, 0, 0}));
    EXPECT_TRUE(f.ry->Lote().ListadeBoletos.empty());
}

namespace {

// The older CobreBem wallet 17, filled straight into a recording account.
struct CobreBemFixture : EmissaoFixture {
    collection::ContaCobreBemGravador *conta = nullptr;
    CobreBemFixture()
    {
        auto c = std::make_unique<collection::ContaCobreBemGravador>();
        conta = c.get();
        dm.InstalaMotores(std::make_unique<collection::MotorCobreBem>(std::move(c)), nullptr,
                          nullptr);
        db.exec(u"UPDATE CB_CARCOB SET TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'N'"_s);
    }
    ResultadoEmissao emite(const QString &banco = u"001"_s, const QString &carteira = u"17"_s)
    {
        BoletoEmissao b = lista(2).first();
        return emissao().ImprimeBoletosPorCodCli(b, banco, carteira);
    }
    QVariant documento(const QString &propriedade) const
    {
        return conta->Documento(0).Valor(propriedade);
    }
};

} // namespace

TEST(EmissaoBoletosCobreBem, TheProtestLineComesFirstThenTheTextAfterTheMarker)
{
    CobreBemFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"UPDATE CB_CARCOB SET TEXTOINSTCAIXA = 'NAOGERMSGPROTESTO=PROTESTAR APOS 3 DIAS',"
              " DIAS_PROTESTO_IMP = 5, TEXTO_PROTESTO = 'SUJEITO A PROTESTO EM'"_s);
    ASSERT_EQ(f.emite(), ResultadoEmissao::Emitido) << boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(f.documento(u"PadroesBoleto.InstrucoesCaixa"_s).toString(),
              u"SUJEITO A PROTESTO EM 16/03/2024\rPROTESTAR APOS 3 DIAS\r"_s);
    EXPECT_TRUE(f.conta->registro.contains(u"Documento[0].NaoGerarMensagemProtesto=true"_s));
    EXPECT_TRUE(f.documento(u"PadroesBoleto.Demonstrativo"_s)
                    .toString()
                    .endsWith(u"<br>SUJEITO A PROTESTO EM 16/03/2024"_s));
    // the stored demonstrative keeps the customer and instalment parts only
    EXPECT_EQ(f.db.scalar(u"SELECT TEXTO_DEMONSTRATIVO FROM CB_BOLETOCOBRANCA"_s).toString(),
              u" Título: 1520 1 R$100,00"_s);
    EXPECT_EQ(f.documento(u"NumeroDocumento"_s).toString(), u"300"_s);
    EXPECT_EQ(f.bolIds(), (QList<qint64>{300, 0, 0}));
    EXPECT_EQ(f.nossoNumero(), 301);
    const QStringList &log = f.conta->registro;
    ASSERT_TRUE(log.contains(u"ImprimeBoletos"_s));
    EXPECT_EQ(log.last(), u"Desconecta"_s);
    EXPECT_LT(log.indexOf(u"Conecta"_s), log.indexOf(u"ImprimeBoletos"_s));
}

TEST(EmissaoBoletosCobreBem, ThePayerDocumentIsReadFromItsDigits)
{
    struct Caso {
        QString documento;
        QString propriedade;
        QString valor;
    };
    for (const Caso &c : {Caso{u"123.456.789-09"_s, u"CPFSacado"_s, u"12345678909"_s},
                          Caso{u"11444777000161"_s, u"CNPJSacado"_s, u"11444777000161"_s}}) {
        SCOPED_TRACE(c.documento.toStdString());
        CobreBemFixture f;
        ScriptedMessages boxes;
        f.db.exec(u"UPDATE TCLIENTES SET CNPJ = ?"_s, {c.documento});
        ASSERT_EQ(f.emite(), ResultadoEmissao::Emitido);
        EXPECT_EQ(f.documento(c.propriedade).toString(), c.valor);
        EXPECT_FALSE(f.conta->Documento(0).Propriedades().contains(
            c.propriedade == u"CPFSacado"_s ? u"CNPJSacado"_s : u"CPFSacado"_s));
    }
}

TEST(EmissaoBoletosCobreBem, Bank748MarksTheXAndTakesOnlyItsOwnSecondOption)
{
    struct Caso {
        const char *conf2;
        bool outroDado;
    };
    for (const Caso &c : {Caso{"2", false}, Caso{"1", true}, Caso{" 3 ", true}}) {
        SCOPED_TRACE(c.conf2);
        CobreBemFixture f;
        ScriptedMessages boxes;
        f.db.exec(u"UPDATE CB_CARCOB SET COD_BAN = '748', OUT_DAD_CONF2 = ?"
                  " WHERE COD_CAR = '17'"_s,
                  {QString::fromLatin1(c.conf2)});
        ASSERT_EQ(f.emite(u"748"_s), ResultadoEmissao::Emitido)
            << boxes.texts().join(u'|').toStdString();
        EXPECT_TRUE(
            f.conta->registro.contains(u"Documento[0].MeusDados.NumeroBancoXMaiusculo=X"_s));
        EXPECT_EQ(!f.conta->Valor(u"OutroDadoConfiguracao2"_s).isNull(), c.outroDado);
    }
}

TEST(EmissaoBoletosCobreBem, AMissingWalletIsRefusedWithoutAnEmptyTransaction)
{
    CobreBemFixture f;
    ScriptedMessages boxes;
    EXPECT_EQ(f.emite(u"001"_s, u"99"_s), ResultadoEmissao::Recusado);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não há configurações de Carteira de Cobrança "
                                         "disponíveis para o Banco e a Carteira informados!"_s});
    EXPECT_TRUE(f.conta->registro.isEmpty());
    EXPECT_EQ(f.boletos(), 0);
}

TEST(EmissaoBoletos, TwoWorkstationsIssuingOnOneWalletNeverShareANossoNumero)
{
    if (!TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    EmissaoFixture f;
    ScriptedMessages boxes;
    constexpr int porEstacao = 8;
    for (int t = 2000; t < 2002; ++t) {
        f.titulo(t, u"E"_s);
        for (int p = 1; p <= porEstacao; ++p)
            f.parcela(t, p, QDate(2024, 3, p));
    }
    const db::ConnectionSettings settings = f.t.settings();
    std::atomic<int> emitidos{0};
    const auto estacao = [&](int titulo) {
        auto db = db::Database::open(settings, u"estacao"_s);
        collection::TdmCobranca dm(*db);
        dm.InstalaMotores(
            nullptr, nullptr,
            std::make_unique<MotorBoletoGravador>(tarvo::collection::TipoMotorBoleto::Ry));
        Tdm_crp crp(*db);
        db::Dataset filiais(*db);
        filiais.setSql(u"SELECT * FROM TDIVISAO WHERE COD_EMP = 1"_s);
        filiais.Open();
        FiltroEmissaoBoletos filtro;
        filtro.empresa = 1;
        filtro.agrupamento = 2;
        EmissaoBoletos e(dm, crp, filiais, 1);
        for (const BoletoEmissao &b : PesquisaBoletosEmitir(*db, filtro))
            if (b.linha.titulo == titulo &&
                e.EmiteBoletoNovaGeracao(b, u"001"_s, u"17"_s) == ResultadoEmissao::Emitido)
                ++emitidos;
    };
    std::thread a(estacao, 2000);
    std::thread b(estacao, 2001);
    a.join();
    b.join();
    EXPECT_EQ(emitidos.load(), 2 * porEstacao);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(DISTINCT NOSSONUMERO) FROM CB_BOLETOCOBRANCA"_s).toInt(),
              2 * porEstacao);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(DISTINCT BOLID) FROM CR_PARCELAS WHERE TITULO >= 2000"_s)
                  .toInt(),
              2 * porEstacao);
    EXPECT_EQ(f.nossoNumero(), 300 + 2 * porEstacao);
}

TEST(EmissaoBoletosTitulo, TheTitlesOwnWalletIsUsedAndTheBoletoPrintsAtOnce)
{
    EmissaoFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"UPDATE CB_CARCOB SET VLR_CUSEMIBOL = 2.5, VLR_MINCUSEMI = 1000"
              " WHERE COD_CAR = '17'"_s);
    // "N": the arguments "0", "0" do not count
    EXPECT_EQ(f.emissao().ImprimirBoletoPorTitulo(1, 1520, u"NF  "_s, 2, u"1"_s, u"0"_s, u"0"_s),
              ResultadoEmissao::Emitido);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.bolIds(), (QList<qint64>{0, 300, 0}));
    EXPECT_DOUBLE_EQ(
        f.db.scalar(u"SELECT VR_CUSEMIBOL FROM CR_PARCELAS WHERE PARCELA = 2"_s).toDouble(), 2.5);
    EXPECT_EQ(f.db.scalar(u"SELECT TEXTO_DEMONSTRATIVO FROM CB_BOLETOCOBRANCA"_s).toString(),
              u" Título: 1520 2 R$100,00"_s);
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    EXPECT_TRUE(f.ry->Lote().ListadeBoletos.empty());
    // paid or already issued: nothing, silently
    EXPECT_EQ(f.emissao().ImprimirBoletoPorTitulo(1, 1520, u"NF"_s, 2, u"1"_s, u"0"_s, u"0"_s),
              ResultadoEmissao::Recusado);
    EXPECT_EQ(f.emissao().ImprimirBoletoPorTitulo(1, 1520, u"NF"_s, 4, u"1"_s, u"0"_s, u"0"_s),
              ResultadoEmissao::Recusado);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(f.boletos(), 1);
}

TEST(EmissaoBoletosTitulo, ANewGenerationWalletWithoutEngineStoresNothing)
{
    EmissaoFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"UPDATE CB_CARCOB SET NOVA_GERACAO = 'S', TIPO_IMPRESSAO = 'X'"_s);
    EXPECT_EQ(f.emissao().ImprimirBoletoPorTitulo(1, 1520, u"NF"_s, 1, u"1"_s, u"0"_s, u"0"_s),
              ResultadoEmissao::Recusado);
    EXPECT_EQ(boxes.texts(), QStringList{u"ATENÇÃO! Boleto NÃO gerado! Carteira de cobrança não "
                                         "possui tipo de impressão configurado (AC/CO)! Entre em "
                                         "contato com o Suporte Técnico!"_s});
    EXPECT_EQ(f.boletos(), 0);
    EXPECT_EQ(f.nossoNumero(), 300);
}

TEST(EmissaoBoletosTitulo, DirectCobreBemTakesTheTitlesMessageInPlaceOfTheWalletsText)
{
    CobreBemFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"UPDATE CB_CARCOB SET TEXTOINSTCAIXA = 'NAOGERMSGPROTESTO=NAO RECEBER APOS 30"
              " DIAS', NUM_TIT_BOLETO = 'S', VLR_JUROS = 3"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET MSG_BOLETO = 'PAGAVEL EM QUALQUER BANCO' WHERE"
              " PARCELA = 1"_s);
    EXPECT_EQ(f.emissao().ImprimirBoletoPorTitulo(1, 1520, u"NF"_s, 1, u"1"_s, u"0"_s, u"0"_s),
              ResultadoEmissao::Emitido);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.documento(u"PadroesBoleto.InstrucoesCaixa"_s).toString(),
              u"PAGAVEL EM QUALQUER BANCO\r"_s);
    EXPECT_EQ(f.documento(u"NaoGerarMensagemProtesto"_s).toBool(), true);
    QSqlQuery q = f.db.exec(u"SELECT TEXTO_INSTCAIXA, SEUNUMERO, VLR_JUROSMORA"
                            " FROM CB_BOLETOCOBRANCA"_s);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), u"PAGAVEL EM QUALQUER BANCO"_s);
    // no title-number option on this path
    EXPECT_EQ(q.value(1).toString().trimmed(), u"300"_s);
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), f.documento(u"ValorJurosDiaAtraso"_s).toDouble());
    EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 0.1);
}

TEST(EmissaoBoletos, ADuplicateNossoNumeroStopsBeforeAnythingIsStored)
{
    EmissaoFixture f;
    ScriptedMessages boxes;
    f.db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, FLAG) VALUES (1, 300, '0')"_s);
    EXPECT_EQ(f.emissao().ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s),
              ResultadoEmissao::Recusado);
    EXPECT_EQ(boxes.texts(), QStringList{u"Não foi possível emitir o boleto, já existe boleto com "
                                         "o mesmo número que está para ser impresso. Entre em "
                                         "contato com o suporte técnico antes de tentar "
                                         "novamente!"_s});
    EXPECT_EQ(f.boletos(), 1);
    EXPECT_EQ(f.nossoNumero(), 300);
    EXPECT_EQ(f.bolIds(), (QList<qint64>{0, 0, 0}));
}

TEST(EmissaoBoletos, APrintFailureAfterTheCommitKeepsTheBoleto)
{
    EmissaoFixture f(false); // the program's own engine, on an empty layout file
    ScriptedMessages boxes;
    EmissaoBoletos e = f.emissao();
    ASSERT_EQ(e.ImprimeBoletosPorCodCli(f.lista().first(), u"001"_s, u"17"_s),
              ResultadoEmissao::Emitido);
    EXPECT_FALSE(e.ImprimeLoteBoletos());
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().startsWith(
        u"Erro ao gerar o boleto 300 em tela! Salve esta mensagem e entre em contato com o "
        "suporte técnico! Msg.Original: "_s));
    EXPECT_EQ(f.boletos(), 1);
    EXPECT_EQ(f.bolIds(), (QList<qint64>{300, 300, 300}));
    EXPECT_TRUE(f.dm.RyBoleto().Lote().ListadeBoletos.empty());
}

// The company's open instalments of a customer among its 3,000 of twenty sellers, never
// analysed: the list of boletos to issue reads each instalment's customer by the customer's
// whole key, in the first run's plan and the reused one, never through the sellers' index (one
// entry a seller, shallower than the key's) with all the company's customers read for each.
TEST(EmissaoBoletos, TheListReadsEachCustomerByItsKeyAmongThousandsNeverAnalysed)
{
    EmissaoFixture f;
    f.db.exec(u"WITH RECURSIVE N (X) AS (SELECT 11 UNION ALL SELECT X + 1 FROM N WHERE X < 3000)"
              " INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, VENDEDOR)"
              " SELECT 1, X, 'CLIENTE ' || X, X % 20 FROM N"_s);
    db::StatementRecorder gravador;
    f.db.setStatementRecorder(&gravador);
    const QList<BoletoEmissao> l = f.lista();
    f.db.setStatementRecorder(nullptr);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.first().linha.cliRazSoc, u"MERCADO BOM PRECO"_s);
    tarvo::testing::ReportScans(
        tarvo::testing::ScansWhenFreshAtAnySize(f.db, gravador.statements(), {u"TCLIENTES"_s},
                                                tarvo::testing::PlanRuns::AlsoGeneric),
        "instalments' customers");
}
