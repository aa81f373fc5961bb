#include "pricing/hist_alt_prc.h"

#include "catalogue/catalogue_schema.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/report/page_dump.h"
#include "framework/testing/golden_file.h"
#include "framework/testing/test_database.h"
#include "inventory/inventory_schema.h"
#include "logistics/impressao_etiquetas.h"
#include "logistics/logistics_schema.h"
#include "pricing/pricing_schema.h"
#include "purchasing/purchasing_schema.h"
#include "sales/sales_schema.h"
#include "stock/stock_schema.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;
using tarvo::testing::TestDatabase;

namespace {

const QDate kDia(2026, 3, 10);

// Company 1: ARROZ (10, maker 1, class 1) changed in L1 twice on the 10th and is new in L2 on
// the 11th; FEIJÃO (11, maker 2, class 1) went down in L1 on the 9th; SABÃO (12, maker 1,
// class 2 without labels) changed on the 20th. Company 2 has a change of its own that day.
struct Fixture {
    TestDatabase t{{app::registerAppSchema, stock::registerStockSchema,
                    inventory::registerInventorySchema, purchasing::registerPurchasingSchema,
                    commercial::registerCommercialSchema, sales::registerSalesSchema,
                    catalogue::registerCatalogueSchema, pricing::registerPricingSchema,
                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();

    Fixture()
    {
        db.exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO, IMP_ETIQ) VALUES "
                "(1, 1, 'MERCEARIA', 'S'), (1, 2, 'LIMPEZA', 'N')"_s);
        db.exec(u"INSERT INTO CE_FABRICANTE (COD_EMP, COD_FABRIC, DESCRICAO) VALUES "
                "(1, 1, 'CAMIL'), (1, 2, 'KICALDO')"_s);
        db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES "
                "(1, 5, 'GRAOS')"_s);
        db.exec(u"INSERT INTO CE_LOCAL (COD_EMP, COD_LOCAL, DESCRICAO) VALUES (1, 7, 'BALANCA 1')"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, COD_PROD_STRING, DESCRICAO, UNID, "
                "INC_ICM, CLASSE, FABRICANTE, COD_SET, LOCALIZA, VR_VENDA) VALUES "
                "(1, 10, '10-A', 'ARROZ TIPO 1', 'PC', 'S', 1, 1, 5, 7, 12.3),"
                "(1, 11, NULL, 'FEIJÃO CARIOCA', 'KG', 'S', 1, 2, 5, NULL, 8.5),"
                "(1, 12, NULL, 'SABÃO', 'UN', 'S', 2, 1, NULL, NULL, 2),"
                "(2, 10, NULL, 'ARROZ DA OUTRA', 'PC', 'S', 1, 1, NULL, NULL, 1)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, DESCRICAO) VALUES "
                "(1, 'L1', 'ATACADO'), (1, 'L2', 'VAREJO'), (2, 'L1', 'OUTRA')"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA) VALUES "
                "(1, 'L1', 10, 9.9), (1, 'L2', 10, 13.9), (1, 'L1', 11, 7)"_s);
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, "
                "QTD_MAX, PERC_REAJUSTE, VLR_VENDA, PERC_DESCONTO) VALUES "
                "(1, 1, 'L1', 10, 3, 10, 0, 9.9, 0)"_s);
        historico(1, 1, u"L1"_s, 10, 10, 11, 11, kDia, QTime(8, 0));
        historico(2, 1, u"L1"_s, 10, 11, 9.9, 9.9, kDia, QTime(15, 30));
        historico(3, 1, u"L2"_s, 10, QVariant(), 13.9, 13.9, kDia.addDays(1), QTime(9, 0));
        historico(4, 1, u"L1"_s, 11, 7.5, 7, 7, kDia.addDays(-1), QTime(23, 59));
        historico(5, 1, u"L1"_s, 12, 2, 2.2, 2.2, kDia.addDays(10), QTime(10, 0));
        historico(6, 2, u"L1"_s, 10, 1, 2, 2, kDia, QTime(10, 0));
    }

    void historico(int id, int empresa, const QString &lista, int produto, const QVariant &antes,
                   double novo, double atual, const QDate &dia, const QTime &hora)
    {
        db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM_HIST_ALTPRC (ID, COD_EMP, COD_LSTPRC, COD_PROD, "
                "VR_VENDA_ANTERIOR, VR_VENDA_NOVO, VR_VENDA_ATUAL, ATUALIZADO, USUARIO_PRECIFIC, "
                "DATA_HORA) VALUES (?, ?, ?, ?, ?, ?, ?, 'S', 'ANA', ?)"_s,
                {id, empresa, lista, produto, antes, novo, atual, QDateTime(dia, hora)});
    }

    static FiltrosHistAltPrc filtros(const QDate &de, const QDate &ate)
    {
        FiltrosHistAltPrc f;
        f.inicio = QDateTime(de, QTime(14, 0));
        f.fim = QDateTime(ate, QTime(9, 0));
        f.periodoTexto = de.toString(u"dd/MM/yyyy"_s) + u" até "_s + ate.toString(u"dd/MM/yyyy"_s);
        return f;
    }
};

