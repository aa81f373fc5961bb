// Goods for loading, the band layouts' routines: a batch read by order, by customer, its loose
// items, kits and conversions (company, sector and "Parâmetro 269" order), and the order
// volumes as packs.

#include "logistics/regras/mercadorias_carregamento_rotinas.h"

#include "framework/core/errors.h"
#include "logistics/regras/mercadorias_carregamento_relatorios.h"
#include "logistics/tests/merc_carreg_faixas_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::logistics;
using namespace Qt::StringLiterals;

namespace {

using Fixture = tarvo::logistics::fixtures::FixtureFaixasMercCarreg;
using tarvo::logistics::fixtures::coluna;

TEST(MercadoriasCarregamentoFaixas, ByOrderTheItemsFollowParameter269)
{
    Fixture f;
    const struct {
        int ordem;
        QStringList produtos; // order 50's items
    } casos[] = {
        {0, {u"102"_s, u"103"_s, u"101"_s}}, // sector abbreviation, description
        {1, {u"101"_s, u"103"_s, u"102"_s}}, // class, description
        {2, {u"103"_s, u"101"_s, u"102"_s}}, // item
        {3, {u"101"_s, u"102"_s, u"103"_s}}, // description
        {-1, {u"103"_s, u"101"_s, u"102"_s}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ordem);
        const db::RowSet r = ConsultaAnaliticoII(f.db, 1, 5, u"0"_s, c.ordem);
        EXPECT_EQ(coluna(r, u"COD_PED"_s), (QStringList{u"50"_s, u"50"_s, u"50"_s, u"51"_s,
                                                         u"51"_s, u"54"_s}));
        EXPECT_EQ(coluna(r, u"COD_PROD"_s).mid(0, 3), c.produtos);
    }
    const db::RowSet r = ConsultaAnaliticoII(f.db, 1, 5, u"0"_s, 2);
    EXPECT_EQ(r.value(0, u"NF"_s).toInt(), 9001);
    // Without an invoice, and with invoice 0, the order has none.
    EXPECT_TRUE(r.value(3, u"NF"_s).isNull());
    EXPECT_TRUE(r.value(5, u"NF"_s).isNull());
    EXPECT_EQ(r.value(0, u"VEICULO"_s).toString(), u"CARGO 816"_s);
    EXPECT_EQ(r.value(0, u"MOTORISTA"_s).toString(), u"JOSE"_s);
    EXPECT_EQ(r.value(0, u"ENDERECO"_s).toString(), u"RUA A, 10 - CENTRO"_s);
    EXPECT_EQ(r.value(0, u"DESCRICAO"_s).toString(), u"MACEIO"_s);
    EXPECT_DOUBLE_EQ(r.value(1, u"PESO_BRUTO"_s).toDouble(), 78);
    // Sectors as the products' listing reads them.
    EXPECT_EQ(coluna(ConsultaAnaliticoII(f.db, 1, 5, u"2"_s, 2), u"COD_PROD"_s),
              (QStringList{u"101"_s, u"101"_s}));
    EXPECT_TRUE(ConsultaAnaliticoII(f.db, 1, 5, QString(), 2).isEmpty());
    EXPECT_THROW(ConsultaAnaliticoII(f.db, 1, 5, u"1) OR (1=1"_s, 2), Error);
}

TEST(MercadoriasCarregamentoFaixas, ByCustomerTheBoxesAndDeliveriesAreCounted)
{
    Fixture f;
    const db::RowSet r = ConsultaAnaliticoIII(f.db, 1, 5, u"0"_s, 3);
    EXPECT_EQ(coluna(r, u"COD_CLI"_s),
              (QStringList{u"7"_s, u"7"_s, u"7"_s, u"8"_s, u"8"_s, u"8"_s}));
    EXPECT_EQ(coluna(r, u"COD_PED"_s),
              (QStringList{u"50"_s, u"50"_s, u"50"_s, u"51"_s, u"51"_s, u"54"_s}));
    EXPECT_EQ(coluna(r, u"COD_PROD"_s).mid(0, 3),
              (QStringList{u"101"_s, u"102"_s, u"103"_s}));
    // 15 units in boxes of 2; no factor, no boxes.
    EXPECT_DOUBLE_EQ(r.value(0, u"QTD_CAIXAS"_s).toDouble(), 7.5);
    EXPECT_DOUBLE_EQ(r.value(1, u"QTD_CAIXAS"_s).toDouble(), 0);
    EXPECT_EQ(r.value(0, u"QTD_ENTREGA"_s).toInt(), 2);
    EXPECT_EQ(r.value(0, u"PLACA"_s).toString(), u"ABC1D23"_s);
    EXPECT_EQ(r.value(0, u"TELEFONES"_s).toString(), u"82 3333-0000"_s);
}

TEST(MercadoriasCarregamentoFaixas, LooseItemsAreWhatWholePacksLeave)
{
    Fixture f;
    const db::RowSet r = ConsultaAvulsos(f.db, 1, 5, u"0"_s);
    // 101: 15 leave 3 and 2 leave 2 of packs of 6; 102 has no pack; 103 makes whole boxes.
    EXPECT_EQ(coluna(r, u"DESC_SETOR"_s),
              (QStringList{u"FRIOS"_s, u"FRIOS"_s, u"SECOS"_s, u"SECOS"_s}));
    EXPECT_EQ(coluna(r, u"COD_PROD"_s), (QStringList{u"101"_s, u"101"_s, u"102"_s, u"102"_s}));
    EXPECT_EQ(coluna(r, u"RESTO"_s), (QStringList{u"3"_s, u"2"_s, u"3"_s, u"1"_s}));
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_LIQUIDO_TOTAL"_s).toDouble(), 15);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO_TOTAL"_s).toDouble(), 15.6);
    EXPECT_TRUE(ConsultaAvulsos(f.db, 1, 7, u"0"_s).isEmpty());
}

