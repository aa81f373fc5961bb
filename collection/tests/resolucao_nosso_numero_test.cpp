#include "collection/resolucao_nosso_numero.h"

#include "framework/core/errors.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Filled by position, so the order of the members matters: a new one goes at the end, with a
// default. Tests that want just a portfolio write {"", "341", "", ""}, since carteira does not
// read the first, third and fourth members.
struct Caso {
    const char *why;
    const char *banco;
    const char *nossoNumero;
    const char *esperado;
    // At most one configuration entry; the empty text stands for a portfolio without options.
    const char *opcao = "";
    // Seven characters by default, which matters to bank 001, whose cut depends on the length of
    // the agreement.
    const char *cedente = "1234567";
    const char *conf2 = "";
    // Any value other than Ry will do as the default: the range option takes effect with printing
    // Ry, so a case that wants it has to say so.
    const char *impressao = "AC";
    CaminhoCaptura caminho = CaminhoCaptura::RyBoleto;
};

// Builds the portfolio a case describes. modelo is "N" for the old model, which cuts the nosso
// número, and "S" for the new one, which looks the boleto up by the seu número. The capture road
// is not part of the portfolio, so callers pass it on their own.
CarteiraResolucao carteira(const Caso &c, const QString &modelo = u"N"_s)
{
    CarteiraResolucao k;
    k.base.banco = QString::fromLatin1(c.banco);
    k.base.codCedente = QString::fromLatin1(c.cedente);
    k.base.outDadConf2 = QString::fromLatin1(c.conf2);
    // The same for all cases, the one named after the CNAB 240 reader included; there the
    // difference lies in the twelve-character number.
    k.base.layoutArqRem = u"CNAB400"_s;
    k.base.novoModeloCap = modelo;
    k.tipoImpressao = QString::fromLatin1(c.impressao);
    const QString opcao = QString::fromLatin1(c.opcao);
    // An empty option gives an empty list rather than a list holding one empty entry.
    k.base.opcoes = OpcoesCarteira(opcao.isEmpty() ? QStringList() : QStringList{opcao});
    return k;
}

// Lookups that say which one ran and with what.
struct Localizador {
    // Grows over the calls made with the same object, so a test that reuses it clears the list
    // before the next expectation.
    QStringList chamadas;
    // The returned functions hold a pointer to this object, so it has to outlive them; the tests
    // keep it in a named local for that reason.
    LocalizaBoletoRetorno funcoes()
    {
        // The open-boleto lookup. The B before the seu número marks its answer, as the V marks the
        // other lookup's, so the result alone shows which one supplied the number.
        return {[this](const QString &seu, const QString &ban, const QString &car) {
                    chamadas << u"aberto %1 %2 %3"_s.arg(seu, ban, car);
                    return u"B"_s + seu;
                },
                [this](const QString &seu, const QString &ban, const QString &car,
                       const QString &data) {
                    // All values go into one arg call, so a percent sign inside one of them is not
                    // taken for a place marker.
                    chamadas << u"vencimento %1 %2 %3 %4"_s.arg(seu, ban, car, data);
                    return u"V"_s + seu;
                }};
    }
};

// Builds a title whose three dates differ, so the date in a result shows its source: 04/12 is the
// settlement, 05/12 the occurrence, 06/12 the credit. Without a seu número the title stays on the
// old model's road, even in a new-model portfolio.
TituloRetorno titulo(const QString &nosso, const QString &seu = QString())
{
    TituloRetorno t;
    t.nossoNumero = nosso;
    t.seuNumero = seu;
    t.dataOcorrencia = u"05/12/2026"_s;
    t.dataCredito = u"06/12/2026"_s;
    t.dataBaixa = u"04/12/2026"_s;
    return t;
}

} // namespace

