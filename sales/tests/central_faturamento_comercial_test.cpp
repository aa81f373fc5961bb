/*
 * Checks the commercial rules that decide whether an order may be billed, by running them on
 * orders made up for each case and comparing texts, release flags and quantities. Data goes in
 * through the fixture's helpers: parameters, orders and items in the central's lists and, where a
 * rule reads or writes tables, matching database rows. A test then either moves to one item and
 * calls a single rule on it, or runs the whole page through valida(). Outcomes are read back from
 * the lists, from the tables and from the message boxes shown. Parameters have to be set before
 * the context is built or the run started, since that is when they are read.
 */
#include "sales/central_faturamento_comercial.h"
#include "sales/tests/central_faturamento_validacoes_fixture.h"

namespace tarvo::sales {
namespace {

using namespace Qt::StringLiterals;

// Google Test builds a new object of this class for each test, so neither the orders in the
// central's lists nor ctx carry over from one test to the next. Cases within one test do share
// them, which is why the loops below give each case its own order number.
class CentralComercialTest : public testing::CentralValidacoesTest {
protected:
    // Owns the context that contexto() hands out by reference, so that it outlives the call that
    // uses it.
    std::unique_ptr<ContextoValidacaoCentral> ctx;

    // The context of a check, with the parameters as the database has them now.
    ContextoValidacaoCentral &contexto()
    {
        // A new context replaces the former one at each call, which lets a loop change a parameter
        // between cases and have it count. The former context is destroyed here, so a reference
        // kept from an earlier call must not be used again.
        ctx = std::make_unique<ContextoValidacaoCentral>(*central);
        return *ctx;
    }
    // Reads what the run left on the order in the list: "OK" when it passes, otherwise the text of
    // the rule that stopped it.
    QString resultado(int order)
    {
        return campoPedido(order, "VALIDACAO_REGRAS_COMERCIAIS").toString();
    }
    // In the cases below 'S' comes with a block whose own VAL_ field is 'N', meaning a user may
    // release it, and 'N' with a block that has no such field. It is empty when the order passes,
    // and also for some blocks, such as a missing volume or items outside their multiples.
    QString flag(int order) { return campoPedido(order, "HAB_DESBQ_REGRAS_COMERCIAIS").toString(); }
    QString resultadoItem(int order, int item)
    {
        return campoItem(order, item, "VALIDACAO_REGRAS_COMERCIAIS").toString();
    }
    // Reads the table and not the list, so a test can tell a quantity changed in memory from one
    // that was really written. Company 1 is fixed in the query.
    double qtdBanco(int order, int item)
    {
        return db
            .scalar(u"SELECT QTD FROM PV_PED_ITEM WHERE COD_EMP = 1 AND COD_PED = ? AND"
                    " ITEM = ?"_s,
                    {order, item})
            .toDouble();
    }
    int volumesBanco(int order)
    {
        return db
            .scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = 1 AND"
                    " COD_PED = ?"_s,
                    {order})
            .toInt();
    }
    // Batch `lote` with `saldo` left, linked by hand to the order's item for `qtd`.
    void lote(int order, int item, int lote, double qtd, double saldo)
    {
        // Two rows are needed: the batch with its balance, and the link that takes qtd from it.
        // The link's product is 100 plus the item number, so item 1 is product 101. Every call
        // inserts a batch, so callers pass a number not yet used.
        db.exec(u"INSERT INTO CE_LOTEVALIDADE (ID_LOTEVALIDADE, COD_EMP, SLD_FINAL) VALUES"
                " (?, 1, ?)"_s,
                {lote, saldo});
        db.exec(u"INSERT INTO PV_PED_ITEM_LOTVAL (COD_EMP, COD_PED, COD_PROD, ITEM, NUM_LOTE,"
                " QTD_UTILIZ_LOTE, TIPO_INCLUSAO) VALUES (1, ?, ?, ?, ?, ?, 'M')"_s,
                {order, 100 + item, item, lote, qtd});
    }
    // The commercial page's run: the orders passed the financial page.
    bool valida() { return cxbtnValidarRegrasComerciaisClick(*central); }
};

// Cases traced: 10 is not a multiple of a box of 4, while 12 is three boxes. With no box pattern
// the factor decides: 10 fails against 3, 9 passes, and 2.5 is five times 0.5. With both at zero
// there is nothing to measure against and the item passes. The failing 10 of 4 also passes when
// the item does not demand multiples, the parameter is 'N' or the user holds the right.
TEST_F(CentralComercialTest, QuantitiesOutsideTheBoxPatternOrFactor)
{
    // The text shows both measures with three decimals and a decimal comma, even though the factor
    // of 1 would accept the 10; it is the box pattern that refuses it.
    const QString mensagem10 = u"Não é permitido o faturamento desta quantidade para este "
                               "produto. Padrão de Encaixotamento: CX 4,000 UN Fator de "
                               "Conversão: FD 1,000 UN"_s;
    const struct {
        double qtd, padrao, fator;
        const char *multiplos, *habConf, *usuario;
        bool ok;
    } casos[] = {
        {10, 4, 1, "S", "S", "N", false}, {12, 4, 1, "S", "S", "N", true},
        {10, 4, 1, "N", "S", "N", true},  {10, 4, 1, "S", "N", "N", true},
        {10, 4, 1, "S", "S", "S", true},  {10, 0, 3, "S", "", "", false},
        {9, 0, 3, "S", "", "", true},     {2.5, 0, 0.5, "S", "", "", true},
        {10, 0, 0, "S", "", "", true},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.qtd << " " << c.padrao << " " << c.fator << " "
                                          << c.multiplos << c.habConf << c.usuario);
        parametro("HAB_CONF_FAT_UNID_MULT", QString::fromLatin1(c.habConf));
        direitoUsuario("HAB_FAT_FORAMULTIPLOS_FATOR_PE", c.usuario);
        pedidoLista(++n);
        itemLista(n, 1,
                  {{u"QTD"_s, c.qtd},
                   {u"PE_QTD"_s, c.padrao},
                   {u"FATOR"_s, c.fator},
                   {u"PE_UNID"_s, u"CX"_s},
                   {u"FATORUN"_s, u"FD"_s},
                   {u"FAT_OBRGMULTUNDSAUX"_s, QString::fromLatin1(c.multiplos)}});
        // The rule receives no order or item number and works on the item the list is standing on,
        // so the move has to come before the call.
        vaiItem(n, 1);
        QString mensagem;
        EXPECT_EQ(ValidaMultiplosItem(contexto(), mensagem), c.ok);
        // The full text is compared for the first case, whose values it quotes; the other cases
        // check that a message is present exactly when the rule fails.
        if (n == 1) {
            EXPECT_EQ(mensagem, mensagem10);
        }
        EXPECT_EQ(mensagem.isEmpty(), c.ok);
    }
}

