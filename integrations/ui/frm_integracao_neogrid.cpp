/*
 * Edits the NeoGrid parameter row of the current company through a dataset whose columns are bound
 * to controls on four tabs. The constructor makes sure the row exists, builds the tabs and then
 * binds their controls by column name, so the tabs must come before the bindings. FormShow opens
 * the dataset and loads the controls. Saving copies the controls into a ParametrosNeoGrid, has the
 * rules check it, and only then lets the template store the row.
 */
#include "integrations/ui/frm_integracao_neogrid.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset_field.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/file_picker.h"
#include "integrations/parametros_neogrid.h"

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::integrations {

using namespace Qt::StringLiterals;

namespace {

// The position is the link to the data: entry i labels the combo bound to column TIPO_MOVTO_PD00i,
// so "002 Bonificado" at index 2 belongs to TIPO_MOVTO_PD002. Reordering the texts would mislabel
// the columns.
const char *const kTiposPedido[7] = {"000 Condições Especiais", "001 Normal", "002 Bonificado",
                                     "003 Consignada",          "004 Vendor", "005 Compor",
                                     "006 Demonstração"};
// Must keep the order of kUnidadesNeoGrid, because abaProdutos takes the label from here and the
// combo's name from there with the same index, and the constructor builds the column name from
// that index too.
const char *const kUnidades[11] = {
    "EA - Unidade",         "GRM - Grama",       "KGM - Kilograma", "LTR - Litro",
    "MTR - Metro",          "MTK - Metro Quadrado", "MTQ - Metro Cúbico", "MGM - Miligrama",
    "MLT - Mililitro",      "TNE - Tonelada",    "PCE - Peça"};

// The combo's items from a lookup: an empty item first (no key), then "code - text".
QComboBox *combo(QWidget *pai, const QString &nome, db::Database &db, const QString &sql,
                 bool inteiro)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->setMinimumContentsLength(24);
    // The invalid QVariant is what marks "nothing chosen": editados tests the key with isNull
    // before it converts it to a number.
    c->addItem(QString(), QVariant());
    // The company is the single bound value, so the SQL passed in needs exactly one "?" and must
    // return the code first and the text second.
    QSqlQuery q = db.exec(sql, {db::currentCompany()});
    while (q.next()) {
        // The code is trimmed before it becomes a text key, so a padded "UN  " is stored as "UN".
        // With inteiro the key is a number instead: code 7 shows as "7 - text" and has the key 7.
        const QString codigo = q.value(0).toString().trimmed();
        c->addItem(codigo + u" - "_s + q.value(1).toString().trimmed(),
                   inteiro ? QVariant(q.value(0).toInt()) : QVariant(codigo));
    }
    return c;
}

QLineEdit *edit(QWidget *pai, const char *nome, int tamanho)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(tamanho);
    return e;
}

} // namespace

