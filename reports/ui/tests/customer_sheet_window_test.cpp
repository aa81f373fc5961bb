// The customer sheet II window: its menu row, the customer typed, the period refused, the text
// print sent to the user's printer path (one that cannot be opened said so), no product
// printing nothing, and the preview.
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "reports/tests/vendas_fixture.h"
#include "reports/ui/frm_ficha_cli_ii.h"
#include "reports/ui/tests/foto_pagina.h"
#include "reports/ui/tests/janela_pela_linha.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::reports;
using namespace Qt::StringLiterals;

namespace {

struct TelaFicha : ::testing::Test, reports::testing::VendasFixture {
    tarvo::testing::ScriptedMessages boxes;
    QList<report::Document> docs;
    QTemporaryDir casa;

    TelaFicha()
    {
        report::setPreviewHook([this](const report::Document &d, const QString &) { docs << d; });
        produto(101, u"FEIJAO PRETO"_s, 1);
        produto(102, u"ARROZ BRANCO"_s, 1);
        pedido({.codigo = 1, .data = dia(5), .cliente = 10, .itens = 0});
        db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, QTD, FATOR_QTD,"
                " VR_UNIT) VALUES (1, 1, 1, '101', 2, 1, 8.5), (1, 1, 2, '102', 3, 1, 4.25)"_s);
    }
    ~TelaFicha() override { report::setPreviewHook({}); }
    void impressora(const QString &caminho)
    {
        db.exec(u"UPDATE TUSUARIOS SET CFG_PATHPRINTER_PEDIDO = ? WHERE COD_USER = 1"_s, {caminho});
    }
};

} // namespace

TEST_F(TelaFicha, TheMenuRowOpensItAndTheSheetGoesToThePrinterPath)
{
    {
        const auto criada = reports::testing::CriadaPelaLinha(db, u"Ficha por Cliente II"_s);
        EXPECT_NE(qobject_cast<TfrmFichaCliII *>(criada.get()), nullptr);
    }
    TfrmFichaCliII w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    EXPECT_EQ(w.windowTitle(), u":: Ficha do Cliente II ::"_s);
    EXPECT_EQ(w.wwdtpIni->date(), QDate(2024, 3, 25));
    tarvo::testing::expectFitsClerkScreens(&w, u"TfrmFichaCliII"_s);

    // The code typed in the active window and the field left with Enter, as the clerk does:
    // the unknown customer is said once, though the field then gives up the focus.
    ASSERT_EQ(QApplication::focusWidget(), w.edtCodCli);
    QTest::keyClicks(w.edtCodCli, u"99"_s);
    QTest::keyClick(w.edtCodCli, Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), QStringList{u"Cliente não cadastrado!"_s});
    EXPECT_TRUE(w.edtRazaoSocial->text().isEmpty());
    w.edtCodCli->clear();
    QTest::keyClicks(w.edtCodCli, u"10"_s);
    QTest::keyClick(w.edtCodCli, Qt::Key_Return);
    EXPECT_EQ(w.edtRazaoSocial->text(), u"ALFA LTDA"_s);
    EXPECT_EQ(boxes.texts().size(), 1);

    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    w.wwdtpFim->setDate(QDate(2024, 2, 29));
    EXPECT_FALSE(w.btnImprimirClick());
    EXPECT_EQ(boxes.texts().value(1), u"A data inicial não pode ser maior que a final!"_s);

    // No product in the period: nothing printed, the status left.
    const QString arquivo = casa.filePath(u"LPT1.txt"_s);
    impressora(arquivo);
    w.wwdtpFim->setDate(QDate(2024, 3, 4));
    EXPECT_FALSE(w.btnImprimirClick());
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(w.stbPainel0->text(), u"Aguarde pesquisando ..."_s);

    w.wwdtpFim->setDate(QDate(2024, 3, 25));
    impressora(casa.filePath(u"sem/pasta/LPT1.txt"_s));
    EXPECT_FALSE(w.btnImprimirClick());
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_TRUE(boxes.shown()[2].text.startsWith(
        u"Não foi possível localizar a impressora. Verifique a configuração de impressão - Msg."
        " Org: "_s))
        << boxes.shown()[2].text.toStdString();
    EXPECT_EQ(boxes.shown()[2].icon, MessageIcon::Error);

    impressora(arquivo);
    ASSERT_TRUE(w.btnImprimirClick());
    EXPECT_EQ(w.stbPainel0->text(), u"Impressão Concluída!"_s);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\x0f:: ERP TARVO :: FICHA DO CLIENTE II\r\n"));
    EXPECT_TRUE(bytes.contains("PERIODO : 01/03/2024 \xe0 25/03/2024")) << "CP1252";
    EXPECT_LT(bytes.indexOf("ARROZ BRANCO"), bytes.indexOf("FEIJAO PRETO"));
    EXPECT_TRUE(docs.isEmpty());

    w.ckbVisualizaRel->setChecked(true);
    ASSERT_TRUE(w.btnImprimirClick());
    ASSERT_EQ(docs.size(), 1);
    const QString dump = report::dumpPages(docs[0]);
    EXPECT_TRUE(dump.contains(u"text :: FICHA DO CLIENTE II ::\n"_s)) << dump.toStdString();
    EXPECT_TRUE(dump.contains(u"text CLIENTE      : 10 - ALFA LTDA\n"_s));
    EXPECT_TRUE(dump.contains(u"text 8,50\n"_s));
    reports::testing::fotoPagina(docs[0], u"TfrmFichaCliII-pagina"_s);
}

// A failing read is said (kind "E") and the status cleared, never left at "Aguarde
// pesquisando ..." with nothing printed and nothing said.
TEST_F(TelaFicha, AFailingReadIsSaidAndTheStatusCleared)
{
    TfrmFichaCliII w(db);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    impressora(casa.filePath(u"LPT1.txt"_s));
    w.edtCodCli->setText(u"10"_s);
    w.wwdtpIni->setDate(QDate(2024, 3, 1));
    db.exec(u"ALTER TABLE TCPG RENAME COLUMN DESCRICAO TO DESCRICAO_ANTIGA"_s);
    EXPECT_FALSE(w.btnImprimirClick());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, MessageIcon::Error);
    EXPECT_TRUE(w.stbPainel0->text().isEmpty());
    EXPECT_FALSE(QFile::exists(casa.filePath(u"LPT1.txt"_s)));
}
