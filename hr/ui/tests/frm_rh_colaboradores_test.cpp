/*
 * Tests the employee window as a whole: the main editors, the history pages, the photo box, the
 * search options and the printing refusals. Most tests open it through one helper, put it into
 * insert or edit mode and act on editors found by column name. History pages hand their saved
 * values to the main editors, and the main save then writes the employee and its history together.
 * Rules are checked through the scripted messages, whose count also shows when a step was accepted
 * silently.
 */
#include "hr/ui/frm_rh_colaboradores.h"
#include "hr/ui/pagina_historico.h"
#include "hr/ui/tests/rh_janelas_fixture.h"

#include "framework/testing/layout_check.h"
#include "framework/ui/picture_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::hr;
using namespace tarvo::hr::testing;
using namespace Qt::StringLiterals;

namespace {

// Seeds the registers behind the window's lookups. The codes differ from one another (position 3,
// sector 4, city 7), so a value saved in the wrong column would show.
struct Fixture : JanelasFixture, ::testing::Test {
    Fixture()
    {
        // The floor salary of 1234.56 and the 44:00 hours are the source of the salary and hours
        // expected further down.
        db.exec(u"INSERT INTO RH_CARGOS (COD_EMP, COD_CARGO, DESCRICAO, SALARIO_PISO,"
                " HORAS_TRABALHO, TIPO_HORAS) VALUES (1, 3, 'VENDEDOR', 1234.56, '44:00', '0')"_s);
        db.exec(u"INSERT INTO RH_SETORES (COD_EMP, COD_SETOR, DESCRICAO) VALUES (1, 4, 'VENDAS')"_s);
        db.exec(u"INSERT INTO T_ESTADOS (SIGLA, DESCRICAO) VALUES ('MG', 'MINAS'), ('SP', 'SAO PAULO')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO, UF) VALUES (1, 7, 'CAMPINAS', 'SP')"_s);
        db.exec(u"INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '001', 'BANCO DO BRASIL')"_s);
    }
    // The caller owns the window and must let it go before the fixture ends, which a local
    // variable in the test does.
    std::unique_ptr<TfrmRHColaboradores> abre()
    {
        auto w = std::make_unique<TfrmRHColaboradores>();
        w->show();
        w->FormShow();
        return w;
    }
    // Types key by key instead of using setText, so the editor's validator and upper-casing take
    // part. The column must have a line edit; for another kind of editor the cast gives null and
    // the next line would dereference it.
    static void digita(TfrmRHColaboradores &w, const QString &coluna, const QString &texto)
    {
        auto *e = qobject_cast<QLineEdit *>(w.principal.editor(coluna));
        e->clear();
        QTest::keyClicks(e, texto);
    }
    // The same typing, on the editors of one history page.
    static void digitaEm(PaginaHistorico *p, const QString &coluna, const QString &texto)
    {
        auto *e = qobject_cast<QLineEdit *>(p->editores.editor(coluna));
        e->clear();
        QTest::keyClicks(e, texto);
    }
    // Selects by position in the list, and the column must be edited by a combo box.
    static void escolhe(PaginaHistorico *p, const QString &coluna, int indice)
    {
        qobject_cast<QComboBox *>(p->editores.editor(coluna))->setCurrentIndex(indice);
    }
};

} // namespace

