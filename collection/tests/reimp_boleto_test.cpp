#include "collection/reimp_boleto.h"

#include "collection/conta_cobrebem.h"
#include "collection/motor_boleto.h"
#include "collection/motor_cobrebem.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/retorno_caixa.h"
#include "collection/tests/reimp_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using tarvo::testing::ScriptedMessages;
using namespace Qt::StringLiterals;

namespace {

struct Fixture : reimp_fixture::ReimpFixture {
    ScriptedMessages boxes;
    db::Dataset reimpressao{&db, db::Dataset::Kind::Client};

    explicit Fixture(bool gravadores = true) : ReimpFixture(gravadores)
    {
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
    }

    // The typed document number reprinted the way the reprint window does it.
    bool reimprime(const QString &digitado, bool email, const QString &base = QString(),
                   EnvioReimpressao *envio = nullptr)
    {
        AbreBoletoReimpressao(dm, 1, ObtemNossoNumeroPorSeuNumero(db, 1, digitado), reimpressao);
        ReimpressaoBoletos r(dm, crp, filiais, 1, base);
        const bool ok = r.ImprimeBoletos(reimpressao, email);
        if (envio)
            *envio = r.Envio();
        return ok;
    }
    QString arquivo(const char *nome) const
    {
        return pastaBoletos + u'/' + QString::fromLatin1(nome);
    }
};

QString conteudoArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A document number used by boletos 99 and 100 reprints 100, through the wallet's engine, with
// the payer's address stored in the boleto, and writes nothing anywhere.
TEST(ReimpressaoBoletos, ReprintsTheGreatestNumberOnScreenAndWritesNothing)
{
    Fixture f;
    const auto antes = f.conteudo();
    ASSERT_TRUE(f.reimprime(u"1520/3"_s, false));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.ry->impressos.size(), 1u);
    ASSERT_EQ(f.ry->impressos[0].ListadeBoletos.size(), 1u);
    const collection::BoletoTitulo &t = f.ry->impressos[0].ListadeBoletos[0];
    EXPECT_EQ(t.SeuNumero, u"1520/3"_s);
    EXPECT_EQ(t.Sacado.Logradouro, u"RUA ANTIGA"_s);
    EXPECT_DOUBLE_EQ(t.ValorDocumento, 100.0);
    EXPECT_EQ(t.Parcela, 3);
    EXPECT_EQ(f.reimpressao.FieldByName(u"NOSSONUMERO"_s).AsInteger(), 100);
    EXPECT_EQ(f.reimpressao.FieldByName(u"PAR_BOLETO"_s).AsInteger(), 3);
    EXPECT_EQ(f.reimpressao.FieldByName(u"CLIEND"_s).AsString(), u"RUA ANTIGA"_s);
    EXPECT_EQ(f.conteudo(), antes);
}

// The wallet's own engine writes "Boleto_<n>.pdf" into DIRARQBOLETOSHTML, replacing an old one;
// a PDF that cannot be made removes the old copy and sets the failure mark.
TEST(ReimpressaoBoletos, EmailCopyIsTheEnginesPdfAndAFailureMarksIt)
{
    Fixture f;
    const auto antes = f.conteudo();
    const QString pdf = f.arquivo("Boleto_100.pdf");
    {
        QFile velho(pdf);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("antigo");
    }
    EnvioReimpressao envio;
    ASSERT_TRUE(f.reimprime(u"1520/3"_s, true, QString(), &envio));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_FALSE(envio.falha);
    EXPECT_EQ(envio.arquivo, pdf);
    EXPECT_TRUE(conteudoArquivo(pdf).startsWith(u"%PDF"_s));
    EXPECT_EQ(f.ry->pdfs, std::vector<QString>{pdf});

    f.ry->falha = u"disco cheio"_s;
    EXPECT_FALSE(f.reimprime(u"1520/3"_s, true, QString(), &envio));
    EXPECT_EQ(f.boxes.texts().value(0),
              u"Erro ao criar arquivo PDF do boleto! Msg.Original: disco cheio"_s);
    EXPECT_TRUE(envio.falha);
    EXPECT_EQ(envio.status, u"E-mail não enviado!!"_s);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(f.conteudo(), antes);
}

