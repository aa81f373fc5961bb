/*
 * Leads the user through a commission payment in five steps: choose a salesperson or supervisor,
 * mark titles to deduct, run the report, create the payable title, finish. Hooks registered in the
 * constructor load or check data as steps are entered or left, while callbacks from the embedded
 * report unlock Next or jump to the payment step. The payee codes, chosen deductions, commission
 * value and pagar_ are shared by the steps, so LimpaAssistente and InicializaAssistente must both
 * run before another payment. Once the title exists, a prefilled settlement window opens over the
 * wizard if the user holds the right.
 */
#include "payables/ui/frm_pagto_comissoes.h"

#include "framework/app/address_lookups.h"
#include "framework/app/lookup_lists.h"
#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/janela_embutida.h"
#include "payables/baixa_sessao_pagar.h"
#include "payables/tdm_pagar.h"
#include "payables/ui/frm_baixa_titulo_pg.h"
#include "payables/ui/frm_rpt_rel_comissao_cr.h"
#include "payables/ui/frm_selc_dt_venc_tit_cp.h"
#include "receivables/pagamento_comissao.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Turns a missing payables module into an error. The public constructor evaluates this before any
// part of the wizard is built, so the throw leaves nothing half made.
Tdm_pagar &moduloDoPrograma()
{
    if (Tdm_pagar *dm = dm_pagar())
        return *dm;
    throw Error(u"Módulo de contas a pagar não criado."_s);
}

db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

// One grid column: its heading, the field it reads from the deductions, and whether it is an
// amount, which gives it two decimals and right alignment.
struct ColunaDeducao {
    const char16_t *titulo;
    const char16_t *campo;
    bool valor;
};
// The order here is the grid's column order. BAIXAR must stay first, because marking, "select all"
// and the collection of the chosen rows all read and write column 0.
const ColunaDeducao kColunas[] = {
    {u"#", u"BAIXAR", false},          {u"Cliente", u"NOME_FANTASIA", false},
    {u"Título", u"TITULO", false},     {u"Parcela", u"STR_PARCELA", false},
    {u"Tipo", u"TIPO", false},         {u"Série", u"SERIE", false},
    {u"Juros", u"JUROS", true},        {u"Desconto", u"DESCONTO", true},
    {u"Vr. Parcela", u"VR_PAR_BRUTO", true}, {u"Data Emissão", u"DT_EMISSAO", false},
    {u"Data Vencimento", u"DT_VECTO", false}, {u"Observação", u"OBS", false}};

// Amounts are formatted even when null, which then read as zero. Dates are recognised by the DT_
// prefix of the field name, so a new date column needs that prefix to be shown as dd/MM/yyyy; a
// null date gives an empty cell.
QString textoCelula(const ColunaDeducao &c, const QVariant &v)
{
    if (c.valor)
        return formatFloat(u"#,##0.00"_s, v.toDouble());
    if (QString::fromUtf16(c.campo).startsWith(u"DT_"_s))
        return v.isNull() ? QString() : db::toDate(v).toString(u"dd/MM/yyyy"_s);
    return v.toString().trimmed();
}

// Brings the window it watches back to the front when another window of the program takes the
// focus; a dialog the program shows meanwhile keeps it.
class TrazDeVolta : public QObject {
public:
    // The watched window is also the parent, so the filter is destroyed with it and needs no owner
    // of its own.
    explicit TrazDeVolta(QWidget *janela) : QObject(janela), janela_(janela) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // The check waits for the next turn of the event loop, since at deactivation the newly
        // active window may not be set yet. Passing janela_ as context drops the call if the
        // window is destroyed meanwhile.
        if (objeto == janela_ && evento->type() == QEvent::WindowDeactivate)
            QTimer::singleShot(0, janela_, [j = janela_] {
                const QWidget *ativa = QApplication::activeWindow();
                // With the focus in another application activeWindow() is null, and the window
                // then stays where it is instead of stealing the focus back.
                if (j->isVisible() && ativa && ativa != j && !QApplication::activeModalWidget()) {
                    j->raise();
                    j->activateWindow();
                }
            });
        // The event is only observed, so the window still handles its own deactivation.
        return QObject::eventFilter(objeto, evento);
    }

private:
    QWidget *janela_;
};

} // namespace

TfrmPagtoComissoes::TfrmPagtoComissoes(QWidget *parent)
    : TfrmPagtoComissoes(db::TRyApplicationContext::ADOConnection(), moduloDoPrograma(), parent)
{
}