TfrmIntegracaoNeoGrid::TfrmIntegracaoNeoGrid(QWidget *parent)
    : ui::TfrmTempManut(parent), dados_(db::TRyApplicationContext::ADOConnection())
{
    setObjectName(u"TfrmIntegracaoNeoGrid"_s);
    setWindowTitle(Caption());
    // Closing deletes the form, so it has to be created with new and not kept on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setRoutine(u"Vendas"_s, 13, 15);
    edtUniqueTable->setText(u"TCONFIG_NEOGRID"_s);
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    // Runs before the dataset is opened, so that the SELECT below finds a row to edit.
    GaranteParametrosNeoGrid(db, db::currentCompany());
    dados_.setSql(u"SELECT * FROM TCONFIG_NEOGRID WHERE COD_EMP = :COD_EMP"_s);
    dados_.ParamByName(u"COD_EMP"_s).SetValue(db::currentCompany());
    dados_.setUpdateTable(u"TCONFIG_NEOGRID"_s);
    setDataset(&dados_);
    // The dataset holds one company's row, so there is nothing to search; Pesquisar is overridden
    // as empty to match.
    pnlPesquisa->hide();

    auto *layout = new QVBoxLayout(tbsDetalhe);
    // Created before the tab builders are called, because each of them uses it as the parent of
    // its page.
    pgcNeoGrid = new QTabWidget(tbsDetalhe);
    pgcNeoGrid->setObjectName(u"pgcNeoGrid"_s);
    pgcNeoGrid->addTab(abaArquivo(), u".. Conf. Arquivo .."_s);
    pgcNeoGrid->addTab(abaPedido(), u".. Conf. Pedido .."_s);
    pgcNeoGrid->addTab(abaProdutos(), u".. Conf. Produtos .."_s);
    pgcNeoGrid->addTab(abaIntegracao(), u"Integração NeoGrid"_s);
    layout->addWidget(pgcNeoGrid);

    // The control pointers are null until the four builders have run, so no binding may move above
    // them.
    binder_ = new ui::DatasetEditorBinder(dados_, this);
    binder_->bindText(dbePathLeitura, u"PATH_LEITURA_ARQ"_s);
    binder_->bindText(dbePadraoBusca, u"PDR_BUSCA_ARQ"_s);
    binder_->bindText(dbeExtensao, u"PDR_BUSCA_ARQ_EXTENSAO"_s);
    // Each radio is paired with the text that the column holds for it. editados repeats the same
    // "0" and "1" for this pair and for the price list, so a change here has to be made there as
    // well.
    binder_->bindRadios({{rbVendCliente, u"0"_s}, {rbVendPadrao, u"1"_s}},
                        u"PARAM_TIPO_COD_VEND"_s);
    binder_->bindCombo(cbbVendedor, u"COD_VEND_PDR"_s);
    binder_->bindRadios({{rbLstCliente, u"0"_s}, {rbLstPadrao, u"1"_s}},
                        u"PARAM_TIPO_LSTPRC_PDR"_s);
    binder_->bindCombo(cbbListaPreco, u"COD_LSTPRC_PDR"_s);
    for (int i = 0; i < 7; ++i)
        binder_->bindCombo(cbbTipoMovto[i], u"TIPO_MOVTO_PD00%1"_s.arg(i));
    for (size_t i = 0; i < kUnidadesNeoGrid.size(); ++i)
        binder_->bindCombo(cbbUnidade[i], u"UNID_"_s + QLatin1StringView(kUnidadesNeoGrid[i]));
    binder_->bindText(dbeCfopBonif, u"COD_CFOP_BONIF"_s);
    binder_->bindRadios({{rbCliTodos, u"0"_s}, {rbCliPeriodo, u"1"_s}}, u"PARAM_INT_CLI"_s);
    binder_->bindRadios({{rbEstNota, u"0"_s}, {rbEstPedido, u"1"_s}}, u"PARAM_EST_NFPD"_s);
    // Switching a pair fires toggled twice, once for each button. That does no harm, as
    // mostraPadroes only reads the current state.
    for (QRadioButton *r : {rbVendCliente, rbVendPadrao, rbLstCliente, rbLstPadrao})
        connect(r, &QRadioButton::toggled, this, [this] { mostraPadroes(); });

    // Points the template's save action at the method of this class, which puts the parameter
    // check in front of the template's own save.
    rebindAction(actSalvar, &TfrmIntegracaoNeoGrid::actSalvarExecute);
}

TfrmIntegracaoNeoGrid::~TfrmIntegracaoNeoGrid()
{
    // dados_ is a member and is destroyed before the base class destructor runs, so the template
    // must let go of its pointer to it first.
    setDataset(nullptr);
}

QString TfrmIntegracaoNeoGrid::Caption()
{
    return u":: Integração NeoGrid - Parâmetros ::"_s;
}

