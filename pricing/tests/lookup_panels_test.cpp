#include "pricing/lookup_panels.h"

#include "framework/db/server_clock.h"
#include "pricing/pricing_routines.h"
#include "pricing/tests/lookup_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::pricing;
using namespace Qt::StringLiterals;

namespace {

QStringList column(const db::RowSet &rows, const QString &name)
{
    QStringList values;
    for (qsizetype r = 0; r < rows.size(); ++r)
        values << rows.value(r, name).toString().trimmed();
    return values;
}

} // namespace

TEST(LookupPanels, PriceListsInForceIncludeTheirLastDay)
{
    lookup_testing::LookupFixture f;
    const QDate today(2026, 12, 17);
    const QDateTime start(today, QTime(0, 0));
    struct List {
        const char *code;
        QDateTime from, to;
        const char *active, *itemActive;
    };
    const List lists[] = {{"FIM_HOJE", start.addDays(-5), start, "S", "S"},
                          {"ENCERRADA", start.addDays(-5), start.addDays(-1), "S", "S"},
                          {"INICIO_HJ", start.addSecs(8 * 3600), start.addDays(9), "S", "S"},
                          {"FUTURA", start.addDays(1), start.addDays(9), "S", "S"},
                          {"INATIVA", start.addDays(-5), start.addDays(9), "N", "S"},
                          {"ITEM_OFF", start.addDays(-5), start.addDays(9), "S", nullptr}};
    for (const List &l : lists) {
        f.db.exec(u"INSERT INTO VD_LISTAPRECO (COD_EMP, COD_LSTPRC, ABREVIACAO, ATIVO, "
                  "DT_VIGENCIA_INICIO, DT_VIGENCIA_FINAL) VALUES (1, ?, 'ABV', ?, ?, ?)"_s,
                  {QString::fromLatin1(l.code), QString::fromLatin1(l.active), l.from, l.to});
        f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEM (COD_EMP, COD_LSTPRC, COD_PROD, VR_VENDA, "
                  "ATIVO) VALUES (1, ?, 10, 9.9, ?)"_s,
                  {QString::fromLatin1(l.code),
                   l.itemActive ? QVariant(QString::fromLatin1(l.itemActive)) : QVariant()});
    }
    EXPECT_EQ(column(ListasPrecoProduto(f.db, 1, 10, today), u"COD_LSTPRC"_s),
              QStringList({u"FIM_HOJE"_s, u"INICIO_HJ"_s}));
    EXPECT_TRUE(ListasPrecoProduto(f.db, 2, 10, today).isEmpty());

    f.db.exec(u"INSERT INTO VD_LISTAPRECO_ITEMQTD (SEQ, COD_EMP, COD_LSTPRC, COD_PROD, QTD_MIN, "
              "QTD_MAX, VLR_VENDA) VALUES (1, 1, 'FIM_HOJE', 10, 10, 99, 8.5)"_s);
    const db::RowSet ranges = FaixasQuantidade(f.db, 1, u"FIM_HOJE"_s, 10);
    ASSERT_EQ(ranges.size(), 1);
    EXPECT_EQ(ranges.value(0, u"UNID1"_s).toString(), u"UN"_s);
    EXPECT_EQ(ranges.value(0, u"UNID2"_s).toString(), u"UN"_s);
}

TEST(LookupPanels, LastPurchasesNewestFirst)
{
    lookup_testing::LookupFixture f;
    f.db.exec(u"INSERT INTO TFORNECEDOR (COD_EMP, COD_FORN, RAZAO_SOCIAL, FANTASIA) VALUES "
              "(1, 3, 'MOINHO SUL LTDA', 'MOINHO')"_s);
    for (int lanc = 1; lanc <= 4; ++lanc) {
        f.db.exec(
            u"INSERT INTO CE_MOVIM (COD_EMP, LANC, DATA, COD_DIV, COD_FORN, FLAG) VALUES "
            "(1, ?, ?, 1, 3, ?)"_s,
            {lanc, QDateTime(QDate(2026, 1, lanc), QTime(0, 0)), lanc == 4 ? u"C"_s : u"F"_s});
        f.db.exec(u"INSERT INTO CE_MOVIM_ITEM (COD_EMP, LANC, ITEM, PRODUTO, QTD, VRUNIT, "
                  "COD_FIL_EST_FISICO) VALUES (1, ?, 1, '10', ?, 2.5, 1)"_s,
                  {lanc, lanc * 10});
    }
    const db::RowSet rows = SP_ERP_CONSULTIMASCOMPRAS(f.db, 1, 10, 2);
    // The customer's return (entry 4) is not a purchase.
    EXPECT_EQ(column(rows, u"QTD"_s), QStringList({u"30"_s, u"20"_s}));
    EXPECT_EQ(rows.value(0, u"FANTASIA"_s).toString(), u"MOINHO"_s);
}