TEST_F(CentralComercialTest, MultiplesFailureLetsLaterItemsThroughTheMultiplesRuleOnly)
{
    parametro("VALIDA_LOTE_VALIDADE_MANUAL", u"S"_s);
    pedidoLista(1);
    // A cancelled item never blocks; item 2 breaks its box pattern; item 3 needs batches it
    // does not have, but after a multiples failure no other rule runs.
    const QVariantMap caixa{
        {u"QTD"_s, 10.0}, {u"PE_QTD"_s, 4.0}, {u"FAT_OBRGMULTUNDSAUX"_s, u"S"_s}};
    // The cancelled item is a copy of the failing one, so the cancellation alone accounts for its
    // "OK".
    QVariantMap cancelado = caixa;
    cancelado.insert(u"CANCELADO"_s, u"S"_s);
    itemLista(1, 1, cancelado);
    itemLista(1, 2, caixa);
    itemLista(1, 3, {{u"OBG_LOTE_VALIDADE_MANUAL"_s, u"S"_s}});
    itemLista(1, 4, caixa);
    // True means that the run was carried out, not that the orders passed: order 1 is blocked here
    // and the call still succeeds.
    ASSERT_TRUE(valida());
    // The order gets a general text and the failing items carry the detail. Items 2 and 4 both get
    // theirs, so the run does not stop at the first bad item.
    EXPECT_EQ(resultado(1), u"Existem itens com quantidade fora do permitido (fator de "
                            "conversão/padrão de encaixotamento)"_s);
    EXPECT_EQ(flag(1), QString());
    EXPECT_EQ(resultadoItem(1, 1), u"OK"_s);
    EXPECT_TRUE(resultadoItem(1, 2).startsWith(u"Não é permitido o faturamento"_s));
    EXPECT_EQ(resultadoItem(1, 3), u"OK"_s);
    EXPECT_TRUE(resultadoItem(1, 4).startsWith(u"Não é permitido o faturamento"_s));
    // No batch links were loaded, which confirms that the batch rule did not run for item 3.
    EXPECT_EQ(central->cdsLoteValidade.RecordCount(), 0);
}

TEST_F(CentralComercialTest, OrderRulesInTheirOrderWithTheirReleaseFlags)
{
    parametro("OBRIG_DIG_CXA_PAL", u"S"_s);
    parametro("TOT_PED_ZERO", u"N"_s);
    parametro("HABTRCDEV", u"S"_s);
    parametro("BLOQ_DT_ENTREGA", u"N"_s);
    // Each order breaks one rule, except order 2, which lacks both payment terms and seller and
    // has to report the payment terms. Zero and negative totals are separate rules with separate
    // texts, hence orders 4 and 5.
    const struct {
        int order;
        QVariantMap campos;
        const char *situacao;
        QString resultado, flag;
    } casos[] = {
        {1,
         {{u"APELIDO_TIPO_MOVTO"_s, u"PED RASCUNHO AFV"_s}},
         "A",
         u"Não é permitido finalizar um Pedido Rascunho AFV"_s,
         u"N"_s},
        {2,
         {{u"COD_PAGTO"_s, 0}, {u"COD_VEND"_s, 0}},
         "A",
         u"Não informada a condição de pagamento para o pedido"_s,
         u"N"_s},
        {3, {{u"CXA_PAL"_s, u"  "_s}}, "A", u"Não informado o CXA/PAL para o pedido"_s, u"N"_s},
        {4,
         {{u"VR_PEDIDO"_s, 0.0}},
         "A",
         u"Valor total do pedido não pode ser igual a 0,00"_s,
         u"N"_s},
        {5,
         {{u"VR_PEDIDO"_s, -1.0}},
         "A",
         u"Venda não permitida! O pedido possui mais devoluções do que venda ou troca"_s,
         u"N"_s},
        {6,
         {{u"PED_BLOQUEADO_TPMOVTO"_s, u"S"_s}, {u"VAL_TIPO_MOVTO"_s, u"N"_s}},
         "A",
         u"Necessário desbloquear o pedido, por conta do tipo de movimento utilizado"_s,
         u"S"_s},
        {7, {}, "F", u"Pedido já finalizado"_s, u"N"_s},
        // Delivery one year ahead, exactly, and one day less.
        {8,
         {{u"VAL_DT_ENTREGA"_s, u"N"_s}},
         "A",
         u"Data de entrega é igual a um ano ou mais que a data atual do servidor!"_s,
         u"S"_s},
        {9, {{u"VAL_DT_ENTREGA"_s, u"N"_s}}, "A", u"OK"_s, {}},
        {10, {{u"VAL_DT_ENTREGA"_s, u"S"_s}}, "A", u"OK"_s, {}},
        {11,
         {{u"VAL_ITINERARIO_DT_ENTREGA"_s, u"N"_s},
          {u"SEGUNDA"_s, u"S"_s},
          {u"DOMINGO"_s, u"N"_s},
          {u"DT_ENTREGA"_s, QDateTime(QDate(2026, 12, 20), QTime(0, 0))}},
         "A",
         u"Dia da semana da data de entrega não condiz com o itinerário cadastrado para o "
         "cliente"_s,
         u"S"_s},
    };
    for (const auto &c : casos) {
        // CXA/PAL is mandatory in this test, so orders that do not set it get a value; otherwise
        // that rule could stop them before the one under test. The check is for the key, not for
        // its content, so order 3 keeps its two blanks, which count as not informed.
        QVariantMap campos = c.campos;
        if (!campos.contains(u"CXA_PAL"_s))
            campos.insert(u"CXA_PAL"_s, u"CX 1"_s);
        pedidoLista(c.order, campos);
        // The situation goes to the database row, which is how order 7 is found already finalised.
        // The rows must also exist before the UPDATEs below can set their dates.
        pedidoBanco(c.order, c.situacao);
    }
    // Order 8 stands exactly on the limit: 365 days from today is refused, while the 364 days of
    // order 9 pass.
    db.exec(u"UPDATE PV_PEDIDO SET DT_ENTREGA = ? WHERE COD_PED = 8"_s,
            {QDateTime(hoje.addDays(365), QTime(0, 0))});
    db.exec(u"UPDATE PV_PEDIDO SET DT_ENTREGA = ? WHERE COD_PED IN (9, 10)"_s,
            {QDateTime(hoje.addDays(364), QTime(0, 0))});
    // Order 10 ends up at 500 days, over the 364 set just above. It is far past the limit and
    // passes because its VAL_DT_ENTREGA is 'S'. Order 11 has its date in the list instead: 20
    // December 2026 is a Sunday, and its itinerary allows Monday but not Sunday.
    db.exec(u"UPDATE PV_PEDIDO SET DT_ENTREGA = ? WHERE COD_PED = 10"_s,
            {QDateTime(hoje.addDays(500), QTime(0, 0))});
    // All the orders go through a single run, so the results also show that a blocked order does
    // not keep the next ones from being checked.
    ASSERT_TRUE(valida());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(resultado(c.order), c.resultado);
        EXPECT_EQ(flag(c.order), c.flag);
    }
}