// Pages are added in the order of the step constants, because the hooks and the enabled flags
// below address them by those numbers. InicializaAssistente comes after the pages, as it touches
// widgets that paginaInicio, paginaDeducao and paginaFim create.
TfrmPagtoComissoes::TfrmPagtoComissoes(db::Database &db, Tdm_pagar &dm, QWidget *parent)
    : ui::Wizard(parent), db_(db), dm_(dm)
{
    setObjectName(u"TfrmPagtoComissoes"_s);
    setWindowTitle(Caption());
    // The wizard frees itself when closed, so it has to live on the heap and callers must not use
    // the pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setBackCaption(u"Anterior"_s);
    setDefaultNextCaption(u"Próximo"_s);
    setCancelCaption(u"Fechar"_s);
    setOption(QWizard::HaveHelpButton, true);
    setButtonText(QWizard::HelpButton, u"Ajuda"_s);
    addStep(u"Início"_s, Caption(),
            u"Escolha abaixo a quem deseja realizar o pagamento da Comissão: "_s, paginaInicio());
    addStep(u"Dedução"_s, u"Dedução"_s, u"Títulos a deduzir da comissão"_s, paginaDeducao());
    // Left empty here: entraPesquisaInfo embeds a new report window in it on each forward entry.
    paginaRelatorio_ = new QWidget;
    paginaRelatorio_->setObjectName(u"JvWizPesquisaInfo"_s);
    addStep(u"Relatório"_s, u"Comissão"_s, u"Emissão e quitação do relatório de comissões"_s,
            paginaRelatorio_);
    paginaFinanceiro_ = new QWidget;
    paginaFinanceiro_->setObjectName(u"JvWizInsereFinanceiro"_s);
    addStep(u"Financeiro"_s, u"Financeiro"_s, u"Título da comissão no Contas a Pagar"_s,
            paginaFinanceiro_);
    addStep(u"Fim"_s, u"Fim"_s, u"O que deseja fazer agora?"_s, paginaFim());
    // Finish is disabled on every step; the last page offers its own two buttons instead.
    for (int p = Inicio; p <= Fim; ++p)
        setFinishEnabled(p, false);
    setBackEnabled(Deducao, true);
    // The payment step has neither Back nor Next: entraInsereFinanceiro itself moves on to Fim, or
    // returns to the report when the payment fails.
    setBackEnabled(InsereFinanceiro, false);
    setBackEnabled(Fim, false);
    setNextEnabled(InsereFinanceiro, false);
    setNextEnabled(Fim, false);
    // Only going forward is checked, so an incomplete choice does not hold the user when leaving
    // in another direction.
    setLeaveHook(Inicio, [this](Direction d) { return d != Direction::Next || saiInicio(); });
    setEnterHook(Deducao, [this](Direction) { entraDeducao(); });
    setLeaveHook(Deducao, [this](Direction d) {
        if (d == Direction::Next)
            saiDeducao();
        return true;
    });
    // A new report only when coming forward: a jump back here after a failed payment step
    // keeps the report that started it.
    setEnterHook(PesquisaInfo, [this](Direction d) {
        if (d == Direction::Next)
            entraPesquisaInfo();
    });
    setLeaveHook(PesquisaInfo, [this](Direction d) {
        // Going back from the report drops the whole run, windows, deductions and payee included,
        // so the payee must be chosen again.
        if (d == Direction::Back) {
            LimpaAssistente();
            InicializaAssistente();
        }
        return true;
    });
    // Without a payment in progress Next passes over the payment step. pagar_ is read when the
    // target is asked for, not when this hook is registered.
    setNextTarget(PesquisaInfo, [this] { return pagar_ ? int(InsereFinanceiro) : int(Fim); });
    setEnterHook(InsereFinanceiro, [this](Direction) { entraInsereFinanceiro(); });
    // Kept as a replaceable function, so the due date can be supplied without the dialog.
    escolheVencimento = [this] { return EscolheVencimentoTituloCP(this); };
    // The question is left out in two cases: the window is already closing, or the run has reached
    // Fim and there is nothing left to abandon. Returning false keeps the wizard open with its
    // data untouched.
    onCancel = [this] {
        if (!fechando_ && currentId() != Fim &&
            !ConfirmacaoSistema(usuario().name + u", deseja encerrar o Assistente de Pagamento"
                                                 " de Comissões?"_s,
                                u"N"_s))
            return false;
        LimpaAssistente();
        return true;
    };
    InicializaAssistente();
    resize(1000, 660);
    start();
}

