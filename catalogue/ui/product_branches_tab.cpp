/*
 * Shows a product's branch rows in a grid and lets the current row's fields be edited in a panel
 * beside it. User input goes through gravaCampo, or through a call on filiais_, into the shared
 * dataset; atualizaInspetor then reads the current row back, so the panel shows what the dataset
 * holds and not what was typed. The widget also observes that dataset, so changes made elsewhere
 * refresh the panel too. atualizando_ ties these paths together: while it is set, dataset notices
 * and grid selection changes are ignored, which keeps a refresh or a write from setting off
 * another one. editando_ decides whether the fields accept input, and rows_ turns null when the
 * dataset goes away first.
 */
#include "catalogue/ui/product_branches_tab.h"

#include "catalogue/product_ecommerce.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "receipt/tdm_compras2.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

// Literals here hold accented text such as "Seção", so they are decoded as UTF-8 and not as
// Latin-1.
QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

// The object name matches the member's name, so the field can be found by name from outside. The
// parent owns the edit.
QLineEdit *novaEdicao(QWidget *pai, const char *nome)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(texto(nome));
    return edit;
}

// The columns of a hierarchy lookup: its description and, except for sections, its code.
struct ColunasLookup {
    const char *titulo;
    // Empty for a level whose lookup shows no code column.
    const char *codigo;
};

// SubCategoria leaves the switch and takes the final return, so a value outside the listed levels
// also gets a valid pair of columns.
ColunasLookup colunasLookup(NivelHierarquia nivel)
{
    switch (nivel) {
    case NivelHierarquia::Departamento:
        return {"Departamento", "COD_DEPTO"};
    case NivelHierarquia::Secao:
        return {"Seção", ""};
    case NivelHierarquia::Local:
        return {"Categoria/Local", "COD_LOCAL"};
    case NivelHierarquia::SubCategoria:
        break;
    }
    return {"Sub-Categoria", "COD_SUBCATEGORIA"};
}

} // namespace

