/*
 * Builds the stock movement entry window and ties its fields to the header dataset tbMovim and the
 * item dataset tbmvitem of the stock module. The constructor settles which module to use, creates
 * the widgets block by block, binds them, fills the lists and only then loads the current row;
 * each step needs what the one before it made. Simple columns pass through two editor binders,
 * while dates and fields with rules of their own are connected to handlers by hand. The item grid
 * and the item fields work on the same dataset, so both follow its current row. Combos carry the
 * stored code as item data and show the text.
 */
#include "stock/ui/f_movim_est.h"

#include "framework/app/lookup_lists.h"
#include "framework/app/lookup_lists_movement_types.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_model.h"
#include "framework/db/ry_application_context.h"
#include "framework/ui/child_signals.h"
#include "framework/ui/dataset_editor_binder.h"
#include "framework/ui/rights_actions.h"
#include "stock/tdm_est.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo::stock {

namespace {

// The fiscal document models: shown text, stored code.
const char *const kModelosMovimento[][2] = {
    {"01-Nota Fiscal", "01"},
    {"1B-Nota Fiscal Avulsa", "1B"},
    {"02-NF de Venda a Consumidor ", "02"},
    {"2D-Cupom Fiscal", "2D"},
    {"2E-Cupom Fiscal Bilhete de Passagem", "2E"},
    {"04-Nota Fiscal de Produtor", "04"},
    {"06-NF/Conta de Energia Elétrica ", "06"},
    {"13-Bilhete de Passagem Rodoviário", "13"},
    {"14-Bilhete de Passagem Aquaviário", "14"},
    {"15-Bilhete de Passagem e Nota de Bagagem", "15"},
    {"16-Bilhete de Passagem Ferroviário", "16"},
    {"17-Despacho de Transporte", "17"},
    {"18-Resumo de Movimento Diário", "18"},
    {"20-Ordem de Coleta de Cargas", "20"},
    {"21-NF de Serviço de Comunicação", "21"},
    {"22-NF de Serviço de Telecomunicação", "22"},
    {"23-GNRE", "23"},
    {"24-Autorização de Carreg. e Transp.", "24"},
    {"25-Manifesto de Carga", "25"},
    {"28-NF/Conta de Fornec. de Gás Canalizado", "28"},
    {"29-NF/Conta de Fornec. D'água Canalizada", "29"},
    {"55-Nota Fiscal Eletrônica", "55"},
    {"59-Cupom Fiscal Eletrônico - CF-e", "59"},
};

// A maxLength of 0 means no limit of its own: the field keeps Qt's default length. The limited
// fields pass their size, such as 3 for the series.
QLineEdit *campoTexto(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QComboBox *campoLista(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    // The width comes from the minimum contents length, not from the longest entry, so a long
    // description in a list cannot stretch the window.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(6);
    return c;
}

// The blank text has to be a space, because an empty string would switch Qt's special value off
// and show the lowest date as a real one. The other half of the rule is in ligaCampos, which
// stores a null when the date equals minimumDate().
QDateEdit *campoData(QWidget *parent, const char *name)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    // The lowest date stands for "no date": shown blank, stored as none.
    d->setSpecialValueText(QStringLiteral(" "));
    return d;
}

QLabel *rotuloMovim(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

// Adding the action to the owner is what makes its shortcut work without a button: the item
// actions never go on the toolbar and still answer to their keys. The shortcut reaches the window
// and its children, so the same keys stay free for other windows.
QAction *acaoMovim(QWidget *owner, const char *name, const QString &caption,
                   const QKeySequence &key)
{
    auto *a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner->addAction(a);
    return a;
}

} // namespace

QString TF_movim_est::Caption()
{
    return QStringLiteral(":: Movimentação do Estoque ::");
}

// With a null est the window creates a module on the application's main connection and owns it
// through proprio_; otherwise the caller keeps ownership and the module must outlive the window.
// From here on the code uses est_ and need not know which case applies.
TF_movim_est::TF_movim_est(Tdm_est *est, QWidget *parent) : QDialog(parent), est_(est)
{
    if (!est_) {
        proprio_ = std::make_unique<Tdm_est>(db::TRyApplicationContext::ADOConnection());
        est_ = proprio_.get();
    }
    setObjectName(QStringLiteral("F_movim_est"));
    setWindowTitle(Caption());
    // Read through the module's connection, so this has to come after the fallback above has given
    // est_ a value.
    parametrosEstoque = ParametrosEstoque::le(est_->Connection());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    // The toolbar is created in here, so the call must come before tlbPrincipal is added to the
    // layout.
    montaAcoes();
    layout->addWidget(tlbPrincipal);
    layout->addWidget(montaCabecalho());
    // The items block is the only one with a stretch factor, so extra window height goes to the
    // grid.
    layout->addWidget(montaItens(), 1);
    layout->addWidget(montaRodape());
    // Binding needs the widgets of the three blocks above, and the lists must be filled before
    // binderCabecalho_->load(): a combo can only select a code that is already among its entries.
    ligaCampos();
    carregaListas();

    // Creation: a header the caller already opened stays; otherwise the window starts empty.
    db::Dataset &h = est_->tbMovim;
    if (!h.Active()) {
        // No row: no entry has key 0, which the key's index answers without reading the table.
        h.setSql(QStringLiteral("SELECT * FROM CE_MOVIM WHERE COD_EMP = 0 AND LANC = 0"));
        h.Open();
        h.Last();
    }
    // Like the header, items the caller already opened are left as they are.
    if (!est_->tbmvitem.Active())
        est_->tbmvitem.Open();
    // LANC is read only when the header has a row; an empty header asks for the notes of entry 0.
    if (!est_->tbOBSFiscal.Active())
        est_->AbreObsFiscais(db::currentCompany(),
                             h.IsEmpty() ? 0 : h.FieldByName(QStringLiteral("LANC")).AsInteger());
    binderCabecalho_->load();
    mostraCabecalho();
    // The window starts either empty or browsing, never in Modo::Novo. A handler that asks for
    // that mode, such as the partner search button, therefore does nothing until the mode changes.
    modo_ = h.IsEmpty() ? Modo::Vazio : Modo::Navegando;
    aplicaHabilitacao();
}

TF_movim_est::~TF_movim_est()
{
    // Its fields' last signals, sent as the QWidget part goes, must not reach this one.
    ui::cutChildSignals(this);
}

void TF_movim_est::montaAcoes()
{
    tlbPrincipal = new QToolBar(this);
    tlbPrincipal->setObjectName(QStringLiteral("tlbPrincipal"));
    tlbPrincipal->setToolButtonStyle(Qt::ToolButtonTextOnly);
    actNovo =
        acaoMovim(this, "Novo", QStringLiteral("Novo"), QKeySequence(QStringLiteral("Ctrl+N")));
    actAlterar = acaoMovim(this, "Alterar", QStringLiteral("Alterar"),
                           QKeySequence(QStringLiteral("Ctrl+A")));
    actSalvar =
        acaoMovim(this, "Salvar", QStringLiteral("Salvar"), QKeySequence(QStringLiteral("Ctrl+S")));
    actCancelar = acaoMovim(this, "Cancelar", QStringLiteral("Cancelar"),
                            QKeySequence(QStringLiteral("Ctrl+C")));
    actExcluir = acaoMovim(this, "Excluir", QStringLiteral("Excluir"),
                           QKeySequence(QStringLiteral("Ctrl+E")));
    actPesquisa = acaoMovim(this, "Pesquisa", QStringLiteral("Pesquisar"),
                            QKeySequence(QStringLiteral("Ctrl+P")));
    actImprimir = acaoMovim(this, "actImprimir", QStringLiteral("Imprimir"),
                            QKeySequence(QStringLiteral("Ctrl+I")));
    actNovoItem = acaoMovim(this, "actNovoItem", QStringLiteral("NovoItem"),
                            QKeySequence(QStringLiteral("Ctrl+Alt+N")));
    actExcluirItem = acaoMovim(this, "actExcluirItem", QStringLiteral("ExcluirItem"),
                               QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    actAjuda = acaoMovim(this, "actAjuda", QStringLiteral("Ajuda"), QKeySequence(Qt::Key_F1));
    // The list gives the order on the toolbar. The two item actions and the help action are left
    // out and remain reachable by shortcut.
    for (QAction *a :
         {actNovo, actAlterar, actSalvar, actCancelar, actExcluir, actPesquisa, actImprimir})
        tlbPrincipal->addAction(a);
    // Qt flips a checkable action before it sends triggered, so NovoExecute and AlterarExecute
    // start with the checked state already changed.
    for (QAction *a : {actNovo, actAlterar})
        a->setCheckable(true);
    connect(actNovo, &QAction::triggered, this, [this] { NovoExecute(); });
    connect(actAlterar, &QAction::triggered, this, [this] { AlterarExecute(); });
    connect(actCancelar, &QAction::triggered, this, [this] { CancelarExecute(); });
    connect(actPesquisa, &QAction::triggered, this, [this] { PesquisaExecute(); });
    connect(actSalvar, &QAction::triggered, this, [this] { SalvarExecute(); });
    connect(actExcluir, &QAction::triggered, this, [this] { ExcluirExecute(); });
    connect(actImprimir, &QAction::triggered, this, [this] { ImprimirExecute(); });
    connect(actNovoItem, &QAction::triggered, this, [this] { NovoItemAtalho(); });
    // As the routine always had it: Ctrl+Alt+E starts an item too, it never removes one.
    connect(actExcluirItem, &QAction::triggered, this, [this] { NovoItemAtalho(); });
}

// Works in two passes: first every field is created, then the linha calls place them row by row.
// Unless setTabOrder says otherwise, Qt moves the focus in creation order, not in layout order, so
// moving a creation line changes the path of the Tab key even when the screen looks the same.
QWidget *TF_movim_est::montaCabecalho()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("pnlCabecalho"));
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);

    dblckFilial = campoLista(box, "dblckFilial");
    dbeSerie = campoTexto(box, "dbeSerie", 3);
    dbeEspecie = campoTexto(box, "dbeEspecie", 5);
    dbeEspecie->setToolTip(QStringLiteral("Valores: NF, NFF, NFE, CT, CTE"));
    cbbModelo = campoLista(box, "cbbModelo");
    // The text is decoded as UTF-8 because of its accents, while the codes are plain ASCII. The
    // code becomes the item data: choosing "55-Nota Fiscal Eletrônica" gives "55".
    for (const auto &m : kModelosMovimento)
        cbbModelo->addItem(QString::fromUtf8(m[0]), QString::fromLatin1(m[1]));
    dblckCFOCodFiscal = campoLista(box, "dblckCFOCodFiscal");
    dblckCFO = campoLista(box, "dblckCFO");
    dblckCFO->setMinimumContentsLength(18);
    // The sample is five characters long, the limit of dbeEspecie, with two wide letters; the 16
    // extra pixels leave room around the text.
    for (QLineEdit *curto : {dbeSerie, dbeEspecie})
        curto->setMaximumWidth(curto->fontMetrics().horizontalAdvance(QStringLiteral("NFEWW")) +
                               16);
    dbeCodForn = campoTexto(box, "dbeCodForn");
    // Up to nine digits keeps the largest code, 999999999, within a 32-bit integer. The pattern
    // must go on accepting zero digits: Qt holds back editingFinished while the validator rejects
    // the text, and SaidaCodigoParceiro depends on that signal, also for an emptied field.
    dbeCodForn->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,9}")), dbeCodForn));
    dbeFornecedor = campoTexto(box, "dbeFornecedor", 30);
    sbtPesqForn = new QToolButton(box);
    sbtPesqForn->setObjectName(QStringLiteral("sbtPesqForn"));
    sbtPesqForn->setText(QStringLiteral("..."));
    dblckCPG = campoLista(box, "dblckCPG");
    dbeDoc = campoTexto(box, "dbeDoc", 9);
    // The group box is the parent of both radio buttons, which makes them exclusive. They are
    // bound to TIPO as "1" for the invoice and "2" for the internal movement.
    auto *tipo = new QGroupBox(box);
    tipo->setObjectName(QStringLiteral("rdgTipo"));
    auto *tl = new QHBoxLayout(tipo);
    tl->setContentsMargins(4, 0, 4, 0);
    rdbNotaFiscal = new QRadioButton(QStringLiteral("Nota Fiscal "), tipo);
    rdbNotaFiscal->setObjectName(QStringLiteral("rdbNotaFiscal"));
    rdbMovInterno = new QRadioButton(QStringLiteral("Movimento Interno"), tipo);
    rdbMovInterno->setObjectName(QStringLiteral("rdbMovInterno"));
    tl->addWidget(rdbNotaFiscal);
    tl->addWidget(rdbMovInterno);
    dbeData = campoData(box, "dbeData");
    dbeData->setToolTip(QStringLiteral("Data de Lançamento Interno"));
    dbeDtEmissao = campoData(box, "dbeDtEmissao");
    dbeDtSaida = campoData(box, "dbeDtSaida");
    chbxBoleto = new QCheckBox(QStringLiteral("Boleto Anexo"), box);
    chbxBoleto->setObjectName(QStringLiteral("chbxBoleto"));
    chbxApenasEstoqueNF = new QCheckBox(QStringLiteral("Apenas Estoque (NF)"), box);
    chbxApenasEstoqueNF->setObjectName(QStringLiteral("chbxApenasEstoqueNF"));
    chbxApenasEstoqueNF->setToolTip(
        QStringLiteral("Utilizar quando estoque fisico já movimentado anteriormente."));
    chbxUsoConsumo = new QCheckBox(QStringLiteral("NF de Uso Consumo"), box);
    chbxUsoConsumo->setObjectName(QStringLiteral("chbxUsoConsumo"));
    chbxUsoConsumo->setToolTip(QStringLiteral("Não atualiza estoques."));
    chbxNFComplementar = new QCheckBox(QStringLiteral("NF Complementar"), box);
    chbxNFComplementar->setObjectName(QStringLiteral("chbxNFComplementar"));
    chbxEscrituraFiscal = new QCheckBox(QStringLiteral("Escritura Fiscal"), box);
    chbxEscrituraFiscal->setObjectName(QStringLiteral("chbxEscrituraFiscal"));
    // Hidden and placed in no row, but it has to exist because ligaCampos binds it to FISCAL.
    chbxEscrituraFiscal->hide();
    dbeLancComplemento = campoTexto(box, "dbeLancComplemento", 9);
    // Blocks typing only; the field stays bound to LANC_COMPLEMENTO, and the button next to it
    // starts the search for the entry.
    dbeLancComplemento->setReadOnly(true);
    sbtPesqNFComplemento = new QToolButton(box);
    sbtPesqNFComplemento->setObjectName(QStringLiteral("sbtPesqNFComplemento"));
    sbtPesqNFComplemento->setText(QStringLiteral("..."));
    dbeObs = campoTexto(box, "dbeObs", 80);
    // Builds one access key field. The validator lets in digits up to 44 but also accepts an empty
    // or partial key, so text that passes it is not necessarily a full key. It belongs to the
    // field and is deleted with it.
    const auto chave = [box](const char *name) {
        QLineEdit *e = campoTexto(box, name, 44);
        e->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,44}")), e));
        // Measures 44 zeros in the field's own font, so a complete key can be read without
        // scrolling.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(44, QLatin1Char('0'))) + 12);
        return e;
    };
    const auto consulta = [box](const char *name) {
        auto *b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QStringLiteral("SEFAZ"));
        b->setToolTip(QStringLiteral("Clique aqui para consultar NFe no SEFAZ"));
        return b;
    };
    dbeChaveFiscal = chave("dbeChaveFiscal");
    sbtConsultaChave = consulta("sbtConsultaChave");
    dbeChaveFiscalRef = chave("dbeChaveFiscalRef");
    sbtConsultaChaveRef = consulta("sbtConsultaChaveRef");
    cbbEmitente = campoLista(box, "cbbEmitente");
    cbbEmitente->addItem(QStringLiteral("Próprio"), QStringLiteral("P"));
    cbbEmitente->addItem(QStringLiteral("Terceiro"), QStringLiteral("T"));
    dblckFilialDest = campoLista(box, "dblckFilialDest");
    // This label and the next two are kept in members. They go into their rows with an empty
    // caption, otherwise linha would put a second label beside them.
    lblFilialDest = rotuloMovim(box, QStringLiteral("Filial Destino"), dblckFilialDest);
    dblckTipoMovto = campoLista(box, "dblckTipoMovto");
    lblTipoMovto = rotuloMovim(box, QStringLiteral("Tipo de Movimento"), dblckTipoMovto);
    lblFornecedor = rotuloMovim(box, QStringLiteral("Fornecedor"), dbeCodForn);
    lblFornecedor->setObjectName(QStringLiteral("lblFornecedor"));
    // Keeps room for the word "Fornecedor" even if the label gets a shorter text.
    lblFornecedor->setMinimumWidth(
        lblFornecedor->fontMetrics().horizontalAdvance(QStringLiteral("Fornecedor")) + 4);

    // The header in keying order, one line of fields per row.
    const auto linha = [&](const QList<QPair<QString, QWidget *>> &campos) {
        auto *h = new QHBoxLayout;
        h->setSpacing(4);
        // A non-empty caption gets a new label in front of its widget; an empty one places the
        // widget alone, as for check boxes, buttons and ready-made labels.
        for (const auto &campo : campos) {
            if (!campo.first.isEmpty())
                h->addWidget(rotuloMovim(box, campo.first, campo.second));
            h->addWidget(campo.second);
        }
        // The spacer has a stretch factor of 0. It takes the spare width while nothing else in the
        // row has a factor, which keeps the fields packed to the left.
        h->addStretch();
        v->addLayout(h);
        return h;
    };
    linha({{QStringLiteral("Filial"), dblckFilial},
           {QStringLiteral("Série"), dbeSerie},
           {QStringLiteral("Espécie"), dbeEspecie},
           {QStringLiteral("Modelo"), cbbModelo},
           {QStringLiteral("CFOP"), dblckCFOCodFiscal},
           {QString(), dblckCFO}});
    QHBoxLayout *parceiro = linha({{QString(), lblFornecedor},
                                   {QString(), dbeCodForn},
                                   {QString(), dbeFornecedor},
                                   {QString(), sbtPesqForn},
                                   {QStringLiteral("Cond.Pagto"), dblckCPG},
                                   {QStringLiteral("Documento"), dbeDoc}});
    // As the one item of the row with a factor above 0, the name field now takes the spare width
    // instead of the trailing spacer. The notes row does the same with dbeObs.
    parceiro->setStretchFactor(dbeFornecedor, 1);
    linha({{QString(), tipo},
           {QStringLiteral("Dt.Entrada"), dbeData},
           {QStringLiteral("Dt.Emissão"), dbeDtEmissao},
           {QStringLiteral("Dt.Saída"), dbeDtSaida},
           {QStringLiteral("Emitente"), cbbEmitente}});
    linha({{QString(), chbxBoleto},
           {QString(), chbxApenasEstoqueNF},
           {QString(), chbxUsoConsumo},
           {QString(), chbxNFComplementar},
           {QString(), dbeLancComplemento},
           {QString(), sbtPesqNFComplemento},
           {QString(), lblFilialDest},
           {QString(), dblckFilialDest},
           {QString(), lblTipoMovto},
           {QString(), dblckTipoMovto}});
    QHBoxLayout *obs = linha({{QStringLiteral("Observação"), dbeObs}});
    obs->setStretchFactor(dbeObs, 1);
    linha({{QStringLiteral("Chave Fiscal"), dbeChaveFiscal},
           {QString(), sbtConsultaChave},
           {QStringLiteral("Referenciada"), dbeChaveFiscalRef},
           {QString(), sbtConsultaChaveRef}});
    return box;
}