TfrmPagtoComissoes::~TfrmPagtoComissoes()
{
    // The report's callbacks capture this object, so its window is destroyed here, while the
    // members they use still exist.
    fechaJanelas();
}

// "Fechar" asks first (onCancel); closing the window itself does not.
void TfrmPagtoComissoes::closeEvent(QCloseEvent *event)
{
    // Set before the base handler runs, so that an onCancel reached from it does not ask for
    // confirmation.
    fechando_ = true;
    LimpaAssistente();
    ui::Wizard::closeEvent(event);
}

QString TfrmPagtoComissoes::Caption()
{
    return u":: Assistente de Pagamento de Comissões ::"_s;
}

QWidget *TfrmPagtoComissoes::paginaInicio()
{
    auto *p = new QWidget;
    p->setObjectName(u"JvWizInicio"_s);
    auto *l = new QVBoxLayout(p);
    auto *botoes = new QHBoxLayout;
    cxbtnPagtoVendedor = new QPushButton(u"Vendedor"_s, p);
    cxbtnPagtoVendedor->setObjectName(u"cxbtnPagtoVendedor"_s);
    cxbtnPagtoSupervisor = new QPushButton(u"Supervisor"_s, p);
    cxbtnPagtoSupervisor->setObjectName(u"cxbtnPagtoSupervisor"_s);
    botoes->addWidget(cxbtnPagtoVendedor);
    botoes->addWidget(cxbtnPagtoSupervisor);
    botoes->addStretch(1);
    l->addLayout(botoes);
    lblParaQual = new QLabel(u"Para qual TIPO?"_s, p);
    lblParaQual->setObjectName(u"lblParaQual"_s);
    cbbSelNome = new QComboBox(p);
    cbbSelNome->setObjectName(u"cbbSelNome"_s);
    cbbSelNome->setMinimumWidth(320);
    l->addWidget(lblParaQual);
    l->addWidget(cbbSelNome, 0, Qt::AlignLeft);
    l->addStretch(1);
    connect(cxbtnPagtoVendedor, &QPushButton::clicked, this, [this] { cxbtnPagtoVendedorClick(); });
    connect(cxbtnPagtoSupervisor, &QPushButton::clicked, this,
            [this] { cxbtnPagtoSupervisorClick(); });
    // Picking another payee reloads the deductions at once. The two fill methods block this signal
    // while they rebuild the list and call cbbSelNomeExit themselves.
    connect(cbbSelNome, &QComboBox::currentIndexChanged, this, [this] { cbbSelNomeExit(); });
    return p;
}

QWidget *TfrmPagtoComissoes::paginaDeducao()
{
    auto *p = new QWidget;
    p->setObjectName(u"JvWizDeducao"_s);
    auto *l = new QVBoxLayout(p);
    chkSelecionaTodos = new QCheckBox(u"Seleciona todos"_s, p);
    chkSelecionaTodos->setObjectName(u"chkSelecionaTodos"_s);
    l->addWidget(chkSelecionaTodos);
    wdbgrdDeducao = new QTableWidget(0, int(std::size(kColunas)), p);
    wdbgrdDeducao->setObjectName(u"wdbgrdDeducao"_s);
    QStringList titulos;
    for (const ColunaDeducao &c : kColunas)
        titulos << QString::fromUtf16(c.titulo);
    wdbgrdDeducao->setHorizontalHeaderLabels(titulos);
    wdbgrdDeducao->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wdbgrdDeducao->setSelectionBehavior(QAbstractItemView::SelectRows);
    wdbgrdDeducao->verticalHeader()->hide();
    wdbgrdDeducao->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(wdbgrdDeducao, 1);
    connect(chkSelecionaTodos, &QCheckBox::clicked, this, [this] { chkSelecionaTodosClick(); });
    // Only a double click on the mark column toggles a row; the cells themselves are not editable.
    connect(wdbgrdDeducao, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (c == 0)
            MarcaDeducao(r);
    });
    return p;
}

