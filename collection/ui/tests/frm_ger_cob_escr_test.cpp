/*
 * Exercises the opening state, the searches and the moves between the two lists of TfrmGerCobEscr
 * against a small database with a fixed clock. The fixture inserts the rows first and enters the
 * company last; a test then opens the window, picks bank 237 and calls the page's handlers
 * directly. Results are read from the widgets, from the window's datasets and, for the moves, from
 * the instalment table itself. Expected totals follow from the inserted rows, so a change to the
 * fixture's data changes the numbers in the tests.
 */
#include "collection/ui/collection_windows.h"
#include "collection/ui/frm_ger_cob_escr.h"

#include "collection/collection_schema.h"
#include "collection/ui/tests/contexto_janela.h"
#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/ry_check_combo.h"
#include "framework/ui/window_opener.h"
#include "receivables/receivables_schema.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::collection;
using namespace Qt::StringLiterals;

namespace {

// Company 1, branch 1; bank 237 with the "Ry" portfolio 009 (remittance folder C:\REM) and the
// "COBREBEM" portfolio 010; title 10 with two instalments on boleto 501 (237/009, 150.00 each)
// and title 12 without a boleto; everything dated 01/12/2026, the server's day.
struct CentralJanelaFixture {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    collection::registerCollectionSchema,
                                    receivables::registerReceivablesSchema}};
    // Bound to the database inside t, so t has to stay declared above it: members are initialised
    // in declaration order.
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QPointer<QWidget> janela;

    CentralJanelaFixture()
    {
        // Fixed before a window opens, because the start date of the period is expected to be this
        // day.
        db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        // Titles and boleto are dated at midnight of the clock's day, and the searches find them
        // without a test touching the period.
        const QDateTime dia(QDate(2026, 12, 1), QTime(0, 0));
        for (const char *sql :
             {"INSERT INTO CR_PARAMETROS (DEF_BAN_CAR_BOLETOS, DATA_EMISSAO_BOLETO) VALUES ('S', 0)",
              "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ')",
              "INSERT INTO CB_BANCOB (COD_EMP, COD_BAN, NOME) VALUES (1, '237', 'BRADESCO')",
              "INSERT INTO CB_CARCOB (COD_EMP, COD_BAN, COD_CAR, DESCRICAO, TIPO_IMPRESSAO,"
              " DIRREMESSA) VALUES (1, '237', '009', 'REGISTRADA', 'Ry', 'C:\\REM'),"
              " (1, '237', '010', 'ANTIGA', 'COBREBEM', NULL)",
              "INSERT INTO TCPG_COBRANCA (COD_EMP, COD_PAGTO, COD_FIL, TIPO, COD_BAN, COD_CAR)"
              " VALUES (1, 10, 1, 'NF', '237', '009')"})
            db.exec(QString::fromUtf8(sql));
        for (int titulo : {10, 12})
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, DATA, COD_PAGTO,"
                    " OPERACAO) VALUES (1, 1, ?, 'NF', '1', ?, 10, 'E')"_s,
                    {titulo, dia});
        // Title 10 has two instalments sharing boleto 501, which lets one move carry two rows. The
        // empty QVariant stores NULL in BOLID for title 12. The due date is 30 days after 01/12,
        // that is 31/12/2026.
        for (const auto &[titulo, parcela, bolid] :
             {std::tuple{10, 1, QVariant(501)}, std::tuple{10, 2, QVariant(501)},
              std::tuple{12, 1, QVariant()}})
            db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, COD_DIV, TITULO, TIPO, SERIE, PARCELA,"
                    " DT_VECTO, VR_PAR, BOLID) VALUES (1, 1, ?, 'NF', '1', ?, ?, 150, ?)"_s,
                    {titulo, parcela, dia.addDays(30), bolid});
        db.exec(u"INSERT INTO CB_BOLETOCOBRANCA (COD_EMP, NOSSONUMERO, SEUNUMERO, COD_BAN, COD_CAR,"
                " DT_EMISSAO, VLR_BOLETO) VALUES (1, 501, '10/1', '237', '009', ?, 150)"_s,
                {dia});
        collection::testing::EntraNaEmpresa(db);
    }
    ~CentralJanelaFixture()
    {
        collection::testing::SaiDaEmpresa(janela);
    }
    TfrmGerCobEscr *abre()
    {
        return collection::testing::Mostra(new TfrmGerCobEscr(db, nullptr), janela);
    }
    // Bank 237 and its first portfolio chosen, as the user does.
    void escolheBanco(TfrmGerCobEscr *w)
    {
        // Choosing the index is followed by an explicit handler call, which loads the portfolios
        // and leaves the first one selected.
        w->cbbBanco->setCurrentIndex(w->cbbBanco->findText(u"237"_s, Qt::MatchStartsWith));
        w->cbbBancoChange();
    }
    // Counts in the table the instalments a move has marked through DT_CMP_CAR, so a test can tell
    // a stored move from one that only changed the lists.
    int marcadas() { return db.scalar(u"SELECT COUNT(*) FROM CR_PARCELAS WHERE DT_CMP_CAR IS NOT NULL"_s).toInt(); }
};

} // namespace

