/*
 * Assembles a dialog that receives several titles at once, with a grid of titles, a grid of
 * payments and the editors around them, and routes signals and keys to its handlers. The
 * constructor builds the widgets, connects them and installs the key filter, in that order, since
 * the later steps need the widgets to exist. The database lists wait for the first showEvent(),
 * which also sets mostrada_. After that, activating the window refreshes the payment forms,
 * branches and series through FormActivate(), keeping the clerk's choices that are still listed.
 */
#include "logistics/ui/frm_rec_lote_roma.h"

#include "collection/ui/campos_roma_cob.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/ocorrencias_romaneio.h"
#include "logistics/ui/frm_rec_roma_lote_assist.h"
#include "receivables/romaneio_cobranca.h"

#include "framework/app/lookup_lists.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/lookup_combo_fillers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using collection::botaoRomaCob;
using collection::caixaRomaCob;
using collection::criaPagamentosRomaCob;
using collection::dispoePagamentosRomaCob;
using collection::PagamentosRomaCob;

namespace {

// Starts a grid with no rows, one column per title, read-only and with single-row selection. The
// parent owns it, so the caller does not delete it.
QTableWidget *grade(const QString &nome, const QStringList &titulos, QWidget *parent)
{
    auto *g = new QTableWidget(0, int(titulos.size()), parent);
    g->setObjectName(nome);
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

QString TfrmRecLoteRoma::Caption()
{
    return u":: Recebimento em Lote ::"_s;
}

// A situation of "3", with or without spaces around it, sets baixado_, and showEvent() then opens
// the dialog with changes disabled.
TfrmRecLoteRoma::TfrmRecLoteRoma(db::Database &db, int romId, const QString &situacao,
                                 QWidget *parent)
    : QDialog(parent), db_(db), romId_(romId), baixado_(situacao.trimmed() == u"3"_s)
{
    setObjectName(u"frmRecLoteRoma"_s);
    setWindowTitle(Caption());
    montaLayout();
    ligaAcoes();
    // A dialog that is not accepted yields a default-built cheque, which is how a cancel reaches
    // the code that calls this.
    DigitaCheque = [this] {
        treasury::TfrmTs_DigChq dialogo(this);
        if (dialogo.exec() != QDialog::Accepted)
            return treasury::ChequeDigitado();
        return dialogo.Cheque();
    };
    // The result of exec() is not looked at: what Escolhidas() returns decides what was picked,
    // however the assistant was closed.
    AbreAssistente = [this] {
        TfrmRecRomaLote_Assist assistente(db_, romId_, this);
        assistente.exec();
        return assistente.Escolhidas();
    };
    // The search goes down through nested children but finds just the widgets that exist now, so
    // it must follow montaLayout(). Widgets made later, such as a cell editor, do not get the
    // filter.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmRecLoteRoma::~TfrmRecLoteRoma()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmRecLoteRoma::montaTitulo()
{
    auto *painel = new QWidget(this);
    // The helper creates the fields under painel; the members below are plain pointers to them,
    // owned by Qt's parent chain.
    const collection::CamposTituloRomaCob campos = collection::criaCamposTituloRomaCob(painel);
    cbbFilial = campos.cbbFilial;
    cbbTipo = campos.cbbTipo;
    edtNumPed = campos.edtNumPed;
    edtPar = campos.edtPar;
    edtSerie = campos.edtSerie;
    edtCli = campos.edtCli;
    edtPar->setText(u"1"_s);
    edtTipoMovto = caixaRomaCob(u"edtTipoMovto"_s, painel, true);
    auto *g = new QGridLayout(painel);
    g->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<QString, QWidget *>> topo{{u"Filial"_s, cbbFilial},
                                                    {u"Tipo"_s, cbbTipo},
                                                    {u"Num. Pedido"_s, edtNumPed},
                                                    {u"Par."_s, edtPar},
                                                    {u"Série"_s, edtSerie}};
    // Labels and fields alternate, so the five pairs take columns 0 to 9. The second row matches
    // that width: a label in 0, the movement type over 1 to 3, a label in 4 and the client over 5
    // to 9.
    int coluna = 0;
    for (const auto &campo : topo) {
        g->addWidget(new QLabel(campo.first, painel), 0, coluna++);
        g->addWidget(campo.second, 0, coluna++);
    }
    g->addWidget(new QLabel(u"Tipo de Movimento"_s, painel), 1, 0);
    g->addWidget(edtTipoMovto, 1, 1, 1, 3);
    g->addWidget(new QLabel(u"Cliente"_s, painel), 1, 4);
    g->addWidget(edtCli, 1, 5, 1, 5);
    return painel;
}

QWidget *TfrmRecLoteRoma::montaPagamentos()
{
    const PagamentosRomaCob p = criaPagamentosRomaCob(this);
    // The whole set is kept besides the single pointers, and both refer to the same widgets.
    pagamento_ = p;
    edtVlrTotDoc = p.edtVlrTotDoc;
    dbeVlrRec = p.dbeVlrRec;
    dblcboxFormaPagto = p.dblcboxFormaPagto;
    dbeDatPagto = p.dbeDatPagto;
    dbeCmc7 = p.dbeCmc7;
    btnCadChq = p.btnCadChq;
    btnAdicionarFpg = p.btnAdicionarFpg;
    btnNovaFpg = p.btnNovaFpg;
    btnExcluir = p.btnExcluir;
    edtVlrTotRec = p.edtVlrTotRec;
    btnExcluir->setToolTip(u"Exclui Forma de Pagto"_s);
    for (QLineEdit *e : {edtVlrTotDoc, dbeVlrRec, edtVlrTotRec})
        e->setAlignment(Qt::AlignRight);
    // The grid is a child of the payments group and must exist before dispoePagamentosRomaCob()
    // lays the group out with it.
    dbgPagtos = grade(
        u"dbgPagtos"_s,
        {u"Forma de Pagamento"_s, u"Valor Pago"_s, u"Data Pagto"_s, u"Data Movto"_s, u"CMC7"_s},
        p.grupo);
    dbgPagtos->setColumnWidth(0, 180);
    dispoePagamentosRomaCob(p, dbgPagtos);
    return p.grupo;
}

// By default Tab follows the order in which widgets are created, and so does Enter, because
// eventFilter() turns it into focusNextChild(). Moving a creation line can therefore change the
// path through the fields even when the layout looks the same.
void TfrmRecLoteRoma::montaLayout()
{
    btnAdicionarTit = botaoRomaCob(u"btnAdicionarTit"_s, u"&Adicionar Titulo"_s, this);
    btnAssistente = botaoRomaCob(u"btnAssistente"_s, u"&Assistente"_s, this);
    dbgRecLote = grade(u"dbgRecLote"_s,
                       {u"Titulo"_s, u"Parcela"_s, u"Série"_s, u"Data Vencto"_s, u"Desconto"_s,
                        u"Juros"_s, u"Data Pagto"_s, u"Valor Docto"_s, u"Valor Pago"_s, u"Tipo"_s,
                        u"Lote"_s, u"Tipo Liq."_s, u"Vlr.Saldo"_s, u"Vecto Saldo"_s},
                       this);
    // Undoes the read-only setting made by grade(): the title grid is edited in place, and the
    // changes arrive at dbgRecLoteEdited().
    dbgRecLote->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    dbcbbTipoLiq = new QComboBox(this);
    dbcbbTipoLiq->setObjectName(u"dbcbbTipoLiq"_s);
    // These texts are more than labels: the selected one is passed as it stands to
    // dbcbbTipoLiqChange().
    dbcbbTipoLiq->addItems({u"LIQ.TOT"_s, u"LIQ.PAR+"_s, u"LIQ.PAR-"_s});
    dbeVlrSaldo = caixaRomaCob(u"dbeVlrSaldo"_s, this);
    dbeVlrSaldo->setAlignment(Qt::AlignRight);
    dbeVlrSaldo->setMaximumWidth(110);
    dbeVectoSaldo = caixaRomaCob(u"dbeVectoSaldo"_s, this);
    dbeVectoSaldo->setInputMask(u"99/99/99;_"_s);
    dbeVectoSaldo->setMaximumWidth(90);
    cbbOcorrencia = new QComboBox(this);
    cbbOcorrencia->setObjectName(u"cbbOcorrencia"_s);
    cbbOcorrencia->setMinimumWidth(220);
    edtComplemento = caixaRomaCob(u"edtComplemento"_s, this);
    edtComplemento->setMaxLength(50);
    btnTotais = botaoRomaCob(u"btnTotais"_s, u"Totais"_s, this);
    btnExcluirTit = botaoRomaCob(u"btnExcluirTit"_s, u"Excluir"_s, this);
    btnExcluirTit->setToolTip(u"Excluir (CTRL + Delete)"_s);
    btnSalvar = botaoRomaCob(u"btnSalvar"_s, u"&Salvar"_s, this);
    btnCancelar = botaoRomaCob(u"btnCancelar"_s, u"&Cancelar"_s, this);
    btnLimpar = botaoRomaCob(u"btnLimpar"_s, u"&Limpar Recebimento em Lote"_s, this);
    btnAjuda = botaoRomaCob(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnFechar = botaoRomaCob(u"btnFechar"_s, u"&Fechar"_s, this);

    auto *titulo = new QHBoxLayout;
    titulo->addWidget(montaTitulo(), 1);
    titulo->addWidget(btnAdicionarTit);
    titulo->addWidget(btnAssistente);
    auto *liquidacao = new QHBoxLayout;
    liquidacao->addWidget(new QLabel(u"Tipo Liq."_s, this));
    liquidacao->addWidget(dbcbbTipoLiq);
    liquidacao->addWidget(new QLabel(u"Vlr.Saldo"_s, this));
    liquidacao->addWidget(dbeVlrSaldo);
    liquidacao->addWidget(new QLabel(u"Vecto Saldo"_s, this));
    liquidacao->addWidget(dbeVectoSaldo);
    liquidacao->addStretch();
    liquidacao->addWidget(btnTotais);
    liquidacao->addWidget(btnExcluirTit);
    auto *ocorrencia = new QHBoxLayout;
    ocorrencia->addWidget(new QLabel(u"Ocorrência"_s, this));
    ocorrencia->addWidget(cbbOcorrencia);
    ocorrencia->addWidget(new QLabel(u"Complemento"_s, this));
    ocorrencia->addWidget(edtComplemento, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnLimpar);
    botoes->addStretch();
    for (QPushButton *b : {btnSalvar, btnCancelar, btnAjuda, btnFechar})
        botoes->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titulo);
    layout->addWidget(dbgRecLote, 1);
    layout->addLayout(liquidacao);
    layout->addLayout(ocorrencia);
    layout->addWidget(montaPagamentos(), 1);
    layout->addLayout(botoes);
}

void TfrmRecLoteRoma::ligaAcoes()
{
    // Connects a button to a handler that takes no arguments and returns void, running it inside
    // ui::guarded().
    const auto liga = [this](QPushButton *b, void (TfrmRecLoteRoma::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnAdicionarTit, &TfrmRecLoteRoma::btnAdicionarTitClick);
    liga(btnAssistente, &TfrmRecLoteRoma::btnAssistenteClick);
    liga(btnAdicionarFpg, &TfrmRecLoteRoma::btnAdicionarFpgClick);
    liga(btnNovaFpg, &TfrmRecLoteRoma::btnNovaFpgClick);
    liga(btnExcluir, &TfrmRecLoteRoma::btnExcluirClick);
    liga(btnTotais, &TfrmRecLoteRoma::btnTotaisClick);
    liga(btnExcluirTit, &TfrmRecLoteRoma::ExcluiTituloLote);
    liga(btnLimpar, &TfrmRecLoteRoma::btnLimparClick);
    liga(btnCancelar, &TfrmRecLoteRoma::btnCancelarClick);
    liga(btnCadChq, &TfrmRecLoteRoma::btnCadChqClick);
    connect(btnSalvar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSalvarClick(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    // eventFilter() takes Enter away from the edits and moves the focus instead, so
    // editingFinished comes from the loss of focus. That holds for the other edits connected this
    // way below.
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtSerieExit(); }); });
    // The series depends on both the branch and the type, so a change in either one replaces the
    // text of edtSerie.
    const auto serie = [this] {
        ui::guarded(
            [this] { edtSerie->setText(collection::serieDoTipoRomaCob(db_, cbbFilial, cbbTipo)); });
    };
    connect(cbbTipo, &QComboBox::currentTextChanged, this, serie);
    connect(cbbFilial, &QComboBox::currentTextChanged, this, serie);
    // activated is emitted for a choice made by the user and not for setCurrentIndex(), so
    // restoring the payment form in FormActivate() does not run this handler.
    connect(dblcboxFormaPagto, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ui::guarded([this] { dblcboxFormaPagtoExit(); }); });
    connect(dbeCmc7, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCmc7Exit(); }); });
    connect(dbeDatPagto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeDatPagtoExit(); }); });
    connect(cbbOcorrencia, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ui::guarded([this] { cbbOcorrenciaExit(); }); });
    connect(dbcbbTipoLiq, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dbcbbTipoLiqChange(dbcbbTipoLiq->currentText()); }); });
    // Both balance edits share one handler, which is not told which of them was left.
    for (QLineEdit *e : {dbeVlrSaldo, dbeVectoSaldo})
        connect(e, &QLineEdit::editingFinished, this,
                [this] { ui::guarded([this] { dbeSaldoExit(); }); });
    connect(dbgRecLote, &QTableWidget::currentCellChanged, this, [this] { mostraLinhaAtual(); });
    // cellChanged is also emitted when code writes a cell, so filling the grid reaches
    // dbgRecLoteEdited() unless signals are blocked or the handler can tell the difference.
    connect(dbgRecLote, &QTableWidget::cellChanged, this, [this](int linha, int coluna) {
        ui::guarded([this, linha, coluna] { dbgRecLoteEdited(linha, coluna); });
    });
    connect(dbgPagtos, &QTableWidget::cellDoubleClicked, this, [this] {
        if (!pagamentos_.isEmpty())
            dbeVlrRec->setFocus();
    });
    connect(edtComplemento, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText() sends the cursor to the end, so its position is saved and put back. Typing "b"
        // between the letters of "AC" leaves the cursor at 2; without this it would jump to 3.
        // setText() does not emit textEdited, so there is no loop.
        const int pos = edtComplemento->cursorPosition();
        edtComplemento->setText(t.toUpper());
        edtComplemento->setCursorPosition(pos);
    });
}