// Orders 4 and 6 are both worth 49.99 against a minimum of 50 and differ in the release field
// alone: 'N' blocks, 'S' lets the order through. Orders 5 and 7 pair up in the same way for the
// bonus rule.
TEST_F(CentralComercialTest, VolumesWmsBonusAndMinimumValueRules)
{
    parametro("HAB_SEPARAUTOMAT", u"S"_s);
    parametro("HAB_ETIQUETAS_VOLUME", u"S"_s);
    parametro("HAB_TIPO_BONIFICACAO", 1);
    parametro("BLOQ_PED_VLR_MIN", u"S"_s);
    parametro("VLR_MIN_FAT_PED", 50);
    db.exec(u"UPDATE TPARAMETROS SET FINALIZA_PED_VENDA_WMS = 'S'"_s);
    // The integration id is the company's digits followed by the order's ('3' is not order
    // 3's).
    db.exec(u"INSERT INTO LG_PARCEIROS_WMS_SAIDA (ID_INTEGRACAO, INTEGRADO) VALUES ('11', 'S'),"
            " ('12', 'S'), ('13', 'N'), ('14', 'S'), ('15', 'S'), ('16', 'S'), ('17', 'S'),"
            " ('3', 'S')"_s);
    // Orders 5 and 7 generated bonus orders 90 and 91.
    db.exec(u"INSERT INTO PV_PEDIDO_BONIF (COD_EMP, COD_PED_BON, COD_PED_ORIG) VALUES"
            " (1, 90, 5), (1, 91, 7)"_s);
    // A filled volume gets an order past the first rule of this test; order 1 has a single blank,
    // which counts as not informed.
    const QString volume = u"1"_s;
    const struct {
        int order;
        QVariantMap campos;
        QString resultado, flag;
    } casos[] = {
        {1, {{u"VOLUME"_s, u" "_s}}, u"Não informada a quantidade de volumes para o pedido"_s, {}},
        {2, {{u"VOLUME"_s, volume}}, u"OK"_s, {}},
        {3,
         {{u"VOLUME"_s, volume}},
         u"Documento não liberado pelo processo do WMS - Via Express!"_s,
         u"N"_s},
        {4,
         {{u"VOLUME"_s, volume}, {u"VAL_VLR_MINIMO"_s, u"N"_s}, {u"VR_PEDIDO"_s, 49.99}},
         u"Valor total do pedido é menor que o valor estabelecido"_s,
         u"S"_s},
        {5,
         {{u"VOLUME"_s, volume}, {u"VAL_QTD_PED_BONIF"_s, u"N"_s}},
         u"Pedido gerou bonificação e existem produtos com quantidadade menor que a quantidade "
         "solicitada"_s,
         u"S"_s},
        {6,
         {{u"VOLUME"_s, volume}, {u"VAL_VLR_MINIMO"_s, u"S"_s}, {u"VR_PEDIDO"_s, 49.99}},
         u"OK"_s,
         {}},
        // The bonus rule released: the short item passes.
        {7, {{u"VOLUME"_s, volume}, {u"VAL_QTD_PED_BONIF"_s, u"S"_s}}, u"OK"_s, {}},
    };
    // Order 2 has the same short item as the others and passes, because no bonus order was
    // generated from it. Order 3 is refused because its own entry, '13', is not integrated; the
    // 'S' of entry '3' must not be taken for it.
    for (const auto &c : casos) {
        pedidoLista(c.order, c.campos);
        pedidoBanco(c.order);
        // Each order has an item cut below what was requested.
        itemLista(c.order, 1, {{u"QTD_SOLIC"_s, 12.0}, {u"QTDCONF_FAT"_s, 12.0}});
    }
    ASSERT_TRUE(valida());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(resultado(c.order), c.resultado);
        EXPECT_EQ(flag(c.order), c.flag);
    }
    // The item's text names the bonus order, 90, which comes from the row linking it to order 5.
    EXPECT_EQ(resultadoItem(5, 1),
              u"Pedido gerou bonificação (pedido 90) e produto possui quantidade menor que "
              "quantidade solicitada, verifique se pedido bonificado n° 90 está de acordo com as "
              "regras adotadas"_s);
}

