// The lines of the requisition window: typing, checking and keeping them in memory until the
// requisition is saved.

#include "purchasing/ui/frm_requisicao_compra.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace tarvo::purchasing {

namespace {

// Literals pass through fromUtf8 so that accented text such as "Descrição" is read as UTF-8,
// whatever the locale.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Cancelled lines are drawn in red.
class ItensCancelados : public QIdentityProxyModel {
public:
    // The proxy keeps its own pointer to the dataset model because data() needs columnOf and
    // dataset(), which the general source-model interface does not offer. The model must live as
    // long as the proxy.
    ItensCancelados(db::DatasetModel *origem, QObject *parent)
        : QIdentityProxyModel(parent), origem_(origem)
    {
        setSourceModel(origem);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the text colour is answered here. The test reads CANCELADO in the same row
        // whichever cell is being painted, so one "S" turns the whole line red; every other role
        // or line falls through to the base class.
        if (role == Qt::ForegroundRole) {
            db::Dataset *itens = origem_->dataset();
            // columnOf is checked for a negative result, so a column list without CANCELADO loses
            // the colour but not the data.
            const int coluna = origem_->columnOf(S("CANCELADO"));
            if (itens && coluna >= 0 &&
                QIdentityProxyModel::data(this->index(index.row(), coluna), Qt::EditRole)
                        .toString() == QLatin1String("S"))
                return QColor(Qt::red);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    db::DatasetModel *origem_;
};

// Pairs of dataset field and heading, in the order of the grid's columns. CANCELADO must stay in
// this list because ItensCancelados finds the cancelled lines through it.
const QList<db::DatasetModel::Column> &colunasItens()
{
    static const QList<db::DatasetModel::Column> colunas{
        {S("ITEM"), S("Item")},
        {S("COD_PROD_EXIB"), S("Cód. Prod.")},
        {S("DESCRICAO"), S("Descrição")},
        {S("UNID"), S("Unid.")},
        {S("QTD"), S("Qtd.")},
        {S("DIAS_P_ENTREGA"), S("Dias P/Ent.")},
        {S("QUALIDADE_DESC"), S("Qualidade")},
        {S("PRIORIDADE_DESC"), S("Prioridade")},
        {S("FINALIDADE_DESC"), S("Finalidade")},
        {S("ID_CENTRO_CUSTO"), S("Cód. Red. C.Custo")},
        {S("COTACAO_DESC"), S("Cota")},
        {S("CANCELADO"), S("Cancelado")},
        {S("MOTIVO_CANCELAMENTO"), S("Motivo Cancelamento")},
        {S("DATA_CANCELAMENTO"), S("Data de Cancelamento")},
        {S("USUARIO_CANCELAMENTO"), S("Usuario de Cancelamento")},
        {S("OBS"), S("Observação")},
        {S("STATUS_COTACAO"), S("Status Cotação")},
        {S("COD_LOTE_COTA"), S("Lote Cotação")},
        {S("PD_COMPRA_FLAG"), S("Em Pedido s/ Cotação")},
        {S("PD_COMPRA_COD"), S("Pedido de Compra")},
        {S("STATUS_COTACAO_DESC"), S("Situação Cotação")},
    };
    return colunas;
}

// Each pair holds the text shown and the value stored. The value goes into the item data, where
// valorDe and escolheValor work with it, so captions can change without touching what is saved.
QComboBox *lista(QWidget *pai, const char *nome, const QList<QPair<QString, QString>> &itens)
{
    auto *combo = new QComboBox(pai);
    combo->setObjectName(QLatin1String(nome));
    for (const auto &[texto, valor] : itens)
        combo->addItem(texto, valor);
    return combo;
}

// With nothing selected currentData is an invalid QVariant, so the result is an empty string.
QString valorDe(const QComboBox *combo)
{
    return combo->currentData().toString();
}

// A value that is not in the list makes findData return -1, which leaves the combo with no
// selection instead of keeping the previous line's choice.
void escolheValor(QComboBox *combo, const QVariant &valor)
{
    combo->setCurrentIndex(combo->findData(valor));
}

} // namespace

// Builds the item editors, the grid and its buttons, then connects them. tbsDetalhe must already
// have a QVBoxLayout, since its layout is cast to that type to add the group.
void TfrmRequisicaoCompra::montaItens()
{
    grbItens = new QGroupBox(S("Itens"), tbsDetalhe);
    grbItens->setObjectName(S("grbItens"));
    auto *coluna = new QVBoxLayout(grbItens);
    auto *grade = new QGridLayout;
    coluna->addLayout(grade);
    const auto rotulo = [&](const char *texto, int linha, int col) {
        grade->addWidget(new QLabel(S(texto), grbItens), linha, col);
    };
    edtCodProd = new QLineEdit(grbItens);
    edtCodProd->setObjectName(S("edtCodProd"));
    edtCodProd->setMaximumWidth(110);
    edtCodProd->installEventFilter(this);
    btnPesquisaProd = new QPushButton(S("..."), grbItens);
    btnPesquisaProd->setObjectName(S("btnPesquisaProd"));
    btnPesquisaProd->setMaximumWidth(30);
    edtDescricao = new QLineEdit(grbItens);
    edtDescricao->setObjectName(S("edtDescricao"));
    edtDescricao->setReadOnly(true);
    dblckUnid = new QComboBox(grbItens);
    dblckUnid->setObjectName(S("dblckUnid"));
    edtQtde = new QLineEdit(grbItens);
    edtQtde->setObjectName(S("edtQtde"));
    edtQtde->setMaximumWidth(100);
    rotulo("Produto", 0, 0);
    grade->addWidget(edtCodProd, 0, 1);
    grade->addWidget(btnPesquisaProd, 0, 2);
    rotulo("Descrição", 0, 3);
    grade->addWidget(edtDescricao, 0, 4, 1, 3);
    rotulo("Unid.", 0, 7);
    grade->addWidget(dblckUnid, 0, 8);
    rotulo("Qtde.", 0, 9);
    grade->addWidget(edtQtde, 0, 10);
    // This call also creates btnGravaItem, so it has to come before the connections further down
    // that use that button.
    montaListasItem(grbItens, grade);

    dbgItens = new QTableView(grbItens);
    dbgItens->setObjectName(S("dbgItens"));
    auto *modelo = new db::DatasetModel(&dm_.adodtsReq_Item, dbgItens);
    modelo->setColumns(colunasItens());
    // Grid cells are never typed in: lines change through the editors above the grid and
    // gravaNoDataset.
    modelo->setReadOnly(true);
    dbgItens->setModel(new ItensCancelados(modelo, dbgItens));
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->verticalHeader()->setVisible(false);
    dbgItens->setMinimumHeight(70);
    coluna->addWidget(dbgItens, 1);
    auto *botoes = new QHBoxLayout;
    btnIncluirItem = new QPushButton(S("&Incluir Item"), grbItens);
    btnIncluirItem->setObjectName(S("btnIncluirItem"));
    btnExcluirItem = new QPushButton(S("E&xcluir Item"), grbItens);
    btnExcluirItem->setObjectName(S("btnExcluirItem"));
    botoes->addWidget(btnIncluirItem);
    botoes->addWidget(btnExcluirItem);
    botoes->addStretch(1);
    coluna->addLayout(botoes);
    static_cast<QVBoxLayout *>(tbsDetalhe->layout())->addWidget(grbItens, 1);

    // Connects a signal to a method without parameters or result and runs it inside ui::guarded.
    // The inner lambda takes no arguments, so the bool sent by clicked is dropped.
    const auto liga = [this](auto *emissor, auto sinal, void (TfrmRequisicaoCompra::*acao)()) {
        connect(emissor, sinal, this,
                [this, acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
    };
    liga(btnIncluirItem, &QPushButton::clicked, &TfrmRequisicaoCompra::AdicionaItemRequisicao);
    liga(btnExcluirItem, &QPushButton::clicked, &TfrmRequisicaoCompra::btnExcluirItemClick);
    liga(btnGravaItem, &QPushButton::clicked, &TfrmRequisicaoCompra::btnGravaItemClick);
    liga(edtQtde, &QLineEdit::editingFinished, &TfrmRequisicaoCompra::QtdeExit);
    // ValidaProdutoRequisicao returns bool and so does not fit liga. Clearing the code first sends
    // it down its empty-code branch, which opens the product search.
    connect(btnPesquisaProd, &QPushButton::clicked, this, [this] {
        ui::guarded([this] {
            edtCodProd->clear();
            ValidaProdutoRequisicao();
        });
    });
    // An empty code is left alone here, as validating it would open the search window whenever the
    // field is left. A filled description counts as already checked, so leaving the field again
    // does not repeat the lookup.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            if (!edtCodProd->text().trimmed().isEmpty() && edtDescricao->text().isEmpty())
                ValidaProdutoRequisicao();
        });
    });
    connect(dbgItens, &QTableView::doubleClicked, this,
            [this] { ui::guarded([this] { EditaItemAtual(); }); });
    // Both shortcuts belong to the window and still fire when their buttons are hidden, so
    // AdicionaItemRequisicao and btnExcluirItemClick test the state themselves.
    auto *incluir = new QShortcut(QKeySequence(S("Ctrl+I")), this);
    connect(incluir, &QShortcut::activated, this,
            [this] { ui::guarded([this] { AdicionaItemRequisicao(); }); });
    auto *excluir = new QShortcut(QKeySequence(S("Ctrl+X")), this);
    connect(excluir, &QShortcut::activated, this,
            [this] { ui::guarded([this] { btnExcluirItemClick(); }); });
}

