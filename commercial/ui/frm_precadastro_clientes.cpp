/*
 * Shows the customers pre-registered on handhelds and lets the user authorize or refuse them.
 * Searches rebuild the SQL of the base form's dataset, and the record, address and action controls
 * all read the current row through texto(). Saving runs ValidaAutorizacao first and then the base
 * save, whose depoisDeGravar step turns an authorized row into a customer. Only after that does
 * abreCliente open the new customer, with a callback that can undo the approval. aprovando_ and
 * codigoAprovado_ carry the state between these steps and are meaningful just during one save.
 */
#include "commercial/ui/frm_precadastro_clientes.h"

#include "commercial/pre_cadastro.h"
#include "commercial/ui/frm_substitui_vendas.h"
#include "framework/app/address_lookups.h"
#include "framework/app/geolocalizador.h"
#include "framework/core/app_home.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/core/registry_store.h"
#include "framework/db/database.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/text_collation.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/grid_modal_helpers.h"
#include "framework/ui/tarvo_application.h"
#include "sales/ui/frm_cliente_cadastro.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>

namespace tarvo::commercial {

namespace {

// Holds the replaceable way of showing a modal window. The static is created at the first call and
// shared by all instances of the form in the process.
TfrmPreCadastroClientes::Exibe &exibeModal()
{
    static TfrmPreCadastroClientes::Exibe exibe;
    return exibe;
}

// The same arrangement for opening addresses: one shared function, empty until setNavegador is
// called.
TfrmPreCadastroClientes::Navegador &navegador()
{
    static TfrmPreCadastroClientes::Navegador abre;
    return abre;
}

// Shows a window through the installed function, or through the highlighted modal display if none
// is installed. In the second case the call with "S" is followed by one with "N" and no window,
// and the two belong together.
void exibe(QWidget &window)
{
    if (exibeModal()) {
        exibeModal()(window);
        return;
    }
    ui::ExibeFormModalComDestaque(&window, QStringLiteral("S"));
    ui::ExibeFormModalComDestaque(nullptr, QStringLiteral("N"));
}

// A failure of the approval inside the save: the save's transaction rolls it all back.
class FalhaAprovacao : public Error {
public:
    using Error::Error;
};

// Draws each list row in the colour of its decision.
class CorDecisao : public QStyledItemDelegate {
public:
    // Keeps a reference to the form, so the form has to outlive the delegate.
    CorDecisao(const TfrmPreCadastroClientes &form, QObject *parent)
        : QStyledItemDelegate(parent), form_(form)
    {
    }
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base call fills the palette from the model and has to come first, or it would
        // overwrite the colours set below.
        QStyledItemDelegate::initStyleOption(option, index);
        const QColor cor = form_.CorLinha(index.row());
        if (cor.isValid()) {
            option->palette.setColor(QPalette::Text, cor);
            // A selected row needs a lighter shade on its highlight. Pure red is already at full
            // brightness, so lighter(160) takes the excess off the saturation and gives a pale
            // red, while dark green simply gets brighter.
            option->palette.setColor(QPalette::HighlightedText, cor.lighter(160));
        }
    }

private:
    const TfrmPreCadastroClientes &form_;
};

// The base select of every query here; callers append their own WHERE. The left join keeps
// pre-registrations whose seller is not found, with an empty NOME. Both tables have COD_EMP and
// COD_VEND, hence the prefixes. Removing a column raises no error in texto(), which then just
// returns an empty string, so look for its uses first.
const char *const colunas =
    "SELECT P.CNPJ_CPF, P.RAZAO_SOCIAL, P.NOME_FANTASIA, P.CIDADE, P.UF, V.NOME, P.TELEFONE,"
    " P.AUTORIZADO, P.SINCRONIZADO, P.CODIGO, P.COD_EMP, P.COD_CLI, P.COD_VEND, P.ID_PDA,"
    " P.CEP, P.ENDERECO, P.NUMERO, P.COMPLEMENTO, P.BAIRRO, P.OBS, P.TIPO_ENDERECO,"
    " P.DT_HORA_CAD, P.DT_HORA_ALTER, P.MOTIVO_N_AUTORIZADO, P.COD_CLI_TCLIENTES, P.LATITUDE,"
    " P.LONGITUDE, P.HISTCRED, P.CPG, P.IE, P.EMAIL FROM TCLIENTES_PRECADASTRO P"
    " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND";

} // namespace

// Replaces how modal windows are shown, for the whole process. Passing an empty function brings
// back the default display.
void TfrmPreCadastroClientes::setExibeModal(Exibe exibe)
{
    exibeModal() = std::move(exibe);
}

// Replaces how addresses are opened. With an empty function abreNavegador goes back to the
// desktop's browser.
void TfrmPreCadastroClientes::setNavegador(Navegador abre)
{
    navegador() = std::move(abre);
}

TfrmPreCadastroClientes::TfrmPreCadastroClientes(QWidget *parent)
    : TfrmPreCadastroClientes(db::TRyApplicationContext::ADOConnection(), parent)
{
}

