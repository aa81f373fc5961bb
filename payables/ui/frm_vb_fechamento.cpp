/*
 * Closes a salesperson's allowance: a search loads his days, balances and four shares, a share can
 * then be given an event, and saving posts the result. spbPesquisarClick fills pesquisa_ and
 * vendedor_, which the day grid, the entry detail, the occurrence dialog and the save share, so a
 * search has to come first. A share's button opens TfrmVbFechtoOcorre, and the event it accepts
 * lands in ocorrencias_ through escolheOcorrencia. actSalvarExecute hands that array to
 * GravaFechamentoVerba and, once that succeeds, searches again so the screen shows the new state.
 */
#include "payables/ui/frm_vb_fechamento.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/expandable_rows.h"
#include "framework/ui/tarvo_application.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// Gives display text only; the running balance and the share values that are saved work on the
// doubles, not on this text.
QString moeda(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

// Read-only because the amounts that are saved come from pesquisa_, not from the box, so typing
// here would change nothing. The parent widget owns the returned box.
QLineEdit *exibe(QWidget *parent, const QString &nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
}

// The caller puts the item into a model row, and the model owns it from then on.
QStandardItem *numero(const QString &texto)
{
    auto *i = new QStandardItem(texto);
    i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

// ------------------------------------------------------------------ occurrence dialog

TfrmVbFechtoOcorre::TfrmVbFechtoOcorre(db::Database &db, ParcelaFechamento parcela,
                                       const QString &valor, QWidget *parent)
    : QDialog(parent), parcela_(parcela)
{
    setObjectName(u"frmVbFechtoOcorre"_s);
    setWindowTitle(Caption());
    auto *g = new QGridLayout(this);
    dblckExtrato = new QComboBox(this);
    dblckExtrato->setObjectName(u"dblckExtrato"_s);
    dblckExtrato->setMinimumWidth(260);
    edtObs = new QLineEdit(this);
    edtObs->setObjectName(u"edtObs"_s);
    edtObs->setReadOnly(true);
    edtVlrOcorr = exibe(this, u"edtVlrOcorr"_s);
    // The value arrives already formatted and is only shown; escolheOcorrencia takes the amount
    // from pesquisa_.valores.
    edtVlrOcorr->setText(valor);
    spbSalvar = new QPushButton(u"Salvar"_s, this);
    spbSalvar->setObjectName(u"spbSalvar"_s);
    spbSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    g->addWidget(new QLabel(u"Extrato"_s, this), 0, 0);
    g->addWidget(dblckExtrato, 0, 1);
    g->addWidget(new QLabel(u"Observação"_s, this), 1, 0);
    g->addWidget(edtObs, 1, 1);
    g->addWidget(new QLabel(u"Valor"_s, this), 2, 0);
    g->addWidget(edtVlrOcorr, 2, 1);
    g->addWidget(spbSalvar, 3, 1, Qt::AlignRight);
    // The blank first item carries no code, so evento() gives 0 until the user picks an event.
    dblckExtrato->addItem(QString(), QVariant());
    QSqlQuery q = db.exec(u"SELECT COD_EVTO, DESCRICAO, TIPO, HISTORICO FROM VD_VBEVENTO WHERE"
                          " COD_EMP = ? ORDER BY DESCRICAO"_s,
                          {db::currentCompany()});
    while (q.next()) {
        dblckExtrato->addItem(q.value(1).toString(), q.value(0));
        const int i = dblckExtrato->count() - 1;
        // Each event carries its code as the item's data, its type in UserRole + 1 and its history
        // in UserRole + 2. The save check and the edtObs display read these roles, so the offsets
        // must stay the same in all these places. The type is trimmed so that padding blanks from
        // the database do not take part in the check.
        dblckExtrato->setItemData(i, q.value(2).toString().trimmed(), Qt::UserRole + 1);
        dblckExtrato->setItemData(i, q.value(3).toString(), Qt::UserRole + 2);
    }
    // Connected after the list is filled, so edtObs stays empty until the user changes the
    // selection.
    connect(dblckExtrato, &QComboBox::currentIndexChanged, this,
            [this] { edtObs->setText(dblckExtrato->currentData(Qt::UserRole + 2).toString()); });
    connect(spbSalvar, &QPushButton::clicked, this, [this] { actSalvarExecute(); });
}

QString TfrmVbFechtoOcorre::Caption()
{
    return u":: Ocorrência ::"_s;
}

// A missing code converts to 0, which actSalvarExecute takes as "no event chosen".
int TfrmVbFechtoOcorre::evento() const
{
    return dblckExtrato->currentData().toInt();
}

void TfrmVbFechtoOcorre::actSalvarExecute()
{
    if (evento() == 0) {
        MensagemSistema(u"Informe o Evento da ocorrência!"_s, u"I"_s);
        return;
    }
    // The type comes from the list item, so this check needs no further query. A non-empty text is
    // the reason for refusal; the dialog then stays open for another choice.
    const QString recusa =
        ValidaOcorrenciaFechamento(parcela_, dblckExtrato->currentData(Qt::UserRole + 1).toString());
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return;
    }
    accept();
}

// ------------------------------------------------------------------ closing window

TfrmVbFechamento::TfrmVbFechamento(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmVbFechamento"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Caption());
    montaTela();
    // The slots run inside ui::guarded, as they query the database from within a Qt signal.
    connect(spbPesquisar, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { spbPesquisarClick(); }); });
    connect(spbSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    actSalvar->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(actSalvar, &QAction::triggered, this, [this] {
        // The action does not follow the button's enabled state by itself, so Ctrl+S is tested
        // against it here; otherwise the shortcut could save before a search.
        if (spbSalvar->isEnabled())
            ui::guarded([this] { actSalvarExecute(); });
    });
    // The index is captured by value because the loop variable is gone when the click comes. It is
    // cast to ParcelaFechamento, so the button order has to match the values of that enum.
    for (int i = 0; i < kParcelasFechamento; ++i)
        connect(spbParcela[i], &QPushButton::clicked, this, [this, i] {
            ui::guarded([this, i] { InformaOcorrencia(ParcelaFechamento(i)); });
        });
    const app::LookupScope escopo = app::lookupScope(db_, db::currentCompany(), [] {
        db::TRyApplicationContextUserData u;
        db::TRyApplicationContext::GetUserData(u);
        return u.userCode;
    }());
    // The blank item has null data, which spbPesquisarClick tests to ask for a salesperson.
    dblckVendedor->addItem(QString(), QVariant());
    for (const app::LookupItem &v : app::ComboVendedores(db_, escopo, false))
        dblckVendedor->addItem(v.text, v.code);
    // Nothing can be saved until a search has filled pesquisa_. The share buttons stay enabled,
    // but InformaOcorrencia ignores them while there are no days.
    spbSalvar->setEnabled(false);
    LimpaOcorrencias();
}

