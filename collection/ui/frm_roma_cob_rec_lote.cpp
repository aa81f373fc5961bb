/*
 * Runs the window that receives many titles of one collection route in a single batch. Each title
 * typed becomes a row of a temporary receipts table in the shared data module, and each payment a
 * row of a second one; after a payment is added or removed, the paid amounts of the titles are
 * worked out again from the payments. The field handlers drive this flow and saving writes both
 * tables as one batch. Whatever way the window closes, it passes through done(), which empties the
 * tables, turns off the settlement type rule switched on at first show, and has the opener's item
 * list read again.
 */
#include "collection/ui/frm_roma_cob_rec_lote.h"

#include "collection/ui/campos_roma_cob.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_ajuda.h"
#include "framework/ui/tarvo_application.h"
#include "receivables/romaneio_cobranca.h"
#include "receivables/tdm_roma_cob.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::collection {

using namespace Qt::StringLiterals;
using receivables::RecebimentoParcela;
using receivables::TituloRomaneio;

namespace {

// The rows' columns the user may type in: the rest follow the rules.
const QStringList kDigitaveis{u"Desconto"_s, u"Juros"_s, u"DT_VENCTO_TRANSP"_s, u"VR_SALDO"_s};

// Lets the grid edit only the columns the user may type in.
class ColunasDigitaveis : public QIdentityProxyModel {
public:
    // The flag comes as a pointer, so each call to flags() sees its present value; whoever owns
    // the flag must keep it alive as long as the grid asks for flags.
    ColunasDigitaveis(db::DatasetModel *modelo, const bool *somenteLeitura, QObject *parent)
        : QIdentityProxyModel(parent), modelo_(modelo), somenteLeitura_(somenteLeitura)
    {
        setSourceModel(modelo);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // This can only take the editable flag away. A column is editable when the source model
        // already allows it, the flag is off and the field is in kDigitaveis, so Desconto takes
        // typing and ValorPago does not.
        Qt::ItemFlags f = QIdentityProxyModel::flags(index);
        const db::Field *campo = modelo_->fieldAt(index.column());
        if (*somenteLeitura_ || !campo ||
            !kDigitaveis.contains(campo->FieldName(), Qt::CaseInsensitive))
            f &= ~Qt::ItemIsEditable;
        return f;
    }

private:
    db::DatasetModel *modelo_;
    const bool *somenteLeitura_;
};

// `somenteLeitura`: null for a grid that takes no typing.
QTableView *grade(const QString &nome, db::Dataset &dataset,
                  const QList<db::DatasetModel::Column> &colunas, QWidget *parent,
                  const bool *somenteLeitura = nullptr)
{
    auto *g = new QTableView(parent);
    g->setObjectName(nome);
    auto *modelo = new db::DatasetModel(&dataset, g);
    modelo->setColumns(colunas);
    // A grid without a flag is read-only in the model itself. With a flag the model must stay
    // editable, because the proxy can only narrow what the model offers.
    modelo->setReadOnly(somenteLeitura == nullptr);
    if (somenteLeitura)
        g->setModel(new ColunasDigitaveis(modelo, somenteLeitura, g));
    else
        g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // setModel() gives the view its selection model, so this connection has to come after it. The
    // row number needs no mapping, since an identity proxy keeps the rows of its source. When
    // there is no current row, the model receives -1.
    QObject::connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, g,
                     [modelo](const QModelIndex &atual) { modelo->setCurrentRow(atual.row()); });
    return g;
}

} // namespace

QString TfrmRomaCobRecLote::Caption()
{
    return u":: Recebimento em Lote ::"_s;
}

