/*
 * Builds the widgets of the price-list window's detail page and ties them to the sales module's
 * datasets. buildDetail lays out the header and the tabs and calls buildItems and buildRanges for
 * two of them. Each dataset has its own route to the screen: the header and the current item go
 * through a DatasetEditorBinder each, the ranges through an editable grid model, and the validity
 * dates through handlers of their own. Signals are connected once the widgets they touch exist,
 * and the handlers run inside ui::guarded. rebindActions points the template's toolbar actions at
 * this class's methods.
 */
#include "pricing/ui/frm_lista_preco2.h"

#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/ry_grid_title_order_controller.h"
#include "framework/ui/tarvo_application.h"
#include "pricing/ui/frm_lista_preco2_shared.h"
#include "sales/tdm_venda.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::pricing {

using namespace lista_preco2;

namespace {

// A width of 0 sets no maximum, so the layout may stretch the field; a positive one is only an
// upper limit in pixels. The object name matters beyond lookup, because the caption labels derive
// their own names from it.
QLineEdit *edit(QWidget *parent, const char *name, int width = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(L(name));
    if (width > 0)
        e->setMaximumWidth(width);
    return e;
}

// Only the look is numeric here: no validator is set, so the field accepts free text. Parsing and
// the two decimals belong to the binder's bindNumber, or to whatever code reads an unbound field
// such as edtPeso.
QLineEdit *numero(QWidget *parent, const char *name)
{
    QLineEdit *e = edit(parent, name, 90);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QCheckBox *check(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QCheckBox(caption, parent);
    b->setObjectName(L(name));
    return b;
}

QComboBox *combo(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(L(name));
    return c;
}

QPushButton *botao(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(L(name));
    return b;
}

// The ranges with a "Vlr. Min" editor: a typed minimum value sets the range's discount.
class FaixasModel : public db::DatasetModel {
public:
    // The callback gets the typed minimum as a plain number, without the row; setData therefore
    // makes the edited row current before it calls.
    FaixasModel(db::Dataset *faixas, std::function<void(double)> minimo, QObject *parent)
        : db::DatasetModel(faixas, parent), minimo_(std::move(minimo))
    {
    }
    // Adds the editable flag to the Vlr_Desc column on top of what the base model grants, but only
    // while the model is not read-only and the dataset can be modified. The other columns keep the
    // base flags unchanged.
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = db::DatasetModel::flags(index);
        if (minimo(index) && !isReadOnly() && dataset() && dataset()->CanModify())
            f |= Qt::ItemIsEditable;
        return f;
    }
    // For Vlr_Desc the typed value is not written to the field here. It goes to the callback,
    // which belongs to the window, and this override emits no dataChanged itself, so the handler
    // that buildRanges connects to that signal is not started from here.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!minimo(index))
            return db::DatasetModel::setData(index, value, role);
        // Repeats the check of flags(), since setData can be called directly without an editor
        // having been opened. Other roles are refused for this column.
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
            return false;
        // The callback works on the dataset's current range. If the dataset will not move to the
        // edited row, the edit is refused before anything is computed, so the minimum cannot land
        // on another range.
        if (index.row() != currentRow() && !setCurrentRow(index.row()))
            return false;
        // An editor may deliver text or a number. Text is trimmed and read by TextoParaValor, with
        // blank text counting as 0, so clearing the cell passes on a minimum of 0 instead of being
        // ignored.
        const double x = value.typeId() == QMetaType::QString
                             ? (value.toString().trimmed().isEmpty()
                                    ? 0.0
                                    : TextoParaValor(value.toString().trimmed()))
                             : value.toDouble();
        minimo_(x);
        return true;
    }

private:
    // Recognises the column by its field name and not by its position, so reordering the columns
    // does not break it. The comparison ignores case, and an invalid index or a column without a
    // field gives false.
    bool minimo(const QModelIndex &index) const
    {
        const db::Field *f = index.isValid() ? fieldAt(index.column()) : nullptr;
        return f && f->FieldName().compare(QLatin1String("Vlr_Desc"), Qt::CaseInsensitive) == 0;
    }
    // Must hold a callable, because setData invokes it without testing for an empty function.
    std::function<void(double)> minimo_;
};

