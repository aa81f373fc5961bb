// The kit wizard's summary page: the order's compositions, new, edited and removed, and
// "Inserir no Pedido", which builds the whole new item set first and applies it through the
// entry window's item call, putting everything back (and giving the release back) when any
// item is refused. Cancel drops the release reservation and closes the order window too.

#include "sales/ui/frm_assistente_composicao_kit.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "sales/composicao_kit_pedido.h"
#include "sales/insercao_kits_pedido.h"
#include "sales/kits_pedido.h"
#include "sales/liberacao_desconto_lista.h"
#include "sales/parametros_item_pedido.h"
#include "sales/parametros_venda.h"
#include "sales/tdm_venda.h"
#include "sales/ui/f_pedido.h"
#include "sales/ui/frm_assistente_composicao_kit_grade.h"
#include "sales/ui/itens_pedido_kits_janela.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

int usuarioAtual()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u.userCode;
}

} // namespace

// Only builds and wires the widgets; entraResumo fills them. The page is returned without a
// parent, so the caller has to place it.
QWidget *TfrmAssistenteComposicaoKit::criaResumo()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    auto *dados = new QGroupBox(u"Dados para Emissão do Pedido"_s, w);
    auto *g = new QGridLayout(dados);
    edtResumoLista = campoLeitura(dados, u"edtResumoLista"_s);
    edtResumoFilial = campoLeitura(dados, u"edtResumoFilial"_s);
    edtResumoCodCli = campoLeitura(dados, u"edtResumoCodCli"_s);
    edtResumoCodCli->setMaximumWidth(90);
    edtResumoNomeCli = campoLeitura(dados, u"edtResumoNomeCli"_s);
    edtResumoRazao = campoLeitura(dados, u"edtResumoRazao"_s);
    edtResumoCidade = campoLeitura(dados, u"edtResumoCidade"_s);
    edtResumoUF = campoLeitura(dados, u"edtResumoUF"_s);
    edtResumoUF->setMaximumWidth(50);
    g->addWidget(new QLabel(u"Lista de Preço"_s, dados), 0, 0);
    g->addWidget(edtResumoLista, 0, 1, 1, 3);
    g->addWidget(new QLabel(u"Filial"_s, dados), 0, 4);
    g->addWidget(edtResumoFilial, 0, 5);
    g->addWidget(new QLabel(u"Cliente"_s, dados), 1, 0);
    g->addWidget(edtResumoCodCli, 1, 1);
    g->addWidget(edtResumoNomeCli, 1, 2);
    g->addWidget(edtResumoRazao, 1, 3);
    g->addWidget(new QLabel(u"Cidade"_s, dados), 1, 4);
    auto *cidade = new QHBoxLayout;
    cidade->addWidget(edtResumoCidade);
    cidade->addWidget(edtResumoUF);
    g->addLayout(cidade, 1, 5);
    v->addWidget(dados);

    auto *comp = new QGroupBox(u"Composições"_s, w);
    auto *cv = new QVBoxLayout(comp);
    auto *botoes = new QHBoxLayout;
    btnNovaComposicao = new QPushButton(u"Nova Composição"_s, comp);
    btnEditarComposicao = new QPushButton(u"Editar Composição"_s, comp);
    btnExcluirComposicao = new QPushButton(u"Excluir Composição"_s, comp);
    for (QPushButton *b : {btnNovaComposicao, btnEditarComposicao, btnExcluirComposicao}) {
        // Push buttons in a dialog are auto-default, so Enter in another field could otherwise
        // press one of these.
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    // The wait panel lies over the whole wizard while the items go in, with their progress.
    pnlAguarde = new QFrame(this);
    pnlAguarde->setObjectName(u"pnlAguarde"_s);
    pnlAguarde->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlAguarde->setLineWidth(2);
    // The panel lies over other widgets, and without a filled background they would show through
    // it.
    pnlAguarde->setAutoFillBackground(true);
    auto *pv = new QVBoxLayout(pnlAguarde);
    lblProgresso = new QLabel(pnlAguarde);
    lblProgresso->setObjectName(u"lblProgresso"_s);
    lblProgresso->setAlignment(Qt::AlignCenter);
    lblProgresso->setWordWrap(true);
    QFont negrito = lblProgresso->font();
    negrito.setBold(true);
    lblProgresso->setFont(negrito);
    pv->addWidget(lblProgresso);
    pnlAguarde->hide();
    cv->addLayout(botoes);
    // The row handed to the lambda is a list row, already translated from the grid's order, so it
    // can index the composition list directly.
    grdComposicoes =
        criaArvore(comp, u"grdComposicoes"_s,
                   [this](int row, QWidget *parent) { return detalheComposicao(row, parent); });
    composicoesModel_ = new QStandardItemModel(this);
    // The model goes on the tree before any fill: preencheGrade looks up the remembered order
    // through the view's model and would drop it if there were none.
    grdComposicoes->setModel(composicoesModel_);
    ordenaPeloTitulo(grdComposicoes);
    cv->addWidget(grdComposicoes, 1);
    v->addWidget(comp, 1);

    auto *resumo = new QGroupBox(u"Resumo do Pedido"_s, w);
    auto *rh = new QHBoxLayout(resumo);
    rh->addWidget(new QLabel(u"Valor Total"_s, resumo));
    lblValorTotal = new QLabel(resumo);
    lblValorTotal->setObjectName(u"lblValorTotal"_s);
    lblValorTotal->setMinimumWidth(120);
    lblValorTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rh->addWidget(lblValorTotal);
    rh->addSpacing(30);
    rh->addWidget(new QLabel(u"Peso Total (KG)"_s, resumo));
    lblPesoTotal = new QLabel(resumo);
    lblPesoTotal->setObjectName(u"lblPesoTotal"_s);
    lblPesoTotal->setMinimumWidth(120);
    lblPesoTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rh->addWidget(lblPesoTotal);
    rh->addStretch();
    v->addWidget(resumo);

    connect(btnNovaComposicao, &QPushButton::clicked, this, [this] { btnNovaComposicaoClick(); });
    connect(btnEditarComposicao, &QPushButton::clicked, this,
            [this] { btnEditarComposicaoClick(); });
    connect(btnExcluirComposicao, &QPushButton::clicked, this,
            [this] { btnExcluirComposicaoClick(); });
    return w;
}