// A CobreBem wallet of the new generation goes through the engine filling; its e-mail copy is
// the component's page with the images made absolute against the base address.
TEST(ReimpressaoBoletos, NewGenerationCobreBemWritesItsHtmlWithAbsoluteImages)
{
    Fixture f;
    f.carteira18(u"TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'S'"_s);
    f.cobreBem->html = u"<html><img src=\"001.jpg\"><img src=\"a.gif\"><img src=\"d.gif\">"
                       "<p>MERCADO &amp; CIA</p></html>"_s;
    EnvioReimpressao envio;
    ASSERT_TRUE(f.reimprime(u"1520/3"_s, true, u"https://img.exemplo.com.br/boleto/"_s, &envio));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.ry->impressos.empty());
    EXPECT_EQ(envio.arquivo, f.arquivo("Boleto_100.html"));
    EXPECT_EQ(conteudoArquivo(envio.arquivo),
              u"<html><img src=\"https://img.exemplo.com.br/boleto/001.jpg\">"
              "<img src=\"https://img.exemplo.com.br/boleto/a.gif\">"
              "<img src=\"https://img.exemplo.com.br/boleto/d.gif\">"
              "<p>MERCADO &amp; CIA</p></html>"_s);
    EXPECT_FALSE(f.cobreBem->Conectado());
}

// Without the wallet's folder nothing is written and the second copy is not sent, whichever
// engine writes the file.
TEST(ReimpressaoBoletos, WithoutTheWalletsFolderNothingIsWritten)
{
    for (const char *set : {"TIPO_IMPRESSAO = 'Ry'", "TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'S'"}) {
        SCOPED_TRACE(set);
        Fixture f;
        f.carteira18(QString::fromLatin1(set) + u", DIRARQBOLETOSHTML = '  '"_s);
        EnvioReimpressao envio;
        EXPECT_FALSE(f.reimprime(u"1520/3"_s, true, QString(), &envio));
        EXPECT_EQ(f.boxes.texts(),
                  QStringList{u"Não existe diretório para criação dos arquivos de boleto! "
                              "Verifique o cadastro da Carteira de Cobrança correspondente."_s});
        EXPECT_TRUE(envio.falha);
        EXPECT_EQ(envio.status, u"E-mail não enviado!!"_s);
        EXPECT_TRUE(envio.arquivo.isEmpty());
        EXPECT_TRUE(QDir(f.pastaBoletos).isEmpty());
    }
}