TEST(LookupPanels, SalesVolumeByMonthWeekAndBranch)
{
    lookup_testing::LookupFixture f;
    const QDate today = db::DataServidor(f.db).date();
    const QDate thisMonth(today.year(), today.month(), 1);
    const QDate lastMonth = thisMonth.addMonths(-1);
    struct Order {
        int code, branch, type;
        QDate date;
        double qty;
        const char *situation;
    };
    const Order orders[] = {{1, 1, 1, thisMonth, 2, "F"},
                            {2, 2, 2, thisMonth, 3, "F"},
                            {3, 1, 1, lastMonth, 4, "F"},
                            {4, 1, 3, thisMonth, 50, "F"},                // type not chosen
                            {5, 1, 1, thisMonth, 70, "C"},                // cancelled
                            {6, 1, 1, lastMonth.addMonths(-1), 90, "F"}}; // too old
    for (const Order &o : orders) {
        f.db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, DATA, SITUACAO, "
                  "TIPO_MOVTO) VALUES (1, ?, ?, ?, ?, ?)"_s,
                  {o.code, o.branch, QDateTime(o.date, QTime(10, 0)),
                   QString::fromLatin1(o.situation), o.type});
        f.db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD) VALUES "
                  "(1, ?, 1, '14', ?)"_s,
                  {o.code, o.qty});
    }
    const QString tipos = u"(1,2)"_s;
    const db::RowSet byMonth = SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES(f.db, 1, 14, 2, tipos);
    EXPECT_EQ(column(byMonth, u"MES"_s), QStringList({QString::number(thisMonth.month()),
                                                      QString::number(lastMonth.month())}));
    EXPECT_EQ(column(byMonth, u"QTD"_s), QStringList({u"5"_s, u"4"_s}));
    EXPECT_EQ(column(byMonth, u"PESO"_s), QStringList({u"10"_s, u"8"_s})); // PESO_LIQ 2

    const SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_Args month{.PCOD_EMP = 1,
                                                             .PCOD_PROD = 14,
                                                             .PMES = thisMonth.month(),
                                                             .PANO = thisMonth.year(),
                                                             .PTIPO_MOVTO = tipos};
    const db::RowSet weeks = SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA(f.db, month);
    ASSERT_EQ(weeks.size(), 1);
    EXPECT_EQ(weeks.value(0, u"COLUMN1"_s).toInt(), thisMonth.weekNumber());
    EXPECT_EQ(weeks.value(0, u"COLUMN2"_s).toDouble(), 5.0);
    const db::RowSet branches = SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES_FILIAL(f.db, month);
    EXPECT_EQ(column(branches, u"COD_DIV"_s), QStringList({u"1"_s, u"2"_s}));
    EXPECT_EQ(column(branches, u"COLUMN3"_s), QStringList({u"2"_s, u"3"_s}));

    int isoYear = 0;
    const int week = thisMonth.weekNumber(&isoYear);
    EXPECT_EQ(column(SP_ERP_CONSVOLUMEVENDASPRODUTOPORSEMANA_FILIAL(f.db, {.PCOD_EMP = 1,
                                                                           .PCOD_PROD = 14,
                                                                           .PSEMANA = week,
                                                                           .PANO = isoYear,
                                                                           .PTIPO_MOVTO = tipos}),
                     u"COLUMN1"_s),
              QStringList({u"2"_s, u"3"_s}));

    // Codes are parsed, never spliced.
    EXPECT_ANY_THROW(SP_ERP_CONSVOLUMEVENDASPRODUTOPORMES(f.db, 1, 14, 2, u"(1) OR 1=1"_s));
    EXPECT_EQ(FiltroTiposMovimento({}), u"()"_s);
    EXPECT_EQ(FiltroTiposMovimento({1, 2}), u"(1,2)"_s);
}