QString column(const db::RowSet &rows, const QString &name)
{
    QStringList out;
    for (int i = 0; i < rows.size(); ++i)
        out << rows.value(i, name).toString();
    return out.join(u'|');
}

} // namespace

TEST(HistAltPrcFilters, ListTextsOfTheCombos)
{
    struct Case {
        QString texto;
        bool textos;
        QString lista;
    } cases[] = {
        {u"000-TODOS"_s, false, u"(0)"_s},
        {u"001-CAMIL, 012-KICALDO"_s, false, u"(1,12)"_s},
        {u"TODAS"_s, true, u"('')"_s},
        {u"L1-ATACADO,L2-VAREJO"_s, true, u"('L1','L2')"_s},
        {u""_s, false, u"()"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MontaListaFiltro(c.texto, c.textos), c.lista) << c.texto.toStdString();
    EXPECT_EQ(ContaSelecionados(u"001-A,002-B, "_s), 2);
}

TEST(HistAltPrcFilters, OnlyTheAllItemsGiveNullFilters)
{
    FiltrosHistAltPrc f = Fixture::filtros(kDia, kDia);
    const PRC_ERP_CONS_HISTALTPRC_Args p = ParametrosHistAltPrc(1, f);
    using A = PRC_ERP_CONS_HISTALTPRC_Args;
    for (QString A::*lista : {&A::PFABRIC, &A::PCLASSE, &A::PSET_ESTOQ, &A::PSET_BLNC, &A::PLSTPRC})
        EXPECT_TRUE((p.*lista).isNull()) << (p.*lista).toStdString();
    EXPECT_EQ(p.PORDEM, u"1"_s);
    EXPECT_EQ(p.PETIQ, u"N"_s);
    f.classes = u"001-MERCEARIA,002-LIMPEZA"_s;
    f.listas = u"L1-ATACADO"_s;
    f.agrupamento = 5;
    f.etiquetas = true;
    const PRC_ERP_CONS_HISTALTPRC_Args q = ParametrosHistAltPrc(1, f);
    EXPECT_EQ(q.PCLASSE, u"(1,2)"_s);
    EXPECT_EQ(q.PLSTPRC, u"('L1')"_s);
    EXPECT_EQ(q.PORDEM, u"6"_s);
    EXPECT_EQ(q.PETIQ, u"S"_s);
}

TEST(HistAltPrcFilters, ChecksOfLabelsAndReport)
{
    FiltrosHistAltPrc f;
    f.fabricantes = u"001-CAMIL,002-KICALDO"_s;
    f.classes = u"001-A,002-B"_s;
    EXPECT_TRUE(ValidaFiltros(f).mensagem.isEmpty());
    f.etiquetas = true;
    ChecagemHistAltPrc c = ValidaFiltros(f);
    EXPECT_EQ(c.mensagem, u"Selecione apenas um Fabricante para impressão de etiquetas!"_s);
    EXPECT_EQ(c.combo, ComboHistAltPrc::Fabricante);
    f.fabricantes = u"001-CAMIL"_s;
    EXPECT_EQ(ValidaFiltros(f).combo, ComboHistAltPrc::Classe);

    // A list text beyond 200 characters is refused for the report only.
    FiltrosHistAltPrc muitos;
    QStringList setores;
    for (int i = 1000; i < 1045; ++i)
        setores << QString::number(i) + u"-SETOR"_s;
    muitos.setoresEstoque = setores.join(u',');
    c = ValidaFiltros(muitos);
    EXPECT_EQ(c.mensagem, u"Muitos Setores de Estoque selecionados!\rDiminua a quantidade "
                          "selecionada ou utilize a opção 'TODOS'"_s);
    EXPECT_EQ(c.combo, ComboHistAltPrc::SetorEstoque);
    muitos.setoresEstoque = u"1000-SETOR"_s;
    EXPECT_TRUE(ValidaFiltros(muitos).mensagem.isEmpty());

    FiltrosHistAltPrc todas;
    EXPECT_FALSE(PedeConfirmacaoTodasListas(todas));
    todas.etiquetas = true;
    EXPECT_TRUE(PedeConfirmacaoTodasListas(todas));
}

TEST(HistAltPrcRoutine, ChangesOfThePeriodWithWholeDays)
{
    Fixture f;
    // The pickers' hours do not narrow the days: the 10th from 14:00 still takes the 08:00 row.
    db::RowSet rows = ConsultaHistAltPrc(f.db, 1, Fixture::filtros(kDia, kDia.addDays(1)));
    EXPECT_EQ(column(rows, u"COD_LSTPRC"_s), u"L1|L1|L2"_s);
    EXPECT_EQ(column(rows, u"ITH_VR_VENDA"_s), u"10|11|"_s);
    EXPECT_EQ(column(rows, u"IT_VR_VENDA"_s), u"11|9.9|13.9"_s);
    EXPECT_EQ(column(rows, u"FLAG_MSG"_s), u"AUMENTO|REDUÇÃO|NOVO"_s);
    EXPECT_EQ(column(rows, u"COD_GRUPO"_s), u"10-A|10-A|10-A"_s);
    EXPECT_EQ(column(rows, u"TIPO"_s), u"0|0|0"_s);
    EXPECT_TRUE(rows.value(2, u"ITH_VR_VENDA"_s).isNull());

    // Labels keep the latest change of each product and list.
    FiltrosHistAltPrc etiq = Fixture::filtros(kDia, kDia.addDays(1));
    etiq.etiquetas = true;
    EXPECT_EQ(column(ConsultaHistAltPrc(f.db, 1, etiq), u"IT_VR_VENDA"_s), u"9.9|13.9"_s);
}

TEST(HistAltPrcRoutine, ListsAndGroupings)
{
    Fixture f;
    struct Case {
        QString fabricantes, listas;
        int agrupamento;
        QString grupos;
    } cases[] = {
        {u"000-TODOS"_s, u"TODAS"_s, 2, u"1|1|1|1|2"_s},
        {u"002-KICALDO"_s, u"TODAS"_s, 3, u"1"_s},
        {u"000-TODOS"_s, u"L2-VAREJO"_s, 1, u"L2"_s},
        {u"000-TODOS"_s, u"L1-ATACADO"_s, 4, u"|5|5|5"_s},
    };
    for (const Case &c : cases) {
        FiltrosHistAltPrc filtros = Fixture::filtros(kDia.addDays(-1), kDia.addDays(10));
        filtros.fabricantes = c.fabricantes;
        filtros.listas = c.listas;
        filtros.agrupamento = c.agrupamento;
        EXPECT_EQ(column(ConsultaHistAltPrc(f.db, 1, filtros), u"COD_GRUPO"_s), c.grupos)
            << c.fabricantes.toStdString() << " " << c.listas.toStdString();
    }
}

TEST(HistAltPrcRoutine, ListTextsAreReadNeverSpliced)
{
    Fixture f;
    using A = PRC_ERP_CONS_HISTALTPRC_Args;
    const A p = ParametrosHistAltPrc(1, Fixture::filtros(kDia, kDia));
    EXPECT_NO_THROW(PRC_ERP_CONS_HISTALTPRC(f.db, p));
    const struct {
        QString A::*parametro;
        QString valor;
    } cases[] = {{&A::PFABRIC, u"(1) OR 1=1"_s},
                 {&A::PLSTPRC, u"('L1') OR 'a'='a'"_s},
                 {&A::PLSTPRC, u"('LISTA_LONGA_DEMAIS')"_s},
                 {&A::PORDEM, u"7"_s},
                 {&A::PORDEM, u"X"_s},
                 {&A::PETIQ, u"T"_s}};
    for (const auto &c : cases) {
        A bad = p;
        bad.*c.parametro = c.valor;
        EXPECT_THROW(PRC_ERP_CONS_HISTALTPRC(f.db, bad), Error) << c.valor.toStdString();
    }
    A longa = p;
    longa.PLSTPRC = u"('LISTA_LONGA_DEMAIS')"_s;
    try {
        PRC_ERP_CONS_HISTALTPRC(f.db, longa);
        ADD_FAILURE() << "a list code of 18 characters passed";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(),
                  u"@%1: lista de preços inválida: LISTA_LONGA_DEMAIS"_s.arg(u"PLSTPRC"_s));
    }
}

