/*
 * Builds the commercial tab over the window's product dataset and a read-only panel of average
 * costs. On the tab a DatasetEditorBinder carries bound values between widgets and fields. Leaving
 * a price, supplier or container edit, or clicking a situation radio, runs a rule function from
 * the catalogue, and binder_->load() then shows what the rule wrote. The tab also remembers the
 * price texts as last shown, which go to the price rule at the next exit. In the panel a summary
 * grid drives a detail grid: activating a summary row moves the dataset to it and opens the detail
 * for that record.
 */
#include "catalogue/ui/product_commercial_tab.h"

#include "catalogue/product_picture.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "stock/product_helpers.h"
#include "stock/ui/f_cons_forn.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::catalogue {

namespace {

// The object name repeats the member name, so the widget can be found with findChild.
// QLatin1String reads one byte per character, so names passed here must stay plain ASCII.
QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QLabel *label(const QString &text, QWidget *parent, const char *name)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Runs a handler body and turns an Error into a message box, so it does not escape into Qt's event
// loop. Whatever follows the throwing call inside f is skipped, while code after reportErrors
// still runs. Exceptions that are not an Error pass through.
template <typename F> void reportErrors(F &&f)
{
    try {
        f();
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
    }
}

} // namespace

ProductCommercialTab::ProductCommercialTab(db::Database &db, db::Dataset &produto, QWidget *parent)
    : QWidget(parent), db_(db), produto_(produto)
{
    lblVrCompra = label(QStringLiteral("* Valor de Compra"), this, "lblVrCompra");
    dbeVrCompra = edit(this, "dbeVrCompra");
    // The 0 matches the initial tipoCalculo_. AjustaCamposPrecoPorFilial replaces the caption once
    // the real calculation type is known.
    lblPercLucro = label(LegendaMargemProduto(0), this, "lblPercLucro");
    dbePercLucro = edit(this, "dbePercLucro");
    lblComissao = label(QStringLiteral("* Comissão %"), this, "lblComissao");
    dbeComissao = edit(this, "dbeComissao");
    dbeComissao->setToolTip(
        QStringLiteral(":: Comiss.Vendedor < Comiss.Produto = Comiss.Vendedor ::"));
    lblVrVenda = label(QStringLiteral("* Valor de Venda"), this, "lblVrVenda");
    dbeVrVenda = edit(this, "dbeVrVenda");

    wwrdgSituacao = new QGroupBox(QStringLiteral("Situação"), this);
    wwrdgSituacao->setObjectName(QStringLiteral("wwrdgSituacao"));
    rbAtivo = new QRadioButton(QStringLiteral("Ativo"), wwrdgSituacao);
    rbAtivo->setObjectName(QStringLiteral("rbAtivo"));
    rbInativo = new QRadioButton(QStringLiteral("Inativo"), wwrdgSituacao);
    rbInativo->setObjectName(QStringLiteral("rbInativo"));
    auto *situacaoLayout = new QHBoxLayout(wwrdgSituacao);
    situacaoLayout->addWidget(rbAtivo);
    situacaoLayout->addWidget(rbInativo);
    dbeDtDesativacao = edit(this, "dbeDtDesativacao");
    // Both inactivation edits are disabled because the situation rule fills their fields, not the
    // user. They are bound for display only further down.
    dbeDtDesativacao->setEnabled(false);
    dbeUsuarioInativacao = edit(this, "dbeUsuarioInativacao");
    dbeUsuarioInativacao->setEnabled(false);

    dbeCodForn = edit(this, "dbeCodForn");
    edtFantasiaForn = edit(this, "edtFantasiaForn");
    edtFantasiaForn->setReadOnly(true);
    actPesquisaForn = new QAction(QStringLiteral("Pesquisar Fornecedor"), this);
    actPesquisaForn->setObjectName(QStringLiteral("actPesquisaForn"));
    btnPesquisaForn = new QPushButton(QStringLiteral("..."), this);
    btnPesquisaForn->setObjectName(QStringLiteral("btnPesquisaForn"));
    btnPesquisaForn->setToolTip(actPesquisaForn->text());

    gbVasilhame = new QGroupBox(QStringLiteral("Produto vasilhame"), this);
    gbVasilhame->setObjectName(QStringLiteral("gbVasilhame"));
    dbeCodVasilhame = edit(gbVasilhame, "dbeCodVasilhame");
    edtDescVasilhame = edit(gbVasilhame, "edtDescVasilhame");
    edtDescVasilhame->setReadOnly(true);
    actPesqProdVasilhame = new QAction(QStringLiteral("Pesquisar Produto"), this);
    actPesqProdVasilhame->setObjectName(QStringLiteral("actPesqProdVasilhame"));
    btnPesqProdVasilhame = new QPushButton(QStringLiteral("..."), gbVasilhame);
    btnPesqProdVasilhame->setObjectName(QStringLiteral("btnPesqProdVasilhame"));
    auto *vasilhameLayout = new QHBoxLayout(gbVasilhame);
    vasilhameLayout->addWidget(dbeCodVasilhame);
    vasilhameLayout->addWidget(btnPesqProdVasilhame);
    vasilhameLayout->addWidget(edtDescVasilhame, 1);
    // Starts hidden; AtualizaVasilhame decides from the container rule whether the group appears.
    gbVasilhame->hide();

    auto *grid = new QGridLayout;
    grid->addWidget(lblVrCompra, 0, 0);
    grid->addWidget(dbeVrCompra, 0, 1);
    grid->addWidget(lblPercLucro, 1, 0);
    grid->addWidget(dbePercLucro, 1, 1);
    grid->addWidget(lblComissao, 2, 0);
    grid->addWidget(dbeComissao, 2, 1);
    grid->addWidget(lblVrVenda, 3, 0);
    grid->addWidget(dbeVrVenda, 3, 1);
    grid->addWidget(wwrdgSituacao, 0, 2, 2, 2);
    grid->addWidget(label(QStringLiteral("Data de inativação"), this, "lblDtDesativacao"), 2, 2);
    grid->addWidget(dbeDtDesativacao, 2, 3);
    grid->addWidget(label(QStringLiteral("Usuário "), this, "lblUsuarioInativacao"), 3, 2);
    grid->addWidget(dbeUsuarioInativacao, 3, 3);
    grid->addWidget(label(QStringLiteral("Fornecedor\nPadrão"), this, "lblCodForn"), 4, 0);
    auto *fornecedor = new QHBoxLayout;
    fornecedor->addWidget(dbeCodForn);
    fornecedor->addWidget(btnPesquisaForn);
    fornecedor->addWidget(edtFantasiaForn, 1);
    grid->addLayout(fornecedor, 4, 1, 1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(gbVasilhame);
    layout->addStretch();

    // The edits must exist before they are bound, and the bindings before load() can fill them.
    // edtFantasiaForn and edtDescVasilhame get no binding, so load() never refreshes them and the
    // handlers set their text themselves.
    binder_ = new ui::DatasetEditorBinder(produto_, this);
    binder_->bindNumber(dbeVrCompra, QStringLiteral("VR_COMPRA"), 4);
    binder_->bindNumber(dbePercLucro, QStringLiteral("LUCRO"), 2);
    binder_->bindNumber(dbeComissao, QStringLiteral("COMISSAO"), 2);
    binder_->bindNumber(dbeVrVenda, QStringLiteral("VR_VENDA"), 3);
    // The situation is stored in INC_ICM: "S" checks Ativo and "N" checks Inativo. The same field
    // name is the key aplicaPermissoes uses to lock the pair.
    binder_->bindRadios({{rbAtivo, QStringLiteral("S")}, {rbInativo, QStringLiteral("N")}},
                        QStringLiteral("INC_ICM"));
    binder_->bindDisplay(dbeDtDesativacao, QStringLiteral("DT_DESATIVACAO"));
    binder_->bindDisplay(dbeUsuarioInativacao, QStringLiteral("USUARIO_INATIVACAO"));
    binder_->bindNumber(dbeCodForn, QStringLiteral("COD_FORN"), 0);
    binder_->bindNumber(dbeCodVasilhame, QStringLiteral("COD_PROD_VASILHAME"), 0);
    binder_->load();

    // editingFinished also fires on Enter, even when the text is unchanged, so the exit handlers
    // have to cope with being run again on the same value.
    connect(dbeVrCompra, &QLineEdit::editingFinished, this, &ProductCommercialTab::dbeVrCompraExit);
    connect(dbePercLucro, &QLineEdit::editingFinished, this,
            &ProductCommercialTab::dbePercLucroExit);
    connect(dbeVrVenda, &QLineEdit::editingFinished, this, &ProductCommercialTab::dbeVrVendaExit);
    // clicked comes from the user and not from setChecked, so a reload that sets the radios does
    // not run the situation rule again.
    connect(rbAtivo, &QRadioButton::clicked, this,
            [this] { wwrdgSituacaoChange(QStringLiteral("S")); });
    connect(rbInativo, &QRadioButton::clicked, this,
            [this] { wwrdgSituacaoChange(QStringLiteral("N")); });
    // The bool result serves direct callers; for the signal it is dropped.
    connect(dbeCodForn, &QLineEdit::editingFinished, this, [this] { dbeCodFornExit(); });
    connect(actPesquisaForn, &QAction::triggered, this,
            &ProductCommercialTab::actPesquisaFornExecute);
    // The button goes through the action, so both share one handler, and disabling the action also
    // silences the button.
    connect(btnPesquisaForn, &QPushButton::clicked, actPesquisaForn, &QAction::trigger);
    connect(dbeCodVasilhame, &QLineEdit::editingFinished, this,
            &ProductCommercialTab::dbeCodVasilhameExit);
    connect(actPesqProdVasilhame, &QAction::triggered, this,
            &ProductCommercialTab::actPesqProdVasilhameExecute);
    connect(btnPesqProdVasilhame, &QPushButton::clicked, actPesqProdVasilhame, &QAction::trigger);
}

ProductCommercialTab::~ProductCommercialTab()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

// True only in Insert or Edit, the states in which the lookups may write to the product. Any other
// state makes them return without touching a field.
bool ProductCommercialTab::editando() const
{
    return produto_.State() == db::DatasetState::Insert ||
           produto_.State() == db::DatasetState::Edit;
}

void ProductCommercialTab::AjustaCamposPrecoPorFilial(bool custoPorFilial, int tipoCalculo)
{
    // Kept even when the price edits are hidden, because saidaPreco passes it to the price rule at
    // each exit.
    tipoCalculo_ = tipoCalculo;
    for (QWidget *w : std::initializer_list<QWidget *>{lblVrCompra, dbeVrCompra, lblPercLucro,
                                                       dbePercLucro, lblVrVenda, dbeVrVenda})
        w->setVisible(!custoPorFilial);
    // With the price rows hidden the commission is the first thing of its column, at the left.
    if (!custoPorFilial)
        lblPercLucro->setText(LegendaMargemProduto(tipoCalculo));
}

void ProductCommercialTab::aplicaPermissoes(const PermissoesProduto &permissoes)
{
    // Locks by field name, so it affects the radio pair bound to INC_ICM. The name must stay equal
    // to the one given to bindRadios. The lock is the negated permission: alteraSituacao false
    // gives locked true.
    binder_->setLocked(QStringLiteral("INC_ICM"), !permissoes.alteraSituacao);
}

// Takes the texts from the edits and not from the fields, so the record must already be loaded
// into them when this is called.
void ProductCommercialTab::iniciaAlteracao()
{
    textosPreco.iniciaAlteracao(dbeVrCompra->text(), dbePercLucro->text(), dbeVrVenda->text());
}

void ProductCommercialTab::limpaEstado()
{
    textosPreco.limpa();
    situacaoAlterada = false;
    // Cleared by hand because the name has no binding and would otherwise stay from the previous
    // product.
    edtFantasiaForn->clear();
}

void ProductCommercialTab::lembraTextos()
{
    textosPreco.atualiza(dbeVrCompra->text(), dbePercLucro->text(), dbeVrVenda->text());
}

// Shared path of the three price exits. The rule gets the text just left, the remembered texts and
// the calculation type, and answers true when the edits must be reloaded. For example, leaving
// dbeVrVenda passes CampoPreco::VrVenda with that edit's text; on true, all bound edits are read
// again from produto_.
void ProductCommercialTab::saidaPreco(CampoPreco campo, QLineEdit *edit)
{
    reportErrors([&] {
        if (SaidaCampoPreco(produto_, campo, edit->text(), textosPreco, tipoCalculo_))
            binder_->load();
        // Comes after the reload so that the remembered texts are those now on screen, including
        // recalculated ones. If the rule throws an Error this is skipped and the earlier texts
        // stay remembered.
        lembraTextos();
    });
}

void ProductCommercialTab::dbeVrCompraExit()
{
    saidaPreco(CampoPreco::VrCompra, dbeVrCompra);
}

void ProductCommercialTab::dbePercLucroExit()
{
    saidaPreco(CampoPreco::Lucro, dbePercLucro);
}

void ProductCommercialTab::dbeVrVendaExit()
{
    saidaPreco(CampoPreco::VrVenda, dbeVrVenda);
}

// Receives "S" or "N" from the radios. Only when the rule reports a change is the mark set for the
// save and the form reloaded, which brings up the inactivation date and user. hoje is called at
// each change without a check, so it must hold a function.
void ProductCommercialTab::wwrdgSituacaoChange(const QString &situacao)
{
    reportErrors([&] {
        if (AplicaMudancaSituacao(produto_, situacao, hoje(), apelido)) {
            situacaoAlterada = true;
            binder_->load();
        }
    });
}

// Checks the supplier code as typed, not the field value. With the product dataset closed there is
// nothing to check and it returns true.
bool ProductCommercialTab::dbeCodFornExit()
{
    bool ok = true;
    reportErrors([&] {
        if (!produto_.Active())
            return;
        QString fantasia, recusa;
        ok = ValidaFornecedorPadrao(db_, empresa, dbeCodForn->text(), fantasia, recusa);
        // Set before the outcome is looked at, so the name shown always belongs to this check and
        // not to an earlier code.
        edtFantasiaForn->setText(fantasia);
        // The message and the result are tested separately: the text decides whether a box
        // appears, ok decides whether focus goes back.
        if (!recusa.isEmpty())
            MensagemSistema(recusa, QStringLiteral("I"));
        if (!ok)
            dbeCodForn->setFocus();
    });
    return ok;
}

void ProductCommercialTab::actPesquisaFornExecute()
{
    // Checked before the window opens: without an editable record the chosen code could not be
    // stored, and without the shared dataset there is nothing to look up.
    if (!editando() || !fornecedores)
        return;
    reportErrors([&] {
        stock::TF_consForn consulta(*fornecedores, window());
        // This inner catch covers only the lookup window. After its message the code below still
        // runs and looks at where the supplier dataset stands.
        try {
            if (executaConsultaFornecedor)
                executaConsultaFornecedor(consulta);
            else
                consulta.exec();
        } catch (const Error &e) {
            MensagemSistema(e.message(), QStringLiteral("E"));
        }
        // The choice is read from the current record of fornecedores, not from a result of the
        // window. A closed or empty dataset therefore means that nothing is taken.
        if (!fornecedores->Active() || fornecedores->IsEmpty())
            return;
        produto_.FieldByName(QStringLiteral("COD_FORN"))
            .SetValue(fornecedores->FieldByName(QStringLiteral("COD_FORN")).Value());
        // The name comes straight from the supplier record, because writing COD_FORN does not run
        // dbeCodFornExit. load() then shows the new code in dbeCodForn.
        edtFantasiaForn->setText(
            fornecedores->FieldByName(QStringLiteral("FANTASIA")).AsString().trimmed());
        binder_->load();
    });
}

void ProductCommercialTab::AtualizaVasilhame()
{
    reportErrors([&] {
        if (!produto_.Active())
            return;
        // The catalogue:: prefix is required: inside the class the plain name finds this member,
        // which hides the free function. The rule works on the text in the edit, so a code written
        // to the dataset must be loaded into the edit first.
        const EstadoVasilhame estado =
            catalogue::AtualizaVasilhame(db_, produto_, empresa, dbeCodVasilhame->text());
        gbVasilhame->setVisible(estado.caixaVisivel);
        edtDescVasilhame->setText(estado.descricao);
        binder_->load();
        // Last on purpose: the edit can take focus only once its group has been made visible.
        if (estado.focaCodigo)
            dbeCodVasilhame->setFocus();
    });
}

void ProductCommercialTab::dbeCodVasilhameExit()
{
    AtualizaVasilhame();
}

void ProductCommercialTab::actPesqProdVasilhameExecute()
{
    if (!consultaProdutoVasilhame) {
        MensagemSistema(QStringLiteral("Rotina ainda não disponível"), QStringLiteral("I"));
        return;
    }
    // The lookup opens whatever the dataset state; the check below decides whether its result is
    // used. It runs outside reportErrors, so an Error thrown by it goes to the caller.
    const int codigo = consultaProdutoVasilhame();
    if (codigo == 0 || !editando())
        return;
    reportErrors([&] {
        produto_.FieldByName(QStringLiteral("COD_PROD_VASILHAME")).SetAsInteger(codigo);
        // Needed before AtualizaVasilhame, which reads the edit. With codigo 57, the field gets
        // 57, load() shows it, and the rule then judges that code instead of the previous text.
        binder_->load();
    });
    AtualizaVasilhame();
}

// --- Average cost.

ProductAverageCostPanel::ProductAverageCostPanel(db::Database &db, QWidget *parent)
    : QWidget(parent), cdsCustoMedio(&db, db::Dataset::Kind::Client), adodtsCustoMedioDetalhe(db),
      db_(db)
{
    cdsCustoMedio.setName(QStringLiteral("cdsCustoMedio"));
    adodtsCustoMedioDetalhe.setName(QStringLiteral("adodtsCustoMedioDetalhe"));
    // Must run before the labels and hidden columns below, which look up fields of this dataset by
    // name.
    preparaResumoCustoMedio(cdsCustoMedio);
    const auto rotulos = [](db::Dataset &d) {
        const std::pair<const char *, const char *> labels[] = {{"FILIAL", "Filial"},
                                                                {"MES_ANO", "Mês/Ano"},
                                                                {"SALDO_QTD", "Saldo Quantidade"},
                                                                {"SALDO_VALOR", "Saldo Valor"},
                                                                {"CUSTO_MEDIO", "Custo Médio"},
                                                                {"USUARIO", "Usuário"},
                                                                {"DATA_HORA", "Data/Hora"}};
        // Fields the dataset lacks are skipped. The captions are converted from UTF-8 because of
        // accented letters such as those in "Mês/Ano"; the field names are plain ASCII.
        for (const auto &[field, text] : labels)
            if (db::Field *f = d.FindField(QLatin1String(field)))
                f->SetDisplayLabel(QString::fromUtf8(text));
    };
    rotulos(cdsCustoMedio);
    // The key fields stay in the dataset for opening the detail and are only kept out of the grid.
    for (const char *hidden : {"COD_EMP", "COD_DIV", "COD_PROD"})
        cdsCustoMedio.FieldByName(QLatin1String(hidden)).SetVisible(false);
    cdsCustoMedio.FieldByName(QStringLiteral("EXPAND")).SetDisplayLabel(QStringLiteral(" "));

    gbCustoMedio =
        new QGroupBox(QStringLiteral("Custo Médio - Últimos 12 meses (apenas informativo)"), this);
    gbCustoMedio->setObjectName(QStringLiteral("gbCustoMedio"));
    wwdbgCustoMedio = new QTableView(gbCustoMedio);
    wwdbgCustoMedio->setObjectName(QStringLiteral("wwdbgCustoMedio"));
    wwdbgCustoMedioDetalhe = new QTableView(gbCustoMedio);
    wwdbgCustoMedioDetalhe->setObjectName(QStringLiteral("wwdbgCustoMedioDetalhe"));
    resumoModel_ = new db::DatasetModel(&cdsCustoMedio, this);
    resumoModel_->setReadOnly(true);
    wwdbgCustoMedio->setModel(resumoModel_);
    detalheModel_ = new db::DatasetModel(&adodtsCustoMedioDetalhe, this);
    detalheModel_->setReadOnly(true);
    wwdbgCustoMedioDetalhe->setModel(detalheModel_);
    for (QTableView *grid : {wwdbgCustoMedio, wwdbgCustoMedioDetalhe}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    }
    auto *inner = new QVBoxLayout(gbCustoMedio);
    inner->addWidget(wwdbgCustoMedio);
    inner->addWidget(wwdbgCustoMedioDetalhe);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gbCustoMedio);

    // The expand button of a row: double click or Enter on the summary.
    connect(wwdbgCustoMedio, &QTableView::activated, this, [this](const QModelIndex &index) {
        // The dataset must stand on the activated row first, since the expansion works on its
        // current record.
        resumoModel_->setCurrentRow(index.row());
        wwexpCustoMedioBeforeExpand();
    });
}