// Refills the whole page from the order's current record. The compositions are prepared first,
// because mostraComposicoes reads them at the end.
void TfrmAssistenteComposicaoKit::entraResumo()
{
    CriaComposicoesKitPedido(dm_);
    db::Dataset &p = dm_.tbPedido;
    edtResumoLista->setText(cbxListaPreco->currentText());
    edtResumoFilial->setText(QString::number(codDiv_));
    edtResumoCodCli->setText(p.FieldByName(u"COD_CLI"_s).AsString().trimmed());
    edtResumoNomeCli->setText(p.FieldByName(u"NOME_CLI"_s).AsString().trimmed());
    edtResumoRazao->setText(p.FieldByName(u"RAZAO_SOCIAL"_s).AsString().trimmed());
    const auto [cidade, uf] = CidadeUFEndereco(dm_.Connection(), db::currentCompany(),
                                               p.FieldByName(u"COD_CLI"_s).AsInteger(),
                                               p.FieldByName(u"COD_ENDERECO"_s).AsInteger());
    edtResumoCidade->setText(cidade);
    edtResumoUF->setText(uf);
    mostraComposicoes();
}

// Redraws the list from the order's compositions and keeps the user's place by list position. It
// runs on entering the page and after a deletion.
void TfrmAssistenteComposicaoKit::mostraComposicoes()
{
    const QList<ComposicaoKit> composicoes = ComposicoesKitDoPedido(dm_);
    QList<LinhaGrade> linhas;
    for (const ComposicaoKit &c : composicoes) {
        LinhaGrade l;
        // The values follow the order of the titles passed to preencheGrade below, so a column
        // added to one must be added at the same place in the other. The original total is worked
        // out here: 3 compositions at 10.50 give 31.50.
        l.valores = {c.DESCRICAO_COMP, c.QTD_COMP,      c.VR_COMP_INSERIDO,
                     c.VR_TOTAL,       c.VR_COMP_ATUAL, c.QTD_COMP * c.VR_COMP_ATUAL,
                     c.PESO_COMP,      c.PESO_TOTAL,    c.QTD_ITENS};
        linhas << l;
    }
    // Has to be read before the refill, which clears the model and the current row with it.
    const int atual = linhaDaLista(grdComposicoes->currentIndex());
    preencheGrade(grdComposicoes, composicoesModel_,
                  {{u"Descrição"_s, ColunaGrade::Texto},
                   {u"Qtd. Comp"_s, ColunaGrade::Inteiro},
                   {u"Vr. Comp"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Comp Total"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Orig."_s, ColunaGrade::Dinheiro},
                   {u"Vr. Orig. Total"_s, ColunaGrade::Dinheiro},
                   {u"Peso Comp (KG)"_s, ColunaGrade::Peso},
                   {u"Peso Total (KG)"_s, ColunaGrade::Peso},
                   {u"Qtd.Itens"_s, ColunaGrade::Inteiro}},
                  linhas);
    // The old position is held within the new list: after deleting the last of four rows, 3
    // becomes 2, and -1 for no current row becomes 0. The result is then mapped to where the sort
    // put that row. An empty list is skipped because the clamp would have an upper limit below its
    // lower one.
    if (!linhas.isEmpty())
        grdComposicoes->setCurrentIndex(composicoesModel_->index(
            linhaDaGrade(grdComposicoes, std::clamp(atual, 0, int(linhas.size()) - 1)), 0));
    MostraTotais();
}