// Situation "3", with blanks around it ignored, opens the window with changes off: baixado_ is
// tested by the handlers and read by the titles grid through its address.
TfrmRomaCobRecLote::TfrmRomaCobRecLote(receivables::TdmRomaCob &dm, int romId,
                                       const QString &situacao,
                                       std::function<void(int)> consultaItens, QWidget *parent)
    : QDialog(parent), dm_(dm), romId_(romId), baixado_(situacao.trimmed() == u"3"_s),
      consultaItens_(std::move(consultaItens))
{
    setObjectName(u"frmRomaCobRecLote"_s);
    setWindowTitle(Caption());
    const CamposTituloRomaCob campos = criaCamposTituloRomaCob(this);
    cbbFilial = campos.cbbFilial;
    cbbTipo = campos.cbbTipo;
    edtNumPed = campos.edtNumPed;
    edtPar = campos.edtPar;
    edtSerie = campos.edtSerie;
    edtCli = campos.edtCli;
    btnAdicionarTit = botaoRomaCob(u"btnAdicionarTit"_s, u"Adicionar Título"_s, this);
    dbgTitulos = grade(u"dbgTitulos"_s, dm_.cdsTempCrRec,
                       {{u"Titulo"_s, u"Titulo"_s},
                        {u"Parcela"_s, u"Parcela"_s},
                        {u"SERIE"_s, u"Série"_s},
                        {u"DataVencto"_s, u"Data Vencto"_s},
                        {u"Desconto"_s, u"Desconto"_s},
                        {u"Juros"_s, u"Juros"_s},
                        {u"DataPagto"_s, u"Data Pagto"_s},
                        {u"ValorDocto"_s, u"Valor Docto"_s},
                        {u"ValorPago"_s, u"Valor Pago"_s},
                        {u"Tipo"_s, u"Tipo"_s},
                        {u"Lote"_s, u"Lote"_s},
                        {u"TIPOLIQ"_s, u"Tipo Liq."_s},
                        {u"VR_SALDO"_s, u"Vlr.Saldo"_s},
                        {u"DT_VENCTO_TRANSP"_s, u"Vecto Saldo"_s}},
                       this, &baixado_);
    dbcbbTipoLiq = new QComboBox(this);
    dbcbbTipoLiq->setObjectName(u"dbcbbTipoLiq"_s);
    dbcbbTipoLiq->addItems({u"LIQ.TOT"_s, u"LIQ.PAR+"_s, u"LIQ.PAR-"_s});
    dbeVlrSaldo = caixaRomaCob(u"dbeVlrSaldo"_s, this);
    dbeVlrSaldo->setMaximumWidth(110);
    dbeVectoSaldo = caixaRomaCob(u"dbeVectoSaldo"_s, this);
    dbeVectoSaldo->setInputMask(u"99/99/99;_"_s);
    dbeVectoSaldo->setMaximumWidth(90);
    dblcboxOcorr = new QComboBox(this);
    dblcboxOcorr->setObjectName(u"dblcboxOcorr"_s);
    dblcboxOcorr->setMinimumWidth(260);
    dbeComp = caixaRomaCob(u"dbeComp"_s, this);
    dbeComp->setMaxLength(50);
    btnTotais = botaoRomaCob(u"btnTotais"_s, u"Totais"_s, this);
    btnExcluirTit = botaoRomaCob(u"btnExcluirTit"_s, u"Excluir (CTRL + Delete)"_s, this);
    // The layout has to be built before the actions are connected: montaLayout() creates the save,
    // cancel, help and close buttons and, through montaPagamentos(), the payment fields, and
    // ligaAcoes() uses all those pointers.
    montaLayout();
    ligaAcoes();
    // Kept as a replaceable function so that the cheque can come from something other than the
    // dialog. Leaving the dialog without accepting gives a default-built cheque, which goes to
    // AplicaChequeDigitado() like a typed one.
    DigitaCheque = [this] {
        treasury::TfrmTs_DigChq dialogo(this);
        if (dialogo.exec() != QDialog::Accepted)
            return treasury::ChequeDigitado();
        return dialogo.Cheque();
    };
    // This comes last because findChildren() sees only widgets that already exist. A widget added
    // to the window later needs its own installEventFilter() call to get the same keyboard
    // behaviour.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

TfrmRomaCobRecLote::~TfrmRomaCobRecLote()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

QWidget *TfrmRomaCobRecLote::montaPagamentos()
{
    // The whole set is kept in pagamento_ for the helpers shared with other code, while the single
    // pointers copied below give this class direct access to the same widgets.
    const PagamentosRomaCob p = criaPagamentosRomaCob(this);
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
    dbgPagtos = grade(u"dbgPagtos"_s, dm_.cdsTempCrPagto,
                      {{u"Fpg_Descricao"_s, u"Forma de Pagamento"_s},
                       {u"Valor_Pago"_s, u"Valor Pago"_s},
                       {u"Data_Pagto"_s, u"Data Pagto"_s},
                       {u"Data_Movto"_s, u"Data Movto"_s},
                       {u"CMC7"_s, u"CMC7"_s}},
                      p.grupo);
    dbgPagtos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    dispoePagamentosRomaCob(p, dbgPagtos);
    return p.grupo;
}

void TfrmRomaCobRecLote::montaLayout()
{
    btnSalvar = botaoRomaCob(u"btnSalvar"_s, u"&Salvar"_s, this);
    btnCancelar = botaoRomaCob(u"btnCancelar"_s, u"&Cancelar"_s, this);
    btnAjuda = botaoRomaCob(u"btnAjuda"_s, u"Ajuda"_s, this);
    btnFechar = botaoRomaCob(u"btnFechar"_s, u"&Fechar"_s, this);
    auto *titulo = new QHBoxLayout;
    const QList<std::pair<QString, QWidget *>> topo{{u"Filial"_s, cbbFilial},
                                                    {u"Tipo"_s, cbbTipo},
                                                    {u"Num. Pedido"_s, edtNumPed},
                                                    {u"Par."_s, edtPar},
                                                    {u"Série"_s, edtSerie}};
    for (const auto &[rotulo, w] : topo) {
        titulo->addWidget(new QLabel(rotulo, this));
        titulo->addWidget(w);
    }
    titulo->addWidget(btnAdicionarTit);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(new QLabel(u"Cliente"_s, this));
    cliente->addWidget(edtCli, 1);
    cliente->addWidget(new QLabel(u"Tipo Liq."_s, this));
    cliente->addWidget(dbcbbTipoLiq);
    cliente->addWidget(new QLabel(u"Vlr.Saldo"_s, this));
    cliente->addWidget(dbeVlrSaldo);
    cliente->addWidget(new QLabel(u"Vecto Saldo"_s, this));
    cliente->addWidget(dbeVectoSaldo);
    auto *ocorrencia = new QHBoxLayout;
    ocorrencia->addWidget(new QLabel(u"Ocorrência"_s, this));
    ocorrencia->addWidget(dblcboxOcorr);
    ocorrencia->addWidget(new QLabel(u"Complemento"_s, this));
    ocorrencia->addWidget(dbeComp, 1);
    ocorrencia->addWidget(btnTotais);
    ocorrencia->addWidget(btnExcluirTit);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancelar);
    botoes->addWidget(btnAjuda);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titulo);
    layout->addLayout(cliente);
    layout->addWidget(dbgTitulos, 1);
    layout->addLayout(ocorrencia);
    layout->addWidget(montaPagamentos(), 1);
    layout->addLayout(botoes);
    resize(980, 640);
}