// Creates the remaining editors of a line and places them in montaItens' grid from row 1 down. The
// values given to lista are the ones written to the dataset, such as "2" for "Urgente".
void TfrmRequisicaoCompra::montaListasItem(QWidget *pai, QGridLayout *grade)
{
    const auto rotulo = [&](const char *texto, int linha, int col) {
        grade->addWidget(new QLabel(S(texto), pai), linha, col);
    };
    auto *centro = new QGroupBox(S("Centro de Custo"), pai);
    centro->setObjectName(S("grbCentroCusto"));
    auto *linhaCentro = new QHBoxLayout(centro);
    dblckCodReduzido = new QComboBox(centro);
    dblckCodReduzido->setObjectName(S("dblckCodReduzido"));
    dblckCentroCusto = new QComboBox(centro);
    dblckCentroCusto->setObjectName(S("dblckCentroCusto"));
    dblckCentroCusto->setMinimumWidth(160);
    linhaCentro->addWidget(dblckCodReduzido);
    linhaCentro->addWidget(dblckCentroCusto);
    // Two lists on the same cost centre.
    connect(dblckCodReduzido, &QComboBox::currentIndexChanged, dblckCentroCusto,
            &QComboBox::setCurrentIndex);
    // The two connections form a loop that stops by itself, because setCurrentIndex emits nothing
    // when the index is already the current one. Row n must be the same cost centre in both lists.
    connect(dblckCentroCusto, &QComboBox::currentIndexChanged, dblckCodReduzido,
            &QComboBox::setCurrentIndex);
    grade->addWidget(centro, 1, 0, 2, 4);
    edtDias = new QLineEdit(pai);
    edtDias->setObjectName(S("edtDias"));
    edtDias->setToolTip(S("Dias desejados P/Entrega"));
    edtDias->setMaximumWidth(60);
    rotulo("Dias P/Entrega", 1, 4);
    grade->addWidget(edtDias, 1, 5);
    const QList<QPair<QString, QString>> simNao{{S("Sim"), S("S")}, {S("Não"), S("N")}};
    cbbQualidade = lista(pai, "cbbQualidade", simNao);
    rotulo("Controle Qualidade", 1, 6);
    grade->addWidget(cbbQualidade, 1, 7);
    cbbPrioridade =
        lista(pai, "cbbPrioridade",
              {{S("Normal"), S("1")}, {S("Urgente"), S("2")}, {S("Urgentíssima"), S("3")}});
    rotulo("Prioridade", 2, 4);
    grade->addWidget(cbbPrioridade, 2, 5);
    cbbFinalidade = lista(pai, "cbbFinalidade",
                          {{S("Estoque"), S("1")},
                           {S("Revenda"), S("2")},
                           {S("Uso/Consumo"), S("3")},
                           {S("Produção"), S("4")}});
    rotulo("Finalidade", 2, 6);
    grade->addWidget(cbbFinalidade, 2, 7);
    cbbCotacao = lista(pai, "cbbCotacao", simNao);
    rotulo("Fazer Cotação", 3, 0);
    grade->addWidget(cbbCotacao, 3, 1);
    edtObsItem = new QLineEdit(pai);
    edtObsItem->setObjectName(S("edtObsItem"));
    edtObsItem->setMaxLength(40);
    rotulo("Observação", 3, 2);
    grade->addWidget(edtObsItem, 3, 3);
    cbbCancelaItem = lista(pai, "cbbCancelaItem", simNao);
    rotulo("Cancela Item", 3, 4);
    grade->addWidget(cbbCancelaItem, 3, 5);
    edtMotivo = new QLineEdit(pai);
    edtMotivo->setObjectName(S("edtMotivo"));
    edtMotivo->setMaxLength(30);
    rotulo("Motivo", 3, 6);
    grade->addWidget(edtMotivo, 3, 7, 1, 2);
    btnGravaItem = new QPushButton(S("Gravar Item"), pai);
    btnGravaItem->setObjectName(S("btnGravaItem"));
    grade->addWidget(btnGravaItem, 3, 9, 1, 2);
}

