/*
 * Edits the e-commerce settings of a product per branch: a grid picks the row and a form shows its
 * fields. The form writes each change into the current row of the dataset at once through
 * gravaCampo, while Post or Cancel waits for the Save and Cancel buttons. The tab also observes
 * that dataset, so changes made elsewhere come back through datasetNotice to mostraLinha and
 * AjustaBotoesFiliais. The flag atualizando_ separates the two directions: while it is set, form
 * signals are not written and notices do not redraw the form. Buttons and form follow both the
 * dataset state and the switch set by HabilitaEdicaoFiliais.
 */
#include "catalogue/ui/product_ecommerce_tab.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/ry_check_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

// Texts are converted from UTF-8, so captions and hints may carry accents. The object name equals
// the member name so that findChild can locate the button.
QPushButton *novoBotao(QWidget *pai, const char *nome, const char *texto, const char *dica = "")
{
    auto *botao = new QPushButton(QString::fromUtf8(texto), pai);
    botao->setObjectName(QString::fromUtf8(nome));
    botao->setToolTip(QString::fromUtf8(dica));
    return botao;
}

} // namespace

ProductEcommerceTab::ProductEcommerceTab(FiliaisProduto &filiais, ECommerceProduto &ecommerce,
                                         QWidget *parent)
    : QWidget(parent), filiais_(filiais), ecommerce_(ecommerce), rows_(&filiais.adodtsProdFilial)
{
    grdFiliais = new QTableView(this);
    grdFiliais->setObjectName(QStringLiteral("grdFiliais"));
    model_ = new db::DatasetModel(rows_, this);
    model_->setReadOnly(true);
    grdFiliais->setModel(model_);
    grdFiliais->verticalHeader()->hide();
    grdFiliais->horizontalHeader()->setStretchLastSection(true);
    grdFiliais->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdFiliais->setSelectionMode(QAbstractItemView::SingleSelection);
    btnAddFilial = novoBotao(this, "btnAddFilial", "+", "Adicionar registro de filial");
    btnDeleteFilial = novoBotao(this, "btnDeleteFilial", "-", "Remover registro de filial");

    grpParametrosGerais = new QGroupBox(this);
    grpParametrosGerais->setObjectName(QStringLiteral("grpParametrosGerais"));
    auto *form = new QFormLayout(grpParametrosGerais);
    cbbFilial = new QComboBox(grpParametrosGerais);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    edtDescricaoEcomm = new QLineEdit(grpParametrosGerais);
    edtDescricaoEcomm->setObjectName(QStringLiteral("edtDescricaoEcomm"));
    edtDescricaoEcomm->setMaxLength(60);
    edtDescricaoEcomm->setToolTip(
        QStringLiteral("Se estiver em branco será usada a Descrição do Produto"));
    form->addRow(QStringLiteral("Nome usado no E-commerce"), edtDescricaoEcomm);
    cbbUnidEcomm = new QComboBox(grpParametrosGerais);
    cbbUnidEcomm->setObjectName(QStringLiteral("cbbUnidEcomm"));
    // The position in this list is the value stored in UNID_ECOMM, so changing the order of the
    // units would change the meaning of saved rows.
    cbbUnidEcomm->addItems(unidadesECommerce());
    form->addRow(QStringLiteral("Unidade de medida usada no E-commerce"), cbbUnidEcomm);
    trvClassification = new QTreeWidget(grpParametrosGerais);
    trvClassification->setObjectName(QStringLiteral("trvClassification"));
    trvClassification->setHeaderHidden(true);
    form->addRow(QStringLiteral("Classificação mercadológica"), trvClassification);
    pnlAvisoClassificacao =
        new QLabel(ECommerceProduto::textoAvisoClassificacao(), grpParametrosGerais);
    pnlAvisoClassificacao->setObjectName(QStringLiteral("pnlAvisoClassificacao"));
    // Stays hidden until MontaArvoreClassificacao finds an open row without classification.
    pnlAvisoClassificacao->hide();
    form->addRow(pnlAvisoClassificacao);
    grpB2C = new QGroupBox(QStringLiteral(" B2C "), grpParametrosGerais);
    grpB2C->setObjectName(QStringLiteral("grpB2C"));
    chkHabEcomm = new QCheckBox(QStringLiteral("Habilitar o produto no B2C"), grpB2C);
    chkHabEcomm->setObjectName(QStringLiteral("chkHabEcomm"));
    (new QVBoxLayout(grpB2C))->addWidget(chkHabEcomm);
    form->addRow(grpB2C);
    grpB2B = new QGroupBox(QStringLiteral(" B2B "), grpParametrosGerais);
    grpB2B->setObjectName(QStringLiteral("grpB2B"));
    cbbLojasB2B = new TRyCheckCombo(grpB2B);
    cbbLojasB2B->setObjectName(QStringLiteral("cbbLojasB2B"));
    cbbLojasB2B->setDelimiter(QStringLiteral(","));
    cbbLojasB2B->setPlaceholderText(
        QStringLiteral("O produto não está habilitado em nenhuma loja do B2B"));
    auto *b2b = new QVBoxLayout(grpB2B);
    b2b->addWidget(new QLabel(QStringLiteral("Lojas nas quais o produto está habilitado"), grpB2B));
    b2b->addWidget(cbbLojasB2B);
    form->addRow(grpB2B);

    btnEditFilial = novoBotao(this, "btnEditFilial", "Editar");
    btnSaveFilial = novoBotao(this, "btnSaveFilial", "Salvar");
    btnCancelFilial = novoBotao(this, "btnCancelFilial", "Cancelar");

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(grdFiliais);
    auto *maisMenos = new QHBoxLayout;
    maisMenos->addWidget(btnAddFilial);
    maisMenos->addWidget(btnDeleteFilial);
    esquerda->addLayout(maisMenos);
    auto *direita = new QVBoxLayout;
    direita->addWidget(grpParametrosGerais);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnEditFilial);
    botoes->addWidget(btnSaveFilial);
    botoes->addWidget(btnCancelFilial);
    direita->addLayout(botoes);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(esquerda, 1);
    layout->addLayout(direita, 3);

    connect(btnAddFilial, &QPushButton::clicked, this, &ProductEcommerceTab::btnAddFilialClick);
    connect(btnEditFilial, &QPushButton::clicked, this, &ProductEcommerceTab::btnEditFilialClick);
    connect(btnSaveFilial, &QPushButton::clicked, this, &ProductEcommerceTab::btnSaveFilialClick);
    connect(btnCancelFilial, &QPushButton::clicked, this,
            &ProductEcommerceTab::btnCancelFilialClick);
    connect(btnDeleteFilial, &QPushButton::clicked, this,
            &ProductEcommerceTab::btnDeleteFilialClick);
    // Must come after setModel, which gives the grid a new selection model. Moving in the grid
    // moves the dataset; when mostraLinha moves the grid itself, the flag stops the change from
    // being sent back.
    connect(grdFiliais->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                if (!atualizando_ && atual.isValid())
                    model_->setCurrentRow(atual.row());
            });
    connect(model_, &db::DatasetModel::editFailed, this,
            [](const QString &message) { MensagemSistema(message, QStringLiteral("E")); });
    // activated comes from a user's choice and not from setCurrentIndex, so filling the form does
    // not start this branch change.
    connect(cbbFilial, &QComboBox::activated, this, [this] {
        if (atualizando_ || !editandoLinha())
            return;
        const int filial = cbbFilial->currentData().toInt();
        // The blank entry carries 0, which is stored as null and not as branch 0.
        gravaCampo(QStringLiteral("COD_FIL"), filial == 0 ? QVariant() : QVariant(filial));
        // Only stores of the new branch stay chosen.
        const int empresa = filiais_.contexto().empresa ? filiais_.contexto().empresa() : 0;
        PreencheLojasB2BFilial(empresa, filial);
        // Keeps the stores that are both chosen and offered by the new branch, in the new branch's
        // order. With 3, 5 and 8 chosen and 5, 8 and 9 offered, 5 and 8 remain and 3 is dropped.
        QList<int> ficam;
        for (const LojaB2B &loja : ecommerce_.lojasDaFilial(empresa, filial)) {
            if (lojasDaLista(
                    rows_->FieldByName(QStringLiteral("B2B_LOJAS_HABILITADAS_COMBO")).AsString())
                    .contains(loja.id))
                ficam.append(loja.id);
        }
        gravaCampo(QStringLiteral("B2B_LOJAS_HABILITADAS_COMBO"), listaDeLojas(ficam));
        // Needed because PreencheLojasB2BFilial has rebuilt the combo's items; this ticks them
        // again from the list just stored.
        mostraLinha();
    });
    // textEdited reports typing only, so the setText in mostraLinha does not write the value back.
    connect(edtDescricaoEcomm, &QLineEdit::textEdited, this,
            [this](const QString &texto) { gravaCampo(QStringLiteral("DESCRICAO_ECOMM"), texto); });
    connect(cbbUnidEcomm, &QComboBox::activated, this,
            [this](int indice) { gravaCampo(QStringLiteral("UNID_ECOMM"), indice); });
    // Unlike activated and textEdited, toggled also fires when code sets the box, which is why
    // mostraLinha blocks its signals.
    connect(chkHabEcomm, &QCheckBox::toggled, this, [this](bool marcado) {
        gravaCampo(QStringLiteral("HAB_ECOMM"),
                   marcado ? QStringLiteral("S") : QStringLiteral("N"));
    });
    // Rebuilds the whole list from the ticked items at every change, so the field always matches
    // what the combo shows.
    connect(cbbLojasB2B, &TRyCheckCombo::checkedChanged, this, [this] {
        QList<int> ids;
        for (const QVariant &id : cbbLojasB2B->checkedData())
            ids.append(id.toInt());
        gravaCampo(QStringLiteral("B2B_LOJAS_HABILITADAS_COMBO"), listaDeLojas(ids));
    });

    // Registered only after all widgets exist, because a notice goes straight to mostraLinha and
    // the buttons. The calls below then give the tab its first state: one visible column, editing
    // off and the current row shown.
    rows_->addObserver(this);
    escondeColunas();
    HabilitaEdicaoFiliais(false);
    mostraLinha();
}

