// The side panel "Mais Opções" of the incoming NF-e window: the unprocessed entries of the
// branch and period, ticked to be processed or reversed, and the receipt drafts to recover or
// delete; "Salvar Rascunho" parks the open document.

#include "receipt/ui/frm_nfe_entrada.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/ry_application_context.h"
#include "receipt/entrada/estorno_nproc.h"
#include "receipt/entrada/lanc_nproc.h"
#include "receipt/ui/frm_altera_fornec_lanc_nproc.h"
#include "stock/stock_rules.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDockWidget>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

namespace tarvo::receipt {

namespace {

QTableView *listGrid(QWidget *parent, const char *name, QStandardItemModel *model)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    return grid;
}

QStandardItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(alignment | Qt::AlignVCenter);
    return item;
}

QStandardItemModel *itemsModel(QObject *parent, const QString &code)
{
    auto *model = new QStandardItemModel(0, 5, parent);
    model->setHorizontalHeaderLabels({QStringLiteral("Item"), code, QStringLiteral("Descrição"),
                                      QStringLiteral("Qtd"), QStringLiteral("Vr Unit")});
    return model;
}

void fillItems(QStandardItemModel *model, const QList<ItemListaEntrada> &items)
{
    model->removeRows(0, model->rowCount());
    for (const ItemListaEntrada &i : items)
        model->appendRow({cell(QString::number(i.item), Qt::AlignRight), cell(i.codigo),
                          cell(i.descricao), cell(formatFloat(i.qtd, 3), Qt::AlignRight),
                          cell(formatFloat(i.vrUnit, 2), Qt::AlignRight)});
}

QString userName()
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

} // namespace

void TfrmNFeEntrada::montaListaNaoProcessadas(QWidget *aba, QLayout *layout)
{
    modeloNaoProcessadas_ = new QStandardItemModel(0, 5, this);
    modeloNaoProcessadas_->setHorizontalHeaderLabels(
        {QStringLiteral("Sel."), QStringLiteral("Documento"), QStringLiteral("Data"),
         QStringLiteral("Fornecedor/Cliente"), QStringLiteral("Valor")});
    chkSelecTodas = new QCheckBox(QStringLiteral("Selecionar todas"), aba);
    chkSelecTodas->setObjectName(QStringLiteral("chkSelecTodas"));
    wwdbgrdNaoProcessadas = listGrid(aba, "wwdbgrdNaoProcessadas", modeloNaoProcessadas_);
    layout->addWidget(chkSelecTodas);
    qobject_cast<QBoxLayout *>(layout)->addWidget(wwdbgrdNaoProcessadas, 2);
    modeloItensNaoProcessada_ = itemsModel(this, QStringLiteral("Cód Prod"));
    wwdbgrdItensNaoProcessadas =
        listGrid(aba, "wwdbgrdItensNaoProcessadas", modeloItensNaoProcessada_);
    qobject_cast<QBoxLayout *>(layout)->addWidget(wwdbgrdItensNaoProcessadas, 1);
}

void TfrmNFeEntrada::montaListaRascunhos(QWidget *aba, QLayout *layout)
{
    modeloRascunhos_ = new QStandardItemModel(0, 4, this);
    modeloRascunhos_->setHorizontalHeaderLabels(
        {QStringLiteral("Documento"), QStringLiteral("Data"), QStringLiteral("Fornecedor/Cliente"),
         QStringLiteral("Valor")});
    wwdbgrdRascunhos = listGrid(aba, "wwdbgrdRascunhos", modeloRascunhos_);
    qobject_cast<QBoxLayout *>(layout)->addWidget(wwdbgrdRascunhos, 2);
    modeloItensRascunho_ = itemsModel(this, QStringLiteral("Cod Prod"));
    wwdbgrdItensRascunho = listGrid(aba, "wwdbgrdItensRascunho", modeloItensRascunho_);
    qobject_cast<QBoxLayout *>(layout)->addWidget(wwdbgrdItensRascunho, 1);
}