// Brings the editors and buttons into line with the requisition's state. While a stored
// requisition is edited, lines can be added and changed but the delete button stays hidden; it
// shows only while a new one is being inserted.
void TfrmRequisicaoCompra::atualizaItensHabilitados()
{
    const bool edita = editando();
    // btnInformacoes works the other way round from the editors: it is available only outside
    // editing.
    btnInformacoes->setEnabled(!edita);
    const bool inserindo = dm_.adodtsRequisicao.State() == db::DatasetState::Insert;
    for (QWidget *w : std::initializer_list<QWidget *>{
             edtCodProd, btnPesquisaProd, dblckUnid, edtQtde, dblckCodReduzido, dblckCentroCusto,
             edtDias, cbbQualidade, cbbPrioridade, cbbFinalidade, cbbCotacao, edtObsItem,
             cbbCancelaItem, edtMotivo, btnGravaItem})
        w->setEnabled(edita);
    btnIncluirItem->setVisible(edita);
    // Lines of a stored requisition are cancelled, never removed.
    btnExcluirItem->setVisible(inserindo);
}

// Reloads both cost centre combos for one branch, or for the whole company when filial is 0 or
// less. Any selection is lost, so callers fill or clear the line's editors afterwards.
void TfrmRequisicaoCompra::AbreCentrosCustoFilial(int filial)
{
    const bool somenteAtivos = editando();
    QString sql = S("SELECT ID_CENTRO_CUSTO, ABREV, CENTRO_CUSTO FROM CC_CENTRO_CUSTO WHERE "
                    "COD_EMP = ?");
    QVariantList valores{db::currentCompany()};
    if (filial > 0) {
        sql += S(" AND COD_DIV = ?");
        valores << filial;
    }
    // Inactive centres are left out only while editing. When a requisition is just being viewed
    // they stay in the list, so that old lines can still show theirs.
    if (somenteAtivos)
        sql += S(" AND ATIVO = 'S'");
    QSqlQuery q = db_.exec(sql + S(" ORDER BY ID_CENTRO_CUSTO"), valores);
    // Signals are blocked while the lists are rebuilt; otherwise a change of index in one would be
    // copied to the other while their rows do not match yet.
    for (QComboBox *c : {dblckCodReduzido, dblckCentroCusto}) {
        c->blockSignals(true);
        c->clear();
    }
    // Both lists get one row per pass, which keeps their indexes equal, as the mirrored
    // connections require.
    while (q.next()) {
        const int id = q.value(0).toInt();
        const QString abrev = q.value(1).toString().trimmed();
        // The id is stored as an int, the type mostraItem searches for and itemDigitado reads
        // back.
        dblckCodReduzido->addItem(QString::number(id), id);
        dblckCentroCusto->addItem(abrev.isEmpty() ? q.value(2).toString() : abrev, id);
    }
    // Adding the first item to an empty combo selects it, so both go back to -1 before signals
    // return: no cost centre is suggested and the pair starts in step.
    for (QComboBox *c : {dblckCodReduzido, dblckCentroCusto}) {
        c->setCurrentIndex(-1);
        c->blockSignals(false);
    }
}

