#include "collection/engine/ry_boleto.h"
#include "collection/engine/ry_boleto_utils.h"
#include "collection/engine/tests/engine_fixtures.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection::engine;
using namespace tarvo::collection::engine::testing;

namespace {

// One title of each bank the engine encodes, with numbers that fit every field.
struct Banco {
    const char *nome;
    TRyTipoCobranca tipo;
    TRyLayoutRemessa layout;
    const char *conta;
    const char *carteira;
};
const Banco kBancos[] = {
    {"Santander 400", TRyTipoCobranca::RycobSantander, TRyLayoutRemessa::Ryc400, "130012345", "101"},
    {"Santander 240", TRyTipoCobranca::RycobSantander, TRyLayoutRemessa::Ryc240, "130012345", "101"},
    {"FIDC 400", TRyTipoCobranca::cobFidcBradesco, TRyLayoutRemessa::Ryc400, "1234567", "09"},
    {"FIDC 444", TRyTipoCobranca::cobFidcBradesco, TRyLayoutRemessa::Ry444, "1234567", "09"},
    {"Daycoval 400", TRyTipoCobranca::cobDaycovalItau, TRyLayoutRemessa::Ryc400, "12345", "109"},
};

struct Boleto : RemessaFixture {
    TRyTitulo *t = nullptr;
    explicit Boleto(const Banco &banco)
        : RemessaFixture(banco.tipo, banco.layout, QStringLiteral("remessa.rem"))
    {
        b->Cedente().SetConta(QString::fromLatin1(banco.conta));
        t = &addTitle(*b, QStringLiteral("123"), 150000);
        t->SetCarteira(QString::fromLatin1(banco.carteira));
    }
    QString barras() { return b->Banco().CodigoBarras(*t); }
    bool semArquivo() const { return QDir(dir.path()).entryList(QDir::Files).isEmpty(); }
};

} // namespace

