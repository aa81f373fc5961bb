/*
 * Turns an order with kit compositions into a new one in two stages. The constructor fills the
 * boxes from a snapshot of the source order and builds the compositions' display rows; the check
 * boxes then decide which fields are locked and which are open to change. On confirmation the
 * order list makes the new order for the customer and movement type, the branch is written to it,
 * and the price list and display rows go to the kit wizard. The rows must exist by then, because
 * the data module they are read through also serves the new order.
 */
#include "sales/ui/frm_copia_ped.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/child_signals.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/consulta_cliente.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_con_cliente.h"
#include "sales/ui/f_orcamentos.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_assistente_composicao_kit_grade.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

// Returned by reference so that callers can both set and read it. The QPointer turns null when the
// list window is destroyed, so a reader has to test it first.
QPointer<TF_orcamentos> &ListaCopiaPedido()
{
    static QPointer<TF_orcamentos> lista;
    return lista;
}

namespace {

// Code, hyphen and description of each row, the code as the item's data.
void preenche(QComboBox *combo, db::Database &db, const QString &sql, const QVariantList &params)
{
    combo->clear();
    QSqlQuery q = db.exec(sql, params);
    // The first two columns must be code and description. A code 3 with description MATRIZ shows
    // as 3-MATRIZ, while the item's data keeps the 3 as the query gave it, for posiciona and
    // currentData to use.
    while (q.next())
        combo->addItem(q.value(0).toString().trimmed() + u"-"_s + q.value(1).toString().trimmed(),
                       q.value(0));
}

// An unknown code leaves the selection alone; right after a fill that is the first row, since Qt
// selects it when items enter an empty box.
void posiciona(QComboBox *combo, const QVariant &codigo)
{
    const int i = combo->findData(codigo);
    if (i >= 0)
        combo->setCurrentIndex(i);
}

QString moeda(double v)
{
    return formatFloat(u"#,##0.00"_s, v);
}

} // namespace

QString TfrmCopiaPed::Caption()
{
    return u":: Cópia de Pedido ::"_s;
}

