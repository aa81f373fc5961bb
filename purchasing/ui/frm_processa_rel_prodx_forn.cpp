/*
 * Runs the purchase order search that feeds the product and supplier relation for a branch and
 * period. The three radio buttons choose the scope: their handlers enable one code group or none
 * and clear the fields that no longer count. Codes typed or looked up are turned into names for
 * display, while the run reads the code edits again. actGridExecute drives it in a fixed order:
 * validate, confirm, process, then report on the status panel. An exception raised while
 * processing ends as a message and a -1 result.
 */
#include "purchasing/ui/frm_processa_rel_prodx_forn.h"

#include "framework/app/lookup_lists.h"
#include "framework/core/dates.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/frm_temp_actions.h"
#include "framework/ui/lookup_combo_fillers.h"
#include "framework/ui/period_validation.h"
#include "purchasing/relacionamento_prod_forn.h"
#include "purchasing/ui/consultas_compras.h"
#include "stock/product_helpers.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

using namespace Qt::StringLiterals;

QToolButton *botaoPesquisa(QWidget *parent, const QString &nome, const QString &dica)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(u"..."_s);
    b->setToolTip(dica);
    return b;
}

// With leitura true the edit is a display: setText still fills it, but the user cannot type into
// it.
QLineEdit *edit(QWidget *parent, const QString &nome, bool leitura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nome);
    e->setReadOnly(leitura);
    return e;
}

} // namespace

// Widgets are created before any signal is connected, and the form is put in product mode last,
// because that step touches edits of both groups.
TfrmProcessaRelProdxForn::TfrmProcessaRelProdxForn(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db)
{
    setObjectName(u"frmProcessaRelProdxForn"_s);
    setWindowTitle(Caption());
    auto *layout = new QVBoxLayout(body());
    auto *topo = new QFormLayout;
    cbbFilial = new QComboBox(body());
    cbbFilial->setObjectName(u"cbbFilial"_s);
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    PreencheComboFiliais(db_, app::lookupScope(db_, db::currentCompany(), usuario.userCode), false,
                         cbbFilial);
    // Preselecting the first branch gives filial() a number to read; with no branch listed the
    // combo text is empty and filial() returns 0.
    if (cbbFilial->count() > 0)
        cbbFilial->setCurrentIndex(0);
    topo->addRow(u"Filial"_s, cbbFilial);
    auto *periodo = new QHBoxLayout;
    mskDtIni = criaEditData(body(), u"mskDtIni"_s);
    mskDtFim = criaEditData(body(), u"mskDtFim"_s);
    periodo->addWidget(new QLabel(u"Dt. Inicial"_s, body()));
    periodo->addWidget(mskDtIni);
    periodo->addWidget(new QLabel(u"Dt. Final"_s, body()));
    periodo->addWidget(mskDtFim);
    periodo->addStretch();
    topo->addRow(periodo);
    auto *modos = new QHBoxLayout;
    // The three buttons share body() as parent, so Qt keeps them mutually exclusive.
    // ValidaParametros and actGridExecute rely on that when they test one button at a time.
    rdbProduto = new QRadioButton(u"Produto"_s, body());
    rdbFornecedor = new QRadioButton(u"Fornecedor"_s, body());
    rdbAmbos = new QRadioButton(u"Ambos"_s, body());
    rdbProduto->setObjectName(u"rdbProduto"_s);
    rdbFornecedor->setObjectName(u"rdbFornecedor"_s);
    rdbAmbos->setObjectName(u"rdbAmbos"_s);
    for (QRadioButton *r : {rdbProduto, rdbFornecedor, rdbAmbos})
        modos->addWidget(r);
    modos->addStretch();
    topo->addRow(modos);
    layout->addLayout(topo);

    grbProduto = new QGroupBox(u"Produto"_s, body());
    auto *lp = new QHBoxLayout(grbProduto);
    edtCodProd = edit(grbProduto, u"edtCodProd"_s, false);
    btnPesquisaProd = botaoPesquisa(grbProduto, u"btnPesquisaProd"_s, u"Pesquisar Produto"_s);
    edtDescProd = edit(grbProduto, u"edtDescProd"_s, true);
    lp->addWidget(edtCodProd);
    lp->addWidget(btnPesquisaProd);
    lp->addWidget(edtDescProd, 1);
    layout->addWidget(grbProduto);
    grbFornecedor = new QGroupBox(u"Fornecedor"_s, body());
    auto *lf = new QHBoxLayout(grbFornecedor);
    edtCodForn = edit(grbFornecedor, u"edtCodForn"_s, false);
    // The pattern also accepts empty text, so editingFinished is still emitted for an empty edit;
    // the handler below then ignores it.
    edtCodForn->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9]*"_s), edtCodForn));
    btnPesquisaForn = botaoPesquisa(grbFornecedor, u"btnPesquisaForn"_s, u"Pesquisar Fornecedor"_s);
    edtRazaoForn = edit(grbFornecedor, u"edtRazaoForn"_s, true);
    lf->addWidget(edtCodForn);
    lf->addWidget(btnPesquisaForn);
    lf->addWidget(edtRazaoForn, 1);
    layout->addWidget(grbFornecedor);
    layout->addStretch();

    actGrid->setText(u"Processar"_s);
    actGrid->setToolTip(u"Processa Relacionamentos"_s);
    // The action belongs to the base form and is reused as the process button, placed before help.
    // Visibility and enabled state are set here whatever the base left them at.
    tlbButton->insertAction(actAjuda, actGrid);
    actGrid->setVisible(true);
    actGrid->setEnabled(true);
    connect(actGrid, &QAction::triggered, this, [this] { actGridExecute(); });
    connect(rdbProduto, &QRadioButton::clicked, this, [this] { rdbProdutoClick(); });
    connect(rdbFornecedor, &QRadioButton::clicked, this, [this] { rdbFornecedorClick(); });
    connect(rdbAmbos, &QRadioButton::clicked, this, [this] { rdbAmbosClick(); });
    connect(btnPesquisaProd, &QToolButton::clicked, this, [this] { btnPesquisaProdClick(); });
    connect(btnPesquisaForn, &QToolButton::clicked, this, [this] { btnPesquisaFornClick(); });
    // A code typed is checked on leaving it; an empty one waits for the search button.
    connect(edtCodProd, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodProd->text().trimmed().isEmpty())
            CarregaProduto();
    });
    connect(edtCodForn, &QLineEdit::editingFinished, this, [this] {
        if (!edtCodForn->text().trimmed().isEmpty())
            CarregaFornecedor();
    });
    // setChecked does not emit clicked, so the handler is called by hand; without it both groups
    // would start enabled.
    rdbProduto->setChecked(true);
    rdbProdutoClick();
}