QWidget *TfrmIntegracaoNeoGrid::abaArquivo()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    auto *aba = new QWidget(pgcNeoGrid);
    auto *f = new QFormLayout(aba);
    dbePathLeitura = edit(aba, "dbePathLeitura", 500);
    dbePadraoBusca = edit(aba, "dbePadraoBusca", 200);
    dbeExtensao = edit(aba, "dbeExtensao", 50);
    // Names and extensions never hold these characters; "*" stands for a variable part.
    const QRegularExpression semReservados(u"[^./:<>?\\\\|]*"_s);
    // The validator matches the whole text and refuses a wrong key as it is typed: typing "PD.TXT"
    // leaves "PDTXT". The folder edit has no validator, since a path needs its slashes and colon.
    for (QLineEdit *e : {dbePadraoBusca, dbeExtensao})
        e->setValidator(new QRegularExpressionValidator(semReservados, e));
    dbePadraoBusca->setToolTip(u"Ex: PD; NeoGrid*; RY*; etc."_s);
    dbeExtensao->setToolTip(u"Não é necessário adicionar \".\". Ex: \"TXT\"."_s);
    auto *pasta = new QWidget(aba);
    auto *hp = new QHBoxLayout(pasta);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->addWidget(dbePathLeitura);
    auto *btnPasta = new QToolButton(pasta);
    btnPasta->setObjectName(u"btnPasta"_s);
    btnPasta->setText(u"..."_s);
    hp->addWidget(btnPasta);
    // Only while the row is being edited; the chosen folder goes to the edit as typed.
    connect(btnPasta, &QToolButton::clicked, this, [this] {
        if (dados_.State() == db::DatasetState::Browse)
            return;
        const QString escolhida = ui::EscolheArquivo(
            {.tipo = ui::PedidoArquivo::Tipo::Pasta, .titulo = u"Diretório de Arquivos"_s,
             .inicio = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)});
        if (escolhida.isEmpty())
            return;
        // setText does not emit textEdited, which Qt keeps for changes made by the user. Emitting
        // it by hand lets whatever listens for typed text take in the chosen folder; without it
        // the folder would only be displayed.
        dbePathLeitura->setText(escolhida);
        Q_EMIT dbePathLeitura->textEdited(escolhida);
        dbePathLeitura->setFocus();
    });
    f->addRow(u"Diretório de Arquivos\nde Pedido NeoGrid"_s, pasta);
    f->addRow(u"Nome Padrão do\nArquivo de Pedido"_s, dbePadraoBusca);
    f->addRow(u"Extensão do Arquivo\nde Pedido"_s, dbeExtensao);
    auto *vend = new QGroupBox(u"Vendedor no Pedido após Integração"_s, aba);
    auto *gv = new QGridLayout(vend);
    rbVendCliente = new QRadioButton(u"do Cliente(Principal)"_s, vend);
    rbVendPadrao = new QRadioButton(u"Padrão"_s, vend);
    cbbVendedor = combo(vend, u"cbbVendedor"_s, db,
                        u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"
                        " ORDER BY NOME"_s,
                        true);
    gv->addWidget(rbVendCliente, 0, 0);
    gv->addWidget(rbVendPadrao, 0, 1);
    gv->addWidget(cbbVendedor, 1, 0, 1, 2);
    f->addRow(vend);
    auto *lst = new QGroupBox(u"Lista de Preço no Pedido após Integração"_s, aba);
    auto *gl = new QGridLayout(lst);
    rbLstCliente = new QRadioButton(u"do Cliente(Principal)"_s, lst);
    rbLstPadrao = new QRadioButton(u"Padrão"_s, lst);
    // The price list code stays text, unlike the seller's: as a number, a code such as "001" would
    // lose its zeros.
    cbbListaPreco = combo(lst, u"cbbListaPreco"_s, db,
                          u"SELECT COD_LSTPRC, DESCRICAO FROM VD_LISTAPRECO WHERE COD_EMP = ?"
                          " ORDER BY COD_LSTPRC"_s,
                          false);
    gl->addWidget(rbLstCliente, 0, 0);
    gl->addWidget(rbLstPadrao, 0, 1);
    gl->addWidget(cbbListaPreco, 1, 0, 1, 2);
    f->addRow(lst);
    return aba;
}

QWidget *TfrmIntegracaoNeoGrid::abaPedido()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    auto *aba = new QWidget(pgcNeoGrid);
    auto *v = new QVBoxLayout(aba);
    auto *g = new QGroupBox(u"Tipo Pedido NeoGrid x Tipo Movimento"_s, aba);
    auto *f = new QFormLayout(g);
    // The index goes into both the object name and the label, and the constructor binds the same
    // index to its column.
    for (int i = 0; i < 7; ++i) {
        cbbTipoMovto[i] = combo(g, u"cbbTipoMovto00%1"_s.arg(i), db,
                                u"SELECT COD_TIPO_OP, DESCRICAO FROM VD_TIPOMOVTO"
                                " WHERE COD_EMP = ? AND TIPO = 'S' ORDER BY COD_TIPO_OP"_s,
                                true);
        f->addRow(QString::fromUtf8(kTiposPedido[i]), cbbTipoMovto[i]);
    }
    v->addWidget(g);
    v->addStretch();
    return aba;
}

