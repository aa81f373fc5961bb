// Voiding a range of NF-e numbers at the authority: the justification's length, the stored
// range, the answer file and the portal posting on a grant, the reservation that an issued
// number refuses and an invoice numbered at the same time never crosses (two PostgreSQL
// connections), and the allocator that steps past voided numbers.

#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/two_workstations.h"
#include "invoicing/numeracao_nf.h"
#include "nfe/inutilizacao_nfe.h"
#include "nfe/nfe_velnora.h"
#include "nfe/tdm_nfe.h"
#include "nfe/tests/nfe_generation_support.h"
#include "nfe/tests/support/nfe_fiscal_fixture.h"
#include "nfe/tests/support/nfe_util_double.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

const QString kJustificativa = u"NUMERACAO PULADA POR FALHA"_s;

struct LogInutilizacao final : LogCancelamentoNFe {
    QStringList linhas;
    void AdicionaLinha(const QString &texto, Qt::GlobalColor) override { linhas << texto; }
};

struct PortalGravado final : ClienteVelnora {
    std::shared_ptr<QList<DocumentoVelnora>> postagens;
    QString InserirDocumento(const DocumentoVelnora &documento) override
    {
        postagens->append(documento);
        return u"Sucesso!"_s;
    }
};

struct Inutilizacao {
    QTemporaryDir pasta;
    NfeFiscalFixture f{pasta.path()};
    NFeUtilRoteirizado componente;
    tarvo::testing::ScriptedMessages caixas;
    TdmNFe dm{f.db()};
    LogInutilizacao log;
    std::shared_ptr<QList<DocumentoVelnora>> postagens =
        std::make_shared<QList<DocumentoVelnora>>();

    Inutilizacao()
    {
        db::Database &d = f.db();
        QDir(pasta.path()).mkpath(u"inutilizacao"_s);
        d.exec(u"UPDATE NFE_PARAMETROS SET PATHXML_INUTILIZACAO = ?"_s, {pastaInut()});
        d.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
               " PRODUTO) VALUES ('Nota Fiscal', 2, 7, 'Inutilizar NFe', 'S', 'S', 1)"_s);
        d.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
               " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 7, 'Nota Fiscal', 2, 7, 'S', 'N', 'N')"_s);
        db::TRyApplicationContext::SetConnections(&d);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        usuario.name = u"ANA SOUZA"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        auto lista = postagens;
        instalaClienteVelnora([lista] {
            auto cliente = std::make_unique<PortalGravado>();
            cliente->postagens = lista;
            return cliente;
        });
    }
    ~Inutilizacao()
    {
        instalaClienteVelnora({});
        db::TRyApplicationContext::ResetForTesting();
    }

    QString pastaInut() const { return pasta.path() + u"/inutilizacao/"_s; }
    EntradaInutilizacaoNFe entrada(const QString &inicial = u"101"_s,
                                   const QString &final = u"105"_s) const
    {
        EntradaInutilizacaoNFe e;
        e.filial = u"1"_s;
        e.nomeFilial = u"Distribuidora Teste Ltda"_s;
        e.cnpj = u"12345678000195"_s;
        e.certificado = u" EMPRESA TESTE LTDA:12345678000195 "_s;
        e.ano = u"26"_s;
        e.serie = u"1"_s;
        e.numeroInicial = inicial;
        e.numeroFinal = final;
        e.justificativa = kJustificativa;
        return e;
    }
    ResultadoInutilizacao executa(const EntradaInutilizacaoNFe &e)
    {
        return ExecutaInutilizacaoNFe(dm, log, e);
    }
    int faixas(const char *situacao = "C")
    {
        return f.db()
            .scalar(u"SELECT COUNT(*) FROM NF_INUTILIZACAO_DADOS WHERE INUT_SITUACAO = ?"_s,
                    {QString::fromLatin1(situacao)})
            .toInt();
    }
    int chamadas()
    {
        int n = 0;
        for (const QString &c : componente.roteiro().chamadas)
            n += c.startsWith(u"InutilizaNumeracao("_s);
        return n;
    }
};

} // namespace