TfrmVbFechamento::~TfrmVbFechamento()
{
    // The grid and its model are both deleted later through the QObject tree; detaching them first
    // keeps the grid from depending on the order of that deletion.
    dbGridFechto->setModel(nullptr);
}

QString TfrmVbFechamento::Caption()
{
    return u":: Fechamento ::"_s;
}

void TfrmVbFechamento::montaTela()
{
    auto *corpo = new QVBoxLayout(body());
    auto *topo = new QHBoxLayout;
    dblckVendedor = new QComboBox(body());
    dblckVendedor->setObjectName(u"dblckVendedor"_s);
    dblckVendedor->setMinimumWidth(280);
    spbPesquisar = new QToolButton(body());
    spbPesquisar->setObjectName(u"spbPesquisar"_s);
    spbPesquisar->setText(u"Pesquisar"_s);
    topo->addWidget(new QLabel(u"Vendedor"_s, body()));
    topo->addWidget(dblckVendedor);
    topo->addWidget(spbPesquisar);
    topo->addStretch(1);
    corpo->addLayout(topo);
    // Column 0 has no title and stays empty in carregaDias; column 1 holds the date that
    // detalheDia reads back, so moving columns means changing both methods.
    dias_ = new QStandardItemModel(0, 5, this);
    dias_->setHorizontalHeaderLabels(
        {QString(), u"Data"_s, u"Vlr Entrada"_s, u"Vlr. Saída"_s, u"Saldo Atual"_s});
    dbGridFechto = new QTableView(body());
    dbGridFechto->setObjectName(u"dbGridFechto"_s);
    dbGridFechto->setModel(dias_);
    dbGridFechto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbGridFechto->setColumnWidth(0, 24);
    dbGridFechto->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(dbGridFechto, 1);
    detalhe_ = new ui::ExpandableRows(dbGridFechto, 0, [this](int l) { return detalheDia(l); });
    auto *partes = new QGridLayout;
    // Both lists follow the index used for pesquisa_.percentuais, pesquisa_.valores and
    // ocorrencias_. For example, index 2 gives the label "Inadimplencia" and the boxes
    // edtPercInadim and edtValPercInadim, in grid row 3 because row 0 holds the titles.
    const QStringList nomes{u"Empresa"_s, u"Vendedor"_s, u"Inadimplencia"_s, u"Verba"_s};
    const QStringList chaves{u"Emp"_s, u"Vendedor"_s, u"Inadim"_s, u"Verba"_s};
    partes->addWidget(new QLabel(u"%"_s, body()), 0, 1);
    partes->addWidget(new QLabel(u"Valor"_s, body()), 0, 2);
    for (int i = 0; i < kParcelasFechamento; ++i) {
        edtPerc[i] = exibe(body(), u"edtPerc"_s + chaves[i]);
        edtValor[i] = exibe(body(), u"edtValPerc"_s + chaves[i]);
        spbParcela[i] = new QPushButton(u"Ocorrência"_s, body());
        spbParcela[i]->setObjectName(u"spb"_s + chaves[i]);
        partes->addWidget(new QLabel(nomes[i], body()), i + 1, 0);
        partes->addWidget(edtPerc[i], i + 1, 1);
        partes->addWidget(edtValor[i], i + 1, 2);
        partes->addWidget(spbParcela[i], i + 1, 3);
    }
    edtSldAnt = exibe(body(), u"edtSldAnt"_s);
    edtSldAtual = exibe(body(), u"edtSldAtual"_s);
    partes->addWidget(new QLabel(u"Saldo Anterior"_s, body()), 1, 5);
    partes->addWidget(edtSldAnt, 1, 6);
    partes->addWidget(new QLabel(u"Saldo Atual"_s, body()), 2, 5);
    partes->addWidget(edtSldAtual, 2, 6);
    spbSalvar = new QPushButton(u"Salvar"_s, body());
    spbSalvar->setObjectName(u"spbSalvar"_s);
    partes->addWidget(spbSalvar, 4, 6);
    partes->setColumnStretch(4, 1);
    corpo->addLayout(partes);
}

