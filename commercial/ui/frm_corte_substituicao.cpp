// The panel "Substituição" of TfrmCorte: the batch's items with a substitute chosen per row,
// replaced in the orders by commercial/substituicao_produtos.h.

#include "commercial/ui/frm_corte.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/ui/consultas_modais.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::commercial {

namespace {

// Literals pass through here because many captions carry accents (ç, ã, ê), which must be decoded
// as UTF-8 to show correctly.
QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Only the substitute's code is typed in the grid: digits.
class DelegateCodigo : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class picks the editor, and a text or empty cell gets a line edit; the cast leaves
    // any other editor kind as it is. The validator belongs to the line edit, so it is deleted
    // with it. The pattern also accepts no digits at all, so a code already typed can be erased.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), line));
        return editor;
    }
};

// Builds a read-only cell, as the editable flag is removed. A null value gives empty text. The
// item has no owner until setItem hands it to the grid.
QTableWidgetItem *celula(const QVariant &valor, bool numero = false)
{
    auto *it = new QTableWidgetItem(valor.toString());
    it->setFlags(it->flags() & ~Qt::ItemIsEditable);
    if (numero)
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

// The text is rounded for display, so the exact number is kept beside it under Qt::UserRole:
// 2.3456 shows with three decimals but still reads back as 2.3456. Code that needs the number
// should read the role and not parse the text.
QTableWidgetItem *quantidade(double valor)
{
    auto *it = celula(formatFloat(QStringLiteral("#,##0.000"), valor), true);
    it->setData(Qt::UserRole, valor);
    return it;
}

} // namespace