// Builds the widgets first, then the connections, and registers as observer near the end, because
// a notice handled earlier would reach widgets that are still null. The last two calls bring the
// panel to its starting state: read-only, showing the current row if there is one.
ProductBranchesTab::ProductBranchesTab(FiliaisProduto &filiais, receipt::Tdm_compras2 &dm,
                                       QWidget *parent)
    : QWidget(parent), filiais_(filiais), dm_(dm), rows_(&filiais.adodtsProdFilial)
{
    // The default chooser. It is a public member, so a caller may replace it after construction;
    // abreLookupHierarquia also accepts an empty one and then chooses nothing.
    escolheNaLista = [this](db::Dataset &lista, NivelHierarquia nivel) {
        return dialogoPadrao(lista, nivel);
    };

    dbgInfFiliais = new QTableView(this);
    dbgInfFiliais->setObjectName(QStringLiteral("dbgInfFiliais"));
    model_ = new db::DatasetModel(rows_, this);
    // The grid only navigates; values change through the panel.
    model_->setReadOnly(true);
    dbgInfFiliais->setModel(model_);
    dbgInfFiliais->verticalHeader()->hide();
    dbgInfFiliais->horizontalHeader()->setStretchLastSection(true);
    dbgInfFiliais->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgInfFiliais->setSelectionMode(QAbstractItemView::SingleSelection);

    // The data inspector of the current row.
    wwDataInspector1 = new QWidget(this);
    wwDataInspector1->setObjectName(QStringLiteral("wwDataInspector1"));
    wwDataInspector1->setToolTip(QStringLiteral(
        "Lead Time e Dias para Estoque: Utilizados na rotina de Sugestão de Compras"));
    auto *form = new QFormLayout(wwDataInspector1);
    cbbFilial = new QComboBox(wwDataInspector1);
    cbbFilial->setObjectName(QStringLiteral("cbbFilial"));
    form->addRow(QStringLiteral("Filial"), cbbFilial);
    cbbSituacao = new QComboBox(wwDataInspector1);
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    // The item data carries the stored letter, which atualizaInspetor searches for, while the
    // visible text is what goes to DefineSituacaoFilial.
    cbbSituacao->addItem(texto(textoAtivo), QStringLiteral("S"));
    cbbSituacao->addItem(texto(textoInativo), QStringLiteral("N"));
    form->addRow(QStringLiteral("Situação Produto"), cbbSituacao);
    edtEstMin = novaEdicao(wwDataInspector1, "edtEstMin");
    form->addRow(QStringLiteral("Estoque Mínimo"), edtEstMin);
    edtEstMax = novaEdicao(wwDataInspector1, "edtEstMax");
    form->addRow(QStringLiteral("              Máximo"), edtEstMax);
    // The cost, margin and price captions are kept as members so that setCustoPorFilial can hide
    // each one together with its field.
    lblVrCompra = new QLabel(QStringLiteral("* Vr. Custo"), wwDataInspector1);
    edtVrCompra = novaEdicao(wwDataInspector1, "edtVrCompra");
    form->addRow(lblVrCompra, edtVrCompra);
    lblLucro = new QLabel(FiliaisProduto::legendaMargem(0), wwDataInspector1);
    lblLucro->setObjectName(QStringLiteral("lblLucro"));
    edtLucro = novaEdicao(wwDataInspector1, "edtLucro");
    form->addRow(lblLucro, edtLucro);
    lblVrVenda = new QLabel(QStringLiteral("* Vr. Venda"), wwDataInspector1);
    edtVrVenda = novaEdicao(wwDataInspector1, "edtVrVenda");
    form->addRow(lblVrVenda, edtVrVenda);
    // Builds one hierarchy line: a read-only description and a "..." button that opens the lookup.
    // The outer lambda may capture by reference because it is used only inside the constructor;
    // the click handler runs later, so it takes its own copy of nivel.
    const auto linhaHierarquia = [&](const char *titulo, const char *edicao, const char *botao,
                                     QLineEdit *&edit, QToolButton *&tool, NivelHierarquia nivel) {
        edit = novaEdicao(wwDataInspector1, edicao);
        edit->setReadOnly(true);
        tool = new QToolButton(wwDataInspector1);
        tool->setObjectName(texto(botao));
        tool->setText(QStringLiteral("..."));
        auto *linha = new QHBoxLayout;
        linha->addWidget(edit);
        linha->addWidget(tool);
        form->addRow(texto(titulo), linha);
        connect(tool, &QToolButton::clicked, this, [this, nivel] { abreLookupHierarquia(nivel); });
    };
    linhaHierarquia("Departamento", "edtDepartamento", "btnDepartamento", edtDepartamento,
                    btnDepartamento, NivelHierarquia::Departamento);
    linhaHierarquia("Seção", "edtSecao", "btnSecao", edtSecao, btnSecao, NivelHierarquia::Secao);
    linhaHierarquia("Categoria/Local", "edtLocal", "btnLocal", edtLocal, btnLocal,
                    NivelHierarquia::Local);
    linhaHierarquia("Sub-Categoria", "edtSubCategoria", "btnSubCategoria", edtSubCategoria,
                    btnSubCategoria, NivelHierarquia::SubCategoria);
    cbbGrupoAbc = new QComboBox(wwDataInspector1);
    cbbGrupoAbc->setObjectName(QStringLiteral("cbbGrupoAbc"));
    // The blank entry must stay at index 0: atualizaInspetor falls back to that index when the row
    // has no class or an unknown one.
    cbbGrupoAbc->addItem(QString(), QString());
    // The leading space belongs to the visible text only. The data is the bare letter, which is
    // what gets written to GRUPO_ABC and searched for on refresh.
    for (const char *classe : {"A", "B", "C"})
        cbbGrupoAbc->addItem(QLatin1Char(' ') + texto(classe), texto(classe));
    form->addRow(QStringLiteral("Classificação ABC"), cbbGrupoAbc);
    edtDiasEntrega = novaEdicao(wwDataInspector1, "edtDiasEntrega");
    form->addRow(QStringLiteral("Lead Time"), edtDiasEntrega);
    edtDiasEstoque = novaEdicao(wwDataInspector1, "edtDiasEstoque");
    form->addRow(QStringLiteral("Dias para Estoque"), edtDiasEstoque);

    btnAdicionarClassMerc = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionarClassMerc->setObjectName(QStringLiteral("btnAdicionarClassMerc"));
    btnAdicionarClassMerc->setToolTip(QStringLiteral("Adicionar registro de filial"));
    btnRemoverClassMerc = new QPushButton(QStringLiteral("Remover"), this);
    btnRemoverClassMerc->setObjectName(QStringLiteral("btnRemoverClassMerc"));
    btnRemoverClassMerc->setToolTip(QStringLiteral("Remover registro de filial"));
    btnLimparClassifMerc =
        new QPushButton(QStringLiteral("Limpar Classificação Mercadológica"), this);
    btnLimparClassifMerc->setObjectName(QStringLiteral("btnLimparClassifMerc"));

    pnlLimparClassifMerc = new QWidget(this);
    pnlLimparClassifMerc->setObjectName(QStringLiteral("pnlLimparClassifMerc"));
    edtCodDiv = novaEdicao(pnlLimparClassifMerc, "edtCodDiv");
    // Digits only, but the pattern also accepts an empty text, so OK or Enter can pass an empty
    // code on to LimpaClassificacaoFilial.
    edtCodDiv->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtCodDiv));
    btnOKLimpar = new QPushButton(QStringLiteral("OK"), pnlLimparClassifMerc);
    btnOKLimpar->setObjectName(QStringLiteral("btnOKLimpar"));
    btnCancelarLimpar = new QPushButton(QStringLiteral("Cancelar"), pnlLimparClassifMerc);
    btnCancelarLimpar->setObjectName(QStringLiteral("btnCancelarLimpar"));
    btnCancelarLimpar->setToolTip(QStringLiteral("Cancela operação"));
    auto *painel = new QHBoxLayout(pnlLimparClassifMerc);
    painel->addWidget(
        new QLabel(QStringLiteral("Informe o código da filial:"), pnlLimparClassifMerc));
    painel->addWidget(edtCodDiv);
    painel->addWidget(btnOKLimpar);
    painel->addWidget(btnCancelarLimpar);
    pnlLimparClassifMerc->hide();

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnAdicionarClassMerc);
    botoes->addWidget(btnRemoverClassMerc);
    botoes->addStretch();
    botoes->addWidget(btnLimparClassifMerc);
    auto *grade = new QHBoxLayout;
    grade->addWidget(dbgInfFiliais, 1);
    grade->addWidget(wwDataInspector1, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grade);
    layout->addLayout(botoes);
    layout->addWidget(pnlLimparClassifMerc);

    connect(btnAdicionarClassMerc, &QPushButton::clicked, this,
            &ProductBranchesTab::btnAdicionarClassMercClick);
    connect(btnRemoverClassMerc, &QPushButton::clicked, this,
            &ProductBranchesTab::btnRemoverClassMercClick);
    connect(btnLimparClassifMerc, &QPushButton::clicked, this,
            &ProductBranchesTab::btnLimparClassifMercClick);
    connect(btnOKLimpar, &QPushButton::clicked, this, &ProductBranchesTab::btnOKLimparClick);
    connect(edtCodDiv, &QLineEdit::returnPressed, this, &ProductBranchesTab::btnOKLimparClick);
    connect(btnCancelarLimpar, &QPushButton::clicked, this,
            &ProductBranchesTab::btnCancelarLimparClick);
    connect(model_, &db::DatasetModel::editFailed, this,
            [](const QString &message) { MensagemSistema(message, QStringLiteral("E")); });
    // This must come after setModel, which gives the view a new selection model; a connection made
    // earlier would be left on the old one. The handler makes the clicked row the dataset's
    // current row.
    connect(dbgInfFiliais->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &atual) {
                // When atualizaInspetor moves the selection itself, the dataset is already on that
                // row and must not be told again.
                if (!atualizando_ && atual.isValid())
                    model_->setCurrentRow(atual.row());
            });
    // The signal activated fires for the user's choice and not for setCurrentIndex, so refreshing
    // the panel writes nothing. The branch is the one field posted at once; the other fields leave
    // the row in edit. The blank entry carries 0, so choosing it writes "0" and does not clear the
    // field.
    connect(cbbFilial, &QComboBox::activated, this, [this] {
        gravaCampo(QStringLiteral("COD_FIL"), cbbFilial->currentData().toString(), true);
    });
    // The situation goes through DefineSituacaoFilial and not through gravaCampo. When editing is
    // not allowed, the refresh puts the combo back to the row's value.
    connect(cbbSituacao, &QComboBox::activated, this, [this] {
        if (!ativo() || !editando_) {
            atualizaInspetor();
            return;
        }
        filiais_.DefineSituacaoFilial(cbbSituacao->currentText());
        atualizaInspetor();
    });
    connect(cbbGrupoAbc, &QComboBox::activated, this, [this] {
        gravaCampo(QStringLiteral("GRUPO_ABC"), cbbGrupoAbc->currentData().toString());
    });
    // Links an edit to its column. editingFinished also fires when focus merely leaves the field,
    // so isModified limits the write to text the user really typed; tabbing through the panel does
    // not put the row into edit. The captured campo is a bare pointer, so callers must pass string
    // literals, which live as long as the program.
    const auto ligaEdicao = [this](QLineEdit *edit, const char *campo) {
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, campo] {
            if (edit->isModified())
                gravaCampo(texto(campo), edit->text());
            edit->setModified(false);
        });
    };
    ligaEdicao(edtEstMin, "EST_MIN");
    ligaEdicao(edtEstMax, "EST_MAX");
    ligaEdicao(edtVrCompra, "VR_COMPRA");
    ligaEdicao(edtLucro, "LUCRO");
    ligaEdicao(edtVrVenda, "VR_VENDA");
    ligaEdicao(edtDiasEntrega, "DIAS_ENTREGA");
    ligaEdicao(edtDiasEstoque, "DIAS_ESTOQUE");

    rows_->addObserver(this);
    // Leaves FILIAL as the grid's one visible column; the other values are shown in the panel.
    for (int coluna = 0; coluna < model_->columnCount(); ++coluna)
        dbgInfFiliais->setColumnHidden(coluna,
                                       coluna != model_->columnOf(QStringLiteral("FILIAL")));
    habilitaEdicao();
    atualizaInspetor();
}

