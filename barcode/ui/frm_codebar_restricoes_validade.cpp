/*
 * Maintains the minimum shelf life, in percent, that a client accepts per product, manufacturer or
 * class. The header record lives in dados_ and reaches the widgets through binder_, while its
 * items live only in grdItens until the restriction is saved. Saving doesn't post the dataset:
 * header and grid rows are packed into a GravacaoRestricaoValidade for GravaRestricaoValidade,
 * then the pending record is cancelled and the list reopened. Editing an item is a mode inside the
 * edited record, tracked by itemAberto_: unset for none, -1 for a new item, otherwise the grid
 * row. tipoGuardado_ holds the type the grid's items belong to.
 */
#include "barcode/ui/frm_codebar_restricoes_validade.h"

#include "barcode/codebar_menu.h"
#include "barcode/restricoes_validade.h"
#include "framework/app/lookup_lists.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/number_text.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/like_pattern.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/frm_pesq_descricao.h"
#include "sales/ui/f_con_cliente.h"
#include "stock/tdm_est.h"
#include "stock/ui/f_cons_prod.h"
#include "stock/ui/stock_windows.h"

#include <QAction>
#include <QCheckBox>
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
#include <QTableWidget>
#include <QVBoxLayout>

namespace tarvo::barcode {

using namespace Qt::StringLiterals;

namespace {

// The position is the value stored in TIPO_RESTRICAO: 0, 1 and 2.
const char16_t *const kTipos[] = {u"Produto", u"Fabricante", u"Classe"};

// Values other than 0 and 1 fall to the last name, as the ELSE of the list's CASE does, so label
// and list agree and the index stays inside the array: 7 gives "Classe".
QString nomeTipo(int tipo)
{
    return QString::fromUtf16(kTipos[tipo == 0 || tipo == 1 ? tipo : 2]);
}

// Finds the text shown beside an item's code, in the table its type points to. A code of zero or
// less returns empty without a query, which lets the editors be cleared before any item exists. A
// failed query shows a message and also returns empty, so the caller goes on with a blank
// description.
QString descricaoItem(db::Database &db, int tipo, int codigo)
{
    if (codigo <= 0)
        return {};
    try {
        if (tipo == 0)
            return app::DescricaoProduto(db, db::currentCompany(), codigo).value_or(QString());
        // Table and key come from the two fixed types.
        const QString sql =
            tipo == 1 ? u"SELECT DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"_s
                      : u"SELECT DESCRICAO FROM CE_CLASSES WHERE COD_EMP = ? AND COD_CLASSES = ?"_s;
        return db.scalar(sql, {db::currentCompany(), codigo}).toString().trimmed();
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar descrição do item da restrição!\rMsgOriginal: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
        return {};
    }
}

QPushButton *botao(QWidget *pai, const QString &texto, const QString &nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

QLineEdit *somenteLeitura(QWidget *pai, const QString &nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    return e;
}

// The field names serve twice, as binding and as object name: USUARIO_CAD gives the editor
// "dbeUSUARIO_CAD". Both editors are read-only, since the rules receive the user on saving.
QGroupBox *carimbo(QWidget *pai, ui::DatasetEditorBinder *binder, const QString &titulo,
                   const QString &usuario, const QString &data)
{
    auto *g = new QGroupBox(titulo, pai);
    auto *l = new QGridLayout(g);
    QLineEdit *u = somenteLeitura(g, u"dbe"_s + usuario);
    QLineEdit *d = somenteLeitura(g, u"dbe"_s + data);
    l->addWidget(new QLabel(u"Usuário"_s, g), 0, 0);
    l->addWidget(u, 0, 1);
    l->addWidget(new QLabel(u"Data/Hora"_s, g), 1, 0);
    l->addWidget(d, 1, 1);
    binder->bindDisplay(u, usuario);
    binder->bindDisplay(d, data);
    return g;
}

// Qt makes radio buttons with the same parent exclude one another, so each set needs a group box
// of its own as pai; type and active flag on one parent would clear each other.
QRadioButton *radio(QWidget *pai, QLayout *l, const QString &texto, const QString &nome)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    l->addWidget(r);
    return r;
}

} // namespace

// The order matters: montaDetalhe creates binder_ and the item editors that editandoItem writes
// to, and abreLista reads the search widgets montaPesquisa has prepared. The column titles wait
// for FormShow.
TfrmCodeBarRestricoesValidade::TfrmCodeBarRestricoesValidade(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmCodeBarRestricoesValidade"_s);
    setWindowTitle(Caption());
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(SistemaCodeBar(), 1, 4);
    edtUniqueTable->setText(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s);
    dados_.setUpdateTable(u"LG_CODEBAR_RESTRICOES_VALIDADE"_s);
    setDataset(&dados_);
    montaPesquisa();
    montaDetalhe();
    editandoItem(false);
    abreLista(true);
    // Opening the detail tab loads the items of the current record, but not while a record is
    // being inserted or edited: that would replace the unsaved grid rows with the stored ones.
    connect(pgcPrincipal, &QTabWidget::currentChanged, this, [this] {
        if (pgcPrincipal->currentWidget() == tbsDetalhe && !restricaoAberta())
            carregaItens();
    });
    // The two lookups are held as callables, and the click handlers test that they are set, so
    // another source of codes can be put in their place. No choice is an empty optional; here a
    // client code of zero or less counts as none.
    escolheCliente = [this]() -> std::optional<int> {
        sales::TF_conCliente consulta(*dados_.database(), this);
        consulta.exec();
        return consulta.CodCli() > 0 ? std::optional<int>(consulta.CodCli()) : std::nullopt;
    };
    // The lookup depends on the restriction's type. For products the choice is read from the
    // current record of the shared stock module's tbProd, so the module must exist and that table
    // must be open and not empty. Types other than 0 and 1 go to the class lookup.
    escolheItem = [this](int tipo) -> std::optional<int> {
        if (tipo == 0) {
            stock::Tdm_est *est = stock::programStockModule();
            if (!est || !stock::TF_consProd::SelecionaProduto(*est, this) ||
                !est->tbProd.Active() || est->tbProd.IsEmpty())
                return std::nullopt;
            const int cod = int(est->tbProd.FieldByName(u"COD_PROD"_s).AsLargeInt());
            return cod >= 1 ? std::optional<int>(cod) : std::nullopt;
        }
        if (tipo == 1) {
            TfrmPesqFabricante pesquisa(*dados_.database(), this);
            pesquisa.exec();
            return pesquisa.CodigoEscolhido();
        }
        TfrmPesqClasse pesquisa(*dados_.database(), this);
        pesquisa.exec();
        return pesquisa.CodigoEscolhido();
    };

    // Points the inherited actions at this class's handlers. Novo, Alterar and Cancelar run the
    // base version first and then bring the items in line; Salvar and Excluir go to the
    // restriction rules instead.
    rebindAction(actNovo, &TfrmCodeBarRestricoesValidade::actNovoExecute);
    rebindAction(actAlterar, &TfrmCodeBarRestricoesValidade::actAlterarExecute);
    rebindAction(actSalvar, &TfrmCodeBarRestricoesValidade::actSalvarExecute);
    rebindAction(actCancelar, &TfrmCodeBarRestricoesValidade::actCancelarExecute);
    rebindAction(actExcluir, &TfrmCodeBarRestricoesValidade::actExcluirExecute);
}

// dados_ is a member and is destroyed before the base class, so the base must let go of it while
// it still exists.
TfrmCodeBarRestricoesValidade::~TfrmCodeBarRestricoesValidade()
{
    setDataset(nullptr);
}

QString TfrmCodeBarRestricoesValidade::Caption()
{
    return u":: ZodeZev - Restrições de Validade ::"_s;
}

void TfrmCodeBarRestricoesValidade::montaPesquisa()
{
    rdbOpc1->setText(u"Cliente"_s);
    rdbOpc2->setText(u"Tipo de Restrição"_s);
    rdbOpc3->hide();
    // Checked before the connections below are made, so building the window runs no search; the
    // same holds for rdbFiltroProduto.
    rdbOpc1->setChecked(true);
    grbFiltroTipo = new QGroupBox(pnlPesquisa);
    grbFiltroTipo->setObjectName(u"grbFiltroTipo"_s);
    auto *l = new QHBoxLayout(grbFiltroTipo);
    rdbFiltroProduto = radio(grbFiltroTipo, l, u"Produto"_s, u"rdbFiltroProduto"_s);
    rdbFiltroFabricante = radio(grbFiltroTipo, l, u"Fabricante"_s, u"rdbFiltroFabricante"_s);
    rdbFiltroClasse = radio(grbFiltroTipo, l, u"Classe"_s, u"rdbFiltroClasse"_s);
    rdbFiltroProduto->setChecked(true);
    grbFiltroTipo->hide();
    pnlPesquisa->layout()->addWidget(grbFiltroTipo);
    // With the third option hidden, the first being off means the second is on, so one connection
    // covers both. Going to the type filter searches at once because a type is already chosen;
    // going back to the client waits for the user.
    connect(rdbOpc1, &QRadioButton::toggled, this, [this](bool cliente) {
        edtTxtPesquisa->setVisible(cliente);
        grbFiltroTipo->setVisible(!cliente);
        if (!cliente)
            Pesquisar();
    });
    // Changing the type toggles two buttons, one off and one on. Reacting only to the one switched
    // on keeps it to a single query.
    for (QRadioButton *r : {rdbFiltroProduto, rdbFiltroFabricante, rdbFiltroClasse})
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                Pesquisar();
        });
    connect(ckbTodosRegistros, &QCheckBox::toggled, this, [this] { Pesquisar(); });
}

