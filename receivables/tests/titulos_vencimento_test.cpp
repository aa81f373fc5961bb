#include "receivables/titulos_vencimento.h"

#include "framework/core/errors.h"
#include "receivables/tests/relatorios_receber_fixture.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::receivables;
using namespace Qt::StringLiterals;

namespace {

// The reports' company, plus sellers 3 CARLOS and 4 DANI (of supervisor 1), customer 11 on
// itinerary 9, and seller 4's DP title 103 of customer 11 due 03/12/2026 with boleto 555 (our
// number "0000123").
struct Vencimentos : tarvo::receivables::testing::ReportsFixture {
    Vencimentos()
    {
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, COD_SUP_VDA) VALUES"
                " (1, 3, 'CARLOS', 2), (1, 4, 'DANI', 1)"_s);
        db.exec(u"UPDATE TCLIENTES SET ITNCOD = 9 WHERE COD_EMP = 1 AND COD_CLI = 11"_s);
        db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, COD_CLI, DATA,"
                " VALOR, COD_VEND, SITUACAO, OPERACAO) VALUES (1, 1, 103, 'DP', '1', 11, ?, 40,"
                " 4, 'A', 'V')"_s,
                {QDateTime(QDate(2026, 11, 20), QTime())});
        db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                " DT_VECTO, VR_PAR, SITUACAO, BOLID) VALUES (1, 1, 103, 'DP', '1', 1, ?, 40, 'A',"
                " 555)"_s,
                {QDateTime(QDate(2026, 12, 3), QTime(14, 30))});
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO) VALUES"
                " (1, 555, '0000123')"_s);
        db.exec(u"INSERT INTO TUSUARIOS_VISSUPER (COD_EMP, COD_USER, COD_SUPVDA) VALUES"
                " (1, 7, 1)"_s);
    }
};

SP_ERP_CONSRELTIT_CR_VENCTO_Args dezembro()
{
    return {
        .PCOD_EMP = 1, .PDT_VECTO_INI = QDate(2026, 12, 1), .PDT_VECTO_FIM = QDate(2026, 12, 31)};
}

QStringList parcelas(const db::RowSet &r)
{
    QStringList out;
    for (qsizetype i = 0; i < r.size(); ++i)
        out << r.value(i, u"TITULO"_s).toString() + u"/"_s + r.value(i, u"PARCELA"_s).toString();
    return out;
}

} // namespace

