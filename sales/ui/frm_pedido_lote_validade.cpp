/*
 * Lets the user link batches by hand to the order's current item and checks the linked quantity
 * when the window closes. The constructor opens the link dataset if needed, builds
 * LoteValidadeItem over the item and its links, and shows three of the link fields in a grid.
 * Adding, removing and checking are all delegated to that object, while the window supplies the
 * typed batch and the user. Item and links belong to the data module, so the window works on the
 * same records as the order entry and must let go of them when it is destroyed.
 */
#include "sales/ui/frm_pedido_lote_validade.h"

#include "framework/core/format_float.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/tarvo_application.h"
#include "sales/lote_validade_pedido.h"
#include "sales/tdm_venda.h"

#include <QAction>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::sales {

namespace {

// Literals are read as UTF-8, which captions such as "Descrição" need.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

QLineEdit *criaLeitura(QWidget *parent, const char *nome)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(text(nome));
    e->setReadOnly(true);
    return e;
}

// Read from the application context at each call, so no copy of the user is kept in the window.
db::TRyApplicationContextUserData usuario()
{
    db::TRyApplicationContextUserData u;
    db::TRyApplicationContext::GetUserData(u);
    return u;
}

} // namespace

TfrmPedidoLoteValidade::TfrmPedidoLoteValidade(Tdm_venda &dm, QWidget *parent)
    : TfrmTempNewForm(parent), dm_(dm)
{
    setObjectName(text("frmPedidoLoteValidade"));
    setWindowTitle(Caption());
    // setShortcuts() replaces whatever shortcuts the inherited action had; Ctrl+F and Esc both
    // close, and both still meet the check in closeEvent.
    actFechar->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_Escape)});

    db::Dataset &item = dm_.tbPed_item;
    db::Dataset &links = dm_.tbItemLoteValidade;
    // An open dataset is left alone, so links made earlier are still there when the window is
    // shown again. It has to be open before the field loops below, which need its fields.
    if (!links.Active())
        links.CreateDataSet();
    lotes_ =
        std::make_unique<LoteValidadeItem>(dm_.Connection(), item, links, db::currentCompany(),
                                           dm_.tbPedido.FieldByName(text("COD_DIV")).AsInteger());

    auto *layout = new QVBoxLayout(body());
    auto *dados = new QFormLayout;
    edtProduto = criaLeitura(body(), "edtProduto");
    edtDescricao = criaLeitura(body(), "edtDescricao");
    edtDescricao->setMinimumWidth(360);
    edtQuantidade = criaLeitura(body(), "edtQuantidade");
    edtQuantidade->setAlignment(Qt::AlignRight);
    edtProduto->setText(item.FieldByName(text("COD_PROD")).AsString().trimmed());
    // The description is optional in the item dataset: without the field the edit stays empty,
    // whereas a lookup by FieldByName is used for the fields the window counts on.
    if (const db::Field *descricao = item.FindField(text("DESCRICAO")))
        edtDescricao->setText(descricao->AsString());
    edtQuantidade->setText(formatFloat(text("#,##0.000"), lotes_->QuantidadeItem()));
    dados->addRow(text("Produto:"), edtProduto);
    dados->addRow(text("Descrição:"), edtDescricao);
    dados->addRow(text("Quantidade:"), edtQuantidade);
    layout->addLayout(dados);

    auto *entrada = new QHBoxLayout;
    entrada->addWidget(new QLabel(text("Lote:"), body()));
    edtLote = new QLineEdit(body());
    edtLote->setObjectName(text("edtLote"));
    edtLote->setMaxLength(200);
    entrada->addWidget(edtLote, 1);
    btnAdicionar = new QPushButton(text("Adicionar"), body());
    btnAdicionar->setObjectName(text("btnAdicionar"));
    btnRemover = new QPushButton(text("Remover"), body());
    btnRemover->setObjectName(text("btnRemover"));
    entrada->addWidget(btnAdicionar);
    entrada->addWidget(btnRemover);
    layout->addLayout(entrada);

    // Every field is hidden first and the three of the table below are shown again, so a field
    // added to the dataset later stays out of the grid. These settings sit on the data module's
    // fields and remain after the window is gone.
    for (int i = 0; i < links.FieldCount(); ++i)
        links.Fields(i).SetVisible(false);
    const struct {
        const char *campo, *titulo, *formato;
    } colunas[] = {{"NUM_LOTE", "Lote", ""},
                   {"LOTE_FORNECEDOR", "Lote Fornecedor", ""},
                   {"QTD_UTILIZ_LOTE", "Quantidade", "#,##0.000"}};
    for (const auto &c : colunas) {
        db::Field &f = links.FieldByName(text(c.campo));
        f.SetVisible(true);
        f.SetDisplayLabel(text(c.titulo));
        // An empty format leaves the field's own display format in place.
        if (*c.formato)
            f.SetDisplayFormat(text(c.formato));
    }
    grdLotes = new QTableView(body());
    grdLotes->setObjectName(text("grdLotes"));
    grdLotes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLotes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLotes->horizontalHeader()->setStretchLastSection(true);
    model_ = new db::DatasetModel(&links, this);
    grdLotes->setModel(model_);
    grdLotes->setColumnWidth(0, 80);
    grdLotes->setColumnWidth(1, 200);
    layout->addWidget(grdLotes, 1);
    connect(grdLotes, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Carries the clicked row to the model as the current one; RemoveLote is given no row,
        // just the user's name.
        ui::guarded([this, index] { model_->setCurrentRow(index.row()); });
    });

    connect(btnAdicionar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(edtLote, &QLineEdit::returnPressed, this,
            [this] { ui::guarded([this] { btnAdicionarClick(); }); });
    connect(btnRemover, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnRemoverClick(); }); });
    resize(560, 400);
}

TfrmPedidoLoteValidade::~TfrmPedidoLoteValidade()
{
    // The model is a child object and is destroyed after this body, in the QObject base. Detaching
    // it here ends its tie to the data module's dataset before the window starts to come apart.
    model_->setDataset(nullptr);
}

QString TfrmPedidoLoteValidade::Caption()
{
    return text(":: Pedido de Venda - Adição de Lote Validade ::");
}

void TfrmPedidoLoteValidade::btnAdicionarClick()
{
    // The text is cleared after a successful add alone, so a refused batch can be corrected. Focus
    // returns to the edit in both cases, ready for the next batch.
    if (lotes_->AdicionaLote(edtLote->text()))
        edtLote->clear();
    edtLote->setFocus();
}

void TfrmPedidoLoteValidade::btnRemoverClick()
{
    lotes_->RemoveLote(usuario().name);
}

void TfrmPedidoLoteValidade::closeEvent(QCloseEvent *event)
{
    // Starts as false, so a check that breaks off inside guarded() keeps the window open just like
    // one that fails.
    bool valido = false;
    ui::guarded(
        [this, &valido] { valido = lotes_->ValidaQuantidadeLotes(true, usuario().nickname); });
    // An ignored event leaves the window open with its links untouched, and the base class never
    // learns of the attempt.
    if (!valido) {
        event->ignore();
        return;
    }
    TfrmTempNewForm::closeEvent(event);
}

} // namespace tarvo::sales