void TfrmNFeEntrada::mostraItensNaoProcessada(int linha)
{
    // An empty list shows no items.
    if (linha < 0 || linha >= naoProcessadas_.size()) {
        fillItems(modeloItensNaoProcessada_, {});
        return;
    }
    const LancamentoNaoProcessado &l = naoProcessadas_.at(linha);
    try {
        fillItems(modeloItensNaoProcessada_, ItensNaoProcessada(db_, l.COD_EMP, l.LANC));
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar itens de lançamento não processado! "
                                       "Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

void TfrmNFeEntrada::mostraItensRascunho(int linha)
{
    if (linha < 0 || linha >= rascunhos_.size()) {
        fillItems(modeloItensRascunho_, {});
        return;
    }
    const RascunhoEntrada &d = rascunhos_.at(linha);
    try {
        fillItems(modeloItensRascunho_, ItensRascunho(db_, d.COD_EMP, d.LANC));
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar itens do rascunho! Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
}

void TfrmNFeEntrada::ligaMaisOpcoes()
{
    connect(actPesquisarMaisDados, &QAction::triggered, this, &TfrmNFeEntrada::PesquisaMaisDados);
    connect(actProcessar, &QAction::triggered, this, &TfrmNFeEntrada::processa);
    connect(actEstornar, &QAction::triggered, this, &TfrmNFeEntrada::estorna);
    connect(actSalvarRascunho, &QAction::triggered, this, &TfrmNFeEntrada::salvaRascunho);
    connect(actRecuperar, &QAction::triggered, this, &TfrmNFeEntrada::recuperaRascunho);
    connect(actExcluirRascunho, &QAction::triggered, this, &TfrmNFeEntrada::excluiRascunho);
    connect(chkSelecTodas, &QCheckBox::clicked, this, &TfrmNFeEntrada::selecionaTodas);
    connect(wwdbgrdNaoProcessadas->selectionModel(), &QItemSelectionModel::currentRowChanged,
            this, [this](const QModelIndex &atual) { mostraItensNaoProcessada(atual.row()); });
    connect(wwdbgrdRascunhos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual) { mostraItensRascunho(atual.row()); });
    connect(modeloNaoProcessadas_, &QStandardItemModel::itemChanged, this,
            [this](QStandardItem *item) {
                if (item->column() == 0)
                    MarcaNaoProcessada(item->row(), item->checkState() == Qt::Checked);
            });
}

void TfrmNFeEntrada::PesquisaMaisDados()
{
    const int branch = cbbFilial->currentData().toInt();
    const int company = recebimento_->empresa();
    try {
        naoProcessadas_ = PesquisaNaoProcessadas(db_, company, branch, wwdtpIni->date(),
                                                 wwdtpFim->date());
    } catch (const Error &e) {
        naoProcessadas_.clear();
        MensagemSistema(QStringLiteral("Erro ao pesquisar lançamentos não processados! "
                                       "Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    try {
        rascunhos_ = PesquisaRascunhos(db_, company, branch, wwdtpIni->date(), wwdtpFim->date());
    } catch (const Error &e) {
        rascunhos_.clear();
        MensagemSistema(QStringLiteral("Erro ao pesquisar rascunhos de lançamentos! Msg.Original: ") +
                            e.message(),
                        QStringLiteral("E"));
    }
    mostraListasMaisOpcoes();
}

void TfrmNFeEntrada::mostraListasMaisOpcoes()
{
    const QSignalBlocker bloqueio(modeloNaoProcessadas_);
    modeloNaoProcessadas_->removeRows(0, modeloNaoProcessadas_->rowCount());
    for (const LancamentoNaoProcessado &l : naoProcessadas_) {
        auto *tick = new QStandardItem;
        tick->setCheckable(true);
        tick->setEditable(false);
        tick->setCheckState(l.selecionado ? Qt::Checked : Qt::Unchecked);
        modeloNaoProcessadas_->appendRow(
            {tick, cell(QString::number(l.DOC), Qt::AlignRight),
             cell(l.DATA.toString(QStringLiteral("dd/MM/yyyy"))), cell(l.NOME_DEST),
             cell(formatFloat(l.VALOR, 2), Qt::AlignRight)});
    }
    // Nothing found: nothing to tick.
    wwdbgrdNaoProcessadas->setEnabled(!naoProcessadas_.isEmpty());
    modeloRascunhos_->removeRows(0, modeloRascunhos_->rowCount());
    for (const RascunhoEntrada &d : rascunhos_)
        modeloRascunhos_->appendRow({cell(QString::number(d.DOC), Qt::AlignRight),
                                     cell(d.DATA.toString(QStringLiteral("dd/MM/yyyy"))),
                                     cell(d.NOME_DEST),
                                     cell(formatFloat(d.VR_PRODUTOS, 2), Qt::AlignRight)});
    if (!rascunhos_.isEmpty())
        wwdbgrdRascunhos->selectRow(0);
    mostraItensNaoProcessada(naoProcessadas_.isEmpty() ? -1 : 0);
    mostraItensRascunho(rascunhos_.isEmpty() ? -1 : 0);
    const QSignalBlocker semClique(chkSelecTodas);
    chkSelecTodas->setChecked(false);
}

void TfrmNFeEntrada::MarcaNaoProcessada(int linha, bool marcada)
{
    if (linha < 0 || linha >= naoProcessadas_.size())
        return;
    LancamentoNaoProcessado &l = naoProcessadas_[linha];
    if (marcada) {
        QString mensagem;
        if (!stock::VerificaConferenciaEntrada(db_, l.COD_EMP, l.LANC, QString::number(l.DOC),
                                               mensagem)) {
            l.selecionado = false;
            const QSignalBlocker bloqueio(modeloNaoProcessadas_);
            modeloNaoProcessadas_->item(linha, 0)->setCheckState(Qt::Unchecked);
            MostraAvisoNaoProcessadas(mensagem);
            return;
        }
        QToolTip::hideText();
    }
    l.selecionado = marcada;
    const QSignalBlocker bloqueio(modeloNaoProcessadas_);
    modeloNaoProcessadas_->item(linha, 0)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

void TfrmNFeEntrada::MostraAvisoNaoProcessadas(const QString &texto)
{
    QWidget *painel = dxdckMaisOpcoes->widget();
    const QPoint ponto(width() - (painel ? painel->width() : 0) + 5,
                       wwdbgrdNaoProcessadas->mapTo(this, QPoint(0, 0)).y() + 30);
    QToolTip::showText(mapToGlobal(ponto), QStringLiteral("Atenção\n") + texto, this, QRect(),
                       7000);
}

void TfrmNFeEntrada::selecionaTodas(bool marcada)
{
    if (naoProcessadas_.isEmpty()) {
        chkSelecTodas->setChecked(false);
        return;
    }
    // Directly: the conference is checked by "Processar" for the whole list.
    for (LancamentoNaoProcessado &l : naoProcessadas_)
        l.selecionado = marcada;
    mostraListasMaisOpcoes();
    const QSignalBlocker semClique(chkSelecTodas);
    chkSelecTodas->setChecked(marcada);
    if (!naoProcessadas_.isEmpty())
        wwdbgrdNaoProcessadas->selectRow(0);
}

void TfrmNFeEntrada::processa()
{
    const FimProcessamento fim =
        ProcessaNaoProcessadas(db_, naoProcessadas_, [this](const LancamentoNaoProcessado &l) {
            return PerguntaAlteracaoLancamento(db_, this, l);
        });
    if (fim == FimProcessamento::Concluido)
        PesquisaMaisDados();
}

void TfrmNFeEntrada::estorna()
{
    QList<AvisoEstorno> avisos;
    const FimEstorno fim = EstornaNaoProcessadas(
        db_, naoProcessadas_,
        [](const QString &pergunta) { return ConfirmacaoSistema(pergunta, QStringLiteral("N")); },
        avisos);
    for (const AvisoEstorno &aviso : std::as_const(avisos))
        MensagemSistema(aviso.texto, aviso.tipo);
    if (fim == FimEstorno::Concluido)
        PesquisaMaisDados();
}

void TfrmNFeEntrada::salvaRascunho()
{
    NFeEntrada &r = *recebimento_;
    if (dxdckMaisOpcoes->isVisible())
        return;
    r.boletoAnexo = chbxBoleto->isChecked();
    r.apenasEstoqueNF = chbxApenasEstoqueNF->isChecked();
    r.usoConsumo = chbxUsoConsumo->isChecked();
    r.integraWMS = chbxIntegraWMS->isChecked();
    r.dataEntrada = mskDtEntrada->text();
    if (!SalvaRascunho(r)) {
        aplicaFoco();
        return;
    }
    recomecaNaPasta();
    PesquisaMaisDados();
}

void TfrmNFeEntrada::recuperaRascunho()
{
    const int linha = wwdbgrdRascunhos->currentIndex().row();
    if (rascunhos_.isEmpty() || linha < 0 || linha >= rascunhos_.size())
        return;
    const RascunhoEntrada escolhido = rascunhos_.at(linha);
    if (!ConfirmacaoSistema(userName() +
                                QStringLiteral(" deseja realmente recuperar o rascunho do documento ") +
                                QString::number(escolhido.DOC) + QStringLiteral("?"),
                            QStringLiteral("S")))
        return;
    NFeEntrada &r = *recebimento_;
    bool recuperado = false;
    try {
        recuperado = RecuperaRascunho(r, escolhido.LANC);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    if (!recuperado) {
        recomecaNaPasta();
        return;
    }
    MostraRecebimento();
    dxdckMaisOpcoes->hide();
}

void TfrmNFeEntrada::excluiRascunho()
{
    const int linha = wwdbgrdRascunhos->currentIndex().row();
    if (rascunhos_.isEmpty() || linha < 0 || linha >= rascunhos_.size())
        return;
    if (ExcluiRascunhoEscolhido(db_, rascunhos_.at(linha)))
        PesquisaMaisDados();
}

void TfrmNFeEntrada::recomecaNaPasta()
{
    NFeEntrada &r = *recebimento_;
    r.ArquivoDoDialogo = 0;
    r.RecuperandoRascunho = 0;
    r.vinculoPedidosCompra.Limpa();
    r.cdsdtsXMLEntrada.reset();
    r.cdsdtsXMLEntradaItens.clear();
    r.cdsLoteValidade.clear();
    r.RecarregaArquivos();
    preencheListas();
    if (!r.arquivoSelecionado.trimmed().isEmpty())
        r.SelecionaArquivoDaLista(r.arquivoSelecionado);
    r.ColoreGradeItens = true;
    MostraRecebimento();
}

} // namespace tarvo::receipt