TEST(FrmGerCobEscr, OpensByItsClassNameOnTheRemittancePageAndFits)
{
    CentralJanelaFixture f;
    registerCollectionWindows();
    // The cast gives null if the name opens a window of another class, and the assertion below
    // stops the test before it is used.
    auto *w = qobject_cast<TfrmGerCobEscr *>(
        ui::windowOpener().open(u"TfrmGerCobEscr"_s, ui::ModoAbertura()));
    ASSERT_NE(w, nullptr);
    // This window did not come through abre(), so it is handed to the fixture here for the
    // destructor to close down.
    f.janela = w;
    // Lets pending show and layout events run before the sizes are checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u":: Central de Cobrança Escritural ::"_s);
    tarvo::testing::expectFitsClerkScreens(w, u"TfrmGerCobEscr"_s);
    EXPECT_EQ(w->pgcPrincipal->currentWidget(), w->tbsRemessa);
    // The portfolio wizard presets the centre by these names.
    for (const char *nome :
         {"pgcPrincipal", "tbsRemessa", "tbsRetorno", "tbsAuditoria", "dblckFilialRemessa",
          "cbbBanco", "cbbBancoRet", "cbbCarCob", "cbbCarCobRet", "edtPathArqInt", "wwdbdtDataIni",
          "wwdbdtDataFim", "chbBoletoEmitido"})
        EXPECT_TRUE(w->findChild<QObject *>(QLatin1String(nome))) << nome;
    EXPECT_EQ(w->actGerar->text(), u"Gerar"_s);
    EXPECT_FALSE(w->actImprimir->isEnabled());
    ASSERT_EQ(w->cckFilialRemessa->itemCount(), 1);
    EXPECT_TRUE(w->cckFilialRemessa->isChecked(0));
    EXPECT_EQ(w->cbbBanco->currentIndex(), -1);
    EXPECT_EQ(w->wwdbdtDataIni->date(), QDate(2026, 12, 1));
    EXPECT_TRUE(w->edtPathArqInt->text().isEmpty());
    struct Pagina {
        int indice;
        QString acao;
        bool imprime;
    };
    // Page 0 comes last on purpose: returning to it shows that the caption and the print action
    // are set again on a page change, not just at opening.
    for (const Pagina &p : {Pagina{1, u"Capturar"_s, true}, Pagina{2, u"Visualizar"_s, false},
                            Pagina{0, u"Gerar"_s, false}}) {
        w->pgcPrincipal->setCurrentIndex(p.indice);
        EXPECT_EQ(w->actGerar->text(), p.acao);
        // For a false expectation either state is enough: the action may be disabled or hidden.
        EXPECT_EQ(w->actImprimir->isEnabled() && w->actImprimir->isVisible(), p.imprime);
    }
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(FrmGerCobEscr, PortfolioProposesTheRemittanceFileAndTheSearchNeedsABranch)
{
    CentralJanelaFixture f;
    auto *w = f.abre();
    f.escolheBanco(w);
    // Only the engines of the centre are offered.
    EXPECT_EQ(w->cbbCarCob->count(), 1);
    // Portfolio 010 is stored for the same bank but is of type COBREBEM, so 009 is the single
    // entry and already the current one.
    EXPECT_TRUE(w->cbbCarCob->currentText().startsWith(u"009"_s));
    EXPECT_EQ(w->edtPathArqInt->text(), u"C:\\REM\\REMESSA.TXT"_s);
    f.db.exec(u"UPDATE CB_CARCOB SET DIRREMESSA = 'C:\\REM\\'"_s);
    w->cbbCarCobChange();
    EXPECT_EQ(w->edtPathArqInt->text(), u"C:\\REM\\REMESSA.TXT"_s);
    ui::ScriptedFilePicker picker;
    picker.choose(u"D:\\BANCO"_s);
    // The dialog picks a folder, not a file; the window appends the file name, here with a
    // lower-case extension.
    w->sbtAbrirDialogoClick();
    EXPECT_EQ(w->edtPathArqInt->text(), u"D:\\BANCO\\REMESSA.txt"_s);
    ASSERT_EQ(picker.pedidos().size(), 1);
    EXPECT_EQ(picker.pedidos().first().titulo, u"Selecione a pasta destino:"_s);
    // Index 0 is the sole branch, so clearing it leaves the search with none.
    w->cckFilialRemessa->setChecked(0, false);
    w->cxPesqClick();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Informe a filial!"_s});
}

// Both lists show their titles as soon as the centre opens, the same the search leaves them with.
TEST(FrmGerCobEscr, TheListsAreTitledBeforeTheFirstSearch)
{
    CentralJanelaFixture f;
    auto *w = f.abre();
    // Collects the titles of the visible columns by logical index, so hidden columns are left out
    // and the on-screen order of the sections plays no part.
    const auto titulos = [](const QTableView *g) {
        QStringList out;
        const QHeaderView *h = g->horizontalHeader();
        for (int c = 0; c < h->count(); ++c)
            if (!g->isColumnHidden(c))
                out << g->model()->headerData(c, Qt::Horizontal).toString();
        return out;
    };
    const QStringList esperados{u"Filial"_s,   u"Título"_s,  u"Tipo"_s,     u"Série"_s,
                                u"Par."_s,     u"Vencto."_s, u"Emissão"_s,  u"Valor"_s,
                                u"Ban.Cob."_s, u"Car.Cob."_s};
    for (const QTableView *g : {w->dbgDisponiveis, w->dbgGeracao}) {
        SCOPED_TRACE(g->objectName().toStdString());
        // The dataset is still closed, so the titles cannot come from a search result.
        EXPECT_FALSE(w->adodtsParcelasDisponiveis.Active());
        // Compares just the first ten titles; a list may show further columns after them.
        EXPECT_EQ(titulos(g).mid(0, esperados.size()), esperados);
        EXPECT_GT(g->horizontalHeader()->length(), 0);
    }
    // Keeps the full set of titles, including those beyond the first ten, for the comparison after
    // the search.
    const QStringList antes = titulos(w->dbgDisponiveis);
    f.escolheBanco(w);
    w->chbBoletoEmitido->setChecked(true);
    w->cxPesqClick();
    // Without rows the comparison below would not show that a filled list keeps its titles.
    ASSERT_EQ(w->adodtsParcelasDisponiveis.RecordCount(), 2);
    EXPECT_EQ(titulos(w->dbgDisponiveis), antes);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}

TEST(FrmGerCobEscr, MovesCarryTheBoletosInstalmentsAndListWhatAnotherSessionTook)
{
    CentralJanelaFixture f;
    auto *w = f.abre();
    f.escolheBanco(w);
    // Without "Emissão Interna" the boleto's bank and portfolio find nothing.
    w->cxPesqClick();
    EXPECT_EQ(w->adodtsParcelasDisponiveis.RecordCount(), 0);
    w->chbBoletoEmitido->setChecked(true);
    w->cxPesqClick();
    ASSERT_EQ(w->adodtsParcelasDisponiveis.RecordCount(), 2);
    EXPECT_EQ(w->edtQtdTitulos->text(), u"0"_s);
    // A move acts on the row the clerk picked.
    w->dbgDisponiveis->selectRow(1);
    // selectRow counts from 0 and RecNo from 1, so row 1 is record 2.
    EXPECT_EQ(w->adodtsParcelasDisponiveis.RecNo(), 2);
    // One move takes both instalments of the boleto.
    w->cxBaixoClick();
    EXPECT_EQ(w->adodtsParcelasDisponiveis.RecordCount(), 0);
    EXPECT_EQ(w->adodtsParcelasGeracao.RecordCount(), 2);
    EXPECT_EQ(w->edtQtdTitulos->text(), u"2"_s);
    // Two instalments of 150,00 each.
    EXPECT_EQ(w->edtVlrTotal->text(), u"300,00"_s);
    EXPECT_EQ(f.marcadas(), 2);
    // Another session remitted the boleto meanwhile: moving it back changes nothing.
    f.db.exec(u"UPDATE CR_PARCELAS SET DT_GER_ARQ_REM = ? WHERE BOLID = 501"_s,
              {QDateTime(QDate(2026, 12, 1), QTime(0, 0))});
    // Both instalments now carry DT_GER_ARQ_REM, so the attempt to move them back ends in a
    // message whose last line is the boleto number.
    w->cxTdsCimaClick();
    ASSERT_EQ(f.boxes.count(), 1);
    EXPECT_TRUE(f.boxes.last().text.endsWith(u"\n501"_s)) << f.boxes.last().text.toStdString();
    EXPECT_EQ(f.marcadas(), 2);
    // The rows leave the generation list although their marks stay: the list is read again and no
    // longer offers remitted instalments.
    EXPECT_EQ(w->adodtsParcelasGeracao.RecordCount(), 0);
    f.boxes.clear();
    // By payment condition, an instalment without a boleto number is listed but cannot move.
    f.db.exec(u"UPDATE CR_PARAMETROS SET DEF_BAN_CAR_BOLETOS = 'N'"_s);
    w->chbBoletoEmitido->setChecked(false);
    w->cxPesqClick();
    // This is title 12, matched through the bank and portfolio of payment condition 10. Title 10's
    // instalments are already marked and remitted.
    ASSERT_EQ(w->adodtsParcelasDisponiveis.RecordCount(), 1);
    // Tries the move of the whole list and then of the single row; neither marks the instalment,
    // and neither shows a message.
    w->cxTdsBaixoClick();
    w->cxBaixoClick();
    // The two marks are still those of title 10.
    EXPECT_EQ(f.marcadas(), 2);
    EXPECT_EQ(w->adodtsParcelasDisponiveis.RecordCount(), 1);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u'|').toStdString();
}