QWidget *TfrmPagtoComissoes::paginaFim()
{
    auto *p = new QWidget;
    p->setObjectName(u"JvWizFim"_s);
    auto *l = new QVBoxLayout(p);
    lblObrigado = new QLabel(p);
    lblObrigado->setObjectName(u"lblObrigado"_s);
    l->addWidget(lblObrigado);
    l->addWidget(new QLabel(u"O que deseja fazer agora?"_s, p));
    cxbtnVoltar = new QPushButton(u"Voltar ao início"_s, p);
    cxbtnVoltar->setObjectName(u"cxbtnVoltar"_s);
    cxbtnEncerrar = new QPushButton(u"Encerrar"_s, p);
    cxbtnEncerrar->setObjectName(u"cxbtnEncerrar"_s);
    l->addWidget(cxbtnVoltar, 0, Qt::AlignLeft);
    l->addWidget(cxbtnEncerrar, 0, Qt::AlignLeft);
    // The no-access panel of the payment step.
    pnlSemAcesso = new QWidget(p);
    pnlSemAcesso->setObjectName(u"pnlSemAcesso"_s);
    auto *s = new QVBoxLayout(pnlSemAcesso);
    s->addWidget(new QLabel(u"   Necessário acesso à rotina de \r\n        Baixa do Contas a Pagar!"_s,
                            pnlSemAcesso));
    memSemAcesso = new QPlainTextEdit(pnlSemAcesso);
    memSemAcesso->setObjectName(u"memSemAcesso"_s);
    memSemAcesso->setReadOnly(true);
    s->addWidget(memSemAcesso);
    cxButton1 = new QPushButton(u"OK"_s, pnlSemAcesso);
    cxButton1->setObjectName(u"cxButton1"_s);
    s->addWidget(cxButton1, 0, Qt::AlignRight);
    l->addWidget(pnlSemAcesso, 1);
    l->addStretch(1);
    connect(cxButton1, &QPushButton::clicked, this, [this] { pnlSemAcesso->hide(); });
    // Closing the windows comes first, so a settlement still open over the wizard goes away before
    // the first page returns.
    connect(cxbtnVoltar, &QPushButton::clicked, this, [this] {
        LimpaAssistente();
        start(Inicio);
        InicializaAssistente();
    });
    connect(cxbtnEncerrar, &QPushButton::clicked, this, [this] { cancel(); });
    return p;
}

// Puts payee, value, payment state and step locks back to their starting point. It leaves the
// deductions and open windows alone: those belong to LimpaAssistente, which is why restarts call
// both.
void TfrmPagtoComissoes::InicializaAssistente()
{
    DataVencComissao = QDate::currentDate();
    pnlSemAcesso->hide();
    lblObrigado->setText(usuario().name.trimmed().toUpper() +
                         u", obrigado por utilizar o Assistente de Pagamento de Comissões - Tarvo!"_s);
    CodVendedorSelecionado = CodSupervisorSelecionado = CodBeneficiario = 0;
    ValorComissao = 0;
    pagar_ = false;
    titulo_ = 0;
    lblParaQual->hide();
    cbbSelNome->hide();
    setStepSubtitle(Inicio, app::RetornaSaudacao(usuario().name, db_) +
                                u", seja bem vindo(a) ao Assistente de Pagamento de Comissões!"_s);
    setSkipped(Deducao, false);
    // The payment step stays skipped until previewFechado asks for it, and the report step starts
    // locked both ways until the report's callbacks open it.
    setSkipped(InsereFinanceiro, true);
    setNextEnabled(PesquisaInfo, false);
    setBackEnabled(PesquisaInfo, false);
}

void TfrmPagtoComissoes::LimpaAssistente()
{
    fechaJanelas();
    deducoes_ = db::RowSet();
    escolhidas_ = db::RowSet();
    wdbgrdDeducao->setRowCount(0);
}

// Runs on cancel, close, restart and destruction, often with nothing open. The handles are not
// reset after the delete, so they must turn null by themselves when their window dies, as a
// QPointer does.
void TfrmPagtoComissoes::fechaJanelas()
{
    if (relatorio_)
        delete relatorio_.data();
    if (baixa_)
        delete baixa_.data();
}