void TfrmRecLoteRoma::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The lists are filled on the first show alone; showing the dialog again keeps what was
    // entered.
    if (mostrada_)
        return;
    // Set before the loading starts, so the loading is not repeated on a later show even if it
    // stops halfway.
    mostrada_ = true;
    ui::guarded([this] {
        const int company = db::currentCompany();
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        razaoSocial_ = receivables::TipoExibicaoUsuario(db_, company, user.userCode) == 1;
        // The first entry is blank with null data, so the clerk can leave the occurrence unset.
        cbbOcorrencia->addItem(QString(), QVariant());
        for (const OcorrenciaRomaneio &o : OcorrenciasEmpresa(db_, company))
            cbbOcorrencia->addItem(o.descricao, o.codOrm);
        collection::preencheFiliaisETipos(db_, cbbFilial, cbbTipo);
        // Needs the branch and type combos already filled, since the series is derived from their
        // current entries.
        edtSerie->setText(collection::serieDoTipoRomaCob(db_, cbbFilial, cbbTipo));
        collection::preencheFormasPagamento(db_, dblcboxFormaPagto);
        esvazia();
        habilitaAlteracao(!baixado_);
        edtNumPed->setFocus();
    });
}

void TfrmRecLoteRoma::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // ActivationChange arrives when the window gains activation and when it loses it;
    // isActiveWindow() keeps the first case. mostrada_ holds the refresh back until the first show
    // has begun.
    if (event->type() == QEvent::ActivationChange && mostrada_ && isActiveWindow())
        ui::guarded([this] { FormActivate(); });
}

