/*
 * Takes one title of a collection route at a time, records its occurrence and what was paid, and
 * saves both as one event. Leaving the series box checks the key and takes the title, after which
 * the key is locked, since titulo() reads it from the fields again at each use. Payments and the
 * receipt line live in temporary datasets of dm_, and TotalizaRecebido has to follow a change to
 * the payments. A completed save, or cancelling, makes the dialog ready for the next title. One
 * event filter over the child widgets handles the keyboard.
 */
#include "collection/ui/frm_eveto_roma_cob.h"

#include "collection/ui/campos_roma_cob.h"
#include "collection/ui/frm_roma_cob_ocorr.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/form_registry.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/settlement_work_rows.h"
#include "receivables/tdm_roma_cob.h"
#include "receivables/titulos_abertos_cliente.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;
using receivables::RecebimentoParcela;
using receivables::TituloRomaneio;

QString TfrmEvetoRomaCob::Caption()
{
    return u":: Evento Cobrança ::"_s;
}

// Keeps a reference to the data module, which must outlive the dialog, and the id of one route.
// consultaItens may be empty; where it is set, it is called with the route id after a successful
// save and on closing. The lists are not filled here but at the first showing.
TfrmEvetoRomaCob::TfrmEvetoRomaCob(receivables::TdmRomaCob &dm, int romId, Modo modo,
                                   std::function<void(int)> consultaItens, QWidget *parent)
    : QDialog(parent), dm_(dm), romId_(romId), modo_(modo), consultaItens_(std::move(consultaItens))
{
    setObjectName(u"frmEvetoRomaCob"_s);
    setWindowTitle(Caption());
    const CamposTituloRomaCob campos = criaCamposTituloRomaCob(this);
    cbbFilial = campos.cbbFilial;
    cbbTipo = campos.cbbTipo;
    edtNumPed = campos.edtNumPed;
    edtPar = campos.edtPar;
    edtSerie = campos.edtSerie;
    edtCli = campos.edtCli;
    edtNumPed->setToolTip(u"Para fechar tecle ESC.\nPara mudar o tipo do Docto tecle (N) Nota "
                          "Fiscal ou (P) Pedido"_s);
    cbbTipoItem = new QComboBox(this);
    cbbTipoItem->setObjectName(u"cbbTipoItem"_s);
    cbbTipoItem->addItem(u"Receber"_s);
    cbbTipoItem->setEnabled(false);
    btnTitulosAbertos = botaoRomaCob(u"btnTitulosAbertos"_s, u"Títulos Abertos do Cliente"_s, this);
    pgcEvetoRoma = new QTabWidget(this);
    pgcEvetoRoma->setObjectName(u"pgcEvetoRoma"_s);
    pgcEvetoRoma->addTab(montaOcorrencia(), u"&Descrição da Ocorrência"_s);
    pgcEvetoRoma->addTab(montaRecebimento(), u"&Recebimento"_s);
    montaLayout();
    ligaAcoes();
    DigitaCheque = [this] {
        treasury::TfrmTs_DigChq dialogo(this);
        if (dialogo.exec() != QDialog::Accepted)
            return treasury::ChequeDigitado();
        return dialogo.Cheque();
    };
    // Has to come after the pages and the layout are built: it reaches the children that exist
    // now, and a widget created later gets no Enter, Escape or key filtering from this dialog.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmEvetoRomaCob::~TfrmEvetoRomaCob()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmEvetoRomaCob::montaOcorrencia()
{
    auto *pagina = new QWidget(pgcEvetoRoma);
    auto *f = new QFormLayout(pagina);
    edtObs = caixaRomaCob(u"edtObs"_s, pagina, true);
    dblcboxOcorr = new QComboBox(pagina);
    dblcboxOcorr->setObjectName(u"dblcboxOcorr"_s);
    dblcboxOcorr->setMinimumWidth(300);
    lblOcorrencia = new QLabel(u"<a href=\"#\">Ocorrência</a>"_s, pagina);
    lblOcorrencia->setObjectName(u"lblOcorrencia"_s);
    lblOcorrencia->setCursor(Qt::PointingHandCursor);
    lblOcorrencia->setToolTip(u"Cadastrar uma nova ocorrência"_s);
    dbeComp = caixaRomaCob(u"dbeComp"_s, pagina);
    dbeComp->setMaxLength(50);
    edtVlrTotal = caixaRomaCob(u"edtVlrTotal"_s, pagina, true);
    f->addRow(u"Observação Saída"_s, edtObs);
    f->addRow(lblOcorrencia, dblcboxOcorr);
    f->addRow(u"Complemento"_s, dbeComp);
    f->addRow(u"Valor Total"_s, edtVlrTotal);
    return pagina;
}

QWidget *TfrmEvetoRomaCob::montaRecebimento()
{
    auto *pagina = new QWidget(pgcEvetoRoma);
    edtVlrTot = caixaRomaCob(u"edtVlrTot"_s, pagina, true);
    dbeVlrRec = caixaRomaCob(u"dbeVlrRec"_s, pagina);
    dbeDatPagto = caixaRomaCob(u"dbeDatPagto"_s, pagina);
    // The mask keeps its slashes in text() even when nothing is typed, so an empty date reads as
    // two slashes; dblcboxFormaPagtoExit strips them before testing for empty.
    dbeDatPagto->setInputMask(u"99/99/99;_"_s);
    dbeDatPagto->setMaximumWidth(90);
    dbcbbTipoLiq = new QComboBox(pagina);
    dbcbbTipoLiq->setObjectName(u"dbcbbTipoLiq"_s);
    dbcbbTipoLiq->addItems({u"LIQ.TOT"_s, u"LIQ.PAR+"_s, u"LIQ.PAR-"_s});
    dbeVlrTrans = caixaRomaCob(u"dbeVlrTrans"_s, pagina, true);
    dbeDtVectoTrans = caixaRomaCob(u"dbeDtVectoTrans"_s, pagina);
    dbeDtVectoTrans->setInputMask(u"99/99/99;_"_s);
    dbeDtVectoTrans->setMaximumWidth(90);
    dblcboxFormaPagto = new QComboBox(pagina);
    dblcboxFormaPagto->setObjectName(u"dblcboxFormaPagto"_s);
    dblcboxFormaPagto->setMinimumWidth(200);
    dbeCmc7 = caixaRomaCob(u"dbeCmc7"_s, pagina);
    dbeCmc7->setMaxLength(45);
    btnCadChq = botaoRomaCob(u"btnCadChq"_s, u"Digitar Cheque"_s, pagina);
    btnAdicionar = botaoRomaCob(u"btnAdicionar"_s, u"Adicionar"_s, pagina);
    btnNovaFpg = botaoRomaCob(u"btnNovaFpg"_s, u"Nova FPG"_s, pagina);
    btnExcluir = botaoRomaCob(u"btnExcluir"_s, u"Excluir"_s, pagina);
    edtVlrTotRec = caixaRomaCob(u"edtVlrTotRec"_s, pagina, true);
    dbgPagtos = new QTableView(pagina);
    dbgPagtos->setObjectName(u"dbgPagtos"_s);
    auto *modelo = new db::DatasetModel(&dm_.cdsTempCrPagto, dbgPagtos);
    modelo->setColumns({{u"Fpg_Descricao"_s, u"Forma de Pagamento"_s},
                        {u"Valor_Pago"_s, u"Valor"_s},
                        {u"Data_Movto"_s, u"Data Movto"_s}});
    modelo->setReadOnly(true);
    dbgPagtos->setModel(modelo);
    dbgPagtos->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPagtos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Connected after setModel, which brings the selection model into being. Row changes are
    // passed to the model because actExcluirExecute deletes the dataset's current record and does
    // not ask the grid.
    connect(dbgPagtos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [modelo](const QModelIndex &atual) { modelo->setCurrentRow(atual.row()); });

    auto *g = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> campos{{u"Valor Total"_s, edtVlrTot},
                                                      {u"Valor Recebido"_s, dbeVlrRec},
                                                      {u"Data Pagto"_s, dbeDatPagto},
                                                      {u"Tipo Liq."_s, dbcbbTipoLiq},
                                                      {u"Saldo"_s, dbeVlrTrans},
                                                      {u"Vecto Saldo"_s, dbeDtVectoTrans},
                                                      {u"Forma de Pagamento"_s, dblcboxFormaPagto},
                                                      {u"CMC7"_s, dbeCmc7}};
    for (qsizetype i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(campos[i].first, pagina), int(i / 2), int(i % 2) * 2);
        g->addWidget(campos[i].second, int(i / 2), int(i % 2) * 2 + 1);
    }
    auto *acoes = new QHBoxLayout;
    acoes->addWidget(btnCadChq);
    acoes->addStretch();
    acoes->addWidget(btnAdicionar);
    acoes->addWidget(btnNovaFpg);
    auto *total = new QHBoxLayout;
    total->addWidget(btnExcluir);
    total->addStretch();
    total->addWidget(new QLabel(u"Total Recebido:"_s, pagina));
    total->addWidget(edtVlrTotRec);
    auto *v = new QVBoxLayout(pagina);
    v->addLayout(g);
    v->addLayout(acoes);
    v->addWidget(dbgPagtos, 1);
    v->addLayout(total);
    return pagina;
}

