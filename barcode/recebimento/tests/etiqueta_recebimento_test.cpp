/*
 * Checks how receiving labels are saved, edited, removed and issued in series for one received
 * item. The fixture inserts a lot with one item, each save is handed that item as read from the
 * database, and the outcome is either a refusal text or the new code and number. Labels already
 * stored count against the received quantity and determine the next number, so the order of the
 * saves within a test matters. The later tests cover the standard series, which is written whole
 * or not at all, and its behaviour when two workstations issue at once.
 */
#include "barcode/etiqueta_recebimento.h"

#include "recebimento_fixture.h"

#include "framework/testing/failing_table.h"
#include "framework/testing/two_workstations.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::barcode;
using namespace Qt::StringLiterals;
using tarvo::testing::RecebimentoFixture;

namespace {

const QString kLote = u"140611001"_s;

// The item has received a quantity of 100 and a weight of 120; the limit tests below are worked
// out from these two figures.
struct Fixture : RecebimentoFixture {
    Fixture()
    {
        lote(kLote);
        item(kLote, 1, 1306, u"KG"_s, 100, 120);
    }
    // Reads the item anew at each call and dereferences the result directly, so it relies on the
    // row inserted by the constructor.
    ItemRecebimento itemUm() { return *LeItemRecebimento(db, 1, 1, kLote, 1); }
    // The weight is set half a unit above the quantity so that the two cannot be confused, and the
    // supplier lot carries blanks to show that saving trims it.
    static EtiquetaDigitada digitada(double qtd, QDate validade = QDate(2014, 10, 30))
    {
        EtiquetaDigitada e;
        e.qtd = qtd;
        e.peso = qtd + 0.5;
        e.fabricacao = QDate(2014, 6, 10);
        e.validade = validade;
        e.loteForn = u"  LF-1  "_s;
        return e;
    }
};

} // namespace

TEST(EtiquetaRecebimento, TheFirstLabelsCodeAndNumber)
{
    Fixture f;
    const ResultadoEtiqueta r = GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(18), u"ANA"_s);
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    EXPECT_EQ(r.seq, 1);
    // The code carries the label's own data: lot 140611001, product 0001306, quantity 18 in
    // thousandths as 0018000 and validity 2014-10-30 as 141030. Numbers are padded with zeros,
    // which keeps the length at 38.
    EXPECT_EQ(r.codigo, u"11140611001001000100013060018000141030"_s);
    EXPECT_EQ(r.codigo.size(), 38);
    QSqlQuery row = f.db.exec(u"SELECT SITUACAO, IMPRESSA, QTD_ORIGINAL, LOTE_FORN, TIPO_ETIQUETA,"
                              " USUARIO_CAD FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = ?"_s,
                              {r.codigo});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), u"A"_s);
    EXPECT_EQ(row.value(1).toString(), u"N"_s);
    EXPECT_DOUBLE_EQ(row.value(2).toDouble(), 18);
    EXPECT_EQ(row.value(3).toString(), u"LF-1"_s);
    EXPECT_EQ(row.value(4).toString(), u"UF"_s);
    EXPECT_EQ(row.value(5).toString(), u"ANA"_s);
}

TEST(EtiquetaRecebimento, TheNextNumberPassesCancelledLabels)
{
    Fixture f;
    for (int i = 0; i < 3; ++i)
        GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(1), u"ANA"_s);
    // Cancelling the highest number is what makes the test tell: counting active labels only would
    // give 3 again, while the expected number is 4.
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'C' WHERE SEQ = 3"_s);
    EXPECT_EQ(GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(1), u"ANA"_s).seq, 4);
}

