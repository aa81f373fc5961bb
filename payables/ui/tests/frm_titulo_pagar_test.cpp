/*
 * Drives the payables title window and the entry window it opens against a test database, without
 * a modal dialog: scripted message boxes record the texts and give the queued answers, and hooks
 * stand in for the entry display, the instalment dialog, the title search, the justification and
 * the report preview. A fixture seeds company 1, sets the global application context and builds
 * the data module that both windows share. The tests set widgets, call the event handlers directly
 * and then compare list rows, message texts and stored rows. Because the context is global, it is
 * reset both before and after use.
 */
#include "payables/ui/frm_manutencao_titulo.h"
#include "payables/ui/frm_titulo_pagar.h"

#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_model.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "payables/parcelas_titulo_pagar.h"
#include "payables/payables_schema.h"
#include "payables/tdm_pagar.h"
#include "treasury/treasury_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::payables;
using namespace Qt::StringLiterals;

namespace {

// Handed to the test database as an extra script beside the registered schemas. The inserts into
// TFORNECEDOR, TCPG and TCPG_ITENS below name no columns, so a column moved or added here changes
// what their values mean.
const char16_t kTabelas[] =
    u"CREATE TABLE TFORNECEDOR (COD_EMP INTEGER NOT NULL, COD_FORN INTEGER NOT NULL,"
    " FANTASIA VARCHAR(40), CONTA_RESULTADO_RED INTEGER, PRIMARY KEY (COD_EMP, COD_FORN));"
    " CREATE TABLE TCPG (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), TIPO_VENCIMENTO INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO));"
    " CREATE TABLE TCPG_ITENS (COD_EMP INTEGER NOT NULL, COD_PAGTO INTEGER NOT NULL,"
    " PARCELA INTEGER NOT NULL, PERC_PARCELA NUMERIC(9,4), INTERVALO INTEGER,"
    " DIA_SEMANA_VENC INTEGER, DIA_FIXO_VENC INTEGER, PRIMARY KEY (COD_EMP, COD_PAGTO, PARCELA));"
    " CREATE TABLE VD_VENDEDOR (COD_EMP INTEGER NOT NULL, COD_VEND INTEGER NOT NULL,"
    " NOME VARCHAR(40), ATIVO CHAR(1), PRIMARY KEY (COD_EMP, COD_VEND));"
    " CREATE TABLE TREDES (COD_EMP INTEGER NOT NULL, CODIGO INTEGER NOT NULL,"
    " DESCRICAO VARCHAR(40), PRIMARY KEY (COD_EMP, CODIGO));"
    " CREATE TABLE CE_MOVIM (COD_EMP INTEGER NOT NULL, COD_DIV INTEGER NOT NULL,"
    " LANC INTEGER NOT NULL, COD_FORN INTEGER, COBRANCA CHAR(1), COD_BARRAS VARCHAR(54),"
    " PRIMARY KEY (COD_EMP, COD_DIV, LANC))";

// Company 1, branch 1 MATRIZ. User 7 CARLA holds "Titulos" and the supplier titles' right (1/8);
// user 8 ANA holds "Titulos" only. Supplier 12 ACME (default result account 120): title 40 NF
// with instalment 1 paid 05/12/2026 (document 500) and 2 open, title 41 all paid. Term 30: 30
// days. Holder 3 of branch 1: series "U", species "REC", term 30, document type "DP".
struct Titulos {
    // Declared first, so it is destroyed last: the reference, the data module and the windows
    // built on this database go before it.
    tarvo::testing::TestDatabase t{
        {app::registerAppSchema, treasury::registerTreasurySchema, registerPayablesSchema},
        QString::fromUtf16(kTabelas)};
    // Bound to the database inside t, which must therefore stay declared above it.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    std::unique_ptr<Tdm_pagar> dm;
    // Set by the mostraEntrada hook. It turns null by itself when the entry window is destroyed,
    // so the tests assert it before following it.
    QPointer<TF_cadtitulos> entrada;