TEST(ResolveNumeroRetorno, OldModelCutsPerBankAndPerOption)
{
    // Positions count from 1. The range case traces as 9001234, without its check digit 900123,
    // without the prefix 90 0123, without leading zeros 123. With another road or printing the
    // same number just loses its check digit and stays 900123. Position 3.6 takes six characters
    // from the third: 0012345678 gives 123456. The agreement " 123456 " counts as six characters,
    // so its blanks are not part of the length.
    const Caso casos[] = {
        {"001, 6-character agreement: 7-11", "001", "12345678901234567", "78901", "", " 123456 "},
        {"001, 7-character agreement: last 8", "001", "12345678901234567", "01234567"},
        {"104 without registration: the six before the last", "104", "123456789012345", "901234",
         "SEMREGISTRO"},
        {"237 longer than 10: 4-11", "237", "12345678901", "45678901"},
        {"Ry range on 033: check digit, prefix and zeros cut", "033", "9001234", "123",
         "FaixaInicialNossoNumero=90.6", "1234567", "", "Ry"},
        {"the range is only the RyBoleto road's", "033", "9001234", "900123",
         "FaixaInicialNossoNumero=90.6", "1234567", "", "Ry", CaminhoCaptura::Acbr},
        {"the range needs printing Ry", "033", "9001234", "900123",
         "FaixaInicialNossoNumero=90.6"},
        {"033 CNAB 240 reader: boleto 8001 with its check digit", "033", "000000080019",
         "00000008001"},
        {"033 CNAB 400 reader: the same boleto", "033", "00080019", "0008001"},
        {"237 check digit P of a long number", "237", "09000001234P", "00001234"},
        {"033 with a length in Dados 2", "033", "12345678901234", "12345678", "", "1234567", "8"},
        {"position 3.6 on a bank without a rule", "422", "0012345678", "123456",
         "POSICAONOSSONUMERO.3.6"},
        {"745 drops its check digit", "745", "1234567", "123456"},
    };
    for (const Caso &c : casos) {
        // A fresh recorder for each case, so a call made by one case cannot fail the next.
        Localizador l;
        const NumerosRetorno r =
            ResolveNumeroRetorno(titulo(QString::fromLatin1(c.nossoNumero)), carteira(c),
                                 QString::fromLatin1(c.banco), u"109"_s, c.caminho, l.funcoes());
        EXPECT_EQ(r.numeroBanco, QString::fromLatin1(c.esperado)) << c.why;
        EXPECT_FALSE(r.ignorar) << c.why;
        // The old model works from the nosso número alone and asks neither lookup.
        EXPECT_TRUE(l.chamadas.isEmpty()) << c.why;
    }
}

// A letter leaves the title without a boleto, except for the P that bank 237 uses as a check
// digit.
TEST(ResolveNumeroRetorno, ALetterAmongTheDigitsNamesNoBoleto)
{
    struct Lido {
        const char *banco;
        const char *nossoNumero;
        bool semBoleto;
    };
    // With 033 and 745 the letter counts even in the last position, the one their rule drops. For
    // 237 the P has to be the twelfth character: in 00012345678P it lies beyond positions 4-11,
    // while in the eleven-character 0001234567P it falls inside them and names no boleto. Blanks
    // around the digits do no harm.
    const Lido casos[] = {
        {"033", "0001234A", true},     {"745", "0001234A", true}, {"341", "00012A34", true},
        {"237", "00012345678P", false}, {"237", "0001234567P", true}, {"341", " 00012345 ", false},
        {"033", "000000080019", false},
    };
    for (const Lido &c : casos) {
        Localizador l;
        const NumerosRetorno r = ResolveNumeroRetorno(
            titulo(QString::fromLatin1(c.nossoNumero)), carteira({"", c.banco, "", ""}),
            QString::fromLatin1(c.banco), u"109"_s, CaminhoCaptura::RyBoleto, l.funcoes());
        EXPECT_EQ(r.semBoleto, c.semBoleto) << c.banco << " " << c.nossoNumero;
        if (c.semBoleto) {
            // What is shown is the number as the bank sent it, trimmed but not cut, so the user
            // can find it in the file.
            EXPECT_EQ(r.numeroExibicao, QString::fromLatin1(c.nossoNumero).trimmed());
        }
    }
}

