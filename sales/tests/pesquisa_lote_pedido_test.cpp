#include "sales/pesquisa_lote_pedido.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/test_database.h"
#include "logistics/geral_itinerario.h"
#include "logistics/logistics_schema.h"
#include "sales/lote_digitacao.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

const QDate hoje(2026, 12, 18);

// Company 1: itineraries 1 CENTRO and 2 NORTE, vehicle 1; batches 7 (CENTRO, open, today),
// 8 (NORTE, closed), 9 (CENTRO, open, yesterday, no vehicle). Company 2: itinerary 3 OUTRA
// and its open batch 20.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                    stock::registerStockSchema, sales::registerSalesSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    Fixture()
    {
        db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 1, 'CENTRO'),"
                " (1, 2, 'NORTE'), (2, 3, 'OUTRA')"_s);
        db.exec(u"INSERT INTO LG_VEICULO (COD_EMP, COD_VEI, MODELO, CAPAC_KG) VALUES"
                " (1, 1, 'VW 9150', 8000), (2, 1, 'OUTRO', 1)"_s);
        db.exec(u"INSERT INTO VD_LOTE_CADPED (COD_EMP, COD_LOTE, ITN_COD, COD_VEI, DATA,"
                " SITUACAO, ULT_SEQ) VALUES (1, 7, 1, 1, ?, '0', 3), (1, 8, 2, 1, ?, '1', 0),"
                " (1, 9, 1, NULL, ?, '0', 0), (2, 20, 3, 1, ?, '0', 0)"_s,
                {hoje, hoje, hoje.addDays(-1), hoje});
    }
    QList<int> lotes(const FiltroPesquisaLote &f)
    {
        const db::RowSet r = PesquisaLotesCadastrados(db, 1, f);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"COD_LOTE"_s).toInt();
        return out;
    }
};

TEST(PesquisaLotePedido, ClosedBatchesDependOnTheCallerAndTheParameter)
{
    const QString chamador = QString::fromLatin1(kChamadorLotesFechados);
    const struct {
        const char *caso;
        QString chamador, parametro;
        bool marcado;
        bool oferece, travado;
        SituacoesLote situacoes;
    } casos[] = {
        {"no caller", QString(), u"S"_s, false, false, false, SituacoesLote::Abertos},
        {"another caller", u"TfrmCorteProduto"_s, u"S"_s, true, false, false,
         SituacoesLote::AbertosEFechados},
        {"report, parameter S", chamador, u"S"_s, false, true, true, SituacoesLote::Fechados},
        {"report, parameter N, unchecked", chamador, u"N"_s, false, true, false,
         SituacoesLote::Abertos},
        {"report, parameter N, checked", chamador, u"N"_s, true, true, false,
         SituacoesLote::AbertosEFechados},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(OfereceLotesFechados(c.chamador), c.oferece);
        EXPECT_EQ(LotesFechadosTravados(c.chamador, c.parametro), c.travado);
        EXPECT_EQ(SituacoesPesquisaLote(c.chamador, c.parametro, c.marcado), c.situacoes);
    }
}

TEST(PesquisaLotePedido, SearchFindsTheCompanysBatches)
{
    Fixture f;
    EXPECT_EQ(f.lotes({}), (QList<int>{7, 9}));
    EXPECT_EQ(f.lotes({0, {}, SituacoesLote::Fechados}), (QList<int>{8}));
    EXPECT_EQ(f.lotes({0, {}, SituacoesLote::AbertosEFechados}), (QList<int>{7, 8, 9}));
    EXPECT_EQ(f.lotes({2, {}, SituacoesLote::Abertos}), QList<int>{});
    EXPECT_EQ(f.lotes({1, hoje, SituacoesLote::Abertos}), (QList<int>{7}));
    // Another company's itinerary code finds nothing here.
    EXPECT_EQ(f.lotes({3, {}, SituacoesLote::Abertos}), QList<int>{});

    const db::RowSet r = PesquisaLotesCadastrados(f.db, 1, {1, hoje, SituacoesLote::Abertos});
    EXPECT_EQ(r.value(0, u"ITNDES"_s).toString(), u"CENTRO"_s);
    EXPECT_EQ(r.value(0, u"MODELO"_s).toString(), u"VW 9150"_s);
    EXPECT_EQ(r.value(0, u"SIT"_s).toString(), u"ABERTO"_s);
    EXPECT_EQ(r.value(0, u"COD_EMP"_s).toInt(), 1);

    const db::RowSet escolhido = CarregaLoteCadastrado(f.db, 1, 8);
    ASSERT_EQ(escolhido.size(), 1);
    EXPECT_EQ(escolhido.value(0, u"SIT"_s).toString(), u"FECHADO"_s);
    EXPECT_EQ(escolhido.value(0, u"ITN_COD"_s).toInt(), 2);
    EXPECT_TRUE(CarregaLoteCadastrado(f.db, 1, 20).isEmpty());
}