    Titulos()
    {
        // Item 1 opens the titles, item 8 is the separate right to supplier titles.
        for (int item : {1, 8})
            db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                    " PRODUTO) VALUES ('Contas a Pagar', 1, ?, ?, 'S', 'S', 1)"_s,
                    {item, item == 1 ? u"Titulos"_s : u"Títulos de Fornecedores"_s});
        // Both items for user 7 but just item 1 for user 8, which is what puts user 8 in expense
        // mode.
        for (const auto &[user, item] : {std::pair{7, 1}, {7, 8}, {8, 1}})
            db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                    " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, ?, 'Contas a Pagar', 1, ?, 'S', 'S',"
                    " 'S')"_s,
                    {user, item});
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')"_s);
        db.exec(u"INSERT INTO TFORNECEDOR VALUES (1, 12, 'ACME', 120)"_s);
        db.exec(u"INSERT INTO TCPG VALUES (1, 30, '30 DIAS', 0)"_s);
        // One instalment of 100 percent after 30 days: a title issued on 10/01/2027 falls due on
        // 09/02/2027.
        db.exec(u"INSERT INTO TCPG_ITENS VALUES (1, 30, 1, 100, 30, 0, 0)"_s);
        // The codes 7 and 170 suit the lookup by typed digits: "17" can lead to 170 alone, "7" to
        // 7 alone, and 9 begins neither.
        db.exec(u"INSERT INTO CP_CUSTOS (COD_EMPR, COD_CUSTOS, DESCRICAO) VALUES (1, 7, 'ADM'),"
                " (1, 170, 'FROTA')"_s);
        // Reduced code 120 is the one ACME's supplier row names, so a new ACME title can propose
        // it.
        db.exec(u"INSERT INTO TS_CONTARESULTADO (COD_EMP, COD_CONTA, COD_REDUZIDO, DESCRICAO,"
                " FLAG_SINTANALIT) VALUES (1, '3.1.01', 120, 'ENERGIA', 'A')"_s);
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO, FPG_PAD,"
                " TIT_SERIE, TIT_ESPECIE) VALUES (1, 1, 3, 'CAIXA', 30, 'U', 'REC')"_s);
        db.exec(u"INSERT INTO CX_PARAMLANCTO (COD_EMP, COD_PARAM, TIPO_DOCTO, COD_FIL, COD_PORT)"
                " VALUES (1, 1, 'DP', 1, 3)"_s);
        // Title 40 totals 20 with its second instalment open; title 41 totals 10 and is settled.
        titulo(40, {QDate(2026, 12, 5), {}}, 500);
        titulo(41, {QDate(2026, 12, 6)});
        SemeiaParametrosPagar(db);
        // The context is static, so state left by an earlier test is dropped before this database
        // and company are set.
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        dm = std::make_unique<Tdm_pagar>(db);
    }
    // A destructor body runs before the members are destroyed, so the context is reset while the
    // database whose address it was given still exists.
    ~Titulos() { db::TRyApplicationContext::ResetForTesting(); }

    // Stores a title and one instalment per entry of pagamentos. Instalment p is worth 10 and
    // falls due on day p of December 2026; a null date leaves it open, with no paid value. Two
    // entries thus give a total of 20, due on the 1st and the 2nd.
    void titulo(int numero, const QList<QDate> &pagamentos, int doc = 0)
    {
        db.exec(u"INSERT INTO CP_TITULOS (COD_EMP, COD_FORN, TITULO, TIPO_TITULO, COD_DIV, FLAG,"
                " SITUACAO, VR_TOTAL, DT_EMISSAO, DOC, TIPO_INCLUSAO, OPERACAO) VALUES (1, 12, ?,"
                " 'NF', 1, 'F', 'A', ?, ?, ?, '1', 'E')"_s,
                {numero, 10 * pagamentos.size(), QDate(2026, 11, 1), doc});
        for (int p = 1; p <= pagamentos.size(); ++p)
            db.exec(u"INSERT INTO CP_PARCELAS (COD_EMPR, COD_FORN, COD_TITULO, TIPO, PARCELA,"
                    " VR_PARCELA, DT_VENCTO, DT_PAGTO, VR_PAGO) VALUES (1, 12, ?, 'NF', ?, 10, ?,"
                    " ?, ?)"_s,
                    {numero, p, QDate(2026, 12, p), pagamentos[p - 1],
                     pagamentos[p - 1].isValid() ? QVariant(10) : QVariant()});
    }

    // Opens the window as CARLA for user 7 and as ANA for another number. The hooks capture this
    // fixture, so it has to outlive the window; the tests declare it first for that reason.
    std::unique_ptr<Tf_titulos> abre(int usuario = 7)
    {
        auto w =
            std::make_unique<Tf_titulos>(*dm, 1, usuario, usuario == 7 ? u"CARLA"_s : u"ANA"_s);
        // The unique_ptr owns the window. Were it also deleted on close, a test that closes it
        // would leave the pointer dangling and the object would be deleted twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Takes the place of the entry window's normal display: it keeps the pointer and uses
        // show(), which returns at once, so the test can go on to fill in the fields. The
        // instalment dialog is replaced by a split into three equal instalments.
        w->mostraEntrada = [this](TF_cadtitulos *e) {
            entrada = e;
            e->abreDialogoParcelas = [this](const TituloEmEntrada &t) {
                GeraParcelasIguais(*dm, t, 3, 30);
            };
            e->show();
        };
        w->show();
        return w;
    }

    // The supplier's open list.
    void credor(Tf_titulos &w, const QString &codigo = u"12"_s)
    {
        w.Ecod->setText(codigo);
        // setText moves no focus, so the exit and enter handlers are called by hand. The list is
        // asked for only when EcodExit accepts the code.
        if (w.EcodExit())
            w.EdescrEnter();
    }

    // The argument is what follows FROM, that is a table name with an optional WHERE.
    int conta(const QString &sql) { return db.scalar(u"SELECT COUNT(*) FROM "_s + sql).toInt(); }
};

} // namespace