ProductEcommerceTab::~ProductEcommerceTab()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // rows_ is null if the dataset went first. Otherwise the tab must leave the observer list
    // here, or the dataset would later notify a destroyed object.
    if (rows_)
        rows_->removeObserver(this);
}

// The grid serves only to pick a branch, so every column but COD_FIL is hidden; the other fields
// are shown in the form.
void ProductEcommerceTab::escondeColunas()
{
    const int filial = model_->columnOf(QStringLiteral("COD_FIL"));
    for (int coluna = 0; coluna < model_->columnCount(); ++coluna)
        grdFiliais->setColumnHidden(coluna, coluna != filial);
}

void ProductEcommerceTab::datasetNotice(db::Dataset &, db::DatasetNotice notice, int)
{
    // Done before the flag is checked: a reset can bring the columns back, and they must be hidden
    // again even during an update of our own.
    if (notice == db::DatasetNotice::Reset)
        escondeColunas();
    // Skips notices caused by gravaCampo or mostraLinha. Redrawing in the middle of typing would
    // call setText and throw the cursor to the end of the text.
    if (atualizando_)
        return;
    mostraLinha();
    AjustaBotoesFiliais();
}

void ProductEcommerceTab::datasetDestroyed(db::Dataset &)
{
    // From here on ativo() is false, so the handlers and mostraLinha treat the tab as having no
    // rows, and the destructor does not unregister.
    rows_ = nullptr;
}

