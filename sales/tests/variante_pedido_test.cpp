/*
 * Pins down, with tables of cases, how the order type parameter selects the class name of the
 * order window and the wording of its caption. The functions under test take plain values and
 * return strings, so no database or window is needed. Comparisons are case-sensitive, which makes
 * spellings such as "Tfrm_Pedido7" beside "Tfrm_pedido6" part of what is checked.
 */
#include "sales/variante_pedido.h"

#include <gtest/gtest.h>

using namespace tarvo::sales;
using namespace Qt::StringLiterals;

namespace {

TEST(ClasseJanelaPedido, TheParameterPicksTheVariant)
{
    struct Caso {
        const char *tipo;
        const char *pesoPorVolume;
        bool novo;
        const char *classe;
    };
    // Type 4 splits on the weight-per-volume flag: 'S' gives Tfrm_pedido9 for new and existing
    // orders alike. Type 5 splits on `novo`: a new order opens Tfrm_pedido2, an existing one
    // Tfrm_pedido5. An empty type counts as 1, an unknown one such as 12 yields an empty name, and
    // the last row shows that blanks and letter case in the parameters are ignored.
    const Caso casos[] = {
        {"", "", true, "TF_pedido"},       {"1", "", false, "TF_pedido"},
        {"2", "", true, "Tfrm_pedido2"},   {"3", "", true, "Tfrm_pedido3"},
        {"4", "N", true, "Tfrm_pedido4"},  {"4", "S", true, "Tfrm_pedido9"},
        {"4", "S", false, "Tfrm_pedido9"}, {"5", "", true, "Tfrm_pedido2"},
        {"5", "", false, "Tfrm_pedido5"},  {"6", "", true, "Tfrm_pedido6"},
        {"7", "", true, "Tfrm_Pedido7"},   {"8", "", true, "Tfrm_pedido10"},
        {"9", "", false, "Tfrm_Pedido11"}, {"12", "", true, ""},
        {" 4", "s", true, "Tfrm_pedido9"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.pesoPorVolume + (c.novo ? " novo" : ""));
        EXPECT_EQ(ClasseJanelaPedido(QString::fromLatin1(c.tipo),
                                     QString::fromLatin1(c.pesoPorVolume), c.novo),
                  QString::fromLatin1(c.classe));
    }
}

TEST(CaptionJanelaPedido, VariantsFiveSixAndSevenShowTheOrderNumber)
{
    EXPECT_EQ(CaptionJanelaPedido(u"1"_s, true, 0), u"Pedido de Venda - incluindo"_s);
    EXPECT_EQ(CaptionJanelaPedido(u"4"_s, false, 12), u"Pedido de Venda - alterando"_s);
    // A new order has no number yet, so 0 is shown as empty parentheses and not as "(0)".
    EXPECT_EQ(CaptionJanelaPedido(u"5"_s, true, 0), u"Pedido de Venda - incluindo ()"_s);
    EXPECT_EQ(CaptionJanelaPedido(u"7"_s, false, 12), u"Pedido de Venda - alterando (12)"_s);
}

// Each variant's caption for each way the list opens an order.
TEST(CaptionAberturaPedido, EachVariantAndWayOfOpening)
{
    using A = AberturaPedido;
    // For types 1, 2, 3 and 9 the way of opening changes the wording itself: "Pedido de Venda" on
    // a double click, "Pedido Venda" on a change, and a capital "Alterando" on a reopening. Types
    // 4 and 8 leave the number out, while 5, 6 and 7 show it in parentheses, empty for a new
    // order.
    struct Case {
        const char *tipo;
        A abertura;
        int numero;
        const char *caption;
    } cases[] = {
        {"1", A::Novo, 0, "Pedido de Venda - incluindo"},
        {"1", A::DuploClique, 12, "Pedido de Venda - alterando (12)"},
        {"1", A::Alterar, 12, "Pedido Venda - alterando (12)"},
        {"1", A::Reabertura, 12, "Pedido Venda - Alterando (12)"},
        {"2", A::Alterar, 12, "Pedido Venda - alterando (12)"},
        {"3", A::Reabertura, 12, "Pedido Venda - Alterando (12)"},
        {"9", A::DuploClique, 12, "Pedido de Venda - alterando (12)"},
        {"4", A::Novo, 0, "Pedido de Venda - incluindo"},
        {"4", A::DuploClique, 12, "Pedido de Venda - alterando"},
        {"4", A::Reabertura, 12, "Pedido de Venda - alterando"},
        {"8", A::Alterar, 12, "Pedido de Venda - alterando"},
        {"5", A::Novo, 0, "Pedido de Venda - incluindo ()"},
        {"5", A::Alterar, 12, "Pedido de Venda - alterando (12)"},
        {"6", A::Reabertura, 12, "Pedido de Venda - alterando (12)"},
        {"7", A::Novo, 0, "Pedido de Venda - incluindo ()"},
    };
    // The type and the opening, printed as its enum number, identify the failing row, since the
    // loop carries on after a mismatch.
    for (const Case &c : cases)
        EXPECT_EQ(CaptionAberturaPedido(QString::fromLatin1(c.tipo), c.abertura, c.numero),
                  QString::fromUtf8(c.caption))
            << c.tipo << " " << static_cast<int>(c.abertura);
}

} // namespace