TEST_F(Fixture, NewEmployeeWithPositionAndSalaryIsSavedInOneGo)
{
    auto w = abre();
    EXPECT_EQ(w->windowTitle(), u":: Colaboradores ::"_s);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_rh_colaboradores"_s);
    w->actNovo->trigger();
    ASSERT_EQ(w->pgcColaborador->count(), 11);
    // Each of the tabs is made current before the check, since a tab page is laid out and visible
    // only when selected.
    for (int i = 0; i < w->pgcColaborador->count(); ++i) {
        w->pgcColaborador->setCurrentIndex(i);
        tarvo::testing::expectFitsClerkScreens(w.get(), u"frm_rh_colaboradores_%1"_s.arg(i));
    }
    digita(*w, u"NUMERO_REGISTRO"_s, u"15"_s);
    digita(*w, u"NOME"_s, u"ana paula"_s);
    digita(*w, u"CPF"_s, u"12345678901"_s);
    digita(*w, u"RG"_s, u"1234567"_s);
    digita(*w, u"CTPS_NUMERO"_s, u"5566"_s);
    digita(*w, u"CTPS_SERIE"_s, u"12"_s);
    auto *uf = qobject_cast<QComboBox *>(w->principal.editor(u"CTPS_UF"_s));
    uf->setCurrentIndex(uf->findText(u"SP"_s));
    auto *cidade = qobject_cast<QComboBox *>(w->principal.editor(u"NATURALIDADE_CIDADE"_s));
    cidade->setCurrentIndex(0);
    // Changing the index by code does not emit activated, so it is sent by hand. The state SP
    // saved at the end is never typed; it comes with the chosen city.
    Q_EMIT cidade->activated(0);
    qobject_cast<QComboBox *>(w->principal.editor(u"FGTS_BANCO"_s))->setCurrentIndex(0);
    w->actSalvar->trigger();
    // With the personal data filled in, the save stops at the missing position and brings its tab
    // to the front.
    EXPECT_EQ(caixas.texts().value(0), u"ANA, informe o Cargo e Setor."_s);
    EXPECT_EQ(w->pgcColaborador->tabText(w->pgcColaborador->currentIndex()), u"Cargo e Setor"_s);

    // A salary cannot be added while the employee has no position, so this click only produces a
    // message.
    PaginaHistorico *salario = w->paginas[int(Historico::AjusteSalarial)];
    salario->btnAdicionar->click();
    EXPECT_EQ(caixas.texts().value(1),
              u"ANA, cadastrar o Cargo e Setor do Colaborador antes de cadastrar o Salario."_s);
    PaginaHistorico *cargo = w->paginas[int(Historico::AltCargoSetor)];
    cargo->btnAdicionar->click();
    escolhe(cargo, u"ALT_CARGO"_s, 0);
    escolhe(cargo, u"ALT_SETOR"_s, 0);
    digitaEm(cargo, u"DATA_ALTERACAO_CARGO"_s, u"01022025"_s);
    // Saving the page copies the position and its hours to the main editors; the database is
    // written only by the window's own save.
    cargo->btnSalvar->click();
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->principal.editor(u"CARGO"_s))->text(), u"VENDEDOR"_s);
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->principal.editor(u"HORA_TRABALHO"_s))->text(),
              u"44:00"_s);

    salario->btnAdicionar->click();
    digitaEm(salario, u"PERCENTUAL_ALT"_s, u"10"_s);
    // Key clicks alone do not emit editingFinished, which needs Enter or a loss of focus. The
    // signal starts the calculation: 1234.56 plus 10% is 1358.016, rounded to 1358.02.
    Q_EMIT qobject_cast<QLineEdit *>(salario->editores.editor(u"PERCENTUAL_ALT"_s))
        ->editingFinished();
    EXPECT_EQ(qobject_cast<QLineEdit *>(salario->editores.editor(u"SALARIO"_s))->text(),
              u"1.358,02"_s);
    salario->btnSalvar->click(); // no type: refused, the salary stays empty
    EXPECT_EQ(caixas.texts().last(), u"ANA, informe o Tipo, campo obrigatório"_s);
    EXPECT_TRUE(qobject_cast<QLineEdit *>(w->principal.editor(u"SALARIO"_s))->text().isEmpty());
    escolhe(salario, u"TIPO_ALT"_s, 0);
    digitaEm(salario, u"DATA_AJUSTE_SALARIAL"_s, u"01022025"_s);
    // The refused entry was still open, so completing its type and date is enough for the salary
    // to reach the main editor.
    salario->btnSalvar->click();
    EXPECT_EQ(qobject_cast<QLineEdit *>(w->principal.editor(u"SALARIO"_s))->text(), u"1.358,02"_s);

    // Remembers how many refusals came before, so that the final save can be shown to add none.
    const qsizetype mensagens = caixas.texts().size();
    w->actSalvar->trigger();
    EXPECT_EQ(caixas.texts().size(), mensagens) << caixas.texts().last().toStdString();
    QSqlQuery q = db.exec(u"SELECT COD_COLABORADOR, NOME, CARGO, COD_CARGO, COD_SETOR, SALARIO,"
                          " CTPS_UF, NATURALIDADE_CIDADE, NATURALIDADE_UF, FGTS_BANCO FROM"
                          " RH_COLABORADORES"_s);
    ASSERT_TRUE(q.next());
    // The first employee in an empty table receives code 1.
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toString(), u"ANA PAULA"_s);
    // The codes of position and sector are stored beside their names, though only the names appear
    // in the main editors.
    EXPECT_EQ(q.value(3).toInt(), 3);
    EXPECT_EQ(q.value(4).toInt(), 4);
    EXPECT_DOUBLE_EQ(q.value(5).toDouble(), 1358.02);
    EXPECT_EQ(q.value(6).toString(), u"SP"_s);
    EXPECT_EQ(q.value(7).toInt(), 7);
    EXPECT_EQ(q.value(8).toString(), u"SP"_s);
    EXPECT_EQ(q.value(9).toString(), u"BANCO DO BRASIL"_s);
    // One row only: the salary save that was refused left no trace.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM RH_AJUSTE_SALARIAL WHERE COD_COLABORADOR = 1"_s)
                  .toInt(),
              1);
    EXPECT_EQ(w->dataset()->RecordCount(), 1);
}

