// The data validator's wizard driven offscreen: the greeting, a run's result text and filter,
// the export (a cancelled save writes nothing), the closing question and the clerk's screen;
// the catalogues of checks in a preview, the help and the end page's buttons.

#include "catalogue/fiscal_consistency.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/page_dump.h"
#include "framework/report/ui/report_preview.h"
#include "framework/testing/layout_check.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/testing/scripted_messages.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/ry_check_combo.h"
#include "taxbooks/tests/efd_processing_fixture.h"
#include "taxbooks/ui/frm_validador_dados.h"

#include <QDir>
#include <QKeyEvent>
#include <QPointer>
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
    EXPECT_TRUE(w.stepSubtitle(0).endsWith(u"FISCAL, seja bem vindo ao Validador de Dados da Tarvo!"_s))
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

TEST_F(ValidadorWindow, TheChecksPagePrintsEachAreasCatalogue)
{
    catalogue::registerFiscalConsistencyRoutines();
    TfrmValidadorDados w(db, 1, 1, u"FISCAL"_s);
    w.goNext();
    ASSERT_EQ(w.currentId(), w.validacoesId());
    EXPECT_EQ(w.stepSubtitle(w.validacoesId()),
              u"Veja aqui uma listagem de todas as validações que serão realizadas"_s);
    struct Caso {
        const char *botao;
        const char *titulo;
        QStringList textos;
    };
    const Caso casos[] = {
        {"CLIENTES", "Validador de Dados - Clientes",
         {u"Tabela"_s, u"Coluna"_s, u"TCLIENTES"_s, u"CEP deve conter 8 dígitos"_s}},
        {"FORNECEDORES", "Validador de Dados - Fornecedores",
         {u"TFORNECEDOR_CONTATO"_s, u"Contato do fornecedor sem telefone"_s}},
        {"PRODUTOS", "Validador de Dados - Produtos", {u"NCM não informado"_s}},
        {"CONTAS A RECEBER", "Validador de Dados - Contas a Receber", {u"CR_PARCELAS"_s}},
        {"CONSISTÊNCIA FISCAL", "Validador de Dados - Consistência Fiscal",
         {u"IMPOSTO"_s, u"PIS/COFINS"_s, u"Inventário"_s}},
    };
    for (const Caso &c : casos) {
        const QString botao = QString::fromUtf8(c.botao);
        auto *b = w.findChild<QPushButton *>(u"btnValidacoes_"_s + botao);
        ASSERT_NE(b, nullptr) << c.botao;
        QString titulo, pagina;
        bool paisagem = false;
        report::setPreviewHook([&](const report::Document &d, const QString &t) {
            titulo = t;
            pagina = report::dumpPages(d);
            paisagem = d.setup.widthMm > d.setup.heightMm;
        });
        b->click();
        report::setPreviewHook({});
        EXPECT_EQ(titulo, QString::fromUtf8(c.titulo));
        EXPECT_TRUE(paisagem) << c.botao;
        for (const QString &t : QStringList{u":: ERP - Tarvo ::"_s, QString::fromUtf8(c.titulo),
                                            u"Emissão   :"_s, u"Página    :"_s} + c.textos)
            EXPECT_TRUE(pagina.contains(t)) << c.botao << ": " << t.toStdString();
    }
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    tarvo::testing::expectFitsClerkScreens(&w, w.objectName() + u"_validacoes"_s);
}

TEST_F(ValidadorWindow, HelpAndTheEndPagesButtons)
{
    QStringList chaves;
    TfrmTemplateAjuda::setModalRunner([&chaves](TfrmTemplateAjuda &a) { chaves << a.helpKey(); });
    auto *w = new TfrmValidadorDados(db, 1, 1, u"FISCAL"_s);
    QPointer<TfrmValidadorDados> vivo(w);
    int fechou = 0;
    QObject::connect(w, &QDialog::finished, w, [&fechou](int) { ++fechou; });
    w->button(QWizard::HelpButton)->click();
    w->goTo(w->pagina(AreaValidacao::Clientes).id);
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &f1);
    TfrmTemplateAjuda::setModalRunner({});
    EXPECT_EQ(chaves, (QStringList{u"TfrmValidadorDados"_s, u"TfrmValidadorDados"_s}));
    EXPECT_EQ(w->button(QWizard::HelpButton)->text(), u"Ajuda"_s);

    w->goTo(w->fimId());
    EXPECT_TRUE(w->stepSubtitle(w->fimId()).startsWith(u"FISCAL, obrigado"_s));
    EXPECT_FALSE(w->backButton()->isEnabled());
    EXPECT_FALSE(w->nextButton()->isEnabled());
    w->voltarInicio()->click();
    EXPECT_EQ(w->currentId(), w->inicioId());
    w->goTo(w->fimId());
    tarvo::testing::expectFitsClerkScreens(w, w->objectName() + u"_fim"_s);
    // "Encerrar" on the end page closes without asking.
    w->encerrar()->click();
    EXPECT_EQ(fechou, 1);
    EXPECT_TRUE(boxes.empty()) << boxes.texts().join(u" | "_s).toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete vivo.data();
}

} // namespace