ProductBranchesTab::~ProductBranchesTab()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
    // The dataset may have been destroyed before the widget; datasetDestroyed then left a null
    // pointer and there is nothing to unregister from.
    if (rows_)
        rows_->removeObserver(this);
}

// A reset can bring a different set of columns, so the hiding done in the constructor is repeated.
// The panel is refreshed for every kind of notice, unless a write or refresh of this widget is
// under way, which does its own refresh at the end.
void ProductBranchesTab::datasetNotice(db::Dataset &, db::DatasetNotice notice, int)
{
    if (notice == db::DatasetNotice::Reset) {
        for (int coluna = 0; coluna < model_->columnCount(); ++coluna)
            dbgInfFiliais->setColumnHidden(coluna,
                                           coluna != model_->columnOf(QStringLiteral("FILIAL")));
    }
    if (!atualizando_)
        atualizaInspetor();
}

// From here on ativo() answers false, so the handlers that ask it first stop touching the rows and
// the panel shows empty fields.
void ProductBranchesTab::datasetDestroyed(db::Dataset &)
{
    rows_ = nullptr;
}

// Tests the pointer before the dataset's state, so it may be called after the dataset is gone.
// Check it before using rows_.
bool ProductBranchesTab::ativo() const
{
    return rows_ && rows_->Active();
}