// Compares the two users. Without item 8 the supplier option is disabled and expense is chosen;
// with it the window starts on suppliers. The second half follows supplier 12 from the open list
// to the list of open and paid instalments in a period.
TEST(Tf_titulos, SupplierRightChoosesTheModeAndTheListShowsTheCompanysInstalments)
{
    Titulos f;
    {
        auto semDireito = f.abre(8);
        EXPECT_FALSE(semDireito->rbforn->isEnabled());
        EXPECT_TRUE(semDireito->rbdesp->isChecked());
        // An empty code lists the accounts the user may see; Esc drops the list.
        semDireito->Ecod->clear();
        // Leaving the field empty is what brings up the account list, so the handler is called
        // right after clear().
        semDireito->EcodExit();
        EXPECT_TRUE(semDireito->llbdespesa->isVisible());
        QTest::keyClick(semDireito->llbdespesa, Qt::Key_Escape);
        EXPECT_FALSE(semDireito->llbdespesa->isVisible());
        // Code 77 is not among the seeded accounts. Its message is expected at index 0, so opening
        // and dropping the account list above must have shown none.
        f.credor(*semDireito, u"77"_s);
        EXPECT_EQ(f.caixas.texts().value(0),
                  u"Despesa não cadastrada ou visualização não permitida!"_s);
    }
    // Forgets the refusal above, since the test ends by requiring that no message was shown.
    f.caixas.clear();
    auto w = f.abre();
    EXPECT_EQ(w->windowTitle(), u":: Titulos ::"_s);
    EXPECT_TRUE(w->rbforn->isChecked());
    f.credor(*w);
    EXPECT_EQ(w->Edescr->text(), u"ACME"_s);
    ASSERT_EQ(w->LinhasLista(), 1); // title 40's open instalment
    EXPECT_EQ(w->ValorLista(0, u"TITULO"_s), u"40"_s);
    EXPECT_EQ(w->lbltotal->text(), u"Tot.Aberto: 10,00"_s);
    // setChecked does not emit clicked, hence the direct call of the click handler after it.
    w->rbAmbos->setChecked(true);
    w->wwrdgTipoPesqClick();
    w->medti->setDate(QDate(2026, 12, 1));
    w->medtf->setDate(QDate(2026, 12, 31));
    w->medtfExit();
    // Two instalments of title 40 plus the one of title 41. Two of the three are paid at 10 each,
    // which gives the 20,00 below.
    EXPECT_EQ(w->LinhasLista(), 3);
    EXPECT_EQ(w->lblTotPago->text(), u"Tot.Pago: 20,00"_s);
    // The arrows in the code move along the list.
    w->DBGrid1->selectRow(0);
    QTest::keyClick(w->Ecod, Qt::Key_Down);
    EXPECT_EQ(w->DBGrid1->currentIndex().row(), 1);
    tarvo::testing::expectFitsClerkScreens(w.get(), u"Tf_titulos"_s);
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u'|').toStdString();
}