// Accepts only the full day, month and four-digit year: "05/03/2024" gives 5 March 2024 at
// midnight, as Qt turns an invalid time on a valid date into 00:00. Blank text, "5/3/24" or
// "31/02/2024" gives a null QDateTime, so a mistyped date and an emptied one look the same to the
// caller.
QDateTime leData(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QDateTime(d, QTime()) : QDateTime();
}

} // namespace

// Needs tbsDetalhe, venda_ and the database connection in place. Creates the editors first, then
// the tabs with their contents, and binds the header fields last, since each bind call takes the
// finished editor.
void TfrmListaPreco2::buildDetail()
{
    db::Dataset &cab = venda_->adodtsListaPreco;
    binder_ = new ui::DatasetEditorBinder(cab);
    auto *page = new QVBoxLayout(tbsDetalhe);

    auto *grbLista = new QGroupBox(S("Lista de Preço"), tbsDetalhe);
    grbLista->setObjectName(QStringLiteral("grbLista"));
    auto *g = new QGridLayout(grbLista);
    edtCodigo = edit(grbLista, "edtCodigo", 80);
    // The maximum lengths set on the code, description and abbreviation limit typed and pasted
    // text alike.
    edtCodigo->setMaxLength(10);
    edtDescricao = edit(grbLista, "edtDescricao");
    edtDescricao->setMaxLength(40);
    edtAbreviacao = edit(grbLista, "edtAbreviacao", 90);
    edtAbreviacao->setMaxLength(7);
    ckbAtivo = check(grbLista, "ckbAtivo", QStringLiteral("Ativo"));
    edtDtInicio = edit(grbLista, "edtDtInicio", 100);
    edtDtFinal = edit(grbLista, "edtDtFinal", 100);
    for (QLineEdit *e : {edtDtInicio, edtDtFinal})
        e->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    cbbFilial = combo(grbLista, "cbbFilial");
    // The blank first entry carries a null value, so a list can be left without a branch. The
    // other entries show "code - name" but carry only the code, which is the value meant for
    // COD_FIL_PDR.
    cbbFilial->addItem(QString(), QVariant());
    QSqlQuery q = db_.exec(QStringLiteral("SELECT COD_DIV, RAZAO_SOCIAL FROM TDIVISAO WHERE"
                                          " COD_EMP = ? ORDER BY COD_DIV"),
                           {empresa()});
    while (q.next())
        cbbFilial->addItem(q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString(),
                           q.value(0));
    cbbTipoAlteracao = combo(grbLista, "cbbTipoAlteracao");
    // The item data 0 and 1 are the values of TIPO_ALTERACAO. The fieldEdited handler below relies
    // on there being exactly these two.
    cbbTipoAlteracao->addItem(S("Vr.Venda Padrão"), 0);
    cbbTipoAlteracao->addItem(QStringLiteral("Vr.Custo"), 1);
    cbbTipoComissao = combo(grbLista, "cbbTipoComissao");
    cbbTipoComissao->addItem(S("Comissão Fixa"), 0);
    cbbTipoComissao->addItem(QStringLiteral("Faixa de Valor"), 1);
    ckbHabLstPda = check(grbLista, "ckbHabLstPda", QStringLiteral("Hab. Lista p/ todos PDAS"));
    ckbAtualizaProdutos =
        check(grbLista, "ckbAtualizaProdutos", S("Atualização Automática de Produtos"));
    // The two dates and their "de" and "até" labels share one nested row, which spans three grid
    // columns so that they do not widen the code and description columns above.
    auto *periodo = new QHBoxLayout();
    periodo->addWidget(new QLabel(QStringLiteral("de"), grbLista));
    periodo->addWidget(edtDtInicio);
    periodo->addWidget(new QLabel(S("até"), grbLista));
    periodo->addWidget(edtDtFinal);
    periodo->addStretch(1);
    g->addWidget(new QLabel(S("Código"), grbLista), 0, 0);
    g->addWidget(edtCodigo, 0, 1);
    g->addWidget(new QLabel(S("Descrição"), grbLista), 0, 2);
    g->addWidget(edtDescricao, 0, 3);
    g->addWidget(new QLabel(S("Abreviação"), grbLista), 0, 4);
    g->addWidget(edtAbreviacao, 0, 5);
    g->addWidget(ckbAtivo, 0, 6);
    g->addWidget(new QLabel(S("Período de Vigência"), grbLista), 1, 0);
    g->addLayout(periodo, 1, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filial"), grbLista), 1, 4);
    g->addWidget(cbbFilial, 1, 5, 1, 2);
    g->addWidget(new QLabel(S("Tipo de Atualização"), grbLista), 2, 0);
    g->addWidget(cbbTipoAlteracao, 2, 1);
    g->addWidget(new QLabel(S("Tipo de Comissão"), grbLista), 2, 2);
    g->addWidget(cbbTipoComissao, 2, 3, Qt::AlignLeft);
    g->addWidget(ckbHabLstPda, 2, 4, 1, 2);
    g->addWidget(ckbAtualizaProdutos, 2, 6);
    // The description's column takes the spare width when the window grows.
    g->setColumnStretch(3, 1);
    page->addWidget(grbLista);

    auto *grbInc = new QGroupBox(S("Inclusão automática de produtos"), tbsDetalhe);
    grbInc->setObjectName(QStringLiteral("grbInclusao"));
    auto *inc = new QHBoxLayout(grbInc);
    ckbIncAutProd = check(grbInc, "ckbIncAutProd", S("Inclusão automática de produtos"));
    edtReajustePadrao = numero(grbInc, "edtReajustePadrao");
    edtDescontoMaximo = numero(grbInc, "edtDescontoMaximo");
    edtComissao = numero(grbInc, "edtComissao");
    edtComissaoMin = numero(grbInc, "edtComissaoMin");
    edtComissaoMax = numero(grbInc, "edtComissaoMax");
    inc->addWidget(ckbIncAutProd);
    const QList<QPair<QString, QLineEdit *>> padroes{{S("Reajuste Padrão (%)"), edtReajustePadrao},
                                                     {S("Desconto Máximo (%)"), edtDescontoMaximo},
                                                     {S("Comissão (%)"), edtComissao},
                                                     {S("Comissão Min (%)"), edtComissaoMin},
                                                     {S("Comissão Max (%)"), edtComissaoMax}};
    // Each caption over its field, so that the five fit a clerk's screen side by side.
    for (const auto &[rotulo, e] : padroes) {
        auto *label = new QLabel(rotulo, grbInc);
        // The label's name is the field's name plus "Label", so edtComissao gets edtComissaoLabel.
        // Renaming a field renames its label too.
        label->setObjectName(e->objectName() + QStringLiteral("Label"));
        label->setBuddy(e);
        auto *par = new QVBoxLayout();
        par->setSpacing(2);
        par->addWidget(label);
        par->addWidget(e);
        inc->addLayout(par);
    }
    inc->addStretch(1);
    page->addWidget(grbInc);

    pgcProduto = new QTabWidget(tbsDetalhe);
    pgcProduto->setObjectName(QStringLiteral("pgcProduto"));
    tbsProduto = new QWidget(pgcProduto);
    tbsProduto->setObjectName(QStringLiteral("tbsProduto"));
    tbsPromCriterio = new QWidget(pgcProduto);
    tbsPromCriterio->setObjectName(QStringLiteral("tbsPromCriterio"));
    tbsMaisDados = new QWidget(pgcProduto);
    tbsMaisDados->setObjectName(QStringLiteral("tbsMaisDados"));
    pgcProduto->addTab(tbsProduto, QStringLiteral("Produto"));
    pgcProduto->addTab(tbsPromCriterio, S("Prom. Critério Qtd."));
    pgcProduto->addTab(tbsMaisDados, QStringLiteral("Mais Dados - Lista"));
    page->addWidget(pgcProduto, 1);
    buildItems(tbsProduto);
    buildRanges(tbsPromCriterio);
    auto *mais = new QFormLayout(tbsMaisDados);
    mais->addRow(new QLabel(QStringLiteral("( Exclusivo Web Vendedor )"), tbsMaisDados));
    // The weight gets no binding below, so loading and saving it is up to other methods of the
    // window.
    edtPeso = numero(tbsMaisDados, "edtPeso");
    mais->addRow(QStringLiteral("Peso"), edtPeso);
    for (QLineEdit *e : {edtReajustePadrao, edtDescontoMaximo, edtComissao, edtComissaoMin,
                         edtComissaoMax, edtDtInicio, edtDtFinal, edtPeso})
        e->installEventFilter(this);
    // Connected only after the tabs are added and filled: adding the first tab to an empty
    // QTabWidget already emits currentChanged, which would run paginaProduto before the item and
    // range widgets exist.
    connect(pgcProduto, &QTabWidget::currentChanged, this,
            [this] { ui::guarded([this] { paginaProduto(); }); });

    // The two validity dates are absent from these bindings on purpose of format: their text is
    // parsed by leData in the handlers further down. A new header field needs its editor created
    // above and its binding here.
    binder_->bindText(edtCodigo, QStringLiteral("COD_LSTPRC"), true);
    binder_->bindText(edtDescricao, QStringLiteral("DESCRICAO"), true);
    binder_->bindText(edtAbreviacao, QStringLiteral("ABREVIACAO"), true);
    binder_->bindCheck(ckbAtivo, QStringLiteral("ATIVO"));
    binder_->bindCheck(ckbIncAutProd, QStringLiteral("HAB_INC_AUTPROD"));
    binder_->bindNumber(edtReajustePadrao, QStringLiteral("PERCREAJUSTEPADRAO"), 2);
    binder_->bindNumber(edtDescontoMaximo, QStringLiteral("PERCDESCONTOMAXIMO"), 2);
    binder_->bindNumber(edtComissao, QStringLiteral("PERCCOMISSAO"), 2);
    binder_->bindNumber(edtComissaoMin, QStringLiteral("COMISSAO_MIN"), 2);
    binder_->bindNumber(edtComissaoMax, QStringLiteral("COMISSAO_MAX"), 2);
    binder_->bindCheck(ckbHabLstPda, QStringLiteral("HAB_LST_PDA"));
    binder_->bindCheck(ckbAtualizaProdutos, QStringLiteral("ATUALIZA_PRODUTOS"));
    binder_->bindCombo(cbbTipoAlteracao, QStringLiteral("TIPO_ALTERACAO"));
    binder_->bindCombo(cbbFilial, QStringLiteral("COD_FIL_PDR"));
    binder_->bindCombo(cbbTipoComissao, QStringLiteral("TIPO_COMISSAO"));
    // Reacts to edits that change other parts of the page: the automatic inclusion switch, the
    // commission type and the update type. Fields not named here need no follow-up.
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &field) {
        ui::guarded([this, field] {
            if (field == QLatin1String("HAB_INC_AUTPROD"))
                inclusaoAutomatica();
            else if (field == QLatin1String("TIPO_COMISSAO"))
                AjustaCamposComissao();
            else if (field == QLatin1String("TIPO_ALTERACAO") &&
                     venda_->adodtsListaPrecoItem.Active() &&
                     !venda_->adodtsListaPrecoItem.IsEmpty()) {
                // The type of a list with products stays.
                db::Field &tipo = venda_->adodtsListaPreco.FieldByName(field);
                // The new choice is already in the field when this runs, so refusing it means
                // flipping it back: a list of type 0 switched to 1 reads 1 here and returns to 0.
                // This works only while the type has two values; a third would require remembering
                // the previous one.
                tipo.SetValue(tipo.AsInteger() == 0 ? 1 : 0);
                // Brings the combo back in line with the restored field before the message
                // appears, so the clerk does not read the refusal beside the refused choice.
                mostraCabecalho();
                MensagemSistema(S("Não é possível alterar o tipo de atualização da lista\ncom"
                                  " produto(s) vinculado(s)."),
                                QStringLiteral("I"));
            }
        });
    });
    // The validity dates are typed as dd/mm/aaaa.
    for (const auto &[e, campo] :
         {QPair<QLineEdit *, const char *>{edtDtInicio, "DT_VIGENCIA_INICIO"},
          QPair<QLineEdit *, const char *>{edtDtFinal, "DT_VIGENCIA_FINAL"}})
        connect(e, &QLineEdit::editingFinished, this, [this, e = e, campo = campo] {
            ui::guarded([this, e, campo] {
                // Leaving a date field while the list is only being shown must not touch the
                // dataset. During an edit, blank or unreadable text sets the field to a null date,
                // replacing the earlier one.
                if (editando())
                    venda_->adodtsListaPreco.FieldByName(L(campo)).SetValue(leData(e->text()));
            });
        });
    connect(edtCodigo, &QLineEdit::editingFinished, this, [this] {
        ui::guarded([this] {
            // Only a new list is checked. On a stored list the lookup would find the list's own
            // code and report it as a duplicate.
            if (venda_->adodtsListaPreco.State() != db::DatasetState::Insert)
                return;
            // Trimmed first, so a code of spaces counts as empty. An empty code only brings a
            // message, while a duplicate also takes the focus back to the field. Neither case
            // changes the dataset here.
            const QString codigo = edtCodigo->text().trimmed();
            if (codigo.isEmpty()) {
                MensagemSistema(S("Preencha o código da lista de preço."), QStringLiteral("I"));
            } else if (CodigoListaExiste(db_, empresa(), codigo)) {
                MensagemSistema(S("Já existe um código cadastrado na lista de preço"),
                                QStringLiteral("I"));
                edtCodigo->setFocus();
            }
        });
    });
}