void TfrmPagtoComissoes::cxbtnPagtoVendedorClick()
{
    pagandoSupervisor_ = false;
    lblParaQual->setText(u"Para qual VENDEDOR?"_s);
    const auto u = usuario();
    // Without the blocker, clearing and refilling the list would fire currentIndexChanged and
    // query the deductions for intermediate selections.
    const QSignalBlocker b(cbbSelNome);
    cbbSelNome->clear();
    for (const app::LookupItem &i : app::ComboVendedoresAtivos(
             db_, app::lookupScope(db_, db::currentCompany(), u.userCode), false))
        cbbSelNome->addItem(i.text, i.code);
    // The first payee is preselected; an empty list gets -1, which leaves the text empty and makes
    // saiInicio refuse to go on.
    cbbSelNome->setCurrentIndex(cbbSelNome->count() > 0 ? 0 : -1);
    lblParaQual->show();
    cbbSelNome->show();
    cbbSelNome->setFocus();
    // Called by hand because the blocker is still active and the preselection has raised no
    // signal.
    cbbSelNomeExit();
}

void TfrmPagtoComissoes::cxbtnPagtoSupervisorClick()
{
    // Must be set before cbbSelNomeExit runs, since it decides which of the two payee codes
    // receives the number.
    pagandoSupervisor_ = true;
    lblParaQual->setText(u"Para qual SUPERVISOR?"_s);
    const auto u = usuario();
    const QSignalBlocker b(cbbSelNome);
    cbbSelNome->clear();
    for (const app::LookupItem &i : app::ComboSupervisores(
             db_, app::lookupScope(db_, db::currentCompany(), u.userCode), false))
        cbbSelNome->addItem(i.text, i.code);
    cbbSelNome->setCurrentIndex(cbbSelNome->count() > 0 ? 0 : -1);
    lblParaQual->show();
    cbbSelNome->show();
    cbbSelNome->setFocus();
    cbbSelNomeExit();
}

void TfrmPagtoComissoes::cbbSelNomeExit()
{
    // The code is the part of the text before the first hyphen: "12 - MARIA" gives 12. Text
    // without a leading number gives 0, which counts as no payee. Exactly one of the two codes can
    // be set, the other is forced to 0.
    const int codigo = cbbSelNome->currentText().section(u'-', 0, 0).trimmed().toInt();
    CodVendedorSelecionado = pagandoSupervisor_ ? 0 : codigo;
    CodSupervisorSelecionado = pagandoSupervisor_ ? codigo : 0;
    carregaDeducoes();
}

// The payee's deductions are read as soon as the payee is chosen, so that Next knows
// whether the deductions page has anything to show.
void TfrmPagtoComissoes::carregaDeducoes()
{
    deducoes_ = db::RowSet();
    // With no payee there is nothing to query, and the deductions page goes back to its unskipped
    // starting state.
    if (cbbSelNome->currentText().trimmed().isEmpty()) {
        setSkipped(Deducao, false);
        return;
    }
    try {
        deducoes_ = receivables::SP_ERP_CONS_DEDUCOES_PAGTO_COMISSOES(
            db_, db::currentCompany(),
            CodVendedorSelecionado >= 1 ? std::optional(CodVendedorSelecionado) : std::nullopt,
            CodSupervisorSelecionado >= 1 ? std::optional(CodSupervisorSelecionado)
                                          : std::nullopt);
        falhaDeducoes_.clear();
    } catch (const std::exception &e) {
        // The failure is stored rather than shown, because this runs while the user is still
        // choosing. saiInicio shows it and blocks Next; otherwise the empty result would look like
        // a payee without deductions.
        falhaDeducoes_ = u"Falha ao pesquisar as deduções da Comissão! Msg.: "_s + errorMessage(e);
    }
    setSkipped(Deducao, deducoes_.isEmpty());
}

bool TfrmPagtoComissoes::saiInicio()
{
    // isHidden tells whether the list itself was hidden, as InicializaAssistente does until a
    // payee type is picked; isVisible would also depend on the page being shown.
    if (cbbSelNome->isHidden() || cbbSelNome->currentText().trimmed().isEmpty()) {
        MensagemSistema(u"Selecionar ao menos um Vendedor ou Supervisor!"_s, u"I"_s);
        return false;
    }
    if (!falhaDeducoes_.isEmpty()) {
        MensagemSistema(falhaDeducoes_, u"E"_s);
        return false;
    }
    return true;
}