void TfrmCodeBarRestricoesValidade::montaDetalhe()
{
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    auto *l = new QGridLayout(tbsDetalhe);
    dbeCodCli = somenteLeitura(tbsDetalhe, u"dbeCodCli"_s);
    dbeCodCli->setMaximumWidth(90);
    dbeCliNome = somenteLeitura(tbsDetalhe, u"dbeCliNome"_s);
    btnPesqCliente = botao(tbsDetalhe, u"..."_s, u"btnPesqCliente"_s);
    btnPesqCliente->setToolTip(u"Pesquisar cliente"_s);
    binder_->bindDisplay(dbeCodCli, u"COD_CLI"_s);
    binder_->bindDisplay(dbeCliNome, u"CLI_NOME"_s);
    auto *cliente = new QHBoxLayout;
    cliente->addWidget(dbeCodCli);
    cliente->addWidget(btnPesqCliente);
    cliente->addWidget(dbeCliNome, 1);
    l->addWidget(new QLabel(u"Cliente"_s, tbsDetalhe), 0, 0);
    l->addLayout(cliente, 0, 1, 1, 2);

    auto *tipo = new QGroupBox(u"Tipo"_s, tbsDetalhe);
    auto *lt = new QHBoxLayout(tipo);
    rdbTipoProduto = radio(tipo, lt, u"Produto"_s, u"rdbTipoProduto"_s);
    rdbTipoFabricante = radio(tipo, lt, u"Fabricante"_s, u"rdbTipoFabricante"_s);
    rdbTipoClasse = radio(tipo, lt, u"Classe"_s, u"rdbTipoClasse"_s);
    binder_->bindRadios({{rdbTipoProduto, 0}, {rdbTipoFabricante, 1}, {rdbTipoClasse, 2}},
                        u"TIPO_RESTRICAO"_s);
    auto *ativo = new QGroupBox(u"Ativo"_s, tbsDetalhe);
    auto *la = new QHBoxLayout(ativo);
    rdbAtivoSim = radio(ativo, la, u"Sim"_s, u"rdbAtivoSim"_s);
    rdbAtivoNao = radio(ativo, la, u"Não"_s, u"rdbAtivoNao"_s);
    binder_->bindRadios({{rdbAtivoSim, u"S"_s}, {rdbAtivoNao, u"N"_s}}, u"ATIVO"_s);
    l->addWidget(tipo, 1, 0, 1, 2);
    l->addWidget(ativo, 1, 2);
    l->addWidget(carimbo(tbsDetalhe, binder_, u"Cadastro"_s, u"USUARIO_CAD"_s, u"DATAHORA_CAD"_s),
                 2, 0, 1, 2);
    l->addWidget(carimbo(tbsDetalhe, binder_, u"Alteração"_s, u"USUARIO_ALT"_s, u"DATAHORA_ALT"_s),
                 2, 2);
    l->addWidget(montaItens(), 3, 0, 1, 3);
    l->addWidget(new QLabel(u"Obs: Esta regra se aplica somente a conferência \"Lote x Pedido de"
                            " Venda\" no coletor de dados"_s,
                            tbsDetalhe),
                 4, 0, 1, 3);
    l->setColumnStretch(2, 1);
    l->setRowStretch(3, 1);
    // The type is the one header field with a consequence for the items: changing it may empty the
    // grid.
    connect(binder_, &ui::DatasetEditorBinder::fieldEdited, this, [this](const QString &campo) {
        if (campo == u"TIPO_RESTRICAO"_s)
            tipoEditado();
    });
    connect(btnPesqCliente, &QPushButton::clicked, this, [this] { btnPesqClienteClick(); });
}