void TfrmRecLoteRoma::FormActivate()
{
    // The choice is remembered by its data, not its index, because the refilled list may have
    // another order or length. If the form is no longer listed, the selection left by the refill
    // stands.
    const QVariant forma = dblcboxFormaPagto->currentData();
    collection::preencheFormasPagamento(db_, dblcboxFormaPagto);
    if (const int i = dblcboxFormaPagto->findData(forma); i >= 0)
        dblcboxFormaPagto->setCurrentIndex(i);
    preencheFiliais(false);
    // preencheFiliais() refills the combo with its signals blocked, so the series is worked out
    // again here in case the branch did change.
    edtSerie->setText(collection::serieDoTipoRomaCob(db_, cbbFilial, cbbTipo));
}

void TfrmRecLoteRoma::preencheFiliais(bool todas)
{
    const int company = db::currentCompany();
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // Without the user's visibility flags the list is not cut down to his branches.
    const app::LookupScope escopo = todas ? app::LookupScope{company, user.userCode, {}, {}}
                                          : app::lookupScope(db_, company, user.userCode);
    // The branch code is read from the first three characters of the entry: "012" gives 12, and an
    // empty combo gives 0, meaning no branch to restore.
    const int escolhida = cbbFilial->currentText().left(3).trimmed().toInt();
    {
        // Clearing and refilling would emit currentTextChanged and recompute the series for
        // passing entries. The blocker ends with this block, so the final setCurrentIndex() below
        // does signal.
        const QSignalBlocker bloqueio(cbbFilial);
        PreencheComboFiliais(db_, escopo, false, cbbFilial);
    }
    // Activation follows every message box: a branch the clerk chose for the title being keyed
    // stays rather than falling back to the first.
    const int i = escolhida > 0 ? collection::indiceFilialRomaCob(cbbFilial, escolhida) : 0;
    // An empty list gets index -1, which is Qt's value for no selection.
    cbbFilial->setCurrentIndex(cbbFilial->count() > 0 ? i : -1);
}

