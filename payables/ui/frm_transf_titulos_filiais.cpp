/*
 * Lets the user choose a source and a destination branch, tick instalments and send the ticked
 * ones. CarregaParcelas fills parcelas_, the list the window works on: mostraLinhas draws it with
 * grid row r standing for parcelas_[r], MarcaLinha changes a tick in list and grid together, and
 * btnEnviarDadosClick hands the list to TransfereParcelasJob and redraws it to show the logs. A
 * choice of branch by the user reloads the list and drops the ticks. A finished send locks the
 * send button until the next reload.
 */
#include "payables/ui/frm_transf_titulos_filiais.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/grid_defaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Column titles in the order of the values in celulas, 15 titles for 15 cells. A column added or
// moved here must be added or moved there too, and mostraLinhas knows the two amount columns by
// their numbers, 6 and 7.
const QStringList &titulosGrade()
{
    static const QStringList t{u"#"_s,           u"Data"_s,        u"Título"_s,
                               u"Doc."_s,        u"Parcela"_s,     u"Data Vencto."_s,
                               u"Valor"_s,       u"Valor Pago"_s,  u"Data Pagto."_s,
                               u"Forn./Desp."_s, u"Descrição"_s,   u"Centro de Custo"_s,
                               u"Conta de Resultado"_s, u"Histórico Padrão"_s, u"Log de Envio"_s};
    return t;
}

// A null or invalid date becomes an empty cell, so an instalment without a payment date shows
// nothing in that column.
QString data(const QDate &d)
{
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

// Builds the texts of one row. The tick is the text S or N rather than a check box, and that first
// cell is the one MarcaLinha rewrites later.
QStringList celulas(const ParcelaTransferir &p)
{
    return {p.seleciona ? u"S"_s : u"N"_s,
            data(p.DT_EMISSAO),
            QString::number(p.TITULO),
            p.DOC.toString(),
            QString::number(p.PARCELA),
            data(p.DT_VENCTO),
            formatFloat(u"#,##0.00"_s, p.VR_PARCELA),
            formatFloat(u"#,##0.00"_s, p.VR_PAGO),
            data(p.DT_PAGTO),
            QString::number(p.COD_FORN),
            p.DESCRICAO,
            p.COD_CUSTOS.toString(),
            p.CONTA_RESULTADO_RED.toString(),
            p.COD_HIST_PADRAO.toString(),
            p.LOG};
}

} // namespace

TfrmTransfTitulosFiliais::TfrmTransfTitulosFiliais(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"TfrmTransfTitulosFiliais"_s);
    setWindowTitle(Caption());
    auto *corpo = new QVBoxLayout(body());
    auto *topo = new QGridLayout;
    cbbFilialOrigem = new QComboBox(body());
    cbbFilialOrigem->setObjectName(u"cbbFilialOrigem"_s);
    cbbFilialOrigem->setMinimumWidth(260);
    dblckFilialDestino = new QComboBox(body());
    dblckFilialDestino->setObjectName(u"dblckFilialDestino"_s);
    dblckFilialDestino->setMinimumWidth(260);
    topo->addWidget(new QLabel(u"Filial Origem"_s, body()), 0, 0);
    topo->addWidget(cbbFilialOrigem, 1, 0);
    topo->addWidget(new QLabel(u"Filial Destino"_s, body()), 0, 1);
    topo->addWidget(dblckFilialDestino, 1, 1);
    chkSelecionaTodos = new QCheckBox(u"Seleciona todos"_s, body());
    chkSelecionaTodos->setObjectName(u"chkSelecionaTodos"_s);
    topo->addWidget(chkSelecionaTodos, 1, 2);
    btnEnviarDados = new QPushButton(u"Enviar dados"_s, body());
    btnEnviarDados->setObjectName(u"btnEnviarDados"_s);
    topo->addWidget(btnEnviarDados, 1, 3);
    topo->setColumnStretch(4, 1);
    corpo->addLayout(topo);
    wwdbgdParcelas = new QTableWidget(0, int(titulosGrade().size()), body());
    wwdbgdParcelas->setObjectName(u"wwdbgdParcelas"_s);
    wwdbgdParcelas->setHorizontalHeaderLabels(titulosGrade());
    wwdbgdParcelas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    wwdbgdParcelas->verticalHeader()->hide();
    // The instalments' many columns scroll: the window stays beside the main tree.
    ui::scrollsInsteadOfGrowing(wwdbgdParcelas);
    corpo->addWidget(wwdbgdParcelas, 1);
    cxpgbEnviar = new QProgressBar(body());
    cxpgbEnviar->setObjectName(u"cxpgbEnviar"_s);
    corpo->addWidget(cxpgbEnviar);
    auto *rodape = new QGridLayout;
    lblQtdTitulos = new QLabel(body());
    lblValorTotal = new QLabel(body());
    lblValorPago = new QLabel(body());
    lblOk = new QLabel(body());
    lblOk->setObjectName(u"lblOk"_s);
    lblOk->setStyleSheet(u"color: green; font-weight: bold"_s);
    lblErro = new QLabel(body());
    lblErro->setObjectName(u"lblErro"_s);
    lblErro->setStyleSheet(u"color: red; font-weight: bold"_s);
    rodape->addWidget(lblQtdTitulos, 0, 0);
    rodape->addWidget(lblValorTotal, 0, 1);
    rodape->addWidget(lblValorPago, 0, 2);
    rodape->addWidget(lblOk, 1, 0, 1, 2);
    rodape->addWidget(lblErro, 1, 2, 1, 2);
    corpo->addLayout(rodape);
    // activated fires on a choice by the user and not on changes made by code, so FormShow can
    // fill both boxes without loading the list halfway; it calls CarregaParcelas itself at the
    // end.
    connect(cbbFilialOrigem, &QComboBox::activated, this, [this] { CarregaParcelas(); });
    connect(dblckFilialDestino, &QComboBox::activated, this, [this] { CarregaParcelas(); });
    // clicked, unlike toggled, isn't emitted by setChecked, so the reset in CarregaParcelas
    // doesn't run over the rows of the previous list.
    connect(chkSelecionaTodos, &QCheckBox::clicked, this, [this] { chkSelecionaTodosClick(); });
    connect(btnEnviarDados, &QPushButton::clicked, this, [this] { btnEnviarDadosClick(); });
    // A double click in column 0 flips that row's tick; the cells themselves aren't editable.
    connect(wwdbgdParcelas, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        if (c == 0 && r < parcelas_.size())
            MarcaLinha(r, !parcelas_[r].seleciona);
    });
    resize(1100, 600);
}