void TfrmRomaCobRecLote::ligaAcoes()
{
    // The handlers run inside ui::guarded instead of being connected directly, because Qt does not
    // support exceptions that leave a slot.
    const auto liga = [this](QPushButton *b, void (TfrmRomaCobRecLote::*f)()) {
        connect(b, &QPushButton::clicked, this,
                [this, f] { ui::guarded([this, f] { (this->*f)(); }); });
    };
    liga(btnAdicionarTit, &TfrmRomaCobRecLote::btnAdicionarTitClick);
    liga(btnAdicionarFpg, &TfrmRomaCobRecLote::btnAdicionarFpgClick);
    liga(btnNovaFpg, &TfrmRomaCobRecLote::btnNovaFpgClick);
    liga(btnExcluir, &TfrmRomaCobRecLote::btnExcluirClick);
    liga(btnTotais, &TfrmRomaCobRecLote::btnTotaisClick);
    liga(btnExcluirTit, &TfrmRomaCobRecLote::ExcluiTituloLote);
    liga(btnSalvar, &TfrmRomaCobRecLote::btnSalvarClick);
    liga(btnCancelar, &TfrmRomaCobRecLote::btnCancelarClick);
    liga(btnCadChq, &TfrmRomaCobRecLote::btnCadChqClick);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    const auto ajuda = [this] { TfrmTemplateAjuda::ShowHelp(this); };
    connect(btnAjuda, &QPushButton::clicked, this, ajuda);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, ajuda);
    connect(edtSerie, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtSerieExit(); }); });
    // Choosing another branch or type replaces the series with the one that goes with the pair.
    // mostraTitulo() has to block these two signals for that reason.
    const auto serie = [this] {
        edtSerie->setText(serieDoTipoRomaCob(dm_.db(), cbbFilial, cbbTipo));
    };
    connect(cbbTipo, &QComboBox::currentTextChanged, this, serie);
    connect(cbbFilial, &QComboBox::currentTextChanged, this, serie);
    connect(dblcboxFormaPagto, QOverload<int>::of(&QComboBox::activated), this,
            [this] { ui::guarded([this] { dblcboxFormaPagtoExit(); }); });
    connect(dbeCmc7, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeCmc7Exit(); }); });
    connect(dbeDatPagto, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeDatPagtoExit(); }); });
    // activated() comes only from a choice made by the user, so the index set by mostraLinha()
    // while moving between rows does not count as a change of settlement type.
    connect(dbcbbTipoLiq, &QComboBox::activated, this,
            [this] { ui::guarded([this] { dbcbbTipoLiqChange(dbcbbTipoLiq->currentText()); }); });
    for (QLineEdit *e : {dbeVlrSaldo, dbeVectoSaldo})
        connect(e, &QLineEdit::editingFinished, this,
                [this] { ui::guarded([this] { dbeSaldoExit(); }); });
    // Qt calls slots in the order of connection. The one made in grade() moves the table to the
    // new row first, so mostraLinha() already reads the right record. The connection belongs to
    // the present selection model and would be lost if the grid got another model.
    connect(dbgTitulos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { mostraLinha(); });
    // setText() puts the cursor at the end, so the position is saved and put back; otherwise
    // typing in the middle of the text would jump. It emits no textEdited, so the handler does not
    // call itself.
    connect(dbeComp, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int pos = dbeComp->cursorPosition();
        dbeComp->setText(t.toUpper());
        dbeComp->setCursorPosition(pos);
    });
}

