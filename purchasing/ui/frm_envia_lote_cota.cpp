/*
 * Produces a quotation request document by joining three selections: a batch found by the filters,
 * a supplier looked up by code, and the buyer record of the logged-in user. The constructor looks
 * up that buyer first, and a user without one gets the search, supplier and generate controls
 * disabled. Localizar fills lotes_, whose scroll handler opens the items of the current batch for
 * the second grid. CarregaFornecedor fills fornecedor_ and the read-only supplier fields.
 * btnGerarClick then requires both datasets to hold a row, and reads partly from them and partly
 * from the fields on screen.
 */
#include "purchasing/ui/frm_envia_lote_cota.h"

#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/report/ui/report_preview.h"
#include "framework/ui/period_validation.h"
#include "framework/ui/tarvo_application.h"
#include "purchasing/lote_cotacao.h"
#include "purchasing/pedido_compra_regras.h"
#include "purchasing/solicitacao_cotacao_report.h"
#include "purchasing/ui/consultas_compras.h"
#include "receipt/requisicao_textos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace tarvo::purchasing {

namespace {

// Decodes literals as UTF-8, which the accented captions need. Plain ASCII names, such as object
// and column names, can go through QLatin1String instead.
QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// The model is a child of the view and is deleted with it, but it works on the caller's dataset by
// address and does not own it. The grid is for display and row selection only.
QTableView *grade(QWidget *pai, const char *nome, db::Dataset &dados,
                  const QList<db::DatasetModel::Column> &colunas)
{
    auto *view = new QTableView(pai);
    view->setObjectName(QLatin1String(nome));
    auto *modelo = new db::DatasetModel(&dados, view);
    modelo->setColumns(colunas);
    modelo->setReadOnly(true);
    view->setModel(modelo);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->verticalHeader()->setVisible(false);
    view->setMinimumHeight(60);
    return view;
}

QLineEdit *exibe(QWidget *pai, QFormLayout *form, const char *nome, const char *rotulo)
{
    auto *edit = new QLineEdit(pai);
    edit->setObjectName(QLatin1String(nome));
    edit->setReadOnly(true);
    form->addRow(S(rotulo), edit);
    return edit;
}

} // namespace