void TfrmEvetoRomaCob::montaLayout()
{
    btnSalvar = botaoRomaCob(u"btnSalvar"_s, u"Salvar"_s, this);
    btnCancelar = botaoRomaCob(u"btnCancelar"_s, u"Cancelar"_s, this);
    btnFechar = botaoRomaCob(u"btnFechar"_s, u"&Fechar"_s, this);
    btnAjuda = botaoRomaCob(u"btnAjuda"_s, u"Ajuda"_s, this);
    auto *cabecalho = new QGridLayout;
    const QList<std::pair<QString, QWidget *>> topo{
        {u"Filial"_s, cbbFilial}, {u"Tipo"_s, cbbTipo},   {u"Num. Pedido"_s, edtNumPed},
        {u"Par."_s, edtPar},      {u"Série"_s, edtSerie}, {u"Cliente"_s, edtCli},
        {u"Tipo"_s, cbbTipoItem}};
    // Five fields to a row: the second Tipo, index 6, goes to row 1, columns 2 and 3, which leaves
    // columns 4 to 7 of that row for the open-titles button below.
    for (qsizetype i = 0; i < topo.size(); ++i) {
        cabecalho->addWidget(new QLabel(topo[i].first, this), int(i / 5), int(i % 5) * 2);
        cabecalho->addWidget(topo[i].second, int(i / 5), int(i % 5) * 2 + 1);
    }
    cabecalho->addWidget(btnTitulosAbertos, 1, 4, 1, 4);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAjuda);
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(pgcEvetoRoma, 1);
    layout->addLayout(botoes);
    resize(940, 580);
}