TEST(MercadoriasCarregamentoFaixas, KitsListTheirProductsByLotWithGramsBelowAKilo)
{
    Fixture f;
    const db::RowSet r = ConsultaMontagemKits(f.db, 1, 5, 2);
    EXPECT_EQ(coluna(r, u"COD_PED"_s), (QStringList{u"50"_s, u"50"_s, u"50"_s, u"51"_s}));
    EXPECT_EQ(coluna(r, u"COD_PROD"_s), (QStringList{u"301"_s, u"301"_s, u"302"_s, u"301"_s}));
    EXPECT_EQ(coluna(r, u"NUM_LOTE"_s), (QStringList{u"4455"_s, u"4456"_s, QString(), QString()}));
    EXPECT_EQ(coluna(r, u"QTD_TOT_PROD_KIT"_s), (QStringList{u"4"_s, u"2"_s, u"2"_s, u"2"_s}));
    // Three seasonings of 50 g weigh 150 g; the basket 1,2 kg.
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO"_s).toDouble(), 150);
    EXPECT_EQ(r.value(0, u"UNID_PESO_BRUTO"_s).toString(), u"GR"_s);
    EXPECT_DOUBLE_EQ(r.value(0, u"PESO_BRUTO_REAL"_s).toDouble(), 0.15);
    EXPECT_DOUBLE_EQ(r.value(2, u"PESO_BRUTO"_s).toDouble(), 1.2);
    EXPECT_EQ(r.value(2, u"UNID_PESO_BRUTO"_s).toString(), u"KG"_s);
    EXPECT_EQ(r.value(0, u"CLIENTE"_s).toString(), u"7 - BOM"_s);
    EXPECT_EQ(r.value(0, u"CIDADE"_s).toString(), u"MACEIO"_s);
    EXPECT_EQ(r.value(0, u"QTD_KIT"_s).toInt(), 2);
    EXPECT_TRUE(ConsultaMontagemKits(f.db, 1, 7, 2).isEmpty());
}

TEST(MercadoriasCarregamentoFaixas, ConversionRowsAreFilteredByLooseOrCompleteWithoutChange)
{
    Fixture f;
    const db::RowSet r = ConsultaConfConversao(f.db, 1, 5, u"0"_s, 1);
    EXPECT_EQ(coluna(r, u"COD_PROD"_s), (QStringList{u"101"_s, u"102"_s, u"103"_s}));
    // 17 units of 101: two packs of 6 and two boxes of 2 convert, one unit is left.
    EXPECT_EQ(coluna(r, u"QTD_CC"_s), (QStringList{u"16"_s, u"0"_s, u"60"_s}));
    EXPECT_EQ(coluna(r, u"RESTO_QTD"_s), (QStringList{u"1"_s, u"4"_s, u"0"_s}));
    EXPECT_EQ(coluna(FiltraConversao(r, u"I"_s), u"COD_PROD"_s),
              (QStringList{u"101"_s, u"102"_s}));
    EXPECT_EQ(coluna(FiltraConversao(r, u"C"_s), u"COD_PROD"_s),
              (QStringList{u"101"_s, u"103"_s}));
    EXPECT_EQ(r.size(), 3);
    // A batch of whole packs leaves no loose item.
    EXPECT_TRUE(FiltraConversao(ConsultaConfConversao(f.db, 1, 7, u"0"_s, 1), u"I"_s).isEmpty());
}

TEST(MercadoriasCarregamentoFaixas, OrderVolumesGiveThePacksAndTheRestSplitsWhatTheyLeave)
{
    Fixture f;
    const db::RowSet cadastro = f.produtos(1, u"T"_s, 0);
    const db::RowSet pedido = f.produtos(1, u"T"_s, 1);
    ASSERT_EQ(coluna(pedido, u"COD_PROD"_s), (QStringList{u"101"_s, u"102"_s, u"103"_s}));
    EXPECT_EQ(coluna(cadastro, u"PE"_s), (QStringList{u"2"_s, u"0"_s, u"3"_s}));
    // One box of 101 holds 6 of its 17 units: five boxes of 2 and one unit remain. Two boxes of
    // 102, which has no pack size, hold it all; 103's items name no boxes: its 60 units remain.
    EXPECT_EQ(coluna(pedido, u"PE"_s), (QStringList{u"1"_s, u"2"_s, u"0"_s}));
    EXPECT_EQ(coluna(pedido, u"RESTO_FATOR"_s), (QStringList{u"5"_s, u"0"_s, u"0"_s}));
    EXPECT_EQ(coluna(pedido, u"RESTO_QTD"_s), (QStringList{u"1"_s, u"0"_s, u"60"_s}));
    EXPECT_EQ(coluna(pedido, u"VOL_CAIXAS"_s), coluna(pedido, u"PE"_s));
}

} // namespace