TfrmEnviaLoteCota::TfrmEnviaLoteCota(db::Database &db, QWidget *parent)
    : TfrmTempNewForm(parent), db_(db), dm_(db), filiais_(db), lotes_(db), fornecedor_(db)
{
    setObjectName(S("frmEnviaLoteCota"));
    setWindowTitle(S(":: Solicitação de Cotação ::"));
    lotes_.setName(S("adodtsLotes"));
    // The two calculated columns are registered before the dataset is ever opened; the grid
    // columns and btnGerarClick refer to them by these names.
    lotes_.addCalculatedText("PRIORIDADE_DESC", 15);
    lotes_.addCalculatedText("STATUS_DESC", 30);
    lotes_.OnCalcFields = [](db::Dataset &d) {
        d.FieldByName(S("PRIORIDADE_DESC"))
            .SetValue(receipt::TextoPrioridade(d.FieldByName(S("PRIORIDADE")).AsString()));
        // Status 0 and 1 have a text; any other number, 2 for instance, leaves the column blank.
        const int status = d.FieldByName(S("STATUS")).AsInteger();
        d.FieldByName(S("STATUS_DESC"))
            .SetValue(status == 0   ? S("AGUARDANDO COTAÇÃO")
                      : status == 1 ? S("COTADO")
                                    : QString());
    };
    // Keeps the item grid in step with the current batch. With no batch there is no row to read a
    // code from, so 0 is passed instead.
    lotes_.AfterScroll = [this](db::Dataset &d) {
        dm_.AbreItensLoteCotacao(d.IsEmpty() ? 0 : d.FieldByName(S("COD_LOTE_COTA")).AsInteger());
    };

    auto *pagina = new QVBoxLayout(body());
    auto *filtros = new QHBoxLayout;
    dblckFilial = new QComboBox(body());
    dblckFilial->setObjectName(S("dblckFilial"));
    dblckFilial->setMinimumWidth(200);
    edtDataInicial = new QLineEdit(body());
    edtDataInicial->setObjectName(S("edtDataInicial"));
    edtDataFinal = new QLineEdit(body());
    edtDataFinal->setObjectName(S("edtDataFinal"));
    for (QLineEdit *d : {edtDataInicial, edtDataFinal}) {
        // The mask keeps its slashes even when nothing is typed, so an untouched field reads as
        // "//" and not as an empty string. Code that reads these fields has to allow for that,
        // which is why they go through ValidaPeriodo and DataDigitada.
        d->setInputMask(S("99/99/99;_"));
        d->setMaximumWidth(80);
    }
    cbbPrioridade = new QComboBox(body());
    cbbPrioridade->setObjectName(S("cbbPrioridade"));
    // The position in this list is the filter value: Localizar passes currentIndex() to the query
    // builder, so choosing "2 - Urgente" sends 2. Reordering or inserting entries would change
    // what is searched.
    cbbPrioridade->addItems(
        {S("0 - Todas"), S("1 - Normal"), S("2 - Urgente"), S("3 - Urgentíssima")});
    btnLocalizar = new QPushButton(S("Localizar"), body());
    btnLocalizar->setObjectName(S("btnLocalizar"));
    // The first entry spells out the pair type so that the brace lists after it can convert to the
    // same type.
    for (auto [rotulo, w] : {std::pair<const char *, QWidget *>{"Filial", dblckFilial},
                             {"Data Inicial", edtDataInicial},
                             {"Data Final", edtDataFinal},
                             {"Prioridade", cbbPrioridade}}) {
        filtros->addWidget(new QLabel(S(rotulo), body()));
        filtros->addWidget(w);
    }
    filtros->addWidget(btnLocalizar);
    filtros->addStretch(1);
    pagina->addLayout(filtros);
    auto *meio = new QHBoxLayout;
    auto *grades = new QVBoxLayout;
    dbgLotes = grade(body(), "dbgLotes", lotes_,
                     {{S("COD_LOTE_COTA"), S("Cód. Lote")},
                      {S("PRIORIDADE_DESC"), S("Prioridade")},
                      {S("STATUS_DESC"), S("Status")},
                      {S("DATA_CADASTRO"), S("Data Cadastro")},
                      {S("USUARIO_CADASTRO"), S("Usuário Cadastro")}});
    grades->addWidget(dbgLotes, 1);
    // The products of the batch chosen above.
    dbgItens = grade(body(), "dbgItens", dm_.adodtsConsLoteCotaItem,
                     {{S("ITEM"), S("Item")},
                      {S("COD_PROD_EXIB"), S("Cód. Prod.")},
                      {S("DESCRICAO"), S("Descrição")},
                      {S("UNID"), S("Unid.")},
                      {S("QTD"), S("Qtd.")}});
    grades->addWidget(dbgItens, 1);
    meio->addLayout(grades, 1);
    montaFornecedor(body());
    meio->addWidget(grbFornecedor);
    pagina->addLayout(meio, 1);
    btnGerar = new QPushButton(S("Gerar"), body());
    btnGerar->setObjectName(S("btnGerar"));
    btnGerar->setToolTip(S("Gerar listagem de itens para cotação"));
    pagina->addWidget(btnGerar, 0, Qt::AlignRight);

    connect(btnLocalizar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { Localizar(); }); });
    connect(btnGerar, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnGerarClick(); }); });

    dm_.AbreFiliaisUsuario(0, filiais_);
    // Each entry shows the branch name and carries COD_DIV as its data, which is what the search
    // uses.
    for (filiais_.First(); !filiais_.Eof(); filiais_.Next())
        dblckFilial->addItem(filiais_.FieldByName(S("FILIAL")).AsString(),
                             filiais_.FieldByName(S("COD_DIV")).AsInteger());
    // Adding the first item to a combo selects it. Clearing the selection makes the user choose a
    // branch, and ValidaFiltrosLote tests for exactly this -1.
    dblckFilial->setCurrentIndex(-1);
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // The buyer row is left open on purpose: btnGerarClick later takes the name, telephone,
    // extension and e-mail from it. Closing or reusing this dataset would break the document.
    dm_.VerificaComprador(db::currentCompany(), user.userCode);
    if (dm_.adodtsVerifComprador.IsEmpty()) {
        MensagemSistema(S("Seu usuário não possui privilégios de comprador!\nOperações do "
                          "formulário serão desabilitadas."),
                        S("E"));
        // The supplier group is disabled as a whole, which also disables the code field and search
        // button inside it.
        for (QWidget *w : std::initializer_list<QWidget *>{btnGerar, grbFornecedor, btnLocalizar})
            w->setEnabled(false);
        actLocalizar->setEnabled(false);
    } else {
        comprador_ = dm_.adodtsVerifComprador.FieldByName(S("COD_COMPRADOR")).AsInteger();
    }
}

TfrmEnviaLoteCota::~TfrmEnviaLoteCota()
{
    // The handler captures this and uses dm_, so it is detached before the members are destroyed;
    // otherwise a scroll raised while lotes_ is torn down could call into a half-destroyed window.
    lotes_.AfterScroll = nullptr;
    // Deleting the window while shown takes the focus from the supplier code after our members
    // are gone: its "left the field" lookup must not run then.
    edtCodForn->blockSignals(true);
}