// Covers the ways a title search ends: found by document number, chosen in the search hook, or not
// found. The list mode follows the instalment that was found, so the radio buttons and dates are
// checked along with the rows.
TEST(Tf_titulos, ADocumentSearchWhosePaidInstalmentComesFirstSwitchesToPaid)
{
    Titulos f;
    auto w = f.abre();
    f.credor(*w);
    // 500 is title 40's document number, not its title number. Its instalment 1 was paid on
    // 05/12/2026, and that date becomes both ends of the period.
    w->edtNumTit->setText(u"500"_s);
    w->PesquisaTituloPorNumero();
    EXPECT_TRUE(w->rbLiquidados->isChecked());
    EXPECT_EQ(w->medti->date(), QDate(2026, 12, 5));
    EXPECT_EQ(w->medtf->date(), QDate(2026, 12, 5));
    // Title 41, paid a day later on 06/12/2026, stays outside the one-day period.
    ASSERT_EQ(w->LinhasLista(), 1);
    EXPECT_EQ(w->ValorLista(0, u"PARCELA"_s), u"1"_s);
    // A keyed title came from no stock entry.
    w->DBGrid1DblClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Título/Parcela não gerado pela entrada de Produto"_s});
    f.caixas.clear();
    // Without a number the title search chooses: an open title goes back to the open list.
    w->edtNumTit->clear();
    // Stands in for the search dialog and returns title 40 of supplier 12 as the user's choice. An
    // empty optional would be the answer of a user who chose nothing.
    w->pesquisaTitulo = [] {
        return std::optional<Tf_titulos::EscolhaTitulo>({.credor = 12, .titulo = 40});
    };
    w->PesquisaTituloPorNumero();
    EXPECT_TRUE(w->rbAbertos->isChecked());
    EXPECT_EQ(w->LinhasLista(), 1);
    // With a number typed again, the result is the not-found message although the hook is still
    // set.
    w->edtNumTit->setText(u"999"_s);
    w->PesquisaTituloPorNumero();
    EXPECT_EQ(f.caixas.texts().value(0), u"Título não encontrado!"_s);
    f.caixas.clear();
    // Code and description are both emptied, so printing has no creditor to work on and is refused
    // with a single message.
    w->Ecod->clear();
    w->Edescr->clear();
    w->ImprimirExecute();
    EXPECT_EQ(f.caixas.texts(), QStringList{u"Selecione um Fornecedor/Despesa."_s});
}