void ProductAverageCostPanel::CarregaCustoMedioFiliais(int empresa, int produto)
{
    // Closed first, so the detail grid does not go on showing months of the previous product under
    // the new summary.
    adodtsCustoMedioDetalhe.Close();
    gbCustoMedio->setTitle(
        catalogue::CarregaCustoMedioFiliais(db_, cdsCustoMedio, empresa, produto));
}

void ProductAverageCostPanel::wwexpCustoMedioBeforeExpand()
{
    if (const QString falha = AbreCustoMedioUltimosMeses(cdsCustoMedio, adodtsCustoMedioDetalhe);
        !falha.isEmpty())
        MensagemSistema(falha, QStringLiteral("E"));
    // Tested separately from the message above, because the captions can be set only on an open
    // detail.
    if (!adodtsCustoMedioDetalhe.Active())
        return;
    // Set again after each opening, since the constructor gives this dataset no field structure to
    // label. "FILIAL" is left out, as the detail covers a single branch.
    const std::pair<const char *, const char *> labels[] = {
        {"MES_ANO", "Mês/Ano"},         {"SALDO_QTD", "Saldo Quantidade"},
        {"SALDO_VALOR", "Saldo Valor"}, {"CUSTO_MEDIO", "Custo Médio"},
        {"USUARIO", "Usuário"},         {"DATA_HORA", "Data/Hora"}};
    for (const auto &[field, text] : labels)
        if (db::Field *f = adodtsCustoMedioDetalhe.FindField(QLatin1String(field)))
            f->SetDisplayLabel(QString::fromUtf8(text));
}

} // namespace tarvo::catalogue