TEST(HistAltPrcPrint, PeriodWithoutChanges)
{
    Fixture f;
    for (bool etiquetas : {false, true}) {
        CabecalhoHistAltPrc c{QDateTime(kDia, QTime(12, 0)), Fixture::filtros(kDia.addDays(2),
                                                                               kDia.addDays(3))};
        c.filtros.etiquetas = etiquetas;
        const ImpressaoHistAltPrc out = ImprimeHistAltPrc(f.db, 1, c);
        EXPECT_EQ(out.mensagem, u"Período sem alterações!"_s);
        EXPECT_TRUE(out.focoDataInicial);
        EXPECT_TRUE(out.documentos.isEmpty());
    }
}

TEST(HistAltPrcPrint, ReportPagesByMaker)
{
    Fixture f;
    CabecalhoHistAltPrc c{QDateTime(kDia, QTime(12, 0)),
                          Fixture::filtros(kDia.addDays(-1), kDia.addDays(10))};
    c.filtros.agrupamento = 2;
    const ImpressaoHistAltPrc out = ImprimeHistAltPrc(f.db, 1, c);
    ASSERT_EQ(out.documentos.size(), 1) << out.mensagem.toStdString();
    tarvo::testing::expectMatchesGolden(report::dumpPages(out.documentos.first()),
                                        TARVO_TEST_DATA "/hist_alt_prc_fabricante.txt"_L1);
}