void TfrmPagtoComissoes::entraDeducao()
{
    // With a report still open the user has come back from it, so the grid keeps its rows and
    // marks.
    if (!relatorio_) {
        wdbgrdDeducao->setRowCount(0);
        chkSelecionaTodos->setChecked(false);
        for (qsizetype r = 0; r < deducoes_.size(); ++r) {
            const int linha = wdbgrdDeducao->rowCount();
            wdbgrdDeducao->insertRow(linha);
            for (int c = 0; c < int(std::size(kColunas)); ++c) {
                auto *item = new QTableWidgetItem(
                    textoCelula(kColunas[c], deducoes_.value(r, QString::fromUtf16(kColunas[c].campo))));
                if (kColunas[c].valor)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // Every cell remembers its row in deducoes_, and saiDeducao uses that index rather
                // than the grid position to find the record.
                item->setData(Qt::UserRole, int(r));
                wdbgrdDeducao->setItem(linha, c, item);
            }
        }
        wdbgrdDeducao->resizeColumnsToContents();
    }
    // The selection is emptied on every entry and rebuilt from the marks by saiDeducao, so going
    // back to the first step carries no old deductions along.
    escolhidas_ = db::RowSet();
}

void TfrmPagtoComissoes::MarcaDeducao(int linha)
{
    QTableWidgetItem *i = wdbgrdDeducao->item(linha, 0);
    // Any text other than "S" counts as unmarked, so an empty mark becomes "S" on the first double
    // click. Only the cell changes, not the record in deducoes_.
    if (i)
        i->setText(i->text() == u"S"_s ? u"N"_s : u"S"_s);
}

void TfrmPagtoComissoes::chkSelecionaTodosClick()
{
    const QString marca = chkSelecionaTodos->isChecked() ? u"S"_s : u"N"_s;
    for (int r = 0; r < wdbgrdDeducao->rowCount(); ++r)
        wdbgrdDeducao->item(r, 0)->setText(marca);
}

void TfrmPagtoComissoes::saiDeducao()
{
    escolhidas_ = db::RowSet();
    // The columns are copied even when no row is marked, so the report receives a set with known
    // fields and zero rows.
    escolhidas_.columns = deducoes_.columns;
    for (int r = 0; r < wdbgrdDeducao->rowCount(); ++r) {
        const QTableWidgetItem *i = wdbgrdDeducao->item(r, 0);
        if (i->text() == u"S"_s)
            escolhidas_.rows.append(deducoes_.rows.at(i->data(Qt::UserRole).toInt()));
    }
}

void TfrmPagtoComissoes::entraPesquisaInfo()
{
    setNextEnabled(PesquisaInfo, false);
    if (relatorio_)
        delete relatorio_.data();
    try {
        auto *r = new TfrmrptRelComissaoCR(db_, TfrmrptRelComissaoCR::Modo::Assistente);
        // Stored at once, so the handler below can destroy the window if any later step throws.
        relatorio_ = r;
        // The payment step still reads the dates and listed commissions from this window, so
        // closing it must not destroy it.
        r->setAttribute(Qt::WA_DeleteOnClose, false);
        r->DefineDeducoes(escolhidas_);
        r->CodVendedor = CodVendedorSelecionado;
        r->CodSupervisor = CodSupervisorSelecionado;
        r->pagando = pagandoSupervisor_ ? TfrmrptRelComissaoCR::Beneficiario::Supervisor
                                        : TfrmrptRelComissaoCR::Beneficiario::Vendedor;
        // The callbacks are connected before the window is embedded and shown, so nothing it
        // reports from then on is lost.
        r->ligacao.quitarMudou = [this](bool q, int b) { quitarMudou(q, b); };
        r->ligacao.previewFechado = [this](bool q) { previewFechado(q); };
        r->ligacao.voltaDeducoes = [this] { voltaDeducoes(); };
        // The value to pay comes only through this callback; it later becomes both the title's
        // value and the amount settled.
        r->ligacao.valorComissao = [this](double v) { ValorComissao = v; };
        ui::EmbutaJanelaNaPagina(*r, *paginaRelatorio_,
                                 {u"stbPrincipal"_s});
        r->MostraSoBeneficiario();
        r->show();
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao abrir formulário de Comissão do CR. \rMsg.: "_s +
                            errorMessage(e),
                        u"E"_s);
        if (relatorio_)
            delete relatorio_.data();
    }
    setBackEnabled(PesquisaInfo, false);
}