// Follows a new title from the list to the database: the entry window proposes the supplier's
// account, the instalments are generated in the shared data module, and the save numbers the
// title, stores the rows and refreshes the list behind it.
TEST(Tf_titulos, ANewTitleKeyedAndSavedWithItsInstalments)
{
    Titulos f;
    auto w = f.abre();
    f.credor(*w);
    w->NovoExecute();
    // ASSERT ends the test here if no entry window was handed to the hook; the next line
    // dereferences the pointer.
    ASSERT_TRUE(f.entrada);
    TF_cadtitulos &e = *f.entrada;
    EXPECT_EQ(e.windowTitle(), u":: Inclusão de Títulos a Pagar ::"_s);
    EXPECT_EQ(e.lblforn->text(), u"ACME"_s);
    EXPECT_EQ(e.cbContaReduzido->currentData().toInt(), 120); // the supplier's default
    // The number stays 0 while the title is being keyed; it is given on saving.
    EXPECT_EQ(e.db_titulo->text(), u"0"_s);
    tarvo::testing::expectFitsClerkScreens(&e, u"TF_cadtitulos"_s);
    e.db_dtemissao->setText(u"10/01/2027"_s);
    e.db_vrtotal->setText(u"100,00"_s);
    e.btnIncluirParcelaClick();
    // The three rows come from the hook set in abre() and wait in the data module's dataset until
    // the save.
    EXPECT_EQ(f.dm->TB_PARCELAS.RecordCount(), 3);
    // 3 × 33,33 asks; answered Yes the title is numbered after the supplier's 41.
    f.caixas.answerYes();
    EXPECT_TRUE(e.actSalvarExecute());
    EXPECT_EQ(f.caixas.texts().value(0), u"Valor das parcelas difere do titulo 99,99 <> 100,00"_s);
    EXPECT_FALSE(e.isVisible());
    EXPECT_EQ(f.conta(u"CP_PARCELAS WHERE COD_TITULO = 42"_s), 3);
    // The name stored is the one abre() passed to the window for user 7.
    EXPECT_EQ(f.db.scalar(u"SELECT USUARIO_INC FROM CP_TITULOS WHERE TITULO = 42"_s).toString(),
              u"CARLA"_s);
    // Title 40's open instalment plus the three just saved.
    EXPECT_EQ(w->LinhasLista(), 4); // the list was refreshed
}

