/*
 * Drives the checking of goods against sales orders on a prepared database: weighings, product
 * readings per batch, boxes read from labels, order status, label search and loading reports. Each
 * test builds its own ExpedicaoFixture, and its later steps rely on what earlier ones recorded, so
 * their order matters. A call writes through f.db and its effect is read back by a query
 * procedure, a plain SELECT or a fixture helper. Recording functions answer with text, where
 * success is "true" for some and an empty string for others; a refused status change throws Error
 * instead.
 */
#include "barcode/expedicao/conferencia_pedido.h"

#include "barcode/expedicao/conferencia_carregamento.h"
#include "catalogue/tdm_codebar.h"
#include "expedicao_fixture.h"
#include "framework/app/release_password_check.h"
#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::ExpedicaoFixture;
using tarvo::testing::kEtiqueta1306;

namespace {

// Company 1 and user 5 must match the rows the fixture puts in TUSUARIOS_MENU, which hold this
// user's rights.
const ConferenteCarga kAna{1, 5, u"ANA"_s};

} // namespace

TEST(ConferenciaPeso, ThreePrintsOfAHalfKiloPackageAndTheirLabelsOnCompletion)
{
    ExpedicaoFixture f;
    // Three prints of 0.5 give 1.5. With zero prints the tare is still that of one package, 0.5.
    EXPECT_DOUBLE_EQ(TaraConferenciaPeso(3, 0.5, 6, 12), 1.5);
    EXPECT_DOUBLE_EQ(TaraConferenciaPeso(0, 0.5, 6, 12), 0.5);
    // A package larger than the order's quantity takes no tare.
    EXPECT_DOUBLE_EQ(TaraConferenciaPeso(3, 0.5, 13, 12), 0);

    // This function answers "true" on success, unlike LimpaPesoItemPedido below, which answers
    // with an empty string.
    EXPECT_EQ(GravaPesagemItemPedido(f.db, kAna, 9001, 1, u"1306"_s, 11.2, u"7891234567895"_s, 3),
              u"true"_s);
    // The weighing is kept as one volume row carrying the number of prints, 3, from which the
    // texts 1/3 to 3/3 are later built.
    EXPECT_EQ(f.valor(u"SELECT QTD_ETIQ FROM PV_PED_ITEM_VOLUMES WHERE COD_PED = 9001"_s).toInt(), 3);
    const db::RowSet pedidos = PRC_ERP_CB_ITEMPEDLOTE_PESO(f.db, 1, 77, u"1306"_s);
    ASSERT_EQ(pedidos.size(), 1);
    // Within the band below the requested 12 the item is complete.
    EXPECT_EQ(pedidos.value(0, u"SITUACAO"_s).toString(), u"ITEM CONFERIDO"_s);
    const EtiquetasPesoItem e = EtiquetasDoItemPesado(f.db, 1, 9001, 1);
    EXPECT_EQ(e.textos, (QStringList{u"1/3"_s, u"2/3"_s, u"3/3"_s}));
    EXPECT_DOUBLE_EQ(e.pesoTotal, 11.2);
    // The index counts from zero, so textos[1] is the second label, "2/3".
    PRC_ERP_INSERE_TEXTO_AUX_ETIQUETA(f.db, 1, 9001, 1, e.textos[1]);
    EXPECT_EQ(f.valor(u"SELECT TEXTO FROM PV_PED_ITEM_TEXTO_ETIQUETA"_s).toString(), u"2/3"_s);
    // Both products of the batch are listed although only 1306 was weighed; its row carries the
    // recorded 11.2.
    const db::RowSet produtos = PRC_ERP_CB_ITENSLOTE_PESO(f.db, 1, 77);
    ASSERT_EQ(produtos.size(), 2);
    EXPECT_EQ(produtos.value(0, u"COD_PROD"_s).toInt(), 1306);
    EXPECT_DOUBLE_EQ(produtos.value(0, u"QTDCONF_FAT"_s).toDouble(), 11.2);
}

