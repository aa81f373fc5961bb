// The stock movement window's modes: showing a movement, New, Alter, Cancel and Search, the
// enabling of actions and controls, and the display of each document kind.

#include "stock/ui/f_movim_est.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/rights_actions.h"
#include "framework/ui/screen_helpers.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace tarvo::stock {

namespace {

// Gives an invalid QDate for a null field. mostraCabecalho relies on that to tell a missing date
// from a real one.
QDate dataDoCampo(const db::Field &f)
{
    return f.IsNull() ? QDate() : f.AsDateTime().date();
}

} // namespace

// True from Append or Edit until the row is posted or cancelled. Most writers of header fields in
// this window test it first, because a field can only be set while its row is open for editing.
bool TF_movim_est::editandoCabecalho() const
{
    const db::DatasetState s = est_->tbMovim.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

bool TF_movim_est::editandoItem() const
{
    const db::DatasetState s = est_->tbmvitem.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

void TF_movim_est::defineCabecalho(const char *field, const QVariant &value)
{
    est_->tbMovim.FieldByName(QString::fromLatin1(field)).SetValue(value);
}

// Finds the CFOP by the code in the header row, not by what the combo boxes show, so the field
// must be written before this is called. A header being inserted counts as a row even though the
// dataset may still report itself empty. The result points into cfops: it is null when no entry
// has the code, and must not be kept once that list is refilled.
const receipt::CFOPEntrada *TF_movim_est::cfopAtual() const
{
    db::Dataset &h = est_->tbMovim;
    if (!h.Active() || (h.IsEmpty() && !editandoCabecalho()))
        return nullptr;
    const QString codigo = h.FieldByName(QStringLiteral("CFOP")).AsString().trimmed();
    for (const receipt::CFOPEntrada &c : cfops)
        if (c.COD_FISCAL == codigo)
            return &c;
    return nullptr;
}

// The rights are applied on the first show only; mostrado_ makes later shows return early.
// aplicaHabilitacao runs after them, so the actions start in the state that fits the current mode.
void TF_movim_est::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (mostrado_)
        return;
    mostrado_ = true;
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    ui::AplicaPermissoesPorItemMenu(est_->Connection(), usuario.userCode, db::currentCompany(),
                                    QStringLiteral("Estoques"), 2, 1, actNovo, actAlterar,
                                    actExcluir);
    aplicaHabilitacao();
}

// The base class handles the event first and its answer is returned unchanged. Regaining the focus
// only adds the refresh of the lists on top.
bool TF_movim_est::event(QEvent *event)
{
    const bool tratado = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        ativacao();
    return tratado;
}

void TF_movim_est::closeEvent(QCloseEvent *event)
{
    // Pending changes stay in memory only: closing discards them, and an alteration's orders
    // get back their statuses as a cancel gives them.
    if (editandoItem())
        est_->tbmvitem.Cancel();
    if (editandoCabecalho())
        est_->tbMovim.Cancel();
    // The mode goes back to browsing along with the statuses, so a second close of the same window
    // does not restore the orders again.
    if (modo_ == Modo::Alterando) {
        RestauraSituacaoPedidos();
        modo_ = Modo::Navegando;
    }
    QDialog::closeEvent(event);
}

void TF_movim_est::ativacao()
{
    // The lists are read again: another window may have changed them.
    preencheCombosCFOP();
    preencheTiposMovimento();
    preencheCombosFiliais();
    if (editandoItem())
        produtoDaConsulta();
}

// Derives the state of actions, buttons and editors from modo_ and from whether the header has a
// row, so callers must set modo_ first. While a movement is being entered or altered only saving
// and cancelling are open. Otherwise the row decides: with none, New and Search remain; with one,
// Alter, Print and Delete join them.
void TF_movim_est::aplicaHabilitacao()
{
    const bool vazio = !est_->tbMovim.Active() || est_->tbMovim.IsEmpty();
    switch (modo_) {
    case Modo::Novo:
    case Modo::Alterando:
        HabilitaAcoes({actSalvar, actCancelar},
                      {actNovo, actAlterar, actImprimir, actPesquisa, actExcluir});
        break;
    case Modo::Vazio:
    case Modo::Navegando:
        if (vazio)
            HabilitaAcoes({actNovo, actPesquisa},
                          {actAlterar, actSalvar, actCancelar, actExcluir, actImprimir});
        else
            HabilitaAcoes({actNovo, actAlterar, actImprimir, actPesquisa, actExcluir},
                          {actSalvar, actCancelar});
        break;
    }
    actNovo->setChecked(modo_ == Modo::Novo);
    actAlterar->setChecked(modo_ == Modo::Alterando);
    const bool editando = modo_ == Modo::Novo || modo_ == Modo::Alterando;
    btnIncluirItem->setVisible(editando);
    btnExcluirItem->setVisible(editando);
    // Without a movement the items group is disabled, but a new one enables it at once so that
    // items can be keyed.
    grpItens->setEnabled(editando || !vazio);
    binderCabecalho_->updateEditable();
    binderItem_->updateEditable();
    for (QDateEdit *d : {dbeData, dbeDtEmissao, dbeDtSaida})
        d->setReadOnly(!editando);
    HabilitaGradeItens();
}

// Fills the controls that need more than the binder's load: dates, CFOP lists, partner caption and
// the conditional fields. carregando_ is raised for the whole fill and lowered on the last line,
// so a return added in between would leave it raised.
void TF_movim_est::mostraCabecalho()
{
    carregando_ = true;
    db::Dataset &h = est_->tbMovim;
    const bool linha = h.Active() && (!h.IsEmpty() || editandoCabecalho());
    const auto data = [&](QDateEdit *edit, const char *field) {
        const QDate d = linha ? dataDoCampo(h.FieldByName(QString::fromLatin1(field))) : QDate();
        // A QDateEdit cannot show an empty date, so a null field is displayed as the editor's
        // minimum date.
        edit->setDate(d.isValid() ? d : edit->minimumDate());
    };
    data(dbeData, "DATA");
    data(dbeDtEmissao, "DT_EMISSAO");
    data(dbeDtSaida, "DT_SAIDA");
    const QString cfop =
        linha ? h.FieldByName(QStringLiteral("CFOP")).AsString().trimmed() : QString();
    // findData gives -1 for a code that is not in the list; qMax turns that into row 0, the empty
    // choice. For example, a movement without a CFOP shows row 0 in both boxes.
    dblckCFOCodFiscal->setCurrentIndex(qMax(0, dblckCFOCodFiscal->findData(cfop)));
    dblckCFO->setCurrentIndex(qMax(0, dblckCFO->findData(cfop)));
    const bool cliente =
        linha && h.FieldByName(QStringLiteral("FLAG")).AsString().trimmed() == QLatin1String("C");
    lblFornecedor->setText(cliente ? QStringLiteral("Cliente") : QStringLiteral("Fornecedor"));
    const bool temTipoDevol = linha && !h.FieldByName(QStringLiteral("TIPO_MOVTO_DEVOL")).IsNull();
    lblTipoMovto->setVisible(false);
    dblckTipoMovto->setVisible(temTipoDevol);
    btnDevolucaoVenda->setVisible(false);
    const bool transferencia = linha && !ValidaCFOPTrans().isEmpty();
    lblFilialDest->setVisible(transferencia);
    dblckFilialDest->setVisible(transferencia);
    mostraSaldoEUltimaCompra(false);
    ajustaComplemento();
    carregando_ = false;
}

// TIPO "2" is the internal movement; another value, a null one or a closed header is treated as an
// invoice. The caption changes in any mode, but the fields and totals are touched only while the
// header is being edited.
void TF_movim_est::AjustaTelaTipoMovimento()
{
    db::Dataset &h = est_->tbMovim;
    const bool nota = !h.Active() || h.FieldByName(QStringLiteral("TIPO")).AsString().trimmed() !=
                                         QLatin1String("2");
    btnCalculoImposto->setText(nota ? QStringLiteral("Cálculo do Imposto")
                                    : QStringLiteral("Cálculo dos Totais"));
    // An internal movement carries no ICMS base or value. They are set to null before the totals
    // are recalculated, so the recalculation starts from the cleared fields.
    if (!nota && editandoCabecalho()) {
        defineCabecalho("BC_ICMS", QVariant());
        defineCabecalho("VR_ICMS", QVariant());
    }
    if (editandoCabecalho())
        recalculaTotais();
}

void TF_movim_est::HabilitaParceiro(bool enable)
{
    for (QWidget *w : {static_cast<QWidget *>(dbeCodForn), static_cast<QWidget *>(dbeFornecedor),
                       static_cast<QWidget *>(sbtPesqForn)})
        w->setEnabled(enable);
    binderCabecalho_->setLocked(QStringLiteral("COD_FORN"), !enable);
    binderCabecalho_->updateEditable();
    // Set a second time because updateEditable runs in between; the last word on these three
    // widgets must be the state asked for by the caller.
    for (QWidget *w : {static_cast<QWidget *>(dbeCodForn), static_cast<QWidget *>(dbeFornecedor),
                       static_cast<QWidget *>(sbtPesqForn)})
        w->setEnabled(enable);
}

// The lock is registered in the binder as well as set on the combo boxes, so a later
// updateEditable, such as the one in aplicaHabilitacao, still finds COD_DIV locked. The lock lasts
// until this is called with true, which New and Cancel do.
void TF_movim_est::HabilitaFilialCFOP(bool enable)
{
    binderCabecalho_->setLocked(QStringLiteral("COD_DIV"), !enable);
    binderCabecalho_->updateEditable();
    for (QComboBox *c : {dblckFilial, dblckCFOCodFiscal, dblckCFO})
        c->setEnabled(enable);
}

// The grid is closed while an item is being inserted or edited, so that a click on another row
// cannot move the cursor away from the unfinished one.
void TF_movim_est::HabilitaGradeItens()
{
    dbgItens->setEnabled(!editandoItem());
}

// Reopens the items and the fiscal observations for the current header, so the header must already
// be on its new or empty state. The set of removed items is recreated empty, because SalvarExecute
// sends its rows as the products to remove, and leftovers from an earlier movement would be sent
// with the next one.
void TF_movim_est::abreItensVazios()
{
    est_->tbmvitem.Close();
    est_->tbmvitem.Open();
    est_->tbOBSFiscal.Close();
    est_->tbOBSFiscal.Open();
    est_->cdsTempExcluirMovItem.Close();
    est_->cdsTempExcluirMovItem.CreateDataSet();
}

// Starts a movement in memory: a header row is appended and given its defaults, the leftovers of
// the previous movement are dropped, and the mode is changed before the editors are loaded and
// enabled. Nothing is stored until SalvarExecute.
void TF_movim_est::NovoExecute()
{
    if (!actNovo->isEnabled())
        return;
    marcadorSalvar_ = 0;
    limpaLinhaBoleto();
    db::Dataset &h = est_->tbMovim;
    if (editandoCabecalho())
        h.Cancel();
    if (!h.Active())
        h.Open();
    // Appending to an empty header gives its items an empty detail.
    h.Append();
    abreItensVazios();
    const QDateTime hoje = DataServidor(est_->Connection());
    defineCabecalho("COD_EMP", db::currentCompany());
    // The first branch of the list is proposed; with no branches the field stays null.
    defineCabecalho("COD_DIV", filiais.isEmpty() ? QVariant() : QVariant(filiais.first().COD_DIV));
    // The number is 0 until the save returns the real one, which SalvarExecute then uses to show
    // the movement.
    defineCabecalho("LANC", 0);
    defineCabecalho("DATA", hoje);
    defineCabecalho("DT_EMISSAO", hoje);
    defineCabecalho("DT_SAIDA", hoje);
    defineCabecalho("COBRANCA", QStringLiteral("N"));
    defineCabecalho("FISCAL", QStringLiteral("S"));
    defineCabecalho("NF_USOCONSUMO", QStringLiteral("N"));
    defineCabecalho("ESTOQUE_NF", QStringLiteral("N"));
    defineCabecalho("TIPO", QStringLiteral("1"));
    defineCabecalho("FLAG", QStringLiteral("F"));
    defineCabecalho("MODELO", QStringLiteral("55"));
    defineCabecalho("SERIE", QStringLiteral("1"));
    defineCabecalho("ESPECIE", QStringLiteral("NFE"));
    defineCabecalho("EMITENTE", QStringLiteral("P"));
    defineCabecalho("NF_COMPLEMENTAR", QStringLiteral("N"));
    defineCabecalho("INTEGRA_STORE", QStringLiteral("S"));
    // The totals start at zero instead of null. The difference matters in ValidaCabecalho, which
    // passes a null VR_PRODUTOS on as an empty string.
    for (const char *zero :
         {"VR_PRODUTOS", "VR_ICMS", "BC_ICMS", "VLR_TOT_IPI", "VLR_TOT_PRODUTOS", "ST_BASE_ICMS",
          "ST_VR_ICMS", "VR_DESCONTO", "VLR_TOT_FCP_ST", "VLR_TOT_FCP"})
        defineCabecalho(zero, 0.0);
    parceiro_.reset();
    esqueceLotes();
    // The purchase-order working sets start empty.
    compras = {};
    situacaoPedidosLidos.clear();
    SinalizaValidacaoCompras(QStringLiteral("Validar"));
    modo_ = Modo::Novo;
    binderCabecalho_->load();
    mostraCabecalho();
    HabilitaFilialCFOP(true);
    HabilitaParceiro(true);
    for (QCheckBox *c : {chbxApenasEstoqueNF, chbxUsoConsumo})
        c->setEnabled(true);
    rdbNotaFiscal->setEnabled(true);
    rdbMovInterno->setEnabled(true);
    lblTipoMovto->hide();
    dblckTipoMovto->hide();
    aplicaHabilitacao();
    // Must follow the default for COD_DIV, from which it takes the branch's state for the later
    // CFOP check.
    SaidaFilial();
    recalculaTotais();
    dblckFilial->setFocus();
}

// Goes through three gates before anything changes: there must be a movement, the rules must not
// refuse it, and the clerk must confirm. Only then is the header opened for editing, the partner
// read again, and the branch, CFOP and partner locked. The linked purchase orders are reopened
// near the end, and both CancelarExecute and closeEvent give them back their statuses if the
// alteration is abandoned.
void TF_movim_est::AlterarExecute()
{
    if (!actAlterar->isEnabled() && !actAlterar->isVisible())
        return;
    db::Dataset &h = est_->tbMovim;
    if (!h.Active() || h.IsEmpty())
        return;
    preencheCombosCFOP();
    preencheTiposMovimento();
    est_->cdsTempExcluirMovItem.Close();
    est_->cdsTempExcluirMovItem.CreateDataSet();
    marcadorSalvar_ = 0;

    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    receipt::MovimentoAlteracao m;
    m.empresa = db::currentCompany();
    m.usuario = usuario.userCode;
    m.apelido = usuario.nickname;
    m.lanc = h.FieldByName(QStringLiteral("LANC")).AsInteger();
    m.filial = h.FieldByName(QStringLiteral("COD_DIV")).AsInteger();
    m.data = dataDoCampo(h.FieldByName(QStringLiteral("DATA")));
    m.modelo = h.FieldByName(QStringLiteral("MODELO")).AsString();
    m.flag = h.FieldByName(QStringLiteral("FLAG")).AsString();
    m.obs = h.FieldByName(QStringLiteral("OBS")).AsString();
    m.parceiro = h.FieldByName(QStringLiteral("COD_FORN")).AsInteger();
    m.tipo = h.FieldByName(QStringLiteral("TIPO")).AsString();
    try {
        if (const std::optional<receipt::RecusaAlteracao> recusa =
                receipt::VerificaAlteracaoMovimento(est_->Connection(), m)) {
            MensagemSistema(recusa->mensagem, recusa->tipo);
            if (recusa->foco == QLatin1String("dbeData"))
                dbeData->setFocus();
            // The action is checkable and shows the alteration mode, so each way out before the
            // mode changes has to uncheck it.
            actAlterar->setChecked(false);
            return;
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        actAlterar->setChecked(false);
        return;
    }
    if (!ConfirmacaoSistema(QStringLiteral("Alterar o movimento irá cancelar \restoque, "
                                           "financeiro e reajustes fiscais.\rconfirma?"),
                            QStringLiteral("N"))) {
        actAlterar->setChecked(false);
        return;
    }
    // The totals are recalculated and posted once before the real edit begins, with
    // marcadorAlterar_ raised just for that step. A complementary invoice is left out and keeps
    // its stored totals, as it also does in SalvarExecute.
    if (h.FieldByName(QStringLiteral("NF_COMPLEMENTAR")).AsString().trimmed() !=
        QLatin1String("S")) {
        marcadorAlterar_ = 1;
        h.Edit();
        recalculaTotais();
        h.Post();
        marcadorAlterar_ = 0;
    }
    modo_ = Modo::Alterando;
    esqueceLotes();
    // The header must be in edit from here on: PesquisaParceiro and the check box handlers below
    // return without doing anything otherwise.
    h.Edit();
    if (h.FieldByName(QStringLiteral("NF_COMPLEMENTAR")).AsString().trimmed().isEmpty())
        defineCabecalho("NF_COMPLEMENTAR", QStringLiteral("N"));
    rdbNotaFiscal->setEnabled(false);
    rdbMovInterno->setEnabled(false);
    chbxApenasEstoqueNF->setEnabled(false);
    chbxUsoConsumo->setEnabled(false);
    binderCabecalho_->setLocked(QStringLiteral("FORNEC"), true);
    // The branch's state is refreshed before the partner is looked up, because that lookup ends by
    // comparing the two states.
    SaidaFilial();
    PesquisaParceiro(QString::number(m.parceiro));
    aplicaHabilitacao();
    // The click handlers are called directly to bring fields and locks in line with the boxes as
    // loaded. As the mode is already Alterando, the last two leave each other's box disabled; they
    // enable it only for a new movement.
    EscrituraFiscalClicada(chbxEscrituraFiscal->isChecked());
    ApenasEstoqueNFClicado();
    UsoConsumoClicado();
    const bool temTipoDevol = !h.FieldByName(QStringLiteral("TIPO_MOVTO_DEVOL")).IsNull();
    dblckTipoMovto->setVisible(temTipoDevol);
    dblckTipoMovto->setEnabled(false);
    lblTipoMovto->hide();
    HabilitaFilialCFOP(false);
    HabilitaParceiro(false);
    ReabrePedidosVinculados();
    SinalizaValidacaoCompras(QStringLiteral("Validar"));
    dbeDtEmissao->setFocus();
}

// Outside an edit this only tidies the window and returns. During one it also restores the
// purchase orders and reads the movement again from the database. Cancelling a new movement
// started while another was on display goes back to that other one.
void TF_movim_est::CancelarExecute()
{
    if (editandoItem())
        est_->tbmvitem.Cancel();
    const bool emEdicao = modo_ == Modo::Novo || modo_ == Modo::Alterando;
    if (editandoCabecalho())
        est_->tbMovim.Cancel();
    btnDevolucaoVenda->hide();
    lblTipoMovto->hide();
    dblckTipoMovto->hide();
    marcadorSalvar_ = 0;
    esqueceLotes();
    HabilitaGradeItens();
    HabilitaFilialCFOP(true);
    limpaLinhaBoleto();
    if (!emEdicao)
        return;
    dblckFilial->setFocus();
    RestauraSituacaoPedidos();
    // After the cancel, an empty header means that no movement was open before, so the window goes
    // to its empty state.
    modo_ = est_->tbMovim.IsEmpty() ? Modo::Vazio : Modo::Navegando;
    // The movement's items and links as stored: what was keyed is discarded.
    if (modo_ == Modo::Navegando) {
        // The number is read before abreMovimento, which closes the header dataset.
        const int lanc = est_->tbMovim.FieldByName(QStringLiteral("LANC")).AsInteger();
        abreMovimento(lanc);
        CarregaVinculoCompras(lanc);
    } else {
        abreItensVazios();
        CarregaVinculoCompras(0);
    }
    rdbNotaFiscal->setEnabled(true);
    rdbMovInterno->setEnabled(true);
    binderCabecalho_->load();
    mostraCabecalho();
    dblckTipoMovto->setVisible(
        modo_ == Modo::Navegando &&
        !est_->tbMovim.FieldByName(QStringLiteral("TIPO_MOVTO_DEVOL")).IsNull());
    aplicaHabilitacao();
    recalculaTotais();
}

// Loads one movement of the current company. The header is opened first because the items are its
// detail. An unknown number is not an error here: the header simply opens empty, and the caller
// has to test for that.
void TF_movim_est::abreMovimento(int lanc)
{
    db::Dataset &h = est_->tbMovim;
    h.Close();
    h.setSql(QStringLiteral("SELECT * FROM CE_MOVIM WHERE COD_EMP = :COD_EMP AND LANC = :LANC"));
    h.ParamByName(QStringLiteral("COD_EMP")).SetValue(db::currentCompany());
    h.ParamByName(QStringLiteral("LANC")).SetValue(lanc);
    h.Open();
    est_->tbmvitem.Close();
    est_->tbmvitem.Open();
    est_->AbreObsFiscais(db::currentCompany(), lanc);
}

void TF_movim_est::PesquisaExecute()
{
    if (!actPesquisa->isEnabled())
        return;
    marcadorSalvar_ = 0;
    marcadorAlterar_ = 0;
    limpaLinhaBoleto();
    // Zero or less means nothing was picked; the movement on display is kept and only the actions
    // are refreshed.
    const int lanc = abrePesquisa();
    if (lanc > 0)
        MostraLancamento(lanc);
    else
        aplicaHabilitacao();
}

// Drops pending edits, item before header, then loads the movement and settles the mode from what
// was found. Search uses it, and so does SalvarExecute, which relies on it to leave the New or
// Alter mode after a save.
void TF_movim_est::MostraLancamento(int lanc)
{
    if (editandoItem())
        est_->tbmvitem.Cancel();
    if (editandoCabecalho())
        est_->tbMovim.Cancel();
    abreMovimento(lanc);
    modo_ = est_->tbMovim.IsEmpty() ? Modo::Vazio : Modo::Navegando;
    CarregaVinculoCompras(modo_ == Modo::Vazio ? 0 : lanc);
    binderCabecalho_->load();
    mostraCabecalho();
    recalculaTotais();
    aplicaHabilitacao();
    if (modo_ == Modo::Vazio) {
        MensagemSistema(QStringLiteral("Lançamento não encontrado"), QStringLiteral("I"));
        return;
    }
    // Reached only with a movement on display, as it reads TIPO. The header is not being edited
    // here, so just the button's caption can change.
    AjustaTelaTipoMovimento();
}

// Switching to "2" writes FISCAL "N" and ESTOQUE_NF "N" and locks both check boxes. Switching back
// to "1" writes FISCAL "S" and unlocks them, but leaves ESTOQUE_NF at "N" until the clerk checks
// it again. TIPO is written before AjustaTelaTipoMovimento, which reads it.
void TF_movim_est::TipoDocumentoAlterado(const QString &tipo)
{
    if (modo_ != Modo::Novo && modo_ != Modo::Alterando)
        return;
    const bool interno = tipo == QLatin1String("2");
    if (editandoCabecalho()) {
        defineCabecalho("TIPO", tipo);
        defineCabecalho("FISCAL", interno ? QStringLiteral("N") : QStringLiteral("S"));
        if (interno)
            defineCabecalho("ESTOQUE_NF", QStringLiteral("N"));
    }
    for (QCheckBox *c : {chbxApenasEstoqueNF, chbxUsoConsumo})
        c->setEnabled(!interno);
    binderCabecalho_->setLocked(QStringLiteral("ESTOQUE_NF"), interno);
    binderCabecalho_->setLocked(QStringLiteral("NF_USOCONSUMO"), interno);
    binderCabecalho_->load();
    AjustaTelaTipoMovimento();
}

// Clearing the box writes "N" and locks ESTOQUE_NF and NF_USOCONSUMO; checking it writes "S" and
// releases both.
void TF_movim_est::EscrituraFiscalClicada(bool checked)
{
    if (!editandoCabecalho())
        return;
    defineCabecalho("FISCAL", checked ? QStringLiteral("S") : QStringLiteral("N"));
    binderCabecalho_->setLocked(QStringLiteral("ESTOQUE_NF"), !checked);
    binderCabecalho_->setLocked(QStringLiteral("NF_USOCONSUMO"), !checked);
}

// --- The totals (f_movim_est_totais.cpp).

void TF_movim_est::soma()
{
    recalculaTotais();
}

} // namespace tarvo::stock