QWidget *TfrmIntegracaoNeoGrid::abaProdutos()
{
    db::Database &db = db::TRyApplicationContext::ADOConnection();
    auto *aba = new QWidget(pgcNeoGrid);
    auto *v = new QVBoxLayout(aba);
    auto *g = new QGroupBox(u"Unidades Neogrid x Unidades Tarvo"_s, aba);
    auto *grade = new QGridLayout(g);
    for (int i = 0; i < 11; ++i) {
        cbbUnidade[i] = combo(g, u"cbbUnid"_s + QLatin1StringView(kUnidadesNeoGrid[i]), db,
                              u"SELECT COD_UNID, DESCRICAO FROM CE_UNIDADES WHERE COD_EMP = ?"
                              " ORDER BY COD_UNID"_s,
                              false);
        cbbUnidade[i]->setMinimumContentsLength(16);
        // Six rows to a column pair: the label goes in an even grid column and its combo in the
        // next one. Index 7 gives row 1, label column 2 and combo column 3; indexes 0 to 5 fill
        // the left pair and 6 to 10 the right.
        grade->addWidget(new QLabel(QString::fromUtf8(kUnidades[i]), g), i % 6, (i / 6) * 2);
        grade->addWidget(cbbUnidade[i], i % 6, (i / 6) * 2 + 1);
    }
    v->addWidget(g);
    v->addStretch();
    return aba;
}

QWidget *TfrmIntegracaoNeoGrid::abaIntegracao()
{
    auto *aba = new QWidget(pgcNeoGrid);
    auto *v = new QVBoxLayout(aba);
    auto *cfop = new QGroupBox(u"1. CFOP de Bonificação"_s, aba);
    auto *vc = new QVBoxLayout(cfop);
    dbeCfopBonif = edit(cfop, "dbeCfopBonif", 100);
    // Digits and commas only, so a space is refused and "1, 4" ends up as "1,4".
    dbeCfopBonif->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9,]*"_s), dbeCfopBonif));
    vc->addWidget(dbeCfopBonif);
    auto *explica = new QLabel(
        u"Informe os códigos do cadastro de CFOP separados por vírgula (ex: 1,4,5,7): eles "
        "distinguem as operações de bonificação na geração do arquivo NeoGrid."_s,
        cfop);
    explica->setWordWrap(true);
    vc->addWidget(explica);
    v->addWidget(cfop);
    auto *cli = new QGroupBox(u"1. Envio do tipo de exportação Clientes"_s, aba);
    auto *hc = new QVBoxLayout(cli);
    // Radio buttons exclude each other within one parent, so every pair on this form has its own
    // group box. In a shared parent, choosing the customer option would clear the invoice or order
    // option.
    rbCliTodos = new QRadioButton(u"Todos os Clientes"_s, cli);
    rbCliPeriodo = new QRadioButton(u"Por Período"_s, cli);
    hc->addWidget(rbCliTodos);
    hc->addWidget(rbCliPeriodo);
    v->addWidget(cli);
    auto *est = new QGroupBox(u"2. Envio do tipo de exportação Venda/Cliente baseado"_s, aba);
    auto *he = new QVBoxLayout(est);
    rbEstNota = new QRadioButton(u"Em Nota Fiscal"_s, est);
    rbEstPedido = new QRadioButton(u"Em Pedido de Venda"_s, est);
    he->addWidget(rbEstNota);
    he->addWidget(rbEstPedido);
    v->addWidget(est);
    v->addStretch();
    return aba;
}