bool ProductEcommerceTab::ativo() const
{
    return rows_ && rows_->Active();
}

bool ProductEcommerceTab::editandoLinha() const
{
    return ativo() &&
           (rows_->State() == db::DatasetState::Edit || rows_->State() == db::DatasetState::Insert);
}

// Holds the outer permission only. It does not start an edit; the buttons still need the matching
// dataset state.
void ProductEcommerceTab::HabilitaEdicaoFiliais(bool habilitado)
{
    habilitado_ = habilitado;
    AjustaBotoesFiliais();
}

// Must be called after every change of state. With editing allowed, an open dataset in Browse
// without rows leaves only Add enabled; with rows, Edit and Delete join it; in Edit or Insert only
// Save, Cancel and the form are enabled.
void ProductEcommerceTab::AjustaBotoesFiliais()
{
    const bool navegando = ativo() && rows_->State() == db::DatasetState::Browse;
    const bool temLinhas = ativo() && !rows_->IsEmpty();
    const bool editando = editandoLinha();
    // Does not depend on habilitado_, so rows can be browsed when editing is off. During an edit
    // the grid is locked, which keeps the user from leaving the unfinished row.
    grdFiliais->setEnabled(navegando);
    btnAddFilial->setEnabled(habilitado_ && navegando);
    btnDeleteFilial->setEnabled(habilitado_ && navegando && temLinhas);
    btnEditFilial->setEnabled(habilitado_ && navegando && temLinhas);
    btnSaveFilial->setEnabled(habilitado_ && editando);
    btnCancelFilial->setEnabled(habilitado_ && editando);
    grpParametrosGerais->setEnabled(habilitado_ && editando);
}

