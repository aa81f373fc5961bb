/*
 * Asks for a manufacturer, a month and a year, builds the Danone sales workbook from them and
 * opens the saved file. The constructor fills the choices; actGridExecute() copies them into a
 * BaseVendasDanone, has PlanilhaBaseVendasDanone() build the workbook, and only then asks where to
 * save it. A cancelled dialog or a failed save ends the run before the file is opened.
 */
#include "integrations/ui/frm_integracao_danone.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/file_picker.h"
#include "framework/ui/grid_exporter.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "integrations/base_vendas_danone.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

QString TfrmIntegracaoDANONE::Caption()
{
    return u":: Integração DANONE ::"_s;
}

TfrmIntegracaoDANONE::TfrmIntegracaoDANONE(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmIntegracaoDANONE"_s);
    setWindowTitle(Caption());
    actGerar = new QAction(u"Gerar"_s, this);
    actGerar->setObjectName(u"actGrid"_s);
    actGerar->setShortcut(QKeySequence(u"Ctrl+E"_s));
    actGerar->setToolTip(u"Exportar (.xls)"_s);
    // Added to the window as well as to the toolbar, so Ctrl+E keeps working if the toolbar is
    // hidden.
    addAction(actGerar);
    tlbButton->addAction(actGerar);
    connect(actGerar, &QAction::triggered, this, [this] { actGridExecute(); });

    auto *layout = new QVBoxLayout(body());
    auto *dados = new QGroupBox(body());
    auto *f = new QFormLayout(dados);
    cbbFabricante = new QComboBox(dados);
    cbbFabricante->setObjectName(u"cbbFabricante"_s);
    cbbFabricante->setMinimumContentsLength(30);
    f->addRow(u"Fabricante"_s, cbbFabricante);
    auto *periodo = new QGroupBox(u"Período"_s, body());
    auto *p = new QHBoxLayout(periodo);
    cbbMes = new QComboBox(periodo);
    cbbMes->setObjectName(u"cbbMes"_s);
    // The month number travels as item data, so the export depends on neither the label nor the
    // index: March sits at index 2 and carries 3.
    for (int m = 1; m <= 12; ++m)
        cbbMes->addItem(NomeMesDanone(m), m);
    edtAno = new QSpinBox(periodo);
    edtAno->setObjectName(u"edtAno"_s);
    // The range must come before the value: a new QSpinBox stops at 99 and would cut the current
    // year down to that.
    edtAno->setRange(1970, 2150);
    edtAno->setValue(QDate::currentDate().year());
    p->addWidget(new QLabel(u"Mês"_s, periodo));
    p->addWidget(cbbMes);
    p->addWidget(new QLabel(u"Ano"_s, periodo));
    p->addWidget(edtAno);
    p->addStretch();
    layout->addWidget(dados);
    layout->addWidget(periodo);
    layout->addStretch();

    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    PreencheComboFabricantes(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                             false, cbbFabricante);
    cbbFabricante->setCurrentIndex(cbbFabricante->count() > 0 ? 0 : -1);
    resize(440, 240);
}

// The base class runs first because the template puts its own text in this panel; called last, it
// would replace the one set here.
void TfrmIntegracaoDANONE::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    stbPainel1->setText(u"UF_frmIntegracaoDANONE"_s);
}

void TfrmIntegracaoDANONE::actGridExecute()
{
    // Index -1 means the list came up empty, since the constructor selects the first entry when
    // there is one.
    if (cbbFabricante->currentIndex() < 0) {
        MensagemSistema(u"Preencha o Fabricante"_s, u"I"_s);
        cbbFabricante->setFocus();
        return;
    }
    BaseVendasDanone base;
    base.empresa = db::currentCompany();
    base.filial = 0; // branch 1, or the company's first
    // The manufacturer's code is the text before the first "-".
    base.fabricante = cbbFabricante->currentText().section(u'-', 0, 0).trimmed().toInt();
    base.mes = cbbMes->currentData().toInt();
    base.ano = edtAno->value();
    const XlsxWriter planilha = PlanilhaBaseVendasDanone(db_, base);
    const QString caminho =
        ui::EscolheArquivo({.tipo = ui::PedidoArquivo::Tipo::Salvar,
                            .titulo = u"Salvar Planilha"_s,
                            .inicio = u"Base Vendas Mensal.xlsx"_s,
                            .filtro = u"Planilhas (*.xlsx)"_s,
                            .sufixoPadrao = u"xlsx"_s});
    if (caminho.isEmpty())
        return;
    // A failed save arrives as an Error; the return keeps openExportedFile() from running on a
    // file that was not written.
    try {
        planilha.save(caminho);
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    ui::openExportedFile(caminho);
}

} // namespace tarvo::integrations