void TfrmEvetoRomaCob::ligaAcoes()
{
    const auto liga = [this](QPushButton *b, void (TfrmEvetoRomaCob::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnCadChq, &TfrmEvetoRomaCob::btnCadChqClick);
    liga(btnAdicionar, &TfrmEvetoRomaCob::actAdicionarExecute);
    liga(btnNovaFpg, &TfrmEvetoRomaCob::btnNovaFpgClick);
    liga(btnExcluir, &TfrmEvetoRomaCob::actExcluirExecute);
    liga(btnSalvar, &TfrmEvetoRomaCob::actSalvarExecute);
    liga(btnCancelar, &TfrmEvetoRomaCob::actCancelarExecute);
    liga(btnTitulosAbertos, &TfrmEvetoRomaCob::AbreTitulosAbertosCliente);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    // The shortcuts click the buttons instead of calling the handlers, so a disabled button also
    // disables its key: Ctrl+E and Ctrl+A do nothing while the payments are locked.
    const QList<std::pair<const char *, QPushButton *>> atalhos{{"Ctrl+S", btnSalvar},
                                                                {"Ctrl+C", btnCancelar},
                                                                {"Ctrl+E", btnExcluir},
                                                                {"Ctrl+A", btnAdicionar}};
    for (const auto &[tecla, b] : atalhos)
        connect(new QShortcut(QKeySequence(QString::fromLatin1(tecla)), this),
                &QShortcut::activated, b, &QPushButton::click);
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtSerieExit(); }); });
    // A change of branch or type, by hand or by code, replaces the series in the box; mostraTitulo
    // blocks these signals because it brings its own series.
    connect(cbbTipo, &QComboBox::currentTextChanged, this, [this] { serieDoTipo(); });
    connect(cbbFilial, &QComboBox::currentTextChanged, this, [this] { serieDoTipo(); });
    connect(dbcbbTipoLiq, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dbcbbTipoLiqClick(dbcbbTipoLiq->currentText()); }); });
    connect(dblcboxFormaPagto, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ui::guarded([this] { dblcboxFormaPagtoExit(); }); });
    connect(dbeCmc7, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCmc7Exit(); }); });
    connect(dbeDatPagto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeDatPagtoExit(); }); });
    connect(lblOcorrencia, &QLabel::linkActivated, this,
            [this] { ui::guarded([this] { lblOcorrenciaClick(); }); });
    // setText does not emit textEdited, so this does not call itself. It does move the cursor to
    // the end, hence the saved position, without which typing in the middle of a word would jump.
    connect(dbeComp, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = dbeComp->cursorPosition();
        dbeComp->setText(t.toUpper());
        dbeComp->setCursorPosition(pos);
    });
}

void TfrmEvetoRomaCob::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events, for instance after being hidden; filling the lists
    // again would throw away the title in hand.
    if (mostrada_)
        return;
    mostrada_ = true;
    preencheFiliaisETipos(dm_.db(), cbbFilial, cbbTipo);
    // The type of the item the route receipt stands on, the first one when there is none.
    db::Dataset &item = dm_.adoqryRomaCobIteRec;
    const bool temItem = item.Active() && !item.IsEmpty();
    cbbTipo->setCurrentIndex(temItem ? IndiceTipoDocto(item.FieldByName(u"TIPO_DOCTO"_s).AsString())
                                     : 0);
    carregaOcorrencias();
    preencheFormasPagamento(dm_.db(), dblcboxFormaPagto);
    btnTitulosAbertos->setVisible(modo_ == Modo::Inclusao);
    dm_.EsvaziaTemporarios();
    prontoParaProximo();
}

// Reloads the list while keeping the chosen occurrence by its code. The leading blank entry
// carries a null value and stands for no occurrence; a code no longer in the list falls back to
// it.
void TfrmEvetoRomaCob::carregaOcorrencias()
{
    db::Dataset &o = dm_.adoqryRomaCobOcorr;
    if (!o.Active())
        o.Open();
    const QVariant atual = dblcboxOcorr->currentData();
    dblcboxOcorr->clear();
    dblcboxOcorr->addItem(QString(), QVariant());
    for (o.First(); !o.Eof(); o.Next())
        dblcboxOcorr->addItem(o.FieldByName(u"DESCRICAO"_s).AsString().trimmed(),
                              o.FieldByName(u"COD_ORM"_s).Value());
    const int i = atual.isNull() ? 0 : dblcboxOcorr->findData(atual);
    dblcboxOcorr->setCurrentIndex(i < 0 ? 0 : i);
}