// Loads the lines of the current requisition and shows the current one. The cost centres come
// first because mostraItem can only select a centre that is already in the list.
void TfrmRequisicaoCompra::AbreItensRequisicao()
{
    db::Dataset &r = dm_.adodtsRequisicao;
    const bool temRegistro = r.Active() && !r.IsEmpty();
    AbreCentrosCustoFilial(editando() ? r.FieldByName(S("COD_DIV")).AsInteger() : 0);
    // Without a current requisition the lines are opened for code 0.
    dm_.AbreItensRequisicao(temRegistro ? r.FieldByName(S("COD_REQ")).AsInteger() : 0);
    mostraItem();
    atualizaItensHabilitados();
}

// Puts the editors in the state of a new line: no product, quality control "N", priority "1",
// purpose "1", quotation "S" and not cancelled. codProd_ goes to 0, which also makes QtdeExit do
// nothing until a product is chosen.
void TfrmRequisicaoCompra::limpaEditoresItem()
{
    codProd_ = 0;
    produto_ = {};
    for (QLineEdit *e : {edtCodProd, edtDescricao, edtQtde, edtDias, edtObsItem, edtMotivo})
        e->clear();
    dblckUnid->clear();
    for (QComboBox *c : {dblckCodReduzido, dblckCentroCusto})
        c->setCurrentIndex(-1);
    escolheValor(cbbQualidade, S("N"));
    escolheValor(cbbPrioridade, S("1"));
    escolheValor(cbbFinalidade, S("1"));
    escolheValor(cbbCotacao, S("S"));
    escolheValor(cbbCancelaItem, S("N"));
}