// Called by buildDetail with the "Produto" page. Builds the filter row, the editors of the current
// item and the read-only grid, all over adodtsListaPrecoItem; moving in the grid changes which
// item the editors show.
void TfrmListaPreco2::buildItems(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *filtros = new QHBoxLayout();
    cbbClasse = combo(page, "cbbClasse");
    cbbGrupo = combo(page, "cbbGrupo");
    cbbFabricante = combo(page, "cbbFabricante");
    // Each query returns the code first and the description second, and the loop depends on that
    // order. ORDER BY 2 sorts by description, the text the clerk sees.
    const QList<QPair<QComboBox *, const char *>> listas{
        {cbbClasse, "SELECT COD_CLASSES, DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? ORDER BY 2"},
        {cbbGrupo, "SELECT COD_GRUPO, DESCRICAO FROM CE_GRUPOS WHERE COD_EMP = ? ORDER BY 2"},
        {cbbFabricante,
         "SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ? ORDER BY 2"}};
    for (const auto &[c, sql] : listas) {
        // The blank entry with a null value means no filter on that criterion, and it is the
        // initial choice because it is added first.
        c->addItem(QString(), QVariant());
        QSqlQuery q = db_.exec(L(sql), {empresa()});
        while (q.next())
            c->addItem(q.value(1).toString(), q.value(0));
        c->setMinimumWidth(120);
    }
    filtros->addWidget(new QLabel(QStringLiteral("Classe"), page));
    filtros->addWidget(cbbClasse);
    filtros->addWidget(new QLabel(QStringLiteral("Grupo"), page));
    filtros->addWidget(cbbGrupo);
    filtros->addWidget(new QLabel(QStringLiteral("Fabricante"), page));
    filtros->addWidget(cbbFabricante);
    btnFiltrar = botao(page, "btnFiltrar", QStringLiteral("Filtrar"));
    filtros->addWidget(btnFiltrar);
    filtros->addStretch(1);
    btnIncluirItem = botao(page, "btnIncluirItem", QStringLiteral("Incluir Item"));
    btnExcluirItem = botao(page, "btnExcluirItem", QStringLiteral("Excluir Item"));
    btnSalvarItem = botao(page, "btnSalvarItem", QStringLiteral("Salvar item"));
    btnCriar = botao(page, "btnCriar", QStringLiteral("Criar"));
    btnReajuste = botao(page, "btnReajuste", QStringLiteral("Reajustar"));
    btnAtualizar = botao(page, "btnAtualizar", QStringLiteral("Atualizar"));
    layout->addLayout(filtros);

    db::Dataset &itens = venda_->adodtsListaPrecoItem;
    // The items need a binder of their own: COMISSAO_MIN and COMISSAO_MAX exist both in the header
    // and in the item, and the dataset behind the binder decides which one an editor changes.
    itemBinder_ = new ui::DatasetEditorBinder(itens);
    auto *campos = new QGridLayout();
    // The product code is not bound to the dataset below, so text typed here does not reach the
    // item through the binder. The description beside it is display only.
    edtCodProd = edit(page, "edtCodProd", 110);
    edtDescProd = edit(page, "edtDescProd");
    edtDescProd->setReadOnly(true);
    dbeVrCustoAtual = numero(page, "dbeVrCustoAtual");
    dbePercLucro = numero(page, "dbePercLucro");
    dbeVrVenda = numero(page, "dbeVrVenda");
    dbeDescMax = numero(page, "dbeDescMax");
    dbeVlrMin = numero(page, "dbeVlrMin");
    dbeComissao = numero(page, "dbeComissao");
    dbeComissaoMin = numero(page, "dbeComissaoMin");
    dbeComissaoMax = numero(page, "dbeComissaoMax");
    dbeObs = edit(page, "dbeObs", 140);
    dbeObs->setMaxLength(15);
    // The order counts: the first two entries go on the product line, and the rest become columns
    // of the figures in this sequence.
    const QList<QPair<QString, QLineEdit *>> linha{{S("Produto"), edtCodProd},
                                                   {S("Descrição"), edtDescProd},
                                                   {S("Vlr. Padrão"), dbeVrCustoAtual},
                                                   {S("Reaj. (%)"), dbePercLucro},
                                                   {S("Vlr. Venda"), dbeVrVenda},
                                                   {S("Desc. Máx. (%)"), dbeDescMax},
                                                   {S("Vlr.Mín."), dbeVlrMin},
                                                   {S("Comissão"), dbeComissao},
                                                   {S("Comissão Min"), dbeComissaoMin},
                                                   {S("Comissão Max"), dbeComissaoMax},
                                                   {S("Obs."), dbeObs}};
    // The product, its description and the item buttons on one line, the figures under them
    // with their captions above, so that the page fits a clerk's screen.
    auto *produto = new QGridLayout();
    for (int c = 0; c < linha.size(); ++c) {
        auto *label = new QLabel(linha[c].first, page);
        label->setObjectName(linha[c].second->objectName() + QStringLiteral("Label"));
        label->setBuddy(linha[c].second);
        // With 11 entries, c = 0 puts its label in column 0 and its field in column 1, and c = 1
        // uses columns 2 and 3. From c = 2 on, the caption goes in row 0 and the field in row 1 of
        // column c - 2, so the last entry, c = 10, lands in column 8.
        if (c < 2) {
            produto->addWidget(label, 0, 2 * c);
            produto->addWidget(linha[c].second, 0, 2 * c + 1);
        } else {
            campos->addWidget(label, 0, c - 2);
            campos->addWidget(linha[c].second, 1, c - 2, Qt::AlignLeft);
        }
    }
    produto->setColumnStretch(3, 1);
    // 11 - 2 = 9 is the empty column after the last figure. Giving it the stretch keeps the
    // figures together on the left.
    campos->setColumnStretch(int(linha.size()) - 2, 1);
    auto *botoesItem = new QHBoxLayout();
    for (QPushButton *b :
         {btnIncluirItem, btnExcluirItem, btnSalvarItem, btnCriar, btnReajuste, btnAtualizar})
        botoesItem->addWidget(b);
    // Column 4 follows the description field in column 3, which takes the spare width and so
    // pushes the buttons to the right edge.
    produto->addLayout(botoesItem, 0, 4);
    layout->addLayout(produto);
    layout->addLayout(campos);
    itemBinder_->bindDisplay(edtDescProd, QStringLiteral("DESCRICAO_PROD"));
    itemBinder_->bindNumber(dbeVrCustoAtual, QStringLiteral("VR_CUSTO_ATUAL"), 2);
    itemBinder_->bindNumber(dbePercLucro, QStringLiteral("PERC_LUCRO"), 2);
    itemBinder_->bindNumber(dbeVrVenda, QStringLiteral("VR_VENDA"), 2);
    itemBinder_->bindNumber(dbeDescMax, QStringLiteral("DESCONTO_MAXIMO"), 2);
    itemBinder_->bindNumber(dbeVlrMin, QStringLiteral("VLR_MIN"), 2);
    itemBinder_->bindNumber(dbeComissao, QStringLiteral("PER_COMISSAO"), 2);
    itemBinder_->bindNumber(dbeComissaoMin, QStringLiteral("COMISSAO_MIN"), 2);
    itemBinder_->bindNumber(dbeComissaoMax, QStringLiteral("COMISSAO_MAX"), 2);
    itemBinder_->bindText(dbeObs, QStringLiteral("OBS"), true);
    for (QLineEdit *e : {dbePercLucro, dbeVrVenda, dbeDescMax, dbeVlrMin, dbeComissao,
                         dbeComissaoMin, dbeComissaoMax, dbeObs})
        camposItem_ << e;
    // The filter goes on after the list is complete, so a field added to camposItem_ above is
    // watched without another line here.
    for (QObject *o : camposItem_)
        o->installEventFilter(this);
    // These are watched by the same event filter but stay out of camposItem_, so they do not count
    // among the fields whose typing starts an item edit.
    for (QObject *o : std::initializer_list<QObject *>{edtCodProd, dbeVrCustoAtual, btnIncluirItem})
        o->installEventFilter(this);
    // editingFinished comes on Return as well as on leaving the field, so these exit methods must
    // cope with being run while the focus is still in the field.
    connect(dbePercLucro, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbePercLucroExit(); }); });
    connect(dbeVrVenda, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeVrVendaExit(); }); });
    connect(dbeDescMax, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { dbeDescMaxExit(); }); });

    dbgItens = new QTableView(page);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->verticalHeader()->hide();
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Items are changed through the editors above, not in the cells. The view opens no cell
    // editor, and the model is set read-only as well.
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->setWordWrap(false);
    itensModel_ = new db::DatasetModel(&itens, this);
    rotula(itens, itensModel_, colunasItens(false, false));
    itensModel_->setReadOnly(true);
    dbgItens->setModel(itensModel_);
    dbgItens->installEventFilter(this);
    ordemItens_ = new TRyGridTitleOrderController(dbgItens);
    ordemItens_->AddIgnoredFields({QStringLiteral("DESCRICAO_PROD"), QStringLiteral("VR_COMPRA")});
    layout->addWidget(dbgItens, 1);
    // The selection model is created by setModel, so this connection has to follow it. Setting
    // another model on the grid later would replace the selection model and silently drop the
    // handler.
    connect(dbgItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &index) {
                ui::guarded([this, index] {
                    // While an item is being edited the dataset stays on its row, so a click
                    // elsewhere in the grid cannot carry the pending edit to another product.
                    // mostraItem runs in either case, also for an invalid index such as that of an
                    // emptied grid.
                    if (index.isValid() && !itemEditando())
                        itensModel_->setCurrentRow(index.row());
                    mostraItem();
                });
            });

    // Pairs each button with its method, so a new button of this page needs only its creation, a
    // place in a layout and an entry here.
    const QList<QPair<QPushButton *, void (TfrmListaPreco2::*)()>> acoes{
        {btnIncluirItem, &TfrmListaPreco2::btnIncluirItemClick},
        {btnExcluirItem, &TfrmListaPreco2::btnExcluirItemClick},
        {btnSalvarItem, &TfrmListaPreco2::btnSalvarItemClick},
        {btnCriar, &TfrmListaPreco2::btnCriarClick},
        {btnReajuste, &TfrmListaPreco2::btnReajusteClick},
        {btnAtualizar, &TfrmListaPreco2::btnAtualizarClick},
        {btnFiltrar, &TfrmListaPreco2::btnFiltrarClick}};
    // The lambda outlives the loop, so it keeps its own copy of the method pointer through the
    // initialised capture; the names b and acao end with each pass.
    for (const auto &[b, acao] : acoes)
        connect(b, &QPushButton::clicked, this,
                [this, acao = acao] { ui::guarded([this, acao] { (this->*acao)(); }); });
}