int TfrmEvetoRomaCob::IndiceFilial(int codigo) const
{
    return indiceFilialRomaCob(cbbFilial, codigo);
}

int TfrmEvetoRomaCob::IndiceTipoDocto(const QString &tipo) const
{
    return indiceTipoDoctoRomaCob(cbbTipo, tipo);
}

void TfrmEvetoRomaCob::serieDoTipo()
{
    edtSerie->setText(serieDoTipoRomaCob(dm_.db(), cbbFilial, cbbTipo));
}

// The key as it stands in the fields, read anew at each call. The branch is the number in the
// first three characters of its entry, so one starting with 012 gives 12. Text that is not a
// number gives 0 without complaint, so emptiness must be checked by the caller.
TituloRomaneio TfrmEvetoRomaCob::titulo() const
{
    return {cbbFilial->currentText().left(3).trimmed().toInt(), cbbTipo->currentText().trimmed(),
            edtNumPed->text().trimmed().toInt(), edtSerie->text().trimmed(),
            edtPar->text().trimmed().toInt()};
}

// The instalment is not shown here: ValidaDocumentoRomaneio keeps the one in the box and
// AbreTitulosAbertosCliente sets it itself. With the combos' signals blocked no series is looked
// up for a title that already has one. A number of 0 leaves the box blank.
void TfrmEvetoRomaCob::mostraTitulo(const TituloRomaneio &t)
{
    const QSignalBlocker filial(cbbFilial), tipo(cbbTipo);
    cbbFilial->setCurrentIndex(IndiceFilial(t.filial));
    cbbTipo->setCurrentIndex(IndiceTipoDocto(t.tipo));
    edtNumPed->setText(t.numero > 0 ? QString::number(t.numero) : QString());
    edtSerie->setText(t.serie);
}

// Branch, type and series stay, so that the next title of the same kind needs just its number; the
// instalment goes back to 1. The cleared issue date also switches off the comparison in
// dbeDatPagtoExit.
void TfrmEvetoRomaCob::LimpaCampos()
{
    for (QLineEdit *e : {edtNumPed, edtCli, edtVlrTotal, edtVlrTot, edtVlrTotRec, edtObs, dbeComp,
                         dbeVlrTrans, dbeDtVectoTrans})
        e->clear();
    edtPar->setText(u"1"_s);
    dblcboxOcorr->setCurrentIndex(0);
    valorDocto_ = 0;
    emissao_ = QDate();
    limpaPagamento();
}

// cheque_ has to be emptied along with the boxes: registraPagamento starts each payment from it,
// and the next one would carry the previous cheque.
void TfrmEvetoRomaCob::limpaPagamento()
{
    dbeVlrRec->clear();
    dbeDatPagto->clear();
    dblcboxFormaPagto->setCurrentIndex(0);
    dbeCmc7->clear();
    cheque_ = {};
    dbeCmc7->setEnabled(false);
    btnCadChq->setEnabled(false);
}

// Locked while a title is held, because saving rebuilds the title from these fields; an edit in
// between would save the event for a different title.
void TfrmEvetoRomaCob::habilitaChave(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(edtNumPed), static_cast<QWidget *>(cbbFilial),
                       static_cast<QWidget *>(cbbTipo), static_cast<QWidget *>(edtPar),
                       static_cast<QWidget *>(edtSerie)})
        w->setEnabled(sim);
}

void TfrmEvetoRomaCob::habilitaPagamentos(bool sim)
{
    for (QWidget *w : {static_cast<QWidget *>(dbeVlrRec), static_cast<QWidget *>(dbeDatPagto),
                       static_cast<QWidget *>(dblcboxFormaPagto), static_cast<QWidget *>(dbeCmc7),
                       static_cast<QWidget *>(btnAdicionar), static_cast<QWidget *>(btnNovaFpg),
                       static_cast<QWidget *>(btnExcluir)})
        w->setEnabled(sim);
}

// The way back to the starting state, used at the first showing, after a save and on cancel.
// tomado_ must go false or edtSerieExit would ignore the next title.
void TfrmEvetoRomaCob::prontoParaProximo()
{
    dm_.EsvaziaTemporarios();
    LimpaCampos();
    pgcEvetoRoma->setCurrentIndex(0);
    habilitaPagamentos(true);
    habilitaChave(true);
    // habilitaPagamentos has just enabled the CMC7 box with the others, so it is disabled again
    // until a cheque form of payment is picked.
    dbeCmc7->setEnabled(false);
    btnCadChq->setEnabled(false);
    btnSalvar->setEnabled(true);
    dblcboxOcorr->setEnabled(true);
    tomado_ = false;
    ultimaParcela_ = 0;
    serieDoTipo();
    edtNumPed->setFocus();
}