// Walks through the entry window's smaller parts in one sitting: instalment deletion with
// renumbering, the edit panel, the code lookup by typed digits and the boleto number. The
// instalments are brought back to the title's total before the save at the end.
TEST(TF_cadtitulos, InstalmentPanelBoletoNumberAndRequiredFields)
{
    Titulos f;
    auto w = f.abre();
    f.credor(*w);
    w->NovoExecute();
    ASSERT_TRUE(f.entrada);
    TF_cadtitulos &e = *f.entrada;
    // Neither date nor total has been typed yet. The missing date stops the generation, so no
    // instalment is left over from this click.
    e.btnIncluirParcelaClick();
    EXPECT_EQ(f.caixas.texts().value(0), u"Informe a data de emissão!"_s);
    e.db_dtemissao->setText(u"10/01/2027"_s);
    e.db_vrtotal->setText(u"30,00"_s);
    e.btnIncluirParcelaClick(); // three of 10,00
    // Deletion acts on the current row, so the dataset is placed on instalment 2 first.
    f.dm->TB_PARCELAS.Locate(u"PARCELA"_s, 2);
    f.caixas.answerYes();
    e.btnExcluirParcelaClick();
    EXPECT_EQ(f.caixas.texts().last(), u"Confirma exclusão da parcela 2?"_s);
    QStringList numeros;
    // Deleting 2 out of 1, 2, 3 leaves 1 and 3, which are renumbered to 1 and 2 with no gap.
    for (f.dm->TB_PARCELAS.First(); !f.dm->TB_PARCELAS.Eof(); f.dm->TB_PARCELAS.Next())
        numeros << f.dm->TB_PARCELAS.FieldByName(u"PARCELA"_s).AsString();
    EXPECT_EQ(numeros, (QStringList{u"1"_s, u"2"_s}));
    // Esc in the panel's value drops the edit.
    e.btnAlterarParcelaClick();
    QTest::keyClick(e.edtValorParcela, Qt::Key_Escape);
    EXPECT_FALSE(e.pnlParcela->isVisible());
    // Hiding the panel is not enough: a dataset still in edit state would carry the dropped change
    // along.
    EXPECT_EQ(f.dm->TB_PARCELAS.State(), db::DatasetState::Browse);
    e.btnAlterarParcelaClick();
    EXPECT_TRUE(e.pnlParcela->isVisible());
    // 10,00 raised to 20,00 beside the other 10,00 makes 30,00, the title's total again, so the
    // two agree when the title is saved.
    e.edtValorParcela->setText(u"20,00"_s);
    e.btnSalvarParcelaClick();
    EXPECT_FALSE(e.pnlParcela->isVisible());
    // Digits typed into a code lookup pick the first code beginning with them.
    e.dblckCodCusto->setFocus();
    QTest::keyClicks(e.dblckCodCusto, u"17"_s);
    EXPECT_EQ(e.dblckDescCusto->currentText(), u"FROTA"_s);
    // After Backspace a 9 leads to neither 7 nor 170, and the lookup stays on 170 instead of going
    // blank.
    QTest::keyClick(e.dblckCodCusto, Qt::Key_Backspace);
    QTest::keyClick(e.dblckCodCusto, Qt::Key_9);
    EXPECT_EQ(e.dblckCodCusto->currentData().toInt(), 170); // no match keeps the code
    // The digits start afresh here: had the earlier 1 been kept, this 7 would make "17" and find
    // 170 again, not 7.
    QTest::keyClicks(e.dblckCodCusto, u"7"_s);
    EXPECT_EQ(e.dblckCodCusto->currentData().toInt(), 7);
    e.cbLinhaDig->setChecked(true);
    e.cbLinhaDigClick();
    EXPECT_TRUE(e.pnlBoleto->isVisible());
    f.caixas.clear();
    // 43 characters are refused with a text that begins with the user's name; the same digit 44
    // times is accepted below.
    e.edtCodBarras->setText(QString(43, u'3'));
    e.btnConfirmaBoletoClick();
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"CARLA, a quantidade de caracteres é inválida para a Linha Digitável"
                          " do boleto!\nPor favor, digite um código válido."_s});
    e.edtCodBarras->setText(QString(44, u'3'));
    e.btnConfirmaBoletoClick();
    EXPECT_FALSE(e.pnlBoleto->isVisible());
    EXPECT_TRUE(e.actSalvarExecute());
    // 42 again, one above the supplier's highest title, with the confirmed number stored on the
    // title itself.
    EXPECT_EQ(f.db.scalar(u"SELECT COD_BARRAS FROM CP_TITULOS WHERE TITULO = 42"_s).toString(),
              QString(44, u'3'));
}