// Lays out the line that edits one item above the grid that lists them all. Nothing is bound to
// the edit fields here: ligaCampos does that, on the same dataset the grid shows.
QWidget *TF_movim_est::montaItens()
{
    grpItens = new QGroupBox(QStringLiteral("Itens"), this);
    grpItens->setObjectName(QStringLiteral("grpItens"));
    auto *v = new QVBoxLayout(grpItens);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(1);
    dbeFilPedVda = campoTexto(grpItens, "dbeFilPedVda");
    dbePedVda = campoTexto(grpItens, "dbePedVda");
    dbeProduto = campoTexto(grpItens, "dbeProduto", 25);
    // Zero digits must stay valid here too: the handler in ligaCampos deals with an empty product
    // field, and Qt would not send editingFinished for text the validator rejects.
    dbeProduto->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,25}")), dbeProduto));
    dbeDescricao = campoTexto(grpItens, "dbeDescricao");
    dbeQtd = campoTexto(grpItens, "dbeQtd");
    dbeUnid = campoTexto(grpItens, "dbeUnid");
    dbeVrUnit = campoTexto(grpItens, "dbeVrUnit");
    dbeVrDesconto = campoTexto(grpItens, "dbeVrDesconto");
    dbeVrTotal = campoTexto(grpItens, "dbeVrTotal");
    btnLoteValidade = new QPushButton(QStringLiteral("Lote Validade"), grpItens);
    btnLoteValidade->setObjectName(QStringLiteral("btnLoteValidade"));
    dblckFilEstoq = campoLista(grpItens, "dblckFilEstoq");
    btnDetalheFiscal = new QToolButton(grpItens);
    btnDetalheFiscal->setObjectName(QStringLiteral("btnDetalheFiscal"));
    btnDetalheFiscal->setText(QStringLiteral("Fiscal"));
    btnDetalheFiscal->setToolTip(QStringLiteral("Detalhamento fiscal do item"));
    btnSalvarItem = new QToolButton(grpItens);
    btnSalvarItem->setObjectName(QStringLiteral("btnSalvarItem"));
    btnSalvarItem->setText(QStringLiteral("OK"));
    btnSalvarItem->setToolTip(QStringLiteral("Salvar item"));
    dbeSldEstoq = campoTexto(grpItens, "dbeSldEstoq");
    dbeVrUltCom = campoTexto(grpItens, "dbeVrUltCom");
    dbeVrUnOrig = campoTexto(grpItens, "dbeVrUnOrig");
    // These fields show values and take no typing. ligaCampos gives dbeUnid, dbeSldEstoq and
    // dbeVrUltCom no binding, so their text has to be set by code.
    for (QLineEdit *e :
         {dbeFilPedVda, dbePedVda, dbeDescricao, dbeUnid, dbeSldEstoq, dbeVrUltCom, dbeVrUnOrig})
        e->setReadOnly(true);
    // Tab passes over the unit, going from the quantity towards the price, but a click can still
    // focus it.
    dbeUnid->setFocusPolicy(Qt::ClickFocus);
    dbeDescricao->setMinimumWidth(180);
    lblSldEstoq = rotuloMovim(grpItens, QStringLiteral("Sld.Estoq."), dbeSldEstoq);
    lblVrUltCom = rotuloMovim(grpItens, QStringLiteral("Vr.Ult.Com."), dbeVrUltCom);

    const QList<QPair<QString, QWidget *>> campos = {
        {QStringLiteral("Filial Dev."), dbeFilPedVda},
        {QStringLiteral("Ped. Vda"), dbePedVda},
        {QStringLiteral("Produto"), dbeProduto},
        {QStringLiteral("Descrição"), dbeDescricao},
        {QStringLiteral("Qtdade"), dbeQtd},
        {QStringLiteral("Unid"), dbeUnid},
        {QStringLiteral("Vlr.Unit."), dbeVrUnit},
        {QStringLiteral("Vlr.Desconto"), dbeVrDesconto},
        {QStringLiteral("Vr.Total"), dbeVrTotal},
        {QStringLiteral("Filial Estoq."), dblckFilEstoq},
        {QStringLiteral("Vr.Un.Orig"), dbeVrUnOrig},
    };
    // Two lines of captions over their fields: the product, then its values.
    int c = 0;
    // The first six fields take grid rows 0 and 1, the rest rows 2 and 3, with each caption above
    // its field. For c = 3 the description lands in row 0, column 3; for c = 6 the unit price
    // starts the second line at row 2, column 0; c = 10 ends at row 2, column 4. Inserting a field
    // among the first six pushes the unit into the second line.
    for (const auto &campo : campos) {
        const int linha = c < 6 ? 0 : 2;
        const int coluna = c < 6 ? c : c - 6;
        g->addWidget(rotuloMovim(grpItens, campo.first, campo.second), linha, coluna);
        g->addWidget(campo.second, linha + 1, coluna);
        ++c;
    }
    // Column 3 holds the description above and the stock branch below, so both widen with the
    // window.
    g->setColumnStretch(3, 3);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnLoteValidade);
    botoes->addWidget(btnDetalheFiscal);
    botoes->addWidget(btnSalvarItem);
    botoes->addWidget(lblSldEstoq);
    botoes->addWidget(dbeSldEstoq);
    botoes->addWidget(lblVrUltCom);
    botoes->addWidget(dbeVrUltCom);
    botoes->addStretch();
    btnIncluirItem = new QPushButton(QStringLiteral("&Incluir item"), grpItens);
    btnIncluirItem->setObjectName(QStringLiteral("btnIncluirItem"));
    btnExcluirItem = new QPushButton(QStringLiteral("&Excluir item"), grpItens);
    btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
    botoes->addWidget(btnIncluirItem);
    botoes->addWidget(btnExcluirItem);
    v->addLayout(g);
    v->addLayout(botoes);

    dbgItens = new QTableView(grpItens);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->hide();
    // The model reads tbmvitem directly and keeps no list of its own. It is read-only, and the
    // view has no edit triggers either, so items change through the fields above the grid. The
    // window is its parent because setModel does not take ownership.
    modelItens_ = new db::DatasetModel(&est_->tbmvitem, this);
    modelItens_->setReadOnly(true);
    // Each pair is the dataset column and its heading; the order of the pairs is the order on
    // screen.
    modelItens_->setColumns(
        {{QStringLiteral("ITEM"), QStringLiteral("Item")},
         {QStringLiteral("PRODUTO"), QStringLiteral("Cód.Prod.")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
         {QStringLiteral("QTD"), QStringLiteral("Qtde.")},
         {QStringLiteral("VRUNIT"), QStringLiteral("Vr.Unit.")},
         {QStringLiteral("VR_TOTAL"), QStringLiteral("Vr.Total")},
         {QStringLiteral("CFOP_NFE"), QStringLiteral("CFOP")},
         {QStringLiteral("ICMS"), QStringLiteral("ICMS")},
         {QStringLiteral("RED_BASE_ICMS"), QStringLiteral("Red.BC")},
         {QStringLiteral("ST_PERC_MVA"), QStringLiteral("MVA/IVA")},
         {QStringLiteral("ST_ALIQ_ICMS_INTERNA"), QStringLiteral("Aliq.Op.Interna")},
         {QStringLiteral("ST_RED_BC_OPER_PROP"), QStringLiteral("Red.BC Op.Prop.")}});
    dbgItens->setModel(modelItens_);
    dbgItens->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(dbgItens, 1);
    return grpItens;
}