TEST_F(Fixture, PrintingWhileEditingOrWithAnEmptyListIsRefused)
{
    auto w = abre();
    // No employee has been saved, so the list is empty and there is nothing to print.
    w->tlbImprimir->trigger();
    EXPECT_EQ(caixas.texts(), QStringList{u"Nenhum registro salvo para impressão."_s});
    w->actNovo->trigger();
    // In insert mode the refusal is a different one, asking to save or cancel first.
    w->tlbImprimir->trigger();
    EXPECT_EQ(caixas.texts().last(), u"É necessário salvar ou cancelar o registro antes de"
                                     " realizar a impressão da ficha do Colaborador"_s);
}

TEST_F(Fixture, PhotoBoxTakesJpegOnlyWhileEditingAndTheSaveStoresIt)
{
    // Every field the save demands is filled here, so the only change made by the test is the
    // photo.
    db.exec(u"INSERT INTO RH_COLABORADORES (COD_EMP, COD_COLABORADOR, NUMERO_REGISTRO, NOME, CPF,"
            " RG, CTPS_NUMERO, CTPS_SERIE, CTPS_UF, CARGO, SETOR, SALARIO, ATIVO) VALUES (1, 4, 9,"
            " 'BETO', '11122233344', '55', '66', 1, 'SP', 'VENDEDOR', 'VENDAS', 1500, 'S')"_s);
    QTemporaryDir dir;
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString jpg = dir.filePath(u"foto.jpg"_s), png = dir.filePath(u"foto.png"_s);
    ASSERT_TRUE(img.save(jpg, "JPEG"));
    ASSERT_TRUE(img.save(png, "PNG"));
    auto w = abre();
    // Stands in for the file dialog. The lambda refers to the paths above, which are declared
    // before the window and so outlive it.
    w->imgColaborador->escolheArquivo = [&] { return png; };
    w->imgColaborador->actCarregar->trigger(); // browsing: nothing
    EXPECT_FALSE(w->atual.foto);
    w->actAlterar->trigger();
    w->imgColaborador->actCarregar->trigger();
    // The PNG is refused with the only message of this test; the later JPEG and the save add none.
    EXPECT_EQ(caixas.texts().size(), 1); // not a JPEG
    w->imgColaborador->escolheArquivo = [&] { return jpg; };
    w->imgColaborador->actCarregar->trigger();
    ASSERT_TRUE(w->atual.foto);
    w->actSalvar->trigger();
    EXPECT_EQ(caixas.texts().size(), 1) << caixas.texts().last().toStdString();
    const QByteArray guardada =
        db.scalar(u"SELECT IMAGEM FROM RH_COLABORADORES_IMAGENS WHERE COD_COLABORADOR = 4"_s)
            .toByteArray();
    // Decoding with the format named proves that the stored bytes are a readable JPEG.
    EXPECT_FALSE(QImage::fromData(guardada, "JPEG").isNull());
}

TEST_F(Fixture, CodeAndCpfSearchesTakeDigitsOnly)
{
    auto w = abre();
    w->rdbOpc3->setChecked(true);
    // The letter and the dot are dropped one by one as they are typed, leaving 123.
    QTest::keyClicks(w->edtTxtPesquisa, u"12a.3"_s);
    EXPECT_EQ(w->edtTxtPesquisa->text(), u"123"_s);
    w->rdbOpc2->setChecked(true);
    QTest::keyClicks(w->edtTxtPesquisa, u"b"_s);
    // The other option lifts the restriction, keeps the text already there and turns the typed
    // letter into upper case.
    EXPECT_EQ(w->edtTxtPesquisa->text(), u"123B"_s);
}

TEST_F(Fixture, UncheckingActiveOpensTheDismissalAndCheckingItEmptiesIt)
{
    auto w = abre();
    w->actNovo->trigger();
    auto *demissao = qobject_cast<QLineEdit *>(w->principal.editor(u"DATA_DEMISSAO"_s));
    auto *motivo = qobject_cast<QLineEdit *>(w->principal.editor(u"MOTIVO_DEMISSAO"_s));
    // A new employee starts active, so the dismissal fields start disabled.
    EXPECT_FALSE(demissao->isEnabled());
    // A click is used because, unlike setChecked, it also emits clicked, as a user's action does.
    w->cbAtivo->click();
    EXPECT_TRUE(demissao->isEnabled());
    QTest::keyClicks(motivo, u"pedido"_s);
    EXPECT_EQ(motivo->text(), u"PEDIDO"_s);
    w->cbAtivo->click();
    EXPECT_FALSE(motivo->isEnabled());
    // Going back to active also discards the reason, so a dismissal cannot stay behind on an
    // active employee.
    EXPECT_TRUE(motivo->text().isEmpty());
}

TEST_F(Fixture, HistoryButtonsDoNothingWhileBrowsing)
{
    auto w = abre();
    PaginaHistorico *ferias = w->paginas[int(Historico::Ferias)];
    ferias->btnAdicionar->click();
    // No pending entry and no message: outside insert or edit mode the buttons are ignored
    // silently.
    EXPECT_FALSE(ferias->pendente());
    w->cxbtnExperiencia->click();
    EXPECT_TRUE(caixas.texts().isEmpty());
}
