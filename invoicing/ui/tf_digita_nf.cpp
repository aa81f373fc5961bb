/*
 * Runs the screen where an invoice is keyed, opened, changed, saved and deleted, all on one
 * in-memory invoice, nota_. Opening, starting or clearing an invoice replaces nota_ as a whole,
 * and mostraNota then redraws the header, items, totals, NF-e data and linked documents from it.
 * The flags EmInclusao and EmAlteracao in nota_ tell whether it is being edited, and navegacao
 * sets the controls to match. Because navegacao reads nota_, the invoice and its flags have to be
 * settled before it is called. Refusals from the invoicing functions come back as RecusaNf values
 * and are shown here, while failures arrive as Error exceptions.
 */
#include "invoicing/ui/tf_digita_nf.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/frm_web_browser_nfe.h"
#include "framework/ui/rights_actions.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/nota_digitada_cabecalho.h"
#include "invoicing/nota_digitada_cupom.h"
#include "invoicing/nota_digitada_importacao.h"
#include "invoicing/nota_digitada_participante.h"
#include "invoicing/nota_digitada_preenchimento.h"
#include "invoicing/ui/nota_digitada_dialogos.h"

#include <QAction>
#include <QBrush>
#include <QComboBox>
#include <QDate>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::invoicing {

using namespace Qt::StringLiterals;

namespace {

// Adding the action to its owner makes the shortcut work without the toolbar. A disabled action
// does not answer its shortcut, so navegacao governs the keys along with the buttons.
QAction *acao(QWidget *dono, const QString &nome, const QString &texto, const QString &atalho)
{
    auto *a = new QAction(texto, dono);
    a->setObjectName(nome);
    a->setShortcut(QKeySequence(atalho));
    dono->addAction(a);
    return a;
}

void mostraRecusa(const RecusaNf &r)
{
    MensagemSistema(r.mensagem, QString(r.tipo));
}

} // namespace