QWidget *TF_movim_est::montaRodape()
{
    auto *box = new QWidget(this);
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    // Creates a button and adds it to the row in one go, so the order of the calls below is the
    // order from left to right.
    const auto botao = [box, h](const char *name, const QString &text) {
        auto *b = new QPushButton(text, box);
        b->setObjectName(QString::fromLatin1(name));
        h->addWidget(b);
        return b;
    };
    btnDevolucaoVenda = botao("btnDevolucaoVenda", QStringLiteral("Devolução de &Venda"));
    btnCalculoImposto = botao("btnCalculoImposto", QStringLiteral("Cálculo do Imposto"));
    btnValidaCompras = botao("btnValidaCompras", QStringLiteral("Valida Compras"));
    btnAjuda = botao("btnAjuda", QStringLiteral("Ajuda"));
    h->addStretch();
    dbeLanc = campoTexto(box, "dbeLanc");
    dbeLanc->setReadOnly(true);
    // Leaves the entry number out of the Tab path while its text can still be clicked and copied.
    dbeLanc->setFocusPolicy(Qt::ClickFocus);
    h->addWidget(rotuloMovim(box, QStringLiteral("Num.Lanc."), dbeLanc));
    h->addWidget(dbeLanc);
    stbPrincipal = new QStatusBar(box);
    stbPrincipal->setObjectName(QStringLiteral("stbPrincipal"));
    stbPrincipal->setSizeGripEnabled(false);
    auto *painel = new QLabel(QStringLiteral("UF_Movim_Est"), stbPrincipal);
    // A permanent widget stays visible while the status bar shows a temporary message; the minimum
    // width below keeps its text from being cut off.
    stbPrincipal->addPermanentWidget(painel);
    stbPrincipal->setMinimumWidth(painel->sizeHint().width() + 24);
    h->addWidget(stbPrincipal);
    return box;
}