// Copies the current line into the editors. They are cleared first, so with no line, or with one
// still being inserted, they simply stay at the defaults.
void TfrmRequisicaoCompra::mostraItem()
{
    limpaEditoresItem();
    db::Dataset &i = dm_.adodtsReq_Item;
    if (!i.Active() || i.IsEmpty() || i.State() == db::DatasetState::Insert)
        return;
    const auto texto = [&i](const char *c) { return i.FieldByName(QLatin1String(c)).AsString(); };
    codProd_ = i.FieldByName(S("COD_PROD")).AsInteger();
    // QtdeExit converts with produto_, so the product's units have to be read again for a stored
    // line too.
    produto_ = LeUnidadesProduto(db_, db::currentCompany(), codProd_);
    edtCodProd->setText(texto("COD_PROD_EXIB"));
    edtDescricao->setText(texto("DESCRICAO"));
    // Only the line's own unit is offered here; the product's full list of units comes back when
    // ValidaProdutoRequisicao runs.
    dblckUnid->addItem(texto("UNID"), texto("UNID"));
    edtQtde->setText(texto("QTD"));
    edtDias->setText(texto("DIAS_P_ENTREGA"));
    escolheValor(dblckCodReduzido, i.FieldByName(S("ID_CENTRO_CUSTO")).AsInteger());
    escolheValor(cbbQualidade, texto("SUJ_CONTROL_QUALIDADE"));
    escolheValor(cbbPrioridade, texto("PRIORIDADE"));
    escolheValor(cbbFinalidade, texto("FINALIDADE"));
    escolheValor(cbbCotacao, texto("COTACAO"));
    escolheValor(cbbCancelaItem, texto("CANCELADO"));
    edtObsItem->setText(texto("OBS"));
    edtMotivo->setText(texto("MOTIVO_CANCELAMENTO"));
}

