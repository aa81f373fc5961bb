#include "sales/ui/frm_rec_roma_itens.h"

#include "commercial/commercial_schema.h"
#include "framework/app/app_schema.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "invoicing/invoicing_schema.h"
#include "logistics/logistics_schema.h"
#include "receivables/receivables_schema.h"
#include "sales/sales_schema.h"
#include "sales/ui/tests/sessao_teste.h"
#include "stock/stock_schema.h"

#include "framework/ui/frm_ajuda.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

using namespace tarvo;
using namespace tarvo::sales;
using namespace Qt::StringLiterals;
using tarvo::testing::ScriptedMessages;

namespace {

// Branches 1 and 12 of company 1; order 50 of branch 1 not invoiced, order 60 invoiced as invoice
// 500 series "1" of branch 12 (second in the branch list: a choice by position would miss it).
struct Fixture {
    // Must stay ahead of db, which binds to it: members are initialised in declaration order and
    // destroyed in reverse.
    tarvo::testing::TestDatabase t{{app::registerAppSchema, commercial::registerCommercialSchema,
                                    stock::registerStockSchema, invoicing::registerInvoicingSchema,
                                    sales::registerSalesSchema,
                                    receivables::registerReceivablesSchema,
                                    logistics::registerLogisticsSchema}};
    db::Database &db = t.db();
    ScriptedMessages boxes;
    // Number for the next item, shared with the dialog: 0 here, 1 once the dialog is open, 2 after
    // the first item is saved.
    int sequencia = 0;
    // One entry per callback from the dialog, holding the load id as text.
    QStringList atualizacoes;
    Fixture()
    {
        sales::testing::entraComo(db, 1, 7, u"ANA SOUZA"_s, u"ANA"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL) VALUES (1, 1, 'MATRIZ'),"
                " (1, 12, 'FILIAL SUL')"_s);
        db.exec(u"INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP) VALUES (1, 'BL'), (1, 'CH'),"
                " (1, 'DP'), (1, 'NF'), (1, 'PD'), (1, 'BO')"_s);
        // The two names differ on purpose: the tests expect BOM PRECO, so showing RAZAO_SOCIAL
        // instead would be noticed.
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, NOME_FANTASIA, BAIRRO)"
                " VALUES (1, 8, 'MERCADO BOM LTDA', 'BOM PRECO', 'CENTRO')"_s);
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, NF, SERIE, COD_FIL_NF)"
                " VALUES (1, 50, 1, 8, 0, '0', NULL), (1, 60, 12, 8, 500, '1', 12)"_s);
        db.exec(u"INSERT INTO NF_LANC (COD_EMP, COD_DIV, COD_LANC, NF, SERIE, COD_CLI) VALUES"
                " (1, 12, 77, 500, '1', 8)"_s);
    }
    // The context is reached through static calls, so without this reset one test's session could
    // carry over into the next.
    ~Fixture() { db::TRyApplicationContext::ResetForTesting(); }
    // The dialog keeps using sequencia and a callback that captures this, so the Fixture must
    // outlive it. Declaring the Fixture first in each test ensures that.
    std::unique_ptr<TfrmRecRomaItens> dialogo()
    {
        auto d = std::make_unique<TfrmRecRomaItens>(
            db, 9, sequencia, [this](const QString &carga) { atualizacoes << carga; });
        d->show();
        QCoreApplication::processEvents();
        return d;
    }
    QStringList itens()
    {
        // Load 9 is the one dialogo() opens. Each row becomes one line in column order: "500 NF 1
        // 12 1 2" is number 500, type NF, series 1, branch 12, SEQ 1 and TIPO 2. Values are
        // trimmed so that column padding cannot break the comparison.
        QSqlQuery q = db.exec(u"SELECT COD_PED, TIPO_DOCTO, SERIE, COD_FIL, SEQ, TIPO FROM"
                              " LG_ROMANEIO_ITENS WHERE ROMID = 9 ORDER BY SEQ"_s);
        QStringList linhas;
        while (q.next()) {
            QStringList v;
            for (int c = 0; c < 6; ++c)
                v << q.value(c).toString().trimmed();
            linhas << v.join(u' ');
        }
        return linhas;
    }
};

// Calls the check directly instead of relying on a focus change. The check may rewrite what was
// entered: PD 60 turns into NF 500, series 1, branch 12, with a message.
void digita(TfrmRecRomaItens &d, const QString &tipo, const QString &numero)
{
    d.cbbTipo->setCurrentText(tipo);
    d.edtDocumento->setText(numero);
    d.ConfereDocumento();
}