// The item editors and the grid aren't bound to dados_; the button handlers move the values
// between them. The code is read-only, so it comes from the lookup or from the row being edited,
// never from typing.
QGroupBox *TfrmCodeBarRestricoesValidade::montaItens()
{
    auto *g = new QGroupBox(u"Itens"_s, tbsDetalhe);
    auto *l = new QGridLayout(g);
    lblItem = new QLabel(u"Produto"_s, g);
    lblItem->setObjectName(u"lblItem"_s);
    lblItem->setMinimumWidth(80);
    edtCodItem = somenteLeitura(g, u"edtCodItem"_s);
    edtCodItem->setMaximumWidth(90);
    edtDescItem = somenteLeitura(g, u"edtDescItem"_s);
    edtDescItem->setMinimumWidth(260);
    btnPesqItem = botao(g, u"..."_s, u"btnPesqItem"_s);
    btnPesqItem->setToolTip(u"Pesquisar item"_s);
    edtPercMin = new QLineEdit(g);
    edtPercMin->setObjectName(u"edtPercMin"_s);
    edtPercMin->setMaximumWidth(90);
    edtPercMin->setAlignment(Qt::AlignRight);
    l->addWidget(lblItem, 0, 0);
    l->addWidget(edtCodItem, 0, 1);
    l->addWidget(btnPesqItem, 0, 2);
    l->addWidget(edtDescItem, 0, 3);
    l->addWidget(new QLabel(u"% Mínimo de\nvida útil permitido"_s, g), 0, 4);
    l->addWidget(edtPercMin, 0, 5);
    auto *botoes = new QHBoxLayout;
    btnAdicionar = botao(g, u"Adicionar"_s, u"btnAdicionar"_s);
    btnEditar = botao(g, u"Editar"_s, u"btnEditar"_s);
    btnSalvarItem = botao(g, u"Salvar"_s, u"btnSalvarItem"_s);
    btnCancelarItem = botao(g, u"Cancelar"_s, u"btnCancelarItem"_s);
    btnRemover = botao(g, u"Remover"_s, u"btnRemover"_s);
    for (QPushButton *b : {btnAdicionar, btnEditar, btnSalvarItem, btnCancelarItem, btnRemover})
        botoes->addWidget(b);
    botoes->addStretch();
    l->addLayout(botoes, 1, 0, 1, 6);
    grdItens = new QTableWidget(0, 3, g);
    grdItens->setObjectName(u"grdItens"_s);
    grdItens->setHorizontalHeaderLabels(
        {u"Código"_s, u"Descrição"_s, u"% Mínimo de\nvida útil permitido"_s});
    grdItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdItens->verticalHeader()->hide();
    grdItens->setColumnWidth(1, 320);
    grdItens->horizontalHeader()->setStretchLastSection(true);
    l->addWidget(grdItens, 2, 0, 1, 6);
    l->setColumnStretch(3, 1);
    connect(btnPesqItem, &QPushButton::clicked, this, [this] { btnPesqItemClick(); });
    connect(btnAdicionar, &QPushButton::clicked, this, [this] { btnAdicionarClick(); });
    connect(btnEditar, &QPushButton::clicked, this, [this] { btnEditarClick(); });
    connect(btnSalvarItem, &QPushButton::clicked, this, [this] { btnSalvarItemClick(); });
    connect(btnCancelarItem, &QPushButton::clicked, this, [this] { btnCancelarItemClick(); });
    connect(btnRemover, &QPushButton::clicked, this, [this] { btnRemoverClick(); });
    return g;
}