// The tolerance is 10 % of the 100 requested, with both ends included: 90 and 110 pass, 89.999 and
// 110.001 do not. An item that demands multiples gets no tolerance, so 99 fails although it lies
// within the 10 %.
TEST_F(CentralComercialTest, CountedQuantityAgainstTheRequestedOne)
{
    parametro("HAB_SEPARAUTOMAT", u"S"_s);
    parametro("BLOQ_QTD_CONF_DIF_SOLIC_SEPAUT", u"S"_s);
    parametro("BLOQ_QTD_CONF_DIF_ATUAL_SEPAUT", u"N"_s);
    const QString diferente = u"Quantidade conferida diferente da quantidade solicitada"_s;
    const struct {
        const char *multiplos;
        double conferida;
        bool ok;
    } casos[] = {
        {"N", 89.999, false},  {"N", 90, true},  {"N", 100, true}, {"N", 110, true},
        {"N", 110.001, false}, {"S", 100, true}, {"S", 99, false},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.multiplos << " " << c.conferida);
        pedidoLista(++n);
        pedidoBanco(n);
        // The database row carries the same quantity and price as the list, because an accepted
        // count is written to both and compared in both.
        itemBanco(n, 1, 100, 2.5);
        itemLista(n, 1,
                  {{u"QTD"_s, 100.0},
                   {u"QTD_SOLIC"_s, 100.0},
                   {u"QTDCONF_FAT"_s, c.conferida},
                   {u"VR_UNIT"_s, 2.5},
                   {u"VR_TOTAL"_s, 250.0},
                   {u"PERC_TOLERANCIA_FC"_s, 10.0},
                   {u"FAT_OBRGMULTUNDSAUX"_s, QString::fromLatin1(c.multiplos)}});
        vaiItem(n, 1);
        QString mensagem;
        EstadoItensCentral estado;
        EXPECT_EQ(ValidaQtdConferidaItem(contexto(), mensagem, estado), c.ok);
        EXPECT_EQ(mensagem, c.ok ? QString() : diferente);
        // A counted quantity accepted becomes the item's, in the list and in the database.
        const double qtd = c.ok ? c.conferida : 100;
        EXPECT_DOUBLE_EQ(campoItem(n, 1, "QTD").toDouble(), qtd);
        EXPECT_DOUBLE_EQ(qtdBanco(n, 1), qtd);
        EXPECT_DOUBLE_EQ(campoItem(n, 1, "VR_TOTAL").toDouble(), c.ok ? qtd * 2.5 : 250);
        // A refused count is an ordinary outcome of the rule and must not be reported as a failed
        // write.
        EXPECT_FALSE(estado.falhaGravacao);
    }
}

// For sector 'D' the number of boxes decides, not equality with the request: 11 counted passes
// with 3 boxes of 4, and fails with 2, which hold only 8. A pass lowers the item's quantity to 11,
// a failure leaves it at 12. Without a box pattern even a count equal to the request fails.
TEST_F(CentralComercialTest, CountedQuantityBySeparationSector)
{
    parametro("HAB_SEPARAUTOMAT", u"S"_s);
    const QString diferente = u"Quantidade conferida diferente da quantidade solicitada"_s;
    const struct {
        const char *setor;
        double qtd, conferida, padrao, volumes;
        QString mensagem;
        double qtdDepois, conferidaDepois;
    } casos[] = {
        // Sector 'C' takes the item's quantity as counted.
        {"C", 12, 7, 4, 0, {}, 12, 12},
        {"D", 12, 11, 4, 3, {}, 11, 11},
        {"D", 12, 11, 4, 2, diferente, 12, 11},
        // Without a box pattern the item fails.
        {"D", 12, 12, 0, 0, diferente, 12, 12},
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.setor << " " << c.padrao << " " << c.volumes);
        // The test adds no database rows of its own and compares the list alone; the writing of
        // these quantities is covered by the next test, through the full run.
        pedidoLista(++n);
        itemLista(n, 1,
                  {{u"COD_SET_SEP"_s, QString::fromLatin1(c.setor)},
                   {u"QTD"_s, c.qtd},
                   {u"QTD_SOLIC"_s, c.qtd},
                   {u"QTDCONF_FAT"_s, c.conferida},
                   {u"PE_QTD"_s, c.padrao},
                   {u"IT_PED_VOL"_s, c.volumes}});
        vaiItem(n, 1);
        QString mensagem;
        EstadoItensCentral estado;
        EXPECT_EQ(ValidaQtdConferidaItem(contexto(), mensagem, estado), c.mensagem.isEmpty());
        EXPECT_EQ(mensagem, c.mensagem);
        EXPECT_DOUBLE_EQ(campoItem(n, 1, "QTD").toDouble(), c.qtdDepois);
        EXPECT_DOUBLE_EQ(campoItem(n, 1, "QTDCONF_FAT").toDouble(), c.conferidaDepois);
    }
}