// Opens two titles for alteration from the same list. Title 41 is settled, so its window opens as
// a consultation after a message; title 40 has one payment, so it stays alterable but its term,
// recalculation and operation type are locked.
TEST(Tf_titulos, AlterationOfASettledTitleOnlyConsultsAndAPaidInstalmentLocksTheTerm)
{
    Titulos f;
    auto w = f.abre();
    f.credor(*w);
    w->rbAmbos->setChecked(true);
    w->wwrdgTipoPesqClick();
    w->medti->setDate(QDate(2026, 12, 1));
    w->medtf->setDate(QDate(2026, 12, 31));
    w->medtfExit();
    ASSERT_EQ(w->LinhasLista(), 3);
    // The row is looked up by title, so the test does not depend on how instalments due on the
    // same day are ordered.
    int linha41 = -1;
    for (int i = 0; i < w->LinhasLista(); ++i)
        if (w->ValorLista(i, u"TITULO"_s) == u"41"_s)
            linha41 = i;
    w->DBGrid1->selectRow(linha41);
    w->AlterarExecute();
    EXPECT_EQ(f.caixas.texts().value(0), u"Alteração não permitida, título liquidado !"_s);
    ASSERT_TRUE(f.entrada);
    EXPECT_EQ(f.entrada->windowTitle(), u":: Consulta de Título ::"_s);
    EXPECT_FALSE(f.entrada->db_vrtotal->isEnabled());
    // In consultation the value is locked while the memo stays enabled.
    EXPECT_TRUE(f.entrada->DBMemo1->isEnabled());
    f.entrada->close();
    // Title 40, with one instalment paid.
    w->DBGrid1->selectRow(linha41 == 0 ? 1 : 0);
    // With three rows and a single one of title 41, the row taken above must belong to title 40.
    ASSERT_EQ(w->ValorLista(w->DBGrid1->currentIndex().row(), u"TITULO"_s), u"40"_s);
    w->AlterarExecute();
    ASSERT_TRUE(f.entrada);
    EXPECT_TRUE(f.entrada->btnRecalcular->isHidden());
    EXPECT_FALSE(f.entrada->lk_condicao->isEnabled());
    EXPECT_FALSE(f.entrada->wwdbcbbTipoOp->isEnabled()); // an actual title stays actual
    f.entrada->close();
}

// Deletion is tried on a partly paid title, then on an open one, first without and then with a
// justification. Between them the boleto mark is switched on and off on the open title's
// instalment.
TEST(Tf_titulos, DeletionAsksForAJustificationAndBoletoToggles)
{
    Titulos f;
    // The inner braces are one null date, hence a single open instalment of 10 due on 01/12/2026.
    f.titulo(43, {{}});
    auto w = f.abre();
    f.credor(*w);
    ASSERT_EQ(w->LinhasLista(), 2);
    // Title 43 falls due first, then title 40's open instalment.
    ASSERT_EQ(w->ValorLista(1, u"TITULO"_s), u"40"_s);
    // The selected instalment is itself open; the refusal comes from its title's other, paid one.
    w->DBGrid1->selectRow(1);
    w->ExcluirExecute();
    EXPECT_EQ(f.caixas.texts().value(0),
              u"Exclusão não permitida, parcelas pagas ou título liquidado !"_s);
    f.caixas.clear();
    w->DBGrid1->selectRow(0);
    w->btnBoletoClick();
    EXPECT_EQ(f.db.scalar(u"SELECT BOLETO FROM CP_PARCELAS WHERE COD_TITULO = 43"_s).toString(),
              u"S"_s);
    // Row 0 is selected again before each action, so nothing depends on the selection surviving
    // the previous one.
    w->DBGrid1->selectRow(0);
    w->btnBoletoClick();
    EXPECT_EQ(f.db.scalar(u"SELECT BOLETO FROM CP_PARCELAS WHERE COD_TITULO = 43"_s).toString(),
              u"N"_s);
    // The dialog closed without saving keeps the title; saved, the title goes with its copies.
    w->pedeJustificativa = [] { return std::optional<QString>(); };
    w->DBGrid1->selectRow(0);
    f.caixas.answerYes();
    w->ExcluirExecute();
    // The confirmation had been asked and answered Yes, yet the empty justification still keeps
    // the title.
    EXPECT_EQ(f.caixas.texts().value(0), u"Exclui título? "_s);
    EXPECT_EQ(f.conta(u"CP_TITULOS WHERE TITULO = 43"_s), 1);
    w->pedeJustificativa = [] { return std::optional<QString>(u"LANCADO EM DUPLICIDADE"_s); };
    w->DBGrid1->selectRow(0);
    f.caixas.answerYes();
    w->ExcluirExecute();
    EXPECT_EQ(f.conta(u"CP_TITULOS WHERE TITULO = 43"_s), 0);
    // The deleted title lives on as a copy numbered SEQ 1 in the table of deleted titles.
    EXPECT_EQ(f.conta(u"CP_TITULOS_EXC WHERE TITULO = 43 AND SEQ = 1"_s), 1);
    EXPECT_EQ(w->LinhasLista(), 1);
}