void TfrmRomaCobRecLote::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for instance after being hidden. A second pass would
    // fill the combo boxes again and empty the batch in progress.
    if (mostrada_)
        return;
    mostrada_ = true;
    db::Dataset &o = dm_.adoqryRomaCobOcorr;
    if (!o.Active())
        o.Open();
    // The first entry is blank and carries a null value, which is how btnSalvarClick() recognises
    // that no occurrence was chosen. First() below is needed because the query belongs to the
    // shared data module and may be already open at another record.
    dblcboxOcorr->addItem(QString(), QVariant());
    for (o.First(); !o.Eof(); o.Next())
        dblcboxOcorr->addItem(o.FieldByName(u"DESCRICAO"_s).AsString().trimmed(),
                              o.FieldByName(u"COD_ORM"_s).Value());
    preencheFiliaisETipos(dm_.db(), cbbFilial, cbbTipo);
    edtSerie->setText(serieDoTipoRomaCob(dm_.db(), cbbFilial, cbbTipo));
    preencheFormasPagamento(dm_.db(), dblcboxFormaPagto);
    dm_.EsvaziaTemporarios();
    // The rule belongs to the shared data module, not to this window, so it must be paired with
    // the call in done() that turns it off.
    dm_.SetRegraTipoLiquidacao(true);
    esvazia();
    habilitaAlteracao(!baixado_);
    edtNumPed->setFocus();
}

TituloRomaneio TfrmRomaCobRecLote::titulo() const
{
    // The branch number is the text before the first hyphen: "2 - Centro" gives 2. A number,
    // instalment or branch that does not read as an integer becomes 0.
    return {cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt(),
            cbbTipo->currentText().trimmed(), edtNumPed->text().trimmed().toInt(),
            edtSerie->text().trimmed(), edtPar->text().trimmed().toInt()};
}

void TfrmRomaCobRecLote::mostraTitulo(const TituloRomaneio &t)
{
    // Without the blockers, setting the branch or the type would run the series lookup. The
    // instalment box is not touched here, so the one typed stays valid when an order is replaced
    // by its invoice.
    const QSignalBlocker filial(cbbFilial), tipo(cbbTipo);
    cbbFilial->setCurrentIndex(indiceFilialRomaCob(cbbFilial, t.filial));
    cbbTipo->setCurrentIndex(indiceTipoDoctoRomaCob(cbbTipo, t.tipo));
    edtNumPed->setText(QString::number(t.numero));
    edtSerie->setText(t.serie);
}

void TfrmRomaCobRecLote::habilitaAlteracao(bool sim)
{
    // Only these five buttons are switched. Deleting a title, changing the settlement type and
    // editing the balance stay reachable, and their handlers test baixado_ themselves.
    for (QWidget *w : {static_cast<QWidget *>(btnAdicionarTit),
                       static_cast<QWidget *>(btnAdicionarFpg), static_cast<QWidget *>(btnNovaFpg),
                       static_cast<QWidget *>(btnExcluir), static_cast<QWidget *>(btnSalvar)})
        w->setEnabled(sim);
}