TfrmPreCadastroClientes::TfrmPreCadastroClientes(db::Database &db, QWidget *parent)
    : TfrmRegistroComercial(db, parent, QStringLiteral("TfrmPreCadastroClientes"),
                            QStringLiteral(":: Clientes(Pré-Cadastro) ::"),
                            QStringLiteral("TCLIENTES_PRECADASTRO"), QStringLiteral("Vendas"), 1,
                            16)
{
    // The key columns carry the P prefix because the joined seller table has a COD_EMP of its own.
    setConsulta(QString::fromLatin1(colunas), QStringLiteral("P.COD_EMP"),
                QStringLiteral("P.COD_CLI"));
    // No options are given to the base: montaPesquisa builds its own radio buttons and keeps them
    // with their columns in opcoes_.
    setOpcoes({});
    setGridColumns({{QStringLiteral("CNPJ_CPF"), QStringLiteral("CNPJ/CPF")},
                    {QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("Razão Social")},
                    {QStringLiteral("NOME_FANTASIA"), QStringLiteral("Nome Fantasia")},
                    {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
                    {QStringLiteral("UF"), QStringLiteral("UF")},
                    {QStringLiteral("NOME"), QStringLiteral("Vendedor")},
                    {QStringLiteral("TELEFONE"), QStringLiteral("Telefones")},
                    {QStringLiteral("AUTORIZADO"), QStringLiteral("Autorizado")},
                    {QStringLiteral("SINCRONIZADO"), QStringLiteral("Sinc.")},
                    {QStringLiteral("CODIGO"), QStringLiteral("Cod.PDA")}});
    ckbSYSPorSemelhanca->setChecked(false);
    ckbSYSUniqueTable->setChecked(true);
    edtUniqueTable->setText(QStringLiteral("TCLIENTES_PRECADASTRO"));
    // ligaAcoes has to run last, since it connects controls that the three methods before it
    // create.
    montaPesquisa();
    montaRegistro();
    montaEnderecos();
    ligaAcoes();
}

// Extends the base form's search page with the options row, the two lists that can stand in for
// the search text, and the colour legend.
void TfrmPreCadastroClientes::montaPesquisa()
{
    // --- Search: six options on their own line, the lists beside the search text.
    auto *opcoesPanel = new QWidget(tbsPesquisa);
    opcoesPanel->setObjectName(QStringLiteral("pnlOpcoes"));
    auto *opcoesLayout = new QHBoxLayout(opcoesPanel);
    opcoesLayout->setContentsMargins(0, 0, 0, 0);
    // Creates one search option and records its button with the SQL column it stands for.
    // PesquisaPreCadastros later looks for the checked button in opcoes_. The buttons share one
    // parent, so Qt keeps at most one of them checked.
    const auto opcao = [&](QRadioButton *&button, const char *name, const QString &caption,
                           const QString &coluna) {
        button = new QRadioButton(caption, opcoesPanel);
        button->setObjectName(QLatin1String(name));
        opcoesLayout->addWidget(button);
        opcoes_.append({button, coluna});
        connect(button, &QRadioButton::clicked, this,
                [this] { ui::guarded([this] { AjustaCamposPesquisa(); }); });
    };
    opcao(rdbOpcCNPJ, "rdbOpc1", QStringLiteral("CNPJ"), QStringLiteral("P.CNPJ_CPF"));
    opcao(rdbOpcRazao, "rdbOpc2", QStringLiteral("Razão Social"), QStringLiteral("P.RAZAO_SOCIAL"));
    opcao(rdbOpcFantasia, "rdbOpc3", QStringLiteral("Nome Fantasia"),
          QStringLiteral("P.NOME_FANTASIA"));
    opcao(rdbOpcVendedor, "rdbOpc4", QStringLiteral("Vendedor"), QStringLiteral("P.COD_VEND"));
    opcao(rdbOpcCidade, "rdbOpc5", QStringLiteral("Cidade"), QStringLiteral("P.CIDADE"));
    opcao(rdbOpcCodigoPDA, "rdbOpc6", QStringLiteral("Código Pré-Cadastro (PDA)"),
          QStringLiteral("P.CODIGO"));
    opcoesLayout->addSpacing(24);
    opcoesLayout->addWidget(new QLabel(QStringLiteral("Situação"), opcoesPanel));
    cbbSituacao = new QComboBox(opcoesPanel);
    cbbSituacao->setObjectName(QStringLiteral("cbbSituacao"));
    // The order matters: PesquisaPreCadastros switches on the index, with 0 for no condition, 1
    // for no decision yet, 2 for authorized and 3 for refused.
    cbbSituacao->addItems({QStringLiteral("Todos"), QStringLiteral("Não Analisados"),
                           QStringLiteral("Autorizados"), QStringLiteral("Não Autorizados")});
    opcoesLayout->addWidget(cbbSituacao);
    opcoesLayout->addStretch(1);
    rdbOpcCNPJ->setChecked(true);
    // The cast is unchecked, so the page's layout has to be a QBoxLayout; the same holds for the
    // search panel below.
    static_cast<QBoxLayout *>(tbsPesquisa->layout())->insertWidget(0, opcoesPanel);

    auto *busca = static_cast<QBoxLayout *>(pnlPesquisa->layout());
    dblckVendedor = new QComboBox(pnlPesquisa);
    dblckVendedor->setObjectName(QStringLiteral("dblckVendedor"));
    dblckVendedor->setMinimumWidth(280);
    cbbCidade = new QComboBox(pnlPesquisa);
    cbbCidade->setObjectName(QStringLiteral("cbbCidade"));
    cbbCidade->setMinimumWidth(240);
    // Both lists go right after the search text. With the text at position 1, the sellers land at
    // 2 and the cities at 3. They start hidden, and AjustaCamposPesquisa shows whichever the
    // option needs.
    const int posicao = busca->indexOf(edtTxtPesquisa) + 1;
    busca->insertWidget(posicao, dblckVendedor, 1);
    busca->insertWidget(posicao + 1, cbbCidade, 1);
    dblckVendedor->hide();
    cbbCidade->hide();

    auto *legenda = new QWidget(tbsPesquisa);
    auto *ll = new QHBoxLayout(legenda);
    ll->setContentsMargins(0, 0, 0, 0);
    // These colours have to match CorLinha by hand. Black stands for rows without a decision, for
    // which CorLinha returns no colour and the delegate leaves the normal text colour.
    for (const auto &[texto, cor] :
         {std::pair{QStringLiteral("Cliente Não Analisado"), QColor(Qt::black)},
          std::pair{QStringLiteral("Cliente Autorizado"), QColor(Qt::darkGreen)},
          std::pair{QStringLiteral("Cliente Não Autorizado"), QColor(Qt::red)}}) {
        auto *label = new QLabel(texto, legenda);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, cor);
        label->setPalette(p);
        ll->addWidget(label);
        ll->addSpacing(24);
    }
    ll->addStretch(1);
    auto *lista = static_cast<QBoxLayout *>(tbsPesquisa->layout());
    lista->insertWidget(lista->indexOf(dbGridMain) + 1, legenda);
    dbGridMain->setItemDelegate(new CorDecisao(*this, dbGridMain));
}