void ProductEcommerceTab::PreencheLojasB2BFilial(int empresa, int filial)
{
    // Without the block, emptying and refilling could emit checkedChanged and overwrite the stored
    // list with a partial one. The earlier state is restored instead of plain false, so a caller's
    // own block survives.
    const bool antes = cbbLojasB2B->blockSignals(true);
    cbbLojasB2B->clearItems();
    for (const LojaB2B &loja : ecommerce_.lojasDaFilial(empresa, filial))
        cbbLojasB2B->addCheckItem(QString::number(loja.id), loja.id);
    cbbLojasB2B->blockSignals(antes);
    filialLojas_ = filial;
}

void ProductEcommerceTab::MontaArvoreClassificacao()
{
    // Stops a nested call from clearing the tree while the outer one is still adding items to it.
    if (montandoArvore_)
        return;
    montandoArvore_ = true;
    trvClassification->clear();
    pnlAvisoClassificacao->setVisible(ativo() && ECommerceProduto::semClassificacao(*rows_));
    QTreeWidgetItem *pai = nullptr;
    if (ativo()) {
        for (const QString &ramo : ecommerce_.arvoreClassificacao(*rows_)) {
            // The list is one path from the root down, not a set of siblings: each name becomes
            // the child of the one before. Three names give a tree three levels deep with one item
            // on each.
            auto *item = pai ? new QTreeWidgetItem(pai) : new QTreeWidgetItem(trvClassification);
            item->setText(0, ramo);
            pai = item;
        }
    }
    trvClassification->expandAll();
    montandoArvore_ = false;
}

// Redraws the whole form from the current row. The flag is a plain bool and not a counter: it is
// off on return, so this must not be called from a section that relies on it staying set.
void ProductEcommerceTab::mostraLinha()
{
    atualizando_ = true;
    const bool temLinha = ativo() && !rows_->IsEmpty();
    // Without a row every field reads as an empty QVariant, which turns into 0 or empty text
    // below. The form then goes blank without a separate branch for that case.
    const auto valor = [&](const char *campo) {
        return temLinha ? rows_->FieldByName(QString::fromUtf8(campo)).Value() : QVariant();
    };

    cbbFilial->clear();
    // The blank entry has to be first: index 0 is the fallback when the branch is not found.
    cbbFilial->addItem(QString(), 0);
    db::Dataset &lista = filiais_.adodtsFilial;
    if (lista.Active()) {
        const db::Field &rotulo = lista.FieldByName(QStringLiteral("FILIAL"));
        const db::Field &codigo = lista.FieldByName(QStringLiteral("COD_DIV"));
        for (int row = 0; row < lista.viewRowCount(); ++row)
            cbbFilial->addItem(lista.valueAt(row, rotulo).toString(),
                               lista.valueAt(row, codigo).toInt());
    }
    const int filial = valor("COD_FIL").toInt();
    // findData gives -1 for a branch missing from the list, and max turns that into 0, the blank
    // entry. Only the display changes; the stored COD_FIL is left alone.
    cbbFilial->setCurrentIndex(std::max(0, cbbFilial->findData(filial)));
    edtDescricaoEcomm->setText(valor("DESCRICAO_ECOMM").toString());
    const int unidade = valor("UNID_ECOMM").toInt();
    // A stored value outside the list falls back to the first unit. With three units, 2 selects
    // the last one, while 3 or -1 selects index 0.
    cbbUnidEcomm->setCurrentIndex(unidade >= 0 && unidade < cbbUnidEcomm->count() ? unidade : 0);
    {
        const bool antes = chkHabEcomm->blockSignals(true);
        chkHabEcomm->setChecked(valor("HAB_ECOMM").toString() == QLatin1String("S"));
        chkHabEcomm->blockSignals(antes);
    }
    const int empresa = filiais_.contexto().empresa ? filiais_.contexto().empresa() : 0;
    // Has to come before the ticks are set, because it replaces all items of the combo.
    PreencheLojasB2BFilial(empresa, filial);
    const QList<int> escolhidas = lojasDaLista(valor("B2B_LOJAS_HABILITADAS_COMBO").toString());
    {
        const bool antes = cbbLojasB2B->blockSignals(true);
        // Matches by the id held as item data, not by position. A stored id that this branch does
        // not offer simply has no item to tick.
        for (int i = 0; i < cbbLojasB2B->itemCount(); ++i)
            cbbLojasB2B->setChecked(i, escolhidas.contains(cbbLojasB2B->itemData(i).toInt()));
        cbbLojasB2B->blockSignals(antes);
    }
    MontaArvoreClassificacao();
    if (model_) {
        const int linha = model_->currentRow();
        // Moves the grid only when it stands on another row. The flag is still set, so the
        // selection handler ignores the move.
        if (linha >= 0 && grdFiliais->currentIndex().row() != linha)
            grdFiliais->setCurrentIndex(
                model_->index(linha, std::max(0, model_->columnOf(QStringLiteral("COD_FIL")))));
    }
    atualizando_ = false;
}