// Called by the tree the first time a composition is expanded after a fill. The list is read
// again, so `row` finds the right composition only while the order still returns them in the
// sequence of the last fill. A row out of range gives a grid with titles and no lines, not null.
QTableView *TfrmAssistenteComposicaoKit::detalheComposicao(int row, QWidget *parent)
{
    const QList<ComposicaoKit> composicoes = ComposicoesKitDoPedido(dm_);
    QList<LinhaGrade> linhas;
    if (row >= 0 && row < composicoes.size()) {
        const ComposicaoKit &c = composicoes[row];
        for (const ItemComposicaoKit &i : c.itens) {
            LinhaGrade l;
            // Item figures are per composition, and the total columns multiply them by the number
            // of compositions: 2 units per composition in 3 compositions show 6. As in the list
            // above, the sequence must match the titles below.
            l.valores = {i.COD_PROD,
                         i.DESCRICAO,
                         i.UNID,
                         i.QTD,
                         c.QTD_COMP * i.QTD,
                         i.VR_VENDA_ATUAL,
                         i.VR_TOTAL_ATUAL,
                         c.QTD_COMP * i.VR_TOTAL_ATUAL,
                         i.PESO_BRUTO,
                         i.PESO_TOTAL,
                         c.QTD_COMP * i.PESO_TOTAL,
                         i.VR_VENDA,
                         i.VR_TOTAL,
                         c.QTD_COMP * i.VR_TOTAL};
            linhas << l;
        }
    }
    QTableView *grade = criaGrade(parent, u"grdItensComposicoes"_s);
    // The model is a child of its grid, so both go together when the tree drops the details.
    auto *model = new QStandardItemModel(grade);
    // Set before returning, since the tree reads the grid's row count to size it.
    grade->setModel(model);
    preencheGrade(grade, model,
                  {{u"Código"_s, ColunaGrade::Inteiro},
                   {u"Descrição"_s, ColunaGrade::Texto},
                   {u"Unid"_s, ColunaGrade::Texto},
                   {u"Qtd. Por Comp"_s, ColunaGrade::Quantidade},
                   {u"Qtd. Total"_s, ColunaGrade::Quantidade},
                   {u"Vr. Venda"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Total Comp"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Total "_s, ColunaGrade::Dinheiro},
                   {u"Peso (KG)"_s, ColunaGrade::Peso},
                   {u"Peso Comp (KG)"_s, ColunaGrade::Peso},
                   {u"Peso Total (KG)"_s, ColunaGrade::Peso},
                   {u"Vr. Venda Orig."_s, ColunaGrade::Dinheiro},
                   {u"Vr. Total Orig. Comp"_s, ColunaGrade::Dinheiro},
                   {u"Vr. Total Orig."_s, ColunaGrade::Dinheiro}},
                  linhas);
    return grade;
}

// Sums the order's compositions, not the grid's formatted cells, so no rounding for display gets
// into the totals. VR_TOTAL and PESO_TOTAL are added as they come, with no further multiplication
// by quantity. With no compositions both labels show zero.
void TfrmAssistenteComposicaoKit::MostraTotais()
{
    double valor = 0;
    double peso = 0;
    for (const ComposicaoKit &c : ComposicoesKitDoPedido(dm_)) {
        valor += c.VR_TOTAL;
        peso += c.PESO_TOTAL;
    }
    lblValorTotal->setText(formatFloat(u"#,##0.00"_s, valor));
    lblPesoTotal->setText(formatFloat(u"#,##0.000"_s, peso));
}

// Takes the next free number and empties the working composition first, so nothing from one edited
// earlier is carried into the new one.
void TfrmAssistenteComposicaoKit::btnNovaComposicaoClick()
{
    numComp_ = ProximaComposicaoKit(dm_);
    cdsComposicao = {};
    goTo(jvwBusca);
}