// Builds the record page: display fields in a grid on top, then the editable decision, reason,
// payment term and history, and last the action buttons.
void TfrmPreCadastroClientes::montaRegistro()
{
    // --- The row: read-only but for the decision, its reason, the term and the history.
    pgcPrincipal->setTabText(pgcPrincipal->indexOf(tbsDetalhe), QStringLiteral("Registro"));
    auto *dados = new QWidget(tbsDetalhe);
    auto *grid = new QGridLayout(dados);
    grid->setContentsMargins(0, 0, 0, 0);
    // r is the current grid row. The last field of each line passes r++, so the next call starts a
    // new line. Fields sit at columns 0, 2 and 4, each with its edit one column further, which
    // leaves column 6 free to take the spare width.
    int r = 0;
    mostra(dados, grid, r, 0, "CNPJ_CPF", QStringLiteral("CNPJ/CPF"), 140);
    mostra(dados, grid, r, 2, "IE", QStringLiteral("Insc. Estadual"), 140);
    mostra(dados, grid, r++, 4, "CODIGO", QStringLiteral("Cod.PDA"), 90);
    mostra(dados, grid, r, 0, "RAZAO_SOCIAL", QStringLiteral("Razão Social"), 270);
    mostra(dados, grid, r++, 2, "NOME_FANTASIA", QStringLiteral("Nome Fantasia"), 230);
    mostra(dados, grid, r, 0, "ENDERECO", QStringLiteral("Endereço"), 270);
    mostra(dados, grid, r, 2, "NUMERO", QStringLiteral("Número"), 80);
    mostra(dados, grid, r++, 4, "CEP", QStringLiteral("CEP"), 90);
    mostra(dados, grid, r, 0, "COMPLEMENTO", QStringLiteral("Complemento"), 270);
    mostra(dados, grid, r, 2, "BAIRRO", QStringLiteral("Bairro"), 230);
    mostra(dados, grid, r++, 4, "TIPO_ENDERECO", QStringLiteral("Tipo Endereço"), 40);
    mostra(dados, grid, r, 0, "CIDADE", QStringLiteral("Cidade"), 270);
    mostra(dados, grid, r, 2, "UF", QStringLiteral("UF"), 40);
    mostra(dados, grid, r++, 4, "ID_PDA", QStringLiteral("PDA"), 90);
    mostra(dados, grid, r, 0, "TELEFONE", QStringLiteral("Telefones"), 270);
    mostra(dados, grid, r, 2, "EMAIL", QStringLiteral("E-mail"), 230);
    mostra(dados, grid, r++, 4, "SINCRONIZADO", QStringLiteral("Sinc."), 40);
    mostra(dados, grid, r, 0, "NOME", QStringLiteral("Vendedor"), 270);
    mostra(dados, grid, r, 2, "DT_HORA_CAD", QStringLiteral("Cadastro"), 140);
    mostra(dados, grid, r++, 4, "DT_HORA_ALTER", QStringLiteral("Alteração"), 140);
    mostra(dados, grid, r, 0, "OBS", QStringLiteral("Observação"), 270);
    mostra(dados, grid, r, 2, "LATITUDE", QStringLiteral("Latitude"), 140);
    mostra(dados, grid, r++, 4, "LONGITUDE", QStringLiteral("Longitude"), 140);
    // Three columns of fields within the width of a 1280 px screen's area.
    grid->setColumnStretch(6, 1);
    formLayout()->addRow(dados);

    dbcbbAutorizacao = addCombo("dbcbbAutorizacao", "AUTORIZADO", QStringLiteral("Autorização"),
                                {{QStringLiteral("S"), QStringLiteral("Sim")},
                                 {QStringLiteral("N"), QStringLiteral("Não")}});
    dbcbbAutorizacao->setMinimumWidth(120);
    dbedtMotivo = addText("dbedtMotivo", "MOTIVO_N_AUTORIZADO", QStringLiteral("Motivo"), 100);
    dbedtMotivo->setMinimumWidth(600);
    // Starts without choices; FormShow fills it with the company's payment terms.
    dblckCondPagto = addCombo("dblckCondPagto", "CPG", QStringLiteral("Cond. Pagto."), {});
    dbmmHistorico = new QPlainTextEdit(tbsDetalhe);
    dbmmHistorico->setObjectName(QStringLiteral("dbmmHistorico"));
    dbmmHistorico->setFixedSize(600, 46);
    addRow(QStringLiteral("Histórico das Consultas"), dbmmHistorico);
    // The memo is bound by hand, unlike the controls from addText and addCombo, which are given
    // their column when created.
    binder().bindMemo(dbmmHistorico, QStringLiteral("HISTCRED"));

    grpCreditoMapa = new QGroupBox(QStringLiteral("Crédito e Mapa"), tbsDetalhe);
    grpCreditoMapa->setObjectName(QStringLiteral("grpCreditoMapa"));
    auto *gl = new QHBoxLayout(grpCreditoMapa);
    // Creates a button inside the group and stores it in the member passed by reference; ligaAcoes
    // connects it later.
    const auto botao = [&](QPushButton *&b, const char *name, const QString &caption) {
        b = new QPushButton(caption, grpCreditoMapa);
        b->setObjectName(QLatin1String(name));
        gl->addWidget(b);
    };
    botao(btnConsReceita, "btnConsReceita", QStringLiteral("Consulta CNPJ\nReceita Federal"));
    botao(btnMapa, "btnMapa", QStringLiteral("Mapa"));
    botao(btnSintegra, "btnSintegra", QStringLiteral("Sintegra"));
    botao(btnCopiarCNPJ, "btnCopiarCNPJ", QStringLiteral("Copiar CNPJ"));
    btnSubstVenda = new QPushButton(QStringLiteral("Subst.Venda"), tbsDetalhe);
    btnSubstVenda->setObjectName(QStringLiteral("btnSubstVenda"));
    auto *acoes = new QWidget(tbsDetalhe);
    auto *al = new QHBoxLayout(acoes);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(grpCreditoMapa);
    al->addWidget(btnSubstVenda, 0, Qt::AlignBottom);
    al->addStretch(1);
    grpCreditoMapa->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    formLayout()->addRow(acoes);
}

