// The handheld register: a new Windows handheld saved through the window, the copy and its
// cancel, and the organogram hanging each handheld under its superior.

#include "salesforce/ui/frm_cadastro_pdas.h"

#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/testing/failing_table.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/window_opener.h"
#include "salesforce/cadastro_pdas.h"
#include "salesforce/ui/frm_mnu_adm_afv.h"
#include "salesforce/ui/salesforce_windows.h"
#include "salesforce_ui_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::salesforce;
using namespace Qt::StringLiterals;
using tarvo::salesforce::testing::SalesforceUiFixture;

namespace {

// Exercises the handheld register from its list to the stored rows: grava puts handhelds in the
// database before the window is created, Novo, Altera or Copia opens the edit, digita fills the
// fields, and Salva or Cancela ends it. The fixture grants the rights and inserts company 1's
// configuration row first. Fields are reached through the window's campos map, keyed by column
// name, so the tests speak of columns and not of widgets.
struct Pdas : SalesforceUiFixture {
    Pdas()
    {
        concedeTudo();
        db().exec(u"INSERT INTO PDAS_CONFIG (COD_EMP) VALUES (1)"_s);
    }
    // A Palm handheld stored through the rules.
    void grava(const QString &id, int nivel = 0, const QString &superior = {})
    {
        // Starts from the defaults of a new register and overwrites the listed columns. The id
        // also goes into the model and FTP names, which keeps them different between handhelds.
        CadastroPdas c = NovoCadastroPdas();
        const std::pair<const char16_t *, QVariant> campos[] = {
            {u"ID_PDA", id},           {u"MODELO", u"PALM "_s + id}, {u"FTP_SINCRON", u"VEND"_s + id},
            {u"SERVICENAME", u"SRV"_s}, {u"TIME_OUT", 30},            {u"DELAY_FTP", 2},
            {u"TAMANHO_BLOCO", 512},   {u"QTDPEDFAT", 3},            {u"DIRTEMPDOWNLOADPDB", u"C:\\AFV\\"_s},
            {u"USUARIO_PDA", u"VEND"_s}, {u"SENHA_PDA", u"X"_s},      {u"HAB_VER_CRED_CLI", u"0"_s}};
        for (const auto &[coluna, valor] : campos)
            c.pda[QString::fromUtf16(coluna)] = valor;
        // Level 0 means a handheld outside the structure: both structure columns then keep their
        // defaults. A top-level one passes its level with an empty superior.
        if (nivel > 0) {
            c.pda[u"ID_ESTRUTURA"_s] = nivel;
            c.pda[u"COD_SUPERIOR_ESTREMP"_s] = superior;
        }
        c.horarios = {u"07:00"_s};
        // Needs a function returning void, because ASSERT leaves the function it stands in. A
        // refusal fails the test, but the caller still goes on to its next line.
        ASSERT_FALSE(GravaCadastroPdas(db(), c).recusa.has_value());
    }
    // The column must belong to a line edit; for a combo or check box the cast gives null. setText
    // emits textChanged but not textEdited or editingFinished.
    void digita(TfrmCadastroPdas &w, const char16_t *coluna, const QString &texto)
    {
        qobject_cast<QLineEdit *>(w.campos.value(QString::fromUtf16(coluna)))->setText(texto);
    }
};

int linhas(db::Database &db, const QString &tabela, const QString &id)
{
    // A placeholder cannot stand for a table name, so the name is joined into the text and just
    // the id is bound. Rows are counted for all companies.
    return db.scalar(u"SELECT COUNT(*) FROM "_s + tabela + u" WHERE ID_PDA = ?"_s, {id}).toInt();
}

} // namespace