// Creates the panel's controls and stores them in the public members that the other substitution
// methods read without a null check, so it must run before any of them.
QWidget *TfrmCorte::criaPainelSubstituicao()
{
    auto *painel = new QWidget(body());
    painel->setObjectName(QStringLiteral("pnlSubstituicao"));
    auto *v = new QVBoxLayout(painel);
    v->setContentsMargins(0, 0, 0, 0);

    auto *filtros = new QGridLayout;
    auto *destaca = new QGroupBox(s("Destaca por : "), painel);
    auto *dl = new QHBoxLayout(destaca);
    // Radio buttons exclude each other among siblings of one parent. Each pair therefore sits in
    // its own group box, and choosing here does not clear the choice under "Exibição". None of the
    // four is connected to a reload in this method.
    rdbDestacaProduto = new QRadioButton(s("Produto"), destaca);
    rdbDestacaProduto->setObjectName(QStringLiteral("rdbDestacaProduto"));
    rdbDestacaPedido = new QRadioButton(s("Pedido"), destaca);
    rdbDestacaPedido->setObjectName(QStringLiteral("rdbDestacaPedido"));
    rdbDestacaProduto->setChecked(true);
    dl->addWidget(rdbDestacaProduto);
    dl->addWidget(rdbDestacaPedido);
    auto *exibicao = new QGroupBox(s("Exibição : "), painel);
    // One over the other: side by side the long captions make the window wider than the area.
    auto *el = new QVBoxLayout(exibicao);
    rdbExibeEficiencia = new QRadioButton(s("Substituição por eficiência de estoque "), exibicao);
    rdbExibeEficiencia->setObjectName(QStringLiteral("rdbExibeEficiencia"));
    rdbExibeTodos = new QRadioButton(s("Substituição comercial (todos os produtos)"), exibicao);
    rdbExibeTodos->setObjectName(QStringLiteral("rdbExibeTodos"));
    rdbExibeEficiencia->setChecked(true);
    el->addWidget(rdbExibeEficiencia);
    el->addWidget(rdbExibeTodos);
    filtros->addWidget(destaca, 0, 0);
    filtros->addWidget(exibicao, 0, 1, 1, 2);

    auto *produto = new QHBoxLayout;
    edtCodProd = new QLineEdit(painel);
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setFixedWidth(90);
    edtCodProd->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodProd));
    // Sends the field's events to the window's own eventFilter.
    edtCodProd->installEventFilter(this);
    btnPesqProd = new QToolButton(painel);
    btnPesqProd->setObjectName(QStringLiteral("btnPesqProd"));
    btnPesqProd->setText(QStringLiteral("..."));
    btnPesqProd->setToolTip(s("Pesquisar produto"));
    edtDescProd = new QLineEdit(painel);
    edtDescProd->setObjectName(QStringLiteral("edtDescProd"));
    edtDescProd->setReadOnly(true);
    edtDescProd->setFocusPolicy(Qt::NoFocus);
    btnPesquisar = new QPushButton(s("Pesquisar"), painel);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    produto->addWidget(new QLabel(s("Produto"), painel));
    produto->addWidget(edtCodProd);
    produto->addWidget(btnPesqProd);
    produto->addWidget(edtDescProd, 1);
    produto->addWidget(btnPesquisar);
    filtros->addLayout(produto, 1, 0, 1, 3);
    v->addLayout(filtros);

    grdSubstituicao = new QTableWidget(0, SubColunas, painel);
    grdSubstituicao->setObjectName(QStringLiteral("grdSubstituicao"));
    // Labels and widths are given by position and must follow ColunaSub: 15 entries each, from
    // SubPedido (0) to SubItem (14). A column added to the enum needs an entry in both lists, or
    // the width loop would read past the end of the array.
    grdSubstituicao->setHorizontalHeaderLabels(
        {s("Pedido"), s("Filial"), s("Cliente"), s("Vendedor"), s("Tipo Movto."), s("Produto"),
         s("Descrição"), s("Qtd."), s("Unid."), s("Peso Bruto"), s("Estoque"), s("Prod.Sub"),
         s("Descrição"), s("Qtd.Sub"), QString()});
    grdSubstituicao->verticalHeader()->hide();
    grdSubstituicao->verticalHeader()->setDefaultSectionSize(22);
    grdSubstituicao->setAlternatingRowColors(true);
    grdSubstituicao->setEditTriggers(QAbstractItemView::DoubleClicked |
                                     QAbstractItemView::EditKeyPressed |
                                     QAbstractItemView::AnyKeyPressed);
    // The grid does not take ownership of a column delegate, so the grid is passed as its parent
    // to have it freed.
    grdSubstituicao->setItemDelegateForColumn(SubProdSub, new DelegateCodigo(grdSubstituicao));
    const int larguras[] = {55, 40, 100, 65, 75, 55, 90, 55, 40, 70, 65, 65, 95, 55, 0};
    for (int c = 0; c < SubColunas; ++c)
        grdSubstituicao->setColumnWidth(c, larguras[c]);
    // The order item is no use to the user but is needed to identify the row when substituting, so
    // it stays in the grid as a hidden column.
    grdSubstituicao->setColumnHidden(SubItem, true);
    v->addWidget(grdSubstituicao, 1);

    auto *rodape = new QHBoxLayout;
    rodape->addStretch(1);
    btnSubstituir = new QPushButton(s("Substituir Produtos"), painel);
    btnSubstituir->setObjectName(QStringLiteral("btnSubstituir"));
    rodape->addWidget(btnSubstituir);
    v->addLayout(rodape);

    connect(btnPesqProd, &QToolButton::clicked, this,
            [this] { ui::guarded([this] { btnPesqProdClick(); }); });
    connect(btnPesquisar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { CarregaSubstituicao(); }); });
    connect(btnSubstituir, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSubstituirClick(); }); });
    // The signal fires for changes made by code as well as by typing. The flag lets through only
    // the user's edits, and the column test ignores the cells that are filled as a result of the
    // choice.
    connect(grdSubstituicao, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!preenchendoSub_ && item->column() == SubProdSub)
            ui::guarded([this, item] { EscolheSubstituto(item->row()); });
    });
    return painel;
}

// The panel is switched before the batch is checked, so with an invalid batch it still appears,
// but no query is run and the grid keeps what it had.
void TfrmCorte::MostraSubstituicao()
{
    nvbSubstituicao->setChecked(true);
    pnlCorte->hide();
    pnlSubstituicao->show();
    AtualizaLotesHoje();
    if (!ValidaLote())
        return;
    CarregaSubstituicao();
}

// Returns an empty name both for a product not found and for one with a blank name; only achou
// tells them apart. The pointer is written unconditionally and must not be null.
QString TfrmCorte::nomeProduto(int codigo, bool *achou) const
{
    const std::optional<QString> nome = app::DescricaoProduto(db_, db::currentCompany(), codigo);
    *achou = nome.has_value();
    return nome.value_or(QString());
}

// Keeps the description in step with the code. An empty description beside a typed code marks a
// product that was not found, and CarregaSubstituicao relies on that.
void TfrmCorte::edtCodProdExit()
{
    const QString codigo = edtCodProd->text().trimmed();
    if (codigo.isEmpty()) {
        edtDescProd->clear();
        return;
    }
    bool achou = false;
    const QString nome = nomeProduto(codigo.toInt(), &achou);
    if (!achou) {
        MensagemSistema(s("Produto não cadastrado"), QStringLiteral("I"));
        edtDescProd->clear();
        edtCodProd->setFocus();
        return;
    }
    edtDescProd->setText(nome);
}