// Builds the address page: delivery and billing lists on the left, one shared set of read-only
// fields on the right. The lists show only nicknames, and mostraEndereco fills the fields for the
// address picked in either list.
void TfrmPreCadastroClientes::montaEnderecos()
{
    // --- Addresses.
    tbsEnderecos = new QWidget;
    tbsEnderecos->setObjectName(QStringLiteral("tbsEnderecos"));
    pgcPrincipal->addTab(tbsEnderecos, QStringLiteral("...Endereços..."));
    auto *el = new QHBoxLayout(tbsEnderecos);
    auto *listas = new QVBoxLayout;
    const auto listaEnderecos = [&](QListWidget *&w, const char *name, const QString &titulo) {
        listas->addWidget(new QLabel(titulo, tbsEnderecos));
        w = new QListWidget(tbsEnderecos);
        w->setObjectName(QLatin1String(name));
        w->setFixedWidth(260);
        listas->addWidget(w);
        // Focus changes are watched in eventFilter, because returning to a list whose current item
        // is unchanged emits no currentItemChanged.
        w->installEventFilter(this);
        // The item is null when the list is left without a current one; the fields then keep their
        // content.
        connect(w, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
            if (item)
                mostraEndereco(item->data(Qt::UserRole).toInt());
        });
    };
    listaEnderecos(wwdbgrdEnderecosEnt, "wwdbgrdEnderecosEnt", QStringLiteral("Entrega - Apelido"));
    listaEnderecos(wwdbgrdEnderecosCobr, "wwdbgrdEnderecosCobr",
                   QStringLiteral("Cobrança - Apelido"));
    el->addLayout(listas);
    auto *detalhe = new QFormLayout;
    // Registers each edit under its name in camposEndereco_. mostraEndereco uses that name as a
    // column of the address rows, so it has to match one, except for names starting with
    // INTERVALO_, which are composed from other columns.
    const auto campoEndereco = [&](const char *field, const QString &label, int width) {
        auto *e = new QLineEdit(tbsEnderecos);
        e->setObjectName(QStringLiteral("edtEnd") + QLatin1String(field));
        e->setReadOnly(true);
        e->setFixedWidth(width);
        detalhe->addRow(label, e);
        camposEndereco_.insert(QLatin1String(field), e);
    };
    campoEndereco("APELIDO", QStringLiteral("Apelido"), 360);
    campoEndereco("ENDERECO", QStringLiteral("Endereço"), 480);
    campoEndereco("NUMERO", QStringLiteral("Número"), 80);
    campoEndereco("COMPLEMENTO", QStringLiteral("Complemento"), 480);
    campoEndereco("CEP", QStringLiteral("CEP"), 100);
    campoEndereco("BAIRRO", QStringLiteral("Bairro"), 300);
    campoEndereco("CIDADE", QStringLiteral("Cidade"), 300);
    campoEndereco("UF", QStringLiteral("UF"), 40);
    campoEndereco("TIPO", QStringLiteral("Tipo"), 100);
    campoEndereco("PADRAO", QStringLiteral("Padrão"), 40);
    campoEndereco("ATIVO", QStringLiteral("Ativo"), 40);
    campoEndereco("TEMPO_SERVICO", QStringLiteral("Tempo de Serviço (minutos)"), 80);
    campoEndereco("INTERVALO_1", QStringLiteral("1º Intervalo de Entrega de ... até"), 140);
    campoEndereco("INTERVALO_2", QStringLiteral("2º Intervalo de Entrega de ... até"), 140);
    el->addLayout(detalhe, 1);
}

// Connects the controls to their methods, each call wrapped in ui::guarded. The combos use
// activated, which fires only for a choice by the user, so filling them in FormShow starts no
// search.
void TfrmPreCadastroClientes::ligaAcoes()
{
    // --- Handlers.
    connect(cbbCidade, &QComboBox::activated, this,
            [this] { ui::guarded([this] { PesquisaPreCadastros(true); }); });
    connect(dblckVendedor, &QComboBox::activated, this,
            [this] { ui::guarded([this] { PesquisaPreCadastros(true); }); });
    connect(cbbSituacao, &QComboBox::activated, this,
            [this] { ui::guarded([this] { PesquisaPreCadastros(true); }); });
    connect(ckbTodosRegistros, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            cbbSituacao->setCurrentIndex(0);
        cbbSituacao->setEnabled(!checked);
    });
    connect(btnConsReceita, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actConsReceitaExecute(); }); });
    connect(btnSintegra, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actSintegraExecute(); }); });
    connect(btnMapa, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { actMapaExecute(); }); });
    connect(btnCopiarCNPJ, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnCopiarCNPJClick(); }); });
    connect(btnSubstVenda, &QPushButton::clicked, this,
            [this] { ui::guarded([this] { btnSubstVendaClick(); }); });
    // Addresses are queried when one of these two pages is opened rather than at each move through
    // the list.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe ||
            pgcPrincipal->currentWidget() == tbsEnderecos)
            ui::guarded([this] { tbsDetalheEnter(); });
    });
}

TfrmPreCadastroClientes::~TfrmPreCadastroClientes() = default;

// Places a label and an edit in two neighbouring columns of the grid and binds the edit for
// display. The object name is built from the column, for example dbedtCEP for CEP.
QLineEdit *TfrmPreCadastroClientes::mostra(QWidget *parent, QGridLayout *grid, int row, int column,
                                           const char *field, const QString &label, int width)
{
    grid->addWidget(new QLabel(label, parent), row, column);
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("dbedt") + QLatin1String(field));
    edit->setFixedWidth(width);
    grid->addWidget(edit, row, column + 1);
    binder().bindDisplay(edit, QString::fromLatin1(field));
    return edit;
}

// Reads a column of the current row as trimmed text. A closed dataset, an unknown column and a
// null value all give an empty string, so callers cannot tell them apart; toInt() on it then gives
// 0. Trimming lets a padded "S " compare equal to "S".
QString TfrmPreCadastroClientes::texto(const char *field) const
{
    // The cast is there because registros() cannot be called on a const object; nothing is changed
    // through it.
    const db::Dataset &rows = const_cast<TfrmPreCadastroClientes *>(this)->registros();
    const db::Field *f = rows.Active() ? rows.FindField(QString::fromLatin1(field)) : nullptr;
    return f && !f->IsNull() ? f->Value().toString().trimmed() : QString();
}

// Gives the colour for a list row: red for N, dark green for S, and an invalid colour for anything
// else, including a closed dataset.
QColor TfrmPreCadastroClientes::CorLinha(int row) const
{
    db::Dataset &rows = const_cast<TfrmPreCadastroClientes *>(this)->registros();
    const db::Field *f = rows.Active() ? rows.FindField(QStringLiteral("AUTORIZADO")) : nullptr;
    if (!f)
        return {};
    // Read by row index, because the row being painted is usually not the current one.
    const QString decisao = rows.valueAt(row, *f).toString().trimmed();
    if (decisao == QLatin1String("N"))
        return QColor(Qt::red);
    if (decisao == QLatin1String("S"))
        return QColor(Qt::darkGreen);
    return {};
}

