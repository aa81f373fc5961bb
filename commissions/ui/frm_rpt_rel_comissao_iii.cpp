/*
 * Gathers the filters of the commission report, runs the liquidation query, optionally settles the
 * listed orders and previews the result. Two handlers keep dependent controls consistent: the
 * supervisor narrows the sellers and decides whether grouping may be chosen, and the query type
 * decides whether settlement may be ticked. actImprimirExecute() relies on those states, then
 * works in a fixed order: check, query, settle, build the document, preview. Settlement uses the
 * rows already fetched, so the printed list and the settled orders come from the same result.
 */
#include "commissions/ui/frm_rpt_rel_comissao_iii.h"

#include "commissions/comissao_liquidacao.h"
#include "commissions/relatorio_comissao_iii.h"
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

// Key of the single-instance registration; the constructor and destructor must pass the same text.
const QString kClasse = u"TfrmrptRelComissaoIII"_s;

int codigoDaLinha(const QString &linha)
{
    return linha.section(u'-', 0, 0).trimmed().toInt();
}

// Each button's id is its place in opcoes, counted from 0, and the first starts checked. The list
// must not be empty. The box is the parent of the buttons, which monta() and cbbSupervisorChange()
// use to enable or disable a whole group.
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

int usuarioAtual()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.userCode;
}

} // namespace