// Sets up two binders, one per dataset, and then the connections that need more than copying a
// value. The connections mostly use activated, clicked and editingFinished, which answer to the
// user, so loading a row into the widgets does not set off the entry rules.
void TF_movim_est::ligaCampos()
{
    binderCabecalho_ = new ui::DatasetEditorBinder(est_->tbMovim, this);
    binderCabecalho_->bindCombo(dblckFilial, QStringLiteral("COD_DIV"));
    binderCabecalho_->bindText(dbeSerie, QStringLiteral("SERIE"));
    binderCabecalho_->bindText(dbeEspecie, QStringLiteral("ESPECIE"), true);
    binderCabecalho_->bindCombo(cbbModelo, QStringLiteral("MODELO"));
    binderCabecalho_->bindNumber(dbeCodForn, QStringLiteral("COD_FORN"), 0);
    binderCabecalho_->bindDisplay(dbeFornecedor, QStringLiteral("FORNEC"));
    binderCabecalho_->bindCombo(dblckCPG, QStringLiteral("CPG"));
    binderCabecalho_->bindNumber(dbeDoc, QStringLiteral("DOC"), 0);
    // The strings are the stored values of TIPO and must match those passed to
    // TipoDocumentoAlterado further down.
    binderCabecalho_->bindRadios(
        {{rdbNotaFiscal, QStringLiteral("1")}, {rdbMovInterno, QStringLiteral("2")}},
        QStringLiteral("TIPO"));
    binderCabecalho_->bindCheck(chbxBoleto, QStringLiteral("COBRANCA"));
    binderCabecalho_->bindCheck(chbxApenasEstoqueNF, QStringLiteral("ESTOQUE_NF"));
    binderCabecalho_->bindCheck(chbxUsoConsumo, QStringLiteral("NF_USOCONSUMO"));
    binderCabecalho_->bindCheck(chbxNFComplementar, QStringLiteral("NF_COMPLEMENTAR"));
    binderCabecalho_->bindCheck(chbxEscrituraFiscal, QStringLiteral("FISCAL"));
    binderCabecalho_->bindNumber(dbeLancComplemento, QStringLiteral("LANC_COMPLEMENTO"), 0);
    binderCabecalho_->bindText(dbeObs, QStringLiteral("OBS"), true);
    binderCabecalho_->bindText(dbeChaveFiscal, QStringLiteral("CHAVE_FISCAL_ELETRONICA"));
    binderCabecalho_->bindText(dbeChaveFiscalRef, QStringLiteral("CHAVE_FISCAL_ELETRONICA_REF"));
    binderCabecalho_->bindCombo(cbbEmitente, QStringLiteral("EMITENTE"));
    binderCabecalho_->bindCombo(dblckFilialDest, QStringLiteral("COD_FIL_DEST"));
    binderCabecalho_->bindCombo(dblckTipoMovto, QStringLiteral("TIPO_MOVTO_DEVOL"));
    binderCabecalho_->bindDisplay(dbeLanc, QStringLiteral("LANC"));

    // The item binder works on the row the grid has as current, so the dataset position decides
    // which item the fields show.
    binderItem_ = new ui::DatasetEditorBinder(est_->tbmvitem, this);
    binderItem_->bindDisplay(dbeFilPedVda, QStringLiteral("COD_FIL_PEDVDA"));
    binderItem_->bindDisplay(dbePedVda, QStringLiteral("COD_PEDVDA"));
    binderItem_->bindText(dbeProduto, QStringLiteral("PRODUTO"));
    binderItem_->bindDisplay(dbeDescricao, QStringLiteral("DESCRICAO"));
    binderItem_->bindNumber(dbeQtd, QStringLiteral("QTD"), 3);
    binderItem_->bindNumber(dbeVrUnit, QStringLiteral("VRUNIT"), 5);
    binderItem_->bindNumber(dbeVrDesconto, QStringLiteral("VR_DESCONTO"), 2);
    binderItem_->bindNumber(dbeVrTotal, QStringLiteral("VR_TOTAL"), 2);
    binderItem_->bindCombo(dblckFilEstoq, QStringLiteral("COD_FIL_EST_FISICO"));
    binderItem_->bindDisplay(dbeVrUnOrig, QStringLiteral("VR_VENDA_ORIG"));

    // Dates are connected by hand because dateChanged is also sent when code sets the date.
    // carregando_ stops a loading row from writing itself back, and outside header editing nothing
    // is stored. The lowest date becomes a null; another day is stored at midnight, so 05/03 gives
    // that day at 00:00. The lambda keeps the bare field pointer, so pass string literals, which
    // live as long as the program.
    const auto dataCabecalho = [this](QDateEdit *edit, const char *field) {
        connect(edit, &QDateEdit::dateChanged, this, [this, edit, field](const QDate &d) {
            if (!carregando_ && editandoCabecalho())
                defineCabecalho(field, d == edit->minimumDate() ? QVariant()
                                                                : QVariant(QDateTime(d, QTime(0, 0))));
        });
    };
    dataCabecalho(dbeData, "DATA");
    dataCabecalho(dbeDtEmissao, "DT_EMISSAO");
    dataCabecalho(dbeDtSaida, "DT_SAIDA");

    // Both CFOP combos carry the fiscal code as item data, so a choice in either reaches
    // SelecionaCFOP with the same kind of value; the blank entry passes an empty string. activated
    // is sent for the user's choice and not when the lists are refilled.
    connect(dblckCFOCodFiscal, &QComboBox::activated, this,
            [this] { SelecionaCFOP(dblckCFOCodFiscal->currentData().toString()); });
    connect(dblckCFO, &QComboBox::activated, this,
            [this] { SelecionaCFOP(dblckCFO->currentData().toString()); });
    connect(dblckFilial, &QComboBox::activated, this, [this] { SaidaFilial(); });
    // Sent on Enter as well as on leaving the field, so the handler has to cope with running more
    // than once for one code.
    connect(dbeCodForn, &QLineEdit::editingFinished, this, [this] { SaidaCodigoParceiro(); });
    connect(sbtPesqForn, &QToolButton::clicked, this, [this] {
        // The mode is tested first, so the CFOP check runs only for a new entry and the search
        // opens only after it passes.
        if (modo_ == Modo::Novo && ValidaCFOPSelecionado())
            PesquisaParceiro(QStringLiteral("0"));
    });
    // clicked is not sent when the binder checks a button while loading, which toggled would be.
    // Loading an old entry therefore does not count as changing its type.
    connect(rdbNotaFiscal, &QRadioButton::clicked, this,
            [this] { TipoDocumentoAlterado(QStringLiteral("1")); });
    connect(rdbMovInterno, &QRadioButton::clicked, this,
            [this] { TipoDocumentoAlterado(QStringLiteral("2")); });
    connect(chbxApenasEstoqueNF, &QCheckBox::clicked, this, [this] { ApenasEstoqueNFClicado(); });
    connect(chbxUsoConsumo, &QCheckBox::clicked, this, [this] { UsoConsumoClicado(); });
    // Receives the new state of the box and passes it on; while the header is not being edited the
    // click opens nothing.
    connect(chbxBoleto, &QCheckBox::clicked, this, [this](bool on) {
        if (editandoCabecalho())
            abrePainelBoleto(on);
    });
    connect(sbtConsultaChave, &QToolButton::clicked, this,
            [this] { consultaChaveAcesso(dbeChaveFiscal); });
    connect(sbtConsultaChaveRef, &QToolButton::clicked, this,
            [this] { consultaChaveAcesso(dbeChaveFiscalRef); });

    connect(dbeProduto, &QLineEdit::editingFinished, this, [this] {
        // The next item's empty product field left for the toolbar or another window (the
        // focus goes to the window's frame) opens no product lookup: "Salvar" drops that item.
        QWidget *foco = QApplication::focusWidget();
        // isAncestorOf() is false for the window itself, hence the separate test against this.
        // With text in the field, or with no focused widget at all, the code goes on to
        // SaidaProduto.
        if (dbeProduto->text().trimmed().isEmpty() && foco && foco != this && !isAncestorOf(foco))
            return;
        SaidaProduto();
    });
    connect(dbeQtd, &QLineEdit::editingFinished, this, [this] { SaidaQuantidade(); });
    connect(dbeVrUnit, &QLineEdit::editingFinished, this, [this] { SaidaValorUnitario(); });
    connect(btnSalvarItem, &QToolButton::clicked, this, [this] { SalvarItem(); });
    connect(btnIncluirItem, &QPushButton::clicked, this, [this] { IncluirItem(); });
    connect(btnExcluirItem, &QPushButton::clicked, this, [this] { ExcluirItem(); });
    connect(btnDetalheFiscal, &QToolButton::clicked, this, [this] { DetalheFiscalItem(); });
    connect(btnLoteValidade, &QPushButton::clicked, this, [this] { LoteValidadeClick(); });
    connect(btnValidaCompras, &QAbstractButton::clicked, this, [this] { btnValidaComprasClick(); });
    connect(btnDevolucaoVenda, &QAbstractButton::clicked, this, [this] { DevolucaoVendaClick(); });
    connect(chbxNFComplementar, &QCheckBox::clicked, this, [this] { NFComplementarClicado(); });
    connect(sbtPesqNFComplemento, &QToolButton::clicked, this,
            [this] { PesquisaNFComplemento(); });
    connect(btnCalculoImposto, &QPushButton::clicked, this, [this] { abrePainelTotais(); });
    // Lets the window's eventFilter see the events of these fields before they do. The casts are
    // needed because the list mixes line edits and combos, and a braced list in a range loop must
    // have a single element type.
    for (QWidget *w :
         {static_cast<QWidget *>(dbeProduto), static_cast<QWidget *>(dbeQtd),
          static_cast<QWidget *>(dbeVrUnit), static_cast<QWidget *>(dbeUnid),
          static_cast<QWidget *>(dblckFilEstoq), static_cast<QWidget *>(dbeVrTotal),
          static_cast<QWidget *>(dbeVrDesconto), static_cast<QWidget *>(dblckFilialDest),
          static_cast<QWidget *>(dbeCodForn)})
        w->installEventFilter(this);
}