void ProductBranchesTab::setProdutoEditando(bool editando)
{
    editando_ = editando;
    habilitaEdicao();
    atualizaInspetor();
}

void ProductBranchesTab::setCustoPorFilial(bool custoPorFilial)
{
    custoPorFilial_ = custoPorFilial;
    for (QWidget *w : {static_cast<QWidget *>(lblVrCompra), static_cast<QWidget *>(edtVrCompra),
                       static_cast<QWidget *>(lblLucro), static_cast<QWidget *>(edtLucro),
                       static_cast<QWidget *>(lblVrVenda), static_cast<QWidget *>(edtVrVenda)})
        w->setVisible(custoPorFilial);
}

void ProductBranchesTab::setTipoCalculo(int tipoCalculo)
{
    lblLucro->setText(FiliaisProduto::legendaMargem(tipoCalculo));
}

// The edits become read-only instead of disabled, so their text can still be selected and copied;
// combos and buttons have no such mode and are disabled. The panel that clears a branch's
// hierarchy is closed as well, so it cannot stay open after editing ends.
void ProductBranchesTab::habilitaEdicao()
{
    // Browsing the product shows the rows read-only.
    for (QLineEdit *edit :
         {edtEstMin, edtEstMax, edtVrCompra, edtLucro, edtVrVenda, edtDiasEntrega, edtDiasEstoque})
        edit->setReadOnly(!editando_);
    for (QWidget *w : {static_cast<QWidget *>(cbbFilial), static_cast<QWidget *>(cbbSituacao),
                       static_cast<QWidget *>(cbbGrupoAbc), static_cast<QWidget *>(btnDepartamento),
                       static_cast<QWidget *>(btnSecao), static_cast<QWidget *>(btnLocal),
                       static_cast<QWidget *>(btnSubCategoria)})
        w->setEnabled(editando_);
    if (!editando_)
        pnlLimparClassifMerc->hide();
}