void TfrmRomaCobRecLote::limpaPagamento()
{
    limpaPagamentoRomaCob(pagamento_, cheque_);
}

void TfrmRomaCobRecLote::esvazia()
{
    // The tables are emptied before the totals are computed at the end, so that both totals are
    // taken from empty tables. The series is not reset here; the callers that go on to a new entry
    // set it.
    dm_.EsvaziaTemporarios();
    for (QLineEdit *e :
         {edtNumPed, edtCli, edtVlrTotDoc, edtVlrTotRec, dbeComp, dbeVlrSaldo, dbeVectoSaldo})
        e->clear();
    dblcboxOcorr->setCurrentIndex(0);
    edtPar->setText(u"1"_s);
    ultimoTitulo_ = {};
    limpaPagamento();
    somaDocumentos();
    CalcVlrTotRec();
}

void TfrmRomaCobRecLote::btnAdicionarTitClick()
{
    for (QWidget *w : {static_cast<QWidget *>(edtNumPed), static_cast<QWidget *>(cbbFilial),
                       static_cast<QWidget *>(cbbTipo), static_cast<QWidget *>(edtPar),
                       static_cast<QWidget *>(edtSerie)})
        w->setEnabled(true);
    // Only the number is cleared. Branch, type, instalment and series stay as they were, so the
    // next title of the same kind needs just its number.
    edtNumPed->clear();
    edtNumPed->setFocus();
}