// Single way from the form to the dataset. Outside Edit and Insert the value is dropped, so a
// stray signal cannot change a row being browsed. The flag covers SetValue so that the resulting
// notice does not redraw the form, and it is cleared after a reported Error too.
void ProductEcommerceTab::gravaCampo(const QString &campo, const QVariant &valor)
{
    if (atualizando_ || !editandoLinha())
        return;
    atualizando_ = true;
    try {
        rows_->FieldByName(campo).SetValue(valor);
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    atualizando_ = false;
}

void ProductEcommerceTab::btnAddFilialClick()
{
    // The product itself must be in edit as well, not only this dataset in Browse, before a branch
    // row may be added.
    if (!filiais_.produtoEditando() || !ativo() || rows_->State() != db::DatasetState::Browse)
        return;
    filiais_.AdicionaFilial();
    mostraLinha();
    AjustaBotoesFiliais();
    // Checked after the buttons are adjusted, since that enables the form. isVisible is also false
    // when the tab is not the one on screen, and then focus stays where it is.
    if (cbbFilial->isEnabled() && cbbFilial->isVisible())
        cbbFilial->setFocus();
}

void ProductEcommerceTab::btnEditFilialClick()
{
    if (!ativo() || rows_->State() != db::DatasetState::Browse || rows_->IsEmpty())
        return;
    rows_->Edit();
    // Must precede setFocus: the combo sits in a group that is disabled until the dataset is in
    // edit, and a disabled widget cannot take focus.
    AjustaBotoesFiliais();
    cbbFilial->setFocus();
}

void ProductEcommerceTab::btnSaveFilialClick()
{
    if (!editandoLinha())
        return;
    QString mensagem;
    // Checked before Post; on refusal the row remains in edit with the typed values, ready to be
    // corrected.
    if (!filiais_.ValidaFilial(mensagem)) {
        TRyMessage::ShowError(mensagem, QStringLiteral("Aviso"));
        return;
    }
    try {
        // Handlers are tried in order, so an AbortError ends silently in the first one and other
        // errors get a message. Both paths reach the redraw below, which shows the row as the
        // dataset now holds it, posted or still in edit.
        rows_->Post();
    } catch (const db::AbortError &) {
        // Refused with its message; the row stays in edit.
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    mostraLinha();
    AjustaBotoesFiliais();
}

void ProductEcommerceTab::btnCancelFilialClick()
{
    if (!editandoLinha())
        return;
    // Discards the values gravaCampo has already written to the row, so the form must be redrawn
    // to stop showing them.
    rows_->Cancel();
    mostraLinha();
    AjustaBotoesFiliais();
}

void ProductEcommerceTab::btnDeleteFilialClick()
{
    // Redraws only when a row was really removed; otherwise the form already shows the right one.
    if (ExcluiFilial(filiais_, true)) {
        mostraLinha();
        AjustaBotoesFiliais();
    }
}

} // namespace tarvo::catalogue