// Rebuilds the branch combo from filiais_.adodtsFilial. The blank entry with code 0 comes first
// and is there even when the list is closed, so index 0 is valid for atualizaInspetor. The item
// data is COD_DIV, which is matched against the row's COD_FIL.
void ProductBranchesTab::preencheFiliais()
{
    cbbFilial->clear();
    cbbFilial->addItem(QString(), 0);
    db::Dataset &lista = filiais_.adodtsFilial;
    if (!lista.Active())
        return;
    const db::Field &rotulo = lista.FieldByName(QStringLiteral("FILIAL"));
    const db::Field &codigo = lista.FieldByName(QStringLiteral("COD_DIV"));
    for (int row = 0; row < lista.viewRowCount(); ++row)
        cbbFilial->addItem(lista.valueAt(row, rotulo).toString(),
                           lista.valueAt(row, codigo).toInt());
}

// Copies the current row into the panel, or blanks and disables the panel when the dataset is
// closed, gone or empty. The guard is a plain flag and not a counter, and it is cleared at the
// end. A caller that holds it must therefore finish its own guarded work before calling this, as
// gravaCampo and abreLookupHierarquia do.
void ProductBranchesTab::atualizaInspetor()
{
    atualizando_ = true;
    const bool temLinha = ativo() && !rows_->IsEmpty();
    wwDataInspector1->setEnabled(temLinha);
    preencheFiliais();
    // Gives an invalid QVariant when there is no row; it converts to 0 or an empty string, so the
    // lines below need no separate case for it.
    const auto valor = [&](const char *campo) {
        return temLinha ? rows_->FieldByName(texto(campo)).Value() : QVariant();
    };
    const auto mostra = [&](QLineEdit *edit, const char *campo) {
        edit->setText(temLinha ? rows_->FieldByName(texto(campo)).DisplayText() : QString());
        edit->setModified(false);
    };
    // findData returns -1 for a code that is not in the list, and max turns that into 0, the blank
    // entry. With branches 1 and 2 listed, a row with code 2 selects index 2 and a row with code 7
    // selects index 0.
    cbbFilial->setCurrentIndex(std::max(0, cbbFilial->findData(valor("COD_FIL").toInt())));
    const int situacao = cbbSituacao->findData(valor("SITUACAO").toString());
    // This combo has no blank entry, so a value other than S or N gives -1, which leaves it with
    // nothing selected.
    cbbSituacao->setCurrentIndex(situacao);
    mostra(edtEstMin, "EST_MIN");
    mostra(edtEstMax, "EST_MAX");
    mostra(edtVrCompra, "VR_COMPRA");
    mostra(edtLucro, "LUCRO");
    mostra(edtVrVenda, "VR_VENDA");
    mostra(edtDiasEntrega, "DIAS_ENTREGA");
    mostra(edtDiasEstoque, "DIAS_ESTOQUE");
    // The row stores only ids for the hierarchy; the descriptions are looked up through dm_ on
    // each refresh.
    edtDepartamento->setText(
        FiliaisProduto::DescricaoHierarquia(dm_, NivelHierarquia::Departamento, valor("ID_DEPTO")));
    edtSecao->setText(
        FiliaisProduto::DescricaoHierarquia(dm_, NivelHierarquia::Secao, valor("ID_SECAO")));
    edtLocal->setText(
        FiliaisProduto::DescricaoHierarquia(dm_, NivelHierarquia::Local, valor("ID_LOCAL")));
    edtSubCategoria->setText(FiliaisProduto::DescricaoHierarquia(dm_, NivelHierarquia::SubCategoria,
                                                                 valor("ID_SUBCATEGORIA")));
    // The value is trimmed because a padded "B " would not match the item data "B". That example
    // selects index 2, after the blank entry and A.
    cbbGrupoAbc->setCurrentIndex(
        std::max(0, cbbGrupoAbc->findData(valor("GRUPO_ABC").toString().trimmed())));

    // An inactive row is painted red.
    const bool inativa = valor("SITUACAO").toString() == QLatin1String("N");
    wwDataInspector1->setStyleSheet(inativa ? QStringLiteral("QLineEdit, QComboBox { color: red; }")
                                            : QString());

    if (model_) {
        const int linha = model_->currentRow();
        // Makes the grid follow the dataset when the current row changed elsewhere, for example
        // after a row was added. The selection is left alone when it is already on the right row.
        if (linha >= 0 && dbgInfFiliais->currentIndex().row() != linha)
            dbgInfFiliais->setCurrentIndex(
                model_->index(linha, std::max(0, model_->columnOf(QStringLiteral("FILIAL")))));
    }
    atualizando_ = false;
}

