/*
 * Checks the functions that fill combo boxes and check combos, from the database or from fixed
 * lists. The database tests build a TestDatabase, seed a few rows, call a filler with a scope and
 * compare the resulting item texts. The fillers differ in how they treat old items, the selection
 * and a failing query, so the tests pin this per function. Query failures are provoked by leaving
 * tables out of the test database.
 */
#include "framework/app/app_schema.h"
#include "framework/app/sql_filters.h"
#include "framework/db/db_error.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/ry_check_combo.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Returns the texts in display order, so one comparison covers count, order and wording.
QStringList itemsOf(const QComboBox &combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

// Adds tables to those of registerAppSchema; a test that fills cities, itineraries or accountants
// passes this as the second argument of TestDatabase.
const QString itinerariesDdl = uR"(
CREATE TABLE LG_ITINERARIO (COD_EMP INTEGER NOT NULL, ITNCOD INTEGER NOT NULL, ITNDES VARCHAR(40),
  PRIMARY KEY (COD_EMP, ITNCOD));
CREATE TABLE NF_DADOS_CONTABILISTA (COD_EMP INTEGER NOT NULL, CRC VARCHAR(15) NOT NULL,
  NOME VARCHAR(50), PRIMARY KEY (COD_EMP, CRC));
CREATE TABLE TCIDADES (COD_EMP INTEGER NOT NULL, COD_CID INTEGER NOT NULL, DESCRICAO VARCHAR(30),
  PRIMARY KEY (COD_EMP, COD_CID));
)"_s;

// Company 1 has branches 1 and 7, company 2 branch 8; user 5 sees branch 7 only.
void seedBranches(db::Database &db)
{
    // Branch 8 belongs to company 2 and is absent from the expected results, which shows that the
    // fillers keep to the scope's company.
    for (const auto &[company, branch, name] :
         {std::tuple{1, 1, "MATRIZ"}, std::tuple{1, 7, "FILIAL CENTRO"}, std::tuple{2, 8, "OUTRA"}})
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (?, ?, ?)"_s,
                {company, branch, QString::fromLatin1(name)});
    db.exec(u"INSERT INTO TUSUARIOS_VISFILIAL (COD_EMP, COD_USER, COD_DIV) VALUES (1, 5, 7)"_s);
}

// Both scopes name company 1 and differ in the user and the third field. The same fill yields
// branches 1 and 7 for user 6, but branch 7 alone for user 5.
const app::LookupScope openScope{1, 6, u"N"_s, u"N"_s};
const app::LookupScope restrictedScope{1, 5, u"S"_s, u"N"_s};

} // namespace

TEST(PreencheComboFiliais, FillsTheBranchesAndSelectsTheFirst)
{
    TestDatabase t({app::registerAppSchema});
    seedBranches(t.db());
    QComboBox combo;
    // A leftover entry, absent from the expected list, shows that this filler replaces the old
    // items.
    combo.addItems({u"ANTIGO"_s});
    PreencheComboFiliais(t.db(), openScope, true, &combo);
    EXPECT_EQ(itemsOf(combo),
              (QStringList{u"000-TODAS"_s, u"001-MATRIZ"_s, u"007-FILIAL CENTRO"_s}));
    EXPECT_EQ(combo.currentIndex(), 0);
    // The item data carries the branch number, not the row: row 2 holds 7, because row 0 is
    // 000-TODAS.
    EXPECT_EQ(combo.itemData(2).toInt(), 7);

    // The third argument is still true, yet 000-TODAS is not offered under the restricted scope.
    PreencheComboFiliais(t.db(), restrictedScope, true, &combo);
    EXPECT_EQ(itemsOf(combo), (QStringList{u"007-FILIAL CENTRO"_s}));
    EXPECT_EQ(combo.currentText(), u"007-FILIAL CENTRO"_s);
}

TEST(PreencheComboFiliais, AQueryErrorReachesTheCallerAndLeavesTheList)
{
    TestDatabase t; // no application tables
    QComboBox combo;
    // This entry must survive the throw, so the filler may not clear the combo before its query
    // has succeeded.
    combo.addItems({u"001-MATRIZ"_s});
    EXPECT_THROW(PreencheComboFiliais(t.db(), openScope, true, &combo), db::DbError);
    EXPECT_EQ(itemsOf(combo), (QStringList{u"001-MATRIZ"_s}));
}

TEST(PreencheCombo, ListsWithoutSelectionLeaveNoneSelected)
{
    TestDatabase t({app::registerAppSchema}, itinerariesDdl);
    t.db().exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 5, 'CAMPINAS')"_s);
    QComboBox combo;
    // QComboBox selects row 0 by itself when items enter an empty combo, and emits this signal.
    // Index -1 with no signal means the filler has to suppress both.
    QSignalSpy changed(&combo, &QComboBox::currentIndexChanged);
    PreencheComboCidades(t.db(), openScope, true, &combo);
    EXPECT_EQ(itemsOf(combo), (QStringList{u"000-TODAS"_s, u"005-CAMPINAS"_s}));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(changed.count(), 0);
}

