/*
 * Checks the texts printed on a boleto: the protest instruction, the additional text with address,
 * seller and the wallet's own query, and the standard charge lines. A test sets wallet columns and
 * option rows through the BoletoFixture, then calls the routine with the fixture's datasets and
 * compares the whole text, separators included. The separators matter because they depend on the
 * engine: CobreBem takes HTML breaks, the others a carriage return. The standard lines need no
 * database and work from a BoletoTitulo filled in by hand.
 */
#include "collection/boleto_textos.h"

#include "receivables/tests/boleto_fixture.h"
#include "collection/opcoes_carteira.h"
#include "framework/db/database.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;
using boleto_fixture::BoletoFixture;
using tarvo::collection::TipoMotorBoleto;

namespace {

// The return value and the two outputs of MontaInstrucaoProtesto, gathered so that a case can
// compare them together.
struct Instrucao {
    bool ok = false;
    QString texto;
    bool protesto = false;
};

Instrucao monta(BoletoFixture &f, const QString &chamador = QString(),
                const QString &desconto = QString(), QDate vencimento = QDate(2024, 3, 10))
{
    Instrucao r;
    // Loaded on each call, so an option row has to be inserted before monta is called, not after.
    const auto opcoes = collection::OpcoesCarteira::DoDataset(f.dm.adodtsConfigAdic);
    r.ok = MontaInstrucaoProtesto(f.dm.qry_CarCob, opcoes, f.boleto, desconto, chamador, r.texto,
                                  r.protesto, vencimento);
    return r;
}

} // namespace

// The date is the due date plus the wallet's days plus one: 10/03/2024 with 5 days gives
// 16/03/2024. The protest line comes first, then the wallet's text, then the discount, with a
// carriage return between them.
TEST(MontaInstrucaoProtesto, ProtestDateLineFromTheOptionAndTheWalletsDays)
{
    BoletoFixture f;
    f.opcao(u"DATAPROTESTO"_s);
    f.carteira(u"DIAS_PROTESTO = 5"_s);
    const Instrucao r = monta(f);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.texto, u"Título será protestado no dia 16/03/2024\rNão receber após 30 dias"_s);
    EXPECT_TRUE(r.protesto);
    // A null due date is the boleto row's (10/03/2024 too); the discount text ends it.
    const Instrucao semData = monta(f, QString(), u"Desconto de R$ 1,00"_s, QDate());
    EXPECT_EQ(semData.texto, u"Título será protestado no dia 16/03/2024\rNão receber após 30 "
                             "dias\rDesconto de R$ 1,00"_s);
}

// The caller's text, trimmed, beats both the wallet's text and the option. The protest flag does
// not simply follow the printed text: with the option on and 0 days no protest line appears, yet
// the flag is true, while a wallet's protest text without days leaves it false. The wallet's own
// protest text counts days the same way, so 2 days from 10/03 give 13/03.
TEST(MontaInstrucaoProtesto, EachRuleInItsOrder)
{
    struct Case {
        const char *name;
        const char16_t *set;   // wallet columns
        const char16_t *opcao; // option row, or null
        const char16_t *chamador;
        const char16_t *texto;
        bool protesto;
    };
    // When no protest line goes before the wallet's ordinary text, that text still ends in a
    // carriage return, and an empty one leaves the carriage return alone.
    const Case cases[] = {
        {"nothing configured", u"TEXTOINSTCAIXA = NULL", nullptr, u"", u"\r", false},
        {"the wallet's text alone", u"TEXTOINSTCAIXA = 'Pagável em qualquer banco'", nullptr,
         u"", u"Pagável em qualquer banco\r", false},
        {"no protest message", u"TEXTOINSTCAIXA = 'NAOGERMSGPROTESTO=Protesto em 3 dias'",
         nullptr, u"", u"Protesto em 3 dias", true},
        {"the caller's text wins", u"TEXTOINSTCAIXA = 'NAOGERMSGPROTESTO=Protesto em 3 dias'",
         u"DATAPROTESTO", u"  Cobrar na entrega  ", u"Cobrar na entrega", true},
        {"option without protest days", u"DIAS_PROTESTO = 0", u"DATAPROTESTO", u"",
         u"Não receber após 30 dias\r", true},
        {"the wallet's own protest text",
         u"DIAS_PROTESTO_IMP = 2, TEXTO_PROTESTO = 'Sujeito a protesto em'", nullptr, u"",
         u"Sujeito a protesto em 13/03/2024\rNão receber após 30 dias", true},
        {"protest text without days", u"DIAS_PROTESTO_IMP = 0, TEXTO_PROTESTO = 'Protesto'",
         nullptr, u"", u"Não receber após 30 dias\r", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, since columns and options set by one case would otherwise
        // carry over into the next.
        BoletoFixture f;
        f.carteira(QString::fromUtf16(c.set));
        if (c.opcao)
            f.opcao(QString::fromUtf16(c.opcao));
        const Instrucao r = monta(f, QString::fromUtf16(c.chamador));
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.texto, QString::fromUtf16(c.texto));
        EXPECT_EQ(r.protesto, c.protesto);
    }
}

