/*
 * Lets the user choose a delivery batch, stock sectors and a report type, then prints the batch's
 * goods. The choices stay in the widgets until imprime gathers them, with codLote_ as the batch
 * number and modoTela_ as a one-shot screen flag. imprimeFaixas is asked first: it queries and
 * previews the band layouts itself and returns false for the other types. Those go on through
 * ConsultaMercadoriasCarregamento to a preview or, as raw bytes, to the printer. Button ids and
 * combo positions double as codes for the rules, so list order matters. The option groups must
 * exist before wwrdgTipoClick runs.
 */
#include "logistics/ui/frm_rel_merc_carreg.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/ry_connection_config.h"
#include "framework/db/server_clock.h"
#include "framework/report/raw_print.h"
#include "framework/report/text_preview.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "logistics/regras/mercadorias_carregamento.h"
#include "logistics/regras/mercadorias_carregamento_relatorios.h"
#include "logistics/regras/mercadorias_carregamento_rotinas.h"
#include "sales/ui/frm_pesq_cad_lot_ped.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {


// The position in this list becomes the radio button's id, and that id is cast straight to
// TipoMercCarreg. A caption moved or inserted here without the same change in the enum would print
// another report.
const QStringList tiposMercCarreg{u"Sintético"_s,
                        u"Analítico"_s,
                        u"Analítico II (Por Pedido)"_s,
                        u"Sintético II"_s,
                        u"Avulsos (PE)"_s,
                        u"Sintético III"_s,
                        u"Sintético IV"_s,
                        u"Sintético V"_s,
                        u"Analítico III (Por cliente)"_s,
                        u"Composição de Kits"_s};

// Parallel to letrasSituacaoMercCarreg: the combo position picks the letter, not the digit in the
// caption, so both must keep the same length and order.
const QStringList situacoesMercCarreg{u"0-Todos"_s,        u"1-Abertos"_s,
                            u"2-Separação"_s,    u"3-Processo de separação"_s,
                            u"4-Finalizados"_s,  u"5-Itens Avulsos"_s,
                            u"6-Conversão Completa"_s};
// One letter per entry of situacoesMercCarreg. Position 3, "3-Processo de separação", gives "P";
// position 6, "6-Conversão Completa", gives "C".
const QString letrasSituacaoMercCarreg = u"TASPFIC"_s;

// A captioned group of radio buttons, ids in order; the first checked.
QButtonGroup *grupoOpcoesMercCarreg(QWidget *dono, QGroupBox *&caixa, const QString &titulo,
                    const QStringList &opcoes, int colunas, int marcada = 0)
{
    // The box is handed back through caixa so that the caller can hide or disable the whole group.
    // It belongs to dono, and the button group belongs to the box, so neither needs deleting by
    // hand.
    caixa = new QGroupBox(titulo, dono);
    auto *grade = new QGridLayout(caixa);
    auto *g = new QButtonGroup(caixa);
    for (int i = 0; i < opcoes.size(); ++i) {
        auto *b = new QRadioButton(opcoes[i], caixa);
        // The explicit id makes checkedId() return the option's position. Without it Qt would hand
        // out negative ids, and the casts and comparisons made on them would fail.
        g->addButton(b, i);
        // Fills row by row: with two columns, option 5 lands in row 2, column 1.
        grade->addWidget(b, i / colunas, i % colunas);
    }
    // marcada must be a valid position in opcoes, because button() returns null for an unknown id.
    // Checking from code does not emit idClicked, so no click handler runs here.
    g->button(marcada)->setChecked(true);
    return g;
}

} // namespace

TfrmRelMercCarreg::TfrmRelMercCarreg(QWidget *parent)
    : TfrmRelMercCarreg(db::TRyApplicationContext::ADOConnection(), parent)
{
}