// A result of zero or less means nothing was chosen and leaves both fields untouched.
void TfrmCorte::btnPesqProdClick()
{
    const int escolhido = pesquisaProduto ? pesquisaProduto() : pricing::ConsultaProdutoModal();
    if (escolhido <= 0)
        return;
    bool achou = false;
    const QString nome = nomeProduto(escolhido, &achou);
    edtCodProd->setText(QString::number(escolhido));
    edtDescProd->setText(nome);
}

// Reloads the grid from the current filters and batch. Substitutes typed but not yet applied are
// lost, as every row is built again.
void TfrmCorte::CarregaSubstituicao()
{
    FiltroSubstituicao f;
    f.empresa = db::currentCompany();
    f.lote = lote_;
    // The code counts only when a description came with it. If 9999 is typed and not found,
    // edtCodProdExit clears the description and the filter goes out with 0, the same as for an
    // empty field.
    f.produto = !edtCodProd->text().trimmed().isEmpty() && !edtDescProd->text().isEmpty()
                    ? edtCodProd->text().trimmed().toInt()
                    : 0;
    f.empenho = empenho();
    f.tipoMovto = TipoMovtoSelecionado();
    f.destaque = rdbDestacaPedido->isChecked() ? DestaqueSubstituicao::Pedido
                                               : DestaqueSubstituicao::Produto;
    f.tipoPesq = rdbExibeTodos->isChecked() ? 1 : 0;
    f.nomeCli = tipoExibicao();
    // The query runs before the grid is touched: if it throws, the old rows remain and
    // preenchendoSub_ is not left set, which would make the grid ignore later edits.
    const db::RowSet linhas = ConsultaProdutosSubstituicao(db_, f);

    preenchendoSub_ = true;
    grdSubstituicao->setRowCount(0);
    grdSubstituicao->setRowCount(static_cast<int>(linhas.size()));
    for (int r = 0; r < linhas.size(); ++r) {
        const auto v = [&](const char *c) { return linhas.value(r, QString::fromLatin1(c)); };
        grdSubstituicao->setItem(r, SubPedido, celula(v("DESTAQUE"), true));
        grdSubstituicao->setItem(r, SubFilial, celula(v("COD_DIV"), true));
        grdSubstituicao->setItem(r, SubCliente, celula(v("CLIENTE")));
        grdSubstituicao->setItem(r, SubVendedor, celula(v("VENDEDOR")));
        grdSubstituicao->setItem(r, SubTipoMovto, celula(v("TIPO_MOVTO")));
        grdSubstituicao->setItem(r, SubProduto, celula(v("COD_PROD"), true));
        grdSubstituicao->setItem(r, SubDescricao, celula(v("DESCRICAO")));
        grdSubstituicao->setItem(r, SubQtd, quantidade(v("QTD").toDouble()));
        grdSubstituicao->setItem(r, SubUnid, celula(v("UNID")));
        grdSubstituicao->setItem(r, SubPeso, quantidade(v("PESO_BRUTO").toDouble()));
        grdSubstituicao->setItem(r, SubEstoque, quantidade(v("ESTOQUE").toDouble()));
        // Not built with celula, which would make it read-only: this is the one column the user
        // can edit.
        auto *sub = new QTableWidgetItem;
        sub->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grdSubstituicao->setItem(r, SubProdSub, sub);
        // These two start empty but must exist, because EscolheSubstituto and btnSubstituirClick
        // use the items without checking for null.
        grdSubstituicao->setItem(r, SubDescricaoSub, celula(QString()));
        grdSubstituicao->setItem(r, SubQtdSub, celula(QString(), true));
        grdSubstituicao->setItem(r, SubItem, celula(v("ITEM")));
    }
    preenchendoSub_ = false;
    // The order columns show only when highlighting by order. Hidden cells are still filled, so
    // btnSubstituirClick can read SubPedido in both modes.
    const bool porPedido = rdbDestacaPedido->isChecked();
    for (int c : {SubPedido, SubCliente, SubVendedor, SubTipoMovto})
        grdSubstituicao->setColumnHidden(c, !porPedido);
    // Puts the cursor on the first substitute cell, where typing a digit opens the editor at once.
    if (grdSubstituicao->rowCount() > 0)
        grdSubstituicao->setCurrentCell(0, SubProdSub);
}

