/*
 * Lists receivable and payable entries of a branch and period, lets the user mark them and sends
 * them to the cash book. Each origin has a list and a grid in step with each other, where the row
 * number is the index in the list; the lists hold the truth and the grids are redrawn from them. A
 * search fills both, ticks and typed dates change the list entry at once, and the save passes both
 * lists to IntegraLancamentosCaixa. preenchendo_ separates drawing from user edits, and listado_
 * tells whether there is a search result to total.
 */
#include "treasury/ui/frm_cx_interface.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/tarvo_application.h"
#include "treasury/tdm_caixa_e_bancos.h"
#include "treasury/ui/frm_cx_port_cont.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// Column positions from 0 to 10, in the order of the header labels in novaGrade, which also fixes
// the count of 11. Change the three together.
enum Coluna { cMarca, cFilial, cTipo, cLote, cSeq, cValor, cData, cForma, cUsuario, cPort, cConta };

QTableWidget *novaGrade(QWidget *parent, const QString &nome, bool receber)
{
    auto *g = new QTableWidget(0, 11, parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(
        {u""_s, u"Filial"_s, u"Tipo"_s, u"Lote"_s, u"Seq."_s, u"Valor"_s, u"Data Movto."_s,
         receber ? u"Form. Pgto."_s : u"Form. Pgto"_s, receber ? u"Usuário"_s : u"Usuario"_s,
         u"Port. Lanc."_s, receber ? u"Conta Liq. Rec."_s : u"Conta Liq. Pagto."_s});
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    return g;
}

// Cells are editable by default in a QTableWidget, so this flag is removed for the columns the
// user may not change. The mark and date cells are created without this helper.
QTableWidgetItem *somenteLeitura(const QString &texto, Qt::Alignment alinha = Qt::AlignLeft)
{
    auto *i = new QTableWidgetItem(texto);
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    i->setTextAlignment(alinha | Qt::AlignVCenter);
    return i;
}

} // namespace

TfrmCXInterface::TfrmCXInterface(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmCXInterface"_s);
    setWindowTitle(u":: Interface CP/CR ::"_s);
    for (QAction *a : {actNovo, actAlterar, actCancelar, actExcluir, actPesquisar, actGrid})
        a->setVisible(false);

    dbLckFilial = new QComboBox(body());
    dbLckFilial->setObjectName(u"dbLckFilial"_s);
    dbLckFilial->setMinimumWidth(280);
    mskDtIni = new QDateEdit(QDate::currentDate(), body());
    mskDtIni->setObjectName(u"mskDtIni"_s);
    mskDtFim = new QDateEdit(QDate::currentDate(), body());
    mskDtFim->setObjectName(u"mskDtFim"_s);
    for (QDateEdit *d : {mskDtIni, mskDtFim}) {
        d->setDisplayFormat(u"dd/MM/yy"_s);
        d->setCalendarPopup(true);
    }
    chkLanc = new QCheckBox(u"Somente lançamentos não interfaceados"_s, body());
    chkLanc->setObjectName(u"chkLanc"_s);
    chkLanc->setChecked(true);
    pgcPrincipal = new QTabWidget(body());
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    dbGridCR = novaGrade(pgcPrincipal, u"dbGridCR"_s, true);
    dbGridCP = novaGrade(pgcPrincipal, u"dbGridCP"_s, false);
    pgcPrincipal->addTab(dbGridCR, u"Contas a Receber"_s);
    pgcPrincipal->addTab(dbGridCP, u"Contas a Pagar"_s);
    lblTotalGeral = new QLabel(body());
    lblTotalGeral->setObjectName(u"lblTotalGeral"_s);
    lblTotalSelecionado = new QLabel(body());
    lblTotalSelecionado->setObjectName(u"lblTotalSelecionado"_s);
    for (QLabel *l : {lblTotalGeral, lblTotalSelecionado}) {
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    auto *filtro = new QGridLayout;
    filtro->addWidget(new QLabel(u"Filial"_s), 0, 0);
    filtro->addWidget(dbLckFilial, 0, 1, 1, 3);
    filtro->addWidget(new QLabel(u"Período (Movto)"_s), 1, 0);
    filtro->addWidget(mskDtIni, 1, 1);
    filtro->addWidget(mskDtFim, 1, 2);
    filtro->addWidget(chkLanc, 1, 3);
    filtro->setColumnStretch(3, 1);
    auto *totais = new QHBoxLayout;
    totais->addStretch();
    totais->addWidget(new QLabel(u"Total Geral:"_s));
    totais->addWidget(lblTotalGeral);
    totais->addWidget(new QLabel(u"Total Selecionado:"_s));
    totais->addWidget(lblTotalSelecionado);
    auto *layout = new QVBoxLayout(body());
    layout->addLayout(filtro);
    layout->addWidget(pgcPrincipal, 1);
    layout->addLayout(totais);

    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode),
                         false, dbLckFilial);

    connect(actLocalizar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actLocalizarExecute(); }); });
    connect(actSalvar, &QAction::triggered, this,
            [this] { ui::guarded([this] { actSalvarExecute(); }); });
    // The totals belong to the visible tab, so they are computed again at each change of tab.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] { SumTotais(); });
    for (const OrigemInterfaceCaixa origem :
         {OrigemInterfaceCaixa::Receber, OrigemInterfaceCaixa::Pagar}) {
        connect(grade(origem), &QTableWidget::itemChanged, this,
                [this, origem](QTableWidgetItem *item) {
                    // mostraLinha sets items, which emits itemChanged as well. Without this test,
                    // drawing a row would be taken for a tick or a new date and would call back
                    // into the same methods.
                    if (preenchendo_)
                        return;
                    ui::guarded([this, origem, item] {
                        if (item->column() == cMarca)
                            marcaLinha(origem, item->row(), item->checkState() == Qt::Checked);
                        else if (item->column() == cData)
                            dataAlterada(origem, item->row());
                    });
                });
    }
}