// Opens a new line in the dataset and leaves it in Insert state until btnGravaItemClick posts it.
// Calling it again while that line is pending does nothing, so a second blank line is not created.
void TfrmRequisicaoCompra::AdicionaItemRequisicao()
{
    db::Dataset &i = dm_.adodtsReq_Item;
    if (!editando() || i.State() == db::DatasetState::Insert)
        return;
    // A line being edited goes back to its stored values: changes not saved with btnGravaItem are
    // dropped.
    if (i.State() == db::DatasetState::Edit)
        i.Cancel();
    int ultimo = 0;
    for (i.First(); !i.Eof(); i.Next())
        ultimo = qMax(ultimo, i.FieldByName(S("ITEM")).AsInteger());
    db::Dataset &r = dm_.adodtsRequisicao;
    i.Append();
    i.FieldByName(S("COD_EMP")).SetValue(db::currentCompany());
    i.FieldByName(S("COD_REQ")).SetValue(r.FieldByName(S("COD_REQ")).AsInteger());
    i.FieldByName(S("ITEM")).SetValue(ultimo + 1);
    // The branch is taken from the combo on the screen; with none chosen, 0 loads the centres of
    // the whole company.
    const int filial = dblckFilial->currentIndex() < 0 ? 0 : dblckFilial->currentData().toInt();
    AbreCentrosCustoFilial(filial);
    limpaEditoresItem();
    edtCodProd->setFocus();
}

// Starts the change of the current line, from a double click on the grid. It acts only from
// Browse, so a line being typed is not replaced halfway.
void TfrmRequisicaoCompra::EditaItemAtual()
{
    db::Dataset &i = dm_.adodtsReq_Item;
    if (!editando() || i.State() != db::DatasetState::Browse || i.IsEmpty())
        return;
    // This list holds only active centres of the chosen branch. A line whose centre is not among
    // them comes up with none selected.
    AbreCentrosCustoFilial(dblckFilial->currentData().toInt());
    mostraItem();
    // Edit comes after the editors are filled; from here on btnGravaItemClick accepts the line.
    i.Edit();
}

// Checks the typed code, or lets the user search when it is empty, and loads the product's
// description and units. It returns true only when codProd_, produto_ and the editors all describe
// a registered product.
bool TfrmRequisicaoCompra::ValidaProdutoRequisicao()
{
    if (dm_.adodtsReq_Item.State() == db::DatasetState::Browse)
        return false;
    const int empresa = db::currentCompany();
    QString codigo = edtCodProd->text().trimmed();
    // Cleared before any check, so a failed one leaves the description empty and the code field's
    // handler will try again on the next exit.
    edtDescricao->clear();
    if (codigo.isEmpty()) {
        std::unique_ptr<stock::Tdm_est> proprio;
        const auto produto = EscolheProduto(db_, proprio, this);
        if (!produto)
            return false;
        const int escolhido = produto->codigo;
        if (escolhido == 0) {
            codProd_ = 0;
            edtCodProd->setFocus();
            return false;
        }
        // The search gives the internal code, which is turned into the displayed one and then back
        // again below, so chosen and typed codes go through the same checks.
        codigo = stock::RetornaCodigoProdutoExibicao(db_, empresa, escolhido);
        edtCodProd->setText(codigo);
    }
    const int interno = stock::RetornaCodigoProdutoInterno(db_, empresa, codigo);
    // A code that does not translate to a positive internal number skips the description lookup
    // and ends in the same message as a product without a description.
    const std::optional<QString> lido =
        interno > 0 ? app::DescricaoProduto(db_, empresa, interno) : std::nullopt;
    if (!lido) {
        MensagemSistema(S("Produto não cadastrado !"), S("I"));
        codProd_ = 0;
        edtCodProd->setFocus();
        return false;
    }
    const QString descricao = *lido;
    codProd_ = interno;
    produto_ = LeUnidadesProduto(db_, empresa, interno);
    edtDescricao->setText(descricao);
    dblckUnid->clear();
    // Blank and repeated units are skipped: "UN", "CX" and "UN" give a list of two.
    for (const QString &u : {produto_.unid, produto_.fatorUn, produto_.peUnid})
        if (!u.trimmed().isEmpty() && dblckUnid->findData(u.trimmed()) < 0)
            dblckUnid->addItem(u.trimmed(), u.trimmed());
    escolheValor(dblckUnid, produto_.unid.trimmed());
    dblckUnid->setFocus();
    return true;
}

