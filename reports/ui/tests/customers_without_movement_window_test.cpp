// The customers-without-movement window: its menu row, the refusals in order, the months that
// are not a number, and the printed page.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/ry_check_combo.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_cli_sem_movim.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

struct TelaSemMovimento : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;

    TelaSemMovimento()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        db.exec(u"UPDATE TCLIENTES SET VENDEDOR = 5"_s);
        pedido({.codigo = 1, .data = dia(1), .valor = 100, .cliente = 10});
    }
    ~TelaSemMovimento() override { report::setPreviewHook({}); }
};

} // namespace

TEST_F(TelaSemMovimento, TheMenuRowOpensItRefusesInOrderAndPrintsBySeller)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Clientes sem Movto XX Meses"_s);
        EXPECT_NE(qobject_cast<TfrmCliSemMovim *>(criada.get()), nullptr);
    }
    TfrmCliSemMovim w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Clientes sem Movimentações nos Ult.XX Meses ::"_s);
    EXPECT_EQ(w.cxckhbxFiltroVendedor->checkedTexts(), QStringList{u"000-TODOS"_s});
    EXPECT_EQ(w.cbbTipoMovto->currentText(), u"000-TODOS"_s);
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmCliSemMovim"_s);

    EXPECT_FALSE(w.actImprimirExecute());
    w.edtQtdMeses->setText(u"2"_s);
    w.wwdtpIni->setDate(QDate(2024, 3, 2));
    w.wwdtpFim->setDate(QDate(2024, 3, 1));
    EXPECT_FALSE(w.actImprimirExecute());
    w.wwdtpFim->setDate(QDate(2024, 3, 2));
    w.cxckhbxFiltroVendedor->setChecked(0, false);
    EXPECT_FALSE(w.actImprimirExecute());
    w.cxckhbxFiltroVendedor->setChecked(0, true);
    w.edtQtdMeses->setText(u"abc"_s);
    EXPECT_FALSE(w.actImprimirExecute());
    QStringList textos;
    for (const auto &m : boxes.shown())
        textos << m.text;
    ASSERT_EQ(textos.size(), 4);
    EXPECT_EQ(textos.mid(0, 3), (QStringList{u"Informe a quantidade de meses para análise."_s,
                                             u"Data inicial maior que a final!"_s,
                                             u"Informe ao menos um Vendedor!"_s}));
    EXPECT_TRUE(textos[3].startsWith(u"ERRO ao pesquisar relatório!\nMsg.Original: "_s));
    EXPECT_EQ(boxes.shown()[3].icon, MessageIcon::Error);
    EXPECT_TRUE(docs.isEmpty());

    w.edtQtdMeses->setText(u"2"_s);
    ASSERT_TRUE(w.actImprimirExecute());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text Vendedor 5-ANA\n"_s)) << dump.toStdString();
    EXPECT_FALSE(dump.contains(u"text ALFA\n"_s)) << "ALFA bought this month";
    EXPECT_TRUE(dump.contains(u"text BETA\n"_s));
    EXPECT_TRUE(dump.contains(u"text Total de Registros : 3\n"_s));
    reports::testing::fotoPagina(docs[0], u"TfrmCliSemMovim-pagina"_s);
}
