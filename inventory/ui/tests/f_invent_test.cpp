#include "inventory/ui/f_invent.h"

#include "framework/app/usage_log.h"
#include "framework/report/page_dump.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "inventory/ui/frm_imp_inv.h"
#include "inventory/ui/modelo_lista_inventario.h"
#include "stock/tests/counting_app_fixture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

using namespace tarvo;
using namespace tarvo::inventory;
using namespace Qt::StringLiterals;
using counting_test::CountingFixture;
using tarvo::testing::ScriptedMessages;

namespace {

// Branches 1, 2 and 12 of company 1; ARROZ (10) holds 5 in branch 1 and 7 in branch 12.
struct Fixture : CountingFixture {
    ScriptedMessages boxes;
    Fixture()
    {
        app::registerUsageLogRoutines();
        db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 12, 'LOJA')"_s);
        db().exec(u"INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO, HABVISFIL)"
                  " VALUES (1, 7, 'Maria Souza', 'MARIA', 'N')"_s);
        db().exec(u"UPDATE CE_PRODUTOS SET INC_ICM = 'S' WHERE COD_EMP = 1"_s);
        stock(1, 10, 5);
        stock(12, 10, 7);
    }
    int movements(const char *where = "1 = 1")
    {
        return db()
            .scalar(u"SELECT COUNT(*) FROM CE_MOVIMENTO_ESTOQUE WHERE TIPO_MOVTO = 'F' AND "_s +
                    QString::fromLatin1(where))
            .toInt();
    }
};

QStringList titles(QAbstractItemModel *m)
{
    QStringList found;
    for (int c = 0; c < m->columnCount(); ++c)
        found << m->headerData(c, Qt::Horizontal).toString();
    return found;
}

} // namespace

TEST(FInvent, ListingShowsOneColumnPerBranchAndOnlyBranchQuantitiesAreTyped)
{
    Fixture f;
    TF_invent w(f.db());
    EXPECT_EQ(w.windowTitle(), u"Inventário"_s);
    EXPECT_FALSE(w.rdgZerar->isVisibleTo(&w));
    w.bbListarClick();
    ModeloListaInventario *m = w.modelo();
    EXPECT_EQ(titles(m), (QStringList{u"Cód."_s, u"Descrição"_s, u"Unid."_s, u"Estoque"_s,
                                      u"Estoq.Fil 1"_s, u"Estoq.Fil 2"_s, u"Estoq.Fil 12"_s,
                                      u"Cod_Set"_s, u"Setor"_s}));
    EXPECT_TRUE(w.dbgInventario->isColumnHidden(m->colunaCodSet()));
    const int arroz = 1; // ACUCAR, ARROZ, FEIJAO by description
    EXPECT_EQ(m->index(arroz, 6).data().toString(), u"7,000"_s);
    for (int c : {0, 1, 2, 3, 8})
        EXPECT_FALSE(m->flags(m->index(arroz, c)) & Qt::ItemIsEditable) << c;
    EXPECT_TRUE(m->setData(m->index(arroz, 6), u"4,5"_s));
    EXPECT_EQ(m->index(arroz, 3).data().toString(), u"9,500"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"F_invent"_s);
}

TEST(FInvent, SavingClosesBranchTwelveLogsTheUsageAfterTheCommitAndListsAgain)
{
    Fixture f;
    TF_invent w(f.db());
    w.bbSalvarClick();
    EXPECT_TRUE(f.boxes.texts().last().startsWith(u"Clique em \"Listar Produtos\""_s));
    w.bbListarClick();
    w.modelo()->setData(w.modelo()->index(1, 6), 4.0);
    w.bbSalvarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Itens Atualizados com sucesso"_s);
    EXPECT_EQ(f.movements(), 1);
    EXPECT_EQ(f.movements("COD_FIL = 12 AND COD_PROD = 10"), 1);
    EXPECT_EQ(w.modelo()->index(1, 6).data().toString(), u"4,000"_s); // listed again
    EXPECT_EQ(f.db()
                  .scalar(u"SELECT ROTINA FROM TAUDITORIA_USUARIOS"_s)
                  .toString()
                  .left(46),
              u"Inventário - Salvar; Classe: ; Setor Estoque: "_s);

    // Nothing edited still reports success, posting nothing.
    w.bbSalvarClick();
    EXPECT_EQ(f.boxes.texts().last(), u"Itens Atualizados com sucesso"_s);
    EXPECT_EQ(f.movements(), 1);
}