// Each call empties and refills its combos, so this can run again without duplicating entries. It
// fires none of the activated handlers.
void TF_movim_est::carregaListas()
{
    preencheCombosFiliais();
    preencheCombosCFOP();
    preencheCondicoes();
    preencheTiposMovimento();
}

// Loads the branches for the current company and user once, keeps them in filiais and fills three
// combos from that list. Only the destination gets a blank entry, so it alone can be left without
// a branch when branches exist.
void TF_movim_est::preencheCombosFiliais()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope =
        app::lookupScope(est_->Connection(), db::currentCompany(), usuario.userCode);
    filiais = receipt::ListaFiliaisMovimento(est_->Connection(), scope);
    for (QComboBox *c : {dblckFilial, dblckFilEstoq, dblckFilialDest}) {
        // Taken before clear(), which would lose it.
        const QVariant atual = c->currentData();
        c->clear();
        if (c == dblckFilialDest)
            c->addItem(QString(), QVariant());
        for (const receipt::FilialEntrada &f : filiais)
            c->addItem(f.Filial, f.COD_DIV);
        // A code that is no longer listed gives -1 and is skipped. Qt has by then selected the
        // first entry added: the blank one for the destination, the first branch, if there is one,
        // for the other two.
        const int i = c->findData(atual);
        if (i >= 0)
            c->setCurrentIndex(i);
    }
}