TEST(ConferenciaPeso, ClearingWritesTheAuditAndTheDeletionTogether)
{
    ExpedicaoFixture f;
    ASSERT_EQ(GravaPesagemItemPedido(f.db, kAna, 9001, 1, u"1306"_s, 4, u"7891234567895"_s, 1), u"true"_s);
    {
        // While falha lives, writing to the audit table fails with this message. The inner block
        // ends its life before the clearing is tried again.
        tarvo::testing::FalhaAoGravar falha(f.db, u"PV_PED_ITEM_AUDITORIA"_s, u"disco cheio"_s);
        EXPECT_TRUE(LimpaPesoItemPedido(f.db, kAna, 9001, 1, u"CAIXA-01"_s).contains(u"disco cheio"_s));
    }
    // The box is still there after the failed audit, so a clearing that cannot be audited leaves
    // the weighing in place.
    EXPECT_EQ(f.caixas(9001), 1);
    EXPECT_EQ(LimpaPesoItemPedido(f.db, kAna, 9001, 1, u"CAIXA-01"_s), QString());
    EXPECT_EQ(f.caixas(9001), 0);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 0);
    EXPECT_EQ(f.valor(u"SELECT ACAO FROM PV_PED_ITEM_AUDITORIA"_s).toString(), u"Limpar Peso"_s);
}

TEST(ConferenciaProdutoLote, LabelsPackagesSinglesAndTheRelease)
{
    ExpedicaoFixture f;
    const QList<int> produtos{1306, 1400};
    // The fixture's label ends its validity on 15/03/2024.
    EXPECT_EQ(LeEtiquetaProdutoLote(f.db, 1, kEtiqueta1306, produtos, QDate(2024, 3, 16)).recusa,
              u"Etiqueta com data de validade vencida (15/03/2024)."_s);
    // The last day of validity still counts: the label refused on the 16th is accepted on the
    // 15th, with an empty refusal and its 5 units.
    const LeituraEtiquetaLote hoje = LeEtiquetaProdutoLote(f.db, 1, kEtiqueta1306, produtos, QDate(2024, 3, 15));
    EXPECT_EQ(hoje.recusa, QString());
    EXPECT_DOUBLE_EQ(hoje.quantidade, 5);
    // The product list limits what may be read: 1306 is a product of the company, but a list
    // holding just 1400 refuses its label.
    EXPECT_EQ(LeEtiquetaProdutoLote(f.db, 1, kEtiqueta1306, {1400}, QDate(2024, 3, 15)).recusa,
              u"Produto não relacionado no lote."_s);
    // The same code in another company is not its label.
    EXPECT_EQ(LeEtiquetaProdutoLote(f.db, 2, kEtiqueta1306, produtos, QDate(2024, 3, 15)).recusa,
              u"Produto não relacionado no lote."_s);

    // Manual mode: a package read and 3 typed record 3 × PE_QTD with the product bar code.
    EXPECT_EQ(GravaLeituraProdutoLote(f.db, kAna, 77, u"1306"_s, 3 * 6, u"7891234567895"_s, false), QString());
    // The order asks for 12 of product 1306 and 18 are already recorded, so nothing remains for a
    // package of 6. The last argument marks a package reading and brings in this limit; the 18
    // above passed because they were sent with false.
    EXPECT_EQ(GravaLeituraProdutoLote(f.db, kAna, 77, u"1306"_s, 6, u"17891234567892"_s, true),
              u"Quantidade lida superior a quantidade restante para conferência do item."_s);
    // Single readings may exceed.
    EXPECT_EQ(GravaLeituraProdutoLote(f.db, kAna, 77, u"1306"_s, 1, u"7891234567895"_s, false), QString());
    // The rows come with 1306 first and 1400 second, which the indexes below rely on. The total is
    // 18 + 1 = 19, so the refused package left nothing behind.
    const db::RowSet lote = PRC_WS_CB_GetItensLoteMercCarreg(f.db, 1, 77, 1);
    ASSERT_EQ(lote.size(), 2);
    EXPECT_DOUBLE_EQ(lote.value(0, u"QTDCONF_FAT"_s).toDouble(), 19);

    // The check takes its time from this function, and a constant 0 keeps the result independent
    // of how fast the test runs.
    app::ReleasePasswordCheck guarda([] { return qint64(0); });
    // The parameter row exists but holds no password yet, which gives the answer that none is
    // registered.
    f.db.exec(u"INSERT INTO LG_CODEBAR_PARAM (COD_EMP, COD_DIV) VALUES (1, 1)"_s);
    EXPECT_EQ(LiberaProdutoLote(f.db, guarda, kAna, 77, u"1400"_s, u"SEGREDO"_s),
              u"Senha para liberação não cadastrada."_s);
    // Registered in lower case and typed in capitals below: the release accepts it, so case makes
    // no difference.
    catalogue::GravaSenhaCodeBar(f.db, 1, 1, catalogue::SenhaCodeBar::LiberaItemConfLote, u"segredo"_s);
    // Product 1306 already has 19 recorded, so even the right password is refused. This has to run
    // before LimpaProdutoLote sets it back to zero.
    EXPECT_EQ(LiberaProdutoLote(f.db, guarda, kAna, 77, u"1306"_s, u"SEGREDO"_s),
              u"Item deve estar sem conferência para liberação via senha."_s);
    EXPECT_EQ(LiberaProdutoLote(f.db, guarda, kAna, 77, u"1400"_s, u"ERRADA"_s), u"Senha incorreta."_s);
    // Clears the refusal left by the wrong password, so that the next try is judged on its
    // password alone.
    guarda.forgetRefusals();
    // Releasing by password records the whole requested quantity: item 2 of the order asks for 3
    // of product 1400, and 3 is read back.
    EXPECT_EQ(LiberaProdutoLote(f.db, guarda, kAna, 77, u"1400"_s, u"SEGREDO"_s), QString());
    EXPECT_DOUBLE_EQ(PRC_WS_CB_GetItensLoteMercCarreg(f.db, 1, 77, 1).value(1, u"QTDCONF_FAT"_s).toDouble(), 3);
    EXPECT_EQ(LimpaProdutoLote(f.db, kAna, 77, u"1306"_s), QString());
    EXPECT_DOUBLE_EQ(PRC_WS_CB_GetItensLoteMercCarreg(f.db, 1, 77, 1).value(0, u"QTDCONF_FAT"_s).toDouble(), 0);
}

