// The data validator's wizard driven offscreen: the greeting, a run's result text and filter,
// the export (a cancelled save writes nothing), the closing question and the clerk's screen.

#include "catalogue/fiscal_consistency.h"
#include "framework/db/ry_application_context.h"
#include "framework/testing/layout_check.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/ry_check_combo.h"
#include "taxbooks/tests/efd_processing_fixture.h"
#include "taxbooks/ui/frm_validador_dados.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace tarvo;
using namespace tarvo::taxbooks;
using namespace Qt::StringLiterals;

namespace {

struct ValidadorWindow : taxbooks::testing::EfdFixture {
    tarvo::testing::ScriptedMessages boxes;
};

TEST_F(ValidadorWindow, RunsAnAreaFiltersAndExportsItsFindings)
{
    // The fixture's customer 50 has only its state: a CNPJ, CEP, city and address are missing.
    db.exec(u"UPDATE TCLIENTES SET CNPJ = '12345678000190', CIDADE = 10, ENDERECO = 'R',"
            " CEP = '0100100' WHERE COD_CLI = 50"_s);
    TfrmValidadorDados w(db, 1, 1, u"FISCAL"_s);
    EXPECT_TRUE(w.stepSubtitle(0).endsWith(u"FISCAL, seja bem vindo ao Validador de Dados da Corvane!"_s))
        << w.stepSubtitle(0).toStdString();
    auto &p = w.pagina(AreaValidacao::Clientes);
    w.goTo(p.id);
    // Nothing run: export and filter do nothing.
    p.exportar->click();
    p.atualizar->click();
    EXPECT_TRUE(boxes.empty());
    p.executar->click();
    EXPECT_EQ(p.aguarde->text(), u"Foi encontrada 1 inconsistência nos dados de CLIENTES!"_s);
    ASSERT_EQ(p.grade->rowCount(), 1);
    EXPECT_EQ(p.grade->item(0, 4)->text(), u"CEP deve conter 8 dígitos"_s);
    EXPECT_EQ(p.criticas->count(), 2);
    EXPECT_TRUE(p.criticas->isChecked(0));

    QTemporaryDir pasta;
    {
        ui::ScriptedFilePicker picker;
        picker.choose(QString());
        p.exportar->click();
        EXPECT_TRUE(QDir(pasta.path()).isEmpty());
        picker.choose(pasta.filePath(u"c.xlsx"_s));
        p.exportar->click();
        EXPECT_TRUE(QFile::exists(pasta.filePath(u"c.xlsx"_s)));
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();

    // "Fechar" on a middle page asks, No by default.
    boxes.answerNo();
    EXPECT_FALSE(w.cancel());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, u"FISCAL, deseja encerrar o Validador de Dados?"_s);
    EXPECT_EQ(boxes.shown()[0].defaultButton, MessageButton::No);
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
}

TEST_F(ValidadorWindow, TheFiscalPageListsTheProductsFindings)
{
    catalogue::registerFiscalConsistencyRoutines();
    TfrmValidadorDados w(db, 1, 1, u"FISCAL"_s);
    auto &f = w.paginaFiscal();
    w.goTo(f.id);
    f.executar->click();
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    ASSERT_GT(f.grade->rowCount(), 0);
    EXPECT_TRUE(f.aguarde->text().contains(u"fisca"_s)) << f.aguarde->text().toStdString();
    EXPECT_EQ(f.grade->horizontalHeaderItem(2)->text(), u"Crítica"_s);
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName());
}

} // namespace