TEST(HistAltPrcPrint, QuantityPromotionBandBelowItsLine)
{
    db::RowSet rows;
    rows.columns = {u"COD_PROD"_s,  u"COD_PROD_EXIBE"_s, u"PROD_DESC"_s,    u"COD_LSTPRC"_s,
                    u"LST_DESC"_s,  u"ITH_VR_VENDA"_s,   u"IT_VR_VENDA"_s,  u"FLAG_MSG"_s,
                    u"QTD_MIN"_s,   u"QTD_MAX"_s,        u"QTD_VLRVENDA"_s, u"COD_GRUPO"_s,
                    u"GRUPO"_s,     u"TIPO"_s};
    rows.rows = {{10, u"10"_s, u"ARROZ"_s, u"L1"_s, u"ATACADO"_s, 10, 11, u"AUMENTO"_s, {}, {},
                  {}, u"10"_s, u"ARROZ"_s, 0},
                 {10, u"10"_s, u"ARROZ"_s, u"L2"_s, u"VAREJO"_s, 10, 11, u"PROMOÇÃO"_s, 3, 10,
                  9.9, u"10"_s, u"ARROZ"_s, 1}};
    CabecalhoHistAltPrc c{QDateTime(kDia, QTime(12, 0)), Fixture::filtros(kDia, kDia)};
    const QStringList texts =
        tarvo::testing::dumpTexts(report::dumpPages(MontaRelatorioHistAltPrc(rows, c)));
    const qsizetype promo = texts.indexOf(u"Qtd. Mín.:"_s);
    ASSERT_GE(promo, 0);
    EXPECT_GT(promo, texts.indexOf(u"VAREJO"_s));
    EXPECT_EQ(texts.count(u"Qtd. Mín.:"_s), 1);
    EXPECT_TRUE(texts.contains(u"3,000"_s));
    EXPECT_TRUE(texts.contains(u"R$9,90"_s) || texts.contains(u"$9,90"_s));
}