// Uses the application's shared connection; the other constructor lets the caller supply one,
// which must outlive the form because only a reference is kept.
TfrmrptRelComissaoIII::TfrmrptRelComissaoIII(QWidget *parent)
    : TfrmrptRelComissaoIII(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmrptRelComissaoIII::TfrmrptRelComissaoIII(db::Database &db, QWidget *parent)
    : TfrmTempRel(parent), db_(db)
{
    setObjectName(kClasse);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    monta();
    tarvo::ui::registraInstanciaUnica(kClasse, this);
}

TfrmrptRelComissaoIII::~TfrmrptRelComissaoIII()
{
    tarvo::ui::retiraInstanciaUnica(kClasse, this);
}

QString TfrmrptRelComissaoIII::Caption()
{
    return u":: Comissões III (Liquidação) ::"_s;
}

void TfrmrptRelComissaoIII::monta()
{
    // The base form's own date fields are hidden; the period comes from dtpInicial and dtpFinal.
    for (QWidget *w : {static_cast<QWidget *>(lblDtIni), static_cast<QWidget *>(lblDtFim),
                       static_cast<QWidget *>(mskDtIni), static_cast<QWidget *>(mskDtFim)})
        w->hide();
    auto combo = [this](const QString &nome) {
        auto *c = new QComboBox(body());
        c->setObjectName(nome);
        c->setMinimumContentsLength(28);
        return c;
    };
    cbbFilial = combo(u"cbbFilial"_s);
    cbbVendedor = combo(u"cbbVendedor"_s);
    cbbSupervisor = combo(u"cbbSupervisor"_s);
    cbbTipoDocto = combo(u"cbbTipoDocto"_s);
    // This list is fixed and FormShow() only resets its selection. The leading numbers are what
    // the query receives: 0, 1 or 2.
    cbbTipoDocto->addItems({u"000-TODOS"_s, u"001-NF"_s, u"002-PD"_s});
    dtpInicial = novaData(body(), u"dtpInicial"_s);
    dtpFinal = novaData(body(), u"dtpFinal"_s);
    auto *form = new QFormLayout;
    form->addRow(u"Filial"_s, cbbFilial);
    form->addRow(u"Vendedor"_s, cbbVendedor);
    form->addRow(u"Supervisor"_s, cbbSupervisor);
    form->addRow(u"Tipo Docto"_s, cbbTipoDocto);
    auto *periodo = new QHBoxLayout;
    periodo->addWidget(dtpInicial);
    periodo->addWidget(dtpFinal);
    periodo->addStretch();
    form->addRow(u"Período"_s, periodo);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(form);
    rgTipoConsulta = grupo(body(), layout, u"rgTipoConsulta"_s, u"Tipo de Consulta"_s,
                           {u"Em aberto"_s, u"Quitados"_s});
    rgOrdenacao = grupo(body(), layout, u"rgOrdenacao"_s, u"Ordenação"_s,
                        {u"Por Emissão"_s, u"Por Liquidação"_s, u"Por Entrega"_s});
    rgTipoImpressao = grupo(body(), layout, u"rgTipoImpressao"_s, u"Tipo de Impressão"_s,
                            {u"Sintético (por percentual)"_s, u"Analítico (destaca produtos)"_s});
    rgAgrupar = grupo(body(), layout, u"rgAgrupar"_s, u"Agupar Vendedores"_s,
                      {u"Sim"_s, u"Não"_s});
    // Grouping starts at "Não", overriding the default of grupo(), and stays disabled until
    // cbbSupervisorChange() finds a supervisor with a percentage. The button's parent is the group
    // box, so both options are disabled together.
    rgAgrupar->button(1)->setChecked(true);
    rgAgrupar->button(0)->parentWidget()->setEnabled(false);
    ckbQuitar = new QCheckBox(u"Quitar Relatório (Emissão Recibo)"_s, body());
    ckbQuitar->setObjectName(u"ckbQuitar"_s);
    layout->addWidget(ckbQuitar);
    layout->addStretch();
    // activated and idClicked fire on user action only. Filling the combos or setting an index in
    // FormShow() therefore doesn't run these handlers.
    connect(cbbSupervisor, &QComboBox::activated, this,
            [this] { tarvo::ui::guarded([this] { cbbSupervisorChange(); }); });
    connect(rgTipoConsulta, &QButtonGroup::idClicked, this,
            [this] { tarvo::ui::guarded([this] { rgTipoConsultaChange(); }); });
}

// Spontaneous show events come from the window system, for instance on restoring a minimised
// window; reloading then would lose the chosen filters.
void TfrmrptRelComissaoIII::showEvent(QShowEvent *event)
{
    TfrmTempRel::showEvent(event);
    if (!event->spontaneous())
        tarvo::ui::guarded([this] { FormShow(); });
}

void TfrmrptRelComissaoIII::FormShow()
{
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    PreencheComboFiliais(db_, scope, true, cbbFilial);
    PreencheComboVendedoresAtivos(db_, scope, true, cbbVendedor);
    PreencheComboSupervisores(db_, scope, true, cbbSupervisor);
    // An empty list gets index -1, whose empty text codigoDaLinha() reads as 0.
    for (QComboBox *c : {cbbFilial, cbbVendedor, cbbSupervisor, cbbTipoDocto})
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    const QDate hoje = db::DataServidor(db_).date();
    dtpInicial->setDate(hoje);
    dtpFinal->setDate(hoje);
}

// Refills the sellers for the chosen supervisor, or with all active ones when the code is 0, then
// decides whether grouping is available. The seller chosen before is lost, as the refilled list
// goes back to its first item.
void TfrmrptRelComissaoIII::cbbSupervisorChange()
{
    const int supervisor = codigoDaLinha(cbbSupervisor->currentText());
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), usuarioAtual());
    if (supervisor == 0)
        PreencheComboVendedoresAtivos(db_, scope, true, cbbVendedor);
    else
        PreencheComboVendedoresAtivosSupervisor(db_, scope, supervisor, true, cbbVendedor);
    cbbVendedor->setCurrentIndex(cbbVendedor->count() > 0 ? 0 : -1);
    // The test on the code comes first, so no percentage is looked up when no supervisor is
    // chosen.
    const bool comPercentual =
        supervisor != 0 && PercentualSupervisor(db_, db::currentCompany(), supervisor) != 0;
    rgAgrupar->button(0)->parentWidget()->setEnabled(comPercentual);
    // Disabling the box doesn't change what is checked. Without going back to "Não", a "Sim" left
    // from another supervisor would still be read at printing.
    if (!comPercentual)
        rgAgrupar->button(1)->setChecked(true);
}

// Settlement applies to open commissions only. The tick is removed as well as disabled, because a
// disabled check box still reports itself as checked.
void TfrmrptRelComissaoIII::rgTipoConsultaChange()
{
    const bool quitados = rgTipoConsulta->checkedId() == 1;
    ckbQuitar->setEnabled(!quitados);
    if (quitados)
        ckbQuitar->setChecked(false);
}

