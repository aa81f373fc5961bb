/*
 * Drives the visit route window, its move-to-another-day window and the route printout against a
 * test database, pressing the real buttons and reading the result back from the table. Each test
 * builds a Fixture, which fills the tables, sets the application context and collects the message
 * boxes; most then call abre to get the window with seller 3's Monday listed. Checks come in
 * pairs: the form's dataset shows what the user sees, while seq asks the database directly. The
 * context is shared by the whole process, so only one Fixture may be alive at a time.
 */
#include "commercial/ui/frm_rot_vis_ajuste.h"

#include "commercial/commercial_schema.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/frm_mov_atendimento.h"
#include "commercial/ui/rpt_imp_rot_visitas.h"
#include "framework/app/app_schema.h"
#include "framework/app/usage_log.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/window_opener.h"
#include "page_image.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

using namespace tarvo;
using namespace tarvo::commercial;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;
using tarvo::testing::TestDatabase;

namespace {

// Days are stored in VISITA as this upper-case text, while the window's tabs show them as
// "Segunda-Feira".
const QString segunda = u"SEGUNDA-FEIRA"_s;

// Company 1, user 5 "ANA MARIA" with the order-entry right (Vendas 2/15), user 6 "BETO" without.
// Sellers 3 "CARLOS" and 1 "ALICE"; seller 9 is inactive. Seller 3's Monday: customers 10 (1),
// 11 (4) and 12 (7); customer 13 is his too, 14 is seller 1's.
struct Fixture {
    // Declared before db, which refers into it. Members are built in this order and destroyed in
    // reverse, so the reference stays valid for the whole life of the fixture.
    TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Holds the window under test so that the destructor can delete it. A QPointer turns null if
    // the window is destroyed earlier, and deleting null does nothing.
    QPointer<QWidget> w;