// Fills two views of the same CFOP list: codes in the order received and descriptions in
// alphabetical order. The same CFOP usually sits at different positions in the two, so they can
// only be matched by the code in the item data, never by index.
void TF_movim_est::preencheCombosCFOP()
{
    cfops = receipt::ListaCFOPEntrada(est_->Connection(), db::currentCompany());
    QList<receipt::CFOPEntrada> porDescricao = cfops;
    // Sorts the copy, leaving cfops in the order received; entries with equal descriptions keep
    // that order. The comparison goes by character code, so capitals come before small letters and
    // an accented initial comes after Z.
    std::stable_sort(porDescricao.begin(), porDescricao.end(),
                     [](const receipt::CFOPEntrada &a, const receipt::CFOPEntrada &b) {
                         return a.DESCRICAO < b.DESCRICAO;
                     });
    // The code is read from one combo and put back into both, so they agree after the refill even
    // if they differed before.
    const QString atual = dblckCFOCodFiscal->currentData().toString();
    dblckCFOCodFiscal->clear();
    dblckCFO->clear();
    dblckCFOCodFiscal->addItem(QString(), QString());
    dblckCFO->addItem(QString(), QString());
    for (const receipt::CFOPEntrada &c : cfops)
        dblckCFOCodFiscal->addItem(c.COD_FISCAL, c.COD_FISCAL);
    for (const receipt::CFOPEntrada &c : porDescricao)
        dblckCFO->addItem(c.DESCRICAO, c.COD_FISCAL);
    // findData gives -1 for a code that has gone, and qMax turns that into 0, the blank entry
    // added first. A code found at position 4 stays 4.
    dblckCFOCodFiscal->setCurrentIndex(qMax(0, dblckCFOCodFiscal->findData(atual)));
    dblckCFO->setCurrentIndex(qMax(0, dblckCFO->findData(atual)));
}