// Builds every page before the closing navegacao(false), which uses the widgets through their
// member pointers. The form deletes itself when closed, so it has to be created with new.
TF_digita_nf::TF_digita_nf(db::Database &db, int empresa, int usuario, QWidget *parent)
    : QWidget(parent), db_(db), empresa_(empresa), usuario_(usuario)
{
    setObjectName(u"F_digita_nf"_s);
    setWindowTitle(u":: Digitação de NF ::"_s);
    // Read once, when the form is built, and applied by navegacao to DBEdit12. A missing user row
    // or a null value gives an empty text, which counts as not granted.
    descontoLiberado_ =
        db_.scalar(u"SELECT HAB_DESCONTO_DIGITA_NF FROM TUSUARIOS WHERE COD_EMPRESA = ? AND"
                   " COD_USER = ?"_s,
                   {empresa_, usuario_})
            .toString()
            .trimmed() == u"S"_s;
    setAttribute(Qt::WA_DeleteOnClose);

    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(u"tlbPrincipal"_s);
    tbnovo = acao(this, u"tbnovo"_s, u"Novo"_s, u"Ctrl+N"_s);
    tbaltera = acao(this, u"tbaltera"_s, u"Alterar"_s, u"Ctrl+A"_s);
    tbsalvar = acao(this, u"tbsalvar"_s, u"Salvar"_s, u"Ctrl+S"_s);
    tbcancelar = acao(this, u"tbcancelar"_s, u"Cancelar"_s, u"Ctrl+C"_s);
    tbexcluir = acao(this, u"tbexcluir"_s, u"Excluir"_s, u"Ctrl+E"_s);
    tbpesquisa = acao(this, u"tbpesquisa"_s, u"Pesquisar"_s, u"Ctrl+P"_s);
    for (QAction *a : {tbnovo, tbaltera, tbsalvar, tbcancelar, tbexcluir, tbpesquisa})
        tlbPrincipal->addAction(a);
    connect(tbnovo, &QAction::triggered, this, &TF_digita_nf::novoExecute);
    connect(tbaltera, &QAction::triggered, this, &TF_digita_nf::alteraExecute);
    connect(tbsalvar, &QAction::triggered, this, &TF_digita_nf::salvarExecute);
    connect(tbcancelar, &QAction::triggered, this, &TF_digita_nf::cancelarExecute);
    connect(tbexcluir, &QAction::triggered, this, &TF_digita_nf::excluirExecute);
    auto *PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    connect(PopupMenu1->addAction(u"&Nota Fiscal"_s), &QAction::triggered, this,
            &TF_digita_nf::NotaFiscal1Click);
    connect(PopupMenu1->addAction(u"Lançamento"_s), &QAction::triggered, this,
            &TF_digita_nf::Lanamento1Click);
    // The search menu opens only outside editing, since choosing an invoice there replaces nota_
    // and would drop what has been keyed.
    connect(tbpesquisa, &QAction::triggered, this, [this, PopupMenu1] {
        if (!nota_.EmInclusao && !nota_.EmAlteracao)
            PopupMenu1->popup(mapToGlobal(QPoint(0, tlbPrincipal->height())));
    });

    pgcPrincipal = new QTabWidget(this);
    pgcPrincipal->setObjectName(u"pgcPrincipal"_s);
    auto *tbsNF = new QWidget;
    tbsNF->setObjectName(u"tbsNF"_s);
    cbxFilial = new QComboBox;
    cbxFilial->setObjectName(u"cbxFilial"_s);
    edtCodLanc = new QLineEdit;
    edtCodLanc->setObjectName(u"edtCodLanc"_s);
    edtCodLanc->setReadOnly(true);
    edtSituacao = new QLineEdit;
    edtSituacao->setObjectName(u"edtSituacao"_s);
    edtSituacao->setReadOnly(true);
    dbeEstoq = new QLineEdit;
    dbeEstoq->setObjectName(u"dbeEstoq"_s);
    dbeEstoq->setEnabled(false);
    dbeEstoq->setAlignment(Qt::AlignRight);
    dbeEstoq->setMinimumWidth(70);
    dbeEstoq->setMaximumWidth(90);
    auto *pagina = new QVBoxLayout(tbsNF);
    pagina->setContentsMargins(4, 4, 4, 4);
    pagina->setSpacing(2);
    pagina->addWidget(criaCabecalho());
    pagina->addWidget(criaItens(), 1);
    pagina->addWidget(criaTransporte());
    pagina->addWidget(criaTotais());
    preencheTransportadoras();
    pgcPrincipal->addTab(tbsNF, u"Nota &Fiscal"_s);
    auto *tbsNFe = new QWidget;
    tbsNFe->setObjectName(u"tbsNFe"_s);
    edtNFeChave = new QLineEdit;
    edtNFeChave->setObjectName(u"edtNFeChave"_s);
    edtNFeProtocolo = new QLineEdit;
    edtNFeProtocolo->setObjectName(u"edtNFeProtocolo"_s);
    edtNFeMotivo = new QLineEdit;
    edtNFeMotivo->setObjectName(u"edtNFeMotivo"_s);
    for (QLineEdit *e : {edtNFeChave, edtNFeProtocolo, edtNFeMotivo})
        e->setReadOnly(true);
    btnConsultaNFe = new QPushButton(u"Consultar NF-e"_s);
    btnConsultaNFe->setObjectName(u"btnConsultaNFe"_s);
    auto *nfe = new QFormLayout(tbsNFe);
    nfe->addRow(u"Chave de acesso"_s, edtNFeChave);
    nfe->addRow(u"Protocolo"_s, edtNFeProtocolo);
    nfe->addRow(u"Retorno"_s, edtNFeMotivo);
    nfe->addRow(btnConsultaNFe);
    connect(btnConsultaNFe, &QPushButton::clicked, this, [this] {
        TfrmWebBrowserNFe pagina;
        pagina.ChaveAcesso = edtNFeChave->text().trimmed();
        if (!pagina.ChaveAcesso.isEmpty())
            pagina.Show();
    });
    pgcPrincipal->addTab(tbsNFe, u"Detalhes"_s);
    pgcPrincipal->addTab(criaDocumentosVinculados(), u"Documentos Vinculados"_s);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tlbPrincipal);
    layout->addWidget(pgcPrincipal, 1);
    // The product search is held as a callable member, so another one can be put in its place
    // after construction. This sets the standard search as the starting one.
    pesquisaProduto = [this](bool tabProd, int filial) {
        return pesquisaProdutoPadrao(tabProd, filial);
    };
    navegacao(false);
}