// The order of the steps counts. The monta methods append to layout(), so it has to be set first,
// and they are called in the order the panels appear from top to bottom. wwrdgTipoClick comes last
// because it touches groups made by montaSelecao, montaTipo and montaOpcoes; it also reads a
// parameter from the database.
TfrmRelMercCarreg::TfrmRelMercCarreg(db::Database &db, QWidget *parent)
    : QWidget(parent), db_(db)
{
    setObjectName(u"frmRelMercCarreg"_s);
    setWindowTitle(u":: Mercadorias para Carregamento ::"_s);
    // Closing destroys the window, so it has to be created with new, and a pointer to it must not
    // be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    auto *barra = new QHBoxLayout;
    btnImprimir = new QToolButton(this);
    btnImprimir->setObjectName(u"actImprimir"_s);
    btnImprimir->setText(u"&Imprimir"_s);
    btnImprimir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // Splits the button: its main part prints at once, while the arrow opens the menu with the
    // screen and printer choices.
    btnImprimir->setPopupMode(QToolButton::MenuButtonPopup);
    auto *menu = new QMenu(btnImprimir);
    QAction *tela = menu->addAction(u"&Tela"_s);
    tela->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    QAction *impressora = menu->addAction(u"&Impressora"_s);
    btnImprimir->setMenu(menu);
    barra->addWidget(btnImprimir);
    barra->addStretch();
    layout->addLayout(barra);
    connect(btnImprimir, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    connect(tela, &QAction::triggered, this, [this] { ui::guarded([this] { imprimeTela(); }); });
    connect(impressora, &QAction::triggered, this,
            [this] { ui::guarded([this] { actImprimirExecute(); }); });
    montaLote();
    montaSelecao();
    montaTipo();
    montaOpcoes();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(u"lblStatus"_s);
    layout->addWidget(lblStatus);
    wwrdgTipoClick();
}

TfrmRelMercCarreg::~TfrmRelMercCarreg()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// Builds the batch panel. The itinerary and vehicle fields are read-only because they describe the
// batch and are filled from code, by carregaCabecalho or AbreComLote.
void TfrmRelMercCarreg::montaLote()
{
    auto *g = new QGroupBox(u"Lote Digitação"_s, this);
    auto *h = new QGridLayout(g);
    edtCodLote = new QLineEdit(g);
    edtCodLote->setObjectName(u"edtCodLote"_s);
    edtCodLote->setMaximumWidth(100);
    btnPesq = new QPushButton(u"Pesquisar"_s, g);
    btnPesq->setObjectName(u"btnPesq"_s);
    dbeItn = new QLineEdit(g);
    dbeItn->setObjectName(u"dbeItn"_s);
    dbeItn->setReadOnly(true);
    dbeVei = new QLineEdit(g);
    dbeVei->setObjectName(u"dbeVei"_s);
    dbeVei->setReadOnly(true);
    h->addWidget(new QLabel(u"Lote"_s, g), 0, 0);
    h->addWidget(edtCodLote, 0, 1);
    h->addWidget(btnPesq, 0, 2);
    h->addWidget(new QLabel(u"Itinerário"_s, g), 1, 0);
    h->addWidget(dbeItn, 1, 1, 1, 3);
    h->addWidget(new QLabel(u"Veículo"_s, g), 2, 0);
    h->addWidget(dbeVei, 2, 1, 1, 3);
    layout()->addWidget(g);
    // editingFinished comes on Enter as well as on loss of focus, so either one loads the header.
    // Text set from code does not raise it.
    connect(edtCodLote, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { edtCodLoteExit(); }); });
    connect(btnPesq, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqClick(); }); });
}

void TfrmRelMercCarreg::montaSelecao()
{
    grpSelecao = new QGroupBox(u"Seleção"_s, this);
    auto *v = new QGridLayout(grpSelecao);
    rdbGeral = new QRadioButton(u"Geral"_s, grpSelecao);
    rdbGeral->setObjectName(u"rdbGeral"_s);
    rdbGeral->setChecked(true);
    rdbItem = new QRadioButton(u"Seleciona Item"_s, grpSelecao);
    rdbItem->setObjectName(u"rdbItem"_s);
    chkSelTodos = new QCheckBox(u"Seleciona Todos"_s, grpSelecao);
    chkSelTodos->setObjectName(u"chkSelTodos"_s);
    chkSelTodos->setVisible(false);
    clbItens = new QListWidget(grpSelecao);
    clbItens->setObjectName(u"clbItens"_s);
    clbItens->setMaximumHeight(110);
    v->addWidget(rdbGeral, 0, 0);
    v->addWidget(rdbItem, 0, 1);
    v->addWidget(chkSelTodos, 0, 2);
    v->addWidget(clbItens, 1, 0, 1, 3);
    layout()->addWidget(grpSelecao);
    connect(rdbGeral, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdbGeralClick(); }); });
    // clicked also comes when the button was already checked, so a second click on "Seleciona
    // Item" reloads the sectors and drops the ticks made so far.
    connect(rdbItem, &QRadioButton::clicked, this,
            [this] { ui::guarded([this] { rdbItemClick(); }); });
    connect(chkSelTodos, &QCheckBox::clicked, this,
            [this] { ui::guarded([this] { chkSelTodosClick(); }); });
}