TEST(TfrmCadastroPdas, ANewWindowsHandheldSavesWithoutPalmDataAndHidesTheVanPage)
{
    Pdas f;
    f.grava(u"01"_s);
    TfrmCadastroPdas w;
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Cadastro de PDAs ::"_s);
    EXPECT_EQ(w.grdPdas->model()->rowCount(), 1);
    EXPECT_EQ(w.grdPdas->model()->index(0, 6).data().toString(), SenhaMascarada());
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_lista"_s);
    // Without structure levels the structure controls are hidden and the organogram stays.
    EXPECT_TRUE(w.campos.value(u"ID_ESTRUTURA"_s)->isHidden());
    EXPECT_TRUE(w.campos.value(u"PREPOSTO"_s)->isHidden());
    EXPECT_EQ(w.pgcPrincipal->tabText(2), u"...Organograma..."_s);
    // The list goes to the home folder and to the program of its kind.
    QString aberto;
    // The opener is shared by the whole program and this one refers to a local variable, so it is
    // replaced right after the export. It records the path instead of starting another program.
    ui::setExportedFileOpener([&aberto](const QString &caminho) { aberto = caminho; });
    w.ExportaGrade(2);
    ui::setExportedFileOpener({});
    EXPECT_EQ(aberto, homePath(u"export.csv"_s));
    QFile csv(aberto);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(csv.readAll()).contains(u"Id. Pda"_s));
    w.Novo();
    f.digita(w, u"ID_PDA", u"02"_s);
    f.digita(w, u"MODELO", u"android vendedor"_s);
    f.digita(w, u"FTP_SINCRON", u"VEND02"_s);
    f.digita(w, u"USUARIO_PDA", u"ana"_s);
    f.digita(w, u"DIRTEMPDOWNLOADPDB", u"AFV\\02"_s);
    w.edtSenha->setText(u"segredo"_s);
    auto *tipo = qobject_cast<QComboBox *>(w.campos.value(u"TIPO_SO"_s));
    // Chosen by the stored code "W" and not by the label. With this system the van page, tab 3, is
    // hidden.
    tipo->setCurrentIndex(tipo->findData(u"W"_s));
    EXPECT_FALSE(w.pgcConfig->isTabVisible(3));
    w.pgcConfig->setCurrentIndex(0);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_distribuicao"_s);
    w.pgcConfig->setCurrentIndex(1);
    // Page 1 holds a tab widget of its own. Its second page is checked for layout and the first is
    // put back before the outer pages go on.
    auto *paginas = qobject_cast<QTabWidget *>(w.pgcConfig->currentWidget());
    ASSERT_NE(paginas, nullptr);
    paginas->setCurrentIndex(1);
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_parametros"_s);
    paginas->setCurrentIndex(0);
    for (int pagina : {4, 6}) {
        w.pgcConfig->setCurrentIndex(pagina);
        tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_pagina%1"_s.arg(pagina));
    }
    w.pgcConfig->setCurrentIndex(0);
    // Saved from page 0 on purpose: the missing credit validation must be told and the window must
    // turn to page 1, where that field is.
    EXPECT_FALSE(w.Salva());
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Informe o tipo de validação de créd. do cliente do PDA!"_s});
    EXPECT_EQ(w.pgcConfig->currentIndex(), 1);
    auto *credito = qobject_cast<QComboBox *>(w.campos.value(u"HAB_VER_CRED_CLI"_s));
    credito->setCurrentIndex(credito->findData(u"1"_s));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_registro"_s);
    ASSERT_TRUE(w.Salva()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.grdPdas->model()->rowCount(), 2);
    // The save completes the typed values: the folder "AFV\02" gains its closing backslash and the
    // model "android vendedor" is stored in capitals.
    EXPECT_EQ(f.db().scalar(u"SELECT DIRTEMPDOWNLOADPDB FROM PDAS_PDA WHERE ID_PDA = '02'"_s).toString(),
              u"AFV\\02\\"_s);
    EXPECT_EQ(f.db().scalar(u"SELECT MODELO FROM PDAS_PDA WHERE ID_PDA = '02'"_s).toString(),
              u"ANDROID VENDEDOR"_s);
}

TEST(TfrmCadastroPdas, ACopyTakesTheNextCodeAndACancelledOneLeavesNothing)
{
    Pdas f;
    f.grava(u"09"_s);
    f.grava(u"12"_s);
    TfrmCadastroPdas w;
    w.show();
    // The code is the highest stored plus one, not the first free: with 09 and 12 stored the copy
    // gets 13, although 10 is free.
    w.Copia();
    ASSERT_TRUE(w.copiando());
    EXPECT_EQ(qobject_cast<QLineEdit *>(w.campos.value(u"ID_PDA"_s))->text(), u"13"_s);
    w.Cancela();
    // A cancelled copy must leave no row in the handheld's own table nor in the two that depend on
    // it.
    for (const char16_t *tabela : {u"PDAS_PDA", u"PDA_SINC_AUTO", u"PDAS_RELATORIOS"})
        EXPECT_EQ(linhas(f.db(), QString::fromUtf16(tabela), u"13"_s), 0);
    w.Copia();
    f.digita(w, u"FTP_SINCRON", u"VEND13"_s);
    {
        // A failing step leaves nothing and keeps the copy in edit for another try.
        tarvo::testing::FalhaAoGravar falha(f.db(), u"PDA_SINC_AUTO"_s, u"disco cheio"_s);
        // The failure reaches the caller as an exception, not as a false result with a message.
        // The insert that fails is in PDA_SINC_AUTO, yet PDAS_PDA has no row either, so the save
        // stands or falls as a whole.
        EXPECT_THROW(w.Salva(), Error);
    }
    EXPECT_TRUE(w.editando());
    EXPECT_EQ(linhas(f.db(), u"PDAS_PDA"_s, u"13"_s), 0);
    // The forced failure ended with the block above, so the same edit is saved again with nothing
    // retyped.
    ASSERT_TRUE(w.Salva()) << f.caixas.texts().join(u" | "_s).toStdString();
    EXPECT_FALSE(w.copiando());
    // One row and not two: the failed try left nothing for this save to add to.
    EXPECT_EQ(linhas(f.db(), u"PDA_SINC_AUTO"_s, u"13"_s), 1);
    EXPECT_EQ(w.grdPdas->model()->rowCount(), 3);
}