void TfrmAssistenteComposicaoKit::btnEditarComposicaoClick()
{
    const QList<ComposicaoKit> composicoes = ComposicoesKitDoPedido(dm_);
    // The grid may be ordered by a title, so its row number can't index the list directly. With a
    // details row current, this gives the composition it belongs to; with nothing current it gives
    // -1, which the check below turns into the message.
    const int row = linhaDaLista(grdComposicoes->currentIndex());
    if (composicoes.isEmpty() || row < 0 || row >= composicoes.size()) {
        MensagemSistema(u"Não há composição à ser editada!"_s, u"I"_s);
        return;
    }
    // From here on the composition is known by its number, not its position, which can change when
    // others are removed.
    numComp_ = composicoes[row].NUM_COMP;
    // The loader is given a way to ask the wizard for each product's stock, so it needs no access
    // to the wizard itself.
    cdsComposicao = CarregaComposicaoKitDoPedido(dm_, numComp_,
                                                 [this](int produto) { return estoque(produto); });
    estadoEdicao(false);
    goTo(jvwComposicao);
}

// Finds the composition as the edit button does, and asks before removing it.
void TfrmAssistenteComposicaoKit::btnExcluirComposicaoClick()
{
    const QList<ComposicaoKit> composicoes = ComposicoesKitDoPedido(dm_);
    const int row = linhaDaLista(grdComposicoes->currentIndex());
    if (composicoes.isEmpty() || row < 0 || row >= composicoes.size()) {
        MensagemSistema(u"Não há composição à ser excluída!"_s, u"I"_s);
        return;
    }
    if (!ConfirmacaoSistema(u"Deseja realmente excluir esta composição?"_s, u"S"_s))
        return;
    ExcluiComposicaoKitDoPedido(dm_, composicoes[row].NUM_COMP);
    // Redrawing also refreshes the totals and moves the current row to a neighbour if the last one
    // was removed.
    mostraComposicoes();
}

// Gives back the reserved discount release. A database error is shown here and not passed on, so
// callers carry on with their own clean-up.
void TfrmAssistenteComposicaoKit::cancelaReserva()
{
    try {
        CancelaReservaLiberacao(dm_.Connection(), db::currentCompany(), conferencia_.customer,
                                conferencia_.reservation);
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), u"E"_s);
    }
    // Cleared even when the call failed, so the wizard no longer acts as if it held a release.
    conferencia_.reservation = 0;
    conferencia_.descontoListaLiberado = false;
}