void TfrmRelMercCarreg::montaTipo()
{
    QGroupBox *caixa = nullptr;
    wwrdgTipo = grupoOpcoesMercCarreg(this, caixa, u"Tipo"_s, tiposMercCarreg, 2);
    caixa->setObjectName(u"wwrdgTipo"_s);
    layout()->addWidget(caixa);
    // idClicked reports user clicks only, which is why the constructor and showEvent call
    // wwrdgTipoClick themselves.
    connect(wwrdgTipo, &QButtonGroup::idClicked, this,
            [this] { ui::guarded([this] { wwrdgTipoClick(); }); });
}

void TfrmRelMercCarreg::montaOpcoes()
{
    auto *linha = new QHBoxLayout;
    cbbSitPed = new QComboBox(this);
    cbbSitPed->setObjectName(u"cbbSitPed"_s);
    cbbSitPed->addItems(situacoesMercCarreg);
    linha->addWidget(cbbSitPed);
    // The last argument checks position 1, so "Não" is the starting answer here and in the volumes
    // group.
    wwrdgImpCodAux = grupoOpcoesMercCarreg(this, grpImpCodAux, u"Imprime Cód.Aux."_s, {u"Sim"_s, u"Não"_s}, 2, 1);
    wwrdgImpVolumes =
        grupoOpcoesMercCarreg(this, grpImpVolumes, u"Imprime Volumes"_s, {u"Sim"_s, u"Não"_s}, 2, 1);
    // These ids reach the query and the text layout unchanged: 0 for the product record, 1 for the
    // order's volumes.
    wrdgrpOrigemVolumes = grupoOpcoesMercCarreg(this, grpOrigemVolumes, u"Origem Volumes"_s,
                                {u"Cadastro do Produto"_s, u"Volumes do Pedido"_s}, 1);
    wwrdgOrdem =
        grupoOpcoesMercCarreg(this, grpOrdem, u"Ordem"_s, {u"Alfabética"_s, u"Setor em Estoque"_s}, 1);
    // Holds just a label, with nothing to choose: for the type that shows it, the item order comes
    // from the company's setting through OrdemItensSeparacao.
    grpOrdem2 = new QGroupBox(u"Ordem"_s, this);
    (new QVBoxLayout(grpOrdem2))->addWidget(new QLabel(u"Parâmetro 269 - Logística"_s, grpOrdem2));
    for (QWidget *w : std::initializer_list<QWidget *>{grpImpCodAux, grpImpVolumes,
                                                        grpOrigemVolumes, grpOrdem, grpOrdem2})
        linha->addWidget(w);
    layout()->addItem(linha);
}

// Resets the header and the mode at each showing, but not the text in edtCodLote. imprime reads
// that text again, so a batch number left there can still be printed although codLote_ is back to
// 0.
void TfrmRelMercCarreg::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    wwrdgTipoClick();
    codLote_ = 0;
    dbeItn->clear();
    dbeVei->clear();
    modoTela_ = false;
}