// The refusals: each stops before the engine prints.
TEST(ReimpressaoBoletos, RefusalsStopBeforeThePrint)
{
    const struct {
        const char *digitado;
        const char *carteira;
        const char16_t *mensagem;
    } casos[] = {
        // typed as a nosso número: the cancelled boleto has no instalment any more
        {"99", nullptr, u"Não foi possível obter título vinculado ao boleto para reimpressão!"},
        // an instalment whose title is gone
        {"1700/1", nullptr, u"Não foi possível obter título vinculado ao boleto para reimpressão!"},
        {"1520/3", "TIPO_IMPRESSAO = 'LASER', NOVA_GERACAO = 'S'",
         u"ATENÇÃO! Não foi possível realizar a reimpressão do boleto. Carteira de cobrança não"
         " possui tipo de impressão configurado (ACBr/CobreBem/Ry)! Entre em contato com o"
         " Suporte Técnico!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        Fixture f;
        if (c.carteira)
            f.carteira18(QString::fromLatin1(c.carteira));
        EXPECT_FALSE(f.reimprime(QString::fromLatin1(c.digitado), false));
        EXPECT_EQ(f.boxes.texts().value(0), QString::fromUtf16(c.mensagem));
        EXPECT_TRUE(f.ry->impressos.empty());
    }
}

// Without the CobreBem and ACBr components (the installed engines) those wallets get the
// engine interface's message; the own engine's screen failure is shown with its engine's name.
TEST(ReimpressaoBoletos, EnginesNotInstalledAndScreenFailures)
{
    const struct {
        const char *carteira;
        const char16_t *mensagem;
    } casos[] = {
        {"TIPO_IMPRESSAO = 'ACBR'", u"Componente de boleto ACBr não está instalado nesta estação."},
        {"TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'S'",
         u"Componente de boleto CobreBem não está instalado nesta estação."},
        {"TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'N'",
         u"Componente de boleto CobreBem não está instalado nesta estação."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.carteira);
        Fixture f(false);
        f.carteira18(QString::fromLatin1(c.carteira));
        const auto antes = f.conteudo();
        EnvioReimpressao envio;
        EXPECT_FALSE(f.reimprime(u"1520/3"_s, true, QString(), &envio));
        EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        EXPECT_TRUE(envio.falha);
        EXPECT_TRUE(QDir(f.pastaBoletos).isEmpty());
        EXPECT_EQ(f.conteudo(), antes);
    }
    Fixture f;
    f.ry->falha = u"sem impressora"_s;
    EXPECT_FALSE(f.reimprime(u"1520/3"_s, false));
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Erro ao reimprimir o boleto em tela (Ry)! Msg.Original: sem impressora"_s});
    EXPECT_TRUE(f.dm.RyBoleto().Lote().ListadeBoletos.empty());
}

} // namespace

namespace {

// Wallet 18 of the first generation, filled straight into a recording CobreBem account.
struct PrimeiraGeracao : Fixture {
    collection::ContaCobreBemGravador *conta = nullptr;
    PrimeiraGeracao()
    {
        auto c = std::make_unique<collection::ContaCobreBemGravador>();
        conta = c.get();
        dm.InstalaMotores(std::make_unique<collection::MotorCobreBem>(std::move(c)), nullptr,
                          nullptr);
        carteira18(u"TIPO_IMPRESSAO = 'COBREBEM', NOVA_GERACAO = 'N', VLR_MULTA = 2"_s);
    }
    QVariant documento(const QString &propriedade) const
    {
        return conta->Documento(0).Valor(propriedade);
    }
};

} // namespace