void TfrmRomaCobRecLote::edtSerieExit()
{
    // Focus has already moved when this runs, so going to Close or Cancel must not start a search
    // or a question. The test for an empty number also makes leaving the series a second time
    // harmless after a title was taken, since the number is cleared at the end.
    if (edtNumPed->text().trimmed().isEmpty() || btnFechar->hasFocus() || btnCancelar->hasFocus())
        return;
    if (!ConsultaTituloRecLote()) {
        edtNumPed->clear();
        edtNumPed->setFocus();
        return;
    }
    // This is tested before the title enters the batch. The number is kept and focus goes to the
    // instalment, so another instalment of the same title can be tried.
    if (boletoImpedeRecebimento(dm_.db(), titulo())) {
        edtPar->setFocus();
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    const int company = db::currentCompany();
    const bool razao = receivables::TipoExibicaoUsuario(dm_.db(), company, user.userCode) == 1;
    if (!receivables::TomaTituloLote(dm_, company, romId_, titulo(), razao)) {
        edtNumPed->clear();
        edtNumPed->setFocus();
        return;
    }
    edtCli->setText(dm_.cdsTempCrRec.FieldByName(u"Cliente"_s).AsString());
    somaDocumentos();
    if (baixado_) {
        habilitaAlteracao(false);
        btnCancelar->setEnabled(true);
        btnFechar->setEnabled(true);
    }
    CalcVlrTotRec();
    mostraLinha();
    // Leaves the window ready for the next title, which lets the clerk enter a batch by repeating
    // number and series exit.
    btnAdicionarTitClick();
}

bool TfrmRomaCobRecLote::ConsultaTituloRecLote()
{
    const int company = db::currentCompany();
    // Each turn reads the boxes again, because a turn may have rewritten them. Order 120 billed as
    // invoice 4501 first turns the boxes into "NF" 4501 with the typed instalment, and the next
    // turn searches for that invoice. The loop ends when the title is found on the route, when the
    // clerk declines to add it, or when adding fails without pointing to another title.
    for (;;) {
        const TituloRomaneio t = titulo();
        // Set on every turn, so that after a replacement it holds the title last searched for and
        // not the one first typed. dbeDatPagtoExit() takes the issue date from it.
        ultimoTitulo_ = t;
        receivables::NotaFiscalPedido nota;
        if (receivables::ObtemNotaFiscalPedido(dm_.db(), company, t.numero, t.tipo, nota)) {
            mostraTitulo({nota.filial, u"NF"_s, nota.nf, nota.serie, t.parcela});
            informaRomaCob(u"Pedido vinculado à Nf: "_s + QString::number(nota.nf));
            continue;
        }
        if (receivables::ConsultaTituloCobranca(dm_.db(), company, romId_, t).encontrado)
            return true;
        if (!ConfirmacaoSistema(u"Título não relacionado ao Romaneio\nDeseja adicioná-lo?"_s,
                                u"S"_s))
            return false;
        TituloRomaneio novo = t;
        receivables::ClienteTituloRomaneio cliente;
        if (!receivables::AdicionaTituloRomaneioCobranca(dm_.db(), company, novo, u"L"_s,
                                                         cliente)) {
            // A refusal that changed the number or type in novo points to another title: it is
            // shown and searched for in the next turn. If both are unchanged, another turn would
            // only repeat the same question, so the search stops.
            if (novo.numero != t.numero || novo.tipo != t.tipo) {
                mostraTitulo(novo);
                continue;
            }
            return false;
        }
        // The new item is written at once, whatever becomes of the batch.
        receivables::InsereItemRomaneioCobranca(dm_.db(), company, romId_, t);
    }
}

void TfrmRomaCobRecLote::somaDocumentos()
{
    double total = 0;
    for (const RecebimentoParcela &r : dm_.Recebimentos())
        total += r.valorDocto;
    edtVlrTotDoc->setText(dinheiroRomaCob(total));
}

void TfrmRomaCobRecLote::mostraLinha()
{
    db::Dataset &d = dm_.cdsTempCrRec;
    // The boxes follow the current record of the table. A settlement type absent from the list
    // shows as the first entry, and a null balance shows as blank, not as zero.
    const QSignalBlocker bloqueio(dbcbbTipoLiq);
    if (d.IsEmpty()) {
        dbcbbTipoLiq->setCurrentIndex(0);
        dbeVlrSaldo->clear();
        dbeVectoSaldo->clear();
        return;
    }
    const int i = dbcbbTipoLiq->findText(d.FieldByName(u"TIPOLIQ"_s).AsString().trimmed());
    dbcbbTipoLiq->setCurrentIndex(i < 0 ? 0 : i);
    const db::Field &saldo = d.FieldByName(u"VR_SALDO"_s);
    dbeVlrSaldo->setText(saldo.IsNull() ? QString() : dinheiroRomaCob(saldo.AsFloat()));
    dbeVectoSaldo->setText(textoDataCurta(d.FieldByName(u"DT_VENCTO_TRANSP"_s).AsDate()));
}

void TfrmRomaCobRecLote::dbcbbTipoLiqChange(const QString &tipo)
{
    db::Dataset &d = dm_.cdsTempCrRec;
    if (d.IsEmpty() || baixado_)
        return;
    d.Edit();
    // The rule works on the current record, so it must run between Edit() and Post(). The row is
    // then shown again, because the rule may have changed other fields than the type.
    dm_.AlteraTipoLiquidacao(tipo);
    d.Post();
    mostraLinha();
}

void TfrmRomaCobRecLote::dbeSaldoExit()
{
    db::Dataset &d = dm_.cdsTempCrRec;
    if (d.IsEmpty() || baixado_)
        return;
    d.Edit();
    // Both fields are written whichever of the two boxes was left. A blank balance is stored as
    // null, while a typed 0 is stored as zero; a text that gives no valid date stores a null due
    // date.
    const QString saldo = dbeVlrSaldo->text().trimmed();
    d.FieldByName(u"VR_SALDO"_s)
        .SetValue(saldo.isEmpty() ? QVariant() : QVariant(valorDigitado(saldo)));
    const QDate vencimento = dataCurta(dbeVectoSaldo->text());
    d.FieldByName(u"DT_VENCTO_TRANSP"_s)
        .SetValue(vencimento.isValid() ? QVariant(vencimento) : QVariant());
    d.Post();
    mostraLinha();
}

void TfrmRomaCobRecLote::Calc_Vlr_Pago_Roma_Lote()
{
    receivables::Calc_Vlr_Pago_Roma_Lote(dm_);
    mostraLinha();
}

void TfrmRomaCobRecLote::CalcVlrTotRec()
{
    edtVlrTotRec->setText(dinheiroRomaCob(receivables::TotalRecebido(dm_)));
}

bool TfrmRomaCobRecLote::registraPagamento(bool exigeValor)
{
    const PagamentoDigitadoRomaCob digitado =
        lePagamentoDigitadoRomaCob(pagamento_, cheque_, exigeValor);
    // With no line to add, the result depends on why: a refused entry gives false and stops the
    // caller, while a line simply left blank gives true and lets it go on. That is how saving
    // works when all payments are already in the grid.
    if (!digitado.linha)
        return !digitado.recusado;
    receivables::PagamentoRecebimento p = *digitado.linha;
    p.seq = dm_.cdsTempCrPagto.RecordCount() + 1;
    // The movement is the server's day, as every document date, not the workstation's.
    p.dataMovto = db::DataServidor(dm_.db()).date();
    p.usuario = db::currentNickname();
    dm_.AdicionaPagamento(p);
    // Has to follow the insertion, since the paid amount of the titles is worked out from the
    // payments now in the table.
    Calc_Vlr_Pago_Roma_Lote();
    CalcVlrTotRec();
    return true;
}

void TfrmRomaCobRecLote::btnAdicionarFpgClick()
{
    if (!registraPagamento(true))
        return;
    limpaPagamento();
    dbeVlrRec->setFocus();
}

void TfrmRomaCobRecLote::btnNovaFpgClick()
{
    // Unlike btnAdicionarFpgClick(), this accepts a blank line and then just clears the fields for
    // a new payment.
    if (!registraPagamento(false))
        return;
    limpaPagamento();
    dbeVlrRec->setFocus();
}

void TfrmRomaCobRecLote::btnExcluirClick()
{
    db::Dataset &p = dm_.cdsTempCrPagto;
    if (p.IsEmpty()) {
        informaRomaCob(u"Não há Ítens a serem excluídos"_s);
        return;
    }
    p.Delete();
    // The titles still carry amounts worked out with the deleted payment, so they are recomputed
    // before the total is shown.
    Calc_Vlr_Pago_Roma_Lote();
    CalcVlrTotRec();
    limpaPagamento();
}

void TfrmRomaCobRecLote::btnTotaisClick()
{
    double desconto = 0, juros = 0, recebido = 0;
    for (const RecebimentoParcela &r : dm_.Recebimentos()) {
        desconto += r.desconto;
        juros += r.juros;
        recebido += r.valorPago;
    }
    // Pads on the left to 15 characters, so an amount of 8 characters gets 7 spaces. A longer one
    // is shown whole, not cut.
    const auto coluna = [](double v) { return dinheiroRomaCob(v).rightJustified(15); };
    informaRomaCob(u"******* Totais Recebido *******\nDesconto_____: "_s + coluna(desconto) +
                   u"\nJuros________: "_s + coluna(juros) + u"\nValor Recebido: "_s +
                   coluna(recebido));
}

void TfrmRomaCobRecLote::ExcluiTituloLote()
{
    db::Dataset &d = dm_.cdsTempCrRec;
    if (d.IsEmpty() || !btnExcluirTit->isEnabled() || baixado_)
        return;
    if (!ConfirmacaoSistema(u"Deseja excluir este registro?"_s, u"S"_s))
        return;
    // Must come before Delete(), which moves the table off the row that RecebimentoAtual()
    // describes. If this call throws, the row stays in the batch.
    receivables::ExcluiTituloLote(dm_.db(), db::currentCompany(), romId_, dm_.RecebimentoAtual());
    d.Delete();
    somaDocumentos();
    // The titles left share the difference among themselves.
    Calc_Vlr_Pago_Roma_Lote();
}

bool TfrmRomaCobRecLote::ValidaTiposLiquidacao()
{
    const QString recusa = receivables::ValidaTiposLiquidacao(dm_.Recebimentos());
    if (recusa.isEmpty())
        return true;
    informaRomaCob(recusa);
    return false;
}

void TfrmRomaCobRecLote::btnSalvarClick()
{
    if (baixado_)
        return;
    // Counts only payments already in the grid: a line still in the entry fields does not pass
    // this test, even though it is picked up further down.
    if (dm_.cdsTempCrPagto.IsEmpty()) {
        informaRomaCob(u"Não há forma de pagamento para este Título"_s);
        return;
    }
    if (dblcboxOcorr->currentData().isNull()) {
        informaRomaCob(u"Informe a Ocorrência"_s);
        dblcboxOcorr->setFocus();
        return;
    }
    const QString linha = receivables::ConfereLinhaPagamento(valorDigitado(dbeVlrRec->text()),
                                                             dblcboxFormaPagto->currentData(),
                                                             dataCurta(dbeDatPagto->text()));
    if (!linha.isEmpty()) {
        informaRomaCob(linha);
        return;
    }
    // A line typed but not yet added joins the batch here, so the checks and the write that follow
    // take it into account.
    if (!registraPagamento(false) || !ValidaTiposLiquidacao())
        return;
    const QString datas = receivables::ConferePagamentosLote(dm_.Pagamentos());
    if (!datas.isEmpty()) {
        informaRomaCob(datas);
        return;
    }
    // Override cursors are stacked, so this one needs exactly one restore on each way out: in the
    // catch before the message, and after a successful write. On failure the tables are not
    // emptied and the window stays open.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        receivables::GravaRecebimentoLoteCobranca(dm_, romId_, dblcboxOcorr->currentData(),
                                                  dbeComp->text().trimmed());
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        MensagemSistema(u"Erro ao Gravar o recebimento em Lote. Mensagem Original : "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return;
    }
    QApplication::restoreOverrideCursor();
    esvazia();
    accept();
}