TEST(ConferenciaLotePedido, TheOrdersStatusHoldsReleasesAndCloses)
{
    ExpedicaoFixture f;
    PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"B"_s);
    EXPECT_EQ(PRC_WS_CB_GetPedidosPorLote(f.db, 1, 77).value(0, u"DESCRICAO_STATUS_PED"_s).toString(),
              u"Bloqueado"_s);
    // Another desk cannot hold it; neither an invoiced order nor one held by order entry.
    EXPECT_THROW(PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"B"_s), Error);
    EXPECT_THROW(PRC_WS_CB_SetStatusPedido(f.db, 1, 9002, u"B"_s), Error);
    // The hold is released first, so that the next refusal can come from STATUS_PED and not from
    // the conference's own hold.
    PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"D"_s);
    f.db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'B' WHERE COD_PED = 9001"_s);
    EXPECT_THROW(PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"B"_s), Error);
    f.db.exec(u"UPDATE PV_PEDIDO SET STATUS_PED = 'D' WHERE COD_PED = 9001"_s);
    PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"C"_s);
    // Releasing after closing raises no error but changes nothing: the status stays "C".
    PRC_WS_CB_SetStatusPedido(f.db, 1, 9001, u"D"_s);
    EXPECT_EQ(f.valor(u"SELECT STATUS_CONF_CODEBAR FROM PV_PEDIDO WHERE COD_PED = 9001"_s).toString(), u"C"_s);
}