// The account is filled from the stored boleto: its payer's old address, its own issue date as
// processing date, its instalment as carnet number, the demonstrative escaped; the instalment's
// message takes the wallet's cashier text's place. One print, nothing written.
TEST(ReimpressaoCobreBem, FillsTheAccountFromTheStoredBoletoAndPrintsOnce)
{
    PrimeiraGeracao f;
    f.db.exec(u"UPDATE CB_CARCOB SET TEXTOINSTCAIXA = 'Não receber após 30 dias'"
              " WHERE COD_CAR = '18'"_s);
    f.db.exec(u"UPDATE CB_BOLETOCOBRANCA SET TEXTO_DEMONSTRATIVO = 'A & B <LTDA>'"
              " WHERE NOSSONUMERO = 100"_s);
    f.db.exec(u"UPDATE CR_PARCELAS SET MSG_BOLETO = 'Pagar só em <dinheiro>' WHERE BOLID = 100"_s);
    f.db.exec(u"UPDATE TCLIENTES SET ENDERECO = 'RUA NOVA' WHERE COD_CLI = 10"_s);
    for (const char *o : {"DATA_PROCESSAMENTO", "NumeroParcelaCarnet"})
        f.db.exec(u"INSERT INTO CB_CONFIG_ADIC (COD_EMP, COD_BAN, COD_CAR, DADO_CONFIG) VALUES"
                  " (1, '001', '18', ?)"_s,
                  {QString::fromLatin1(o)});
    const auto antes = f.conteudo();
    ASSERT_TRUE(f.reimprime(u"1520/3"_s, false));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    ASSERT_EQ(f.conta->QuantidadeDocumentos(), 1);
    EXPECT_EQ(f.documento(u"NumeroDocumento"_s).toString(), u"100"_s);
    EXPECT_EQ(f.documento(u"NomeSacado"_s).toString(), u"MERCADO BOM PRECO"_s);
    EXPECT_EQ(f.documento(u"CNPJSacado"_s).toString(), u"11444777000161"_s);
    EXPECT_EQ(f.documento(u"EnderecoSacado"_s).toString(), u"RUA ANTIGA"_s);
    EXPECT_EQ(f.documento(u"DataProcessamento"_s).toString(), u"09/02/2024"_s);
    EXPECT_EQ(f.documento(u"DataVencimento"_s).toString(), u"10/05/2024"_s);
    EXPECT_DOUBLE_EQ(f.documento(u"ValorDocumento"_s).toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(f.documento(u"ValorMultaAtraso"_s).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(f.documento(u"ValorJurosDiaAtraso"_s).toDouble(), 0.1);
    EXPECT_EQ(f.documento(u"DiasProtesto"_s).toInt(), 5);
    EXPECT_EQ(f.documento(u"NumeroParcelaCarnet"_s).toInt(), 3);
    EXPECT_EQ(f.documento(u"PadroesBoleto.Demonstrativo"_s).toString(),
              u"A &amp; B &lt;LTDA&gt;"_s);
    const QString instrucoes = f.documento(u"PadroesBoleto.InstrucoesCaixa"_s).toString();
    EXPECT_TRUE(instrucoes.startsWith(u"Pagar só em &lt;dinheiro&gt;"_s)) << instrucoes.toStdString();
    EXPECT_FALSE(instrucoes.contains(u"Não receber"_s));
    EXPECT_EQ(f.conta->registro.count(u"ImprimeBoletos"_s), 1);
    EXPECT_FALSE(f.conta->Conectado());
    EXPECT_EQ(f.conteudo(), antes);
}

// In e-mail mode the account's page is the ".html" file; without the folder the two sentences
// of the message are split by a carriage return and nothing is written or printed.
TEST(ReimpressaoCobreBem, EmailCopyIsTheHtmlFile)
{
    PrimeiraGeracao f;
    EnvioReimpressao envio;
    ASSERT_TRUE(f.reimprime(u"1520/3"_s, true, QString(), &envio));
    EXPECT_FALSE(envio.falha);
    EXPECT_EQ(envio.arquivo, f.arquivo("Boleto_100.html"));
    EXPECT_TRUE(conteudoArquivo(envio.arquivo).contains(u"100"_s));
    EXPECT_EQ(f.conta->registro.count(u"ImprimeBoletos"_s), 0);

    f.carteira18(u"DIRARQBOLETOSHTML = NULL"_s);
    QFile::remove(envio.arquivo);
    EXPECT_FALSE(f.reimprime(u"1520/3"_s, true, QString(), &envio));
    EXPECT_EQ(f.boxes.texts(),
              QStringList{u"Não existe diretório para criação dos arquivos de boleto!\r"
                          "Verifique o cadastro da Carteira de Cobrança correspondente."_s});
    EXPECT_TRUE(envio.falha);
    EXPECT_TRUE(QDir(f.pastaBoletos).isEmpty());
}

// A boleto whose wallet was deleted adds no document and prints nothing.
TEST(ReimpressaoCobreBem, DeletedWalletAddsNoDocument)
{
    PrimeiraGeracao f;
    f.db.exec(u"DELETE FROM CB_CARCOB WHERE COD_CAR = '18'"_s);
    EXPECT_TRUE(f.reimprime(u"1520/3"_s, false));
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
    EXPECT_EQ(f.conta->QuantidadeDocumentos(), 0);
    EXPECT_EQ(f.conta->registro.count(u"ImprimeBoletos"_s), 0);
}
