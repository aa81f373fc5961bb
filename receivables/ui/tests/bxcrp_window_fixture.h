#pragma once

// The settlement window over the settlement company, as its clerk sees it.

#include "framework/db/ry_application_context.h"
#include "framework/testing/scripted_messages.h"
#include "receivables/receivables_menu.h"
#include "receivables/tests/settlement_fixture.h"
#include "receivables/ui/tf_bxcrp.h"

#include <QComboBox>
#include <QLineEdit>

#include <memory>

namespace tarvo::receivables::testing {

// User 7 ("Ana Souza") with every receivables right and holder 5, closed on 30/11/2026.
struct WindowFixture : SettlementFixture {
    tarvo::testing::ScriptedMessages boxes;

    WindowFixture()
    {
        db.setFixedClock(QDateTime(QDate(2026, 12, 1), QTime(10, 0)));
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData company;
        company.companyCode = 1;
        company.corporateName = QStringLiteral("DISTRIBUIDORA TESTE");
        db::TRyApplicationContext::SetCompanyData(company);
        db::TRyApplicationContextUserData user;
        user.companyCode = 1;
        user.userCode = 7;
        user.name = QStringLiteral("Ana Souza");
        user.nickname = QStringLiteral("ANA");
        db::TRyApplicationContext::SetUserData(user);
        db.exec(QStringLiteral("INSERT INTO TUSUARIOS (COD_EMPRESA, COD_USER, NOME, APELIDO) VALUES"
                               " (1, 7, 'Ana Souza', 'ANA')"));
        db.exec(QStringLiteral(
            "INSERT INTO CR_TIPODOCTO (COD_EMP, COD_TIP) VALUES (1, 'NF'), (1, 'PD')"));
        db.exec(QStringLiteral(
            "INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1, 'MATRIZ')"));
        db.exec(QStringLiteral(
            "INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA) VALUES"
            " (1, 1, 5, '2026-11-30')"));
        seedReceivablesMenu(db);
        db.exec(QStringLiteral(
            "INSERT INTO TUSUARIOS_MENU (COD_EMPRESA, COD_USER, SISTEMA, MENU, ITEM,"
            " INCLUIR, ALTERAR, EXCLUIR) SELECT 1, 7, SISTEMA, MENU, ITEM, 'S', 'S', 'S'"
            " FROM TMENU WHERE SISTEMA = 'Contas a Receber'"));
    }
    ~WindowFixture() { db::TRyApplicationContext::SetConnections(nullptr); }

    std::unique_ptr<TF_bxcrp> janela()
    {
        auto w = std::make_unique<TF_bxcrp>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        return w;
    }
    static void digita(TF_bxcrp &w, int titulo)
    {
        w.Etitulo->setText(QString::number(titulo));
        w.Etipo->setCurrentText(QStringLiteral("NF"));
        w.edtSerie->setText(QStringLiteral("1"));
        w.edtParcela->setText(QStringLiteral("1"));
    }
    static void paga(TF_bxcrp &w, const QString &valor)
    {
        w.dbeValorRec->setText(valor);
        w.dblcboxFormaPagto->setCurrentIndex(
            w.dblcboxFormaPagto->findText(QStringLiteral("DINHEIRO")));
        w.dbeDataPagto->setText(QStringLiteral("01/12/2026"));
        w.btnAdicionarClick();
    }
    static void caixa(TF_bxcrp &w)
    {
        w.cbbPortador->setCurrentIndex(w.cbbPortador->findData(5));
        w.cbbConta->setCurrentIndex(w.cbbConta->findData(QStringLiteral("101")));
    }
    // Titles 10 and 11 settled through the window with 5.00 interest each.
    void liquidaDois(TF_bxcrp &w)
    {
        digita(w, 10);
        w.btnAdi_TituloClick();
        digita(w, 11);
        w.btnAdi_TituloClick();
        paga(w, QStringLiteral("210,00"));
        caixa(w);
        w.btnSalvarClick();
    }
};

} // namespace tarvo::receivables::testing