TEST(InutilizacaoNFe, TheJustificationCountsItsLengthAsTyped)
{
    struct Caso {
        QString texto;
        QString recusa;
    };
    const Caso casos[] = {
        {QString(14, u'A'), u"A justificativa deve ter no mínimo 15 caracteres!"_s},
        {u" "_s + QString(13, u'A'), u"A justificativa deve ter no mínimo 15 caracteres!"_s},
        {QString(15, u'A'), QString()},
        {u"  "_s + QString(13, u'A'), QString()},
        {QString(255, u'A'), QString()},
        {QString(256, u'A'), u"A justificativa deve ter no máximo 255 caracteres !"_s},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(RecusaJustificativaInutilizacao(c.texto), c.recusa) << c.texto.size();

    Inutilizacao t;
    EntradaInutilizacaoNFe curta = t.entrada();
    curta.justificativa = QString(14, u'A');
    EXPECT_EQ(t.executa(curta).foco, FocoInutilizacao::Justificativa);
    EXPECT_EQ(t.caixas.last().text, u"A justificativa deve ter no mínimo 15 caracteres!"_s);
    EXPECT_EQ(t.chamadas(), 0);
    EXPECT_EQ(t.faixas("R") + t.faixas("C"), 0);

    EntradaInutilizacaoNFe certa = t.entrada();
    certa.justificativa = QString(15, u'A');
    t.caixas.answerYes();
    EXPECT_TRUE(t.executa(certa).concedida);
    EXPECT_EQ(t.chamadas(), 1);
}

TEST(InutilizacaoNFe, AGrantStoresTheRangeWritesTheAnswerAndPostsIt)
{
    Inutilizacao t;
    t.f.db().exec(u"UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S', URL_WSVELNORA = ?"_s,
                  {u"http://127.0.0.1:1/velnora"_s});
    t.caixas.answerYes();
    const ResultadoInutilizacao r = t.executa(t.entrada());
    EXPECT_TRUE(r.concedida);

    EXPECT_EQ(t.componente.roteiro().chamadas.last(),
              u"InutilizaNumeracao(SP|1|35|26|12345678000195|55|1|101|105|"_s + kJustificativa +
                  u")"_s);
    db::Database &d = t.f.db();
    ASSERT_EQ(t.faixas(), 1);
    EXPECT_EQ(t.faixas("R"), 0);
    QSqlQuery linha = d.exec(
        u"SELECT INUT_NUM_INICIAL, INUT_NUM_FINAL, INUT_PROTOCOLO, INUT_DTHR_PROTOCOLO,"
        " INUT_COD_USUARIO, INUT_NOME_USUARIO, INUT_UF, INUT_DADOS_TITCERTIF FROM"
        " NF_INUTILIZACAO_DADOS"_s);
    ASSERT_TRUE(linha.next());
    EXPECT_EQ(linha.value(0).toString(), u"101"_s);
    EXPECT_EQ(linha.value(1).toString(), u"105"_s);
    EXPECT_EQ(linha.value(2).toString(), u"135260000000099"_s);
    EXPECT_EQ(db::toDateTime(linha.value(3)),
              QDateTime(QDate(2026, 12, 16), QTime(21, 5, 10)));
    EXPECT_EQ(linha.value(4).toInt(), 7);
    EXPECT_EQ(linha.value(5).toString(), u"ANA SOUZA"_s);
    EXPECT_EQ(linha.value(6).toString().trimmed(), u"35"_s);
    EXPECT_EQ(linha.value(7).toString(), u"EMPRESA TESTE LTDA:12345678000195"_s);

    QFile arquivo(t.pastaInut() + u"RETINUT_101_105.xml"_s);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray conteudo = arquivo.readAll();
    EXPECT_TRUE(conteudo.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" ?><retInutNFe"));

    ASSERT_EQ(t.postagens->size(), 1);
    const DocumentoVelnora &doc = t.postagens->first();
    EXPECT_EQ(doc.status, u"4"_s);
    EXPECT_EQ(doc.inutilizacaoInicio, 101);
    EXPECT_EQ(doc.inutilizacaoFinal, 105);
    EXPECT_EQ(doc.protocolo, u"135260000000099"_s);
    EXPECT_EQ(doc.arquivo, arquivo.fileName());
    EXPECT_EQ(t.log.linhas.last(),
              u"**** Inutilização do número 101 à 105 da NFe efetuada com sucesso! ****"_s);
}