TEST(HistAltPrcPrint, ShelfLabelsOfTheChangedProducts)
{
    Fixture f;
    EXPECT_EQ(LinhaPromocaoEtiqueta(3, 9.9), u"Na compra de 3,00 unidades, pague R$9,90 cada!"_s);
    EXPECT_EQ(LinhaPromocaoEtiqueta(0, 9.9), QString());
    EXPECT_EQ(LinhaPromocaoEtiqueta(QVariant(), 9.9), QString());

    CabecalhoHistAltPrc c{QDateTime(kDia, QTime(12, 0)),
                          Fixture::filtros(kDia.addDays(-1), kDia.addDays(10))};
    c.filtros.etiquetas = true;
    c.filtros.listas = u"L1-ATACADO"_s;
    c.filtros.filial = 1;
    ImpressaoHistAltPrc out = ImprimeHistAltPrc(f.db, 1, c);
    ASSERT_EQ(out.documentos.size(), 1) << out.mensagem.toStdString();
    // SABÃO's class prints no labels: ARROZ and FEIJÃO, one page each.
    const report::Document &d = out.documentos.first();
    ASSERT_EQ(d.pages.size(), 2u);
    const QStringList texts = tarvo::testing::dumpTexts(report::dumpPages(d));
    EXPECT_TRUE(texts.contains(u"Na compra de 3,00 unidades, pague R$9,90 cada!"_s));
    EXPECT_TRUE(texts.contains(u"9,90"_s));

    // A maker narrows the labels as it narrows the report.
    c.filtros.fabricantes = u"002-KICALDO"_s;
    out = ImprimeHistAltPrc(f.db, 1, c);
    ASSERT_EQ(out.documentos.size(), 1);
    EXPECT_EQ(out.documentos.first().pages.size(), 1u);

    // A branch with its own shelf-label layout prints through it: one never designed cannot be
    // loaded; once designed, its labels print on the layout's page.
    f.db.exec(u"INSERT INTO VD_LAYOUT_ETIQUETAS (COD_EMP, COD_DIV, COD_LAYOUT, NOME_LAYOUT, "
              "TIPO_ETIQUETA) VALUES (1, 1, 1, 'GONDOLA LOJA', 3)"_s);
    out = ImprimeHistAltPrc(f.db, 1, c);
    EXPECT_TRUE(out.documentos.isEmpty());
    EXPECT_TRUE(out.mensagem.startsWith(u"ERRO ao carregar o layout da etiqueta gôndola!"_s));
    EXPECT_EQ(out.tipo, u"E"_s);
    f.db.exec(u"UPDATE VD_LAYOUT_ETIQUETAS SET TEMPLATE = ? WHERE COD_LAYOUT = 1"_s,
              {logistics::TextoDesignEtiqueta(
                   logistics::DesignPadraoEtiqueta(logistics::RelatorioEtiqueta::EtiqGondola), 3)
                   .toUtf8()});
    out = ImprimeHistAltPrc(f.db, 1, c);
    EXPECT_TRUE(out.mensagem.isEmpty()) << out.mensagem.toStdString();
    ASSERT_EQ(out.documentos.size(), 1);
    EXPECT_DOUBLE_EQ(out.documentos.first().setup.widthMm, 90);
    EXPECT_EQ(out.documentos.first().pages.size(), 1u);
    c.filtros.filial = 2;
    EXPECT_EQ(ImprimeHistAltPrc(f.db, 1, c).documentos.size(), 1);
}