void TF_movim_est::preencheCondicoes()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    // The scope is built directly from company and user with its last two members empty, while the
    // branch list gets its scope from app::lookupScope.
    const app::LookupScope scope{db::currentCompany(), usuario.userCode, {}, {}};
    const QVariant atual = dblckCPG->currentData();
    dblckCPG->clear();
    // The blank entry holds a null value and stays at index 0, where the selection falls back
    // below when the earlier condition is not in the new list.
    dblckCPG->addItem(QString(), QVariant());
    for (const app::LookupItem &i : app::ComboCondicoesPagamento(est_->Connection(), scope, false))
        dblckCPG->addItem(i.text, i.code);
    const int i = dblckCPG->findData(atual);
    dblckCPG->setCurrentIndex(qMax(0, i));
}

void TF_movim_est::preencheTiposMovimento()
{
    db::TRyApplicationContextUserData usuario;
    db::TRyApplicationContext::GetUserData(usuario);
    const app::LookupScope scope{db::currentCompany(), usuario.userCode, {}, {}};
    app::TiposMovimentoFiltro filtro;
    // Both flags narrow the list for this combo, which is bound to TIPO_MOVTO_DEVOL.
    filtro.ativo = QStringLiteral("S");
    filtro.devolucao = QStringLiteral("S");
    // The earlier choice is not kept here as it is in the other lists: after a refill the blank
    // entry is current. In the constructor the binder loads the row afterwards.
    dblckTipoMovto->clear();
    dblckTipoMovto->addItem(QString(), QVariant());
    for (const app::LookupItem &i :
         app::ComboTiposMovimento(est_->Connection(), scope, filtro, false, false))
        dblckTipoMovto->addItem(i.text, i.code);
}

} // namespace tarvo::stock