// The current date is passed in, so these cases do not depend on the clock. An empty text in the
// table means the data is accepted.
TEST(EtiquetaRecebimento, TheSaveChecks)
{
    const QDate hoje(2014, 6, 11);
    const struct {
        double qtd;
        QDate fabricacao;
        QDate validade;
        const char16_t *recusa;
    } casos[] = {
        {0, {2014, 6, 10}, {2014, 7, 1}, u"Informe a quantidade!"},
        {5, {2014, 6, 10}, {}, u"Informe a data de validade!"},
        {5, {2014, 6, 10}, {2014, 6, 9}, u"Data de Validade inferior a de fabricação!"},
        {5, {2014, 6, 12}, {2014, 7, 1}, u"Data de fabricação com data maior que a atual!"},
        {5, {2014, 6, 10}, {2014, 6, 10}, u""}, // validity equal to fabrication stands
        {5, {2014, 6, 11}, {2014, 7, 1}, u""},
    };
    for (const auto &c : casos) {
        EtiquetaDigitada e;
        e.qtd = c.qtd;
        e.fabricacao = c.fabricacao;
        e.validade = c.validade;
        EXPECT_EQ(RecusaDadosEtiqueta(e, hoje), QString::fromUtf16(c.recusa))
            << c.qtd << " " << c.fabricacao.toString().toStdString();
    }
    // The shelf life is added in days: 1 March plus 30 gives 31 March. A shelf life of zero yields
    // an invalid date instead of the fabrication date itself.
    EXPECT_EQ(ValidadePorTempoVida(QDate(2014, 3, 1), 30), QDate(2014, 3, 31));
    EXPECT_FALSE(ValidadePorTempoVida(QDate(2014, 3, 1), 0).isValid());
}

TEST(EtiquetaRecebimento, LabelsCannotPassWhatTheItemReceived)
{
    Fixture f;
    ASSERT_TRUE(GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(90), u"ANA"_s).recusa.isEmpty());
    // 90 already labelled plus 10.001 makes 100.001, just over the 100 received.
    EXPECT_EQ(GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(10.001), u"ANA"_s).recusa,
              u"Quantidade acumulada do item no recebimento menor que a informação das etiquetas!"_s);
    // The weight is compared only once this parameter is on. The quantity stays within bounds at
    // 90 + 5 = 95, but the weight reaches 90.5 + 40 = 130.5 against 120, so the refusal can only
    // come from the weight.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET PESO_ACUMULADO = 'S'"_s);
    EtiquetaDigitada pesada = Fixture::digitada(5);
    pesada.peso = 40;
    EXPECT_EQ(GravaEtiquetaRecebimento(f.db, f.itemUm(), pesada, u"ANA"_s).recusa,
              u"Peso acumulado do item no recebimento menor que a informação das etiquetas!"_s);
    // A production lot's labels are counted by its production record.
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET PESO_ACUMULADO = 'N', MOVEST_QTD_PCP = 'S'"_s);
    // 90 + 50 = 140 would pass the 100 received, yet it is accepted because the quantity check is
    // off under this parameter.
    EXPECT_TRUE(GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(50), u"ANA"_s).recusa.isEmpty());
    // Only the labels of 90 and 50 exist; the two refused saves wrote nothing.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 2);
}

// Quantity and validity are part of the code, so editing them changes the label's key. The storage
// unit link refers to the label by that code and has to be rewritten along with it, or it would
// point at a label that no longer exists.
TEST(EtiquetaRecebimento, AnEditRebuildsTheCodeWithItsNumberAndCarriesTheStorageUnitLink)
{
    Fixture f;
    const ResultadoEtiqueta r = GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(18), u"ANA"_s);
    f.db.exec(u"INSERT INTO LG_CODEBAR_UA (COD_EMP, COD_ETIQUETA_UA, COD_ETIQUETA_UF) VALUES (1, 'UA1', ?)"_s,
              {r.codigo});
    const ResultadoEtiqueta alterada =
        AlteraEtiquetaRecebimento(f.db, 1, r.codigo, Fixture::digitada(12.5, QDate(2014, 11, 1)));
    ASSERT_TRUE(alterada.recusa.isEmpty()) << alterada.recusa.toStdString();
    EXPECT_EQ(alterada.seq, 1);
    // Only the tail differs from the first code: 12.5 becomes 0012500 and 2014-11-01 becomes
    // 141101, while the number is kept.
    EXPECT_EQ(alterada.codigo, u"11140611001001000100013060012500141101"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE COD_ETIQUETA = '"_s + alterada.codigo +
                      u"' AND QTD = 12.5"_s),
              1);
    EXPECT_EQ(f.db.scalar(u"SELECT COD_ETIQUETA_UF FROM LG_CODEBAR_UA"_s).toString(), alterada.codigo);

    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET IMPRESSA = 'S'"_s);
    EXPECT_EQ(AlteraEtiquetaRecebimento(f.db, 1, alterada.codigo, Fixture::digitada(3)).recusa,
              u"Etiqueta já impressa ou cancelada não pode ser alterada!"_s);
    EXPECT_EQ(ExcluiEtiquetaRecebimento(f.db, 1, alterada.codigo),
              u"Etiqueta já impressa não pode ser removida!"_s);
}