TEST(PreencheCombo, ItinerariesAndAccountantsAddToWhatIsThere)
{
    TestDatabase t({app::registerAppSchema}, itinerariesDdl);
    t.db().exec(u"INSERT INTO LG_ITINERARIO (COD_EMP, ITNCOD, ITNDES) VALUES (1, 3, 'ROTA SUL')"_s);
    t.db().exec(u"INSERT INTO NF_DADOS_CONTABILISTA (COD_EMP, CRC, NOME) VALUES"
                " (1, 'SP-1', 'CONTADOR')"_s);
    QComboBox itineraries;
    PreencheComboItinerarios(t.db(), openScope, false, &itineraries);
    // The second call appends instead of clearing, so the single itinerary is listed twice.
    PreencheComboItinerarios(t.db(), openScope, false, &itineraries);
    EXPECT_EQ(itemsOf(itineraries), (QStringList{u"003-ROTA SUL"_s, u"003-ROTA SUL"_s}));
    EXPECT_EQ(itineraries.currentIndex(), 0);

    QComboBox accountants;
    accountants.addItems({u"PRIMEIRO"_s, u"SEGUNDO"_s});
    // A selection other than row 0 shows that appending leaves the current choice alone.
    accountants.setCurrentIndex(1);
    PreencheComboContabilistas(t.db(), openScope, &accountants);
    EXPECT_EQ(itemsOf(accountants), (QStringList{u"PRIMEIRO"_s, u"SEGUNDO"_s, u"CONTADOR"_s}));
    EXPECT_EQ(accountants.currentIndex(), 1);
}

TEST(PreencheCombo, SomeListsShowTheirQueryError)
{
    TestDatabase t({app::registerAppSchema}); // the registers are missing
    struct Case {
        void (*fill)(db::Database &, const app::LookupScope &, QComboBox *);
        QString failure;
    };
    const Case cases[] = {
        {[](db::Database &db, const app::LookupScope &s, QComboBox *c) {
             PreencheComboCaixas(db, s, true, c);
         },
         u"ERRO ao pesquisar caixas!"_s},
        {[](db::Database &db, const app::LookupScope &s, QComboBox *c) {
             PreencheComboRedes(db, s, true, c);
         },
         u"ERRO ao pesquisar REDES!"_s},
        {[](db::Database &db, const app::LookupScope &s, QComboBox *c) {
             PreencheComboUsuariosPDV(db, s, true, u"'F'"_s, c);
         },
         u"ERRO ao pesquisar usuários!"_s},
    };
    for (const Case &c : cases) {
        // Declared inside the loop, so the count of one below belongs to this case alone.
        ScriptedMessages boxes;
        QComboBox combo;
        combo.addItems({u"ANTES"_s});
        c.fill(t.db(), openScope, &combo);
        ASSERT_EQ(boxes.count(), 1) << c.failure.toStdString();
        EXPECT_TRUE(boxes.last().text.startsWith(c.failure + u"\rMsg.Original: "_s))
            << boxes.last().text.toStdString();
        // Strictly longer than the prefix: the original error text has to follow it.
        EXPECT_GT(boxes.last().text.size(), (c.failure + u"\rMsg.Original: "_s).size());
        EXPECT_EQ(boxes.last().icon, MessageIcon::Error);
        EXPECT_EQ(itemsOf(combo), (QStringList{u"ANTES"_s}));
    }
}

TEST(PreencheCheckCombo, TickedBranchesBecomeABoundFilter)
{
    TestDatabase t({app::registerAppSchema});
    seedBranches(t.db());
    TRyCheckCombo combo;
    PreencheCheckComboFiliais(t.db(), openScope, true, true, &combo);
    EXPECT_EQ(combo.itemCount(), 3);
    EXPECT_TRUE(combo.checkedTexts().isEmpty());
    // Rows 1 and 2 are branches 1 and 7; they reach the filter as two placeholders with two values
    // in the same order.
    combo.setChecked(1, true);
    combo.setChecked(2, true);
    const app::InListFilter filter = app::MontaFiltroFiliais(combo.text());
    EXPECT_EQ(filter.sql, u"(?,?)"_s);
    EXPECT_EQ(filter.values, (QVariantList{1, 7}));
    // Runs the filter as a caller would, with the placeholders after IN and the numbers bound
    // separately. A count of 2 shows that both fit together.
    EXPECT_EQ(t.db()
                  .scalar(u"SELECT COUNT(*) FROM TDIVISAO WHERE COD_EMP = 1 AND COD_DIV IN "_s +
                              filter.sql,
                          filter.values)
                  .toInt(),
              2);

    // With both flags false the entry is the bare name, without the branch number in front.
    PreencheCheckComboFiliais(t.db(), restrictedScope, false, false, &combo);
    EXPECT_EQ(combo.itemCount(), 1);
    EXPECT_EQ(combo.itemText(0), u"FILIAL CENTRO"_s);
}

TEST(PreencheCheckCombo, FixedLists)
{
    TRyCheckCombo combo;
    PreencheCheckComboTiposDocumentoPagar(&combo);
    EXPECT_EQ(combo.itemCount(), 4);
    EXPECT_EQ(combo.itemText(3), u"PD-PEDIDO"_s);

    // Refilling the same combo replaces its content: four entries become two, picked by the last
    // two flags.
    CarregaStatusPedidos(false, false, false, false, true, true, &combo);
    ASSERT_EQ(combo.itemCount(), 2);
    EXPECT_EQ(combo.itemText(0), u"FINALIZADOS"_s);
    EXPECT_EQ(combo.itemText(1), u"CANCELADOS"_s);

    PreencheCheckComboStatusPedidoCompra(false, true, false, false, false, false, true, &combo);
    ASSERT_EQ(combo.itemCount(), 2);
    EXPECT_EQ(combo.itemText(0), u"ABERTO"_s);
    EXPECT_EQ(combo.itemText(1), u"EM PROCESSO(EDI)"_s);
}