TEST(BoletoFields, TheValueIsEncodedUpTo99999999_99AndRefusedBeyondOrBelowZero)
{
    const QString acima = QStringLiteral("Valor do boleto não cabe no código de barras (máximo 99.999.999,99).");
    const struct {
        qint64 centavos;
        QString recusa; // empty: encoded
    } valores[] = {
        {9'999'999'999, {}},
        {1, {}},
        {0, QStringLiteral("Valor do boleto deve ser maior que zero.")},
        {10'000'000'000, acima},       // R$ 100.000.000,00 was written as R$ 10.000.000,00
        {123'456'789'012, acima},
        {-500, QStringLiteral("Valor do boleto não pode ser negativo (-5,00).")},
    };
    for (const Banco &banco : kBancos) {
        for (const auto &v : valores) {
            SCOPED_TRACE(std::string(banco.nome) + " " + std::to_string(v.centavos));
            Boleto f(banco);
            f.t->ValorDocumento = Currency::fromCents(v.centavos);
            if (v.recusa.isEmpty()) {
                const QString barras = f.barras();
                ASSERT_EQ(barras.size(), 44);
                EXPECT_TRUE(TextoSoDigitos(barras)) << barras.toStdString();
                EXPECT_EQ(barras.mid(9, 10), QStringLiteral("%1").arg(v.centavos, 10, 10, QChar(u'0')));
                EXPECT_EQ(f.b->Banco().LinhaDigitavel(barras).size(), 54);
                continue;
            }
            EXPECT_EQ(errorOf([&] { f.barras(); }), v.recusa);
            EXPECT_EQ(errorOf([&] { f.b->GerarRemessa(1); }), v.recusa);
            EXPECT_TRUE(f.semArquivo());
        }
    }
}

// What a boleto cannot encode is refused naming its field, on every bank, before the barcode or
// the file: a nosso número with anything but digits (never read as the digits it holds), a
// blank one (never written as zeros) and a due date the factor cannot count.
TEST(BoletoFields, ANumberOrDateTheBoletoCannotEncodeIsRefusedNamingIt)
{
    const auto soDigitos = [](const char *n) {
        return QStringLiteral("Nosso Número \"%1\" deve ter apenas dígitos.").arg(QLatin1String(n));
    };
    for (const char *nosso : {"0001234A", "12X45", "123-4", "12 34"}) {
        SCOPED_TRACE(nosso);
        TRyBoleto b;
        b.Banco().SetTipoCobranca(TRyTipoCobranca::RycobSantander);
        TRyTitulo &t = b.AdicionaTitulo();
        EXPECT_EQ(errorOf([&] { t.SetNossoNumero(QLatin1String(nosso)); }), soDigitos(nosso));
        EXPECT_TRUE(t.NossoNumero().isEmpty());
    }
    const struct {
        const char *nome;
        std::function<void(TRyTitulo &)> altera;
        QString recusa;
    } casos[] = {
        {"blank nosso número", [](TRyTitulo &t) { t.SetNossoNumero(QStringLiteral("  ")); },
         QStringLiteral("Nosso Número em branco: informe o número do boleto.")},
        {"due date before the factor's base", [](TRyTitulo &t) { t.Vencimento = QDate(1997, 10, 6); },
         QStringLiteral("Vencimento 06/10/1997 não tem fator de vencimento: a data deve ser posterior a"
                        " 07/10/1997.")},
    };
    for (const Banco &banco : kBancos) {
        for (const auto &c : casos) {
            SCOPED_TRACE(std::string(banco.nome) + " " + c.nome);
            Boleto f(banco);
            c.altera(*f.t);
            EXPECT_EQ(errorOf([&] { f.barras(); }), c.recusa);
            EXPECT_EQ(errorOf([&] { f.b->GerarRemessa(1); }), c.recusa);
            EXPECT_TRUE(f.semArquivo());
        }
    }
}

TEST(BoletoFields, NumbersThatDoNotFitTheirFieldAreRefusedNamingItAndNeverCut)
{
    const struct {
        const char *caso;
        int banco; // index in kBancos
        std::function<void(Boleto &)> muda;
        QString recusa;
        bool barras; // the barcode refuses it too (else only the remittance)
    } casos[] = {
        {"agência de 5 dígitos", 2, [](Boleto &f) { f.b->Cedente().SetAgencia(QStringLiteral("12345")); },
         QStringLiteral("Agência \"12345\" não cabe no campo de 4 dígitos do banco 237."), true},
        {"conta com traço", 2, [](Boleto &f) { f.b->Cedente().SetConta(QStringLiteral("12345-6")); },
         QStringLiteral("Conta \"12345-6\" deve ter apenas dígitos para o banco 237."), true},
        {"dígito da conta de 2 posições", 2, [](Boleto &f) { f.b->Cedente().ContaDigito = QStringLiteral("12"); },
         QStringLiteral("Dígito da conta \"12\" não cabe no campo de 1 posição do banco 237."), true},
        {"dígito da agência de 2 posições", 1,
         [](Boleto &f) { f.b->Cedente().AgenciaDigito = QStringLiteral("12"); },
         QStringLiteral("Dígito da agência \"12\" não cabe no campo de 1 posição do banco 033."), true},
        {"conta de 8 dígitos", 3, [](Boleto &f) { f.b->Cedente().SetConta(QStringLiteral("12345678")); },
         QStringLiteral("Conta \"12345678\" não cabe no campo de 7 dígitos do banco 237."), true},
        {"carteira 109", 2, [](Boleto &f) { f.t->SetCarteira(QStringLiteral("109")); },
         QStringLiteral("Carteira \"109\" não cabe no campo de 2 dígitos do banco 237."), true},
        {"conta de 6 dígitos", 4, [](Boleto &f) { f.b->Cedente().SetConta(QStringLiteral("123456")); },
         QStringLiteral("Conta \"123456\" não cabe no campo de 5 dígitos do banco 341."), true},
        {"agência de 5 dígitos", 4, [](Boleto &f) { f.b->Cedente().SetAgencia(QStringLiteral("12345")); },
         QStringLiteral("Agência \"12345\" não cabe no campo de 4 dígitos do banco 341."), true},
        {"código de 8 dígitos", 0, [](Boleto &f) { f.b->Cedente().CodigoCedente = QStringLiteral("12345678"); },
         QStringLiteral("Código do beneficiário \"12345678\" não cabe no campo de 7 dígitos do banco 033."), true},
        {"modalidade vazia", 1, [](Boleto &f) { f.b->Cedente().Modalidade.clear(); },
         QStringLiteral("Modalidade em branco: o banco 033 pede 3 dígitos."), true},
        {"agência de 5 dígitos", 1, [](Boleto &f) { f.b->Cedente().SetAgencia(QStringLiteral("12345")); },
         QStringLiteral("Agência \"12345\" não cabe no campo de 4 dígitos do banco 033."), true},
        {"conta de 10 dígitos", 1, [](Boleto &f) { f.b->Cedente().SetConta(QStringLiteral("1300123456")); },
         QStringLiteral("Conta \"01300123456\" não cabe no campo de 9 dígitos do banco 033."), false},
        {"carteira de 2 dígitos", 0, [](Boleto &f) { f.t->SetCarteira(QStringLiteral("12")); },
         QStringLiteral("Carteira \"12\" não cabe no campo de 1 dígito do banco 033."), false},
        {"transmissão de 21 dígitos", 0,
         [](Boleto &f) { f.b->Cedente().CodigoTransmissao = QStringLiteral("123456789012345678901"); },
         QStringLiteral("Código de transmissão \"123456789012345678901\" não cabe no campo de 20 dígitos do banco 033."),
         false},
        {"código de 13 dígitos", 4, [](Boleto &f) { f.b->Cedente().CodigoCedente = QStringLiteral("7071234567890"); },
         QStringLiteral("Código do beneficiário \"7071234567890\" não cabe no campo de 12 dígitos do banco 341."), false},
        {"transmissão de 16 dígitos", 1,
         [](Boleto &f) { f.b->Cedente().CodigoTransmissao = QStringLiteral("1234000012345678"); },
         QStringLiteral("Código de transmissão \"1234000012345678\" não cabe no campo de 15 dígitos do banco 033."),
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(kBancos[c.banco].nome) + ": " + c.caso);
        Boleto f(kBancos[c.banco]);
        c.muda(f);
        if (c.barras)
            EXPECT_EQ(errorOf([&] { f.barras(); }), c.recusa);
        else
            EXPECT_EQ(f.barras().size(), 44);
        EXPECT_EQ(errorOf([&] { f.b->GerarRemessa(1); }), c.recusa);
        EXPECT_TRUE(f.semArquivo());
    }
}

TEST(BoletoFields, TheAssignorAndTheTitleKeepALongerNumberAsTyped)
{
    Boleto f(kBancos[2]); // FIDC: branch 4, account 7, wallet 2
    TRyCedente &c = f.b->Cedente();
    c.SetAgencia(QStringLiteral("12345"));
    c.SetConta(QStringLiteral("12345678"));
    f.t->SetCarteira(QStringLiteral("109"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("12345"));
    EXPECT_EQ(c.Conta(), QStringLiteral("12345678"));
    EXPECT_EQ(f.t->Carteira(), QStringLiteral("109"));
    c.SetAgencia(QStringLiteral("12"));
    c.SetConta(QStringLiteral("0123"));
    f.t->SetCarteira(QStringLiteral("9"));
    EXPECT_EQ(c.Agencia(), QStringLiteral("0012"));
    EXPECT_EQ(c.Conta(), QStringLiteral("0000123"));
    EXPECT_EQ(f.t->Carteira(), QStringLiteral("09"));
}

TEST(BoletoFields, TheDigitableLineTakesOnlyA44DigitBarcode)
{
    TRyBoleto b;
    TRyBancoClass &l = b.Banco().BancoClass();
    const QString barras = QStringLiteral("03397971200000150009123456700000000123480101");
    EXPECT_EQ(l.LinhaDigitavel(barras), QStringLiteral("03399.12347 56700.000005 01234.801015 7 97120000015000"));
    for (const QString &errado : {barras.left(43), barras + u'1', QStringLiteral("0339797120000-500009123456700000000123480101")})
        EXPECT_EQ(errorOf([&] { l.LinhaDigitavel(errado); }),
                  QStringLiteral("Código de barras \"%1\" não tem 44 dígitos.").arg(errado));
    EXPECT_EQ(l.LinhaDigitavel(QString()), QString()); // a bank the engine has no barcode for
}

TEST(BoletoFields, ARemittanceLayoutTheBankLacksIsNamedAsAsked)
{
    Boleto f(kBancos[0]);
    f.b->RyLayoutRemessa = TRyLayoutRemessa::Ry444;
    EXPECT_EQ(errorOf([&] { f.b->GerarRemessa(1); }),
              QStringLiteral("Função GerarRemessa444 não implementada  para o banco Santander"));
    EXPECT_TRUE(f.semArquivo());
}

// A CEP, a kind without bank code and an access key go whole into their fields or not at all.
TEST(BoletoFields, PostcodeKindAndKeyThatDoNotFitAreRefusedNotCut)
{
    const QString chave(44, u'3');
    for (const Banco &banco : kBancos) {
        SCOPED_TRACE(banco.nome);
        const bool segmentos = banco.layout == TRyLayoutRemessa::Ryc240;
        const struct {
            const char *cep, *especie;
            QString chave;
            QString erro; // empty: written
        } casos[] = {
            {"13010-100", "DM", chave, {}},
            {"13010-1000", "DM", chave,
             QStringLiteral("CEP \"13010-1000\" do sacado Mercado São João Ltda não cabe no campo CEP (8 dígitos).")},
            {"130101001", "DM", chave,
             QStringLiteral("CEP \"130101001\" do sacado Mercado São João Ltda não cabe no campo CEP (8 dígitos).")},
            {"13010-100", "DMI", chave,
             segmentos ? QStringLiteral("Espécie de documento informada incorretamente!")
                       : QStringLiteral("A espécie \"DMI\" não cabe no campo Especie (2 posições).")},
        };
        for (const auto &c : casos) {
            Boleto f(banco);
            f.t->Sacado.CEP = QString::fromLatin1(c.cep);
            f.t->EspecieDoc = QString::fromLatin1(c.especie);
            f.t->ChaveAcessoNFe = c.chave;
            EXPECT_EQ(errorOf([&] { f.b->GerarRemessa(1); }), c.erro) << c.cep << " " << c.especie;
            EXPECT_EQ(f.semArquivo(), !c.erro.isEmpty());
        }
    }
    // the layouts that carry the key: the 444 detail and Daycoval's invoice record
    const struct {
        const Banco &banco;
        int linha, posicao;
        const char *campo;
    } comChave[] = {{kBancos[3], 1, 401, "ChaveAcessoNFe"}, {kBancos[4], 2, 38, "ChaveNFe"}};
    for (const auto &c : comChave) {
        SCOPED_TRACE(c.banco.nome);
        Boleto f(c.banco);
        f.t->ChaveAcessoNFe = chave;
        EXPECT_EQ(field(f.write().at(c.linha), c.posicao, 44), chave);
        Boleto g(c.banco);
        g.t->ChaveAcessoNFe = QStringLiteral("NFe") + chave;
        EXPECT_EQ(errorOf([&] { g.b->GerarRemessa(1); }),
                  QStringLiteral("A chave de acesso \"NFe%1\" não cabe no campo %2 (44 posições).")
                      .arg(chave, QLatin1String(c.campo)));
        EXPECT_TRUE(g.semArquivo());
    }
}