TEST_F(CentralComercialTest, SectorDCountedQuantitiesAreWrittenAfterAPassedCheck)
{
    parametro("HAB_SEPARAUTOMAT", u"S"_s);
    parametro("PROD_PARA_CONF", 4);
    pedidoLista(1, {{u"VAL_SEP_AUT_QTD_SOLIC_FAT"_s, u"N"_s}});
    pedidoBanco(1);
    // Counted 11 of 12 in 3 boxes of 4, the combination that passes. The total starts at 12 × 2.35
    // = 28.20 and has to become 11 × 2.35 = 25.85, in the table as well as in the list.
    const QVariantMap setorD{{u"COD_SET_SEP"_s, u"D"_s}, {u"QTD"_s, 12.0},
                             {u"QTD_SOLIC"_s, 12.0},     {u"QTDCONF_FAT"_s, 11.0},
                             {u"VR_UNIT"_s, 2.35},       {u"VR_TOTAL"_s, 28.2},
                             {u"PE_QTD"_s, 4.0},         {u"IT_PED_VOL"_s, 3.0}};
    itemBanco(1, 1, 12, 2.35);
    itemLista(1, 1, setorD);
    // A sector 'C' item keeps its quantity.
    itemBanco(1, 2, 5, 1);
    itemLista(1, 2,
              {{u"COD_SET_SEP"_s, u"C"_s},
               {u"QTD"_s, 5.0},
               {u"QTD_SOLIC"_s, 5.0},
               {u"QTDCONF_FAT"_s, 3.0},
               {u"VR_UNIT"_s, 1.0},
               {u"VR_TOTAL"_s, 5.0}});
    ASSERT_TRUE(valida());
    EXPECT_EQ(resultado(1), u"OK"_s);
    EXPECT_DOUBLE_EQ(qtdBanco(1, 1), 11);
    EXPECT_DOUBLE_EQ(
        db.scalar(u"SELECT VR_TOTAL FROM PV_PED_ITEM WHERE COD_PED = 1 AND ITEM = 1"_s).toDouble(),
        25.85);
    EXPECT_DOUBLE_EQ(campoItem(1, 1, "VR_TOTAL").toDouble(), 25.85);
    // For sector 'C' it is the count that follows the quantity: the 3 counted becomes 5, and the 5
    // in the database stays.
    EXPECT_DOUBLE_EQ(qtdBanco(1, 2), 5);
    EXPECT_DOUBLE_EQ(campoItem(1, 2, "QTDCONF_FAT").toDouble(), 5);
}

// A count that differs replaces the quantity, whether lower (8) or higher (12.5) than the 10
// ordered. A count of zero is the exception and leaves the 10 in place, so an item not counted is
// not emptied.
TEST_F(CentralComercialTest, CountedQuantitiesOfEveryItemThatDiffers)
{
    pedidoLista(1);
    pedidoBanco(1);
    const struct {
        int item;
        double qtd, conferida, qtdDepois;
    } casos[] = {
        {1, 10, 8, 8},
        {2, 10, 10, 10},
        {3, 10, 0, 10},
        {4, 10, 12.5, 12.5},
    };
    for (const auto &c : casos) {
        itemBanco(1, c.item, c.qtd, 3);
        itemLista(1, c.item,
                  {{u"QTD"_s, c.qtd},
                   {u"QTDCONF_FAT"_s, c.conferida},
                   {u"VR_UNIT"_s, 3.0},
                   {u"VR_TOTAL"_s, c.qtd * 3}});
    }
    // The list is placed on item 2, neither first nor last, so that the check after the call can
    // show that the routine returns to the item it started from after handling all the others.
    vaiItem(1, 2);
    QString mensagem;
    ASSERT_TRUE(
        AtualizaQtdConferida(db, central->cdsItens, AlcanceQtdConferida::TodosItens, mensagem));
    EXPECT_EQ(mensagem, QString());
    EXPECT_EQ(central->cdsItens.FieldByName(u"ITEM"_s).AsInteger(), 2);
    // The total follows the quantity at the price of 3: item 1 goes from 30 to 24 and item 4 to
    // 37.5, while items 2 and 3 stay at 30.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        EXPECT_DOUBLE_EQ(qtdBanco(1, c.item), c.qtdDepois);
        EXPECT_DOUBLE_EQ(campoItem(1, c.item, "QTD").toDouble(), c.qtdDepois);
        EXPECT_DOUBLE_EQ(campoItem(1, c.item, "VR_TOTAL").toDouble(), c.qtdDepois * 3);
    }
}

// The item asks for 10, so links of 6 and 4 pass, 6 and 5 exceed it and 6 and 3 fall short. In the
// fourth case the links add up to 10 but the first batch has 5 left for the 6 linked to it, so the
// balance fails and not the sum.
TEST_F(CentralComercialTest, ManualBatchesMustCoverTheQuantityExactly)
{
    const struct {
        QList<double> links;
        double saldo;
        QString mensagem;
    } casos[] = {
        {{6, 4}, 100, {}},
        {{6, 5}, 100, u"Quantidade informada no(s) lote(s) ultrapassa a quantidade do pedido!"_s},
        {{6, 3}, 100, u"Quantidade informada no(s) lote(s) é menor que a quantidade do pedido!"_s},
        {{6, 4},
         5,
         u"Quantidade vinculada do lote validade ao produto não está mais disponível!"_s},
        {{}, 100, u"Produto não possui lote validade vinculado!"_s},
    };
    int n = 0;
    // Runs on through all the cases, because lote() inserts a new batch row at each call and the
    // numbers must not repeat.
    int numero = 0;
    for (const auto &c : casos) {
        // The trace also advances n, which numbers the order of the case; without this line all
        // cases would fall on the same order.
        SCOPED_TRACE(++n);
        pedidoLista(n);
        itemLista(n, 1, {{u"QTD"_s, 10.0}});
        for (double qtd : c.links)
            lote(n, 1, ++numero, qtd, c.saldo);
        vaiItem(n, 1);
        QString mensagem;
        EXPECT_EQ(ValidaLoteValidadeManual(contexto(), mensagem), c.mensagem.isEmpty());
        EXPECT_EQ(mensagem, c.mensagem);
    }
}