TEST(TfrmRecRomaItens, AnInvoicedOrderBecomesItsInvoiceOnItsBranchByCode)
{
    Fixture f;
    auto d = f.dialogo();
    EXPECT_EQ(d->windowTitle(), u":: Itens :: "_s);
    EXPECT_EQ(f.sequencia, 1);
    digita(*d, u"PD"_s, u"60"_s);
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Pedido vinculado à Nf: 500"_s});
    EXPECT_EQ(d->cbbTipo->currentText(), u"NF"_s);
    // A branch entry starts with its code in the first three characters, so this compares the code
    // and not the list position.
    EXPECT_EQ(d->cbbFilial->currentText().left(3).toInt(), 12);
    EXPECT_EQ(d->edtDocumento->text(), u"500"_s);
    EXPECT_EQ(d->edtSerie->text(), u"1"_s);
    EXPECT_EQ(d->edtCliente->text(), u"BOM PRECO"_s);

    // Showing the dialog again does not undo the branch and type set meanwhile.
    d->hide();
    d->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(d->cbbFilial->currentText().left(3).toInt(), 12);
    EXPECT_EQ(d->cbbTipo->currentText(), u"NF"_s);
    d->resize(1280, 720);
    tarvo::testing::expectFitsClerkScreens(&*d, u"frm_rec_roma_itens"_s);
    tarvo::testing::salvaFoto(d->grab().toImage(), u"frm_rec_roma_itens"_s);
}

TEST(TfrmRecRomaItens, ADocumentIsRefusedTheSecondTimeAndAcceptedWithAnotherSeries)
{
    Fixture f;
    auto d = f.dialogo();
    digita(*d, u"PD"_s, u"60"_s); // becomes invoice 500/1 of branch 12
    // button(2) looks the button up by id, and that id is the last value of the saved row. Adding
    // sets the choice back to 0, which is why the later row ends in 0.
    d->rgTipo->button(2)->setChecked(true);
    d->btnAdicionar->click();
    EXPECT_EQ(f.itens(), QStringList{u"500 NF 1 12 1 2"_s});
    EXPECT_EQ(f.sequencia, 2);
    EXPECT_EQ(f.atualizacoes, QStringList{u"9"_s});
    EXPECT_TRUE(d->edtDocumento->text().isEmpty());
    EXPECT_EQ(d->rgTipo->checkedId(), 0);

    f.boxes.clear();
    digita(*d, u"PD"_s, u"60"_s);
    d->btnAdicionar->click();
    // The first message comes from the check inside digita(), the second from the click, which
    // must leave the table at one row.
    EXPECT_EQ(f.boxes.texts(), (QStringList{u"Pedido vinculado à Nf: 500"_s,
                                            u"Não é permitido duplicar o documento"_s}));
    EXPECT_EQ(f.itens().size(), 1);

    f.boxes.clear();
    digita(*d, u"PD"_s, u"60"_s);
    // Changed after digita(), because the check itself fills in series 1 and would overwrite an
    // earlier value.
    d->edtSerie->setText(u"2"_s);
    d->btnAdicionar->click();
    // The new row has SEQ 2, so the refused attempt used up no number.
    EXPECT_EQ(f.itens(), (QStringList{u"500 NF 1 12 1 2"_s, u"500 NF 2 12 2 0"_s}));
    // Three clicks but two callbacks: a refused document does not report an update.
    EXPECT_EQ(f.atualizacoes.size(), 2);
}

TEST(TfrmRecRomaItens, ABlankNumberIsRefusedForEveryType)
{
    Fixture f;
    auto d = f.dialogo();
    // PD and NF have their own wording, while BO gets the general one. The type is streamed into
    // the assertion so a failure names its case.
    for (const auto &[tipo, mensagem] :
         {std::pair{u"PD"_s, u"Informe o número do Pedido"_s},
          std::pair{u"NF"_s, u"Informe o número da Nota Fiscal"_s},
          std::pair{u"BO"_s, u"Informe o número do Documento"_s}}) {
        f.boxes.clear();
        d->cbbTipo->setCurrentText(tipo);
        d->edtDocumento->clear();
        d->btnAdicionar->click();
        EXPECT_EQ(f.boxes.texts(), QStringList{mensagem}) << tipo.toStdString();
    }
    EXPECT_TRUE(f.itens().isEmpty());
}