// Fills the three lists for the company, lets the base show the form and then adjusts the actions.
// That last part follows the base call so that it has the final word on what is visible.
void TfrmPreCadastroClientes::FormShow()
{
    const int company = empresa();
    // CarregaCidades: the cities typed in the pre-registrations (every company).
    cbbCidade->clear();
    {
        QSqlQuery q = conexao().exec(QStringLiteral(
            "SELECT DISTINCT CIDADE FROM TCLIENTES_PRECADASTRO WHERE CIDADE IS NOT NULL"
            " ORDER BY CIDADE"));
        // DISTINCT compares the untrimmed values, so "RECIFE" and " RECIFE" arrive as two rows;
        // the check after trimming keeps one of them.
        QStringList cidades;
        while (q.next()) {
            const QString c = q.value(0).toString().trimmed();
            if (!c.isEmpty() && !cidades.contains(c))
                cidades << c;
        }
        cbbCidade->addItems(cidades);
    }
    // CarregaVendedores: active sellers, only the user's supervisors' when so restricted.
    dblckVendedor->clear();
    {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        // Anything but S, including a missing user row, counts as unrestricted.
        const bool restrito =
            conexao()
                .scalar(QStringLiteral("SELECT HABVISSUPER FROM TUSUARIOS WHERE COD_EMPRESA = ?"
                                       " AND COD_USER = ?"),
                        {company, user.userCode})
                .toString()
                .trimmed() == QLatin1String("S");
        QString sql = QStringLiteral("SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"
                                     " AND ATIVO = 'S'");
        QVariantList params{company};
        if (restrito) {
            // The extra condition brings two more placeholders, so the parameters become company,
            // company, user code, in the order in which the placeholders appear.
            sql += QStringLiteral(" AND COD_SUP_VDA IN (SELECT COD_SUPVDA FROM TUSUARIOS_VISSUPER"
                                  " WHERE COD_EMP = ? AND COD_USER = ?)");
            params << company << user.userCode;
        }
        QSqlQuery q = conexao().exec(sql + QStringLiteral(" ORDER BY NOME") +
                                         db::textCollationClause(conexao().engine()),
                                     params);
        while (q.next())
            dblckVendedor->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    }
    // CarregaCondicoesPagamento.
    {
        // Keys are stored as integers and captions trimmed before they go to the CPG combo.
        QList<QPair<QVariant, QString>> termos;
        QSqlQuery q = conexao().exec(QStringLiteral("SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE"
                                                    " COD_EMP = ? ORDER BY DESCRICAO") +
                                         db::textCollationClause(conexao().engine()),
                                     {company});
        while (q.next())
            termos.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
        fillCombo(dblckCondPagto, termos);
    }
    TfrmRegistroComercial::FormShow();
    // Rows come only from the handhelds and are never deleted here.
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
    pgcPrincipal->setTabVisible(pgcPrincipal->indexOf(tbsEnderecos), true);
    AjustaCamposPesquisa();
}

// Shows exactly one input for the checked option: the seller list, the city list or the text edit.
// It runs when an option is clicked and at the end of FormShow.
void TfrmPreCadastroClientes::AjustaCamposPesquisa()
{
    const bool vendedor = rdbOpcVendedor->isChecked();
    const bool cidade = rdbOpcCidade->isChecked();
    dblckVendedor->setVisible(vendedor);
    cbbCidade->setVisible(cidade);
    edtTxtPesquisa->setVisible(!vendedor && !cidade);
    QWidget *foco = vendedor ? static_cast<QWidget *>(dblckVendedor)
                             : (cidade ? static_cast<QWidget *>(cbbCidade) : edtTxtPesquisa);
    foco->setFocus();
    // CNPJ and the handheld's number take digits only.
    if (rdbOpcCNPJ->isChecked() || rdbOpcCodigoPDA->isChecked()) {
        // Removes what another option may have left in the edit: "12.345/0001" becomes
        // "123450001".
        QString digitos;
        for (const QChar c : edtTxtPesquisa->text())
            if (c.isDigit())
                digitos += c;
        edtTxtPesquisa->setText(digitos);
    }
}

void TfrmPreCadastroClientes::Pesquisar()
{
    PesquisaPreCadastros(true);
}

// Rebuilds and reopens the list query. The company is always the first condition and the first
// parameter; the option adds one condition with one value, and the situation adds text without a
// parameter. Each branch has to append its placeholder and its value together. With filtrado false
// only the company condition remains.
void TfrmPreCadastroClientes::PesquisaPreCadastros(bool filtrado)
{
    QString where;
    QVariantList params{empresa()};
    if (filtrado) {
        QString coluna;
        for (const auto &[botao, c] : opcoes_)
            if (botao->isChecked())
                coluna = c;
        const QString texto = edtTxtPesquisa->text().trimmed();
        if (rdbOpcVendedor->isChecked()) {
            where += QStringLiteral(" AND P.COD_VEND = ?");
            // With no seller in the list currentData() is invalid and the code searched for is 0.
            params << dblckVendedor->currentData().toInt();
        } else if (rdbOpcCidade->isChecked()) {
            where += QStringLiteral(" AND P.CIDADE = ?");
            params << cbbCidade->currentText();
        } else if (rdbOpcCodigoPDA->isChecked()) {
            bool ok = false;
            const int codigo = texto.toInt(&ok);
            where += QStringLiteral(" AND P.CODIGO = ?");
            // Empty text, letters or a number too large for an int fail the conversion, and -1 is
            // bound in their place, so the query still runs with a valid integer.
            params << (ok ? codigo : -1);
        } else if (ckbPorSemelhanca->isChecked()) {
            where +=
                QStringLiteral(" AND UPPER(") + coluna + QStringLiteral(")") + db::likeOperator();
            // The text is put in capitals here because the column is wrapped in UPPER. The exact
            // comparison below leaves both sides as they are.
            params << db::likeContains(texto.toUpper());
        } else {
            where += QStringLiteral(" AND ") + coluna + QStringLiteral(" = ?");
            params << texto;
        }
        switch (cbbSituacao->currentIndex()) {
        case 1:
            where += QStringLiteral(" AND P.AUTORIZADO IS NULL");
            break;
        case 2:
            where += QStringLiteral(" AND P.AUTORIZADO = 'S'");
            break;
        case 3:
            where += QStringLiteral(" AND P.AUTORIZADO = 'N'");
            break;
        default:
            break;
        }
    }
    db::Dataset &rows = registros();
    // The dataset is closed before its SQL and parameters change and opened again afterwards.
    rows.Close();
    rows.setSql(QString::fromLatin1(colunas) + QStringLiteral(" WHERE P.COD_EMP = ?") + where +
                QStringLiteral(" ORDER BY P.COD_CLI"));
    rows.setParams(params);
    rows.Open();
}