// Derives the visibility of the option groups from the checked type. Hiding a group does not reset
// it, and imprime still reads its value, so a choice made under one type stays in force under the
// next.
void TfrmRelMercCarreg::wwrdgTipoClick()
{
    const auto t = static_cast<TipoMercCarreg>(wwrdgTipo->checkedId());
    const bool iii = t == TipoMercCarreg::SinteticoIII;
    const bool opcoes = iii || t == TipoMercCarreg::SinteticoV;
    grpOrdem2->setVisible(t == TipoMercCarreg::AnaliticoII);
    // At most one of the two order groups is visible: Analítico II shows the fixed note, kit
    // composition shows neither, and the other types show the choice.
    grpOrdem->setVisible(t != TipoMercCarreg::AnaliticoII && t != TipoMercCarreg::ComposicaoKits);
    // Avulsos leaves the order group in view but disabled, since its query takes no ordering.
    grpOrdem->setEnabled(t != TipoMercCarreg::Avulsos);
    grpOrdem2->setEnabled(t != TipoMercCarreg::Avulsos);
    grpSelecao->setVisible(t != TipoMercCarreg::ComposicaoKits);
    grpOrigemVolumes->setVisible(iii);
    cbbSitPed->setVisible(opcoes);
    grpImpCodAux->setVisible(opcoes);
    // Read again on each call, so a changed parameter takes effect at the next type click or
    // showing. The trim lets a padded "S" match.
    const bool pesoPorVolume =
        db_.scalar(u"SELECT HAB_PESO_POR_VOLUME FROM VD_PARAMETRO"_s).toString().trimmed() ==
        u"S"_s;
    grpImpVolumes->setVisible(iii && pesoPorVolume);
    // Sintético V starts with "Sim" each time it is chosen. The group stays enabled, so the user
    // can still answer "Não" afterwards.
    if (t == TipoMercCarreg::SinteticoV)
        wwrdgImpCodAux->button(0)->setChecked(true);
}

// Rebuilds the list from the current company's stock sectors. The item shows the description,
// while its code travels in UserRole, where SetoresSelecionados picks it up.
void TfrmRelMercCarreg::rdbItemClick()
{
    clbItens->clear();
    for (const auto &[codigo, descricao] : SetoresEstoque(db_, db::currentCompany())) {
        auto *item = new QListWidgetItem(descricao, clbItens);
        item->setData(Qt::UserRole, codigo);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box appears only once the item has a check state; the checkable flag alone
        // does not draw it.
        item->setCheckState(Qt::Unchecked);
    }
    // Clears the box left from an earlier selection. setChecked does not emit clicked, so
    // chkSelTodosClick does not run.
    chkSelTodos->setChecked(false);
    chkSelTodos->setVisible(true);
}

void TfrmRelMercCarreg::rdbGeralClick()
{
    clbItens->clear();
    chkSelTodos->setVisible(false);
}

// Works one way: it copies the box to the items, but unticking an item later leaves the box as it
// was.
void TfrmRelMercCarreg::chkSelTodosClick()
{
    for (int i = 0; i < clbItens->count(); ++i)
        clbItens->item(i)->setCheckState(chkSelTodos->isChecked() ? Qt::Checked : Qt::Unchecked);
}

// Looks up codLote_, which the caller must have set. The rule on closed batches is read from the
// company's settings each time. When nothing is found both texts are blanked, so the previous
// batch's header cannot remain beside the new number.
void TfrmRelMercCarreg::carregaCabecalho()
{
    const auto cab = CabecalhoLoteCarregamento(db_, db::currentCompany(), codLote_,
                                               SomenteLotesFechados(db_, db::currentCompany()));
    dbeItn->setText(cab ? cab->itinerario : QString());
    dbeVei->setText(cab ? cab->veiculo : QString());
    if (!cab) {
        MensagemSistema(mensagemLoteNaoEncontrado(codLote_), u"I"_s);
        edtCodLote->setFocus();
    }
}

namespace {

// The batch field's number; refused as the field's conversion refuses it.
int numeroLoteMercCarreg(const QString &texto)
{
    // Accepts surrounding blanks, so " 42 " gives 42. Text such as "12a", an empty text or a
    // number beyond the range of int throws, so callers test for an empty field first.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok)
        throw Error(u"'%1' não é um valor inteiro válido."_s.arg(texto.trimmed()));
    return n;
}

} // namespace