// The customer's open-titles window is opened with its tag 1 and fills the document through the
// dialog's two positions; the document check then runs and "Adicionar" takes the focus.
TEST(TfrmRecRomaItens, TheOpenTitlesWindowFillsTheDocumentAndTheCheckRuns)
{
    Fixture f;
    auto d = f.dialogo();
    EXPECT_EQ(d->btnTitulosAbertos->text(), u"Títulos Abertos do Cliente"_s);
    // Unknown codes give index 0 rather than -1, which would leave a combo box without a selection
    // when passed to setCurrentIndex().
    EXPECT_EQ(d->IndiceTipoDocto(u"XX"_s), 0);
    EXPECT_EQ(d->IndiceFilial(99), 0);
    QVariant tag;
    forgetFormClasses();
    // The factory captures locals by reference, so it must be forgotten before this test ends.
    registerFormClass(u"TfrmTitulo_Aberto_Cliente"_s, [&] {
        auto *w = new QDialog;
        // The zero timer fires once events are processed again, after the factory has returned. By
        // then the opener has set Tag, and accept() can end the window so that click() returns.
        QTimer::singleShot(0, w, [&, w] {
            tag = w->property("Tag");
            // The surrounding blanks must not keep the type from being found.
            d->cbbTipo->setCurrentIndex(d->IndiceTipoDocto(u" NF "_s));
            d->cbbFilial->setCurrentIndex(d->IndiceFilial(12));
            d->edtDocumento->setText(u"500"_s);
            d->edtSerie->setText(u"1"_s);
            w->accept();
        });
        return w;
    });
    // Focus starts elsewhere, so finding it on btnAdicionar afterwards proves that it moved.
    d->edtDocumento->setFocus();
    d->btnTitulosAbertos->click();
    EXPECT_EQ(tag, QVariant(1));
    EXPECT_EQ(d->cbbTipo->currentText(), u"NF"_s);
    EXPECT_EQ(d->cbbFilial->currentText().left(3).toInt(), 12);
    EXPECT_EQ(d->edtCliente->text(), u"BOM PRECO"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
    EXPECT_EQ(d->focusWidget(), d->btnAdicionar);

    // Without the window the user is told, and the check still runs on what is typed.
    forgetFormClasses();
    d->edtCliente->clear();
    d->btnTitulosAbertos->click();
    EXPECT_EQ(f.boxes.texts(), QStringList{u"Rotina ainda não disponível"_s});
    EXPECT_EQ(d->edtCliente->text(), u"BOM PRECO"_s);
}

// The open-titles window leaves the chosen title in its "Resultado"; the dialog takes number
// and series as chosen (not the branch's invoice series), branch and type by their codes.
TEST(TfrmRecRomaItens, TheChosenTitleIsHandedBackThroughTheParent)
{
    Fixture f;
    auto d = f.dialogo();
    forgetFormClasses();
    QObject *pai = nullptr;
    registerFormClass(u"TfrmTitulo_Aberto_Cliente"_s, [&] {
        auto *w = new QDialog;
        QTimer::singleShot(0, w, [&, w] {
            pai = w->parentWidget();
            receivables::ResultadoTitulosAbertos r;
            // The type and series are padded, and the dialog must show them as "NF" and "1".
            r.titulo = receivables::ParcelaAberta{12, 500, u" NF"_s, u"1 "_s, 1, {}, 10, 0};
            // The result has to be in place before accept(), since closing the window gives
            // control back to the dialog that reads it.
            w->setProperty("Resultado", QVariant::fromValue(r));
            w->accept();
        });
        return w;
    });
    d->btnTitulosAbertos->click();
    forgetFormClasses();
    // The factory creates the window without a parent, so it is the opener that attaches it to the
    // dialog.
    EXPECT_EQ(pai, d.get());
    EXPECT_EQ(d->edtDocumento->text(), u"500"_s);
    EXPECT_EQ(d->edtSerie->text(), u"1"_s);
    EXPECT_EQ(d->cbbTipo->currentText(), u"NF"_s);
    EXPECT_EQ(d->cbbFilial->currentText().left(3).toInt(), 12);
    EXPECT_EQ(d->edtCliente->text(), u"BOM PRECO"_s);
    EXPECT_TRUE(f.boxes.empty()) << f.boxes.texts().join(u" | "_s).toStdString();
}

} // namespace

TEST(TfrmRecRomaItens, F1AndAjudaOpenTheDialogsHelp)
{
    Fixture f;
    auto d = f.dialogo();
    QStringList chaves;
    // Takes the place of the modal display, so opening help records the key and returns at once
    // instead of waiting for a user.
    TfrmTemplateAjuda::setModalRunner([&](TfrmTemplateAjuda &w) { chaves << w.helpKey(); });
    d->show();
    QApplication::setActiveWindow(d.get());
    QCoreApplication::processEvents();
    d->btnAjuda->click();
    QTest::keyClick(d.get(), Qt::Key_F1);
    // The runner is set through a static call and refers to the local chaves, so it must be
    // removed before the test returns.
    TfrmTemplateAjuda::setModalRunner({});
    // One entry from the button and one from F1, both with the dialog's class name as the key.
    EXPECT_EQ(chaves, (QStringList{u"TfrmRecRomaItens"_s, u"TfrmRecRomaItens"_s}));
}
