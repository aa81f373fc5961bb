/*
 * Closes a cash holder's next month in two stages, preparing and saving. Choosing a holder, after
 * its password if it has one, asks PropoeFechamentoCaixa for the period, loads the days and
 * entries and fills in a date and balance the user may change. The save checks that date again,
 * asks for confirmation and hands everything to FechaMesCaixa. proposta_ links the stages: without
 * it neither the day expansion nor the save does anything, and fecha() drops it together with the
 * grids. Changing to another branch, a failed proposal, most refusals and a finished save all lead
 * back to the unprepared state.
 */
#include "treasury/ui/frm_cx_fechamento.h"

#include "framework/app/release_password_check.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/portador_caixa.h"
#include "treasury/tdm_caixa_e_bancos.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

QTableWidget *grade(QWidget *parent, const QString &nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

QString dinheiro(const QVariant &v)
{
    return formatFloat(u"#,##0.00"_s, v.toDouble());
}

// The rows of a balance set into the grid: dates as "dd/mm/yyyy", money as "#,##0.00".
void preenche(QTableWidget *g, const db::RowSet &rows, const QStringList &colunas)
{
    // The column name decides the format: DATA is a date, a VR_ prefix means right-aligned money,
    // and anything else is trimmed text. A new money column must therefore keep the prefix.
    g->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < colunas.size(); ++c) {
            const QVariant v = rows.value(r, colunas[c]);
            QString texto;
            if (colunas[c] == u"DATA"_s)
                texto = v.toDateTime().date().toString(u"dd/MM/yyyy"_s);
            else if (colunas[c].startsWith(u"VR_"_s))
                texto = dinheiro(v);
            else
                texto = v.toString().trimmed();
            auto *item = new QTableWidgetItem(texto);
            // The first column also keeps the raw value, because the shown text has lost the time
            // and the type. wwdbgrdSldDiaExpand reads the day back from here, so DATA must stay
            // the first column of the day grid.
            if (c == 0)
                item->setData(Qt::UserRole, v);
            if (colunas[c].startsWith(u"VR_"_s))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, item);
        }
}

} // namespace