// Completes or clears a row after its substitute code changes. A valid code brings the name and
// copies the row's quantity; an unknown code or a cancelled lookup empties all three substitute
// cells, so no code stays without its description.
void TfrmCorte::EscolheSubstituto(int linha)
{
    QTableWidgetItem *codigo = grdSubstituicao->item(linha, SubProdSub);
    if (!codigo)
        return;
    // Empty text and 0 both give 0 and open the lookup. So does a number too large for an int,
    // such as 3000000000, because toInt then returns 0.
    int produto = codigo->text().trimmed().toInt();
    QString nome;
    bool achou = false;
    if (produto <= 0) {
        // The lookup is for the branch of the cut panel's current item.
        produto = pesquisaProduto ? pesquisaProduto() : pricing::ConsultaProdutoModal();
        if (produto > 0)
            nome = nomeProduto(produto, &achou);
    } else {
        nome = nomeProduto(produto, &achou);
        if (!achou)
            MensagemSistema(s("Produto não cadastrado"), QStringLiteral("I"));
    }
    // Writing the code cell emits itemChanged again. Without the flag this method would call
    // itself, and in the clearing branch the empty code would open the lookup once more.
    preenchendoSub_ = true;
    if (achou) {
        // Rewrites the code in plain form: "0042" becomes "42".
        codigo->setText(QString::number(produto));
        grdSubstituicao->item(linha, SubDescricaoSub)->setText(nome);
        const double qtd = grdSubstituicao->item(linha, SubQtd)->data(Qt::UserRole).toDouble();
        grdSubstituicao->item(linha, SubQtdSub)
            ->setText(formatFloat(QStringLiteral("#,##0.000"), qtd));
    } else {
        codigo->setText(QString());
        grdSubstituicao->item(linha, SubDescricaoSub)->setText(QString());
        grdSubstituicao->item(linha, SubQtdSub)->setText(QString());
    }
    preenchendoSub_ = false;
}

// Sends the grid's rows to SubstituiProdutos after the user confirms, and reloads only when it
// reports a substitution. When it returns false or throws, the typed choices stay in the grid.
void TfrmCorte::btnSubstituirClick()
{
    const QString nome = usuario();
    if (!ConfirmacaoSistema(nome + s(", deseja realmente substituir os produtos indicados?")))
        return;
    QList<LinhaSubstituicao> linhas;
    for (int r = 0; r < grdSubstituicao->rowCount(); ++r) {
        const auto texto = [&](int c) { return grdSubstituicao->item(r, c)->text().trimmed(); };
        // Every row is sent, including those without a substitute, whose code reads as 0. The
        // values are matched to LinhaSubstituicao by position, so their order must follow its
        // fields. The quantity is not among them: SubQtdSub is only for display.
        linhas.append({texto(SubPedido).toInt(), texto(SubItem).toInt(), texto(SubFilial).toInt(),
                       texto(SubProduto).toInt(), texto(SubProdSub).toInt(),
                       texto(SubDescricaoSub)});
    }
    const DestaqueSubstituicao destaque = rdbDestacaPedido->isChecked()
                                              ? DestaqueSubstituicao::Pedido
                                              : DestaqueSubstituicao::Produto;
    grdSubstituicao->setEnabled(false);
    stbPainel0->setText(s("Substituindo produtos, aguarde..."));
    // The substitution runs in this same thread and holds up the event loop, so the message must
    // be painted now or it would not appear until the work was over.
    stbPainel0->repaint();
    // Errors are caught here, and not left to the guarded call around the click, so that the lines
    // after the block still run and the grid does not stay disabled.
    try {
        if (!SubstituiProdutos(db_, db::currentCompany(), lote_, destaque, linhas, nome)) {
            MensagemSistema(s("Não há produtos a serem substituídos!"), QStringLiteral("I"));
        } else {
            MensagemSistema(s("Substituição dos produtos efetuada com sucesso!"),
                            QStringLiteral("I"));
            // The reload shows the orders as they now stand and empties the substitute column, so
            // a second click does not send the same choices again.
            CarregaSubstituicao();
        }
    } catch (const std::exception &e) {
        MensagemSistema(errorMessage(e), QStringLiteral("E"));
    }
    stbPainel0->clear();
    grdSubstituicao->setEnabled(true);
}

} // namespace tarvo::commercial