// Returns true only when the whole plan went in. The sequence matters: read the order's items,
// build the plan from them, and only then start changing the order.
bool TfrmAssistenteComposicaoKit::InsereNoPedido()
{
    // Inserting is possible only from the summary page; on another page nothing happens.
    if (currentId() != jvwResumoPedidoAtual)
        return false;
    const QList<ComposicaoKit> composicoes = ComposicoesKitDoPedido(dm_);
    if (composicoes.isEmpty()) {
        MensagemSistema(u"Não há composição à ser inserida no pedido!"_s, u"I"_s);
        return false;
    }
    // Held disabled for the whole run, because events are processed while the items go in and a
    // second start or a change to the compositions would upset the plan.
    for (QPushButton *b :
         {finishButton(), btnNovaComposicao, btnEditarComposicao, btnExcluirComposicao})
        b->setEnabled(false);
    // Undoes the disabling on each way out from here on, success, refusal or exception. The
    // earlier returns come before it because they have changed nothing yet.
    const auto reabilita = qScopeGuard([this] {
        for (QPushButton *b : {btnNovaComposicao, btnEditarComposicao, btnExcluirComposicao})
            b->setEnabled(true);
        finishButton()->setEnabled(true);
        lblProgresso->clear();
        pnlAguarde->hide();
    });
    mostraAguarde();

    db::Database &db = dm_.Connection();
    db::Dataset &items = dm_.tbPed_item;
    if (!items.Active())
        items.Open();
    // Settles a pending edit before the scan moves the cursor off that record.
    items.CheckBrowseMode();
    QList<ItemPedidoAtual> atuais;
    // Copies the items into a plain list, so the plan is worked out from a fixed picture of the
    // order and not from a dataset that changes as items are applied.
    for (items.First(); !items.Eof(); items.Next()) {
        ItemPedidoAtual i;
        i.ITEM = items.FieldByName(u"ITEM"_s).AsInteger();
        // The product code is read as text and trimmed before conversion; text that is not a
        // number gives 0.
        i.COD_PROD = items.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt();
        i.QTD = items.FieldByName(u"QTD"_s).AsFloat();
        i.VR_UNIT = items.FieldByName(u"VR_UNIT"_s).AsFloat();
        i.VR_TOTAL = items.FieldByName(u"VR_TOTAL"_s).AsFloat();
        atuais << i;
    }
    // Sets the order's present items, the kit items the wizard tracks and the wanted compositions
    // against each other. Nothing has been written so far.
    const PlanoKitsPedido plano = MontaPlanoKitsPedido(atuais, itensKit_, composicoes);

    db::Dataset &p = dm_.tbPedido;
    ContextoItensKit contexto;
    contexto.pedido.empresa = db::currentCompany();
    contexto.pedido.filial = codDiv_;
    contexto.pedido.cliente = p.FieldByName(u"COD_CLI"_s).AsInteger();
    contexto.pedido.vendedor = p.FieldByName(u"COD_VEND"_s).AsInteger();
    contexto.pedido.atendimentoInterno = p.FieldByName(u"FLAG"_s).AsString().trimmed();
    contexto.priceList = codLstPrc_;
    // Only an explicit "N" turns this off; an empty parameter counts as on.
    contexto.custoPorFilial = pedido_.ParametrosItem().HAB_CUSTOPORFILIAL != u"N"_s;
    contexto.calculaPeFatorPedVenda = ParametrosVenda::le(db).CALCULA_PE_FATOR_PED_VENDA;
    contexto.param = dm_.Parametros();
    ItensPedidoKitsJanela janela(pedido_, dm_, contexto, composicoes);
    // The insertion runs on the interface thread, so the label would not repaint until the end
    // without this pass through the event loop. User input is left out of that pass, so no click
    // or key can get in between two items. The signal passes the same text on to whoever listens.
    janela.progresso = [this](const QString &texto) {
        lblProgresso->setText(texto);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        Q_EMIT ProgressoInsercao(texto);
    };
    const int cliente = contexto.pedido.cliente;
    try {
        // The plan gets two actions along with the item window: the first spends the discount
        // release, the second gives it back.
        AplicaPlanoKitsPedido(
            janela, plano,
            [&] {
                // Without a reservation there is no release to spend, and the order goes in with
                // no record of one.
                if (conferencia_.reservation > 0)
                    UtilizaLiberacao(db, db::currentCompany(), cliente, usuarioAtual(), codLstPrc_,
                                     conferencia_.reservation);
            },
            [&] { cancelaReserva(); });
    } catch (const std::exception &e) {
        // The entry window's kit mode is ended on the failed path too, and before the message,
        // which waits for the user.
        pedido_.EncerraItensKit();
        MensagemSistema(errorMessage(e), u"E"_s);
        return false;
    }
    pedido_.EncerraItensKit();
    // The release is spent: later keyed items are checked against the list again.
    conferencia_.reservation = 0;
    conferencia_.descontoListaLiberado = false;
    copia_ = false;
    return true;
}

// Centres the panel and keeps a margin on narrow windows: at 500 wide it takes 460 with 20 on each
// side, at 900 it stops at 560 with 170 on each side. The position is worked out on each call, so
// it follows a resized wizard.
void TfrmAssistenteComposicaoKit::mostraAguarde()
{
    const QSize tamanho(std::min(width() - 40, 560), 90);
    pnlAguarde->setGeometry(QRect(QPoint((width() - tamanho.width()) / 2,
                                         (height() - tamanho.height()) / 2),
                                  tamanho));
    // Brings it above sibling widgets, which could otherwise cover it.
    pnlAguarde->raise();
    pnlAguarde->show();
    // Lets the panel paint now; the work that follows keeps the event loop busy.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Asks first, and a refusal returns false with the reservation and the order window untouched.
bool TfrmAssistenteComposicaoKit::EncerraAssistente()
{
    if (!ConfirmacaoSistema(nomeUsuario() +
                                u", todos os dados da Composição e do Pedido serão perdidos,"
                                " deseja realmente encerrar o Assistente de Composição de Kit?"_s,
                            u"S"_s))
        return false;
    // The reservation is given back before the order window closes. An error is reported inside
    // the call, so it doesn't stop the closing.
    cancelaReserva();
    copia_ = false;
    if (QWidget *janela = &pedido_)
        janela->close();
    return true;
}

} // namespace tarvo::sales
