#include "nfe/mdfe_encerramento.h"

#include "framework/core/errors.h"
#include "nfe/tests/mdfe_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::nfe;
using namespace tarvo::nfe::testing;
using namespace Qt::StringLiterals;

namespace {

ManifestoDaCarga manifesto(int numero, const QString &serie = u"1"_s)
{
    return {1, 1, numero, serie};
}

} // namespace

TEST(MdfeEncerramento, MovesOnlyFromTheSituationItsListShows)
{
    MdfeFixture x;
    struct Caso {
        int antes;
        int pedida;
        int depois;
    };
    // 6 and 9 go to the closing list; 7 comes back as 6; a closed (8), cancelled (11) or
    // unsent (2) manifest stays as another desk left it.
    const Caso casos[] = {{6, 7, 7}, {9, 7, 7}, {7, 6, 6}, {8, 7, 8},
                          {11, 6, 11}, {2, 7, 2}, {7, 7, 7}, {6, 6, 6}};
    int numero = 100;
    for (const Caso &c : casos) {
        const int carga = x.addCarga(++numero);
        x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = ? WHERE ROMID = ?"_s,
                    {c.antes, carga});
        const int movidos = MudaSituacaoEncerramentoMDFe(x.db(), {manifesto(numero)}, c.pedida);
        EXPECT_EQ(x.coluna(carga, "MDFE_SITUACAO").toInt(), c.depois)
            << c.antes << " -> " << c.pedida;
        EXPECT_EQ(movidos, c.antes == c.depois ? 0 : 1) << c.antes << " -> " << c.pedida;
    }
}

TEST(MdfeEncerramento, TheSeriesTellsTwoManifestsOfOneNumberApart)
{
    MdfeFixture x;
    const int serie1 = x.addCarga(20);
    const int serie2 = x.addCarga(20);
    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 6"_s);
    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SERIE = '2' WHERE ROMID = ?"_s, {serie2});
    EXPECT_EQ(MudaSituacaoEncerramentoMDFe(x.db(), {manifesto(20, u"2"_s)}, 7), 1);
    EXPECT_EQ(x.coluna(serie1, "MDFE_SITUACAO").toInt(), 6);
    EXPECT_EQ(x.coluna(serie2, "MDFE_SITUACAO").toInt(), 7);
    EXPECT_EQ(MudaSituacaoEncerramentoMDFe(x.db(), {manifesto(20), manifesto(20, u"2"_s)}, 6), 1);
    EXPECT_EQ(x.coluna(serie2, "MDFE_SITUACAO").toInt(), 6);
}

TEST(MdfeEncerramento, AnotherSituationIsRefusedAndNothingMoves)
{
    MdfeFixture x;
    const int carga = x.addCarga(30);
    x.db().exec(u"UPDATE LG_ROMANEIO SET MDFE_SITUACAO = 6"_s);
    EXPECT_THROW(MudaSituacaoEncerramentoMDFe(x.db(), {manifesto(30)}, 8), Error);
    EXPECT_EQ(x.coluna(carga, "MDFE_SITUACAO").toInt(), 6);
}
