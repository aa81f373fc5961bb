/*
 * Tests the route search window in its two modes, by code and by seller and period. PesqFixture
 * spreads four routes over two companies, two sellers and three dates, so that each filter has
 * something to leave out. A case fills the fields, runs ConsultaComposicao() and compares the
 * codes in the result grid and the messages shown. Escolhe() then hands the picked route to the
 * opener through romIdEscolhido().
 */
#include "receivables/ui/frm_pesq_viagem.h"

#include "collection/ui/tests/roma_cob_fixture.h"
#include "framework/testing/layout_check.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using receivables::TfrmRomaCobPesq;

namespace {

// Company 1: route 60 (in progress, seller 3) of the fixture, 61 (seller 3, 03/12/2026, open),
// 62 (seller 4, 10/12/2026, checked); company 2: route 63 of seller 3.
struct PesqFixture : tarvo::collection::testing::RomaCobFixture {
    PesqFixture()
    {
        // Seller 5 is inactive and must not be offered in the combo, which the table test checks
        // by its count of 3.
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 4, 'DORA', 'S'), (1, 5, 'ELIAS', 'N')"_s);
        // Puts route 60 before December, so that a period starting on 01/12/26 leaves it out while
        // a search by seller alone still finds it.
        db.exec(u"UPDATE CR_ROMANEIO SET DATA = ? WHERE ROMID = 60"_s,
                {QDateTime(QDate(2026, 11, 20), QTime(9, 0))});
        // Route 61 is dated 18:30: a period ending on 03/12/26 finds it if the limit covers the
        // whole last day, not just its midnight.
        db.exec(u"INSERT INTO CR_ROMANEIO (COD_EMP, ROMID, DATA, SITUACAO, COD_VEND) VALUES"
                " (1, 61, ?, '0', 3), (1, 62, ?, '2', 4), (2, 63, ?, '0', 3)"_s,
                {QDateTime(QDate(2026, 12, 3), QTime(18, 30)), QDateTime(QDate(2026, 12, 10), QTime()),
                 QDateTime(QDate(2026, 12, 3), QTime())});
    }
    // Reads column 0 from top to bottom, so comparing with a list checks the order of the rows as
    // well as their codes.
    static QStringList codigos(const TfrmRomaCobPesq &w)
    {
        QStringList out;
        for (int r = 0; r < w.grdResultado->rowCount(); ++r)
            out << w.grdResultado->item(r, 0)->text();
        return out;
    }
};

TEST(TfrmRomaCobPesq, ByCodeOnlyTheCompanysRoute)
{
    PesqFixture f;
    TfrmRomaCobPesq w(f.db);
    w.show();
    EXPECT_TRUE(w.edtCodigo->isVisible());
    EXPECT_FALSE(w.mskDataInicial->isVisible());
    EXPECT_EQ(w.grdResultado->horizontalHeaderItem(0)->foreground().color(), QColor(Qt::red));
    // The code is still empty here, which is answered with a message instead of a search.
    w.ConsultaComposicao();
    EXPECT_EQ(f.boxes.last().text, u"Informe o código"_s);
    w.edtCodigo->setText(u"62"_s);
    w.ConsultaComposicao();
    EXPECT_EQ(PesqFixture::codigos(w), QStringList{u"62"_s});
    EXPECT_EQ(w.grdResultado->item(0, 2)->text(), u"Fechado e Conferido"_s);
    // Route 63 exists, but in company 2, so it counts as not found; the row left by the search for
    // 62 is removed too.
    w.edtCodigo->setText(u"63"_s);
    w.ConsultaComposicao();
    EXPECT_EQ(f.boxes.last().text, u"Não há Composição cadastrado com este código"_s);
    EXPECT_EQ(w.grdResultado->rowCount(), 0);
    // A picked row is the number the opener reads.
    w.edtCodigo->setText(u"61"_s);
    w.ConsultaComposicao();
    // No row is selected by the test: after a search with one result Escolhe() takes that one.
    w.Escolhe();
    EXPECT_EQ(w.romIdEscolhido(), 61);
    tarvo::testing::expectFitsClerkScreens(&w);
}

TEST(TfrmRomaCobPesq, BySellerAndPeriod)
{
    // An empty achados with a null mensagem does not mean silence: the checks below then expect
    // the message for a seller without routes.
    struct Caso {
        const char *nome;
        int vendedor; // 0 none
        const char16_t *inicio, *fim;
        QStringList achados;
        const char16_t *mensagem; // nullptr: none
    };
    // Example: seller 3 from 01/12/26 to 03/12/26 gives 61 alone, as 60 is of 20/11 and 63 belongs
    // to company 2. Without dates the same seller gives 60 and 61.
    const Caso casos[] = {
        {"seller, no dates: all his routes", 3, u"", u"", {u"60"_s, u"61"_s}, nullptr},
        {"seller and period, end day included", 3, u"01/12/26", u"03/12/26", {u"61"_s}, nullptr},
        {"seller, one date asks for the other", 3, u"01/12/26", u"", {}, u"Informe a data final"},
        {"seller, nothing", 4, u"", u"", {}, nullptr},
        {"period alone", 0, u"01/12/26", u"31/12/26", {u"61"_s, u"62"_s}, nullptr},
        {"neither", 0, u"", u"", {}, u"Informe um intervalo de data ou o vendedor"},
        {"start after end", 0, u"10/12/26", u"01/12/26", {}, u"A data inicial é maior que a data final"},
        {"impossible date", 0, u"31/02/26", u"01/12/26", {}, u"A data 31/02/26 é inválida."},
        {"empty period", 0, u"01/01/26", u"31/01/26", {},
         u"Não há Composição cadastrado neste intervalo de datas"},
        {"seller 4 outside the period", 4, u"01/11/26", u"30/11/26", {},
         u"Não há Composição cadastrada para este vendedor no intervalo de datas solicitadas."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new database for each case, so the update below does not reach the next one.
        PesqFixture f;
        // Seller 4 owns route 62, so for the case without dates it moves to seller 3. The other
        // case of seller 4 has a start date and keeps the route, which its November period then
        // misses.
        if (c.vendedor == 4 && QString::fromUtf16(c.inicio).isEmpty())
            f.db.exec(u"UPDATE CR_ROMANEIO SET COD_VEND = 3 WHERE ROMID = 62"_s);
        TfrmRomaCobPesq w(f.db);
        w.show();
        w.rdbDataVendedor->setChecked(true);
        EXPECT_FALSE(w.edtCodigo->isVisible());
        EXPECT_TRUE(w.mskDataInicial->isVisible());
        EXPECT_EQ(w.dblVendedor->count(), 3); // an empty entry and the two active sellers
        // findData turns the seller's code into a combo index; index 0 is the empty entry, meaning
        // no seller.
        w.dblVendedor->setCurrentIndex(c.vendedor ? w.dblVendedor->findData(c.vendedor) : 0);
        w.mskDataInicial->setText(QString::fromUtf16(c.inicio));
        w.mskDataFinal->setText(QString::fromUtf16(c.fim));
        f.boxes.clear();
        w.ConsultaComposicao();
        // Refused searches are held to this too: they must leave the grid empty.
        EXPECT_EQ(PesqFixture::codigos(w), c.achados);
        if (c.mensagem) {
            EXPECT_EQ(f.boxes.texts(), QStringList{QString::fromUtf16(c.mensagem)});
        } else if (c.achados.isEmpty()) {
            EXPECT_EQ(f.boxes.texts(),
                      QStringList{u"Não há Composição cadastrada para este vendedor."_s});
        } else {
            EXPECT_TRUE(f.boxes.empty());
        }
    }
}

} // namespace