    explicit Fixture(int user = 5)
    {
        app::registerUsageLogRoutines();
        db.exec(u"INSERT INTO TMENU (SISTEMA, MENU, ITEM, DESCRICAO, ROTINA_VISIVEL, USO_ERP,"
                " PRODUTO) VALUES ('Vendas', 2, 15, 'Atendimento - Cliente', 'S', 'S', 1)"_s);
        // The right is granted to user 5 only. Building the fixture with user 6 therefore gives
        // the same data without access to the order routine.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) VALUES (1, 5, 'Vendas', 2, 15, 'S', 'S', 'S')"_s);
        db.exec(u"INSERT INTO VD_VENDEDOR (COD_EMP, COD_VEND, NOME, ATIVO) VALUES"
                " (1, 3, 'CARLOS', 'S'), (1, 1, 'ALICE', 'S'), (1, 9, 'ZECA', 'N')"_s);
        db.exec(u"INSERT INTO TCIDADES (COD_EMP, COD_CID, DESCRICAO) VALUES (1, 7, 'MACEIÓ')"_s);
        const QList<QVariantList> clientes = {
            {10, u"MERCADINHO SÃO JOÃO"_s, u"RUA DO COMÉRCIO"_s, 3},
            {11, u"PADARIA PÃO QUENTE"_s, u"AV. FERNANDES LIMA"_s, 3},
            {12, u"BAR DO ZÉ"_s, u"RUA SÁ E ALBUQUERQUE"_s, 3},
            {13, u"ARMAZÉM CENTRAL"_s, u"RUA DO SOL"_s, 3},
            {14, u"LOJA DA ALICE"_s, u"RUA DA ALICE"_s, 1}};
        for (const QVariantList &c : clientes)
            db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, NOME_FANTASIA, ENDERECO, NUMERO,"
                    " COMPLEMENTO, BAIRRO, CEP, UF, ATIVO, VENDEDOR, CIDADE, TELEFONES, SITE)"
                    " VALUES (1, ?, ?, ?, '120', 'LOJA 2', 'CENTRO', '57020000', 'AL', 'S', ?,"
                    " 7, '(82) 3333-4444', 'SR. ANTÔNIO')"_s,
                    {c[0], c[1], c[2], c[3]});
        // The gaps between 1, 4 and 7 are deliberate test data: with three rows, counting them
        // would give 4 as the next position, while the highest plus one gives 8.
        rota(10, segunda, 1);
        rota(11, segunda, 4);
        rota(12, segunda, 7);
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData u;
        u.companyCode = 1;
        u.userCode = user;
        // The name matters beyond display, since the refusal of the order routine starts with it.
        u.name = user == 5 ? u"ANA MARIA"_s : u"BETO"_s;
        db::TRyApplicationContext::SetUserData(u);
    }
    ~Fixture()
    {
        // The window goes first, while the database and the message script it works with still
        // exist; members are destroyed only after this body ends.
        delete w.data();
        // Objects released with deleteLater wait for an event loop that the test does not run, so
        // their deletion is forced here, before the context is emptied.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        db::TRyApplicationContext::SetCompanyData({});
        db::TRyApplicationContext::SetUserData({});
        db::TRyApplicationContext::SetConnections(nullptr);
    }
    // Writes a route row straight to the table, bypassing the window. The seller is fixed at 3 and
    // the visit type at 0, so seller 1's route stays empty unless a test fills it.
    void rota(int cli, const QString &dia, int seq)
    {
        db.exec(u"INSERT INTO TROTEIRO_VISITA (COD_EMP, COD_VEND, COD_CLI, VISITA, SEQ_ATEND,"
                " TIPO_VISITA) VALUES (1, 3, ?, ?, ?, 0)"_s,
                {cli, dia, seq});
    }
    // Reads the stored position for seller 3 on the given day. A null result means that no such
    // row exists, so absence is tested with isNull; toInt would turn it into 0.
    QVariant seq(int cli, const QString &dia = segunda)
    {
        return db.scalar(u"SELECT SEQ_ATEND FROM TROTEIRO_VISITA WHERE COD_EMP = 1 AND"
                         " COD_VEND = 3 AND COD_CLI = ? AND VISITA = ?"_s,
                         {cli, dia});
    }
    // Opens the window on seller 3. Changing the combo box from code does not emit activated, the
    // signal a user's choice sends, so PesqClientes is called by hand to read the list for the new
    // seller.
    TfrmRotVisAjuste *abre()
    {
        auto *form = new TfrmRotVisAjuste(db, nullptr);
        // Handed to the fixture at once, so the window is deleted even if a later check ends the
        // test early.
        w = form;
        form->resize(1280, 720);
        form->show();
        QCoreApplication::processEvents();
        // Seller 3 ("CARLOS") is the second by name.
        form->dblckVendedor->setCurrentIndex(form->dblckVendedor->findData(3));
        form->PesqClientes();
        return form;
    }
    // Lists the customers in the order of the dataset. The walk moves the current row, so the
    // bookmark puts it back; tests rely on this when they check the current customer after calling
    // it.
    static QList<int> clientes(db::Dataset &d)
    {
        QList<int> out;
        const db::Bookmark b = d.GetBookmark();
        for (d.First(); !d.Eof(); d.Next())
            out << d.FieldByName(u"COD_CLI"_s).AsInteger();
        d.GotoBookmark(b);
        return out;
    }
};

// Joins the column titles with a bar, so one comparison covers their text, number and order.
QString cabecalhos(QTableView *grade)
{
    QStringList out;
    for (int c = 0; c < grade->model()->columnCount(); ++c)
        out << grade->model()->headerData(c, Qt::Horizontal).toString();
    return out.join(u'|');
}

} // namespace

