/*
 * Previews a seller's commissions by order or delivery date and can settle the open ones listed.
 * FormShow() leaves the seller unchosen, which makes actImprimirExecute() insist on an explicit
 * choice before it queries. The fetched rows feed both the settlement and the printed document,
 * and the settlement comes first so that its date can be printed. An empty result is still
 * previewed, but never settled.
 */
#include "commissions/ui/frm_rpt_rel_comissao_iv.h"

#include "commissions/comissao_liquidacao.h"
#include "commissions/relatorio_comissao_iv.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "framework/ui/window_opener.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tarvo::commissions::ui {

using namespace Qt::StringLiterals;

namespace {

// Used as object name and as the registration key, which must be identical when the instance is
// registered and removed.
const QString kClasse = u"TfrmrptRelComissaoIV"_s;

// The ids follow the order of opcoes from 0, with the first option checked. opcoes must hold at
// least one text, or there is no button 0 to check.
QButtonGroup *grupo(QWidget *parent, QVBoxLayout *destino, const QString &nome,
                    const QString &titulo, const QStringList &opcoes)
{
    auto *box = new QGroupBox(titulo, parent);
    box->setObjectName(nome);
    auto *g = new QButtonGroup(box);
    auto *l = new QHBoxLayout(box);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes[i], box);
        g->addButton(b, i);
        l->addWidget(b);
    }
    l->addStretch();
    g->button(0)->setChecked(true);
    destino->addWidget(box);
    return g;
}

QDateEdit *novaData(QWidget *parent, const QString &nome)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(nome);
    d->setCalendarPopup(true);
    d->setDisplayFormat(u"dd/MM/yyyy"_s);
    return d;
}

} // namespace

// Delegates with the application's shared connection; the second constructor takes any other one
// and keeps only a reference to it.
TfrmrptRelComissaoIV::TfrmrptRelComissaoIV(QWidget *parent)
    : TfrmrptRelComissaoIV(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptRelComissaoIV::TfrmrptRelComissaoIV(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(kClasse);
    setWindowTitle(Caption());
    // The form deletes itself on closing, and its destructor then takes it out of the
    // single-instance register.
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    tarvo::ui::registraInstanciaUnica(kClasse, this);
}

TfrmrptRelComissaoIV::~TfrmrptRelComissaoIV()
{
    tarvo::ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmrptRelComissaoIV::Caption()
{
    return u":: Comissões IV (Faturamento) ::"_s;
}

void TfrmrptRelComissaoIV::monta()
{
    // Only the form's own two date fields set the period, so the inherited ones are hidden.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    cbbVendedor = new QComboBox(body());
    cbbVendedor->setObjectName(u"cbbVendedor"_s);
    cbbVendedor->setMinimumContentsLength(28);
    dtpInicial = novaData(body(), u"dtpInicial"_s);
    dtpFinal = novaData(body(), u"dtpFinal"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Vendedor"_s, cbbVendedor);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicial);
    periodo->addWidget(dtpFinal);
    periodo->addStretch();
    form->addRow(u"Período"_s, periodo);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    rgTipoData = grupo(body(), layout, u"rgTipoData"_s, u"Tipo de Data"_s,
                       {u"Do pedido"_s, u"De entrega"_s});
    rgTipoConsulta = grupo(body(), layout, u"rgTipoConsulta"_s, u"Tipo de Consulta"_s,
                           {u"Em aberto"_s, u"Quitados"_s});
    ckbQuitar = new QCheckBox(u"Quitar Relatório"_s, body());
    ckbQuitar->setObjectName(u"ckbQuitar"_s);
    layout->addWidget(ckbQuitar);
    layout->addStretch();
    // Only id 0, "Em aberto", allows settlement. Clearing the tick matters because disabling the
    // box alone would leave it checked when "Quitados" is chosen.
    connect(rgTipoConsulta, &QButtonGroup::idClicked, this, [this](int id) {
        ckbQuitar->setEnabled(id == 0);
        if (id != 0)
            ckbQuitar->setChecked(false);
    });
}

// Runs FormShow() when the program shows the window, not when the window system restores it, so
// the filters survive minimising.
void TfrmrptRelComissaoIV::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        tarvo::ui::guarded([this] { FormShow(); });
}

void TfrmrptRelComissaoIV::FormShow()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The sellers without an "all" item, none chosen.
    PreencheComboVendedoresAtivos(db_, app::lookupScope(db_, db::currentCompany(), user.userCode),
                                  false, cbbVendedor);
    // Filling a combo can select its first item; index -1 undoes that, so no seller is taken by
    // default.
    cbbVendedor->setCurrentIndex(-1);
    // The dates start from the server's day, not from the workstation's clock.
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicial->setDate(hoje);
    dtpFinal->setDate(hoje);
}

// Returns false when the period is reversed or no seller is chosen. Past those checks it returns
// true after the preview, whether or not anything was settled.
bool TfrmrptRelComissaoIV::actImprimirExecute()
{
    if (dtpFinal->date() < dtpInicial->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpFinal->setFocus();
        return false;
    }
    if (cbbVendedor->currentIndex() < 0) {
        MensagemSistema(u"Informe o Vendedor."_s, u"I"_s);
        return false;
    }
    SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO_Args a;
    a.PCOD_EMP = db::currentCompany();
    // Ids count from 0 and the query's arguments from 1: "Do pedido" sends 1 and "De entrega"
    // sends 2, which porEntrega tests below. PTIPO_CONS is shifted in the same way.
    a.PTIPO_DATA = rgTipoData->checkedId() + 1;
    a.PDT_INI = dtpInicial->date();
    a.PDT_FIM = dtpFinal->date();
    // The code comes from the item's data, so it doesn't depend on how the text is formatted.
    a.PCOD_VEND = cbbVendedor->currentData().toInt();
    a.PTIPO_CONS = rgTipoConsulta->checkedId() + 1;
    const db::RowSet rows = SP_ERP_CONSCOMISSAOVENDAS_FATURAMENTO(db_, a);
    ImpressaoComissaoIV p;
    p.inicio = a.PDT_INI;
    p.fim = a.PDT_FIM;
    p.emissao = db::DataHoraServidor(db_);
    p.vendedor = cbbVendedor->currentText();
    p.tipoConsulta = rgTipoConsulta->checkedButton()->text();
    p.tipoData = rgTipoData->checkedButton()->text();
    p.porEntrega = a.PTIPO_DATA == 2;
    // The question comes only after the tick, the open type and the presence of rows have been
    // tested. Answering no still leads to the preview.
    if (ckbQuitar->isChecked() && a.PTIPO_CONS == 1 && !rows.isEmpty() &&
        ConfirmacaoSistema(u"Selecionado para efetuar a baixa das comissões exibidas no relatório."
                           " Deseja continuar?"_s,
                           u"S"_s)) {
        // Nothing is caught in this method: if the settlement throws, the date, the success
        // message and the preview are all skipped.
        QuitaComissoesListadas(db_, a.PCOD_EMP, RelatorioComissao::IV, PedidosListados(rows));
        // Set only after the settlement has returned, so a report that was not settled carries no
        // settlement date from here.
        p.baixadoEm = db::DataServidor(db_).date();
        MensagemSistema(u"Quitar Relatório Efetuado!"_s, u"I"_s);
    }
    report::ShowPreview(ImprimeComissaoIV(rows, p), windowTitle(), this);
    return true;
}

} // namespace tarvo::commissions::ui