QString TfrmTransfTitulosFiliais::Caption()
{
    return u":: Transferência de Títulos/Parcelas entre Filiais ::"_s;
}

// Runs FormShow on the first showing made by the program. Spontaneous events come from the window
// system, for instance when a minimised window is restored, and must not reload the list and lose
// the ticks. mostrada_ is set before the call, so a FormShow that fails isn't repeated at the next
// showing. The exception becomes a message here because Qt doesn't support exceptions leaving an
// event handler.
void TfrmTransfTitulosFiliais::showEvent(QShowEvent *event)
{
    TfrmTempNewForm::showEvent(event);
    if (!event->spontaneous() && !mostrada_) {
        mostrada_ = true;
        try {
            FormShow();
        } catch (const std::exception &e) {
            MensagemSistema(errorMessage(e), u"E"_s);
        }
    }
}

void TfrmTransfTitulosFiliais::FormShow()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    const app::LookupScope scope = app::lookupScope(db_, db::currentCompany(), u.userCode);
    cbbFilialOrigem->clear();
    for (const app::LookupItem &i : app::ComboFiliais(db_, scope, false))
        cbbFilialOrigem->addItem(i.text, i.code);
    // With no branch to offer the index is -1; the box's text is then empty and codigoDoCombo
    // yields 0.
    cbbFilialOrigem->setCurrentIndex(cbbFilialOrigem->count() > 0 ? 0 : -1);
    dblckFilialDestino->clear();
    app::LookupScope todas = scope;
    // The destination list uses a copy of the scope with habVisFil emptied, so the scope behind
    // the source list keeps its value.
    todas.habVisFil.clear();
    for (const app::LookupItem &i : app::ComboFiliais(db_, todas, false))
        dblckFilialDestino->addItem(i.text, i.code);
    // Branch 1 is preselected when the list has it, otherwise the first entry, otherwise none.
    const int um = dblckFilialDestino->findData(1);
    dblckFilialDestino->setCurrentIndex(um >= 0 ? um : (dblckFilialDestino->count() > 0 ? 0 : -1));
    CarregaParcelas();
}

// Reads the code from the text before the first hyphen: "12 - Centro" gives 12, while an empty box
// or a text that doesn't start with a number gives 0. This relies on ComboFiliais putting the code
// first in the item text.
int TfrmTransfTitulosFiliais::codigoDoCombo(const QComboBox *combo) const
{
    return combo->currentText().section(u'-', 0, 0).trimmed().toInt();
}

// Replaces parcelas_ for the chosen pair of branches and takes the window back to its state before
// a send, so ticks and logs of the old list are gone. The totals cover the whole list, ticked or
// not: instalments of 100 and 50 with 100 and 40 paid show 150 and 140.
void TfrmTransfTitulosFiliais::CarregaParcelas()
{
    lblOk->hide();
    lblErro->hide();
    chkSelecionaTodos->setChecked(false);
    cxpgbEnviar->setValue(0);
    parcelas_ = CarregaParcelasTransferir(db_, db::currentCompany(),
                                          codigoDoCombo(cbbFilialOrigem),
                                          codigoDoCombo(dblckFilialDestino));
    double total = 0, pago = 0;
    for (const ParcelaTransferir &p : std::as_const(parcelas_)) {
        total += p.VR_PARCELA;
        pago += p.VR_PAGO;
    }
    lblQtdTitulos->setText(u"Qtd. de Títulos: "_s + QString::number(parcelas_.size()));
    lblValorTotal->setText(u"Valor Total: R$ "_s + formatFloat(total, 2, false));
    lblValorPago->setText(u"Valor Total Pago: R$ "_s + formatFloat(pago, 2, false));
    mostraLinhas();
    // Lifts the lock that a finished send leaves on the button.
    btnEnviarDados->setEnabled(true);
}