// Asked again for each list and each client chosen, so a changed preference takes effect without
// reopening the window. Zero means NOME_FANTASIA and any other value RAZAO_SOCIAL, here and in
// btnPesqClienteClick.
int TfrmCodeBarRestricoesValidade::tipoExibicao() const
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return dados_.database()
        ->scalar(u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                 {db::currentCompany(), user.userCode})
        .toInt();
}

void TfrmCodeBarRestricoesValidade::abreLista(bool todos)
{
    // The name shown and searched follows the user's display choice; the column is one of two.
    const QString nome = tipoExibicao() == 0 ? u"NOME_FANTASIA"_s : u"RAZAO_SOCIAL"_s;
    QString sql = u"SELECT R.COD_EMP, R.COD_CLI, (SELECT C."_s + nome +
                  u" FROM TCLIENTES C WHERE C.COD_EMP = R.COD_EMP AND C.COD_CLI = R.COD_CLI) AS"
                  " CLI_NOME, R.TIPO_RESTRICAO, CASE R.TIPO_RESTRICAO WHEN 0 THEN 'Produto' WHEN"
                  " 1 THEN 'Fabricante' ELSE 'Classe' END AS TIPO_RESTRICAO_DESC, R.ATIVO, CASE"
                  " WHEN R.ATIVO = 'S' THEN 'Sim' ELSE 'Não' END AS ATIVO_DESC, R.USUARIO_CAD,"
                  " R.DATAHORA_CAD, R.USUARIO_ALT, R.DATAHORA_ALT FROM"
                  " LG_CODEBAR_RESTRICOES_VALIDADE R WHERE R.COD_EMP = :COD_EMP"_s;
    const QString texto = edtTxtPesquisa->text().trimmed();
    const bool porCliente = !todos && rdbOpc1->isChecked() && !texto.isEmpty();
    const bool porTipo = !todos && rdbOpc2->isChecked();
    if (porCliente)
        sql += u" AND R.COD_CLI IN (SELECT C.COD_CLI FROM TCLIENTES C WHERE C.COD_EMP ="
               " :COD_EMP AND UPPER(C."_s +
               nome + u")"_s +
               (ckbPorSemelhanca->isChecked() ? db::likeOperator(u":TEXTO"_s) : u" = :TEXTO"_s) +
               u")"_s;
    if (porTipo)
        sql += u" AND R.TIPO_RESTRICAO = :TIPO"_s;
    // The SQL is replaced with the dataset closed. TEXTO and TIPO exist as parameters only if
    // their clause was added above, so they are filled under the same two conditions.
    dados_.Close();
    dados_.setSql(sql + u" ORDER BY R.COD_CLI, R.TIPO_RESTRICAO"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    if (porCliente)
        dados_.ParamByName(u"TEXTO"_s)
            .SetValue(ckbPorSemelhanca->isChecked() ? db::likeContains(texto.toUpper())
                                                    : texto.toUpper());
    if (porTipo)
        dados_.ParamByName(u"TIPO"_s).SetValue(rdbFiltroProduto->isChecked()      ? 0
                                               : rdbFiltroFabricante->isChecked() ? 1
                                                                                  : 2);
    // A failure is reported and not passed on, so callers can't assume an open dataset;
    // titulaLista and carregaItens test Active for that reason.
    try {
        dados_.Open();
    } catch (const std::exception &e) {
        MensagemSistema(
            u"ERRO ao realizar pesquisa!\rMsg.Original: "_s + QString::fromUtf8(e.what()), u"E"_s);
    }
}

void TfrmCodeBarRestricoesValidade::Pesquisar()
{
    abreLista(ckbTodosRegistros->isChecked());
    titulaLista();
}

void TfrmCodeBarRestricoesValidade::FormShow()
{
    ui::TfrmTempManut::FormShow();
    titulaLista();
}

// Applied after each opening of the list. The raw type and active codes are hidden because their
// _DESC columns show them in words, but they stay in the dataset for tipoAtual and the radio
// bindings. The final load brings the detail editors to the current record.
void TfrmCodeBarRestricoesValidade::titulaLista()
{
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"COD_CLI", u"Código"},
                   {u"CLI_NOME", u"Cliente"},
                   {u"TIPO_RESTRICAO_DESC", u"Tipo de Restrição"},
                   {u"ATIVO_DESC", u"Ativo"},
                   {u"USUARIO_CAD", u"Usuário Cadastro"},
                   {u"DATAHORA_CAD", u"Data/Hora Cadastro"},
                   {u"USUARIO_ALT", u"Usuário Alteração"},
                   {u"DATAHORA_ALT", u"Data/Hora Alteração"}};
    if (dados_.Active()) {
        for (const auto &t : titulos)
            dados_.FieldByName(QString::fromUtf16(t.campo))
                .SetDisplayLabel(QString::fromUtf16(t.titulo));
        for (const char *oculto : {"COD_EMP", "TIPO_RESTRICAO", "ATIVO"})
            dados_.FieldByName(QLatin1String(oculto)).SetVisible(false);
    }
    binder_->load();
}