TF_digita_nf::~TF_digita_nf()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TF_digita_nf::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A window can receive show events again, for instance when restored after being minimised.
    // Without this test each of them would go back to the first page and reset ForaEstado in an
    // invoice being edited.
    if (mostrada_)
        return;
    mostrada_ = true;
    pgcPrincipal->setCurrentIndex(0);
    nota_.ForaEstado = u"N"_s;
    ui::AplicaPermissoesPorRotina(db_, usuario_, empresa_, SistemaNotaFiscal(),
                                  RotinaDigitacaoNf(), tbnovo, tbaltera, tbexcluir);
}

// Gives 0 when the combo has no current item.
int TF_digita_nf::filialEscolhida() const
{
    return cbxFilial->currentData().toInt();
}

void TF_digita_nf::navegacao(bool editando)
{
    tbsalvar->setEnabled(editando);
    tbcancelar->setEnabled(editando);
    for (QAction *a : {tbnovo, tbaltera, tbexcluir, tbpesquisa})
        a->setEnabled(!editando);
    for (QWidget *w :
         std::initializer_list<QWidget *>{dbLckTratFisc,   dbcfo,           DBEdit6,
                                          chkReceber,      dbeCodLstPrc,    cxbtnNFComplementar,
                                          dbmObs,          chkSemFrete,     DBEditQTD,
                                          dbeEspecie,      dbeMarca,        dbeNumero,
                                          dbePesoBruto,    dbePesoLiq,      DBEdit37,
                                          DBEdit39,        DBEdit40,        DBEdit12,
                                          BitBtn5,         bb_inclui,       bb_exclui,
                                          BitBtn3,         dblckFilDestino, dbeDescProdCredICMS,
                                          dbeVrTotalProd,  dbeVrICMSItem,   dbvrfrete,
                                          dbedtVrSeguro,   dbedtVrDespAce,  cxbtnAddNfDevol,
                                          cxbtnDelNfDevol, edtChaveAcesso,  cxConfChaveAcesso})
        w->setEnabled(editando);
    // The item discount only for a user granted it.
    DBEdit12->setEnabled(editando && descontoLiberado_);
    // The branch stays free while viewing and for a new invoice, and is locked only during an
    // alteration, because a stored invoice is found by its branch together with codLanc.
    cbxFilial->setEnabled(!nota_.EmAlteracao);
    if (editando) {
        DBEdit6->setReadOnly(nota_.EmAlteracao);
        // The transport follows "Sem Frete" while keying.
        for (QWidget *w : std::initializer_list<QWidget *>{lcbtransp, cxbtnPesqTransportadora,
                                                            wwcbbModalidadeFrete})
            w->setEnabled(!chkSemFrete->isChecked());
    } else {
        for (QWidget *w : std::initializer_list<QWidget *>{lcbtransp, cxbtnPesqTransportadora,
                                                            wwcbbModalidadeFrete})
            w->setEnabled(false);
    }
}

// Redraws the whole screen from nota_ and drops the state of the invoice shown before, such as the
// open line. It does not call navegacao, so callers that change the mode do that themselves.
void TF_digita_nf::mostraNota()
{
    edtCodLanc->setText(nota_.codLanc > 0 ? QString::number(nota_.codLanc) : QString());
    // A branch that is not in the combo leaves the current choice as it is.
    const int i = cbxFilial->findData(nota_.codDiv);
    if (i >= 0)
        cbxFilial->setCurrentIndex(i);
    linhaAberta_ = 0;
    pedidoInclusao_ = false;
    // Read before any line is made current, because linhaAtualMudou looks up the product code in
    // it.
    produtos_ = ProdutosLinhasNota(db_, nota_);
    mostraCabecalho();
    mostraTotais();
    mostraItens();
    mostraLinhaAberta();
    if (dbgItens->rowCount() > 0)
        dbgItens->setCurrentCell(0, 0);
    // Called directly as well, since making row 0 current changes nothing when it already was.
    // linhaAtualMudou ignores a row it has just handled, so a repeated call costs no second read.
    // An empty grid passes -1.
    linhaAtualMudou(dbgItens->currentRow());
    mostraNFe();
    mostraDocumentosVinculados();
    mostraBotoesGrupos();
    lista_orc();
}