TEST(InutilizacaoNFe, AnExistingAnswerFileMeansVoidedBeforeAndNothingIsPosted)
{
    Inutilizacao t;
    t.f.db().exec(u"UPDATE NFE_PARAMETROS SET VELNORA_ATIVA = 'S'"_s);
    {
        QFile antigo(t.pastaInut() + u"RETINUT_101_105.xml"_s);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("antigo");
    }
    t.caixas.answerYes();
    EXPECT_TRUE(t.executa(t.entrada()).concedida);
    EXPECT_EQ(t.faixas(), 1);
    EXPECT_TRUE(t.postagens->isEmpty());
    EXPECT_EQ(t.log.linhas.last(), u"**** Inutilização do número 101 à 105 da NFe já foi "
                                   "efetuada anteriormente! ****"_s);
    QFile antigo(t.pastaInut() + u"RETINUT_101_105.xml"_s);
    ASSERT_TRUE(antigo.open(QIODevice::ReadOnly));
    EXPECT_EQ(antigo.readAll(), QByteArray("antigo"));
}

TEST(InutilizacaoNFe, RefusedOrFailedRequestsFreeTheReservation)
{
    Inutilizacao t;
    t.componente.roteiro().inutilizacaoStatus = 241;
    t.componente.roteiro().inutilizacaoMensagem = u"Rejeição: Um número da faixa já foi utilizado"_s;
    t.caixas.answerYes();
    EXPECT_FALSE(t.executa(t.entrada()).concedida);
    EXPECT_EQ(t.faixas("R") + t.faixas("C"), 0);
    EXPECT_EQ(t.log.linhas.last(), u"**** Erro na chamada do WS...\r\rRejeição: Um número da faixa"
                                   " já foi utilizado ****"_s);
    EXPECT_FALSE(QFile::exists(t.pastaInut() + u"RETINUT_101_105.xml"_s));

    // Freed, the same range can be asked again.
    t.componente.roteiro().inutilizacaoStatus = 102;
    t.caixas.answerYes();
    EXPECT_TRUE(t.executa(t.entrada()).concedida);
    EXPECT_EQ(t.faixas(), 1);
}

TEST(InutilizacaoNFe, ARangeMeetingAnIssuedNumberOrAStoredRangeIsRefusedBeforeSending)
{
    Inutilizacao t;
    FixtureInvoice autorizada = notaCom(1);
    autorizada.nf = 103;
    const int lanc = t.f.addInvoice(autorizada);
    t.f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '5', NFE_STATUS = '0' WHERE COD_LANC = ?"_s,
                  {lanc});
    t.caixas.answerYes();
    EXPECT_FALSE(t.executa(t.entrada()).concedida);
    EXPECT_EQ(t.caixas.last().text, u"A NFe número 103 da série 1 está em processamento, "
                                    "autorizada, denegada ou cancelada e não pode ser "
                                    "inutilizada."_s);
    EXPECT_EQ(t.chamadas(), 0);
    EXPECT_EQ(t.faixas("R") + t.faixas("C"), 0);

    // A number only numbered (situation '0') may be voided once the question names it; the
    // range is then stored once.
    t.f.db().exec(u"UPDATE NF_LANC SET NFE_SITUACAO = '0', NFE_STATUS = NULL"_s);
    t.caixas.answerYes();
    EXPECT_TRUE(t.executa(t.entrada()).concedida);
    EXPECT_TRUE(t.caixas.texts().join(u'|').contains(
        u"\rNFe numeradas e não autorizadas no intervalo, a estornar no ERP depois: 103.\rConfirma?"_s))
        << t.caixas.texts().join(u'|').toStdString();
    t.caixas.answerYes();
    EXPECT_FALSE(t.executa(t.entrada(u"105"_s, u"110"_s)).concedida);
    EXPECT_EQ(t.caixas.last().text, u"O intervalo de 105 a 110 alcança a inutilização já "
                                    "registrada de 101 a 105 da série 1."_s);
    EXPECT_EQ(t.chamadas(), 1);
    EXPECT_EQ(t.faixas(), 1);
}