TEST(TfrmRotVisAjuste, ShowsTheFirstSellersMondayWithThePartsTitles)
{
    Fixture f;
    registerCommercialWindows();
    // Creates the window through the registry by its class name, which works only after
    // registerCommercialWindows has run.
    std::unique_ptr<QWidget> porNome(CriaFormPorNome(u"TfrmRotVisAjuste"_s));
    ASSERT_NE(porNome, nullptr);
    EXPECT_EQ(porNome->windowTitle(), u" :: Roteiro de Visitas ::"_s);
    porNome.reset();

    // Built by hand instead of with abre, because abre already picks seller 3 and would hide the
    // window's own first choice.
    auto *w = new TfrmRotVisAjuste(f.db, nullptr);
    f.w = w;
    w->resize(1280, 720);
    w->show();
    QCoreApplication::processEvents();
    // Active sellers by name; the first is chosen and its Monday listed.
    ASSERT_EQ(w->dblckVendedor->count(), 2);
    // ALICE sorts before CARLOS, and the inactive ZECA is left out, which is why two entries
    // remain and code 1 comes first.
    EXPECT_EQ(w->dblckVendedor->currentData().toInt(), 1);
    EXPECT_TRUE(w->VerifTabAtiva());
    // Seller 1 has a customer but no route rows, so the first list is empty.
    EXPECT_EQ(w->adoqryRotVisAjuste.RecordCount(), 0);
    QStringList paginas;
    for (int i = 0; i < w->pgcDia->count(); ++i)
        paginas << w->pgcDia->tabText(i);
    EXPECT_EQ(paginas.join(u','), u"Segunda-Feira,Terça-Feira,Quarta-Feira,Quinta-Feira,"
                                  "Sexta-Feira,Sábado,Domingo,Telefone,Interno"_s);

    w->dblckVendedor->setCurrentIndex(1);
    // setCurrentIndex alone does not send this signal; emitting it stands for the user picking
    // CARLOS and makes the window read his Monday.
    Q_EMIT w->dblckVendedor->activated(1);
    EXPECT_EQ(Fixture::clientes(w->adoqryRotVisAjuste), (QList<int>{10, 11, 12}));
    EXPECT_EQ(cabecalhos(w->grades.first()),
              u"Seq.|Nome|Endereço|Complemento|Bairro|CEP|UF|Ativo|Tipo da Visita|Semana|"
              "Nº Semana"_s);
    QAbstractItemModel *m = w->grades.first()->model();
    // Column 8 is the kind of visit: the table holds 0 and the grid shows the code with its
    // description.
    EXPECT_EQ(m->index(0, 8).data().toString(), u"0 - Semanal"_s);
    EXPECT_EQ(m->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 255));
    // Only the route's own columns can be edited, on every page ("Ativo" never).
    f.rota(13, u"TERÇA-FEIRA"_s, 1);
    for (int pagina = 0; pagina < w->pgcDia->count(); ++pagina) {
        w->pgcDia->setCurrentIndex(pagina);
        QCoreApplication::processEvents();
        if (w->adoqryRotVisAjuste.IsEmpty())
            continue;
        QTableView *grade = w->grades.at(pagina);
        QAbstractItemModel *gm = grade->model();
        QStringList editaveis;
        // The flags of the first row are taken as the rule for the whole column, which is why an
        // empty page cannot be checked.
        for (int c = 0; c < gm->columnCount(); ++c)
            if (gm->flags(gm->index(0, c)) & Qt::ItemIsEditable)
                editaveis << gm->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(editaveis.join(u'|'), u"Seq.|Tipo da Visita|Semana|Nº Semana"_s)
            << grade->objectName().toStdString();
    }
    // Returns to Monday, so the picture taken below shows the page with three customers.
    w->pgcDia->setCurrentIndex(0);
    EXPECT_TRUE(f.boxes.empty());

    w->EscolheCliente(13);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(w, u"frm_rot_vis_ajuste"_s);
}