TEST(TfrmCadastroPdas, TheOrganogramHangsEachHandheldUnderItsSuperior)
{
    Pdas f;
    f.db().exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ) VALUES"
                " (1, 'GERENTE', 1), (2, 'VENDEDOR', 2)"_s);
    // The superior is stored before the two handhelds that name it.
    f.grava(u"01"_s, 1);
    f.grava(u"02"_s, 2, u"01"_s);
    f.grava(u"03"_s, 2, u"01"_s);
    TfrmCadastroPdas w;
    w.show();
    // Page 2 is the organogram. With 02 and 03 both under 01, there is a single root with two
    // children, in code order.
    w.pgcPrincipal->setCurrentIndex(2);
    ASSERT_EQ(w.trvOrganograma->topLevelItemCount(), 1);
    QTreeWidgetItem *topo = w.trvOrganograma->topLevelItem(0);
    EXPECT_EQ(topo->text(0), u"01 - PALM 01"_s);
    ASSERT_EQ(topo->childCount(), 2);
    EXPECT_EQ(topo->child(1)->text(0), u"03 - PALM 03"_s);
    w.trvOrganograma->setCurrentItem(topo->child(1));
    // The level is the path of codes from the root down, joined by dots: 03 under 01 gives 01.03.
    EXPECT_TRUE(w.lblDetalhe->text().contains(u"Nível Organograma: 01.03"_s));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_organograma"_s);
}

namespace {
// Records what the menu opens instead of showing it modally.
struct Abridor : ui::WindowOpener {
    QStringList abertas;
    // The form is never shown, so no close would end it and it is deleted here. deleteLater waits
    // for the event loop, which leaves the form valid for a caller that still uses it after show
    // returns.
    void show(QWidget *form, const ui::ModoAbertura &) override
    {
        abertas << QString::fromLatin1(form->metaObject()->className());
        form->deleteLater();
    }
};
} // namespace