void TfrmRomaCobRecLote::btnCancelarClick()
{
    // Cancelling drops the batch but keeps the window open for a new one. The series is looked up
    // again at the end because esvazia() leaves it as it was.
    esvazia();
    habilitaAlteracao(true);
    btnAdicionarTitClick();
    edtSerie->setText(serieDoTipoRomaCob(dm_.db(), cbbFilial, cbbTipo));
}

void TfrmRomaCobRecLote::dblcboxFormaPagtoExit()
{
    formaPagamentoEscolhidaRomaCob(dm_.db(), pagamento_);
}

void TfrmRomaCobRecLote::dbeCmc7Exit()
{
    LeCMC7Pagamento(*dbeCmc7, *btnCancelar, cheque_);
}

void TfrmRomaCobRecLote::btnCadChqClick()
{
    // An empty function counts as a cheque with nothing typed. When the cheque is not applied, the
    // fields keep what they had.
    if (!AplicaChequeDigitado(DigitaCheque ? DigitaCheque() : treasury::ChequeDigitado(), cheque_))
        return;
    dbeCmc7->setText(cheque_.cmc7);
    dbeDatPagto->setFocus();
}

void TfrmRomaCobRecLote::dbeDatPagtoExit()
{
    const QDate data = dataCurta(dbeDatPagto->text());
    // Number 0 means that no title was searched for since the last reset, so there is no issue
    // date to compare with.
    if (!data.isValid() || ultimoTitulo_.numero == 0)
        return;
    const QDate emissao =
        receivables::ConsultaTituloCobranca(dm_.db(), db::currentCompany(), romId_, ultimoTitulo_)
            .emissao;
    // A payment on the issue date itself is accepted: for a title issued on the 10th, the 10th
    // passes and the 9th is replaced by today's date. The comparison is with the last title
    // searched for, not with each row of the grid.
    if (emissao.isValid() && data < emissao) {
        informaRomaCob(u"A data de pagamento não pode ser inferior a data de emissão do título"_s);
        dbeDatPagto->setText(textoDataCurta(QDate::currentDate()));
    }
}