TEST(ResolveNumeroRetorno, NumbersShownAndGivenToTheSystem)
{
    // Old model: the trimmed nosso número is shown, the seu número goes to the system; the
    // range option makes its result both.
    Localizador l;
    // Both numbers come with blanks around them, and the results below are expected without them.
    NumerosRetorno r = ResolveNumeroRetorno(titulo(u" 12345678 "_s, u" 55/1 "_s),
                                            carteira({"", "341", "", ""}), u"341"_s, u"109"_s,
                                            CaminhoCaptura::RyBoleto, l.funcoes());
    EXPECT_EQ(r.numeroBanco, u"12345678"_s);
    EXPECT_EQ(r.numeroExibicao, u"12345678"_s);
    EXPECT_EQ(r.numeroSistema, u"55/1"_s);
    // Printing Ry and the RyBoleto road are both needed for the range option to apply.
    const Caso faixa{"", "033", "", "", "FaixaInicialNossoNumero=90.6", "1", "", "Ry"};
    r = ResolveNumeroRetorno(titulo(u"9001234"_s), carteira(faixa), u"033"_s, u"109"_s,
                             CaminhoCaptura::RyBoleto, l.funcoes());
    EXPECT_EQ(r.numeroExibicao, u"123"_s);
    EXPECT_EQ(r.numeroSistema, u"123"_s);
    // New model: the boleto of that seu número, by the occurrence date...
    r = ResolveNumeroRetorno(titulo(u"999"_s, u" 55/1 "_s), carteira({"", "341", "", ""}, u"S"_s),
                             u"341"_s, u"109"_s, CaminhoCaptura::RyBoleto, l.funcoes());
    // One entry exactly: the two old-model calls above used the same recorder and added nothing.
    // The seu número arrives trimmed, and the date is the occurrence's, 05/12/2026, not the
    // credit's or the settlement's.
    EXPECT_EQ(l.chamadas, QStringList{u"vencimento 55/1 341 109 05/12/2026"_s});
    // The boleto comes from the lookup's answer and the title's own 999 is not used, while the
    // number shown stays the seu número.
    EXPECT_EQ(r.numeroBanco, u"V55/1"_s);
    EXPECT_EQ(r.numeroExibicao, u"55/1"_s);
    EXPECT_EQ(r.numeroSistema, u"55/1"_s);
    // ...or the open one, which is then shown and given to the system.
    l.chamadas.clear();
    r = ResolveNumeroRetorno(titulo(u"999"_s, u"55/1"_s),
                             carteira({"", "341", "", "", "CapturaNumBoIgualNumTit"}, u"S"_s),
                             u"341"_s, u"109"_s, CaminhoCaptura::Acbr, l.funcoes());
    // CapturaNumBoIgualNumTit switches to the open-boleto lookup, which gets no date.
    EXPECT_EQ(l.chamadas, QStringList{u"aberto 55/1 341 109"_s});
    EXPECT_EQ(r.numeroBanco, u"B55/1"_s);
    EXPECT_EQ(r.numeroExibicao, u"B55/1"_s);
    EXPECT_EQ(r.numeroSistema, u"B55/1"_s);
    // A blank seu número keeps the old model's road.
    l.chamadas.clear();
    // The portfolio is of the new model, but a seu número of blanks gives nothing to look up, so
    // the nosso número is cut by the position option and neither lookup is called.
    r = ResolveNumeroRetorno(titulo(u"0012345678"_s, u"  "_s),
                             carteira({"", "422", "", "", "POSICAONOSSONUMERO.3.6"}, u"S"_s),
                             u"422"_s, u"109"_s, CaminhoCaptura::RyBoleto, l.funcoes());
    EXPECT_EQ(r.numeroBanco, u"123456"_s);
    EXPECT_TRUE(l.chamadas.isEmpty());
}

// A lookup that finds several boletos (an empty answer) names none: the title is an error line,
// shown by its seu número, by either lookup.
TEST(ResolveNumeroRetorno, ASeuNumeroOfSeveralBoletosNamesNone)
{
    const LocalizaBoletoRetorno varios{
        [](const QString &, const QString &, const QString &) { return QString(); },
        [](const QString &, const QString &, const QString &, const QString &) {
            return QString();
        }};
    // The empty option leads to the lookup by due date and the other to the open-boleto one, so
    // both answers are covered.
    for (const char *opcao : {"", "CapturaNumBoIgualNumTit"}) {
        SCOPED_TRACE(opcao);
        const NumerosRetorno r =
            ResolveNumeroRetorno(titulo(u"8001"_s, u" 55/1 "_s),
                                 carteira({"", "341", "", "", opcao}, u"S"_s), u"341"_s,
                                 u"109"_s, CaminhoCaptura::RyBoleto, varios);
        // An error line is not a skipped title: semBoleto is set while ignorar stays false, so the
        // title still reaches the user. The seu número also takes the place of the bank number,
        // which would otherwise be empty.
        EXPECT_TRUE(r.semBoleto);
        EXPECT_FALSE(r.ignorar);
        EXPECT_EQ(r.numeroBanco, u"55/1"_s);
        EXPECT_EQ(r.numeroExibicao, u"55/1"_s);
    }
}