// An invoice numbered, or rejected, after the user was asked is live: the reservation takes only
// the numbers the question named.
TEST(InutilizacaoNFe, OnlyTheInvoicesTheQuestionNamedGoWithTheRange)
{
    Inutilizacao t;
    db::Database &d = t.f.db();
    for (const auto &[nf, situacao] : {std::pair{102, "0"}, std::pair{104, "6"}}) {
        FixtureInvoice n = notaCom(1);
        n.nf = nf;
        d.exec(u"UPDATE NF_LANC SET NFE_SITUACAO = ?, NFE_STATUS = NULL WHERE COD_LANC = ?"_s,
               {QString::fromLatin1(situacao), t.f.addInvoice(n)});
    }
    EXPECT_EQ(NotasSemVereditoNaFaixa(d, 1, 1, u"1"_s, 101, 105), (QList<int>{102, 104}));
    EXPECT_EQ(ReservaFaixaInutilizacao(d, 1, 1, u"1"_s, 101, 105, {102}),
              u"A NFe número 104 da série 1 foi numerada em uma nota fiscal que não constava da"
              " confirmação e não pode ser inutilizada."_s);
    EXPECT_EQ(ReservaFaixaInutilizacao(d, 1, 1, u"1"_s, 101, 105),
              u"A NFe número 102 da série 1 foi numerada em uma nota fiscal que não constava da"
              " confirmação e não pode ser inutilizada."_s);
    EXPECT_EQ(t.faixas("R"), 0);
    EXPECT_EQ(ReservaFaixaInutilizacao(d, 1, 1, u"1"_s, 101, 105, {102, 104}), QString());
    EXPECT_EQ(t.faixas("R"), 1);
}

TEST(InutilizacaoNFe, AFailureStoringTheGrantedRangeIsReportedAndTheAnswerKept)
{
    Inutilizacao t;
    // The reservation is written; the granted range's confirmation is refused.
    tarvo::testing::FalhaAoGravar falha(t.f.db(), u"NF_INUTILIZACAO_DADOS"_s, u"disco cheio"_s,
                                        tarvo::testing::FalhaAoGravar::Altera);
    t.caixas.answerYes();
    const ResultadoInutilizacao r = t.executa(t.entrada());
    falha.encerra();

    EXPECT_TRUE(r.concedida);
    const QString esperado = u"Erro ao gravar a inutilização do número 101 à 105 na base de "
                             "dados!\rMsg. Orig.: "_s;
    const auto relatado = [&esperado](const QStringList &textos) {
        for (const QString &t : textos)
            if (t.startsWith(esperado) && t.contains(u"disco cheio"_s))
                return true;
        return false;
    };
    EXPECT_TRUE(relatado(t.caixas.texts())) << t.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(relatado(t.log.linhas));
    // The numbers are voided at the authority: they stay out of the allocator's reach.
    EXPECT_EQ(t.faixas("R"), 1);
    EXPECT_TRUE(QFile::exists(t.pastaInut() + u"RETINUT_101_105.xml"_s));
}

TEST(InutilizacaoNFe, TheRangeKeyRefusesASecondCopy)
{
    Inutilizacao t;
    const PRC_ERP_INSERE_DADOS_INUTNFE_Args faixa{.PCOD_EMP = 1,
                                                  .PCOD_DIV = 1,
                                                  .PSERIE = u"1"_s,
                                                  .PNUM_INICIAL = u"101"_s,
                                                  .PNUM_FINAL = u"105"_s};
    PRC_ERP_INSERE_DADOS_INUTNFE(t.f.db(), faixa);
    EXPECT_THROW(PRC_ERP_INSERE_DADOS_INUTNFE(t.f.db(), faixa), std::exception);
    EXPECT_EQ(t.faixas(), 1);
}