// Called by buildDetail with the "Prom. Critério Qtd." page. The grid edits the ranges dataset
// directly, by two paths: a typed minimum goes from FaixasModel to minimoFaixaInformado, and
// changes that the model announces go to faixaEditada.
void TfrmListaPreco2::buildRanges(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    auto *botoes = new QHBoxLayout();
    btnMaisFaixa = botao(page, "btnMaisFaixa", QStringLiteral("+"));
    btnMenosFaixa = botao(page, "btnMenosFaixa", QStringLiteral("-"));
    botoes->addWidget(btnMaisFaixa);
    botoes->addWidget(btnMenosFaixa);
    botoes->addStretch(1);
    layout->addLayout(botoes);
    dbgFaixas = new QTableView(page);
    dbgFaixas->setObjectName(QStringLiteral("dbgFaixas"));
    dbgFaixas->verticalHeader()->hide();
    // The window is the model's parent and so deletes it. The callback captures the window, which
    // therefore outlives the model that calls it.
    faixasModel_ = new FaixasModel(
        &venda_->adodtsLstPrcItmQtd,
        [this](double minimo) { ui::guarded([this, minimo] { minimoFaixaInformado(minimo); }); },
        this);
    rotula(venda_->adodtsLstPrcItmQtd, faixasModel_, colunasFaixas());
    dbgFaixas->setModel(faixasModel_);
    layout->addWidget(dbgFaixas, 1);
    connect(btnMaisFaixa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnMaisFaixaClick(); }); });
    connect(btnMenosFaixa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnMenosFaixaClick(); }); });
    // Leaving a range's readjustment or price recomputes the other one.
    connect(faixasModel_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &from, const QModelIndex &) {
                // Only the first column of the changed block is looked at, so a change announced
                // over several columns is handled as an edit of the leftmost one.
                db::Field *f = faixasModel_->fieldAt(from.column());
                // A column without a field is skipped. The name is copied into the lambda, so the
                // recalculation does not depend on the field pointer.
                if (f)
                    ui::guarded([this, name = f->FieldName()] { faixaEditada(name); });
            });
}

// The class does not declare these methods as overrides, so the template's actions reach them only
// through this rebinding. Another action that needs its own behaviour in this window needs a line
// here too.
void TfrmListaPreco2::rebindActions()
{
    rebindAction(actNovo, &TfrmListaPreco2::actNovoExecute);
    rebindAction(actAlterar, &TfrmListaPreco2::actAlterarExecute);
    rebindAction(actSalvar, &TfrmListaPreco2::actSalvarExecute);
    rebindAction(actCancelar, &TfrmListaPreco2::actCancelarExecute);
    rebindAction(actExcluir, &TfrmListaPreco2::actExcluirExecute);
}

} // namespace tarvo::pricing