TEST(ResolveNumeroRetorno, CreditDatesLiquidationsAndSkippedTitles)
{
    struct Data {
        const char *why;
        const char *banco;
        const char *modelo;
        const char *credito;
        bool liquidacao;
        const char *esperada;
        // The liquidation flag expected afterwards. It can be lost on the way, when a paid title
        // turns out to have no real credit date.
        bool liquidacaoFica;
        // With 1 the occurrence date replaces the credit date, in either model.
        int tipoDataPagto = 0;
    };
    // Where a credit date counts as missing, the result is 00/00/0000 and a paid title stops being
    // a liquidation. 341 in the new model falls back on the settlement date instead, 04/12/2026.
    // Rows that start with liquidacao false show that a replaced date does not turn the title into
    // a liquidation.
    const Data casos[] = {
        {"237 old, paid on 30/12/1899", "237", "N", "30/12/1899", true, "00/00/0000", false},
        {"237 old, paid on 00/...", "237", "N", "00/12/2026", true, "00/00/0000", false},
        {"237 old, a real credit stays", "237", "N", "06/12/2026", true, "06/12/2026", true},
        {"341 new CNAB400 without credit: the settlement date", "341", "S", "30/12/1899", false,
         "04/12/2026", false},
        {"new model, year before 2000", "422", "S", "06/12/1999", true, "00/00/0000", false},
        {"151 CNAB400 old: the occurrence date", "151", "N", "06/12/2026", false, "05/12/2026",
         false},
        {"151 CNAB400 new: the occurrence date", "151", "S", "06/12/2026", false, "05/12/2026",
         false},
        {"payment date is the occurrence date", "422", "N", "06/12/2026", true, "05/12/2026", true,
         1},
        {"...in the new model too", "341", "S", "06/12/2026", true, "05/12/2026", true, 1},
    };
    for (const Data &c : casos) {
        Localizador l;
        // It has a seu número, so the rows with model S go through a lookup and the others through
        // the cut; the dates have to come out right on both roads.
        TituloRetorno t = titulo(u"12345678901"_s, u"55/1"_s);
        t.dataCredito = QString::fromLatin1(c.credito);
        t.liquidacao = c.liquidacao;
        CarteiraResolucao k = carteira({"", c.banco, "", ""}, QString::fromLatin1(c.modelo));
        k.tipoDataPagto = c.tipoDataPagto;
        const NumerosRetorno r = ResolveNumeroRetorno(t, k, QString::fromLatin1(c.banco), u"109"_s,
                                                      CaminhoCaptura::RyBoleto, l.funcoes());
        EXPECT_EQ(r.dataCredito, QString::fromLatin1(c.esperada)) << c.why;
        EXPECT_EQ(r.liquidacao, c.liquidacaoFica) << c.why;
    }
    // A bank-104 number that ends up blank is skipped.
    Localizador l;
    // The third number has digits at both ends and blanks between them, so it is the part left
    // after the cut that has to be blank, not the number as read.
    for (const QString &numero : {QString(), u"     "_s, u"12345      67"_s}) {
        const NumerosRetorno r = ResolveNumeroRetorno(titulo(numero), carteira({"", "104", "", ""}),
                                                      u"104"_s, u"109"_s,
                                                      CaminhoCaptura::RyBoleto, l.funcoes());
        EXPECT_TRUE(r.ignorar) << numero.toStdString();
    }
}

TEST(ResolveNumeroRetorno, OptionsThatAreNotNumbersAreRefusedNamingTheEntry)
{
    struct Verif {
        const char *banco;
        const char *conf2;
        const char *opcao;
        // The text the message has to quote, either the whole option or the Dados 2 value.
        const char *nomeia; // empty: accepted
    };
    // POSICAONOSSONUMERO needs two numbers, so both a letter and a missing second part are
    // refused. Dados 2 is read as a length for 033, where blank means none and OITO is an error.
    // For 399 a text that is not a plain number is accepted.
    const Verif casos[] = {
        {"422", "", "POSICAONOSSONUMERO.3.6", ""},
        {"422", "", "POSICAONOSSONUMERO.X.6", "POSICAONOSSONUMERO.X.6"},
        {"422", "", "POSICAONOSSONUMERO.3", "POSICAONOSSONUMERO.3"},
        {"033", "8", "", ""},
        {"033", " ", "", ""},
        {"033", "OITO", "", "OITO"},
        {"399", "399.TAMANHONOSSONUMERO=8", "", ""},
    };
    for (const Verif &v : casos) {
        const QString opcao = QString::fromLatin1(v.opcao);
        const OpcoesCarteira opcoes(opcao.isEmpty() ? QStringList() : QStringList{opcao});
        const QString erro = VerificaOpcoesNumeroRetorno(QString::fromLatin1(v.banco),
                                                         QString::fromLatin1(v.conf2), opcoes);
        const QString nomeia = QString::fromLatin1(v.nomeia);
        if (nomeia.isEmpty()) {
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
        } else {
            // Looks for the entry inside double quotes, so a message that merely mentions part of
            // it does not pass.
            EXPECT_TRUE(erro.contains(u'"' + nomeia + u'"')) << erro.toStdString();
        }
    }
    // The resolution itself raises rather than cut by a value it cannot read.
    Localizador l;
    // The same OITO in Dados 2 that the check above refuses, now given straight to the resolution.
    // It has to throw, as a length guessed in its place could cut the number down to another
    // boleto's.
    Caso c{"", "033", "", "", "", "1234567", "OITO"};
    EXPECT_THROW(ResolveNumeroRetorno(titulo(u"12345678901"_s), carteira(c), u"033"_s, u"109"_s,
                                      CaminhoCaptura::RyBoleto, l.funcoes()),
                 ConversionError);
}