TEST(ConferenciaLotePedido, ABoxFromALabelOfTheCompanyAndOfAProductOfTheOrder)
{
    ExpedicaoFixture f;
    const QString outraEmpresa = u"21000000123001000500013060005000240315"_s;
    const QString outroProduto = u"11000000123001000900099990005000240315"_s;
    // Both labels exist in the table, so the refusals below come from the company of the first and
    // the product of the second, not from a missing row.
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA (COD_EMP, COD_DIV, COD_LOTE, ITEM, SEQ, COD_PROD,"
              " COD_ETIQUETA, QTD, SITUACAO) VALUES (2, 1, '000000123', 1, 5, 1306, ?, 5, 'A'),"
              " (1, 1, '000000123', 1, 9, 9999, ?, 5, 'A')"_s,
              {outraEmpresa, outroProduto});
    EXPECT_EQ(GravaCaixaEtiquetaPedido(f.db, kAna, 9001, outraEmpresa), u"Etiqueta ZodeZev não encontrada!"_s);
    EXPECT_EQ(GravaCaixaEtiquetaPedido(f.db, kAna, 9001, outroProduto),
              u"Produto não encontrado no pedido de venda ! 9999 "_s);
    // A text that is no label gets the same answer as a label of another company.
    EXPECT_EQ(GravaCaixaEtiquetaPedido(f.db, kAna, 9001, u"false"_s), u"Etiqueta ZodeZev não encontrada!"_s);
    EXPECT_EQ(f.caixas(9001), 0);
    EXPECT_EQ(GravaCaixaEtiquetaPedido(f.db, kAna, 9001, kEtiqueta1306), u"true"_s);
    EXPECT_EQ(f.valor(u"SELECT NUM_CAIXA FROM PV_PED_ITEM_VOLUMES"_s).toInt(), 5);
    EXPECT_EQ(f.valor(u"SELECT SISTEMA FROM PV_PED_ITEM_VOLUMES"_s).toString(), u"Tarvo"_s);
    EXPECT_EQ(f.valor(u"SELECT COD_EMP FROM PV_PED_ITEM_VOLUMES"_s).toInt(), 1);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 5);
    // A label can be read into the order once. The test accepts any answer but "true" and then
    // checks that there is still one box.
    EXPECT_NE(GravaCaixaEtiquetaPedido(f.db, kAna, 9001, kEtiqueta1306), u"true"_s);
    EXPECT_EQ(f.caixas(9001), 1);

    // The table keeps the 18 digits of the SSCC, while a reading carries them after the GS1
    // application identifier 00, making 20.
    f.db.exec(u"INSERT INTO LG_CODEBAR_ETIQUETA_GS1_128 (COD_EMP, COD_ETIQUETA_CODEBAR, SSCC)"
              " VALUES (1, ?, '078912340000000017')"_s,
              {kEtiqueta1306});
    // The SSCC comes second of the three readings here, so it is found without having to be the
    // first; the 01 and 10 readings do not stand in its way.
    const db::RowSet achada = PRC_WS_CB_GetEtiqCodeBarViaGS1(f.db, 1, 9001, u"0178912345678950"_s,
                                                             u"00078912340000000017"_s, u"10L123"_s);
    ASSERT_EQ(achada.size(), 1);
    EXPECT_EQ(achada.value(0, u"COD_ETIQUETA"_s).toString(), kEtiqueta1306);
    EXPECT_TRUE(PRC_WS_CB_GetEtiqCodeBarViaGS1(f.db, 2, 9001, u"00078912340000000017"_s, u"1"_s, u"2"_s).isEmpty());
    // Without a reading that starts with 00 there is no SSCC to look up, and the result is empty.
    EXPECT_TRUE(PRC_WS_CB_GetEtiqCodeBarViaGS1(f.db, 1, 9001, u"0178912345678950"_s, u"10L123"_s, u"1525"_s).isEmpty());
    PRC_WS_CB_DelItensporPedido(f.db, 1, 9001);
    EXPECT_EQ(f.caixas(9001), 0);
    EXPECT_DOUBLE_EQ(f.conferido(9001, 1), 0);
}

TEST(PesquisaEtiquetas, RangesAreUsedWhenGiven)
{
    ExpedicaoFixture f;
    EXPECT_EQ(PRC_ERP_CONS_ETQ_CODEBAR(f.db, {.PCOD_EMP = 1}).size(), 1);
    // Both ends belong to the range: 1306 to 1306 finds the label, and so does a validity range of
    // a single day. A range left out does not filter.
    EXPECT_EQ(PRC_ERP_CONS_ETQ_CODEBAR(f.db, {.PCOD_EMP = 1, .PCOD_PROD_INI = 1306, .PCOD_PROD_FIM = 1306}).size(), 1);
    EXPECT_EQ(PRC_ERP_CONS_ETQ_CODEBAR(f.db, {.PCOD_EMP = 1, .PCOD_PROD_INI = 10, .PCOD_PROD_FIM = 10}).size(), 0);
    EXPECT_EQ(PRC_ERP_CONS_ETQ_CODEBAR(f.db, {.PCOD_EMP = 1,
                                              .PDT_VALIDADE_INI = QDate(2024, 3, 15),
                                              .PDT_VALIDADE_FIM = QDate(2024, 3, 15)})
                  .size(),
              1);
    EXPECT_EQ(PRC_ERP_CONS_ETQ_CODEBAR(f.db, {.PCOD_EMP = 2}).size(), 0);
}