// The fiscal stock is read here, once per line, and the grid paints from what it read.
void TF_digita_nf::linhaAtualMudou(int linha)
{
    if (linha == linhaEstoque_)
        return;
    // The row is remembered before the tests below, so a row without a product also counts as
    // handled. -1 is remembered in the same way and leaves the stock field empty.
    linhaEstoque_ = linha;
    dbeEstoq->clear();
    if (linha < 0 || linha >= int(nota_.itens.size()))
        return;
    const QString produto =
        nota_.itens[size_t(linha)].campos.value(u"PRODUTO"_s).toString().trimmed();
    if (produto.isEmpty())
        return;
    // The line holds the bar code; the stock is kept by product code.
    const auto lido = produtos_.constFind(produto);
    // When the text of the line is found in produtos_, the stock is read by that product's code;
    // otherwise the text itself is taken as the code. A line holding 7891000 whose product has
    // code 42 is read as "42".
    estoqueLinha_ = LeEstoqueLinhaNota(
        db_, empresa_, filialEscolhida(),
        lido != produtos_.constEnd() ? QString::number(lido->codProd) : produto);
    dbeEstoq->setText(formatFloat(u"0.000"_s, estoqueLinha_.estoqueFiscal));
    // A line without balance is painted red unless the invoice has flag "I".
    const bool vermelha =
        LinhaSemSaldo(estoqueLinha_) && nota_.cabecalho.value(u"FLAG"_s).toString() != u"I"_s;
    // The empty brush takes the red off a line that has balance again. Cells that have no item are
    // skipped.
    for (int c = 0; c < dbgItens->columnCount(); ++c)
        if (QTableWidgetItem *cel = dbgItens->item(linha, c))
            cel->setForeground(vermelha ? QBrush(Qt::red) : QBrush());
}

// The NF-e status of the invoice shown, through the invoice module's query routine.
void TF_digita_nf::mostraNFe()
{
    // Cleared first, so an invoice without NF-e data does not show the key of the one before it.
    for (QLineEdit *e : {edtNFeChave, edtNFeProtocolo, edtNFeMotivo})
        e->clear();
    btnConsultaNFe->setEnabled(false);
    if (nota_.codLanc <= 0)
        return;
    // Only the first row of the result is used.
    const db::RowSet linha =
        SP_ERP_CONSNFE_POR_NF(db_, nota_.codEmp, nota_.codDiv, nota_.codLanc, nota_.nf());
    if (linha.size() == 0)
        return;
    edtNFeChave->setText(linha.value(0, u"NFE_CHAVEACESSO"_s).toString().trimmed());
    edtNFeProtocolo->setText(linha.value(0, u"NFE_PROTOCOLO_NFE"_s).toString().trimmed());
    edtNFeMotivo->setText(linha.value(0, u"NFE_MOTIVO_RET"_s).toString().trimmed());
    // The query needs an access key, so the button follows the field just filled.
    btnConsultaNFe->setEnabled(!edtNFeChave->text().isEmpty());
}

void TF_digita_nf::novoExecute()
{
    if (nota_.EmInclusao)
        return;
    pgcPrincipal->setCurrentIndex(0);
    // The whole invoice is replaced, starting from the branch chosen in the combo.
    nota_ = NovaNotaDigitada(db_, empresa_, filialEscolhida());
    bool transferencia = false;
    // The first tax treatment in the list gives the starting CFOP. It is applied before mostraNota
    // so that the header already shows it, and its result is kept for aplicaFilialDestino, which
    // runs after the redraw. With an empty list the invoice counts as no transfer.
    if (dbLckTratFisc->count() > 0)
        transferencia = AplicaCFOPDoTratamento(db_, nota_, dbLckTratFisc->itemData(0).toInt());
    edtSituacao->setText(SituacaoNotaDigitada(true, {}));
    mostraNota();
    aplicaFilialDestino(transferencia);
    // Unchecked before navegacao, which enables the carrier and freight fields only when "Sem
    // Frete" is off.
    chkSemFrete->setChecked(false);
    navegacao(true);
    HabilitaTransporte();
}

void TF_digita_nf::alteraExecute()
{
    if (nota_.EmAlteracao)
        return;
    pgcPrincipal->setCurrentIndex(0);
    // A refusal leaves the form in viewing mode. navegacao locks the branch by nota_.EmAlteracao,
    // so it runs only once IniciaAlteracao has accepted the invoice.
    if (const std::optional<RecusaNf> r = IniciaAlteracao(db_, nota_, usuario_)) {
        mostraRecusa(*r);
        return;
    }
    navegacao(true);
    mostraCabecalho();
}