// Reopens the dataset with a single pre-registration. This refreshes the row after a save or a
// return from the customer window and keeps it current, at the price of narrowing the list until
// the next search.
void TfrmPreCadastroClientes::abreSomente(int codPreCadastro)
{
    db::Dataset &rows = registros();
    rows.Close();
    rows.setSql(QString::fromLatin1(colunas) +
                QStringLiteral(" WHERE P.COD_EMP = ? AND P.COD_CLI = ? ORDER BY P.COD_CLI"));
    rows.setParams({empresa(), codPreCadastro});
    rows.Open();
}

// Ties the buttons to the current row. The lookup buttons need an edit in progress; the sales
// substitution shows for authorized rows and is enabled once the row is linked to a customer.
void TfrmPreCadastroClientes::registroMudou()
{
    const bool edita = editando();
    for (QPushButton *b : {btnConsReceita, btnSintegra, btnMapa, btnCopiarCNPJ})
        b->setEnabled(edita);
    btnSubstVenda->setVisible(texto("AUTORIZADO") == QLatin1String("S"));
    btnSubstVenda->setEnabled(!texto("COD_CLI_TCLIENTES").isEmpty());
}

// Runs when the record or address page is opened and loads the addresses of the row that is
// current at that moment.
void TfrmPreCadastroClientes::tbsDetalheEnter()
{
    btnSubstVenda->setVisible(texto("AUTORIZADO") == QLatin1String("S"));
    ConsultaEnderecos();
}

// When a list gains the focus its current address is shown again, since the shared fields may
// still hold one from the other list. The event is passed on, so normal focus handling continues.
bool TfrmPreCadastroClientes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == wwdbgrdEnderecosEnt)
            wwdbgrdEnderecosEntEnter();
        else if (watched == wwdbgrdEnderecosCobr)
            wwdbgrdEnderecosCobrEnter();
    }
    return TfrmRegistroComercial::eventFilter(watched, event);
}

// Does nothing while the delivery list has no current item.
void TfrmPreCadastroClientes::wwdbgrdEnderecosEntEnter()
{
    if (QListWidgetItem *item = wwdbgrdEnderecosEnt->currentItem())
        mostraEndereco(item->data(Qt::UserRole).toInt());
}

void TfrmPreCadastroClientes::wwdbgrdEnderecosCobrEnter()
{
    if (QListWidgetItem *item = wwdbgrdEnderecosCobr->currentItem())
        mostraEndereco(item->data(Qt::UserRole).toInt());
}

// Reloads both lists for the current pre-registration. Everything is cleared first, so a row
// without a code, or a failed query, leaves the page empty and not with the previous customer's
// addresses.
void TfrmPreCadastroClientes::ConsultaEnderecos()
{
    wwdbgrdEnderecosEnt->clear();
    wwdbgrdEnderecosCobr->clear();
    for (QLineEdit *e : camposEndereco_)
        e->clear();
    enderecos_ = {};
    const QString cod = texto("COD_CLI");
    if (cod.isEmpty())
        return;
    try {
        enderecos_ =
            PRC_ERP_CONS_CLI_ENDERECOS_PRECADASTRO(conexao(), empresa(), cod.toInt(), QString());
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Não foi possível consultar os Endereços!\rMsg. Orig.: ") +
                            e.message(),
                        QStringLiteral("I"));
        return;
    }
    for (qsizetype i = 0; i < enderecos_.size(); ++i) {
        const QString tipo = enderecos_.value(i, QStringLiteral("TIPO")).toString().trimmed();
        // Only types E and C have a list; an address of another type is left out.
        QListWidget *lista = tipo == QLatin1String("E")   ? wwdbgrdEnderecosEnt
                             : tipo == QLatin1String("C") ? wwdbgrdEnderecosCobr
                                                          : nullptr;
        if (!lista)
            continue;
        auto *item = new QListWidgetItem(
            enderecos_.value(i, QStringLiteral("APELIDO")).toString().trimmed(), lista);
        // Both lists store the address code, which mostraEndereco uses to find the row in
        // enderecos_.
        item->setData(Qt::UserRole, enderecos_.value(i, QStringLiteral("COD_ENDERECO")).toInt());
    }
    // Selecting a row triggers currentItemChanged and so fills the fields. Delivery has priority;
    // billing is selected only when there is no delivery address.
    if (wwdbgrdEnderecosEnt->count() > 0)
        wwdbgrdEnderecosEnt->setCurrentRow(0);
    else if (wwdbgrdEnderecosCobr->count() > 0)
        wwdbgrdEnderecosCobr->setCurrentRow(0);
}

// Shows the address with the given code from the rows already loaded. The first match ends the
// search, and an unknown code changes nothing.
void TfrmPreCadastroClientes::mostraEndereco(int codEndereco)
{
    for (qsizetype i = 0; i < enderecos_.size(); ++i) {
        if (enderecos_.value(i, QStringLiteral("COD_ENDERECO")).toInt() != codEndereco)
            continue;
        const auto v = [&](const char *c) {
            return enderecos_.value(i, QString::fromLatin1(c)).toString().trimmed();
        };
        // The two delivery windows are no columns: they are composed below from their times.
        for (auto it = camposEndereco_.begin(); it != camposEndereco_.end(); ++it) {
            if (!it.key().startsWith(QLatin1String("INTERVALO_")))
                it.value()->setText(v(it.key().toLatin1().constData()));
        }
        // The loop above has just written the raw code, so this has to follow it: E becomes
        // "Entrega", C becomes "Cobrança" and another value stays as it is.
        const QString tipo = v("TIPO");
        camposEndereco_[QStringLiteral("TIPO")]->setText(
            tipo == QLatin1String("E")   ? QStringLiteral("Entrega")
            : tipo == QLatin1String("C") ? QStringLiteral("Cobrança")
                                         : tipo);
        // The city's name from the register when the address has its code.
        const QVariant cod = enderecos_.value(i, QStringLiteral("COD_CID"));
        if (!cod.isNull()) {
            // An empty result keeps the city text stored with the address, which the loop has
            // already put in the field.
            const QString nome =
                conexao()
                    .scalar(QStringLiteral("SELECT DESCRICAO FROM TCIDADES WHERE COD_EMP = ? AND"
                                           " COD_CID = ?"),
                            {empresa(), cod.toInt()})
                    .toString()
                    .trimmed();
            if (!nome.isEmpty())
                camposEndereco_[QStringLiteral("CIDADE")]->setText(nome);
        }
        // Joins start and end into one text, so 08:00 and 12:00 read "08:00 até 12:00".
        camposEndereco_[QStringLiteral("INTERVALO_1")]->setText(
            v("HORARIO_ENTREGA_INI_1") + QStringLiteral(" até ") + v("HORARIO_ENTREGA_FIM_1"));
        camposEndereco_[QStringLiteral("INTERVALO_2")]->setText(
            v("HORARIO_ENTREGA_INI_2") + QStringLiteral(" até ") + v("HORARIO_ENTREGA_FIM_2"));
        return;
    }
}