// Checks the quantity on leaving the field and rewrites unit and quantity after conversion. It
// stays silent while no product is chosen, so moving through an empty line brings no messages.
void TfrmRequisicaoCompra::QtdeExit()
{
    if (dm_.adodtsReq_Item.State() == db::DatasetState::Browse || codProd_ <= 0)
        return;
    const QString texto = edtQtde->text().trimmed();
    if (texto.isEmpty()) {
        MensagemSistema(S("Informe a Quantidade do produto!"), S("I"));
        edtQtde->setFocus();
        return;
    }
    double qtd = TextoParaValor(texto);
    if (qtd <= 0) {
        MensagemSistema(S("Quantidade deve ser maior que 0!"), S("I"));
        edtQtde->setFocus();
        return;
    }
    QString unid = valorDe(dblckUnid);
    ConverteUnidadeItem(produto_, unid, qtd);
    // The unit after conversion may be missing from the list, as for a stored line that offers
    // only its own. Without adding it, escolheValor would leave the unit blank.
    if (dblckUnid->findData(unid) < 0)
        dblckUnid->addItem(unid, unid);
    escolheValor(dblckUnid, unid);
    // Shown with three decimals and a comma: 2.5 becomes "2,500".
    edtQtde->setText(QString::number(qtd, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(',')));
}

// Gathers the editors into an ItemRequisicao without checking anything. The line number comes from
// the dataset, so a line must be current there.
ItemRequisicao TfrmRequisicaoCompra::itemDigitado() const
{
    ItemRequisicao item;
    item.item = dm_.adodtsReq_Item.FieldByName(S("ITEM")).AsInteger();
    item.codProd = codProd_;
    item.unid = valorDe(dblckUnid);
    const QString qtd = edtQtde->text().trimmed();
    // An empty quantity is not turned into 0: the field keeps its initial value. The delivery days
    // below are treated the same way.
    if (!qtd.isEmpty())
        item.qtd = TextoParaValor(qtd);
    if (!edtDias->text().trimmed().isEmpty())
        item.diasEntrega = edtDias->text().trimmed().toInt();
    item.qualidade = valorDe(cbbQualidade);
    item.prioridade = valorDe(cbbPrioridade);
    item.finalidade = valorDe(cbbFinalidade);
    // No selection becomes 0, and escolheValor turns a 0 that is not in the list back into no
    // selection.
    item.centroCusto =
        dblckCodReduzido->currentIndex() < 0 ? 0 : dblckCodReduzido->currentData().toInt();
    item.cotacao = valorDe(cbbCotacao);
    item.cancelado = valorDe(cbbCancelaItem);
    item.motivoCancelamento = edtMotivo->text().trimmed();
    item.obs = edtObsItem->text().toUpper();
    return item;
}

// Writes the item into the current line. The dataset must already be in Insert or Edit, and
// posting is left to the caller.
void TfrmRequisicaoCompra::gravaNoDataset(const ItemRequisicao &item)
{
    db::Dataset &i = dm_.adodtsReq_Item;
    const auto poe = [&i](const char *c, const QVariant &v) {
        i.FieldByName(QLatin1String(c)).SetValue(v);
    };
    poe("COD_PROD", item.codProd);
    // Displayed code and description are taken from the editors, not from item, so the editors
    // must not be cleared before this runs.
    poe("COD_PROD_EXIB", edtCodProd->text().trimmed());
    poe("DESCRICAO", edtDescricao->text());
    poe("UNID", item.unid);
    poe("QTD", item.qtd);
    poe("DIAS_P_ENTREGA", item.diasEntrega);
    poe("SUJ_CONTROL_QUALIDADE", item.qualidade);
    poe("PRIORIDADE", item.prioridade);
    poe("FINALIDADE", item.finalidade);
    poe("ID_CENTRO_CUSTO", item.centroCusto);
    poe("COTACAO", item.cotacao);
    poe("CANCELADO", item.cancelado);
    poe("MOTIVO_CANCELAMENTO", item.motivoCancelamento);
    poe("DATA_CANCELAMENTO", item.dataCancelamento);
    poe("USUARIO_CANCELAMENTO", item.usuarioCancelamento);
    poe("COD_USER_CANC", item.codUserCanc);
    poe("OBS", item.obs);
    poe("STATUS_COTACAO", 0);
}