// Checks that the title in the fields belongs to this route and fills the screen from it. An order
// that was invoiced is replaced by its invoice and checked again: order 500 of type PD, invoiced
// as 1200, turns the fields into NF 1200, and the next pass reads them from there. False means the
// title was refused and the user has been told why.
bool TfrmEvetoRomaCob::ValidaDocumentoRomaneio()
{
    const int company = db::currentCompany();
    for (;;) {
        const TituloRomaneio t = titulo();
        const receivables::TituloCobranca c =
            receivables::ConsultaTituloCobranca(dm_.db(), company, romId_, t);
        if (!c.encontrado) {
            receivables::NotaFiscalPedido nota;
            if (receivables::ObtemNotaFiscalPedido(dm_.db(), company, t.numero, t.tipo, nota)) {
                // The invoiced order is the invoice's title; type and branch chosen by code.
                mostraTitulo({nota.filial, u"NF"_s, nota.nf, nota.serie, t.parcela});
                informaRomaCob(u"Pedido vinculado à Nf: "_s + QString::number(nota.nf));
                continue;
            }
            informaRomaCob(u"Este pedido não está relacionado com esta Cobrança"_s);
            LimpaCampos();
            return false;
        }
        // Refused when the instalment is both in a lot and settled. One that is settled without a
        // lot gets through here and is stopped by the later check in tomaTitulo.
        if (receivables::ConsultaLoteTitulo(dm_.db(), company, romId_, t).lote > 0 &&
            receivables::ParcelaLiquidada(dm_.db(), company, t)) {
            informaRomaCob(u"Titulo já  baixado no contas a receber"_s);
            edtNumPed->clear();
            return false;
        }
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        const bool razao = receivables::TipoExibicaoUsuario(dm_.db(), company, user.userCode) == 1;
        edtCli->setText(razao ? c.razaoSocial : c.nomeFantasia);
        cbbTipoItem->setCurrentIndex(0);
        valorDocto_ = c.valor;
        // The value is written twice: edtVlrTotal for reading, and edtVlrTot as a plain number
        // with two decimals, which TotalizaRecebido and the save parse back as the title's value.
        edtVlrTotal->setText(dinheiroRomaCob(c.valor));
        edtVlrTot->setText(QString::number(c.valor, 'f', 2));
        edtObs->setText(c.obs);
        emissao_ = c.emissao;
        const int i = c.codOrm.isNull() ? 0 : dblcboxOcorr->findData(c.codOrm);
        dblcboxOcorr->setCurrentIndex(i < 0 ? 0 : i);
        dbeComp->setText(c.complemento);
        return true;
    }
}

// Runs whenever editing of the series box ends, so it has to cope with repeated calls: it does
// nothing once a title is held, which would otherwise be taken a second time, nor while the number
// is blank. An instalment of 0 is refused like a missing one.
void TfrmEvetoRomaCob::edtSerieExit()
{
    if (tomado_ || edtNumPed->text().trimmed().isEmpty())
        return;
    const QString par = edtPar->text().trimmed();
    if (par.isEmpty() || par == u"0"_s) {
        informaRomaCob(u"Informe a Parcela"_s);
        edtPar->setFocus();
        return;
    }
    if (edtSerie->text().trimmed().isEmpty()) {
        informaRomaCob(u"Informe a Série"_s);
        edtSerie->setFocus();
        return;
    }
    tomaTitulo();
}