bool TfrmPagtoComissoes::parametrosCompletos()
{
    try {
        const auto p = receivables::CarregaParametrosPagamento(db_, db::currentCompany(),
                                                               pagandoSupervisor_, CodBeneficiario);
        // Missing parameters, incomplete ones and a failed query all end in false after a message,
        // so the caller needs no message of its own.
        if (p && p->completos())
            return true;
        MensagemSistema(receivables::MensagemSemParametros(usuario().nickname), u"I"_s);
    } catch (const std::exception &e) {
        MensagemSistema((pagandoSupervisor_
                             ? u"Falha ao pesquisar informações para pagamento de comissão para"
                               " o(a) SUPERVISOR(A)! \rMsg.: "_s
                             : u"Falha ao pesquisar informações para pagamento de comissão para"
                               " o(a) VENDEDOR(A)! \rMsg.: "_s) +
                            errorMessage(e),
                        u"E"_s);
    }
    return false;
}

void TfrmPagtoComissoes::quitarMudou(bool quitar, int beneficiario)
{
    if (quitar) {
        // Stored before the check, because parametrosCompletos looks the parameters up by this
        // code.
        CodBeneficiario = beneficiario;
        if (!parametrosCompletos()) {
            // The option is unticked again so that the screen agrees with the refusal, and Next
            // stays locked.
            relatorio_->cbBaixa->setChecked(false);
            setNextEnabled(PesquisaInfo, false);
            return;
        }
    }
    setNextEnabled(PesquisaInfo, quitar);
}

// A report without settlement just unlocks Next, which leads to Fim because pagar_ is still false.
// With settlement the payment step is unskipped and entered at once, and Next is locked to keep
// the user from going around it.
void TfrmPagtoComissoes::previewFechado(bool quitar)
{
    if (!quitar) {
        setNextEnabled(PesquisaInfo, true);
        return;
    }
    setNextEnabled(PesquisaInfo, false);
    pagar_ = true;
    setSkipped(InsereFinanceiro, false);
    goTo(InsereFinanceiro, false);
}

void TfrmPagtoComissoes::voltaDeducoes()
{
    // Back is enabled even when there are no deductions to return to. The user then stays on the
    // report and can use Back to start over.
    setBackEnabled(PesquisaInfo, true);
    setSkipped(Deducao, deducoes_.isEmpty());
    if (!deducoes_.isEmpty())
        goTo(Deducao, true);
}

void TfrmPagtoComissoes::entraInsereFinanceiro()
{
    // The date is asked before anything is recorded; without a chooser the local current date is
    // used.
    DataVencComissao = escolheVencimento ? escolheVencimento() : QDate::currentDate();
    setNextEnabled(InsereFinanceiro, false);
    const auto u = usuario();
    receivables::PagamentoComissao p;
    p.usuario = {db::currentCompany(), u.nickname, u.name};
    p.codUser = u.userCode;
    p.supervisor = pagandoSupervisor_;
    p.beneficiario = CodBeneficiario;
    // Period and listed commissions are taken from the report window, so it must still exist when
    // this step is entered.
    p.ini = relatorio_->wwdtpIni->date();
    p.fim = relatorio_->wwdtpFim->date();
    p.listadas = receivables::ComissoesListadas(relatorio_->comissoesListadas());
    p.deducoes = escolhidas_;
    p.valor = ValorComissao;
    p.vencimento = DataVencComissao;
    // p.quando left unset: the rule dates the payment by the server's clock.
    try {
        const receivables::TituloComissao t = receivables::PagaComissao(db_, p);
        // Kept for preencheBaixaTitulo, which rebuilds the title's instalment from these values
        // instead of reading it back.
        titulo_ = t.titulo;
        codFornTitulo_ = t.codForn;
        fpgBaixa_ = t.fpgBaixa;
        tipoTitulo_ = t.tipo;
        codDivTitulo_ = t.codDiv;
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
        // Undoes what previewFechado set, so that Next on the report leads to Fim again unless a
        // new settlement is requested.
        pagar_ = false;
        setSkipped(InsereFinanceiro, true);
        goTo(PesquisaInfo, true);
        return;
    }
    // Checked after the payment: the title already exists by now, so a user without the right
    // loses only the settlement window and is told the title number to pass on.
    const bool acesso = app::DireitosPorRotina(db_, u.userCode, db::currentCompany(),
                                               u"Contas a Pagar"_s, u"Baixa - C.P"_s)
                            .incluir;
    if (acesso) {
        preencheBaixaTitulo();
    } else {
        memSemAcesso->setPlainText(
            u.nickname + u", nesta etapa você seria redirecionado à \nTela de Baixa de Títulos do"
                         " Contas a Pagar,\n mas você não possui acesso a essa rotina!\n\n"
                         "Contate um usuário com acesso à rotina para realizar a baixa \ndo"
                         " Título nº "_s +
            QString::number(titulo_) + u"."_s);
        pnlSemAcesso->show();
    }
    goTo(Fim, false);
}