// Checks first, then asks, then writes; each refusal or negative answer returns with the form
// still in edit mode. The question about a natural person rests on length: a CPF has 11 digits and
// a CNPJ 14.
void TF_digita_nf::salvarExecute()
{
    try {
        // Checked before the save's transaction opens, so the refusal can be shown.
        if (const std::optional<RecusaNf> r = ValidaCFOPDevolucaoCupom(db_, nota_)) {
            // A refusal may name the page where the problem lies. The range test leaves the
            // current page alone when the number is not one of the tabs.
            if (r->pagina >= 0 && r->pagina < pgcPrincipal->count())
                pgcPrincipal->setCurrentIndex(r->pagina);
            mostraRecusa(*r);
            return;
        }
        // The order balance is checked only when the CFOP moves stock; for any other CFOP
        // VerificaSaldoFiscalPedidos is not called at all.
        if (CFOPMovimentaEstoque(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString()) &&
            !VerificaSaldoFiscalPedidos())
            return;
        // A natural person as the party is asked about before the save's transaction opens.
        if (RetiraPontuacao(dbcnpj->text()).trimmed().size() == 11 &&
            !ConfirmacaoSistema(u"NF gerada para CPF. Deseja continuar ?"_s, u"S"_s))
            return;
        // "Sem Frete" leaves the invoice without a carrier.
        if (chkSemFrete->isChecked())
            nota_.cabecalho.set(u"FRETE_CONTA"_s, FreteSemFrete).set(u"COD_TRANSP"_s, QVariant());
        // Worked out right before the write, so that it reflects the invoice in its final state.
        nota_.TotalDescontoPedido = DescontoPedidoNota(nota_);
        GravaNotaDigitada(db_, nota_, usuario_);
    } catch (const Error &e) {
        // The editing flags are still set here, so the user can correct the invoice and save
        // again.
        MensagemSistema(e.message(), u"E"_s);
        return;
    }
    // Cleared only after the write went through, and before navegacao reads them. If the stored
    // invoice cannot be read back, the one in memory is shown instead.
    nota_.EmInclusao = false;
    nota_.EmAlteracao = false;
    // What is shown is what was stored, not what was keyed.
    if (nota_.codLanc <= 0 || !AbreLancamento(nota_.codDiv, nota_.codLanc))
        mostraNota();
    edtSituacao->setText(SituacaoNotaDigitada(true, {}));
    navegacao(false);
    abreFatura();
}

// Leaves editing by going back to what is stored. An invoice without a codLanc, or one that can no
// longer be read, is replaced by an empty one. It is also called when a search finds nothing, to
// refresh or clear the screen.
void TF_digita_nf::cancelarExecute()
{
    // Taken before nota_ is replaced further down.
    const bool nova = nota_.codLanc <= 0;
    EsqueceVinculosPedidos(nota_);
    nota_.EmInclusao = false;
    nota_.EmAlteracao = false;
    nota_.ForaEstado = u"N"_s;
    // A new invoice not yet saved is dropped without a question; an opened one is read again.
    if (nova || !AbreLancamento(nota_.codDiv, nota_.codLanc)) {
        nota_ = NotaDigitada{};
        edtSituacao->clear();
        mostraNota();
    } else {
        // AbreLancamento has already redrawn the screen as part of the condition, so only the
        // situation is left to set.
        edtSituacao->setText(
            SituacaoNotaDigitada(false, nota_.cabecalho.value(u"FLAG"_s).toString()));
    }
    navegacao(false);
}

// Deletes a stored entry that has no invoice number yet. One with nf 0 goes on to the
// confirmation, while one with nf 150 is refused as already printed.
void TF_digita_nf::excluirExecute()
{
    if (nota_.codLanc <= 0)
        return;
    if (nota_.nf() > 0) {
        MensagemSistema(u"NF não pode ser excluida, NF já impressa !"_s, u"I"_s);
        navegacao(false);
        return;
    }
    if (ConfirmacaoSistema(u"Excluir lançamento?"_s)) {
        // Declared outside the try, so that a refusal, which is a returned value, is handled after
        // the block, apart from an exception.
        std::optional<RecusaNf> r;
        try {
            r = ExcluiLancamento(db_, nota_.codEmp, nota_.codDiv, nota_.codLanc);
        } catch (const Error &e) {
            MensagemSistema(e.message(), u"E"_s);
            return;
        }
        if (r) {
            mostraRecusa(*r);
        } else {
            // The screen is emptied only when the deletion was neither refused nor failed;
            // otherwise the invoice stays in view.
            nota_ = NotaDigitada{};
            edtSituacao->clear();
            mostraNota();
        }
    }
    navegacao(false);
}