TEST(PesquisaLotePedido, ItineraryListHoldsTheCompanysItinerariesOnly)
{
    Fixture f;
    QStringList textos;
    for (const ItinerarioLista &i : ItinerariosPesquisaLote(f.db, 1))
        textos << i.texto();
    EXPECT_EQ(textos, (QStringList{u"000-TODOS"_s, u"001-CENTRO"_s, u"002-NORTE"_s}));
    EXPECT_EQ(CodigoItinerarioLista(u"002-NORTE"_s), 2);
    EXPECT_EQ(CodigoItinerarioLista(u"NORTE"_s), 0);
}

TEST(PesquisaLotePedido, ItineraryWorkQueryMatchesContainedOrEndingTexts)
{
    Fixture f;
    f.db.exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 4, 'NORTE 2'),"
              " (1, 5, 'ZONA_NORTE')"_s);
    using logistics::FiltroDescricaoItinerario;
    const auto codigos = [&](FiltroDescricaoItinerario filtro, const QString &texto) {
        const db::RowSet r = logistics::ConsultaGeralItinerario(f.db, 1, filtro, texto);
        QList<int> out;
        for (qsizetype i = 0; i < r.size(); ++i)
            out << r.value(i, u"ITNCOD"_s).toInt();
        return out;
    };
    EXPECT_EQ(codigos(FiltroDescricaoItinerario::Todos, {}), (QList<int>{1, 2, 4, 5}));
    EXPECT_EQ(codigos(FiltroDescricaoItinerario::Contem, u"norte"_s), (QList<int>{2, 4, 5}));
    EXPECT_EQ(codigos(FiltroDescricaoItinerario::TerminaCom, u"NORTE"_s), (QList<int>{2, 5}));
    // The underscore is a character, not a wildcard.
    EXPECT_EQ(codigos(FiltroDescricaoItinerario::Contem, u"A_N"_s), (QList<int>{5}));
}

TEST(LoteDigitacaoLista, ReadsTheChosenOpenBatchAgain)
{
    Fixture f;
    LoteDigitacaoLista lote;
    EXPECT_EQ(lote.LoteAtual(), std::nullopt);
    lote.Escolhe(7);
    EXPECT_EQ(lote.LoteAtual(), 7);
    ASSERT_TRUE(lote.ConsultaLoteDigitacao(f.db, 1));
    EXPECT_EQ(lote.Lote()->ITNDES, u"CENTRO"_s);
    EXPECT_EQ(lote.Lote()->MODELO, u"VW 9150"_s);
    EXPECT_EQ(lote.Lote()->ULT_SEQ, 3);
    f.db.exec(u"UPDATE VD_LOTE_CADPED SET ULT_SEQ = 4 WHERE COD_LOTE = 7"_s);
    EXPECT_EQ(lote.ConsultaLoteDigitacao(f.db, 1)->ULT_SEQ, 4);
    // Closed, or another company's: not found.
    lote.Escolhe(8);
    EXPECT_FALSE(lote.ConsultaLoteDigitacao(f.db, 1));
    lote.Escolhe(20);
    EXPECT_FALSE(lote.ConsultaLoteDigitacao(f.db, 1));
    lote.Limpa();
    EXPECT_FALSE(lote.Escolhido());
    EXPECT_EQ(lote.LoteAtual(), std::nullopt);
    EXPECT_FALSE(lote.Lote());
}

} // namespace
} // namespace tarvo::sales
