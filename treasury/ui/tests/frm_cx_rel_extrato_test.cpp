/*
 * Prints and exports the cash statement of one holder and checks the text that comes out. The
 * fixture replaces the preview and the opening of exported files with hooks that store their
 * input, so a test reads the pages as text and the export as a path. Data runs from the inserted
 * closing and entries, through the window's chosen layout and dates, into those lists. The hooks
 * are global and point into the fixture, so they are removed before it is destroyed.
 */
#include "treasury/ui/frm_cx_rel_extrato.h"

#include "framework/app/app_schema.h"
#include "framework/core/app_home.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/page_painter.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/testing/test_database.h"
#include "framework/ui/grid_exporter.h"
#include "treasury/treasury_schema.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

using namespace tarvo;
using namespace tarvo::treasury;
using namespace Qt::StringLiterals;

namespace {

// The box 3 of branch 1 "MATRIZ" closed on 31/01/2024 with 150,00, entries 05/02 +50 and
// 10/02 -20; previews and exports are caught.
struct Extratos {
    tarvo::testing::TestDatabase t{{app::registerAppSchema, registerTreasurySchema}};
    db::Database &db = t.db();
    tarvo::testing::ScriptedMessages caixas;
    // One element for each previewed document, holding the text of its pages. An empty list
    // therefore means that no report reached the preview.
    QList<QString> paginas;
    QStringList abertos;
    // Numbers the picture files, so the layouts printed by one fixture do not overwrite each
    // other.
    int impressos = 0;