namespace {

// Builds a request that passes the checks for a positive count and quantity, with the item's
// received quantity as its limit. Tests then spoil one field at a time.
EmissaoPadrao padrao(const ItemRecebimento &item, int n, double qtd)
{
    EmissaoPadrao e;
    e.item = item;
    e.quantidadeEtiquetas = n;
    e.qtd = qtd;
    e.peso = qtd + 0.25;
    e.fabricacao = QDate(2014, 6, 10);
    e.validade = QDate(2014, 9, 10);
    e.limite = item.qtdAcum;
    return e;
}

} // namespace

TEST(EtiquetaPadrao, ThreeEqualLabelsAfterTheItemsLast)
{
    Fixture f;
    for (int i = 0; i < 4; ++i)
        GravaEtiquetaRecebimento(f.db, f.itemUm(), Fixture::digitada(1), u"ANA"_s);
    const ResultadoEmissaoPadrao r = EmiteEtiquetasPadrao(f.db, padrao(f.itemUm(), 3, 12.5), u"ANA"_s);
    ASSERT_TRUE(r.recusa.isEmpty()) << r.recusa.toStdString();
    ASSERT_EQ(r.codigos.size(), 3);
    // The four single labels took 1 to 4, so the series continues at 5; 12.75 is the quantity of
    // 12.5 plus the 0.25 added by padrao.
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA WHERE SEQ IN (5, 6, 7) AND QTD = 12.5"
                      " AND PESO = 12.75 AND IMPRESSA = 'N'"_s),
              3);
}

TEST(EtiquetaPadrao, AFailureOnTheThirdLabelLeavesNone)
{
    Fixture f;
    // The failure is tied to the row numbered 3, so two labels have already been inserted when it
    // strikes. The count of zero below then proves that the series shares one transaction.
    tarvo::testing::FalhaAoGravar falha(f.db, u"LG_CODEBAR_ETIQUETA"_s, u"disco cheio"_s,
                                         tarvo::testing::FalhaAoGravar::Insere, u"NEW.SEQ = 3"_s);
    EXPECT_ANY_THROW(EmiteEtiquetasPadrao(f.db, padrao(f.itemUm(), 3, 12.5), u"ANA"_s));
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 0);
}

TEST(EtiquetaPadrao, TheReceivedQuantityLimitsTheSeries)
{
    Fixture f;
    EmissaoPadrao oitenta = padrao(f.itemUm(), 8, 10);
    ASSERT_TRUE(EmiteEtiquetasPadrao(f.db, oitenta, u"ANA"_s).recusa.isEmpty());
    // 80 are labelled and three more of 10 would make 110. The series is refused as a whole, not
    // cut down to the two labels that would fit.
    EXPECT_EQ(EmiteEtiquetasPadrao(f.db, padrao(f.itemUm(), 3, 10), u"ANA"_s).recusa,
              u"Quantidade acumulada do item no recebimento menor que a indicação da informação das"
              " etiquetas!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 8);
    // Reaching the limit exactly is allowed: 80 + 20 = 100, with numbers 9 and 10.
    EXPECT_TRUE(EmiteEtiquetasPadrao(f.db, padrao(f.itemUm(), 2, 10), u"ANA"_s).recusa.isEmpty());
    // A cancelled label gives its quantity back but never its number.
    f.db.exec(u"UPDATE LG_CODEBAR_ETIQUETA SET SITUACAO = 'C' WHERE SEQ = 8"_s);
    EXPECT_TRUE(EmiteEtiquetasPadrao(f.db, padrao(f.itemUm(), 1, 10), u"ANA"_s).recusa.isEmpty());
    // Cancelling label 8 brings the sum down to 90, leaving room for one more of 10. It takes
    // number 11, as the cancelled 8 is not reused.
    EXPECT_EQ(f.conta(u"SELECT MAX(SEQ) FROM LG_CODEBAR_ETIQUETA"_s), 11);
}

TEST(EtiquetaPadrao, TheChecks)
{
    Fixture f;
    const ItemRecebimento i = f.itemUm();
    EmissaoPadrao semQuantidade = padrao(i, 0, 1);
    EmissaoPadrao mesmoDia = padrao(i, 1, 1);
    // Equal dates are refused for a series, whereas RecusaDadosEtiqueta accepts them for a single
    // label.
    mesmoDia.validade = mesmoDia.fabricacao;
    EmissaoPadrao semPeso = padrao(i, 1, 1);
    semPeso.peso = 0;
    EXPECT_EQ(EmiteEtiquetasPadrao(f.db, semQuantidade, u"ANA"_s).recusa,
              u"Informe a quantidade de etiquetas a serem impressas!"_s);
    EXPECT_EQ(EmiteEtiquetasPadrao(f.db, mesmoDia, u"ANA"_s).recusa,
              u"Data de validade inferior ou igual a de fabricação!"_s);
    EXPECT_EQ(EmiteEtiquetasPadrao(f.db, padrao(i, 1, 0), u"ANA"_s).recusa,
              u"Informe a quantidade a indicar nas etiquetas!"_s);
    EXPECT_EQ(EmiteEtiquetasPadrao(f.db, semPeso, u"ANA"_s).recusa, u"Informe o peso a indicar!"_s);
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET OBG_LOTE_FORN_ETIQ = 'S'"_s);
    // padrao leaves the supplier lot empty, so the same request that is otherwise valid fails once
    // the parameter demands one.
    EXPECT_EQ(EmiteEtiquetasPadrao(f.db, padrao(i, 1, 1), u"ANA"_s).recusa, u"Informe o lote do fornecedor!"_s);
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 0);
}