void TfrmIntegracaoNeoGrid::FormShow()
{
    // A second show keeps the dataset that is already open, along with its state.
    if (!dados_.Active())
        dados_.Open();
    const struct {
        const char16_t *campo;
        const char16_t *titulo;
    } titulos[] = {{u"PATH_LEITURA_ARQ", u"Caminho Leitura Arquivos"},
                   {u"PDR_BUSCA_ARQ", u"Padrão busca de Arquivos"},
                   {u"PDR_BUSCA_ARQ_EXTENSAO", u"Extensão do Arquivo"},
                   {u"COD_CFOP_BONIF", u"CFOP de Bonificação"},
                   {u"PARAM_INT_CLI", u"Envio de Clientes"}};
    // Hides every field first and then shows the listed ones with a title, so a column added to
    // the table stays hidden until it is listed above. Both loops need the open dataset and run
    // before the template's FormShow.
    for (const QString &nome : dados_.fieldNames())
        dados_.FieldByName(nome).SetVisible(false);
    for (const auto &t : titulos) {
        db::Field &campo = dados_.FieldByName(QString::fromUtf16(t.campo));
        campo.SetDisplayLabel(QString::fromUtf16(t.titulo));
        campo.SetVisible(true);
    }
    ui::TfrmTempManut::FormShow();
    // Set after the template's FormShow so that these settings have the last word: the form alters
    // one existing row and neither adds nor deletes.
    actNovo->setVisible(false);
    actExcluir->setVisible(false);
    binder_->load();
    // Called by hand because toggled fires only on a change: if loading leaves the radios as they
    // were, nothing else would set the visibility of the two combos.
    mostraPadroes();
}

// The test is on the customer option, so a default combo is also visible while neither radio of
// its pair is checked.
void TfrmIntegracaoNeoGrid::mostraPadroes()
{
    cbbVendedor->setVisible(!rbVendCliente->isChecked());
    cbbListaPreco->setVisible(!rbLstCliente->isChecked());
}

// Reads the controls and not the dataset, so the check sees what is on the screen. A pair with no
// radio checked gives an empty string, and a hidden default combo still passes on its selected
// key.
ParametrosNeoGrid TfrmIntegracaoNeoGrid::editados() const
{
    ParametrosNeoGrid p;
    p.PATH_LEITURA_ARQ = dbePathLeitura->text();
    p.PDR_BUSCA_ARQ = dbePadraoBusca->text();
    p.PDR_BUSCA_ARQ_EXTENSAO = dbeExtensao->text();
    p.PARAM_TIPO_COD_VEND = rbVendCliente->isChecked() ? u"0"_s
                            : rbVendPadrao->isChecked() ? u"1"_s
                                                        : QString();
    // Leaves the field untouched for the empty item; toInt on a missing key would give 0 and look
    // like a real code. The movement types below follow the same rule, while text keys simply
    // become an empty string.
    if (!cbbVendedor->currentData().isNull())
        p.COD_VEND_PDR = cbbVendedor->currentData().toInt();
    p.PARAM_TIPO_LSTPRC_PDR = rbLstCliente->isChecked() ? u"0"_s
                              : rbLstPadrao->isChecked() ? u"1"_s
                                                         : QString();
    p.COD_LSTPRC_PDR = cbbListaPreco->currentData().toString();
    for (int i = 0; i < 7; ++i)
        if (!cbbTipoMovto[i]->currentData().isNull())
            p.TIPO_MOVTO_PD[i] = cbbTipoMovto[i]->currentData().toInt();
    for (int i = 0; i < 11; ++i)
        p.UNID[i] = cbbUnidade[i]->currentData().toString();
    p.COD_CFOP_BONIF = dbeCfopBonif->text();
    return p;
}

void TfrmIntegracaoNeoGrid::actSalvarExecute()
{
    // With no edit under way there is nothing to save, so the call ends without a check or a
    // message.
    if (dados_.State() == db::DatasetState::Browse || !dados_.Active())
        return;
    if (const auto falha = ConfereParametrosNeoGrid(editados())) {
        MensagemSistema(falha->mensagem, u"I"_s);
        // The rules count tabs from 1 and the tab widget from 0: aba 2 selects index 1, the order
        // tab. The tab comes forward before the focus is set, because a control on a hidden page
        // cannot show it.
        pgcNeoGrid->setCurrentIndex(falha->aba - 1);
        if (QWidget *foco = binder_->editor(falha->campo))
            foco->setFocus();
        return;
    }
    // A failed save becomes a message here, as an exception must not travel on into Qt's event
    // loop.
    try {
        ui::TfrmTempManut::actSalvarExecute();
    } catch (const std::exception &e) {
        MensagemSistema(QString::fromUtf8(e.what()), u"E"_s);
    }
}

} // namespace tarvo::integrations