bool TfrmRomaCobRecLote::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Enter works as Tab. Moving the focus makes the field left emit editingFinished, which runs
    // its handler, and consuming the key keeps it from pressing a button.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    // Escape closes the window except from the payment date, where it does nothing. It is consumed
    // in both cases, so QDialog does not handle it as well.
    if (key->key() == Qt::Key_Escape) {
        if (watched != dbeDatPagto && !dbeDatPagto->hasFocus())
            reject();
        return true;
    }
    if (watched == dbgTitulos && key->key() == Qt::Key_Delete &&
        key->modifiers().testFlag(Qt::ControlModifier))
        return true;
    if (watched == edtNumPed) {
        const QString t = key->text();
        // Editing keys and keys without text, such as the arrows or Shift, always pass. Counting
        // an empty text as editing also protects t.at(0) in the next statement. Of the rest only
        // digits go through: "7" is accepted and "a" is swallowed.
        const bool edicao = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Tab ||
                            key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
                            key->key() == Qt::Key_Right || key->key() == Qt::Key_Delete ||
                            t.isEmpty();
        return !edicao && !t.at(0).isDigit();
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmRomaCobRecLote::done(int result)
{
    // accept() and reject() both end here, so this cleanup covers saving, closing and Escape
    // alike. The tables and the rule are shared through the data module and would otherwise carry
    // over to its next user.
    dm_.EsvaziaTemporarios();
    dm_.SetRegraTipoLiquidacao(false);
    // The item list is read again even when nothing was saved, because titles added to the route
    // during the search are already written. The test is needed because calling an empty
    // std::function throws.
    if (consultaItens_)
        consultaItens_(romId_);
    QDialog::done(result);
}

} // namespace tarvo::collection