// A cash movement fixes most of the new title: its sequence gives title and document numbers, its
// amount the total, and its holder 3 the term and series. The user adds just the creditor and
// saves.
TEST(Tf_titulos, OpenedForACashMovementTheMovementBecomesTheTitle)
{
    Titulos f;
    auto w = f.abre();
    // The movement is an outflow of -250, which shows as a positive total of 250,00.
    w->AbreParaLancamentoCaixa({.sequencia = 900,
                                .filial = 1,
                                .data = QDate(2027, 1, 10),
                                .valor = -250.0,
                                .portador = 3});
    f.credor(*w);
    w->NovoExecute();
    ASSERT_TRUE(f.entrada);
    TF_cadtitulos &e = *f.entrada;
    EXPECT_EQ(e.db_titulo->text(), u"900"_s);
    EXPECT_EQ(e.dbDoc->text(), u"900"_s);
    // Type DP comes from the cash parameters seeded for branch 1 and holder 3.
    EXPECT_EQ(e.wwdbcbbTipo->currentText(), u"DP"_s);
    EXPECT_EQ(e.db_vrtotal->text(), u"250,00"_s);
    EXPECT_FALSE(e.db_vrtotal->isEnabled());
    EXPECT_FALSE(e.lk_condicao->isEnabled());
    // The term's instalment at once, without the dialog.
    ASSERT_EQ(f.dm->TB_PARCELAS.RecordCount(), 1);
    // 10/01/2027 plus the term's 30 days. One row, where the dialog hook would have made three,
    // shows that the hook was not called.
    EXPECT_EQ(f.dm->TB_PARCELAS.FieldByName(u"DT_VENCTO"_s).AsDate(), QDate(2027, 2, 9));
    EXPECT_TRUE(e.actSalvarExecute());
    EXPECT_EQ(
        f.db.scalar(u"SELECT SERIE FROM CP_TITULOS WHERE TITULO = 900"_s).toString().trimmed(),
        u"U"_s);
    EXPECT_FALSE(w->isVisible()); // closed once the movement has its title
    EXPECT_TRUE(w->TituloDoCaixaGravado());
}

// Captures the report through the preview hook and searches its text dump, so no preview window
// opens.
TEST(Tf_titulos, ThePrintedListOfOpenAndPaidInstalmentsWithItsTotals)
{
    Titulos f;
    auto w = f.abre();
    QString paginas;
    w->mostraRelatorio = [&](const report::Document &d) { paginas = report::dumpPages(d); };
    f.credor(*w);
    w->rbAmbos->setChecked(true);
    w->wwrdgTipoPesqClick();
    w->medti->setDate(QDate(2026, 12, 1));
    w->medtf->setDate(QDate(2026, 12, 31));
    w->ImprimirExecute();
    // 20,00 is the paid sum; 30,00 adds the open 10,00. On failure the whole dump is printed
    // beside the missing text.
    for (const QString &t : {u"text [ Contas a Pagar - Títulos por Pagamento e em Aberto]"_s,
                             u"text Fornecedor: 12-ACME"_s, u"text Origem:"_s,
                             u"text Valor Total Pago:"_s, u"text 20,00"_s, u"text 30,00"_s})
        EXPECT_TRUE(paginas.contains(t)) << t.toStdString() << "\n" << paginas.toStdString();
    EXPECT_TRUE(f.caixas.texts().isEmpty());
}