TEST(TfrmRotVisAjuste, AddsAfterTheHighestPositionAndRefusesOthers)
{
    Fixture f;
    TfrmRotVisAjuste *w = f.abre();
    // Without a customer chosen nothing happens.
    w->btnAdicCli->click();
    EXPECT_TRUE(f.boxes.empty());
    w->EscolheCliente(13);
    EXPECT_EQ(w->lblNomeCliente->text(), u"ARMAZÉM CENTRAL"_s);
    // This click leaves customer 13 chosen, and the next click depends on that.
    w->btnAdicCli->click();
    // Positions 1, 4 and 7: the new customer gets 8 and becomes current.
    EXPECT_EQ(f.seq(13).toInt(), 8);
    EXPECT_EQ(Fixture::clientes(w->adoqryRotVisAjuste), (QList<int>{10, 11, 12, 13}));
    EXPECT_EQ(w->adoqryRotVisAjuste.FieldByName(u"COD_CLI"_s).AsInteger(), 13);
    EXPECT_TRUE(f.boxes.empty());

    // Clicked again without choosing anyone: the customer kept from the successful addition is now
    // a duplicate. The refusal, unlike the success, clears the choice, so the code goes back to 0
    // and the name is emptied.
    w->btnAdicCli->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Este cliente já foi adicionado!"_s});
    EXPECT_EQ(w->ClienteEscolhido(), 0);
    EXPECT_EQ(w->lblNomeCliente->text(), QString());
    f.boxes.clear();
    // Customer 14 belongs to seller 1 while seller 3 is selected.
    w->EscolheCliente(14);
    w->btnAdicCli->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Este cliente não pertence a este vendedor!"_s});
    EXPECT_TRUE(f.seq(14).isNull());
    f.boxes.clear();

    // An empty day starts at 1.
    w->pgcDia->setCurrentIndex(5);
    w->EscolheCliente(13);
    w->btnAdicCli->click();
    EXPECT_EQ(f.seq(13, u"SÁBADO"_s).toInt(), 1);

    // Choosing a customer needs a seller first.
    w->dblckVendedor->setCurrentIndex(-1);
    w->btnPesqCli->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Favor selecionar um vendedor!"_s});
}

TEST(TfrmRotVisAjuste, UpAndDownSwapNeighboursInOneGo)
{
    Fixture f;
    TfrmRotVisAjuste *w = f.abre();
    // A reference to the window's own dataset, so First, Last and Locate below choose the row on
    // which the buttons act.
    db::Dataset &d = w->adoqryRotVisAjuste;
    d.First();
    w->btnCimaUm->click(); // the first row has no row above
    d.Last();
    w->btnBaixoUm->click(); // nor the last one below
    EXPECT_EQ(f.seq(10).toInt(), 1);
    EXPECT_EQ(f.seq(12).toInt(), 7);

    // Customer 11 holds 4 and its lower neighbour 12 holds 7. The two numbers are exchanged,
    // giving 11 the 7 and 12 the 4; nothing is renumbered, so the gaps survive.
    d.Locate(u"COD_CLI"_s, 11);
    w->btnBaixoUm->click();
    EXPECT_EQ(f.seq(11).toInt(), 7);
    EXPECT_EQ(f.seq(12).toInt(), 4);
    EXPECT_EQ(Fixture::clientes(d), (QList<int>{10, 12, 11}));
    EXPECT_EQ(d.FieldByName(u"COD_CLI"_s).AsInteger(), 11); // the moved customer stays current
    // The first click exchanges 11 and 12 back to 4 and 7, the second exchanges 11 with customer
    // 10, leaving 11 at 1 and 10 at 4. Both clicks act on 11 only because it stays current after
    // each move.
    w->btnCimaUm->click();
    w->btnCimaUm->click();
    EXPECT_EQ(Fixture::clientes(d), (QList<int>{11, 10, 12}));
    EXPECT_EQ(f.seq(11).toInt(), 1);
    EXPECT_TRUE(f.boxes.empty());
}

