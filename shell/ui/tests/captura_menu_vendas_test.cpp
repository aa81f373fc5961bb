// The register's day through the sales menu: "Capturar Movimento" brings the day file in as an
// order with its items, payment and stock exit, "Cancelamento Captura" undoes that day, and the
// same file can then be captured again.

#include "commercial/sales_menu_catalogue.h"
#include "commercial/ui/commercial_windows.h"
#include "commercial/ui/tf_vendas.h"
#include "framework/app/app_schema.h"
#include "framework/app/menu_catalogue.h"
#include "framework/app/usage_log.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/form_registry.h"
#include "retail/ui/frm_cancel_ecf.h"
#include "retail/ui/frm_cap_mov_pdv.h"
#include "retail/ui/retail_windows.h"
#include "shell/shell_schemas.h"
#include "shell/ui/mdi_window_opener.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace Qt::StringLiterals;

namespace {

// A line of fields at 1-based positions, blanks between them.
QByteArray linha(const char *tipo, std::initializer_list<std::pair<int, QByteArray>> campos)
{
    // Starts from the record type and writes each field in place. For "VDA" with "0000000081" at
    // position 5, the line needs 5 - 1 + 10 = 14 characters, so 11 blanks are added to the 3 there
    // and the field goes in from index 4.
    QByteArray l(tipo);
    for (const auto &[pos, valor] : campos) {
        // The line only grows; a field that falls inside the present length overwrites what is
        // there, so fields may come in any order.
        if (l.size() < pos - 1 + valor.size())
            l.append(QByteArray(pos - 1 + valor.size() - l.size(), ' '));
        l.replace(pos - 1, valor.size(), valor);
    }
    return l;
}

// Member order matters: db refers into t, and opener points at area, so each is declared after
// what it uses and destroyed before it. The menu belongs to its sub-window in area and is not
// deleted here.
struct CapturaMenuVendas : ::testing::Test {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, shell::registerAreaSchemas}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages boxes;
    QTemporaryDir pasta;
    QMdiArea area;
    shell::MdiWindowOpener opener{&area};
    commercial::TF_vendas *menu = nullptr;