void TfrmRelMercCarreg::AbreComLote(db::Database &db, int lote, bool carregaCabecalho,
                                    const QString &itinerario, const QString &veiculo)
{
    TfrmRelMercCarreg *janela = nullptr;
    // Only a visible window is reused, as a closed one may still be listed while it waits for
    // deletion. The first match wins, and it keeps its own database; db serves only a newly made
    // window.
    for (QWidget *w : QApplication::allWidgets())
        if (auto *aberta = qobject_cast<TfrmRelMercCarreg *>(w);
            aberta && aberta->isVisible() && !janela)
            janela = aberta;
    if (!janela)
        janela = new TfrmRelMercCarreg(db, nullptr);
    if (lote != 0) {
        // setText does not raise editingFinished, so the header has to be loaded by an explicit
        // call when the caller wants it.
        janela->edtCodLote->setText(QString::number(lote));
        if (carregaCabecalho)
            janela->edtCodLoteExit();
    }
    // The test is for null, not empty: an omitted argument keeps the text already there, while an
    // empty but non-null string clears it.
    if (!itinerario.isNull())
        janela->dbeItn->setText(itinerario);
    if (!veiculo.isNull())
        janela->dbeVei->setText(veiculo);
    ui::ExibeFormModal(janela);
}

// An empty field is not an error and keeps the previous codLote_ and header. A text that is no
// number throws before codLote_ changes.
void TfrmRelMercCarreg::edtCodLoteExit()
{
    if (edtCodLote->text().trimmed().isEmpty())
        return;
    codLote_ = numeroLoteMercCarreg(edtCodLote->text());
    carregaCabecalho();
}

void TfrmRelMercCarreg::btnPesqClick()
{
    sales::TfrmPesqCadLotPed busca(db_, this, u"frmPesqCadLotPed"_s);
    busca.exec();
    // Zero means that no batch was chosen, so the current batch and header stay as they are.
    if (busca.CodLote() == 0)
        return;
    codLote_ = busca.CodLote();
    edtCodLote->setText(QString::number(codLote_));
    carregaCabecalho();
}

// Builds the sector filter as text: "0" for "Geral", otherwise the codes of the ticked items, so
// codes 3 and 7 give "3, 7". vazia tells the caller that "Seleciona Item" is checked but the list
// has no items, a case imprime refuses with a message.
QString TfrmRelMercCarreg::SetoresSelecionados(bool &vazia) const
{
    vazia = false;
    if (rdbGeral->isChecked())
        return u"0"_s;
    if (clbItens->count() == 0) {
        vazia = true;
        return QString();
    }
    QStringList codigos;
    for (int i = 0; i < clbItens->count(); ++i)
        if (clbItens->item(i)->checkState() == Qt::Checked)
            codigos << clbItens->item(i)->data(Qt::UserRole).toString();
    return codigos.join(u", "_s);
}

void TfrmRelMercCarreg::actImprimirExecute()
{
    // The flag is copied and reset before printing, so an early return or an exception in imprime
    // cannot leave the next print in screen mode.
    const bool tela = modoTela_;
    modoTela_ = false;
    imprime(tela);
}

void TfrmRelMercCarreg::imprimeTela()
{
    modoTela_ = true;
    actImprimirExecute();
}