// Every path ends in atualizaInspetor, so a value that was not accepted is replaced on screen by
// what the row holds. Without gravar the value stays in the row's open edit, to be posted later.
void ProductBranchesTab::gravaCampo(const QString &campo, const QString &valor, bool gravar)
{
    if (!ativo() || !editando_ || rows_->IsEmpty()) {
        atualizaInspetor();
        return;
    }
    // Edit, the assignment and Post can each send notices; the guard holds back the refreshes
    // until the whole write is done.
    atualizando_ = true;
    try {
        // A row already in edit or insert is used as it is, so several fields can be changed
        // before one post.
        if (rows_->State() == db::DatasetState::Browse)
            rows_->Edit();
        db::Field &field = rows_->FieldByName(campo);
        // Text that is empty or only spaces clears the field, so an erased limit becomes null and
        // not zero.
        if (valor.trimmed().isEmpty())
            field.Clear();
        else
            field.SetAsString(valor);
        if (gravar)
            rows_->Post();
    } catch (const db::AbortError &) {
        // Refused with its message; the row stays in edit.
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    // The guard is released before the refresh, which sets and clears it for itself.
    atualizando_ = false;
    atualizaInspetor();
}

void ProductBranchesTab::btnAdicionarClassMercClick()
{
    if (!ativo())
        return;
    try {
        filiais_.AdicionaFilial();
    } catch (const db::AbortError &) {
        // The row being edited was refused; it stays as it is.
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    atualizaInspetor();
}

// Handles three cases in order: a new unposted row is cancelled, a pending edit is settled first,
// and then the row is deleted through ExcluiFilial.
void ProductBranchesTab::btnRemoverClassMercClick()
{
    if (!ativo() || !editando_)
        return;
    // A new row not posted yet has nothing cached to delete: it is dropped.
    if (rows_->State() == db::DatasetState::Insert) {
        // aposRemocao is not called here, since no stored row was deleted.
        rows_->Cancel();
        atualizaInspetor();
        return;
    }
    try {
        // A refusal here ends the removal and leaves the row in place with its edit.
        rows_->CheckBrowseMode();
    } catch (const db::AbortError &) {
        return;
    }
    // The callback runs only if ExcluiFilial reports a deletion, and it may be left unset.
    if (ExcluiFilial(filiais_, false) && aposRemocao)
        aposRemocao();
    atualizaInspetor();
}

// Only opens the small panel; nothing is cleared until btnOKLimparClick. The code is emptied on
// each opening, so an earlier one is not reused by mistake.
void ProductBranchesTab::btnLimparClassifMercClick()
{
    if (!editando_)
        return;
    edtCodDiv->clear();
    pnlLimparClassifMerc->show();
    edtCodDiv->setFocus();
}

// Reached from the OK button and from Enter in the code field. The panel closes whether or not the
// clearing is accepted, and the refresh then shows the current row's hierarchy as it stands.
void ProductBranchesTab::btnOKLimparClick()
{
    const QString codigo = edtCodDiv->text();
    pnlLimparClassifMerc->hide();
    try {
        filiais_.LimpaClassificacaoFilial(codigo);
    } catch (const db::AbortError &) {
    }
    atualizaInspetor();
}

void ProductBranchesTab::btnCancelarLimparClick()
{
    pnlLimparClassifMerc->hide();
}

// Runs prepare, choose, write and restore in that order. The chooser is asked only if the list was
// reported as Aberta, and EscolheHierarquia is called only if the user chose a row; it takes no
// row argument, so the choice travels as the list's current row.
void ProductBranchesTab::abreLookupHierarquia(NivelHierarquia nivel)
{
    if (!ativo() || !editando_ || rows_->IsEmpty())
        return;
    // Stays set while the dialog is open, so dataset notices in the meantime do not refresh the
    // panel behind it.
    atualizando_ = true;
    try {
        if (filiais_.PreparaListaHierarquia(dm_, nivel) == ListaHierarquia::Aberta) {
            db::Dataset &lista = FiliaisProduto::listaHierarquia(dm_, nivel);
            if (escolheNaLista && escolheNaLista(lista, nivel))
                filiais_.EscolheHierarquia(dm_, nivel);
        }
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
    // Placed after the try block so that the list is restored after a choice, a cancel or a
    // reported Error. It must precede the refresh, which reads the descriptions through the same
    // dm_.
    FiliaisProduto::RestauraListaHierarquia(dm_, nivel);
    atualizando_ = false;
    atualizaInspetor();
}

// Returns true only when the dialog was accepted with a row selected and that row became the
// list's current one.
bool ProductBranchesTab::dialogoPadrao(db::Dataset &lista, NivelHierarquia nivel)
{
    const ColunasLookup colunas = colunasLookup(nivel);
    // The captions are set on the fields before the model is built over them. FindField's result
    // is tested, so a list without the column is accepted.
    if (db::Field *f = lista.FindField(QStringLiteral("DESCRICAO")))
        f->SetDisplayLabel(texto(colunas.titulo));
    if (db::Field *f = lista.FindField(texto(colunas.codigo)))
        f->SetDisplayLabel(QStringLiteral("Código"));
    // The dialog lives on the stack and owns the grid, its model and the buttons, so they all go
    // when the function returns.
    QDialog dialogo(this);
    dialogo.setWindowTitle(texto(colunas.titulo));
    auto *grade = new QTableView(&dialogo);
    grade->setObjectName(QStringLiteral("grdLookup"));
    auto *modelo = new db::DatasetModel(&lista, grade);
    modelo->setReadOnly(true);
    grade->setModel(modelo);
    grade->verticalHeader()->hide();
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setMaximumHeight(209);
    const int descricao = modelo->columnOf(QStringLiteral("DESCRICAO"));
    const int codigo = modelo->columnOf(texto(colunas.codigo));
    for (int coluna = 0; coluna < modelo->columnCount(); ++coluna)
        grade->setColumnHidden(coluna, coluna != descricao && coluna != codigo);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    auto *layout = new QVBoxLayout(&dialogo);
    layout->addWidget(grade);
    layout->addWidget(botoes);
    connect(botoes, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    connect(botoes, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    // A double click on a row counts as choosing it and pressing OK.
    connect(grade, &QTableView::doubleClicked, &dialogo, &QDialog::accept);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    const QModelIndex escolhido = grade->currentIndex();
    // Selecting in this grid is not connected to the dataset, so the chosen row is made current
    // here. OK with nothing selected gives an invalid index and returns false without moving the
    // list.
    return escolhido.isValid() && modelo->setCurrentRow(escolhido.row());
}

} // namespace tarvo::catalogue