void TF_digita_nf::Lanamento1Click()
{
    TF_cons_lanc lista(db_, empresa_, this);
    lista.exec();
    // The outcome of exec is not tested here because abreDaLista ignores a codLanc of 0 or less.
    abreDaLista(lista.CodDivSelecionada, lista.CodLancSelecionado);
}

void TF_digita_nf::NotaFiscal1Click()
{
    TfrmPesqNf pesquisa(db_, empresa_, this);
    pesquisa.exec();
    abrePesquisada(pesquisa.resultado());
}

// Opens an entry picked from the list and then loads its party. An entry without a client stops
// after the situation is set, as there is no party to load.
void TF_digita_nf::abreDaLista(int filial, int codLanc)
{
    pgcPrincipal->setCurrentIndex(0);
    if (codLanc <= 0 || !AbreLancamento(filial, codLanc))
        return;
    edtSituacao->setText(SituacaoNotaDigitada(true, {}));
    if (nota_.cabecalho.value(u"COD_CLI"_s).isNull())
        return;
    // Whether the CFOP is an import one is worked out first, because loading the party depends on
    // it.
    const bool importacao =
        CfopImportacao(db_, empresa_, nota_.cabecalho.value(u"CFOP"_s).toString());
    const ParticipanteLancamento p = CarregaParticipanteLancamento(db_, nota_, importacao);
    dbeDescCpg->setText(DescricaoCondicaoPagamento(db_, empresa_, p.condicao));
    // The refusal comes after the invoice has been opened, so the invoice stays on screen and the
    // focus goes to DBEdit6.
    if (p.recusa) {
        mostraRecusa(*p.recusa);
        DBEdit6->setFocus();
    }
}

void TF_digita_nf::abrePesquisada(const PesquisaNf &pesquisa)
{
    // There are three outcomes: no value ends quietly, 0 reports that nothing was found, and any
    // other number is opened. A number that then fails to open is reported like 0.
    const std::optional<int> codLanc = LocalizaNotaPesquisada(db_, empresa_, pesquisa);
    if (!codLanc)
        return;
    if (*codLanc == 0 || !AbreLancamento(pesquisa.filial, *codLanc)) {
        MensagemSistema(u"Lançamento não encontrado"_s, u"I"_s);
        cancelarExecute();
        return;
    }
    // A found invoice is shown as issued unless cancelled, whatever its flag.
    const bool cancelada = nota_.cabecalho.value(u"FLAG"_s).toString().trimmed() == u"C"_s;
    edtSituacao->setText(cancelada ? u"CANCELADA"_s : u"EMITIDA"_s);
}

// Loads an entry into nota_ and redraws the screen. When it is not found, nota_ and the screen
// stay untouched and false is returned, so callers can decide what to show.
bool TF_digita_nf::AbreLancamento(int filial, int codLanc)
{
    // The namespace has to be written out, because this method hides the function of the same
    // name.
    std::optional<NotaDigitada> n = invoicing::AbreLancamento(db_, empresa_, filial, codLanc);
    if (!n)
        return false;
    nota_ = std::move(*n);
    mostraNota();
    return true;
}