TfrmCXFechamento::TfrmCXFechamento(QWidget *parent)
    : TfrmCXFechamento(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The combos must exist before they are filled, and the branch must be selected before the holders
// are listed, since the list depends on filial(). Branch 1 is preferred, otherwise the first
// entry. Nothing is prepared yet: that waits for the user to choose a holder.
TfrmCXFechamento::TfrmCXFechamento(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmCXFechamento"_s);
    setWindowTitle(Caption());
    montaTela();
    PreencheFiliaisCaixa(db_, dblckFilial);
    const int atual = dblckFilial->findData(1);
    dblckFilial->setCurrentIndex(atual >= 0 ? atual : 0);
    PreenchePortadoresCaixa(db_, dblckPortador, filial());
}

TfrmCXFechamento::~TfrmCXFechamento() = default;

QString TfrmCXFechamento::Caption()
{
    return u" :: Fechamento do Exercício ::"_s;
}

void TfrmCXFechamento::montaTela()
{
    auto *layout = new QVBoxLayout(body());
    auto *topo = new QGridLayout;
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(u"dblckFilial"_s);
    dblckFilial->setMinimumWidth(220);
    dblckPortador = new QComboBox(body());
    dblckPortador->setObjectName(u"dblckPortador"_s);
    dblckPortador->setMinimumWidth(220);
    edtDtUltFechto = new QLineEdit(body());
    edtDtUltFechto->setObjectName(u"edtDtUltFechto"_s);
    edtDtUltFechto->setReadOnly(true);
    edtDtUltFechto->setMaximumWidth(110);
    edtVrSldUltFechto = new QLineEdit(body());
    edtVrSldUltFechto->setObjectName(u"edtVrSldUltFechto"_s);
    edtVrSldUltFechto->setReadOnly(true);
    edtVrSldUltFechto->setMaximumWidth(140);
    edtVrSldUltFechto->setAlignment(Qt::AlignRight);
    const auto rotulo = [this](const QString &texto, QWidget *buddy) {
        auto *l = new QLabel(texto, body());
        l->setBuddy(buddy);
        return l;
    };
    topo->addWidget(rotulo(u"Filial"_s, dblckFilial), 0, 0);
    topo->addWidget(dblckFilial, 1, 0);
    topo->addWidget(rotulo(u"Portador"_s, dblckPortador), 0, 1);
    topo->addWidget(dblckPortador, 1, 1);
    topo->addWidget(rotulo(u"Dt. Ult. Fechto"_s, edtDtUltFechto), 0, 2);
    topo->addWidget(edtDtUltFechto, 1, 2);
    topo->addWidget(rotulo(u"Sld. Ult. Fechto"_s, edtVrSldUltFechto), 0, 3);
    topo->addWidget(edtVrSldUltFechto, 1, 3);
    topo->setColumnStretch(4, 1);
    layout->addLayout(topo);
    senha = CriaPainelSenhaCaixa(body());
    layout->addWidget(senha.pnlSenha);
    auto *divisor = new QSplitter(Qt::Vertical, body());
    wwdbgrdSldDia = grade(divisor, u"wwdbgrdSldDia"_s,
                          {u"Data"_s, u"Entradas"_s, u"Saídas"_s, u"Saldo"_s});
    wwdbgrdSldLanc = grade(divisor, u"wwdbgrdSldLanc"_s,
                           {u"Data"_s, u"Historico"_s, u"Entradas"_s, u"Saídas"_s, u"Saldo"_s});
    wwdbgrdSldLanc->setColumnWidth(1, 360);
    divisor->addWidget(wwdbgrdSldDia);
    divisor->addWidget(wwdbgrdSldLanc);
    layout->addWidget(divisor, 1);
    auto *base = new QGridLayout;
    edtDtFechto = new QLineEdit(body());
    edtDtFechto->setObjectName(u"edtDtFechto"_s);
    // The mask takes a two-digit year, which is why the proposed date is written here as dd/MM/yy
    // while the last closing is shown with four digits.
    edtDtFechto->setInputMask(u"99/99/00;_"_s);
    edtDtFechto->setMaximumWidth(110);
    edtSldFechto = new QLineEdit(body());
    edtSldFechto->setObjectName(u"edtSldFechto"_s);
    edtSldFechto->setMaximumWidth(140);
    edtSldFechto->setAlignment(Qt::AlignRight);
    btnSalvar = new QPushButton(u"Salvar"_s, body());
    btnSalvar->setObjectName(u"btnSalvar"_s);
    base->addWidget(rotulo(u"Dt. Fechto"_s, edtDtFechto), 0, 0);
    base->addWidget(edtDtFechto, 1, 0);
    base->addWidget(rotulo(u"Sld. Fechto"_s, edtSldFechto), 0, 1);
    base->addWidget(edtSldFechto, 1, 1);
    base->addWidget(btnSalvar, 1, 2);
    base->setColumnStretch(3, 1);
    layout->addLayout(base);

    // QComboBox emits activated for a choice by the user, even of the entry already selected, but
    // not for setCurrentIndex(). The constructor and the reset after a save can thus move the
    // combos without starting a preparation or a password request.
    connect(dblckFilial, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckFilialChange(); }); });
    connect(dblckPortador, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dblckPortadorChange(); }); });
    connect(wwdbgrdSldDia, &QTableWidget::currentCellChanged, this,
            [this](int row) { ui::guarded([this, row] { wwdbgrdSldDiaExpand(row); }); });
    connect(senha.sbtOk, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(senha.edtSenha, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { sbtOkClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    addAction(actSalvar);
}

int TfrmCXFechamento::filial() const
{
    return dblckFilial->currentData().toInt();
}

int TfrmCXFechamento::portador() const
{
    return dblckPortador->currentData().toInt();
}

// The proposal goes first: emptying the day grid can change its current cell, and
// wwdbgrdSldDiaExpand then returns at once instead of querying. The two last-closing fields are
// left alone, so callers that want them empty clear them themselves.
void TfrmCXFechamento::fecha()
{
    proposta_.reset();
    wwdbgrdSldDia->setRowCount(0);
    wwdbgrdSldLanc->setRowCount(0);
    edtDtFechto->clear();
    edtSldFechto->clear();
}

// Choosing again the branch that was prepared keeps the proposal; another branch discards it,
// because its dates and balance belong to filialPreparada_. The holder list is refilled in both
// cases.
void TfrmCXFechamento::dblckFilialChange()
{
    if (proposta_ && filial() != filialPreparada_) {
        edtDtUltFechto->clear();
        edtVrSldUltFechto->clear();
        fecha();
    }
    PreenchePortadoresCaixa(db_, dblckPortador, filial());
}

void TfrmCXFechamento::dblckPortadorChange()
{
    if (filial() <= 0 || portador() <= 0) {
        MensagemSistema(u"Os campos Filial e Portador são obrigatórios!"_s, u"I"_s);
        return;
    }
    const int company = db::currentCompany();
    // The password is asked at every choice of a holder that has one.
    const bool verificado = portadorVerificado_ == portador();
    // The verification is used up by one call. For holder 7 with a password, the first choice
    // finds 0 and shows the panel; sbtOkClick stores 7 and calls again, which passes and resets it
    // to 0, so the next choice of 7 asks anew.
    portadorVerificado_ = 0;
    if (!verificado && PortadorTemSenha(db_, company, filial(), portador())) {
        // The former holder's figures are removed before the password is asked, so nothing can be
        // saved while the panel is waiting.
        fecha();
        senha.edtSenha->clear();
        senha.pnlSenha->show();
        senha.edtSenha->setFocus();
        return;
    }
    // Cleared ahead of the proposal, so that a failure does not leave the former holder's last
    // closing on the screen.
    edtDtUltFechto->clear();
    edtVrSldUltFechto->clear();
    PropostaFechamento p;
    try {
        p = PropoeFechamentoCaixa(db_, company, filial(), portador());
    } catch (const Error &e) {
        fecha();
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    edtDtUltFechto->setText(p.d0.toString(u"dd/MM/yyyy"_s));
    edtVrSldUltFechto->setText(dinheiro(p.saldoUltimo));
    // PTIPO 1 returns one balance row per day of the proposed period; wwdbgrdSldDiaExpand uses 2
    // for the single entries.
    const db::RowSet dias = SP_ERP_CONSCXMOVIMSALDO(
        db_, {.PCOD_EMP = company, .PCOD_FIL = filial(), .PCOD_PORT = portador(),
              .PDT_INI = p.d0.startOfDay(), .PDT_FIM = p.d1.startOfDay(), .PTIPO = 1});
    // Stored after the query, so an error there does not put the new proposal in force, and before
    // the expansion below, which does nothing without one.
    proposta_ = p;
    filialPreparada_ = filial();
    {
        // proposta_ is already set here, so a change of the current cell during the filling would
        // query entries for a grid that is half old and half new. The first day is expanded
        // explicitly afterwards; -1 just empties the entries grid.
        const QSignalBlocker quieto(wwdbgrdSldDia);
        preenche(wwdbgrdSldDia, dias, {u"DATA"_s, u"VR_ENTRADA"_s, u"VR_SAIDA"_s, u"VR_SALDO"_s});
    }
    wwdbgrdSldDiaExpand(dias.isEmpty() ? -1 : 0);
    edtDtFechto->setText(p.d1.toString(u"dd/MM/yy"_s));
    // The balance at the end of the last day, or the last closing's when no day moved.
    edtSldFechto->setText(dinheiro(dias.isEmpty() ? p.saldoUltimo
                                                  : dias.value(dias.size() - 1, u"VR_SALDO"_s)
                                                        .toDouble()));
}

// The entries grid is emptied before the checks, so a row outside the grid leaves it blank instead
// of showing another day's entries. The same day is passed as start and end of the period.
void TfrmCXFechamento::wwdbgrdSldDiaExpand(int row)
{
    wwdbgrdSldLanc->setRowCount(0);
    if (!proposta_ || row < 0 || row >= wwdbgrdSldDia->rowCount())
        return;
    const QDateTime dia = wwdbgrdSldDia->item(row, 0)->data(Qt::UserRole).toDateTime();
    const db::RowSet lancamentos = SP_ERP_CONSCXMOVIMSALDO(
        db_, {.PCOD_EMP = db::currentCompany(), .PCOD_FIL = filial(), .PCOD_PORT = portador(),
              .PDT_INI = dia, .PDT_FIM = dia, .PTIPO = 2});
    preenche(wwdbgrdSldLanc, lancamentos,
             {u"DATA"_s, u"HISTORICO"_s, u"VR_ENTRADA"_s, u"VR_SAIDA"_s, u"VR_SALDO"_s});
}

// The panel is hidden and the typed password erased whatever the result, so after a refusal the
// holder has to be chosen again. When granted, portadorVerificado_ must be set before
// dblckPortadorChange() runs, or that call would ask for the password once more.
void TfrmCXFechamento::sbtOkClick()
{
    if (dblckPortador->count() <= 1) {
        MensagemSistema(u"Selecione o portador"_s, u"I"_s);
        return;
    }
    const app::ResultadoLiberacao r =
        VerificaSenhaPortador(db_, db::currentCompany(), filial(), portador(),
                              senha.edtSenha->text(),
                              u"(portador %1 no fechamento do caixa)"_s.arg(portador()));
    senha.pnlSenha->hide();
    senha.edtSenha->clear();
    if (r != app::ResultadoLiberacao::Concedida)
        return;
    portadorVerificado_ = portador();
    dblckPortadorChange();
}

void TfrmCXFechamento::actSalvarExecute()
{
    if (!proposta_)
        return;
    const int company = db::currentCompany();
    const std::optional<QDate> data = lerDataBR(edtDtFechto->text());
    const double saldo = TextoParaValor(edtSldFechto->text());
    // Text that cannot be read as a date becomes an invalid QDate and goes to
    // RecusaFechamentoCaixa like any other date.
    const QDate dia = data.value_or(QDate());
    if (const QString recusa = RecusaFechamentoCaixa(db_, company, filial(), portador(), dia);
        !recusa.isEmpty()) {
        // Only the server clock's refusal leaves the prepared row: it passes later on.
        if (!recusa.startsWith(u"Este fechamento só poderá ocorrer após"_s))
            fecha();
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Tem certeza que deseja realizar este fechamento ?"_s, u"S"_s))
        return;
    // An error leaves the proposal, date and balance in place, so the user can try the save again.
    try {
        FechaMesCaixa(db_, company, filial(), portador(), dia, saldo, NomeUsuarioCaixa());
    } catch (const Error &e) {
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    MensagemSistema(u"Fechamento do mês "_s + dia.toString(u"MM"_s) + u" realizado com sucesso!"_s,
                    u"I"_s);
    // This does not emit activated, so the fields and the proposal are cleared by hand here.
    dblckPortador->setCurrentIndex(0);
    edtDtUltFechto->clear();
    edtVrSldUltFechto->clear();
    fecha();
}

} // namespace tarvo::treasury