void TfrmEnviaLoteCota::montaFornecedor(QWidget *pai)
{
    grbFornecedor = new QGroupBox(S("Fornecedor"), pai);
    grbFornecedor->setObjectName(S("grbFornecedor"));
    auto *form = new QFormLayout(grbFornecedor);
    auto *codigo = new QHBoxLayout;
    edtCodForn = new QLineEdit(grbFornecedor);
    edtCodForn->setObjectName(S("edtCodForn"));
    // The pattern accepts digits and also empty text. That matters because editingFinished is
    // emitted only for acceptable input, and leaving the field empty is how CarregaFornecedor
    // comes to open the supplier search.
    edtCodForn->setValidator(
        new QRegularExpressionValidator(QRegularExpression(S("[0-9]*")), edtCodForn));
    btnPesquisaForn = new QPushButton(S("..."), grbFornecedor);
    btnPesquisaForn->setObjectName(S("btnPesquisaForn"));
    btnPesquisaForn->setMaximumWidth(30);
    codigo->addWidget(edtCodForn);
    codigo->addWidget(btnPesquisaForn);
    form->addRow(S("Código"), codigo);
    edtRazaoSocial = exibe(grbFornecedor, form, "edtRazaoSocial", "Razão Social");
    edtFantasia = exibe(grbFornecedor, form, "edtFantasia", "Nome Fantasia");
    edtVendedor = exibe(grbFornecedor, form, "edtVendedor", "Vendedor");
    edtCidade = exibe(grbFornecedor, form, "edtCidade", "Cidade");
    edtEmail = exibe(grbFornecedor, form, "edtEmail", "E-mail");
    edtUF = exibe(grbFornecedor, form, "edtUF", "UF");
    edtCNPJ = exibe(grbFornecedor, form, "edtCNPJ", "CNPJ");
    // Fires on Enter and when the field loses focus, but not on setText, so code that fills in the
    // supplier code must call CarregaFornecedor itself.
    connect(edtCodForn, &QLineEdit::editingFinished, this,
            [this] { ui::guarded([this] { CarregaFornecedor(); }); });
    connect(btnPesquisaForn, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnPesquisaFornClick(); }); });
}

// A missing branch ends the check at once with the focus on the combo; the period is examined only
// after a branch is chosen.
bool TfrmEnviaLoteCota::ValidaFiltrosLote()
{
    if (dblckFilial->currentIndex() < 0) {
        MensagemSistema(S("Informe a filial!"), S("I"));
        dblckFilial->setFocus();
        return false;
    }
    return ValidaPeriodo(edtDataInicial, edtDataFinal, S("N"));
}

void TfrmEnviaLoteCota::Localizar()
{
    if (!ValidaFiltrosLote())
        return;
    // SqlLotesSolicitacao returns the SQL text and fills valores with the values for its
    // placeholders. The two belong together, so the list must go to setParams unchanged and with
    // this same SQL.
    QVariantList valores;
    const QString sql =
        SqlLotesSolicitacao(db::currentCompany(), dblckFilial->currentData().toInt(), comprador_,
                            cbbPrioridade->currentIndex(), DataDigitada(edtDataInicial->text()),
                            DataDigitada(edtDataFinal->text()), valores);
    // The previous result is closed before its SQL and parameters are replaced. If the new search
    // finds nothing, lotes_ stays open but empty, and btnGerarClick refuses to run on it.
    lotes_.Close();
    lotes_.setSql(sql);
    lotes_.setParams(valores);
    lotes_.Open();
    if (lotes_.IsEmpty()) {
        MensagemSistema(S("Não existem lotes para a pesquisa informada!"), S("I"));
        return;
    }
    lotes_.First();
}

// Copies the current supplier to the screen, or blanks all seven fields when the dataset is closed
// or empty. The lambda reads a column only when there is a row, and the CNPJ mask is likewise
// applied only then. These fields are more than display, since btnGerarClick takes most supplier
// data from them.
void TfrmEnviaLoteCota::mostraFornecedor()
{
    const bool tem = fornecedor_.Active() && !fornecedor_.IsEmpty();
    const auto texto = [&](const char *c) {
        return tem ? fornecedor_.FieldByName(QLatin1String(c)).AsString() : QString();
    };
    edtRazaoSocial->setText(texto("RAZAO_SOCIAL"));
    edtFantasia->setText(texto("FANTASIA"));
    edtVendedor->setText(texto("VENDEDOR"));
    edtCidade->setText(texto("CIDADE_NOME"));
    edtEmail->setText(texto("EMAIL"));
    edtUF->setText(texto("UF"));
    edtCNPJ->setText(tem ? MascaraCPFCNPJ(texto("CNPJ")) : QString());
}