// In Alteracao the title must already be on the route and its receipt is loaded for change;
// otherwise AdicionaTituloRomaneioCobranca brings the title in and supplies the receipt lines.
// Each refusal returns with tomado_ still false and the key open, so another title can be typed.
void TfrmEvetoRomaCob::tomaTitulo()
{
    const int company = db::currentCompany();
    if (modo_ == Modo::Alteracao) {
        if (!ValidaDocumentoRomaneio()) {
            edtNumPed->setFocus();
            return;
        }
        const TituloRomaneio t = titulo();
        // With nothing loaded, a line of type LIQ.TOT is made up, because TotalizaRecebido and
        // dbcbbTipoLiqClick write to the first receipt line and have nowhere to put a balance or a
        // type without one.
        if (!receivables::CarregaRecebimentoParcela(dm_, company, romId_, t)) {
            RecebimentoParcela r;
            r.codEmp = company;
            r.codFil = t.filial;
            r.titulo = t.numero;
            r.tipo = t.tipo;
            r.parcela = t.parcela;
            r.serie = t.serie;
            r.romId = romId_;
            r.tipoLiq = u"LIQ.TOT"_s;
            dm_.AdicionaRecebimento(r);
        }
        TotalizaRecebido();
        const receivables::LoteTitulo l =
            receivables::ConsultaLoteTitulo(dm_.db(), company, romId_, t);
        // With two or more lines in the lot the payment fields are locked. The occurrence and its
        // complement stay editable, and the save skips the payment checks because dbeVlrRec is
        // disabled.
        if (l.linhas > 1) {
            informaRomaCob(u"Não é permitido alterar a forma de recebimento porque foi recebido em "
                           "lote"_s);
            habilitaPagamentos(false);
        }
        if (receivables::ParcelaLiquidada(dm_.db(), company, t)) {
            informaRomaCob(u"Titulo/Parcela liquidado(a) no contas a receber.\nImpossível vincular "
                           "recebimento, verifique o financeiro do cliente!"_s);
            dm_.EsvaziaTemporarios();
            edtNumPed->clear();
            edtNumPed->setFocus();
            return;
        }
    } else {
        TituloRomaneio t = titulo();
        receivables::ClienteTituloRomaneio cliente;
        QList<RecebimentoParcela> rows;
        if (!receivables::AdicionaTituloRomaneioCobranca(dm_.db(), company, t, u"S"_s, cliente,
                                                         &rows)) {
            mostraTitulo(t);
            LimpaCampos();
            edtCli->setText(cliente.nome);
            edtNumPed->setFocus();
            return;
        }
        for (RecebimentoParcela &r : rows) {
            r.romId = romId_;
            dm_.AdicionaRecebimento(r);
        }
        valorDocto_ = cliente.valor;
        edtVlrTotal->setText(dinheiroRomaCob(cliente.valor));
        edtVlrTot->setText(QString::number(cliente.valor, 'f', 2));
        edtCli->setText(cliente.nome);
        emissao_ = QDate();
        TotalizaRecebido();
    }
    const TituloRomaneio t = titulo();
    ultimaParcela_ =
        receivables::ObtemUltimaParcela(dm_.db(), company, t.numero, t.tipo, t.filial, t.serie);
    // Set before the key fields are disabled: focus leaving edtSerie emits editingFinished, and
    // edtSerieExit would take the same title again if the flag were still false.
    tomado_ = true;
    mostraLinha();
    habilitaChave(false);
    dblcboxOcorr->setFocus();
}

void TfrmEvetoRomaCob::mostraLinha()
{
    db::Dataset &r = dm_.cdsTempCrRec;
    if (r.IsEmpty())
        return;
    const QSignalBlocker bloqueio(dbcbbTipoLiq);
    const int i = dbcbbTipoLiq->findText(r.FieldByName(u"TIPOLIQ"_s).AsString().trimmed());
    dbcbbTipoLiq->setCurrentIndex(i < 0 ? 0 : i);
    const db::Field &saldo = r.FieldByName(u"VR_SALDO"_s);
    dbeVlrTrans->setText(saldo.IsNull() ? QString() : dinheiroRomaCob(saldo.AsFloat()));
    dbeDtVectoTrans->setText(textoDataCurta(r.FieldByName(u"DT_VENCTO_TRANSP"_s).AsDate()));
}

// Adds up the payments, lets CalculaSaldoTipoLiquidacao work out the first receipt line anew and
// shows it. That line alone is rewritten, also when the title brought several. Without receipt
// lines just the total box changes. Edit comes before the write and Post after it, and mostraLinha
// reads the posted row.
void TfrmEvetoRomaCob::TotalizaRecebido()
{
    const double recebido = receivables::TotalRecebido(dm_);
    edtVlrTotRec->setText(dinheiroRomaCob(recebido));
    db::Dataset &d = dm_.cdsTempCrRec;
    if (d.IsEmpty())
        return;
    d.First();
    d.Edit();
    RecebimentoParcela r = dm_.RecebimentoAtual();
    receivables::CalculaSaldoTipoLiquidacao(r, valorDigitado(edtVlrTot->text()), recebido);
    dm_.EscreveRecebimento(r);
    d.Post();
    mostraLinha();
}

// For a type other than LIQ.TOT the line gets a due date for the balance: the instalment's own is
// proposed when there is none, and a date already there is kept. The type has to be posted before
// TotalizaRecebido, which reads the line back to recompute it.
void TfrmEvetoRomaCob::dbcbbTipoLiqClick(const QString &tipo)
{
    db::Dataset &d = dm_.cdsTempCrRec;
    if (d.IsEmpty())
        return;
    d.First();
    d.Edit();
    RecebimentoParcela r = dm_.RecebimentoAtual();
    r.tipoLiq = tipo;
    if (tipo != u"LIQ.TOT"_s && r.dtVenctoTransp.isNull()) {
        const QDate v = receivables::ObtemVencimentoParcela(dm_.db(), r.codEmp, r.titulo, r.tipo,
                                                            r.parcela, r.serie, r.codFil);
        r.dtVenctoTransp = v.isValid() ? QVariant(v) : QVariant();
    }
    dm_.EscreveRecebimento(r);
    d.Post();
    TotalizaRecebido();
}

// A cheque opens the CMC7 box and the cheque button, another form closes them. Picking a form also
// proposes the workstation's today as payment date, unless one is typed; an entry without a value
// does not.
void TfrmEvetoRomaCob::dblcboxFormaPagtoExit()
{
    const QVariant forma = dblcboxFormaPagto->currentData();
    const bool cheque = formaPagamentoCheque(dm_.db(), forma);
    dbeCmc7->setEnabled(cheque);
    btnCadChq->setEnabled(cheque);
    if (cheque)
        dbeCmc7->setFocus();
    if (!forma.isNull() && dbeDatPagto->text().remove(u'/').trimmed().isEmpty())
        dbeDatPagto->setText(textoDataCurta(QDate::currentDate()));
}