// Each desk asks for 6 x 10 = 60 of the 100 received. Either request fits alone but not both, so
// the second must see the first one's labels before it decides.
TEST(EtiquetaPadrao, TwoDesksNeverPassTheItemTogether)
{
    if (!tarvo::testing::TestDatabase::onPostgres())
        GTEST_SKIP() << "SQLite serialises writers itself; the row locks are PostgreSQL's";
    Fixture f;
    ResultadoEmissaoPadrao r[2];
    tarvo::testing::onTwoWorkstations(f.t, u"etiquetas"_s, [&](int estacao, db::Database &db) {
        const ItemRecebimento item = *LeItemRecebimento(db, 1, 1, kLote, 1);
        // Each workstation uses its own connection and writes only its own element of r, so the
        // results need no lock.
        r[estacao] = EmiteEtiquetasPadrao(db, padrao(item, 6, 10), u"ANA"_s);
    });
    // Comparing the two flags for inequality demands exactly one refusal, whichever desk wins.
    EXPECT_NE(r[0].recusa.isEmpty(), r[1].recusa.isEmpty());
    EXPECT_EQ(f.conta(u"SELECT COUNT(*) FROM LG_CODEBAR_ETIQUETA"_s), 6);
    EXPECT_EQ(f.conta(u"SELECT COUNT(DISTINCT SEQ) FROM LG_CODEBAR_ETIQUETA"_s), 6);
}

TEST(EtiquetaPadrao, ThePackingStandardIsProposedWhenTheBranchSaysSo)
{
    Fixture f;
    f.db.exec(u"UPDATE CE_PRODUTOS SET PE_QTD = 12.5, PESO_BRUTO = 1.333 WHERE COD_PROD = 1306"_s);
    EXPECT_FALSE(PadraoEmbalagemEtiqueta(f.db, 1, 1, 1306).qtd.has_value());
    f.db.exec(u"UPDATE LG_CODEBAR_PARAM SET ETIP_PADR_PADR_ENCX = 'S'"_s);
    const PadraoEmbalagem p = PadraoEmbalagemEtiqueta(f.db, 1, 1, 1306);
    EXPECT_DOUBLE_EQ(p.qtd.value_or(0), 12.5);
    // 12.5 x 1.333 = 16.6625 falls exactly on a half; rounding half to even would give 16.662
    // instead.
    EXPECT_DOUBLE_EQ(p.peso.value_or(0), 16.663); // 16,6625 half away from zero
    f.db.exec(u"UPDATE CE_PRODUTOS SET PESO_BRUTO = 0 WHERE COD_PROD = 1306"_s);
    // A gross weight of zero counts as not registered: no weight is proposed, rather than a weight
    // of 0.
    EXPECT_FALSE(PadraoEmbalagemEtiqueta(f.db, 1, 1, 1306).peso.has_value());
}