TEST_F(CentralComercialTest, ValidatingTwiceKeepsEachBatchLinkOnce)
{
    parametro("VALIDA_LOTE_VALIDADE_MANUAL", u"S"_s);
    // All four items need 10, and the batches below cover them exactly: 6 and 4 for the first, and
    // a single batch of 10 for each of the others.
    for (int order : {1, 2}) {
        pedidoLista(order);
        itemLista(order, 1, {{u"OBG_LOTE_VALIDADE_MANUAL"_s, u"S"_s}});
        itemLista(order, 2, {{u"OBG_LOTE_VALIDADE_MANUAL"_s, u"S"_s}});
    }
    lote(1, 1, 11, 6, 100);
    lote(1, 1, 12, 4, 100);
    lote(1, 2, 13, 10, 100);
    lote(2, 1, 21, 10, 100);
    lote(2, 2, 22, 10, 100);
    // Lists every link held in memory as order/item/batch/quantity. A link loaded twice would show
    // up as a repeated line.
    const auto vinculos = [this] {
        db::Dataset &l = central->cdsLoteValidade;
        // While tied to the items, the dataset shows the links of the current item alone; untied,
        // it can be walked from end to end.
        l.SetMasterSource(nullptr, {});
        QStringList r;
        for (l.First(); !l.Eof(); l.Next())
            r << l.FieldByName(u"COD_PED"_s).AsString() + u"/"_s +
                     l.FieldByName(u"ITEM"_s).AsString() + u"/"_s +
                     l.FieldByName(u"NUM_LOTE"_s).AsString() + u"/"_s +
                     QString::number(l.FieldByName(u"QTD"_s).AsFloat());
        // The tie has to be restored before returning, because the second run works on this same
        // dataset and needs the links of each item.
        l.SetMasterSource(&central->cdsItens, u"COD_EMP;COD_PED;ITEM"_s);
        // Sorted so that the comparison does not depend on the order in which the links were
        // loaded.
        r.sort();
        return r;
    };
    const QStringList esperado{u"1/1/11/6"_s, u"1/1/12/4"_s, u"1/2/13/10"_s, u"2/1/21/10"_s,
                               u"2/2/22/10"_s};
    ASSERT_TRUE(valida());
    EXPECT_EQ(resultado(1), u"OK"_s);
    EXPECT_EQ(resultado(2), u"OK"_s);
    EXPECT_EQ(vinculos(), esperado);
    // The second run starts with the links of the first still in memory, which is where duplicates
    // would arise if they were added again.
    ASSERT_TRUE(valida());
    EXPECT_EQ(vinculos(), esperado);
}

// The balance of 100 less the 2 generated by order 50 leaves 98 to use. With 'S' and no limit, −98
// passes and −98.01 blocks. A limit of −50 extends this to 98 + 50 = 148, and it applies even with
// 'N'. A positive limit such as 25 does not count as one, and an amount that adds to the allowance
// passes.
TEST_F(CentralComercialTest, AllowanceWithoutNegativeLimitAndBloqVdaSldverbaN)
{
    // Balance 100 (credit 150, debit 50); open order 50 of the seller adds a generated
    // allowance of −2 per unit, whatever its quantity.
    db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
            " ORIGEM, VLR_MOVTO) VALUES (1, 1, 3, 1, 'E', ?, '0', '0', 150),"
            " (1, 2, 3, 1, 'S', ?, '0', '0', -50)"_s,
            {hoje, hoje});
    pedidoBanco(50);
    db.exec(u"UPDATE PV_PEDIDO SET SITUACAO = 'A' WHERE COD_PED = 50"_s);
    db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, QTD, VR_UNIT, VR_VENDA_ORIG,"
            " CANCELADO) VALUES (1, 50, 1, 30, 8, 10, 'N')"_s);
    const QString bloqueio = u"Pedido bloqueado por saldo da Verba Comercial"_s;
    const struct {
        const char *bloq;
        double limite, valor;
        bool ok;
    } casos[] = {
        // No negative limit and 'N': never blocks.
        {"N", 0, -1000, true},
        {"N", 0, -98.01, true},
        {"N", 25, -1000, true},
        {"N", 0, 50, true},
        // 'S' without a limit: the balance must cover the amount and the generated allowance.
        {"S", 0, -98, true},
        {"S", 0, -98.01, false},
        {"S", 0, 0, true},
        // A negative limit lets the balance go down to it.
        {"N", -50, -148, true},
        {"N", -50, -148.01, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(::testing::Message() << c.bloq << " " << c.limite << " " << c.valor);
        parametro("BLOQ_VDA_SLDVERBA", QString::fromLatin1(c.bloq));
        QString mensagem;
        // The parameters are read again for each case, since the loop has just changed
        // BLOQ_VDA_SLDVERBA. The last argument is the seller, 3, the one the statement rows above
        // belong to.
        EXPECT_EQ(ValidaVerbaComercial(db, ParametrosValidacaoCentral::le(db, 1, 1), 1, 1, mensagem,
                                       c.limite, c.valor, 3),
                  c.ok);
        EXPECT_EQ(mensagem, c.ok ? QString() : bloqueio);
    }
}