void TfrmEvetoRomaCob::dbeCmc7Exit()
{
    LeCMC7Pagamento(*dbeCmc7, *btnCancelar, cheque_);
}

void TfrmEvetoRomaCob::btnCadChqClick()
{
    if (!AplicaChequeDigitado(DigitaCheque ? DigitaCheque() : treasury::ChequeDigitado(), cheque_))
        return;
    dbeCmc7->setText(cheque_.cmc7);
    dbeDatPagto->setFocus();
}

void TfrmEvetoRomaCob::dbeDatPagtoExit()
{
    if (btnCancelar->hasFocus() || btnFechar->hasFocus())
        return;
    // A payment on the day of issue is accepted: for a title issued on 10/05, 10/05 stands and
    // 09/05 is replaced by the workstation's today. An invalid date passes here and is refused by
    // ConsisteFormaPagamento when the payment is added.
    const QDate data = dataCurta(dbeDatPagto->text());
    // A title being added is not an item yet: the route has no issue date to compare.
    if (emissao_.isValid() && data.isValid() && data < emissao_) {
        informaRomaCob(u"A data de pagamento não pode ser inferior a data de emissão do título"_s);
        dbeDatPagto->setText(textoDataCurta(QDate::currentDate()));
    }
}

// All conditions are worked out first, then the first one that failed, in list order, is reported
// and focused; so the order of the rows is the order in which the user is asked.
bool TfrmEvetoRomaCob::ConsisteFormaPagamento()
{
    const QList<std::pair<bool, std::pair<QString, QWidget *>>> faltas{
        {edtNumPed->text().trimmed().isEmpty(), {u"Informe o Número do Documento"_s, edtNumPed}},
        {valorDigitado(dbeVlrRec->text()) == 0, {u"Informe o Valor recebido"_s, dbeVlrRec}},
        {dblcboxFormaPagto->currentData().isNull(),
         {u"Informe a Forma de Pagamento"_s, dblcboxFormaPagto}},
        {!dataCurta(dbeDatPagto->text()).isValid(),
         {u"Informe a data de Pagamento"_s, dbeDatPagto}},
        {dbcbbTipoLiq->currentText().isEmpty(), {u"Informe o tipo de Liquidação"_s, dbcbbTipoLiq}}};
    for (const auto &[falta, aviso] : faltas) {
        if (falta) {
            informaRomaCob(aviso.first);
            aviso.second->setFocus();
            return false;
        }
    }
    return true;
}

bool TfrmEvetoRomaCob::boletoImpede()
{
    return boletoImpedeRecebimento(dm_.db(), titulo());
}

// Expects a line its caller has checked, and starts from cheque_ so the cheque data come along.
// limpaPagamento empties the amount afterwards, which is what keeps a later save from adding the
// same payment again.
void TfrmEvetoRomaCob::registraPagamento()
{
    receivables::PagamentoRecebimento p = cheque_;
    p.seq = dm_.cdsTempCrPagto.RecordCount() + 1;
    p.codFpg = dblcboxFormaPagto->currentData();
    p.fpgDescricao = dblcboxFormaPagto->currentText();
    p.valorPago = valorDigitado(dbeVlrRec->text());
    p.dataPagto = dataCurta(dbeDatPagto->text());
    // The movement is the server's day, as every document date, not the workstation's.
    p.dataMovto = db::DataServidor(dm_.db()).date();
    p.usuario = db::currentNickname();
    dm_.AdicionaPagamento(p);
    TotalizaRecebido();
    limpaPagamento();
    dbeVlrRec->setFocus();
}

void TfrmEvetoRomaCob::actAdicionarExecute()
{
    if (!ConsisteFormaPagamento() || boletoImpede())
        return;
    registraPagamento();
}

void TfrmEvetoRomaCob::btnNovaFpgClick()
{
    if (valorDigitado(dbeVlrRec->text()) != 0) {
        actAdicionarExecute();
        return;
    }
    limpaPagamento();
    dbeVlrRec->setFocus();
}

void TfrmEvetoRomaCob::actExcluirExecute()
{
    db::Dataset &p = dm_.cdsTempCrPagto;
    if (p.IsEmpty()) {
        informaRomaCob(u"Não há Ítens a serem excluídos"_s);
        return;
    }
    p.Delete();
    TotalizaRecebido();
}