TEST(AuxiliarCarregamento, PackagesFactorsAndRemainderPerProduct)
{
    ExpedicaoFixture f;
    f.db.exec(u"INSERT INTO CE_SETORESTOQUE (COD_EMP, COD_SET, DESCRICAO) VALUES (1, 2, 'FRIOS'),"
              " (1, 3, 'SECOS')"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_SET = 2, PE_UNID = 'CX' WHERE COD_PROD = 1306"_s);
    f.db.exec(u"UPDATE CE_PRODUTOS SET COD_SET = 3, FATOR = 2, FATORUN = 'PC' WHERE COD_PROD = 1400"_s);
    const db::RowSet todos = PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(f.db, 1, 77, QString(), 0);
    ASSERT_EQ(todos.size(), 2);
    // 12 of a 6-unit package: 2 packages and no remainder; 3 of a factor of 2: 1 and 1 left.
    EXPECT_DOUBLE_EQ(todos.value(0, u"PE"_s).toDouble(), 2);
    EXPECT_DOUBLE_EQ(todos.value(0, u"RESTO_QTD"_s).toDouble(), 0);
    EXPECT_DOUBLE_EQ(todos.value(1, u"FATOR_QTD"_s).toDouble(), 1);
    EXPECT_DOUBLE_EQ(todos.value(1, u"RESTO_QTD"_s).toDouble(), 1);
    EXPECT_EQ(PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(f.db, 1, 77, u"3"_s, 1).size(), 1);
    // The sector filter arrives as text. One that holds more than a sector code raises Error
    // instead of widening the selection.
    EXPECT_THROW(PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(f.db, 1, 77, u"3 OR 1=1"_s, 1), Error);
    // A closed batch has nothing to load.
    EXPECT_TRUE(PRC_ERP_CB_REL_AUXCARREG_COLETORDADOS(f.db, 1, 78, QString(), 0).isEmpty());
    // No weighing is recorded in this test, and this report comes back empty even for the open
    // batch 77.
    EXPECT_TRUE(PRC_ERP_CB_REL_AUXCARREG_CONFPESOPRODPED(f.db, 1, 77, QString(), 0).isEmpty());
}

// The grids of the weight conference and of the open-load conference count the packages of a
// fractional package size whole: 0.3 kg in packages of 0.1 kg are three, not two and a rest.
TEST(ConferenciaPeso, TheGridsCountWholeFractionalPackages)
{
    ExpedicaoFixture f;
    // In binary floating point 0.3 / 0.1 falls just under 3 and 0.7 / 0.1 just under 7, so plain
    // truncation would lose a package. Zero packages or a zero rest are left out of the text, and
    // a package size of 0 gives the quantity alone.
    const struct {
        double pe, qtd;
        const char *texto;
    } casos[] = {
        {0.1, 0.3, "3 PE"},
        {0.1, 0.7, "7 PE"},
        {0.1, 0.35, "3 PE + 0.050 KG"},
        {0.1, 0.05, "0.050 KG"},
        {6, 12, "2 PE"},
        {6, 13.5, "2 PE + 1.500 KG"},
        {0, 12, "12.000 KG"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // Package size and quantity are both rewritten on each pass, so no case depends on the one
        // before it.
        f.db.exec(u"UPDATE CE_PRODUTOS SET PE_QTD = ? WHERE COD_PROD = 1306"_s, {c.pe});
        f.db.exec(u"UPDATE PV_PED_ITEM SET QTD = ? WHERE COD_PED = 9001 AND ITEM = 1"_s, {c.qtd});
        const db::RowSet peso = PRC_ERP_CB_ITEMPEDLOTE_PESO(f.db, 1, 77, u"1306"_s);
        ASSERT_EQ(peso.size(), 1);
        EXPECT_EQ(peso.value(0, u"QTD_FORMATADA"_s).toString(), QLatin1String(c.texto));
        const db::RowSet carga = PRC_ERP_CB_ITEMPEDLOTE_ABE(f.db, 1, 9001);
        ASSERT_EQ(carga.size(), 2);
        EXPECT_EQ(carga.value(0, u"QTD_FORMATADA"_s).toString(), QLatin1String(c.texto));
    }
}