TEST_F(CentralComercialTest, AllowanceOfTheOrderAndItsMovementTypeDeduction)
{
    parametro("BLOQ_VDA_SLDVERBA", u"S"_s);
    db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
            " ORIGEM, VLR_MOVTO) VALUES (1, 1, 3, 1, 'E', ?, '0', '0', 20)"_s,
            {hoje});
    const QVariantMap verba{{u"HAB_VERBACOMERCIAL"_s, u"S"_s}, {u"VAL_VERBA_COMERCIAL"_s, u"N"_s}};
    // Order 1 sells 10 at 8 against a list price of 10: −20 of allowance, covered.
    pedidoLista(1, verba);
    // The item keeps the default quantity of 10 and lowers the price alone: 10 × (8 − 10) = −20,
    // exactly the credit of 20.
    itemLista(1, 1, {{u"VR_UNIT"_s, 8.0}});
    // Order 2 uses −21: blocked (release flag 'S').
    pedidoLista(2, verba);
    itemLista(2, 1, {{u"VR_UNIT"_s, 8.0}});
    // One more unit, sold at 9 instead of 10, adds −1 and takes the order to −21, just past the
    // balance.
    itemLista(2, 2, {{u"QTD"_s, 1.0}, {u"VR_UNIT"_s, 9.0}});
    // Order 3 uses nothing, but its movement type deducts 25 % of its 100 at list price.
    pedidoLista(3, verba);
    itemLista(3, 1);
    // The deduction is 25 % of 100 at list price, that is 25. This alone exceeds the balance of 20
    // and blocks order 3, and it takes order 1 from −20 to −45.
    db.exec(u"INSERT INTO VD_PARAM_VERBAXTPMOVTO (COD_EMP, COD_VERBAXTPMOVTO, COD_DIV,"
            " COD_TIPO_OP, COD_VEND, PERC_DEDUCAO, ATIVO) VALUES (1, 1, 1, 1, 3, 25, 'S')"_s);
    // Order 4: the same items as order 2, with the allowance released.
    pedidoLista(4, {{u"HAB_VERBACOMERCIAL"_s, u"S"_s}, {u"VAL_VERBA_COMERCIAL"_s, u"S"_s}});
    // The 30 units at 2 below list price use 60 of allowance, three times the balance, so the "OK"
    // of this order can come only from its release.
    itemLista(4, 1, {{u"VR_UNIT"_s, 8.0}, {u"QTD"_s, 30.0}});
    ASSERT_TRUE(valida());
    const QString bloqueio = u"Pedido bloqueado por saldo da Verba Comercial"_s;
    EXPECT_EQ(resultado(1), bloqueio); // −20 of allowance plus the 25 % deduction of 25
    EXPECT_EQ(resultado(2), bloqueio);
    EXPECT_EQ(flag(2), u"S"_s);
    EXPECT_EQ(resultado(3), bloqueio);
    EXPECT_EQ(resultado(4), u"OK"_s);

    // With the deduction inactive, orders 1 and 3 fit the balance again, and order 2 stays blocked
    // by its own −21. The second run also shows that an earlier block does not stick: the result
    // is worked out afresh.
    db.exec(u"UPDATE VD_PARAM_VERBAXTPMOVTO SET ATIVO = 'N'"_s);
    ASSERT_TRUE(valida());
    EXPECT_EQ(resultado(1), u"OK"_s);
    EXPECT_EQ(resultado(2), bloqueio);
    EXPECT_EQ(resultado(3), u"OK"_s);
}