TEST(MontaTextoAdicionalBoleto, AddsTheAddressAndTheSellerAsTheWalletAsks)
{
    BoletoFixture f;
    f.db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME) VALUES (1, 4, 'JOANA')"_s);
    // The seller is reached through the title: the call passes no seller code, only the title's
    // key, and this row holds COD_VEND 4.
    f.db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_VEND)"
              " VALUES (1, 1, 1520, 'NF', '1', 4)"_s);
    f.db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA)"
              " VALUES (1, 1, 1520, 'NF', '1', 1)"_s);
    const QString endereco =
        u"RUA DAS FLORES, 100 SALA 2 CENTRO CURITIBA PR 80010000"_s;
    // Captures the fixture by reference, so the same call sees whatever the wallet and the tables
    // hold at that moment.
    const auto texto = [&f](tarvo::collection::TipoMotorBoleto motor) {
        return MontaTextoAdicionalBoleto(f.db, motor, f.dm.qry_CarCob, 1, 1, 1520, u"NF"_s,
                                         u"1"_s, QDate(2024, 3, 10));
    };
    // Blanks after the key still ask for the address; a lower-case s asks for no seller.
    f.carteira(u"OUT_DAD_CONF3 = 'ENDERECOCEDENTE=S   ', IMP_VENDEDOR = 's'"_s);
    EXPECT_EQ(texto(TipoMotorBoleto::ACBr), u"\rEndereço Beneficiário: "_s + endereco);
    // Only the seller's flag changes here; the address key set above stays in force, which is why
    // both lines are expected next.
    f.carteira(u"IMP_VENDEDOR = 'S'"_s);
    EXPECT_EQ(texto(TipoMotorBoleto::CobreBem),
              u"<br>Endereço Beneficiário: "_s + endereco + u"<br>Vendedor: JOANA"_s);
    EXPECT_EQ(texto(TipoMotorBoleto::Ry),
              u"\rEndereço Beneficiário: "_s + endereco + u"\rVendedor: JOANA"_s);
    // With no engine chosen there is no text at all, although the wallet still asks for both
    // lines.
    EXPECT_EQ(texto(TipoMotorBoleto::Nenhum), QString());
    // CobreBem's text is HTML: a name there is escaped, elsewhere it stays as it is.
    f.db.exec(u"UPDATE VD_VENDEDOR SET NOME = 'A<b> & C'"_s);
    // The ampersand has to be escaped before the angle brackets or together with them; done
    // afterwards it would turn &lt; into &amp;lt;.
    EXPECT_TRUE(texto(TipoMotorBoleto::CobreBem).endsWith(u"<br>Vendedor: A&lt;b&gt; &amp; C"_s));
    EXPECT_TRUE(texto(TipoMotorBoleto::Ry).endsWith(u"\rVendedor: A<b> & C"_s));
    // A branch without a district has no address line.
    f.db.exec(u"UPDATE TDIVISAO SET BAIRRO = NULL"_s);
    EXPECT_EQ(RetornaEnderecoBeneficiario(f.db, TipoMotorBoleto::ACBr, 1, 1), QString());
}

// The query compares three parameters with fixed values, so it returns 'A' and 'B' only if the
// title, type and series are bound to the right names. ORDER BY 1 keeps the two rows in order, and
// each field is added with its own leading separator, the first one too.
TEST(MontaTextoLivreSQL, AppendsEveryFieldOfEveryRow)
{
    BoletoFixture f;
    const QString sql = u"SELECT 'A' AS X, 'B' AS Y FROM TDIVISAO WHERE COD_EMP = :PCOD_EMP"
                        " AND COD_DIV = :PCOD_DIV AND :PTITULO = '1520' AND :PTIPO = 'NF'"
                        " AND :PSERIE = '1' UNION ALL SELECT 'C', 'D' FROM TDIVISAO"
                        " WHERE COD_EMP = :PCOD_EMP ORDER BY 1"_s;
    EXPECT_EQ(MontaTextoLivreSQL(f.db, sql, u"1"_s, u"1"_s, u"1520"_s, u"NF"_s, u"1"_s),
              u" | A | B | C | D"_s);
    // Through the wallet, as the boleto reads it.
    f.db.exec(u"UPDATE CB_CARCOB SET TEXTO_LIVRE_SQL = ?"_s, {sql});
    // The wallet was changed by plain SQL and not through carteira, so the fixture is positioned
    // again before its dataset is used.
    f.posiciona();
    EXPECT_EQ(MontaTextoAdicionalBoleto(f.db, TipoMotorBoleto::ACBr, f.dm.qry_CarCob, 1, 1, 1520,
                                        u"NF"_s, u"1"_s, QDate()),
              u" | A | B | C | D"_s);
}