TEST(FInvent, EveryProductKindZeroesUnchangedBranchesOfEveryProduct)
{
    Fixture f;
    TF_invent w(f.db());
    w.rbTodos->setChecked(true);
    EXPECT_TRUE(w.rdgZerar->isVisibleTo(&w));
    EXPECT_TRUE(w.rbAmbos->isChecked());
    EXPECT_FALSE(w.lcbclasse->isEnabled());
    w.rbZerarSim->setChecked(true);
    w.bbListarClick();
    w.bbSalvarClick();
    EXPECT_EQ(f.movements(), 3 * 3);
    EXPECT_DOUBLE_EQ(f.db()
                         .scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1"
                                 " AND COD_FIL = 12 AND COD_PROD = 10"_s)
                         .toDouble(),
                     0);
}

TEST(FInvent, CountingSheetListsRowsWithEmptyBoxesAndNoQuantities)
{
    Fixture f;
    TF_invent w(f.db());
    w.bbListarClick();
    const QString dump = report::dumpPages(TqrpRel_Lista_Inventario(
        w.modelo()->lista(), u"GRAOS"_s, u"001-MATRIZ"_s, QDateTime(QDate(2026, 3, 2), QTime(9, 0))));
    for (const QString &text : {u"Listagem de Inventário"_s, u"Classe: GRAOS"_s,
                                u"Filial: 001-MATRIZ"_s, u"1 Cont."_s, u"ARROZ"_s,
                                u"Total de Itens: 3"_s})
        EXPECT_TRUE(dump.contains(text)) << text.toStdString();
    EXPECT_FALSE(dump.contains(u"7,000"_s));
}

TEST(FInvent, UncheckingAnAllBoxBringsBackTheLastChoiceAndDeleteForgetsIt)
{
    Fixture f;
    f.db().exec(u"INSERT INTO CE_CLASSES (COD_EMP, COD_CLASSES, DESCRICAO) VALUES (1, 3, 'GRAOS'),"
                " (1, 4, 'BEBIDAS')"_s);
    TF_invent again(f.db());
    EXPECT_TRUE(again.chkTodasClasses->isChecked());
    again.lcbclasse->setCurrentIndex(1);
    Q_EMIT again.lcbclasse->activated(1);
    EXPECT_FALSE(again.chkTodasClasses->isChecked());
    again.bbListarClick();
    EXPECT_EQ(again.modelo()->rowCount(), 0); // no product of class GRAOS
    EXPECT_GT(again.modelo()->columnCount(), 0);
    EXPECT_TRUE(again.modelo()->ativa());
    again.chkTodasClasses->setChecked(true);
    EXPECT_EQ(again.lcbclasse->currentIndex(), -1);
    // A filter change closes the list; its columns stay titled.
    EXPECT_FALSE(again.modelo()->ativa());
    EXPECT_EQ(again.modelo()->rowCount(), 0);
    EXPECT_GT(again.modelo()->columnCount(), 0);
    again.chkTodasClasses->setChecked(false);
    EXPECT_EQ(again.lcbclasse->currentText(), u"GRAOS"_s);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(again.lcbclasse, &del);
    EXPECT_EQ(again.lcbclasse->currentIndex(), -1);
    again.chkTodasClasses->setChecked(true);
    again.chkTodasClasses->setChecked(false);
    EXPECT_EQ(again.lcbclasse->currentText(), u"BEBIDAS"_s); // forgotten: the first of the list
}