void TfrmEnviaLoteCota::CarregaFornecedor()
{
    const QString codigo = edtCodForn->text().trimmed();
    // An empty code opens the search window. If a supplier is picked there, btnPesquisaFornClick
    // writes its code and calls this method again, now with text in the field, so the two calls do
    // not go round in circles.
    if (codigo.isEmpty()) {
        btnPesquisaFornClick();
        return;
    }
    if (codigo == QLatin1String("0")) {
        edtFantasia->clear();
        return;
    }
    fornecedor_.Close();
    // The left join keeps a supplier whose city has no match in TCIDADES; only the city name is
    // then missing. The parameters follow the order of the placeholders, company first and
    // supplier code second.
    fornecedor_.setSql(S("SELECT F.COD_FORN, F.RAZAO_SOCIAL, F.FANTASIA, F.CNPJ, F.VENDEDOR, "
                         "F.EMAIL, F.CIDADE, F.UF, F.TELEFONES, C.DESCRICAO AS CIDADE_NOME FROM "
                         "TFORNECEDOR F LEFT JOIN TCIDADES C ON C.COD_EMP = F.COD_EMP AND "
                         "C.COD_CID = F.CIDADE WHERE F.COD_EMP = ? AND F.COD_FORN = ?"));
    fornecedor_.setParams({db::currentCompany(), codigo.toInt()});
    fornecedor_.Open();
    // Runs before the emptiness test so that an unknown code also wipes the details of the
    // supplier shown before. The emptied dataset then stops btnGerarClick until a valid supplier
    // is loaded.
    mostraFornecedor();
    if (fornecedor_.IsEmpty()) {
        MensagemSistema(S("Fornecedor não cadastrado !"), S("I"));
        edtCodForn->setFocus();
    }
}

void TfrmEnviaLoteCota::btnPesquisaFornClick()
{
    const auto fornecedor = EscolheFornecedor(db_, this, true);
    // Leaving the search without a choice keeps the current code and supplier as they were.
    if (!fornecedor)
        return;
    edtCodForn->setText(QString::number(fornecedor->codigo));
    CarregaFornecedor();
}

// Needs a current batch and a loaded supplier; when either is missing it shows a message, moves
// the focus to the control that supplies it and returns an empty document. The finished document
// is returned whether or not it was previewed, so a caller can pass false and use the result
// without opening a window.
report::Document TfrmEnviaLoteCota::btnGerarClick(bool preview)
{
    if (!lotes_.Active() || lotes_.IsEmpty()) {
        MensagemSistema(S("Nenhum lote de cotação foi encontrado!"), S("I"));
        btnLocalizar->setFocus();
        return {};
    }
    if (!fornecedor_.Active() || fornecedor_.IsEmpty()) {
        MensagemSistema(S("Pesquise um fornecedor!"), S("I"));
        edtCodForn->setFocus();
        return {};
    }
    // This is the row that VerificaComprador opened in the constructor.
    const db::Dataset &c = dm_.adodtsVerifComprador;
    const auto doComprador = [&c](const char *coluna) {
        return c.FieldByName(QLatin1String(coluna)).AsString();
    };
    SolicitacaoCotacao s;
    s.empresa = dblckFilial->currentText();
    s.lote = lotes_.FieldByName(S("COD_LOTE_COTA")).AsInteger();
    s.emissaoLote = lotes_.FieldByName(S("DATA_CADASTRO")).AsDateTime().date();
    // The workstation's clock: the day the request leaves and when it was printed.
    s.impressao = QDateTime::currentDateTime();
    // Taken from the same clock reading as the print time, so the two dates agree even if midnight
    // passes: a reading at 23:59:59 on the 31st gives the 31st for both.
    s.saida = s.impressao.date();
    s.prioridade = lotes_.FieldByName(S("PRIORIDADE_DESC")).AsString();
    s.comprador = doComprador("NOME");
    s.telefoneComprador = doComprador("TELEFONE");
    s.ramal = doComprador("RAMAL");
    s.emailComprador = doComprador("EMAIL");
    s.razaoSocial = edtRazaoSocial->text();
    // Read from the screen field, so the document gets the CNPJ already masked. The telephones
    // come from the dataset instead, because the form has no field for them.
    s.cnpj = edtCNPJ->text();
    s.cidade = edtCidade->text();
    s.uf = edtUF->text();
    s.telefones = fornecedor_.FieldByName(S("TELEFONES")).AsString();
    s.vendedor = edtVendedor->text();
    s.email = edtEmail->text();
    // The items are read by batch number for the document and not taken from the item grid, so the
    // scroll position or state of that grid has no effect on what is printed.
    s.itens = LeItensSolicitacao(db_, db::currentCompany(), s.lote);
    report::Document documento = ImprimeSolicitacaoCotacao(s);
    if (preview)
        report::ShowPreview(documento, windowTitle(), this);
    return documento;
}

} // namespace tarvo::purchasing