// Saves the line being typed: normalise, read, validate, stamp, write, post. A refusal leaves the
// dataset in Insert or Edit with the editors as typed, so the user can correct and save again.
void TfrmRequisicaoCompra::btnGravaItemClick()
{
    db::Dataset &i = dm_.adodtsReq_Item;
    if (i.State() == db::DatasetState::Browse)
        return;
    // Must run before itemDigitado, which reads the unit and quantity that this call may rewrite.
    // Its own messages do not stop the save; ValidaItemRequisicao decides that.
    QtdeExit();
    ItemRequisicao item = itemDigitado();
    if (const RecusaRequisicao recusa = ValidaItemRequisicao(item)) {
        MensagemSistema(recusa.mensagem, S("I"));
        focaCampo(recusa.campo);
        return;
    }
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The stamp gets the user and the server's clock, not the workstation's, and is applied only
    // to an item that passed validation.
    CarimbaCancelamentoItem(item, user.userCode, user.name, db_.serverDateTime());
    gravaNoDataset(item);
    i.Post();
    limpaEditoresItem();
    // For a new requisition the focus returns to the product code; for a stored one it goes to the
    // grid.
    if (dm_.adodtsRequisicao.State() == db::DatasetState::Insert)
        edtCodProd->setFocus();
    else
        dbgItens->setFocus();
}

// Removes the current line only while the requisition itself is new and no line is being typed.
// Afterwards the editors show whichever line became current, or the defaults when none is left.
void TfrmRequisicaoCompra::btnExcluirItemClick()
{
    db::Dataset &i = dm_.adodtsReq_Item;
    if (dm_.adodtsRequisicao.State() != db::DatasetState::Insert ||
        i.State() != db::DatasetState::Browse || i.IsEmpty())
        return;
    i.Delete();
    mostraItem();
}

// Rebuilds the list of items from the dataset, in its order; an inactive dataset gives an empty
// list. The walk leaves the dataset past its last line and does not refresh the editors.
QList<ItemRequisicao> TfrmRequisicaoCompra::itensDigitados()
{
    QList<ItemRequisicao> itens;
    db::Dataset &i = dm_.adodtsReq_Item;
    if (!i.Active())
        return itens;
    for (i.First(); !i.Eof(); i.Next()) {
        ItemRequisicao item;
        const auto texto = [&i](const char *c) {
            return i.FieldByName(QLatin1String(c)).AsString();
        };
        // Quantity, days and cancellation data are copied with Value(), without forcing them into
        // a number or text as AsInteger and AsString would.
        const auto valor = [&i](const char *c) { return i.FieldByName(QLatin1String(c)).Value(); };
        item.item = i.FieldByName(S("ITEM")).AsInteger();
        item.codProd = i.FieldByName(S("COD_PROD")).AsInteger();
        item.unid = texto("UNID");
        item.qtd = valor("QTD");
        item.diasEntrega = valor("DIAS_P_ENTREGA");
        item.qualidade = texto("SUJ_CONTROL_QUALIDADE");
        item.prioridade = texto("PRIORIDADE");
        item.finalidade = texto("FINALIDADE");
        item.centroCusto = i.FieldByName(S("ID_CENTRO_CUSTO")).AsInteger();
        item.cotacao = texto("COTACAO");
        item.cancelado = texto("CANCELADO");
        item.motivoCancelamento = texto("MOTIVO_CANCELAMENTO");
        item.dataCancelamento = valor("DATA_CANCELAMENTO");
        item.usuarioCancelamento = texto("USUARIO_CANCELAMENTO");
        item.codUserCanc = valor("COD_USER_CANC");
        item.obs = texto("OBS");
        itens << item;
    }
    return itens;
}

} // namespace tarvo::purchasing