// Rebuilds the cells from parcelas_, so it has to run after the list is replaced and after a send
// has written logs. setItem gives the new item to the table, which deletes the one it replaces.
void TfrmTransfTitulosFiliais::mostraLinhas()
{
    wwdbgdParcelas->setRowCount(int(parcelas_.size()));
    for (int r = 0; r < parcelas_.size(); ++r) {
        // The log texts compared below must match what the transfer writes letter for letter, or
        // the row loses its colour. The red cases are tested first and win over green. Without a
        // match the colour stays invalid and the cells keep the grid's own text colour.
        const ParcelaTransferir &p = parcelas_[r];
        const QStringList c = celulas(p);
        // Red: a check failed or the instalment is already there; green: sent.
        const QColor cor = p.falhouVerificacao() ||
                                   p.LOG == u"Parcela já existente na base de destino!"_s
                               ? QColor(Qt::red)
                           : p.LOG == u"Integrado com sucesso!"_s ? QColor(0, 128, 0)
                                                                  : QColor();
        for (int i = 0; i < c.size(); ++i) {
            auto *item = new QTableWidgetItem(c[i]);
            if (cor.isValid())
                item->setForeground(cor);
            if (i == 6 || i == 7)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            wwdbgdParcelas->setItem(r, i, item);
        }
    }
    wwdbgdParcelas->resizeColumnsToContents();
}

// Keeps the list and the visible cell in step. linha must be an index of parcelas_ whose cells
// mostraLinhas has already created.
void TfrmTransfTitulosFiliais::MarcaLinha(int linha, bool marcar)
{
    parcelas_[linha].seleciona = marcar;
    wwdbgdParcelas->item(linha, 0)->setText(marcar ? u"S"_s : u"N"_s);
}

void TfrmTransfTitulosFiliais::chkSelecionaTodosClick()
{
    // The box's new state goes to the rows one by one, overwriting ticks set by hand.
    for (int r = 0; r < parcelas_.size(); ++r)
        MarcaLinha(r, chkSelecionaTodos->isChecked());
    wwdbgdParcelas->setCurrentCell(0, 0);
}

// An empty list and a list without ticks are turned away before the question is asked. The job
// gets the whole list, ticked or not; the outcome comes back in r and in the rows' logs.
void TfrmTransfTitulosFiliais::btnEnviarDadosClick()
{
    if (parcelas_.isEmpty()) {
        MensagemSistema(u"Não há parcelas disponíveis para transferência!"_s, u"I"_s);
        return;
    }
    if (std::none_of(parcelas_.cbegin(), parcelas_.cend(),
                     [](const ParcelaTransferir &p) { return p.seleciona; })) {
        MensagemSistema(u"Não há parcelas selecionadas para integração!"_s, u"I"_s);
        return;
    }
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    if (!ConfirmacaoSistema(u.name + u", deseja realmente fazer a integração das parcelas"
                                     " selecionadas?"_s,
                            u"S"_s))
        return;
    stbPainel0->setText(u"Iniciando conexão..."_s);
    ResultadoTransferencia r;
    try {
        // The destination read here is the one parcelas_ was loaded for, because a choice in that
        // box reloads the list.
        r = TransfereParcelasJob(db_,
                                 {.empresa = db::currentCompany(),
                                  .filialDestino = codigoDoCombo(dblckFilialDestino),
                                  .usuario = u.userCode,
                                  .nomeUsuario = u.name},
                                 parcelas_);
    } catch (const std::exception &e) {
        // The grid is redrawn on failure too, so logs already written to the rows can be seen. The
        // button isn't locked on this path.
        mostraLinhas();
        stbPainel0->setText(u"Erro!"_s);
        MensagemSistema(errorMessage(e), u"E"_s);
        return;
    }
    // The bar goes from 0 to full once the run is over. parcelas_ can't be empty here, so the
    // maximum is above 0; a range of 0 to 0 would turn it into a busy indicator.
    cxpgbEnviar->setMaximum(int(parcelas_.size()));
    cxpgbEnviar->setValue(int(parcelas_.size()));
    mostraLinhas();
    lblOk->setText(TextoEnviadas(r.enviadas));
    lblOk->setVisible(r.enviadas > 0);
    lblErro->setText(TextoNaoEnviadas(r.naoEnviadas));
    lblErro->setVisible(r.naoEnviadas > 0);
    stbPainel0->setText(u"Concluído!"_s);
    btnEnviarDados->setEnabled(false);
    // Counts of 3 sent and 2 not sent show both labels and the warning; 5 and 0 show the green
    // label and the success message.
    if (r.naoEnviadas > 0)
        MensagemSistema(u.name + u" ATENÇÃO! Algumas das parcelas selecionadas não foram"
                                 " integradas! Verifique o log de cada uma!"_s,
                        u"I"_s);
    else
        MensagemSistema(u"Parcelas selecionadas integradas com sucesso!"_s, u"I"_s);
}

} // namespace tarvo::payables