// Builds the page with the referenced return invoices and coupons. The widgets are created without
// a parent and get one when the layouts take them in.
QWidget *TF_digita_nf::criaDocumentosVinculados()
{
    auto *tbsMaisDados = new QWidget;
    tbsMaisDados->setObjectName(u"tbsMaisDados"_s);
    // Makes a read-only grid selected by whole rows. The order of the titles must match the column
    // lists in mostraDocumentosVinculados, which fills the cells by position.
    const auto grade = [](const QString &nome, const QStringList &titulos) {
        auto *g = new QTableWidget(0, int(titulos.size()));
        g->setObjectName(nome);
        g->setHorizontalHeaderLabels(titulos);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->verticalHeader()->setVisible(false);
        g->horizontalHeader()->setStretchLastSection(true);
        return g;
    };
    grdDevolucoes = grade(u"grdDevolMult"_s, {u"Filial"_s, u"NF"_s, u"Chave de acesso"_s});
    grdCupons = grade(u"grdCupons"_s, {u"ECF"_s, u"Cupom"_s, u"Data"_s, u"Modelo"_s});
    auto *devolucao = new QGroupBox(u"Devolução"_s);
    devolucao->setObjectName(u"grpDevolucao"_s);
    grpDevolMult = devolucao;
    auto *layoutDevolucao = new QVBoxLayout(devolucao);
    layoutDevolucao->addLayout(criaAcoesReferencias());
    layoutDevolucao->addWidget(grdDevolucoes);
    auto *cupom = new QGroupBox(u"Cupom Fiscal "_s);
    cupom->setObjectName(u"grpCupomFiscal"_s);
    auto *layoutCupom = new QVBoxLayout(cupom);
    layoutCupom->addLayout(criaAcoesCupons());
    layoutCupom->addWidget(grdCupons);
    auto *layout = new QVBoxLayout(tbsMaisDados);
    layout->addWidget(criaDevolucaoSimples());
    layout->addWidget(devolucao, 1);
    layout->addWidget(cupom, 1);
    return tbsMaisDados;
}

// The invoice's referenced return invoices and coupons, as its records hold them.
void TF_digita_nf::mostraDocumentosVinculados()
{
    const auto preenche = [](QTableWidget *g, const std::vector<RegistroNf> &linhas,
                             const QStringList &colunas) {
        // Setting the row count also drops rows left over from an invoice that had more of them.
        g->setRowCount(int(linhas.size()));
        for (int l = 0; l < int(linhas.size()); ++l)
            for (int c = 0; c < int(colunas.size()); ++c) {
                // A date and time value is shown as a date only, so 5 March 2024 14:30 becomes
                // 05/03/2024. Other values are shown as trimmed text.
                const QVariant v = linhas[size_t(l)].value(colunas[c]);
                g->setItem(l, c,
                           new QTableWidgetItem(v.typeId() == QMetaType::QDateTime
                                                    ? v.toDateTime().toString(u"dd/MM/yyyy"_s)
                                                    : v.toString().trimmed()));
            }
    };
    preenche(grdDevolucoes, nota_.devolucoesRef,
             {u"COD_DIV_REF"_s, u"NF_REF"_s, u"NFE_CHAVEACESSO_REF"_s});
    preenche(grdCupons, nota_.cuponsRef,
             {u"COD_ECF"_s, u"NUM_CUPOM"_s, u"DATA"_s, u"MODELO"_s});
    tbsMaisDadosShow();
}

void TF_digita_nf::lista_orc()
{
    // Clearing the tree also deletes its items, which it owns.
    lborc->clear();
    // A new invoice shows the orders linked so far; a stored one its links.
    if (nota_.codLanc <= 0) {
        for (const RegistroNf &p : nota_.pedidos)
            lborc->addTopLevelItem(
                new QTreeWidgetItem(QStringList{p.value(u"COD_PED"_s).toString()}));
        return;
    }
    for (const QString &pedido : PedidosDaNota(db_, nota_.codEmp, nota_.codDiv, nota_.codLanc))
        lborc->addTopLevelItem(new QTreeWidgetItem(QStringList{pedido}));
}

// Opens an invoice for reading only. When the entry is not found, the actions stay disabled and
// the situation is left as it was.
void TF_digita_nf::modoVisualizacao(int filial, int codLanc)
{
    tlbPrincipal->setEnabled(false);
    // Disabling the toolbar is not enough: the actions also belong to the form, and their
    // shortcuts would still work.
    for (QAction *a : {tbnovo, tbaltera, tbsalvar, tbcancelar, tbexcluir, tbpesquisa})
        a->setEnabled(false);
    if (AbreLancamento(filial, codLanc))
        edtSituacao->setText(
            SituacaoNotaDigitada(false, nota_.cabecalho.value(u"FLAG"_s).toString()));
}

// Finds the entry by branch, number and series. When there is none it returns false before the
// form is put into viewing mode.
bool TF_digita_nf::visualizaNota(int filial, int nf, const QString &serie)
{
    const int codLanc = CodLancDaNota(db_, empresa_, filial, nf, serie);
    if (codLanc <= 0)
        return false;
    modoVisualizacao(filial, codLanc);
    return true;
}

} // namespace tarvo::invoicing