TEST(TitulosVencimentoCR, EveryFilterOfTheDueDateSelection)
{
    Vencimentos v;
    using A = SP_ERP_CONSRELTIT_CR_VENCTO_Args;
    struct Caso {
        const char *nome;
        std::function<void(A &)> muda;
        QStringList esperado;
    };
    const std::vector<Caso> casos{
        {"open", [](A &) {}, {u"100/1"_s, u"103/1"_s, u"101/1"_s}},
        {"paid", [](A &a) { a.PSIT_TIT = u"1"_s; }, {u"102/1"_s}},
        {"both",
         [](A &a) { a.PSIT_TIT = u"2"_s; },
         {u"100/1"_s, u"102/1"_s, u"103/1"_s, u"101/1"_s}},
        {"open at 02/12: paid on 03/12 still open",
         [](A &a) { a.PDT_BASE = QDate(2026, 12, 2); },
         {u"100/1"_s, u"102/1"_s, u"103/1"_s, u"101/1"_s}},
        {"open at 03/12",
         [](A &a) { a.PDT_BASE = QDate(2026, 12, 3); },
         {u"100/1"_s, u"103/1"_s, u"101/1"_s}},
        {"one seller", [](A &a) { a.PCOD_VEND = u"(004)"_s; }, {u"103/1"_s}},
        {"every seller beside two",
         [](A &a) { a.PCOD_VEND = u"(000,003,004)"_s; },
         {u"100/1"_s, u"103/1"_s, u"101/1"_s}},
        {"no seller", [](A &a) { a.PCOD_VEND = u"()"_s; }, {}},
        {"a city", [](A &a) { a.PCOD_CID = u"(6)"_s; }, {u"103/1"_s, u"101/1"_s}},
        {"an itinerary", [](A &a) { a.PITNCOD = u"(0009)"_s; }, {u"103/1"_s, u"101/1"_s}},
        {"document type quoted", [](A &a) { a.PTIPO_TIT = u"'DP'"_s; }, {u"103/1"_s}},
        {"trade name begins", [](A &a) { a.PNOME_FANTASIA = u" be "_s; }, {u"103/1"_s, u"101/1"_s}},
        {"corporate name begins",
         [](A &a) {
             a.PNOME_CLI = 1;
             a.PNOME_FANTASIA = u"alfa l"_s;
         },
         {u"100/1"_s}},
        {"with a boleto", [](A &a) { a.PFILTRO_TIT_BOL = 2; }, {u"103/1"_s}},
        {"without a boleto", [](A &a) { a.PFILTRO_TIT_BOL = 1; }, {u"100/1"_s, u"101/1"_s}},
        {"another branch", [](A &a) { a.PCOD_FIL = 2; }, {}},
        {"a supervisor's view",
         [](A &a) {
             a.PHAB_VIS_SUP = u"S"_s;
             a.PCOD_USER = 7;
         },
         {u"103/1"_s}},
        {"a name with LIKE's own characters", [](A &a) { a.PNOME_FANTASIA = u"%"_s; }, {}},
    };
    for (const Caso &c : casos) {
        A a = dezembro();
        c.muda(a);
        EXPECT_EQ(parcelas(SP_ERP_CONSRELTIT_CR_VENCTO(v.db, a)), c.esperado) << c.nome;
    }
    const db::RowSet r = SP_ERP_CONSRELTIT_CR_VENCTO(v.db, dezembro());
    EXPECT_EQ(r.value(1, u"DT_VECTO"_s), QVariant(QDate(2026, 12, 3)));
    EXPECT_EQ(r.value(1, u"BOLETO"_s).toString(), u"S"_s);
    EXPECT_EQ(r.value(1, u"SEUNUMERO"_s).toString(), u"0000123"_s);
    EXPECT_EQ(r.value(1, u"NOME"_s).toString(), u"DANI"_s);
    EXPECT_EQ(r.value(1, u"NOME_FANTASIA"_s).toString(), u"BETA"_s);
    EXPECT_EQ(r.value(0, u"BOLETO"_s).toString(), u"N"_s);
    A a = dezembro();
    a.PCOD_CID = u"(5) OR 1=1"_s;
    EXPECT_THROW(SP_ERP_CONSRELTIT_CR_VENCTO(v.db, a), Error);
}

TEST(TitulosVencimentoCR, BySellerWithWhatIsPaidAndWhatIsOpen)
{
    Vencimentos v;
    PRC_ERP_TITVENC_VEND_Args a = dezembro();
    a.PSIT_TIT = u"2"_s;
    const db::RowSet r = PRC_ERP_TITVENC_VEND(v.db, a);
    EXPECT_EQ(parcelas(r), (QStringList{u"100/1"_s, u"102/1"_s, u"101/1"_s, u"103/1"_s}));
    QStringList valores;
    for (qsizetype i = 0; i < r.size(); ++i)
        valores << u"%1 %2 %3"_s.arg(r.value(i, u"COD_VEND"_s).toInt())
                       .arg(r.value(i, u"VR_PAGO"_s).toDouble())
                       .arg(r.value(i, u"VR_TOT_ABERTO"_s).toDouble());
    EXPECT_EQ(valores, (QStringList{u"3 0 150"_s, u"3 99 0"_s, u"3 0 80.5"_s, u"4 0 40"_s}));
    // At 02/12 the payment of 03/12 is not made yet.
    a.PDT_BASE = QDate(2026, 12, 2);
    const db::RowSet base = PRC_ERP_TITVENC_VEND(v.db, a);
    EXPECT_EQ(base.value(1, u"VR_PAGO"_s).toDouble(), 0.0);
    EXPECT_EQ(base.value(1, u"VR_TOT_ABERTO"_s).toDouble(), 99.0);
}