TEST(TfrmRotVisAjuste, RemovesAfterTheQuestion)
{
    Fixture f;
    TfrmRotVisAjuste *w = f.abre();
    w->adoqryRotVisAjuste.Locate(u"COD_CLI"_s, 11);
    // The answer is set before the click, since the question is asked and answered while click is
    // still running.
    f.boxes.answerNo();
    w->btnRem->click();
    EXPECT_EQ(w->stbPainel1->text(), u"Cancelado"_s);
    EXPECT_EQ(f.seq(11).toInt(), 4);
    f.boxes.answerYes();
    // No new Locate is needed: the cancelled removal left customer 11 as the current row.
    w->btnRem->click();
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Deseja realmente excluir este registro?"_s,
                                            u"Deseja realmente excluir este registro?"_s}));
    EXPECT_EQ(f.boxes.last().defaultButton, MessageButton::Yes);
    EXPECT_EQ(w->stbPainel1->text(), u"Excluido"_s);
    EXPECT_TRUE(f.seq(11).isNull());
    EXPECT_EQ(Fixture::clientes(w->adoqryRotVisAjuste), (QList<int>{10, 12}));
}

TEST(TfrmRotVisAjuste, TheGridChecksTheKindOfVisitWhenTheRowIsLeft)
{
    Fixture f;
    TfrmRotVisAjuste *w = f.abre();
    QAbstractItemModel *m = w->grades.first()->model();
    // A monthly visit in week 7 is refused when the row is left, and nothing is written.
    EXPECT_TRUE(m->setData(m->index(0, 8), 2));
    EXPECT_TRUE(m->setData(m->index(0, 10), 7));
    w->grades.first()->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(f.boxes.texts(), QStringList{u"A semana não pode ser maior que 6!"_s});
    // The refusal also holds the user on the row: the dataset stays on record 1 although the grid
    // was sent to the second row.
    EXPECT_EQ(w->adoqryRotVisAjuste.RecNo(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT TIPO_VISITA FROM TROTEIRO_VISITA WHERE COD_CLI = 10"_s).toInt(),
              0);
    // Week 3 goes through; a fortnightly visit on even weeks keeps no week number.
    EXPECT_TRUE(m->setData(m->index(0, 10), 3));
    w->grades.first()->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(f.db.scalar(u"SELECT SEMANA FROM TROTEIRO_VISITA WHERE COD_CLI = 10"_s).toInt(), 3);
    EXPECT_EQ(m->index(0, 8).data().toString(), u"2 - Mensal"_s);
    EXPECT_TRUE(m->setData(m->index(0, 8), 1));
    EXPECT_TRUE(m->setData(m->index(0, 9), 0));
    w->grades.first()->setCurrentIndex(m->index(2, 0));
    // The 3 saved a moment ago is replaced by null when the kind changes to 1, although the test
    // did not clear column 10 itself.
    EXPECT_TRUE(f.db.scalar(u"SELECT SEMANA FROM TROTEIRO_VISITA WHERE COD_CLI = 10"_s).isNull());
    EXPECT_EQ(m->index(0, 9).data().toString(), u"Par"_s);
    // The single box is the earlier refusal of week 7; the two valid edits were saved without a
    // message.
    EXPECT_EQ(f.boxes.count(), 1);
}

TEST(TfrmRotVisAjuste, MovesACustomerToAnotherDay)
{
    Fixture f;
    // This row serves twice: it makes customer 12 a duplicate on Wednesday, and its position 2 is
    // the highest there when customer 11 arrives later.
    f.rota(12, u"QUARTA-FEIRA"_s, 2);
    TfrmRotVisAjuste *w = f.abre();
    w->adoqryRotVisAjuste.Locate(u"COD_CLI"_s, 12);
    w->btnMov->click();
    TfrmMovAtendimento *mov = w->frmMovAtendimento;
    ASSERT_NE(mov, nullptr);
    EXPECT_EQ(mov->windowTitle(), u" :: Movimentação de Atendimento ::"_s);
    EXPECT_EQ(mov->edtAtendAtual->text(), segunda);
    EXPECT_EQ(mov->edtNomeCli->text(), u"BAR DO ZÉ"_s);
    EXPECT_TRUE(mov->edtAtendAtual->isReadOnly());
    mov->resize(1280, 720);
    QCoreApplication::processEvents();
    tarvo::testing::confereJanela(mov, u"frm_mov_atendimento"_s);
    // Nothing has been picked yet, and the window treats this as asking for the day the customer
    // already has.
    mov->spbAlterar->click();
    mov->dblckNovoAtend->setCurrentText(u"QUARTA-FEIRA"_s);
    mov->spbAlterar->click();
    EXPECT_EQ(f.boxes.texts(),
              (QStringList{u"O Novo atendimento não pode ser igual ao atendimento atual!"_s,
                           u"Este cliente já existe no dia selecionado!"_s}));
    f.boxes.clear();
    w->adoqryRotVisAjuste.Locate(u"COD_CLI"_s, 11);
    // The move window is still open after the two refusals. The test goes on using the same mov
    // pointer, so this click must reuse that window for customer 11.
    w->btnMov->click();
    mov->dblckNovoAtend->setCurrentText(u"QUARTA-FEIRA"_s);
    mov->spbAlterar->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Alteração realizada com sucesso!"_s});
    // Wednesday's highest position was 2, so the moved customer gets 3 and does not keep its
    // Monday position 4.
    EXPECT_EQ(f.seq(11, u"QUARTA-FEIRA"_s).toInt(), 3);
    // The rows left behind keep their positions; the list is read again.
    EXPECT_EQ(f.seq(12).toInt(), 7);
    EXPECT_EQ(Fixture::clientes(w->adoqryRotVisAjuste), (QList<int>{10, 12}));
    // The move window closes itself after a success. Its deletion is only queued, so it has to be
    // carried out here before the pointer can be seen to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->frmMovAtendimento, nullptr);
}

// A stand-in for the order list, with the controls the route hands the customer to.
class PedidoFalso : public QWidget {
public:
    // The object names are the ones the test expects the route window to work with, and the order
    // of the tabs matters: Atendimento must be page 1, the index checked after the click.
    PedidoFalso()
    {
        setObjectName(u"TF_orcamentos"_s);
        setAttribute(Qt::WA_DeleteOnClose);
        auto *abas = new QTabWidget(this);
        abas->addTab(new QWidget, u"Pedido"_s);
        auto *atend = new QWidget;
        atend->setObjectName(u"tbsAtendCli"_s);
        abas->addTab(atend, u"Atendimento"_s);
        ecli = new QLineEdit(atend);
        ecli->setObjectName(u"Ecli"_s);
        // Setting text from code does not emit editingFinished. The copy is therefore filled only
        // if the caller also finishes the edit, which tells a loaded customer from a merely typed
        // one.
        connect(ecli, &QLineEdit::editingFinished, this, [this] { carregado = ecli->text(); });
    }
    QLineEdit *ecli;
    // Customer code at the last editingFinished; empty until then.
    QString carregado;
};

TEST(TfrmRotVisAjuste, StartsAnOrderOnlyWithTheOrderRight)
{
    registerFormClass(u"TF_orcamentos"_s, []() -> QWidget * { return new PedidoFalso; });
    {
        // Kept in a block of its own so that it is destroyed before the next Fixture is built. Its
        // destructor empties the shared context, which would otherwise wipe the data of user 5.
        Fixture sem(6);
        TfrmRotVisAjuste *w = sem.abre();
        w->btnPedido->click();
        EXPECT_EQ(
            sem.boxes.texts(),
            QStringList{
                u"BETO você não possui acesso a rotina de Pedido - Atendimento ao Cliente."_s});
        EXPECT_FALSE(ui::windowOpener().isOpen(u"TF_orcamentos"_s));
        // A refused attempt leaves no usage record, while the successful one below leaves exactly
        // one.
        EXPECT_EQ(sem.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 0);
    }
    Fixture f;
    TfrmRotVisAjuste *w = f.abre();
    w->adoqryRotVisAjuste.Locate(u"COD_CLI"_s, 11);
    w->btnPedido->click();
    EXPECT_TRUE(f.boxes.empty());
    // The cast is valid because the factory registered above creates nothing else under this name.
    auto *pedido = static_cast<PedidoFalso *>(ui::windowOpener().instance(u"TF_orcamentos"_s));
    ASSERT_NE(pedido, nullptr);
    EXPECT_EQ(pedido->carregado, u"11"_s);
    EXPECT_EQ(pedido->findChild<QTabWidget *>()->currentIndex(), 1);
    EXPECT_EQ(f.db.scalar(u"SELECT COUNT(*) FROM TAUDITORIA_USUARIOS"_s).toInt(), 1);
    // This window was opened through the window opener and is not held by the fixture's w, so it
    // is closed separately. Deletion on close is queued and carried out by the fixture's
    // destructor.
    ui::windowOpener().closeAll(u"TF_orcamentos"_s);
}

TEST(TrptImpRotVisitas, PrintsTheDayOrTheCustomersWithoutARoute)
{
    Fixture f;
    QList<report::Document> impressos;
    // Keeps a copy of each document sent to the preview, so the pages can be read after both
    // printouts are done.
    report::setPreviewHook(
        [&impressos](const report::Document &d, const QString &) { impressos << d; });
    auto *w = new TrptImpRotVisitas(f.db, nullptr);
    f.w = w;
    w->resize(1280, 720);
    w->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w->windowTitle(), u":: Impressão do Roteiro de Visitas ::"_s);
    EXPECT_EQ(w->dblckVendedor->currentData().toInt(), 1); // the seller with code 1
    EXPECT_EQ(w->cmbAtendimento->currentText(), segunda);
    tarvo::testing::confereJanela(w, u"rpt_imp_rot_visitas"_s);

    // The seller is tested first and the day second, so each is emptied in turn while the other is
    // filled.
    w->dblckVendedor->setCurrentIndex(-1);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Favor selecionar um vendedor"_s});
    f.boxes.clear();
    w->dblckVendedor->setCurrentIndex(w->dblckVendedor->findData(3));
    w->cmbAtendimento->setCurrentIndex(-1);
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Favor selecionar um Atendimento"_s});
    f.boxes.clear();

    w->cmbAtendimento->setCurrentIndex(0);
    ASSERT_TRUE(w->actImprimirExecute());
    // Customers without a route have no day, so this option disables the day list and clears it to
    // -1. The same -1 was refused above, yet printing now succeeds, because the day is required
    // only for the route.
    w->rdbSemRota->setChecked(true);
    EXPECT_FALSE(w->cmbAtendimento->isEnabled());
    EXPECT_EQ(w->cmbAtendimento->currentIndex(), -1);
    ASSERT_TRUE(w->actImprimirExecute());
    EXPECT_TRUE(f.boxes.empty());
    // The refused attempts sent nothing to the preview: the list holds the Monday route at 0 and
    // the customers without a route at 1.
    ASSERT_EQ(impressos.size(), 2);
    const QString rota = report::dumpPages(impressos.at(0));
    for (const QString &t : {u"[ Roteiro de Visitas ]"_s, u"Vendedor: CARLOS"_s,
                             u"Atendimento: SEGUNDA-FEIRA"_s, u"10 - MERCADINHO SÃO JOÃO"_s,
                             u"12 - BAR DO ZÉ"_s, u"RUA DO COMÉRCIO 120"_s, u"MACEIÓ"_s})
        EXPECT_TRUE(rota.contains(t)) << t.toStdString();
    const QString sem = report::dumpPages(impressos.at(1));
    EXPECT_TRUE(sem.contains(u"Atendimento: Nenhum"_s));
    // Customer 13 is seller 3's only customer without a route row; customer 12 has one on Monday
    // and must not appear.
    EXPECT_TRUE(sem.contains(u"13 - ARMAZÉM CENTRAL"_s));
    EXPECT_FALSE(sem.contains(u"BAR DO ZÉ"_s));
    EXPECT_TRUE(tarvo::testing::salvaPaginaPng(impressos.at(0), u"roteiro_visitas"_s));
    report::setPreviewHook({});
}