    // Company 1, branch 1, register 5 (ECF, physical stock, movement type 5), customer 7 on
    // term 10, product 10 with 50 in stock; every sales menu row granted to the user.
    CapturaMenuVendas()
    {
        app::registerUsageLogRoutines();
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 1;
        usuario.name = u"ADMINISTRADOR"_s;
        usuario.nickname = u"ADMIN"_s;
        db::TRyApplicationContext::SetUserData(usuario);
        // The clock stands one day after the sale in the file, so the day being captured is not
        // the current one.
        db.setFixedClock(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));
        app::seedMenuCatalogue(db);
        commercial::seedSalesMenu(db);
        // Copies the rights from TMENU, so it has to follow both seeding calls; a row seeded later
        // would not be granted.
        db.exec(u"INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
                " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 1, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
                " FROM TMENU"_s);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, RAZAO_SOCIAL, UF) VALUES"
                " (1, 1, 'LOJA CENTRO', 'SP')"_s);
        db.exec(u"INSERT INTO PV_FPG (COD_EMP, COD_FPG, DESCRICAO) VALUES (1, 1, 'DINHEIRO'),"
                " (1, 2, 'CHEQUE'), (1, 3, 'BOLETO'), (1, 4, 'CARTAO'), (1, 5, 'TICKET'),"
                " (1, 6, 'CONVENIO')"_s);
        db.exec(u"INSERT INTO VD_TIPOMOVTO (COD_EMP, COD_TIPO_OP, APELIDO, TIPO, ATIVO) VALUES"
                " (1, 5, 'VENDA LOJA', 'S', 'S')"_s);
        // The register's movement type 5 and branch 1 are the rows inserted above.
        db.exec(u"INSERT INTO PV_CAIXAS (COD_EMP, COD_CAIXA, DESCRICAO, MODIMPECF,"
                " FORMA_DE_CALCULO, TIPO_MOVTO, COD_DIV, CFOP, TIPO_EMISSAO, NR_SERIE_EQP)"
                " VALUES (1, 5, 'CAIXA 05', '0', 2, 5, 1, '5102', 0, 'BE005')"_s);
        db.exec(u"INSERT INTO TCLIENTES (COD_EMP, COD_CLI, RAZAO_SOCIAL, CPG, CLIGERCR,"
                " CLIGERVDA) VALUES (1, 7, 'MERCADO SOL', 10, 'S', 'S'), (1, 999999,"
                " 'CONSUMIDOR', 10, 'N', 'S')"_s);
        // Both customers use term 10, which has one instalment of 100 percent at 30 days.
        db.exec(u"INSERT INTO TCPG (COD_EMP, COD_PAGTO, DESCRICAO, INTERVALO, TIPO_VENCIMENTO)"
                " VALUES (1, 10, '30 DIAS', 30, 0)"_s);
        db.exec(u"INSERT INTO TCPG_ITENS (COD_EMP, COD_PAGTO, PARCELA, PERC_PARCELA, INTERVALO)"
                " VALUES (1, 10, 1, 100, 30)"_s);
        db.exec(u"INSERT INTO CE_PRODUTOS (COD_EMP, COD_PROD, DESCRICAO, UNID, ESTOQUE,"
                " EST_FISCAL) VALUES (1, 10, 'ARROZ', 'UN', 50, 50)"_s);
        // Stock is held on the product and again per branch, and both start at 50; estoque() reads
        // the branch row.
        db.exec(u"INSERT INTO CE_ESTOQUEFILIAL (COD_EMP, COD_FIL, COD_PROD, ESTOQUE, EST_FISCAL,"
                " QTD_EMPENHO) VALUES (1, 1, 10, 50, 50, 0)"_s);
        commercial::registerCommercialWindows();
        retail::registerRetailWindows();
        area.resize(1280, 720);
        area.show();
        // The opener is installed for the whole process by pointer, so the destructor has to
        // remove it before the member dies.
        ui::installWindowOpener(&opener);
        menu = new commercial::TF_vendas;
        area.addSubWindow(menu)->show();
        // expanded quietly: an expansion the mouse did not make swallows the next click
        const QSignalBlocker quieto(menu->menu());
        menu->menu()->expandAll();
    }
    ~CapturaMenuVendas() override
    {
        // The routine windows are closed first, while the opener, the form classes and the
        // database they opened with are still in place.
        opener.closeAll(u"TfrmCapMovPDV"_s);
        opener.closeAll(u"TfrmCancelECF"_s);
        ui::installWindowOpener(nullptr);
        forgetFormClasses();
        db::TRyApplicationContext::ResetForTesting();
    }

    // Opens a routine the way a user does: finds the caption at any depth of the tree, makes it
    // current and runs the menu's click. Gives nullptr when the caption is missing or repeated, or
    // when no window of that class and type opened.
    template <class Janela> Janela *abre(const QString &rotulo, const QString &classe)
    {
        const auto achados =
            menu->menu()->findItems(rotulo, Qt::MatchExactly | Qt::MatchRecursive);
        EXPECT_EQ(achados.size(), 1) << rotulo.toStdString();
        // ASSERT macros cannot be used in a function that returns a value, so the failed check
        // above is followed by a plain return.
        if (achados.size() != 1)
            return nullptr;
        menu->menu()->setCurrentItem(achados.first());
        menu->menuClick();
        return qobject_cast<Janela *>(opener.instance(classe));
    }

    // Customer 7's sale 81 on register 5 of 17/12/2026: two units of product 10 at 5,00.
    QString arquivoDoDia()
    {
        // The same path is rewritten with the same content at every call, so the second capture
        // really reads the same file. The QFile closes on return, before the window opens it.
        const QString caminho = pasta.filePath(u"caixa05.txt"_s);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The sale number is padded with zeros in the VDA line and plain in the MOV line. The
        // amounts agree: 2,000 units at 5,00 make the 10,00 of the sale.
        f.write(linha("VDA", {{5, "0000000081"}, {16, "1"}, {18, "10,00"},
                              {103, "17/12/2026 15:42:10"}, {125, "7"}, {136, "0"},
                              {237, "MARIA"}, {278, "5"}}) +
                "\r\n" +
                linha("MOV", {{5, "81"}, {16, "1"}, {38, "10"}, {49, "2,000"}, {66, "5,00"},
                              {99, "1"}, {152, "UN"}}) +
                "\r\n");
        return caminho;
    }
    int conta(const QString &sql) { return db.scalar(sql).toInt(); }
    double estoque()
    {
        return db.scalar(u"SELECT ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = 1 AND"
                         " COD_FIL = 1 AND COD_PROD = 10"_s)
            .toDouble();
    }
    void captura()
    {
        auto *w = abre<retail::TfrmCapMovPDV>(u"Capturar Movimento"_s, u"TfrmCapMovPDV"_s);
        ASSERT_NE(w, nullptr) << boxes.texts().join(u" | "_s).toStdString();
        w->edtArquivo->setText(arquivoDoDia());
        // Drops earlier boxes so that the index below counts from the click: box 0 is the question
        // and box 1 the result.
        boxes.clear();
        // The answer must be ready before the click, because the question appears while the click
        // is being handled.
        boxes.answerYes();
        w->btnCapturar->click();
        EXPECT_EQ(boxes.texts().value(1), u"Captura efetuada com sucesso !"_s)
            << boxes.texts().join(u" | "_s).toStdString() << w->memLog->toPlainText().toStdString();
        opener.closeAll(u"TfrmCapMovPDV"_s);
        // No event loop runs here, so deferred deletes are carried out by hand; otherwise the
        // closed window could still exist when the next routine opens.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(CapturaMenuVendas, ADayCapturedCancelledAndCapturedAgainFromTheSalesMenu)
{
    captura();
    // A failed ASSERT inside captura() leaves only that function, so the test has to stop itself.
    if (HasFatalFailure())
        return;
    // The order is looked up by sale 81 and register 5 joined as '81-5'.
    const QString pedido = u"SELECT COUNT(*) FROM PV_PEDIDO WHERE COD_EMP = 1 AND COD_CAIXA = 5"
                           " AND NUMVENPDV = '81-5'"_s;
    EXPECT_EQ(conta(pedido), 1);
    // 50 in stock less the 2 units sold.
    EXPECT_EQ(estoque(), 48);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = 1"_s), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO_FORMA_PAGTO_PDV WHERE COD_EMP = 1"_s), 1);

    auto *cancela = abre<retail::TfrmCancelECF>(u"Cancelamento Captura"_s, u"TfrmCancelECF"_s);
    ASSERT_NE(cancela, nullptr) << boxes.texts().join(u" | "_s).toStdString();
    // The day to cancel is the sale's date, not the clock's 18/12/2026.
    cancela->mskData->setText(u"17/12/2026"_s);
    cancela->cbCaixa->setCurrentIndex(cancela->cbCaixa->findText(u"CAIXA 05"_s));
    boxes.clear();
    boxes.answerYes();
    cancela->btnCancelar->click();
    // Compares the whole list, so an extra warning or an error box fails the test as well.
    EXPECT_EQ(boxes.texts(), QStringList({u"Deseja cancelar a captura do arquivo selecionado"_s,
                                          u"Captura cancelada"_s}));
    EXPECT_EQ(conta(pedido), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = 1"_s), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PV_PEDIDO_FORMA_PAGTO_PDV WHERE COD_EMP = 1"_s), 0);
    // The 2 units are back: 48 + 2 = 50.
    EXPECT_EQ(estoque(), 50);
    opener.closeAll(u"TfrmCancelECF"_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    captura();
    EXPECT_EQ(conta(pedido), 1) << "the cancelled day is captured again";
    // A leftover exit from the first capture would show as 46 here, and a leftover order as 2 in
    // the count above.
    EXPECT_EQ(estoque(), 48);
}

} // namespace