TEST_F(CentralComercialTest, FailedWriteUndoesTheOrderAndRestoresItsItems)
{
    parametro("HAB_SEPARAUTOMAT", u"S"_s);
    parametro("HAB_PESO_POR_VOLUME", u"S"_s);
    parametro("TIPOFORMPED", 4);
    parametro("VALIDA_VOLUME_PESO_PADRAO", u"N"_s);
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PE_QTD,"
            " FAT_OBRGMULTUNDSAUX) VALUES (1, 101, 'A', 'UN', 5, 'S'), (1, 102, 'B', 'UN', 5,"
            " 'S')"_s);
    // The counted quantity of order 10's item 2 cannot be written.
    if (tarvo::testing::TestDatabase::onPostgres()) {
        // PostgreSQL needs the condition in a trigger function. It has to return NEW, because a
        // BEFORE trigger that returns null would silently skip the update of the other items.
        db.exec(u"CREATE FUNCTION FALHA_QTD_ITEM() RETURNS trigger AS $$ BEGIN IF NEW.COD_PED ="
                " 10 AND NEW.ITEM = 2 THEN RAISE EXCEPTION 'falha simulada'; END IF; RETURN NEW;"
                " END $$ LANGUAGE plpgsql"_s);
        db.exec(u"CREATE TRIGGER TRG_FALHA_QTD_ITEM BEFORE UPDATE OF QTD ON PV_PED_ITEM FOR EACH"
                " ROW EXECUTE FUNCTION FALHA_QTD_ITEM()"_s);
    } else {
        // SQLite takes the condition in the trigger itself. RAISE(ABORT) undoes the failing
        // statement but leaves the transaction open, so undoing the rest of the order is up to the
        // code under test.
        db.exec(u"CREATE TRIGGER TRG_FALHA_QTD_ITEM BEFORE UPDATE OF QTD ON PV_PED_ITEM WHEN"
                " NEW.COD_PED = 10 AND NEW.ITEM = 2 BEGIN SELECT RAISE(ABORT, 'falha simulada');"
                " END"_s);
    }
    // Both orders hold the same data, so the simulated failure is all that sets them apart. The
    // trigger fires on updates of QTD, so inserting the rows here does not set it off.
    for (int order : {10, 11}) {
        pedidoLista(order, {{u"VAL_SEP_AUT_QTD_SOLIC_FAT"_s, u"N"_s}});
        pedidoBanco(order);
        for (int item : {1, 2}) {
            itemBanco(order, item);
            // Counted 8 of 10, as requested: the rule writes 8; two boxes of 5.
            itemLista(order, item,
                      {{u"QTD_SOLIC"_s, 8.0},
                       {u"QTDCONF_FAT"_s, 8.0},
                       {u"PE_QTD_PED"_s, 2.0},
                       {u"FAT_OBRGMULTUNDSAUX"_s, u"S"_s},
                       {u"VALIDACAO_REGRAS_COMERCIAIS"_s, u"antes"_s}});
        }
    }
    ASSERT_TRUE(valida());

    // Compared by its beginning, because what follows is the database's own message, which differs
    // between the two databases.
    EXPECT_TRUE(resultado(10).startsWith(
        u"ERRO ao atualizar quantidade e valor total do produto com base na quantidade do "
        "conferida! - atualização individual\rPedido: 10, Item: 2\r\rMsg.Original: "_s))
        << resultado(10).toStdString();
    EXPECT_EQ(flag(10), QString());
    // Nothing of order 10 stays written, and its items are back as they were.
    EXPECT_DOUBLE_EQ(qtdBanco(10, 1), 10);
    // Neither the boxes nor the order's volume may remain, although the failure came from an
    // item's quantity: the order is written as a whole or not at all.
    EXPECT_EQ(volumesBanco(10), 0);
    EXPECT_TRUE(db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_PED = 10"_s).isNull());
    // The text "antes" was put on the items before the run, so finding it again shows that the
    // restore covers the items' results too, not just their quantities and totals. The order
    // itself keeps the error text.
    for (int item : {1, 2}) {
        SCOPED_TRACE(item);
        EXPECT_DOUBLE_EQ(campoItem(10, item, "QTD").toDouble(), 10);
        EXPECT_DOUBLE_EQ(campoItem(10, item, "VR_TOTAL").toDouble(), 100);
        EXPECT_EQ(resultadoItem(10, item), u"antes"_s);
    }
    // Order 11 has its own transaction: written.
    EXPECT_EQ(resultado(11), u"OK"_s);
    EXPECT_DOUBLE_EQ(qtdBanco(11, 1), 8);
    EXPECT_DOUBLE_EQ(qtdBanco(11, 2), 8);
    // Two items with two boxes each give 4 rows, and the same 4 goes to the order's volume. That
    // field is text, so it is trimmed before comparing.
    EXPECT_EQ(volumesBanco(11), 4);
    EXPECT_EQ(db.scalar(u"SELECT VOLUME FROM PV_PEDIDO WHERE COD_PED = 11"_s).toString().trimmed(),
              u"4"_s);
    EXPECT_DOUBLE_EQ(campoItem(11, 2, "VR_TOTAL").toDouble(), 80);
    const QStringList textos = boxes.texts();
    ASSERT_EQ(textos.size(), 2);
    // The closing message is the same even when an order failed; the failure is told by the
    // order's own result.
    EXPECT_EQ(textos.last(), u"Validações efetuadas com sucesso!"_s);
}

} // namespace
// A product read that fails is told by its routine, which goes on as if the product asked for
// no multiples: the box waits until the order's transaction has ended, and the order gets the
// rules' outcome all the same.
TEST_F(CentralComercialTest, AFailedProductReadIsToldOnceTheOrdersTransactionHasEnded)
{
    parametro("HAB_SEPARAUTOMAT", u"S"_s);
    parametro("HAB_PESO_POR_VOLUME", u"S"_s);
    parametro("TIPOFORMPED", 4);
    parametro("VALIDA_VOLUME_PESO_PADRAO", u"N"_s);
    // The product has to be inserted before the rename below, because the INSERT names the column
    // that then disappears.
    db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, PE_QTD,"
            " FAT_OBRGMULTUNDSAUX) VALUES (1, 101, 'A', 'UN', 5, 'S')"_s);
    // The column the read asks for is gone, as on a database not yet brought up to date.
    db.exec(u"ALTER TABLE CE_PRODUTOS RENAME COLUMN FAT_OBRGMULTUNDSAUX TO FAT_OBRG_ANTIGO"_s);
    pedidoLista(10, {{u"VAL_SEP_AUT_QTD_SOLIC_FAT"_s, u"N"_s}});
    pedidoBanco(10);
    itemBanco(10, 1);
    // The item in the list still demands multiples; it is the separate read of the product's row
    // that fails.
    itemLista(10, 1,
              {{u"QTD_SOLIC"_s, 8.0},
               {u"QTDCONF_FAT"_s, 8.0},
               {u"PE_QTD_PED"_s, 2.0},
               {u"FAT_OBRGMULTUNDSAUX"_s, u"S"_s}});
    ASSERT_TRUE(valida());

    // The run must not leave a transaction open after the failed read.
    EXPECT_FALSE(db.inTransaction());
    // Taken as no multiples, the item has no boxes of its own to count.
    EXPECT_EQ(resultado(10), u"Existem itens sem apontamento de caixas (volumes)"_s);
    // In the previous test an item with these same quantities got two boxes; here the product is
    // treated as asking for no multiples, so none are written.
    EXPECT_EQ(volumesBanco(10), 0);
    const QStringList textos = boxes.texts();
    // Two boxes are expected, in this order: the read error first, then the closing message. If
    // the count is wrong, the texts are printed to show which one is missing or extra.
    ASSERT_EQ(textos.size(), 2) << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.first().startsWith(u"ERRO ao verificar parâmetro de faturamento em "
                                          "quantidades múltiplas do produto!\nMsg.Original: "_s))
        << textos.first().toStdString();
    EXPECT_EQ(textos.last(), u"Validações efetuadas com sucesso!"_s);
}

} // namespace tarvo::sales