// The order of the last steps matters: the list code is taken from the items before the boxes are
// filled, and the boxes are filled before montaExibicao, which reads their current texts.
TfrmCopiaPed::TfrmCopiaPed(TF_orcamentos &lista, const DadosCopiaPedido &dados, QWidget *parent)
    : QDialog(parent), lista_(lista), dados_(dados)
{
    setObjectName(u"frmCopiaPed"_s);
    setWindowTitle(Caption());
    resize(760, 460);
    auto *v = new QVBoxLayout(this);
    auto *oque = new QGroupBox(u"O que será copiado?"_s, this);
    auto *og = new QGridLayout(oque);
    chkCliente = new QCheckBox(u"Cliente"_s, oque);
    chkListaPreco = new QCheckBox(u"Lista de Preço"_s, oque);
    chkFilial = new QCheckBox(u"Filial"_s, oque);
    chkEndereco = new QCheckBox(u"Endereço"_s, oque);
    chkVendedor = new QCheckBox(u"Vendedor"_s, oque);
    chkCondPagto = new QCheckBox(u"Condição de Pagamento"_s, oque);
    chkTipoMovto = new QCheckBox(u"Tipo de Movimento"_s, oque);
    const QList<QCheckBox *> marcas{chkCliente,  chkListaPreco, chkFilial,   chkEndereco,
                                    chkVendedor, chkCondPagto,  chkTipoMovto};
    for (qsizetype i = 0; i < marcas.size(); ++i) {
        marcas[i]->setChecked(true);
        og->addWidget(marcas[i], int(i / 4), int(i % 4));
    }
    v->addWidget(oque);

    auto *f = new QFormLayout;
    cbxFilial = new QComboBox(this);
    cbxListaPreco = new QComboBox(this);
    edtCodCliente = new QLineEdit(this);
    edtCodCliente->setObjectName(u"edtCodCliente"_s);
    // The upper limit fits in an int, so the toInt calls on this text cannot overflow.
    edtCodCliente->setValidator(new QIntValidator(0, 999999999, edtCodCliente));
    edtCodCliente->setMaximumWidth(90);
    btnPesqCliente = new QToolButton(this);
    btnPesqCliente->setText(u"..."_s);
    edtNomeCliente = new QLineEdit(this);
    edtNomeCliente->setReadOnly(true);
    edtNomeCliente->setFocusPolicy(Qt::NoFocus);
    cbxVendedor = new QComboBox(this);
    cbxTipoMovto = new QComboBox(this);
    cbxEndereco = new QComboBox(this);
    for (QComboBox *c : {cbxFilial, cbxListaPreco, cbxVendedor, cbxTipoMovto, cbxEndereco})
        c->setMinimumWidth(380);
    f->addRow(u"Filial:"_s, cbxFilial);
    f->addRow(u"Lista de Preço:"_s, cbxListaPreco);
    auto *cli = new QHBoxLayout;
    cli->addWidget(edtCodCliente);
    cli->addWidget(btnPesqCliente);
    cli->addWidget(edtNomeCliente, 1);
    f->addRow(u"Cliente:"_s, cli);
    f->addRow(u"Vendedor:"_s, cbxVendedor);
    f->addRow(u"Tipo Movimento:"_s, cbxTipoMovto);
    f->addRow(u"Endereço:"_s, cbxEndereco);
    v->addLayout(f);

    auto *contadores = new QHBoxLayout;
    lblQtdProdutos = new QLabel(this);
    lblQtdComposicoes = new QLabel(this);
    lblValorComposicoes = new QLabel(this);
    contadores->addWidget(lblQtdProdutos);
    contadores->addWidget(lblQtdComposicoes);
    contadores->addWidget(lblValorComposicoes);
    contadores->addStretch();
    v->addLayout(contadores);
    v->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    btnCriarPedido = new QPushButton(u"Criar Pedido"_s, this);
    btnCancelar = new QPushButton(u"Cancelar"_s, this);
    for (QPushButton *b : {btnCriarPedido, btnCancelar}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);

    // setChecked does not emit clicked, so a handler that changes another check box must also call
    // that box's handler itself.
    connect(chkCliente, &QCheckBox::clicked, this, [this] { chkClienteClick(); });
    connect(chkListaPreco, &QCheckBox::clicked, this, [this] { chkListaPrecoClick(); });
    connect(chkFilial, &QCheckBox::clicked, this, [this] { chkFilialClick(); });
    for (QCheckBox *c : {chkEndereco, chkVendedor, chkCondPagto, chkTipoMovto})
        connect(c, &QCheckBox::clicked, this, [this] { chkOutrosClick(); });
    connect(edtCodCliente, &QLineEdit::editingFinished, this, [this] { edtCodClienteExit(); });
    connect(btnPesqCliente, &QToolButton::clicked, this, [this] { btnPesqClienteClick(); });
    connect(btnCriarPedido, &QPushButton::clicked, this, [this] { btnCriarPedidoClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    lblQtdProdutos->setText(u"Quantidade de produtos: "_s + QString::number(dados_.itens.size()));
    // Only the first item that names a price list counts: items with an empty code, then A, then B
    // give A. If none names one, listaAntiga_ stays empty.
    for (const TDadosItensPed &i : std::as_const(dados_.itens))
        if (!i.COD_LSTPRC.isEmpty()) {
            listaAntiga_ = i.COD_LSTPRC;
            break;
        }
    // A failed load still lets the window open, but carregou_ then makes btnCriarPedidoClick
    // return at once.
    try {
        carregaCombos();
    } catch (const std::exception &e) {
        carregou_ = false;
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    montaExibicao();
    // Matches the check boxes ticked above: a ticked choice keeps its field locked until a click
    // handler opens it.
    for (QWidget *c :
         std::initializer_list<QWidget *>{cbxFilial, cbxListaPreco, edtCodCliente, btnPesqCliente,
                                          cbxVendedor, cbxTipoMovto, cbxEndereco})
        c->setEnabled(false);
}

TfrmCopiaPed::~TfrmCopiaPed()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TfrmCopiaPed::carregaCombos()
{
    db::Database &db = lista_.Venda().Connection();
    const int company = db::currentCompany();
    const TDadosPrincipaisPed &p = dados_.principal;
    preenche(cbxFilial, db,
             u"SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s,
             {company});
    posiciona(cbxFilial, p.COD_DIV);
    preenche(cbxListaPreco, db,
             u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ? AND ATIVO = 'S'"_s,
             {company});
    posiciona(cbxListaPreco, listaAntiga_);
    // This query is built elsewhere, but preenche still needs the code in its first column and the
    // name in its second.
    preenche(cbxVendedor, db, app::SqlVendedoresPorNome(db, false), {company});
    posiciona(cbxVendedor, p.COD_VEND);
    preenche(cbxTipoMovto, db,
             u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND TIPO = 'S'"
             " AND ATIVO = 'S' ORDER BY COD_TIPO_OP"_s,
             {company});
    posiciona(cbxTipoMovto, p.TIPO_MOVTO);
    preenche(cbxEndereco, db,
             u"SELECT COD_ENDERECO, COALESCE(APELIDO, ENDERECO) FROM TCLIENTES_ENDERECOS"
             " WHERE COD_EMP = ? AND COD_CLI = ? ORDER BY COD_ENDERECO"_s,
             {company, p.COD_CLI});
    posiciona(cbxEndereco, p.COD_ENDERECO);
    edtCodCliente->setText(QString::number(p.COD_CLI));
    edtNomeCliente->setText(p.NOME_CLI.trimmed());
}

// Compositions come through the data module and the header from dados_, so both must describe the
// same order when this runs.
void TfrmCopiaPed::montaExibicao()
{
    Tdm_venda &dm = lista_.Venda();
    const TDadosPrincipaisPed &p = dados_.principal;
    const auto [cidade, uf] =
        CidadeUFEndereco(dm.Connection(), db::currentCompany(), p.COD_CLI, p.COD_ENDERECO);
    int kits = 0;
    double valor = 0;
    for (const ComposicaoKit &c : ComposicoesKitDoPedido(dm)) {
        TDadosPrincipaisExibicaoCopia d;
        d.ListaPreco = cbxListaPreco->currentText();
        d.NUM_COMP = QString::number(c.NUM_COMP);
        d.Filial = cbxFilial->currentText();
        d.CodCliente = QString::number(p.COD_CLI);
        d.NomeCliente = p.NOME_CLI.trimmed();
        d.RazaoSocial = p.RAZAO_SOCIAL.trimmed();
        d.Cidade = cidade;
        d.UF = uf;
        d.QTD_COMP = QString::number(c.QTD_COMP);
        d.PESO_COMP = formatFloat(u"#,##0.000"_s, c.PESO_COMP);
        d.PESO_TOTAL = formatFloat(u"#,##0.000"_s, c.PESO_TOTAL);
        d.VR_COMP = moeda(c.VR_COMP_INSERIDO);
        d.VR_ORIG = moeda(c.VR_COMP_ATUAL);
        d.VR_COMP_TOTAL = moeda(c.VR_TOTAL);
        d.DESCRICAO_COMP = c.DESCRICAO_COMP;
        for (const ItemComposicaoKit &i : c.itens) {
            TDadosItensExibicaoCopia e;
            e.NUM_COMP = c.NUM_COMP;
            e.COD_PROD = i.COD_PROD;
            e.DESCRICAO = i.DESCRICAO;
            e.UNID = i.UNID;
            e.QTD_PROD = i.QTD;
            // The plain fields take the _ATUAL values and the _ORIG fields take the values without
            // a suffix, so these pairs must not be matched by name alone.
            e.VR_VENDA = i.VR_VENDA_ATUAL;
            e.VR_TOTAL_COMP = i.VR_TOTAL_ATUAL;
            e.VR_VENDA_ORIG = i.VR_VENDA;
            e.VR_TOTAL_ORIG_COMP = i.VR_TOTAL;
            e.PESO_BRUTO = i.PESO_BRUTO;
            e.PESO_TOTAL_COMP = i.PESO_TOTAL;
            e.SALDO_ESTOQUE = i.SALDO_ESTOQUE;
            e.EMB = i.EMB;
            d.itens << e;
        }
        // Counts kits, not compositions: compositions of 2 and 3 kits add 5 here but only two rows
        // to exibicao_. The value is summed from the raw doubles, so the formatted texts add no
        // rounding.
        kits += c.QTD_COMP;
        valor += c.VR_TOTAL;
        exibicao_ << d;
    }
    lblQtdComposicoes->setText(u"Quantidade composições: "_s + QString::number(kits));
    lblValorComposicoes->setText(u"Valor Composições: "_s + moeda(valor));
}

// An empty box has no current data and gives 0, which the caller takes as no branch chosen.
int TfrmCopiaPed::filialEscolhida() const
{
    return cbxFilial->currentData().toInt();
}

void TfrmCopiaPed::chkClienteClick()
{
    const bool marcado = chkCliente->isChecked();
    // The address goes with the customer: while the customer is unticked, the address box is
    // unticked too and cannot be ticked on its own.
    chkEndereco->setChecked(marcado);
    chkEndereco->setEnabled(marcado);
    edtCodCliente->setEnabled(!marcado);
    btnPesqCliente->setEnabled(!marcado);
    if (marcado) {
        edtCodCliente->setText(QString::number(dados_.principal.COD_CLI));
        edtNomeCliente->setText(dados_.principal.NOME_CLI.trimmed());
    }
    // Needed because setChecked above emits no clicked, so the address box's own handler has not
    // run.
    chkOutrosClick();
}

void TfrmCopiaPed::chkListaPrecoClick()
{
    // Ticking puts the old list back before the box is locked; unticking keeps the current choice
    // and only unlocks it.
    if (chkListaPreco->isChecked())
        posiciona(cbxListaPreco, listaAntiga_);
    cbxListaPreco->setEnabled(!chkListaPreco->isChecked());
}

void TfrmCopiaPed::chkFilialClick()
{
    if (chkFilial->isChecked())
        posiciona(cbxFilial, dados_.principal.COD_DIV);
    cbxFilial->setEnabled(!chkFilial->isChecked());
}

// One handler serves several check boxes, so a click on one rereads address, seller and movement
// type together. A seller chosen under an unticked box survives, because only ticked ones are set
// back to the source.
void TfrmCopiaPed::chkOutrosClick()
{
    cbxEndereco->setEnabled(!chkEndereco->isChecked());
    if (chkVendedor->isChecked())
        posiciona(cbxVendedor, dados_.principal.COD_VEND);
    cbxVendedor->setEnabled(!chkVendedor->isChecked());
    if (chkTipoMovto->isChecked())
        posiciona(cbxTipoMovto, dados_.principal.TIPO_MOVTO);
    cbxTipoMovto->setEnabled(!chkTipoMovto->isChecked());
}

void TfrmCopiaPed::edtCodClienteExit()
{
    const int codigo = edtCodCliente->text().trimmed().toInt();
    if (codigo <= 0) {
        edtNomeCliente->clear();
        return;
    }
    try {
        edtNomeCliente->setText(
            app::NomeFantasiaCliente(lista_.Venda().Connection(), db::currentCompany(), codigo)
                .value_or(QString())
                .trimmed());
    } catch (const std::exception &e) {
        edtNomeCliente->clear();
        MensagemSistema(u"Erro ao pesquisar dados do Cliente. Msg Orig.: "_s + errorMessage(e),
                        u"E"_s);
    }
}

void TfrmCopiaPed::btnPesqClienteClick()
{
    int escolhido = 0;
    if (consultaCliente) {
        escolhido = consultaCliente();
    } else {
        TF_conCliente dlg(lista_.Venda().Connection(), ModoConsultaCliente::Geral, this);
        dlg.exec();
        escolhido = dlg.CodCli();
    }
    if (escolhido <= 0)
        return;
    edtCodCliente->setText(QString::number(escolhido));
    // setText emits no editingFinished, so the name is looked up by a direct call.
    edtCodClienteExit();
}

// Works in a fixed order: the new order, its branch, the wizard and its pricing, and only then
// does this window close. A return before the wizard is built leaves the window open.
void TfrmCopiaPed::btnCriarPedidoClick()
{
    if (!carregou_)
        return;
    const int cliente = edtCodCliente->text().trimmed().toInt();
    // Nothing is created for no one.
    if (cliente <= 0) {
        MensagemSistema(u"Informe o cliente."_s, u"I"_s);
        edtCodCliente->setFocus();
        return;
    }
    TF_pedido *pedido = lista_.NovoPedidoCopia(cliente, cbxTipoMovto->currentData().toInt());
    if (!pedido)
        return;
    Tdm_venda &dm = lista_.Venda();
    if (filialEscolhida() > 0) {
        // Through the entry's branch box when it offers the branch, as the clerk would pick it.
        const int i = pedido->dblcboxFil->findData(filialEscolhida());
        if (i >= 0) {
            pedido->dblcboxFil->setCurrentIndex(i);
            // setCurrentIndex does not emit activated, which Qt keeps for the user's own choices,
            // so it is sent by hand for whatever listens to it.
            Q_EMIT pedido->dblcboxFil->activated(i);
        }
        db::Dataset &p = dm.tbPedido;
        // The field is written in any case, which covers a branch the box does not offer. Edit is
        // called only from Browse, as the record may already be in insert or edit state.
        if (p.State() == db::DatasetState::Browse)
            p.Edit();
        p.FieldByName(u"COD_DIV"_s).SetValue(filialEscolhida());
    }
    EntregaAssistenteKit entrega;
    entrega.pedido = pedido;
    entrega.copia = true;
    entrega.filialCopia = filialEscolhida();
    entrega.listaPreset = cbxListaPreco->currentData().toString();
    entrega.copiadas = exibicao_;
    auto *assistente = new TfrmAssistenteComposicaoKit(*pedido, entrega);
    assistente->setAttribute(Qt::WA_DeleteOnClose);
    if (preparaAssistente)
        preparaAssistente(*assistente);
    if (!assistente->PrecificaComposicoesCopia()) {
        // Nothing stays half made: the new order's window goes with the wizard.
        delete assistente;
        // The wizard was built over this window, so it is deleted before the window closes.
        pedido->close();
        reject();
        return;
    }
    assistente_ = assistente;
    // Zero or one composition opens on the composition page, two or more on the summary. Rows are
    // counted, so a single composition of 5 kits still opens the composition page.
    if (exibicao_.size() < 2)
        assistente->goTo(TfrmAssistenteComposicaoKit::jvwComposicao, false);
    else
        assistente->goTo(TfrmAssistenteComposicaoKit::jvwResumoPedidoAtual, false);
    assistente->AplicaValor();
    accept();
    // Modality has to be set before show to take effect. show does not block, so this method
    // returns while the wizard stays open; WA_DeleteOnClose frees it later and the QPointer
    // assistente_ then turns null.
    assistente->setWindowModality(Qt::ApplicationModal);
    assistente->show();
}

} // namespace tarvo::sales