// Refuses the edit for a row already synchronized. With no open or no current row the check is
// skipped and the base decides.
void TfrmPreCadastroClientes::actAlterarExecute()
{
    if (registros().Active() && !registros().IsEmpty() &&
        texto("SINCRONIZADO") == QLatin1String("S")) {
        MensagemSistema(QStringLiteral("Não é permitido alteração em um pré-cadastro de cliente já "
                                       "sincronizado."),
                        QStringLiteral("E"));
        return;
    }
    TfrmRegistroComercial::actAlterarExecute();
}

// Decides whether the save may go on; false leaves the row in edit. First the decision itself is
// checked, and a refusal is shown at its field. A row that is not authorized then passes without
// questions. An authorized one still goes through the customer check and the duplicate address
// rule.
bool TfrmPreCadastroClientes::ValidaAutorizacao()
{
    db::Dataset &rows = registros();
    const Recusa recusa =
        VerificaDecisaoPreCadastro(rows.FieldByName(QStringLiteral("AUTORIZADO")).Value(),
                                   rows.FieldByName(QStringLiteral("MOTIVO_N_AUTORIZADO")).Value(),
                                   rows.FieldByName(QStringLiteral("COD_CLI_TCLIENTES")).Value());
    if (!recusa.aceita()) {
        mostraRecusa(recusa);
        return false;
    }
    if (texto("AUTORIZADO") != QLatin1String("S"))
        return true;
    // The questions come before the save's transaction opens.
    if (ClienteJaCadastrado(conexao(), texto("CNPJ_CPF")) &&
        !ConfirmacaoSistema(QStringLiteral("Este já faz parte da carteira de clientes. Deseja "
                                           "prosseguir com a inserção?"),
                            QStringLiteral("N")))
        return false;
    // S asks the user about a duplicate address, B blocks it, and any other value switches the
    // check off. If another customer has the same CEP and number, S continues on a yes, while B
    // shows a message and returns false.
    const QString regra = ValidacaoEnderecoDuplicado(conexao(), empresa());
    if (regra != QLatin1String("S") && regra != QLatin1String("B"))
        return true;
    const QString outro =
        ClienteComMesmoEndereco(conexao(), empresa(), texto("CEP"), texto("NUMERO"));
    if (outro.isEmpty())
        return true;
    if (regra == QLatin1String("S"))
        return ConfirmacaoSistema(QStringLiteral("Endereço já cadastrado para o cliente ") + outro +
                                      QStringLiteral(" ,deseja continuar?"),
                                  QStringLiteral("N"));
    MensagemSistema(QStringLiteral("Duplicidade de cadastro de endereço: ") + outro +
                        QStringLiteral(" cadastrado com o mesmo CEP e número."),
                    QStringLiteral("I"));
    return false;
}

// Called within the base save. It acts only while aprovando_ is set, so saving a refusal or a
// plain change creates no customer.
void TfrmPreCadastroClientes::depoisDeGravar(bool)
{
    if (!aprovando_)
        return;
    // The decision just written, the customer, its addresses and the link: one transaction.
    try {
        codigoAprovado_ = AutorizaPreCadastro(conexao(), empresa(), texto("COD_CLI").toInt());
    } catch (const Error &e) {
        // A type of its own lets actSalvarExecute tell a failed approval from other save errors,
        // which it passes on unchanged.
        throw FalhaAprovacao(e.message());
    }
}

// Runs the whole decision: checks, the base save with the approval inside it, then the reload and
// the customer window. aprovando_ is reset on every way out after it is set, so a later save
// cannot approve by accident.
void TfrmPreCadastroClientes::actSalvarExecute()
{
    if (!editando())
        return;
    // Moving the focus ends the input in the field last typed in before the row is read below.
    dblckCondPagto->setFocus();
    if (!ValidaAutorizacao())
        return;
    // Taken before the save, because the dataset is reopened afterwards with this code.
    const int codPreCadastro = texto("COD_CLI").toInt();
    aprovando_ = texto("AUTORIZADO") == QLatin1String("S");
    // Set to 0 so that a code from an earlier approval cannot open a customer if this save does
    // not reach AutorizaPreCadastro.
    codigoAprovado_ = 0;
    try {
        TfrmRegistroComercial::actSalvarExecute();
    } catch (const FalhaAprovacao &) {
        aprovando_ = false;
        // Nothing was written: the row stays in edit with what the user typed.
        MensagemSistema(QStringLiteral("Falha ao inserir o pré-cliente no cadastro de clientes."),
                        QStringLiteral("I"));
        return;
    } catch (...) {
        aprovando_ = false;
        throw;
    }
    // Copied before the reset; the flag has to be off before anything else runs, yet its value
    // still decides whether the customer opens.
    const bool aprovado = aprovando_;
    aprovando_ = false;
    abreSomente(codPreCadastro);
    if (aprovado && codigoAprovado_ > 0)
        abreCliente(codPreCadastro, codigoAprovado_);
}

// Opens the customer just created from the pre-registration, passing the same access values this
// form gives its own base.
void TfrmPreCadastroClientes::abreCliente(int codPreCadastro, int codCliente)
{
    const int company = empresa();
    // A QPointer becomes null if the window is deleted while it is shown, so the later check does
    // not touch a dead object.
    QPointer<sales::TfrmClienteCadastro> cliente =
        new sales::TfrmClienteCadastro(conexao(), nullptr);
    try {
        // The callback holds plain copies of the codes and receives its database as an argument,
        // so it depends on nothing in this form. It reverses the approval.
        cliente->AbreDoPreCadastro(codPreCadastro, codCliente, {QStringLiteral("Vendas"), 1, 16},
                                   [company, codPreCadastro, codCliente](db::Database &db) {
                                       DesfazAprovacaoPreCadastro(db, company, codPreCadastro,
                                                                  codCliente);
                                   });
        exibe(*cliente);
    } catch (...) {
        if (cliente)
            cliente->close();
        // The list is refreshed on the error path as well, before the exception goes on to the
        // caller.
        abreSomente(codPreCadastro);
        throw;
    }
    // A customer window left without saving undid the approval: the list shows it.
    abreSomente(codPreCadastro);
}