TEST(InutilizacaoNFe, TheAllocatorStepsPastVoidedAndReservedRanges)
{
    Inutilizacao t;
    db::Database &d = t.f.db();
    d.exec(u"UPDATE NF_CFG_P SET NF = 100"_s);
    ASSERT_TRUE(ReservaFaixaInutilizacao(d, 1, 1, u"1"_s, 101, 105).isEmpty());
    ASSERT_TRUE(ReservaFaixaInutilizacao(d, 1, 1, u"1"_s, 106, 106).isEmpty());
    {
        db::Transaction tx(d);
        EXPECT_EQ(invoicing::ReservaNumeroNF(d, 1, 1).numero, 107);
    }
    LiberaFaixaInutilizacao(d, 1, 1, u"1"_s, 106);
    db::Transaction tx(d);
    EXPECT_EQ(invoicing::ReservaNumeroNF(d, 1, 1).numero, 106);
}

TEST(InutilizacaoNFe, AnInvoiceNumberedMeanwhileNeverTakesANumberOfTheRange)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Inutilizacao t;
    db::Database &d = t.f.db();
    d.exec(u"UPDATE NF_CFG_P SET NF = 100"_s);
    const db::ConnectionSettings settings = t.f.testDatabase().settings();

    // The second workstation numbers an invoice while the range is being reserved.
    db::Transaction tx(d);
    invoicing::NumeroNFReservado bloqueio = invoicing::ReservaNumeroNF(d, 1, 1);
    ASSERT_EQ(bloqueio.numero, 101);
    int numero = 0;
    std::thread segunda([&] {
        auto outra = db::Database::open(settings, u"segunda_estacao"_s);
        db::Transaction tx2(*outra);
        const invoicing::NumeroNFReservado r = invoicing::ReservaNumeroNF(*outra, 1, 1);
        invoicing::GravaNumeroNF(*outra, r);
        tx2.commit();
        numero = r.numero;
    });
    EXPECT_TRUE(ReservaFaixaInutilizacao(d, 1, 1, u"1"_s, 101, 105).isEmpty());
    tx.commit();
    segunda.join();
    EXPECT_EQ(numero, 106);
}

// One desk numbers invoices 101, 102, … one transaction each, as the billing run does, while
// another reserves ranges of five over the same numbers: every range that is reserved holds no
// invoice's number, and every invoice number is outside every reserved range.
TEST(InutilizacaoNFe, TheAllocatorAndTheVoidingNeverShareANumber)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Inutilizacao t;
    db::Database &d = t.f.db();
    d.exec(u"UPDATE NF_CFG_P SET NF = 100"_s);
    constexpr int notas = 30;
    tarvo::testing::onTwoWorkstations(t.f.testDatabase(), u"inutilizacao"_s,
                                      [&](int w, db::Database &conn) {
        if (w == 0) {
            for (int n = 0; n < notas; ++n) {
                db::Transaction tx(conn);
                const invoicing::NumeroNFReservado r = invoicing::ReservaNumeroNF(conn, 1, 1);
                conn.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE,"
                          " NFE_SITUACAO) VALUES (1, 1, ?, ?, '1', '0')"_s,
                          {9000 + n, r.numero});
                invoicing::GravaNumeroNF(conn, r);
                tx.commit();
            }
        } else {
            for (int inicio = 101; inicio < 101 + 2 * notas; inicio += 5)
                ReservaFaixaInutilizacao(conn, 1, 1, u"1"_s, inicio, inicio + 4);
        }
    });
    EXPECT_EQ(d.scalar(u"SELECT COUNT(DISTINCT NF) FROM NF_LANC WHERE COD_LANC >= 9000"_s).toInt(),
              notas);
    EXPECT_EQ(d.scalar(u"SELECT COUNT(*) FROM NF_LANC N JOIN NF_INUTILIZACAO_DADOS I ON"
                       " I.INUT_COD_EMP = N.COD_EMP AND I.INUT_COD_DIV = N.COD_DIV"
                       " AND I.INUT_SERIE = N.SERIE AND N.NF BETWEEN I.INUT_INICIO AND I.INUT_FIM"_s)
                  .toInt(),
              0);
    EXPECT_GT(d.scalar(u"SELECT COUNT(*) FROM NF_INUTILIZACAO_DADOS"_s).toInt(), 0);
}