TEST(LookupPanels, IdealMixListsItemsAndTree)
{
    lookup_testing::LookupFixture f;
    const QDate today = db::DataServidor(f.db).date();
    f.db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, ATIVIDADE) VALUES "
              "(1, 5, 'MERCADO BOM', 2)"_s);
    f.db.exec(u"INSERT INTO TATIVIDADES (COD_EMP, COD_ATIV, DESCRICAO) VALUES (1, 2, 'PADARIA')"_s);
    f.db.exec(u"INSERT INTO VD_MIXIDEAL_ATIVIDADE (COD_MIX_ATIVIDADE, COD_EMP, MIX_ATIVO, "
              "COD_ATIV) VALUES (1, 1, 0, 2)"_s);
    f.db.exec(u"INSERT INTO VD_MIXIDEAL_ATIVIDADE_ITENS VALUES (1, 1, 12), (1, 1, 10)"_s);
    f.db.exec(u"INSERT INTO VD_MIXIDEAL_CLIENTE (COD_MIX_CLIENTE, COD_EMP, MIX_ATIVO, COD_CLI) "
              "VALUES (1, 1, 1, 5)"_s);
    f.db.exec(u"INSERT INTO VD_MIXIDEAL_LIVREPROMOCIONAL (COD_MIX_LIVRE, COD_EMP, "
              "DATA_INI_VIGENCIA, DATA_FIM_VIGENCIA, DESCRICAO_MIX_LIVRE) VALUES "
              "(2, 1, ?, ?, 'VERAO'), (3, 1, ?, ?, 'PASSADO')"_s,
              {today.addDays(-3), today, today.addDays(-9), today.addDays(-1)});
    f.db.exec(u"INSERT INTO VD_MIXIDEAL_LIVREPROMOCIONAL_ITENS VALUES (1, 2, 10)"_s);

    EXPECT_EQ(AtividadeCliente(f.db, 1, 5), std::optional<int>(2));
    EXPECT_EQ(AtividadeCliente(f.db, 1, 6), std::nullopt);
    EXPECT_TRUE(MixAtividadeEmVigor(f.db, 1, 2));
    EXPECT_FALSE(MixClienteEmVigor(f.db, 1, 5)); // MIX_ATIVO 1
    EXPECT_EQ(MixesLivresVigentes(f.db, 1, today), QStringList{u"2 - VERAO"_s});
    EXPECT_EQ(ItensMix(f.db, TipoMix::Atividade, 1, 2), QList<int>({10, 12}));
    EXPECT_TRUE(ItensMix(f.db, TipoMix::Cliente, 1, 5).isEmpty());
    EXPECT_EQ(ItensMix(f.db, TipoMix::Livre, 1, *CodigoMixLivre(u"2 - VERAO"_s)), QList<int>({10}));

    const db::RowSet rows = PRC_ERP_MIXIDEAL_TREEVIEW_TABPROD(f.db, 1, 0, u"arroz"_s, QString());
    EXPECT_EQ(column(rows, u"TIPO_DESC"_s),
              QStringList({u"Mix por atividade"_s, u"Mix livre/promocional"_s}));
    const QList<NoArvoreMix> tree = MontaArvoreMix(rows);
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].filhos[0].texto, u"PADARIA"_s);
    EXPECT_EQ(tree[1].filhos[0].filhos[0].texto, u"ARROZ"_s);
}

TEST(LookupPanels, ANewTypeStartsANewMasterEvenWithTheSameCode)
{
    db::RowSet rows;
    rows.columns = {u"TIPO"_s, u"TIPO_DESC"_s, u"COD_MESTRE"_s, u"DESCRICAO_MESTRE"_s,
                    u"DESC_PROD"_s};
    rows.rows = {{1, u"A"_s, 5, u"M5"_s, u"P1"_s},
                 {1, u"A"_s, 5, u"M5"_s, u"P2"_s},
                 {2, u"B"_s, 5, u"N5"_s, u"P3"_s}};
    const QList<NoArvoreMix> tree = MontaArvoreMix(rows);
    ASSERT_EQ(tree.size(), 2);
    EXPECT_EQ(tree[0].filhos.size(), 1);
    EXPECT_EQ(tree[0].filhos[0].filhos.size(), 2);
    ASSERT_EQ(tree[1].filhos.size(), 1);
    EXPECT_EQ(tree[1].filhos[0].texto, u"N5"_s);
}

TEST(LookupPanels, BranchStockRowsGetTheirRealStockAndPrices)
{
    lookup_testing::LookupFixture f;
    f.db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL)"
              " VALUES (1, 1, 10, 8, 7)"_s);
    f.db.exec(u"INSERT INTO CE_PRODUTOS_FILIAL (COD_EMP, COD_FIL, COD_PROD, VR_VENDA, INATV_FIL)"
              " VALUES (1, 1, 10, 4.5, 'N')"_s);
    db::RowSet rows;
    rows.columns = {u"COD_FIL"_s, u"FILIAL"_s, u"ESTOQUE"_s, u"QTD_EMPENHO"_s};
    rows.rows = {{1, u"001-MATRIZ"_s, 8.0, 3.0}};
    const db::RowSet full = CompletaEstoqueFiliais(f.db, 1, 10, rows, 0.5);
    EXPECT_EQ(full.value(0, u"ESTOQUE_REAL"_s).toDouble(), 5.0);
    EXPECT_EQ(full.value(0, u"PESO_KG"_s).toDouble(), 4.0);
    EXPECT_EQ(full.value(0, u"VR_VENDA"_s).toDouble(), 4.5);
    EXPECT_EQ(full.value(0, u"INATIV_FIL"_s).toString().trimmed(), u"N"_s);
}