TEST(TfrmCadastroPdas, TheMenusRowOpensTheRegister)
{
    Pdas f;
    // The windows are registered before the menu is used, so that its row can find the one to
    // open.
    registerSalesforceWindows();
    Abridor abridor;
    ui::installWindowOpener(&abridor);
    TfrmMnuAdmAFV menu;
    // The search goes through all levels of the tree and wants the exact text, so that just one
    // row can answer.
    const QList<QTreeWidgetItem *> rows =
        menu.menu()->findItems(u"Cadastro PDAs"_s, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(rows.size(), 1);
    menu.menu()->setCurrentItem(rows.first());
    menu.menuClick();
    // The opener is kept as a pointer to a local object, so it is taken out before that object
    // goes out of scope.
    ui::installWindowOpener(nullptr);
    // className() includes the namespaces, so the expected name does too.
    EXPECT_EQ(abridor.abertas, QStringList{u"tarvo::salesforce::TfrmCadastroPdas"_s});
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmCadastroPdas, AVanBranchOfAnotherHandheldIsNamedAndAFreeOneGivesItsState)
{
    Pdas f;
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP'), (1, 7, 'FILIAL VAN', 'MG')"_s);
    f.grava(u"01"_s);
    // Written directly because grava does not set this column: branch 7 now belongs to handheld
    // 01.
    f.db().exec(u"UPDATE PDAS_PDA SET FIL_PRONTA_ENTREGA = 7 WHERE ID_PDA = '01'"_s);
    TfrmCadastroPdas w;
    w.show();
    w.Novo();
    f.digita(w, u"ID_PDA", u"02"_s);
    // Ticking this is what enables the branch combo, so it comes before the choice.
    qobject_cast<QCheckBox *>(w.campos.value(u"HAB_PRONTA_ENTREGA"_s))->setChecked(true);
    auto *filial = qobject_cast<QComboBox *>(w.campos.value(u"FIL_PRONTA_ENTREGA"_s));
    ASSERT_TRUE(filial->isEnabled());
    // Branch 7 is taken, and the message names both the branch and the handheld that has it.
    // Branch 1, chosen next, is free: it adds no message and brings its state, SP, from TDIVISAO.
    filial->setCurrentIndex(filial->findData(u"7"_s));
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A Filial: 7-FILIAL VAN está cadastrada para o Palm: 01-PALM 01"_s});
    filial->setCurrentIndex(filial->findData(u"1"_s));
    EXPECT_EQ(qobject_cast<QLineEdit *>(w.campos.value(u"UF_PRONTA_ENTREGA"_s))->text(), u"SP"_s);
}

TEST(TfrmCadastroPdas, ATitleClickSortsTheListByItsColumnAndTheCodesByNumber)
{
    Pdas f;
    const std::pair<const char16_t *, const char16_t *> pdas[] = {
        {u"9", u"CARLOS"}, {u"10", u"ANA"}, {u"2", u"BETO"}};
    // grava builds the model from the code, which would make both columns sort much alike. The new
    // names give a different order: ANA is 10, BETO is 2 and CARLOS is 9.
    for (const auto &[id, modelo] : pdas) {
        f.grava(QString::fromUtf16(id));
        f.db().exec(u"UPDATE PDAS_PDA SET MODELO = ? WHERE ID_PDA = ?"_s,
                    {QString::fromUtf16(modelo), QString::fromUtf16(id)});
    }
    TfrmCadastroPdas w;
    w.show();
    // Reads one column through the model, top to bottom, as the grid presents it.
    auto coluna = [&w](int c) {
        QStringList out;
        for (int row = 0; row < w.grdPdas->model()->rowCount(); ++row)
            out << w.grdPdas->model()->index(row, c).data().toString();
        return out;
    };
    // Before any click the codes are in text order, where "10" comes before "2". The click on
    // their title must give the numeric order 2, 9, 10.
    EXPECT_EQ(coluna(0), (QStringList{u"10"_s, u"2"_s, u"9"_s}));
    QHeaderView *titulos = w.grdPdas->horizontalHeader();
    // The cases run on one window and each starts from the order the last one left. That is what
    // the third relies on: equal masks give nothing to sort by, so the order by name has to
    // remain.
    const struct {
        int titulo;
        QStringList codigos;
    } casos[] = {{0, {u"2"_s, u"9"_s, u"10"_s}},
                 {1, {u"10"_s, u"2"_s, u"9"_s}},
                 {6, {u"10"_s, u"2"_s, u"9"_s}}}; // the masked password keeps the order
    for (const auto &caso : casos) {
        // Emitted by hand in place of a mouse click on the title.
        Q_EMIT titulos->sectionClicked(caso.titulo);
        EXPECT_EQ(coluna(0), caso.codigos) << caso.titulo;
        EXPECT_TRUE(titulos->isSortIndicatorShown());
        EXPECT_EQ(titulos->sortIndicatorSection(), caso.titulo);
        // After a sort the current handheld is the one in the first row, so an action on it
        // applies to what is seen at the top.
        EXPECT_EQ(w.pdaAtual(), caso.codigos.first());
    }
    EXPECT_EQ(coluna(1), (QStringList{u"ANA"_s, u"BETO"_s, u"CARLOS"_s}));
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_lista_ordenada"_s);
}

TEST(TfrmCadastroPdas, AServingBranchsNovoSendsAStoredHandheldsRowsAtOnceAndANewOnesAtItsSave)
{
    Pdas f;
    f.db().exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'MATRIZ', 'SP')"_s);
    f.grava(u"01"_s);
    TfrmCadastroPdas w;
    w.show();
    // Adds a line and fills its three cells as a user would after "Novo". The line is therefore
    // still empty when IncluiFilialAtend returns, and it is complete by the time the next call
    // comes.
    auto novaFilial = [&w](const QString &ordem) {
        w.IncluiFilialAtend();
        const int r = w.grdFiliais->rowCount() - 1;
        const QString valores[] = {u"1"_s, ordem, u"CD "_s + ordem};
        // The table takes ownership of each item.
        for (int i = 0; i < 3; ++i)
            w.grdFiliais->setItem(r, i, new QTableWidgetItem(valores[i]));
    };
    // The second "Novo" sends the line filled after the first. A stored handheld then has 1 row
    // while the grid shows 2; a new one has no record yet, so nothing is written for it.
    const struct {
        bool gravado;
        const char16_t *id;
        int aoNovo; // rows stored for the handheld after the second "Novo"
    } casos[] = {{true, u"01", 1}, {false, u"02", 0}};
    for (const auto &caso : casos) {
        const QString id = QString::fromUtf16(caso.id);
        if (caso.gravado) {
            w.Altera();
        } else {
            w.Novo();
            f.digita(w, u"ID_PDA", id);
        }
        qobject_cast<QCheckBox *>(w.campos.value(u"HAB_SELECAO_FILIAL_ATEND"_s))->setChecked(true);
        novaFilial(u"1"_s);
        novaFilial(u"2"_s);
        EXPECT_EQ(linhas(f.db(), u"PDAS_FILIAL_ATEND"_s, id), caso.aoNovo) << caso.gravado;
        EXPECT_EQ(w.grdFiliais->rowCount(), 2);
        if (caso.gravado) {
            // The page is found by looking for the one that contains the grid, so the layout check
            // sees it whatever its index is.
            for (int i = 0; i < w.pgcConfig->count(); ++i)
                if (w.pgcConfig->widget(i)->isAncestorOf(w.grdFiliais))
                    w.pgcConfig->setCurrentIndex(i);
            tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_filiais"_s);
        }
        // Also takes the window out of edit, so the next case can begin with Novo.
        w.Cancela();
        // What was sent stays; a cancelled new handheld leaves nothing under its code.
        EXPECT_EQ(linhas(f.db(), u"PDAS_FILIAL_ATEND"_s, id), caso.aoNovo) << caso.gravado;
    }
    EXPECT_TRUE(f.caixas.empty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

TEST(TfrmCadastroPdas, TheSuperiorIsFoundByItsCodeOrAnyPartOfItsModel)
{
    Pdas f;
    f.db().exec(u"INSERT INTO AFVC_ESTRUTURA_EMPRESA (ID_ESTRUTURA, NOME, SEQ) VALUES"
                " (1, 'GERENTE', 1), (2, 'VENDEDOR', 2)"_s);
    // 01 and 04 are on the top level and 02 is under 01, which gives 02 two possible superiors.
    f.grava(u"01"_s, 1);
    f.grava(u"02"_s, 2, u"01"_s);
    f.grava(u"04"_s, 1);
    TfrmCadastroPdas w;
    w.show();
    // Row 1 is handheld 02, since the list is in code order.
    w.grdPdas->setCurrentIndex(w.grdPdas->model()->index(1, 0));
    w.Altera();
    ASSERT_EQ(w.pdaAtual(), u"02"_s);
    QComboBox *superior = w.cbxSuperior;
    ASSERT_TRUE(superior->isEditable());
    EXPECT_EQ(superior->completer()->filterMode(), Qt::MatchContains);
    EXPECT_EQ(superior->count(), 3); // empty, 01 and 04: the level above
    tarvo::testing::expectFitsClerkScreens(&w, u"frm_cadastro_pdas_superior"_s);
    const struct {
        QString digitado;
        QString escolhido;
    } casos[] = {{u"xyz"_s, {}}, {u"04 - palm 04"_s, u"04"_s}};
    // Text that matches nothing clears the choice instead of keeping the earlier 01. Text equal to
    // an item apart from its case chooses that item, here 04.
    for (const auto &caso : casos) {
        superior->lineEdit()->setText(caso.digitado);
        // setText does not emit editingFinished, so the end of typing is signalled by hand; that
        // is when the window looks up the text.
        Q_EMIT superior->lineEdit()->editingFinished();
        EXPECT_EQ(superior->currentData().toString(), caso.escolhido) << caso.digitado.toStdString();
    }
    ASSERT_TRUE(w.Salva()) << f.caixas.texts().join(u" | "_s).toStdString();
    // The path is rebuilt from the new superior: stored under 01 and moved to 04, handheld 02
    // becomes 04.02.
    EXPECT_EQ(f.db().scalar(u"SELECT COD_TREE FROM PDAS_PDA WHERE ID_PDA = '02'"_s).toString(),
              u"04.02"_s);
}