// The edits are child widgets, destroyed by the base class after this destructor has run. Losing
// focus during that teardown could emit editingFinished and call a loader on a partly destroyed
// form, so the connections go first. The destructor is defined here because the header only
// forward-declares Tdm_est, which the unique_ptr needs complete.
TfrmProcessaRelProdxForn::~TfrmProcessaRelProdxForn()
{
    edtCodProd->disconnect(this);
    edtCodForn->disconnect(this);
}

QString TfrmProcessaRelProdxForn::Caption()
{
    return u":: Processa Relacionamento Produto x Fornecedor ::"_s;
}

// Takes the text before the first hyphen as the branch number: "12 - Matriz" gives "12 ", trimmed
// and converted to 12. Later hyphens in the name do no harm; text without a leading number gives
// 0.
int TfrmProcessaRelProdxForn::filial() const
{
    return cbbFilial->currentText().section(u'-', 0, 0).trimmed().toInt();
}

void TfrmProcessaRelProdxForn::rdbProdutoClick()
{
    grbProduto->setEnabled(true);
    grbFornecedor->setEnabled(false);
    edtCodForn->clear();
    edtRazaoForn->clear();
}

void TfrmProcessaRelProdxForn::rdbFornecedorClick()
{
    grbProduto->setEnabled(false);
    grbFornecedor->setEnabled(true);
    edtCodProd->clear();
    edtDescProd->clear();
}

// With both groups disabled and their fields empty, neither code check in ValidaParametros
// applies, so just the period is validated.
void TfrmProcessaRelProdxForn::rdbAmbosClick()
{
    grbProduto->setEnabled(false);
    grbFornecedor->setEnabled(false);
    edtCodProd->clear();
    edtDescProd->clear();
    edtCodForn->clear();
    edtRazaoForn->clear();
}