void TfrmVbFechamento::LimpaOcorrencias()
{
    // Resets all four shares to a default occurrence. It does not touch the share buttons; the
    // search enables those again.
    ocorrencias_ = {};
}

void TfrmVbFechamento::spbPesquisarClick()
{
    const int empresa = db::currentCompany();
    // The parameter is read at each search, so a change made in the parameters window counts from
    // the next one. A refusal here or below returns before pesquisa_ is replaced, and the previous
    // result stays on screen.
    if (LeParametrosVerba(db_, empresa).TIPO_COMP_VERBA == 1) {
        MensagemSistema(u"Fechamento não pode ser executado, quando a tipo\nde composição da"
                        " verba for Percentual por Contas!\nOperação cancelada."_s,
                        u"I"_s);
        return;
    }
    if (dblckVendedor->currentData().isNull()) {
        MensagemSistema(u"Informe o Vendedor"_s, u"I"_s);
        dblckVendedor->setFocus();
        return;
    }
    // Kept apart from the combo, whose selection may change after the search; the day detail and
    // the save must use the salesperson whose figures were loaded.
    vendedor_ = dblckVendedor->currentData().toInt();
    pesquisa_ = PesquisaFechamentoVerba(db_, empresa, vendedor_);
    carregaDias();
    for (int i = 0; i < kParcelasFechamento; ++i) {
        edtPerc[i]->setText(moeda(pesquisa_.percentuais[i]));
        edtValor[i]->setText(moeda(pesquisa_.valores[i]));
        spbParcela[i]->setEnabled(true);
    }
    edtSldAnt->setText(moeda(pesquisa_.saldoAnterior));
    edtSldAtual->setText(moeda(pesquisa_.saldoAtual));
    spbSalvar->setEnabled(true);
    // Occurrences chosen earlier hold amounts of the previous search, so they are dropped along
    // with it.
    LimpaOcorrencias();
}