void TfrmPreCadastroClientes::actCancelarExecute()
{
    TfrmRegistroComercial::actCancelarExecute();
}

// Remembers the address before opening it, so ultimoEndereco_ is set whichever way it is opened.
void TfrmPreCadastroClientes::abreNavegador(const QUrl &url)
{
    ultimoEndereco_ = url;
    if (navegador())
        navegador()(url);
    else
        QDesktopServices::openUrl(url);
}

void TfrmPreCadastroClientes::actConsReceitaExecute()
{
    if (!editando())
        return;
    abreNavegador(QUrl(PaginaConsultaCNPJReceita()));
}

// Finds the tax portal for the state in the UF column and opens it. A failed lookup is reported
// and no browser opens.
void TfrmPreCadastroClientes::actSintegraExecute()
{
    if (!editando())
        return;
    QString portal;
    try {
        portal = PortalSintegra(conexao(), texto("UF"));
    } catch (const Error &e) {
        MensagemSistema(QStringLiteral("Erro ao pesquisar portal Sintegra. Msg Orig.: ") +
                            e.message(),
                        QStringLiteral("E"));
        return;
    }
    abreNavegador(QUrl(portal));
}

void TfrmPreCadastroClientes::btnCopiarCNPJClick()
{
    QApplication::clipboard()->setText(texto("CNPJ_CPF"));
}

// Shows the customer on a map, during an edit only. Stored coordinates are used directly.
// Otherwise the address is sent to the geolocation server, the result is written to the table and
// to the row in edit, and the map opens on it.
void TfrmPreCadastroClientes::actMapaExecute()
{
    if (!editando())
        return;
    db::Dataset &rows = registros();
    const QString arquivo = QDir(homeFolder()).filePath(QStringLiteral("rymapa/RyMapa.html"));
    const QString chave =
        conexao()
            .scalar(QStringLiteral("SELECT API_KEY_GOOGLE_MAPS FROM TPARAMETROS WHERE COD_EMP = ?"),
                    {empresa()})
            .toString()
            .trimmed();
    // The marker image's address is a workstation setting beside the geolocation server's.
    const QString marcador =
        registryRead(app::geolocalizadorSettingsKey(), QStringLiteral("ImagemMarcador"))
            .value_or(QVariant())
            .toString();
    // Both paths below end here: the page is written to disk, its folder being created if needed,
    // and then opened. If writing fails the user sees the message and nothing is opened.
    const auto pagina = [&](const Coordenadas &c) {
        try {
            QDir().mkpath(QFileInfo(arquivo).absolutePath());
            GravaMapaPreCadastro(
                arquivo, chave, c, marcador,
                MontaInfoCliente(texto("COD_CLI").toInt(), texto("RAZAO_SOCIAL"), texto("BAIRRO")));
        } catch (const Error &e) {
            MensagemSistema(QStringLiteral("ERRO ao criar RyMapa! Msg. original: ") + e.message(),
                            QStringLiteral("E"));
            return false;
        }
        abreNavegador(QUrl::fromLocalFile(arquivo));
        return true;
    };
    // Stored coordinates: the map opens on them, nothing is asked or written.
    if (!texto("LATITUDE").isEmpty() || !texto("LONGITUDE").isEmpty()) {
        // One filled coordinate is enough to come here; the server is asked only when both are
        // empty.
        pagina({texto("LATITUDE"), texto("LONGITUDE")});
        return;
    }
    // Without an identifier the server cannot be asked, so this is checked before any connection
    // is set up.
    QString id;
    app::RetornaIdAutenticacaoCliente(conexao(), empresa(), id);
    if (id.trimmed().isEmpty()) {
        MensagemSistema(QStringLiteral("ID Autenticação não encontrado. Verificar o mesmo no "
                                       "MorvicVEDArozudu."),
                        QStringLiteral("E"));
        return;
    }
    // An installed locator takes precedence over the configured one. configurado has to be a named
    // local, because servidor may refer to it until the lookup has finished.
    app::CurlGeolocalizador configurado = app::CurlGeolocalizador::fromSettings();
    app::Geolocalizador &servidor =
        app::installedGeolocalizador() ? *app::installedGeolocalizador() : configurado;
    Coordenadas c;
    try {
        c = LocalizaCoordenadas(servidor, id.trimmed(), texto("ENDERECO"), texto("NUMERO"),
                                texto("CIDADE"), texto("UF"), texto("CEP"));
    } catch (const Error &e) {
        MensagemSistema(e.message(), QStringLiteral("E"));
        // Brings the record page, where the address can be read, to the front after the message.
        pgcPrincipal->setCurrentWidget(tbsDetalhe);
        return;
    }
    GravaCoordenadas(conexao(), empresa(), texto("COD_CLI").toInt(), c);
    // The row being edited keeps them too, so that its save does not write the old ones back.
    const auto valor = [](const QString &t) { return ValorDigitado(t).value_or(0); };
    rows.FieldByName(QStringLiteral("LATITUDE")).SetValue(valor(c.latitude));
    rows.FieldByName(QStringLiteral("LONGITUDE")).SetValue(valor(c.longitude));
    binder().load();
    pagina(c);
}

// Opens the window that moves sales to the new customer, given the handheld's code, the customer
// and the seller. An unlinked row reads as 0 and stops here.
void TfrmPreCadastroClientes::btnSubstVendaClick()
{
    const int novo = texto("COD_CLI_TCLIENTES").toInt();
    if (novo <= 0)
        return;
    QPointer<TfrmSubstituiVendas> w = new TfrmSubstituiVendas(conexao(), texto("CODIGO"), novo,
                                                              texto("COD_VEND").toInt(), nullptr);
    // The window may be gone after it has been shown, which is why the pointer is tested before
    // closing it.
    exibe(*w);
    if (w)
        w->close();
}

} // namespace tarvo::commercial