// Runs one print from the current choices: sectors and batch are checked first, then the band
// layouts get their turn, and what remains is queried once and sent to the screen or the printer.
// Each refusal shows a message and returns.
void TfrmRelMercCarreg::imprime(bool tela)
{
    lblStatus->setText(u"Aguarde pesquisando ..."_s);
    const int empresa = db::currentCompany();
    const QString impNovo = ImpNovoReport(db_, empresa);
    bool vazia = false;
    const QString setores = SetoresSelecionados(vazia);
    if (vazia) {
        MensagemSistema(u"Selecione um ítem das Classes a serem impressos"_s, u"I"_s);
        return;
    }
    // The field is read again because showEvent zeroes codLote_ while keeping the text, and
    // because the number may have changed since the header was loaded. An empty field falls back
    // on codLote_.
    if (!edtCodLote->text().trimmed().isEmpty())
        codLote_ = numeroLoteMercCarreg(edtCodLote->text());
    if (codLote_ == 0) {
        MensagemSistema(u"Favor selecionar o lote de digitação !"_s, u"I"_s);
        return;
    }
    const auto t = static_cast<TipoMercCarreg>(wwrdgTipo->checkedId());
    const bool porSituacao = t == TipoMercCarreg::SinteticoIII || t == TipoMercCarreg::SinteticoV;
    // The situation combo counts only for the two types that show it: position 4 gives "F" there.
    // Plain Sintético uses "F" when impNovo is "S", and the remaining cases use "T".
    const QString letra = porSituacao ? letrasSituacaoMercCarreg.mid(cbbSitPed->currentIndex(), 1)
                          : t == TipoMercCarreg::Sintetico && impNovo == u"S"_s ? u"F"_s
                                                                       : u"T"_s;
    // The rules count orders from 1 and the buttons from 0: alphabetical becomes 1, stock sector
    // 2.
    const int ordenacao = wwrdgOrdem->checkedId() + 1;
    // True means the print was dealt with, including a failure or an empty result already
    // reported, so the text path must not start.
    if (imprimeFaixas(t, letra, setores, ordenacao))
        return;
    FiltroMercCarreg f;
    f.lote = codLote_;
    f.setores = setores;
    f.ordenacao = ordenacao;
    f.tipo = t == TipoMercCarreg::SinteticoII ? 2 : 1;
    f.pedAberto = letra;
    f.origemVolumes = wrdgrpOrigemVolumes->checkedId();
    db::RowSet linhas;
    try {
        linhas = ConsultaMercadoriasCarregamento(db_, empresa, f);
    } catch (const Error &e) {
        MensagemSistema(u"Falha ao realizar a pesquisa para o Lote! Msg.: "_s + e.message(),
                        u"E"_s);
        return;
    }
    if (linhas.isEmpty()) {
        MensagemSistema(u"Não há pedidos cadastrados para este lote !"_s, u"I"_s);
        return;
    }
    OpcoesMercCarreg o;
    o.tipo = t;
    o.lote = codLote_;
    o.itinerario = dbeItn->text();
    o.veiculo = dbeVei->text();
    o.ordemSetor = f.ordenacao == 2;
    o.codAux = wwrdgImpCodAux->checkedId() == 0;
    o.volumes = wwrdgImpVolumes->checkedId() == 0;
    o.origemVolumes = f.origemVolumes;
    o.situacao = letra;
    o.situacaoTexto = cbbSitPed->currentText();
    o.impNovoReport = impNovo;
    o.emissao = db::DataHoraServidor(db_).date();
    // Two types have a laid-out preview of their own: Sintético II, and Sintético when impNovo is
    // "S". On the printer both still go out as text.
    if (tela && (t == TipoMercCarreg::SinteticoII ||
                 (t == TipoMercCarreg::Sintetico && impNovo == u"S"_s))) {
        const DadosFaixasMercCarreg d = dadosFaixas();
        report::ShowPreview(t == TipoMercCarreg::SinteticoII
                                ? RelatorioSinteticoIITela(db_, empresa, linhas, d)
                                : RelatorioSinteticoTela(linhas, d),
                            windowTitle(), this);
    } else if (tela) {
        // The other types preview the text form, built from the same rows and options that the
        // printer branch uses.
        const QByteArray texto =
            BytesTelaMercadoriasCarregamento(TextoTelaMercadoriasCarregamento(db_, empresa, linhas, o));
        report::ShowPreview(
            report::TextPreviewDocument(texto, {u":: ERP - Tarvo ::"_s,
                                                u"Relação Sintética de Mercadorias para Separação"_s,
                                                db::DataHoraServidor(db_)}),
            windowTitle(), this);
    } else {
        try {
            // The bytes go to the configured printer path without a driver's page layout, so the
            // text must already carry what the printer needs.
            report::sendRaw(ImpressoraMercadoriasCarregamento(db_, empresa, linhas, o),
                            report::RawDestination::forPath(db::TRyConnectionConfig::GetPrinterPath()));
        } catch (const Error &e) {
            MensagemSistema(u"Não foi possível localizar a impressora. Verifique a configuração de"
                            " impressão - Msg. Org: "_s +
                                e.message(),
                            u"E"_s);
            return;
        }
    }
    lblStatus->setText(u"Fim da impressão"_s);
}

// Collects the header values shared by the band layouts and the two laid-out previews. It reads
// the widgets and codLote_ as they are, so imprime must settle the batch number before calling it.
DadosFaixasMercCarreg TfrmRelMercCarreg::dadosFaixas() const
{
    DadosFaixasMercCarreg d;
    d.lote = codLote_;
    d.loteTexto = edtCodLote->text();
    d.itinerario = dbeItn->text();
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    d.usuario = usuario.name;
    d.situacao = cbbSitPed->currentText().toUpper();
    d.ordemSetor = wwrdgOrdem->checkedId() == 1;
    // Date and time come from the database server, so the report does not depend on the
    // workstation's clock.
    d.emissao = db::DataHoraServidor(db_);
    return d;
}