bool TfrmRecLoteRoma::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // On a button Enter keeps its normal meaning and goes on to the button.
        if (qobject_cast<QPushButton *>(watched))
            return QDialog::eventFilter(watched, event);
        // Elsewhere Enter acts like Tab. Returning true stops it from reaching the dialog, where
        // it could press the default button.
        focusNextChild();
        return true;
    }
    // Escape closes the dialog, except while the payment date is being edited, where it does
    // nothing. It is consumed in both cases, so QDialog's own Escape handling does not run on top
    // of this.
    if (key->key() == Qt::Key_Escape) {
        if (watched != dbeDatPagto && !dbeDatPagto->hasFocus())
            reject();
        return true;
    }
    if (watched == dbgRecLote && key->key() == Qt::Key_Delete &&
        key->modifiers().testFlag(Qt::ControlModifier))
        return true;
    if (watched == edtNumPed || watched == edtPar) {
        const QString t = key->text();
        // Number and instalment take digits plus the keys needed to move and delete: "5" goes
        // through, "a" is swallowed. The test for empty text is part of this so that t.at(0) below
        // is not read on an empty string.
        const bool edicao = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                            key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
                            key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete ||
                            t.isEmpty();
        return !edicao && !t.at(0).isDigit();
    }
    // The series can be typed for type NF alone; for the other types it comes from the branch and
    // type. Keys that carry text are dropped, Backspace included, while the arrows have no text
    // and still move the cursor.
    if (watched == edtSerie && cbbTipo->currentText().trimmed() != u"NF"_s &&
        !key->text().isEmpty() && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        return true;
    return QDialog::eventFilter(watched, event);
}

} // namespace tarvo::logistics