// Returns true once the preview has been shown, and false when a check, the query or the
// settlement stops it. Declining the settlement question doesn't stop it: the report is then shown
// without settling.
bool TfrmrptRelComissaoIII::actImprimirExecute()
{
    if (dtpFinal->date() < dtpInicial->date()) {
        MensagemSistema(u"Data inicial maior que a final!"_s, u"I"_s);
        dtpFinal->setFocus();
        return false;
    }
    const int vendedor = codigoDaLinha(cbbVendedor->currentText());
    // Code 0 stands for all sellers, which is refused only when settlement is ticked; a plain
    // report may cover them all.
    if (ckbQuitar->isChecked() && vendedor == 0) {
        MensagemSistema(u"Necessário escolher o vendedor para QUITAR o relatório!"_s, u"I"_s);
        return false;
    }
    SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO_Args a;
    a.PCOD_EMP = db::currentCompany();
    a.PCOD_DIV = codigoDaLinha(cbbFilial->currentText());
    a.PDT_INI = dtpInicial->date();
    a.PDT_FIM = dtpFinal->date();
    a.PCOD_VEND = vendedor;
    // Button ids count from 0 while these arguments count from 1: "Quitados" has id 1 and sends 2,
    // "Por Entrega" has id 2 and sends 3.
    a.PTIPO_CONS = rgTipoConsulta->checkedId() + 1;
    a.PORDENACAO = rgOrdenacao->checkedId() + 1;
    a.PTIPO_EMI = rgTipoImpressao->checkedId() + 1;
    a.PTIPO_DOCTO = codigoDaLinha(cbbTipoDocto->currentText());
    a.PSUPERVISOR = codigoDaLinha(cbbSupervisor->currentText());
    db::RowSet rows;
    try {
        rows = SP_ERP_CONSCOMISSAOVENDAS_LIQUIDACAO(db_, a);
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar comissão!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return false;
    }
    // Stops here so that neither the settlement question nor an empty preview appears.
    if (rows.isEmpty()) {
        MensagemSistema(u"Não existem dados a serem impressos!"_s, u"I"_s);
        return false;
    }
    ImpressaoComissaoIII p;
    p.inicio = a.PDT_INI;
    p.fim = a.PDT_FIM;
    p.emissao = db::DataHoraServidor(db_);
    p.filial = cbbFilial->currentText();
    p.tipoConsulta = rgTipoConsulta->checkedButton()->text();
    p.supervisor = cbbSupervisor->currentText();
    p.vendedor = cbbVendedor->currentText();
    p.ordenacao = rgOrdenacao->checkedButton()->text();
    p.tipoDocumento = cbbTipoDocto->currentText();
    // Compared with the shifted values: 3 is "Por Entrega" and 2 is "Analítico".
    p.porEntrega = a.PORDENACAO == 3;
    p.analitico = a.PTIPO_EMI == 2;
    // Grouping needs three things: a chosen supervisor, a percentage above zero in the first row,
    // and "Sim", whose id is 0. The rows are known not to be empty here.
    p.agruparVendedores = a.PSUPERVISOR != 0 && rows.value(0, u"PERC_COM_SUP"_s).toDouble() > 0 &&
                          rgAgrupar->checkedId() == 0;
    std::tie(p.empresa, p.cidade) = EmpresaCidadeRecibo(db_, a.PCOD_EMP);
    // The question is asked last, after the tick and the query type have been tested, so it
    // appears only when a settlement can follow.
    if (ckbQuitar->isChecked() && a.PTIPO_CONS == 1 &&
        ConfirmacaoSistema(u"Selecionado para efetuar a baixa das comissões exibidas no relatório."
                           " Deseja continuar?"_s,
                           u"S"_s)) {
        try {
            // Receives the orders taken from the fetched rows rather than the filters, so orders
            // that entered the period since the query are not settled. The result must be in p
            // before the document is built from it.
            p.quitados = QuitaComissoesListadas(db_, a.PCOD_EMP, RelatorioComissao::III,
                                                PedidosListados(rows));
        } catch (const std::exception &e) {
            // A failed settlement ends the method without a preview.
            MensagemSistema(u"ERRO ao QUITAR o relatório!\rMsg.Original: "_s +
                                QString::fromUtf8(e.what()),
                            u"E"_s);
            return false;
        }
        MensagemSistema(u"Quitação do relatório efetuado com sucesso!"_s, u"I"_s);
    }
    p.supervisorCodigo = a.PSUPERVISOR;
    // The supervisor part works on the same document after the main one, so both reach a single
    // preview.
    report::Document doc = ImprimeComissaoIII(rows, p);
    ImprimeSupervisorIII(doc, rows, p);
    report::ShowPreview(doc, windowTitle(), this);
    return true;
}

} // namespace tarvo::commissions::ui