// Resolves the display code to the internal number first, then reads the description with that
// number. An unknown code and a product without a description end the same way: message, focus
// back on the code, false.
bool TfrmProcessaRelProdxForn::CarregaProduto()
{
    const int empresa = db::currentCompany();
    const int interno = ProdutoPorCodigoExibicao(db_, empresa, edtCodProd->text());
    const std::optional<QString> descricao =
        interno > 0 ? app::DescricaoProduto(db_, empresa, interno) : std::nullopt;
    if (!descricao) {
        edtDescProd->clear();
        MensagemSistema(u"Produto não cadastrado!"_s, u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    edtDescProd->setText(*descricao);
    return true;
}

// The old name is cleared before anything is checked, so a failed lookup never leaves another
// supplier's name beside the code.
bool TfrmProcessaRelProdxForn::CarregaFornecedor()
{
    const QString codigo = edtCodForn->text().trimmed();
    edtRazaoForn->clear();
    // Code 0 is accepted without a lookup and leaves the name blank.
    if (codigo == u"0"_s)
        return true;
    const std::optional<app::NomesCadastro> nomes =
        app::NomesFornecedor(db_, db::currentCompany(), codigo.toInt());
    if (!nomes) {
        MensagemSistema(u"Fornecedor não cadastrado !"_s, u"I"_s);
        edtCodForn->setFocus();
        return false;
    }
    edtRazaoForn->setText(nomes->razaoSocial);
    return true;
}

void TfrmProcessaRelProdxForn::btnPesquisaProdClick()
{
    // A cancelled lookup changes nothing. setText does not emit editingFinished, so the
    // description is filled from the chosen product directly and CarregaProduto is not needed.
    if (const auto produto = EscolheProduto(db_, estoque_, this)) {
        edtCodProd->setText(
            stock::RetornaCodigoProdutoExibicao(db_, db::currentCompany(), produto->codigo));
        edtDescProd->setText(produto->descricao);
    }
}

void TfrmProcessaRelProdxForn::btnPesquisaFornClick()
{
    if (const auto fornecedor = EscolheFornecedor(db_, this)) {
        edtCodForn->setText(QString::number(fornecedor->codigo));
        edtRazaoForn->setText(fornecedor->razaoSocial);
    }
}

// Checks just the code that the selected mode uses, then the period. It tests for presence, not
// for existence in the register, which is the loaders' work.
bool TfrmProcessaRelProdxForn::ValidaParametros()
{
    if (rdbProduto->isChecked() && edtCodProd->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o produto!"_s, u"I"_s);
        edtCodProd->setFocus();
        return false;
    }
    if (rdbFornecedor->isChecked() && edtCodForn->text().trimmed().isEmpty()) {
        MensagemSistema(u"Informe o fornecedor!"_s, u"I"_s);
        edtCodForn->setFocus();
        return false;
    }
    return ValidaPeriodo(mskDtIni, mskDtFim, u"S"_s);
}

// Returns the number inserted, 0 when the search finds no pairs, and -1 for invalid input, a
// declined confirmation or an exception.
int TfrmProcessaRelProdxForn::actGridExecute()
{
    stbPainel0->clear();
    if (!ValidaParametros())
        return -1;
    if (!ConfirmacaoSistema(u"Todos os relacionamentos já cadastrados serão mantidos.\n"
                            "Esta operação poderá levar alguns minutos, de acordo com\n"
                            "a pesquisa realizada. Confirma operação?"_s,
                            u"N"_s))
        return -1;
    const int empresa = db::currentCompany();
    const QDate inicio = lerDataBR(mskDtIni->text()).value_or(QDate());
    const QDate fim = lerDataBR(mskDtFim->text()).value_or(QDate());
    int inseridos = 0;
    try {
        // Both scopes open means a separate routine that searches and inserts by itself; the other
        // modes fetch the pairs here and merge them afterwards.
        if (rdbAmbos->isChecked()) {
            stbPainel0->setText(u"Aguarde..."_s);
            inseridos = ProcessaTodosFornecedores(db_, empresa, filial(), inicio, fim);
        } else {
            const bool porProduto = rdbProduto->isChecked();
            // The side not being filtered is passed as zero. Product mode sends supplier 0 and the
            // typed display code, not the internal number; supplier mode sends, for example, 45
            // and the text "0".
            const db::RowSet pares = SP_ERP_CONS_RELACIONAMENTO_PRODXFORN(
                db_, empresa, filial(), inicio, fim,
                porProduto ? 0 : edtCodForn->text().trimmed().toInt(),
                porProduto ? edtCodProd->text().trimmed() : u"0"_s);
            if (pares.isEmpty()) {
                MensagemSistema(u"Pesquisa não retornou valores para processamento!\n"
                                "Verifique os parâmetros de pesquisa se necessário."_s,
                                u"I"_s);
                return 0;
            }
            stbPainel0->setText(u"Aguarde..."_s);
            inseridos = MesclaRelacionamentos(db_, pares);
        }
    } catch (const std::exception &e) {
        // Removes the waiting text, which would otherwise stay on the panel after the error
        // message.
        stbPainel0->clear();
        MensagemSistema(errorMessage(e), u"E"_s);
        return -1;
    }
    stbPainel0->setText(u"Processamento concluído..."_s);
    return inseridos;
}

} // namespace tarvo::purchasing