TfrmCXInterface::~TfrmCXInterface() = default;

// Returns the stored list itself, so changes through the reference last. Grid rows index it
// directly, so sorting a grid on its own would make a tick reach the wrong entry.
QList<LancamentoInterfaceCaixa> &TfrmCXInterface::lista(OrigemInterfaceCaixa origem)
{
    return origem == OrigemInterfaceCaixa::Receber ? receber_ : pagar_;
}

QTableWidget *TfrmCXInterface::grade(OrigemInterfaceCaixa origem) const
{
    return origem == OrigemInterfaceCaixa::Receber ? dbGridCR : dbGridCP;
}

// Builds the whole row anew from the list entry, which also undoes an edit that was turned down.
// The table deletes the items being replaced, so no pointer to an old cell of this row may be used
// after the call.
void TfrmCXInterface::mostraLinha(OrigemInterfaceCaixa origem, int linha)
{
    const LancamentoInterfaceCaixa &l = lista(origem)[linha];
    QTableWidget *g = grade(origem);
    preenchendo_ = true;
    auto *marca = new QTableWidgetItem;
    marca->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    marca->setCheckState(l.marcado ? Qt::Checked : Qt::Unchecked);
    g->setItem(linha, cMarca, marca);
    g->setItem(linha, cFilial, somenteLeitura(QString::number(l.filial), Qt::AlignRight));
    g->setItem(linha, cTipo, somenteLeitura(l.tipo));
    g->setItem(linha, cLote, somenteLeitura(QString::number(l.lote), Qt::AlignRight));
    g->setItem(linha, cSeq, somenteLeitura(QString::number(l.seq), Qt::AlignRight));
    g->setItem(linha, cValor,
               somenteLeitura(formatFloat(u"#,##0.00"_s, l.valorPago), Qt::AlignRight));
    g->setItem(linha, cData, new QTableWidgetItem(l.dataMovto.toString(u"dd/MM/yyyy")));
    g->setItem(linha, cForma, somenteLeitura(l.formaPagto));
    g->setItem(linha, cUsuario, somenteLeitura(l.usuario));
    g->setItem(linha, cPort,
               somenteLeitura(l.codPort.isNull() ? QString() : l.codPort.toString(),
                              Qt::AlignRight));
    g->setItem(linha, cConta, somenteLeitura(l.codCta));
    preenchendo_ = false;
}

void TfrmCXInterface::preencheGrade(OrigemInterfaceCaixa origem)
{
    QTableWidget *g = grade(origem);
    g->setRowCount(int(lista(origem).size()));
    for (int i = 0; i < lista(origem).size(); ++i)
        mostraLinha(origem, i);
}

// Clearing listado_ keeps SumTotais from writing zeros over the emptied labels when the tab is
// changed later.
void TfrmCXInterface::fechaListas()
{
    receber_.clear();
    pagar_.clear();
    dbGridCR->setRowCount(0);
    dbGridCP->setRowCount(0);
    listado_ = false;
    lblTotalGeral->clear();
    lblTotalSelecionado->clear();
}