void TfrmVbFechamento::carregaDias()
{
    // Open details belong to the rows about to be removed, so they are closed first.
    detalhe_->collapseAll();
    dias_->removeRows(0, dias_->rowCount());
    double saldo = 0;
    const db::RowSet &r = pesquisa_.dias;
    for (qsizetype i = 0; i < r.size(); ++i) {
        // The three columns are added as they come, so an exit lowers the balance only if it is
        // stored as a negative number. With a first row of 100 balance, 50 in and -30 out the
        // total is 120; a second row of 0, 20 and 0 brings it to 140.
        saldo += r.value(i, u"VLR_SALDO"_s).toDouble() + r.value(i, u"VLR_ENTRADA"_s).toDouble() +
                 r.value(i, u"VLR_SAIDA"_s).toDouble();
        const QDate dia = r.value(i, u"DATA"_s).toDateTime().date();
        auto *data = new QStandardItem(dia.toString(u"dd/MM/yyyy"_s));
        // The date is also kept as a QDate, so detalheDia need not parse the displayed text.
        data->setData(dia, Qt::UserRole);
        // Only the displayed balance is rounded; saldo carries on unrounded, so rounding
        // differences do not add up from day to day.
        dias_->appendRow({new QStandardItem, data,
                          numero(moeda(r.value(i, u"VLR_ENTRADA"_s).toDouble())),
                          numero(moeda(r.value(i, u"VLR_SAIDA"_s).toDouble())),
                          numero(moeda(ArredondaValor(saldo, 2)))});
    }
}

// Queries the entries of one day when its detail is requested. The row number indexes dias_, and
// the salesperson is the one from the last search.
QWidget *TfrmVbFechamento::detalheDia(int linha)
{
    const QDate dia = dias_->item(linha, 1)->data(Qt::UserRole).toDate();
    const db::RowSet r = LancamentosDiaVerba(db_, db::currentCompany(), vendedor_, dia);
    const QStringList titulos{u"Tipo"_s,        u"Situcao"_s,     u"Origem"_s,     u"Vlr. Movto"_s,
                              u"Documento"_s,   u"Filial Vda"_s,  u"Ped. Vda"_s,
                              u"Filial Movim."_s, u"Movim. Lanc"_s, u"Item"_s, u"Cód. Prod."_s};
    auto *t = new QTableWidget(int(r.size()), int(titulos.size()));
    t->setObjectName(u"dbGridDet"_s);
    t->setHorizontalHeaderLabels(titulos);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (qsizetype i = 0; i < r.size(); ++i)
        for (int c = 0; c < titulos.size(); ++c) {
            // Values are taken by position, so the titles must keep the column order of
            // LancamentosDiaVerba. Column 3 is the amount and is the only one formatted as money;
            // from there on the cells are right-aligned.
            const QVariant v = r.rows[i].value(c);
            auto *item = new QTableWidgetItem(c == 3 ? moeda(v.toDouble()) : v.toString());
            if (c >= 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(int(i), c, item);
        }
    return t;
}

// Checks the type again, this time read from the database, because this method can also be called
// without the dialog. The slot is written only after the check passes, so a refusal leaves the
// share as it was.
bool TfrmVbFechamento::escolheOcorrencia(ParcelaFechamento parcela, int evento)
{
    const QString recusa =
        ValidaOcorrenciaFechamento(parcela, TipoEventoVerba(db_, db::currentCompany(), evento));
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        return false;
    }
    const int i = int(parcela);
    // Stores the unformatted value from the search together with the event.
    ocorrencias_[i] = {evento, pesquisa_.valores[i]};
    // A confirmed share keeps its button off until the next search.
    spbParcela[i]->setEnabled(false);
    return true;
}

void TfrmVbFechamento::InformaOcorrencia(ParcelaFechamento parcela)
{
    // Without days there is nothing to close, so the click has no effect.
    if (pesquisa_.dias.isEmpty())
        return;
    TfrmVbFechtoOcorre dialogo(db_, parcela, edtValor[int(parcela)]->text(), this);
    // Cancelling the dialog leaves the share's slot and button unchanged.
    if (dialogo.exec() == QDialog::Accepted)
        escolheOcorrencia(parcela, dialogo.evento());
}

void TfrmVbFechamento::actSalvarExecute()
{
    try {
        // ultimoSeq comes from the same search as the amounts, so the closing rules get the entry
        // up to which these figures were read. All four slots are passed, those without an
        // occurrence still at their default.
        GravaFechamentoVerba(db_, db::currentCompany(), vendedor_, pesquisa_.ultimoSeq,
                             ocorrencias_);
    } catch (const Error &e) {
        // The occurrences stay, so the user may save again (or search again when asked to).
        MensagemSistema(e.message(), u"I"_s);
        return;
    }
    // Disabled before the new search, because that search can stop early; the button then stays
    // off, and the same closing cannot be sent twice.
    spbSalvar->setEnabled(false);
    LimpaOcorrencias();
    spbPesquisarClick();
}

} // namespace tarvo::payables