// The settlement for this payment only: no search, integration button, close, cancel, help
// or totals; the cash-and-bank integration shown; the grid's first five columns. Over the
// assistant (its place, the payment page's width, its height + 100, held to the screen),
// without border icons; it comes back to the front whenever another window of the program
// takes the focus, the assistant's buttons still answering the click ("Encerrar" and "Voltar
// ao início" close it).
void TfrmPagtoComissoes::mostraSobreOAssistente(TfrmBxTituloPg &b)
{
    for (QWidget *w : std::initializer_list<QWidget *>{
             b.findChild<QWidget *>(u"rdgTipoPagto"_s), b.btnIntegracaoCP, b.btnFechar,
             b.btnCancelar, b.btnAjuda, b.lblTotais})
        if (w)
            w->hide();
    b.pnlIntegracaoCB->show();
    b.MostraGradeResumida();
    b.setObjectName(u"FakeModal"_s);
    // Qt::Window turns the child into a window of its own. Changing the flags hides a widget, so
    // show() has to come after this.
    b.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Never narrower than its own fields.
    QRect r(mapToGlobal(QPoint(0, 0)),
            QSize(qMax(paginaFinanceiro_->width(), b.minimumSizeHint().width()), height() + 100));
    if (const QScreen *tela = screen()) {
        const QRect livre = tela->availableGeometry();
        // The size is cut to the screen first, otherwise the upper limit passed to qBound could
        // fall below the lower one. The + 1 is there because right() is the last pixel inside: on
        // a screen from 0 to 1919 a window 1000 wide may start at 920 at most.
        r.setSize(r.size().boundedTo(livre.size()));
        r.moveTopLeft({qBound(livre.left(), r.left(), livre.right() - r.width() + 1),
                       qBound(livre.top(), r.top(), livre.bottom() - r.height() + 1)});
    }
    b.setGeometry(r);
    auto *volta = new TrazDeVolta(&b);
    b.installEventFilter(volta);
    b.show();
    b.raise();
    b.activateWindow();
}

void TfrmPagtoComissoes::preencheBaixaTitulo()
{
    try {
        auto *b = new TfrmBxTituloPg(db_, dm_, this);
        baixa_ = b;
        // The window stays alive after being closed, and fechaJanelas destroys it.
        b->setAttribute(Qt::WA_DeleteOnClose, false);
        ParcelaLocalizadaCP parcela;
        parcela.codFil = codDivTitulo_;
        parcela.titulo = titulo_;
        parcela.tipo = tipoTitulo_;
        parcela.codForn = codFornTitulo_;
        parcela.nome = u"PAGAMENTO DE COMISSÃO"_s;
        parcela.parcela = 1;
        // The title's own day: the server's, as the payment step dated it.
        const QDate hoje = db::DataServidor(db_).date();
        // Issue, payment and movement share the server's day, while the due date is the one chosen
        // in the payment step.
        parcela.dtEmissao = hoje;
        parcela.dtVencto = DataVencComissao;
        parcela.flag = u"F"_s;
        parcela.valor = ValorComissao;
        b->sessao().SubstituiParcelas({parcela});
        // The amount paid equals the instalment's value, so a commission of 350.00 opens with a
        // payment of 350.00 and nothing left to pay.
        b->sessao().IncluiPagamento(
            {.codFpg = fpgBaixa_, .valorPago = ValorComissao, .dtPagto = hoje, .dtMovto = hoje});
        // The session is filled first and the screen refreshed from it before the window is shown.
        b->atualiza();
        mostraSobreOAssistente(*b);
    } catch (const std::exception &e) {
        MensagemSistema(u"Erro ao preencher a tela de baixa de títulos com as informações do"
                        " lançamento! \rMsg.: "_s +
                            errorMessage(e),
                        u"E"_s);
        // Only the half-filled window is dropped. The title stays recorded and the caller still
        // moves on to Fim.
        if (baixa_)
            delete baixa_.data();
    }
}

} // namespace tarvo::payables