void TfrmCXInterface::actLocalizarExecute()
{
    if (dbLckFilial->currentIndex() < 0)
        return;
    const QString periodo = ValidaPeriodoInterfaceCaixa(mskDtIni->date(), mskDtFim->date());
    if (!periodo.isEmpty()) {
        MensagemSistema(periodo, u"I"_s);
        return;
    }
    FiltroInterfaceCaixa f;
    f.empresa = db::currentCompany();
    // The branch code is read from the first three characters of the combo's text, so a text
    // starting with "012" gives 12. The filler must keep that prefix, since text that is no number
    // there gives 0.
    f.filial = dbLckFilial->currentText().left(3).toInt();
    f.inicio = mskDtIni->date();
    f.fim = mskDtFim->date();
    f.somenteNaoIntegrados = chkLanc->isChecked();
    receber_ = ListaInterfaceCaixa(db_, f, OrigemInterfaceCaixa::Receber);
    pagar_ = ListaInterfaceCaixa(db_, f, OrigemInterfaceCaixa::Pagar);
    preencheGrade(OrigemInterfaceCaixa::Receber);
    preencheGrade(OrigemInterfaceCaixa::Pagar);
    // Set before the tab change, which may already call SumTotais. The explicit call below is
    // still needed, because no signal comes when the first tab is the current one.
    listado_ = true;
    pgcPrincipal->setCurrentIndex(0);
    SumTotais();
}

void TfrmCXInterface::SumTotais()
{
    if (!listado_)
        return;
    // Index 0 stands for receivables because dbGridCR is added first in the constructor.
    const TotaisInterfaceCaixa t = SomaTotais(pgcPrincipal->currentIndex() == 0 ? receber_ : pagar_);
    lblTotalGeral->setText(formatFloat(u"#,##0.00"_s, t.geral));
    lblTotalSelecionado->setText(formatFloat(u"#,##0.00"_s, t.selecionado));
}

// Applies a tick or its removal to the list entry. A refused removal leaves l.marcado as it was
// and redraws the row, which puts the tick back. A new tick on an entry that is neither complete
// nor integrated opens the dialog for holder, account and history; accepting fills the entry, and
// leaving it any other way takes the tick off again.
void TfrmCXInterface::marcaLinha(OrigemInterfaceCaixa origem, int linha, bool marcado)
{
    LancamentoInterfaceCaixa &l = lista(origem)[linha];
    if (!marcado) {
        const QString recusa = RecusaDesmarcarInterfaceCaixa(l);
        if (!recusa.isEmpty()) {
            MensagemSistema(recusa, u"I"_s);
            mostraLinha(origem, linha);
            SumTotais();
            return;
        }
        l.marcado = false;
        SumTotais();
        return;
    }
    l.marcado = true;
    if (!l.completo() && !l.integrado) {
        TfrmCXPortCont dialogo(db_, l.empresa, this);
        // The dialog's mode is 0 for receivables and 1 for payables.
        dialogo.Modo = origem == OrigemInterfaceCaixa::Receber ? 0 : 1;
        // When set, the hook takes the place of exec() and has to close the dialog itself, because
        // result() is read in the same way afterwards.
        if (aoAbrirPortCont)
            aoAbrirPortCont(dialogo);
        else
            dialogo.exec();
        if (dialogo.result() == QDialog::Accepted) {
            l.codPort = dialogo.codPort();
            l.codCta = dialogo.codCta();
            l.historico = dialogo.historico();
        } else {
            l.marcado = false;
        }
        // Shows the holder and account just chosen, or removes the tick if the dialog was not
        // accepted.
        mostraLinha(origem, linha);
    }
    SumTotais();
}

// The date of an integrated entry cannot be changed, and text that is no real date is dropped; in
// both cases the row is redrawn with the stored date. For example, "31/02/2024" fails to parse and
// the former date returns.
void TfrmCXInterface::dataAlterada(OrigemInterfaceCaixa origem, int linha)
{
    LancamentoInterfaceCaixa &l = lista(origem)[linha];
    if (l.integrado) {
        mostraLinha(origem, linha);
        return;
    }
    const QDate data =
        QDate::fromString(grade(origem)->item(linha, cData)->text().trimmed(), u"dd/MM/yyyy");
    if (!data.isValid()) {
        mostraLinha(origem, linha);
        return;
    }
    // The new date goes into the entry first, because the check receives the whole entry and not a
    // separate date.
    l.dataMovto = data;
    TdmCaixaeBancos caixa(db_);
    const QString recusa = ValidaDataMovimentoInterfaceCaixa(caixa, l);
    if (!recusa.isEmpty())
        MensagemSistema(recusa, u"I"_s);
}

void TfrmCXInterface::actSalvarExecute()
{
    if (!ConfirmacaoSistema(u"Tem certeza que deseja integrar os itens selecionados ?"_s))
        return;
    if (!listado_)
        return;
    // Both lists are sent whichever tab is visible, so marks on the hidden tab count too.
    const ResultadoIntegracaoCaixa r = IntegraLancamentosCaixa(db_, receber_, pagar_);
    // A refusal keeps the lists and marks, so the user can adjust them and save again. After a
    // success the lists are emptied, and a new search is needed to see the entries as they now
    // stand.
    if (!r.recusa.isEmpty()) {
        MensagemSistema(r.recusa, u"I"_s);
        return;
    }
    MensagemSistema(u"Integração efetuada com sucesso!"_s, u"I"_s);
    fechaListas();
    dbLckFilial->setFocus();
}

} // namespace tarvo::treasury