    Extratos()
    {
        db::TRyApplicationContext::ResetForTesting();
        db::TRyApplicationContext::SetConnections(&db);
        db::TRyApplicationContextCompanyData empresa;
        empresa.companyCode = 1;
        db::TRyApplicationContext::SetCompanyData(empresa);
        db::TRyApplicationContextUserData usuario;
        usuario.companyCode = 1;
        usuario.userCode = 7;
        db::TRyApplicationContext::SetUserData(usuario);
        db.exec(u"INSERT INTO TDIVISAO (COD_EMP, COD_DIV, NOME_FANTASIA) VALUES (1, 1,"
                " 'MATRIZ')"_s);
        db.exec(u"INSERT INTO CX_PORTADOR (COD_EMP, COD_FIL, COD_PORT, DESCRICAO) VALUES"
                " (1, 1, 3, 'CAIXA')"_s);
        db.exec(u"INSERT INTO CX_CONTAS (COD_EMP, COD_FIL, COD_CTA, DESCRICAO, DEB_CRED) VALUES"
                " (1, 1, '1.01', 'VENDAS', 'C'), (1, 1, '2.01', 'DESPESAS', 'D')"_s);
        // The balances looked for in the tests start here: 150 at the closing of 31/01, plus 50 on
        // 05/02, minus 20 on 10/02, gives 180.
        db.exec(u"INSERT INTO CX_FECHAMENTO (COD_EMP, COD_FIL, COD_PORT, DATA, SALDO) VALUES"
                " (1, 1, 3, ?, 150)"_s,
                {QDate(2024, 1, 31)});
        db.exec(u"INSERT INTO CX_MOVIMENTO (SEQ, COD_EMP, COD_FIL, COD_PORT, COD_CTA, DATA,"
                " VR_MOVIM, DEB_CRED, TIPO_MOVTO, HISTORICO) VALUES"
                " (901, 1, 1, 3, '1.01', ?, 50, 'C', 'N', 'VENDA'),"
                " (902, 1, 1, 3, '2.01', ?, 20, 'D', 'N', 'LUZ')"_s,
                {QDate(2024, 2, 5).startOfDay(), QDate(2024, 2, 10).startOfDay()});
        report::setPreviewHook([this](const report::Document &d, const QString &) {
            paginas << report::dumpPages(d);
            // TARVO_PICTURES: each layout's first page as an image.
            const QString pasta = qEnvironmentVariable("TARVO_PICTURES");
            if (!pasta.isEmpty() && !d.pages.empty()) {
                // At the scale of 4.0 used below, 840 by 1188 pixels is 210 by 297, the size of an
                // A4 page in millimetres.
                QImage img(QSize(840, 1188), QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter painter(&img);
                report::paintPage(painter, d.pages.front(), 4.0);
                img.save(pasta + u"/TfrmCXRelExtrato-pagina-%1.png"_s.arg(++impressos));
            }
        });
        // Keeps the path of an exported file in the list instead of handing it to a desktop
        // program.
        ui::setExportedFileOpener([this](const QString &path) { abertos << path; });
    }
    ~Extratos()
    {
        // Both hooks captured this, so they are emptied before the lists they write to are
        // destroyed; a later preview would otherwise write into a dead object.
        report::setPreviewHook({});
        ui::setExportedFileOpener({});
        db::TRyApplicationContext::ResetForTesting();
    }

    std::unique_ptr<TfrmCXRelExtrato> janela()
    {
        auto w = std::make_unique<TfrmCXRelExtrato>(db);
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // The holder is picked by the code stored as item data, not by its position in the list.
        // The period then starts on the closing day itself and runs to the end of February, which
        // takes in both entries.
        w->dblckPortador->setCurrentIndex(w->dblckPortador->findData(3));
        w->wwdtpIni->setDate(QDate(2024, 1, 31));
        w->wwdtpFim->setDate(QDate(2024, 2, 29));
        return w;
    }
};

} // namespace

// Each layout prints its title, its columns and the balances before and after.
TEST(FrmCXRelExtrato, FourLayouts)
{
    Extratos f;
    auto w = f.janela();
    EXPECT_EQ(w->windowTitle(), u" :: Extrato ::"_s);
    EXPECT_EQ(w->layout(), LayoutExtrato::Sintetico);
    // The start date is closed to the clerk in the summary layout; setDate in janela() still
    // works, since a disabled widget only refuses user input.
    EXPECT_FALSE(w->wwdtpIni->isEnabled());
    tarvo::testing::expectFitsClerkScreens(w.get(), u"TfrmCXRelExtrato"_s);
    // The last column is the account text to look for: empty for the summary layout, which skips
    // that check, the description for the first detailed layout and the code for the other two.
    const struct {
        LayoutExtrato layout;
        QString titulo, conta;
    } casos[] = {{LayoutExtrato::Sintetico, u"[Extrato Sintético]"_s, QString()},
                 {LayoutExtrato::Analitico, u"[Extrato Analítico]"_s, u"DESPESAS"_s},
                 {LayoutExtrato::AnaliticoII, u"[Extrato Analítico 2]"_s, u"2.01"_s},
                 {LayoutExtrato::AnaliticoIII, u":: Extrato Analítico 3 ::"_s, u"2.01"_s}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        // Emptied on each round, so the page examined belongs to the layout just printed.
        f.paginas.clear();
        w->escolheLayout(c.layout);
        ASSERT_TRUE(w->actImprimirExecute());
        ASSERT_EQ(f.paginas.size(), 1);
        const QString &p = f.paginas.first();
        EXPECT_TRUE(p.contains(c.titulo)) << p.toStdString();
        EXPECT_TRUE(p.contains(u"150,00"_s)) << p.toStdString();
        EXPECT_TRUE(p.contains(u"180,00"_s)) << p.toStdString();
        if (!c.conta.isEmpty()) {
            EXPECT_TRUE(p.contains(c.conta)) << p.toStdString();
        }
    }
    EXPECT_TRUE(f.caixas.texts().isEmpty()) << f.caixas.texts().join(u" | "_s).toStdString();
}

// The dates are checked for every layout before anything is read; "Analítico III" refuses a
// start before the last closing; the export writes exportgrid.slk without the date check.
TEST(FrmCXRelExtrato, RefusalsAndExport)
{
    Extratos f;
    auto w = f.janela();
    w->wwdtpIni->setDate(QDate(2024, 3, 1));
    w->wwdtpFim->setDate(QDate(2024, 2, 1));
    EXPECT_FALSE(w->actImprimirExecute());
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"A data inicial não pode ser maior que a final!"_s});
    f.caixas.clear();
    // The dates are still reversed here, and the export must nevertheless produce one file
    // containing the final balance of 180,00.
    w->actExportarExecute();
    ASSERT_EQ(f.abertos.size(), 1);
    EXPECT_EQ(f.abertos.first(), homePath(u"exportgrid.slk"_s));
    QFile slk(f.abertos.first());
    ASSERT_TRUE(slk.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(slk.readAll()).contains(u"180,00"_s));

    w->escolheLayout(LayoutExtrato::AnaliticoIII);
    // One day before the closing of 31/01. The closing day itself is accepted, as FourLayouts
    // prints this same layout from that date.
    w->wwdtpIni->setDate(QDate(2024, 1, 30));
    w->wwdtpFim->setDate(QDate(2024, 2, 29));
    w->actImprimirExecute();
    // The messages were cleared before the export, so an exact match also shows that the export
    // raised none.
    EXPECT_EQ(f.caixas.texts(),
              QStringList{u"Data inicial não pode ser menor que a do último fechamento:"
                          " 31/01/2024"_s});
    EXPECT_TRUE(f.paginas.isEmpty());
}