// The gate for the item and client buttons: outside insert and edit, their clicks change nothing.
bool TfrmCodeBarRestricoesValidade::restricaoAberta() const
{
    const db::DatasetState s = dados_.State();
    return s == db::DatasetState::Insert || s == db::DatasetState::Edit;
}

// A missing or null field counts as 0, product, so label and lookups have a valid type even with
// an empty list.
int TfrmCodeBarRestricoesValidade::tipoAtual() const
{
    const db::Field *f = dados_.FindField(u"TIPO_RESTRICAO"_s);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

void TfrmCodeBarRestricoesValidade::mostraRotuloItem()
{
    lblItem->setText(nomeTipo(tipoAtual()));
}

// Each cell of code and percentage carries its number in UserRole, and the handlers read that
// back, not the formatted text: a stored 33.333 is saved again as 33.333 however it is displayed.
// The description is looked up under the record's current type, so dados_ must already hold the
// right one. The row goes to the end of the grid.
void TfrmCodeBarRestricoesValidade::acrescentaItem(int codigo, double percMin)
{
    const int r = grdItens->rowCount();
    grdItens->insertRow(r);
    auto *cod = new QTableWidgetItem(QString::number(codigo));
    cod->setData(Qt::UserRole, codigo);
    grdItens->setItem(r, 0, cod);
    grdItens->setItem(r, 1,
                      new QTableWidgetItem(descricaoItem(*dados_.database(), tipoAtual(), codigo)));
    auto *perc = new QTableWidgetItem(formatFloat(percMin, 2));
    perc->setData(Qt::UserRole, percMin);
    perc->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grdItens->setItem(r, 2, perc);
}

// Replaces the grid with the stored items of the current record. itemAberto_ is dropped as well,
// because the row number it holds means nothing once the rows are gone. A new record without a
// client asks for client 0. On a closed dataset the grid is left empty.
void TfrmCodeBarRestricoesValidade::carregaItens()
{
    grdItens->setRowCount(0);
    itemAberto_.reset();
    if (!dados_.Active())
        return;
    const db::Field *cli = dados_.FindField(u"COD_CLI"_s);
    const int codCli = cli && !cli->IsNull() ? cli->AsInteger() : 0;
    try {
        QSqlQuery q = dados_.database()->exec(
            u"SELECT CODIGO, PERC_MIN FROM LG_CODEBAR_RESTRICOES_VALIDADE_ITENS WHERE COD_EMP = ?"
            " AND COD_CLI = ? AND TIPO_RESTRICAO = ? ORDER BY CODIGO"_s,
            {db::currentCompany(), codCli, tipoAtual()});
        while (q.next())
            acrescentaItem(q.value(0).toInt(), q.value(1).toDouble());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao carregar os itens da restrição de validade!\rMsg.Original: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    mostraRotuloItem();
}

// Switches between browsing the items and editing one. The grid and its other buttons are disabled
// during the edit, so the user can't remove or select rows and the row number in itemAberto_ stays
// right. Leaving the mode forgets the open item and blanks the editors; callers entering it set
// itemAberto_ themselves afterwards.
void TfrmCodeBarRestricoesValidade::editandoItem(bool editando)
{
    for (QWidget *w : {static_cast<QWidget *>(btnAdicionar), static_cast<QWidget *>(btnEditar),
                       static_cast<QWidget *>(btnRemover), static_cast<QWidget *>(grdItens)})
        w->setEnabled(!editando);
    btnSalvarItem->setEnabled(editando);
    btnCancelarItem->setEnabled(editando);
    btnPesqItem->setEnabled(editando);
    edtPercMin->setReadOnly(!editando);
    if (!editando) {
        itemAberto_.reset();
        mostraItemAberto(0, 0);
    }
}

// Code 0 with percentage 0 stands for no item and blanks the three editors. A real code with
// percentage 0 still shows its zero, so the two cases look different.
void TfrmCodeBarRestricoesValidade::mostraItemAberto(int codigo, double percMin)
{
    edtCodItem->setText(codigo > 0 ? QString::number(codigo) : QString());
    edtDescItem->setText(descricaoItem(*dados_.database(), tipoAtual(), codigo));
    edtPercMin->setText(codigo > 0 || percMin != 0 ? formatFloat(percMin, 2) : QString());
}

void TfrmCodeBarRestricoesValidade::actNovoExecute()
{
    ui::TfrmTempManut::actNovoExecute();
    // The base decides whether a record is really started; the defaults may be written only once
    // the dataset is in insert.
    if (dados_.State() != db::DatasetState::Insert)
        return;
    dados_.FieldByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.FieldByName(u"TIPO_RESTRICAO"_s).SetValue(0);
    dados_.FieldByName(u"ATIVO"_s).SetValue(u"S"_s);
    // Matches the default type written just above, so the first change of type is compared with
    // the right value. The lock is then lifted because an earlier edit may have left it on.
    tipoGuardado_ = 0;
    binder_->setLocked(u"TIPO_RESTRICAO"_s, false);
    binder_->load();
    binder_->updateEditable();
    carregaItens();
    editandoItem(false);
    btnPesqCliente->setFocus();
}

void TfrmCodeBarRestricoesValidade::actAlterarExecute()
{
    ui::TfrmTempManut::actAlterarExecute();
    if (dados_.State() != db::DatasetState::Edit)
        return;
    // The type names the items: it is chosen only on a new restriction.
    binder_->setLocked(u"TIPO_RESTRICAO"_s, true);
    binder_->updateEditable();
    // Taken from the record being edited, since the last value may belong to another restriction.
    // The items are read again so that the edit starts from what is stored.
    tipoGuardado_ = tipoAtual();
    carregaItens();
    editandoItem(false);
}

// Runs after the edit, when dados_ already holds the new type; tipoGuardado_ still has the old
// one. Codes of one type mean nothing under another, so items can't survive the change. With three
// products in the grid, going from 0 to 2 asks first: a refusal puts 0 back, an acceptance empties
// the grid and keeps 2. With an empty grid nothing is asked.
void TfrmCodeBarRestricoesValidade::tipoEditado()
{
    const int novo = tipoAtual();
    if (novo != tipoGuardado_ && grdItens->rowCount() > 0) {
        db::TRyApplicationContextUserData user;
        db::TRyApplicationContext::GetUserData(user);
        if (!ConfirmacaoSistema(user.name +
                                    u", ao alterar o tipo de restrição, os itens já inseridos"
                                    " serão removidos.\rTem certeza que deseja continuar?"_s,
                                u"N"_s)) {
            // The field has already changed, so refusing means writing the old type back and
            // loading the binder to return the radio buttons to it.
            dados_.FieldByName(u"TIPO_RESTRICAO"_s).SetValue(tipoGuardado_);
            binder_->load();
            mostraRotuloItem();
            return;
        }
        grdItens->setRowCount(0);
        editandoItem(false);
    }
    tipoGuardado_ = novo;
    mostraRotuloItem();
}

void TfrmCodeBarRestricoesValidade::btnPesqClienteClick()
{
    if (!restricaoAberta() || !escolheCliente)
        return;
    const std::optional<int> cod = escolheCliente();
    if (!cod || *cod < 1)
        return;
    dados_.FieldByName(u"COD_CLI"_s).SetValue(*cod);
    // The code is already set at this point, so a failed name query leaves the client chosen and
    // costs only the displayed name. Saving sends the code alone; CLI_NOME serves the screen until
    // the list is reopened.
    try {
        db::Database &db = *dados_.database();
        const std::optional<QString> nome =
            tipoExibicao() == 0 ? app::NomeFantasiaCliente(db, db::currentCompany(), *cod)
                                : app::RazaoSocialCliente(db, db::currentCompany(), *cod);
        dados_.FieldByName(u"CLI_NOME"_s).SetValue(nome.value_or(QString()).trimmed());
    } catch (const std::exception &e) {
        MensagemSistema(u"ERRO ao pesquisar nome do cliente!\rMsgOriginal: "_s +
                            QString::fromUtf8(e.what()),
                        u"E"_s);
    }
    binder_->load();
}

void TfrmCodeBarRestricoesValidade::btnPesqItemClick()
{
    // The optional is tested for presence, not value: -1 for a new item and 0 for the first row
    // both count as open.
    if (!restricaoAberta() || !itemAberto_ || !escolheItem)
        return;
    const std::optional<int> cod = escolheItem(tipoAtual());
    if (!cod || *cod < 1)
        return;
    edtCodItem->setText(QString::number(*cod));
    edtDescItem->setText(descricaoItem(*dados_.database(), tipoAtual(), *cod));
    edtPercMin->setFocus();
}

void TfrmCodeBarRestricoesValidade::btnAdicionarClick()
{
    if (!restricaoAberta())
        return;
    editandoItem(true);
    // No grid row has number -1, so saving will compare the new item with every row and remove
    // none. The lookup opens straight away; closing it without a choice leaves the blank editors
    // open, and the button can be used again.
    itemAberto_ = -1;
    mostraItemAberto(0, 0);
    btnPesqItemClick();
}

void TfrmCodeBarRestricoesValidade::btnEditarClick()
{
    const int r = grdItens->currentRow();
    if (!restricaoAberta() || r < 0)
        return;
    // The mode is entered before itemAberto_ is set, and the row was read while the grid was still
    // enabled.
    editandoItem(true);
    itemAberto_ = r;
    mostraItemAberto(grdItens->item(r, 0)->data(Qt::UserRole).toInt(),
                     grdItens->item(r, 2)->data(Qt::UserRole).toDouble());
    edtPercMin->setFocus();
}

// Checks the open item against the others and moves it to the grid; the database isn't touched
// until the restriction itself is saved. A refusal keeps the item open and puts the focus on the
// lookup button when the code is missing, or on the percentage otherwise.
void TfrmCodeBarRestricoesValidade::btnSalvarItemClick()
{
    if (!restricaoAberta() || !itemAberto_)
        return;
    const ItemRestricaoValidade item{edtCodItem->text().toInt(),
                                     TextoParaValor(edtPercMin->text())};
    // The edited row is left out so that the item isn't compared with its own earlier version:
    // editing row 1 of three compares with rows 0 and 2.
    QList<ItemRestricaoValidade> outros;
    for (int r = 0; r < grdItens->rowCount(); ++r)
        if (r != *itemAberto_)
            outros.append({grdItens->item(r, 0)->data(Qt::UserRole).toInt(),
                           grdItens->item(r, 2)->data(Qt::UserRole).toDouble()});
    const QString recusa = RecusaItemRestricaoValidade(tipoAtual(), item, outros);
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        (item.codigo <= 0 ? static_cast<QWidget *>(btnPesqItem) : edtPercMin)->setFocus();
        return;
    }
    // An edited item is replaced by removing its row and appending a new one, so it moves to the
    // end until the items are next loaded in code order. The removal comes first, while the row
    // number is still valid.
    if (*itemAberto_ >= 0)
        grdItens->removeRow(*itemAberto_);
    acrescentaItem(item.codigo, item.percMin);
    editandoItem(false);
    btnAdicionar->setFocus();
}

void TfrmCodeBarRestricoesValidade::btnCancelarItemClick()
{
    editandoItem(false);
}

// Takes the row out of the grid only; cancelling the restriction brings it back from the database.
void TfrmCodeBarRestricoesValidade::btnRemoverClick()
{
    const int r = grdItens->currentRow();
    if (restricaoAberta() && r >= 0)
        grdItens->removeRow(r);
}

// Packs the header and the grid into one request and lets the rules write it. A refusal or an
// exception returns before the cancel, so the record stays open with its items for the user to
// correct. An empty refusal means it was written.
void TfrmCodeBarRestricoesValidade::actSalvarExecute()
{
    const db::DatasetState estado = dados_.State();
    if (estado != db::DatasetState::Insert && estado != db::DatasetState::Edit)
        return;
    editandoItem(false); // an item still open is dropped
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    // A client not chosen yet is null and goes to the rules as 0, which the focus choice below
    // also recognises as the missing field.
    const db::Field &cli = dados_.FieldByName(u"COD_CLI"_s);
    GravacaoRestricaoValidade g{.empresa = db::currentCompany(),
                                .codCli = cli.IsNull() ? 0 : cli.AsInteger(),
                                .tipo = tipoAtual(),
                                .novo = estado == db::DatasetState::Insert,
                                .ativo = dados_.FieldByName(u"ATIVO"_s).AsString() == u"S"_s,
                                .itens = {},
                                .usuario = user.userCode,
                                .apelidoUsuario = db::currentNickname()};
    for (int r = 0; r < grdItens->rowCount(); ++r)
        g.itens.append({grdItens->item(r, 0)->data(Qt::UserRole).toInt(),
                        grdItens->item(r, 2)->data(Qt::UserRole).toDouble()});
    QString recusa;
    try {
        recusa = GravaRestricaoValidade(*dados_.database(), g);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    if (!recusa.isEmpty()) {
        MensagemSistema(recusa, u"I"_s);
        if (g.codCli <= 0)
            btnPesqCliente->setFocus();
        else if (g.itens.isEmpty())
            btnAdicionar->setFocus();
        return;
    }
    // The rules wrote the restriction: the pending record is dropped and the list shows it.
    ui::TfrmTempManut::actCancelarExecute();
    setStatus(u"Gravado"_s);
    // Opened without filters, so an active search can't hide the record just saved from Locate.
    // The query already fixes the company, so client and type are enough to find it, and the items
    // are loaded afterwards because they follow the current record.
    abreLista(true);
    dados_.Locate(u"COD_CLI;TIPO_RESTRICAO"_s, {g.codCli, g.tipo});
    titulaLista();
    carregaItens();
}

// The base discards the header changes, but the grid isn't part of the dataset: its rows are read
// again from the database for the record that is current after the cancel.
void TfrmCodeBarRestricoesValidade::actCancelarExecute()
{
    ui::TfrmTempManut::actCancelarExecute();
    editandoItem(false);
    binder_->load();
    carregaItens();
}

// Works only on a stored record, outside insert and edit. The rules delete by company, client and
// type, so all three must be read before the list is reopened. After an exception the list stays
// as it was.
void TfrmCodeBarRestricoesValidade::actExcluirExecute()
{
    if (!browseMode() || !dados_.Active() || dados_.IsEmpty())
        return;
    if (!ConfirmacaoSistema(u"Deseja realmente excluir este registro?"_s, u"S"_s))
        return;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    try {
        ExcluiRestricaoValidade(*dados_.database(), db::currentCompany(),
                                dados_.FieldByName(u"COD_CLI"_s).AsInteger(), tipoAtual(),
                                user.userCode);
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
        return;
    }
    setStatus(u"Excluido"_s);
    abreLista(true);
    titulaLista();
}

} // namespace tarvo::barcode