bool TfrmRelMercCarreg::imprimeFaixas(TipoMercCarreg t, const QString &letra,
                                      const QString &setores, int ordenacao)
{
    using T = TipoMercCarreg;
    // Sintético III belongs here only for situation "I" or "C", combo positions 5 and 6. With
    // position 2, "S", it returns false and prints through the text path.
    const bool conversao = t == T::SinteticoIII && (letra == u"I"_s || letra == u"C"_s);
    if (t != T::AnaliticoII && t != T::AnaliticoIII && t != T::Avulsos && t != T::ComposicaoKits &&
        !conversao)
        return false;
    const int empresa = db::currentCompany();
    const QString semPedidos = u"Não há pedidos cadastrados para este lote !"_s;
    const DadosFaixasMercCarreg d = dadosFaixas();
    db::RowSet linhas;
    QString falha = u"Falha ao realizar a pesquisa para o Lote! Msg.: "_s;
    if (t == T::ComposicaoKits)
        falha = u"ERRO ao pesquisar dados para impressão de relatório para Composição de Kits!"
                " \rMsg.Original : "_s;
    else if (conversao)
        falha = u"Falha ao realizar a pesquisa de Itens Avulsos / Conversão Completa para o Lote!"
                " Msg.: "_s;
    try {
        // The guard above lets through just five cases, so default can only be the Sintético III
        // conversion.
        switch (t) {
        case T::AnaliticoII:
            linhas = ConsultaAnaliticoII(db_, empresa, codLote_, setores,
                                         OrdemItensSeparacao(db_, empresa));
            break;
        case T::AnaliticoIII:
            // The company's order, whatever the order choice the window shows.
            linhas = ConsultaAnaliticoIII(db_, empresa, codLote_, setores,
                                          OrdemItensSeparacao(db_, empresa));
            break;
        case T::Avulsos:
            linhas = ConsultaAvulsos(db_, empresa, codLote_, setores);
            break;
        case T::ComposicaoKits:
            // No sector list is passed, in line with the sector panel being hidden for this type.
            linhas = ConsultaMontagemKits(db_, empresa, codLote_, OrdemItensSeparacao(db_, empresa));
            break;
        default:
            // The one query here that follows the order chosen in the window.
            linhas = ConsultaConfConversao(db_, empresa, codLote_, setores, ordenacao);
            break;
        }
    } catch (const Error &e) {
        MensagemSistema(falha + e.message(), u"E"_s);
        // Still true: the error has been shown, and false would make imprime run its own query for
        // the same request.
        return true;
    }
    // Avulsos is let through without rows, so its report opens even when the batch has none.
    if (linhas.isEmpty() && t != T::Avulsos) {
        MensagemSistema(t == T::ComposicaoKits ? u"Não há dados para impressão!"_s : semPedidos,
                        u"I"_s);
        return true;
    }
    report::Document documento;
    switch (t) {
    case T::AnaliticoII:
        documento = RelatorioAnaliticoII(linhas, d);
        break;
    case T::AnaliticoIII:
        documento = RelatorioAnaliticoIII(linhas, d);
        break;
    case T::Avulsos:
        documento = RelatorioAvulsos(linhas, d);
        break;
    case T::ComposicaoKits:
        documento = RelatorioMontagemKits(linhas, d);
        break;
    default: {
        // The query is not given the letter, so its rows are narrowed to the chosen situation
        // afterwards. That can leave nothing even when the query found rows, hence the second test
        // for empty.
        const db::RowSet restantes = FiltraConversao(linhas, letra);
        if (restantes.isEmpty()) {
            lblStatus->setText(u"Fim da impressão"_s);
            MensagemSistema(semPedidos, u"I"_s);
            return true;
        }
        documento = RelatorioSinteticoIIIConversao(restantes, letra, d);
        break;
    }
    }
    // The band layouts go to the preview in both modes; the user prints from there.
    report::ShowPreview(documento, windowTitle(), this);
    lblStatus->setText(u"Fim da impressão"_s);
    return true;
}

} // namespace tarvo::logistics