TEST(MontaTextoLivreSQL, GivesNothingForATextThatIsNoSelectOrLacksAParameter)
{
    BoletoFixture f;
    const auto livre = [&f](const QString &sql) {
        return MontaTextoLivreSQL(f.db, sql, u"1"_s, u"1"_s, u"1520"_s, u"NF"_s, u"1"_s);
    };
    // Names all five parameters while filtering only by company and branch, since a parameter
    // compared with itself is true. The refusals that use it therefore cannot come from a missing
    // parameter.
    const QString todos = u" WHERE COD_EMP = :PCOD_EMP AND COD_DIV = :PCOD_DIV AND :PTITULO"
                          " = :PTITULO AND :PTIPO = :PTIPO AND :PSERIE = :PSERIE"_s;
    EXPECT_EQ(livre(u"UPDATE TDIVISAO SET RAZAO_SOCIAL = 'X'"_s + todos), QString());
    EXPECT_EQ(livre(u"SELECT 1 FROM TDIVISAO"_s + todos +
                    u"; DELETE FROM TDIVISAO"_s),
              QString());
    // A plain SELECT, turned down only because four of the five parameters are absent.
    EXPECT_EQ(livre(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = :PCOD_EMP"_s), QString());
    // The counterpart of the refusals: with the same clause a single SELECT does run and gives its
    // row.
    EXPECT_EQ(livre(u"SELECT RAZAO_SOCIAL FROM TDIVISAO"_s + todos),
              u" | DISTRIBUIDORA SUL LTDA"_s);
    // Nothing was changed.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TDIVISAO WHERE RAZAO_SOCIAL = 'X'"_s).toInt(), 0);
    // The branch is still there, so the DELETE after the semicolon did not run either.
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TDIVISAO"_s).toInt(), 1);
}

// Both engines work from the same title. Protest on 15/05 against a due date of 10/05 gives 5
// days, interest starts the day after its date, on 11/05, and the fine is an amount: 2% of 200 is
// R$ 4,00.
TEST(AdicionaMensagensPadrao, ProtestAbatementInterestAndFineLines)
{
    collection::BoletoTitulo t;
    t.Vencimento = QDate(2024, 5, 10);
    t.ValorDocumento = 200;
    t.DataProtesto = QDate(2024, 5, 15);
    t.ValorAbatimento = 10;
    t.ValorMoraJuros = 0.5;
    t.DataMoraJuros = t.Vencimento;
    t.PercentualMulta = 2;
    // Two days after the interest date on purpose, so that the fine's line shows which of the two
    // dates an engine used.
    t.DataMulta = QDate(2024, 5, 12);
    QStringList acbr;
    AdicionaMensagensPadraoACBr(t, acbr);
    EXPECT_EQ(acbr, (QStringList{u"Protestar em 5 dias corridos após o vencimento"_s,
                                 u"Conceder abatimento de R$ 10,00 para pagamento ate 10/05/2024"_s,
                                 u"Cobrar juros de R$ 0,50 por dia de atraso para pagamento a "
                                 "partir de 11/05/2024"_s,
                                 u"Cobrar Multa de R$ 4,00 a partir 12/05/2024"_s}));
    // The program's own engine dates the fine by the interest date.
    QStringList ry;
    AdicionaMensagensPadraoRyBoleto(t, ry);
    EXPECT_EQ(ry.last(), u"Cobrar Multa de R$ 4,00 a partir 11/05/2024"_s);
    // Without dates and with a daily percentage.
    t.DataProtesto = QDate();
    // An abatement of zero and a null protest date each drop their line instead of printing an
    // empty one.
    t.ValorAbatimento = 0;
    t.DataMoraJuros = QDate();
    // This code turns the same 0.5 from an amount in reais into a percentage a day.
    t.CodigoMora = u"2"_s;
    QStringList semDatas;
    AdicionaMensagensPadraoRyBoleto(t, semDatas);
    // DataMulta still holds 12/05 here, but this engine looks at the interest date, now null, and
    // so falls back to the undated wording.
    EXPECT_EQ(semDatas, (QStringList{u"Cobrar juros de 0,5% por dia de atraso"_s,
                                     u"Cobrar Multa de R$ 4,00 após o vencimento."_s}));
}