void TfrmEvetoRomaCob::actSalvarExecute()
{
    // A line typed but not added yet is part of the receipt, once it passes its checks.
    const double digitado = valorDigitado(dbeVlrRec->text());
    const QString recusa = receivables::ConfereLinhaPagamento(
        digitado, dblcboxFormaPagto->currentData(), dataCurta(dbeDatPagto->text()));
    if (!recusa.isEmpty() && dbeVlrRec->isEnabled()) {
        // The field to focus is told from the message text: one containing Forma leads to the form
        // of payment, others to the date. Rewording those messages affects this.
        informaRomaCob(recusa);
        (recusa.contains(u"Forma"_s) ? static_cast<QWidget *>(dblcboxFormaPagto) : dbeDatPagto)
            ->setFocus();
        return;
    }
    if (digitado != 0 && dbeVlrRec->isEnabled()) {
        if (boletoImpede())
            return;
        registraPagamento();
    }
    receivables::EventoCobranca e;
    e.romId = romId_;
    e.inclusao = modo_ == Modo::Inclusao;
    // Page 1 is the receipt page, by the order of the addTab calls in the constructor; moving a
    // tab would change what is saved here and what eventFilter checks.
    e.paginaRecebimento = pgcEvetoRoma->currentIndex() == 1;
    e.titulo = titulo();
    e.codOrm = dblcboxOcorr->currentData();
    e.complemento = dbeComp->text().trimmed();
    e.obs = edtObs->text().trimmed();
    e.valorDocto = valorDigitado(edtVlrTot->text());
    e.ultimaParcela = ultimaParcela_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    receivables::ResultadoEvento resultado = receivables::ResultadoEvento::Recusado;
    // Qt keeps override cursors on a stack, so the one set above needs its restore also when
    // saving throws; the exception then goes on to the caller.
    try {
        resultado = receivables::GravaEventoCobranca(dm_, e);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    switch (resultado) {
    case receivables::ResultadoEvento::Duplicado:
        prontoParaProximo();
        return;
    // What was entered stays for correction. A payment added above is already in the dataset and
    // its boxes are empty, so saving again does not add it twice.
    case receivables::ResultadoEvento::Recusado:
        if (e.paginaRecebimento)
            dbeVlrRec->setFocus();
        return;
    case receivables::ResultadoEvento::Gravado:
    case receivables::ResultadoEvento::LoteInalterado:
        break;
    }
    if (consultaItens_)
        consultaItens_(romId_);
    prontoParaProximo();
}

void TfrmEvetoRomaCob::actCancelarExecute()
{
    prontoParaProximo();
}

void TfrmEvetoRomaCob::lblOcorrenciaClick()
{
    for (auto *aberta : findChildren<TfrmRomaCobOcorr *>())
        aberta->close();
    TfrmRomaCobOcorr cadastro(dm_, false, this);
    cadastro.exec();
    carregaOcorrencias();
}

void TfrmEvetoRomaCob::AbreTitulosAbertosCliente()
{
    if (const auto t = EscolheTituloAbertoRomaCob(this, 4)) {
        mostraTitulo(*t);
        edtPar->setText(QString::number(t->parcela));
    }
    // Also runs when nothing was picked; with a blank number it returns at once. The focus goes to
    // Save last, since taking the title moves it to the occurrence.
    edtSerieExit();
    btnSalvar->setFocus();
}

// True means the key is swallowed. Keys without text, such as Shift, count as editing keys and
// pass, which also makes t.at(0) valid in the tests below. In the number box 7 passes, X is
// swallowed, and P or N switch the type to PD or NF without being typed. The series can be typed
// just for NF; for other types it stays as looked up.
bool TfrmEvetoRomaCob::filtraTecla(QObject *watched, QKeyEvent *key)
{
    const QString t = key->text().toUpper();
    const bool edicao = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                        key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
                        key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete || t.isEmpty();
    if (watched == edtNumPed) {
        if (edicao)
            return false;
        if (t == u"P"_s || t == u"N"_s) {
            cbbTipo->setCurrentIndex(IndiceTipoDocto(t == u"P"_s ? u"PD"_s : u"NF"_s));
            return true;
        }
        return !t.at(0).isDigit();
    }
    if (watched == edtPar)
        return !edicao && !t.at(0).isDigit();
    if (watched == edtSerie)
        return !edicao && cbbTipo->currentText().trimmed() != u"NF"_s;
    if (watched == dblcboxOcorr && key->key() == Qt::Key_Delete &&
        key->modifiers().testFlag(Qt::ControlModifier)) {
        dblcboxOcorr->setCurrentIndex(0);
        return true;
    }
    return false;
}

// The order of the tests matters. Enter and Escape come first, so the user can still move and
// leave when a boleto blocks the receipt; that check swallows other keys that carry text on the
// receipt page while a title is held, and the rules per field come last.
bool TfrmEvetoRomaCob::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        if (watched != dbeDatPagto && !dbeDatPagto->hasFocus())
            reject();
        return true;
    }
    if (pgcEvetoRoma->currentIndex() == 1 && tomado_ && !key->text().isEmpty()) {
        bool parado = false;
        ui::guarded([&] { parado = boletoImpede(); });
        if (parado)
            return true;
    }
    if (filtraTecla(watched, key))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Accept, reject and the window's close button all end here, so the caller's item list is
// refreshed and the temporaries emptied on each way out, and nothing half-entered stays in the
// shared data module.
void TfrmEvetoRomaCob::done(int result)
{
    if (consultaItens_)
        consultaItens_(romId_);
    dm_.EsvaziaTemporarios();
    QDialog::done(result);
}

} // namespace tarvo::collection
